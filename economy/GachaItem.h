#pragma once
// One collectible of the capsule machine: an element of the capsule catalogue
// (NibuGachaItemData::gachaItems, whose index is its capsule number). Only the record the
// catalogue holds; no capsule machine, capsule view or collection book.

#include "core/GameManager.h"
#include "platform/Reflect.h"
#include "story/StringT.h"

#include <string>

class GachaItem {
  public:
    enum class GachaRarity : int {
        NORMAL = 0,
        RARE = 1
    };

    /// The picture: a sprite of a sheet under the resource folder "Gachapon/".
    struct GachaRes {
        static constexpr engine::RecordInfo kRecord{"GachaItem+GachaRes", engine::RecordKind::Struct};
        std::string atlas;
        std::string spriteName;

        template <class V> void Reflect(V& v) {
            v.Field("atlas", atlas);
            v.Field("spriteName", spriteName);
        }
    };

    static constexpr engine::RecordInfo kRecord{"GachaItem"};

    StringT name;
    StringT gachaDescription;
    GachaRes resource;
    bool chinaOnly = false;                                                  ///< drawn only with the super ticket
    GameManager::Location location = GameManager::Location::MushroomVillage; ///< where it can be drawn
    GachaRarity rarity = GachaRarity::NORMAL;

    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        v.Field("gachaDescription", gachaDescription);
        v.Field("resource", resource);
        v.Field("chinaOnly", chinaOnly);
        v.Field("location", location);
        v.Field("rarity", rarity);
    }
};

NIBU_REFLECT_ENUM(GachaItem::GachaRarity, "GachaItem+GachaRarity", {"NORMAL", GachaItem::GachaRarity::NORMAL},
                  {"RARE", GachaItem::GachaRarity::RARE});
