/*
 * Shows the daily prize track as text and logs moves of the save's prize counter. The section
 * combines two sources: the track's widgets, read while the pop-up is active, and the save, read
 * whenever a track exists. The watch ignores the widgets and compares the save's counter with the
 * value from its previous look. Day numbers are stored from zero and printed from one in both.
 */
#include "host/ScreenDaily.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "ui/DailyIndicator.h"
#include "ui/DailyPopUp.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace host {

namespace {

const DailyIndicator* Track() {
    const GameManager* gm = GameManager::instance;
    return gm ? gm->dailyIndicator.Get() : nullptr;
}

// Colours are floats, so each channel, alpha included, may differ by just under 0.001 and still
// match.
bool Near(engine::Color a, engine::Color b) {
    return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
           std::abs(a.a - b.a) < 1e-3f;
}

/// A node by its outer circle's colour, as the player reads it.
const char* NodeState(const DailyIndicator& track, const DailyIndicator::Node& node) {
    // The colours are tried in a fixed order: if the owned and next colours were equal, the node
    // would read "owned". A colour that matches none of the three gives "other".
    const engine::Image* circle = node.outerCircle.Get();
    if (circle == nullptr) return "none";
    if (Near(circle->color, track.ownedColor)) return "owned";
    if (Near(circle->color, track.nextUpColor)) return "next";
    if (Near(circle->color, engine::Color::white())) return "open";
    return "other";
}

std::string Fixed2(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(v));
    return text;
}

} // namespace

std::string DailySection() {
    const DailyIndicator* track = Track();
    if (track == nullptr) return {};
    const GameManager::Save& save = SaveManager::save;
    std::ostringstream s;
    // The track was found through this same instance, so it is not null here.
    const GameManager* gm = GameManager::instance;
    const DailyPopUp* popup = gm->_dailyPopUpAnim.Get();
    if (popup && popup->gameObject().activeInHierarchy()) {
        s << "  daily track: day " << track->numDaily + 1 << (track->played ? ", claiming" : "");
        if (const engine::Slider* slider = track->dailySlider.Get()) s << ", slider " << Fixed2(slider->value());
        s << "\n  daily nodes:";
        for (std::size_t i = 0; i < track->nodes.size(); ++i)
            s << (i ? ", " : " ") << i + 1 << " " << NodeState(*track, track->nodes[i]);
        s << "\n";
        const engine::Button* button = track->dailyButton.Get();
        // The order matters: the null test guards the calls after it, and the button's own
        // interactable flag is read before IsInteractable(). "blocked" therefore means that the
        // flag is on but the button still does not accept input.
        const char* state = button == nullptr          ? "none"
                            : !button->enabled()       ? "disabled"
                            : !button->interactable    ? "look only"
                            : button->IsInteractable() ? "claimable"
                                                       : "blocked";
        s << "  daily button: " << state << "\n";
    } else {
        s << "  daily track: hidden\n";
    }
    // Written for a hidden track too, since it comes from the save: a dailyPrizeNum of 0 prints
    // "day 1".
    s << "  daily next: day " << save.dailyPrizeNum + 1 << ", base " << save.GameStartTime.Format("yyyy-MM-dd HH:mm:ss") << "\n";
    return s.str();
}

EventWatch DailyWatch() {
    return [have = false, day = 0](std::vector<std::string>& lines) mutable {
        if (!GameManager::instance) {
            // Dropping the baseline makes the next look with a game record its counter instead of
            // comparing it with the old game's.
            have = false;
            return;
        }
        const int now = SaveManager::save.dailyPrizeNum;
        // The first look has no baseline and stays silent. After that a change from 0 to 1 logs
        // day 1 as claimed and day 2 as next; a change in either direction counts.
        if (have && now != day)
            lines.push_back("daily prize claimed (day " + std::to_string(day + 1) + "), next day " + std::to_string(now + 1));
        have = true;
        day = now;
    };
}

} // namespace host
