#pragma once
// One player-visible text of the game data: an id and one string per language. Reading a record
// picks the string of the static `language`; this edition never changes it from EN, which reads
// the Simplified Chinese string. The custom translation (a player's own, downloaded) is a holder
// here: nothing loads one, so CUSTOM reads fall back to Simplified Chinese.

#include "platform/Reflect.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// One text of a custom translation, at the position its record's categoryID and internalID give.
struct CustomStringT {
    static constexpr engine::RecordInfo kRecord{"CustomStringT"};
    std::string ID;
    std::string text;

    template <class V> void Reflect(V& v) {
        v.Field("ID", ID);
        v.Field("text", text);
    }
};

struct StringTWrapper;

class StringT {
  public:
    /// The language a record reads. CUSTOM is the player's custom translation.
    enum class Language : int {
        EN = 0,
        SP = 1,
        FR = 2,
        ptBR = 3,
        RU = 4,
        CNSimplified = 5,
        CNTaiwan = 6,
        JPN = 7,
        GER = 8,
        ITA = 9,
        KOR = 10,
        THAI = 11,
        MY = 12,
        CUSTOM = 13,
    };

    /// A player's custom translation: the texts laid out by category.
    struct CustomTranslationData {
        static constexpr engine::RecordInfo kRecord{"CustomTranslation"};
        std::string languageName;
        std::vector<CustomStringT> texts;
        Language fontStyle = Language::EN; ///< whose fonts the translation uses
        bool notUpdated = false;
        std::vector<int> categoryCount = std::vector<int>(10, 0); ///< records per category (10 categories)

        template <class V> void Reflect(V& v) {
            v.Field("languageName", languageName);
            v.Field("texts", texts);
            v.Field("fontStyle", fontStyle);
            v.Field("notUpdated", notUpdated);
            v.Field("categoryCount", categoryCount);
        }
    };

    static constexpr engine::RecordInfo kRecord{"StringT"};

    static Language language; ///< the language every record reads; EN for the process in this edition
    static std::optional<CustomTranslationData> CustomTranslation; ///< none: nothing loaded
    static std::vector<std::string> splitLines;                    ///< the pending parse of a downloaded translation

    int categoryID = 0; ///< position for a custom translation; 0 otherwise
    int internalID = 0;
    std::string ID;
    std::string EN; ///< also the key of items and characters
    std::string SP;
    std::string FR;
    std::string ptBR;
    std::string RU;
    std::string CNSimplified;
    std::string CNTaiwan;
    std::string JPN;
    std::string GER;
    std::string ITA;
    std::string KOR;
    std::string THAI;
    std::string MY;

    StringT() = default;
    /// The id and the 13 texts in field order.
    StringT(std::string id, std::string en, std::string sp, std::string fr, std::string ptbr, std::string ru,
            std::string cnSimplified, std::string cnTaiwan, std::string jpn, std::string ger, std::string ita, std::string kor,
            std::string thai, std::string my);
    /// A record with the id and 13 texts of `other` and no position. (Copying a StringT the usual
    /// way copies the positions too, so lists of records keep them.)
    static StringT TextsOf(const StringT& other);

    /// The text to show: the string of `language` (CUSTOM: the custom translation's); EN, values
    /// outside 1..13 and an empty pick give the Simplified Chinese text.
    std::string Get() const;
    operator std::string() const { return Get(); }

    /// The id and all 13 texts become empty (the positions stay).
    void Clear();
    /// The 13 texts of `source` (not the id, not the positions).
    void CopyTextsFrom(const StringT& source);
    /// The text of `language` (CUSTOM and values outside 0..12: ""); no fall-back.
    const std::string& TextOf(Language which) const;

    /// Sets `language`, stores it under the preference "lang" and saves the preferences.
    static void SetLanguage(int value);
    static void SetLanguage(Language value) { SetLanguage(static_cast<int>(value)); }

    /// The custom translation's text at this record's position; "" when none is loaded or the
    /// position is outside it.
    std::string GetCustomString() const;

    /// The first record of `wrapper` with that id; none: logs "No StringT found with ID: " + id
    /// and gives null.
    static const StringT* SearchID(std::string_view id, const StringTWrapper& wrapper);
    static StringT* SearchID(std::string_view id, StringTWrapper& wrapper);

    template <class V> void Reflect(V& v) {
        v.Field("categoryID", categoryID);
        v.Field("internalID", internalID);
        v.Field("ID", ID);
        v.Field("EN", EN);
        v.Field("SP", SP);
        v.Field("FR", FR);
        v.Field("ptBR", ptBR);
        v.Field("RU", RU);
        v.Field("CNSimplified", CNSimplified);
        v.Field("CNTaiwan", CNTaiwan);
        v.Field("JPN", JPN);
        v.Field("GER", GER);
        v.Field("ITA", ITA);
        v.Field("KOR", KOR);
        v.Field("THAI", THAI);
        v.Field("MY", MY);
    }

    friend bool operator==(const StringT&, const StringT&) = default;
};

/// A list of text records: the form of the localisation exchange files, {"texts": [...]}.
struct StringTWrapper {
    static constexpr engine::RecordInfo kRecord{"StringTWrapper"};
    std::vector<StringT> texts;

    template <class V> void Reflect(V& v) { v.Field("texts", texts); }
};

NIBU_REFLECT_ENUM(StringT::Language, "StringT+Language", {"EN", StringT::Language::EN}, {"SP", StringT::Language::SP},
                  {"FR", StringT::Language::FR}, {"ptBR", StringT::Language::ptBR}, {"RU", StringT::Language::RU},
                  {"CNSimplified", StringT::Language::CNSimplified}, {"CNTaiwan", StringT::Language::CNTaiwan},
                  {"JPN", StringT::Language::JPN}, {"GER", StringT::Language::GER}, {"ITA", StringT::Language::ITA},
                  {"KOR", StringT::Language::KOR}, {"THAI", StringT::Language::THAI}, {"MY", StringT::Language::MY},
                  {"CUSTOM", StringT::Language::CUSTOM});
