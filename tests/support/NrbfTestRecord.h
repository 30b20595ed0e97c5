/*
 * Builds a predictable save record and turns records into text that can be compared across
 * languages. MakeNrbfSample fills a Save from constants and the loop index alone, so equal
 * arguments give equal records. Reflect on each record lists its fields to a visitor, and
 * NrbfDumper is such a visitor, stepping into nested records through their own Reflect. Type
 * names, field names, field order and sample values are shared with the C# peer and have to change
 * on both sides together.
 */
#pragma once
// A record of the save file's shapes for the save-file codec's tests, fuzz target and benchmark:
// every primitive, date-times of each kind, an int and a flags enum, strings (null, empty,
// repeated), a nested class, a struct in a list holding a list of records, arrays of records,
// ints, bools and strings, and lists of records, strings, ints, floats and enums.
// tests/interop/NrbfPeer.cs declares the same classes in C# and builds the same sample.

#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

struct NrbfTest {
    enum class Place : std::int32_t {
        Village = 0,
        City = 1,
        Mountain = 2,
        Blimp = 3
    };
    enum class Perks : std::int32_t {
        None = 0,
        Fast = 1,
        Lucky = 2,
        Rich = 4
    };

    struct Inner {
        static constexpr engine::RecordInfo kRecord{"NrbfTest+Inner"};
        std::string name;
        int quantity = 0;
        engine::DateTime when;
        float weight = 0;
        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("quantity", quantity);
            v.Field("when", when);
            v.Field("weight", weight);
        }
    };

    struct Characters {
        struct Condition {
            static constexpr engine::RecordInfo kRecord{"NrbfTest+Characters+Condition"};
            std::string conditionName;
            float dateFulfilled = 0;
            int expiryDays = 0;
            template <class V> void Reflect(V& v) {
                v.Field("conditionName", conditionName);
                v.Field("dateFulfilled", dateFulfilled);
                v.Field("expiryDays", expiryDays);
            }
        };
        // Registered as a Struct: a .NET value type cannot be null, which fits best being a plain
        // member of Save where child is optional.
        struct CharacterSave {
            static constexpr engine::RecordInfo kRecord{"NrbfTest+Characters+CharacterSave", engine::RecordKind::Struct};
            std::string name;
            int friendshipLevel = 0;
            bool virginBroke = false;
            // The optional around a list keeps null apart from empty: no value dumps as null, an
            // empty list as [].
            std::optional<engine::List<std::string>> conditionsFulfilled;
            std::optional<engine::List<Condition>> conditions;
            float lastTalkOA = 0;
            template <class V> void Reflect(V& v) {
                v.Field("name", name);
                v.Field("friendshipLevel", friendshipLevel);
                v.Field("virginBroke", virginBroke);
                v.Field("conditionsFulfilled", conditionsFulfilled);
                v.Field("conditions", conditions);
                v.Field("lastTalkOA", lastTalkOA);
            }
        };
    };

    struct Save {
        static constexpr engine::RecordInfo kRecord{"NrbfTest+Save"};
        bool flag = false;
        std::uint8_t small = 0;
        int count = 0;
        std::int64_t big = 0;
        float ratio = 0;
        double precise = 0;
        engine::DateTime plainTime;
        engine::DateTime utcTime;
        engine::DateTime localTime;
        Place place = Place::Village;
        Perks perks = Perks::None;
        std::string name;
        std::optional<std::string> missingText;
        std::string emptyText;
        std::string repeatA;
        std::string repeatB;
        std::optional<Inner> child;
        std::optional<Inner> noChild;
        Characters::CharacterSave best;
        std::optional<engine::List<Inner>> items;
        std::optional<engine::List<Inner>> emptyItems;
        std::optional<engine::List<Inner>> nullItems;
        std::optional<engine::List<Characters::CharacterSave>> charSave;
        std::optional<engine::List<std::string>> tags;
        std::optional<engine::List<int>> numbers;
        std::optional<engine::List<float>> ratios;
        std::optional<engine::List<Place>> visited;
        std::optional<std::vector<int>> stats;
        std::optional<std::vector<bool>> sold;
        std::optional<std::vector<int>> noStats;
        std::optional<std::vector<std::optional<Inner>>> shelf;
        std::optional<std::vector<std::string>> labels;
        int deaths = 0;
        bool Free = true;
        int lastDiaryPage = -1;

        // The order of these calls sets the order in the dump, whatever the order of declaration.
        // Names are passed as text, so renaming a member alone leaves the dump as it was.
        template <class V> void Reflect(V& v) {
            v.Field("flag", flag);
            v.Field("small", small);
            v.Field("count", count);
            v.Field("big", big);
            v.Field("ratio", ratio);
            v.Field("precise", precise);
            v.Field("plainTime", plainTime);
            v.Field("utcTime", utcTime);
            v.Field("localTime", localTime);
            v.Field("place", place);
            v.Field("perks", perks);
            v.Field("name", name);
            v.Field("missingText", missingText);
            v.Field("emptyText", emptyText);
            v.Field("repeatA", repeatA);
            v.Field("repeatB", repeatB);
            v.Field("child", child);
            v.Field("noChild", noChild);
            v.Field("best", best);
            v.Field("items", items);
            v.Field("emptyItems", emptyItems);
            v.Field("nullItems", nullItems);
            v.Field("charSave", charSave);
            v.Field("tags", tags);
            v.Field("numbers", numbers);
            v.Field("ratios", ratios);
            v.Field("visited", visited);
            v.Field("stats", stats);
            v.Field("sold", sold);
            v.Field("noStats", noStats);
            v.Field("shelf", shelf);
            v.Field("labels", labels);
            v.Field("deaths", deaths);
            v.Field("Free", Free);
            v.Field("lastDiaryPage", lastDiaryPage);
        }
    };
};

NIBU_REFLECT_ENUM(NrbfTest::Place, "NrbfTest+Place", {"Village", NrbfTest::Place::Village}, {"City", NrbfTest::Place::City},
                  {"Mountain", NrbfTest::Place::Mountain}, {"Blimp", NrbfTest::Place::Blimp});
NIBU_REFLECT_ENUM(NrbfTest::Perks, "NrbfTest+Perks", {"None", NrbfTest::Perks::None}, {"Fast", NrbfTest::Perks::Fast},
                  {"Lucky", NrbfTest::Perks::Lucky}, {"Rich", NrbfTest::Perks::Rich});

using NrbfTestRecord = NrbfTest::Save;

/// The sample both sides build (NrbfPeer.cs Sample(entries) mirrors it value for value):
/// `entries` items, characters and list elements, like a well-played save.
inline NrbfTestRecord MakeNrbfSample(int entries) {
    using engine::DateTime;
    using engine::DateTimeKind;
    constexpr std::int64_t kBase = 638000000000000000LL; // late 2022
    // Ticks are 100 ns long, so an hour is 3600 x 10,000,000 of them.
    constexpr std::int64_t kHour = 36000000000LL;
    NrbfTestRecord s;
    s.flag = true;
    // 200 is above a signed byte's 127, and the -9000000000 in big lies below the 32-bit minimum
    // of -2147483648, so a reader that narrows either one gets another number.
    s.small = 200;
    s.count = -123456;
    s.big = -9000000000LL;
    s.ratio = 0.1f;
    s.precise = 45000.123456789;
    // The single extra tick, like the 7 in localTime, is altered by any path that rounds to whole
    // microseconds or coarser.
    s.plainTime = DateTime(kBase + 1, DateTimeKind::Unspecified);
    s.utcTime = DateTime(kBase + 2 * kHour, DateTimeKind::Utc);
    s.localTime = DateTime(kBase + 3 * kHour + 7, DateTimeKind::Local);
    s.place = NrbfTest::Place::Blimp;
    s.perks = static_cast<NrbfTest::Perks>(5); // Fast | Rich: no single name
    // The escapes are one two-byte and two three-byte UTF-8 sequences, so the text has 16
    // characters but 21 bytes; a length counted in characters would cut it short.
    s.name = "Zuvi's Shop \xC3\xBC \xE6\x97\xA5\xE6\x9C\xAC";
    s.emptyText = "";
    s.repeatA = "carrot";
    s.repeatB = "carrot";
    s.child = NrbfTest::Inner{"child", 7, DateTime(kBase, DateTimeKind::Utc), 2.5f};
    s.best.name = "Best";
    s.best.friendshipLevel = 99;
    s.best.virginBroke = true;
    s.best.conditions = engine::List<NrbfTest::Characters::Condition>{{"met", 1.5f, 3}};
    s.best.lastTalkOA = 44000.5f;
    // The lists made here exist even when entries is 0 or less, and then stay empty. missingText,
    // noChild, nullItems and noStats are not touched and remain null.
    s.items.emplace();
    s.emptyItems.emplace();
    s.charSave.emplace();
    s.tags.emplace();
    s.numbers.emplace();
    s.ratios.emplace();
    s.visited.emplace();
    // Everything in the loop follows from i. The square in numbers is computed as int, so entries
    // must not exceed 46341: 46340 x 46340 still fits, 46341 x 46341 does not.
    for (int i = 0; i < entries; ++i) {
        // Cycles through kinds 0, 1 and 2. For i = 4 the item is item4 with quantity 25, four
        // hours after kBase, of kind 1.
        const auto kind = static_cast<DateTimeKind>(i % 3);
        s.items->push_back(
            {"item" + std::to_string(i), i * 7 - 3, DateTime(kBase + i * kHour, kind), static_cast<float>(i) / 3.0f});
        NrbfTest::Characters::CharacterSave c;
        // Names start over after 50 entries and levels after 101, so entry 50 is char0 again but
        // with level 50: a name is not a unique key.
        c.name = "char" + std::to_string(i % 50);
        c.friendshipLevel = i % 101;
        c.virginBroke = i % 2 == 1;
        // Three characters in four keep conditions null. Entry 4 gets talked with 4.25 and expiry
        // 4, then carrot with 8.0 and expiry 0.
        if (i % 4 == 0) {
            c.conditions.emplace();
            c.conditions->push_back({"talked", static_cast<float>(i) + 0.25f, i % 5});
            c.conditions->push_back({"carrot", static_cast<float>(i) * 2.0f, 0});
        }
        c.lastTalkOA = 44000.0f + static_cast<float>(i);
        s.charSave->push_back(std::move(c));
        s.tags->push_back(i % 3 == 0 ? std::string("carrot") : "tag" + std::to_string(i));
        s.numbers->push_back(i * i - 50);
        s.ratios->push_back(static_cast<float>(i) * 0.5f);
        s.visited->push_back(static_cast<NrbfTest::Place>(i % 4));
    }
    s.stats = std::vector<int>{5, 1, 1, 1, 1, 1, 1, 20};
    s.sold = std::vector<bool>{true, false, true};
    // Two empty slots lie side by side between filled ones; a reader that miscounts them puts the
    // last item at the wrong index.
    s.shelf =
        std::vector<std::optional<NrbfTest::Inner>>{NrbfTest::Inner{"shelf0", 1, DateTime(kBase, DateTimeKind::Local), 0.75f},
                                                    std::nullopt, std::nullopt, NrbfTest::Inner{"carrot", 2, DateTime{}, -1.0f}};
    s.labels = std::vector<std::string>{"a", "", "carrot"};
    s.deaths = 3;
    s.Free = true;
    s.lastDiaryPage = 12;
    return s;
}

/// A canonical text form, one line per record; the C# peer prints the same form.
struct NrbfDumper {
    std::string out;

    // The unnamed last parameter accepts a flag passed along with a field and ignores it, so
    // flagged fields are printed too.
    template <class F> void Field(std::string_view name, const F& value, unsigned = 0) {
        out += name;
        out += '=';
        Value(value);
        out += ';';
    }

    // Chooses the form from the static type at compile time. Strings and records must be caught
    // before the last branch, which treats whatever is left as a range and would take a string
    // apart character by character.
    template <class F> void Value(const F& v) {
        char buf[32];
        if constexpr (engine::IsOptional<F>::value) {
            if (!v)
                out += "null";
            else
                Value(*v);
        } else if constexpr (std::is_same_v<F, bool>) {
            out += v ? "true" : "false";
        } else if constexpr (std::is_same_v<F, std::uint8_t> || std::is_same_v<F, int> || std::is_same_v<F, std::int64_t>) {
            out += std::to_string(v);
        } else if constexpr (std::is_same_v<F, float>) {
            // Prints the bits instead of a decimal, so no rounding can hide a difference: 2.5f
            // gives f40200000, and 0 and -0 stay apart.
            std::snprintf(buf, sizeof buf, "f%08x", std::bit_cast<std::uint32_t>(v));
            out += buf;
        } else if constexpr (std::is_same_v<F, double>) {
            std::snprintf(buf, sizeof buf, "d%016llx", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
            out += buf;
        } else if constexpr (std::is_same_v<F, engine::DateTime>) {
            std::snprintf(buf, sizeof buf, "t%016llx", static_cast<unsigned long long>(v.ToBinaryRaw()));
            out += buf;
        } else if constexpr (std::is_enum_v<F>) {
            out += std::to_string(static_cast<std::int64_t>(v));
        } else if constexpr (std::is_same_v<F, std::string>) {
            // The text goes in unescaped. The quotes keep a string that reads null apart from a
            // missing one, which is printed bare.
            out += '"';
            out += v;
            out += '"';
        } else if constexpr (engine::Reflected<F>) {
            out += '{';
            // Calls back into Field for each member, so nesting is plain recursion: the sample's
            // child starts {name="child";quantity=7; and ends with weight=f40200000;}.
            engine::ReflectConst(v, *this);
            out += '}';
        } else {
            out += '[';
            bool first = true;
            for (const auto& e : v) {
                if (!first) out += ',';
                first = false;
                using E = std::decay_t<decltype(e)>;
                // Elements of a vector<bool> may come as a proxy type, depending on the standard
                // library; the cast turns them into a real bool so that they print as true or
                // false.
                if constexpr (std::is_same_v<E, std::vector<bool>::const_reference> || std::is_same_v<E, bool>) {
                    Value(static_cast<bool>(e));
                } else {
                    Value(e);
                }
            }
            out += ']';
        }
    }
};

template <class T> std::string DumpNrbfRecord(const T& record) {
    // A new dumper for each call, because out only grows; no line break is added at the end.
    NrbfDumper d;
    d.Value(record);
    return d.out;
}
