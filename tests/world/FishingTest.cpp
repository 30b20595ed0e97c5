// Fishing on small worlds built here: a spot with a table of its own over a catalogue whose
// prices set the rarities, the HUD's banner, and the fish book. The clock stands at 12:00 on
// 5 March 2026.

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/Physics2D.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "support/GameFixture.h"
#include "ui/UIController.h"
#include "world/outings/FishFlair.h"
#include "world/outings/FishMovement.h"
#include "world/outings/FishingDiary.h"
#include "world/outings/FishingRod.h"
#include "world/outings/FishingScript.h"
#include "world/outings/fishclose.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using Rarity = FishingScript::Fishes::Rarity;

// Catalogue numbers and prices (each name also in the display language, "NAME (zh)"): 1 Minnow 10, 2 Perch 19, 3 Trout 20, 4 Carp
// 50, 5 Whisker 100, 6 Boot 9, 7 Can 0.
enum Fish {
    // Each value is the item's position in the catalogue's list, where position 0 is "No Item", so
    // the count starts at 1 and the order here must follow kCatalogue.
    kMinnow = 1,
    kPerch,
    kTrout,
    kCarp,
    kWhisker,
    kBoot,
    kCan
};

// The prices sit on or beside the rarity borders: 9 is the last Garbage price, 10 and 19 are the
// two ends of Common, and 20, 50 and 100 are the lowest Uncommon, Rare and Legendary. Changing a
// price can move a fish to another rarity and so change what the draw tests land.
constexpr const char* kCatalogue = R"json({"type": "NibuItemData", "fields": {"items": [
  {"name": {"EN": "No Item", "CNSimplified": "No Item (zh)"}},
  {"name": {"EN": "Minnow", "CNSimplified": "Minnow (zh)"}, "price": 10}, {"name": {"EN": "Perch", "CNSimplified": "Perch (zh)"}, "price": 19},
  {"name": {"EN": "Trout", "CNSimplified": "Trout (zh)"}, "price": 20}, {"name": {"EN": "Carp", "CNSimplified": "Carp (zh)"}, "price": 50},
  {"name": {"EN": "Whisker", "CNSimplified": "Whisker (zh)"}, "price": 100}, {"name": {"EN": "Boot", "CNSimplified": "Boot (zh)"}, "price": 9},
  {"name": {"EN": "Can", "CNSimplified": "Can (zh)"}, "price": 0}]}})json";

// One table row. The default window 0 to 24 is open at any hour, while an empty list leaves the
// fish out of season all day.
FishingScript::Fishes Row(int item, std::vector<std::pair<int, int>> windows = {{0, 24}}) {
    FishingScript::Fishes row;
    row.itemNum = item;
    for (auto [from, to] : windows)
        row.timings.push_back({from, to});
    return row;
}

class FishingTest : public gametest::GameFixture {
  protected:
    // Noon decides which windows are open: 0-24 is, while 13-14 and 5-6 are shut. The draw tests
    // rely on this.
    FishingTest() : GameFixture({.clock = gametest::LocalTime(2026, 3, 5, 12, 0, 0)}) {}

    void SetUp() override {
        WriteContent("resources/Data/NibuItemData.json", kCatalogue);
        WriteContent(
            "resources/Fish.json",
            R"({"template": {"name": "Fish", "components": [{"type": "SpriteRenderer"}, {"type": "Rigidbody2D"}, {"type": "FishMovement"}]}})");
        engine::Resources::SetContentDir(ContentDir());
        // A fixed seed makes the random draws repeat from run to run, so checks on exact sets of
        // rows give the same result each time.
        engine::Random::InitState(7);
    }

    /// A spot with a bite notice, a hook and an animator that takes the "CaughtFish" trigger.
    FishingScript& MakeSpot(std::vector<FishingScript::Fishes> table, int garbage = -1) {
        GameObject& go = GameObject::Create("Spot");
        auto* animator = go.AddComponent<engine::Animator>();
        animator->parameters.push_back({"CaughtFish", engine::Animator::ParameterType::Trigger});
        animator->states.push_back({"Wait"});
        FishingScript* spot = go.AddComponent<FishingScript>();
        GameObject& notice = GameObject::Create("Notice", &go);
        // The notice starts hidden, so finding it active later means that a bite happened.
        notice.SetActive(false);
        spot->_newNotif = &notice;
        GameObject& hook = GameObject::Create("Hook", &go);
        // The spot stays at the origin, so this local offset is also the hook's world position,
        // (2, -1), where a landed fish is expected to appear.
        hook.transform().SetLocalPosition({2.f, -1.f, 0.f});
        spot->hookPosition = &hook.transform();
        spot->_fish = engine::Template{"Fish"};
        spot->_fishes = std::move(table);
        // The default of -1 switches garbage off. With 0 it still comes up once in a hundred
        // Common draws, and with 99 it comes up on each of them.
        spot->garbagePercentage = garbage;
        return *spot;
    }

    /// The HUD's controller with the banner and its widgets.
    UIController& MakeHud() {
        GameObject& ui = GameObject::Create("UIController");
        UIController* controller = ui.AddComponent<UIController>();
        GameObject& banner = GameObject::Create("NewFishCaught", &ui);
        // The banner starts hidden for two reasons: tests read its active flag as the announcement
        // of a new species, and while it is up it counts as an open page that holds back bites.
        banner.SetActive(false);
        controller->NewFishCaught = &banner;
        controller->fishIcon = GameObject::Create("Icon", &banner).AddComponent<engine::Image>();
        controller->fishName = GameObject::Create("Name", &banner).AddComponent<engine::Text>();
        controller->_rarityIcon = GameObject::Create("Rarity", &banner).AddComponent<engine::Image>();
        // The sprites run from Common to Legendary; there is none for Garbage.
        controller->rarity = {"R/Common", "R/Uncommon", "R/Rare", "R/Legendary"};
        return *controller;
    }

    // Looks up by the English name, not the display name, and gives the quantity of the first slot
    // that matches. A missing inventory list and an item not held both count as 0.
    static int HeldOf(const std::string& name) {
        if (!SaveManager::save.inventoryItems) return 0;
        for (const auto& slot : *SaveManager::save.inventoryItems)
            if (slot.name == name) return slot.quantity;
        return 0;
    }
    // Counts the live FishMovement components. The "Fish" template carries one, so this is the
    // number of landed fish still on their way to the bag.
    static std::size_t Flying() { return engine::Object::FindObjectsOfType<FishMovement>().size(); }
    /// Frames until the debounce of the last test or catch has run out.
    static void PastDebounce() {
        // Eight frames of 1/60 s are about 0.13 s, a little more than the 0.1 s debounce. This is
        // real frame time, so fish in the air and bite timers move on as well.
        for (int i = 0; i < 8; ++i)
            engine::Engine::Tick(1.f / 60.f);
    }
    /// Rows GetFish returns for a rarity over many draws.
    static std::set<int> Draws(FishingScript& spot, Rarity rarity, int times = 400) {
        // Calls GetFish directly, so nothing is recorded, added to the inventory or announced. The
        // set keeps each row number once, however often it was drawn.
        std::set<int> rows;
        for (int i = 0; i < times; ++i)
            rows.insert(spot.GetFish(static_cast<int>(rarity)));
        return rows;
    }
};

TEST_F(FishingTest, PricesAndDrawsGiveRarities) {
    // Each bracket is tested on both sides of its border, such as 19 and 20 or 99 and 100, and a
    // negative price falls in with Garbage.
    const struct {
        int price;
        Rarity rarity;
    } prices[] = {{0, Rarity::Garbage},     {9, Rarity::Garbage},      {10, Rarity::Common}, {19, Rarity::Common},
                  {20, Rarity::Uncommon},   {49, Rarity::Uncommon},    {50, Rarity::Rare},   {99, Rarity::Rare},
                  {100, Rarity::Legendary}, {1000, Rarity::Legendary}, {-5, Rarity::Garbage}};
    for (const auto& c : prices) {
        SCOPED_TRACE(c.price);
        EXPECT_EQ(FishingScript::Fishes::RarityOfPrice(c.price), c.rarity);
    }
    // From the catalogue, and an item number outside it counts as price 0.
    EXPECT_EQ(Row(kTrout).GetRarity(), Rarity::Uncommon);
    EXPECT_EQ(Row(99).GetRarity(), Rarity::Garbage);

    // A border value belongs to the rarer side: 0.1 is still Legendary while 0.11 is Rare, and 10
    // is still Uncommon while 10.01 is Common. Garbage does not come from this roll; GetFish
    // brings it in when it draws a Common.
    const struct {
        float r;
        Rarity rarity;
    } draws[] = {{0.f, Rarity::Legendary},  {0.1f, Rarity::Legendary}, {0.11f, Rarity::Rare},    {2.f, Rarity::Rare},
                 {2.01f, Rarity::Uncommon}, {10.f, Rarity::Uncommon},  {10.01f, Rarity::Common}, {100.f, Rarity::Common}};
    for (const auto& c : draws) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(FishingScript::RarityOfDraw(c.r), c.rarity);
    }
}

TEST_F(FishingTest, TheDrawFallsBackToCommonThenGarbageThenFails) {
    // At 12:00: the legendary's window is 5-6, the rare one has no window at all.
    std::vector<FishingScript::Fishes> table = {
        Row(kMinnow), Row(kPerch, {{13, 14}}), Row(kTrout), Row(kCarp, {}), Row(kWhisker, {{5, 6}}), Row(kBoot), Row(kCan)};
    const struct {
        const char* what;
        std::vector<int> rows; ///< of `table`
        int garbage;
        Rarity asked;
        std::set<int> landed; ///< indexes into `rows`
    } cases[] = {
        {"an uncommon in its window", {0, 2, 5}, -1, Rarity::Uncommon, {1}},
        {"a legendary out of its window lands Common", {0, 1, 4}, -1, Rarity::Legendary, {0}},
        {"a row without windows is never drawn", {0, 3}, -1, Rarity::Rare, {0}},
        {"a fallback to Common draws garbage afresh", {0, 4, 5}, 99, Rarity::Legendary, {2}},
        {"garbage 99: every Common draw is garbage, windows not asked", {0, 5, 6}, 99, Rarity::Common, {1, 2}},
        {"garbage 0 still gives garbage once in a hundred", {0, 5}, 0, Rarity::Common, {0, 1}},
        {"a garbage draw without garbage rows takes the Commons", {0, 2}, 99, Rarity::Common, {0}},
        {"a garbage draw without garbage takes the Commons after a fallback", {0, 4}, 99, Rarity::Legendary, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<FishingScript::Fishes> rows;
        // The case's own table is built here, and GetFish answers with positions in it, not in
        // `table`. For rows {0, 4, 5} these are Minnow, Whisker and Boot: the Legendary Whisker is
        // shut at noon, the draw falls to Common, garbage 99 turns that into garbage, and the Boot
        // lands as index 2.
        for (int i : c.rows)
            rows.push_back(table[static_cast<std::size_t>(i)]);
        FishingScript& spot = MakeSpot(rows, c.garbage);
        // Equality checks both directions: no other row may land, and each listed one must turn
        // up. The 1000 draws are for the one-in-a-hundred case, whose chance of not appearing is
        // 0.99 to the power 1000, about 0.004 percent.
        EXPECT_EQ(Draws(spot, c.asked, 1000), c.landed);
        // No frame runs in this loop, so the spot is destroyed at once rather than left to pile up
        // beside the next case's spot.
        engine::Object::DestroyImmediate(&spot.gameObject());
    }
}

TEST_F(FishingTest, NoFishEvenAsCommonThrowsAndLandsNothing) {
    UIController& hud = MakeHud();
    // A Perch out of its window and a Carp with none: nothing qualifies, no garbage to fall to.
    FishingScript& spot = MakeSpot({Row(kPerch, {{13, 14}}), Row(kCarp, {})}, 99);
    // Both rarities must end in the same message naming Common, because a Legendary with no
    // candidate is retried as Common before the draw gives up.
    for (Rarity r : {Rarity::Common, Rarity::Legendary}) {
        SCOPED_TRACE(engine::EnumName(r));
        try {
            spot.GetFish(static_cast<int>(r));
            ADD_FAILURE() << "expected no fish";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "no fish available:Common");
        }
    }
    // The exception leaves CaughtFish before the record, the inventory, the flying fish and the
    // banner are touched, so the checks below find them as they were before the call.
    EXPECT_THROW(spot.CaughtFish(), std::runtime_error);
    EXPECT_FALSE(SaveManager::save.fishSave.has_value());
    EXPECT_EQ(HeldOf("Perch") + HeldOf("Carp"), 0);
    EXPECT_EQ(Flying(), 0u);
    EXPECT_FALSE(hud.NewFishCaught->activeSelf());
    // The rarity icon is set before the draw fails.
    EXPECT_FALSE(hud._rarityIcon->sprite.empty());
}

TEST_F(FishingTest, TheFirstCatchRecordsAndAnnouncesTheSecondOnlyLands) {
    UIController& hud = MakeHud();
    // Starting without a list makes the first catch create it, not just append to it.
    SaveManager::save.fishSave.reset();
    FishingScript& spot = MakeSpot({Row(kMinnow)});
    // The spot gets one frame before the catch, as it compares its rows with the save when it
    // starts running.
    engine::Engine::Tick(1.f / 60.f);

    spot.CaughtFish();
    ASSERT_TRUE(SaveManager::save.fishSave.has_value());
    ASSERT_EQ(SaveManager::save.fishSave->size(), 1u);
    const FishingScript::FishSave first = SaveManager::save.fishSave->at(0);
    EXPECT_EQ(first.item, kMinnow);
    EXPECT_FLOAT_EQ(first.caughtDate, GameManager::CurrentTime().ToOADateFloat());
    EXPECT_TRUE(hud.NewFishCaught->activeSelf());
    EXPECT_EQ(hud.fishName->text, "Minnow (zh)"); // the display language's name
    // Despite its name, _virgin is true once the species has been caught, whether by this spot or
    // according to the save.
    EXPECT_TRUE(spot._fishes[0]._virgin);
    EXPECT_EQ(HeldOf("Minnow"), 1);
    ASSERT_EQ(Flying(), 1u);
    const FishMovement* fish = engine::Object::FindObjectsOfType<FishMovement>()[0];
    // No frame has run since the catch, so the fish still stands exactly on the hook.
    EXPECT_FLOAT_EQ(fish->transform().position().x, 2.f);
    EXPECT_FLOAT_EQ(fish->transform().position().y, -1.f);

    // Within the debounce a second catch does nothing.
    spot.CaughtFish();
    EXPECT_EQ(HeldOf("Minnow"), 1);

    // Hidden by hand, so that the last check can tell whether the second catch raised it again.
    hud.NewFishCaught->SetActive(false);
    // The record is a float counting days. Near 46000 its steps are 1/256 day, and EXPECT_FLOAT_EQ
    // accepts four of them, about 22 minutes. An hour is well beyond that, so a date overwritten
    // by the second catch would show; advancing by only a few minutes would not reveal it.
    engine::Clock::Advance(engine::TimeSpan::FromHours(1));
    PastDebounce();
    spot.CaughtFish();
    EXPECT_EQ(HeldOf("Minnow"), 2);
    // The first fish is still in the air: the eight debounce frames take about 0.13 s, and a
    // flight lasts at least 0.7 s.
    EXPECT_EQ(Flying(), 2u);
    ASSERT_EQ(SaveManager::save.fishSave->size(), 1u);
    EXPECT_FLOAT_EQ(SaveManager::save.fishSave->at(0).caughtDate, first.caughtDate);
    EXPECT_FALSE(hud.NewFishCaught->activeSelf());
}

TEST_F(FishingTest, ASpotMarksTheSpeciesTheSaveHasCaught) {
    // The date comes first and the item number second. Only the Trout is in the save, so the
    // Minnow's row must stay unmarked.
    SaveManager::save.fishSave = engine::List<FishingScript::FishSave>{{46000.5f, kTrout}};
    FishingScript& spot = MakeSpot({Row(kMinnow), Row(kTrout)});
    engine::Engine::Tick(1.f / 60.f);
    EXPECT_FALSE(spot._fishes[0]._virgin);
    EXPECT_TRUE(spot._fishes[1]._virgin);
}

TEST_F(FishingTest, BitesAtFortyNineAlwaysAtZeroNeverAndNotUnderAPage) {
    UIController& hud = MakeHud();
    FishingScript& spot = MakeSpot({Row(kMinnow)});
    // A percentage of 49 gives a bite on each of the 60 tries, so the value is not a share of a
    // hundred. The third case repeats it with the banner up, where no bite may come.
    const struct {
        const char* what;
        int percentage;
        bool pageOpen;
        int bites;
    } cases[] = {{"49", 49, false, 60}, {"0", 0, false, 0}, {"49 under the banner", 49, true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        spot.percentage = c.percentage;
        hud.NewFishCaught->SetActive(c.pageOpen);
        int bites = 0;
        for (int i = 0; i < 60; ++i) {
            spot.Fish();
            if (spot._newNotif->activeSelf()) ++bites;
            // Cleared each round, otherwise one bite would be counted again in the rounds after
            // it.
            spot._newNotif->SetActive(false);
            // Without this wait the rounds after the first would fall inside the debounce and Fish
            // would ignore them.
            PastDebounce();
        }
        EXPECT_EQ(bites, c.bites);
    }
    // Two tests within 0.1 s: the second is ignored.
    hud.NewFishCaught->SetActive(false);
    spot.percentage = 49;
    spot.Fish();
    spot._newNotif->SetActive(false);
    spot.Fish();
    EXPECT_FALSE(spot._newNotif->activeSelf());
}

TEST_F(FishingTest, APressWhileBitingSetsTheCatchTriggerUnlessAPageTakesIt) {
    UIController& hud = MakeHud();
    FishingScript& spot = MakeSpot({Row(kMinnow)});
    auto* animator = spot.GetComponent<engine::Animator>();
    // The animator is stepped by hand so the trigger stays readable.
    animator->SetEnabled(false);
    spot.percentage = 49;
    for (bool pageOpens : {false, true}) {
        SCOPED_TRACE(pageOpens ? "a page opens after the press" : "no page");
        // With the animator disabled nothing consumes the trigger, so the one set in the first
        // round has to be cleared before the second.
        animator->ResetTrigger("CaughtFish");
        PastDebounce();
        spot.Fish();
        ASSERT_TRUE(spot._newNotif->activeSelf());
        EXPECT_FLOAT_EQ(spot.fishTimer, 2.f);
        // The tap is queued and takes effect in the next frame, where the spot answers the bite by
        // hiding the notice and going into catchingFish.
        engine::Input::QueueTap({540.f, 300.f});
        engine::Engine::Tick(1.f / 60.f);
        EXPECT_FALSE(spot._newNotif->activeSelf());
        EXPECT_TRUE(spot.catchingFish);
        // The trigger is not set at the press but a few frames later, and an open page is looked
        // for in that interval. Raising the banner here, after the press was accepted, must
        // therefore still cancel the catch.
        hud.NewFishCaught->SetActive(pageOpens);
        // Ten frames, about 0.17 s, outlast the delay. In both rounds catchingFish is back to
        // false; only the trigger differs.
        for (int i = 0; i < 10; ++i)
            engine::Engine::Tick(1.f / 60.f);
        EXPECT_FALSE(spot.catchingFish);
        EXPECT_EQ(animator->IsTriggerSet("CaughtFish"), !pageOpens);
        hud.NewFishCaught->SetActive(false);
    }
    // A bite nobody answers goes away after 2 s.
    PastDebounce();
    spot.Fish();
    // 130 frames are about 2.17 s, just past the 2 s that fishTimer was given at the bite.
    for (int i = 0; i < 130; ++i)
        engine::Engine::Tick(1.f / 60.f);
    EXPECT_FALSE(spot._newNotif->activeSelf());
    EXPECT_FALSE(spot.catchingFish);
}

TEST_F(FishingTest, TheFlyingFishHomesInOnTheBagAndIsGone) {
    GameObject& bag = GameObject::Create("Bag");
    // The fish finds its targets by tag while it is instantiated: both references are checked
    // before a frame has run. The bag and the menu must therefore exist first.
    bag.tag = "itemPouch";
    bag.transform().SetPosition({5.f, 3.f, 0.f});
    GameObject& menu = GameObject::Create("Menu");
    menu.tag = "Menu";
    // The Ref turns false when the fish is destroyed, which is how the loop below notices the end
    // of the flight.
    engine::Ref<GameObject> fish = engine::Instantiate(engine::Template{"Fish"}, engine::Vector3{0.f, 0.f, 0.f});
    ASSERT_TRUE(fish);
    const FishMovement* movement = fish->GetComponent<FishMovement>();
    EXPECT_EQ(movement->pouch.Get(), &bag);
    EXPECT_EQ(movement->pouch2.Get(), &menu);
    EXPECT_GE(movement->x, -20);
    EXPECT_LT(movement->x, 20);
    float lastDistance = 1e9f;
    int frames = 0;
    // The cap of 200 frames, 4 s at this step, ends the loop if the fish is not destroyed; the
    // check after it then fails instead of the test hanging.
    while (fish && frames < 200) {
        engine::Engine::Tick(1.f / 50.f);
        ++frames;
        // The fish can vanish during the tick just made, so its transform must not be read before
        // this check.
        if (!fish) break;
        const float distance = (engine::Vector2(fish->transform().position()) - engine::Vector2(5.f, 3.f)).magnitude();
        // While speed is still 0 the fish is falling and may move away from the bag. Once homing
        // starts, each frame must bring it closer or leave it at the same distance.
        if (movement->speed > 0.f) {
            EXPECT_LE(distance, lastDistance);
            lastDistance = distance;
        }
    }
    // 0.7 s of homing after the first fall, a frame or two more before the fall begins.
    EXPECT_FALSE(fish);
    // At 0.02 s a frame, 0.7 s of homing is 35 frames. The upper limit of 40 leaves 0.1 s for the
    // start of the fall and rounding.
    EXPECT_GE(frames, 35);
    EXPECT_LE(frames, 40);
}

TEST_F(FishingTest, TheLineHangsInTwelveEvenSegmentsFromTheRodTip) {
    GameObject& go = GameObject::Create("Line");
    auto* line = go.AddComponent<engine::LineRenderer>();
    auto* flair = go.AddComponent<FishFlair>();
    flair->line = line;
    flair->curve = engine::AnimationCurve::Linear(0.f, -0.5f, 10.f, 0.5f);
    // Three seconds of frames, with the checks repeated in each, so the shape has to hold while
    // the line sways and not just at rest.
    for (int frame = 0; frame < 90; ++frame) {
        engine::Engine::Tick(1.f / 30.f);
        SCOPED_TRACE(frame);
        ASSERT_EQ(line->positionCount(), FishFlair::kPoints);
        EXPECT_GE(flair->targetOffset, 1.f);
        EXPECT_LE(flair->targetOffset, 3.f);
        EXPECT_EQ(line->GetPosition(0), engine::Vector3());
        for (int i = 1; i < FishFlair::kPoints; ++i) {
            // Each point sits one segment from the curve's previous point, heading right.
            const engine::Vector3 p = line->GetPosition(i);
            EXPECT_GT(p.x, 0.f);
            // 0.75 is twelve segments of 0.0625, the reach of the line if it were drawn out
            // straight to the right.
            EXPECT_LT(p.x, 0.75f);
        }
        // Only the first segment is measured between drawn points. Later points are stepped off
        // from the curve and not from the drawn point before them, so their spacing on screen may
        // differ.
        EXPECT_NEAR((line->GetPosition(1) - line->GetPosition(0)).magnitude(), 0.0625f, 1e-5f);
    }
}

TEST_F(FishingTest, TheRodPulsesUntilASceneIsLoadedAdditively) {
    // A source that knows one scene and reports success without building anything, which is enough
    // to make an additive load happen.
    engine::SceneManager::SetSource(std::make_shared<engine::FunctionSceneSource>(
        std::vector<std::string>{"Lake"}, [](const std::string&, engine::Scene&, std::string&) { return true; }));
    GameObject& go = GameObject::Create("Rod");
    auto* sprite = go.AddComponent<engine::SpriteRenderer>();
    auto* rod = go.AddComponent<FishingRod>();
    rod->sr = sprite;
    rod->Highlight();
    // Each bound starts at the opposite extreme, so the checks pass only if the alpha really came
    // near both 0 and 1 during the two seconds below.
    float lowest = 1.f, highest = 0.f;
    for (int i = 0; i < 120; ++i) {
        engine::Engine::Tick(1.f / 60.f);
        lowest = std::min(lowest, sprite->color.a);
        highest = std::max(highest, sprite->color.a);
    }
    EXPECT_LT(lowest, 0.1f);
    EXPECT_GT(highest, 0.9f);
    engine::SceneManager::LoadScene("Lake", engine::LoadSceneMode::Additive);
    // The rod's reaction is checked after a full frame, by which time it must have dropped the
    // highlight and turned the sprite fully transparent.
    engine::Engine::Tick(1.f / 60.f);
    EXPECT_FALSE(rod->highlighted);
    EXPECT_EQ(sprite->color, engine::Color::clear());
}

TEST_F(FishingTest, TheCloseHintShowsOnlyWhileTheWorldUIIsHidden) {
    GameObject& worldUI = GameObject::Create("WorldUI");
    GameObject& hint = GameObject::Create("Hint");
    // The component sits on the hint itself and switches off its own object, which is why hiding
    // is one-way in the checks below.
    hint.AddComponent<fishclose>()->worldUI = &worldUI;
    worldUI.SetActive(false);
    engine::Engine::Tick(1.f / 60.f);
    EXPECT_TRUE(hint.activeSelf());
    worldUI.SetActive(true);
    engine::Engine::Tick(1.f / 60.f);
    EXPECT_FALSE(hint.activeSelf());
    // Hidden, it no longer runs: the world UI going away does not bring it back.
    worldUI.SetActive(false);
    engine::Engine::Tick(1.f / 60.f);
    EXPECT_FALSE(hint.activeSelf());
}

// ---- the fish book ----

class FishBookTest : public FishingTest {
  protected:
    void SetUp() override {
        FishingTest::SetUp();
        GameObject& root = GameObject::Create("Book");
        book = root.AddComponent<FishingDiary>();
        GameObject& bookObject = GameObject::Create("Open", &root);
        // The open book starts inactive, so OpenBook has to activate it as well as set its
        // trigger.
        bookObject.SetActive(false);
        book->anim = Animated(bookObject, {"Open", "Close"});
        book->introPage = Animated(GameObject::Create("Cover", &root), {"Flip", "ReverseFlip"});
        for (int i = 0; i < 3; ++i) {
            GameObject& page = GameObject::Create("Page" + std::to_string(i + 1), &root);
            book->pages.push_back({Animated(page, {"Flip", "ReverseFlip", "Reset", "ResetFlipped"}), &page});
            // Only the first page starts visible, the same arrangement that closing the book must
            // restore.
            if (i > 0) page.SetActive(false);
        }
        for (int i = 0; i < 3; ++i) {
            // There is one set of three entries for the whole book, refilled at each turn. That is
            // why a page turning away needs a frozen picture: the live entries already show the
            // next three fish.
            GameObject& entry = GameObject::Create("Entry" + std::to_string(i + 1), &root);
            book->entries.push_back({GameObject::Create("Icon", &entry).AddComponent<engine::Image>(),
                                     GameObject::Create("Title", &entry).AddComponent<engine::Text>(),
                                     GameObject::Create("Desc", &entry).AddComponent<engine::Text>()});
        }
        // Seven fish: three pages, the last with one entry.
        FishingScript& home = MakeSpot({Row(kMinnow, {{7, 19}}), Row(kTrout), Row(kBoot)});
        FishingScript& snow = MakeSpot({Row(kCarp, {{6, 9}, {17, 19}}), Row(kWhisker)});
        FishingScript& pier = MakeSpot({Row(kPerch), Row(kCan)});
        // The order matters: the spot at position 1 is listed as Yukiyama, and those at 0 and 2 as
        // Mushroomvillage.
        book->fishingScripts = {&home, &snow, &pier};
        // Must come after fishingScripts is filled, since the book's rows are copied together from
        // those spots.
        book->PullFishData();
    }

    static engine::Animator* Animated(GameObject& go, std::initializer_list<const char*> triggers) {
        auto* a = go.AddComponent<engine::Animator>();
        for (const char* t : triggers)
            a->parameters.push_back({t, engine::Animator::ParameterType::Trigger});
        a->states.push_back({"Idle"});
        a->SetEnabled(false); // triggers stay readable
        return a;
    }
    std::string Desc(int i) const { return book->entries[static_cast<std::size_t>(i)].fishDesc->text; }
    std::string Title(int i) const { return book->entries[static_cast<std::size_t>(i)].fishTitle->text; }
    float Alpha(int i) const { return book->entries[static_cast<std::size_t>(i)].fishIcon->color.a; }
    // The page's local height, by which the pages are stacked: 0 when the book is closed, and up
    // to 0.02 for the page on top.
    float Height(int page) const {
        return book->pages[static_cast<std::size_t>(page)].pageRenderer->transform().localPosition().y;
    }

    FishingDiary* book = nullptr;
};

TEST_F(FishBookTest, PullFishDataListsEveryRowTheSecondSpotOnTheMountain) {
    ASSERT_EQ(book->data.size(), 7u);
    // The rows follow the spots' order and then each table's order. fishName holds the English
    // name, while the entry titles show the display language. The Perch being back in
    // Mushroomvillage shows that only the second spot differs.
    const std::vector<std::pair<std::string, GameManager::Location>> expected = {
        {"Minnow", GameManager::Location::MushroomVillage}, {"Trout", GameManager::Location::MushroomVillage},
        {"Boot", GameManager::Location::MushroomVillage},   {"Carp", GameManager::Location::Yukiyama},
        {"Whisker", GameManager::Location::Yukiyama},       {"Perch", GameManager::Location::MushroomVillage},
        {"Can", GameManager::Location::MushroomVillage}};
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(book->data[i].fishName, expected[i].first);
        EXPECT_EQ(book->data[i].location, expected[i].second);
    }
    // The Carp's two windows stay in one row and do not become two entries.
    EXPECT_EQ(book->data[3].timings.size(), 2u);
}

TEST_F(FishBookTest, WithNoCatchListEveryEntryIsGreyedAndSaysWhereItIsFound) {
    SaveManager::save.fishSave.reset();
    book->OpenBook();
    EXPECT_TRUE(book->anim->gameObject().activeSelf());
    EXPECT_TRUE(book->anim->IsTriggerSet("Open"));
    EXPECT_EQ(book->pages[0].picture.texture, FishingDiary::kLiveTexture);
    EXPECT_EQ(book->currentPage(), 0);
    EXPECT_EQ(Title(0), "Minnow (zh)");
    EXPECT_EQ(Desc(0), "Found in Mushroomvillage from 7am - 7pm");
    // Hours 0 and 24 both print as 12am, so an all-day window reads "12am - 12am".
    EXPECT_EQ(Desc(1), "Found in Mushroomvillage from 12am - 12am");
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(Alpha(i), 0.2f);
}

TEST_F(FishBookTest, ACaughtFishShowsItsFirstDateAndTheLastPageEndsEmpty) {
    const double firstCatch = GameManager::CurrentTime().ToOADate();
    // Carp caught twice: the book keeps the first record's date.
    SaveManager::save.fishSave = engine::List<FishingScript::FishSave>{{static_cast<float>(firstCatch), kCarp},
                                                                       {static_cast<float>(firstCatch + 3), kCarp}};
    book->OpenBook();
    book->FlipPage();
    EXPECT_EQ(book->currentPage(), 1);
    EXPECT_EQ(Title(0), "Carp (zh)");
    // Page 2 starts at row 3, the Carp. Its date is month first; had the second record been used,
    // it would be three days later. The two windows are joined with a comma.
    EXPECT_EQ(Desc(0), "Caught on 03/05/2026\nFound in Yukiyama from 6am - 9am, 5pm - 7pm");
    EXPECT_FLOAT_EQ(Alpha(0), 1.f);
    EXPECT_FLOAT_EQ(Alpha(1), 0.2f);

    book->FlipPage();
    EXPECT_EQ(book->currentPage(), 2);
    // Seven fish at three a page leave one for the last, row 6. The other two entries must be
    // emptied, or they would keep the texts of the page before.
    EXPECT_EQ(Title(0), "Can (zh)");
    EXPECT_EQ(Title(1), "");
    EXPECT_EQ(Desc(2), "");
    // No page past the list.
    book->FlipPage();
    EXPECT_EQ(book->currentPage(), 2);
}

TEST_F(FishBookTest, PagesTurnWithFrozenPicturesAndCloseBackToTheFirst) {
    book->OpenBook();
    book->FlipIntro();
    // The height is not set by the call itself; about 0.13 s of frames let the page settle on top
    // at 0.02.
    for (int i = 0; i < 8; ++i)
        engine::Engine::Tick(1.f / 60.f);
    EXPECT_FLOAT_EQ(Height(0), 0.02f);

    book->FlipPage();
    // The turning page keeps the first page's picture; the next shows the live one.
    EXPECT_EQ(book->pages[0].picture.texture, FishingDiary::kFrozenTexture);
    // One frozen text for each entry, beginning with its title. The 14 characters compared next
    // are the title and the separator after it.
    ASSERT_EQ(book->pages[0].picture.frozen.size(), 3u);
    EXPECT_EQ(book->pages[0].picture.frozen[0].substr(0, 14), "Minnow (zh) | ");
    EXPECT_EQ(book->pages[1].picture.texture, FishingDiary::kLiveTexture);
    EXPECT_TRUE(book->pages[1].pageRenderer->activeSelf());
    EXPECT_TRUE(book->pages[1].pageAnim->IsTriggerSet("Reset"));
    EXPECT_FALSE(book->pages[0].pageAnim->IsTriggerSet("Flip")); // at the end of the frame
    engine::Engine::Tick(1.f / 60.f);
    EXPECT_TRUE(book->pages[0].pageAnim->IsTriggerSet("Flip"));
    // The page after the new one is lifted to 0.018, just beneath the 0.02 that the new page
    // itself reaches a few frames later.
    EXPECT_FLOAT_EQ(Height(2), 0.018f);
    for (int i = 0; i < 8; ++i)
        engine::Engine::Tick(1.f / 60.f);
    EXPECT_FLOAT_EQ(Height(1), 0.02f);

    book->FlipPage();
    book->CloseBook(); // from page 3: one turn back first
    // The page number returns to 0 at once, from the third page too, while the heights and visible
    // pages are put back over the following frames.
    EXPECT_EQ(book->currentPage(), 0);
    EXPECT_TRUE(book->anim->IsTriggerSet("Close"));
    EXPECT_TRUE(book->introPage->IsTriggerSet("ReverseFlip"));
    EXPECT_EQ(book->pages[2].picture.texture, FishingDiary::kFrozenTexture);
    EXPECT_EQ(Title(0), "Carp (zh)"); // the turn back filled page 2; closing does not refill
    // 45 frames are 0.75 s, enough for the closing to finish: all pages flat and only the first
    // one active, as in SetUp.
    for (int i = 0; i < 45; ++i)
        engine::Engine::Tick(1.f / 60.f);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(Height(i), 0.f);
        EXPECT_EQ(book->pages[static_cast<std::size_t>(i)].pageRenderer->activeSelf(), i == 0);
    }
    // A reverse turn on the first page does nothing.
    book->OpenBook();
    book->ReverseFlip();
    EXPECT_EQ(book->currentPage(), 0);
}

} // namespace
