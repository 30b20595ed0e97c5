// The scene registry: lookup by scene name, the current registry and its subscenes, the set-up
// pass of a location, the per-tick UI work and the event targets bound in scene data.

#include "world/SceneData.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "core/TamrinTools.h"
#include "economy/FertiliserSystem.h"
#include "economy/UseItem.h"
#include "platform/Audio.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Statics.h"
#include "platform/Transform.h"
#include "story/DiaryPage.h"
#include "ui/CameraManager.h"
#include "ui/UIController.h"
#include "ui/UIIndicator.h"
#include "ui/UIPage.h"
#include "world/AnimHelper.h"
#include "world/SimpleAnim.h"
#include "world/SleepTimeModifier.h"
#include "world/SubsceneData.h"

#include <algorithm>
#include <utility>

NIBU_COMPONENT(SceneData);

engine::Ref<SceneData> SceneData::currentScene;
// Entries whose registry has been destroyed stay in the list and are skipped by lookups, so
// readers must test each one for null.
std::vector<engine::Ref<SceneData>> SceneData::loadedScenes;

[[maybe_unused]] static const int kSceneDataStatics = engine::Statics::Register(
    [] {
        SceneData::currentScene = nullptr;
        SceneData::loadedScenes.clear();
    },
    "SceneData");

namespace {

constexpr int kGoldenHoe = 237;
constexpr int kGoldenHoeReward = 186;
constexpr int kGoldenHoeDiary = 144;
constexpr int kGoldenHoeGoal = 1000;
constexpr int kExplorationItems[] = {178, 179, 180, 181, 182};

// Gives the event targets below their manager. When there is none, the warning names the registry
// and the operation, and the caller gets null and must do nothing.
GameManager* Manager(const SceneData& registry, const char* operation) {
    if (GameManager* gm = GameManager::instance) return gm;
    engine::Log::Warning("SceneData '" + registry.gameObject().Path() + "': " + operation +
                         " needs the game manager, and there is none; nothing happens");
    return nullptr;
}

} // namespace

// ---- lookup ----

SceneData* SceneData::GetScene(const std::string& sceneName) {
    for (const engine::Ref<SceneData>& entry : loadedScenes)
        if (SceneData* registry = entry.Get(); registry && registry->sceneName == sceneName) return registry;
    return nullptr;
}

SceneData* SceneData::GetScene(engine::Scene scene) {
    // Only the scene's root objects are asked, and the first one carrying a registry wins.
    for (engine::GameObject* root : scene.RootObjects())
        if (SceneData* registry = root->GetComponent<SceneData>()) return registry;
    return nullptr;
}

// ---- the current registry ----

void SceneData::SetCurrentScene() {
    SceneData* previous = currentScene.Get();
    // The old registry is unloaded while currentScene still points to it. Setting the same
    // registry again skips this, so a repeated set-up pass does not unload its own indicators and
    // subscenes.
    if (previous && previous != this) previous->Unload();
    currentScene = this;
    // The first registry of a name stays the one found by name; one since destroyed no longer
    // holds the name, so a reloaded scene's registry is listed again.
    const bool listed = std::any_of(loadedScenes.begin(), loadedScenes.end(), [this](const engine::Ref<SceneData>& entry) {
        const SceneData* registry = entry.Get();
        return registry && registry->sceneName == sceneName;
    });
    if (!listed) loadedScenes.emplace_back(this);
}

void SceneData::Unload() {
    // Copies: an unload may reach back into the lists.
    const std::vector<engine::Ref<UIIndicator>> indicators = uiIndicators;
    for (const engine::Ref<UIIndicator>& indicator : indicators)
        if (UIIndicator* marker = indicator.Get()) marker->Unload();
    const std::vector<engine::Ref<SubsceneData>> subs = subScenes;
    for (const engine::Ref<SubsceneData>& sub : subs)
        if (SubsceneData* registry = sub.Get()) registry->Unload();
}

void SceneData::AddSubscene(SubsceneData* subscene) {
    if (!subscene) return;
    const engine::Ref<SubsceneData> entry(subscene);
    // A subscene is listed once at most; a second entry would make SetTime and UpdateUI run it
    // twice.
    if (std::find(subScenes.begin(), subScenes.end(), entry) != subScenes.end()) return;
    engine::Log::Info("Adding subscene " + subscene->sceneName + " to " + sceneName);
    subScenes.push_back(entry);
}

void SceneData::RemoveSubscene(const std::string& subsceneName) {
    // Walks from the back and stops after one removal, so of two subscenes with the same name the
    // one added last goes first.
    for (std::size_t i = subScenes.size(); i-- > 0;) {
        SubsceneData* registry = subScenes[i].Get();
        if (!registry || registry->sceneName != subsceneName) continue;
        registry->Unload();
        // The unload may have changed the list: erase this registry wherever it now stands.
        const engine::Ref<SubsceneData> entry(registry);
        if (auto it = std::find(subScenes.begin(), subScenes.end(), entry); it != subScenes.end()) subScenes.erase(it);
        // The index may no longer fit the list after the unload, so the walk must not continue.
        return;
    }
}

void SceneData::LoadIndicators() {
    // Walks a copy, as Unload does, so a marker's Load can change the list without breaking the
    // loop.
    const std::vector<engine::Ref<UIIndicator>> indicators = uiIndicators;
    for (const engine::Ref<UIIndicator>& indicator : indicators)
        if (UIIndicator* marker = indicator.Get()) marker->Load();
}

// ---- the set-up pass ----

void SceneData::SetLook(bool night) {
    // One sky sprite serves all the renderers. Clouds and lights are opposites: night hides the
    // clouds and turns the lights on, day does the reverse.
    const engine::ResourcePath& sky = night ? nightSkySprite : daySkySprite;
    for (const engine::Ref<engine::SpriteRenderer>& renderer : skyRenderers)
        if (engine::SpriteRenderer* r = renderer.Get()) r->sprite = sky;
    if (engine::GameObject* layer = clouds.Get()) layer->SetActive(!night);
    for (const engine::Ref<engine::GameObject>& light : lights)
        if (engine::GameObject* go = light.Get()) go->SetActive(night);
}

// The set-up pass runs as a routine and may be suspended at a waiting roll or at a subscene. The
// registry becomes current first, so whatever the later steps call already finds it in
// currentScene. Indicators load only after the last roll has ended, and subscenes come last.
engine::Routine SceneData::SetTime() {
    engine::Log::Info(sceneName + " loaded!");
    SetCurrentScene();

    const std::vector<engine::Ref<UseItem>> items = useItems;
    for (const engine::Ref<UseItem>& item : items)
        if (UseItem* useItem = item.Get()) useItem->CheckItem();

    if (engine::Canvas* canvas = uiCanvas.Get()) {
        if (CameraManager* camera = CameraManager::instance) canvas->worldCamera = camera->thisCam;
        engine::CanvasScaler* scaler = canvas->GetComponent<engine::CanvasScaler>();
        const UIController* ui = UIController::instance;
        const engine::Canvas* mainCanvas = ui ? ui->uiCanvas.Get() : nullptr;
        const engine::CanvasScaler* mainScaler = mainCanvas ? mainCanvas->GetComponent<engine::CanvasScaler>() : nullptr;
        // Takes over the main UI canvas's balance between width and height, so both canvases scale
        // by the same rule. If either scaler is missing, the scene keeps its own setting.
        if (scaler && mainScaler) scaler->matchWidthOrHeight = mainScaler->matchWidthOrHeight;
    }

    // One clock reading for the look and the seeds of the rolls that follow within this segment;
    // a roll that waits leaves the clock to be read again once it is over.
    engine::DateTime now = GameManager::CurrentTime();
    SetLook(IsNightHour(now.Hour()));

    // Reset once for the whole list before the first roll; doing it inside the loop would also
    // reset sleep times that have already rolled.
    CubicleSleepTime::ResetRoll(sleepTimes);
    // The copy fixes the positions as well as the entries. Each position goes into a seed, so a
    // list edited while a roll waits would otherwise shift the seeds of the rolls still to come.
    const std::vector<engine::Ref<CubicleSleepTime>> rolls = sleepTimes;
    for (std::size_t j = 0; j < rolls.size(); ++j) {
        CubicleSleepTime* sleepTime = rolls[j].Get();
        if (!sleepTime) continue; // a dead entry keeps its index
        // Nothing may draw between the seeding and the roll's first draw, made in its first
        // segment, which StartRoutine runs right here.
        const int seed = CubicleSleepTime::SeedFor(now, sleepTime->rollInterval);
        // Combines the time-based seed with the position, so two sleep times with the same
        // interval share the first seed but pass 0 and 1 here.
        engine::Random::InitState(CubicleSleepTime::SeedAt(seed, static_cast<int>(j)));
        const engine::RoutineHandle roll = StartRoutine(sleepTime->RollSleep());
        // A roll that ended in its first segment is not awaited, so the loop goes on at once with
        // the same clock reading.
        if (roll.IsRunning()) {
            co_await roll;
            now = GameManager::CurrentTime();
        }
    }

    LoadIndicators();

    const std::vector<engine::Ref<SubsceneData>> subs = subScenes;
    for (const engine::Ref<SubsceneData>& sub : subs) {
        SubsceneData* registry = sub.Get();
        if (!registry) continue;
        const engine::RoutineHandle pass = StartRoutine(registry->SetTime());
        // Awaited one at a time, so the next subscene's pass starts only when this one has ended.
        co_await pass;
    }
}

// ---- per UI tick ----

void SceneData::UpdateUI() {
    // Each list is copied just before its walk, because the calls may add or remove entries. One
    // added to a list during its own walk is first reached on the next call.
    const std::vector<engine::Ref<UIIndicator>> indicators = uiIndicators;
    for (const engine::Ref<UIIndicator>& indicator : indicators)
        if (UIIndicator* marker = indicator.Get()) marker->UpdateCache();
    const std::vector<engine::Ref<UIPage>> pages = extraPages;
    for (const engine::Ref<UIPage>& page : pages)
        if (UIPage* p = page.Get()) p->UIUpdate();
    const std::vector<engine::Ref<SubsceneData>> subs = subScenes;
    for (const engine::Ref<SubsceneData>& sub : subs)
        if (SubsceneData* registry = sub.Get()) registry->UpdateUI();
    const std::vector<engine::Ref<SimpleAnim>> anims = simpleAnims;
    for (const engine::Ref<SimpleAnim>& anim : anims)
        if (SimpleAnim* a = anim.Get()) a->RunAnim();
    const std::vector<engine::Ref<AnimHelper>> movers = animHelpers;
    for (const engine::Ref<AnimHelper>& mover : movers)
        if (AnimHelper* m = mover.Get()) m->UpdateBySceneData();
}

// Only reads, so it walks the lists without copies. A visible page in a subscene counts as well,
// and the first one found ends the search.
bool SceneData::PagesActive() const {
    for (const engine::Ref<UIPage>& page : extraPages)
        if (const UIPage* p = page.Get(); p && p->IsVisible()) return true;
    for (const engine::Ref<SubsceneData>& sub : subScenes)
        if (const SubsceneData* registry = sub.Get(); registry && registry->PagesActive()) return true;
    return false;
}

void SceneData::ClosePages(bool onFocus) {
    const std::vector<engine::Ref<UIPage>> pages = extraPages;
    for (const engine::Ref<UIPage>& page : pages) {
        UIPage* p = page.Get();
        // With onFocus set, only pages marked forceCloseOnFocus close; without it, every listed
        // page that still exists does.
        if (p && (!onFocus || p->forceCloseOnFocus)) p->Close();
    }
    const std::vector<engine::Ref<SubsceneData>> subs = subScenes;
    // Subscenes are called with false whatever onFocus was, so that filter applies only to this
    // registry's own pages.
    for (const engine::Ref<SubsceneData>& sub : subs)
        if (SubsceneData* registry = sub.Get()) registry->ClosePages(false);
}

// ---- event targets ----

void SceneData::RollSleep() {
    if (GameManager* gm = Manager(*this, "RollSleep")) StartRoutine(gm->RollSleepTimes());
}

void SceneData::SaveSleep(std::string sleepName) {
    SaveManager::SaveSleep(sleepName);
}

void SceneData::RemoveSleep(std::string sleepName) {
    SaveManager::RemoveSleep(sleepName);
}

void SceneData::AddItem(int itemNum) {
    SaveManager::AddInventoryItem(itemNum);
}

void SceneData::AddItemQuantity(int itemNum, int quantity) {
    // Adds one unit per round; a quantity of zero or less adds nothing.
    for (int i = 0; i < quantity; ++i)
        SaveManager::AddInventoryItem(itemNum);
}

void SceneData::AddItemSingleInstance(int itemNum) {
    // Does nothing if the player already has the item, so an event that fires repeatedly adds no
    // second one.
    if (!SaveManager::HasInventoryItem(itemNum)) SaveManager::AddInventoryItem(itemNum);
}

void SceneData::RemoveItem(int itemNum) {
    if (SaveManager::HasInventoryItem(itemNum)) SaveManager::RemoveInventoryItem(itemNum, 1);
}

void SceneData::RemoveItemQuantity(int itemNum, int itemQuantity) {
    // Ownership is tested again in each round: with 3 owned and 5 asked for, the last two rounds
    // find nothing and do nothing.
    for (int i = 0; i < itemQuantity; ++i)
        if (SaveManager::HasInventoryItem(itemNum)) SaveManager::RemoveInventoryItem(itemNum, 1);
}

void SceneData::RemoveItem50(int itemNum) {
    // No ownership test is made here, unlike in RemoveItem; what happens with fewer than 50 is
    // left to SaveManager.
    SaveManager::RemoveInventoryItem(itemNum, 50);
}

void SceneData::RemoveItem100(int itemNum) {
    SaveManager::RemoveInventoryItem(itemNum, 100);
}

void SceneData::SetActivity(int activityNum) {
    if (GameManager* gm = Manager(*this, "SetActivity")) gm->SetActivity(activityNum, true, true);
}

void SceneData::Travel(int activity, int nightActivity) {
    GameManager* gm = Manager(*this, "Travel");
    if (!gm) return;
    switch (gm->_cycle) {
    case GameManager::Cycle::Day:
        gm->SetActivity(activity, true, true);
        break;
    case GameManager::Cycle::Night:
        // A night value below -98 stands for no separate night target: -99 falls back to activity,
        // while -98 and above are used as given.
        gm->SetActivity(nightActivity >= -98 ? nightActivity : activity, true, true);
        break;
    // In a cycle that is neither day nor night, the call changes nothing.
    default:
        break;
    }
}

void SceneData::PlaySound(std::string clip) {
    // Scene events name the clip by its resource path.
    std::string error;
    // The clip is loaded by path on each call; a failed load is logged with its reason and no
    // sound is played.
    const std::optional<engine::AudioClip> sound = engine::AudioClip::Load(clip, &error);
    if (!sound) {
        engine::Log::Error("SceneData '" + gameObject().Path() + "': PlaySound: " + error);
        return;
    }
    TamrinTools::PlayClip2D(*sound, SaveManager::save.sfx, 1.f);
}

void SceneData::GoldenHoeCount() {
    SaveManager::AddInventoryItem(kGoldenHoe);
    // Counted after the new one has been added, so a player with 999 reaches the goal of 1000 on
    // this call.
    const int owned = SaveManager::NumberOfInventoryItem(kGoldenHoe);
    engine::Log::Info(std::to_string(owned));
    if (owned >= kGoldenHoeGoal) {
        SaveManager::AddInventoryItem(kGoldenHoeReward);
        // The entry is saved before the diary is asked to show a new one.
        SaveDiary(kGoldenHoeDiary);
        DisplayDiary();
    }
}

void SceneData::SaveDiary(int diaryNum) {
    DiaryPage::SaveDiary(diaryNum);
}

void SceneData::DisplayDiary() {
    if (DiaryPage* diary = DiaryPage::Page("SceneData '" + gameObject().Path() + "' DisplayDiary")) diary->ShowNewDiaryEntry();
}

void SceneData::TravelOnBlimp() {
    if (GameManager* gm = Manager(*this, "TravelOnBlimp")) gm->TravelOnBlimp();
}

void SceneData::FillFertiliser() {
    // Sets the amount instead of adding to it: a player with 2 ends at 3, not 5.
    SaveManager::save.fertiliser = 3;
    FertiliserSystem* display = GameManager::instance ? GameManager::instance->fertiliserSystem.Get() : nullptr;
    // Fallback for when there is no manager or it names no display. If this finds none either, the
    // save is still refilled and only the redraw is skipped.
    if (!display) display = engine::GameObject::FindObjectOfType<FertiliserSystem>(true);
    if (display) display->UpdateFertiliser();
}

void SceneData::EndExploration() {
    // The deep-forest walk's own step count and path belong to the walk, which resets them itself
    // once it exists; the save field and the walk's items are reset here.
    SaveManager::save.currExploration = 0;
    for (int item : kExplorationItems)
        SaveManager::RemoveInventoryItem(item, 99999);
}

// ---- editor-time gatherers ----

std::vector<engine::GameObject*> SceneData::OwnSceneObjects() const {
    // Walks the scene depth first with its own stack, each parent before its children. For roots
    // A, with children B and C, and D, the stack starts as D, A; taking A pushes C, then B, and
    // the result is A, B, C, D.
    std::vector<engine::GameObject*> out;
    std::vector<engine::Transform*> stack;
    const std::vector<engine::GameObject*> roots = gameObject().scene().RootObjects();
    // Pushed in reverse because the stack gives back the last entry first; this keeps the roots in
    // scene order.
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        stack.push_back(&(*it)->transform());
    while (!stack.empty()) {
        engine::Transform* t = stack.back();
        stack.pop_back();
        out.push_back(&t->gameObject());
        // Counts down for the same reason, so the first child is taken next.
        for (int i = t->childCount(); i-- > 0;)
            stack.push_back(t->GetChild(i));
    }
    return out;
}

// Collects every T on each object, in hierarchy order. The walk goes through transforms and does
// not test whether an object is active.
template <class T> std::vector<engine::Ref<T>> SceneData::GatherOwn() const {
    std::vector<engine::Ref<T>> out;
    for (engine::GameObject* go : OwnSceneObjects())
        for (T* component : go->GetComponents<T>())
            out.emplace_back(component);
    return out;
}

void SceneData::GetAllSleepTimes() {
    // The list order matters at run time: SetTime seeds each roll with its position, so gathering
    // again after objects were moved in the hierarchy can change what is rolled.
    sleepTimes = GatherOwn<CubicleSleepTime>();
    // This name is the key for GetScene and for the duplicate test in SetCurrentScene, so gather
    // again after renaming the scene.
    sceneName = gameObject().scene().name();
    gameObject().SetName("SceneData");
}

void SceneData::GetAllAnimHelpers() {
    animHelpers = GatherOwn<AnimHelper>();
    // Also refreshes the sleep times, and with them the scene name and this object's name.
    GetAllSleepTimes();
}

void SceneData::GetAllUseItems() {
    useItems = GatherOwn<UseItem>();
}

void SceneData::GetAllSimpleAnims() {
    simpleAnims = GatherOwn<SimpleAnim>();
}

void SceneData::GetLights() {
    // Lights are found by tag, not by component, so GatherOwn does not fit; clearing first keeps a
    // second run from listing them twice.
    lights.clear();
    for (engine::GameObject* go : OwnSceneObjects())
        if (go->CompareTag("Light")) lights.emplace_back(go);
}

void SceneData::GetUIIndicators() {
    uiIndicators = GatherOwn<UIIndicator>();
}

void SceneData::GetCanvas() {
    const std::vector<engine::Ref<engine::Canvas>> canvases = GatherOwn<engine::Canvas>();
    // Takes the first canvas in hierarchy order; a scene without one clears the old reference, and
    // SetTime then skips its canvas step.
    uiCanvas = canvases.empty() ? engine::Ref<engine::Canvas>() : canvases.front();
    GetUIPages();
}

void SceneData::GetUIPages() {
    extraPages = GatherOwn<UIPage>();
}
