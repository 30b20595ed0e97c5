/*
 * Checks JSON reading and writing at two levels: whole records through ToJsonText and
 * FromJsonText, and bare trees through ParseTree and TreeText. FullRecord supplies values away
 * from the defaults, so a field that is lost, reset or wrongly overwritten shows up in a
 * comparison. Round trips compare records, text and raw bits, and the failure tests also require
 * that a refused read leaves its target unchanged. Several record tests save their input through
 * WriteSeed as a side effect, which has no bearing on their result.
 */
#include "platform/Json.h"

#include "platform/Log.h"
#include "tests/support/JsonTestRecord.h"

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::json::FromJsonText;
using engine::json::ParseTree;
using engine::json::ToJson;
using engine::json::ToJsonText;
using engine::json::Tree;
using Record = jsontest::Record;

// The fuzz target reads this same record shape; what the tests read makes good seeds for it.
void WriteSeed(const std::string& name, const std::string& text) {
    // Failures are ignored on purpose of the result: the error_code overload reports instead of
    // throwing, and a stream that did not open discards its output. Binary mode keeps the bytes
    // exact, including invalid UTF-8, and a file of the same name is replaced.
    const std::filesystem::path dir = std::filesystem::path(NIBU_BINARY_DIR) / "fuzz-seeds" / "json_record";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream(dir / name, std::ios::binary) << text;
}

// A record with every field away from its default.
Record FullRecord() {
    Record r;
    r.awake = false;
    // The smallest int, written as a subtraction because 2147483648 does not fit an int literal.
    r.carrots = -2147483647 - 1;
    r.coins = 9007199254740993LL; // not a double: must stay an integer all the way
    r.ratio = 0.1f;
    r.precise = 1.0 / 3.0;
    r.level = 255;
    // Quotes and a newline need escaping, while the three-byte and four-byte UTF-8 sequences must
    // come through intact.
    r.name = "Nibu \"the\" rabbit\n\xE3\x81\x86\xF0\x9F\x90\x87";
    r.born = engine::DateTime(638700000000000000LL, engine::DateTimeKind::Local); // top bit set: a negative raw
    r.lastFed = engine::DateTime(638700000000000000LL, engine::DateTimeKind::Utc);
    r.lastFedMirror = 46018.5f;
    r.mood = Record::Mood::Grumpy;
    r.size = Record::Size::Large;
    r.home = {1.5f, -2.25f};
    r.favourite = {"carrot", 12, Record::Mood::Happy, "crunchy"};
    r.spare = Record::Item{"hat", 0, Record::Mood::Calm, std::nullopt};
    // An optional holding an empty string is different from an empty optional; the first must not
    // come back as the second.
    r.nickname = "";
    r.scores = {};
    r.tags = {"a", "", "c"};
    // A negative zero and a subnormal float, two values that careless number formatting loses.
    r.path = {{0.5f, 0.25f}, {-0.0f, 3e-40f}};
    r.inventory = {{"apple", 3, Record::Mood::Calm, std::nullopt}, {"pear", -4, Record::Mood::Grumpy, "x"}};
    // 1e-45f rounds to the smallest subnormal float, and 5e-324 below is the smallest subnormal
    // double.
    r.weights = {0.3f, 1e-45f};
    r.samples = {0.1, 5e-324};
    r.switches = {true, false, true};
    r.extra = engine::List<int>{7};
    return r;
}

TEST(Json, RoundTripKeepsEveryShape) {
    const Record written = FullRecord();
    const std::string text = ToJsonText(written);
    WriteSeed("full.json", text);
    WriteSeed("full-pretty.json", ToJsonText(written, engine::json::Format::Pretty));

    Record read;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, read, &error)) << error;
    EXPECT_EQ(read.lastFed, Record().lastFed) << "kNoJson field must not travel";
    // The field was not written, so the fresh record kept its default. Copying it over lets the
    // comparison below cover all the other fields.
    read.lastFed = written.lastFed;
    EXPECT_TRUE(read == written) << text;
    EXPECT_EQ(read.born.ToBinaryRaw(), written.born.ToBinaryRaw());
    EXPECT_EQ(read.born.Kind(), engine::DateTimeKind::Local);
    // Writing the result again also catches differences that number equality hides, such as 0.0 in
    // place of -0.0.
    EXPECT_EQ(ToJsonText(read), text);

    // Indentation must not affect the values: reading the pretty form and writing it compactly
    // gives the same text.
    Record fromPretty;
    ASSERT_TRUE(FromJsonText(ToJsonText(written, engine::json::Format::Pretty), fromPretty, &error)) << error;
    EXPECT_EQ(ToJsonText(fromPretty), text);
}

TEST(Json, WritesKeysInDeclarationOrderCompactly) {
    // Iterating the tree yields keys in stored order, so comparing the lists checks order as well
    // as presence. lastFed is missing from the expected list because it is not serialised.
    const Tree tree = ToJson(Record());
    std::vector<std::string> keys;
    for (const auto& [key, value] : tree.items())
        keys.push_back(key);
    const std::vector<std::string> expected = {"awake",     "carrots", "coins",         "ratio",    "precise", "level",
                                               "name",      "born",    "lastFedMirror", "mood",     "size",    "home",
                                               "favourite", "spare",   "nickname",      "scores",   "tags",    "path",
                                               "inventory", "weights", "samples",       "switches", "extra"};
    EXPECT_EQ(keys, expected);

    // An enum is written as its number, here 7 for Grumpy, and an empty optional as an explicit
    // null instead of being left out.
    const Record::Item item{"carrot", 2, Record::Mood::Grumpy, std::nullopt};
    EXPECT_EQ(ToJsonText(item), R"({"id":"carrot","quantity":2,"mood":7,"note":null})");
    // 0.1f prints as 0.1, not as the longer digits of its double value, and a whole float keeps
    // its ".0".
    EXPECT_EQ(ToJsonText(Record::Spot{0.1f, 16777216.0f}), R"({"x":0.1,"y":16777216.0})");
    EXPECT_EQ(ToJsonText(Record::Spot{1, 2}, engine::json::Format::Pretty), "{\n    \"x\": 1.0,\n    \"y\": 2.0\n}");
}

TEST(Json, MissingKeysKeepValuesAndUnknownKeysAreIgnored) {
    Record record = FullRecord();
    // Only y is given for home, so x must keep 1.5. The string for lastFed causes no type error,
    // because that key is treated like an unknown one.
    const std::string text = R"({"carrots":9,"unknown":{"deep":[1,{"x":2}]},"home":{"y":2,"z":"?"},"lastFed":"x"})";
    WriteSeed("partial.json", text);
    std::string error;
    ASSERT_TRUE(FromJsonText(text, record, &error)) << error;

    Record expected = FullRecord();
    expected.carrots = 9;
    expected.home.y = 2;
    EXPECT_TRUE(record == expected) << ToJsonText(record);

    Record fresh;
    ASSERT_TRUE(FromJsonText("{}", fresh, &error)) << error;
    EXPECT_TRUE(fresh == Record());
}

TEST(Json, AcceptsTheOtherFormsOfAValue) {
    // Enums may come as names or numbers, and integers in decimal or exponent form as long as the
    // value is whole: -1e3 reads as -1000. Null empties strings, lists and optionals, resets a
    // nested record to its defaults and turns a double into NaN.
    const std::string text = R"({"mood":"Grumpy","size":"Large","carrots":4.0,"coins":-1e3,"level":2e0,
        "favourite":{"mood":1},"inventory":[{"mood":3}],"ratio":1,
        "name":null,"tags":null,"home":null,"spare":null,"nickname":null,"extra":null,"precise":null})";
    WriteSeed("other-forms.json", text);
    // Starting from a full record makes the effect of null visible; a fresh one could already hold
    // some of the expected values.
    Record record = FullRecord();
    std::string error;
    ASSERT_TRUE(FromJsonText(text, record, &error)) << error;
    EXPECT_EQ(record.mood, Record::Mood::Grumpy);
    EXPECT_EQ(record.size, Record::Size::Large);
    EXPECT_EQ(record.carrots, 4);
    EXPECT_EQ(record.coins, -1000);
    EXPECT_EQ(record.level, 2);
    EXPECT_EQ(record.favourite.mood, Record::Mood::Happy);
    EXPECT_EQ(record.favourite.id, "carrot") << "a nested record keeps its missing keys too";
    // The array replaces the old list of two items instead of merging into it, so one element
    // remains.
    ASSERT_EQ(record.inventory.size(), 1u);
    EXPECT_EQ(static_cast<int>(record.inventory[0].mood), 3) << "a value without a name is still a value";
    EXPECT_EQ(record.inventory[0].quantity, 1) << "new elements start from the element's defaults";
    EXPECT_EQ(record.ratio, 1.0f);
    EXPECT_EQ(record.name, "");
    EXPECT_TRUE(record.tags.empty());
    EXPECT_TRUE(record.home == Record::Spot{});
    EXPECT_FALSE(record.spare.has_value());
    EXPECT_FALSE(record.nickname.has_value());
    EXPECT_FALSE(record.extra.has_value());
    EXPECT_TRUE(std::isnan(record.precise));
}

TEST(Json, WrongTypeNamesThePathAndLeavesTheRecordAsItWas) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Each row pairs a text with the start of its message. Paths count elements from zero, so the
    // fourth inventory item is inventory[3], and with two bad fields the first is the one
    // reported. The range rows sit just past the limits, such as 256 for a byte or 2147483649
    // below zero for an int. Syntax errors count columns from one: the 11 characters of
    // {"carrots": fail at column 12, just past the end.
    const Case cases[] = {
        {R"({"inventory":[{},{},{},{"quantity":"3"}]})", "inventory[3].quantity: expected an integer, found a string"},
        {R"({"carrots":3000000000})", "carrots: expected an integer in [-2147483648, 2147483647], found 3000000000"},
        {R"({"carrots":-2147483649})", "carrots: expected an integer in [-2147483648, 2147483647], found -2147483649"},
        {R"({"carrots":2.5})", "carrots: expected an integer, found 2.5"},
        {R"({"carrots":1e10})", "carrots: expected an integer in [-2147483648, 2147483647], found 10000000000.0"},
        {R"({"level":256})", "level: expected an integer in [0, 255], found 256"},
        {R"({"level":-1})", "level: expected an integer in [0, 255], found -1"},
        {R"({"coins":9223372036854775808})",
         "coins: expected an integer in [-9223372036854775808, 9223372036854775807], found 9223372036854775808"},
        {R"({"coins":9.3e18})", "coins: expected an integer in [-9223372036854775808, 9223372036854775807], found 9.3e+18"},
        {R"({"awake":1})", "awake: expected a boolean, found 1"},
        {R"({"name":5})", "name: expected a string, found 5"},
        {R"({"name":["Nibu"]})", "name: expected a string, found an array"},
        {R"({"mood":"Sleepy"})", R"(mood: expected a name of JsonTestRecord+Mood, found "Sleepy")"},
        {R"({"mood":[1]})", "mood: expected an integer or a name of JsonTestRecord+Mood, found an array"},
        {R"({"size":300})", "size: expected an integer in [0, 255], found 300"},
        {R"({"born":"2000-01-01"})", "born: expected a date-time as an integer, found a string"},
        {R"({"born":4611686018427387903})", "born: expected a date-time with ticks up to 9999-12-31, found 4611686018427387903"},
        {R"({"born":null})", "born: expected a date-time as an integer, found null"},
        {R"({"home":[]})", "home: expected an object, found an array"},
        {R"({"path":[{"x":1},{"x":true}]})", "path[1].x: expected a number, found true"},
        {R"({"scores":{"0":1}})", "scores: expected an array, found an object"},
        {R"({"spare":{"note":3}})", "spare.note: expected a string, found 3"},
        {R"({"ratio":1e39})", "ratio: expected a number within the range of a float, found 1e+39"},
        {R"({"precise":1e999})", "number overflow parsing '1e999'"},
        {R"({"switches":[true,0]})", "switches[1]: expected a boolean, found 0"},
        {R"({"extra":[1,"2"]})", "extra[1]: expected an integer, found a string"},
        {R"({"carrots":"a","name":5})", "carrots: expected an integer, found a string"},
        {R"([1,2])", "(top level): expected an object, found an array"},
        {R"(null)", "(top level): expected an object, found null"},
        {R"({"carrots":)", "line 1, column 12: syntax error"},
        {R"({"name":"a"} x)", "line 1, column 14: syntax error"},
        {"{\"name\":\"\xff\"}", "line 1, column 10: syntax error"},
    };
    // Numbers the seed files by table position, so a row inserted in the middle shifts the names
    // of those after it.
    int seed = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        WriteSeed("error-" + std::to_string(seed++) + ".json", c.text);
        // A full record per case, so that a partial write shows. In the path[1].x case the first
        // element is valid and must still not reach the record.
        Record record = FullRecord();
        std::string error;
        EXPECT_FALSE(FromJsonText(c.text, record, &error));
        // Only the start is compared, since a message may go on after the expected part; the full
        // text is printed on failure.
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << error;
        EXPECT_TRUE(record == FullRecord()) << ToJsonText(record);
    }
}

// Returns the raw bits of a float or double as an unsigned integer of the same size. Comparing
// these tells -0.0 from 0.0, which == does not, and memcpy is a well-defined way to reinterpret
// the bytes.
template <class F> auto Bits(F value) {
    using U = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    U bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The reverse of Bits. For a float only the low 32 bits of the argument count; the upper half is
// dropped by the narrowing cast.
template <class F> F FromBits(std::uint64_t bits) {
    using U = std::conditional_t<sizeof(F) == 4, std::uint32_t, std::uint64_t>;
    const U narrow = static_cast<U>(bits);
    F value;
    std::memcpy(&value, &narrow, sizeof value);
    return value;
}

TEST(Json, FloatsAndDoublesReadBackBitExact) {
    Record record;
    // Values where shortest-text printing or parsing tends to slip: signed zeros, the ends of the
    // normal range, neighbours of 1 and of the maximum, and subnormals. The pattern 0x007FFFFF is
    // the largest subnormal float.
    record.weights = {0.1f,
                      0.0f,
                      -0.0f,
                      FLT_MIN,
                      -FLT_MIN,
                      FLT_MAX,
                      -FLT_MAX,
                      FLT_EPSILON,
                      1.0f / 3.0f,
                      std::numeric_limits<float>::denorm_min(),
                      FromBits<float>(0x007FFFFF),
                      16777216.0f,
                      0.3f,
                      1e10f,
                      123456.789f,
                      std::nextafter(1.0f, 2.0f),
                      std::nextafter(FLT_MAX, 0.0f),
                      7.038531e-26f,
                      -7.038531e-26f}; // its shortest text read as a double is a float tie
    // The same kinds of edges for doubles. 0.1f widens to a double that is not 0.1 and needs more
    // digits to read back exactly.
    record.samples = {0.1,
                      0.0,
                      -0.0,
                      DBL_MIN,
                      DBL_MAX,
                      -DBL_MAX,
                      DBL_EPSILON,
                      1.0 / 3.0,
                      std::numeric_limits<double>::denorm_min(),
                      FromBits<double>(0x000FFFFFFFFFFFFFULL),
                      9007199254740993.0,
                      0.1f,
                      1e23,
                      std::nextafter(1.0, 2.0),
                      2.2250738585072011e-308};
    // The fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(20261227);
    while (record.weights.size() < 3000) {
        // Random bits spread over all exponents instead of clustering in one range. Infinities and
        // NaNs are skipped because they are written as null and could not read back; the loop goes
        // on until the hand-picked and random values together make 3000.
        const float f = FromBits<float>(random());
        if (std::isfinite(f)) record.weights.push_back(f);
    }
    while (record.samples.size() < 3000) {
        const double d = FromBits<double>(random());
        if (std::isfinite(d)) record.samples.push_back(d);
    }

    const std::string text = ToJsonText(record);
    EXPECT_NE(text.find(R"("weights":[0.1,0.0,-0.0,)"), std::string::npos) << "floats print their own shortest text";
    Record read;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, read, &error)) << error;
    // These have to stop the test on a mismatch, since the loops below index both lists by the
    // written size.
    ASSERT_EQ(read.weights.size(), record.weights.size());
    ASSERT_EQ(read.samples.size(), record.samples.size());
    // Shared by both loops, so a broken conversion reports at most ten values in total. If the
    // floats use them up, the doubles are not compared.
    int wrong = 0;
    for (std::size_t i = 0; i < record.weights.size() && wrong < 10; ++i) {
        if (Bits(read.weights[i]) != Bits(record.weights[i])) {
            ++wrong;
            // Hexadecimal output shows the exact value, where decimal digits could print two
            // neighbours alike.
            ADD_FAILURE() << "float " << std::hexfloat << record.weights[i] << " read back as " << read.weights[i];
        }
    }
    for (std::size_t i = 0; i < record.samples.size() && wrong < 10; ++i) {
        if (Bits(read.samples[i]) != Bits(record.samples[i])) {
            ++wrong;
            ADD_FAILURE() << "double " << std::hexfloat << record.samples[i] << " read back as " << read.samples[i];
        }
    }
}

TEST(Json, NonFiniteNumbersAreWrittenAsNullAndReadAsNaN) {
    // Must exist before the record is written, because the warnings are logged during writing.
    engine::LogCapture capture;
    Record record;
    record.ratio = std::numeric_limits<float>::quiet_NaN();
    record.precise = std::numeric_limits<double>::infinity();
    record.weights = {1.0f, -std::numeric_limits<float>::infinity()};
    const std::string text = ToJsonText(record);
    // JSON has no notation for NaN or infinity, so both become null. An infinity therefore loses
    // its sign and kind and comes back as NaN; the warnings checked below name the field or
    // element concerned.
    EXPECT_NE(text.find(R"("ratio":null,"precise":null)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("weights":[1.0,null])"), std::string::npos) << text;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "ratio is NaN"));
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "weights[1] is -infinity"));

    Record read;
    std::string error;
    ASSERT_TRUE(FromJsonText(text, read, &error)) << error;
    EXPECT_TRUE(std::isnan(read.ratio));
    EXPECT_TRUE(std::isnan(read.precise));
    EXPECT_TRUE(std::isnan(read.weights[1]));
}

TEST(Json, TreeKeepsKeyOrderAndLastDuplicateWins) {
    std::string error;
    auto tree = ParseTree(R"({"b":1,"a":{"z":[1,2.5,"x",null,true]},"c":2,"b":3})", &error);
    ASSERT_TRUE(tree) << error;
    // The repeated "b" takes its last value, 3, but keeps the place of its first appearance.
    EXPECT_EQ(engine::json::TreeText(*tree), R"({"b":3,"a":{"z":[1,2.5,"x",null,true]},"c":2})");

    // Large objects index their keys; duplicates there behave the same.
    std::string text = "{";
    for (int i = 0; i < 40; ++i)
        text += "\"k" + std::to_string(i) + "\":" + std::to_string(i) + ",";
    // Repeats k5 with a string in place of a number. The size must stay 40, k0 must stay first,
    // and the later value must win.
    text += "\"k5\":\"again\"}";
    tree = ParseTree(text, &error);
    ASSERT_TRUE(tree) << error;
    ASSERT_EQ(tree->size(), 40u);
    EXPECT_EQ((*tree)["k5"], "again");
    EXPECT_EQ(tree->begin().key(), "k0");
    EXPECT_EQ((*tree)["k39"], 39);
}

TEST(Json, TreeRefusesBadTextWithoutThrowing) {
    using Kind = engine::json::ParseFailure::Kind;
    struct Case {
        std::string text;
        engine::json::ParseOptions options;
        const char* error;
        Kind kind;
        // Compared as a prefix; empty for the cases that do not check it.
        std::string pointer; // start of the pointer of nesting too deep
    };
    // One level more than the 512 allowed. The offset counts from zero, so the 513th bracket is
    // reported at 512.
    const std::string deep = std::string(513, '[') + std::string(513, ']');
    // Each nested array adds "/0" to the pointer, which would grow with the depth. It is built
    // here up to the size limit, after which the reported pointer is cut and ends in "...".
    std::string deepPointer;
    while (deepPointer.size() < engine::json::ParseFailure::kPointerBytes)
        deepPointer += "/0";
    // Strings containing NUL bytes pass an explicit length, since the constructor would otherwise
    // stop at the first one. Brackets inside a string do not count as nesting: in ["[[[[", [[1]]]
    // the third level opens at offset 10. Objects and arrays both count as levels, and in a
    // pointer the key b~/ is escaped as b~0~1. The long run of unclosed brackets must fail for its
    // depth, not for its missing ends.
    const Case cases[] = {
        {"", {}, "line 1, column 1: syntax error", Kind::Syntax, ""},
        {"   ", {}, "line 1, column 4: syntax error", Kind::Syntax, ""},
        {"[1,]", {}, "line 1, column 4: syntax error", Kind::Syntax, ""},
        {"nul", {}, "line 1, column 4: syntax error", Kind::Syntax, ""},
        {R"("\uD800")", {}, "line 1, column 8: syntax error", Kind::Syntax, ""},
        {"\xff", {}, "line 1, column 1: syntax error", Kind::Syntax, ""},
        {"{\"a\":1}{}", {}, "line 1, column 8: syntax error", Kind::Syntax, ""},
        {std::string("[\"a\0b\"]", 7), {}, "line 1, column 4: syntax error", Kind::Syntax, ""},
        // The parser alone takes a NUL byte for the end of the text.
        {std::string("{\"a\":1}\0junk", 12),
         {},
         "line 1, column 8: syntax error - a NUL byte after the JSON value",
         Kind::Syntax,
         ""},
        {std::string("[1,\n2]\n\0", 9), {}, "line 3, column 1: syntax error - a NUL byte", Kind::Syntax, ""},
        {"1e400", {}, "number overflow parsing '1e400'", Kind::Number, ""},
        {deep, {}, "offset 512: nesting deeper than 512 levels", Kind::TooDeep, deepPointer + "..."},
        {"[\"[[[[\", [[1]]]", {.maxDepth = 2}, "offset 10: nesting deeper than 2 levels", Kind::TooDeep, "/1/0"},
        {R"({"a": [{"b~/": [[]]}]})", {.maxDepth = 3}, "offset 15: nesting deeper than 3 levels", Kind::TooDeep, "/a/0/b~0~1"},
        {std::string(1 << 20, '['), {}, "offset 512: nesting deeper than 512 levels", Kind::TooDeep, deepPointer},
        {"[1, 2]", {.maxBytes = 5}, "text of 6 bytes is longer than the limit of 5", Kind::TooLong, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 40));
        std::string error;
        engine::json::ParseFailure failure;
        EXPECT_FALSE(ParseTree(c.text, &error, c.options, &failure).has_value());
        EXPECT_EQ(error.substr(0, std::strlen(c.error)), c.error) << error;
        EXPECT_EQ(failure.kind, c.kind);
        EXPECT_EQ(failure.pointer.substr(0, c.pointer.size()), c.pointer);
        // The three extra bytes leave room for the "..." of a shortened pointer.
        EXPECT_LE(failure.pointer.size(), engine::json::ParseFailure::kPointerBytes + 3);
    }
    // Exactly 512 levels still parse, so the limit is inclusive. Passing nullptr shows that the
    // error text is optional on success too.
    EXPECT_TRUE(ParseTree(std::string(512, '[') + std::string(512, ']'), nullptr).has_value());
    EXPECT_TRUE(ParseTree("{\"a\": 1} \n\t\r ", nullptr).has_value()) << "white space may follow";
    EXPECT_FALSE(ParseTree("{", nullptr).has_value()) << "error may be left out";
}

TEST(Json, TextOfBadUtf8IsReplacedNotThrown) {
    Record::Item item;
    // The literal is split because a hex escape takes all hex digits that follow, and "b" would
    // become part of it.
    item.id = "a\xff"
              "b";
    // The invalid byte becomes U+FFFD, three bytes in UTF-8. The 14 bytes compared are the 8 up to
    // "a", those 3, and then b, the closing quote and the comma.
    EXPECT_EQ(ToJsonText(item).substr(0, 14), "{\"id\":\"a\xEF\xBF\xBD"
                                              "b\",");
    // A lead byte whose continuation is missing at the end of the string is replaced in the same
    // way when a bare tree is written.
    Tree tree = Tree::array({std::string("\xC3")});
    EXPECT_EQ(engine::json::TreeText(tree), "[\"\xEF\xBF\xBD\"]");
}

} // namespace
