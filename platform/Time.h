#pragma once
// Frame time. Engine::Tick(dt) is the only source of time: the host passes real frame times,
// scripts and tests pass whatever they like, so every run is reproducible. Scaled values follow
// the global time scale; a scale of 0 freezes them (and with them scaled routine waits and fixed
// steps) while the unscaled ones keep running.

namespace engine {

class Time {
  public:
    /// Scaled seconds of this frame; inside FixedUpdate and the fixed-step hooks, fixedDeltaTime.
    static float deltaTime();
    /// Seconds of this frame as passed to Engine::Tick.
    static float unscaledDeltaTime();
    /// Scaled seconds since the engine was reset; inside a fixed step, the time of that step.
    static float time();
    static double timeAsDouble();
    /// Unscaled seconds since the engine was reset.
    static float unscaledTime();
    /// Unscaled seconds since the engine was reset (the headless engine has no other real time).
    static float realtimeSinceStartup();
    /// Scaled length of one fixed step (0.02 s unless set).
    static float fixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    /// Scaled time of the last fixed step.
    static float fixedTime();
    /// Frames begun since the reset: 1 during the first Tick.
    static long long frameCount();
    static float timeScale();
    /// Negative scales are refused (logged, scale kept).
    static void SetTimeScale(float scale);
    /// True while FixedUpdate and the fixed-step hooks run.
    static bool inFixedTimeStep();
    /// At most this many fixed steps run in one frame; the rest of a long frame is dropped so a slow
    /// frame cannot cause ever more steps.
    static int maximumFixedSteps() { return 5; }
};

} // namespace engine
