/*
 * Runs a fishing spot from the bite test to the landed fish. Fish may show the notice; Update
 * takes a press while it shows, waits briefly and sets the animator trigger; CaughtFish then draws
 * a rarity and lets GetFish choose a table row. Fish and CaughtFish share one debounce timer,
 * which Update runs down, so each blocks both. The rows' caught marks follow the save's records:
 * LoadFish restores them at the start, and CaughtFish sets a mark together with its record.
 */
#include "world/outings/FishingScript.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "ui/UIController.h"

#include <algorithm>
#include <stdexcept>
#include <string>

NIBU_COMPONENT(FishingScript);

namespace {

constexpr float kDebounce = 0.1f;   // seconds a bite test or a catch blocks the next
constexpr float kBiteSeconds = 2.f; // how long a bite waits for the press
constexpr float kPressDelay = 0.1f; // from the press to the catch trigger

// Without a UIController nothing blocks.
bool UIBlocks() {
    const UIController* ui = UIController::instance;
    return ui != nullptr && ui->UIActive();
}

// Asks for activity in the hierarchy, so a notice under an inactive parent takes no press and its
// time does not run.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    const engine::GameObject* go = object.Get();
    return go != nullptr && go->activeInHierarchy();
}

void Hide(const engine::Ref<engine::GameObject>& object) {
    if (engine::GameObject* go = object.Get()) go->SetActive(false);
}

} // namespace

// ---- a table row ----

const Item* FishingScript::Fishes::ItemRef() const {
    return NibuItemData::GetItem(itemNum);
}

FishingScript::Fishes::Rarity FishingScript::Fishes::RarityOfPrice(int price) {
    if (price >= 100) return Rarity::Legendary;
    if (price >= 50) return Rarity::Rare;
    if (price >= 20) return Rarity::Uncommon;
    if (price >= 10) return Rarity::Common;
    return Rarity::Garbage;
}

FishingScript::Fishes::Rarity FishingScript::Fishes::GetRarity() const {
    const Item* item = ItemRef();
    return RarityOfPrice(item != nullptr ? item->price : 0);
}

bool FishingScript::Fishes::Available() const {
    const bool inWindow = std::any_of(timings.begin(), timings.end(), [](const auto& t) { return t.Check(); });
    // The conditions are not evaluated when no hour window holds.
    return inWindow && CustomDialogueCondition::CheckAll(conditions);
}

// ---- the spot ----

FishingScript::Fishes::Rarity FishingScript::RarityOfDraw(float r) {
    // The limits are cumulative, so the order of the tests matters: of 100, Legendary gets 0.1,
    // Rare 1.9, Uncommon 8 and Common 90. Garbage is not drawn here; GetFish brings it in.
    if (r <= 0.1f) return Fishes::Rarity::Legendary;
    if (r <= 2.f) return Fishes::Rarity::Rare;
    if (r <= 10.f) return Fishes::Rarity::Uncommon;
    return Fishes::Rarity::Common;
}

void FishingScript::Start() {
    LoadFish();
}

void FishingScript::LoadFish() {
    const auto& records = SaveManager::save.fishSave;
    if (!records) return;
    // Marks are set here and not cleared, so a second call with the same records changes nothing.
    for (Fishes& row : _fishes) {
        if (std::any_of(records->begin(), records->end(), [&](const FishSave& r) { return r.item == row.itemNum; }))
            row._virgin = true;
    }
}

void FishingScript::Fish() {
    if (caughtTimer_ > 0.f) return;
    // Update's last subtraction can leave the timer just below zero: 0.01 less a frame of 0.016 is
    // -0.006, and the block set here is then 0.094 seconds.
    caughtTimer_ += kDebounce;
    // The upper end is exclusive, so a percentage of 49 bites at each test, 10 at 10 tests in 49,
    // and 0 at none.
    const int draw = engine::Random::Range(1, 50);
    if (percentage >= draw && !UIBlocks()) {
        if (engine::GameObject* notice = _newNotif.Get()) notice->SetActive(true);
        // A further bite while the notice still shows restarts its two seconds.
        fishTimer = kBiteSeconds;
    }
}

void FishingScript::Update() {
    const float dt = engine::Time::deltaTime();
    // The press may land anywhere on the screen: the whole screen is the fishing button.
    if (Shown(_newNotif) && engine::Input::GetMouseButtonDown(0)) {
        catchingFish = true;
        catchTime = 0.f;
        // Hiding the notice keeps a second press from restarting the delay, and also skips the
        // countdown below.
        Hide(_newNotif);
    }
    if (catchingFish) {
        // The trigger comes in the first frame that finds the time already reached. At 0.04
        // seconds a frame, three frames add up to 0.12 and the fourth sets it.
        if (catchTime < kPressDelay) {
            catchTime += dt;
        } else {
            // A page opened meanwhile takes the catch: the trigger is dropped, not kept for later.
            if (!UIBlocks()) {
                if (auto* animator = GetComponent<engine::Animator>())
                    animator->SetTrigger("CaughtFish");
                else
                    engine::Log::Error("FishingScript on '" + gameObject().Path() +
                                       "': no Animator on the spot to play the catch (trigger \"CaughtFish\")");
            }
            catchTime = 0.f;
            catchingFish = false;
        }
    }
    if (Shown(_newNotif)) {
        if (fishTimer > 0.f) {
            fishTimer -= dt;
        } else {
            fishTimer = 0.f;
            Hide(_newNotif);
        }
    }
    caughtTimer_ = caughtTimer_ > 0.f ? caughtTimer_ - dt : 0.f;
}

void FishingScript::CaughtFish() {
    if (caughtTimer_ > 0.f) return;
    caughtTimer_ += kDebounce;

    const Fishes::Rarity drawn = RarityOfDraw(engine::Random::Range(0.f, 100.f));
    UIController* ui = UIController::instance;
    // The banner shows the drawn rarity, whatever the fallback below lands.
    if (ui != nullptr) {
        if (engine::Image* icon = ui->_rarityIcon.Get()) {
            const auto index = static_cast<std::size_t>(drawn);
            // The rarity's number is the index into the sprites; when the list is too short, the
            // icon keeps its last sprite.
            if (index < ui->rarity.size()) icon->sprite = ui->rarity[index];
        }
    }

    // This can throw, so it stands before the record, the flying fish and the inventory are
    // touched.
    const int i = GetFish(static_cast<int>(drawn));
    Fishes& row = _fishes[static_cast<std::size_t>(i)];
    const Item* item = row.ItemRef();
    if (item == nullptr) {
        engine::Log::Error("FishingScript on '" + gameObject().Path() + "': _fishes[" + std::to_string(i) + "].itemNum " +
                           std::to_string(row.itemNum) + " is not in the item catalogue; nothing is landed");
        return;
    }
    const engine::ResourcePath icon = item->icon();

    // _virgin is true once the fish has been caught, so a first catch is its negation.
    const bool first = !row._virgin;
    if (first) {
        auto& records = SaveManager::save.fishSave;
        if (!records) records.emplace();
        // The diary turns this number back into a date. A float near 45000 days moves in steps of
        // 1/256 day, about 5.6 minutes, so the day is kept but not the exact time.
        records->push_back(FishSave{GameManager::CurrentTime().ToOADateFloat(), row.itemNum});
        if (ui != nullptr) {
            if (engine::Image* bannerIcon = ui->fishIcon.Get()) bannerIcon->sprite = icon.path;
            if (engine::Text* name = ui->fishName.Get()) name->text = item->name.Get();
            if (engine::GameObject* banner = ui->NewFishCaught.Get()) banner->SetActive(true);
        }
        row._virgin = true;
    }

    // The flying fish is only for show: without a template the item still reaches the inventory
    // below.
    if (!_fish.empty()) {
        const engine::Transform* hook = hookPosition.Get();
        const engine::Vector3 at = hook != nullptr ? hook->position() : transform().position();
        if (engine::GameObject* flying = engine::Instantiate(_fish, at).Get()) {
            flying->transform().SetLocalRotationZ(transform().rotationZ());
            if (auto* sprite = flying->GetComponent<engine::SpriteRenderer>()) sprite->sprite = icon;
        }
    }

    SaveManager::AddInventoryItem(row.itemNum);
    engine::Log::Info("Fishing: " + gameObject().Path() + " landed " + item->name.EN + " (" +
                      std::string(engine::EnumName(row.GetRarity())) + ", drawn " + std::string(engine::EnumName(drawn)) +
                      (first ? "), first catch" : ")"));
}

// Appends row indices to _fishList without clearing it; GetFish empties the list first.
void FishingScript::CollectAvailable(Fishes::Rarity rarity) {
    for (std::size_t i = 0; i < _fishes.size(); ++i) {
        const Fishes& row = _fishes[i];
        if (row.GetRarity() == rarity && row.Available()) _fishList.push_back(static_cast<int>(i));
    }
}

void FishingScript::CollectGarbage() {
    for (std::size_t i = 0; i < _fishes.size(); ++i) {
        if (_fishes[i].GetRarity() == Fishes::Rarity::Garbage) _fishList.push_back(static_cast<int>(i));
    }
}

// The chain: a Common draw is first garbage by garbagePercentage (every garbage row, windows not
// asked); a table without garbage takes the ordinary Common candidates instead. Any other rarity
// takes its available rows, and with none starts over as Common (with a fresh garbage draw).
// Only Common with no candidate at all fails.
int FishingScript::GetFish(int rarity) {
    _fishList.clear();
    auto wanted = static_cast<Fishes::Rarity>(rarity);
    // The enum's underlying type is int, so the cast above is defined for a number out of range
    // too; wanted is replaced before it is used.
    if (rarity < 0 || rarity > static_cast<int>(Fishes::Rarity::Garbage)) {
        engine::Log::Error("FishingScript on '" + gameObject().Path() + "': GetFish(" + std::to_string(rarity) +
                           ") is no rarity (0 to 4); drawing a Common fish");
        wanted = Fishes::Rarity::Common;
    }
    if (wanted == Fishes::Rarity::Common) {
        const int draw = engine::Random::Range(0, 100);
        // The draw is 0 to 99 and equality counts, so a garbagePercentage of 30 takes garbage on
        // 31 draws in 100.
        if (garbagePercentage >= draw) CollectGarbage();
    } else if (wanted == Fishes::Rarity::Garbage) {
        CollectGarbage();
    }
    // Garbage rows already collected for a Common draw leave the list filled, so ordinary fish do
    // not mix with them.
    if (_fishList.empty() && wanted != Fishes::Rarity::Garbage) CollectAvailable(wanted);
    if (_fishList.empty()) {
        // Recurses at most once, since a Common call either returns a row or throws.
        if (wanted != Fishes::Rarity::Common) return GetFish(static_cast<int>(Fishes::Rarity::Common));
        throw std::runtime_error("no fish available:" + std::string(engine::EnumName(wanted)));
    }
    // The upper end is exclusive, so the index stays inside the list.
    return _fishList[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(_fishList.size())))];
}
