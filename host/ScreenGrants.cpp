/*
 * Reports carrots, carrot pickups, the daily popup and the moon card in two ways: as a text
 * snapshot built afresh on each call, and as event lines from a stateful watcher that compares the
 * save with its copy from the previous look. Both read SaveManager::save only after finding a live
 * GameManager, and both go through the same popup and card helpers, so their outputs agree. A
 * third entry point takes a typed date or failure text and hands it to each NetworkTime that has
 * requests pending.
 */
#include "host/ScreenGrants.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/NetworkTime.h"
#include "core/SaveManager.h"
#include "economy/CarrotBurst.h"
#include "platform/Object.h"
#include "platform/ReflectPath.h"
#include "ui/DailyIndicator.h"
#include "ui/DailyPopUp.h"

#include <cstdint>
#include <map>
#include <sstream>

namespace host {

namespace {

struct Flight {
    int owed = 0;      ///< pickups bound for the carrot button that have not paid
    long long due = 0; ///< what those still pay
    int spending = 0;  ///< pickups flying away without paying
};

// Searches inactive pickups too, but skips those already marked for destruction. A pickup that
// owes nothing counts as spending only when overrideDest is set; otherwise it is left out of all
// three totals. Two owing pickups worth 5 and 10 give owed 2 and due 15.
Flight CarrotsInFlight() {
    Flight f;
    for (const CarrotBurst* pickup : engine::Object::FindObjectsOfType<CarrotBurst>(true)) {
        if (pickup->IsPendingDestroy()) continue;
        if (pickup->Owed()) {
            ++f.owed;
            f.due += pickup->rewardAmount;
        } else if (pickup->overrideDest) {
            ++f.spending;
        }
    }
    return f;
}

const DailyPopUp* Popup() {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->_dailyPopUpAnim.Get() : nullptr;
}

// Accepts null, so the result of Popup() can be passed straight in. The object being active is not
// enough: DailyPopIndisplay must be set as well.
bool PopupShown(const DailyPopUp* popup) {
    return popup && popup->gameObject().activeInHierarchy() && popup->DailyPopIndisplay;
}

// Watch compares this text as a whole, so a change of the date or of vipMonthLocal is enough to
// produce a moon card line.
std::string MoonCardText(const GameManager::Save& save) {
    if (save.vipCard != 1) return "none";
    return save.vipDateTime.Format("yyyy-MM-dd HH:mm:ss") + " (pending " + std::to_string(save.vipMonthLocal) + ")";
}

/// Item counts by name over the inventory grid.
std::map<std::string, long long> Counts(const GameManager::Save& save) {
    // Slots with the same name are summed: stacks of 3 and 4 count as 7, and moving or splitting a
    // stack therefore raises no event. A null grid gives an empty map.
    std::map<std::string, long long> counts;
    if (save.inventoryItems)
        for (const GameManager::InventoryItem& slot : *save.inventoryItems)
            if (!slot.name.empty()) counts[slot.name] += slot.quantity;
    return counts;
}

std::string Signed(long long n) {
    // std::to_string already writes the minus sign, so only zero and positive numbers need a
    // prefix.
    return (n >= 0 ? "+" : "") + std::to_string(n);
}

class Watch {
  public:
    void operator()(std::vector<std::string>& lines) {
        if (!GameManager::instance) {
            // Dropping the baseline makes the next look with a GameManager start over: it prints
            // the bare carrot total and stores the rest without lines, instead of comparing
            // against an earlier state.
            have_ = false;
            return;
        }
        const GameManager::Save& save = SaveManager::save;
        if (!have_ || save.carrots != carrots_) {
            lines.push_back("carrots " + (have_ ? std::to_string(carrots_) + " -> " + std::to_string(save.carrots) + " (" +
                                                      Signed(static_cast<long long>(save.carrots) - carrots_) + ")"
                                                : std::to_string(save.carrots)));
        }
        std::map<std::string, long long> counts = Counts(save);
        if (have_) {
            // A name not held before counts as 0, so a first stack of 2 is reported as +2.
            for (const auto& [name, count] : counts) {
                const auto before = counts_.find(name);
                const long long was = before == counts_.end() ? 0 : before->second;
                if (count != was) lines.push_back("item " + Signed(count - was) + " " + name);
            }
            // The loop above visits only names still present, so items that left the grid entirely
            // need this second pass: 3 held before and no entry now gives -3.
            for (const auto& [name, was] : counts_)
                if (!counts.contains(name)) lines.push_back("item " + Signed(-was) + " " + name);
        }
        const DailyPopUp* popup = Popup();
        const bool shown = PopupShown(popup);
        // Fires only on the change from hidden to shown. A popup already up at the first look is
        // remembered without a line.
        if (have_ && shown && !popupShown_) {
            const GameManager* gm = GameManager::instance;
            const DailyIndicator* track = gm->dailyIndicator.Get();
            lines.push_back("daily prize offered (day " + std::to_string(track ? track->numDaily : save.dailyPrizeNum) + ")");
        }
        const std::string moon = MoonCardText(save);
        if (have_ && moon != moon_) lines.push_back("moon card " + moon);

        // The baseline is replaced only after all comparisons are done; updating a field earlier
        // would hide its change.
        have_ = true;
        carrots_ = save.carrots;
        counts_ = std::move(counts);
        popupShown_ = shown;
        moon_ = moon;
    }

  private:
    bool have_ = false;
    int carrots_ = 0;
    std::map<std::string, long long> counts_;
    bool popupShown_ = false;
    std::string moon_;
};

} // namespace

std::string GrantsSection() {
    const GameManager* gm = GameManager::instance;
    if (!gm) return {};
    const GameManager::Save& save = SaveManager::save;
    std::ostringstream s;
    s << "  carrots: " << save.carrots << "\n";
    const Flight f = CarrotsInFlight();
    s << "  pickups in flight: " << f.owed << " paying " << f.due;
    if (f.spending > 0) s << ", " << f.spending << " spent";
    s << "\n";
    const DailyPopUp* popup = Popup();
    if (PopupShown(popup)) {
        const DailyIndicator* track = gm->dailyIndicator.Get();
        s << "  daily popup: shown, day " << (track ? track->numDaily : save.dailyPrizeNum) << "\n";
    } else {
        s << "  daily popup: hidden\n";
    }
    s << "  moon card: " << MoonCardText(save);
    if (const NetworkTime* network = NetworkTime::instance; network && network->Pending() > 0)
        s << ", " << network->Pending() << " network request(s) waiting";
    s << "\n";
    return s.str();
}

EventWatch GrantsWatch() {
    return EventWatch(Watch());
}

bool AnswerNetworkTime(const std::string& answer, std::string& error) {
    // Every live NetworkTime: the game manager's and the launch component's own both ask.
    std::vector<NetworkTime*> waiting;
    for (NetworkTime* network : engine::Object::FindObjectsOfType<NetworkTime>())
        if (network->Pending() > 0) waiting.push_back(network);
    if (waiting.empty()) {
        error = NetworkTime::instance ? "no network-date request is waiting" : "no NetworkTime is live in the loaded scenes";
        return false;
    }
    // Checked before date parsing, so failure text never reaches the parser.
    if (answer.starts_with("fail")) {
        // Skips the four letters and one separator: "fail timeout" passes on "timeout", while a
        // bare "fail" passes on "failed".
        const std::string text = answer.size() > 5 ? answer.substr(5) : std::string("failed");
        for (NetworkTime* network : waiting)
            network->Fail(text);
        return true;
    }
    std::int64_t ticks = 0;
    // Parsing comes before the first Answer call, so a malformed date leaves all the requests
    // waiting and the caller can try again.
    if (!engine::ParseDateTimeTicks(answer, ticks)) {
        error = "expected a date such as 2026-12-27T08:30:00, or fail TEXT; got \"" + answer + "\"";
        return false;
    }
    for (NetworkTime* network : waiting)
        network->Answer(engine::DateTime(ticks, engine::DateTimeKind::Local));
    return true;
}

} // namespace host
