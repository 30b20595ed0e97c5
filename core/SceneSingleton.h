#pragma once
// SceneSingleton<T>: the base of scene components that have one instance (game settings, toasts).
// Instance() finds or makes it: the cached one, else the first T on an active object of the
// loaded scenes (hierarchy order; one already marked for destruction does not count), else a new
// object named after T carrying a new T (logged as an error, since a scene should have brought
// one). Each instance calls CheckInstance() when it is created (in Awake); a second one removes
// itself there and leaves its object alone.
//
//     class ToastMgr : public SceneSingleton<ToastMgr> {
//         void Awake() override { if (!CheckInstance()) return; ... }
//     };
//
// T's name, for the log and the new object, is T::kTypeName when T has one, else the name T is
// registered under with NIBU_COMPONENT, else its C++ name. The cached instance sits in an
// engine::InstanceSlot: a destroyed instance is looked up again, and every engine reset clears it.

#include "platform/Component.h"
#include "platform/ComponentLookup.h"
#include "platform/GameObject.h"
#include "platform/InstanceSlot.h"
#include "platform/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <string>
#include <typeinfo>

template <class T> class SceneSingleton : public engine::Behaviour {
  public:
    /// The single instance, found or made on first use; never null.
    static T& Instance() {
        engine::InstanceSlot<T>& cached = Cached();
        if (T* t = cached.Get()) return *t;
        // An instance already on its way out is no instance to hand out.
        for (T* t : engine::Object::FindObjectsOfType<T>()) {
            if (t->IsPendingDestroy()) continue;
            cached.Claim(t);
            return *t;
        }
        const std::string name = TypeName();
        engine::Log::Error(name + "is nothing");
        engine::GameObject& go = engine::GameObject::Create(name);
        // Awake runs inside AddComponent; its CheckInstance finds this very instance.
        T* made = go.AddComponent<T>();
        cached.Claim(made);
        return *made;
    }

    /// T's name as the log and a made object show it.
    static std::string TypeName() {
        if constexpr (requires { T::kTypeName; }) {
            return std::string(T::kTypeName);
        } else {
            if (const engine::ComponentType* type = engine::ComponentRegistry::Find(typeid(T))) return type->name;
            int status = 0;
            char* demangled = abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status);
            std::string name = status == 0 && demangled ? demangled : typeid(T).name();
            std::free(demangled);
            return name;
        }
    }

  protected:
    /// True when this is the instance; otherwise destroys this component (not its object) at the
    /// end of the frame and returns false.
    bool CheckInstance() {
        if (&Instance() == static_cast<T*>(this)) return true;
        engine::Object::Destroy(this);
        return false;
    }

  private:
    static engine::InstanceSlot<T>& Cached() {
        static engine::InstanceSlot<T> instance("SceneSingleton<" + TypeName() + ">");
        return instance;
    }
};
