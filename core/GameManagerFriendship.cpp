// The friendship cache of the game manager: filled from the save's copy after every load, with the
// legacy per-position arrays of older saves migrated into that copy first; looked up by name for
// the dialogue, the activities and the custom conditions. The copy back into the save is part of
// preparing a save (SaveManager::PreprocessSave).

#include "core/GameManagerLive.h"
#include "core/TamrinTools.h"
#include "platform/Log.h"

#include <algorithm>
#include <string>

using game_manager::Live;

// ---- Characters::Condition ----

GameManager::Characters::Condition::Condition(std::string name, int expire) : conditionName(std::move(name)) {
    Renew();
    expiryDays = expire;
}

void GameManager::Characters::Condition::Renew() {
    dateFulfilled = GameManager::CurrentTime().ToOADateFloat();
}

bool GameManager::Characters::Condition::IsValid() const {
    if (expiryDays <= 0) return true;
    const auto fulfilled = engine::DateTime::TryFromOADateFloat(dateFulfilled);
    if (!fulfilled) return false;
    return (GameManager::CurrentTime() - *fulfilled).TotalDays() < static_cast<double>(expiryDays);
}

// ---- loading the cache ----

void GameManager::LoadCharacters() {
    Save& save = Live();
    if (!save.charSave) save.charSave.emplace();

    // Older saves kept one level and one flag per cache entry, by position. Such a save may come
    // from a scene with a different character list, so only the positions all three share are
    // migrated; the rest is reported and dropped rather than read past an end.
    if (save.friendship && save.virginBroke) {
        const std::vector<int>& levels = *save.friendship;
        const std::vector<bool>& flags = *save.virginBroke;
        const std::size_t count = std::min({levels.size(), flags.size(), _Characters.size()});
        for (std::size_t i = 0; i < count; ++i) {
            save.charSave->push_back(Characters::CharacterSave{
                .name = _Characters[i].name,
                .friendshipLevel = levels[i],
                .virginBroke = flags[i],
                .conditionsFulfilled = std::nullopt,
                .conditions = engine::List<Characters::Condition>{},
                .lastTalkOA = 0,
            });
        }
        if (levels.size() != count || flags.size() != count || _Characters.size() != count) {
            std::string dropped;
            for (std::size_t i = count; i < levels.size(); ++i)
                dropped += (dropped.empty() ? "" : ", ") + std::to_string(levels[i]);
            std::string unmatched;
            for (std::size_t i = count; i < _Characters.size(); ++i)
                unmatched += (unmatched.empty() ? "" : ", ") + _Characters[i].name;
            engine::Log::Warning("GameManager: the save's legacy friendship (" + std::to_string(levels.size()) +
                                 " levels) and virginBroke (" + std::to_string(flags.size()) + " flags) do not match the " +
                                 std::to_string(_Characters.size()) + " characters; migrated the first " + std::to_string(count) +
                                 ", dropped levels [" + dropped + "] and " + std::to_string(flags.size() - count) +
                                 " flags; characters without a legacy value [" + unmatched + "] keep their scene levels");
        }
        save.friendship.reset();
        save.virginBroke.reset();
    }

    LoadCharToCache(false);
}

void GameManager::LoadCharToCache(bool savePopup) {
    const Save& save = Live();
    for (Characters& character : _Characters) {
        const Characters::CharacterSave* copy = nullptr;
        if (save.charSave) {
            const auto it = std::find_if(save.charSave->begin(), save.charSave->end(),
                                         [&](const Characters::CharacterSave& c) { return c.name == character.name; });
            if (it != save.charSave->end()) copy = &*it;
        }
        if (copy) {
            character.friendShiplevel = copy->friendshipLevel;
            if (!savePopup) {
                character.virginBroke = copy->virginBroke;
                character.conditions = copy->conditions.value_or(engine::List<Characters::Condition>{});
                if (const auto when = engine::DateTime::TryFromOADateFloat(copy->lastTalkOA))
                    character.lastTalkDate = *when;
                else
                    engine::Log::Warning("GameManager: the save's copy of '" + character.name +
                                         "' has a last-talk OA date out of range (" + std::to_string(copy->lastTalkOA) +
                                         "); the scene's date is kept");
            }
        }
        // Best-friend level needs the item the best-friend conversation asks for.
        const Dialogue::Conversation& bff = character.bffLine;
        if (bff.convoType == Dialogue::Conversation::ConvoType::ItemRequest && !SaveManager::HasInventoryItem(bff.itemNumber) &&
            character.friendShiplevel == Characters::kBestFriendLevel)
            character.friendShiplevel = Characters::kBestFriendLevel - 1;
    }
}

// ---- lookups ----

void GameManager::TalkedWith() {
    for (Characters& character : _Characters)
        character._lastTalk = true;
}

GameManager::Characters* GameManager::GetCharacter(std::string_view name) {
    const std::string key = TamrinTools::SlugKey(name);
    for (Characters& character : _Characters) {
        if (TamrinTools::SlugKey(character.name) == key) return &character;
    }
    return nullptr;
}

GameManager::NonfriendableData* GameManager::GetNonfriendableChar(std::string_view name) {
    auto& records = Live().nonfriendableData;
    if (!records) return nullptr;
    for (NonfriendableData& record : *records) {
        if (record.name == name) return &record;
    }
    return nullptr;
}

void GameManager::SetBFFIDs() {
    for (Characters& character : _Characters)
        character.bffLine.SetID(character.name + "_BFF_");
}
