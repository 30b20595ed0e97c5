#pragma once
// Process-lifetime state (singleton instances, the live save record, registries, pools) registers
// a reset here, so Engine::Reset() gives every test and every host run a clean process state.
//
//     static int registered = engine::Statics::Register([] { SaveManager::save = {}; });

#include <functional>
#include <string>

namespace engine {

class Statics {
  public:
    /// Adds a reset, run by every later ResetAll (registration order). Safe from static
    /// initialisers. Returns an id for Unregister; the return value also lets a namespace-scope
    /// `static int` perform the registration.
    static int Register(std::function<void()> reset, std::string name = {});
    static void Unregister(int id);
    /// Runs every registered reset in registration order; an exception from one is logged and the
    /// others still run.
    static void ResetAll();
};

} // namespace engine
