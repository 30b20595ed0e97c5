/*
 * Lists the HUD's controls and the visible pages as text, and reports pages opening and closing
 * between looks. The page list walks the UIController's own pages first and then searches the
 * scene for visible ones the controller does not hold. The event watch ignores that distinction:
 * it searches for all UIPage objects and compares each one's visibility with a map kept inside the
 * returned callable.
 */
#include "host/ScreenPages.h"

#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "ui/UIController.h"
#include "ui/UIPage.h"
#include "world/AudioManager.h"

#include <algorithm>
#include <cstdint>
#include <iomanip>
#include <sstream>
#include <unordered_map>

namespace host {

namespace {

const char* ShownText(bool shown) {
    return shown ? "shown" : "hidden";
}

// Null counts as hidden, so unset references can be passed directly.
bool Shown(const engine::Component* component) {
    return component && component->gameObject().activeInHierarchy();
}

} // namespace

std::string HudScreenSection() {
    const UIController* ui = UIController::instance;
    if (!ui) return {};
    std::ostringstream s;
    s << std::fixed << std::setprecision(2);
    const engine::Text* amount = ui->carrotsDisplay.Get();
    // The lock takes precedence over progress. Below full progress the counter reads "hidden",
    // even partway: 0.9 is still "hidden" and 1.0 is "out".
    const char* counter = ui->coinsLocked ? "locked" : (ui->coinsProgress >= 1.f ? "out" : "hidden");
    s << "  counter: " << (amount ? amount->text : std::string("?")) << " (" << counter << ")\n";
    const char* menu = ui->menuLocked ? "locked" : (ui->menuOpened ? "open" : "closed");
    s << "  menu: " << menu;
    if (const engine::Image* panel = ui->menuBacking.Get()) {
        // The height is printed without decimals, and the stream's two-decimal setting is then
        // restored because precision persists between writes.
        if (const auto* rect = dynamic_cast<const engine::RectTransform*>(&panel->transform()))
            s << ", height " << std::setprecision(0) << rect->sizeDelta.y << std::setprecision(2);
    }
    s << "\n";
    s << "  dot: " << ShownText(Shown(ui->menuNotification.Get())) << "\n";
    s << "  back button: " << ShownText(Shown(ui->backButton.Get())) << "\n";
    if (const AudioManager* audio = AudioManager::instance) {
        const engine::AudioSource* current = audio->CurrentAudio();
        s << "  music: " << (current ? current->clip.ToString() : std::string("null")) << "\n";
    }
    return s.str();
}

std::string PagesScreenSection() {
    const UIController* ui = UIController::instance;
    std::vector<const UIPage*> listed;
    std::ostringstream s;
    if (ui) {
        // Follows the controller's order and skips references that no longer resolve.
        for (const engine::Ref<UIPage>& ref : ui->pages) {
            const UIPage* page = ref.Get();
            if (!page) continue;
            listed.push_back(page);
            if (!page->IsVisible()) continue;
            s << "  " << page->gameObject().Path() << (page->forceCloseOnFocus ? "" : " (kept on resume)") << "\n";
        }
    }
    for (const UIPage* page : engine::Object::FindObjectsOfType<UIPage>(true)) {
        // Pages the controller holds were already handled above; without this check a visible one
        // would be printed twice.
        if (!page->IsVisible() || std::find(listed.begin(), listed.end(), page) != listed.end()) continue;
        s << "  " << page->gameObject().Path() << "\n";
    }
    const std::string text = s.str();
    if (!text.empty()) return text;
    // "(none)" means a controller exists but no page is visible; without a controller the section
    // is empty.
    return ui ? "  (none)\n" : std::string();
}

EventWatch PagesEventWatch() {
    // Pages seen at the last look, by instance: a page that is gone is forgotten silently.
    return [seen = std::unordered_map<std::int64_t, bool>()](std::vector<std::string>& lines) mutable {
        std::unordered_map<std::int64_t, bool> now;
        for (const UIPage* page : engine::Object::FindObjectsOfType<UIPage>(true)) {
            const bool visible = page->IsVisible();
            const auto before = seen.find(page->InstanceId());
            // A page not seen before counts as closed, so one that first appears visible is
            // reported as opened, including on the very first look.
            const bool was = before != seen.end() && before->second;
            if (visible != was && (before != seen.end() || visible))
                lines.push_back("page " + page->gameObject().Path() + (visible ? " opened" : " closed"));
            // Hidden pages are stored as well, so the map holds the state of each page found at
            // this look.
            now.emplace(page->InstanceId(), visible);
        }
        seen = std::move(now);
    };
}

} // namespace host
