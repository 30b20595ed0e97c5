/*
 * Picks one string out of a record's 13 language texts, or out of a loaded custom translation, by
 * the static language setting shared by all records. Get chooses through a table of member
 * pointers indexed by language number, or asks GetCustomString, and falls back to Simplified
 * Chinese when the pick is empty. Clearing and copying walk the same table, so its order must
 * match the Language enum. SearchID finds a record by a linear scan.
 */
#include "story/StringT.h"

#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Statics.h"

#include <array>
#include <numeric>

StringT::Language StringT::language = StringT::Language::EN;
std::optional<StringT::CustomTranslationData> StringT::CustomTranslation;
std::vector<std::string> StringT::splitLines;

[[maybe_unused]] static const int kStringTStatics = engine::Statics::Register(
    [] {
        StringT::language = StringT::Language::EN;
        StringT::CustomTranslation.reset();
        StringT::splitLines.clear();
    },
    "StringT");

namespace {

/// The 13 texts by language number 0 to 12.
constexpr std::array<std::string StringT::*, 13> kTexts{&StringT::EN,  &StringT::SP,           &StringT::FR,       &StringT::ptBR,
                                                        &StringT::RU,  &StringT::CNSimplified, &StringT::CNTaiwan, &StringT::JPN,
                                                        &StringT::GER, &StringT::ITA,          &StringT::KOR,      &StringT::THAI,
                                                        &StringT::MY};

} // namespace

StringT::StringT(std::string id, std::string en, std::string sp, std::string fr, std::string ptbr, std::string ru,
                 std::string cnSimplified, std::string cnTaiwan, std::string jpn, std::string ger, std::string ita,
                 std::string kor, std::string thai, std::string my)
    : ID(std::move(id)), EN(std::move(en)), SP(std::move(sp)), FR(std::move(fr)), ptBR(std::move(ptbr)), RU(std::move(ru)),
      CNSimplified(std::move(cnSimplified)), CNTaiwan(std::move(cnTaiwan)), JPN(std::move(jpn)), GER(std::move(ger)),
      ITA(std::move(ita)), KOR(std::move(kor)), THAI(std::move(thai)), MY(std::move(my)) {}

StringT StringT::TextsOf(const StringT& other) {
    // Starts from a default record, so categoryID and internalID are 0 whatever the other record
    // holds.
    StringT copy;
    copy.ID = other.ID;
    copy.CopyTextsFrom(other);
    return copy;
}

std::string StringT::Get() const {
    const int n = static_cast<int>(language);
    // EN (0) is not a pick: it reads the Simplified Chinese text, as does anything unknown.
    std::string text;
    if (language == Language::CUSTOM)
        text = GetCustomString();
    else if (n >= 1 && n <= 12)
        text = this->*kTexts[static_cast<std::size_t>(n)];
    // The fall-back can itself be empty; then the caller gets an empty string.
    return text.empty() ? CNSimplified : text;
}

const std::string& StringT::TextOf(Language which) const {
    // Static, so the reference returned for an unknown language stays valid after the call.
    static const std::string kNone;
    const int n = static_cast<int>(which);
    return n >= 0 && n <= 12 ? this->*kTexts[static_cast<std::size_t>(n)] : kNone;
}

void StringT::Clear() {
    ID.clear();
    for (auto text : kTexts)
        (this->*text).clear();
}

void StringT::CopyTextsFrom(const StringT& source) {
    for (auto text : kTexts)
        this->*text = source.*text;
}

void StringT::SetLanguage(int value) {
    // The number is stored unchecked; Get answers one outside 1 to 13 with the Simplified Chinese
    // text.
    language = static_cast<Language>(value);
    engine::Prefs::SetInt("lang", value);
    engine::Prefs::Save();
}

std::string StringT::GetCustomString() const {
    if (!CustomTranslation) return {};
    const std::vector<int>& counts = CustomTranslation->categoryCount;
    // A categoryID equal to the number of counts passes, because the sum below then ends exactly
    // at end().
    if (categoryID < 0 || internalID < 0 || static_cast<std::size_t>(categoryID) > counts.size()) return {};
    // The index is the size of all earlier categories plus internalID: with counts 3, 4, 5,
    // category 2 and internalID 1 give 3 + 4 + 1 = 8. Summing in long long keeps large counts from
    // overflowing int.
    const long long index =
        std::accumulate(counts.begin(), counts.begin() + categoryID, 0LL, [](long long sum, int c) { return sum + c; }) +
        internalID;
    const std::vector<CustomStringT>& texts = CustomTranslation->texts;
    // The counts and the texts are separate data that may disagree, so the index is checked
    // against the list itself.
    return index >= 0 && static_cast<std::size_t>(index) < texts.size() ? texts[static_cast<std::size_t>(index)].text
                                                                        : std::string();
}

const StringT* StringT::SearchID(std::string_view id, const StringTWrapper& wrapper) {
    for (const StringT& record : wrapper.texts)
        if (record.ID == id) return &record;
    engine::Log::Info("No StringT found with ID: " + std::string(id));
    return nullptr;
}

StringT* StringT::SearchID(std::string_view id, StringTWrapper& wrapper) {
    // Casting const away is sound here because the wrapper came in as non-const.
    return const_cast<StringT*>(SearchID(id, static_cast<const StringTWrapper&>(wrapper)));
}
