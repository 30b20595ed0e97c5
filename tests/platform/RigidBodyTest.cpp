// 2D rigid bodies and line renderers: what the fixed step does to a body, and a line's points.

#include "Io2dFixture.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace io2d_test {
namespace {

class RigidBodyTest : public Io2dTest {
  protected:
    // Bodies made here are dynamic and fall unless told otherwise, so a test that wants straight
    // motion sets gravityScale to 0. The reference is good only while the object exists; a test
    // that destroys the object keeps a Ref instead.
    static Rigidbody2D& Body(const std::string& name, Vector3 position) {
        return *Place(name, position).AddComponent<Rigidbody2D>();
    }
    /// One second of frames of one fixed step each.
    static void Second() {
        // A fixed step is 0.02 s, so 50 ticks of exactly one step each make up the second.
        for (int i = 0; i < 50; ++i)
            engine::Engine::Tick(engine::Time::fixedDeltaTime());
    }
};

TEST_F(RigidBodyTest, GravityImpulsesAndBodyTypes) {
    Rigidbody2D& falling = Body("Falling", {0.f, 10.f, 3.f});
    Rigidbody2D& light = Body("Light", {0.f, 0.f, 0.f});
    light.gravityScale = 0.f;
    light.mass = 2.f;
    // An impulse changes the velocity at once, before any step has run: 4 divided by the mass of 2
    // gives 2 m/s.
    light.AddForce({4.f, 0.f}, engine::ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(light.velocity.x, 2.f);
    Rigidbody2D& pushed = Body("Pushed", {0.f, 0.f, 0.f});
    pushed.gravityScale = 0.f;
    Rigidbody2D& still = Body("Still", {1.f, 1.f, 0.f});
    still.bodyType = engine::RigidbodyType2D::Static;
    still.AddForce({100.f, 0.f}, engine::ForceMode2D::Impulse);
    Rigidbody2D& kinematic = Body("Kinematic", {0.f, 0.f, 0.f});
    // A kinematic body moves by its own velocity but is not pulled by gravity, hence the check
    // that its y velocity is still 0 at the end.
    kinematic.bodyType = engine::RigidbodyType2D::Kinematic;
    kinematic.velocity = {1.f, 0.f};

    // One step before the force is applied. Bodies set in motion earlier therefore run 51 steps in
    // all, while the pushed one moves for 50.
    engine::Engine::Tick(engine::Time::fixedDeltaTime());
    // A force spreads over one step: 50 N on 1 kg for 0.02 s is 1 m/s.
    pushed.AddForce({50.f, 0.f});
    Second();
    // Semi-implicit steps: v after n steps is n g dt, the drop is g dt^2 n (n + 1) / 2.
    const float dt = engine::Time::fixedDeltaTime();
    EXPECT_NEAR(falling.velocity.y, -9.81f * 51 * dt, 1e-3f);
    // With n = 51 the drop is 9.81 * 0.0004 * 1326, about 5.2, so the body ends near y 4.8. Moving
    // before updating the velocity would give n (n - 1) / 2 instead and miss the tolerance.
    EXPECT_NEAR(falling.position().y, 10.f - 9.81f * dt * dt * 51 * 52 / 2, 1e-3f);
    // The physics is two-dimensional and must write back x and y without touching the depth.
    EXPECT_FLOAT_EQ(falling.transform().position().z, 3.f);
    EXPECT_NEAR(light.position().x, 2.f * 51 * dt, 1e-4f);
    EXPECT_NEAR(pushed.velocity.x, 1.f, 1e-5f);
    // The force acts for a single step and is then used up, and the new velocity already counts in
    // that step: 50 steps of 0.02 s at 1 m/s give 1.
    EXPECT_NEAR(pushed.position().x, 1.f, 1e-4f);
    EXPECT_EQ(still.position(), Vector2(1.f, 1.f));
    EXPECT_NEAR(kinematic.position().x, 51 * dt, 1e-4f);
    EXPECT_FLOAT_EQ(kinematic.velocity.y, 0.f);
}

TEST_F(RigidBodyTest, MovePositionPlacesTheBodyAtTheNextStepAndKeepsItsVelocity) {
    Rigidbody2D& body = Body("Body", {0.f, 0.f, 0.f});
    body.gravityScale = 0.f;
    body.velocity = {1.f, 0.f};
    body.MovePosition({5.f, 5.f});
    EXPECT_EQ(body.position(), Vector2(0.f, 0.f));
    engine::Engine::Tick(engine::Time::fixedDeltaTime());
    // The step lands exactly on the target: the velocity is not added on top, or x would be 5.02.
    // It is kept for the step after, which does go on to 5.02.
    EXPECT_EQ(body.position(), Vector2(5.f, 5.f));
    EXPECT_FLOAT_EQ(body.velocity.x, 1.f);
    engine::Engine::Tick(engine::Time::fixedDeltaTime());
    EXPECT_NEAR(body.position().x, 5.f + engine::Time::fixedDeltaTime(), 1e-5f);
}

TEST_F(RigidBodyTest, InactiveDisabledAndDestroyedBodiesStayPut) {
    Rigidbody2D& off = Body("Off", {0.f, 0.f, 0.f});
    off.SetEnabled(false);
    Rigidbody2D& hidden = Body("Hidden", {0.f, 0.f, 0.f});
    hidden.gameObject().SetActive(false);
    // A Ref reads as false once its object is destroyed, whereas a plain reference could not be
    // used after the ticks.
    engine::Ref<Rigidbody2D> gone = &Body("Gone", {0.f, 0.f, 0.f});
    engine::Object::Destroy(&gone->gameObject());
    Second();
    // Gravity is left on for these bodies, so staying at the origin means that the step skipped
    // them.
    EXPECT_EQ(off.position(), Vector2(0.f, 0.f));
    EXPECT_EQ(hidden.position(), Vector2(0.f, 0.f));
    EXPECT_FALSE(gone);
}

TEST_F(RigidBodyTest, AFallingBodyEntersATriggerAndPassesThroughIt) {
    struct Counter : engine::Behaviour {
        int enters = 0, exits = 0;
        void OnTriggerEnter2D(Collider2D*) override { ++enters; }
        void OnTriggerExit2D(Collider2D*) override { ++exits; }
    };
    auto& trigger = *Place("Zone", {0.f, -2.f, 0.f}).AddComponent<BoxCollider2D>();
    trigger.isTrigger = true;
    // The zone spans y from -2.5 to -1.5. In 50 steps the ball falls about 5, and where it crosses
    // the zone it moves about 0.13 per step, so it cannot jump over the zone between two steps.
    trigger.size = {10.f, 1.f};
    auto* counter = trigger.gameObject().AddComponent<Counter>();
    GameObject& ball = Place("Ball", {0.f, 0.f, 0.f});
    ball.AddComponent<CircleCollider2D>()->radius = 0.1f;
    ball.AddComponent<Rigidbody2D>();
    Second();
    EXPECT_LT(ball.transform().position().y, -3.f);
    // Exactly one of each: the steps the ball spends inside must not count as further entries.
    EXPECT_EQ(counter->enters, 1);
    EXPECT_EQ(counter->exits, 1);
}

TEST_F(RigidBodyTest, ALineKeepsItsPointsAndRefusesIndexesOutsideThem) {
    auto& line = *Place("Line", {}).AddComponent<engine::LineRenderer>();
    line.SetPositionCount(3);
    line.SetPosition(2, {1.f, 2.f, 0.f});
    EXPECT_EQ(line.GetPosition(2), Vector3(1.f, 2.f, 0.f));
    // Marks the current place in the log, so that only the messages of the two refused calls are
    // read back.
    const auto before = engine::Log::Sequence();
    // With three points the valid indexes are 0 to 2. Writing outside them changes nothing and
    // does not grow the line; reading outside them gives a zero vector. Each logs one error that
    // names the object.
    line.SetPosition(3, {9.f, 9.f, 9.f});
    EXPECT_EQ(line.GetPosition(-1), Vector3());
    const auto errors = engine::Log::EntriesSince(before);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].text.find("'Line'"), std::string::npos) << errors[0].text;
    EXPECT_EQ(line.positionCount(), 3);
    // A negative count is treated as 0 and drops all the points.
    line.SetPositionCount(-4);
    EXPECT_EQ(line.positionCount(), 0);
}

} // namespace
} // namespace io2d_test
