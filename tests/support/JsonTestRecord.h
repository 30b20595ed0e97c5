/*
 * Gives the codec's tests one default-filled value to write, read back and compare. Record and its
 * nested types each hand their fields to a visitor through Reflect, name first and then the member
 * by reference, so one list can serve both reading and writing. Comparison goes through the
 * defaulted equality operators instead, which know nothing of that list, so a new member needs its
 * own Reflect line too.
 */
#pragma once
// A record with every value shape of the Reflect list, shared by the JSON codec's tests and its
// fuzz target (which must read exactly what the tests write).

#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace jsontest {

struct Record {
    static constexpr engine::RecordInfo kRecord{"JsonTestRecord", engine::RecordKind::Class};

    enum class Mood {
        // The values jump from 1 to 7, so an enumerator's position in the list can't stand in for
        // its number.
        Calm = 0,
        Happy = 1,
        Grumpy = 7
    };
    // 200 fits the unsigned byte beneath but not a signed one, where the same bits would read as
    // -56.
    enum class Size : std::uint8_t {
        Small = 0,
        Large = 200
    };

    struct Spot { // a value type
        static constexpr engine::RecordInfo kRecord{"JsonTestRecord+Spot", engine::RecordKind::Struct};
        float x = 0;
        float y = 0;
        template <class V> void Reflect(V& v) {
            v.Field("x", x);
            v.Field("y", y);
        }
        bool operator==(const Spot&) const = default;
    };

    class Item { // a reference type
      public:
        static constexpr engine::RecordInfo kRecord{"JsonTestRecord+Item", engine::RecordKind::Class};
        std::string id;
        int quantity = 1;
        Mood mood = Mood::Calm;
        std::optional<std::string> note;
        template <class V> void Reflect(V& v) {
            v.Field("id", id);
            v.Field("quantity", quantity);
            v.Field("mood", mood);
            v.Field("note", note);
        }
        bool operator==(const Item&) const = default;
    };

    bool awake = true;
    std::int32_t carrots = 5;
    std::int64_t coins = -1;
    float ratio = 0.5f;
    double precise = 0.25;
    std::uint8_t level = 3;
    std::string name = "Nibu";
    engine::DateTime born{630822816000000000LL, engine::DateTimeKind::Utc};      // 2000-01-01, travels as raw
    engine::DateTime lastFed{630822816000000000LL, engine::DateTimeKind::Local}; // travels as its mirror
    // 36526 is the day count from 1899-12-30 to 2000-01-01, the same day as the ticks in lastFed;
    // change one default and the other must follow.
    float lastFedMirror = 36526.0f;
    Mood mood = Mood::Happy;
    Size size = Size::Small;
    Spot home;
    Item favourite;
    std::optional<Item> spare;
    std::optional<std::string> nickname;
    std::vector<int> scores{1, 2, 3};
    std::vector<std::string> tags;
    std::vector<Spot> path;
    engine::List<Item> inventory;
    engine::List<float> weights;
    std::vector<double> samples;
    engine::List<bool> switches;
    std::optional<engine::List<int>> extra;

    // Compares lastFed as well, though JSON leaves it out, so a copy read back is equal only when
    // its lastFed agrees too.
    bool operator==(const Record&) const = default;

    template <class V> void Reflect(V& v) {
        v.Field("awake", awake);
        v.Field("carrots", carrots);
        v.Field("coins", coins);
        v.Field("ratio", ratio);
        v.Field("precise", precise);
        v.Field("level", level);
        v.Field("name", name);
        v.Field("born", born);
        // kNoJson keeps this field out of the JSON text; the next field carries the day in its
        // place.
        v.Field("lastFed", lastFed, engine::kNoJson);
        v.Field("lastFedMirror", lastFedMirror);
        v.Field("mood", mood);
        v.Field("size", size);
        v.Field("home", home);
        v.Field("favourite", favourite);
        v.Field("spare", spare);
        v.Field("nickname", nickname);
        v.Field("scores", scores);
        v.Field("tags", tags);
        v.Field("path", path);
        v.Field("inventory", inventory);
        v.Field("weights", weights);
        v.Field("samples", samples);
        v.Field("switches", switches);
        v.Field("extra", extra);
    }
};

} // namespace jsontest

// Pairs each name with its value; a new enumerator needs a pair here as well.
NIBU_REFLECT_ENUM(jsontest::Record::Mood, "JsonTestRecord+Mood", {"Calm", jsontest::Record::Mood::Calm},
                  {"Happy", jsontest::Record::Mood::Happy}, {"Grumpy", jsontest::Record::Mood::Grumpy});
NIBU_REFLECT_ENUM(jsontest::Record::Size, "JsonTestRecord+Size", {"Small", jsontest::Record::Size::Small},
                  {"Large", jsontest::Record::Size::Large});
