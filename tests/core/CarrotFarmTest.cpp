// The home carrot crop on the scheduler's small main scene: its growth stages, countdown texts,
// the harvest it drives (single and doubled by an advert) and the one cut of its wait per crop.

#include "economy/CarrotFarm.h"

#include "SchedulerFixture.h"
#include "economy/CarrotBalloon.h"
#include "economy/CarrotBurst.h"
#include "economy/CarrotStoreTimer.h"
#include "platform/Camera.h"
#include "platform/Input.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Physics2D.h"
#include "platform/Prefs.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"
#include "support/SdkAnswers.h"
#include "ui/UIController.h"
#include "ui/UIWorldItem.h"

#include <string>
#include <vector>

namespace {

using schedtest::SchedulerFixture;

// Builds a small scene with one crop, its three panels and an advert manager. The tests set the
// crop's age through the save record instead of waiting, then read the result from the save, the
// preferences and the scene objects. crop_ and ads_ stay null until Scene() has run, so a test
// that uses them or GrownFor must call it first.
class CarrotFarmTest : public SchedulerFixture {
  protected:
    GameManager& Scene() {
        GameManager& g = Build([this](GameManager& gm) {
            gm._carrot.path = "Pickups/CarrotPickup";
            engine::GameObject& ui = engine::GameObject::Create("UI");
            UIController* controller = ui.AddComponent<UIController>();
            engine::GameObject& label = engine::GameObject::Create("Carrots", &ui);
            label.transform().SetPosition({-2.f, 8.f, 0.f});
            controller->carrotsDisplay = label.AddComponent<engine::Text>();

            // The SDK is chosen before the advert manager component is created.
            gametest::UseAndroidSdk();
            ads_ = engine::GameObject::Create("AdManagerChinese").AddComponent<AdManagerChinese>();

            engine::GameObject& garden = engine::GameObject::Create("Garden");
            garden.transform().SetPosition({0.f, -3.f, 0.f});
            crop_ = garden.AddComponent<CarrotFarm>();
            crop_->bigCarrot = garden.AddComponent<engine::SpriteRenderer>();
            crop_->carrotColl = garden.AddComponent<engine::BoxCollider2D>();
            // The picture number is part of the path, so a test can name the stage it expects:
            // "Crop/3" is the fourth plain picture.
            for (int i = 0; i < 5; ++i) {
                crop_->carrotSprites.push_back({"Crop/" + std::to_string(i)});
                crop_->superCarrotSprites.push_back({"Super/" + std::to_string(i)});
            }
            crop_->farmGrowParticles = engine::GameObject::Create("Grow", &garden).AddComponent<engine::ParticleSystem>();
            crop_->carrotUIBar = engine::GameObject::Create("Bar", &garden).AddComponent<UIWorldItem>();
            // Distinct x and z values let the stage test see that the crop moves the bar in height
            // alone.
            crop_->carrotUIBar->worldPos = {1.f, 0.f, 2.f};
            crop_->GetReward = &engine::GameObject::Create("GetReward");
            crop_->CutDownTime = &engine::GameObject::Create("CutDownTime");
            crop_->NoCutDown = &engine::GameObject::Create("NoCutDown");
            // The panels start hidden, so one found shown later was opened by the crop.
            for (engine::GameObject* panel : {crop_->GetReward.Get(), crop_->CutDownTime.Get(), crop_->NoCutDown.Get()})
                panel->SetActive(false);
            gm.farm = crop_;
        });
        // Both keys steer what a tap does, so they are removed to keep a value left in the
        // preferences from changing a test's first tap.
        engine::Prefs::DeleteKey("DoubleReward");
        engine::Prefs::DeleteKey("IsGetCarrot");
        return g;
    }

    /// Starts the crop `elapsed` ago and reloads it.
    void GrownFor(engine::TimeSpan elapsed, int fertilised = 0) {
        // Moving the start back stands in for waiting: an elapsed time of 120 minutes at 12:00
        // gives a start of 10:00. A negative one puts the start in the future.
        SaveManager::save.CarrotStartTime = Now() - elapsed;
        SaveManager::save.carrotFertilised = fertilised;
        // The star count is held by both the save and the crop, so the two are set alike before
        // the reload.
        crop_->carrotSize = fertilised;
        crop_->UpdateCarrot();
    }
    // Runs frames until no carrot burst is left, for at most 180 frames, and returns the save's
    // whole carrot total. It is not the amount of the last harvest, so expectations add up within
    // a test.
    static int Landed() {
        for (int i = 0; i < 180 && !engine::Object::FindObjectsOfType<CarrotBurst>(true).empty(); ++i)
            Frames(1);
        return SaveManager::save.carrots;
    }
    static bool Shown(const engine::Ref<engine::GameObject>& panel) { return panel->activeSelf(); }

    CarrotFarm* crop_ = nullptr;
    AdManagerChinese* ads_ = nullptr;
};

engine::TimeSpan MinSec(int minutes, int seconds = 0) {
    return engine::TimeSpan::FromMinutes(minutes) + engine::TimeSpan::FromSeconds(seconds);
}

// Each age is tried with no stars and with five. Stars move the picture one ahead, while the bar
// height, the collider and readiness depend on the age alone.
TEST_F(CarrotFarmTest, StagesReadFractionalMinutesAndRunOneAheadWithFiveStars) {
    struct Case {
        int minutes, seconds;
        const char* plain; ///< picture without stars ("" = hidden)
        const char* five;  ///< picture with five stars
        float barY;
        bool harvestable;
    };
    // The rows sit on the edges: 5:00 is still hidden and 5:01 is not, which whole minutes could
    // not tell apart, and 119:59 is one second short of ready.
    const Case cases[] = {
        {5, 0, "", "", -3.53f, false},
        {5, 1, "Crop/0", "Crop/1", -3.15f, false},
        {30, 0, "Crop/0", "Crop/1", -3.15f, false},
        {60, 0, "Crop/1", "Crop/2", -2.45f, false},
        {119, 59, "Crop/2", "Crop/3", -2.f, false},
        {120, 0, "Crop/3", "Crop/4", -0.5f, true},
    };
    Scene();
    for (const Case& c : cases) {
        for (const int stars : {0, 5}) {
            SCOPED_TRACE(std::to_string(c.minutes) + ":" + std::to_string(c.seconds) + " with " + std::to_string(stars) +
                         " stars");
            GrownFor(MinSec(c.minutes, c.seconds), stars);
            const std::string expected = stars == 5 ? c.five : c.plain;
            if (expected.empty())
                EXPECT_FALSE(crop_->bigCarrot->enabled());
            else {
                EXPECT_TRUE(crop_->bigCarrot->enabled());
                EXPECT_EQ(crop_->bigCarrot->sprite.path, expected);
            }
            EXPECT_FLOAT_EQ(crop_->carrotUIBar->worldPos.y, c.barY);
            EXPECT_FLOAT_EQ(crop_->carrotUIBar->worldPos.x, 1.f) << "only the height changes";
            EXPECT_FLOAT_EQ(crop_->carrotUIBar->worldPos.z, 2.f);
            EXPECT_EQ(crop_->carrotColl->enabled(), c.harvestable);
            EXPECT_EQ(crop_->Ready(), c.harvestable);
            // Each star adds a tenth to the scale, so five stars give 1.5.
            EXPECT_FLOAT_EQ(crop_->transform().localScale().x, 1.f + 0.1f * stars);
        }
    }

    // Super fertiliser swaps the ready picture; a blocked crop keeps its collider off.
    SaveManager::save.userSuperFertiliser = true;
    // The ready picture has index 3, and five stars move it one ahead to index 4; the reload
    // without stars below goes back to 3.
    GrownFor(MinSec(120), 5);
    EXPECT_EQ(crop_->bigCarrot->sprite.path, "Super/4");
    // The block is set before the next reload, because the collider is checked after UpdateCarrot
    // has run. The picture still follows the age.
    crop_->carrotBlock = true;
    GrownFor(MinSec(130), 0);
    EXPECT_EQ(crop_->bigCarrot->sprite.path, "Super/3");
    EXPECT_FALSE(crop_->carrotColl->enabled());
}

TEST_F(CarrotFarmTest, CountdownTextsReadWholeMinutes) {
    // The expected texts fit 119 minus the whole minutes elapsed, and 60 minus the seconds. At
    // 100:10 that is 19m 50s; at 59:00 it is 60 and 60, and hours appear from 61 minutes up. With
    // no minutes left the seconds stand alone.
    const struct {
        engine::TimeSpan elapsed;
        const char* text;
    } crop[] = {{MinSec(58), "1h 1m"},
                {MinSec(58, 59), "1h 1m"},
                {MinSec(59), "60m 60s"},
                {MinSec(100, 10), "19m 50s"},
                {MinSec(119, 30), "30s"}};
    for (const auto& c : crop) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CarrotFarm::TimerText(c.elapsed), c.text);
    }
    // The same count for a given length: 1441 minutes at the start leaves 1440, shown as 24h 0m,
    // while 1442 leaves 1441 and switches to days. Days are cut to whole ones, so 2879 left is
    // still 1 d.
    const struct {
        int minutes;
        engine::TimeSpan elapsed;
        const char* text;
    } store[] = {
        {1442, {}, "1 d"}, {2880, {}, "1 d"}, {1441, {}, "24h 0m"}, {10, MinSec(0, 30), "9m 30s"}, {1, MinSec(0, 20), "40s"}};
    for (const auto& c : store) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CarrotStoreTimer::TimerText(c.minutes, c.elapsed), c.text);
    }
}

// One crop goes through a plain harvest, a failed advert and a finished one in turn. The carrot
// total carries over from step to step, so the steps depend on their order.
TEST_F(CarrotFarmTest, TheCropDrivesTheHarvestAndOffersTheDoubleOnceTheKeyExists) {
    Scene();
    SaveManager::save.carrots = 0;
    GrownFor(MinSec(125));
    ASSERT_TRUE(crop_->Harvestable());

    // No "DoubleReward" yet: the tap harvests at once.
    crop_->CollectCarrot();
    EXPECT_FALSE(Shown(crop_->GetReward));
    EXPECT_TRUE(ads_->HasVideo);
    EXPECT_EQ(Landed(), 50);
    EXPECT_EQ(SaveManager::save.CarrotStartTime, Now()) << "the crop restarts";
    EXPECT_FALSE(crop_->carrotColl->enabled());
    // The harvest has just restarted the crop, so there is nothing ripe for the single reward to
    // pay.
    crop_->GetOnceReward();
    EXPECT_EQ(Landed(), 50) << "a stale panel pays nothing twice";

    // Once the key exists the tap offers the choice; a failed advert pays nothing.
    engine::Prefs::SetInt("DoubleReward", 0);
    GrownFor(MinSec(121));
    crop_->CollectCarrot();
    EXPECT_TRUE(Shown(crop_->GetReward));
    crop_->GetDoubleReward();
    EXPECT_FALSE(Shown(crop_->GetReward));
    ASSERT_TRUE(gametest::VideoPending());
    gametest::AnswerVideo(ShowResult::Failed);
    EXPECT_EQ(Landed(), 50);
    // The failed advert leaves the crop ripe, which lets the next tap below work without setting
    // its age again.
    EXPECT_TRUE(crop_->Harvestable());

    // A finished one doubles the harvest and resets the key.
    // The marks are the scene's or the simulation's; the request leaves them and the answer clears them.
    ads_->AddVideo = true;
    ads_->AddVideoPlay = true;
    crop_->CollectCarrot();
    crop_->GetDoubleReward();
    ASSERT_TRUE(gametest::VideoPending());
    EXPECT_TRUE(ads_->AddVideoPlay && ads_->AddVideo);
    gametest::AnswerVideo(ShowResult::Finished);
    // The 50 from the first harvest plus twice 50 from this one.
    EXPECT_EQ(Landed(), 150);
    // The default of -1 tells a key stored as 0 from a missing one.
    EXPECT_EQ(engine::Prefs::GetInt("DoubleReward", -1), 0);
    EXPECT_FALSE(ads_->AddVideoPlay || ads_->AddVideo);
    EXPECT_FALSE(crop_->Harvestable());
}

// The cut moves the crop's start back by an hour, and the "IsGetCarrot" mark keeps a second cut
// from the same crop.
TEST_F(CarrotFarmTest, AGrowingCropIsCutOncePerCrop) {
    Scene();
    GrownFor(MinSec(10));
    crop_->CollectCarrot();
    EXPECT_TRUE(Shown(crop_->CutDownTime));
    // Kept as the baseline: both later checks measure the start against it, so a second cut would
    // show as 120 minutes.
    const engine::DateTime start = SaveManager::save.CarrotStartTime;

    crop_->CutRimeDownVideo();
    gametest::AnswerVideo(ShowResult::Failed);
    EXPECT_EQ(SaveManager::save.CarrotStartTime, start) << "a failed advert cuts nothing";

    crop_->CutRimeDownVideo();
    gametest::AnswerVideo(ShowResult::Finished);
    EXPECT_EQ(SaveManager::save.CarrotStartTime, start - MinSec(60));
    // The save holds the start twice, as a date and as an OLE Automation day number, and the cut
    // has to move both.
    EXPECT_DOUBLE_EQ(SaveManager::save.carrotStartOA, SaveManager::save.CarrotStartTime.ToOADate());
    EXPECT_EQ(engine::Prefs::GetInt("IsGetCarrot"), 1);
    EXPECT_FALSE(Shown(crop_->CutDownTime));
    EXPECT_EQ(crop_->bigCarrot->sprite.path, "Crop/2") << "70 minutes in";

    // The crop is still growing at 70 minutes, but the mark is set, so the tap opens the other
    // panel.
    crop_->CollectCarrot();
    EXPECT_TRUE(Shown(crop_->NoCutDown));
    crop_->CutRimeDownVideo();
    EXPECT_FALSE(gametest::VideoPending()) << "a stale offer asks for no second cut";
    EXPECT_EQ(SaveManager::save.CarrotStartTime, start - MinSec(60));

    // The harvest clears the mark for the next crop.
    GrownFor(MinSec(120));
    // Scene() removed "DoubleReward", so this tap harvests at once instead of offering the choice.
    crop_->CollectCarrot();
    EXPECT_EQ(engine::Prefs::GetInt("IsGetCarrot"), 0);
}

TEST_F(CarrotFarmTest, AStartInTheFutureRestartsTheCropNow) {
    Scene();
    // The start lies 90 minutes ahead. The reload resets it to now, which leaves a crop of age
    // zero, hidden and not ready.
    GrownFor(-MinSec(90));
    EXPECT_EQ(SaveManager::save.CarrotStartTime, Now());
    EXPECT_FALSE(crop_->Ready());
    EXPECT_FALSE(crop_->bigCarrot->enabled());
}

TEST_F(CarrotFarmTest, AwayFromHomeTheReadyCropArrivesAsItsItemOnce) {
    Scene();
    SaveManager::save.location = GameManager::Location::City;
    GrownFor(MinSec(130));
    // A second reload of a ripe crop; the count of one below shows that it adds no further item.
    GrownFor(MinSec(131));
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(32), 1);
    // The save record is static, so the location is put back to the village before the test ends.
    SaveManager::save.location = GameManager::Location::MushroomVillage;
}

TEST_F(CarrotFarmTest, ABalloonPaysOneToFiveCarrotsOnceAndRises) {
    Scene();
    SaveManager::save.carrots = 0;
    engine::GameObject& object = engine::GameObject::Create("Balloon");
    object.transform().SetPosition({2.f, 1.f, 0.f});
    CarrotBalloon* balloon = object.AddComponent<CarrotBalloon>();
    engine::GameObject& carrot = engine::GameObject::Create("Carrot", &object);
    balloon->carrotSprite = &carrot;
    Frames(1);
    balloon->Collect();
    // The repeated call comes before any further frame, so the balloon has to remember by itself
    // that it was collected.
    balloon->Collect();
    EXPECT_FALSE(carrot.activeSelf());
    const int paid = Landed();
    EXPECT_GE(paid, 1);
    EXPECT_LE(paid, 5);
    Frames(120);
    // The balloon started at height 1, so the extra 0.05 asks for a visible rise and not a
    // rounding difference.
    EXPECT_GT(object.transform().position().y, 1.05f) << "the empty balloon rises";
}

// The steps run on one crop and each depends on the state the one before it left, so they can't be
// reordered. While the crop grows, a new picture plays the particles; once it is ready, a change
// of the super fertiliser state does. That is why 125 minutes is silent at first although the
// picture is new.
TEST_F(CarrotFarmTest, GrowParticlesPlayWhenTheStageChangesAndNeverUnderForceReady) {
    const struct {
        int minutes;
        bool super, forceReady, plays;
        const char* why;
    } steps[] = {
        {3, false, false, false, "hidden"},
        {10, false, false, false, "first picture, super state unchanged"},
        {40, false, false, true, "the picture changes"},
        {45, false, false, false, "same picture"},
        {70, false, false, true, "the picture changes"},
        {80, false, false, false, "same picture"},
        {125, false, false, false, "ready, super state unchanged"},
        {125, true, false, true, "ready, super fertiliser applied"},
        {126, true, false, false, "ready, super state seen already"},
        {10, false, false, true, "growing, super fertiliser gone"},
        {125, true, true, false, "forced ready"},
        {40, false, true, false, "forced ready"},
    };
    Scene();
    engine::ParticleSystem& grow = *crop_->farmGrowParticles;
    for (const auto& step : steps) {
        SCOPED_TRACE(std::to_string(step.minutes) + " min: " + step.why);
        SaveManager::save.userSuperFertiliser = step.super;
        crop_->forceReady = step.forceReady;
        // The emission count keeps growing over the steps, so each step compares it with its own
        // starting value.
        const int before = grow.emissionCount();
        GrownFor(MinSec(step.minutes));
        EXPECT_EQ(grow.emissionCount() - before, step.plays ? 1 : 0);
    }
}

TEST_F(CarrotFarmTest, APressOnTheBalloonsColliderPaysOnce) {
    Scene();
    SaveManager::save.carrots = 0;
    const engine::Vector3 view = engine::Camera::main()->transform().position();
    engine::GameObject& object = engine::GameObject::Create("Balloon");
    // Placed relative to the camera, so that the balloon is in view and a screen tap can reach it.
    object.transform().SetPosition({view.x + 0.5f, view.y + 0.5f, 0.f});
    object.AddComponent<engine::CircleCollider2D>();
    CarrotBalloon* balloon = object.AddComponent<CarrotBalloon>();
    engine::GameObject& carrot = engine::GameObject::Create("Carrot", &object);
    balloon->carrotSprite = &carrot;
    Frames(1);
    auto press = [&] {
        // The screen point is worked out anew for each press, because a collected balloon rises
        // and the second tap has to follow it.
        const engine::Vector3 at = engine::Camera::main()->WorldToScreenPoint(object.transform().position());
        engine::Input::QueueTap({at.x, at.y});
        // The tap is only queued; the frames let the input and the balloon handle it.
        Frames(3);
    };
    press();
    EXPECT_TRUE(balloon->collected);
    EXPECT_FALSE(carrot.activeSelf());
    const std::size_t spawned = engine::Object::FindObjectsOfType<CarrotBurst>(true).size();
    EXPECT_GE(spawned, 1u);
    press();
    // At most, not equal: bursts from the first press may land and disappear during the second
    // one's frames.
    EXPECT_LE(engine::Object::FindObjectsOfType<CarrotBurst>(true).size(), spawned) << "a second press pays nothing";
    const int paid = Landed();
    EXPECT_GE(paid, 1);
    EXPECT_LE(paid, 5);
}

} // namespace
