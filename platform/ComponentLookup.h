#pragma once
// The tables of registered component and data-asset types, for code that looks a type up by name
// or C++ type, calls a listed method or reads a field by path. Registering a type (NIBU_COMPONENT,
// NIBU_DATA_ASSET) needs platform/ComponentRegistry.h, which brings the content reader with it.

#include "platform/Component.h"
#include "platform/ContentFwd.h"
#include "platform/ReflectPath.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace engine {

class GameObject;

/// What a callable method takes.
enum class MethodParam {
    None,
    Int,
    Float,
    String,
    Bool,
    Object,
    Component
};
const char* MethodParamName(MethodParam param);

/// The argument of one call. An object argument is a raw pointer for the length of the call only.
using MethodArgument = std::variant<std::monostate, int, float, std::string, bool, GameObject*>;
/// The kind of argument a call carries (None for no argument).
MethodParam KindOf(const MethodArgument& argument);

struct MethodInfo {
    std::string name;
    MethodParam param = MethodParam::None;
    std::type_index componentParam = typeid(void);      ///< the component type a Component parameter wants
    std::function<bool(const Component&)> acceptsParam; ///< whether a component fits a Component parameter
    /// Calls the method on `self` (which is of the registered type). Throws std::invalid_argument
    /// when the argument does not fit the parameter.
    std::function<void(Component& self, const MethodArgument& argument)> call;
};

/// One registered component type.
struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create; ///< a new, unattached instance
    std::function<bool(const Component&)> isInstance;   ///< the component is of this type (or derived)
    std::function<Component*(GameObject&)> findOn;      ///< first component of this type on an object
    std::function<void(Component&, const ContentJson& fields, const std::string& path, ContentReadContext&)>
        readFields;                  ///< reads "fields" into an instance
    std::vector<MethodInfo> methods; ///< in listing order
    /// Reads a field of an instance by path ("mood", "items[2].name"; "" for every field) as text.
    std::function<FieldResult(Component&, std::string_view path)> getField;
    /// Writes a field of an instance by path from text; the result is the value as it now reads.
    /// A failed write leaves the field as it was.
    std::function<FieldResult(Component&, std::string_view path, std::string_view text)> setField;

    /// The first method of that name; with a parameter kind, the one taking it (else the first).
    const MethodInfo* FindMethod(std::string_view method) const;
    const MethodInfo* FindMethod(std::string_view method, MethodParam param) const;
};

/// One registered data-asset type.
struct DataAssetType {
    std::string name;
    std::type_index type = typeid(void);
    /// Reads a new record from "fields"; errors go to the context.
    std::function<std::shared_ptr<void>(const ContentJson& fields, const std::string& path, ContentReadContext&)> read;
};

class ComponentRegistry {
  public:
    /// Registers T under `name`. A second registration of a name is refused with an error log.
    template <class T> static bool Register(std::string_view name);
    static bool Register(ComponentType type);

    /// By name ("GameManager"), null when unknown.
    static const ComponentType* Find(std::string_view name);
    /// By exact C++ type, null when that type is not registered.
    static const ComponentType* Find(std::type_index type);
    /// The registered type of a component instance: its exact type, else null.
    static const ComponentType* FindFor(const Component& component) { return Find(typeid(component)); }
    /// Every registered type, by name.
    static std::vector<const ComponentType*> All();

    /// Calls a method by name on a component of a registered type. Returns false with a reason in
    /// `error` when the type is not registered, has no such method, or the argument does not fit;
    /// exceptions from the method itself propagate.
    static bool Call(Component& component, std::string_view method, const MethodArgument& argument, std::string* error);

    /// Calls `method` on every component of `object` whose registered type lists it with a
    /// parameter that takes `argument` (or no parameter, the argument then dropped), in component
    /// order, as engine messages and animation events do. An exception from one call is logged
    /// and the next component still gets its call. Returns how many components were called.
    static int CallOnObject(GameObject& object, std::string_view method, const MethodArgument& argument);
};

class DataAssetRegistry {
  public:
    template <class T> static bool Register(std::string_view name);
    static bool Register(DataAssetType type);
    static const DataAssetType* Find(std::string_view name);
    static const DataAssetType* Find(std::type_index type);
};

} // namespace engine
