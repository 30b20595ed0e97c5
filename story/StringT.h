#pragma once
// One player-visible text of the game data: an id and one string per language. This edition reads
// the Simplified Chinese string (the record's own language stays EN, which maps there). The record
// and its reading rule; no custom translation is loaded and nothing sets the language.

#include "platform/Reflect.h"
#include "story/LocalisationHelper.h"

#include <string>

class StringT {
  public:
    using Language = LocalisationHelper::Language;

    static constexpr engine::RecordInfo kRecord{"StringT"};

    static Language language; ///< the language every record reads; EN for the process in this edition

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

    /// The text to show: the string of `language`; EN, values outside the enum and empty strings
    /// give the Simplified Chinese text.
    std::string Get() const;
    /// The custom translation's text of this record; "" as none is loaded.
    std::string GetCustomString() const { return {}; }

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
};
