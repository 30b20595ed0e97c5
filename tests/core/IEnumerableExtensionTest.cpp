/*
 * Exercises the list, text, colour, vector and tag-search helpers of IEnumerableExtension. Most
 * tests are a table of inputs and expected results run in one loop, with a trace that names the
 * failing case. The shuffle tests also depend on random state, so they seed a generator right
 * before each use, including the one shared by the whole process. The tag searches run on a small
 * object tree that a fixture builds anew for each test.
 */
#include "core/IEnumerableExtension.h"

#include "core/TamrinTools.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Reflect.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using engine::List;
using engine::LogCapture;
using engine::LogLevel;
using engine::ShuffleRandom;
using engine::Vector2;

// Each value equals its starting index, so a reordered result shows directly where every element
// came from. Iota(5) is {0, 1, 2, 3, 4}.
std::vector<int> Iota(int n) {
    std::vector<int> v;
    for (int i = 0; i < n; ++i)
        v.push_back(i);
    return v;
}

// Covers the three ways a list is handed over: an optional, a pointer and a plain reference. A
// missing list and a list without elements give the same answer, so callers need only this one
// check before taking the first element.
TEST(IEnumerableExtensionTest, IsSafeNeedsAListWithAnElement) {
    const std::optional<List<int>> absent;
    const std::optional<List<int>> empty = List<int>{};
    const std::optional<List<int>> one = List<int>{7};
    const std::vector<int> vec = {1};
    const std::vector<int> none;
    const std::vector<int>* null = nullptr;

    EXPECT_FALSE(IEnumerableExtension::IsSafe(absent));
    EXPECT_FALSE(IEnumerableExtension::IsSafe(empty));
    EXPECT_TRUE(IEnumerableExtension::IsSafe(one));
    EXPECT_FALSE(IEnumerableExtension::IsSafe(null));
    EXPECT_FALSE(IEnumerableExtension::IsSafe(&none));
    EXPECT_TRUE(IEnumerableExtension::IsSafe(&vec));
    EXPECT_FALSE(IEnumerableExtension::IsSafe(none));
    EXPECT_TRUE(IEnumerableExtension::IsSafe(vec));
}

// The expected orders come from the runtime's System.Random with the usual in-place shuffle
// (n-- ; k = Next(n + 1) ; swap k and n), run under Mono.
TEST(IEnumerableExtensionTest, ShuffleMatchesTheRuntimeDrawForDraw) {
    struct Case {
        int seed;
        std::vector<int> expected;
    } cases[] = {
        {42, {9, 0, 4, 2, 5, 7, 3, 8, 1, 6}},
        {2026, {4, 9, 3, 8, 0, 5, 6, 7, 2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        std::vector<int> v = Iota(10);
        // A new generator for each case keeps the draws dependent on the seed alone, not on the
        // cases run before it.
        ShuffleRandom rng(c.seed);
        IEnumerableExtension::Shuffle(v, rng);
        EXPECT_EQ(v, c.expected);

        // The default generator is the process's shared one, which tests can seed.
        List<int> list(Iota(10));
        // Seeding has to come directly before the shuffle. Any other draw from the shared
        // generator in between would move the sequence on and change the order.
        ShuffleRandom::SetShared(c.seed);
        IEnumerableExtension::Shuffle(list);
        EXPECT_EQ(static_cast<const std::vector<int>&>(list), c.expected);
    }
}

TEST(IEnumerableExtensionTest, ShuffleOfOneDrawsNothingAndOfTwoSwapsHalfTheTime) {
    ShuffleRandom used(7);
    // A twin with the same seed acts as the reference. If shuffling one element took a draw, the
    // first generator would be a step ahead and the next values would no longer agree.
    ShuffleRandom untouched(7);
    std::vector<std::string> one = {"only"};
    IEnumerableExtension::Shuffle(one, used);
    EXPECT_EQ(one, std::vector<std::string>{"only"});
    EXPECT_EQ(used.Next(), untouched.Next());

    std::vector<int> empty;
    // An empty list has no last index to start from, so this guards the lower bound of the loop.
    IEnumerableExtension::Shuffle(empty, used);
    EXPECT_TRUE(empty.empty());

    int swapped = 0;
    constexpr int kRuns = 2000;
    // The seeds are the fixed range 0 to 1999, so the count of swaps is the same on every run and
    // the tolerance below cannot fail by chance.
    for (int seed = 0; seed < kRuns; ++seed) {
        ShuffleRandom rng(seed);
        std::vector<int> two = {1, 2};
        IEnumerableExtension::Shuffle(two, rng);
        if (two[0] == 2) ++swapped;
        // The sum shows that both elements survived: a lost swap would leave {1, 1} or {2, 2},
        // with sums 2 and 4.
        ASSERT_EQ(two[0] + two[1], 3);
    }
    // 1/2 with a binomial spread of about 22 runs either way.
    EXPECT_NEAR(swapped, kRuns / 2, 100);
}

TEST(IEnumerableExtensionTest, SafeYieldsNothingForAnAbsentList) {
    const std::optional<List<int>> absent;
    const std::optional<List<int>> some = List<int>{3, 1, 2};
    EXPECT_TRUE(IEnumerableExtension::Safe(absent).empty());
    // Held in a variable so that begin and end come from the same view.
    const auto view = IEnumerableExtension::Safe(some);
    EXPECT_EQ(std::vector<int>(view.begin(), view.end()), (std::vector<int>{3, 1, 2}));
    const std::vector<int>* null = nullptr;
    EXPECT_TRUE(IEnumerableExtension::Safe(null).empty());
}

// The element is taken out and put back at the target index, and those in between close the gap:
// moving 1 to 3 in {0, 1, 2, 3, 4} slides 2 and 3 left and gives {0, 2, 3, 1, 4}. If either index
// is negative or equals the size, the list stays as it was.
TEST(IEnumerableExtensionTest, MoveShiftsTheElementsBetween) {
    struct Case {
        int from, to;
        std::vector<int> expected;
    } cases[] = {
        {1, 3, {0, 2, 3, 1, 4}},  {3, 1, {0, 3, 1, 2, 4}}, {0, 4, {1, 2, 3, 4, 0}},
        {4, 0, {4, 0, 1, 2, 3}},  {2, 2, {0, 1, 2, 3, 4}}, {-1, 2, {0, 1, 2, 3, 4}},
        {2, -1, {0, 1, 2, 3, 4}}, {5, 0, {0, 1, 2, 3, 4}}, {0, 5, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        List<int> list(Iota(5));
        List<int>& result = IEnumerableExtension::Move(list, c.from, c.to);
        // The same list comes back by reference, not a copy, so calls can be chained.
        EXPECT_EQ(&result, &list);
        EXPECT_EQ(static_cast<const std::vector<int>&>(list), c.expected);
    }
}

TEST(IEnumerableExtensionTest, SplitByCutsChunksOfCodeUnits) {
    EXPECT_EQ(IEnumerableExtension::SplitBy("abcde", 2), (std::vector<std::string>{"ab", "cd", "e"}));
    EXPECT_EQ(IEnumerableExtension::SplitBy("abcde", 5), (std::vector<std::string>{"abcde"}));
    // Two-byte letters are one unit each; a rabbit emoji is two and is never cut in half.
    const std::string rabbit = "\xF0\x9F\x90\xB0";
    // Each letter takes two bytes in UTF-8 but one UTF-16 unit, so a chunk of 2 holds four bytes.
    // Counting bytes would give three chunks here instead of two.
    EXPECT_EQ(IEnumerableExtension::SplitBy("\xC3\xA9\xC3\xA9\xC3\xA9", 2),
              (std::vector<std::string>{"\xC3\xA9\xC3\xA9", "\xC3\xA9"}));
    // The letter is unit 1 and the emoji units 2 and 3, so a cut after 2 would fall inside it. The
    // chunk grows to 3 units instead, and "bc" starts the next one.
    EXPECT_EQ(IEnumerableExtension::SplitBy("a" + rabbit + "bc", 2), (std::vector<std::string>{"a" + rabbit, "bc"}));

    EXPECT_THROW(IEnumerableExtension::SplitBy("", 2), std::invalid_argument);
    EXPECT_THROW(IEnumerableExtension::SplitBy("abc", 0), std::invalid_argument);
    EXPECT_THROW(IEnumerableExtension::SplitBy("abc", -3), std::invalid_argument);
}

TEST(IEnumerableExtensionTest, TextTests) {
    struct Case {
        const char* text;
        bool vowel, empty;
    } cases[] = {
        {"Apple", true, false}, {"egg", true, false},           {"Umbrella", true, false}, {"Yak", false, false},
        {"", false, true},      {" apple", false, true},        {"apple ", true, false},   {"\nOtter", false, true},
        {"\r\n", false, true},  {"\xC3\x89tude", false, false},
    };
    // Both helpers turn on the first character. Leading white space makes a text count as empty
    // even when letters follow, while trailing white space does not matter. Vowels match in either
    // case, but an accented capital E is not one of them.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(IEnumerableExtension::StartsWithVowel(c.text), c.vowel);
        EXPECT_EQ(IEnumerableExtension::IsEmpty(c.text), c.empty);
    }
    EXPECT_TRUE(IEnumerableExtension::IsEmpty(std::optional<std::string>{}));
    EXPECT_FALSE(IEnumerableExtension::IsEmpty(std::optional<std::string>{"x"}));
}

TEST(IEnumerableExtensionTest, ColourAlphaSetters) {
    // The starting alpha differs from all three results, so a setter that did nothing would fail.
    const engine::Color c{0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(IEnumerableExtension::Clear(c), (engine::Color{0.2f, 0.4f, 0.6f, 0.f}));
    EXPECT_EQ(IEnumerableExtension::Full(c), (engine::Color{0.2f, 0.4f, 0.6f, 1.f}));
    EXPECT_EQ(IEnumerableExtension::Percent(c, 0.3f), (engine::Color{0.2f, 0.4f, 0.6f, 0.3f}));
}

TEST(IEnumerableExtensionTest, ClosestVectorTakesTheEarliestOnTies) {
    const std::vector<Vector2> points = {{5, 0}, {0, 2}, {-2, 0}, {0, -2}};
    // Three points lie at distance 2 from the origin, and the one listed first wins. A comparison
    // that also accepted equal distances would return the last.
    EXPECT_EQ(IEnumerableExtension::ClosestVector({0, 0}, points), Vector2(0, 2));
    EXPECT_EQ(IEnumerableExtension::ClosestVector({4, 1}, points), Vector2(5, 0));
    LogCapture log;
    // With no points to choose from, the position asked about comes back unchanged and one error
    // is logged.
    EXPECT_EQ(IEnumerableExtension::ClosestVector({1, 1}, {}), Vector2(1, 1));
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// B1 is the telling node: it is inactive and sits below an untagged parent, so finding it proves
// that a search neither skips inactive objects nor stops at a parent that does not match.
class TagSearchTest : public enginetest::EngineFixture {
  protected:
    // Root* ─┬─ A* ── A1*
    //        ├─ B ─┬─ B1* (inactive)
    //        │     └─ B2
    //        └─ C*            (* tagged "Fish")
    void SetUp() override {
        // The base set-up runs before any object is made, and parents are made before children
        // because each call needs the parent's pointer.
        EngineFixture::SetUp();
        root = &Tagged("Root", nullptr, true);
        a = &Tagged("A", root, true);
        a1 = &Tagged("A1", a, true);
        b = &Tagged("B", root, false);
        b1 = &Tagged("B1", b, true);
        b1->SetActive(false);
        b2 = &Tagged("B2", b, false);
        c = &Tagged("C", root, true);
    }
    static GameObject& Tagged(const std::string& name, GameObject* parent, bool fish) {
        GameObject& go = Make(name, parent);
        if (fish) go.tag = "Fish";
        return go;
    }
    GameObject *root = nullptr, *a = nullptr, *a1 = nullptr, *b = nullptr, *b1 = nullptr, *b2 = nullptr, *c = nullptr;
};

TEST_F(TagSearchTest, FindObjectsWithTagWalksDescendantsDepthFirst) {
    // The starting object is left out although it is tagged. Going level by level would put C
    // before A1.
    EXPECT_EQ(IEnumerableExtension::FindObjectsWithTag(*root, "Fish"), (std::vector<GameObject*>{a, a1, b1, c}));
    EXPECT_EQ(IEnumerableExtension::FindObjectsWithTag(*b, "Fish"), (std::vector<GameObject*>{b1}));
    EXPECT_TRUE(IEnumerableExtension::FindObjectsWithTag(*root, "Bird").empty());
}

TEST_F(TagSearchTest, FindObjectWithTagPrefersTheParentThenGoesDepthFirst) {
    EXPECT_EQ(IEnumerableExtension::FindObjectWithTag(*root, "Fish"), root);
    EXPECT_EQ(IEnumerableExtension::FindObjectWithTag(*b, "Fish"), b1);
    // B2 is untagged and has no children, so the search ends with null.
    EXPECT_EQ(IEnumerableExtension::FindObjectWithTag(*b2, "Fish"), nullptr);

    // A match deep in the first child comes before a tagged later sibling.
    root->tag = "Untagged";
    a->tag = "Untagged";
    EXPECT_EQ(IEnumerableExtension::FindObjectWithTag(*root, "Fish"), a1);
}

} // namespace
