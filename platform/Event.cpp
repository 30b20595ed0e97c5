/*
 * Runs the calls and listeners of an Event, and builds its calls from content JSON. Running looks
 * up the component and method by name each time, so a stored call keeps a handle to its target
 * object but no component pointer. Reading takes an entry through ReadCall, which checks its shape
 * and finds its type and method, then BindArgument, which converts the argument, and last
 * QueueReferences, which leaves pending references that fill in the object handles later. That
 * last step must follow the move of the calls into the Event, because the queued assignments point
 * at the stored calls.
 */
#include "platform/Event.h"

#include "platform/ComponentRegistry.h"
#include "platform/ContentReader.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <limits>

namespace engine {
namespace {

// The case numbers are positions in the EventArgument variant, so reordering its alternatives
// means renumbering here; a mismatch would make std::get throw. Position 0, no argument, falls to
// the default. An object handle becomes a plain pointer only now, at the time of the call.
MethodArgument ToMethodArgument(const EventArgument& a) {
    switch (a.index()) {
    case 1:
        return std::get<int>(a);
    case 2:
        return std::get<float>(a);
    case 3:
        return std::get<std::string>(a);
    case 4:
        return std::get<bool>(a);
    case 5:
        return std::get<Ref<GameObject>>(a).Get();
    default:
        return std::monostate{};
    }
}

// Each lookup depends on the one before it. A failed one logs and returns, so the caller goes on
// to the next call.
void InvokeCall(const EventCall& call) {
    // Built before any lookup because every message below needs it. It uses the stored path, as
    // the object may no longer be there to ask, and reads like "Mover.Follow on 'World'".
    const std::string what = call.component + "." + call.method + " on '" + call.targetPath + "'";
    GameObject* go = call.target.Get();
    if (go == nullptr) {
        Log::Error("Event call " + what + ": the target object is missing or destroyed");
        return;
    }
    const ComponentType* type = ComponentRegistry::Find(call.component);
    if (type == nullptr) {
        Log::Error("Event call " + what + ": unknown component type '" + call.component + "'");
        return;
    }
    Component* component = type->findOn(*go);
    if (component == nullptr) {
        Log::Error("Event call " + what + ": the object has no " + call.component);
        return;
    }
    const MethodArgument argument = ToMethodArgument(call.argument);
    const MethodInfo* method = type->FindMethod(call.method, KindOf(argument));
    if (method == nullptr) {
        Log::Error("Event call " + what + ": " + call.component + " has no method '" + call.method + "'");
        return;
    }
    const std::string context = "event call " + what;
    // The result is ignored on purpose: a throwing method has been logged by then, and the calls
    // after it still run.
    Guarded(context.c_str(), component, [&] { method->call(*component, argument); });
}

} // namespace

void Event::Invoke() const {
    // Copies: a call may rebind or extend this very event.
    const std::vector<EventCall> calls = calls_;
    // Copied before the first call runs, so a listener added by a bound call waits for the next
    // Invoke, and one removed meanwhile still runs this time. The copies carry their own captured
    // values: a listener that changes a by-value capture changes only the copy.
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const EventCall& call : calls)
        InvokeCall(call);
    for (const auto& listener : listeners)
        Guarded("event listener", nullptr, listener);
}

// Nothing is checked against the registry here. A misspelt component or method shows up only as a
// logged error when the event is invoked.
void Event::AddCall(Ref<GameObject> target, std::string component, std::string method, EventArgument argument) {
    EventCall call;
    // A null target leaves the path empty. The path is taken once, so renaming or moving the
    // object later does not update it.
    call.targetPath = target ? target->Path() : std::string();
    call.target = target;
    call.component = std::move(component);
    call.method = std::move(method);
    call.argument = std::move(argument);
    calls_.push_back(std::move(call));
}

namespace {

/// One call as content wrote it, its component type and method found, its argument still unbound.
struct WrittenCall {
    std::string target; ///< object path
    std::string component;
    std::string method;
    // Once ReadCall has returned true, both this and info are set. BindArgument and
    // QueueReferences use them without a null test.
    const ComponentType* type = nullptr;
    const MethodInfo* info = nullptr;
    // Points into the JSON being read, so a WrittenCall must not outlive that value.
    const ContentJson* argument = nullptr;   ///< null when absent or null
    MethodParam written = MethodParam::None; ///< the argument's kind as written
    std::string argumentObject;              ///< object path of an {"object": PATH} argument
    std::string callPath;                    ///< JSON pointer of the call
    std::string argumentPath;                ///< JSON pointer of its argument
};

/// Reads the keys of one call, finds its component type and method and tells the argument's kind.
/// Every fault is reported; false when there was any.
bool ReadCall(const ContentJson& item, const std::string& callPath, ContentReadContext& context, WrittenCall& out) {
    out.callPath = callPath;
    out.argumentPath = JsonPointerKey(callPath, "argument");
    if (!item.is_object()) {
        context.Error(callPath,
                      "expected a call ({\"target\", \"component\", \"method\", \"argument\"}), found " + DescribeJson(item));
        return false;
    }
    // Faults are collected instead of returning at the first, so an entry with no method and a
    // stray key reports both in one load.
    bool ok = true;
    // The two arrays run in parallel, and the index also picks the wording of the error, so all
    // three must keep the same order.
    std::string* fields[3] = {&out.target, &out.component, &out.method};
    const char* names[3] = {"target", "component", "method"};
    for (int f = 0; f < 3; ++f) {
        auto it = item.find(names[f]);
        if (it == item.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
            context.Error(JsonPointerKey(callPath, names[f]),
                          std::string("expected a ") +
                              (f == 0   ? "target object path"
                               : f == 1 ? "component type name"
                                        : "method name") +
                              ", found " + (it == item.end() ? std::string("nothing") : DescribeJson(*it)));
            ok = false;
        } else {
            *fields[f] = it->get<std::string>();
        }
    }
    // Without this, a misspelt "argument" key would pass unnoticed as a call without an argument.
    for (const auto& [key, v] : item.items()) {
        if (key != "target" && key != "component" && key != "method" && key != "argument") {
            context.Error(JsonPointerKey(callPath, key),
                          "unknown key '" + key + "' on an event call (expected target, component, method, argument)");
            ok = false;
        }
    }
    // An empty name was already reported by the loop above, so looking it up would only add a
    // second message.
    if (!out.component.empty()) {
        out.type = ComponentRegistry::Find(out.component);
        if (out.type == nullptr) {
            context.Error(JsonPointerKey(callPath, "component"), "unknown component type '" + out.component + "'");
            ok = false;
        }
    }

    // Numbers adapt to an int or float parameter when the argument is bound.
    if (auto it = item.find("argument"); it != item.end() && !it->is_null()) out.argument = &*it;
    if (const ContentJson* argument = out.argument) {
        // Integers are tested first because is_number is true for them as well: 3 is written as
        // Int, 3.5 as Float.
        if (argument->is_number_integer())
            out.written = MethodParam::Int;
        else if (argument->is_number())
            out.written = MethodParam::Float;
        else if (argument->is_string())
            out.written = MethodParam::String;
        else if (argument->is_boolean())
            out.written = MethodParam::Bool;
        else if (argument->is_object() && argument->size() == 1 && argument->contains("object") &&
                 (*argument)["object"].is_string()) {
            // Only an object with this single key gets here; an extra key beside it makes the
            // argument an error. The path itself may be empty.
            out.written = MethodParam::Object;
            out.argumentObject = (*argument)["object"].get<std::string>();
        } else {
            context.Error(out.argumentPath,
                          "expected an int, float, string, bool or {\"object\": PATH}, found " + DescribeJson(*argument));
            ok = false;
        }
    }
    // Needs a known type and a method name; when either is missing, the fault has been reported
    // above.
    if (out.type != nullptr && !out.method.empty()) {
        out.info = out.type->FindMethod(out.method, out.written);
        if (out.info == nullptr) {
            context.Error(JsonPointerKey(callPath, "method"), "unknown method '" + out.method + "' on " + out.type->name);
            ok = false;
        }
    }
    return ok;
}

/// Binds the written argument to the method's parameter. An object or component argument binds as
/// a null handle here; its reference is queued once the calls are in place. False (reported) when
/// the argument does not fit.
bool BindArgument(const WrittenCall& call, ContentReadContext& context, EventArgument& bound) {
    const ContentJson* argument = call.argument;
    const MethodParam written = call.written;
    const std::string signature = call.type->name + "." + call.info->name + " takes " + MethodParamName(call.info->param);
    const std::string found = argument ? DescribeJson(*argument) : std::string("no argument");
    // Without an argument there is no JSON node to name, so the message points at the call itself.
    const std::string& where = argument ? call.argumentPath : call.callPath;
    switch (call.info->param) {
    case MethodParam::None:
        if (argument == nullptr) return true;
        context.Error(call.argumentPath, signature + ", found " + found);
        return false;
    case MethodParam::Int:
        // The kind is tested first, which also guarantees that the argument is not null. The range
        // is checked on the wide value before narrowing, so 3000000000 is reported as out of range
        // instead of wrapping.
        if (written == MethodParam::Int && argument->get<long long>() >= std::numeric_limits<int>::min() &&
            argument->get<long long>() <= std::numeric_limits<int>::max()) {
            bound = static_cast<int>(argument->get<long long>());
            return true;
        }
        context.Error(where, signature + (written == MethodParam::Int ? " (out of range)" : "") + ", found " + found);
        return false;
    case MethodParam::Float:
        // A whole number fits as well, so 3 binds to a float parameter as 3.0. ReadFloat gets the
        // path and the context, so its failure adds no message here.
        if (written == MethodParam::Int || written == MethodParam::Float) {
            float f = 0.f;
            if (!content_detail::ReadFloat(*argument, f, call.argumentPath, context)) return false;
            bound = f;
            return true;
        }
        context.Error(where, signature + ", found " + found);
        return false;
    case MethodParam::String:
        if (written == MethodParam::String) {
            bound = argument->get<std::string>();
            return true;
        }
        context.Error(where, signature + ", found " + found);
        return false;
    case MethodParam::Bool:
        if (written == MethodParam::Bool) {
            bound = argument->get<bool>();
            return true;
        }
        context.Error(where, signature + ", found " + found);
        return false;
    case MethodParam::Object:
    case MethodParam::Component:
        // Component parameters bind an object handle too. Which component is wanted goes into the
        // pending reference, not into the bound value.
        if (written == MethodParam::Object) {
            bound = Ref<GameObject>();
            return true;
        }
        context.Error(where, signature + " ({\"object\": PATH}), found " + found);
        return false;
    }
    return false;
}

/// Queues the target of each call, and its object or component argument, for resolution once the
/// tree is read. `calls` has its final size: the queued assignments point into it.
void QueueReferences(std::vector<EventCall>& calls, const std::vector<WrittenCall>& written, ContentReadContext& context) {
    for (std::size_t i = 0; i < written.size(); ++i) {
        // The assignments below capture this pointer and run later, so until the references are
        // resolved the stored calls must neither be reallocated nor destroyed.
        EventCall* call = &calls[i];
        const WrittenCall& w = written[i];
        PendingReference target;
        target.jsonPath = JsonPointerKey(w.callPath, "target");
        target.objectPath = call->targetPath;
        target.text = call->targetPath;
        // The component type goes along with the reference, but the assignment keeps only the
        // object; InvokeCall finds the component again on each run.
        target.componentType = w.type->name;
        target.wanted = w.type->type;
        target.assign = [call](GameObject& go, Component*) { call->target = Ref<GameObject>(&go); };
        context.references().push_back(std::move(target));
        // The parameter kind alone is enough to queue a reference, so an argument with an empty
        // path is queued too and not passed over in silence.
        if (!w.argumentObject.empty() || w.info->param == MethodParam::Object || w.info->param == MethodParam::Component) {
            PendingReference arg;
            arg.jsonPath = JsonPointerKey(w.argumentPath, "object");
            arg.objectPath = w.argumentObject;
            arg.text = w.argumentObject;
            if (w.info->param == MethodParam::Component) {
                arg.wanted = w.info->componentParam;
                arg.accepts = w.info->acceptsParam;
            }
            arg.assign = [call](GameObject& go, Component*) { call->argument = Ref<GameObject>(&go); };
            context.references().push_back(std::move(arg));
        }
    }
}

} // namespace

// Null clears the bound calls, and a value that is not an array is reported and leaves them as
// they were. An array replaces them, without its faulty entries. Listeners are untouched in each
// case.
void ContentField<Event>::Read(const ContentJson& value, Event& out, const std::string& path, ContentReadContext& context) {
    if (value.is_null()) {
        out.calls_.clear();
        return;
    }
    if (!value.is_array()) {
        context.Error(path, "expected an array of calls ({\"target\", \"component\", \"method\", \"argument\"}), found " +
                                DescribeJson(value));
        return;
    }
    // Calls are checked in full first; references are queued only once out.calls_ has its final
    // size, since they point into it.
    std::vector<EventCall> calls;
    std::vector<WrittenCall> kept;
    for (std::size_t i = 0; i < value.size(); ++i) {
        WrittenCall written;
        EventArgument bound;
        // Both vectors grow only after both checks pass, which keeps their indexes in step. If the
        // second of three entries is faulty, calls and kept hold two items, and the second still
        // carries the JSON path of index 2 for later messages.
        if (!ReadCall(value[i], JsonPointerIndex(path, i), context, written)) continue;
        if (!BindArgument(written, context, bound)) continue;
        EventCall call;
        call.targetPath = written.target;
        call.component = written.component;
        call.method = written.method;
        call.argument = std::move(bound);
        // The target handle is still null at this point; only the written path is known until the
        // queued reference is resolved.
        calls.push_back(std::move(call));
        kept.push_back(std::move(written));
    }
    out.calls_ = std::move(calls);
    QueueReferences(out.calls_, kept, context);
}

} // namespace engine
