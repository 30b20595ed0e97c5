// The capsule gacha built in code on the sample content's page template and sprite sheets, with
// catalogues of the test's own: the draw under a seeded generator, the machine's balls and
// tickets, the capsule view, the book's paging with 27 slots, and the sheet ring.

#include "core/GameManagerSave.h"
#include "core/ItemNumbers.h"
#include "core/NibuGachaItemData.h"
#include "core/SaveManager.h"
#include "economy/GachaMachine.h"
#include "economy/GachaPage.h"
#include "economy/GachaSlot.h"
#include "economy/GachaponManager.h"
#include "economy/GachaponRoll.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "support/GameFixture.h"
#include "ui/SnappingScrollRect.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using Rarity = GachaItem::GachaRarity;
using Location = GameManager::Location;

// Builds one catalogue entry whose sprite is always taken from the "Village" sheet, whatever its
// location. The defaults give a village entry that is not edition-only, so a test names just the
// fields it cares about.
GachaItem Entry(std::string name, Rarity rarity, Location location = Location::MushroomVillage, bool chinaOnly = false,
                std::string sprite = "acorn") {
    GachaItem item;
    item.name.EN = std::move(name);
    // The parameter has been moved from by now, so the description has to be built from
    // item.name.EN.
    item.gachaDescription.EN = "about " + item.name.EN;
    item.resource = {"Village", std::move(sprite)};
    item.rarity = rarity;
    item.location = location;
    item.chinaOnly = chinaOnly;
    return item;
}

/// `n` normal village entries named "E0", "E1"...
std::vector<GachaItem> Entries(int n) {
    // The number in each name equals the entry's place in the catalogue, so "E4" is also number 4
    // in the tests' expectations.
    std::vector<GachaItem> items;
    for (int i = 0; i < n; ++i)
        items.push_back(Entry("E" + std::to_string(i), Rarity::NORMAL));
    return items;
}

// Each test builds its own page with MakeBook() and, where it needs one, a machine with
// MakeMachine(). The save and the random generator are shared global state, so SetUp() resets both
// before each test.
class GachaTest : public gametest::GameFixture {
  protected:
    GachaTest() : GameFixture(gametest::GameSetup{.content = gametest::Content::Sample}) {}

    void SetUp() override {
        engine::Resources::LoadDataAssets(nullptr);
        // A fresh save stands at MushroomVillage, the same location Entry() defaults to, so tests
        // can draw without setting a location.
        SaveManager::save = GameManager::Save{};
        SaveManager::save.inventoryItems.emplace();
        // A fixed seed makes draws repeatable in tests that don't seed the generator themselves.
        engine::Random::InitState(1);
    }

    /// A gacha page with its paged view, 27 slots, a capsule view and a badge, on `items`.
    GachaponManager& MakeBook(std::vector<GachaItem> items) {
        // Building a second book destroys the previous catalogue, so references obtained earlier
        // from Item() must not be used after this point.
        catalogue_ = std::make_unique<NibuGachaItemData>();
        catalogue_->gachaItems = engine::List<GachaItem>(std::move(items));
        // The scope lives until the function returns, so all the objects and references below are
        // wired up within it.
        engine::ConstructionScope scope;
        GameObject& root = GameObject::Create("Gacha");
        root.AddComponent<engine::RectTransform>();
        root.SetActive(false);
        GachaponManager& book = *root.AddComponent<GachaponManager>();
        book.nibuGachaItemData = catalogue_.get();
        book.genericGachaPage = engine::Template{"GachaUI/GachaPage"};
        GameObject& viewObject = GameObject::Create("View", &root);
        viewObject.AddComponent<engine::RectTransform>();
        SnappingScrollRect& view = *viewObject.AddComponent<SnappingScrollRect>();
        view.xSnapOffset = 1080.f;
        view.content = GameObject::Create("Content", &viewObject).AddComponent<engine::RectTransform>();
        book.pagesView = &view;
        GameObject& badge = GameObject::Create("Badge", &root);
        badge.SetActive(false);
        book.gachaNotification = badge;
        GameObject& slots = GameObject::Create("Slots", &root);
        // The order of creation matters, because MoveImages() uses the slots in bands of nine: 0
        // to 8 show the current page, 9 to 17 the previous one and 18 to 26 the next.
        for (int i = 0; i < GachaponManager::kSlotCount; ++i) {
            GameObject& s = GameObject::Create("Slot" + std::to_string(i), &slots);
            s.AddComponent<engine::RectTransform>();
            GachaSlot& slot = *s.AddComponent<GachaSlot>();
            slot.gachaArt = s.AddComponent<engine::Image>();
            slot.silhouette = GameObject::Create("Silhouette", &s).AddComponent<engine::RawImage>();
            slot.name = GameObject::Create("Name", &s).AddComponent<engine::Text>();
            slot.newGacha = GameObject::Create("New", &s).AddComponent<engine::ParticleSystem>();
            book.gachaSlots.emplace_back(&slot);
        }
        GameObject& r = GameObject::Create("Roll", &root);
        GachaponRoll& roll = *r.AddComponent<GachaponRoll>();
        roll.group = r.AddComponent<engine::CanvasGroup>();
        // The view starts out transparent with nothing loaded, so a test can tell a capsule that
        // was loaded from the initial state.
        roll.group->alpha = 0.f;
        roll.gachaAnim = r.AddComponent<engine::Animator>();
        for (const char* trigger : {"start", "wriggle", "open", "display"})
            roll.gachaAnim->parameters.push_back({trigger, engine::Animator::ParameterType::Trigger});
        GameObject& art = GameObject::Create("Capsule", &r);
        art.AddComponent<engine::Image>();
        roll.gachaArt = art.AddComponent<engine::Button>();
        roll.confettiParticles = GameObject::Create("Confetti", &r).AddComponent<engine::ParticleSystem>();
        GameObject& carrot = GameObject::Create("GetCarrot", &r);
        // Starts hidden so that finding it active later shows that Dismiss() granted the reward.
        carrot.SetActive(false);
        roll.getcarrot = carrot;
        roll.descGroup = GameObject::Create("Desc", &r).AddComponent<engine::CanvasGroup>();
        roll.gTitle = GameObject::Create("Title", &r).AddComponent<engine::Text>();
        roll.gDesc = GameObject::Create("Text", &r).AddComponent<engine::Text>();
        book.roll = &roll;
        return book;
    }

    /// A machine whose balls are given: names and local heights, none made at start.
    GachaMachine& MakeMachine(const std::vector<std::pair<std::string, float>>& balls) {
        engine::ConstructionScope scope;
        GameObject& go = GameObject::Create("Machine");
        GachaMachine& machine = *go.AddComponent<GachaMachine>();
        // With no balls of the machine's own, createdBalls holds just the ones listed by the test,
        // and their count can be checked exactly.
        machine.maxBalls = 0;
        for (const auto& [name, y] : balls) {
            GameObject& ball = GameObject::Create(name, &go);
            // The local height decides which ball is used, and the order of the list settles ties,
            // so both are part of a test's input.
            ball.transform().SetLocalPosition({0.f, y, 0.f});
            machine.createdBalls.emplace_back(&ball);
        }
        return machine;
    }

    // Returns a reference into the catalogue, not a copy, because GetGachaNum() finds an entry by
    // its identity; a copy with equal fields has no number. The index is not checked here.
    const GachaItem& Item(int number) const { return catalogue_->gachaItems[static_cast<std::size_t>(number)]; }
    // A refused draw returns null, which becomes -1 here and so can't be mistaken for entry 0. An
    // entry outside the catalogue makes GetGachaNum() throw.
    int Number(const GachaItem* item) const { return item ? item->GetGachaNum(*catalogue_) : -1; }
    static bool BadgeShown(const GachaponManager& book) { return book.gachaNotification->activeSelf(); }
    static void Collect(std::initializer_list<int> numbers) {
        for (int n : numbers)
            SaveManager::SaveGacha(n);
    }
    /// Frames of 1/60 s with the page's per-frame step.
    static void Frames(GachaponManager& book, int n) {
        for (int i = 0; i < n; ++i) {
            // The engine's tick doesn't stand in for the page's own step, so UIUpdate() is called
            // after it. Sixty frames make one second.
            engine::Engine::Tick(1.f / 60.f);
            book.UIUpdate();
        }
    }

    // Owned by the fixture because the book is given just a raw pointer to it, so it has to stay
    // alive while the book is in use.
    std::unique_ptr<NibuGachaItemData> catalogue_;
};

// ---- the draw ----

TEST_F(GachaTest, ThePoolTakesTheRarityTheSavesLocationAndTheEditionFlag) {
    // Numbers follow this order: 0 and 4 are ordinary village entries, 1 is the rare one, 2
    // belongs to the city and 3 is edition-only. The edition flag separates the pools both ways: 3
    // is missing from the ordinary pool, and the edition pool holds nothing else.
    GachaponManager& book = MakeBook({Entry("village normal", Rarity::NORMAL), Entry("village rare", Rarity::RARE),
                                      Entry("city normal", Rarity::NORMAL, Location::City),
                                      Entry("village edition", Rarity::NORMAL, Location::MushroomVillage, true),
                                      Entry("village normal 2", Rarity::NORMAL)});
    struct Case {
        Location at;
        Rarity rarity;
        bool chinaOnly;
        std::vector<int> pool;
    } cases[] = {{Location::MushroomVillage, Rarity::NORMAL, false, {0, 4}},
                 {Location::MushroomVillage, Rarity::RARE, false, {1}},
                 {Location::MushroomVillage, Rarity::NORMAL, true, {3}},
                 {Location::City, Rarity::NORMAL, false, {2}},
                 {Location::City, Rarity::RARE, false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(engine::EnumName(c.at)) + " " + std::string(engine::EnumName(c.rarity)) +
                     (c.chinaOnly ? " edition" : ""));
        // One book serves all the cases, so the pool has to read the location from the save at
        // each call and not keep it from setup.
        SaveManager::save.location = c.at;
        std::vector<int> pool;
        for (const GachaItem* item : book.Pool(c.rarity, c.chinaOnly))
            pool.push_back(Number(item));
        // Compares order as well as contents: the pool keeps catalogue order, which the index
        // drawn in the next test depends on.
        EXPECT_EQ(pool, c.pool);
        // The city has no rare entry, so that case checks the empty pool alone and skips the
        // draws.
        for (int seed = 0; seed < 40 && !c.pool.empty(); ++seed) {
            engine::Random::InitState(seed);
            const int got = Number(book.GetGachaItem(c.rarity, false, c.chinaOnly));
            EXPECT_NE(std::find(c.pool.begin(), c.pool.end(), got), c.pool.end()) << "seed " << seed << " drew " << got;
        }
    }
}

TEST_F(GachaTest, TheOneInTenDrawComesFirstAndMayGiveADuplicateWithoutTheBadge) {
    // Entry 0 is collected below, which leaves 1 and 2 as the uncollected entries.
    GachaponManager& book = MakeBook(Entries(3));
    Collect({0});
    int duplicates = 0, fresh = 0;
    for (int seed = 0; seed < 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The badge must be hidden before each draw, or one shown for an earlier seed would still
        // be visible when a duplicate comes.
        book.gachaNotification->SetActive(false);
        // The same generator replayed: the one-in-ten draw, then the index in the pool or in the
        // uncollected entries.
        engine::Random::InitState(seed);
        // Range() leaves out its upper bound, so this is true for one value in ten.
        const bool duplicate = engine::Random::Range(0, 10) == 0;
        // The one-in-ten branch picks from all three entries and may still hit an uncollected one:
        // an index of 2 gives entry 2 and shows the badge. The other branch picks index 0 or 1 of
        // the uncollected entries, which is entry 1 or 2.
        const int expected = duplicate ? engine::Random::Range(0, 3) : 1 + engine::Random::Range(0, 2);
        // Seeding again makes GetGachaItem() use the same two numbers. One more random call inside
        // it, or a swapped order, would change the result and fail this test.
        engine::Random::InitState(seed);
        const int got = Number(book.GetGachaItem(Rarity::NORMAL, false, false));
        EXPECT_EQ(got, expected);
        EXPECT_EQ(BadgeShown(book), got != 0) << "the badge shows only for an uncollected entry";
        (got == 0 ? duplicates : fresh)++;
    }
    // Entry 0 needs the one-in-ten branch and then one index of three, about 1 draw in 30, so 200
    // seeds should give around six or seven.
    EXPECT_GT(duplicates, 0);
    EXPECT_GT(fresh, duplicates);
}

TEST_F(GachaTest, AllOfThePoolCollectedGivesADuplicateAndNoBadge) {
    GachaponManager& book = MakeBook(Entries(3));
    Collect({0, 1, 2});
    // With nothing uncollected left, the draw must fall back to the whole pool whatever the first
    // random number says, hence the run over many seeds.
    for (int seed = 0; seed < 30; ++seed) {
        engine::Random::InitState(seed);
        const GachaItem* item = book.GetGachaItem(Rarity::NORMAL, false, false);
        ASSERT_NE(item, nullptr);
        EXPECT_FALSE(BadgeShown(book)) << "seed " << seed;
    }
    EXPECT_FALSE(book.notified);
}

TEST_F(GachaTest, AnEmptyPoolIsRefusedAndKeepsCarrotsTicketAndBall) {
    GachaponManager& book = MakeBook({Entry("village normal", Rarity::NORMAL)});
    // The rare ball is the lower one, 0.3 against 0.4, so Roll() asks for a RARE entry, which this
    // catalogue doesn't have.
    GachaMachine& machine = MakeMachine({{"RareBall", 0.3f}, {"GachaBall", 0.4f}});
    SaveManager::save.carrots = 300;
    SaveManager::AddInventoryItem(ItemNumbers::kSuperCapsuleTicket);
    engine::LogCapture log;
    machine.Roll(true);      // the rare ball decides: no rare entry here
    machine.RollChina(true); // no edition-only entry here
    // The draw has to be settled before anything is paid: carrots, ticket and both balls must be
    // unchanged after the two refused rolls.
    EXPECT_EQ(SaveManager::save.carrots, 300);
    EXPECT_TRUE(SaveManager::HasInventoryItem(ItemNumbers::kSuperCapsuleTicket));
    EXPECT_EQ(machine.createdBalls.size(), 2u);
    EXPECT_FALSE(book.roll->loaded);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no collectible to draw (RARE at MushroomVillage)"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "(NORMAL, edition-only at MushroomVillage)"));
    // The book itself reports an empty pool as null, which callers have to check before using the
    // result.
    EXPECT_EQ(book.GetGachaItem(Rarity::RARE, false, false), nullptr);
}

TEST_F(GachaTest, TicketDrawsTakeTheTicketAndTheLowestBall) {
    // Entry 0 is never the expected result: it is there so that a draw which ignored the ball or
    // the edition flag could return it.
    GachaponManager& book = MakeBook({Entry("normal", Rarity::NORMAL), Entry("rare", Rarity::RARE),
                                      Entry("edition", Rarity::NORMAL, Location::MushroomVillage, true)});
    struct Case {
        const char* what;
        bool chinaOnly;
        int ticket;
        int drawn;
    } cases[] = {{"an edition-only draw is NORMAL under a rare lowest ball", true, ItemNumbers::kSuperCapsuleTicket, 2},
                 {"a ticket draw under a rare lowest ball is rare", false, ItemNumbers::kCapsuleTicket, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Two balls tie at 0.38 and the rare one comes first, so it is the one used up. Had the
        // later ball been taken, the rare one would remain as the lowest and the name check at the
        // end would fail.
        GachaMachine& machine = MakeMachine({{"GachaBall", 0.41f}, {"RareBall", 0.38f}, {"GachaBall", 0.38f}});
        SaveManager::AddInventoryItem(c.ticket);
        machine.RollChina(c.chinaOnly);
        EXPECT_FALSE(SaveManager::HasInventoryItem(c.ticket));
        // The number tells which rule applied: 2 is the edition-only entry despite the rare ball,
        // and 1 is the rare entry the ball calls for.
        EXPECT_EQ(book.roll->loadedNumber(), c.drawn);
        engine::Engine::Tick(0.f); // destruction is deferred to the frame's end
        ASSERT_EQ(machine.createdBalls.size(), 2u);
        EXPECT_EQ(machine.LowestBall()->name(), "GachaBall") << "the first of the equal lowest balls was used";
    }
}

// ---- the capsule ----

TEST_F(GachaTest, TheCapsuleOpensOnTheThirdTapAndIsRecordedOnlyThen) {
    GachaponManager& book = MakeBook(Entries(2));
    GachaponRoll& roll = *book.roll;
    roll.LoadGachaItem(Item(1));
    roll.Wriggle();
    roll.Wriggle();
    // Two taps bring the counter to 0 with the capsule still shut; it takes one more tap at 0 to
    // open it and write the save.
    EXPECT_EQ(roll.wriggles, 0);
    EXPECT_FALSE(roll.opened);
    EXPECT_FALSE(SaveManager::HasGacha(1));
    roll.Wriggle();
    EXPECT_TRUE(roll.opened);
    EXPECT_TRUE(SaveManager::HasGacha(1));

    // Closing the page before opening loses the capsule.
    book.Open();
    roll.LoadGachaItem(Item(0));
    roll.Wriggle();
    book.Close();
    EXPECT_FALSE(roll.loaded);
    EXPECT_FALSE(SaveManager::HasGacha(0));
    // Two seconds are enough for the fade, and the check allows a small remainder instead of
    // asking for exactly 0.
    Frames(book, 120);
    EXPECT_LT(roll.group->alpha, 0.1f) << "a closed view fades out and stops blocking the world";
}

TEST_F(GachaTest, ConfettiComesOneSecondAfterOpeningANewCapsuleOnly) {
    GachaponManager& book = MakeBook({Entry("normal", Rarity::NORMAL), Entry("rare", Rarity::RARE)});
    struct Case {
        const char* what;
        int number;
        bool collectedBefore;
        int confetti;
    } cases[] = {{"a new rare one", 1, false, GachaponRoll::kRareConfetti},
                 {"a new normal one", 0, false, GachaponRoll::kNormalConfetti},
                 {"a duplicate", 0, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opening a capsule records it in the save, so the record is cleared to keep one case from
        // turning a later one into a duplicate.
        SaveManager::save.gachaCollected.reset();
        if (c.collectedBefore) Collect({c.number});
        GachaponRoll& roll = *book.roll;
        // The particle total keeps growing across the cases, so each case compares against its own
        // starting value.
        const long long before = roll.confettiParticles->emittedTotal();
        roll.LoadGachaItem(Item(c.number));
        for (int tap = 0; tap < 3; ++tap)
            roll.Wriggle();
        // 55 frames are about 0.92 s and the next 10 make about 1.08 s, so the two checks bracket
        // the one-second delay without depending on the exact frame.
        Frames(book, 55);
        EXPECT_EQ(roll.confettiParticles->emittedTotal(), before) << "nothing before a second";
        Frames(book, 10);
        EXPECT_EQ(roll.confettiParticles->emittedTotal() - before, c.confetti);
        // This reaches about 2.1 s after opening, long enough to catch a burst that repeated every
        // second.
        Frames(book, 60);
        EXPECT_EQ(roll.confettiParticles->emittedTotal() - before, c.confetti) << "once";
        EXPECT_GT(roll.descGroup->alpha, 0.f);
        EXPECT_TRUE(roll.descGroup->interactable);
        roll.Close();
    }
}

TEST_F(GachaTest, TheFirstDismissalOfAnEditionOnlyCapsuleShowsTheCarrotRewardOncePerName) {
    GachaponManager& book = MakeBook({Entry("Jade Toy", Rarity::NORMAL, Location::MushroomVillage, true)});
    GachaponRoll& roll = *book.roll;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Hidden by hand because the first round leaves it active, which would otherwise look like
        // a second reward.
        roll.getcarrot->SetActive(false);
        roll.LoadGachaItem(Item(0));
        for (int tap = 0; tap < 3; ++tap)
            roll.Wriggle();
        roll.Dismiss();
        EXPECT_EQ(roll.getcarrot->activeSelf(), round == 0);
        // The entry's English name is the key that remembers the reward. It is set in the first
        // round and still there in the second, which is why the carrot stays hidden then.
        EXPECT_EQ(engine::Prefs::GetString("Jade Toy"), "1");
        EXPECT_FALSE(roll.loaded);
    }
}

// ---- the book ----

TEST_F(GachaTest, TwentySevenSlotsServeBooksOfAnySizeAtEveryPage) {
    struct Case {
        int entries;
        int page;
        std::vector<int> current, previous, next; // orders shown; -1 a hidden slot
    };
    // Gives the nine orders of one page starting at `from`, with -1 for places at or beyond `to`.
    // For example, span(9, 10) is 9 followed by eight hidden slots, while span(0, 10) is 0 to 8.
    const auto span = [](int from, int to) {
        std::vector<int> v;
        for (int i = from; i < from + 9; ++i)
            v.push_back(i < to ? i : -1);
        return v;
    };
    // The parentheses matter: they make nine elements of -1, where braces would make a list of
    // two, 9 and -1.
    const std::vector<int> none(9, -1);
    const Case cases[] = {
        {9, 0, span(0, 9), none, none},
        {10, 0, span(0, 10), none, span(9, 10)},
        {10, 1, span(9, 10), span(0, 10), none},
        {27, 0, span(0, 27), none, span(9, 27)},
        {27, 1, span(9, 27), span(0, 27), span(18, 27)},
        {27, 2, span(18, 27), span(9, 27), none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, page " + std::to_string(c.page));
        // Several books are built within this one test, so each case repeats the data loading and
        // the fresh save that SetUp() does once per test.
        Restore();
        engine::Resources::LoadDataAssets(nullptr);
        SaveManager::save = GameManager::Save{};
        Collect({0});
        GachaponManager& book = MakeBook(Entries(c.entries));
        book.Open();
        // Division rounded up: 9 entries give 17 / 9 = 1 page, 10 give 18 / 9 = 2 and 27 give 35 /
        // 9 = 3.
        ASSERT_EQ(book.pages.size(), static_cast<std::size_t>((c.entries + 8) / 9));
        for (int p = 0; p < c.page; ++p)
            book.pagesView->NextPage();
        // Turning the page moves the view; this call then hands the slots out again around the new
        // current page.
        book.MoveImages();
        const auto shown = [&](int band) {
            std::vector<int> orders;
            for (int i = band * 9; i < band * 9 + 9; ++i) {
                const GachaSlot& slot = *book.gachaSlots[static_cast<std::size_t>(i)];
                // Activity is checked first, so whatever order a hidden slot still holds doesn't
                // count as shown.
                orders.push_back(slot.gameObject().activeSelf() ? slot.loadedNumber() : -1);
            }
            return orders;
        };
        EXPECT_EQ(shown(0), c.current);
        EXPECT_EQ(shown(1), c.previous);
        EXPECT_EQ(shown(2), c.next);
        // The slot on page p's shelf row r at place x.
        const GachaSlot& first = *book.gachaSlots[0];
        // The slots are moved between pages, not made per page, so slot 0 must now hang under the
        // current page's first shelf.
        EXPECT_EQ(first.transform().parent(), book.pages[static_cast<std::size_t>(c.page)]->shelves[0].Get());
        // On page 0 this slot shows entry 0, the collected one. On later pages it shows entry 9 or
        // 18, which are not collected and so appear as silhouettes.
        EXPECT_EQ(book.gachaSlots[0]->ShowsSilhouette(), c.page != 0) << "entry 0 is collected";
        EXPECT_LE(book.SheetsHeld(), GachaponManager::kCachedSheets);
    }
}

TEST_F(GachaTest, ABookOfNineHidesTheSecondPagesSlotsAtSetup) {
    GachaponManager& book = MakeBook(Entries(9));
    // No page is turned and MoveImages() isn't called here, so opening alone must hide slots 9 to
    // 26.
    book.Open();
    for (int i = 0; i < GachaponManager::kSlotCount; ++i)
        EXPECT_EQ(book.gachaSlots[static_cast<std::size_t>(i)]->gameObject().activeSelf(), i < 9) << "slot " << i;
}

TEST_F(GachaTest, ACollectedSlotOpensItsItemInTheViewAndASilhouetteDoesNot) {
    GachaponManager& book = MakeBook(Entries(2));
    Collect({1});
    book.Open();
    // The silhouette is tried first, while nothing is loaded, so a wrongly opened view can't be
    // hidden by the valid one.
    book.gachaSlots[0]->Display();
    EXPECT_FALSE(book.roll->loaded);
    book.gachaSlots[1]->Display();
    EXPECT_TRUE(book.roll->loaded);
    EXPECT_EQ(book.roll->loadedNumber(), 1);
    // An item opened from the book is already collected, so there is no capsule to tap, and its
    // description is fully visible at once instead of after opening.
    EXPECT_FALSE(book.roll->gachaArt->interactable);
    EXPECT_EQ(book.roll->descGroup->alpha, 1.f);
}

// ---- sheets ----

TEST_F(GachaTest, ASpriteMissingFromItsSheetReloadsOnceAndGivesNoPicture) {
    GachaponManager& book = MakeBook(Entries(1));
    // Gives the ring its three empty places directly, since the page is never opened in this test.
    book.loadedAtlas.assign(3, {});
    engine::LogCapture log;
    EXPECT_EQ(book.GetSprite({"Village", "acorn"}), "Gachapon/Village/acorn");
    // loadIndex advances with each load, so it serves here as a count of how often a sheet was
    // loaded.
    EXPECT_EQ(book.loadIndex, 1);
    EXPECT_EQ(book.GetSprite({"Village", "nosuchsprite"}), "");
    // The sheet was already held, so the missing sprite causes one fresh load, from 1 to 2, before
    // the empty result is returned.
    EXPECT_EQ(book.loadIndex, 2) << "one reload, not a loop";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the sheet 'Gachapon/Village' has no sprite 'nosuchsprite'"));
    EXPECT_EQ(book.GetSprite({"NoSheet", "x"}), "");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the sprite sheet 'Gachapon/NoSheet' is missing"));
}

TEST_F(GachaTest, TheSheetRingHoldsThreeAndReplacesTheOldest) {
    GachaponManager& book = MakeBook(Entries(1));
    // The first three sheets fill places 0 to 2; the fourth wraps round to place 0 and pushes out
    // "Village".
    for (const char* sheet : {"Village", "City", "Yukiyama", "China"})
        book.LoadAtlas(sheet);
    ASSERT_EQ(book.loadedAtlas.size(), 3u);
    EXPECT_EQ(book.loadedAtlas[0].atlas, "China");
    EXPECT_EQ(book.loadedAtlas[1].atlas, "City");
    EXPECT_EQ(book.loadedAtlas[2].atlas, "Yukiyama");
    EXPECT_EQ(book.GetSprite({"Village", "acorn"}), "Gachapon/Village/acorn");
    // "Village" has to be loaded again and takes place 1, because "City" is now the oldest sheet
    // held.
    EXPECT_EQ(book.loadedAtlas[1].atlas, "Village");
}

TEST_F(GachaTest, AnEntryOutsideTheCatalogueHasNoNumber) {
    MakeBook(Entries(2));
    // The copy has the same fields as entry 0 but lies outside the catalogue, so it must be
    // rejected and not matched by its contents.
    const GachaItem copy = Item(0);
    EXPECT_EQ(Number(&Item(1)), 1);
    // A hand-written try block lets the test check the message as well as the exception type; the
    // line after the call fails the test if nothing is thrown.
    try {
        (void)copy.GetGachaNum(*catalogue_);
        ADD_FAILURE() << "expected the exception";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Gacha not in array.");
    }
}

} // namespace
