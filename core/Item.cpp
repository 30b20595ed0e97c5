#include "core/Item.h"

#include "core/GameManager.h"
#include "core/NibuItemData.h"
#include "core/TamrinTools.h"

namespace {

/// The picture "Items/KEY" when the content has it; empty otherwise.
engine::ResourcePath ItemPicture(std::string_view name) {
    engine::ResourcePath path{"Items/" + TamrinTools::SlugKey(name)};
    if (!engine::Resources::FindFile(path.path)) return {};
    return path;
}

} // namespace

engine::ResourcePath Item::icon() const {
    if (!cachedIcon.empty()) return cachedIcon;
    if (customItemDir.empty()) {
        cachedIcon = ItemPicture(name.EN);
        return cachedIcon;
    }
    // One picture for the whole folder, loaded once and handed to every item that shares it.
    const engine::ResourcePath picture = ItemPicture(customItemDir);
    NibuItemData::LoadAllCustomCache(customItemDir, picture);
    SetCache(picture); // also when this item is a copy, not the catalogue's own entry
    return cachedIcon;
}

int Item::GetNum() const {
    return NibuItemData::GetItemNum(name.EN);
}

bool Item::Openable() const {
    return OpenEvent() != nullptr;
}

const engine::Event* Item::OpenEvent() const {
    const GameManager* gm = GameManager::instance;
    if (!gm) return nullptr;
    const int num = GetNum();
    if (num <= 0) return nullptr;
    for (const OpenItemLogic& logic : gm->openItemLogic)
        if (logic.itemNum == num) return &logic.openEvent;
    return nullptr;
}
