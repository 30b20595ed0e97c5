#pragma once
// One entry of the item catalogue (NibuItemData::items; its index there is the item number). The
// English name is the item's key everywhere: inventory slots, rewards and shops hold it and match
// it by slug key. Catalogue data: loaded with the content and kept const, except the icon cache.

#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "story/StringT.h"

#include <string>
#include <utility>

namespace engine {
class Event;
}

class Item {
  public:
    /// The kinds of item, as a flag mask (per-type counts, the inventory filter).
    enum class ItemType : int {
        UNASSIGNED = 0,
        KEY = 2,
        USABLE = 4,
        GARBAGE = 8,
        FOOD = 16,
        HIDDEN = 32,
    };

    static constexpr engine::RecordInfo kRecord{"Item"};

    StringT name; ///< name.EN is the key
    StringT description;
    /// The icon once loaded (not stored). Icons stand as the resource path of the picture until the
    /// engine has sprites; an empty path is no icon.
    mutable engine::ResourcePath cachedIcon;
    std::string customItemDir; ///< when set, the icon shared by every item with the same value
    int price = 0;             ///< carrot price
    ItemType _type = ItemType::UNASSIGNED;
    bool keyItem = false;
    bool usableItem = false;
    bool garbage = false;
    bool food = false;
    bool hidden = false; ///< kept out of the visible grid, ahead of the visible slots

    /// cachedIcon when set; otherwise the picture "Items/" + slug key of name.EN (or, with
    /// customItemDir, of that folder, then shared with every item of the same folder). Empty when
    /// the resource is missing.
    engine::ResourcePath icon() const;
    void SetCache(engine::ResourcePath sprite) const { cachedIcon = std::move(sprite); }
    /// The item number of name.EN in the live catalogue (0 when it is not there).
    int GetNum() const;
    /// The live game manager's openItemLogic has an entry for this item's number (the item
    /// popup's Open button).
    bool Openable() const;
    /// The first such entry's open event, else null.
    const engine::Event* OpenEvent() const;

    /// Whether _type holds every flag of `type` (UNASSIGNED is held by every item).
    bool HasType(int type) const { return (static_cast<int>(_type) & type) == type; }

    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        v.Field("description", description);
        v.Field("customItemDir", customItemDir);
        v.Field("price", price);
        v.Field("_type", _type);
        v.Field("keyItem", keyItem);
        v.Field("usableItem", usableItem);
        v.Field("garbage", garbage);
        v.Field("food", food);
        v.Field("hidden", hidden);
    }
};

NIBU_REFLECT_ENUM(Item::ItemType, "Item+ItemType", {"UNASSIGNED", Item::ItemType::UNASSIGNED}, {"KEY", Item::ItemType::KEY},
                  {"USABLE", Item::ItemType::USABLE}, {"GARBAGE", Item::ItemType::GARBAGE}, {"FOOD", Item::ItemType::FOOD},
                  {"HIDDEN", Item::ItemType::HIDDEN});
