// The collider-pressed message (OnMouseDown) and particle systems as state.

#include "Io2dFixture.h"
#include "platform/Particles.h"

#include <string>
#include <vector>

namespace io2d_test {
namespace {

/// Records the presses its object receives.
class PressProbe : public Behaviour {
  public:
    // A count rather than a flag, so a press delivered twice fails a test that expects one.
    int presses = 0;
    void OnMouseDown() override { ++presses; }
};

class PressTest : public Io2dTest {
  protected:
    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
};

TEST_F(PressTest, ATapOnAnEnabledColliderPressesItsObjectOnce) {
    enum class Gesture {
        Tap,
        DragOff,
        DragOn
    };
    const struct {
        const char* name;
        bool colliderEnabled;
        Vector2 offset; ///< screen pixels from the collider's centre
        Gesture gesture;
        int presses;
    } cases[] = {
        {"tap on an enabled collider", true, {}, Gesture::Tap, 1},
        {"tap on a disabled collider", false, {}, Gesture::Tap, 0},
        {"tap off the collider", true, {200.f, 0.f}, Gesture::Tap, 0},
        {"drag that leaves the collider", true, {}, Gesture::DragOff, 0},
        {"drag that stays on the collider", true, {}, Gesture::DragOn, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases run in one test body, so each clears the engine and the input queue first;
        // otherwise objects or touches from the case before could change its count.
        Engine::Reset();
        Input::Clear();
        // With 1920 pixels of height and a camera size of 5, ten world units fill the screen, so
        // one unit is 192 pixels. The box reaches 96 pixels from its centre: offsets of 200 and
        // 300 fall outside it, 40 stays inside.
        Device::SetScreenSize(1080, 1920);
        Camera& camera = MainCamera(5.f);
        GameObject& balloon = Place("Balloon", {1.f, 2.f, 0.f});
        BoxCollider2D* box = balloon.AddComponent<BoxCollider2D>(); // 192 pixels square
        auto* probe = balloon.AddComponent<PressProbe>();
        auto* idle = balloon.AddComponent<PressProbe>();
        // This second probe sits on the same object as the first, so the cases that expect one
        // press also show that enabling is checked per Behaviour.
        idle->SetEnabled(false);
        box->SetEnabled(c.colliderEnabled);
        // The offset is added after the projection, so it counts in pixels, not world units.
        const Vector2 screen = Vector2(camera.WorldToScreenPoint(balloon.transform().position())) + c.offset;
        switch (c.gesture) {
        case Gesture::Tap:
            Input::QueueTap(screen);
            break;
        case Gesture::DragOff:
            Input::QueueDrag(screen, screen + Vector2(300.f, 0.f), 3);
            break;
        case Gesture::DragOn:
            Input::QueueDrag(screen, screen + Vector2(40.f, 0.f), 3);
            break;
        }
        // A tap needs only two frames; the extra ones would expose a press that repeats.
        Frames(5);
        EXPECT_EQ(probe->presses, c.presses);
        EXPECT_EQ(idle->presses, 0) << "a disabled Behaviour takes no press";
    }
}

TEST_F(PressTest, ACollidersDisabledBetweenDownAndUpTakesNoPress) {
    Camera& camera = MainCamera(5.f);
    GameObject& balloon = Place("Balloon", {});
    BoxCollider2D* box = balloon.AddComponent<BoxCollider2D>();
    auto* probe = balloon.AddComponent<PressProbe>();
    const Vector2 screen = Vector2(camera.WorldToScreenPoint(balloon.transform().position()));
    Input::QueueTap(screen);
    // Stop after exactly one frame: the touch is down but not yet released when the collider is
    // disabled.
    Frames(1); // Began
    box->SetEnabled(false);
    Frames(2); // Ended
    EXPECT_EQ(probe->presses, 0);
    // The same tap now counts, so the zero above came from the disabled collider and not from a
    // missed position. A total of 1 also shows the first tap was not delivered late.
    box->SetEnabled(true);
    Input::QueueTap(screen);
    Frames(3);
    EXPECT_EQ(probe->presses, 1);
}

TEST_F(PressTest, AParticleSystemCountsItsPlaysAndStopsOnlyWhenTold) {
    GameObject& go = Place("Sparks", {});
    auto* sparks = go.AddComponent<ParticleSystem>();
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(sparks->emissionCount(), 0);
    sparks->Play();
    // Playing again while already playing still adds to the count.
    sparks->Play();
    Frames(600); // ten seconds: no timing out
    EXPECT_TRUE(sparks->isPlaying());
    EXPECT_EQ(sparks->emissionCount(), 2);
    sparks->Clear();
    EXPECT_TRUE(sparks->isPlaying());
    sparks->Stop();
    EXPECT_FALSE(sparks->isPlaying());
    EXPECT_EQ(sparks->emissionCount(), 2);

    GameObject& other = GameObject::Create("Dormant");
    // Deactivated before the component is added, so playOnAwake can be set before activation
    // starts the system without a Play call.
    other.SetActive(false);
    auto* onAwake = other.AddComponent<ParticleSystem>();
    onAwake->playOnAwake = true;
    EXPECT_FALSE(onAwake->isPlaying());
    other.SetActive(true);
    EXPECT_TRUE(onAwake->isPlaying());
    EXPECT_EQ(onAwake->emissionCount(), 1);
}

} // namespace
} // namespace io2d_test
