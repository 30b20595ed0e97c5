#include "core/NibuItemData.h"

#include "core/TamrinTools.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"

#include <array>
#include <utility>

NIBU_DATA_ASSET(NibuItemData);

namespace {

/// Names renamed items had in older saves and scene data, compared exactly (no slug key).
struct OlderName {
    std::string_view name;
    int num;
};
constexpr std::array<OlderName, 8> kOlderNames{{
    {"Sardine", 16},
    {"Small Fish", 16},
    {"cPhone XS Mini Max Plus", 27},
    {"Cphone X", 27},
    {"Kimbo's Glove", 31},
    {"Kimbo's Gloves", 31},
    {"Arcade VIP Card", 29},
    {"Arcade VIP card", 29},
}};

/// The catalogue index of `name`, or -1.
int FindIndex(const NibuItemData& data, std::string_view name) {
    const std::string key = TamrinTools::SlugKey(name);
    for (std::size_t i = 0; i < data.items.size(); ++i) {
        if (TamrinTools::SlugKey(data.items[i].name.EN) == key) return static_cast<int>(i);
    }
    for (const OlderName& older : kOlderNames) {
        if (older.name == name) return older.num;
    }
    return -1;
}

} // namespace

int NibuItemData::ItemNumOf(std::string_view name) const {
    const int index = FindIndex(*this, name);
    return index < 0 ? 0 : index;
}

const Item* NibuItemData::ItemAt(int num) const {
    if (num < 0 || static_cast<std::size_t>(num) >= items.size()) return nullptr;
    return &items[static_cast<std::size_t>(num)];
}

int NibuItemData::GetItemNum(std::string_view name) {
    const NibuItemData* data = Instance();
    return data == nullptr ? 0 : data->ItemNumOf(name);
}

const Item* NibuItemData::FindItem(std::string_view name) {
    const NibuItemData* data = Instance();
    // An older name may point past the end of a short catalogue; that finds nothing too.
    const Item* item = data == nullptr ? nullptr : data->ItemAt(FindIndex(*data, name));
    if (item == nullptr) engine::Log::Warning("Item not found: " + std::string(name));
    return item;
}

const Item* NibuItemData::GetItem(int num) {
    const NibuItemData* data = Instance();
    return data == nullptr ? nullptr : data->ItemAt(num);
}

std::optional<std::string> NibuItemData::GetItemName(int num) {
    // An item's number is the first index with its slug key, so the item at `num` is the first
    // whose number is `num` exactly when no earlier item shares its key.
    const NibuItemData* data = Instance();
    const Item* item = data == nullptr ? nullptr : data->ItemAt(num);
    if (item == nullptr || data->ItemNumOf(item->name.EN) != num) return std::nullopt;
    return item->name.Get();
}

void NibuItemData::LoadAllCustomCache(std::string_view dir, const engine::ResourcePath& sprite) {
    const NibuItemData* data = Instance();
    if (data == nullptr) return;
    for (const Item& item : data->items) {
        if (item.customItemDir == dir) item.SetCache(sprite);
    }
}
