// Carrots, grants and the daily prize rule of the game manager, with the scene-bound shortcuts
// (travel, wallpapers, cave, mail).

#include "core/GameManager.h"
#include "core/GameManagerLive.h"
#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/ItemNumbers.h"
#include "core/NetworkTime.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "economy/CarrotBurst.h"
#include "economy/CarrotFarm.h"
#include "economy/CarrotStoreTimer.h"
#include "economy/FertiliserSystem.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Object.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "services/publisher/Analytics.h"
#include "services/publisher/NotificationManager.h"
#include "story/Dialogue.h"
#include "story/DialogueManager.h"
#include "story/DiaryPage.h"
#include "ui/DailyIndicator.h"
#include "ui/DailyPopUp.h"
#include "ui/HelpPage.h"
#include "ui/Pages.h"
#include "ui/UIController.h"
#include "world/Toy.h"
#include "world/outings/DeepForestManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

using game_manager::Live;

namespace {

using namespace ItemNumbers;

// EndDeepForest walks this list to take the finds back out of the inventory, so an item number
// missing from it would stay with the player after the outing ends.
constexpr int kDeepForestFinds[] = {178, 179, 180, 181, 182};

/// The int nearest to a wider count: carrots saturate instead of wrapping.
int Saturated(long long value) {
    // Callers must widen to long long before they add or multiply, because an int overflow inside
    // the argument would already have happened by the time the clamp runs. With a widened sum,
    // 2147483647 + 1 arrives as 2147483648 and comes back as 2147483647.
    return static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void ShowCarrots(int carrots) {
    UIController* ui = UIController::instance;
    if (ui == nullptr) return;
    const std::string text = std::to_string(carrots);
    if (engine::Text* label = ui->carrotsDisplay.Get()) label->text = text;
    if (engine::Text* label = ui->_currency2.Get()) label->text = text;
}

/// Where a flight starts at a HUD button of the controller (named by its field for the warning);
/// the origin when the scene has no such button.
engine::Vector3 HudButtonPosition(const engine::Component* button, std::string_view field) {
    if (button != nullptr) return button->transform().position();
    engine::Log::Warning("GameManager: the UI controller has no " + std::string(field) + "; the flight starts at the origin");
    return {};
}

engine::Button* CoinsButton() {
    const UIController* ui = UIController::instance;
    return ui ? ui->coinsBtn.Get() : nullptr;
}

engine::Button* MailButton() {
    const UIController* ui = UIController::instance;
    return ui ? ui->mailBtn.Get() : nullptr;
}

std::string NetworkDateText(engine::DateTime date) {
    return date.Format("yyyy-MM-dd HH:mm:ss");
}

/// The moon card's date as its 32-bit OA mirror holds it (1/256 day near today), with the mirror.
void SetVipDateFromMirror(GameManager::Save& save, engine::DateTime date) {
    // The date goes through the float and back before it is stored, so vipDateTime equals what the
    // saved mirror will yield later. A step of 1/256 day is 5 minutes 37.5 seconds, so the stored
    // date can differ from the given one by a few minutes. Both conversions are checked before
    // either field is written, which keeps the pair in agreement on failure.
    const std::optional<double> oa = date.TryToOADate();
    const std::optional<engine::DateTime> rebuilt =
        oa ? engine::DateTime::TryFromOADateFloat(static_cast<float>(*oa)) : std::nullopt;
    if (!rebuilt) {
        engine::Log::Error("AddMoonCard: the date " + date.ToString() + " has no OA mirror; the card date is kept");
        return;
    }
    save.vipDateTimeOA = static_cast<float>(*oa);
    save.vipDateTime = *rebuilt;
}

} // namespace

// ---- carrots ----

std::vector<int> GameManager::CarrotPickupWorths(int count) {
    // The worths add up to exactly count, and there are fewer than twice kCarrotPickups of them.
    // If kCarrotPickups were 10, a count of 37 would give ten pickups worth 3 and seven worth 1,
    // while a count of 4 would give four worth 1. Zero or a negative count gives an empty list.
    std::vector<int> worths;
    if (count <= 0) return worths;
    if (count <= kCarrotPickups) {
        worths.assign(static_cast<std::size_t>(count), 1);
        return worths;
    }
    worths.assign(kCarrotPickups, count / kCarrotPickups);
    worths.insert(worths.end(), static_cast<std::size_t>(count % kCarrotPickups), 1);
    return worths;
}

void GameManager::AddCarrots(int num) {
    Save& save = Live();
    save.carrots = Saturated(static_cast<long long>(save.carrots) + num);
    ShowCarrots(save.carrots);
    DelaySave();
}

void GameManager::UseCarrots(int num) {
    Save& save = Live();
    // A spend larger than the balance empties it and reports nothing: 30 carrots minus 50 leaves
    // 0. A caller that must refuse an unaffordable price has to compare the balance before
    // calling.
    save.carrots = std::max(0, Saturated(static_cast<long long>(save.carrots) - num));
    ShowCarrots(save.carrots);
    DelaySave();
}

int GameManager::CarrotTotal(int price, int quantity) {
    // The product is formed in long long, so a large order cannot wrap to a negative price: 50000
    // times 50000 is 2500000000 and is returned as 2147483647.
    return Saturated(static_cast<long long>(price) * quantity);
}

void GameManager::SpawnCarrots(int count, engine::Vector3 pos, bool noForce) {
    if (_carrot.empty()) {
        // Without the pickup the carrots would be lost; they are paid at once instead.
        if (count > 0) {
            engine::Log::Warning("SpawnCarrots: the game manager has no carrot pickup (_carrot); " + std::to_string(count) +
                                 " carrots are paid at once");
            AddCarrots(count);
        }
        return;
    }
    // On the normal path the balance is not changed here; the worth is handed to the pickup
    // through Explode. A copy without a CarrotBurst is paid directly and the loop goes on, so one
    // failure neither loses its share nor stops the rest.
    for (const int worth : CarrotPickupWorths(count)) {
        const engine::Ref<engine::GameObject> made =
            engine::Instantiate(_carrot, pos, engine::Ref<engine::GameObject>(gameObject()));
        CarrotBurst* pickup = made ? made->GetComponent<CarrotBurst>() : nullptr;
        if (pickup == nullptr) {
            engine::Log::Error("SpawnCarrots: the pickup " + _carrot.path + " has no CarrotBurst; " + std::to_string(worth) +
                               " carrot(s) paid at once");
            if (made) engine::Object::Destroy(made);
            AddCarrots(worth);
            continue;
        }
        // Only z is replaced, so the pickup keeps the x and y it got from pos.
        engine::Vector3 local = made->transform().localPosition();
        local.z = 5.f;
        made->transform().SetLocalPosition(local);
        pickup->Explode(!noForce, worth, 1.f);
    }
}

void GameManager::SpawnCarrots(int count) {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the base is the origin. The offset is the fixed forward vector rather
    // than the camera's own facing, so it shifts the spawn point one unit along the world axis
    // however the camera is turned.
    const engine::Vector3 base = camera ? camera->transform().position() : engine::Vector3{};
    SpawnCarrots(count, base + engine::Vector3::forward(), false);
}

void GameManager::DelaySpawnCarrots(int count) {
    StartRoutine(delayDoWork(0.5f, [this, count] { SpawnCarrots(count); }));
}

void GameManager::SpawnRemoveCarrots(int count, engine::Vector3 dest) {
    // This function leaves save.carrots alone, so a caller that means to charge the player does
    // that separately, for instance with UseCarrots. There is no grouping as in
    // CarrotPickupWorths: a count of 40 creates 40 objects.
    if (_carrot.empty() || count <= 0) return;
    const engine::Vector3 from = HudButtonPosition(CoinsButton(), "coinsBtn");
    for (int i = 0; i < count; ++i) {
        const engine::Ref<engine::GameObject> made =
            engine::Instantiate(_carrot, from, engine::Ref<engine::GameObject>(gameObject()));
        CarrotBurst* pickup = made ? made->GetComponent<CarrotBurst>() : nullptr;
        if (pickup == nullptr) {
            if (made) engine::Object::Destroy(made);
            engine::Log::Error("SpawnRemoveCarrots: the pickup " + _carrot.path + " has no CarrotBurst");
            // The remaining copies come from the same template and would fail the same way, so the
            // loop ends at the first failure. No carrots are owed on this path, hence no fallback
            // payment.
            return;
        }
        engine::Vector3 local = made->transform().localPosition();
        local.z = 5.f;
        made->transform().SetLocalPosition(local);
        pickup->Explode(true, 2, 1.f);
        pickup->overrideDest = true;
        pickup->overrideDestination = dest;
    }
}

engine::Routine GameManager::delayDoWork(float seconds, std::function<void()> callback) {
    // The callback and the delay are taken by value so that they live in the coroutine's frame. A
    // reference parameter could dangle once the caller has returned and the wait is still running.
    co_await engine::Wait(seconds);
    if (callback) callback();
}

void GameManager::PayCarrotsInFlight() {
    // Pickups already marked for destruction can still turn up in the search, and the check keeps
    // them from being asked to pay on their way out.
    for (CarrotBurst* pickup : engine::Object::FindObjectsOfType<CarrotBurst>(true))
        if (!pickup->IsPendingDestroy()) pickup->PayNow();
}

// ---- items, tickets, fertiliser ----

const Item* GameManager::GetItem(int num) const {
    // An unknown number is logged and still returned as null, so callers have to test the result
    // before using it.
    const Item* item = NibuItemData::GetItem(num);
    if (item == nullptr) engine::Log::Error("GetItem: item " + std::to_string(num) + " is not in the catalogue");
    return item;
}

void GameManager::AddItem(int itemNum) {
    SaveManager::AddInventoryItem(itemNum);
}

void GameManager::AddItemSingleInstance(int itemNum) {
    if (!SaveManager::HasInventoryItem(itemNum)) SaveManager::AddInventoryItem(itemNum);
}

void GameManager::RemoveItem(int itemNum) {
    // One copy is taken per call, so further copies of the same item stay. An item that is not
    // held is passed over quietly, which lets RemoveMoonCard call this without checking first.
    if (SaveManager::HasInventoryItem(itemNum)) SaveManager::RemoveInventoryItem(itemNum, 1);
}

namespace {

void AddTimes(int itemNum, int n) {
    for (int i = 0; i < n; ++i)
        SaveManager::AddInventoryItem(itemNum);
}

} // namespace

void GameManager::AddGachaTicket(int n) {
    AddTimes(kCapsuleTicket, n);
    // The tickets are already granted at this point, so a missing catalogue or a short item list
    // costs just the animation. The item number is used directly as an index, which is why the
    // size must be greater than it. One icon flies whatever n is.
    if (NibuItemData::Instance() && NibuItemData::Instance()->items.size() > kCapsuleTicket)
        SpawnItem(NibuItemData::Instance()->items[kCapsuleTicket].icon());
}

void GameManager::AddSuperGachaTicket(int n) {
    AddTimes(kSuperCapsuleTicket, n);
    if (NibuItemData::Instance() && NibuItemData::Instance()->items.size() > kSuperCapsuleTicket)
        SpawnItem(NibuItemData::Instance()->items[kSuperCapsuleTicket].icon());
}

void GameManager::AddGachaTix(int n) {
    // The grant matches AddGachaTicket but skips the icon, and with it the side menu that
    // SpawnItem opens.
    AddTimes(kCapsuleTicket, n);
}

void GameManager::AddGoldenTicket(int n) {
    AddTimes(kGoldenTicket, n);
}

void GameManager::AddYukiyamaTicket(int n) {
    AddTimes(kMountainTicket, n);
}

void GameManager::AddShipTicket(int n) {
    AddTimes(kShipTicket, n);
}

void GameManager::AddGoldenTicketAndYukiyamaTicket() {
    SaveManager::AddInventoryItem(kMountainTicket);
    SaveManager::AddInventoryItem(kGoldenTicket);
}

void GameManager::AddSuperFertilzer(int n) {
    AddTimes(kSuperFertiliser, n);
    Save& save = Live();
    // Super fertiliser is recorded both as inventory copies and in this counter.
    // UseSuperFertilizer looks at the counter alone, so adding inventory copies without raising it
    // would leave them unusable through that method.
    save.superFertiliser = Saturated(static_cast<long long>(save.superFertiliser) + n);
    DelaySave();
}

void GameManager::UseNormalFertilizer() {
    if (Live().fertiliser > 0)
        if (FertiliserSystem* system = fertiliserSystem.Get()) system->UseFertiliser();
}

void GameManager::UseSuperFertilizer() {
    const Save& save = Live();
    // While userSuperFertiliser is set, a further one is not used on the same crop. CollectCarrot
    // clears the flag once it has counted the bonus into the harvest.
    if (save.superFertiliser > 0 && !save.userSuperFertiliser)
        if (FertiliserSystem* system = fertiliserSystem.Get()) system->UseSuperFertiliser();
}

// ---- the moon card ----

void GameManager::AddMoonCard() {
    engine::Log::Error("AddMoonCard....");
    // Renewals come through here as well, so both items are added only if absent. RemoveMoonCard
    // takes away one copy of each, which would leave the player holding some if renewals stacked
    // them.
    if (!SaveManager::HasInventoryItem(kMoonCard)) SaveManager::AddInventoryItem(kMoonCard);
    if (!SaveManager::HasInventoryItem(kMoonClub)) SaveManager::AddInventoryItem(kMoonClub);

    Save& save = Live();
    NetworkTime* network = networkTime.Get();
    if (network == nullptr) network = NetworkTime::instance;

    // There are three cases. A held card with a non-zero vipMonthLocal has months still waiting
    // for a network date; a held card with zero already has its date and is simply extended;
    // without a card this is a first purchase, handled below.
    if (save.vipCard == 1) {
        if (save.vipMonthLocal != 0) {
            if (save.vipMonthLocal < 0) save.vipMonthLocal = 1;
            // The month just bought joins the pending ones before the network is asked, so an
            // answer starts the card with it and a failure keeps it counted once.
            save.vipMonthLocal = Saturated(static_cast<long long>(save.vipMonthLocal) + 1);
            if (network == nullptr) {
                engine::Log::Warning("getNetworkTime error 本地记录有vip卡:no network time in the scene");
            } else {
                // The success callback fetches the live record and reads vipMonthLocal when the
                // answer arrives, so it works with the count as it stands then rather than one
                // captured at the time of the request.
                network->getNetworkTime(
                    *this,
                    [](engine::DateTime date) {
                        Save& live = Live();
                        engine::Log::Info("getNetworkTime 本地记录有vip卡:" + NetworkDateText(date));
                        // The network date itself covers the first month, so only the others are
                        // added. One pending month plus the one just bought makes 2, and an answer
                        // of 10 March then gives a card date of 10 April. If the date cannot be
                        // formed, the early return leaves the count in place for a later attempt.
                        const std::optional<engine::DateTime> start = date.TryAddMonths(live.vipMonthLocal - 1);
                        if (!start) {
                            engine::Log::Error("getNetworkTime: " + NetworkDateText(date) + " plus " +
                                               std::to_string(live.vipMonthLocal - 1) +
                                               " months is past the calendar; the card keeps its months pending");
                            return;
                        }
                        SetVipDateFromMirror(live, *start);
                        live.vipMonthLocal = 0;
                    },
                    [](const std::string& error) { engine::Log::Warning("getNetworkTime error 本地记录有vip卡:" + error); });
            }
        } else {
            // The month is added to the stored card date and not to today, so renewing early loses
            // no time: 10 March becomes 10 April. No network answer is needed because this date
            // was settled before.
            if (const std::optional<engine::DateTime> next = save.vipDateTime.TryAddMonths(1)) {
                save.vipDateTime = *next;
                save.vipDateTimeOA = next->ToOADateFloat();
            } else {
                engine::Log::Error("AddMoonCard: the card date " + save.vipDateTime.ToString() +
                                   " cannot move a month on; it is kept");
            }
        }
        DelaySave();
        return;
    }

    // The card counts as held before any network answer arrives, so a failed request does not deny
    // it to the player.
    save.vipCard = 1;
    // This handler serves both a missing network object and a failed request. It starts the card
    // from the game's own clock and leaves one month pending, so the next AddMoonCard takes the
    // pending branch, raises the count to 2 and asks the network again.
    const auto onFail = [](const std::string& error) {
        Save& live = Live();
        engine::Log::Warning("getNetworkTime error 不存在vip卡:" + error);
        live.vipMonthLocal = 1;
        live.vipDateTime = CurrentTime();
        live.vipDateTimeOA = live.vipDateTime.ToOADateFloat();
    };
    if (network == nullptr) {
        onFail("no network time in the scene");
    } else {
        network->getNetworkTime(
            *this,
            [](engine::DateTime date) {
                Save& live = Live();
                engine::Log::Info("getNetworkTime 不存在vip卡:" + NetworkDateText(date));
                live.vipMonthLocal = 0;
                SetVipDateFromMirror(live, date);
            },
            onFail);
    }
    DelaySave();
}

void GameManager::RemoveMoonCard() {
    engine::Log::Error("RemoveMoonCard");
    engine::Prefs::SetInt("LastSubscriptionCheck", 0);
    // Clearing vipCard sends the next AddMoonCard down the first-purchase path. The old date and
    // pending count can stay, since that path writes them afresh.
    Live().vipCard = 0;
    RemoveItem(kMoonCard);
    RemoveItem(kMoonClub);
    DelaySave();
}

void GameManager::AddMoonCardAndCarrot(int carrotCount) {
    AddMoonCard();
    AddCarrots(carrotCount);
}

// ---- other rights ----

void GameManager::BuyNewGamePackage() {
    Save& save = Live();
    if (save.useNewGamePackage) return;
    save.useNewGamePackage = true;
    if (UIController* ui = UIController::instance) ui->autoSetNewGamePackageVisible();
    DelaySave();
}

void GameManager::AddNoAdsRight() {
    Save& save = Live();
    if (save.noAds) return;
    save.noAds = true;
    if (engine::GameObject* offer = noAdsUi.Get()) offer->SetActive(false);
}

void GameManager::EndDeepForest() {
    // The exploration count lives both in the running manager and in the save, so the two are
    // reset together.
    DeepForestManager::exploration = 0;
    Live().currExploration = 0;
    for (const int item : kDeepForestFinds)
        SaveManager::RemoveInventoryItem(item, 99999);
}

void GameManager::SaveSleep(std::string name) {
    SaveManager::SaveSleep(name);
}

void GameManager::RemoveSleep(std::string name) {
    SaveManager::RemoveSleep(name);
}

// ---- flying item icons ----

Toy* GameManager::SpawnItem(const Item& item) {
    return SpawnItem(item.icon(), transform().position());
}

Toy* GameManager::SpawnItem(engine::ResourcePath sprite, engine::Vector3 origin) {
    // The side menu opens so the icon has its button to fly to.
    UIController* ui = UIController::instance;
    if (ui) ui->OpenMenu();
    if (toyTemplate.empty()) {
        engine::Log::Warning("SpawnItem: the game manager has no icon template (toyTemplate); nothing flies");
        return nullptr;
    }
    const engine::Ref<engine::GameObject> made =
        engine::Instantiate(toyTemplate, origin, engine::Ref<engine::GameObject>(gameObject()));
    Toy* toy = made ? made->GetComponent<Toy>() : nullptr;
    if (toy == nullptr) {
        if (made) engine::Object::Destroy(made);
        engine::Log::Error("SpawnItem: the icon template " + toyTemplate.path + " has no Toy");
        return nullptr;
    }
    if (engine::SpriteRenderer* renderer = toy->sr.Get()) renderer->sprite = std::move(sprite);
    toy->scale = 0.4f;
    engine::Button* items = ui ? ui->itemsBtn.Get() : nullptr;
    if (items == nullptr) engine::Log::Warning("SpawnItem: the UI controller has no itemsBtn; the icon lands where it is");
    toy->targetRectTransform = engine::Ref<engine::GameObject>(items ? &items->gameObject() : nullptr);
    // The icon lands later, when the controller seen at spawn time may be gone. The listener
    // therefore looks it up again instead of capturing ui.
    toy->reached.AddListener([] {
        if (UIController* controller = UIController::instance) controller->BounceItems();
    });
    return toy;
}

Toy* GameManager::SpawnItem(engine::ResourcePath sprite) {
    // The small random offset keeps icons spawned in quick succession from lying exactly on top of
    // one another.
    const float x = engine::Random::Range(-1.f, 1.f);
    const float y = engine::Random::Range(-0.45f, 0.45f);
    return SpawnItem(std::move(sprite), transform().position() + engine::Vector3{x, y, 0.f});
}

// ---- the harvest ----

void GameManager::CollectCarrot() {
    // The order of the steps matters. The pay depends on carrotFertilised and userSuperFertiliser,
    // and the diary check on carrotSize, so they are read before being reset for the next crop.
    // The farm display, the countdown notification and the save come last so that they see the new
    // crop's state.
    Save& save = Live();
    CarrotFarm* crop = farm.Get();
    if (UIController* ui = UIController::instance) {
        ui->coinsLocked = false;
        ui->coinsOpened = true;
    }
    if (crop) crop->forceReady = false;

    int multiplier = 1;
    // The double reward is good for one harvest: the preference is cleared as soon as it is read.
    if (engine::Prefs::GetInt("DoubleReward") == 1) {
        engine::Prefs::SetInt("DoubleReward", 0);
        multiplier = 2;
    }
    // A plain crop pays 50. With carrotFertilised at 2, super fertiliser used and the reward
    // doubled, it pays (50 + 40 + 100) * 2 = 380. The sum is kept in long long and clamped to the
    // range from 0 to the largest int when it is spawned.
    const long long pay =
        (50LL + 20LL * save.carrotFertilised + (save.userSuperFertiliser ? 100LL : 0LL)) * static_cast<long long>(multiplier);
    engine::Vector3 from = crop ? crop->transform().position() : transform().position();
    from.y -= 1.f;
    from.z = -1.f;
    engine::Log::Info("CollectCarrot: harvest of " + std::to_string(pay) + " carrots");
    SpawnCarrots(Saturated(std::max(0LL, pay)), from, false);

    const engine::DateTime now = CurrentTime();
    if (save.currentActivity == 32) {
        analytics::TutorialStep(7, "Tutorial");
        engine::Log::Warning("TUTORIAL_7");
        const engine::GameObject* activity = CurrentActivityObject();
        if (Dialogue* dialogue = activity ? activity->GetComponentInChildren<Dialogue>(true) : nullptr)
            dialogue->InitiateConvo(1);
        else
            engine::Log::Error("GameManager: the first harvest plays conversation 1 of a Dialogue under activity 32's object, "
                               "and there is none; no conversation starts");
        // Moving the start back makes the next crop count as 115 minutes old already, which
        // shortens the wait in the tutorial. A missing Dialogue is only logged, so the harvest is
        // completed either way.
        save.CarrotStartTime = now - engine::TimeSpan::FromMinutes(115);
    } else {
        // The head start depends on carrotTime before it is lowered further down. Starting from 4,
        // successive harvests outside the tutorial begin the next crop 110, 90 and 60 minutes
        // ahead, and from then on with no head start.
        int minutesAhead = 0;
        if (save.carrotTime == 4)
            minutesAhead = 110;
        else if (save.carrotTime == 3)
            minutesAhead = 90;
        else if (save.carrotTime == 2)
            minutesAhead = 60;
        save.CarrotStartTime = now - engine::TimeSpan::FromMinutes(minutesAhead);
        save.carrotStartOA = save.CarrotStartTime.ToOADate();
    }
    save.carrotTime = Saturated(static_cast<long long>(save.carrotTime) - 1);

    if (crop && crop->carrotSize == 5) {
        DiaryPage::SaveDiary(51);
        if (DiaryPage* diary = DiaryPage::Page("ShowNewDiaryEntry")) diary->ShowNewDiaryEntry();
    }
    save.carrotFertilised = 0;
    if (crop) crop->carrotSize = 0;
    // With this item held, the new crop starts one fertiliser step up, so its harvest is worth at
    // least 50 + 20 = 70 before any doubling. The crop's size is set to match the count.
    if (SaveManager::HasInventoryItem(kFertiliserStart)) {
        save.carrotFertilised = 1;
        if (crop) crop->carrotSize = 1;
    }
    if (engine::Prefs::GetInt("IsGetCarrot", 0) == 1) engine::Prefs::SetInt("IsGetCarrot", 0);

    save.userSuperFertiliser = false;
    if (crop) crop->UpdateCarrot();
    if (NotificationManager* notifications = NotificationManager::instance) notifications->FarmCountdown();
    SaveManager::SaveGame(false);
}

// ---- the daily prize ----

void GameManager::DailyPrize() {
    Save& save = Live();
    if (!save.helpViewed) {
        // The help page opens in its place; opening it marks it viewed and closing it runs the rule again.
        const UIController* ui = UIController::instance;
        if (HelpPage* help = ui ? ui->helpPage.Get() : nullptr)
            help->Open();
        else
            engine::Log::Warning("DailyPrize: help not viewed and the UI controller has no helpPage; no prize");
        return;
    }
    const engine::DateTime now = CurrentTime();
    // A start time in the future means the clock was moved back. It is pulled to the present,
    // which makes the day difference below zero-free of negatives: it becomes 0 and no prize opens
    // on this call.
    if (save.GameStartTime > now) {
        engine::Log::Warning("time paradox!");
        save.GameStartTime = now;
        save.gameStartOA = now.ToOADateFloat();
    }
    // Calendar dates are compared, not spans of 24 hours. With a start on 9 March at 23:00, 10
    // March at 07:59 is one day on but too early, and 08:00 opens the prize. From 11 March at
    // 00:00 the difference is 2 and the hour no longer matters.
    const std::int64_t days = (now.Date().Ticks() - save.GameStartTime.Date().Ticks()) / engine::TimeSpan::TicksPerDay;
    if (days >= 2 || (days == 1 && now.Hour() >= 8))
        DailyPrizePopUp();
    else if (DiaryPage* diary = DiaryPage::Page("ShowNewDiaryEntry"))
        diary->ShowNewDiaryEntry();
}

void GameManager::DailyPrizePopUp() {
    Save& save = Live();
    if (DailyPopUp* popup = _dailyPopUpAnim.Get()) {
        popup->gameObject().SetActive(true);
        popup->SetBool("DailyPopIndisplay", true);
    } else {
        engine::Log::Warning("DailyPrizePopUp: the game manager has no daily popup (_dailyPopUpAnim)");
    }
    // The prize number runs from 0 to 6, so 7 or more starts the round again at 0 before the
    // indicator is set. This happens even when the popup is missing. The number is not advanced
    // here.
    if (save.dailyPrizeNum > 6) save.dailyPrizeNum = 0;
    if (DailyIndicator* track = dailyIndicator.Get()) track->Preset(save.dailyPrizeNum);
}

// ---- scene-bound shortcuts ----

void GameManager::StartUseItem() {
    SetActivity(itemactivitynum, false, true);
}

void GameManager::SetCaveDark() {
    // The colour is written to the shared material, so it affects whatever draws with it and stays
    // until SetCaveLight puts it back.
    engine::Material::Shared(caveMat.path).color = engine::Color::black();
}

void GameManager::SetCaveLight() {
    engine::Material::Shared(caveMat.path).color = engine::Color::white();
}

void GameManager::CollectMail() {
    engine::Vector3 from = HudButtonPosition(MailButton(), "mailBtn");
    from.z = -1.f;
    SpawnCarrots(50, from, false);
    Save& save = Live();
    // Collecting the mail also restarts the crop's growth clock. The time and its OA copy are
    // written together, before UpdateCarrot and FarmCountdown run.
    save.CarrotStartTime = CurrentTime();
    save.carrotStartOA = save.CarrotStartTime.ToOADate();
    if (CarrotFarm* crop = farm.Get()) crop->UpdateCarrot();
    if (NotificationManager* notifications = NotificationManager::instance) notifications->FarmCountdown();
    DelaySave();
}

namespace {

/// The travel shortcuts act only at these cycle values (never at AllDay).
bool DayOrNight(GameManager::Cycle cycle) {
    return cycle == GameManager::Cycle::Day || cycle == GameManager::Cycle::Night;
}

/// The activity a day-or-night shortcut sets; none at the other cycle values.
std::optional<int> ByCycle(GameManager::Cycle cycle, int day, int night) {
    if (!DayOrNight(cycle)) return std::nullopt;
    return cycle == GameManager::Cycle::Day ? day : night;
}

} // namespace

void GameManager::ToHome() {
    // The night activity is -1, a real value here, which is why ByCycle signals "do nothing" with
    // an empty optional instead of a negative number.
    if (const std::optional<int> to = ByCycle(_cycle, 1, -1)) SetActivity(*to, false, true);
}

void GameManager::ToTown() {
    if (const std::optional<int> to = ByCycle(_cycle, 21, 23)) SetActivity(*to, false, true);
}

void GameManager::ToCity() {
    if (DayOrNight(_cycle)) SetActivity(123, false, true);
}

void GameManager::ToMall() {
    if (DayOrNight(_cycle)) SetActivity(131, false, true);
}

void GameManager::ToHotel() {
    // The balance is tested but not spent. Exactly 1000 carrots is enough for activity 108 by day
    // or 106 by night, while 999 leads to 101 or 100.
    const bool rich = Live().carrots >= 1000;
    if (const std::optional<int> to = ByCycle(_cycle, rich ? 108 : 101, rich ? 106 : 100)) SetActivity(*to, false, true);
}

void GameManager::ToTrain() {
    // Unlike the shortcuts above, this one does not look at the cycle.
    SetActivity(97, false, true);
}

void GameManager::SetWallpaper(std::string name) {
    // The old wallpaper has to go before the new name is saved, or the removal could delete the
    // new entry too. Passing false leaves the sleep roll to this method, so it happens once, with
    // the new wallpaper in place.
    RemoveWallpaper(false);
    SaveManager::SaveSleep(name);
    StartRoutine(RollSleepTimes());
    DelaySave();
}

void GameManager::RemoveWallpaper(bool rollSleep) {
    Save& save = Live();
    if (!save.savedSleep) save.savedSleep.emplace();
    auto& flags = *save.savedSleep;
    // Walking backwards keeps the erase simple, since it shifts only entries that were already
    // visited. The decrement inside the condition lets the unsigned index reach 0 without wrapping
    // in the body, and an empty list runs no iteration.
    for (std::size_t i = flags.size(); i-- > 0;) {
        const std::string_view name = flags[i].name;
        // The match is case-sensitive. A name such as "GreenWallpaper2" has a capital W and does
        // not end in "wallpaper", so it is caught by the second test.
        if (name.ends_with("wallpaper") || name.starts_with("GreenWallpaper"))
            flags.erase(flags.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A caller passing false takes over both the sleep roll and the save, as SetWallpaper does.
    if (rollSleep) {
        StartRoutine(RollSleepTimes());
        DelaySave();
    }
}
