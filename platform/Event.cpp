#include "platform/Event.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

#include <limits>

namespace engine {
namespace {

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

void InvokeCall(const EventCall& call) {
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
    Guarded(context.c_str(), component, [&] { method->call(*component, argument); });
}

} // namespace

void Event::Invoke() const {
    // Copies: a call may rebind or extend this very event.
    const std::vector<EventCall> calls = calls_;
    const std::vector<std::function<void()>> listeners = listeners_;
    for (const EventCall& call : calls)
        InvokeCall(call);
    for (const auto& listener : listeners)
        Guarded("event listener", nullptr, listener);
}

void Event::AddCall(Ref<GameObject> target, std::string component, std::string method, EventArgument argument) {
    EventCall call;
    call.targetPath = target ? target->Path() : std::string();
    call.target = target;
    call.component = std::move(component);
    call.method = std::move(method);
    call.argument = std::move(argument);
    calls_.push_back(std::move(call));
}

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
    struct Pending {
        std::string targetPath;
        const ComponentType* type = nullptr;
        const MethodInfo* method = nullptr;
        std::string argumentObject; ///< object path of an object or component argument
        std::string argumentPath;
    };
    std::vector<EventCall> calls;
    std::vector<Pending> pending;
    for (std::size_t i = 0; i < value.size(); ++i) {
        const ContentJson& item = value[i];
        const std::string callPath = JsonPointerIndex(path, i);
        if (!item.is_object()) {
            context.Error(callPath,
                          "expected a call ({\"target\", \"component\", \"method\", \"argument\"}), found " + DescribeJson(item));
            continue;
        }
        bool ok = true;
        std::string fields[3];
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
                fields[f] = it->get<std::string>();
            }
        }
        for (const auto& [key, v] : item.items()) {
            if (key != "target" && key != "component" && key != "method" && key != "argument") {
                context.Error(JsonPointerKey(callPath, key),
                              "unknown key '" + key + "' on an event call (expected target, component, method, argument)");
                ok = false;
            }
        }
        const ComponentType* type = nullptr;
        if (!fields[1].empty()) {
            type = ComponentRegistry::Find(fields[1]);
            if (type == nullptr) {
                context.Error(JsonPointerKey(callPath, "component"), "unknown component type '" + fields[1] + "'");
                ok = false;
            }
        }

        // The argument's kind as written; numbers adapt to an int or float parameter below.
        const std::string argumentPath = JsonPointerKey(callPath, "argument");
        const ContentJson* argument = nullptr;
        if (auto it = item.find("argument"); it != item.end() && !it->is_null()) argument = &*it;
        MethodParam written = MethodParam::None;
        std::string argumentObject;
        if (argument != nullptr) {
            if (argument->is_number_integer())
                written = MethodParam::Int;
            else if (argument->is_number())
                written = MethodParam::Float;
            else if (argument->is_string())
                written = MethodParam::String;
            else if (argument->is_boolean())
                written = MethodParam::Bool;
            else if (argument->is_object() && argument->size() == 1 && argument->contains("object") &&
                     (*argument)["object"].is_string()) {
                written = MethodParam::Object;
                argumentObject = (*argument)["object"].get<std::string>();
            } else {
                context.Error(argumentPath,
                              "expected an int, float, string, bool or {\"object\": PATH}, found " + DescribeJson(*argument));
                ok = false;
            }
        }
        const MethodInfo* method = nullptr;
        EventArgument bound;
        if (type != nullptr && !fields[2].empty()) {
            method = type->FindMethod(fields[2], written);
            if (method == nullptr) {
                context.Error(JsonPointerKey(callPath, "method"), "unknown method '" + fields[2] + "' on " + type->name);
                ok = false;
            } else if (ok) {
                const std::string signature = type->name + "." + method->name + " takes " + MethodParamName(method->param);
                const std::string found = argument ? DescribeJson(*argument) : std::string("no argument");
                switch (method->param) {
                case MethodParam::None:
                    if (argument != nullptr) {
                        context.Error(argumentPath, signature + ", found " + found);
                        ok = false;
                    }
                    break;
                case MethodParam::Int:
                    if (written == MethodParam::Int && argument->get<long long>() >= std::numeric_limits<int>::min() &&
                        argument->get<long long>() <= std::numeric_limits<int>::max()) {
                        bound = static_cast<int>(argument->get<long long>());
                    } else {
                        context.Error(argument ? argumentPath : callPath,
                                      signature + (written == MethodParam::Int ? " (out of range)" : "") + ", found " + found);
                        ok = false;
                    }
                    break;
                case MethodParam::Float:
                    if (written == MethodParam::Int || written == MethodParam::Float) {
                        float f = 0.f;
                        if (content_detail::ReadFloat(*argument, f, argumentPath, context))
                            bound = f;
                        else
                            ok = false;
                    } else {
                        context.Error(argument ? argumentPath : callPath, signature + ", found " + found);
                        ok = false;
                    }
                    break;
                case MethodParam::String:
                    if (written == MethodParam::String)
                        bound = argument->get<std::string>();
                    else {
                        context.Error(argument ? argumentPath : callPath, signature + ", found " + found);
                        ok = false;
                    }
                    break;
                case MethodParam::Bool:
                    if (written == MethodParam::Bool)
                        bound = argument->get<bool>();
                    else {
                        context.Error(argument ? argumentPath : callPath, signature + ", found " + found);
                        ok = false;
                    }
                    break;
                case MethodParam::Object:
                case MethodParam::Component:
                    if (written == MethodParam::Object)
                        bound = Ref<GameObject>();
                    else {
                        context.Error(argument ? argumentPath : callPath, signature + " ({\"object\": PATH}), found " + found);
                        ok = false;
                    }
                    break;
                }
            }
        }
        if (!ok) continue;
        EventCall call;
        call.targetPath = fields[0];
        call.component = fields[1];
        call.method = fields[2];
        call.argument = std::move(bound);
        calls.push_back(std::move(call));
        Pending p;
        p.targetPath = JsonPointerKey(callPath, "target");
        p.type = type;
        p.method = method;
        p.argumentObject = argumentObject;
        p.argumentPath = JsonPointerKey(argumentPath, "object");
        pending.push_back(std::move(p));
    }

    out.calls_ = std::move(calls);
    for (std::size_t i = 0; i < pending.size(); ++i) {
        EventCall* call = &out.calls_[i];
        PendingReference target;
        target.jsonPath = pending[i].targetPath;
        target.objectPath = call->targetPath;
        target.text = call->targetPath;
        target.componentType = pending[i].type->name;
        target.wanted = pending[i].type->type;
        target.assign = [call](GameObject& go, Component*) { call->target = Ref<GameObject>(&go); };
        context.references().push_back(std::move(target));
        if (!pending[i].argumentObject.empty() || pending[i].method->param == MethodParam::Object ||
            pending[i].method->param == MethodParam::Component) {
            PendingReference arg;
            arg.jsonPath = pending[i].argumentPath;
            arg.objectPath = pending[i].argumentObject;
            arg.text = pending[i].argumentObject;
            if (pending[i].method->param == MethodParam::Component) {
                arg.wanted = pending[i].method->componentParam;
                arg.accepts = pending[i].method->acceptsParam;
            }
            arg.assign = [call](GameObject& go, Component*) { call->argument = Ref<GameObject>(&go); };
            context.references().push_back(std::move(arg));
        }
    }
}

} // namespace engine
