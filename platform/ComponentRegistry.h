#pragma once
// Components and data assets by type name. A component's .cpp says
//
//     NIBU_COMPONENT(GameManager);
//
// and from then on content can create it on a game object by the name "GameManager", read its
// fields from the Reflect list with the content visitor, and call the methods it lists once in
//
//     template <class M> static void ReflectMethods(M& m) { m.Method("SetActivity", &GameManager::SetActivity); }
//
// Every registered type can also read and write its Reflect fields by path as text
// (getField/setField, see platform/ReflectPath.h): the host's `get component PATH TYPE FIELD`.
//
// A listed method takes no argument or one of int, float, bool, std::string (or const& /
// string_view), GameObject* / Ref<GameObject>, or a component T* / Ref<T> (taken from the object
// given). Data-asset records register the same way with NIBU_DATA_ASSET(ItemCatalogue).
//
// Content sets a component's fields on a new instance before attaching it, and check-content makes
// instances it never attaches: a component's constructor must not reach its game object or any
// global state (Awake is the place for that).
//
// The tables are function-local statics, so registrations from static initialisers in any order
// are safe. The libraries are linked whole (see CMakeLists.txt), so no registering object file is
// dropped by the linker.

#include "platform/ComponentLookup.h"
#include "platform/ContentReader.h"
#include "platform/GameObject.h"
#include "platform/ReflectPath.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

namespace registry_detail {

template <class F> struct MemberFn;
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...)> { using Args = std::tuple<A...>; };
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) const> { using Args = std::tuple<A...>; };
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) noexcept> { using Args = std::tuple<A...>; };
template <class C, class R, class... A> struct MemberFn<R (C::*)(A...) const noexcept> { using Args = std::tuple<A...>; };

/// The component type a T* or Ref<T> parameter names.
template <class D> struct ComponentTarget { using type = std::remove_cv_t<std::remove_pointer_t<D>>; };
template <class T> struct ComponentTarget<Ref<T>> { using type = T; };

[[noreturn]] void BadArgument(MethodParam wanted, const MethodArgument& given);

template <class D> constexpr MethodParam ParamOf() {
    if constexpr (std::is_same_v<D, int>)
        return MethodParam::Int;
    else if constexpr (std::is_same_v<D, float>)
        return MethodParam::Float;
    else if constexpr (std::is_same_v<D, bool>)
        return MethodParam::Bool;
    else if constexpr (std::is_same_v<D, std::string> || std::is_same_v<D, std::string_view>)
        return MethodParam::String;
    else if constexpr (std::is_same_v<D, GameObject*> || std::is_same_v<D, Ref<GameObject>>)
        return MethodParam::Object;
    else if constexpr (std::is_pointer_v<D> && std::is_base_of_v<Component, std::remove_cv_t<std::remove_pointer_t<D>>>)
        return MethodParam::Component;
    else if constexpr (IsRef<D>::value) {
        static_assert(std::is_base_of_v<Component, typename IsRef<D>::Target>, "a Ref parameter names a component");
        return MethodParam::Component;
    } else
        static_assert(sizeof(D) == 0, "a callable method takes nothing or one int, float, bool, string, object or component");
}

template <class D> std::type_index ComponentParamOf() {
    if constexpr (ParamOf<D>() == MethodParam::Component)
        return typeid(typename ComponentTarget<D>::type);
    else
        return typeid(void);
}

template <class D> D Convert(const MethodArgument& a) {
    constexpr MethodParam kind = ParamOf<D>();
    if constexpr (kind == MethodParam::Int) {
        if (auto* v = std::get_if<int>(&a)) return *v;
    } else if constexpr (kind == MethodParam::Float) {
        if (auto* v = std::get_if<float>(&a)) return *v;
        if (auto* v = std::get_if<int>(&a)) return static_cast<float>(*v);
    } else if constexpr (kind == MethodParam::Bool) {
        if (auto* v = std::get_if<bool>(&a)) return *v;
    } else if constexpr (kind == MethodParam::String) {
        if (auto* v = std::get_if<std::string>(&a)) return D(*v);
    } else if constexpr (kind == MethodParam::Object) {
        if (auto* v = std::get_if<GameObject*>(&a)) return D(*v);
        if (std::holds_alternative<std::monostate>(a)) return D(nullptr);
    } else {
        using Target = typename ComponentTarget<D>::type;
        if (auto* v = std::get_if<GameObject*>(&a)) return D(*v ? (*v)->template GetComponent<Target>() : nullptr);
        if (std::holds_alternative<std::monostate>(a)) return D(nullptr);
    }
    BadArgument(kind, a);
}

} // namespace registry_detail

/// The visitor of ReflectMethods: collects the methods of the registered type `Type`.
template <class Type> class MethodCollector {
  public:
    explicit MethodCollector(std::vector<MethodInfo>& out) : out_(out) {}

    template <class F> void Method(std::string_view name, F fn) {
        using Args = typename registry_detail::MemberFn<F>::Args;
        static_assert(std::tuple_size_v<Args> <= 1, "a callable method takes at most one argument");
        MethodInfo info;
        info.name = std::string(name);
        if constexpr (std::tuple_size_v<Args> == 0) {
            info.param = MethodParam::None;
            info.call = [fn](Component& self, const MethodArgument&) { (static_cast<Type&>(self).*fn)(); };
        } else {
            using D = std::remove_cvref_t<std::tuple_element_t<0, Args>>;
            info.param = registry_detail::ParamOf<D>();
            info.componentParam = registry_detail::ComponentParamOf<D>();
            if constexpr (registry_detail::ParamOf<D>() == MethodParam::Component) {
                using Target = typename registry_detail::ComponentTarget<D>::type;
                info.acceptsParam = [](const Component& c) { return dynamic_cast<const Target*>(&c) != nullptr; };
            }
            info.call = [fn](Component& self, const MethodArgument& a) {
                (static_cast<Type&>(self).*fn)(registry_detail::Convert<D>(a));
            };
        }
        out_.push_back(std::move(info));
    }

  private:
    std::vector<MethodInfo>& out_;
};

template <class T> bool ComponentRegistry::Register(std::string_view name) {
    static_assert(std::is_base_of_v<Component, T>, "NIBU_COMPONENT needs a Component");
    ComponentType type;
    type.name = std::string(name);
    type.type = typeid(T);
    type.create = [] { return std::unique_ptr<Component>(new T()); };
    type.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
    type.findOn = [](GameObject& go) -> Component* { return go.template GetComponent<T>(); };
    type.readFields = [typeName = type.name](Component& c, const ContentJson& fields, const std::string& path,
                                             ContentReadContext& context) {
        if (!content_detail::ExpectObject(fields, path, context, typeName)) return;
        ContentReader reader(fields, path, typeName, context);
        if constexpr (ContentRecord<T>) static_cast<T&>(c).Reflect(reader);
        reader.Finish();
    };
    type.getField = [typeName = type.name](Component& c, std::string_view path) {
        ComponentFieldView<T> view{static_cast<T&>(c), typeName};
        return GetField(view, path);
    };
    type.setField = [typeName = type.name](Component& c, std::string_view path, std::string_view text) {
        ComponentFieldView<T> view{static_cast<T&>(c), typeName};
        return SetField(view, path, text);
    };
    if constexpr (requires(MethodCollector<T> & m) { T::ReflectMethods(m); }) {
        MethodCollector<T> collector(type.methods);
        T::ReflectMethods(collector);
    }
    return Register(std::move(type));
}

template <class T> bool DataAssetRegistry::Register(std::string_view name) {
    static_assert(ContentRecord<T>, "NIBU_DATA_ASSET needs a record with a Reflect field list");
    DataAssetType type;
    type.name = std::string(name);
    type.type = typeid(T);
    type.read = [typeName = type.name](const ContentJson& fields, const std::string& path,
                                       ContentReadContext& context) -> std::shared_ptr<void> {
        auto record = std::make_shared<T>();
        ReadContentRecord(fields, *record, path, typeName, context);
        return record;
    };
    return Register(std::move(type));
}

} // namespace engine

#define NIBU_REGISTRY_CONCAT_(a, b) a##b
#define NIBU_REGISTRY_CONCAT(a, b) NIBU_REGISTRY_CONCAT_(a, b)

/// Registers a component type by its name as written (at namespace scope, in the type's .cpp).
#define NIBU_COMPONENT(Type)                                                                                                     \
    [[maybe_unused]] static const bool NIBU_REGISTRY_CONCAT(nibuComponentRegistered_, __COUNTER__) =                             \
        ::engine::ComponentRegistry::Register<Type>(#Type)

/// Registers a data-asset record type by its name as written.
#define NIBU_DATA_ASSET(Type)                                                                                                    \
    [[maybe_unused]] static const bool NIBU_REGISTRY_CONCAT(nibuDataAssetRegistered_, __COUNTER__) =                             \
        ::engine::DataAssetRegistry::Register<Type>(#Type)
