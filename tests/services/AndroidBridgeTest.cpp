// The Android bridge: a call reaches the installed Java side in the shape it was written, and an
// answer of the wrong type fails like a Java cast.

#include "platform/AndroidBridge.h"

#include "support/GameFixture.h"

#include <gtest/gtest.h>

namespace {

/// Answers every call with one fixed value and keeps the calls.
class FixedSide : public engine::JavaSide {
  public:
    engine::JavaValue answer;
    std::vector<std::string> calls;
    // The call is recorded in its described text before an answer is picked. A constructor call
    // gets an object with id 7 whatever `answer` holds, so a test can build its object first and
    // set `answer` later.
    engine::JavaValue Answer(const engine::JavaCall& call) override {
        calls.push_back(engine::AndroidBridge::Describe(call));
        if (call.kind == engine::JavaCall::Kind::New) return engine::JavaObjectRef{7, call.className};
        return answer;
    }
};

class AndroidBridgeTest : public gametest::GameFixture {
  protected:
    void TearDown() override {
        // Each test's FixedSide is a local of the test body and is gone by now, so the bridge must
        // drop its pointer before the base teardown runs.
        engine::AndroidBridge::SetJavaSide(nullptr);
        GameFixture::TearDown();
    }
};

TEST_F(AndroidBridgeTest, CallsKeepTheirArgumentsAndTypes) {
    FixedSide side;
    engine::AndroidBridge::SetJavaSide(&side);
    engine::AndroidJavaObject toast("org.example.Toast", std::string("hi"), 3);
    EXPECT_EQ(toast.ref().id, 7);
    side.answer = std::monostate{};
    toast.Call("show", std::int32_t{5}, std::string("a \"b\""), true, std::int64_t{500}, 1.5f);
    side.answer = std::int64_t{42};
    EXPECT_EQ(toast.Call<std::int64_t>("getNewTime"), 42);
    // The described text keeps the C++ argument types apart: a string is quoted with its inner
    // quotes escaped, a 64-bit integer ends in L, a float in f, and a 32-bit integer has no
    // suffix.
    EXPECT_EQ(side.calls, (std::vector<std::string>{R"(new org.example.Toast("hi", 3))",
                                                    R"(show(5, "a \"b\"", true, 500L, 1.5f))", "getNewTime()"}));
}

TEST_F(AndroidBridgeTest, AWrongAnswerTypeOrNoJavaSideThrows) {
    FixedSide side;
    engine::AndroidBridge::SetJavaSide(&side);
    engine::AndroidJavaObject activity("org.example.Activity");
    // A 32-bit 1 does not pass for a bool: the held type has to match the requested one.
    side.answer = std::int32_t{1};
    try {
        (void)activity.Call<bool>("getVideoFlag");
        ADD_FAILURE() << "expected a cast failure";
    } catch (const engine::AndroidJavaException& e) {
        EXPECT_EQ(e.javaClass(), "java.lang.ClassCastException");
    }
    engine::AndroidBridge::SetJavaSide(nullptr);
    EXPECT_THROW(engine::AndroidJavaClass("org.example.Player").GetStatic<engine::AndroidJavaObject>("currentActivity"),
                 engine::AndroidJavaException);
}

} // namespace
