#pragma once
// One collectible of the capsule machine: an element of the capsule catalogue
// (NibuGachaItemData::gachaItems). Its index there is its capsule number, the number
// Save.gachaCollected holds, so the catalogue's order is stored and entries are only ever
// appended. The picture is a sprite of a sheet under the resource folder "Gachapon/"; the book
// and the capsule view get it through GachaponManager::GetSprite.

#include "core/GameManager.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "story/StringT.h"

#include <string>
#include <vector>

class GachaSlot;
class NibuGachaItemData;

class GachaItem {
  public:
    enum class GachaRarity : int {
        NORMAL = 0,
        RARE = 1
    };

    /// The picture: a sprite of a sheet under the resource folder "Gachapon/".
    struct GachaRes {
        static constexpr engine::RecordInfo kRecord{"GachaItem+GachaRes", engine::RecordKind::Struct};
        std::string atlas;      ///< the sheet's name: resource "Gachapon/<atlas>"
        std::string spriteName; ///< the sprite's name inside the sheet

        template <class V> void Reflect(V& v) {
            v.Field("atlas", atlas);
            v.Field("spriteName", spriteName);
        }
    };

    /// One cached sheet: its name and the resource paths of its sprites
    /// ("Gachapon/<atlas>/<sprite name>"). spriteName is kept empty.
    struct GachaAtlas {
        static constexpr engine::RecordInfo kRecord{"GachaItem+GachaAtlas", engine::RecordKind::Struct};
        std::string atlas;
        std::vector<std::string> sprites;
        std::vector<std::string> spriteName;

        template <class V> void Reflect(V& v) {
            v.Field("atlas", atlas);
            v.Field("sprites", sprites);
            v.Field("spriteName", spriteName);
        }
    };

    /// Where book slot `pos` sits: page floor(pos / 9), shelf row and place in the row.
    struct GachaPosition {
        int pageNumber = 0;
        int xPos = 0; ///< place on the shelf, 0..2
        int yPos = 0; ///< shelf of the page, 0..2

        explicit GachaPosition(int pos) : pageNumber(pos / 9), xPos(pos % 3), yPos(pos / 3 - 3 * (pos / 9)) {}
    };

    static constexpr engine::RecordInfo kRecord{"GachaItem"};

    StringT name;
    StringT gachaDescription;
    engine::ResourcePath art; ///< editor-time picture; PullGachaRes moves it into `resource`
    GachaRes resource;
    engine::ResourcePath extraParticles; ///< an extra effect of the collectible (content data; nothing plays it)
    bool chinaOnly = false;              ///< drawn only with the super ticket
    GameManager::Location location = GameManager::Location::MushroomVillage; ///< where it can be drawn
    GachaRarity rarity = GachaRarity::NORMAL;
    /// The book slot that shows it now. Run-time state of the book (the catalogue is shared,
    /// read-only content), so it is not a content field.
    mutable engine::Ref<GachaSlot> taggedTemplate;

    template <class V> void Reflect(V& v) {
        v.Field("name", name);
        v.Field("gachaDescription", gachaDescription);
        v.Field("art", art);
        v.Field("resource", resource);
        v.Field("extraParticles", extraParticles);
        v.Field("chinaOnly", chinaOnly);
        v.Field("location", location);
        v.Field("rarity", rarity);
    }

    /// The capsule number: this entry's index in `catalogue` (by identity, not by value). Throws
    /// std::out_of_range("Gacha not in array.") for an item that is not one of its entries.
    int GetGachaNum(const NibuGachaItemData& catalogue) const;
    /// The same in NibuGachaItemData::Instance(); throws as above without a catalogue.
    int GetGachaNum() const;
    /// The property `collected`: SaveManager::HasGacha(GetGachaNum(catalogue)).
    bool collected(const NibuGachaItemData& catalogue) const;
    bool collected() const;
};

NIBU_REFLECT_ENUM(GachaItem::GachaRarity, "GachaItem+GachaRarity", {"NORMAL", GachaItem::GachaRarity::NORMAL},
                  {"RARE", GachaItem::GachaRarity::RARE});
