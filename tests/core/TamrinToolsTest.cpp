/*
 * Pins the results of the TamrinTools helpers for text, dates, files, random picks, easing,
 * vectors and textures. Many tests push a table of inputs through a helper, with a SCOPED_TRACE
 * naming the failing row. Tests that draw random numbers or touch the disk run on fixtures derived
 * from GameFixture, which supplies their folders. Where a helper is meant to fail, the test checks
 * both the value it returns and what it logged, so the LogCapture must exist before the failing
 * call.
 */
#include "core/TamrinTools.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Png.h"
#include "platform/Random.h"
#include "platform/Texture.h"
#include "support/GameFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

namespace {

using engine::LogCapture;
using engine::LogLevel;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

// It is four bytes in UTF-8, two UTF-16 units and one code point, so a helper that counts in the
// wrong unit gives a visibly different result.
const std::string kRabbit = "\xF0\x9F\x90\xB0"; // U+1F430: two UTF-16 code units

// Both variants lower ASCII capitals and drop spaces and line ends; they differ only in whether
// dots survive, so "  A.B.C  " gives "abc" or "a.b.c".
TEST(TamrinToolsTest, SlugKeyKeepsLowerCaseLettersOnly) {
    struct Case {
        std::string in, slug, keepDots;
    } cases[] = {
        {"Golden Carrot.\n", "goldencarrot", "goldencarrot."},
        {"Mr. Bun\r\n", "mrbun", "mr.bun"},
        {"  A.B.C  ", "abc", "a.b.c"},
        {"", "", ""},
        // Only ASCII letters change case; the accented capital keeps its bytes.
        {"\xC3\x89"
         "CLAIR Cake",
         "\xC3\x89"
         "claircake",
         "\xC3\x89"
         "claircake"},
        {"Fish\tTank", "fish\ttank", "fish\ttank"}, // a tab is not removed
    };
    for (const Case& c : cases) {
        // PrintToString escapes line ends and tabs, which would otherwise break up the trace
        // message.
        SCOPED_TRACE(testing::PrintToString(c.in));
        EXPECT_EQ(TamrinTools::SlugKey(c.in), c.slug);
        EXPECT_EQ(TamrinTools::SlugKeyKeepDots(c.in), c.keepDots);
    }
}

TEST(TamrinToolsTest, CapitaliseUpperCasesTheFirstAndOptionallyLowersTheRest) {
    struct Case {
        std::string in;
        bool lowerRest;
        std::string out;
    } cases[] = {
        {"sALMON", false, "SALMON"},
        {"sALMON", true, "Salmon"},
        {"Deep FOREST", true, "Deep forest"},
        {"x", true, "X"},
        {"", true, ""},
        {"1st PLACE", true, "1st place"},
        {"\xC3\xA9LAN", true, "\xC3\xA9lan"}, // a non-ASCII first letter is left as it is
    };
    // Without lowerRest only the first letter may change; with it, lowering still happens when the
    // first letter could not be raised.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in + (c.lowerRest ? " (lower rest)" : ""));
        EXPECT_EQ(TamrinTools::Capitalise(c.in, c.lowerRest), c.out);
    }
}

TEST(TamrinToolsTest, GetURIPathAddsTheSchemeOnce) {
    // The third slash is the path's own leading one, which is why the relative "a.png" below ends
    // up with two.
    EXPECT_EQ(TamrinTools::GetURIPath("/data/icons/carrot.png"), "file:///data/icons/carrot.png");
    EXPECT_EQ(TamrinTools::GetURIPath("file:///data/icons/carrot.png"), "file:///data/icons/carrot.png");
    EXPECT_EQ(TamrinTools::GetURIPath(TamrinTools::GetURIPath("a.png")), "file://a.png");
    EXPECT_EQ(TamrinTools::GetURIPath(""), "file://");
}

// The expected ages fit the whole days since 7 January 1970, taken modulo 29.53, plus one. For
// example, 5 February is 29 days on and gives 30, 6 February leaves 0.47 and gives 1, and 31
// December 1969 is 7 days before, so -7 + 1 = -6.
TEST(TamrinToolsTest, MoonPhaseCountsDaysIntoTheSynodicMonth) {
    struct Case {
        int year, month, day, age;
    } cases[] = {
        {1970, 1, 7, 1},    // the reference new moon
        {1970, 2, 5, 30},   // 29 days later
        {1970, 2, 6, 1},    // 30 days is past one synodic month (29.53 days): it starts again
        {1970, 3, 8, 1},    // two months on
        {2000, 1, 6, 1},    // a new moon
        {2000, 1, 21, 16},  // the full moon of the eclipse night
        {1969, 12, 31, -6}, // before the reference the remainder goes negative
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
        EXPECT_EQ(TamrinTools::MoonPhase(c.year, c.month, c.day), c.age);
    }
    LogCapture log;
    // A day that is not in the calendar gives 0 and an error that quotes the date without zero
    // padding.
    EXPECT_EQ(TamrinTools::MoonPhase(2026, 2, 30), 0);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "2026-2-30"));
}

// The text is split at "_" and rebuilt as first piece, "_", last piece plus one. If the last piece
// does not parse as a 32-bit integer, the text comes back unchanged.
TEST(TamrinToolsTest, AddNumberToStringIncrementsANumericLastPiece) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"Photo_7", "Photo_8"},
        {"Photo_a_7", "Photo_8"}, // the middle piece is dropped
        {"Photo", "Photo"},
        {"Photo_x", "Photo_x"},
        {"Photo_", "Photo_"},
        {"Photo_-1", "Photo_0"},
        {"Photo_+4", "Photo_5"},
        {"Photo_ 9 ", "Photo_10"},                 // white space around the number is allowed
        {"7", "7_8"},                              // without "_" the whole text is the last piece and the first
        {"Photo_2147483648", "Photo_2147483648"},  // not an Int32
        {"Photo_2147483647", "Photo_-2147483648"}, // 32-bit wrap
        {"Photo_1.5", "Photo_1.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // The second argument, 99, turns up in none of the expected results: the new number comes
        // from the text alone.
        EXPECT_EQ(TamrinTools::AddNumberToString(c.in, 99), c.out);
    }
}

TEST(TamrinToolsTest, StripFunctions) {
    // The dollar sign stays because Unicode classes it as a symbol, not punctuation. The two
    // spaces at the end are those on either side of the removed dash.
    EXPECT_EQ(TamrinTools::StripPunctuation("Hello, world! $5 (ok) \xE2\x80\x94 \xC2\xBF"), "Hello world $5 ok  ");
    // The no-break space and the ideographic space count as white space too. The literal is split
    // before "e" because a hex escape swallows every hex digit that follows it.
    EXPECT_EQ(TamrinTools::StripWhitespace("a b\tc\n d\xC2\xA0"
                                           "e\xE3\x80\x80"),
              "abcde");
    EXPECT_EQ(TamrinTools::StripCharacter("banana", U'a'), "bnn");
    // The character to remove is a whole code point, so all four bytes of the rabbit must go
    // together.
    EXPECT_EQ(TamrinTools::StripCharacter("a" + kRabbit + "b" + kRabbit, U'\U0001F430'), "ab");
    // The second argument is a set of characters, not a substring: each a, n and space goes,
    // wherever it stands.
    EXPECT_EQ(TamrinTools::StripCharacters("banana split", "an "), "bsplit");
    EXPECT_EQ(TamrinTools::StripCharacters("a\xFF"
                                           "b",
                                           "b"),
              "a\xFF"); // a malformed byte is kept

    // The count is in UTF-16 units. A count past the start empties the text, and zero or a
    // negative count leaves it alone.
    struct Case {
        std::string in;
        int n;
        std::string out;
    } back[] = {
        {"carrots", 1, "carrot"}, {"ab", 2, ""},    {"ab", 5, ""},
        {"ab", 0, "ab"},          {"ab", -1, "ab"}, {"a\xC3\xA9", 1, "a"}, // one unit, two bytes
        {"a" + kRabbit, 2, "a"},                                           // the pair is two units
        {"a" + kRabbit, 1, "a"},                                           // half a pair goes whole
    };
    for (const Case& c : back) {
        SCOPED_TRACE(testing::PrintToString(c.in) + " less " + std::to_string(c.n));
        EXPECT_EQ(TamrinTools::StripBack(c.in, c.n), c.out);
    }
}

TEST(TamrinToolsTest, TablesAndLetterValidation) {
    EXPECT_EQ(TamrinTools::letters.front(), "A");
    EXPECT_EQ(TamrinTools::letters.back(), "Z");
    EXPECT_EQ(TamrinTools::months[0], "January");
    EXPECT_EQ(TamrinTools::months[11], "December");
    EXPECT_EQ(TamrinTools::vowels[5], "a");

    for (const char* yes : {"A", "q", "Z", "z"})
        EXPECT_TRUE(TamrinTools::ValidateText(yes)) << yes;
    // Exactly one ASCII letter passes; the accented capital is a single letter but lies outside A
    // to Z.
    for (const char* no : {"", "AB", "1", "-", "\xC3\x89"})
        EXPECT_FALSE(TamrinTools::ValidateText(no)) << no;
}

// Seeds the generator with a fixed value before each test, so the statistical checks draw the same
// sequence on every run.
class TamrinToolsRandomTest : public gametest::GameFixture {
  protected:
    void SetUp() override { Random::InitState(20261227); }
};

TEST_F(TamrinToolsRandomTest, PicksCoverTheirPoolAndStayInRange) {
    // The set holds views, not copies, so the text behind each returned letter must outlive the
    // loop.
    std::set<std::string_view> seen;
    for (int i = 0; i < 2000; ++i)
        seen.insert(TamrinTools::RandomLetter());
    // With 2000 even draws the chance of missing any letter is about 26 * (25/26)^2000, which is
    // practically zero.
    EXPECT_EQ(seen.size(), 26u);
    EXPECT_TRUE(TamrinTools::ValidateText(*seen.begin()));

    const std::vector<int> assets = {10, 20, 30};
    std::set<int> picked;
    for (int i = 0; i < 200; ++i)
        picked.insert(TamrinTools::RandomObject(assets));
    EXPECT_EQ(picked, (std::set<int>{10, 20, 30}));
    const engine::List<std::string> one = {"only"};
    EXPECT_EQ(TamrinTools::RandomObject(one), "only");

    int trues = 0;
    for (int i = 0; i < 2000; ++i)
        trues += TamrinTools::RandomBoolean() ? 1 : 0;
    // For a fair coin the standard deviation is about 22 (the root of 2000 / 4), so 120 allows
    // more than five of them.
    EXPECT_NEAR(trues, 1000, 120);

    for (int i = 0; i < 200; ++i) {
        // Each argument bounds its own axis on both sides of zero. The three limits differ so that
        // mixed-up axes would show.
        const Vector3 v = TamrinTools::RandomVector3(1.f, 10.f, 100.f);
        ASSERT_LE(std::fabs(v.x), 1.f);
        ASSERT_LE(std::fabs(v.y), 10.f);
        ASSERT_LE(std::fabs(v.z), 100.f);
        const Vector2 w = TamrinTools::RandomVector2(2.f);
        ASSERT_LE(std::fabs(w.x), 2.f);
        ASSERT_LE(std::fabs(w.y), 2.f);

        const engine::Color c = TamrinTools::RandomColor(0.25f);
        ASSERT_GE(c.r, 0.f);
        ASSERT_LE(c.r, 1.f);
        ASSERT_LE(c.g, 1.f);
        // The channels share a fixed total of 2. With red and green at most 1, blue cannot fall
        // below 0 except by rounding.
        ASSERT_NEAR(c.r + c.g + c.b, 2.f, 1e-5f);
        ASSERT_EQ(c.a, 0.25f);
    }
}

// An empty pool is reported through the log, not by an exception: the caller gets a
// default-constructed element or an empty result.
TEST_F(TamrinToolsRandomTest, RandomObjectOfNothingLogsAndGivesTheDefault) {
    LogCapture log;
    EXPECT_EQ(TamrinTools::RandomObject(std::vector<std::string>{}), "");
    EXPECT_FALSE(TamrinTools::InstantiateRandom({}));
    EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

class TamrinToolsFileTest : public gametest::GameFixture {
  protected:
    std::string At(const std::string& name) const { return (dir_ / name).string(); }
    // Writes the exact bytes without going through WriteTextFile, so the reading tests control
    // byte order marks and line ends themselves.
    static void Put(const std::string& path, const std::string& bytes) { gametest::WriteBytes(path, bytes); }

    // Initialised while the fixture is being constructed, after its base, so TempDir must already
    // work before SetUp runs.
    const std::filesystem::path dir_ = TempDir();
};

TEST_F(TamrinToolsFileTest, WriteThenReadAddsALineEnd) {
    ASSERT_TRUE(TamrinTools::WriteTextFile(At("note.txt"), "hello"));
    ASSERT_TRUE(TamrinTools::WriteTextFile(At("note.txt"), "carrots")); // replaces
    // The line end is added by the write, not the read: the next test reads a file stored without
    // one and gets none back.
    EXPECT_EQ(TamrinTools::ReadTextFile(At("note.txt")), "carrots\n");
}

TEST_F(TamrinToolsFileTest, ReadFallsBackToTxtAndDropsTheByteOrderMark) {
    Put(At("story.txt"), "\xEF\xBB\xBFOnce upon a time");
    // Must come before the file named just "story" is written, since the ".txt" fallback applies
    // only while the exact name is absent.
    EXPECT_EQ(TamrinTools::ReadTextFile(At("story")), "Once upon a time");
    Put(At("story"), "exact");
    EXPECT_EQ(TamrinTools::ReadTextFile(At("story")), "exact"); // the exact name wins
}

TEST_F(TamrinToolsFileTest, ReadOfAMissingFileLogsItsName) {
    LogCapture log;
    std::filesystem::create_directories(At("folder")); // a folder is not a file
    // A missing file gives nullopt, which callers can tell from an empty file, and is logged only
    // at Info level.
    EXPECT_EQ(TamrinTools::ReadTextFile(At("folder")), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Could not find file '" + At("folder") + "'."));
    EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 0u);
}

TEST_F(TamrinToolsFileTest, WriteFailureIsLoggedNotThrown) {
    Put(At("blocker"), "x");
    LogCapture log;
    // A regular file stands where the path needs a folder, so the write fails whatever the user's
    // permissions are.
    EXPECT_FALSE(TamrinTools::WriteTextFile(At("blocker") + "/inside.txt", "text"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "blocker"));
}

// The number goes between base and extension, and 0 means no number at all: the search tries
// "shot.png", then "shot1.png", and so on.
TEST_F(TamrinToolsFileTest, FindNonConflictingDirCountsUpFromNum) {
    const std::string base = At("shot");
    EXPECT_EQ(TamrinTools::FindNonConflictingDir(base, ".png", 0), base + ".png");
    Put(base + ".png", "");
    EXPECT_EQ(TamrinTools::FindNonConflictingDir(base, ".png", 0), base + "1.png");
    Put(base + "1.png", "");
    std::filesystem::create_directories(base + "2.png"); // a folder conflicts too
    EXPECT_EQ(TamrinTools::FindNonConflictingDir(base, ".png", 0), base + "3.png");
    // The search begins at the given number, so a lower free name is not considered.
    EXPECT_EQ(TamrinTools::FindNonConflictingDir(base, ".png", 7), base + "7.png");
}

// The result is the second time minus the first, so it is negative when they are swapped. The two
// date formats can be mixed, and a date without a time means midnight.
TEST(TamrinToolsTest, CalculateHoursDifference) {
    EXPECT_EQ(TamrinTools::CalculateHoursDifference("2026-12-27T08:00:00", "2026-12-28T10:30:00"), engine::TimeSpan(26, 30, 0));
    EXPECT_EQ(TamrinTools::CalculateHoursDifference("12/28/2026 10:30:00", "12/27/2026 08:00:00"), -engine::TimeSpan(26, 30, 0));
    EXPECT_EQ(TamrinTools::CalculateHoursDifference("12/27/2026", "2026-12-27T01:00:00"), engine::TimeSpan(1, 0, 0));
    LogCapture log;
    EXPECT_EQ(TamrinTools::CalculateHoursDifference("2026-12-27", "yesterday"), std::nullopt);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "'yesterday'"));
}

TEST(TamrinToolsTest, Easing) {
    struct Case {
        const char* what;
        float got, expected;
    } cases[] = {
        {"Lerp is not clamped", TamrinTools::Lerp(0.f, 10.f, 1.5f), 15.f},
        {"FreeLerp below 0", TamrinTools::FreeLerp(0.f, 10.f, -0.5f), -5.f},
        {"LerpSnap far", TamrinTools::LerpSnap(0.f, 10.f, 0.5f, 10.f), 5.f},
        {"LerpSnap near snaps", TamrinTools::LerpSnap(0.f, 10.f, 0.95f, 10.f), 10.f},
        {"LerpSnap clamps", TamrinTools::LerpSnap(0.f, 10.f, -1.f, 10.f), 0.f},
        {"Hermite", TamrinTools::Hermite(0.f, 10.f, 0.25f), 1.5625f},
        {"Sinerp", TamrinTools::Sinerp(0.f, 10.f, 0.5f), 7.0710678f},
        {"Coserp", TamrinTools::Coserp(0.f, 10.f, 0.5f), 2.9289322f},
        {"SmoothStep", TamrinTools::SmoothStep(2.5f, 0.f, 10.f), 0.15625f},
        {"SmoothStep clamps", TamrinTools::SmoothStep(-3.f, 0.f, 10.f), 0.f},
        {"SmoothStep empty range", TamrinTools::SmoothStep(1.f, 1.f, 1.f), 1.f},
        {"Berp start", TamrinTools::Berp(0.f, 1.f, 0.f), 0.f},
        {"Berp end", TamrinTools::Berp(0.f, 1.f, 1.f), 1.f},
        {"Berp overshoots", TamrinTools::Berp(0.f, 1.f, 0.5f), 1.0510158f},
        {"Berp clamps", TamrinTools::Berp(0.f, 1.f, 3.f), 1.f},
        {"Clerp across 0 upwards", TamrinTools::Clerp(350.f, 10.f, 0.5f), 360.f},
        {"Clerp across 0 downwards", TamrinTools::Clerp(10.f, 350.f, 0.5f), 0.f},
        {"Clerp short arc", TamrinTools::Clerp(0.f, 90.f, 0.5f), 45.f},
        {"Bounce end", TamrinTools::Bounce(1.f), 0.f},
        {"Bounce start", TamrinTools::Bounce(0.f), 0.0031853f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Floats near 360 are about 3e-5 apart, more than this tolerance, so that row has to match
        // exactly.
        EXPECT_NEAR(c.got, c.expected, 1e-5f);
    }
    // Both components snap: x reaches 9.5 of 10 and y 0.95 of 1, each 5% short of its end.
    EXPECT_EQ(TamrinTools::LerpSnap2({0, 0}, {10, 1}, 0.95f, 10.f), Vector2(10.f, 1.f));
    EXPECT_EQ(TamrinTools::LerpSnap3({0, 0, 0}, {10, 10, 10}, 0.5f, 10.f), Vector3(5.f, 5.f, 5.f));
    EXPECT_EQ(TamrinTools::Lerp(Vector2(0, 0), Vector2(2, 4), 2.f), Vector2(4.f, 8.f));
}

TEST(TamrinToolsTest, Vectors) {
    EXPECT_TRUE(TamrinTools::Approx(1.f, 1.05f, 0.1f));
    // The range is compared with the distance, here 0.5, and not with each component; 0.3 and 0.4
    // alone would both pass.
    EXPECT_FALSE(TamrinTools::Approx(Vector2(0, 0), Vector2(0.3f, 0.4f), 0.5f)); // exactly at the range
    EXPECT_TRUE(TamrinTools::Approx(Vector2(0, 0), Vector2(0.3f, 0.4f), 0.51f));
    EXPECT_TRUE(TamrinTools::Approx(Vector3(1, 1, 1), Vector3(1, 1, 1.2f), 0.25f));

    EXPECT_EQ(TamrinTools::Midpoint(Vector2(0, 0), Vector2(2, 4)), Vector2(1, 2));
    // An empty list gives the zero vector, so callers need no check of their own before averaging.
    EXPECT_EQ(TamrinTools::CenterOfVectors(std::vector<Vector2>{}), Vector2(0, 0));
    EXPECT_EQ(TamrinTools::CenterOfVectors(std::vector<Vector2>{{0, 0}, {3, 0}, {0, 3}}), Vector2(1, 1));
    EXPECT_EQ(TamrinTools::CenterOfVectors(std::vector<Vector3>{{0, 0, 2}, {2, 2, 0}}), Vector3(1, 1, 1));

    // The line runs along x from 0 to 10. NearestPoint projects onto the endless line, while the
    // strict form stops at the ends: x = 15 stays 15 in one and becomes 10 in the other.
    struct Case {
        Vector3 point, nearest, strict;
    } cases[] = {
        {{3, 4, 0}, {3, 0, 0}, {3, 0, 0}},
        {{15, 2, 0}, {15, 0, 0}, {10, 0, 0}},
        {{-5, 1, 0}, {-5, 0, 0}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y);
        EXPECT_EQ(TamrinTools::NearestPoint({0, 0, 0}, {10, 0, 0}, c.point), c.nearest);
        EXPECT_EQ(TamrinTools::NearestPointStrict({0, 0, 0}, {10, 0, 0}, c.point), c.strict);
    }
    EXPECT_EQ(TamrinTools::NearestPoint({1, 1, 0}, {1, 1, 0}, {5, 5, 0}), Vector3(1, 1, 0)); // no line

    // Angles are in degrees, counted from the positive x axis towards positive y. The cosine of 90
    // degrees is not exactly 0 in floating point, hence the tolerance.
    const Vector2 up = TamrinTools::Vector2FromAngle(90.f);
    EXPECT_NEAR(up.x, 0.f, 1e-6f);
    EXPECT_NEAR(up.y, 1.f, 1e-6f);
    EXPECT_EQ(TamrinTools::Vec3RepZ({1, 2, 3}, -7.f), Vector3(1, 2, -7));
    // The heading from the first point to the second is zero along negative Z and grows towards
    // positive X, so positive Z is 180.
    EXPECT_NEAR(TamrinTools::GetYRotFromVec({0, 0, 0}, {1, 0, 0}), 90.f, 1e-4f);
    EXPECT_NEAR(TamrinTools::GetYRotFromVec({0, 0, 0}, {0, 0, -1}), 0.f, 1e-4f);
    EXPECT_NEAR(TamrinTools::GetYRotFromVec({0, 0, 0}, {0, 0, 1}), 180.f, 1e-4f);
}

class TamrinToolsSaveTextureTest : public gametest::GameFixture {};

TEST_F(TamrinToolsSaveTextureTest, WritesAPngIntoTheDataFolderAndReturnsItsPath) {
    auto texture = engine::Texture::Create(3, 2, "capture");
    texture->Fill({200, 100, 50, 255});
    // The old content is not a PNG, so the load below succeeds only if the save really replaced
    // it.
    gametest::WriteBytes(DataDir() / "share.png", "an older card");
    const std::string path = TamrinTools::SaveTexture(*texture, "share.png");
    EXPECT_EQ(path, DataDir().string() + "/share.png");
    std::string error;
    auto back = engine::Png::LoadFile(path, &error);
    ASSERT_TRUE(back) << error;
    // This is the far corner of the 3 by 2 image, so reading it also shows that the full size was
    // written.
    EXPECT_EQ(back->GetPixel(2, 1), (engine::Color32{200, 100, 50, 255}));

    texture->Destroy();
    // Emptying the log first ensures that the last entry read below comes from the failed save.
    // That save must give up before it opens the target, or the good file from the first save
    // would be lost.
    engine::Log::Clear();
    EXPECT_EQ(TamrinTools::SaveTexture(*texture, "share.png"), "");
    ASSERT_FALSE(engine::Log::Entries().empty());
    EXPECT_NE(engine::Log::Entries().back().text.find(path), std::string::npos) << engine::Log::Entries().back().text;
    EXPECT_TRUE(engine::Png::LoadFile(path)) << "the old file stays";
}

} // namespace
