/*
 * Writes a calendar date in the order the display language expects and puts it on a text label. At
 * start the label is looked up, then the stored day/month/year text is split, checked and handed
 * to the shared formatter. SetDate can be called again after the language or the stored text
 * changes, and it writes the label only once the checks have passed.
 */
#include "story/DateFormat.h"

#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "story/LocalisationHelper.h"

#include <charconv>
#include <vector>

NIBU_COMPONENT(DateFormat);

std::string DateFormat::FormatDate(int day, int month, int year) {
    using Language = LocalisationHelper::Language;
    const std::string d = std::to_string(day), m = std::to_string(month), y = std::to_string(year);
    switch (LocalisationHelper::language) {
    case Language::SP:
    case Language::FR:
    case Language::ptBR:
    case Language::RU:
    case Language::ITA:
    case Language::THAI:
    case Language::MY:
        return d + "/" + m + "/" + y;
    case Language::CNSimplified:
    case Language::CNTaiwan:
    case Language::JPN:
    case Language::GER:
    case Language::KOR:
        return y + "/" + m + "/" + d;
    default:
        // For 7 March 2021 this gives 3/7/2021; the numbers are not padded with zeros.
        return m + "/" + d + "/" + y;
    }
}

void DateFormat::Start() {
    // A label already assigned in the scene stays in place when this object has no Text of its
    // own.
    if (engine::Text* own = GetComponent<engine::Text>()) date = engine::Ref<engine::Text>(own);
    SetDate();
}

void DateFormat::SetDate() {
    std::vector<int> parts;
    bool numbers = true;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = datesaved.find('/', start);
        const std::string_view part =
            std::string_view(datesaved).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        int value = 0;
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The parse must use up the whole part, so "7a", " 7" and an empty part are refused.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size()) numbers = false;
        parts.push_back(value);
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    if (parts.size() != 3 || !numbers) {
        engine::Log::Error("DateFormat: '" + gameObject().Path() + "' holds datesaved \"" + datesaved +
                           "\"; expected day/month/year as three whole numbers joined by \"/\"");
        return;
    }
    engine::Text* label = date.Get();
    if (!label) {
        engine::Log::Error("DateFormat: '" + gameObject().Path() + "' has no label; expected a Text on the same object");
        return;
    }
    label->text = FormatDate(parts[0], parts[1], parts[2]);
}
