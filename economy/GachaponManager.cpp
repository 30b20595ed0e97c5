/*
 * Draws collectibles and runs the collection book that lists them. A draw filters the catalogue,
 * picks one entry and hands it to the capsule view; the entry goes into the save later, when
 * GachaponRoll::Open runs. The book is built once: pages are made from the template, then a fixed
 * set of slots is parented to their shelves and refilled on each page change. Slots and the
 * capsule view both get their pictures through GetSprite, which searches the sheet ring and loads
 * a sheet on a miss.
 */
#include "economy/GachaponManager.h"

#include "core/GameManagerSave.h"
#include "core/NibuGachaItemData.h"
#include "core/SaveManager.h"
#include "economy/GachaPage.h"
#include "economy/GachaSlot.h"
#include "economy/GachaponRoll.h"
#include "platform/ComponentRegistry.h"
#include "platform/Content.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Random.h"
#include "platform/UI.h"
#include "ui/SnappingScrollRect.h"
#include "ui/UIController.h"

#include <nlohmann/json.hpp>

NIBU_COMPONENT(GachaponManager);

namespace {

constexpr std::string_view kSheetFolder = "Gachapon/";

/// The sprite's name: the last part of its resource path.
std::string_view SpriteName(std::string_view path) {
    // "Gachapon/Birds/Owl" gives "Owl"; a path without a slash is returned whole. The result is a
    // view into the argument, so it must not outlive that string.
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string PathOf(const engine::Component& c) {
    return c.gameObject().Path();
}

} // namespace

GachaponManager* GachaponManager::Current() {
    if (UIController* ui = UIController::instance)
        if (GachaponManager* page = ui->gachaManager.Get()) return page;
    return engine::Object::FindObjectOfType<GachaponManager>(true);
}

const NibuGachaItemData* GachaponManager::Catalogue() const {
    return nibuGachaItemData ? nibuGachaItemData : NibuGachaItemData::Instance();
}

// ---- the page ----

void GachaponManager::Open() {
    UIPage::Open();
    SetupGachaItems();
    if (engine::GameObject* badge = gachaNotification.Get()) badge->SetActive(false);
}

void GachaponManager::Close() {
    UIPage::Close();
    if (GachaponRoll* view = roll.Get()) view->Dismiss();
}

void GachaponManager::UIUpdate() {
    // Not guarded by Visible: a view closed with the page must still fade out, or its group would
    // keep UIController.UIActive blocking the world.
    if (GachaponRoll* view = roll.Get()) view->RollUpdate();
}

// ---- drawing ----

std::vector<const GachaItem*> GachaponManager::Pool(GachaItem::GachaRarity rarity, bool chinaOnly) const {
    // The pointers lead into the catalogue's own vector, so they hold only while that vector is
    // neither resized nor replaced.
    std::vector<const GachaItem*> pool;
    const NibuGachaItemData* catalogue = Catalogue();
    if (!catalogue) return pool;
    const GameManager::Location here = SaveManager::save.location;
    // The edition flag must match exactly: an edition-only draw leaves out the ordinary entries,
    // and an ordinary draw leaves out the edition-only ones.
    for (const GachaItem& item : catalogue->gachaItems)
        if (item.rarity == rarity && item.location == here && item.chinaOnly == chinaOnly) pool.push_back(&item);
    return pool;
}

void GachaponManager::ShowBadge() {
    if (engine::GameObject* badge = gachaNotification.Get()) badge->SetActive(true);
    Notify();
}

// The one-in-ten draw picks from the whole pool, so it can still hit an uncollected entry. With
// five entries, two of them uncollected, each uncollected one has 0.9 / 2 + 0.1 / 5 = 0.47 and
// each collected one 0.1 / 5 = 0.02. Nothing is marked as collected here.
const GachaItem* GachaponManager::GetGachaItem(GachaItem::GachaRarity rarity, bool forceDuplicate, bool chinaOnly) {
    const NibuGachaItemData* catalogue = Catalogue();
    const std::vector<const GachaItem*> pool = Pool(rarity, chinaOnly);
    if (!catalogue || pool.empty()) {
        engine::Log::Error("GachaponManager '" + PathOf(*this) + "': no collectible of rarity " +
                           std::string(engine::EnumName(rarity)) + (chinaOnly ? ", edition-only," : "") + " at " +
                           std::string(engine::EnumName(SaveManager::save.location)) +
                           "; expected at least one in the capsule catalogue");
        return nullptr;
    }
    // The one-in-ten draw comes first and is made even when a duplicate is forced.
    const bool duplicate = engine::Random::Range(0, 10) == 0;
    if (duplicate || forceDuplicate) {
        const GachaItem* item = pool[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(pool.size())))];
        // This branch may have picked an uncollected entry, so the badge depends on the item and
        // not on the branch.
        if (!item->collected(*catalogue)) ShowBadge();
        return item;
    }
    std::vector<const GachaItem*> fresh;
    for (const GachaItem* item : pool)
        if (!item->collected(*catalogue)) fresh.push_back(item);
    // Everything in the pool is collected. The second call goes no deeper, because forceDuplicate
    // makes it return from the branch above; it does use up another one-in-ten roll.
    if (fresh.empty()) return GetGachaItem(rarity, true, chinaOnly);
    ShowBadge();
    return fresh[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(fresh.size())))];
}

// A rare draw ignores chinaOnly, both in the check and in the draw, so the two look at the same
// pool. True means that an item was drawn; a missing capsule view is logged but does not change
// the result.
bool GachaponManager::Open(bool rare, bool chinaOnly) {
    const GachaItem::GachaRarity rarity = rare ? GachaItem::GachaRarity::RARE : GachaItem::GachaRarity::NORMAL;
    // Tested before the page opens, so an empty pool leaves the page as it is.
    if (Pool(rarity, rare ? false : chinaOnly).empty()) {
        engine::Log::Error("GachaponManager '" + PathOf(*this) + "': nothing to draw (" + std::string(engine::EnumName(rarity)) +
                           (chinaOnly && !rare ? ", edition-only" : "") + " at " +
                           std::string(engine::EnumName(SaveManager::save.location)) + "); no capsule is shown");
        return false;
    }
    // Has to come before the draw: Open() hides the badge, and GetGachaItem may switch it on again
    // for a new collectible. In the other order that badge would be lost. Open() also builds the
    // book on its first run.
    Open();
    const GachaItem* item = GetGachaItem(rarity, false, rare ? false : chinaOnly);
    if (!item) return false;
    if (GachaponRoll* view = roll.Get()) {
        view->LoadGachaItem(*item);
    } else {
        engine::Log::Error("GachaponManager '" + PathOf(*this) + "': no capsule view (roll); the capsule is not shown");
    }
    return true;
}

// ---- the book ----

void GachaponManager::SetupGachaItems() {
    if (init) return;
    // From here on, later openings skip the setup, so the page callbacks are set and the pages are
    // made once.
    init = true;
    if (SnappingScrollRect* view = pagesView.Get()) {
        // The callbacks hold a Ref and look the page up at each call, so they do nothing when it
        // no longer resolves.
        const engine::Ref<GachaponManager> self(this);
        const auto move = [self] {
            if (GachaponManager* page = self.Get()) page->MoveImages();
        };
        view->onNextPage = move;
        view->onPrevPage = move;
    }
    // The ring must have its three entries before the slots below ask for pictures.
    loadedAtlas.assign(kCachedSheets, {});
    loadIndex = 0;
    // Must run before the slots are placed, since SetOrder takes their shelves from the pages made
    // here.
    CreatePages();
    const int count = static_cast<int>(gachaSlots.size());
    for (int i = 0; i < count; ++i) {
        GachaSlot* slot = gachaSlots[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        // The book starts on page 0, which has no previous page, so slots 9..17 are put on page 1
        // for now, where slot i simply shows entry i. The first page change hands them over to the
        // previous page, as MoveImages assigns them. Slots from 18 on stay hidden until then.
        if (i < kSlotsPerPage || (i < 2 * kSlotsPerPage && pages.size() >= 2))
            PlaceSlot(*slot, i);
        else
            slot->gameObject().SetActive(false);
    }
}

void GachaponManager::CreatePages() {
    const NibuGachaItemData* catalogue = Catalogue();
    const int items = catalogue ? static_cast<int>(catalogue->gachaItems.size()) : 0;
    // Rounds up: 20 entries give 28 / 9 = 3 pages, 18 give 26 / 9 = 2, and an empty or missing
    // catalogue gives none.
    const int count = (items + kSlotsPerPage - 1) / kSlotsPerPage;
    SnappingScrollRect* view = pagesView.Get();
    engine::RectTransform* content = view ? view->content.Get() : nullptr;
    engine::GameObject* parent = content ? &content->gameObject() : &gameObject();
    const float width = view ? view->xSnapOffset : 0.f;
    for (int i = 0; i < count; ++i) {
        const engine::Ref<engine::GameObject> made =
            engine::Instantiate(genericGachaPage, engine::Ref<engine::GameObject>(parent));
        GachaPage* page = made ? made->GetComponent<GachaPage>() : nullptr;
        if (!page) {
            // A made object without a GachaPage is destroyed, and the loop stops there, since the
            // next round would use the same template.
            if (made) engine::Object::Destroy(made);
            engine::Log::Error("GachaponManager '" + PathOf(*this) + "': the page template '" + genericGachaPage.path +
                               "' made no GachaPage; the book has " + std::to_string(i) + " of " + std::to_string(count) +
                               " pages");
            return;
        }
        made->SetName("Page" + std::to_string(i));
        // The pages stand side by side, one snap apart, from the content's left edge.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&made->transform())) {
            rect->anchorMin = rect->anchorMax = {0.f, 0.5f};
            rect->pivot = {0.f, 0.5f};
            rect->anchoredPosition = {width * static_cast<float>(i), 0.f};
        }
        // SetOrder looks pages up by index, so they must be added in page order, with no gaps.
        pages.emplace_back(page);
    }
    if (content) {
        // Anchors and pivot sit at the left edge, so the content grows to the right only and page
        // 0 stays at x 0. Three pages with a snap of 800 make it 2400 wide.
        content->anchorMin = content->anchorMax = content->pivot = {0.f, 0.5f};
        content->sizeDelta.x = width * static_cast<float>(pages.size());
    }
}

// The order is a catalogue index, split by GachaPosition into page, shelf and place on the shelf.
// The x is measured from the middle place: on a shelf with a sizeDelta.x of 300, places 0, 1 and 2
// lie at -100, 0 and 100. Without such a page or shelf the slot stays where it was, and the error
// is logged.
void GachaponManager::SetOrder(GachaSlot& item, int order) {
    const GachaItem::GachaPosition at(order);
    GachaPage* page =
        at.pageNumber < static_cast<int>(pages.size()) ? pages[static_cast<std::size_t>(at.pageNumber)].Get() : nullptr;
    engine::Transform* shelf = page && at.yPos < static_cast<int>(page->shelves.size())
                                   ? page->shelves[static_cast<std::size_t>(at.yPos)].Get()
                                   : nullptr;
    if (!shelf) {
        engine::Log::Error("GachaponManager '" + PathOf(*this) + "': slot order " + std::to_string(order) +
                           " has no shelf (page " + std::to_string(at.pageNumber) + ", shelf " + std::to_string(at.yPos) + ")");
        return;
    }
    item.transform().SetParent(shelf, false);
    item.transform().SetSiblingIndex(at.xPos);
    item.transform().SetLocalScale({1.f, 1.f, 1.f});
    // The shelf is a row of three: the place on it sets the slot's x (no layout group does).
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&item.transform()))
        if (const auto* row = dynamic_cast<const engine::RectTransform*>(shelf))
            rect->anchoredPosition = {row->sizeDelta.x / 3.f * static_cast<float>(at.xPos - 1), 0.f};
}

void GachaponManager::PlaceSlot(GachaSlot& slot, int order) {
    const NibuGachaItemData* catalogue = Catalogue();
    const int items = catalogue ? static_cast<int>(catalogue->gachaItems.size()) : 0;
    // Covers the unfilled end of the last page: with 20 entries, orders 18 and 19 are shown and
    // 20..26 are hidden. A missing catalogue counts as 0 entries, so the dereference below is not
    // reached.
    if (order >= items) {
        slot.gameObject().SetActive(false);
        return;
    }
    SetOrder(slot, order);
    slot.gameObject().SetActive(true);
    slot.LoadGachaItem(catalogue->gachaItems[static_cast<std::size_t>(order)]);
}

int GachaponManager::CurrentPage() const {
    const SnappingScrollRect* view = pagesView.Get();
    return view ? view->PageNumber() : 0;
}

void GachaponManager::MoveImages() {
    const int total = static_cast<int>(pages.size());
    const int p = CurrentPage();
    engine::Log::Info("RECT TOTAL: " + std::to_string(total));
    engine::Log::Info("RECT CURRENT: " + std::to_string(p));
    const int count = static_cast<int>(gachaSlots.size());
    for (int i = 0; i < count; ++i) {
        GachaSlot* slot = gachaSlots[static_cast<std::size_t>(i)].Get();
        if (!slot) continue;
        const int band = i / kSlotsPerPage; // 0 current, 1 previous, 2 next
        const int page = band == 0 ? p : band == 1 ? p - 1 : p + 1;
        // The first page has no previous neighbour and the last has no next one, so those nine
        // slots are hidden.
        if (page < 0 || page >= total) {
            slot->gameObject().SetActive(false);
            continue;
        }
        // The remainder keeps a slot at the same place on whichever page it serves. With page 4
        // current, slot 12 is in band 1, so it shows page 3 at place 3, which is entry 3 * 9 + 3 =
        // 30.
        PlaceSlot(*slot, page * kSlotsPerPage + i % kSlotsPerPage);
    }
}

// ---- pictures ----

bool GachaponManager::FindSprite(const GachaItem::GachaRes& res, std::string& out) const {
    for (const GachaItem::GachaAtlas& sheet : loadedAtlas) {
        // An empty sheet name marks an unused ring entry, as in SheetsHeld.
        if (sheet.atlas.empty() || sheet.atlas != res.atlas) continue;
        for (const std::string& sprite : sheet.sprites) {
            // Entries hold full resource paths while the request holds the bare name, so only the
            // last part is compared; the caller gets the full path.
            if (SpriteName(sprite) == res.spriteName) {
                out = sprite;
                return true;
            }
        }
    }
    return false;
}

// The ring is searched, the sheet is loaded on a miss, and the ring is searched once more. Callers
// use the empty result as the sprite, so a failed lookup leaves an image without a picture.
std::string GachaponManager::GetSprite(const GachaItem::GachaRes& res) {
    std::string sprite;
    if (FindSprite(res, sprite)) return sprite;
    // One reload only: a name missing from its sheet must not reload it without end.
    LoadAtlas(res.atlas);
    if (FindSprite(res, sprite)) return sprite;
    engine::Log::Error("GachaponManager '" + PathOf(*this) + "': the sheet '" + std::string(kSheetFolder) + res.atlas +
                       "' has no sprite '" + res.spriteName + "'; the collectible shows no picture");
    return {};
}

void GachaponManager::LoadAtlas(const std::string& atlasName) {
    // The capsule view can ask for a picture before the book's setup has sized the ring; without
    // this the write below would index past its end.
    if (loadedAtlas.size() < static_cast<std::size_t>(kCachedSheets)) {
        loadedAtlas.assign(kCachedSheets, {});
        loadIndex = 0;
    }
    const std::string path = std::string(kSheetFolder) + atlasName;
    // `sprites` below points into this document, so `doc` has to stay alive until the loop is
    // done.
    const std::shared_ptr<const engine::ContentJson> doc = atlasName.empty() ? nullptr : engine::Resources::LoadJson(path);
    const auto* sprites = doc && doc->is_object() && doc->contains("sprites") ? &(*doc)["sprites"] : nullptr;
    if (!sprites || !sprites->is_array()) {
        engine::Log::Error("GachaponManager '" + PathOf(*this) + "': the sprite sheet '" + path +
                           "' is missing or has no \"sprites\" array of names; nothing is loaded");
        // Returning before the ring is touched keeps the cached sheets and loadIndex as they were.
        return;
    }
    GachaItem::GachaAtlas sheet;
    sheet.atlas = atlasName;
    for (std::size_t i = 0; i < sprites->size(); ++i) {
        const auto& name = (*sprites)[i];
        if (!name.is_string()) {
            engine::Log::Error("GachaponManager: the sprite sheet '" + path + "' at /sprites/" + std::to_string(i) +
                               ": expected a sprite name (string); skipped");
            continue;
        }
        // Builds the full path, "Gachapon/Birds/Owl" for sheet "Birds" and name "Owl". SpriteName
        // cuts it back for the comparison.
        sheet.sprites.push_back(path + "/" + name.get<std::string>());
    }
    // loadIndex is a public, reflected field, so its value is brought into range before it is used
    // as an index.
    if (loadIndex < 0 || loadIndex >= kCachedSheets) loadIndex = 0;
    loadedAtlas[static_cast<std::size_t>(loadIndex)] = std::move(sheet);
    // Replacement follows the order of loading, not of use: the fourth sheet loaded takes the
    // place of the first, even if that one was just read.
    loadIndex = (loadIndex + 1) % kCachedSheets;
}

int GachaponManager::SheetsHeld() const {
    int held = 0;
    for (const GachaItem::GachaAtlas& sheet : loadedAtlas)
        if (!sheet.atlas.empty()) ++held;
    return held;
}

void GachaponManager::PullGachaRes(NibuGachaItemData& catalogue) {
    for (GachaItem& item : catalogue.gachaItems) {
        // Converted entries have lost their art, so a second run leaves their resource alone.
        if (item.art.empty()) continue;
        std::string_view art = item.art.path;
        if (art.starts_with(kSheetFolder)) art.remove_prefix(kSheetFolder.size());
        const std::size_t slash = art.rfind('/');
        // The split is at the last slash: "Gachapon/Birds/Owl" becomes atlas "Birds" and name
        // "Owl", while "Gachapon/Owl" gets an empty atlas, for which LoadAtlas loads nothing.
        item.resource.atlas = std::string(slash == std::string_view::npos ? std::string_view() : art.substr(0, slash));
        item.resource.spriteName = std::string(SpriteName(art));
        // Must come last, because `art` is a view into item.art.path; both parts are copied into
        // strings before this clears it.
        item.art = {};
    }
}
