#pragma once
// The gacha page (UIController.gachaManager): the collection book and the capsule view. It draws
// collectibles for the capsule machine (GetGachaItem: a pool by rarity, location and edition, a
// fresh one when any is left, a duplicate one time in ten), and shows the book, a paged grid of
// the whole catalogue in which uncollected entries are silhouettes. The book is set up at its
// first opening and keeps 27 slots whatever the catalogue's size: the current page and its two
// neighbours, moved on each page change. Pictures come from sprite sheets under "Gachapon/",
// loaded on demand into a ring of three cached sheets.

#include "economy/GachaItem.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "ui/UIPage.h"

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

class GachaPage;
class GachaSlot;
class GachaponRoll;
class NibuGachaItemData;
class SnappingScrollRect;

class GachaponManager : public UIPage {
  public:
    static constexpr int kSlotsPerPage = 9;
    static constexpr int kSlotCount = 27;   ///< current, previous and next page
    static constexpr int kCachedSheets = 3; ///< the sheet ring's size

    /// The catalogue; null reads NibuGachaItemData::Instance(). Not a content field: code (tests,
    /// tools) may point the page at another catalogue before its first opening.
    const NibuGachaItemData* nibuGachaItemData = nullptr;
    engine::Template genericGachaPage; ///< a GachaPage
    engine::Ref<SnappingScrollRect> pagesView;
    std::vector<engine::Ref<GachaPage>> pages;
    engine::Ref<engine::GameObject> gachaNotification; ///< the "new" badge on the HUD gacha button
    engine::Ref<GachaponRoll> roll;
    std::vector<engine::Ref<GachaSlot>> gachaSlots; ///< kSlotCount of them
    std::vector<GachaItem::GachaAtlas> loadedAtlas; ///< the sheet ring
    int loadIndex = 0;                              ///< the ring slot the next sheet goes to
    int collectedGacha = 0;
    bool init = false; ///< the book is set up

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("genericGachaPage", genericGachaPage);
        v.Field("pagesView", pagesView);
        v.Field("pages", pages);
        v.Field("gachaNotification", gachaNotification);
        v.Field("roll", roll);
        v.Field("gachaSlots", gachaSlots);
        v.Field("loadedAtlas", loadedAtlas);
        v.Field("loadIndex", loadIndex);
        v.Field("collectedGacha", collectedGacha);
        v.Field("init", init);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("OpenRoll", static_cast<void (GachaponManager::*)(bool)>(&GachaponManager::Open));
        m.Method("MoveImages", &GachaponManager::MoveImages);
        m.Method("SortUnlocked", &GachaponManager::SortUnlocked);
    }

    /// The gacha page of the running game: UIController.gachaManager, else the first one found.
    static GachaponManager* Current();
    /// The catalogue in use (see nibuGachaItemData); null when the content has none.
    const NibuGachaItemData* Catalogue() const;

    // ---- the page ----
    /// Base open, the book's setup (once), the badge hidden.
    void Open() override;
    /// Base close, then the capsule view's Dismiss.
    void Close() override;
    /// The capsule view's step, while the page is visible.
    void UIUpdate() override;

    // ---- drawing ----
    /// Draws a collectible and shows its capsule: GetGachaItem(rare ? RARE : NORMAL, false,
    /// !rare && chinaOnly). False, logged, when the pool is empty (nothing is shown).
    bool Open(bool rare, bool chinaOnly);
    /// Open(rare, false); bound as "OpenRoll".
    void Open(bool rare) { Open(rare, false); }
    /// The catalogue entries that rarity, the save's location and the edition flag allow, in
    /// catalogue order.
    std::vector<const GachaItem*> Pool(GachaItem::GachaRarity rarity, bool chinaOnly) const;
    /// One collectible from the pool (see the banner); shows the badge and notifies for a new one.
    /// Null, with an error log, for an empty pool.
    const GachaItem* GetGachaItem(GachaItem::GachaRarity rarity, bool forceDuplicate, bool chinaOnly);

    // ---- the book ----
    void SetupGachaItems();
    /// ceil(catalogue size / 9) pages from the template into the paged view's content.
    void CreatePages();
    /// Parents the slot to its shelf of its page, at its place on the shelf, unit scale.
    void SetOrder(GachaSlot& item, int order);
    /// On each page change: slots 0..8 show the current page, 9..17 the previous, 18..26 the next.
    void MoveImages();
    void SortUnlocked() {}
    /// The current page of the paged view (0 without one).
    int CurrentPage() const;

    // ---- pictures ----
    /// The sprite's resource path, loading its sheet on a miss; "" (logged) when the sheet has no
    /// such sprite even after a reload.
    std::string GetSprite(const GachaItem::GachaRes& res);
    /// Loads every sprite of sheet "Gachapon/<name>" into the ring slot loadIndex, then moves
    /// loadIndex on (0, 1, 2, 0 ...). A missing or malformed sheet loads as empty, logged.
    void LoadAtlas(const std::string& atlasName);
    /// Editor preparation (no caller in the game, whose catalogue is read-only content): every
    /// entry with an `art` sprite "Gachapon/<sheet>/<name>" gets resource {sheet, name} and loses
    /// its art.
    static void PullGachaRes(NibuGachaItemData& catalogue);
    /// Sheets in the ring, for the screen and tests.
    int SheetsHeld() const;

  private:
    /// The slot shows catalogue entry `order`, or hides past the catalogue's end.
    void PlaceSlot(GachaSlot& slot, int order);
    bool FindSprite(const GachaItem::GachaRes& res, std::string& out) const;
    void ShowBadge();
};
