/*
 * Checks how JSON content becomes live objects: scene text is parsed, its fields are checked
 * against what each component type reflects, references are resolved, and then Awake runs. A probe
 * component with one field per supported shape drives most tests, and its Reflect method is the
 * sole list of fields that loading, error messages and access by path rely on. Mistakes are
 * collected as errors with a file, a JSON path and an expectation, and a scene with an error
 * creates no objects. Later tests go through project files and the scene manager with fixture
 * folders.
 */
#include "platform/Content.h"

#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Project.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <optional>

namespace {

using engine::ContentError;
using engine::ContentJson;

// A plain record nested in the probe, used both as an optional value and as a list element.
struct Timing {
    // The name given here is the one that error messages print for the record, as in "unknown
    // field 'hours' on ContentProbe+Timing".
    static constexpr engine::RecordInfo kRecord{"ContentProbe+Timing", engine::RecordKind::Struct};
    int minutes = 0;
    float chance = 0.f;
    // The strings are the JSON keys and also the names used in field paths such as
    // timings[0].chance. Renaming one breaks content that uses it, even though the member keeps
    // its name.
    template <class V> void Reflect(V& v) {
        v.Field("minutes", minutes);
        v.Field("chance", chance);
    }
};

// The values 0 and 1 are not treated as bits to be combined, so a number must match one of them: 1
// loads as Happy and 2 is an error.
enum class Mood {
    Calm,
    Happy
};

// Single bits: content may give a sum of them.
enum class Perks {
    // The named bits add up to 7, the largest number content may give: 7 is 1 + 2 + 4, while 8 has
    // no named bit and is refused.
    None = 0,
    Fast = 1,
    Strong = 2,
    Lucky = 4
};

} // namespace

// These names are what content strings must match exactly, and errors list them in this order. The
// quoted type name appears in the messages too.
NIBU_REFLECT_ENUM(Mood, "ContentProbe+Mood", {"Calm", Mood::Calm}, {"Happy", Mood::Happy});
NIBU_REFLECT_ENUM(Perks, "ContentProbe+Perks", {"None", Perks::None}, {"Fast", Perks::Fast}, {"Strong", Perks::Strong},
                  {"Lucky", Perks::Lucky});

namespace {

// Every field shape content can hold, and what Awake saw of them.
class ContentProbe : public engine::Behaviour {
  public:
    // The initial values matter to the tests: a field that content leaves out keeps them.
    bool flag = false;
    int count = 0;
    std::int64_t big = 0;
    std::uint8_t small = 0;
    float speed = 0.f;
    double precise = 0.0;
    // Not empty on purpose, so an absent key (stays "default") can be told from null (becomes "").
    std::string label = "default";
    Mood mood = Mood::Calm;
    engine::DateTime when;
    engine::Vector2 point;
    engine::Vector3 place;
    engine::Color tint;
    engine::Rect area;
    std::vector<int> numbers;
    std::vector<bool> switches;
    engine::List<std::string> names;
    std::optional<Timing> maybe;
    std::vector<Timing> timings;
    engine::Ref<engine::GameObject> target;
    engine::Ref<ContentProbe> partner;
    engine::Ref<engine::Transform> anchor;
    std::vector<engine::Ref<engine::GameObject>> friends;
    engine::ResourcePath sprite;
    Perks perks = Perks::None;

    // Left out of Reflect, so content cannot set it. It starts at -1, a value no test loads into
    // count, which shows whether Awake ran and copied the field.
    int countInAwake = -1;
    bool targetInAwake = false;

    // A new field has to be added here to be loadable or reachable by path. The order is visible
    // as well: the message for an unknown field path lists the fields starting with flag and
    // count.
    template <class V> void Reflect(V& v) {
        v.Field("flag", flag);
        v.Field("count", count);
        v.Field("big", big);
        v.Field("small", small);
        v.Field("speed", speed);
        v.Field("precise", precise);
        v.Field("label", label);
        v.Field("mood", mood);
        v.Field("when", when);
        v.Field("point", point);
        v.Field("place", place);
        v.Field("tint", tint);
        v.Field("area", area);
        v.Field("numbers", numbers);
        v.Field("switches", switches);
        v.Field("names", names);
        v.Field("maybe", maybe);
        v.Field("timings", timings);
        v.Field("target", target);
        v.Field("partner", partner);
        v.Field("anchor", anchor);
        v.Field("friends", friends);
        v.Field("sprite", sprite);
        v.Field("perks", perks);
    }

    // Records what was already in place when Awake ran. Loading that set fields or references
    // later would leave a stale count or an empty target here.
    void Awake() override {
        countInAwake = count;
        targetInAwake = static_cast<bool>(target);
    }
};

// Makes the type known under its own name, which is what the "type" key in the scenes below and
// ComponentRegistry::Find look up.
NIBU_COMPONENT(ContentProbe);

// Splices the given text in unquoted, so it must be a complete JSON object; malformed text makes
// parse throw. The probe's fields then sit at /objects/0/components/0/fields, the prefix the error
// tests expect.
ContentJson SceneWithFields(const std::string& fields) {
    return ContentJson::parse(R"({"objects": [{"name": "P", "components": [{"type": "ContentProbe", "fields": )" + fields +
                              "}]}]}");
}

// Puts one error on each line for failure messages; an empty list gives empty text.
std::string Describe(const std::vector<ContentError>& errors) {
    std::string text;
    for (const auto& e : errors)
        text += "  " + e.ToString() + "\n";
    return text;
}

class ContentTest : public gametest::GameFixture {
  protected:
    // Builds the scene and returns the probe on object "P". Null can mean a failed build, a
    // missing object or a missing component, so callers print the collected errors along with it.
    ContentProbe* Build(const ContentJson& doc, std::vector<ContentError>& errors) {
        if (!engine::ContentLoader::BuildScene(doc, "inline.json", errors, nullptr)) return nullptr;
        engine::GameObject* go = engine::GameObject::Find("P");
        return go ? go->GetComponent<ContentProbe>() : nullptr;
    }
};

// One field per row, loaded into a new probe. The rows pair the accepted spellings of a type, such
// as a name or a number for an enum and an array or an object for a vector.
TEST_F(ContentTest, ReadsEveryFieldShape) {
    struct Case {
        const char* fields;
        std::function<void(const ContentProbe&)> check;
    };
    // Several values sit on a limit. 9007199254740993 is 2^53 + 1, which a double cannot hold, so
    // integers must not pass through one. The smallest int is written as -2147483647 - 1 because
    // the literal 2147483648 does not fit an int. 864000000000 ticks of 100 nanoseconds make one
    // day.
    const Case cases[] = {
        {R"({"flag": true})", [](const ContentProbe& p) { EXPECT_TRUE(p.flag); }},
        {R"({"count": -2147483648})", [](const ContentProbe& p) { EXPECT_EQ(p.count, -2147483647 - 1); }},
        {R"({"big": 9007199254740993})", [](const ContentProbe& p) { EXPECT_EQ(p.big, 9007199254740993LL); }},
        {R"({"small": 255})", [](const ContentProbe& p) { EXPECT_EQ(p.small, 255); }},
        {R"({"speed": 3})", [](const ContentProbe& p) { EXPECT_FLOAT_EQ(p.speed, 3.f); }},
        {R"({"precise": 0.1})", [](const ContentProbe& p) { EXPECT_DOUBLE_EQ(p.precise, 0.1); }},
        {R"({"label": "carrot"})", [](const ContentProbe& p) { EXPECT_EQ(p.label, "carrot"); }},
        {R"({"label": null})", [](const ContentProbe& p) { EXPECT_EQ(p.label, ""); }},
        {R"({"mood": "Happy"})", [](const ContentProbe& p) { EXPECT_EQ(p.mood, Mood::Happy); }},
        {R"({"mood": 1})", [](const ContentProbe& p) { EXPECT_EQ(p.mood, Mood::Happy); }},
        {R"({"perks": "Lucky"})", [](const ContentProbe& p) { EXPECT_EQ(p.perks, Perks::Lucky); }},
        {R"({"perks": 7})", [](const ContentProbe& p) { EXPECT_EQ(static_cast<int>(p.perks), 7); }},
        {R"({"when": "2026-12-27T15:40:00"})",
         [](const ContentProbe& p) { EXPECT_EQ(p.when.Ticks(), engine::DateTime(2026, 12, 27, 15, 40, 0).Ticks()); }},
        {R"({"when": 864000000000})", [](const ContentProbe& p) { EXPECT_EQ(p.when.Ticks(), 864000000000LL); }},
        {R"({"point": [1.5, -2]})",
         [](const ContentProbe& p) {
             // The array form gives x and y by position, and whole numbers are accepted for float
             // members.
             EXPECT_FLOAT_EQ(p.point.x, 1.5f);
             EXPECT_FLOAT_EQ(p.point.y, -2.f);
         }},
        {R"({"place": {"y": 4}})",
         [](const ContentProbe& p) {
             // The object form may name some of the members; x is not mentioned and stays 0.
             EXPECT_FLOAT_EQ(p.place.x, 0.f);
             EXPECT_FLOAT_EQ(p.place.y, 4.f);
         }},
        {R"({"place": [1, 2]})", [](const ContentProbe& p) { EXPECT_FLOAT_EQ(p.place.z, 0.f); }},
        {R"({"tint": [1, 0.5, 0]})",
         [](const ContentProbe& p) {
             // Three numbers leave alpha out, and it must come out as 1, not 0, or the colour
             // would be invisible.
             EXPECT_FLOAT_EQ(p.tint.g, 0.5f);
             EXPECT_FLOAT_EQ(p.tint.a, 1.f);
         }},
        {R"({"tint": "#FF000080"})",
         [](const ContentProbe& p) {
             // The last two hex digits are alpha: 80 is 128 of 255, about 0.502, hence the
             // comparison with a tolerance.
             EXPECT_FLOAT_EQ(p.tint.r, 1.f);
             EXPECT_NEAR(p.tint.a, 128.f / 255.f, 1e-6);
         }},
        {R"({"area": [0, 1, 2, 3]})", [](const ContentProbe& p) { EXPECT_FLOAT_EQ(p.area.height, 3.f); }},
        {R"({"numbers": [3, 1, 2]})",
         [](const ContentProbe& p) {
             // The extra parentheses keep the commas inside the braces from splitting the macro's
             // arguments.
             EXPECT_EQ(p.numbers, (std::vector<int>{3, 1, 2}));
         }},
        {R"({"switches": [true, false]})",
         [](const ContentProbe& p) {
             EXPECT_EQ(p.switches, (std::vector<bool>{true, false}));
         }},
        {R"({"numbers": null})", [](const ContentProbe& p) { EXPECT_TRUE(p.numbers.empty()); }},
        {R"({"names": ["a", "b"]})",
         [](const ContentProbe& p) {
             EXPECT_EQ(p.names, (std::vector<std::string>{"a", "b"}));
         }},
        {R"({"maybe": {"minutes": 30}})",
         [](const ContentProbe& p) {
             // Reading through an empty optional is undefined, so the test stops here when the
             // value is missing.
             ASSERT_TRUE(p.maybe.has_value());
             EXPECT_EQ(p.maybe->minutes, 30);
         }},
        {R"({"maybe": null})", [](const ContentProbe& p) { EXPECT_FALSE(p.maybe.has_value()); }},
        {R"({"timings": [{"minutes": 5}, {"chance": 0.25}]})",
         [](const ContentProbe& p) {
             // List elements start from the record's defaults, so the second may give just its
             // chance.
             ASSERT_EQ(p.timings.size(), 2u);
             EXPECT_EQ(p.timings[0].minutes, 5);
             EXPECT_FLOAT_EQ(p.timings[1].chance, 0.25f);
         }},
        {R"({"sprite": "Sprites/Nibu"})", [](const ContentProbe& p) { EXPECT_EQ(p.sprite.path, "Sprites/Nibu"); }},
        {R"({})", [](const ContentProbe& p) { EXPECT_EQ(p.label, "default"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // Rows reuse the object name "P". Without the reset, the lookup in Build could return the
        // probe of an earlier row.
        engine::Engine::Reset();
        std::vector<ContentError> errors;
        ContentProbe* probe = Build(SceneWithFields(c.fields), errors);
        ASSERT_NE(probe, nullptr) << Describe(errors);
        EXPECT_TRUE(errors.empty()) << Describe(errors);
        c.check(*probe);
    }
}

// The message texts are compared in full, so changing the wording in the loader means changing
// these rows.
TEST_F(ContentTest, FieldErrorsNameThePathAndWhatWasExpected) {
    struct Case {
        const char* fields;
        // Reaches down to the faulty element, for example /point/1 for the second number or
        // /timings/1/minutes inside a record.
        const char* path; // below /objects/0/components/0/fields
        const char* expected;
    };
    // Wrong type and wrong range get different messages: 2.5 is "a number" where an integer was
    // wanted, while 4294967296, which is 2^32, is an integer too large for the field and is quoted
    // with the allowed range. 18446744073709551615 is 2^64 - 1; it must be printed as written, not
    // wrapped to -1.
    const Case cases[] = {
        {R"({"count": "three"})", "/count", "expected an integer, found a string"},
        {R"({"count": 2.5})", "/count", "expected an integer, found a number"},
        {R"({"count": 4294967296})", "/count", "expected an integer from -2147483648 to 2147483647, found 4294967296"},
        {R"({"small": -1})", "/small", "expected an integer from 0 to 255, found -1"},
        {R"({"flag": 1})", "/flag", "expected a boolean, found an integer"},
        {R"({"speed": "fast"})", "/speed", "expected a number, found a string"},
        {R"({"speed": 1e39})", "/speed", "expected a number within the range of a float, found 1e+39"},
        {R"({"point": [0, 1e39]})", "/point/1", "expected a number within the range of a float, found 1e+39"},
        {R"({"label": 5})", "/label", "expected a string, found an integer"},
        {R"({"mood": "Angry"})", "/mood", "expected a ContentProbe+Mood name (Calm, Happy), found 'Angry'"},
        {R"({"mood": 2})", "/mood", "expected a ContentProbe+Mood name (Calm, Happy) or number (0, 1), found 2"},
        {R"({"mood": -1})", "/mood", "expected a ContentProbe+Mood name (Calm, Happy) or number (0, 1), found -1"},
        {R"({"mood": 18446744073709551615})", "/mood",
         "expected a ContentProbe+Mood name (Calm, Happy) or number (0, 1), found 18446744073709551615"},
        {R"({"mood": 1.5})", "/mood", "expected a ContentProbe+Mood name (Calm, Happy), found a number"},
        {R"({"perks": 8})", "/perks",
         "expected a ContentProbe+Perks name (None, Fast, Strong, Lucky) or number (0, 1, 2, 4, or a sum of them), found 8"},
        {R"({"perks": -1})", "/perks",
         "expected a ContentProbe+Perks name (None, Fast, Strong, Lucky) or number (0, 1, 2, 4, or a sum of them), found -1"},
        {R"({"when": "2026-02-30"})", "/when", "expected a date-time (\"2026-12-27T15:40:00\" or ticks), found '2026-02-30'"},
        {R"({"place": [1]})", "/place", "expected [x, y, z], found an array of 1"},
        {R"({"place": {"w": 1}})", "/place/w", "unknown key 'w' (expected [x, y, z])"},
        {R"({"tint": "red"})", "/tint", "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b, a]), found 'red'"},
        {R"({"numbers": {"a": 1}})", "/numbers", "expected an array, found an object"},
        {R"({"numbers": [1, "2"]})", "/numbers/1", "expected an integer, found a string"},
        {R"({"timings": [{}, {"minutes": true}]})", "/timings/1/minutes", "expected an integer, found a boolean"},
        {R"({"timings": [{"hours": 1}]})", "/timings/0/hours", "unknown field 'hours' on ContentProbe+Timing"},
        {R"({"maybe": 3})", "/maybe", "expected an object (ContentProbe+Timing), found an integer"},
        {R"({"target": 3})", "/target", "expected an object path (\"World/Nibu\") or null, found an integer"},
        {R"({"partner": "P:"})", "/partner",
         "expected an object path (\"World/Nibu\") or a component path (\"World/Nibu:Type\"), found 'P:'"},
        {R"({"bogus": 1})", "/bogus", "unknown field 'bogus' on ContentProbe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        std::vector<ContentError> errors;
        // Checking is enough here, as the errors are the whole result; the return value is not
        // used.
        engine::ContentLoader::CheckScene(SceneWithFields(c.fields), "inline.json", errors, nullptr);
        // One mistake must give one error, with no follow-up complaints about the same value.
        ASSERT_EQ(errors.size(), 1u) << Describe(errors);
        EXPECT_EQ(errors[0].file, "inline.json");
        EXPECT_EQ(errors[0].jsonPath, std::string("/objects/0/components/0/fields") + c.path);
        EXPECT_EQ(errors[0].expected, c.expected);
    }
}

// Loading goes on after a mistake, so an author sees all nine of these in one run, yet nothing
// from the file may come to life.
TEST_F(ContentTest, CollectsEveryErrorOfAFileAndCreatesNothing) {
    const auto doc = ContentJson::parse(R"({"objects": [
        {"name": "A", "tag": "Nope", "layer": "Sky", "colour": 1, "components": [{"type": "Missing"}]},
        {"name": "B", "transform": {"position": "here", "skew": 1},
         "children": [{"name": "C", "components": [{"type": "ContentProbe", "enabled": "yes", "fields": {"count": "x", "target": "A/Q"}}]}]}
    ]})");
    // With a project given, tag and layer names are checked against its lists; neither "Nope" nor
    // "Sky" is among them.
    engine::Project project;
    project.tags = {"Player"};
    project.layers = {{0, "Default"}, {8, "World"}};
    std::vector<ContentError> errors;
    engine::LogCapture capture;
    EXPECT_FALSE(engine::ContentLoader::BuildScene(doc, "many.json", errors, &project));

    // Compared by index below, so the order counts too: parent before child, and within an object
    // as the keys stand in the text. 'A/Q' fails because A has no child Q.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/objects/0/tag", "unknown tag 'Nope' (project.json lists the tags)"},
        {"/objects/0/layer", "unknown layer 'Sky' (project.json lists the layers)"},
        {"/objects/0/colour",
         "unknown key 'colour' on object 'A' (expected name, tag, layer, active, transform, components, children)"},
        {"/objects/0/components/0/type", "unknown component type 'Missing'"},
        {"/objects/1/transform/position", "expected [x, y, z], found a string"},
        {"/objects/1/transform/skew", "unknown key 'skew' on a transform (expected position, scale, rotation)"},
        {"/objects/1/children/0/components/0/enabled", "expected a boolean, found a string"},
        {"/objects/1/children/0/components/0/fields/count", "expected an integer, found a string"},
        {"/objects/1/children/0/components/0/fields/target", "reference 'A/Q' not found"},
    };
    ASSERT_EQ(errors.size(), expected.size()) << Describe(errors);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(errors[i].file, "many.json");
        EXPECT_EQ(errors[i].jsonPath, expected[i].first);
        EXPECT_EQ(errors[i].expected, expected[i].second);
    }
    // A and C stand for the two depths of the tree. C sits below B and has errors of its own; A
    // has a component of unknown type.
    EXPECT_EQ(engine::GameObject::FindByName("A", true), nullptr);
    EXPECT_EQ(engine::GameObject::FindByName("C", true), nullptr);
}

// P comes before Bed in the text and the two refer to each other, so references can be resolved
// only once both objects are known.
TEST_F(ContentTest, ResolvesObjectAndComponentReferencesBeforeAwake) {
    // References point forwards and backwards; Awake sees them set.
    const auto doc = ContentJson::parse(R"({"objects": [
        {"name": "World", "children": [
            {"name": "P", "components": [{"type": "ContentProbe", "fields": {
                "count": 4, "target": "World/Bed", "partner": "World/Bed:ContentProbe", "anchor": "World/Bed",
                "friends": ["World", "World/Bed", null]}}]},
            {"name": "Bed", "components": [{"type": "ContentProbe", "fields": {"partner": "World/P", "anchor": "World/P:Transform"}}]}
        ]}
    ]})");
    std::vector<ContentError> errors;
    ASSERT_TRUE(engine::ContentLoader::BuildScene(doc, "refs.json", errors, nullptr)) << Describe(errors);
    engine::GameObject* world = engine::GameObject::Find("World");
    engine::GameObject* p = engine::GameObject::FindByPath("World/P");
    engine::GameObject* bed = engine::GameObject::FindByPath("World/Bed");
    // The three lookups are needed by the lines below, which use the pointers without further
    // checks.
    ASSERT_TRUE(world && p && bed);
    auto* probe = p->GetComponent<ContentProbe>();
    auto* bedProbe = bed->GetComponent<ContentProbe>();
    // The field's type decides what a bare path means: "World/Bed" gives the object for target and
    // its transform for anchor. A suffix such as ":ContentProbe" names the component outright.
    EXPECT_EQ(probe->target.Get(), bed);
    EXPECT_EQ(probe->partner.Get(), bedProbe);
    EXPECT_EQ(probe->anchor.Get(), &bed->transform());
    // The null entry keeps its place as an empty reference, so the list has three elements and
    // later indices do not shift.
    ASSERT_EQ(probe->friends.size(), 3u);
    EXPECT_EQ(probe->friends[0].Get(), world);
    EXPECT_EQ(probe->friends[1].Get(), bed);
    EXPECT_FALSE(probe->friends[2]);
    // Here the path has no type suffix, and the component is picked by the type of the field.
    EXPECT_EQ(bedProbe->partner.Get(), probe);
    EXPECT_EQ(bedProbe->anchor.Get(), &p->transform());
    // The values Awake copied, not the present ones, are checked: both the number and the
    // reference were set before it ran.
    EXPECT_EQ(probe->countInAwake, 4);
    EXPECT_TRUE(probe->targetInAwake);
}

// The registry's field access by path reaches every field a content file can set, with no list
// of the type's kept anywhere else; references and events read as their targets and stay read-only.
TEST_F(ContentTest, RegisteredTypesReadAndWriteTheirFieldsByPath) {
    const auto doc = ContentJson::parse(R"({"objects": [
        {"name": "World", "children": [
            {"name": "P", "components": [{"type": "ContentProbe", "fields": {
                "target": "World/Bed", "partner": "World/Bed:ContentProbe", "anchor": "World/Bed",
                "friends": ["World", null], "area": [0, 1, 2, 3], "tint": [1, 0.5, 0], "sprite": "Sprites/Nibu",
                "switches": [true, false], "timings": [{"minutes": 5}], "when": "2026-12-27T15:40:00"}}]},
            {"name": "Bed", "components": [{"type": "ContentProbe"}]}
        ]}
    ]})");
    std::vector<ContentError> errors;
    ASSERT_TRUE(engine::ContentLoader::BuildScene(doc, "paths.json", errors, nullptr)) << Describe(errors);
    engine::GameObject* p = engine::GameObject::FindByPath("World/P");
    ASSERT_NE(p, nullptr);
    auto* probe = p->GetComponent<ContentProbe>();
    const engine::ComponentType* type = engine::ComponentRegistry::Find("ContentProbe");
    // A type may be absent and its accessors unset, so both are tested before being called below.
    ASSERT_TRUE(type && type->getField && type->setField);

    struct Read {
        const char* path;
        const char* value;
    };
    // References read back in the form content uses, with the component type after a colon.
    // Vectors, colours and rects come back in parentheses with values that were left out filled
    // in: alpha reads 1, and the timing's chance reads 0.
    const Read reads[] = {
        {"target", "World/Bed"},
        {"partner", "World/Bed:ContentProbe"},
        {"anchor", "World/Bed:Transform"},
        {"friends", "[World, null]"},
        {"area", "(0, 1, 2, 3)"},
        {"tint", "(1, 0.5, 0, 1)"},
        {"sprite", "Sprites/Nibu"},
        {"when", "2026-12-27T15:40:00"},
        {"switches[0]", "true"},
        {"timings", "[{minutes: 5, chance: 0}]"},
        {"maybe", "null"},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.path);
        // The result holds a value or an error, so ok() is tested first and the error is shown if
        // the read fails.
        const engine::FieldResult got = type->getField(*probe, r.path);
        EXPECT_TRUE(got.ok()) << got.error;
        EXPECT_EQ(got.value, r.value);
    }

    struct Write {
        const char* path;
        const char* text;
        // The expected text when the field is read back, which may differ from what was written:
        // "4 5 6 7" reads as "(4, 5, 6, 7)".
        const char* reads; // nullptr: the write fails with `error`
        const char* error;
    };
    // Writes reach single elements and record members, but not through an empty optional:
    // maybe.minutes fails because maybe is null, and the write does not create the record.
    const Write writes[] = {
        {"switches[1]", "true", "true", nullptr},
        {"timings[0].chance", "0.25", "0.25", nullptr},
        {"area", "4 5 6 7", "(4, 5, 6, 7)", nullptr},
        {"tint", "(0, 0, 1, 0.5)", "(0, 0, 1, 0.5)", nullptr},
        {"sprite", "Sprites/Carrot", "Sprites/Carrot", nullptr},
        {"target", "World", nullptr, "target: a reference to an object or component is read-only"},
        {"friends[0]", "null", nullptr, "friends[0]: a reference to an object or component is read-only"},
        {"area", "(1, 2)", nullptr, "area: expected a rect (x, y, width, height), got '(1, 2)'"},
        {"maybe.minutes", "3", nullptr, "maybe is null"},
        {"timings[0].hours", "3", nullptr, "timings[0]: no field 'hours' in ContentProbe+Timing (fields: minutes, chance)"},
        {"colour", "red", nullptr, "no field 'colour' in ContentProbe (fields: flag, count,"},
    };
    for (const Write& w : writes) {
        SCOPED_TRACE(w.path);
        const engine::FieldResult set = type->setField(*probe, w.path, w.text);
        if (w.reads) {
            EXPECT_TRUE(set.ok()) << set.error;
            // Reading back through the same path shows that the value was stored and not merely
            // accepted.
            EXPECT_EQ(type->getField(*probe, w.path).value, w.reads);
        } else {
            EXPECT_FALSE(set.ok());
            // A partial match, since the message for an unknown field goes on to list many more
            // names than the row gives.
            EXPECT_NE(set.error.find(w.error), std::string::npos) << set.error;
        }
    }
    // The write went to the second element of a std::vector<bool>, whose elements are packed bits
    // and cannot be bound to a bool reference; the first element must be unchanged.
    EXPECT_EQ(probe->switches, (std::vector<bool>{true, true}));
    EXPECT_FLOAT_EQ(probe->timings[0].chance, 0.25f);
    EXPECT_EQ(probe->target.Get(), engine::GameObject::FindByPath("World/Bed")); // the refused write changed nothing
}

// A reference can fail in several ways, each with its own message: no such object, an object
// without the wanted component, an unknown type name, or a known type that does not fit the field.
TEST_F(ContentTest, BrokenReferencesAreErrors) {
    struct Case {
        const char* fields;
        const char* path;
        const char* expected;
    };
    // Paths are case-sensitive, so "world/P" does not find World. In the friends list the first
    // entry is good, and the error must point at index 1.
    const Case cases[] = {
        {R"({"target": "World/Nobody"})", "/target", "reference 'World/Nobody' not found"},
        {R"({"target": "world/P"})", "/target", "reference 'world/P' not found"},
        {R"({"partner": "World/Empty"})", "/partner", "reference 'World/Empty' not found: 'World/Empty' has no ContentProbe"},
        {R"({"partner": "World/P:Nope"})", "/partner", "reference 'World/P:Nope': unknown component type 'Nope'"},
        {R"({"partner": "World/P:Transform"})", "/partner", "reference 'World/P:Transform': a Transform does not fit this field"},
        {R"({"friends": ["World", "Elsewhere/X"]})", "/friends/1", "reference 'Elsewhere/X' not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // "Empty" comes first so that there is an object without a probe. That makes P the second
        // child, hence children/1 in the expected path.
        const auto doc = ContentJson::parse(std::string(R"({"objects": [{"name": "World", "children": [
            {"name": "Empty"},
            {"name": "P", "components": [{"type": "ContentProbe", "fields": )") +
                                            c.fields + "}]}]}]}");
        std::vector<ContentError> errors;
        engine::ContentLoader::CheckScene(doc, "refs.json", errors, nullptr);
        ASSERT_EQ(errors.size(), 1u) << Describe(errors);
        EXPECT_EQ(errors[0].jsonPath, std::string("/objects/0/children/1/components/0/fields") + c.path);
        EXPECT_EQ(errors[0].expected, c.expected);
    }
}

// Broken text and wrong structure both come back as entries in the list; an exception here would
// fail the test.
TEST_F(ContentTest, MalformedDocumentsAreReportedNotThrown) {
    struct Case {
        const char* text;
        const char* path;
        const char* expectedStart;
    };
    // An empty path stands for the whole document. The first row's text is 13 characters long, so
    // the parser reports column 14, just past its end.
    const Case cases[] = {
        {R"({"objects": [)", "", "expected valid JSON: parse error at line 1, column 14"},
        {R"([1, 2])", "", "expected a scene ({\"objects\": [...]}), found an array"},
        {R"({"objects": {}})", "/objects", "expected an array of objects, found an object"},
        {R"({"objects": [3]})", "/objects/0", "expected an object ({\"name\""},
        {R"({"objects": [{"tag": "x"}]})", "/objects/0", "expected a name (a non-empty string), found nothing"},
        {R"({"objects": [{"name": "a/b"}]})", "/objects/0/name", "expected a name without '/'"},
        {R"({"objects": [{"name": "A", "components": [{"fields": {}}]}]})", "/objects/0/components/0",
         "expected a \"type\" naming the component type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})", "/objects/0/components/0/type",
         "unknown component type 'Transform' (an object's \"transform\" key sets its transform)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ContentError> errors;
        ContentJson doc;
        // False means that the text did not parse and the error is already in the list. Checking
        // the unfilled document as well would break the rule of one error per row.
        if (engine::ParseContentJson(c.text, "bad.json", doc, errors)) {
            engine::ContentLoader::CheckScene(doc, "bad.json", errors, nullptr);
        }
        ASSERT_EQ(errors.size(), 1u) << Describe(errors);
        EXPECT_EQ(errors[0].jsonPath, c.path);
        // rfind with position 0 matches at the start alone, so this tests the beginning of the
        // message and leaves the rest free.
        EXPECT_EQ(errors[0].expected.rfind(c.expectedStart, 0), 0u) << errors[0].expected;
    }
}

// Goes the whole way from a content folder on disk to a loaded scene, where the earlier tests hand
// over JSON directly.
TEST_F(ContentTest, SceneSourceBuildsTheBuildListScenes) {
    const std::string dir = std::string(NIBU_TEST_DATA_DIR) + "/content-basic";
    // Also installs the folder's scene source and project, which the lines below read through
    // SceneManager and Project::Current().
    auto errors = engine::UseContent(dir);
    ASSERT_TRUE(errors.empty()) << Describe(errors);
    engine::SceneSource* source = engine::SceneManager::source();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->Has("Main"));
    // The index is the scene's place in the build list, counted from 0: Main is 0 and Second is 1.
    EXPECT_EQ(source->BuildIndex("Second"), 1);
    EXPECT_FALSE(source->Has("Nowhere"));
    // The path leads into the project's settings, one step for each slash.
    EXPECT_EQ(engine::Project::Current().SettingString("/servers/maker"), "http://127.0.0.1:9");

    engine::SceneManager::LoadScene("Main");
    // The scene is looked at after a frame has run, as LoadScene alone is not relied on to finish
    // the load.
    engine::Engine::Tick(0.f);
    engine::Scene scene = engine::SceneManager::GetSceneByName("Main");
    ASSERT_TRUE(scene.isLoaded());
    EXPECT_EQ(scene.buildIndex(), 0);
    engine::GameObject* nibu = engine::GameObject::FindByPath("World/Nibu");
    // Bed is inactive, as checked below, so the lookup passes true where the one for Nibu does
    // not.
    engine::GameObject* bed = engine::GameObject::FindByPath("World/Bed", true);
    ASSERT_TRUE(nibu && bed);
    EXPECT_EQ(nibu->tag, "Player");
    EXPECT_EQ(nibu->layer, 8);
    EXPECT_FLOAT_EQ(nibu->transform().localPosition().y, 2.f);
    EXPECT_FLOAT_EQ(nibu->transform().localScale().x, 2.f);
    EXPECT_FLOAT_EQ(nibu->transform().localRotationZ(), 90.f);
    EXPECT_FALSE(bed->activeSelf());
    auto* probe = nibu->GetComponent<ContentProbe>();
    auto* bedProbe = bed->GetComponent<ContentProbe>();
    EXPECT_EQ(probe->count, 7);
    // A reference to a component that is disabled, on an inactive object, still resolves.
    EXPECT_EQ(probe->partner.Get(), bedProbe);
    EXPECT_FALSE(bedProbe->enabled());
    EXPECT_EQ(bedProbe->label, "bed");
}

// Tries the same broken scene twice: built directly, to read the error text, and through the scene
// manager, to see that the load is given up.
TEST_F(ContentTest, ASceneWithErrorsDoesNotStart) {
    engine::UseContent(std::string(NIBU_TEST_DATA_DIR) + "/content-broken");
    engine::Scene scene;
    std::string error;
    // Must exist before the load, since it is searched afterwards for the logged error.
    engine::LogCapture capture;
    // Here the collected errors arrive as one string in which path and message are joined by a
    // colon, so the checks look for parts of it.
    EXPECT_FALSE(engine::SceneManager::source()->Build("Broken", scene, error));
    EXPECT_NE(error.find("/objects/0/children/0/components/0/type: unknown component type 'NoSuchComponent'"), std::string::npos)
        << error;
    EXPECT_NE(error.find("reference 'World/Rabbit' not found"), std::string::npos) << error;

    engine::SceneManager::LoadScene("Broken");
    engine::Engine::Tick(0.f);
    EXPECT_FALSE(engine::SceneManager::GetSceneByName("Broken").isLoaded());
    // None of the scene's objects may remain, not even one that has nothing to do with the bad
    // component.
    EXPECT_EQ(engine::GameObject::FindByName("Main Camera", true), nullptr);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "unknown component type 'NoSuchComponent'"));
}

// Covers the offline check, which takes a folder and returns the errors without a scene being
// loaded.
TEST_F(ContentTest, CheckContentReportsEveryErrorOfTheBrokenFixture) {
    const std::string dir = std::string(NIBU_TEST_DATA_DIR) + "/content-broken";
    const auto errors = engine::CheckContent(dir);
    // The third path leads through an event field: entry 0 of onStart has a target of its own, so
    // references inside events are resolved and reported like those in plain fields.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"/objects/0/children/0/components/0/type", "unknown component type 'NoSuchComponent'"},
        {"/objects/0/children/1/components/0/fields/orthographicSize", "expected a number, found a string"},
        {"/objects/0/children/2/components/0/fields/onStart/0/target", "reference 'World/Rabbit' not found"},
    };
    ASSERT_EQ(errors.size(), expected.size()) << Describe(errors);
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The file is given with its folder, unlike in the inline tests, where the caller supplied
        // the name.
        EXPECT_EQ(errors[i].file, dir + "/scenes/Broken.json");
        EXPECT_EQ(errors[i].jsonPath, expected[i].first);
        EXPECT_EQ(errors[i].expected, expected[i].second);
    }
}

// Keeps the real content folder free of errors: a mistake added there fails this test with the
// file's path and message.
TEST_F(ContentTest, CheckContentPassesTheSampleAndTheTestContent) {
    for (const std::string& dir : {std::string(NIBU_CONTENT_DIR), std::string(NIBU_TEST_DATA_DIR) + "/content-basic"}) {
        SCOPED_TRACE(dir);
        const auto errors = engine::CheckContent(dir);
        EXPECT_TRUE(errors.empty()) << Describe(errors);
    }
    std::vector<ContentError> errors;
    const auto project = engine::Project::Load(NIBU_CONTENT_DIR, errors);
    ASSERT_TRUE(project.has_value());
    // front() on an empty list is undefined, so emptiness is ruled out first.
    ASSERT_FALSE(project->scenes.empty());
    EXPECT_EQ(project->scenes.front(), "Launch");
}

// A project file is read leniently: bad entries are reported and dropped, and the good ones beside
// them still work.
TEST_F(ContentTest, ProjectFileErrorsKeepTheValidParts) {
    const auto doc = ContentJson::parse(R"({
        "scenes": ["Launch", "Launch", 3],
        "tags": ["Player"],
        "layers": {"0": "Default", "8": "World", "40": "Far", "x": "Bad"},
        "settings": {"channelType": "NoAd"},
        "extra": true
    })");
    std::vector<ContentError> errors;
    // Returns a project even when there are errors, so the caller has to look at the list to learn
    // whether the file was in order.
    const engine::Project project = engine::Project::FromJson(doc, "project.json", errors);
    // The duplicate and the number are both dropped, leaving one scene.
    EXPECT_EQ(project.scenes, (std::vector<std::string>{"Launch"}));
    EXPECT_TRUE(project.HasTag("Player"));
    // Known without being listed in the file, so content may use it in any project.
    EXPECT_TRUE(project.HasTag("Untagged"));
    EXPECT_EQ(project.NameToLayer("World"), 8);
    EXPECT_EQ(project.LayerToName(0), "Default");
    EXPECT_EQ(project.SettingString("/channelType"), "NoAd");
    // The second argument is returned when the path leads nowhere in the settings.
    EXPECT_EQ(project.SettingString("/missing", "fallback"), "fallback");
    // Layer keys must be numbers within range, so "40" and "x" are both refused. The unknown key
    // comes last, matching its place in the text.
    const std::vector<std::string> paths = {"/scenes/1", "/scenes/2", "/layers/40", "/layers/x", "/extra"};
    ASSERT_EQ(errors.size(), paths.size()) << Describe(errors);
    for (std::size_t i = 0; i < paths.size(); ++i)
        EXPECT_EQ(errors[i].jsonPath, paths[i]);
    EXPECT_EQ(errors[0].expected, "duplicate name 'Launch'");
}

} // namespace
