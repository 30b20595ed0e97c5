/*
 * Carries the game's Java calls to whichever JavaSide is installed and checks that the answer has
 * the type the call asked for. Failures reach the game as AndroidJavaException, whether thrown
 * here or by the Java side. The Describe overloads turn values and calls into the text used in
 * those errors, and SdkPeer uses them for its log.
 */
#include "platform/AndroidBridge.h"

#include <sstream>

namespace engine {

namespace {

// Null until a side is set, and again after SetJavaSide(nullptr). Setting a side replaces the
// previous one, and nothing here deletes it.
JavaSide* installed = nullptr;

// Compares the exact alternative held, without conversion: an Int does not pass as a Long. Void
// expects the empty value.
bool HasType(const JavaValue& value, JavaType type) {
    switch (type) {
    case JavaType::Void:
        return std::holds_alternative<std::monostate>(value);
    case JavaType::Bool:
        return std::holds_alternative<bool>(value);
    case JavaType::Int:
        return std::holds_alternative<std::int32_t>(value);
    case JavaType::Long:
        return std::holds_alternative<std::int64_t>(value);
    case JavaType::String:
        return std::holds_alternative<std::string>(value);
    case JavaType::Object:
        return std::holds_alternative<JavaObjectRef>(value);
    }
    return false;
}

const char* TypeName(JavaType type) {
    switch (type) {
    case JavaType::Void:
        return "void";
    case JavaType::Bool:
        return "boolean";
    case JavaType::Int:
        return "int";
    case JavaType::Long:
        return "long";
    case JavaType::String:
        return "String";
    case JavaType::Object:
        return "Object";
    }
    return "?";
}

} // namespace

void AndroidBridge::SetJavaSide(JavaSide* side) {
    installed = side;
}

JavaSide* AndroidBridge::CurrentJavaSide() {
    return installed;
}

JavaValue AndroidBridge::Invoke(const JavaCall& call) {
    if (!installed) throw AndroidJavaException("java.lang.UnsatisfiedLinkError", "no Java side for " + Describe(call));
    JavaValue answer = installed->Answer(call);
    // Runs after Answer, so whatever the Java side did or recorded has already happened when this
    // throws.
    if (!HasType(answer, call.result)) {
        throw AndroidJavaException("java.lang.ClassCastException",
                                   Describe(call) + " answered " + Describe(answer) + ", expected a " + TypeName(call.result));
    }
    return answer;
}

// Writes values much like Java literals so that types can be told apart: an Int 5 is "5", a Long
// "5L", a float 1.5 "1.5f". Strings are quoted, with inner quotes and backslashes escaped.
std::string AndroidBridge::Describe(const JavaValue& value) {
    struct Visitor {
        std::string operator()(std::monostate) const { return "null"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int32_t i) const { return std::to_string(i); }
        std::string operator()(std::int64_t i) const { return std::to_string(i) + "L"; }
        std::string operator()(float f) const {
            std::ostringstream s;
            s << f << "f";
            return s.str();
        }
        std::string operator()(const std::string& s) const {
            std::string out = "\"";
            for (char c : s) {
                if (c == '"' || c == '\\') out += '\\';
                out += c;
            }
            return out + "\"";
        }
        std::string operator()(const JavaObjectRef& r) const {
            // Id 0 stands for a null reference; others show as the class name, "@" and the id.
            return r.id == 0 ? "null" : r.className + "@" + std::to_string(r.id);
        }
    };
    return std::visit(Visitor{}, value);
}

// A call reads like moveTaskToBack(true), without its class; a construction gets "new" and the
// class name.
std::string AndroidBridge::Describe(const JavaCall& call) {
    std::string text;
    switch (call.kind) {
    case JavaCall::Kind::New:
        text = "new " + call.className;
        break;
    case JavaCall::Kind::GetStatic:
        // Returns at once, since a field has no argument list to append.
        return call.className + "." + call.member;
    case JavaCall::Kind::Call:
        text = call.member;
        break;
    }
    text += "(";
    for (std::size_t i = 0; i < call.args.size(); ++i) {
        if (i) text += ", ";
        text += Describe(call.args[i]);
    }
    return text + ")";
}

} // namespace engine
