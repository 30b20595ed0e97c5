// Fertiliser and the advert boosts on the scheduler's small main scene: the HUD and its button,
// the panel's layouts and buttons, spending bags on the crop, the fertilise activities' events,
// the three adverts (fertiliser, free carrots, fishing bait) and their answers.

#include "core/ItemNumbers.h"
#include "core/SchedulerFixture.h"
#include "economy/CarrotBurst.h"
#include "economy/CarrotFarm.h"
#include "economy/CarrotStoreTimer.h"
#include "economy/ChinaFertilizerPanel.h"
#include "economy/FertiliserSystem.h"
#include "economy/NibuFertilise.h"
#include "economy/ShowErBtn.h"
#include "economy/ShowFer.h"
#include "platform/Animator.h"
#include "platform/Device.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Particles.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"
#include "ui/UIWorldItem.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::Ref;
using schedtest::SchedulerFixture;

// Scene builds the objects and links them to each other and to the game manager. A test then sets
// counts in the save, calls a HUD, panel or button method, and checks both the save and which
// objects are shown. The advert tests choose the answer through the platform: Editor finishes
// inside the call, Other fails about a second later.
class FertiliserTest : public SchedulerFixture {
  protected:
    GameManager& Scene() {
        return Build([this](GameManager& g) {
            g._carrot.path = "Pickups/CarrotPickup"; // the free carrots' pickups
            // The table reaches the super fertilise activity.
            while (g.activities.size() <= FertiliserSystem::kSuperFertiliseActivity) {
                // The loop runs while size is at most the activity's number, so that number itself
                // becomes a valid index: for 472 the table ends with 473 entries.
                GameManager::Activity a;
                a.activityName = "Filler" + std::to_string(g.activities.size());
                a.location = GameManager::SubLocation::MushroomVillage_Home;
                a.mainLocation = GameManager::Location::MushroomVillage;
                a._activitiesTime = -1;
                // Keeps the fillers out of the random draw, so running frames cannot switch to one
                // of them by chance.
                a.nonrollable = true;
                g.activities.push_back(a);
            }

            GameObject& garden = GameObject::Create("Garden");
            crop_ = garden.AddComponent<CarrotFarm>();
            // Each effect has its own particle system, so the emission counts tell which one an
            // event set off.
            crop_->starParticles = GameObject::Create("Stars", &garden).AddComponent<engine::ParticleSystem>();
            crop_->superStarParticles = GameObject::Create("SuperStars", &garden).AddComponent<engine::ParticleSystem>();
            crop_->superFireWork = GameObject::Create("Fireworks", &garden).AddComponent<engine::ParticleSystem>();
            g.farm = crop_;

            ads_ = GameObject::Create("AdManagerChinese").AddComponent<AdManagerChinese>();

            GameObject& hud = GameObject::Create("FertiliserSystem");
            hud_ = hud.AddComponent<FertiliserSystem>();
            for (const char* name : {"Bag0", "Bag1", "Bag2"})
                hud_->fertiliserBags.push_back(Ref<GameObject>(GameObject::Create(name, &hud)));
            hud_->Car = Ref<GameObject>(GameObject::Create("Car", &hud));
            hud_->fertiliserUI = GameObject::Create("FertiliserUI", &hud).AddComponent<UIWorldItem>();
            hud_->fertiliserNum = GameObject::Create("Num", &hud).AddComponent<engine::Text>();
            g.fertiliserSystem = hud_;

            GameObject& panel = GameObject::Create("ChinaFertilizerPanel");
            // Hidden before the component is added, because showing the panel is what runs its
            // opening code, and each test wants to trigger that itself.
            panel.SetActive(false);
            panel_ = panel.AddComponent<ChinaFertilizerPanel>();
            auto part = [&](const char* name, GameObject& under) { return Ref<GameObject>(GameObject::Create(name, &under)); };
            panel_->fertilizerNoEnough = part("NoEnough", panel);
            panel_->fertilizerEnough = part("Enough", panel);
            GameObject& enough = *panel_->fertilizerEnough;
            auto button = [&](const char* name) {
                return Ref<engine::Button>(GameObject::Create(name, &enough).AddComponent<engine::Button>());
            };
            panel_->btnSuperBuy = button("SuperBuy");
            panel_->btnSuperUse = button("SuperUse");
            panel_->btnNormalAD = button("NormalAD");
            panel_->btnNormalUse = button("NormalUse");
            // All four notices start hidden, so one that is shown later was put up by the call
            // under test.
            for (auto* notice : {&panel_->fertilizerMax, &panel_->superFertilizerMax, &panel_->doubleFertilizerMax,
                                 &panel_->buySuperFertilizer}) {
                *notice = part("Notice", panel);
                (*notice)->SetActive(false);
            }
            panel_->labNormalCount = GameObject::Create("Normal", &panel).AddComponent<engine::Text>();
            panel_->labSuperCount = GameObject::Create("Super", &panel).AddComponent<engine::Text>();
            hud_->FerPlane = Ref<GameObject>(panel);
            // The HUD, the game manager and the ShowFer button all refer to this one panel, so a
            // test can check the same object whichever of them closes it.
            g.fertilizerGo = Ref<GameObject>(panel);

            GameObject& button0 = GameObject::Create("ShowFer");
            fer_ = button0.AddComponent<ShowFer>();
            fer_->FerPlane = Ref<GameObject>(panel);
            fer_->NoVideo = part("NoVideo", button0);
            fer_->NoVideo->SetActive(false);
            fer_->FreeCa = part("FreeCa", button0);
            GameObject& video = GameObject::Create("BtnVideo", &*fer_->FreeCa);
            video.AddComponent<engine::Button>();
            storeTimer_ = video.AddComponent<CarrotStoreTimer>();
            fer_->BtnVideo = Ref<GameObject>(video);
            GameObject& icon = GameObject::Create("Fer", &button0);
            // These children are found by name, so the strings must match the ones the button and
            // the Child helper look for.
            for (const char* name : {"Icon", "Text", "Image", "IconSuper"})
                GameObject::Create(name, &icon);
            fer_->Fer = Ref<GameObject>(icon);

            GameObject& bait = GameObject::Create("ShowErBtn");
            bait_ = bait.AddComponent<ShowErBtn>();
            bait_->btnBait = GameObject::Create("BtnBait", &bait).AddComponent<engine::Button>();
            bait_->txtTimer = GameObject::Create("TxtTimer", &bait).AddComponent<engine::Text>();
            bait_->videoFailedPanel = part("VideoFailed", bait);
            bait_->videoFailedPanel->SetActive(false);
            bait_->baitPanel = part("BaitPanel", bait);
        });
    }

    static GameManager::Save& Save() { return SaveManager::save; }
    // Reads the object's own flag and ignores its parents, so a button under a hidden parent can
    // still count as shown. An unset reference counts as not shown.
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    static bool Shown(const Ref<engine::Button>& b) { return b && b->gameObject().activeSelf(); }
    // The name must be one of the children made in Scene, since the result of Find is used
    // directly.
    static bool Child(const Ref<GameObject>& parent, const char* name) {
        return parent->transform().Find(name)->gameObject().activeSelf();
    }
    /// Simulated seconds, clock and frames together.
    static void Seconds(int n) {
        // Frames moves game time but not the clock. Stepping both by one second at a time lets a
        // countdown see every second and not one large jump.
        for (int i = 0; i < n; ++i) {
            engine::Clock::Advance(engine::TimeSpan::FromSeconds(1));
            Frames(60);
        }
    }
    // Raises both marks so that a test can see the advert's answer lower them. Set them before the
    // call when the answer comes inside it, and after the call when it comes later.
    void MarkVideo() {
        ads_->AddVideo = true;
        ads_->AddVideoPlay = true;
    }
    void ExpectMarksCleared() {
        EXPECT_FALSE(ads_->AddVideo);
        EXPECT_FALSE(ads_->AddVideoPlay);
    }

    CarrotFarm* crop_ = nullptr;
    AdManagerChinese* ads_ = nullptr;
    FertiliserSystem* hud_ = nullptr;
    ChinaFertilizerPanel* panel_ = nullptr;
    ShowFer* fer_ = nullptr;
    CarrotStoreTimer* storeTimer_ = nullptr;
    ShowErBtn* bait_ = nullptr;
};

TEST_F(FertiliserTest, HudShowsABagPerBagUpToThreeAndReadsMaxAtExactlyThree) {
    Scene();
    struct Case {
        int n;
        const char* label;
    };
    // The label reads MAX only at exactly 3; at 4 it is a number again. The values 4 and -1 check
    // that the bag pictures cope with counts outside 0 to 3.
    for (const Case c : {Case{0, "0"}, Case{1, "1"}, Case{2, "2"}, Case{3, "MAX"}, Case{4, "4"}, Case{-1, "-1"}}) {
        SCOPED_TRACE(c.n);
        Save().fertiliser = c.n;
        hud_->UpdateFertiliser();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown(hud_->fertiliserBags[static_cast<std::size_t>(i)]), i < c.n) << "bag " << i;
        // The two conditions differ below zero: at -1 the car is shown like at 0, but the
        // fertiliser UI is hidden only at exactly 0.
        EXPECT_EQ(Shown(hud_->Car), c.n <= 0);
        EXPECT_EQ(hud_->fertiliserNum->text, c.label);
        EXPECT_EQ(hud_->fertiliserUI->gameObject().activeSelf(), c.n != 0);
    }
}

TEST_F(FertiliserTest, HudButtonPictureFollowsTheBagsHeld) {
    Scene();
    struct Case {
        int normal, super;
        bool icon, text, image, iconSuper;
    };
    // A super bag takes precedence: 2 normal and 1 super give the same picture as 1 super alone.
    // The Image child appears only when there is no bag of either kind.
    const Case cases[] = {{0, 0, false, false, true, false},
                          {2, 0, true, true, false, false},
                          {0, 1, false, true, false, true},
                          {2, 1, false, true, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.normal) + " normal, " + std::to_string(c.super) + " super");
        Save().fertiliser = c.normal;
        Save().superFertiliser = c.super;
        // Hidden first, so that finding it shown after one frame proves the button switches it on
        // itself.
        fer_->Fer->SetActive(false);
        Frames(1);
        EXPECT_TRUE(Shown(fer_->Fer));
        EXPECT_EQ(Child(fer_->Fer, "Icon"), c.icon);
        EXPECT_EQ(Child(fer_->Fer, "Text"), c.text);
        EXPECT_EQ(Child(fer_->Fer, "Image"), c.image);
        EXPECT_EQ(Child(fer_->Fer, "IconSuper"), c.iconSuper);
    }
    fer_->OpenClick();
    EXPECT_TRUE(panel_->gameObject().activeSelf());
}

TEST_F(FertiliserTest, PanelPicksItsLayoutEachTimeItShows) {
    Scene();
    struct Case {
        int n, s;
        bool enough, normalUse, normalAD, superUse, superBuy;
    };
    // The two halves are independent: a normal bag offers use and otherwise the advert, a super
    // bag offers use and otherwise buying. Only when both counts are 0 does the other layout
    // appear.
    const Case cases[] = {{2, 1, true, true, false, true, false},
                          {2, 0, true, true, false, false, true},
                          {0, 1, true, false, true, true, false},
                          {0, 0, false, false, false, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " normal, " + std::to_string(c.s) + " super");
        Save().fertiliser = c.n;
        Save().superFertiliser = c.s;
        // Stands for notices left over from an earlier visit, which opening the panel has to
        // clear.
        panel_->fertilizerMax->SetActive(true);
        panel_->superFertilizerMax->SetActive(true);
        GameObject& panel = panel_->gameObject();
        panel.SetActive(true); // shown: openPanel runs
        EXPECT_FALSE(Shown(panel_->fertilizerMax));
        EXPECT_FALSE(Shown(panel_->superFertilizerMax));
        EXPECT_EQ(Shown(panel_->fertilizerEnough), c.enough);
        EXPECT_EQ(Shown(panel_->fertilizerNoEnough), !c.enough);
        // With no bags at all the buttons lie under the hidden Enough part, so their own flags
        // have no visible effect and are not checked.
        if (c.enough) {
            EXPECT_EQ(Shown(panel_->btnNormalUse), c.normalUse);
            EXPECT_EQ(Shown(panel_->btnNormalAD), c.normalAD);
            EXPECT_EQ(Shown(panel_->btnSuperUse), c.superUse);
            EXPECT_EQ(Shown(panel_->btnSuperBuy), c.superBuy);
        }
        EXPECT_EQ(panel_->labNormalCount->text, std::to_string(c.n) + "袋");
        EXPECT_EQ(panel_->labSuperCount->text, std::to_string(c.s) + "袋");
        // Hidden again so that the next row's SetActive(true) is a real change and the panel opens
        // anew.
        panel.SetActive(false);
    }
}

TEST_F(FertiliserTest, UserFertilizerUsesABagOrShowsWhyNot) {
    struct Case {
        const char* name;
        int n, s, stars;
        bool super;
        int type;
        int notice; ///< -1 none; else 0 max, 1 super max, 2 double max, 3 buy super
        int nAfter, sAfter, starsAfter;
        bool superAfter;
        int activity; ///< the activity afterwards
    };
    // The rows also fix which reason wins. With five stars and super applied, both types show the
    // double notice (2) and not their own (0 or 1). A missing normal bag shows no notice, while a
    // missing super bag offers to buy one. A type other than 0 or 1 changes nothing.
    const Case cases[] = {
        {"normal", 2, 0, 1, false, 0, -1, 1, 0, 2, false, 36},
        {"normal at five stars", 2, 0, 5, false, 0, 0, 2, 0, 5, false, 0},
        {"normal without a bag", 0, 0, 1, false, 0, -1, 0, 0, 1, false, 0},
        {"super", 0, 2, 1, false, 1, -1, 0, 1, 1, true, 472},
        {"super applied", 0, 2, 1, true, 1, 1, 0, 2, 1, true, 0},
        {"super without a bag", 3, 0, 1, false, 1, 3, 3, 0, 1, false, 0},
        {"normal at five stars with super", 2, 2, 5, true, 0, 2, 2, 2, 5, true, 0},
        {"super at five stars with super", 2, 2, 5, true, 1, 2, 2, 2, 5, true, 0},
        {"another type", 2, 2, 1, false, 2, -1, 2, 2, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A successful row spends a bag and starts an activity, so every row gets a new scene
        // before its counts are set.
        Rebuild();
        Scene();
        Save().fertiliser = c.n;
        Save().superFertiliser = c.s;
        Save().carrotFertilised = c.stars;
        Save().userSuperFertiliser = c.super;
        // The panel is opened before the call because opening it hides notices, which would wipe
        // out the result if done afterwards.
        panel_->gameObject().SetActive(true);
        panel_->UserFertilizer(c.type);
        Frames(2);
        const Ref<GameObject> notices[] = {panel_->fertilizerMax, panel_->superFertilizerMax, panel_->doubleFertilizerMax,
                                           panel_->buySuperFertilizer};
        // Exactly the expected notice may be shown. For -1 no index matches, so all four must be
        // hidden.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Shown(notices[i]), i == c.notice) << "notice " << i;
        EXPECT_EQ(Save().fertiliser, c.nAfter);
        EXPECT_EQ(Save().superFertiliser, c.sAfter);
        EXPECT_EQ(Save().carrotFertilised, c.starsAfter);
        EXPECT_EQ(Save().userSuperFertiliser, c.superAfter);
        EXPECT_EQ(Save().currentActivity, c.activity);
    }
}

TEST_F(FertiliserTest, NormalBagTestsBothCountsAndHidesThePanel) {
    Scene();
    struct Case {
        int n, stars;
        bool used;
    };
    // Using a bag needs at least one bag and fewer than five stars. One bag at four stars is the
    // last allowed case and gives no bags and five stars; one bag at five stars is refused.
    for (const Case c : {Case{0, 0, false}, Case{1, 5, false}, Case{1, 4, true}, Case{3, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.n) + " bags, " + std::to_string(c.stars) + " stars");
        // A used bag leaves the fertilise activity current, so it is set back to 0. Otherwise a
        // later row could pass on the activity of an earlier one.
        Save().currentActivity = 0;
        Save().fertiliser = c.n;
        Save().carrotFertilised = c.stars;
        panel_->gameObject().SetActive(true);
        hud_->UseFertiliser();
        EXPECT_EQ(Save().fertiliser, c.used ? c.n - 1 : c.n);
        EXPECT_EQ(Save().carrotFertilised, c.used ? c.stars + 1 : c.stars);
        // The panel closes only when a bag was spent; after a refusal it stays open.
        EXPECT_EQ(panel_->gameObject().activeSelf(), !c.used);
        Frames(2);
        EXPECT_EQ(Save().currentActivity, c.used ? FertiliserSystem::kFertiliseActivity : 0);
    }
}

TEST_F(FertiliserTest, SuperBagSpendsBagAndItemAndReadiesTheCropAtOnce) {
    GameManager& g = Scene();
    Save().superFertiliser = 0;
    // Adds to the counter in the save and to the inventory item together. The two must stay equal,
    // so the test checks both after each use.
    g.AddSuperFertilzer(2);
    ASSERT_EQ(SaveManager::NumberOfInventoryItem(ItemNumbers::kSuperFertiliser), 2);
    Save().CarrotStartTime = Now();
    crop_->UpdateCarrot();
    // The crop has only just been started, so it must not be ready yet; otherwise the later Ready
    // check would prove nothing.
    ASSERT_FALSE(crop_->Ready());

    g.UseSuperFertilizer();
    EXPECT_EQ(Save().superFertiliser, 1);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(ItemNumbers::kSuperFertiliser), 1);
    EXPECT_TRUE(Save().userSuperFertiliser);
    // The crop is made ready by moving its start two hours back, for example from 10:00 to 08:00,
    // not by setting a flag. The OLE Automation copy of the start must move with it.
    EXPECT_EQ(Save().CarrotStartTime, Now() - engine::TimeSpan::FromMinutes(120));
    EXPECT_DOUBLE_EQ(Save().carrotStartOA, Save().CarrotStartTime.ToOADate());
    crop_->UpdateCarrot();
    EXPECT_TRUE(crop_->Ready());
    Frames(2);
    EXPECT_EQ(Save().currentActivity, FertiliserSystem::kSuperFertiliseActivity);

    // One per crop: the game manager refuses a second.
    g.UseSuperFertilizer();
    // The super flag is still set from the first use, so neither the counter nor the item may drop
    // again.
    EXPECT_EQ(Save().superFertiliser, 1);
    EXPECT_EQ(SaveManager::NumberOfInventoryItem(ItemNumbers::kSuperFertiliser), 1);
}

TEST_F(FertiliserTest, FertiliseEventsBlockFocusAndRedrawTheCrop) {
    Scene();
    struct Case {
        bool super;
        int fertiliser, superFertiliser, animatorCount;
    };
    // The normal activity hands the animator the saved count of 2. The super one hands it 1, which
    // is neither of the saved counts.
    for (const Case c : {Case{false, 2, 4, 2}, Case{true, 2, 4, 1}}) {
        SCOPED_TRACE(c.super ? "super" : "normal");
        Save().fertiliser = c.fertiliser;
        Save().superFertiliser = c.superFertiliser;
        Save().carrotFertilised = 3;
        GameObject& activity = GameObject::Create(c.super ? "SuperFertilise" : "Fertilise");
        GameObject& nibu = GameObject::Create("Nibu", &activity);
        auto* anim = nibu.AddComponent<engine::Animator>();
        // The parameter has to be declared on the animator by hand, as there is no controller here
        // to supply it.
        anim->parameters.push_back({.name = "fertiliserNum", .type = engine::Animator::ParameterType::Int});
        NibuFertilise* events = c.super ? activity.AddComponent<SuperNibuFertilise>() : activity.AddComponent<NibuFertilise>();
        events->nibuAnim = anim;
        Frames(1);
        EXPECT_EQ(anim->GetInteger("fertiliserNum"), c.animatorCount);

        events->BlockCarrot();
        EXPECT_TRUE(crop_->carrotBlock);
        events->FocusOnCarrot();
        EXPECT_EQ(camera().camMode, CameraManager::CamMode::FocusX);
        // The camera follows the child that carries the animator, not the root of the activity.
        EXPECT_EQ(camera().trackedT.Get(), &nibu.transform());

        // Both rows use the same scene, so the counts go on rising. They are noted here and only
        // the difference is checked.
        const int stars = crop_->starParticles->emissionCount();
        const int superStars = crop_->superStarParticles->emissionCount();
        engine::LogCapture log;
        events->Fertilise();
        EXPECT_EQ(log.Contains(engine::LogLevel::Info, "updating carrot"), !c.super);
        EXPECT_EQ(crop_->starParticles->emissionCount(), stars + (c.super ? 0 : 1));
        EXPECT_EQ(crop_->superStarParticles->emissionCount(), superStars + (c.super ? 1 : 0));
        // The size comes from the three stars in the save, which shows that the event redrew the
        // crop. The event also ends what BlockCarrot and FocusOnCarrot began, by lifting the block
        // and freeing the camera.
        EXPECT_EQ(crop_->carrotSize, 3);
        EXPECT_FALSE(crop_->carrotBlock);
        EXPECT_EQ(camera().camMode, CameraManager::CamMode::Free);
    }
}

TEST_F(FertiliserTest, SuperStarsEndByThemselvesAndSetOffTheFireworks) {
    Scene();
    GameObject& go = GameObject::Create("SuperStar");
    auto* particles = go.AddComponent<engine::ParticleSystem>();
    // A looping system would never end, and the fireworks wait for the end. Looping is turned on
    // here to show that SuperStar turns it off.
    particles->looping = true;
    particles->duration = 0.5f;
    go.AddComponent<SuperStar>();
    Frames(1);
    EXPECT_FALSE(particles->looping);
    particles->Play();
    // Half a second is 30 frames: after 20 the stars still play, and after 35 they have ended and
    // set off the fireworks once.
    Frames(20);
    EXPECT_TRUE(particles->isPlaying());
    EXPECT_EQ(crop_->superFireWork->emissionCount(), 0);
    Frames(15);
    EXPECT_FALSE(particles->isPlaying());
    EXPECT_EQ(crop_->superFireWork->emissionCount(), 1);
}

TEST_F(FertiliserTest, FertiliserAdvertAddsThreeUpToFifteenAndNeverTakesBags) {
    struct Case {
        int n, after;
    };
    // Three bags are added up to a limit of 15, so 14 gives 15 and not 17. A stock already above
    // the limit is kept, so 20 stays 20 and is not cut.
    for (const Case c : {Case{0, 3}, Case{12, 15}, Case{14, 15}, Case{15, 15}, Case{20, 20}}) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(ShowFer::AdvertStock(c.n), c.after);
    }

    Scene();
    engine::Device::SetPlatform(engine::RuntimePlatform::Editor); // the front answers Finished
    Save().fertiliser = 14;
    panel_->gameObject().SetActive(true);
    MarkVideo();
    engine::LogCapture log;
    fer_->GetFer();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "肥料广告 "));
    EXPECT_EQ(Save().fertiliser, 15);
    // The HUD is redrawn as part of the grant. It shows the number, since MAX is reserved for
    // exactly three bags.
    EXPECT_EQ(hud_->fertiliserNum->text, "15");
    EXPECT_FALSE(panel_->gameObject().activeSelf());
    ExpectMarksCleared();
}

TEST_F(FertiliserTest, AFailedFertiliserAdvertGrantsNothingAndStillClosesThePanel) {
    Scene();
    engine::Device::SetPlatform(engine::RuntimePlatform::Other); // no advert source: Failed after 1 s
    Save().fertiliser = 1;
    panel_->gameObject().SetActive(true);
    fer_->GetFer();
    MarkVideo();
    // 70 frames are about 1.17 seconds, just past the one-second failure.
    Frames(70);
    EXPECT_EQ(Save().fertiliser, 1);
    EXPECT_FALSE(panel_->gameObject().activeSelf());
    ExpectMarksCleared();
    // This advert fails without a notice, unlike the free carrots advert, which shows NoVideo.
    EXPECT_FALSE(Shown(fer_->NoVideo));
}

TEST_F(FertiliserTest, FreeCarrotsFlipTheCooldownBetweenSixtyAndOneMinute) {
    struct Case {
        std::optional<int> stored;
        int next, minutes;
    };
    // The results follow 1 - |stored|, with an absent value counted as 0: 2 gives -1 and -1 gives
    // 0. A result of 0 means one minute of cooldown, while 1 and -1 mean sixty.
    for (const Case c : {Case{std::nullopt, 1, 60}, Case{0, 1, 60}, Case{1, 0, 1}, Case{2, -1, 60}, Case{-1, 0, 1}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        EXPECT_EQ(ShowFer::NextCarrotShopVideo(c.stored), c.next);
        EXPECT_EQ(ShowFer::CooldownMinutes(c.next), c.minutes);
    }

    Scene();
    engine::Device::SetPlatform(engine::RuntimePlatform::Editor);
    // Removes any stored value, so the first round starts from the absent case and the cooldowns
    // run 60, 1, 60.
    engine::Prefs::DeleteKey(ShowFer::kCarrotShopVideo);
    const int before = Save().carrots;
    for (const int minutes : {60, 1, 60}) {
        SCOPED_TRACE(minutes);
        // A finished advert hides this offer, so it has to be shown again for each round.
        fer_->FreeCa->SetActive(true);
        // Longer than the longest cooldown of 60 minutes. It also gives each round its own time,
        // so the start time checked below cannot be left over from the round before.
        engine::Clock::Advance(engine::TimeSpan::FromMinutes(90));
        MarkVideo();
        fer_->ShowVideo();
        ExpectMarksCleared();
        EXPECT_FALSE(Shown(fer_->FreeCa));
        EXPECT_FALSE(Shown(fer_->NoVideo));
        EXPECT_EQ(storeTimer_->minutes, minutes);
        EXPECT_EQ(Save().FreeCarrotsShopTime, Now());
        EXPECT_DOUBLE_EQ(Save().freeCarrotsShopOA, Now().ToOADate());
        int worth = 0;
        // The carrots are granted as pickups in the scene, not added to the save at once, so their
        // worth is summed, inactive ones included. Pickups from earlier rounds may still be there,
        // hence at least the granted amount.
        for (const CarrotBurst* pickup : engine::Object::FindObjectsOfType<CarrotBurst>(true))
            worth += pickup->rewardAmount;
        EXPECT_GE(worth, ShowFer::kFreeCarrots);
    }
    // The three rounds store 1, 0 and 1 again.
    EXPECT_EQ(engine::Prefs::GetInt(ShowFer::kCarrotShopVideo), 1);
    (void)before;
}

TEST_F(FertiliserTest, AFailedFreeCarrotsAdvertShowsTheNoticeAndGrantsNothing) {
    Scene();
    engine::Device::SetPlatform(engine::RuntimePlatform::Other);
    // Starts from 1 because a flip would turn it into 0, which the check at the end would notice.
    engine::Prefs::SetInt(ShowFer::kCarrotShopVideo, 1);
    const engine::DateTime start = Save().FreeCarrotsShopTime;
    fer_->ShowVideo();
    MarkVideo();
    Frames(70);
    ExpectMarksCleared();
    EXPECT_TRUE(Shown(fer_->NoVideo));
    // The offer stays open after a failure, and the start time is not touched, so no cooldown
    // begins.
    EXPECT_TRUE(Shown(fer_->FreeCa));
    EXPECT_EQ(Save().FreeCarrotsShopTime, start);
    EXPECT_EQ(engine::Prefs::GetInt(ShowFer::kCarrotShopVideo), 1);
    EXPECT_TRUE(engine::Object::FindObjectsOfType<CarrotBurst>(true).empty());
}

TEST_F(FertiliserTest, BaitCountdownUsesMinutesFromSixtyAndEndsPastThreeHundred) {
    const engine::DateTime start(2026, 6, 15, 10, 0, 0, engine::DateTimeKind::Local);
    struct Case {
        int elapsed; ///< seconds since the start; negative: the start lies ahead
        int r;
        const char* text;
    };
    // The boost lasts 300 seconds and the last of them still counts: at 300 the text is "0s", and
    // only at 301 does it end with -1 and an empty text. 241 seconds left read as 4 times 60 plus
    // 1. A start that lies ahead also counts as ended.
    const Case cases[] = {{0, 300, "5m 0s"}, {59, 241, "4m 1s"}, {240, 60, "1m 0s"}, {241, 59, "59s"},
                          {300, 0, "0s"},    {301, -1, ""},      {-5, -1, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        const int r = ShowErBtn::Remaining(start + engine::TimeSpan::FromSeconds(c.elapsed), start);
        EXPECT_EQ(r, c.r);
        EXPECT_EQ(ShowErBtn::CountdownText(r), c.text);
    }
    // Only the sign is checked, since a save that never had a boost just has to read as ended.
    EXPECT_LT(ShowErBtn::Remaining(start, engine::DateTime{}), 0); // a default start, long past
}

TEST_F(FertiliserTest, BaitAdvertStartsABoostThatTheButtonCountsDown) {
    Scene();
    Save().currentActivity = 0;
    Frames(1);
    EXPECT_FALSE(Shown(bait_->btnBait));
    // The button depends on the current activity: it is hidden during 0 and shown during 41.
    Save().currentActivity = 41;
    Frames(1);
    EXPECT_TRUE(Shown(bait_->btnBait));
    EXPECT_TRUE(bait_->btnBait->interactable);

    engine::Device::SetPlatform(engine::RuntimePlatform::Editor);
    MarkVideo();
    bait_->ShowReward();
    ExpectMarksCleared();
    EXPECT_FALSE(Shown(bait_->baitPanel));
    EXPECT_TRUE(Save().fishSpeedUp);
    EXPECT_EQ(Save().fishLastDate, Now());
    EXPECT_DOUBLE_EQ(Save().fishLastDateOA, Now().ToOADate());
    // Slightly more than a second of game time lets the button refresh its text. The clock has not
    // moved, so the full five minutes are still shown.
    Frames(61);
    EXPECT_FALSE(bait_->btnBait->interactable);
    EXPECT_EQ(bait_->txtTimer->text, "5m 0s");
    // At exactly 300 seconds the boost is still on and the text is "0s"; the one second that
    // follows ends it.
    Seconds(300);
    EXPECT_EQ(bait_->txtTimer->text, "0s");
    EXPECT_TRUE(Save().fishSpeedUp);
    Seconds(1);
    EXPECT_EQ(bait_->txtTimer->text, "");
    EXPECT_FALSE(Save().fishSpeedUp);
    // The button can be pressed again one frame after the boost has been cleared.
    Frames(1);
    EXPECT_TRUE(bait_->btnBait->interactable);
}

TEST_F(FertiliserTest, AFailedBaitAdvertGrantsNothingAndClosesTheOffer) {
    Scene();
    engine::Device::SetPlatform(engine::RuntimePlatform::Other);
    bait_->ShowReward();
    MarkVideo();
    Frames(70);
    ExpectMarksCleared();
    // The offer closes on failure as it does on success, but no boost starts and the failure panel
    // stays hidden.
    EXPECT_FALSE(Shown(bait_->baitPanel));
    EXPECT_FALSE(Save().fishSpeedUp);
    EXPECT_FALSE(Shown(bait_->videoFailedPanel));
}

} // namespace
