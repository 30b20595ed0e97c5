// The expectation evaluator and the reflected get/set the expressions read through.

#include "host/Expect.h"

#include "host/Reflected.h"

#include <gtest/gtest.h>

namespace host {
namespace {

// Both sides arrive as plain text, so Compare has to pick the kind of comparison itself: as
// numbers when both sides read as numbers, otherwise as text. That is why "9" is less than "10"
// here while "10 apples" is less than "9 apples".
TEST(Expectation, NumbersCompareAsNumbersAndTextAsText) {
    struct Case {
        const char* actual;
        CompareOp op;
        const char* expected;
        bool holds;
    };
    // The slack covers ordering as well as equality: 0.3 and 0.30000001 differ by 0.00000001 and
    // count as equal, so Less fails and LessEqual holds, while 0.31 against 0.3 is too far apart.
    // The long whole numbers are 2^53 + 1 and 2^53; a double cannot hold the first, so comparing
    // them as doubles would call them equal.
    const Case cases[] = {
        {"10", CompareOp::Equal, "10", true},
        {"10", CompareOp::Equal, "10.0", true}, // numerically equal
        {"10", CompareOp::Equal, "1e1", true},
        {"9", CompareOp::Less, "10", true}, // as text "9" > "10"
        {"-2", CompareOp::Less, "1", true},
        {"0.1", CompareOp::Equal, "0.1", true},
        {"0.3", CompareOp::Equal, "0.30000001", true}, // a float's worth of slack
        {"0.3", CompareOp::Less, "0.30000001", false},
        {"0.3", CompareOp::LessEqual, "0.30000001", true},
        {"0.31", CompareOp::Equal, "0.3", false},
        {"9007199254740993", CompareOp::Equal, "9007199254740992", false}, // whole numbers exactly
        {"9007199254740993", CompareOp::Greater, "9007199254740992", true},
        {"abc", CompareOp::Less, "abd", true},
        {"10 apples", CompareOp::Less, "9 apples", true}, // not numbers: text order
        {"true", CompareOp::Equal, "true", true},
        {"true", CompareOp::Equal, "1", false}, // text
        {"Hello", CompareOp::Equal, "hello", false},
        {"", CompareOp::Equal, "", true},
        {"", CompareOp::NotEqual, "0", true},
        {"inf", CompareOp::Equal, "inf", true}, // not a number here, but equal text
        {"Play now", CompareOp::Contains, "now", true},
        {"Play now", CompareOp::Contains, "", true},
        {"12", CompareOp::Contains, "12.0", false}, // contains is always text
        {"5", CompareOp::GreaterEqual, "5", true},
        {"5", CompareOp::Greater, "5", false},
        {"5", CompareOp::NotEqual, "5.0", false},
    };
    for (const Case& c : cases) {
        // The operands and result are only visible through this trace; the check below reports
        // just two bools.
        SCOPED_TRACE(std::string(c.actual) + " " + CompareOpText(c.op) + " " + c.expected);
        EXPECT_EQ(Compare(c.actual, c.op, c.expected), c.holds);
    }
}

// An enum value carries its name as text and its number beside it, and the expected side decides
// which one is compared.
TEST(Expectation, AnEnumMeetsAWholeNumberAsItsNumberAndTextAsItsName) {
    Eval language = Eval::Value("CNSimplified");
    // Without this number the value is ordinary text, as in the last check of this test, where the
    // same name does not equal "5".
    language.enumNumber = 5;
    struct Case {
        CompareOp op;
        const char* expected;
        bool holds;
    };
    // The Less row shows that the number is used: 5 < 6 holds, whereas by text "CNSimplified"
    // sorts after "6". "5.0" is not a whole number in form, so it meets the name and differs from
    // it.
    const Case cases[] = {
        {CompareOp::Equal, "5", true},
        {CompareOp::Equal, "CNSimplified", true},
        {CompareOp::Equal, "4", false},
        {CompareOp::NotEqual, "5", false},
        {CompareOp::NotEqual, "4", true},
        {CompareOp::Less, "6", true},
        {CompareOp::GreaterEqual, "6", false},
        {CompareOp::Equal, "5.0", false}, // an enum's number is whole
        {CompareOp::Equal, "RU", false},
        {CompareOp::Contains, "5", false}, // contains reads the name
        {CompareOp::Contains, "Simplified", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("CNSimplified (5) ") + CompareOpText(c.op) + " " + c.expected);
        EXPECT_EQ(Compare(language, c.op, c.expected), c.holds);
    }
    // A value that is no enum compares as before.
    EXPECT_FALSE(Compare(Eval::Value("CNSimplified"), CompareOp::Equal, "5"));
}

// A script number needs a digit on at least one side of the point, and digits after an exponent
// mark. The whole text must be used up, so blanks on either side are refused, as are hex, nan and
// inf, which strtod would take.
TEST(Expectation, ScriptNumbers) {
    const char* numbers[] = {"0", "-1", "+2", "3.5", ".5", "5.", "1e-3", "2E+4"};
    const char* notNumbers[] = {"", "-", ".", "e3", "1e", "1.2.3", "0x10", "nan", "inf", "1 ", " 1", "1,5"};
    for (const char* n : numbers) {
        ScriptNumber out;
        EXPECT_TRUE(ParseScriptNumber(n, out)) << n;
    }
    // The quotes in the failure message make the empty text and the stray blanks visible.
    for (const char* n : notNumbers) {
        ScriptNumber out;
        EXPECT_FALSE(ParseScriptNumber(n, out)) << "'" << n << "'";
    }
}

// Calm is 0 and Happy is 1 by position. The tests set the mood with "0" and expect Calm, so
// reordering the values breaks them.
enum class Mood {
    Calm,
    Happy
};

// Items are built as {"hat", 2}, so this must stay an aggregate with the name before the count.
// The order in Reflect is the order in which a whole item is printed, and the record name appears
// in the error texts.
struct Item {
    static constexpr engine::RecordInfo kRecord{"Shop+Item"};
    std::string name;
    int count = 0;
    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        v.Field("count", count);
    }
};

// Having no Reflect, it is read and set as one value in the form (x, y, z), not through its parts.
struct Position {
    float x = 0, y = 0, z = 0;
};

// One field for each kind of value a path can end in or pass through. The starting values count:
// the error test expects carrots to be still 0 after its failed sets, and the list reads build on
// slots holding 1, 2, 3.
struct Record {
    static constexpr engine::RecordInfo kRecord{"Shop+Save"};
    int carrots = 0;
    float speed = 0;
    bool open = false;
    Mood mood = Mood::Calm;
    std::int64_t big = 0;
    engine::DateTime since;
    std::vector<int> slots{1, 2, 3};
    engine::List<Item> items;
    // Starts empty, so a path that goes on below it fails with "note is null".
    std::optional<std::string> note;
    Position where;
    // The order here is the order of the field list in the error for an unknown name, so adding,
    // renaming or moving a field changes the text that the error test expects.
    template <class V> void Reflect(V& v) {
        v.Field("carrots", carrots);
        v.Field("speed", speed);
        v.Field("open", open);
        v.Field("mood", mood);
        v.Field("big", big);
        // The kNoJson flag does not hide the field from paths: the tests get it, set it and find
        // it in the field list.
        v.Field("since", since, engine::kNoJson);
        v.Field("slots", slots);
        v.Field("items", items);
        v.Field("note", note);
        v.Field("where", where);
    }
};

} // namespace
} // namespace host

// These names are what a set accepts and a get prints, and the error for a wrong one lists them in
// this order.
NIBU_REFLECT_ENUM(host::Mood, "Mood", {"Calm", host::Mood::Calm}, {"Happy", host::Mood::Happy});

namespace host {
namespace {

// All rows work on the same record and their effects stay, so the checks after the loop depend on
// the order of the rows.
TEST(ReflectedPath, GetAndSetThroughFieldsIndexesAndRecords) {
    Record r;
    r.items.push_back({"hat", 2});
    r.items.push_back({"scarf", 1});

    struct SetCase {
        const char* path;
        const char* value;
        const char* reads; // what get answers afterwards
    };
    // The third column differs from the second where a get answers in a standard form: "0" reads
    // back as Calm, and "4 5 6" as (4, 5, 6).
    const SetCase sets[] = {
        {"carrots", "12", "12"},
        {"carrots", "-3", "-3"},
        {"speed", "0.1", "0.1"},
        {"open", "true", "true"},
        {"mood", "Happy", "Happy"},
        {"mood", "0", "Calm"},
        {"big", "9007199254740993", "9007199254740993"},
        {"since", "2026-12-27T08:30:00", "2026-12-27T08:30:00"},
        {"since", "2024-02-29T23:59:59.5", "2024-02-29T23:59:59.5"},
        {"slots[1]", "7", "7"},
        {"items[1].name", "boots", "boots"},
        {"note", "hello", "hello"},
        {"note", "null", "null"},
        {"where", "(1, 2.5)", "(1, 2.5, 0)"},
        {"where", "4 5 6", "(4, 5, 6)"},
    };
    for (const SetCase& c : sets) {
        SCOPED_TRACE(std::string(c.path) + " = " + c.value);
        const Eval set = SetField(r, c.path, c.value);
        EXPECT_TRUE(set.ok()) << set.error;
        const Eval get = GetField(r, c.path);
        EXPECT_TRUE(get.ok()) << get.error;
        EXPECT_EQ(get.value, c.reads);
    }
    // Shows the loop's traces: the second item was renamed from scarf to boots and kept its count
    // of 1, and index 1, counted from 0, turned [1, 2, 3] into [1, 7, 3].
    EXPECT_EQ(GetField(r, "items").value, "[{name: \"hat\", count: 2}, {name: \"boots\", count: 1}]");
    EXPECT_EQ(GetField(r, "slots").value, "[1, 7, 3]");
    EXPECT_EQ(GetField(r, "mood").enumNumber, std::optional<long long>(0)); // an enum keeps its number
    EXPECT_FALSE(GetField(r, "carrots").enumNumber.has_value());
    // A tick is 100 ns, so the half second adds 5000000 ticks; dropping the fraction would show
    // here.
    EXPECT_EQ(r.since.Ticks(), 638448479995000000LL); // 2024-02-29T23:59:59.5 as .NET counts ticks
}

TEST(ReflectedPath, ErrorsNameThePathAndWhatWasExpected) {
    Record r;
    r.items.push_back({"hat", 2});
    struct Case {
        const char* path;
        const char* value; // nullptr: a get
        const char* error;
    };
    // Each text is searched for within the error, so a row may give only the telling part. With a
    // single item in the list, index 3 is out of range, and 3000000000 is a whole number but does
    // not fit the int field.
    const Case cases[] = {
        {"carots", nullptr,
         "no field 'carots' in Shop+Save (fields: carrots, speed, open, mood, big, since, slots, items, note, where)"},
        {"items[3]", nullptr, "items[3] is out of range: items has 1 entry"},
        {"items[0].price", nullptr, "items[0]: no field 'price' in Shop+Item"},
        {"items.name", nullptr, "items is a list: expected [index], not .name"},
        {"carrots.x", nullptr, "carrots has no parts: .x does not apply"},
        {"items[0][1]", nullptr, "items[0] is a record (Shop+Item): expected .name, not [index]"},
        {"note.x", nullptr, "note is null"},
        {"items[x]", nullptr, "bad field path 'items[x]': expected an index of 0 or more in [], got 'x'"},
        {"items[", nullptr, "a '[' is not closed"},
        {"a..b", nullptr, "a field name is empty"},
        {"carrots", "many", "carrots: expected a whole number from -2147483648 to 2147483647, got 'many'"},
        {"carrots", "3000000000", "got '3000000000'"},
        {"open", "yes", "open: expected true or false, got 'yes'"},
        {"mood", "Sad", "mood: expected one of Calm Happy, got 'Sad'"},
        {"since", "tomorrow", "since: expected a date-time YYYY-MM-DDTHH:MM:SS, got 'tomorrow'"},
        {"items", "x", "items: set one element or field at a time"},
        {"where", "(1)", "where: expected (x, y, z), got '(1)'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // A null value selects a get, so the path errors are tried by reading and the value errors
        // by writing.
        const Eval e = c.value ? SetField(r, c.path, c.value) : GetField(r, c.path);
        EXPECT_FALSE(e.ok());
        EXPECT_NE(e.error.find(c.error), std::string::npos) << "error: " << e.error;
    }
    EXPECT_EQ(r.carrots, 0); // failed sets changed nothing
    EXPECT_EQ(r.items.size(), 1u);
}

} // namespace
} // namespace host
