#include "platform/Engine.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "platform/World.h"

#include <cmath>
#include <cstdlib>
#include <cxxabi.h>
#include <deque>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {

struct Hook {
    int id;
    FrameStage stage;
    std::function<void()> fn;
    bool removed = false;
};

struct Hooks {
    std::deque<Hook> list; // a deque: a hook may add hooks while it runs, and must not move itself
    int nextId = 1;
    int running = 0;
};

Hooks& HookList() {
    static Hooks* hooks = new Hooks(); // hooks are process wiring: never freed, survive Reset
    return *hooks;
}

const char* StageName(FrameStage s) {
    switch (s) {
    case FrameStage::Begin:
        return "Begin hook";
    case FrameStage::Input:
        return "Input hook";
    case FrameStage::FixedStep:
        return "FixedStep hook";
    case FrameStage::AfterUpdate:
        return "AfterUpdate hook";
    case FrameStage::Animation:
        return "Animation hook";
    case FrameStage::AfterLateUpdate:
        return "AfterLateUpdate hook";
    case FrameStage::EndOfFrame:
        return "EndOfFrame hook";
    }
    return "hook";
}

void RunHooks(FrameStage stage) {
    Hooks& h = HookList();
    if (h.list.empty()) return;
    ++h.running;
    // By index and up to the size at the start: a hook may add or remove hooks.
    for (std::size_t i = 0, n = h.list.size(); i < n; ++i) {
        if (h.list[i].stage != stage || h.list[i].removed) continue;
        Guarded(StageName(stage), nullptr, h.list[i].fn);
    }
    if (--h.running == 0) std::erase_if(h.list, [](const Hook& k) { return k.removed; });
}

std::string TypeName(const Object& o) {
    const char* mangled = typeid(o).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    if (name.rfind("engine::", 0) == 0) name.erase(0, 8);
    return name;
}

template <class F> void ForEachActiveBehaviour(const char* what, F&& call) {
    // A copy: the callbacks may create, move or deactivate objects.
    const std::vector<GameObject*> objects = World::Get().Ordered();
    std::vector<ObjectId> ids;
    for (GameObject* go : objects) {
        if (!go->activeInHierarchy()) continue;
        for (const auto& c : go->components()) {
            if (World::BehaviourOf(*c)) ids.push_back(c->id());
        }
    }
    for (ObjectId id : ids) {
        auto* b = static_cast<Behaviour*>(ObjectTable::Lookup(id));
        if (!b || !b->isActiveAndEnabled() || !b->awakeCalled()) continue;
        Guarded(what, b, [&] { call(*b); });
    }
}

} // namespace

namespace detail {

void ReportException(const char* what, const Object* context, std::exception_ptr error) {
    std::string message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "unknown exception";
    }
    std::string text = std::string("Exception in ") + (what ? what : "call");
    if (context) {
        text += " of '" + context->name() + "' (" + TypeName(*context) + ")";
    }
    Log::Error(text + ": " + message);
}

} // namespace detail

void Engine::Tick(float dt) {
    World& w = World::Get();
    if (w.ticking) {
        Log::Error("Engine::Tick called from inside a frame; ignored");
        return;
    }
    if (!std::isfinite(dt) || dt < 0.f) dt = 0.f;
    w.ticking = true;
    TimeState& t = TimeData();
    ++t.frameCount;
    t.unscaledDeltaTime = dt;
    t.deltaTime = dt * t.timeScale;
    t.unscaledTime += dt;
    t.time += t.deltaTime;

    // 1-2. Messages between frames, then scene loads and activations, so this frame's callbacks
    // already see the new scenes.
    RunHooks(FrameStage::Begin);
    SceneOps::Get().Process();

    // 3. Input.
    RunHooks(FrameStage::Input);

    // 4. Fixed steps on scaled time: a time scale of 0 runs none.
    t.fixedAccumulator += static_cast<double>(t.deltaTime);
    const double step = t.fixedDeltaTime;
    int steps = 0;
    while (t.fixedAccumulator + 1e-7 >= step && steps < Time::maximumFixedSteps()) {
        t.fixedAccumulator -= step;
        ++steps;
        t.fixedTime += step;
        t.inFixedStep = true;
        w.RunFixedUpdates();
        RunHooks(FrameStage::FixedStep);
        t.inFixedStep = false;
    }
    if (t.fixedAccumulator >= step) t.fixedAccumulator = std::fmod(t.fixedAccumulator, step); // drop what we could not run
    if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

    // 5. Start for everything enabled since the last Start stage, then Update.
    w.RunStarts();
    w.RunUpdates();
    RunHooks(FrameStage::AfterUpdate);

    // 6. Routines waiting for the next frame, time, a condition, an operation or another routine.
    RoutineScheduler::RunFramePass();

    // 7. Animators and their events.
    RunHooks(FrameStage::Animation);

    // 8. LateUpdate.
    w.RunLateUpdates();
    RunHooks(FrameStage::AfterLateUpdate);

    // 9. End of frame.
    RoutineScheduler::RunEndOfFramePass();
    RunHooks(FrameStage::EndOfFrame);

    // Audio plays on real time: a time scale of 0 does not stop the music.
    detail::StepAudio(dt);

    // 10. Destruction last: nothing earlier in the frame sees an object vanish.
    w.ProcessDestroys();
    w.ticking = false;
}

int Engine::AddHook(FrameStage stage, std::function<void()> hook) {
    Hooks& h = HookList();
    const int id = h.nextId++;
    h.list.push_back({id, stage, std::move(hook)});
    return id;
}

void Engine::RemoveHook(int id) {
    Hooks& h = HookList();
    for (auto& k : h.list) {
        if (k.id == id) k.removed = true;
    }
    if (h.running == 0) std::erase_if(h.list, [](const Hook& k) { return k.removed; });
}

void Engine::Reset() {
    World& w = World::Get();
    if (w.ticking || detail::callbackDepth > 0) {
        Log::Error("Engine::Reset called inside a frame or callback; ignored");
        return;
    }
    // Listeners first: unloading everything must not call game code about scenes.
    SceneOps& ops = SceneOps::Get();
    ops.loadedListeners.clear();
    ops.unloadedListeners.clear();
    w.Clear();
    ops.Clear();
    TimeState& t = TimeData();
    const float fixedDelta = 0.02f;
    t = TimeState{};
    t.fixedDeltaTime = fixedDelta;
    Statics::ResetAll();
}

void Engine::SendApplicationPause(bool paused) {
    ForEachActiveBehaviour("OnApplicationPause", [paused](Behaviour& b) { b.OnApplicationPause(paused); });
}

void Engine::SendApplicationFocus(bool focused) {
    ForEachActiveBehaviour("OnApplicationFocus", [focused](Behaviour& b) { b.OnApplicationFocus(focused); });
}

void Engine::SendApplicationQuit() {
    ForEachActiveBehaviour("OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
}

bool Engine::ticking() {
    return World::Get().ticking;
}

bool Engine::inCallback() {
    return detail::callbackDepth > 0;
}

} // namespace engine
