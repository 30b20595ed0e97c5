/*
 * Renders the loading scene and the opening cinematic as text, and turns changes of the active
 * scene into event lines. Both sections look up their controller on each call and return an empty
 * string without one; an unset UI reference mostly just drops its own line or detail. The scene
 * watcher keeps its memory inside the returned callable, so each watch compares against its own
 * last scene.
 */
#include "host/ScreenLoading.h"

#include "platform/GameObject.h"
#include "platform/Prefs.h"
#include "platform/ReflectPath.h"
#include "platform/SceneManager.h"
#include "world/IntroPage.h"
#include "world/LoadingScreenController.h"
#include "world/cinematic/Manager.h"
#include "world/cinematic/SkipButton.h"

#include <sstream>
#include <vector>

namespace host {

namespace {

template <class T> T* FindLive() {
    return engine::Object::FindObjectOfType<T>();
}

std::string Alpha(float a) {
    return engine::FormatFloat(a);
}

} // namespace

std::string LoadingSection() {
    const LoadingScreenController* c = FindLive<LoadingScreenController>();
    if (!c) return {};
    const IntroPage* intro = c->intro.Get();
    std::ostringstream s;
    std::string state;
    // The order of these tests sets the priority: a blackout hides a finished load, a finished
    // load hides the percentage, and any load hides the intro. With blackout set and the load
    // ready, the state is therefore "fading".
    if (c->blackout) {
        state = "fading";
    } else if (c->load && c->LoadReady()) {
        state = "ready";
    } else if (c->load) {
        // Rounds to the nearest percent, so progress 0.456 prints as 46%. Before an async
        // operation exists the value is 0%.
        state = "loading " + std::to_string(static_cast<int>(c->async ? c->async->progress() * 100.f + 0.5f : 0)) + "%";
    } else if (intro && intro->active) {
        state = intro->runLanguageCheck ? "intro (language picker)" : "intro";
    } else {
        state = "waiting";
    }
    s << "  state: " << state << "\n";
    s << "  art: " << (c->chosenArt().empty() ? std::string("none") : c->chosenArt());
    if (const engine::Image* b = c->background.Get()) s << " (" << b->sprite << ")";
    s << "\n";
    // An empty tip is treated like a missing one and gets no line.
    if (const engine::Text* tip = c->_tipsDescription.Get(); tip && !tip->text.empty()) s << "  tip: " << tip->text << "\n";
    if (const engine::Text* label = c->loadingText.Get(); label && !label->text.empty())
        s << "  text: " << label->text << " [" << label->font << "]\n";
    // The title and alpha are printed whenever the intro is active, even if the state line above
    // reports a load or a fade instead.
    if (intro && intro->active) {
        if (const engine::Text* t = intro->title.Get()) s << "  intro title: " << t->text << "\n";
        if (const engine::CanvasGroup* g = intro->group.Get()) s << "  intro alpha: " << Alpha(g->alpha) << "\n";
    }
    if (const engine::Slider* slider = c->loadingSlider.Get()) s << "  slider: " << engine::FormatFloat(slider->value()) << "\n";
    if (const engine::Image* black = c->blackoutSprite.Get()) s << "  blackout: " << Alpha(black->color.a) << "\n";
    s << "  cinematicDone: " << (LoadingScreenController::cinematicDone ? "true" : "false") << "\n";
    return s.str();
}

std::string CinematicSection() {
    const Manager* m = FindLive<Manager>();
    if (!m) return {};
    std::ostringstream s;
    if (const engine::Animator* story = m->scene.Get()) s << "  story: " << story->currentState() << "\n";
    s << "  dressing: " << (m->night() ? "night" : "day") << "\n";
    if (const engine::Text* sub = m->subtitle.Get()) {
        // The text is printed even when its object is inactive, marked as hidden. The showSubs
        // flag is reported separately, since it is independent of both the object's activity and
        // the alpha.
        s << "  subtitle: " << (sub->gameObject().activeInHierarchy() ? "" : "hidden, ") << "\"" << sub->text << "\" alpha "
          << Alpha(sub->color.a) << (m->showSubs ? " (showing)" : "") << "\n";
    }
    s << "  skip: " << (m->skipLocked ? "locked" : "open");
    if (const engine::CanvasGroup* g = m->skipGroup.Get()) s << ", alpha " << Alpha(g->alpha);
    // The hold time is left out when no skip button is found; the locked state and group alpha do
    // not depend on it.
    if (const SkipButton* b = FindLive<SkipButton>()) s << ", held " << engine::FormatFloat(b->buttonTimer);
    s << "\n";
    if (const engine::GameObject* c = m->uiContinue.Get()) s << "  continue: " << (c->activeSelf() ? "shown" : "hidden") << "\n";
    // Reads "none" until an async operation exists, then its progress, and "done" once it has
    // finished.
    s << "  preload: "
      << (m->async ? (m->async->isDone() ? "done" : "held at " + engine::FormatFloat(m->async->progress())) : "none") << "\n";
    return s.str();
}

std::pair<std::string, EventSource> SceneEventSource() {
    return {"scenes", [] {
                struct Watch {
                    std::string seen;
                    bool first = true;
                    void operator()(std::vector<std::string>& lines) {
                        const engine::Scene active = engine::SceneManager::GetActiveScene();
                        // A scene that is not loaded is recorded as an empty name.
                        const std::string now = active.isLoaded() ? active.name() : std::string();
                        // The first look is let through even if the name is empty, so the log has
                        // a starting point.
                        if (!first && now == seen) return;
                        // With no earlier name there is nothing to put before the arrow, so going
                        // from an empty name to Main prints "scene Main".
                        lines.push_back(first || seen.empty() ? "scene " + now : "scene " + seen + " -> " + now);
                        first = false;
                        seen = now;
                    }
                };
                return EventWatch(Watch());
            }};
}

} // namespace host
