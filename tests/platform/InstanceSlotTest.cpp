// The instance slot of one-instance components: claim and release, a destroyed instance reading as
// null, and the statics reset emptying it.

#include "platform/InstanceSlot.h"

#include "platform/Statics.h"
#include "support/EngineFixture.h"

#include <optional>

namespace {

using engine::GameObject;
using engine::InstanceSlot;
using engine::Object;

/// Claims the shared slot when it wakes and never releases it, as a component whose OnDestroy
/// is not reached would.
class Claimer : public engine::Behaviour {
  public:
    static InstanceSlot<Claimer> instance;
    void Awake() override { instance.Claim(this); }
};
InstanceSlot<Claimer> Claimer::instance{"Claimer"};

class InstanceSlotTest : public enginetest::EngineFixture {};

TEST_F(InstanceSlotTest, ReleaseEmptiesTheSlotOnlyForItsOwnInstance) {
    Claimer* first = Make("First").AddComponent<Claimer>();
    Claimer* second = Make("Second").AddComponent<Claimer>();
    EXPECT_EQ(Claimer::instance.Get(), second) << "the last to claim holds it";
    Claimer::instance.Release(first);
    EXPECT_EQ(Claimer::instance.Get(), second) << "another instance's leaving is ignored";
    Claimer::instance.Release(second);
    EXPECT_EQ(Claimer::instance.Get(), nullptr);

    Claimer::instance.Claim(first);
    Claimer* asPointer = Claimer::instance; // converts like the pointer it replaces
    EXPECT_EQ(asPointer, first);
    EXPECT_EQ(Claimer::instance->gameObject().name(), "First");
    Claimer::instance.Clear();
    EXPECT_FALSE(Claimer::instance);
}

TEST_F(InstanceSlotTest, ADestroyedInstanceReadsNullWithoutARelease) {
    Claimer* claimer = Make("Claimer").AddComponent<Claimer>();
    ASSERT_EQ(Claimer::instance.Get(), claimer);
    Object::Destroy(claimer->gameObject());
    EXPECT_EQ(Claimer::instance.Get(), claimer) << "destruction waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(Claimer::instance.Get(), nullptr);

    // A component that takes the freed table slot does not revive the handle.
    Make("Later").AddComponent<engine::Behaviour>();
    EXPECT_EQ(Claimer::instance.Get(), nullptr);
}

TEST_F(InstanceSlotTest, StaticsResetEmptiesTheSlotWhileTheInstanceLives) {
    Claimer* claimer = Make("Claimer").AddComponent<Claimer>();
    ASSERT_EQ(Claimer::instance.Get(), claimer);
    engine::Statics::ResetAll();
    EXPECT_EQ(Claimer::instance.Get(), nullptr);
    EXPECT_FALSE(claimer->IsPendingDestroy()) << "the reset forgets the instance, it does not destroy it";
}

TEST_F(InstanceSlotTest, AnObjectTheEngineNeverRegisteredReadsNull) {
    Claimer detached; // never added to a game object
    Claimer::instance.Claim(&detached);
    EXPECT_EQ(Claimer::instance.Get(), nullptr);
}

TEST_F(InstanceSlotTest, ASlotThatEndsTakesItsResetWithIt) {
    Claimer* claimer = Make("Claimer").AddComponent<Claimer>();
    std::optional<InstanceSlot<Claimer>> scoped;
    scoped.emplace("scoped");
    scoped->Claim(claimer);
    engine::Statics::ResetAll();
    EXPECT_EQ(scoped->Get(), nullptr);
    scoped.reset();
    engine::Statics::ResetAll(); // would reach the ended slot (AddressSanitizer reports it)
    SUCCEED();
}

} // namespace
