#pragma once
// The friendship cache's entry (GameManager::_Characters, set in the scene, one per friendable
// character) and the records the save keeps of it: CharacterSave, copied from the cache when a
// save is prepared, and NonfriendableData for characters without friendship. The friendship rules
// live with the game manager (core/GameManagerFriendship.cpp). The three stored records' type names and field lists are the
// save format: never rename or reorder them.

#include "core/GameManager.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"
#include "story/Dialogue.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class GameManager::Characters {
  public:
    /// A named condition with the date it was met and an expiry.
    struct Condition {
        static constexpr engine::RecordInfo kRecord{"GameManager+Characters+Condition"};
        std::string conditionName;
        float dateFulfilled = 0; ///< OA date when fulfilled or renewed
        int expiryDays = 0;      ///< 0 or less: never expires

        Condition() = default;
        /// Met now (the game clock), expiring after `expire` days (0 or less: never).
        Condition(std::string name, int expire);
        /// The fields as stored.
        Condition(std::string name, float fulfilled, int expire)
            : conditionName(std::move(name)), dateFulfilled(fulfilled), expiryDays(expire) {}

        /// Stamps the condition as met now (the game clock, narrowed to a float OA date).
        void Renew();
        /// True when it never expires, else while fewer than expiryDays days (fractions counted)
        /// have passed since dateFulfilled. A date that cannot be read counts as expired.
        bool IsValid() const;

        template <class V> void Reflect(V& v) {
            v.Field("conditionName", conditionName);
            v.Field("dateFulfilled", dateFulfilled);
            v.Field("expiryDays", expiryDays);
        }
    };

    /// The save's copy of one cache entry (element of Save.charSave); a value type.
    struct CharacterSave {
        static constexpr engine::RecordInfo kRecord{"GameManager+Characters+CharacterSave", engine::RecordKind::Struct};
        std::string name;        ///< the character's English name
        int friendshipLevel = 0; ///< 0..100
        bool virginBroke = false;
        std::optional<engine::List<std::string>> conditionsFulfilled; ///< never filled: absent in what we write
        std::optional<engine::List<Condition>> conditions;
        float lastTalkOA = 0; ///< OA date of the last talk

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("friendshipLevel", friendshipLevel);
            v.Field("virginBroke", virginBroke);
            v.Field("conditionsFulfilled", conditionsFulfilled);
            v.Field("conditions", conditions);
            v.Field("lastTalkOA", lastTalkOA);
        }
    };

    static constexpr engine::RecordInfo kRecord{"GameManager+Characters"};

    /// Friendship of a best friend; reached only with the best-friend conversation's item, if it asks one.
    static constexpr int kBestFriendLevel = 100;

    std::string name;                              ///< the key the save copy, activities and conversations find it by
    bool _lastTalk = false;                        ///< ordinary conversations may be offered again
    int friendShiplevel = 0;                       ///< 0..100; 100 is best friend
    bool virginBroke = false;                      ///< carried to and from the save copy; no rule reads it
    engine::List<std::string> conditionsFulfilled; ///< run-time only; the save copy does not carry it
    engine::List<Condition> conditions;            ///< made and tested by the dialogue
    Dialogue::Conversation bffLine;                ///< the best-friend conversation (scene data)
    engine::DateTime lastTalkDate;                 ///< when the character was last talked to

    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        v.Field("_lastTalk", _lastTalk);
        v.Field("friendShiplevel", friendShiplevel);
        v.Field("virginBroke", virginBroke);
        v.Field("conditionsFulfilled", conditionsFulfilled);
        v.Field("conditions", conditions);
        v.Field("bffLine", bffLine);
        v.Field("lastTalkDate", lastTalkDate, engine::kNoJson);
    }
};

/// What the save keeps of a character that cannot be befriended (element of Save.nonfriendableData).
struct GameManager::NonfriendableData {
    static constexpr engine::RecordInfo kRecord{"GameManager+NonfriendableData"};
    std::string name;     ///< the character's object name
    float lastTalkOA = 0; ///< OA date of the last talk
    std::optional<std::vector<Characters::Condition>> conditionsFulfilled;

    NonfriendableData() = default;
    /// A new entry talked to `now`.
    NonfriendableData(std::string characterName, engine::DateTime now)
        : name(std::move(characterName)), lastTalkOA(now.ToOADateFloat()) {}

    /// The last talk as a date-time (to 1/256 day: it lives in a float).
    engine::DateTime lastTalk() const { return engine::DateTime::FromOADateFloat(lastTalkOA); }
    void SetLastTalk(engine::DateTime when) { lastTalkOA = when.ToOADateFloat(); }

    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        v.Field("lastTalkOA", lastTalkOA);
        v.Field("conditionsFulfilled", conditionsFulfilled);
    }
};
