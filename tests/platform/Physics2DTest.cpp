/*
 * Builds small scenes of box and circle colliders and checks what Physics2D reports about them:
 * overlap queries by point, box and circle, selection by layer mask, and trigger messages from
 * step to step. The fixture's helpers place the colliders and turn query results into strings, so
 * that one comparison covers both which colliders were hit and in what order. The current project
 * and the trigger-query setting outlast a single call, so the tests that change them put them
 * back.
 */
#include "Io2dFixture.h"
#include "platform/ContentReader.h"
#include "platform/Project.h"

namespace io2d_test {
namespace {

class Physics2DTest : public Io2dTest {
  protected:
    // Size and offset are in the object's local space: the scale and rotation set on its transform
    // apply to both. The returned reference points into the game object, which tests reach through
    // gameObject().
    static BoxCollider2D& Box(const std::string& name, Vector3 position, Vector2 size, int layer = 0, float rotation = 0.f,
                              Vector3 scale = {1.f, 1.f, 1.f}, Vector2 offset = {}) {
        GameObject& go = Place(name, position);
        go.layer = layer;
        go.transform().SetRotationZ(rotation);
        go.transform().SetLocalScale(scale);
        auto* box = go.AddComponent<BoxCollider2D>();
        box->size = size;
        box->offset = offset;
        return *box;
    }
    static CircleCollider2D& Circle(const std::string& name, Vector3 position, float radius, int layer = 0,
                                    Vector3 scale = {1.f, 1.f, 1.f}) {
        GameObject& go = Place(name, position);
        go.layer = layer;
        go.transform().SetLocalScale(scale);
        auto* circle = go.AddComponent<CircleCollider2D>();
        circle->radius = radius;
        return *circle;
    }
    static std::string Name(const Collider2D* c) { return c ? c->name() : "(none)"; }
    // Joins the names in result order with bare commas, so "Ground,Carrot" and "Carrot,Ground"
    // differ; no hits give an empty text.
    static std::string Names(const std::vector<Collider2D*>& v) {
        std::string out;
        for (const Collider2D* c : v)
            out += (out.empty() ? "" : ",") + c->name();
        return out;
    }
};

TEST_F(Physics2DTest, PointQueriesHonourPositionScaleRotationOffsetAndParents) {
    // 2 x 1 box scaled by (2, 1) and turned 90 degrees: covers x 1.5..2.5, y -1..3 around (2, 1).
    Box("Turned", {2.f, 1.f, 0.f}, {2.f, 1.f}, 0, 90.f, {2.f, 1.f, 1.f});
    // Offset (1, 0) turned 90 degrees lands at (0, 1) from the object.
    Box("Offset", {-5.f, 0.f, 0.f}, {0.5f, 0.5f}, 0, 90.f, {1.f, 1.f, 1.f}, {1.f, 0.f});
    // Radius 0.5 under a (1, 3) scale becomes 1.5.
    Circle("Tall", {0.f, -5.f, 0.f}, 0.5f, 0, {1.f, 3.f, 1.f});
    // A child of a parent scaled by 2 at (10, 0): its unit box spans 2 world units around (12, 0).
    GameObject& parent = Place("Parent", {10.f, 0.f, 0.f});
    parent.transform().SetLocalScale({2.f, 2.f, 1.f});
    GameObject& child = GameObject::Create("Child", &parent);
    child.transform().SetLocalPosition({1.f, 0.f, 0.f});
    child.AddComponent<BoxCollider2D>();

    // Many points lie just inside or outside an edge, so a small error flips the answer. (-4, 0)
    // is where Offset would sit if its offset were not turned, and (1.4, -5) is inside Tall only
    // because the larger scale factor widens the circle in both directions.
    const struct {
        Vector2 point;
        const char* hit;
    } cases[] = {
        {{2.f, 2.9f}, "Turned"},  {{2.f, -0.9f}, "Turned"}, {{2.4f, 1.f}, "Turned"},  {{2.6f, 1.f}, "(none)"},
        {{2.f, 3.1f}, "(none)"},  {{-5.f, 1.2f}, "Offset"}, {{-4.f, 0.f}, "(none)"},  {{0.f, -3.6f}, "Tall"},
        {{1.4f, -5.f}, "Tall"},   {{0.f, -6.6f}, "(none)"}, {{12.9f, 0.9f}, "Child"}, {{11.05f, 0.f}, "Child"},
        {{13.1f, 0.f}, "(none)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("point " + std::to_string(c.point.x) + ", " + std::to_string(c.point.y));
        EXPECT_EQ(Name(Physics2D::OverlapPoint(c.point)), c.hit);
    }
}

TEST_F(Physics2DTest, LayerMasksSelectAndTheOldestColliderIsTheSingleAnswer) {
    Box("Ground", {0.f, 0.f, 0.f}, {10.f, 10.f}, 0);
    Box("Carrot", {0.f, 0.f, 0.f}, {1.f, 1.f}, 8);
    Circle("Bush", {0.2f, 0.f, 0.f}, 1.f, 9);

    EXPECT_EQ(Name(Physics2D::OverlapPoint({0.f, 0.f})), "Ground");
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.f, 0.f})), "Ground,Carrot,Bush");
    EXPECT_EQ(Name(Physics2D::OverlapPoint({0.f, 0.f}, 1 << 8)), "Carrot");
    // A layer without a name can be given by its number as text.
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.f, 0.f}, LayerMask::GetMask("8", "9"))), "Carrot,Bush");
    EXPECT_EQ(Name(Physics2D::OverlapPoint({0.f, 0.f}, 0)), "(none)");
    EXPECT_EQ(LayerMask::GetMask("Default", "UI"), 1 | (1 << 5));

    LogCapture capture;
    // An unknown name adds no bit and logs a warning; the other names still count.
    EXPECT_EQ(LayerMask::GetMask("NoSuchLayer", "8"), 1 << 8);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'NoSuchLayer'"));
}

TEST_F(Physics2DTest, LayerNamesComeFromTheProject) {
    Project project;
    project.layers = {{0, "Default"}, {8, "Tap"}, {9, "Photo"}};
    Project::SetCurrent(project);
    EXPECT_EQ(LayerMask::GetMask("Tap", "Photo"), (1 << 8) | (1 << 9));
    EXPECT_EQ(LayerMask::NameToLayer("Photo"), 9);
    EXPECT_EQ(LayerMask::LayerToName(8), "Tap");
    EXPECT_EQ(LayerMask::LayerToName(5), "UI"); // built-in name where the project has none

    // A layer mask field in content: an integer, or names and numbers.
    std::vector<ContentError> errors;
    ContentReadContext context("scene.json", errors);
    LayerMask mask;
    ReadContentValue(ContentJson::parse(R"(["Tap", 3])"), mask, "/fields/tapLayers", context);
    // Entries in a list are layers, by name or number: 256 for layer 8 plus 8 for layer 3 gives
    // 264. A bare integer, as in the next read, is the mask itself, so 256 selects layer 8.
    EXPECT_EQ(mask.value, (1 << 8) | (1 << 3));
    ReadContentValue(ContentJson::parse("256"), mask, "/fields/tapLayers", context);
    EXPECT_EQ(mask.value, 256);
    EXPECT_TRUE(errors.empty());
    ReadContentValue(ContentJson::parse(R"(["Tap", "Nowhere"])"), mask, "/fields/tapLayers", context);
    ASSERT_EQ(errors.size(), 1u);
    // The path gains the zero-based index of the bad entry, the second one in this list.
    EXPECT_EQ(errors[0].jsonPath, "/fields/tapLayers/1");
    EXPECT_NE(errors[0].expected.find("\"Nowhere\""), std::string::npos) << errors[0].expected;
    ReadContentValue(ContentJson::parse(R"({"x": 1})"), mask, "/fields/tapLayers", context);
    EXPECT_EQ(errors.size(), 2u);
    // SetCurrent changes shared state, so an empty project is put back to drop the names set
    // above.
    Project::SetCurrent(Project{});
}

TEST_F(Physics2DTest, DisabledInactiveDestroyedAndTriggerCollidersAreSkippedAsTold) {
    BoxCollider2D& disabled = Box("Disabled", {}, {1.f, 1.f});
    disabled.SetEnabled(false);
    Box("Inactive", {}, {1.f, 1.f}).gameObject().SetActive(false);
    // No frame runs before the query, so Doomed is only marked for destruction; the query must
    // skip it already.
    Object::Destroy(Box("Doomed", {}, {1.f, 1.f}).gameObject());
    BoxCollider2D& trigger = Box("Trigger", {}, {1.f, 1.f});
    trigger.isTrigger = true;
    EXPECT_EQ(Names(Physics2D::OverlapPointAll({0.f, 0.f})), "Trigger");
    Physics2D::SetQueriesHitTriggers(false);
    EXPECT_EQ(Name(Physics2D::OverlapPoint({0.f, 0.f})), "(none)");
    // Reset brings the setting back to its default, so the change above does not outlive this
    // test.
    Engine::Reset();
    EXPECT_TRUE(Physics2D::queriesHitTriggers());
}

TEST_F(Physics2DTest, BoxAndCircleQueriesMeetBoxesAndCirclesAtAnyAngle) {
    Box("Square", {0.f, 0.f, 0.f}, {2.f, 2.f});            // x, y in -1..1
    Circle("Ball", {5.f, 0.f, 0.f}, 1.f);                  // around (5, 0)
    Box("Diamond", {0.f, 10.f, 0.f}, {2.f, 2.f}, 0, 45.f); // corners at distance sqrt(2) on the axes

    // In the ball cases the radii add up to 2.5, so a distance of 2.4 hits and 2.6 misses. By the
    // diamond's flat side the gap is 1.697 - 1 = 0.697, more than the radius 0.5, although the
    // bounds of both shapes overlap: a test on bounds alone would report a hit.
    const struct {
        const char* name;
        bool circle;
        Vector2 center;
        Vector2 size; // box size, or (radius, 0)
        float angle;
        const char* hits;
    } cases[] = {
        {"box beside the square", false, {2.4f, 0.f}, {2.f, 2.f}, 0.f, ""},
        {"box overlapping the square", false, {1.9f, 0.f}, {2.f, 2.f}, 0.f, "Square"},
        // Turned 45 degrees its corner reaches 2.3 - 1.414 = 0.89 < 1, into the square.
        {"turned box reaching the square", false, {2.3f, 0.f}, {2.f, 2.f}, 45.f, "Square"},
        {"box spanning square and ball", false, {2.5f, 0.f}, {5.f, 0.5f}, 0.f, "Square,Ball"},
        // The corner (1, 1) is 0.849 from (1.6, 1.6); the bounds overlap either way.
        {"circle reaching the square's corner", true, {1.6f, 1.6f}, {0.86f, 0.f}, 0.f, "Square"},
        {"circle short of the square's corner", true, {1.6f, 1.6f}, {0.84f, 0.f}, 0.f, ""},
        {"circle touching the ball", true, {7.4f, 0.f}, {1.5f, 0.f}, 0.f, "Ball"},
        {"circle clear of the ball", true, {7.6f, 0.f}, {1.5f, 0.f}, 0.f, ""},
        // The diamond's flat side is 1 from its centre; (1.2, 11.2) is 1.697 out along that normal.
        {"circle by the diamond's flat side", true, {1.2f, 11.2f}, {0.5f, 0.f}, 0.f, ""},
        {"circle at the diamond's corner", true, {1.8f, 10.f}, {0.5f, 0.f}, 0.f, "Diamond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hits =
            c.circle ? Physics2D::OverlapCircleAll(c.center, c.size.x) : Physics2D::OverlapBoxAll(c.center, c.size, c.angle);
        EXPECT_EQ(Names(hits), c.hits);
        const Collider2D* first =
            c.circle ? Physics2D::OverlapCircle(c.center, c.size.x) : Physics2D::OverlapBox(c.center, c.size, c.angle);
        // Ties the two kinds of query together: the single answer must be the front of the full
        // list, or null when that list is empty.
        EXPECT_EQ(first ? first->name() : "", hits.empty() ? "" : hits.front()->name());
    }
    EXPECT_EQ(Physics2D::OverlapBox({0.f, 0.f}, {1.f, 1.f}, 0.f, 1 << 3), nullptr);
}

// A moving body for trigger pairing, and a recorder of the trigger messages it gets.
class Body : public Behaviour, public PhysicsBody2D {};
class TriggerLog : public Behaviour {
  public:
    // Not owned and not checked for null: it must be set before the first trigger message. Zone
    // and Rabbit write to the same vector, which is what records the order between them.
    std::vector<std::string>* log = nullptr;
    void OnTriggerEnter2D(Collider2D* other) override { log->push_back(name() + " enter " + other->name()); }
    void OnTriggerStay2D(Collider2D* other) override { log->push_back(name() + " stay " + other->name()); }
    void OnTriggerExit2D(Collider2D* other) override { log->push_back(name() + " exit " + other->name()); }
};

TEST_F(Physics2DTest, TriggersReportEnterStayAndExitWhenABodyIsInvolved) {
    std::vector<std::string> log;
    BoxCollider2D& zone = Box("Zone", {0.f, 0.f, 0.f}, {2.f, 2.f});
    zone.isTrigger = true;
    zone.gameObject().AddComponent<TriggerLog>()->log = &log;
    BoxCollider2D& rabbit = Box("Rabbit", {5.f, 0.f, 0.f}, {1.f, 1.f});
    rabbit.gameObject().AddComponent<TriggerLog>()->log = &log;
    Box("Rock", {0.5f, 0.f, 0.f}, {1.f, 1.f}); // overlaps the zone, but neither has a body

    // Clearing first makes each comparison cover the messages of exactly one step.
    auto step = [&] {
        log.clear();
        Physics2D::Step(); // what the fixed-step hook runs
    };
    step();
    EXPECT_TRUE(log.empty());
    rabbit.gameObject().AddComponent<Body>();
    // Rabbit now covers x 0.7..1.7 and reaches into Zone, which ends at 1. It overlaps Rock as
    // well, but neither of those two is a trigger, so that pair sends no message.
    rabbit.transform().SetPosition({1.2f, 0.f, 0.f});
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"Zone enter Rabbit", "Rabbit enter Zone"}));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"Zone stay Rabbit", "Rabbit stay Zone"}));
    rabbit.SetEnabled(false); // disabling ends the contact
    step();
    // The exit goes to both sides, the disabled collider included, and only once: the next step is
    // silent.
    EXPECT_EQ(log, (std::vector<std::string>{"Zone exit Rabbit", "Rabbit exit Zone"}));
    step();
    EXPECT_TRUE(log.empty());

    // The engine's fixed steps run it.
    rabbit.SetEnabled(true);
    log.clear();
    // How many fixed steps fit into this tick is left open, so just the first message is compared.
    Engine::Tick(0.1f);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Zone enter Rabbit");
}

} // namespace
} // namespace io2d_test
