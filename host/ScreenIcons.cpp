// The world icons' part of `screen` and of the event log: every marker's bound icon, its type,
// shown or hidden, its screen point and, for an arrow, the activity a tap would start now; and the
// journey's phase (destination and timed stay) as it changes.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/GameRoots.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/TravelIcon.h"
#include "ui/UIController.h"
#include "ui/UIIcon.h"
#include "ui/UIIndicator.h"
#include "ui/UIWorldItem.h"

#include <cmath>
#include <sstream>
#include <unordered_map>

namespace host {

namespace {

// The travel test comes first, so an icon that passes both casts is reported as travel.
const char* IconType(const UIIcon& icon) {
    if (dynamic_cast<const TravelIcon*>(&icon)) return "travel";
    if (dynamic_cast<const BasicIcon*>(&icon)) return "basic";
    return "icon";
}

// Visibility is read from the icon's world item, not from its game object; an icon without a world
// item counts as hidden.
bool Shown(UIIcon& icon) {
    const UIWorldItem* pin = icon.GetUIWorldItem();
    return pin && pin->visible;
}

std::string ActivityName(int number) {
    const GameManager* gm = GameManager::instance;
    if (number < 0) return "none";
    // Without a GameManager, or with a number past the end of the activities, only the bare number
    // is returned, which keeps the index below in range.
    if (!gm || number >= gm->activities.Length()) return std::to_string(number);
    return std::to_string(number) + " " + gm->activities[static_cast<std::size_t>(number)].activityName;
}

std::string IconLine(const UIIndicator& marker, UIIcon& icon) {
    std::ostringstream s;
    s << icon.gameObject().name() << " (" << IconType(icon) << ", marker " << marker.gameObject().Path()
      << "): " << (Shown(icon) ? "shown" : "hidden");
    // The point is the rect's local origin in screen space, rounded to whole numbers. An icon on
    // any other kind of transform gets no position.
    if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&icon.transform())) {
        const engine::Vector2 point = rect->LocalToScreenPoint({0.f, 0.f});
        s << " at " << std::lround(point.x) << "," << std::lround(point.y);
    }
    if (const auto* arrow = dynamic_cast<const TravelIcon*>(&icon)) {
        const UIController* ui = UIController::instance;
        // The target is only reported, and an active UI takes precedence over it: even a valid
        // target then reads as a tap that starts nothing.
        const int target = arrow->TravelTarget(true);
        if (ui && ui->UIActive())
            s << ", a tap starts nothing (a page or popup is up)";
        else
            s << ", a tap starts " << (target < 0 ? std::string("nothing") : "activity " + ActivityName(target));
    }
    return s.str();
}

// Markers on inactive objects are included, and those with no bound icon are skipped. The "none
// bound" text appears only with a GameManager; without one the section stays empty.
std::string IconsSection() {
    const std::vector<UIIndicator*> markers = engine::Object::FindObjectsOfType<UIIndicator>(true);
    std::ostringstream s;
    for (const UIIndicator* marker : markers)
        if (UIIcon* icon = marker->BoundIcon()) s << "  " << IconLine(*marker, *icon) << "\n";
    std::string out = s.str();
    if (out.empty() && GameManager::instance) return "  (none bound)\n";
    return out;
}

// A negative travelTime means no timed stay, and the start time is then left out. Because
// IconWatch compares this text, a changed start time raises an event only during a timed stay.
std::string TripText(const GameManager::Save& save) {
    std::string text = "to " + std::string(engine::EnumName(save.travelLocation));
    text += save.travelTime < 0 ? ", no timed stay"
                                : ", " + std::to_string(save.travelTime) + " h from " + save.travelStartTime.ToString();
    return text;
}

class IconWatch {
  public:
    // Builds a fresh map of visibility by instance id on each look and compares it with the
    // previous one, then does the same for the trip text.
    void operator()(std::vector<std::string>& lines) {
        std::unordered_map<std::int64_t, bool> now;
        for (const UIIndicator* marker : engine::Object::FindObjectsOfType<UIIndicator>(true)) {
            UIIcon* icon = marker->BoundIcon();
            if (!icon) continue;
            const bool shown = Shown(*icon);
            const auto before = shown_.find(icon->InstanceId());
            // An id not seen at the last look gets the "bound" line, so the first look lists each
            // bound icon. After that only a flip between shown and hidden is reported.
            if (before == shown_.end())
                lines.push_back("icon " + icon->gameObject().name() + " bound (" + IconType(*icon) +
                                "): " + (shown ? "shown" : "hidden"));
            else if (before->second != shown)
                lines.push_back("icon " + icon->gameObject().name() + ": " + (shown ? "shown" : "hidden"));
            now.emplace(icon->InstanceId(), shown);
        }
        // Replacing the whole map forgets icons that are no longer bound, without a line; one that
        // is bound again later is announced as new.
        shown_ = std::move(now);

        if (!GameManager::instance) {
            // Only the trip baseline is dropped here, as the icon states were already stored. The
            // next trip seen is remembered without a line.
            haveTrip_ = false;
            return;
        }
        const GameManager::Save& save = SaveManager::save;
        const std::string trip = TripText(save);
        if (haveTrip_ && trip != trip_) lines.push_back("trip " + trip);
        haveTrip_ = true;
        trip_ = trip;
    }

  private:
    std::unordered_map<std::int64_t, bool> shown_;
    bool haveTrip_ = false;
    std::string trip_;
};

} // namespace

std::vector<std::pair<std::string, ScreenSection>> IconScreenSections() {
    return {{"icons", IconsSection}};
}

std::vector<std::pair<std::string, EventSource>> IconEventSources() {
    // Each call creates its own IconWatch, so separate watches do not consume each other's
    // changes.
    return {{"icons", [] { return EventWatch(IconWatch()); }}};
}

} // namespace host
