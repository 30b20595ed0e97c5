/*
 * Reports the fishing spots, the new-fish banner, the fish in flight and the fish books as text,
 * and logs catches. The section walks the scene objects in that order and uses its own stream to
 * tell whether a spot or banner has been written. The watch works differently: it reads the game's
 * log from a remembered sequence number and turns lines with the catch prefix into events. Its
 * output therefore depends on the wording of those log lines, not on the state of the spots.
 */
#include "host/ScreenFishing.h"

#include "core/Item.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"
#include "ui/UIController.h"
#include "world/outings/FishMovement.h"
#include "world/outings/FishingDiary.h"
#include "world/outings/FishingScript.h"

#include <cmath>
#include <iomanip>
#include <sstream>
#include <string_view>
#include <vector>

namespace host {

namespace {

// Serves both as the filter and as the length to cut, so it must match the start of the game's
// catch lines exactly, trailing space included.
constexpr std::string_view kCatchPrefix = "Fishing: ";

bool Shown(const engine::GameObject* go) {
    return go != nullptr && go->activeInHierarchy();
}

// Catching is tested first and hides a notification that is still up. The time left is printed
// only while the notification is active.
std::string SpotState(const FishingScript& spot) {
    std::ostringstream s;
    if (spot.catchingFish)
        s << "catching";
    else if (Shown(spot._newNotif.Get()))
        s << "biting, " << std::fixed << std::setprecision(2) << spot.fishTimer << " s left";
    else
        s << "idle";
    return s.str();
}

// A row whose item is unknown is still listed, by number: "#12 (not in the catalogue)". The last
// choice closes the bracket in both cases.
std::string RowText(const FishingScript::Fishes& row) {
    const Item* item = row.ItemRef();
    std::string text = item ? item->name.EN : "#" + std::to_string(row.itemNum) + " (not in the catalogue)";
    text += " (" + std::string(engine::EnumName(row.GetRarity())) + (row._virgin ? ", caught)" : ")");
    return text;
}

void BookLines(std::ostringstream& s, const FishingDiary& book) {
    const engine::Animator* anim = book.anim.Get();
    // The book object can exist while it is closed, so the activity of its animator's object
    // decides.
    if (!anim || !anim->gameObject().activeInHierarchy()) {
        s << "  fish book " << book.gameObject().Path() << ": closed, " << book.data.size() << " fish\n";
        return;
    }
    // Division rounded up, so a partly filled last page counts. With three entries per page, 7
    // fish give (7 + 2) / 3 = 3 pages, and no fish give 0.
    const std::size_t pagesOfFish = (book.data.size() + FishingDiary::kEntriesPerPage - 1) / FishingDiary::kEntriesPerPage;
    s << "  fish book " << book.gameObject().Path() << ": page " << book.currentPage() + 1 << " of " << pagesOfFish << " (book "
      << anim->currentState() << ")\n";
    for (std::size_t i = 0; i < book.entries.size(); ++i) {
        const FishingDiary::FishEntry& entry = book.entries[i];
        const engine::Image* icon = entry.fishIcon.Get();
        const engine::Text* title = entry.fishTitle.Get();
        const engine::Text* desc = entry.fishDesc.Get();
        std::string text = desc ? desc->text : std::string();
        // Puts a description of several lines on one: "a\nb" becomes "a / b". The search can
        // resume at the same position because the inserted text has no line break.
        for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at))
            text.replace(at, 1, " / ");
        s << "    entry " << i + 1 << ": ";
        if (title == nullptr || title->text.empty()) {
            s << "(empty)\n";
            continue;
        }
        // The alpha is rounded to one decimal, 0.34 to 0.3; a missing icon prints 0.
        s << "\"" << title->text << "\" icon alpha " << (icon ? std::lround(icon->color.a * 10) / 10.0 : 0.0) << ", \"" << text
          << "\"\n";
    }
}

} // namespace

std::string FishingSection() {
    std::ostringstream s;
    for (const FishingScript* spot : engine::Object::FindObjectsOfType<FishingScript>()) {
        s << "  spot " << spot->gameObject().Path() << ": " << SpotState(*spot) << ", bite " << spot->percentage << ", garbage "
          << spot->garbagePercentage << "\n";
        s << "    table:";
        const char* sep = " ";
        for (const FishingScript::Fishes& row : spot->_fishes) {
            s << sep << RowText(row);
            sep = ", ";
        }
        s << "\n";
    }
    if (const UIController* ui = UIController::instance; ui && Shown(ui->NewFishCaught.Get())) {
        const engine::Text* name = ui->fishName.Get();
        const engine::Image* rarity = ui->_rarityIcon.Get();
        s << "  new fish banner: \"" << (name ? name->text : std::string()) << "\", rarity icon "
          << (rarity && !rarity->sprite.empty() ? rarity->sprite : std::string("none")) << "\n";
    }
    const std::size_t flying = engine::Object::FindObjectsOfType<FishMovement>().size();
    const std::vector<FishingDiary*> books = engine::Object::FindObjectsOfType<FishingDiary>();
    // A position of 0 means that no spot and no banner was written. The test must come before the
    // next line, which would move the position.
    if (s.tellp() == 0 && flying == 0 && books.empty()) return {};
    s << "  fish in flight: " << flying << "\n";
    for (const FishingDiary* book : books)
        BookLines(s, *book);
    return s.str();
}

EventWatch FishingWatch() {
    // Taken when the watch is made, so catches logged earlier are not reported.
    unsigned long long seen = engine::Log::Sequence();
    return [seen](std::vector<std::string>& lines) mutable {
        for (const engine::LogEntry& entry : engine::Log::EntriesSince(seen)) {
            const std::string_view text = entry.text;
            // substr at position 0 shortens its result when the text is shorter than the prefix,
            // so a short entry simply fails to match.
            if (text.substr(0, kCatchPrefix.size()) == kCatchPrefix)
                lines.push_back("catch " + std::string(text.substr(kCatchPrefix.size())));
        }
        // Moves past the entries just read, matching or not, so the next look does not repeat
        // them.
        seen = engine::Log::Sequence();
    };
}

} // namespace host
