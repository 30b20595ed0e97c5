#pragma once
// The bridge to the Java side of an Android build: objects made by class name, static fields, and
// method calls with a handful of argument and result types. Nothing here runs Java: every
// operation becomes one JavaCall handed to the installed JavaSide (the host's SDK peer, or a test
// double), which answers it or throws AndroidJavaException, as a failing Java call does on a
// phone. Without a JavaSide every operation throws, so code that reaches the bridge off a device
// takes its failure path.
//
//     engine::AndroidJavaClass player(engine::AndroidBridge::kPlayerClass);
//     engine::AndroidJavaObject activity = player.GetStatic<engine::AndroidJavaObject>("currentActivity");
//     activity.Call("ReciveMessageFromOrvex", 5, std::string());
//     bool ready = activity.Call<bool>("getVideoFlag");
//
// The installed side is process state: Engine::Reset does not remove it (the host installs it
// before the engine starts); tests install and remove their own.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// A Java object as the bridge sees it: a handle the Java side gave out, and its class.
struct JavaObjectRef {
    std::int64_t id = 0; ///< 0 is Java's null
    std::string className;
};

/// What a call passes or gets back. std::monostate is no value (a void call, or Java's null).
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, std::string, JavaObjectRef>;

/// The result a call asks for.
enum class JavaType {
    Void,
    Bool,
    Int,
    Long,
    String,
    Object
};

/// One operation on the Java side.
struct JavaCall {
    enum class Kind {
        New,       ///< construct `className` with `args`
        GetStatic, ///< read the static field `member` of `className`
        Call,      ///< call `member` on `object` (of `className`) with `args`
    };
    Kind kind = Kind::Call;
    std::string className;
    std::int64_t object = 0; ///< the target of a Call; 0 for New and GetStatic
    std::string member;      ///< method or field name; empty for New
    std::vector<JavaValue> args;
    JavaType result = JavaType::Void;
};

/// A Java exception crossing the bridge: the Java class of the exception and its message.
class AndroidJavaException : public std::runtime_error {
  public:
    AndroidJavaException(std::string javaClass, const std::string& message)
        : std::runtime_error(javaClass + ": " + message), javaClass_(std::move(javaClass)) {}
    const std::string& javaClass() const { return javaClass_; }

  private:
    std::string javaClass_;
};

/// The Java side behind the bridge. Answer returns a value of the asked type (a New returns the
/// new JavaObjectRef) or throws AndroidJavaException.
class JavaSide {
  public:
    virtual ~JavaSide() = default;
    virtual JavaValue Answer(const JavaCall& call) = 0;
};

class AndroidBridge {
  public:
    /// The engine's Android player class; its static "currentActivity" is the game's activity.
    static constexpr const char* kPlayerClass = "org.nibu.engine.NibuPlayer";

    /// Installs the Java side (null removes it). The bridge does not own it.
    static void SetJavaSide(JavaSide* side);
    static JavaSide* CurrentJavaSide();
    /// Hands the call to the Java side and checks that the answer has the asked type; throws
    /// AndroidJavaException when no side is installed, the side throws, or the answer's type is wrong.
    static JavaValue Invoke(const JavaCall& call);
    /// "ReciveMessageFromOrvex(5, "")": a call as the host's log and the tests print it.
    static std::string Describe(const JavaCall& call);
    static std::string Describe(const JavaValue& value);
};

namespace detail {
template <class T> constexpr JavaType JavaTypeOf() {
    if constexpr (std::is_same_v<T, void>)
        return JavaType::Void;
    else if constexpr (std::is_same_v<T, bool>)
        return JavaType::Bool;
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return JavaType::Int;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return JavaType::Long;
    else if constexpr (std::is_same_v<T, std::string>)
        return JavaType::String;
    else
        return JavaType::Object;
}
template <class A> JavaValue ToJavaValue(A&& arg) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, bool>)
        return JavaValue(arg);
    else if constexpr (std::is_same_v<D, std::int32_t>)
        return JavaValue(arg);
    else if constexpr (std::is_same_v<D, std::int64_t>)
        return JavaValue(arg);
    else if constexpr (std::is_same_v<D, float>)
        return JavaValue(arg);
    else if constexpr (std::is_convertible_v<D, std::string>)
        return JavaValue(std::string(std::forward<A>(arg)));
    else
        return JavaValue(static_cast<JavaObjectRef>(arg));
}
} // namespace detail

/// A Java object. Made by class name (a New on the Java side) or handed back by a call.
class AndroidJavaObject {
  public:
    /// Constructs `className` on the Java side; throws AndroidJavaException when it fails.
    template <class... A> explicit AndroidJavaObject(std::string className, A&&... args) : ref_{0, std::move(className)} {
        JavaCall call;
        call.kind = JavaCall::Kind::New;
        call.className = ref_.className;
        (call.args.push_back(detail::ToJavaValue(std::forward<A>(args))), ...);
        call.result = JavaType::Object;
        ref_ = std::get<JavaObjectRef>(AndroidBridge::Invoke(call));
    }
    /// Wraps an object the Java side handed back.
    static AndroidJavaObject FromRef(JavaObjectRef ref) { return AndroidJavaObject(std::move(ref), 0); }

    const JavaObjectRef& ref() const { return ref_; }
    operator JavaObjectRef() const { return ref_; }
    bool IsNull() const { return ref_.id == 0; }

    /// Calls a method without result (T void) or with a bool, int32, int64, string or object result.
    template <class T = void, class... A> T Call(const std::string& method, A&&... args) const {
        JavaCall call;
        call.kind = JavaCall::Kind::Call;
        call.className = ref_.className;
        call.object = ref_.id;
        call.member = method;
        (call.args.push_back(detail::ToJavaValue(std::forward<A>(args))), ...);
        call.result = detail::JavaTypeOf<T>();
        return Unwrap<T>(AndroidBridge::Invoke(call));
    }

  protected:
    AndroidJavaObject(JavaObjectRef ref, int) : ref_(std::move(ref)) {}

    template <class T> static T Unwrap(JavaValue value) {
        if constexpr (std::is_same_v<T, void>)
            return;
        else if constexpr (std::is_same_v<T, AndroidJavaObject>)
            return FromRef(std::get<JavaObjectRef>(std::move(value)));
        else
            return std::get<T>(std::move(value));
    }

    JavaObjectRef ref_;
};

/// A Java class, for its static fields. Making one asks nothing of the Java side.
class AndroidJavaClass : public AndroidJavaObject {
  public:
    explicit AndroidJavaClass(std::string className) : AndroidJavaObject(JavaObjectRef{0, std::move(className)}, 0) {}

    /// Reads a static field; throws AndroidJavaException when it fails.
    template <class T> T GetStatic(const std::string& field) const {
        JavaCall call;
        call.kind = JavaCall::Kind::GetStatic;
        call.className = ref_.className;
        call.member = field;
        call.result = detail::JavaTypeOf<T>();
        return Unwrap<T>(AndroidBridge::Invoke(call));
    }
};

} // namespace engine
