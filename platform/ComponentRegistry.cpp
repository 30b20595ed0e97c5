/*
 * Keeps the registered component and data-asset types in two separate tables, each searchable by
 * name and by C++ type, and calls component methods by name. A call looks up the component's entry
 * by its exact type, picks a method with FindMethod, checks the argument's kind with Takes and
 * then runs the entry's stored function. Call does this for one component and reports a mismatch
 * to its caller, while CallOnObject goes through a whole object and skips components that do not
 * fit.
 */
#include "platform/ComponentRegistry.h"

#include "platform/Engine.h"
#include "platform/Log.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

namespace engine {
namespace {

// byName owns the entries and byType points into them. Map nodes do not move on insertion, so
// these pointers, and the ones handed out by lookups, stay valid as long as no entry is erased.
template <class Entry> struct Table {
    // The transparent comparison lets find take a string_view without building a string.
    std::map<std::string, Entry, std::less<>> byName;
    std::unordered_map<std::type_index, const Entry*> byType;
};

// Function-local statics: registrations run from static initialisers of other object files, in no
// particular order, and must find the table built.
Table<ComponentType>& Components() {
    static Table<ComponentType> table;
    return table;
}

Table<DataAssetType>& DataAssets() {
    static Table<DataAssetType> table;
    return table;
}

template <class Entry> bool Add(Table<Entry>& table, Entry entry, const char* what) {
    if (table.byName.count(entry.name) != 0) {
        Log::Error(std::string(what) + " type '" + entry.name + "' is registered twice; the first registration stays");
        return false;
    }
    // Copied out first, because the entry is moved into the map before the type index is filled.
    const auto type = entry.type;
    auto [it, inserted] = table.byName.emplace(entry.name, std::move(entry));
    // emplace keeps an existing key: a C++ type registered as "A" and then as "B" is found under
    // both names, but a lookup by type still gives "A".
    table.byType.emplace(type, &it->second);
    return inserted;
}

template <class Entry> const Entry* ByName(const Table<Entry>& table, std::string_view name) {
    auto it = table.byName.find(name);
    return it == table.byName.end() ? nullptr : &it->second;
}

template <class Entry> const Entry* ByType(const Table<Entry>& table, std::type_index type) {
    auto it = table.byType.find(type);
    return it == table.byType.end() ? nullptr : it->second;
}

std::string DescribeArgument(const MethodArgument& a) {
    switch (a.index()) {
    case 0:
        return "no argument";
    case 1:
        return "an int";
    case 2:
        return "a float";
    case 3:
        return "a string";
    case 4:
        return "a bool";
    case 5:
        return "an object";
    }
    return "an argument";
}

} // namespace

const char* MethodParamName(MethodParam param) {
    switch (param) {
    case MethodParam::None:
        return "no argument";
    case MethodParam::Int:
        return "an int";
    case MethodParam::Float:
        return "a float";
    case MethodParam::String:
        return "a string";
    case MethodParam::Bool:
        return "a bool";
    case MethodParam::Object:
        return "an object";
    case MethodParam::Component:
        return "a component";
    }
    return "?";
}

namespace registry_detail {
// Reports a mismatch found while a method is being called; a string given for an int parameter
// reads "expected an int, given a string".
void BadArgument(MethodParam wanted, const MethodArgument& given) {
    throw std::invalid_argument(std::string("expected ") + MethodParamName(wanted) + ", given " + DescribeArgument(given));
}
} // namespace registry_detail

namespace content_detail {
// An unregistered type gives an empty string, not an error.
std::string ComponentName(std::type_index type) {
    const ComponentType* entry = ComponentRegistry::Find(type);
    return entry ? entry->name : std::string();
}
} // namespace content_detail

const MethodInfo* ComponentType::FindMethod(std::string_view method) const {
    for (const auto& m : methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

// An exact parameter match wins over listing order. With Play(String) listed before Play(Int), an
// int selects the second and a bool falls back to the first, so the result may not fit and callers
// must still check it with Takes.
const MethodInfo* ComponentType::FindMethod(std::string_view method, MethodParam param) const {
    const MethodInfo* first = nullptr;
    for (const auto& m : methods) {
        if (m.name != method) continue;
        if (m.param == param) return &m;
        if (first == nullptr) first = &m;
    }
    return first;
}

bool ComponentRegistry::Register(ComponentType type) {
    return Add(Components(), std::move(type), "component");
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    return ByName(Components(), name);
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
    return ByType(Components(), type);
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> all;
    for (const auto& [name, entry] : Components().byName)
        all.push_back(&entry);
    return all;
}

// The case numbers are positions in the MethodArgument variant, so reordering its alternatives
// means changing this switch and DescribeArgument together. Component is never returned, since a
// component argument travels as its GameObject.
MethodParam KindOf(const MethodArgument& argument) {
    switch (argument.index()) {
    case 1:
        return MethodParam::Int;
    case 2:
        return MethodParam::Float;
    case 3:
        return MethodParam::String;
    case 4:
        return MethodParam::Bool;
    case 5:
        return MethodParam::Object;
    default:
        return MethodParam::None;
    }
}

namespace {

// Whether a parameter takes an argument of that kind (a component is given as its object).
bool Takes(MethodParam param, MethodParam given) {
    // An int widens to a float parameter, but a float is not accepted for an int. For a component
    // parameter only the kind is checked here, not whether the object carries a fitting component.
    return param == given || (param == MethodParam::Float && given == MethodParam::Int) ||
           (param == MethodParam::Component && given == MethodParam::Object);
}

} // namespace

bool ComponentRegistry::Call(Component& component, std::string_view method, const MethodArgument& argument, std::string* error) {
    // The lookup uses the exact dynamic type, so an unregistered class derived from a registered
    // one is refused.
    const ComponentType* type = FindFor(component);
    if (type == nullptr) {
        if (error) *error = "the component's type is not registered";
        return false;
    }
    const MethodParam param = KindOf(argument);
    const MethodInfo* info = type->FindMethod(method, param);
    if (info == nullptr) {
        if (error) *error = type->name + " has no method '" + std::string(method) + "'";
        return false;
    }
    // A method without parameters is refused here when an argument is given, whereas CallOnObject
    // drops the argument and calls it.
    if (!Takes(info->param, param)) {
        if (error) {
            *error = type->name + "." + info->name + " takes " + MethodParamName(info->param) + ", given " +
                     DescribeArgument(argument);
        }
        return false;
    }
    info->call(component, argument);
    return true;
}

int ComponentRegistry::CallOnObject(GameObject& object, std::string_view method, const MethodArgument& argument) {
    // Handles, not pointers: a receiver may add or destroy components on its object.
    std::vector<Ref<Component>> components;
    // The list is taken before the first call, so a component added by a receiver does not get
    // this message.
    for (const auto& c : object.components())
        components.emplace_back(c.get());
    const MethodParam given = KindOf(argument);
    int called = 0;
    for (const auto& ref : components) {
        Component* component = ref.Get();
        if (component == nullptr) continue;
        const ComponentType* type = FindFor(*component);
        if (type == nullptr) continue;
        const MethodInfo* info = type->FindMethod(method, given);
        if (info == nullptr) continue;
        // FindMethod prefers the exact kind, so given 3, OnHit(Int) is chosen over OnHit(), and a
        // lone OnHit() is called without the number.
        const bool dropArgument = info->param == MethodParam::None;
        if (!dropArgument && !Takes(info->param, given)) continue;
        // Counted before the call runs, so a receiver that throws is still included in the result.
        ++called;
        const std::string what = type->name + "." + info->name + " on '" + object.Path() + "'";
        Guarded(what.c_str(), component, [&] { info->call(*component, dropArgument ? MethodArgument() : argument); });
    }
    return called;
}

// Data assets have their own table, so one may share its name with a component type.
bool DataAssetRegistry::Register(DataAssetType type) {
    return Add(DataAssets(), std::move(type), "data-asset");
}

const DataAssetType* DataAssetRegistry::Find(std::string_view name) {
    return ByName(DataAssets(), name);
}

const DataAssetType* DataAssetRegistry::Find(std::type_index type) {
    return ByType(DataAssets(), type);
}

} // namespace engine
