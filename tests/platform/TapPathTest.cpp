/*
 * Follows a tap from screen pixels to the collider under it. The first test checks the camera's
 * conversion between world and screen, the second which camera counts as the main one, and the
 * last sends queued input through both into a physics query. A probe component reads the touch
 * during the frame and logs the outcome, so a test must queue input, run frames and then read the
 * log. Pixel positions come from the camera's size and the screen height, and the expected numbers
 * depend on both.
 */
#include "Io2dFixture.h"
#include "platform/Time.h"
#include "platform/UIEvents.h"

namespace io2d_test {
namespace {

class TapPathTest : public Io2dTest {};

TEST_F(TapPathTest, WorldAndScreenPointsConvertBothWays) {
    // Pixels per unit are height / (2 * size), and the camera's position maps to the screen
    // centre. With height 1280 and size 6.4 that is 100, so world x -2 seen from camera x -3 gives
    // 360 + 100 = 460. World y -1.5 seen from 0.5 gives 640 - 200 = 440. Screen y grows upwards
    // from the bottom edge.
    const struct {
        int width, height;
        float size;
        Vector3 camera;
        float rotation;
        Vector2 world;
        Vector2 screen;
    } cases[] = {
        {1080, 1920, 5.f, {0.f, 0.f, -10.f}, 0.f, {0.f, 0.f}, {540.f, 960.f}},
        {1080, 1920, 5.f, {0.f, 0.f, -10.f}, 0.f, {0.f, 5.f}, {540.f, 1920.f}},
        {1080, 1920, 5.f, {0.f, 0.f, -10.f}, 0.f, {-2.8125f, -5.f}, {0.f, 0.f}}, // half width = 5 * 1080 / 1920
        {1080, 1920, 5.f, {0.f, 0.f, -10.f}, 0.f, {1.f, 1.f}, {732.f, 1152.f}},  // 192 pixels per unit
        {1920, 1080, 3.f, {10.f, 2.f, -10.f}, 0.f, {10.f + 16.f / 3.f, 5.f}, {1920.f, 1080.f}},
        {720, 1280, 6.4f, {-3.f, 0.5f, -10.f}, 0.f, {-2.f, -1.5f}, {460.f, 440.f}},
        // A camera turned 90 degrees sees the world's up as its right.
        {1080, 1920, 5.f, {0.f, 0.f, -10.f}, 90.f, {0.f, 1.f}, {732.f, 960.f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " size " + std::to_string(c.size) + " world " +
                     std::to_string(c.world.x) + "," + std::to_string(c.world.y));
        // Comes first, so that the screen size and camera set below belong to this case alone.
        Engine::Reset();
        Device::SetScreenSize(c.width, c.height);
        Camera& camera = MainCamera(c.size, c.camera);
        camera.transform().SetRotationZ(c.rotation);
        const Vector3 screen = camera.WorldToScreenPoint(Vector3(c.world.x, c.world.y, 0.f));
        EXPECT_NEAR(screen.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(screen.y, c.screen.y, 1e-2f);
        // Screen z is the distance from the camera: from z -10 to the point at z 0 is 10. The way
        // back needs the same 10 to land on z 0 again.
        EXPECT_NEAR(screen.z, 10.f, 1e-5f);
        const Vector3 back = camera.ScreenToWorldPoint(Vector3(c.screen.x, c.screen.y, 10.f));
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        EXPECT_NEAR(back.z, 0.f, 1e-5f);
        // Round trip over a grid of the screen.
        for (float fx = 0.f; fx <= 1.f; fx += 0.25f) {
            // Steps of 0.25 are exact in a float, so the loops reach 1 and cover 25 points, the
            // screen edges included.
            for (float fy = 0.f; fy <= 1.f; fy += 0.25f) {
                const Vector3 p{fx * static_cast<float>(c.width), fy * static_cast<float>(c.height), 0.f};
                const Vector3 q = camera.WorldToScreenPoint(camera.ScreenToWorldPoint(p));
                EXPECT_NEAR(q.x, p.x, 1e-2f);
                EXPECT_NEAR(q.y, p.y, 1e-2f);
            }
        }
    }
}

TEST_F(TapPathTest, MainCameraIsTheFirstActiveEnabledCameraTaggedMainCamera) {
    EXPECT_EQ(Camera::main(), nullptr);
    // Created first, so being the first camera is not enough without the tag.
    Place("Untagged", {}).AddComponent<Camera>();
    Camera& off = MainCamera(5.f);
    off.SetEnabled(false);
    Camera& second = MainCamera(3.f);
    Camera& third = MainCamera(4.f);
    EXPECT_EQ(Camera::main(), &second);
    second.gameObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &third);
    // Four cameras exist, but the disabled one and the one on the inactive object are not counted.
    EXPECT_EQ(Camera::allCameras().size(), 2u); // the untagged one and the third
}

// Does what the game's tap dispatch does with the touch it sees: the conditions, then the query.
class TapProbe : public Behaviour {
  public:
    int mask = 0;
    std::vector<std::string> log;
    void Update() override {
        if (Input::touchCount() == 0) return;
        const Touch touch = Input::GetTouch(0);
        // Only the frame in which the finger lifts can log, so a tap gives one entry at most. A
        // movement of exactly 2 pixels is already rejected.
        if (touch.phase != TouchPhase::Ended || touch.deltaPosition.magnitude() >= 2.f) return;
        const std::string frame = "frame " + std::to_string(Time::frameCount()) + ": ";
        // Asked before the physics query, so UI wins over a collider at the same point.
        if (EventSystem::IsFingerOverUI(touch.fingerId)) {
            log.push_back(frame + "over UI");
            return;
        }
        // The main camera is used without a null check, so a test with this probe must create one
        // first.
        const Vector3 world = Camera::main()->ScreenToWorldPoint(Vector3(touch.position));
        const Collider2D* hit = Physics2D::OverlapPoint(world, mask);
        log.push_back(frame + (hit ? hit->name() + " (" + hit->tag() + ")" : "nothing"));
    }
};

TEST_F(TapPathTest, AnInjectedTapOnAWorldObjectReachesItsColliderUnlessUIIsOnTop) {
    Camera& camera = MainCamera(5.f);
    GameObject& ground = Place("Ground", {});
    ground.AddComponent<BoxCollider2D>()->size = {20.f, 20.f}; // layer 0: not on the tap mask
    GameObject& carrot = Place("Carrot", {1.5f, -2.f, 0.f});
    carrot.tag = "carrot";
    carrot.layer = 8;
    carrot.AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
    auto* probe = Place("GameManager", {}).AddComponent<TapProbe>();
    // Bit 8 selects layer 8, the carrot's.
    probe->mask = 1 << 8;
    auto frames = [](int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    };

    const Vector2 screen = Vector2(camera.WorldToScreenPoint(carrot.transform().position()));
    // 192 pixels per unit: 540 + 1.5 * 192 = 828 and 960 - 2 * 192 = 576.
    EXPECT_EQ(screen, Vector2(828.f, 576.f));
    Input::QueueTap(screen);
    frames(3);
    EXPECT_EQ(probe->log, (std::vector<std::string>{"frame 2: Carrot (carrot)"}));

    // A release that moved 2 pixels or more is no tap; one that moved less still is.
    probe->log.clear();
    // The drag ends on the carrot itself, so only the movement can be the reason for an empty log.
    Input::QueueDrag(screen - Vector2(0.f, 30.f), screen, 3);
    frames(5);
    EXPECT_TRUE(probe->log.empty());
    Input::QueueDrag(screen - Vector2(1.5f, 0.f), screen, 1);
    frames(3);
    EXPECT_EQ(probe->log.size(), 1u);

    // Off the carrot the query finds nothing on the mask, though the ground is there.
    probe->log.clear();
    // 100 pixels are about 0.52 units, past the box's half width of 0.25 but still over the
    // ground.
    Input::QueueTap(screen + Vector2(100.f, 0.f));
    frames(2);
    ASSERT_EQ(probe->log.size(), 1u);
    EXPECT_NE(probe->log[0].find("nothing"), std::string::npos);

    // An image over the carrot takes the tap.
    probe->log.clear();
    GameObject& canvas = MakeCanvas("Canvas");
    // The offset is taken from the canvas centre, so 576 - 960 puts the banner's middle at the
    // carrot's height.
    MakeImage("Banner", canvas, {1080.f, 200.f}, {0.f, 576.f - 960.f});
    Input::QueueTap(screen);
    frames(2);
    ASSERT_EQ(probe->log.size(), 1u);
    EXPECT_NE(probe->log[0].find("over UI"), std::string::npos);
}

} // namespace
} // namespace io2d_test
