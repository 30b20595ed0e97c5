#pragma once
// The item catalogue, a data asset (content/resources/Data/NibuItemData.json). The index of an item
// in `items` is its item number; 0 stands for no item. Items are looked up by name through the slug
// key, with a few older names of renamed items still understood.

#include "core/Item.h"
#include "core/TamrinDataAsset.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <optional>
#include <string>
#include <string_view>

class NibuItemData : public TamrinDataAsset<NibuItemData> {
  public:
    static constexpr engine::RecordInfo kRecord{"NibuItemData"};

    /// An older flat form of a catalogue entry; nothing uses it in this edition.
    struct ItemData {
        static constexpr engine::RecordInfo kRecord{"NibuItemData+ItemData"};
        std::string name;
        int price = 0;
        bool canSell = false;
        bool canRecycle = false;
        bool isFood = false;

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("price", price);
            v.Field("canSell", canSell);
            v.Field("canRecycle", canRecycle);
            v.Field("isFood", isFood);
        }
    };
    struct ItemWrapper {
        static constexpr engine::RecordInfo kRecord{"NibuItemData+ItemWrapper"};
        engine::List<ItemData> items;

        template <class V> void Reflect(V& v) { v.Field("items", items); }
    };

    engine::List<Item> items;  ///< the catalogue, by item number
    double unlockSafeDate = 0; ///< OA date; nothing uses it in this edition

    engine::DateTime UnlockSafeDate() const { return engine::DateTime::FromOADate(unlockSafeDate); }
    void SetUnlockSafeDate(engine::DateTime value) { unlockSafeDate = value.ToOADate(); }

    // Lookups on the live catalogue (Instance()); without one they find nothing.
    /// The item number of `name`: the first item whose English name has the same slug key, else an
    /// older name of a renamed item, else 0.
    static int GetItemNum(std::string_view name);
    /// The item of that name, found as GetItemNum finds it; null, with the name logged, when none.
    static const Item* FindItem(std::string_view name);
    /// The catalogue item at an item number; null outside the catalogue.
    static const Item* GetItem(int num);
    /// The localised name of the first item whose number is `num`; none when there is no such item.
    static std::optional<std::string> GetItemName(int num);
    static bool ItemExists(std::string_view name) { return FindItem(name) != nullptr; }
    /// Every catalogue item of that customItemDir gets `sprite` as its icon.
    static void LoadAllCustomCache(std::string_view dir, const engine::ResourcePath& sprite);

    // The same lookups on this catalogue.
    int ItemNumOf(std::string_view name) const;
    const Item* ItemAt(int num) const;

    template <class V> void Reflect(V& v) {
        v.Field("items", items);
        v.Field("unlockSafeDate", unlockSafeDate);
    }
};
