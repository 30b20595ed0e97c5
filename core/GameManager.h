#pragma once
// The heart of the main scene ("NibuTrails"): loads or creates the game at creation, runs the
// activity checks, drives the core per-frame work in a fixed order, dispatches taps on the world,
// and saves on pause and quit. It holds the game clock and the delayed save, and hosts the
// step-wise routines of other components so they outlive their own hidden objects. It owns no
// save data: every persistent value lives in the live record SaveManager::save.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Physics2D.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/SceneManager.h"

#include <string>
#include <string_view>
#include <vector>

class AudioManager;
class Blackout;
class CameraManager;
class CarrotFarm;
class CubicleSleepTime;
class FertiliserSystem;
class UIWorldItem;
class UseItem;

class GameManager : public engine::Behaviour {
  public:
    enum class Location : int { MushroomVillage = 0, City = 1, Yukiyama = 2, Blimp = 3, Forest = 4, Vuredudiz = 5 };

    // Records of the save and the friendship cache; defined in core/GameManagerSave.h and
    // core/GameManagerCharacters.h, which this header includes at its end.
    struct Save;
    struct InventoryItem;
    struct Mail;
    struct NonfriendableData;
    class Characters;

    static GameManager* instance; ///< the live game manager, set at creation
    /// Blocks world taps and hides world icons; animation events set and clear it.
    static bool noInteract;

    /// The game clock: the device's local date and time, read afresh at every use.
    static engine::DateTime CurrentTime();

    /// The slug key that keeps dots (lower case, spaces and newlines removed); nothing calls it.
    static std::string SlugKey(std::string_view s);

    // ---- scene fields ----
    engine::Ref<engine::GameObject> Zaru;            ///< the first tutorial's guide, activated for a new game
    std::vector<engine::Ref<UIWorldItem>> worldItems; ///< world items hidden during tutorial step 1
    engine::Ref<UIWorldItem> useItem;                ///< the use-item bubble (open while its scale is above 0.1)
    std::vector<engine::Ref<CubicleSleepTime>> sleepTimes; ///< the main scene's own sleep times
    std::vector<Characters> _Characters;             ///< the friendship cache, one entry per friendable character
    engine::LayerMask tapLayers;                     ///< what the tap query looks at
    bool timelapseMode = false;                      ///< activity changes skip the fade; the camera ignores input
    engine::Ref<CarrotFarm> farm;
    engine::Ref<FertiliserSystem> fertiliserSystem;
    engine::Ref<CameraManager> cameraManager;
    engine::Ref<AudioManager> audio;
    engine::Ref<Blackout> blackout;
    std::vector<engine::Ref<UseItem>> useItems;      ///< scene objects tied to owned items
    engine::Ref<engine::GameObject> fertilizerGo;    ///< the fertiliser panel
    engine::Ref<engine::GameObject> noAdsUi;         ///< the no-adverts offer, hidden once bought

    // ---- run-time state ----
    int itemactivitynum = 0;     ///< activity number of the use-item object last tapped
    float delaySaveTimer = 0.f;  ///< seconds to the delayed save; 0 when none is pending
    bool gameInit = false;       ///< the first location scene has loaded
    float frameTimer = 0.f;      ///< the once-per-second tick of the crop countdown
    int daysPlayed = 0;          ///< whole days since the first diary entry

    template <class V> void Reflect(V& v) {
        v.Field("Zaru", Zaru);
        v.Field("worldItems", worldItems);
        v.Field("useItem", useItem);
        v.Field("itemactivitynum", itemactivitynum);
        v.Field("sleepTimes", sleepTimes);
        v.Field("_Characters", _Characters);
        v.Field("tapLayers", tapLayers);
        v.Field("delaySaveTimer", delaySaveTimer);
        v.Field("timelapseMode", timelapseMode);
        v.Field("gameInit", gameInit);
        v.Field("farm", farm);
        v.Field("fertiliserSystem", fertiliserSystem);
        v.Field("cameraManager", cameraManager);
        v.Field("audio", audio);
        v.Field("blackout", blackout);
        v.Field("useItems", useItems);
        v.Field("fertilizerGo", fertilizerGo);
        v.Field("noAdsUi", noAdsUi);
        v.Field("frameTimer", frameTimer);
        v.Field("daysPlayed", daysPlayed);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("DelaySave", &GameManager::DelaySave);
        m.Method("SaveGame", &GameManager::SaveGame);
        m.Method("LeaveGame", &GameManager::LeaveGame);
        m.Method("OpenURL", &GameManager::OpenURL);
        m.Method("ReturnToGame", &GameManager::ReturnToGame);
        m.Method("UpdateTime", &GameManager::UpdateTime);
        m.Method("GetAllSleepTime", &GameManager::GetAllSleepTime);
        m.Method("GetAllUseItems", &GameManager::GetAllUseItems);
    }

    // ---- saving and leaving ----
    /// Arms the delayed save (1 s); every call restarts the countdown.
    void DelaySave();
    /// An unforced save now.
    void SaveGame();
    /// Schedules the forgotten-carrots reminder when the crop is ready, stamps the away time, saves.
    void LeaveGame();
    /// Leaves for a URL; the next resume then keeps the pages open.
    void OpenURL(std::string url);
    /// Back to play after a pause or a save import: notifications cleared, pages closed, checks run.
    void ReturnToGame();
    /// Makes a fresh record with the new-game values, installs it and starts the first tutorial.
    void NewSave();

    // ---- crop and scene gatherers ----
    /// The crop's once-per-second refresh.
    void UpdateTime();
    /// Every CubicleSleepTime of the game manager's own scene, active or not, into sleepTimes.
    void GetAllSleepTime();
    /// Every active UseItem of the loaded scenes into useItems.
    void GetAllUseItems();

    // ---- the activity scheduler (core/GameManagerChecks.cpp) ----
    /// Ends an activity whose time ran out and refreshes the crop and fertiliser.
    void RunChecks();
    /// Shows the current activity.
    void RunActivity();
    /// The scene-loaded handler; also called directly for a scene that is already loaded.
    void OnLoadedExtraScene(engine::Scene scene, engine::LoadSceneMode mode);
    /// The live object of the current activity; null until it has been made.
    engine::GameObject* CurrentActivityObject() const;

    // ---- the friendship cache (core/GameManagerFriendship.cpp) ----
    /// Migrates the legacy arrays, then fills the cache from the save's copy.
    void LoadCharacters();
    /// Fills the cache from Save.charSave; a save import takes only the friendship levels.
    void LoadCharToCache(bool savePopup);
    /// Marks every character as talked with, so its ordinary conversations are offered again.
    void TalkedWith();
    /// The first cache entry whose name matches by slug key; null when none does.
    Characters* GetCharacter(std::string_view name);
    /// The first entry of Save.nonfriendableData with exactly that name; null when none.
    NonfriendableData* GetNonfriendableChar(std::string_view name);
    /// Gives each entry's best-friend conversation its id (a scene-authoring tool).
    void SetBFFIDs();

    // ---- tutorial routines (core/GameManagerTutorial.cpp) ----
    engine::Routine StartTutorial();

    // ---- lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    /// After a load and at the end of a new game: mirrors back to date-times, labels, cache.
    void AfterLoad();
    /// The language steps of creation: the pick or the stored preference, then Simplified Chinese.
    void SetStartLanguage();
    void DispatchTap();
    void RouteTap(engine::Collider2D& hit);
    bool BubbleOpen() const;
    void CloseBubbleIfOpen();
    /// Whether an inventory item is owned. Stands in until the item catalogue exists, which maps
    /// the number to the name the inventory holds: answers false.
    static bool OwnsItemStub(int itemNumber);

    int sceneLoadedListener_ = -1;
};

NIBU_REFLECT_ENUM(GameManager::Location, "GameManager+Location", {"MushroomVillage", GameManager::Location::MushroomVillage},
                  {"City", GameManager::Location::City}, {"Yukiyama", GameManager::Location::Yukiyama},
                  {"Blimp", GameManager::Location::Blimp}, {"Forest", GameManager::Location::Forest},
                  {"Vuredudiz", GameManager::Location::Vuredudiz});

#include "core/GameManagerCharacters.h"
#include "core/GameManagerSave.h"
