#pragma once
// Event: a list of bound calls made from content (a button's onClick, an animation event, a scene
// event) plus listeners added by code. Each bound call names a target object, a component type on
// it, a method listed in that type's ReflectMethods, and one optional argument.
//
// Content form (a field of type Event):
//     "onClick": [
//       {"target": "World/Nibu", "component": "GameManager", "method": "SetActivity", "argument": 3},
//       {"target": "Canvas/Shop", "component": "ShopUIPage", "method": "Open"},
//       {"target": "World", "component": "Mover", "method": "Follow", "argument": {"object": "World/Nibu"}}
//     ]
// The argument is an int, a float, a string, a bool, or {"object": PATH} for an object or component
// parameter; the loader checks it against the method's parameter.
//
// Invoke never throws: a call whose target is gone, whose component or method is missing, or whose
// method throws is logged as an error naming the object and method, and the next call runs.

#include "platform/ContentFwd.h"
#include "platform/Ref.h"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

/// The bound argument of one call.
using EventArgument = std::variant<std::monostate, int, float, std::string, bool, Ref<GameObject>>;

struct EventCall {
    Ref<GameObject> target;
    std::string targetPath; ///< as written, for messages once the target is gone
    std::string component;  ///< registered component type name
    std::string method;
    EventArgument argument;
};

class Event {
  public:
    /// Runs every bound call in order, then every listener.
    void Invoke() const;

    /// Binds a call in code (tests, generated UI). `targetPath` defaults to the target's path.
    void AddCall(Ref<GameObject> target, std::string component, std::string method, EventArgument argument = {});
    void AddListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    /// Drops the listeners added by code; bound calls stay, as content made them.
    void RemoveAllListeners() { listeners_.clear(); }

    const std::vector<EventCall>& calls() const { return calls_; }
    std::size_t listenerCount() const { return listeners_.size(); }
    bool empty() const { return calls_.empty() && listeners_.empty(); }

  private:
    friend struct ContentField<Event>;
    std::vector<EventCall> calls_;
    std::vector<std::function<void()>> listeners_;
};

/// Content reading of an Event field; defined in platform/Event.cpp.
template <> struct ContentField<Event> {
    static void Read(const ContentJson& value, Event& out, const std::string& path, ContentReadContext& context);
};

} // namespace engine
