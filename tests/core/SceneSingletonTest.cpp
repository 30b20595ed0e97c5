/*
 * Checks a one-per-scene component base through three small subclasses that differ in how they get
 * their type name and whether they call CheckInstance from Awake. Each test adds components to
 * objects made by the fixture, or calls Instance() on an empty scene, then compares pointers,
 * names and logged errors. Destruction is deferred, so tests that depend on a component being gone
 * run a frame first. The LogCapture must exist before the call whose errors it counts.
 */
#include "core/SceneSingleton.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <string>

// At namespace scope so the registered and demangled names stay plain.
class ToolsNamedSingleton : public SceneSingleton<ToolsNamedSingleton> {
  public:
    // Takes the place of the class name in TypeName(), and so also names the object that
    // Instance() makes.
    static constexpr const char* kTypeName = "NamedSingleton";
    bool kept = false; ///< what CheckInstance said in Awake
    void Awake() override { kept = CheckInstance(); }
};

class ToolsRegisteredSingleton : public SceneSingleton<ToolsRegisteredSingleton> {
  public:
    void Awake() override { CheckInstance(); }
};
NIBU_COMPONENT(ToolsRegisteredSingleton);

// Has no kTypeName, no registration and no Awake, so its name comes from the compiler and a second
// instance is not removed.
class ToolsPlainSingleton : public SceneSingleton<ToolsPlainSingleton> {};

namespace {

using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using engine::Object;

class SceneSingletonTest : public enginetest::EngineFixture {};

TEST_F(SceneSingletonTest, ASecondInstanceRemovesItselfAndKeepsItsObject) {
    auto* first = Make("First").AddComponent<ToolsNamedSingleton>();
    GameObject& secondObject = Make("Second");
    auto* second = secondObject.AddComponent<ToolsNamedSingleton>();
    EXPECT_TRUE(first->kept);
    EXPECT_FALSE(second->kept);
    EXPECT_TRUE(second->IsPendingDestroy());
    EXPECT_FALSE(secondObject.IsPendingDestroy());

    // Until this frame the second component is merely marked for destruction; afterwards its
    // object must remain without it.
    Frames(1);
    engine::Ref<GameObject> kept(secondObject);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->GetComponent<ToolsNamedSingleton>(), nullptr);
    EXPECT_EQ(&ToolsNamedSingleton::Instance(), first);
    EXPECT_EQ(Object::FindObjectsOfType<ToolsNamedSingleton>().size(), 1u);
}

TEST_F(SceneSingletonTest, InstanceFindsTheFirstInTheScene) {
    LogCapture log;
    Make("Holder");
    auto* placed = Make("Placed").AddComponent<ToolsPlainSingleton>(); // no CheckInstance of its own
    Make("Later").AddComponent<ToolsPlainSingleton>();
    EXPECT_EQ(&ToolsPlainSingleton::Instance(), placed);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}

TEST_F(SceneSingletonTest, InstanceWithNoneMakesOneAndLogsOnce) {
    LogCapture log;
    ToolsNamedSingleton& made = ToolsNamedSingleton::Instance();
    EXPECT_EQ(made.gameObject().name(), "NamedSingleton");
    EXPECT_TRUE(made.kept); // its own Awake found itself
    EXPECT_EQ(&ToolsNamedSingleton::Instance(), &made);
    // Further frames must neither replace the made instance nor log again.
    Frames(2);
    EXPECT_EQ(&ToolsNamedSingleton::Instance(), &made);

    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "NamedSingletonis nothing"));
    EXPECT_EQ(Object::FindObjectsOfType<ToolsNamedSingleton>().size(), 1u);
}

TEST_F(SceneSingletonTest, ADestroyedInstanceIsLookedUpAgain) {
    auto* first = Make("First").AddComponent<ToolsNamedSingleton>();
    ASSERT_EQ(&ToolsNamedSingleton::Instance(), first);
    Object::Destroy(first->gameObject());
    // Lets the destruction finish, so the next component's Awake finds no earlier instance and
    // keeps itself.
    Frames(1);

    auto* next = Make("Next").AddComponent<ToolsNamedSingleton>();
    EXPECT_TRUE(next->kept);
    EXPECT_EQ(&ToolsNamedSingleton::Instance(), next);
}

TEST_F(SceneSingletonTest, EngineResetForgetsTheInstance) {
    LogCapture log;
    ToolsNamedSingleton::Instance();
    engine::Engine::Reset();
    EXPECT_TRUE(Object::FindObjectsOfType<ToolsNamedSingleton>().empty());
    ToolsNamedSingleton::Instance(); // made again in the fresh scene
    // One error for each making, before and after the reset: a remembered instance would leave the
    // count at 1.
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
    EXPECT_EQ(Object::FindObjectsOfType<ToolsNamedSingleton>().size(), 1u);
}

TEST_F(SceneSingletonTest, TypeNameComesFromTheTypeTheRegistryOrTheCompiler) {
    EXPECT_EQ(ToolsNamedSingleton::TypeName(), "NamedSingleton");
    EXPECT_EQ(ToolsRegisteredSingleton::TypeName(), "ToolsRegisteredSingleton");
    EXPECT_EQ(ToolsPlainSingleton::TypeName(), "ToolsPlainSingleton");

    LogCapture log;
    EXPECT_EQ(ToolsRegisteredSingleton::Instance().gameObject().name(), "ToolsRegisteredSingleton");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ToolsRegisteredSingletonis nothing"));
}

} // namespace
