/*
 * Turns the host's requests into engine calls. A run goes through SetUpDevice, then LoadContent,
 * then frames by TickEngine, and ends in TearDownDevice. Device setup must come first, because
 * loading a scene already ticks the engine with whatever clock, preferences and seeds are in
 * place. Nothing is stored here: state lives in the engine's process-wide statics, so setup begins
 * by resetting what an earlier run left. Pointer and key calls check their target and queue input,
 * while ClickWidget and CallMethod act at once. Verbs report failure as false plus a message, and
 * the expression roots in the second half report it through Eval::Fail.
 */
#include "host/HostEngine.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Expect.h"
#include "host/GameRoots.h"
#include "host/Host.h"
#include "host/Reflected.h"
#include "host/ScreenSdk.h"
#include "platform/Camera.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Guid.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <sstream>
#include <variant>

namespace host {
namespace {

namespace fs = std::filesystem;

// The phone the host plays on: portrait, full HD.
constexpr int kScreenWidth = 1080;
// Width and height fall back separately: with only a screen width of 720 given, the device is 720
// by 1920.
constexpr int kScreenHeight = 1920;

// A name with '/' or ':' is a path from a scene root; anything else the first object of that name.
engine::GameObject* FindObject(const std::string& name, bool includeInactive) {
    // includeInactive goes to both lookups alike; NoObject depends on this when it searches a
    // second time to tell an inactive object from a missing one.
    if (name.find('/') != std::string::npos || name.find(':') != std::string::npos) {
        return engine::GameObject::FindByPath(name, includeInactive);
    }
    return engine::GameObject::FindByName(name, includeInactive);
}

// Words the failure of a FindObject call that returned null. Pass activeOnly as true when that
// search skipped inactive objects: the name is then looked up again with them included, so a
// hidden "Shop" reads as "not active" and a mistyped one as "no object".
std::string NoObject(const std::string& name, bool activeOnly) {
    if (activeOnly && FindObject(name, true)) return "'" + name + "' is not active";
    return "no object '" + name + "' in the loaded scenes";
}

std::string FormatVector(engine::Vector3 v) {
    return FormatValue(v);
}

// Defined further down in another unnamed namespace block, which within one source file is the
// same namespace.
bool IsUnderCanvas(const engine::GameObject& go);

/// Stores, unless a game is stored, what a player leaves who finished the tutorial, closed the help
/// page and took the day's prize: no popup waits at the first activity.
void StoreGamePastTutorial() {
    // Either a save file or the save's preference key counts as a stored game, so the option never
    // replaces existing progress. The data path and the preferences must be set up before this is
    // asked.
    if (fs::exists(SaveManager::SaveFilePath()) || engine::Prefs::HasKey(std::string(SaveManager::kPrefKey))) return;
    // One reading serves the new game and both start stamps, so they agree even while the clock is
    // running.
    const engine::DateTime now = engine::Clock::Now();
    GameManager::Save& save = SaveManager::save;
    save = GameManager::Save::NewGame(now);
    save.tutorialProgress = 5;
    save.helpViewed = true;
    save.GameStartTime = now;
    save.gameStartOA = now.ToOADateFloat();
    SaveManager::SaveGame();
}

} // namespace

// The order of the steps matters, as noted at each one. The first failure returns false with
// `error` filled and leaves the earlier steps applied; the next call starts again from the resets.
bool SetUpDevice(const Options& options, bool interactive, std::string& error) {
    engine::Engine::Reset();
    engine::Input::Clear();
    // Back to the system clock before the start time is read below, otherwise "now" could be the
    // manual time an earlier run in this process stopped at.
    engine::Clock::UseSystem();
    // Always set: an empty zone puts back the process's own, whatever an earlier run chose.
    if (!engine::Clock::SetTimeZone(options.timeZone) && !options.timeZone.empty()) {
        // A refused zone is an error only when the user named one; for an empty zone the result is
        // ignored.
        error = "--tz: unknown time zone '" + options.timeZone + "'";
        return false;
    }

    // The reset comes before the setters, so an option that was left out keeps the reset's value:
    // language and memory size are touched only when given.
    engine::Device::ResetAll();
    engine::Device::SetPersistentDataPath(options.dataDir); // empty: the default folder
    engine::Device::SetScreenSize(options.screenWidth > 0 ? options.screenWidth : kScreenWidth,
                                  options.screenHeight > 0 ? options.screenHeight : kScreenHeight);
    if (!options.systemLanguage.empty()) engine::Device::SetSystemLanguage(options.systemLanguage);
    if (options.memoryMB > 0) engine::Device::SetSystemMemorySizeMB(options.memoryMB);
    if (!SetUpSdk(options, error)) return false;
    // An existing folder is no error, though create_directories returns false for it. That is why
    // the error code is tested and not the result.
    std::error_code ec;
    fs::create_directories(engine::Device::PersistentDataPath(), ec);
    if (ec) {
        error = "cannot make the data folder " + engine::Device::PersistentDataPath() + ": " + ec.message();
        return false;
    }
    // Must come before StoreGamePastTutorial at the end, which asks the preferences whether a game
    // is stored.
    engine::Prefs::Reload();
    // Without a seed both generators are left alone. The GUID replay seed below is set or cleared
    // on every run, so one run's replay does not carry into the next. Its cast through 32 bits
    // keeps a negative seed from being sign-extended: -1 becomes 4294967295.
    if (options.seed) {
        engine::Random::InitState(*options.seed);
        engine::ShuffleRandom::SetShared(*options.seed);
    }
    // The re-seeds after each sleep-time pass come from fresh GUIDs: a seeded run replays them too.
    engine::Guid::SetReplaySeed(options.seed ? std::optional<std::uint64_t>(static_cast<std::uint32_t>(*options.seed))
                                             : std::nullopt);

    // The device clock starts at --clock (local time) or now. Scripts move it only by frames and
    // the clock verb; play keeps real time running from there.
    engine::DateTime start = engine::Clock::Now();
    if (!options.clock.empty()) {
        std::int64_t ticks = 0;
        if (!ParseDateTimeTicks(options.clock, ticks)) {
            error = "--clock: expected a local date-time like 2026-12-27T08:30:00, got '" + options.clock + "'";
            return false;
        }
        // Marked as local time, the form --clock is written in.
        start = engine::DateTime(ticks, engine::DateTimeKind::Local);
    }
    if (interactive) {
        if (!options.clock.empty()) {
            // The offset is the wanted start minus the present: at 10:00 with --clock 08:30 it is
            // minus 1 h 30 min, and the clock runs on from 08:30. Without --clock the system clock
            // set above simply stays.
            engine::Clock::UseSystem(engine::TimeSpan::FromTicks(start.Ticks() - engine::Clock::Now().Ticks()));
        }
    } else {
        // Without --clock this freezes the time read above; it then stands still until something
        // moves it.
        engine::Clock::SetManual(start);
    }
    // Last, because the stored game is stamped with the clock chosen just above and written under
    // the data path set earlier.
    if (options.tutorialDone) StoreGamePastTutorial();
    return true;
}

// Only writes the preferences out. The engine and the clock stay as they are until the next
// SetUpDevice resets them.
void TearDownDevice() {
    engine::Prefs::Save();
}

// Checks from the outside in: the project file, the scene's name, the scene's file, and only then
// loads. `errorLines` receives one line for each content error and `error` the single sentence
// that sums up the failure, so a failure such as an unknown scene name leaves `errorLines` empty.
bool LoadContent(const Options& options, std::vector<std::string>& errorLines, std::string& error) {
    const fs::path dir = options.contentDir;
    // Besides checking, this makes the folder the current content: Project::Current and the scene
    // source used below depend on it.
    const std::vector<engine::ContentError> projectErrors = engine::UseContent(dir);
    if (!projectErrors.empty()) {
        for (const engine::ContentError& e : projectErrors)
            errorLines.push_back(e.ToString());
        error = "the project file of " + dir.string() + " has errors";
        return false;
    }
    const engine::Project& project = engine::Project::Current();
    std::string scene = options.scene;
    if (scene.empty()) {
        if (project.scenes.empty()) {
            error = "the build list of " + (dir / "project.json").string() + " has no scenes";
            return false;
        }
        // With no scene asked for, the first entry of the build list is the start scene, so the
        // order of that list matters.
        scene = project.scenes.front();
    }
    engine::SceneSource* source = engine::SceneManager::source();
    // No scene source at all is reported like an unknown name. The message lists the build list's
    // scenes so that a typing error is easy to spot.
    if (!source || !source->Has(scene)) {
        std::string known;
        for (const std::string& s : project.scenes)
            known += (known.empty() ? "" : ", ") + s;
        error = "no scene '" + scene + "' in the build list (scenes: " + known + ")";
        return false;
    }

    // Checked before it is built, with the same messages check-content gives, so a broken scene
    // never half-starts.
    std::vector<engine::ContentError> errors;
    const fs::path file = dir / "scenes" / (scene + ".json");
    engine::ContentJson doc;
    // A file that cannot be read is not checked further; what the reader put in `errors` then
    // stops the start below. The project is passed along so that the scene is checked against it.
    if (engine::ReadContentJson(file, doc, errors)) engine::ContentLoader::CheckScene(doc, file.string(), errors, &project);
    if (!errors.empty()) {
        for (const engine::ContentError& e : errors)
            errorLines.push_back(e.ToString());
        error = "the scene " + scene + " has content errors; it is not started";
        return false;
    }

    engine::SceneManager::LoadScene(scene);
    // The loading frame: the scene is built at the start of a frame. It takes no time, so a
    // script starts with the scene up and the clock where --clock put it.
    engine::Engine::Tick(0.f);
    // LoadScene returns nothing to test, and a scene whose file passed the check can still fail
    // while it is built, so the result is looked up after the loading frame.
    if (!engine::SceneManager::GetSceneByName(scene).isLoaded()) {
        error = "the scene " + scene + " did not load (see the log)";
        return false;
    }
    return true;
}

void TickEngine(float dt) {
    engine::Engine::Tick(dt);
}
long long CurrentFrame() {
    return engine::Time::frameCount();
}

// The result is always above zero, so a caller can divide by it to get a frame's length.
int TargetFrameRate() {
    const int rate = engine::Device::TargetFrameRate();
    if (rate > 0) return rate;
    return 60;
}

bool GameAskedToQuit() {
    return engine::Device::QuitRequested();
}

void SendQuit() {
    engine::Engine::SendApplicationQuit();
}

// Always returns true and leaves the message alone; what matters is the order of the two notices
// in each direction.
bool SendPause(bool paused, std::string&) {
    // Going to the background the app loses focus, then pauses; coming back, the reverse.
    if (paused) {
        engine::Engine::SendApplicationFocus(false);
        engine::Engine::SendApplicationPause(true);
    } else {
        engine::Engine::SendApplicationPause(false);
        engine::Engine::SendApplicationFocus(true);
    }
    return true;
}

// Takes the point as given, with no check that it is on the screen or over anything, so it cannot
// fail. TapObject and WidgetCentre do such checks for named targets.
bool TapPoint(float x, float y, std::string&) {
    engine::Input::QueueTap({x, y});
    return true;
}

// Both ends are screen points here, whereas DragWidget takes an offset from a widget's centre.
bool DragPoints(float x1, float y1, float x2, float y2, int frames, std::string&) {
    engine::Input::QueueDrag({x1, y1}, {x2, y2}, frames);
    return true;
}

// Aims at a world object by way of its 2D collider and the main camera. Only the resulting point
// is queued, not the object, and there is no test for something lying in front of it.
bool TapObject(const std::string& name, std::string& error) {
    engine::GameObject* go = FindObject(name, false);
    if (!go) {
        error = NoObject(name, true);
        return false;
    }
    const engine::Collider2D* collider = go->GetComponent<engine::Collider2D>();
    // The missing and the disabled collider share this branch, and the message tells them apart.
    if (!collider || !collider->IsQueryable()) {
        error = collider ? "its collider is disabled (taps land on enabled 2D colliders)"
                         : "it has no 2D collider (taps land on colliders; tap X Y taps a screen point)";
        return false;
    }
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        error = "there is no main camera (an active camera tagged MainCamera)";
        return false;
    }
    // Uses the centre of the collider's shape and not the object's position, because a collider
    // may be offset from its object. The shape is flat, so the depth for the projection comes from
    // the transform.
    const engine::Vector2 centre = collider->WorldShape().center;
    const engine::Vector3 screen = camera->WorldToScreenPoint({centre.x, centre.y, go->transform().position().z});
    // The borders count as on the screen: with a width of 1080, x = 1080 passes and 1080.5 is
    // refused.
    if (screen.x < 0 || screen.y < 0 || screen.x > static_cast<float>(camera->pixelWidth()) ||
        screen.y > static_cast<float>(camera->pixelHeight())) {
        error = "its collider's centre is off the screen, at (" + FormatFloat(screen.x) + ", " + FormatFloat(screen.y) + ")";
        return false;
    }
    engine::Input::QueueTap({screen.x, screen.y});
    return true;
}

// The screen point a finger pressing the widget lands on: its rectangle's centre, which must be
// on the screen and not under something that would take the press instead.
bool WidgetCentre(const std::string& path, engine::Vector2& centre, std::string& error) {
    // Inactive objects are not found here, and NoObject then says whether the widget is hidden or
    // missing.
    engine::GameObject* go = FindObject(path, false);
    if (!go) {
        error = NoObject(path, true);
        return false;
    }
    // The pointer form of dynamic_cast gives null for a plain Transform, so world objects end in
    // the message below.
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&go->transform());
    if (!rect || !rect->IsOnCanvas()) {
        error = "it is not a UI widget (no RectTransform under a canvas)";
        return false;
    }
    // Written before the remaining checks, so `centre` may have changed even when the result is
    // false; callers must use it only after true.
    centre = rect->ScreenRect().center();
    if (centre.x < 0 || centre.y < 0 || centre.x > static_cast<float>(engine::Device::ScreenWidth()) ||
        centre.y > static_cast<float>(engine::Device::ScreenHeight())) {
        error = "its centre is off the screen, at (" + FormatFloat(centre.x) + ", " + FormatFloat(centre.y) + ")";
        return false;
    }
    engine::GameObject* front = engine::EventSystem::FrontObjectAt(centre);
    // The front object may be a child of the widget, such as the label on a button. Climbing from
    // the label reaches the button and the press counts; if the climb ends without meeting the
    // widget, something else covers it.
    for (engine::GameObject* o = front; o; o = o->parent()) {
        if (o == go) return true;
    }
    error = front ? "'" + path + "' is covered by '" + front->Path() + "'" : "nothing at its centre takes the pointer";
    return false;
}

// Only the starting point is checked. The end is the centre plus (dx, dy) and may lie off the
// screen or over another widget.
bool DragWidget(const std::string& path, float dx, float dy, int frames, std::string& error) {
    engine::Vector2 from;
    if (!WidgetCentre(path, from, error)) return false;
    engine::Input::QueueDrag(from, from + engine::Vector2{dx, dy}, frames);
    return true;
}

bool Hold(const std::string& path, float x, float y, int frames, std::string& error) {
    engine::Vector2 at{x, y};
    // An empty path means the point x, y is used unchecked. Otherwise WidgetCentre replaces it
    // with the widget's centre and its failure ends the call before anything is queued.
    if (!path.empty() && !WidgetCentre(path, at, error)) return false;
    engine::Input::QueueHold(at, frames);
    return true;
}

// Press, Move and Release share one held pointer, which engine::Input keeps track of: Press is
// refused while it is held, the other two while it is not. The path and x, y work as in Hold.
bool Press(const std::string& path, float x, float y, std::string& error) {
    engine::Vector2 at{x, y};
    if (!path.empty() && !WidgetCentre(path, at, error)) return false;
    if (engine::Input::QueuePress(at)) return true;
    error = "the pointer is already held (release it first)";
    return false;
}

// Does not go through WidgetCentre, because the target of a move need not be in front or on the
// screen: a held pointer may be dragged to a covered widget. It must still be an active widget on
// a canvas.
bool Move(const std::string& path, float x, float y, std::string& error) {
    engine::Vector2 to{x, y};
    if (!path.empty()) {
        engine::GameObject* go = FindObject(path, false);
        // `go` may still be null here; the cast is skipped then and the missing object is reported
        // first.
        const auto* rect = go ? dynamic_cast<const engine::RectTransform*>(&go->transform()) : nullptr;
        if (!go) {
            error = NoObject(path, true);
            return false;
        }
        if (!rect || !rect->IsOnCanvas()) {
            error = "it is not a UI widget (no RectTransform under a canvas)";
            return false;
        }
        to = rect->ScreenRect().center();
    }
    if (engine::Input::QueueMove(to)) return true;
    error = "no pointer is held (press first)";
    return false;
}

bool Release(std::string& error) {
    if (engine::Input::QueueRelease()) return true;
    error = "no pointer is held (press first)";
    return false;
}

// Goes to the UI layer by path instead of queueing a pointer press, so what may be clicked is
// decided there and its message is passed on.
bool ClickWidget(const std::string& path, std::string& error) {
    const engine::ClickResult result = engine::UI::Click(path);
    if (!result.ok) error = result.message;
    return result.ok;
}

// Every key other than Back is sent as Home, so a new KeyName needs its own case here.
bool PressKey(KeyName key, std::string&) {
    engine::Input::QueueKey(key == KeyName::Back ? engine::Key::Back : engine::Key::Home);
    return true;
}

// Resolves the object, the component type, the component on that object and the method in turn,
// each with its own message, then converts the argument text to the type the method declares.
// Inactive objects can be called too, unlike with taps.
bool CallMethod(const std::string& object, const std::string& component, const std::string& method,
                const std::optional<std::string>& argument, std::string& error) {
    // "-" stands for no object: one of the game's static operations.
    if (object == "-") return CallGameStatic(component, method, argument, error);
    engine::GameObject* go = FindObject(object, true);
    if (!go) {
        error = NoObject(object, false);
        return false;
    }
    const engine::ComponentType* type = engine::ComponentRegistry::Find(component);
    if (!type) {
        error = "no component type '" + component + "' is registered";
        return false;
    }
    engine::Component* c = type->findOn(*go);
    if (!c) {
        error = "'" + object + "' has no " + component;
        return false;
    }
    const engine::MethodInfo* info = type->FindMethod(method);
    if (!info) {
        // Lists the methods that do exist, to help with a mistyped name.
        std::string known;
        for (const engine::MethodInfo& m : type->methods)
            known += (known.empty() ? "" : ", ") + m.name;
        error = component + " has no callable method '" + method + "'" +
                (known.empty() ? std::string(" (it lists none)") : " (methods: " + known + ")");
        return false;
    }
    engine::MethodArgument arg;
    const std::string text = argument.value_or("");
    // Tests whether an argument was given, not whether its text is empty, so a string method can
    // be called with an empty string.
    if (info->param != engine::MethodParam::None && !argument) {
        error = method + " takes " + engine::MethodParamName(info->param) + ": give it after the method";
        return false;
    }
    std::string why;
    // Each case parses into a variable of the exact parameter type, because the type assigned to
    // `arg` is the one it then holds. A new MethodParam needs a case here, or `arg` stays at its
    // default.
    switch (info->param) {
    case engine::MethodParam::None:
        if (argument) {
            error = method + " takes no argument";
            return false;
        }
        break;
    case engine::MethodParam::Int: {
        int v = 0;
        if (!ParseValue(text, v, why)) {
            error = method + ": " + why;
            return false;
        }
        arg = v;
        break;
    }
    case engine::MethodParam::Float: {
        float v = 0;
        if (!ParseValue(text, v, why)) {
            error = method + ": " + why;
            return false;
        }
        arg = v;
        break;
    }
    case engine::MethodParam::Bool: {
        bool v = false;
        if (!ParseValue(text, v, why)) {
            error = method + ": " + why;
            return false;
        }
        arg = v;
        break;
    }
    case engine::MethodParam::String:
        arg = text;
        break;
    case engine::MethodParam::Object:
    case engine::MethodParam::Component: {
        // The word null passes a null object on purpose, so a null `target` is an error only for
        // other texts. Component parameters take the same route: the object is handed over, not
        // one of its components.
        engine::GameObject* target = text == "null" ? nullptr : FindObject(text, true);
        if (!target && text != "null") {
            error = method + ": " + NoObject(text, false);
            return false;
        }
        arg = target;
        break;
    }
    }
    // Two results are kept apart: `ok` is false when the method threw, while `called` is the
    // registry's own answer, with its reason already in `error`. A throw replaces that text with a
    // pointer to the log.
    bool called = false;
    const bool ok = engine::Guarded("call", c, [&] { called = engine::ComponentRegistry::Call(*c, method, arg, &error); });
    if (!ok) {
        error = method + " threw (see the log)";
        return false;
    }
    return called;
}

namespace {

// The search begins at the object itself, so a canvas's own object counts as under a canvas. This
// is why ListPages asks a canvas's parent when it looks for nested ones.
bool IsUnderCanvas(const engine::GameObject& go) {
    return go.GetComponentInParent<engine::Canvas>() != nullptr;
}

// Goes through the active objects once for each outermost canvas and prints the enabled buttons
// and the texts that belong to it.
void ListPages(std::ostringstream& s) {
    bool any = false;
    for (engine::Canvas* canvas : engine::Object::FindObjectsOfType<engine::Canvas>()) {
        // A nested canvas is listed with the page it belongs to.
        if (canvas->gameObject().parent() && canvas->gameObject().parent()->GetComponentInParent<engine::Canvas>()) continue;
        any = true;
        s << "  " << canvas->gameObject().Path() << "\n";
        for (engine::GameObject* go : engine::GameObject::All(false)) {
            if (go->GetComponentInParent<engine::Canvas>() == nullptr) continue;
            // Climbs as long as there is still a canvas above. For Page/Panel/Ok with canvases on
            // Page and Panel, the climb goes from Ok over Panel to Page, so Ok is listed under
            // Page and skipped for other pages.
            engine::GameObject* top = go;
            while (top->parent() && top->parent()->GetComponentInParent<engine::Canvas>())
                top = top->parent();
            if (top != &canvas->gameObject()) continue;
            if (const auto* button = go->GetComponent<engine::Button>(); button && button->isActiveAndEnabled()) {
                // The first text found in the button or below it serves as its label. Texts inside
                // a button are left out of the label lines below, so a caption is not printed
                // twice.
                const auto* label = go->GetComponentInChildren<engine::Text>();
                s << "    button " << go->Path() << (label ? ": \"" + label->text + "\"" : std::string())
                  << (button->IsInteractable() ? "" : " (not interactable)") << "\n";
            } else if (const auto* text = go->GetComponent<engine::Text>();
                       text && text->isActiveAndEnabled() && !go->GetComponentInParent<engine::Button>()) {
                s << "    label " << go->Path() << ": \"" << text->text << "\"\n";
            }
        }
    }
    if (!any) s << "  (none)\n";
}

} // namespace

// Builds the text from live state at each call. An active object is listed under world or
// considered for pages, depending on whether a canvas is above it; the registered sections follow
// in their own order.
std::string RenderScreen() {
    std::ostringstream s;
    const engine::Scene active = engine::SceneManager::GetActiveScene();
    s << "scenes:";
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i) {
        const engine::Scene scene = engine::SceneManager::GetSceneAt(i);
        s << (i ? ", " : " ") << scene.name() << (scene == active ? " (active)" : "");
    }
    s << "\nworld:\n";
    bool any = false;
    for (engine::GameObject* go : engine::GameObject::All(false)) {
        if (IsUnderCanvas(*go)) continue;
        any = true;
        s << "  " << go->Path() << " at " << FormatVector(go->transform().position()) << "\n";
    }
    if (!any) s << "  (none)\n";
    s << "pages:\n";
    ListPages(s);
    for (const auto& [name, section] : Host::ScreenSections()) {
        // A section without a function is treated like one with an empty answer: not even its
        // heading is printed.
        const std::string text = section ? section() : std::string();
        if (!text.empty()) s << name << ":\n" << text;
    }
    return s.str();
}

namespace {

// The helper lambdas below are captured by copy in get and set, since the Root outlives this call.
// A reference to them would dangle.
Root ObjectRoot() {
    Root root;
    root.usage = "object PATH active|position";
    auto parse = [](const Expr& e, std::string& error) -> engine::GameObject* {
        // The path and property come as two words after `object`, so a dotted path straight after
        // the root name is refused. A null result always comes with `error` filled.
        if (!e.path.empty() || e.args.size() != 2) {
            error = "object: expected object PATH PROPERTY (active, activeInHierarchy, position, localPosition, tag, "
                    "layer, scene, components)";
            return nullptr;
        }
        engine::GameObject* go = FindObject(e.args[0], true);
        if (!go) error = "object: " + NoObject(e.args[0], false);
        return go;
    };
    // position.x: one part of a vector property
    auto part = [](const std::string& property, std::string_view base, int& axis) {
        axis = -1;
        if (property == base) return true;
        // For position.y the base has 8 characters and the property 10, with the dot at index 8,
        // so the last letter gives axis 1. For position.w the axis stays -1 and the property does
        // not match. An exact match returns true with -1, which means the whole vector.
        if (property.size() == base.size() + 2 && property.starts_with(base) && property[base.size()] == '.') {
            const char a = property.back();
            axis = a == 'x' ? 0 : a == 'y' ? 1 : a == 'z' ? 2 : -1;
            return axis >= 0;
        }
        return false;
    };
    // Whatever is not 0 or 1 reads z, so callers must deal with -1 first.
    auto axisOf = [](engine::Vector3 v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
    root.get = [parse, part, axisOf](const Expr& e) {
        std::string error;
        engine::GameObject* go = parse(e, error);
        if (!go) return Eval::Fail(error);
        const std::string& p = e.args[1];
        int axis = -1;
        if (p == "active") return Eval::Value(go->activeSelf() ? "true" : "false");
        if (p == "activeInHierarchy") return Eval::Value(go->activeInHierarchy() ? "true" : "false");
        if (part(p, "position", axis) || part(p, "localPosition", axis)) {
            const engine::Vector3 v = p.starts_with("local") ? go->transform().localPosition() : go->transform().position();
            return Eval::Value(axis < 0 ? FormatVector(v) : FormatFloat(axisOf(v, axis)));
        }
        if (p == "tag") return Eval::Value(go->tag);
        if (p == "layer") return Eval::Value(std::to_string(go->layer));
        if (p == "scene") return Eval::Value(go->scene().name());
        if (p == "components") {
            std::string list;
            for (const auto& c : go->components()) {
                // A component whose type is not registered is still listed, as Transform or as a
                // placeholder, so the list accounts for each component on the object.
                const engine::ComponentType* type = engine::ComponentRegistry::FindFor(*c);
                list +=
                    (list.empty() ? "" : ", ") +
                    (type ? type->name : std::string(dynamic_cast<engine::Transform*>(c.get()) ? "Transform" : "(unregistered)"));
            }
            return Eval::Value(list);
        }
        return Eval::Fail("object: unknown property '" + p +
                          "' (properties: active, activeInHierarchy, position, localPosition, tag, layer, scene, components)");
    };
    root.set = [parse, part](const Expr& e, std::string_view value) {
        std::string error;
        engine::GameObject* go = parse(e, error);
        if (!go) return Eval::Fail(error);
        const std::string& p = e.args[1];
        int axis = -1;
        if (p == "active") {
            bool v = false;
            if (!ParseValue(value, v, error)) return Eval::Fail("object " + e.args[0] + " active: " + error);
            go->SetActive(v);
            return Eval::Value(FormatValue(v));
        }
        if (part(p, "position", axis) || part(p, "localPosition", axis)) {
            const bool local = p.starts_with("local");
            // Starts from the present vector so that setting one axis keeps the others: position
            // (1, 2, 3) with position.y set to 5 becomes (1, 5, 3).
            engine::Vector3 v = local ? go->transform().localPosition() : go->transform().position();
            if (axis < 0) {
                if (!ParseValue(value, v, error)) return Eval::Fail("object " + e.args[0] + " " + p + ": " + error);
            } else {
                float f = 0;
                if (!ParseValue(value, f, error)) return Eval::Fail("object " + e.args[0] + " " + p + ": " + error);
                (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = f;
            }
            if (local) {
                go->transform().SetLocalPosition(v);
            } else {
                go->transform().SetPosition(v);
            }
            // Answers with the whole vector even when one axis was set, whereas get of position.y
            // gives the single number.
            return Eval::Value(FormatVector(v));
        }
        if (p == "tag") {
            go->tag = std::string(value);
            return Eval::Value(go->tag);
        }
        return Eval::Fail("object: '" + p + "' cannot be set (settable: active, position, localPosition, tag)");
    };
    return root;
}

Root TimeRoot() {
    Root root;
    root.usage = "time.frameCount";
    root.get = [](const Expr& e) {
        if (!e.args.empty()) return Eval::Fail("time: expected time.NAME, with no words after it");
        const std::string& p = e.path;
        if (p == "frameCount") return Eval::Value(std::to_string(engine::Time::frameCount()));
        if (p == "time") return Eval::Value(FormatFloat(engine::Time::time()));
        if (p == "unscaledTime") return Eval::Value(FormatFloat(engine::Time::unscaledTime()));
        if (p == "deltaTime") return Eval::Value(FormatFloat(engine::Time::deltaTime()));
        if (p == "unscaledDeltaTime") return Eval::Value(FormatFloat(engine::Time::unscaledDeltaTime()));
        if (p == "timeScale") return Eval::Value(FormatFloat(engine::Time::timeScale()));
        if (p == "fixedDeltaTime") return Eval::Value(FormatFloat(engine::Time::fixedDeltaTime()));
        return Eval::Fail("time: unknown value '" + p +
                          "' (values: frameCount, time, unscaledTime, deltaTime, unscaledDeltaTime, timeScale, fixedDeltaTime)");
    };
    root.set = [](const Expr& e, std::string_view value) {
        if (e.path != "timeScale" || !e.args.empty()) return Eval::Fail("time: only time.timeScale can be set");
        float scale = 0;
        std::string error;
        // The message depends on which test failed: a parse failure brings its own text, while an
        // empty `error` means the number was read but is negative, such as -1.
        if (!ParseValue(value, scale, error) || scale < 0) {
            return Eval::Fail("time.timeScale: " +
                              (error.empty() ? "expected 0 or more, got '" + std::string(value) + "'" : error));
        }
        engine::Time::SetTimeScale(scale);
        return Eval::Value(FormatFloat(scale));
    };
    return root;
}

Root ClockRoot() {
    Root root;
    root.usage = "clock";
    root.get = [](const Expr& e) {
        if (!e.path.empty() || !e.args.empty()) return Eval::Fail("clock: expected clock alone");
        return Eval::Value(FormatDateTime(engine::Clock::Now()));
    };
    root.set = [](const Expr& e, std::string_view value) {
        if (!e.path.empty() || !e.args.empty()) return Eval::Fail("clock: expected clock alone");
        std::int64_t ticks = 0;
        if (!ParseDateTimeTicks(value, ticks)) {
            return Eval::Fail("clock: expected a local date-time like 2026-12-27T08:30:00, got '" + std::string(value) + "'");
        }
        const engine::DateTime target(ticks, engine::DateTimeKind::Local);
        // A manual clock is simply put at the target. A running one is moved by the difference, so
        // it keeps running: at 09:00 with a target of 08:30 it moves by minus 30 minutes.
        if (engine::Clock::IsManual()) {
            engine::Clock::SetManual(target);
        } else {
            engine::Clock::Advance(engine::TimeSpan::FromTicks(ticks - engine::Clock::Now().Ticks()));
        }
        // Gives back the target and not a new reading, which on a running clock would already be a
        // little later.
        return Eval::Value(FormatDateTime(target));
    };
    return root;
}

enum class PrefType {
    None,
    Int,
    Float,
    String
};

// Whatever is neither int nor float counts as a string, so a further type in Prefs::Value would
// need its own case here and in PrefSet.
PrefType PrefTypeOf(const std::optional<engine::Prefs::Value>& value) {
    if (!value) return PrefType::None;
    if (std::holds_alternative<int>(*value)) return PrefType::Int;
    if (std::holds_alternative<float>(*value)) return PrefType::Float;
    return PrefType::String;
}

Eval PrefGet(const std::string& key) {
    const std::optional<engine::Prefs::Value> value = engine::Prefs::Find(key);
    // A missing key is an answer and not a failure, so a script can expect null. It mirrors
    // PrefSet, where null deletes the key.
    if (!value) return Eval::Value("null");
    return Eval::Value(std::visit([](const auto& v) { return FormatValue(v); }, *value));
}

// A key keeps the type it holds; a new key takes the type its text reads as. "null" deletes.
Eval PrefSet(const std::string& key, std::string_view value) {
    if (value == "null") {
        engine::Prefs::DeleteKey(key);
        return Eval::Value("null");
    }
    PrefType type = PrefTypeOf(engine::Prefs::Find(key));
    if (type == PrefType::None) {
        ScriptNumber n;
        // For a new key, 12 becomes an Int, 12.5 a Float and abc a String. A whole number outside
        // the 32-bit range, such as 3000000000, becomes a Float.
        type = !ParseScriptNumber(value, n)                                ? PrefType::String
               : n.isWhole && n.whole >= INT32_MIN && n.whole <= INT32_MAX ? PrefType::Int
                                                                           : PrefType::Float;
    }
    std::string error;
    switch (type) {
    case PrefType::Int: {
        int v = 0;
        // Text that does not parse as the held type fails and leaves the stored value as it was.
        // To give a key another type, set it to null first.
        if (!ParseValue(value, v, error)) return Eval::Fail("pref." + key + " holds an integer: " + error);
        engine::Prefs::SetInt(key, v);
        return Eval::Value(std::to_string(v));
    }
    case PrefType::Float: {
        float v = 0;
        if (!ParseValue(value, v, error)) return Eval::Fail("pref." + key + " holds a float: " + error);
        engine::Prefs::SetFloat(key, v);
        return Eval::Value(FormatFloat(v));
    }
    default:
        // A key that already holds a string keeps the text as written, even when it looks like a
        // number: 12 is stored as the characters.
        engine::Prefs::SetString(key, value);
        return Eval::Value(std::string(value));
    }
}

Root PrefRoot() {
    Root root;
    root.usage = "pref.KEY";
    root.get = [](const Expr& e) {
        if (e.path.empty() || !e.args.empty()) return Eval::Fail("pref: expected pref.KEY");
        return PrefGet(e.path);
    };
    root.set = [](const Expr& e, std::string_view value) {
        if (e.path.empty() || !e.args.empty()) return Eval::Fail("pref: expected pref.KEY");
        return PrefSet(e.path, value);
    };
    return root;
}

// Every registered component type reads and writes its own Reflect fields by path, so any type
// content can create is reachable here with no list of the host's.
Root ComponentRoot() {
    Root root;
    root.usage = "component PATH TYPE [FIELD]";
    // Answer of the lookup below. A null `component` means failure with the message set; `type`
    // may be filled even then, so callers test `component`.
    struct Found {
        engine::Component* component = nullptr;
        const engine::ComponentType* type = nullptr;
    };
    auto find = [](const Expr& e, std::string& error) -> Found {
        if (!e.path.empty() || e.args.size() < 2 || e.args.size() > 3) {
            error = "component: expected component PATH TYPE [FIELD] (FIELD may go on with .name and [index])";
            return {};
        }
        engine::GameObject* go = FindObject(e.args[0], true);
        if (!go) {
            error = "component: " + NoObject(e.args[0], false);
            return {};
        }
        const engine::ComponentType* type = engine::ComponentRegistry::Find(e.args[1]);
        if (!type) {
            error = "component: no component type '" + e.args[1] + "' is registered";
            return {};
        }
        // Both accessors are required even for a read, so get and set can call theirs without a
        // further test.
        if (!type->getField || !type->setField) {
            error = "component: " + e.args[1] + " was registered without field access (register it with NIBU_COMPONENT)";
            return {};
        }
        engine::Component* c = type->findOn(*go);
        if (!c) error = "component: '" + e.args[0] + "' has no " + e.args[1];
        return {c, type};
    };
    root.get = [find](const Expr& e) {
        std::string error;
        const Found f = find(e, error);
        if (!f.component) return Eval::Fail(error);
        Eval v = f.type->getField(*f.component, e.args.size() == 3 ? e.args[2] : std::string()); // no field: all of them
        if (!v.ok()) v.error = "component " + e.args[0] + " " + e.args[1] + ": " + v.error;
        return v;
    };
    root.set = [find](const Expr& e, std::string_view value) {
        std::string error;
        const Found f = find(e, error);
        if (!f.component) return Eval::Fail(error);
        // The lookup accepts two words because get without a field dumps them all; a set needs the
        // field, so the count is checked again.
        if (e.args.size() != 3) return Eval::Fail("component: expected component PATH TYPE FIELD VALUE");
        Eval v = f.type->setField(*f.component, e.args[2], value);
        if (!v.ok()) v.error = "component " + e.args[0] + " " + e.args[1] + ": " + v.error;
        return v;
    };
    return root;
}

} // namespace

std::map<std::string, Root> BuiltinRoots() {
    std::map<std::string, Root> roots;
    roots["object"] = ObjectRoot();
    roots["component"] = ComponentRoot();
    roots["time"] = TimeRoot();
    roots["clock"] = ClockRoot();
    roots["pref"] = PrefRoot();
    // map::merge moves in only the names not yet present, so a game root cannot replace one of the
    // five above. `screen` is assigned afterwards and wins in the same way.
    roots.merge(GameRoots());
    // Only get is filled in: an empty set marks the root as read-only.
    Root screen;
    screen.usage = "screen";
    screen.get = [](const Expr& e) {
        if (!e.path.empty() || !e.args.empty()) return Eval::Fail("screen: expected screen alone");
        return Eval::Value(RenderScreen());
    };
    roots["screen"] = screen;
    return roots;
}

// The order of this list matters, since sections print in the order in which they were added.
std::vector<std::pair<std::string, ScreenSection>> BuiltinScreenSections() {
    return GameScreenSections();
}

std::vector<std::pair<std::string, EventSource>> BuiltinEventSources() {
    return GameEventSources();
}

} // namespace host
