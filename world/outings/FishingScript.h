#pragma once
// A fishing spot: one per spot, on the spot's animated object (the fishing activities' templates).
// The spot's animation asks for a bite test (Fish) at intervals; a bite shows the notice, a press
// while it shows sets the animator trigger "CaughtFish", and the catch animation lands the fish
// (CaughtFish): a rarity draw, a fish of that rarity from the spot's table that its hour windows
// and conditions allow (Common, or garbage, when none does), the first-catch record and the HUD's
// new-fish banner, the flying fish from the hook to the bag, and the item in the inventory.
// The bait boost (Save.fishSpeedUp) does not change the bites or the draws.

#include "core/CustomDialogueCondition.h"
#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "world/CubicleSleepTime.h"

#include <string>
#include <vector>

class Item;

namespace engine {
class GameObject;
class Transform;
} // namespace engine

class FishingScript : public engine::Behaviour {
  public:
    /// One row of a spot's fish table.
    struct Fishes {
        static constexpr engine::RecordInfo kRecord{"FishingScript+Fishes"};
        enum class Rarity : int {
            Common = 0,
            Uncommon = 1,
            Rare = 2,
            Legendary = 3,
            Garbage = 4
        };

        int itemNum = 0;                                 ///< catalogue number of the fish
        bool _virgin = false;                            ///< true once this species has been caught
        std::vector<CubicleSleepTime::Timing> timings;   ///< one must hold the hour; none: never drawn
        std::vector<CustomDialogueCondition> conditions; ///< all must pass

        template <class V> void Reflect(V& v) {
            v.Field("itemNum", itemNum);
            v.Field("_virgin", _virgin);
            v.Field("timings", timings);
            v.Field("conditions", conditions);
        }

        /// The catalogue item of itemNum, looked up in the live catalogue at each call (content
        /// may be reloaded, so no pointer is kept); null outside the catalogue.
        const Item* ItemRef() const;
        /// The rarity by the item's catalogue price; an item outside the catalogue counts as
        /// price 0 (Garbage).
        Rarity GetRarity() const;
        /// 100 or more Legendary, 50 Rare, 20 Uncommon, 10 Common, 9 or less Garbage.
        static Rarity RarityOfPrice(int price);
        /// A hour window holds and every condition passes (in order, to the first failure).
        bool Available() const;
    };

    /// The first catch of one fish (element of Save.fishSave).
    struct FishSave {
        static constexpr engine::RecordInfo kRecord{"FishingScript+FishSave"};
        float caughtDate = 0; ///< OA date of the first catch
        int item = 0;         ///< catalogue number of the fish

        template <class V> void Reflect(V& v) {
            v.Field("caughtDate", caughtDate);
            v.Field("item", item);
        }
    };

    int percentage = 0;                          ///< bites when at least a draw of 1..49
    int garbagePercentage = 0;                   ///< a Common draw is garbage when at least a draw of 0..99
    float fishTimer = 0.f;                       ///< seconds the bite notice has left
    bool catchingFish = false;                   ///< pressed; the catch trigger follows after catchTime
    float catchTime = 0.f;                       ///< seconds since the press
    engine::Ref<engine::GameObject> _newNotif;   ///< the bite notice (active = a fish bites)
    engine::Template _fish;                      ///< the flying fish (a SpriteRenderer and a FishMovement)
    engine::Ref<engine::Transform> hookPosition; ///< where a landed fish appears
    std::vector<Fishes> _fishes;                 ///< the spot's fish table

    template <class V> void Reflect(V& v) {
        v.Field("percentage", percentage);
        v.Field("garbagePercentage", garbagePercentage);
        v.Field("fishTimer", fishTimer);
        v.Field("catchingFish", catchingFish);
        v.Field("catchTime", catchTime);
        v.Field("_newNotif", _newNotif);
        v.Field("_fish", _fish);
        v.Field("hookPosition", hookPosition);
        v.Field("_fishes", _fishes);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Fish", &FishingScript::Fish);
        m.Method("CaughtFish", &FishingScript::CaughtFish);
        m.Method("LoadFish", &FishingScript::LoadFish);
    }

    /// One bite test (ignored within 0.1 s of the last test or catch).
    void Fish();
    /// Lands a fish (ignored within 0.1 s of the last test or catch). With no fish to give even
    /// as Common, throws std::runtime_error "no fish available:Common" before anything is added.
    void CaughtFish();
    /// The table index of the fish to land for a rarity (FishingScript::Fishes::Rarity as int):
    /// see the .cpp for the fallback chain. Throws as CaughtFish says when nothing qualifies.
    int GetFish(int rarity);
    /// Marks the species the save has records of as caught.
    void LoadFish();

    /// The rarity of a draw r in [0, 100]: 0.1 or less Legendary, 2 Rare, 10 Uncommon, else Common.
    static Fishes::Rarity RarityOfDraw(float r);
    /// Seconds left of the debounce.
    float caughtTimer() const { return caughtTimer_; }

    void Start() override;
    void Update() override;

  private:
    /// Rows of a rarity whose windows and conditions pass; any rarity but Garbage.
    void CollectAvailable(Fishes::Rarity rarity);
    void CollectGarbage();

    float caughtTimer_ = 0.f;
    std::vector<int> _fishList; ///< scratch: candidate rows of the draw under way
};

NIBU_REFLECT_ENUM(FishingScript::Fishes::Rarity, "FishingScript+Fishes+Rarity", {"Common", FishingScript::Fishes::Rarity::Common},
                  {"Uncommon", FishingScript::Fishes::Rarity::Uncommon}, {"Rare", FishingScript::Fishes::Rarity::Rare},
                  {"Legendary", FishingScript::Fishes::Rarity::Legendary}, {"Garbage", FishingScript::Fishes::Rarity::Garbage});
