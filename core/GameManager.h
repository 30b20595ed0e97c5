#pragma once
// The heart of the main scene ("NibuTrails"): loads or creates the game at creation, runs the
// activity checks, drives the core per-frame work in a fixed order, dispatches taps on the world,
// and saves on pause and quit. It holds the game clock and the delayed save, and hosts the
// step-wise routines of other components so they outlive their own hidden objects. It carries the
// activity table, where an entry's position is the activity number that the save and the rest of
// the game pass around. It owns no save data: every persistent value lives in the live record
// SaveManager::save.

#include "core/CustomDialogueCondition.h"
#include "core/OpenItemLogic.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Event.h"
#include "platform/InstanceSlot.h"
#include "platform/Math.h"
#include "platform/Physics2D.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "world/CubicleSleepTime.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AsyncOperation;
class Collider2D;
class Scene;
enum class LoadSceneMode;
} // namespace engine

class AudioManager;
class Blackout;
class CameraManager;
class CarrotFarm;
class CarrotStoreTimer;
class DailyIndicator;
class DailyPopUp;
class Dialogue;
class FertiliserSystem;
class Item;
class NetworkTime;
class Toy;
class SceneData;
class ShareManager;
class SimpleAnim;
class UIWorldItem;
class UseItem;

class GameManager : public engine::Behaviour {
  public:
    enum class Location : int {
        MushroomVillage = 0,
        City = 1,
        Yukiyama = 2,
        Blimp = 3,
        Forest = 4,
        Vuredudiz = 5
    };

    /// The scene spot of an activity: selects the camera borders and the additive scene. Stored as int.
    enum class SubLocation : int {
        None = 0,
        MushroomVillage_Home = 1,
        MushroomVillage_Garden = 2,
        MushroomVillage_Lake = 3,
        MushroomVillage_TownHub = 4,
        MushroomVillage_TrainStation = 5,
        MushroomVillage_Kyudo = 6,
        MushroomVillage_TrainIn = 7,
        MushroomVillage_TrainOut = 8,
        GreatCity_CityHub = 9,
        GreatCity_CubicleHotel = 10,
        GreatCity_Mall = 11,
        GreatCity_GrandHotel = 12,
        GreatCity_TrainStation = 13,
        GreatCity_TrainOut = 14,
        Yukiyama_Village = 15,
        Yukiyama_Lodge = 16,
        Yukiyama_FishingHole = 17,
        Yukiyama_SkiSlope = 18,
        Yukiyama_TrainStation = 19,
        Yukiyama_BusOut = 20,
        Yukiyama_BusIn = 21,
        Yukiyama_Onsen = 22,
        Yukiyama_MountainBottom = 23,
        Yukiyama_MountainMiddle = 24,
        Yukiyama_MountainTop = 25,
        MushroomVillage_EventSquare = 26,
        Yukiyama_ClubMoon = 27,
        GreatCity_ClubMoon = 28,
        MushroomVillage_ClubMoon = 29,
        Forest_ClubMoon = 30,
        ClubMoon_Blimp = 31,
        Forest_Camp = 32,
        Forest_Waterfall = 33,
        Forest_Log = 34,
        Forest_Cave = 35,
        Forest_Deep = 36,
        MushroomVillage_GasStation = 37,
        MushroomVillage_Graveyard = 38,
        MushroomVillage_ZiroHouse = 39,
        MushroomVillage_PomaHouse = 40,
        MushroomVillage_Cave = 41,
        Vuredudiz_TownHub = 42,
        Vuredudiz_Pier = 43,
        Vuredudiz_BoatVuredudiz = 44,
        Vuredudiz_BoatHome = 45,
        Vuredudiz_Accomodations = 46,
        Vuredudiz_ClubMoon = 47,
        Vuredudiz_Surf = 48,
    };

    /// Day or night as the checks set it; AllDay only in scene data (things that work at any hour).
    enum class Cycle : int {
        Day = 0,
        Night = 1,
        AllDay = 2
    };

    /// A day of the year without the year.
    struct Date {
        static constexpr engine::RecordInfo kRecord{"GameManager+Date", engine::RecordKind::Struct};
        int day = 1;   ///< 1..31
        int month = 1; ///< 1..12

        Date() = default;
        Date(int d, int m) : day(d), month(m) {}

        template <class V> void Reflect(V& v) {
            v.Field("day", day);
            v.Field("month", month);
        }
    };

    /// Month-and-day range: `from` included, `to` excluded, never across the year end.
    struct DateRange {
        static constexpr engine::RecordInfo kRecord{"GameManager+DateRange", engine::RecordKind::Struct};
        Date from;
        Date to;

        /// Whether the date's month and day fall in the range (the year is ignored).
        bool Check(engine::DateTime date) const;

        template <class V> void Reflect(V& v) {
            v.Field("from", from);
            v.Field("to", to);
        }
    };

    /// One entry of the activity table: where it happens, how long it lasts, when it may be drawn,
    /// what it needs and what it queues next. Its position in the table is its activity number.
    struct Activity {
        /// A minimum friendship level with one character.
        struct Friendships {
            static constexpr engine::RecordInfo kRecord{"GameManager+Activity+Friendships", engine::RecordKind::Struct};
            std::string name;   ///< as in the friendship cache
            int friendship = 0; ///< the minimum level, 0..100

            template <class V> void Reflect(V& v) {
                v.Field("name", name);
                v.Field("friendship", friendship);
            }
        };

        static constexpr engine::RecordInfo kRecord{"GameManager+Activity"};

        std::string activityName;                      ///< also the template's name under NibuActivities/
        engine::Ref<engine::GameObject> _activities;   ///< run-time: the live object once first shown
        engine::Template activityTemplate;             ///< loaded from NibuActivities/ + activityName when first shown
        engine::Vector3 activityPosition;              ///< world position of the live object
        int _activitiesTime = 0;                       ///< real minutes; negative never ends by time
        std::vector<DateRange> dates;                  ///< when set, one must hold today
        bool nonrollable = false;                      ///< never drawn; may still be set or queued
        bool priorityActivity = false;                 ///< preferred by the priority draw
        std::vector<CubicleSleepTime::Timing> timings; ///< when set, one must hold the hour
        bool endIfOverTiming = false;                  ///< also ends once no window holds
        SubLocation location = SubLocation::None;      ///< the scene spot; None is never eligible
        Location mainLocation = Location::MushroomVillage;
        std::vector<int> requiredItems;                  ///< all owned; the usable ones consumed at start
        int requiredCarrots = 0;                         ///< above 0: at least this many carrots
        int maximumCarrots = 0;                          ///< above 0: fewer carrots than this
        int nextActivity = 0;                            ///< queued when shown; 0 or below queues nothing
        bool carryOverTimeToNext = false;                ///< the queued activity keeps this start time
        std::vector<CustomDialogueCondition> conditions; ///< all must pass, without a conversation
        std::vector<std::string> restrictedSleepTime;    ///< named flags that must all be absent
        std::vector<std::string> sleepTimeRequired;      ///< named flags that must all be present
        std::vector<Friendships> _friendships;
        bool nonSpawnable = false;  ///< carried; nothing reads it
        bool clubMoon = false;      ///< needs the moon-club membership
        engine::Event onStartEvent; ///< last step of showing the activity
        engine::Event onEndEvent;   ///< when the checks end the activity

        /// The index of the first table entry with this name (exact); throws std::runtime_error
        /// "activity not in array" when there is none.
        int GetActivityNum() const;

        /// The full eligibility test: location, dates, carrots, items, friendship, timing, named
        /// flags, stopping at the first that fails (so a RANDOM condition draws from the global
        /// generator only when the tests before it passed).
        bool Check() const;
        bool CheckLocation() const;
        bool CheckDates() const;
        bool CheckCarrots() const;
        /// The membership, then the conditions in order, then the required items.
        bool CheckItems() const;
        bool CheckFriendship() const;
        bool CheckTiming() const;
        bool CheckSleep() const;

        /// Run-time cache of the frame animations of the live object; kept by the scheduler.
        std::vector<engine::Ref<SimpleAnim>>& animCache() { return animCache_; }

        template <class V> void Reflect(V& v) {
            v.Field("activityName", activityName);
            v.Field("_activities", _activities);
            v.Field("activityTemplate", activityTemplate);
            v.Field("activityPosition", activityPosition);
            v.Field("_activitiesTime", _activitiesTime);
            v.Field("dates", dates);
            v.Field("nonrollable", nonrollable);
            v.Field("priorityActivity", priorityActivity);
            v.Field("timings", timings);
            v.Field("endIfOverTiming", endIfOverTiming);
            v.Field("location", location);
            v.Field("mainLocation", mainLocation);
            v.Field("requiredItems", requiredItems);
            v.Field("requiredCarrots", requiredCarrots);
            v.Field("maximumCarrots", maximumCarrots);
            v.Field("nextActivity", nextActivity);
            v.Field("carryOverTimeToNext", carryOverTimeToNext);
            v.Field("conditions", conditions);
            v.Field("restrictedSleepTime", restrictedSleepTime);
            v.Field("sleepTimeRequired", sleepTimeRequired);
            v.Field("_friendships", _friendships);
            v.Field("nonSpawnable", nonSpawnable);
            v.Field("clubMoon", clubMoon);
            v.Field("onStartEvent", onStartEvent);
            v.Field("onEndEvent", onEndEvent);
        }

      private:
        std::vector<engine::Ref<SimpleAnim>> animCache_;
    };

    /// How the protagonist leaves a location once the stay there is over.
    class LeaveParameter {
      public:
        struct LeaveRoutine {
            static constexpr engine::RecordInfo kRecord{"GameManager+LeaveParameter+LeaveRoutine", engine::RecordKind::Struct};
            std::vector<CustomDialogueCondition> viability; ///< one must pass; none = always viable
            int preLeaveActivity = 0;                       ///< set at once
            int leaveActivity = 0;                          ///< queued after it

            bool Viable() const;

            template <class V> void Reflect(V& v) {
                v.Field("viability", viability);
                v.Field("preLeaveActivity", preLeaveActivity);
                v.Field("leaveActivity", leaveActivity);
            }
        };

        static constexpr engine::RecordInfo kRecord{"GameManager+LeaveParameter"};
        Location location = Location::MushroomVillage;
        std::vector<LeaveRoutine> routines; ///< tried in order

        template <class V> void Reflect(V& v) {
            v.Field("location", location);
            v.Field("routines", routines);
        }
    };

    /// Scene data of a journey; nothing reads it.
    class TravelParameters {
      public:
        static constexpr engine::RecordInfo kRecord{"GameManager+TravelParameters"};
        Location travelLocation = Location::MushroomVillage;
        int waitActivity = 0;
        int travelOutActivity = 0;
        int waitBackActivity = 0;
        int travelBackActivity = 0;

        template <class V> void Reflect(V& v) {
            v.Field("travelLocation", travelLocation);
            v.Field("waitActivity", waitActivity);
            v.Field("travelOutActivity", travelOutActivity);
            v.Field("waitBackActivity", waitBackActivity);
            v.Field("travelBackActivity", travelBackActivity);
        }
    };

    /// The activity table, indexed by activity number (content writes it as an array).
    class ActivityList : public engine::List<Activity> {
      public:
        using engine::List<Activity>::List;
        int Length() const { return static_cast<int>(size()); }
        std::vector<Activity> ToArray() const { return {begin(), end()}; }
    };

    // Records of the save and the friendship cache, defined in core/GameManagerSave.h and
    // core/GameManagerCharacters.h: a source that reads their fields includes those.
    struct Save;
    struct InventoryItem;
    struct Mail;
    struct NonfriendableData;
    class Characters;

    static engine::InstanceSlot<GameManager> instance; ///< the live game manager, set at creation
    /// Blocks world taps and hides world icons; animation events set and clear it.
    static bool noInteract;

    /// The game clock: the device's local date and time, read afresh at every use.
    static engine::DateTime CurrentTime();

    /// The slug key that keeps dots (lower case, spaces and newlines removed); nothing calls it.
    static std::string SlugKey(std::string_view s);

    // ---- scene fields ----
    engine::Ref<engine::GameObject> Zaru;                  ///< the first tutorial's guide, activated for a new game
    std::vector<engine::Ref<UIWorldItem>> worldItems;      ///< world items hidden during tutorial step 1
    engine::Ref<UIWorldItem> useItem;                      ///< the use-item bubble (open while its scale is above 0.1)
    ActivityList activities;                               ///< the activity table, by activity number
    std::vector<engine::Ref<CubicleSleepTime>> sleepTimes; ///< the main scene's own sleep times
    std::vector<Characters> _Characters;                   ///< the friendship cache, one entry per friendable character
    engine::LayerMask tapLayers;                           ///< what the tap query looks at
    bool timelapseMode = false;                            ///< activity changes skip the fade; the camera ignores input
    engine::Ref<CarrotFarm> farm;
    engine::Ref<CarrotStoreTimer> carrotStore; ///< the free-carrots advert button
    engine::Ref<FertiliserSystem> fertiliserSystem;
    engine::Ref<CameraManager> cameraManager;
    engine::Ref<AudioManager> audio;
    engine::Ref<Blackout> blackout;
    std::vector<engine::Ref<UseItem>> useItems;   ///< scene objects tied to owned items
    engine::Ref<engine::GameObject> fertilizerGo; ///< the fertiliser panel
    engine::Ref<engine::GameObject> noAdsUi;      ///< the no-adverts offer, hidden once bought
    engine::ResourcePath nightMat;                ///< the shared material the night tint goes on
    std::vector<LeaveParameter> leaveParameters;  ///< per location, how a stay ends
    std::vector<TravelParameters> travelParameters;
    engine::Template _carrot;                   ///< the flying carrot pickup (a CarrotBurst)
    engine::Ref<DailyPopUp> _dailyPopUpAnim;    ///< the daily-prize popup
    engine::Ref<DailyIndicator> dailyIndicator; ///< the seven-day prize track
    engine::Ref<NetworkTime> networkTime;       ///< asked for the moon card's start date
    engine::ResourcePath caveMat;               ///< the shared material the cave's darkness goes on
    engine::Template toyTemplate;               ///< the flying item icon (a Toy); the capsule roll's template
    engine::Template _dust;                     ///< the dust puff a visitor leaves when it vanishes
    std::vector<OpenItemLogic> openItemLogic;   ///< what the item popup's Open button does, per item
    engine::Ref<Dialogue> zuviTutorialDialogue; ///< the shopkeeper's tutorial conversations 0 to 3
    engine::Ref<ShareManager> shareManager;     ///< share cards, captures and the share reward

    // ---- run-time state ----
    int itemactivitynum = 0;                              ///< activity number of the use-item object last tapped
    float delaySaveTimer = 0.f;                           ///< seconds to the delayed save; 0 when none is pending
    bool gameInit = false;                                ///< the first location scene has loaded
    float frameTimer = 0.f;                               ///< the once-per-second tick of the crop countdown
    int daysPlayed = 0;                                   ///< whole days since the first diary entry
    Cycle _cycle = Cycle::Day;                            ///< set by the checks
    int tutorialRoutine = 0;                              ///< the tutorial routine running (1 to 5); 0 when none
    std::shared_ptr<engine::AsyncOperation> loadingScene; ///< the additive location load in progress

    /// The debug clock of NextHour: taken from the game clock at first use; the game clock never reads it.
    static engine::DateTime _currentTime;
    static bool simulatedTime;

    template <class V> void Reflect(V& v) {
        v.Field("Zaru", Zaru);
        v.Field("worldItems", worldItems);
        v.Field("useItem", useItem);
        v.Field("itemactivitynum", itemactivitynum);
        v.Field("activities", activities);
        v.Field("sleepTimes", sleepTimes);
        v.Field("_Characters", _Characters);
        v.Field("tapLayers", tapLayers);
        v.Field("delaySaveTimer", delaySaveTimer);
        v.Field("timelapseMode", timelapseMode);
        v.Field("gameInit", gameInit);
        v.Field("farm", farm);
        v.Field("carrotStore", carrotStore);
        v.Field("fertiliserSystem", fertiliserSystem);
        v.Field("cameraManager", cameraManager);
        v.Field("audio", audio);
        v.Field("blackout", blackout);
        v.Field("useItems", useItems);
        v.Field("fertilizerGo", fertilizerGo);
        v.Field("noAdsUi", noAdsUi);
        v.Field("nightMat", nightMat);
        v.Field("leaveParameters", leaveParameters);
        v.Field("travelParameters", travelParameters);
        v.Field("frameTimer", frameTimer);
        v.Field("daysPlayed", daysPlayed);
        v.Field("_cycle", _cycle);
        v.Field("_carrot", _carrot);
        v.Field("_dailyPopUpAnim", _dailyPopUpAnim);
        v.Field("dailyIndicator", dailyIndicator);
        v.Field("networkTime", networkTime);
        v.Field("caveMat", caveMat);
        v.Field("toyTemplate", toyTemplate);
        v.Field("_dust", _dust);
        v.Field("openItemLogic", openItemLogic);
        v.Field("zuviTutorialDialogue", zuviTutorialDialogue);
        v.Field("shareManager", shareManager);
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
        m.Method("CheckActivity", &GameManager::CheckActivity);
        m.Method("SetActivity", static_cast<void (GameManager::*)(std::string)>(&GameManager::SetActivity));
        m.Method("SkipActivity", &GameManager::SkipActivity);
        m.Method("NextHour", &GameManager::NextHour);
        m.Method("ShowVideo", &GameManager::ShowVideo);
        m.Method("RunChecks", &GameManager::RunChecks);
        m.Method("TravelOnBlimp", &GameManager::TravelOnBlimp);
        m.Method("SetLocation", &GameManager::SetLocation);
        m.Method("OpenPage", &GameManager::OpenPage);
        ReflectGrantMethods(m);
    }
    /// The carrot, grant and shortcut methods that scenes bind (core/GameManagerGrants.cpp).
    template <class M> static void ReflectGrantMethods(M& m) {
        m.Method("AddCarrots", &GameManager::AddCarrots);
        m.Method("UseCarrots", &GameManager::UseCarrots);
        m.Method("SpawnCarrots", static_cast<void (GameManager::*)(int)>(&GameManager::SpawnCarrots));
        m.Method("DelaySpawnCarrots", &GameManager::DelaySpawnCarrots);
        m.Method("AddItem", &GameManager::AddItem);
        m.Method("AddItemSingleInstance", &GameManager::AddItemSingleInstance);
        m.Method("RemoveItem", &GameManager::RemoveItem);
        m.Method("AddGachaTicket", &GameManager::AddGachaTicket);
        m.Method("AddSuperGachaTicket", &GameManager::AddSuperGachaTicket);
        m.Method("AddGachaTix", &GameManager::AddGachaTix);
        m.Method("AddGoldenTicket", &GameManager::AddGoldenTicket);
        m.Method("AddYukiyamaTicket", &GameManager::AddYukiyamaTicket);
        m.Method("AddShipTicket", &GameManager::AddShipTicket);
        m.Method("AddGoldenTicketAndYukiyamaTicket", &GameManager::AddGoldenTicketAndYukiyamaTicket);
        m.Method("AddSuperFertilzer", &GameManager::AddSuperFertilzer);
        m.Method("UseNormalFertilizer", &GameManager::UseNormalFertilizer);
        m.Method("UseSuperFertilizer", &GameManager::UseSuperFertilizer);
        m.Method("AddMoonCard", &GameManager::AddMoonCard);
        m.Method("RemoveMoonCard", &GameManager::RemoveMoonCard);
        m.Method("AddMoonCardAndCarrot", &GameManager::AddMoonCardAndCarrot);
        m.Method("BuyNewGamePackage", &GameManager::BuyNewGamePackage);
        m.Method("AddNoAdsRight", &GameManager::AddNoAdsRight);
        m.Method("EndDeepForest", &GameManager::EndDeepForest);
        m.Method("SaveSleep", &GameManager::SaveSleep);
        m.Method("RemoveSleep", &GameManager::RemoveSleep);
        m.Method("CollectCarrot", &GameManager::CollectCarrot);
        m.Method("DailyPrize", &GameManager::DailyPrize);
        m.Method("DailyPrizePopUp", &GameManager::DailyPrizePopUp);
        m.Method("StartUseItem", &GameManager::StartUseItem);
        m.Method("SetCaveDark", &GameManager::SetCaveDark);
        m.Method("SetCaveLight", &GameManager::SetCaveLight);
        m.Method("ShowInter", &GameManager::ShowInter);
        m.Method("CollectMail", &GameManager::CollectMail);
        m.Method("ToHome", &GameManager::ToHome);
        m.Method("ToTown", &GameManager::ToTown);
        m.Method("ToCity", &GameManager::ToCity);
        m.Method("ToMall", &GameManager::ToMall);
        m.Method("ToHotel", &GameManager::ToHotel);
        m.Method("ToTrain", &GameManager::ToTrain);
        m.Method("SetWallpaper", &GameManager::SetWallpaper);
        m.Method("RemoveWallpaper", &GameManager::RemoveWallpaper);
    }

    // ---- the activity table (core/GameManagerActivity.cpp) ----
    /// The table entry at Save.currentActivity; throws std::out_of_range when the number is not in
    /// the table.
    Activity& GetCurrentActivity();
    /// Debug aid for scripts and the prompt: logs "Activity N check: true/false" (an error for a
    /// number outside the table). It runs the conditions, so a RANDOM one draws.
    void CheckActivity(int number);

    // ---- saving and leaving ----
    /// Arms the delayed save (1 s); every call restarts the countdown.
    void DelaySave();
    /// An unforced save now.
    void SaveGame();
    /// Schedules the forgotten-carrots reminder when the crop is ready, stamps the away time, saves.
    void LeaveGame();
    /// Leaves for a URL; the next resume then keeps the pages open.
    void OpenURL(std::string url);
    /// Opens (after a fade) every scene page named `pageName` of the loaded location scene the
    /// current activity's borders name (core/GameManagerPages.cpp).
    void OpenPage(std::string pageName);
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
    /// The checks: day or night, then one change for an activity that is over (else a re-roll of the
    /// world for the new time bucket), then the crop and fertiliser. Nothing while a video or fade runs.
    void RunChecks();
    /// Day or night (night is the hour below 7 or above 18) with the night tint, and daysPlayed.
    void CheckTime();
    /// Whether the current activity's minutes have run out (or its hour window closed, for an
    /// endIfOverTiming one). A clock set back before the start restarts the minutes from now.
    bool ActivityOver();
    /// Ends the current activity and starts the queued one, a travel step or a random draw.
    void NewActivity();
    /// Runs a queued activity, carrying the previous activity's clock over when it asks to.
    void NextActivity(int nextActivity);
    /// Sets the first eligible activity of a shuffled copy of the table; logs an error when none is.
    void RandomActivity();
    /// Eligible and rollable.
    bool CheckRequirement(const Activity& activity) const;
    /// Sets the first priority activity, in table order, that passes CheckRequirement.
    void CheckForPriorityActivity();
    /// The deep-forest activities, shuffled.
    std::vector<Activity> GetRandomDFActivity();
    /// The one way to change the activity: stamps it, consumes its usable items, arms the save and
    /// shows it (after a fade to black unless `fadeout` is false or in the timelapse mode). A number
    /// past the table is refused with an error and changes nothing. `refreshChars` has no effect.
    void SetActivity(int activityNum, bool refreshChars, bool fadeout);
    /// For scene events: the decimal text of an activity number, set with a fade; other text
    /// throws std::invalid_argument and changes nothing.
    void SetActivity(std::string activityNum);
    /// Shows the current activity: its object, its queue, its location scene, its start event.
    void RunActivity();
    /// One additive load at a time: a request while another load runs is dropped.
    engine::Routine LoadScene(std::string sceneName);
    /// The scene-loaded handler; also called directly for a scene that is already loaded.
    void OnLoadedExtraScene(engine::Scene scene, engine::LoadSceneMode mode);
    /// The sleep-time pass: the game manager's own, the location registry's, the activity's, each
    /// seeded by its time bucket and index; then the generator is re-randomised and onEnd runs.
    /// Ends at once (without onEnd) before the first location scene has loaded.
    engine::Routine RollSleepTimes(std::function<void()> onEnd = {});
    /// Only the current activity's live object stays active.
    void SetActivityActive();
    void SetAllActivitiesActive(bool active);
    bool IsSubscene(engine::Scene scene) const;
    SceneData* GetSceneData(engine::Scene scene) const;
    /// Minutes left in the current activity; with `total` false only the part below an hour.
    int MinutesLeftInActivity(bool total);
    /// Debug: ends the current activity's minutes now and runs the checks.
    void SkipActivity();
    /// Debug: saves, moves the debug clock 10 hours on and runs the checks.
    void NextHour();
    /// The scene-bound debug button; the same as NextHour.
    void ShowVideo() { NextHour(); }
    /// The live object of the current activity; null until it has been made.
    engine::GameObject* CurrentActivityObject() const;
    /// The table entry of an activity number; null outside the table.
    Activity* TableEntry(int number);
    const Activity* TableEntry(int number) const;

    // ---- travel (core/GameManagerTravel.cpp) ----
    /// Boards the blimp towards the next stop of the route and draws a blimp activity.
    void TravelOnBlimp();
    /// A timed stay of `hours` from now; negative means no timed stay.
    void SetTravelTime(int hours);
    /// The timed stay has run out (never without one).
    bool TravelOver() const;
    /// Minutes left in the stay; with `checkHours` false only the part below an hour.
    int TravelTimeRemaining(bool checkHours) const;
    /// The first viable routine of the current location; throws std::runtime_error "Leave
    /// parameters don't exist!" (also logged) when there is none.
    const LeaveParameter::LeaveRoutine& GetLeaveRoutine() const;
    /// Scene-bound: sets Save.location.
    void SetLocation(int mainLoc);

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
    // Each is started on the game manager by its trigger; none is resumed after a quit. A missing
    // guide or dialogue is a content error: logged, and the routine goes on without that talk.
    /// Started by the new-game flow: menu buttons off, the crop forced ready, the camera locked,
    /// then a focus on Zaru and his viable conversation.
    engine::Routine StartTutorial();
    /// Started every time the tutorial garden (ActivityNumbers::kTutorialGarden) is shown: the
    /// activity's first Dialogue, focused, plays its conversation 0.
    engine::Routine StartTutorial2();
    /// Started when the tutorial town (ActivityNumbers::kTutorialTown) is shown at tutorial step 0:
    /// progress 1, tutorial step 8, and the shopkeeper's conversation 0 by day, 1 by night.
    engine::Routine StartTutorial3();
    /// Started when a shop opens at tutorial progress 1: the shopkeeper's conversation 2, progress 2.
    engine::Routine StartTutorial4();
    /// Started when a shop closes at tutorial progress 2: tutorial step 10, the camera freed, the
    /// shopkeeper's conversation 3 and progress 5, whose delayed save is the game's first write.
    engine::Routine StartTutorial5();

    // ---- carrots and grants (core/GameManagerGrants.cpp) ----
    /// Most pickups one SpawnCarrots makes for the bulk of its count.
    static constexpr int kCarrotPickups = 30;
    /// The worths of the pickups SpawnCarrots makes for `count` carrots: at most kCarrotPickups
    /// shares of count / 30, then count mod 30 of 1; they add up to `count`; none for 0 or less.
    static std::vector<int> CarrotPickupWorths(int count);
    /// Save.carrots += num, saturating at the int range instead of wrapping; both HUD labels; arms
    /// the delayed save. AddCarrots(0) refreshes the labels.
    void AddCarrots(int num);
    /// Save.carrots -= num, never below 0; labels; arms the delayed save.
    void UseCarrots(int num);
    /// price x quantity, saturating at the int range, for a purchase's UseCarrots or a sale's AddCarrots.
    static int CarrotTotal(int price, int quantity);
    /// Flying pickups worth `count` in total, each paying its worth once it reaches the carrot button.
    void SpawnCarrots(int count, engine::Vector3 pos, bool noForce);
    /// The same from the main camera's position plus (0, 0, 1), with a burst.
    void SpawnCarrots(int count);
    /// SpawnCarrots(count) 0.5 s later.
    void DelaySpawnCarrots(int count);
    /// `count` pickups from the carrot button to `dest`, where they vanish without paying.
    void SpawnRemoveCarrots(int count, engine::Vector3 dest);
    /// Waits `seconds` (scaled time), then calls `callback`; started on the game manager.
    engine::Routine delayDoWork(float seconds, std::function<void()> callback);
    /// Pays at once every pickup still bound for the carrot button, so a pause or quit that saves
    /// right after a harvest keeps its carrots; the pickups then land without paying again.
    void PayCarrotsInFlight();

    /// The catalogue entry of an item number; null (logged) outside the catalogue.
    const Item* GetItem(int num) const;
    void AddItem(int itemNum);
    /// Adds one only when none is owned.
    void AddItemSingleInstance(int itemNum);
    /// Removes one when owned.
    void RemoveItem(int itemNum);
    /// Item 37 `n` times, then its icon flies to the items button.
    void AddGachaTicket(int n);
    /// Item 406 `n` times, then its icon flies.
    void AddSuperGachaTicket(int n);
    /// Item 37 `n` times, no icon.
    void AddGachaTix(int n);
    void AddGoldenTicket(int n);   ///< item 40 `n` times
    void AddYukiyamaTicket(int n); ///< item 74 `n` times
    void AddShipTicket(int n);     ///< item 405 `n` times
    void AddGoldenTicketAndYukiyamaTicket();
    /// Item 393 `n` times and Save.superFertiliser += n; arms the delayed save.
    void AddSuperFertilzer(int n);
    void UseNormalFertilizer();
    void UseSuperFertilizer();
    /// A month of the moon card: starts it, or extends it, confirming its start by the network date.
    void AddMoonCard();
    void RemoveMoonCard();
    void AddMoonCardAndCarrot(int carrotCount);
    void BuyNewGamePackage();
    void AddNoAdsRight();
    /// Ends the deep-forest walk and empties the stacks of its finds (items 178 to 182).
    void EndDeepForest();
    void SaveSleep(std::string name);
    void RemoveSleep(std::string name);
    /// Flies the item's icon from the game manager to the items button; returns the icon (valid
    /// for this call), null when there is no icon template.
    Toy* SpawnItem(const Item& item);
    Toy* SpawnItem(engine::ResourcePath sprite, engine::Vector3 origin);
    /// From the game manager's position moved by a random x in [-1, 1] and y in [-0.45, 0.45].
    Toy* SpawnItem(engine::ResourcePath sprite);

    /// The harvest of the home crop: pays it as pickups, restarts the crop and saves.
    void CollectCarrot();
    /// The daily prize rule, run when an activity is shown past the tutorial and when help closes.
    void DailyPrize();
    /// Shows the daily-prize popup on the track's day.
    void DailyPrizePopUp();

    // Scene-bound shortcuts (no code callers).
    /// Starts the activity of the use-item object last tapped.
    void StartUseItem();
    void SetCaveDark();
    void SetCaveLight();
    void ShowInter() {}
    /// 50 carrots from the mail button; restarts the crop.
    void CollectMail();
    void ToHome();
    void ToTown();
    void ToCity();
    void ToMall();
    void ToHotel();
    void ToTrain();
    /// Only one wallpaper flag at a time: the others go, then `name` is set.
    void SetWallpaper(std::string name);
    /// Removes every wallpaper flag; with `rollSleep` the world re-rolls and the save is armed.
    void RemoveWallpaper(bool rollSleep);

    // ---- lifecycle ----
    // Out of line: the friendship cache's record is complete only in the game manager's sources.
    GameManager();
    ~GameManager() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    /// Shows the world items again, then hides every active one (tutorial step 1).
    void HideWorldItems();
    /// The travel step of NewActivity: the leave away from home, the arrival on the blimp.
    void TravelStep();
    /// Called as an activity is shown: a leave started by TravelStep queues its leave activity
    /// once its pre-leave activity is shown (at once, or in the fade's callback).
    void QueueLeaveOnShow();
    /// After a load and at the end of a new game: mirrors back to date-times, labels, cache.
    void AfterLoad();
    /// A stored location outside Location is logged and taken as home (MushroomVillage), so the
    /// checks and the travel step can run; the next save stores home.
    void RepairLocation();
    /// The language steps of creation: the pick or the stored preference, then Simplified Chinese.
    void SetStartLanguage();
    void DispatchTap();
    void RouteTap(engine::Collider2D& hit);
    bool BubbleOpen() const;
    void CloseBubbleIfOpen();

    int sceneLoadedListener_ = -1;
    int activityShows_ = 0;  ///< activities shown so far, so a step can tell whether its change was shown
    int leaveToQueue_ = 0;   ///< the leave activity waiting for its pre-leave activity to be shown; 0 none
    int leaveShownFor_ = -1; ///< the pre-leave activity it waits for; -1 the next one shown
};

/// The table reads and prints as the list it is.
template <> struct engine::IsList<GameManager::ActivityList> : std::true_type {};

NIBU_REFLECT_ENUM(GameManager::Location, "GameManager+Location", {"MushroomVillage", GameManager::Location::MushroomVillage},
                  {"City", GameManager::Location::City}, {"Yukiyama", GameManager::Location::Yukiyama},
                  {"Blimp", GameManager::Location::Blimp}, {"Forest", GameManager::Location::Forest},
                  {"Vuredudiz", GameManager::Location::Vuredudiz});

NIBU_REFLECT_ENUM(GameManager::SubLocation, "GameManager+SubLocation", {"None", GameManager::SubLocation::None},
                  {"MushroomVillage_Home", GameManager::SubLocation::MushroomVillage_Home},
                  {"MushroomVillage_Garden", GameManager::SubLocation::MushroomVillage_Garden},
                  {"MushroomVillage_Lake", GameManager::SubLocation::MushroomVillage_Lake},
                  {"MushroomVillage_TownHub", GameManager::SubLocation::MushroomVillage_TownHub},
                  {"MushroomVillage_TrainStation", GameManager::SubLocation::MushroomVillage_TrainStation},
                  {"MushroomVillage_Kyudo", GameManager::SubLocation::MushroomVillage_Kyudo},
                  {"MushroomVillage_TrainIn", GameManager::SubLocation::MushroomVillage_TrainIn},
                  {"MushroomVillage_TrainOut", GameManager::SubLocation::MushroomVillage_TrainOut},
                  {"GreatCity_CityHub", GameManager::SubLocation::GreatCity_CityHub},
                  {"GreatCity_CubicleHotel", GameManager::SubLocation::GreatCity_CubicleHotel},
                  {"GreatCity_Mall", GameManager::SubLocation::GreatCity_Mall},
                  {"GreatCity_GrandHotel", GameManager::SubLocation::GreatCity_GrandHotel},
                  {"GreatCity_TrainStation", GameManager::SubLocation::GreatCity_TrainStation},
                  {"GreatCity_TrainOut", GameManager::SubLocation::GreatCity_TrainOut},
                  {"Yukiyama_Village", GameManager::SubLocation::Yukiyama_Village},
                  {"Yukiyama_Lodge", GameManager::SubLocation::Yukiyama_Lodge},
                  {"Yukiyama_FishingHole", GameManager::SubLocation::Yukiyama_FishingHole},
                  {"Yukiyama_SkiSlope", GameManager::SubLocation::Yukiyama_SkiSlope},
                  {"Yukiyama_TrainStation", GameManager::SubLocation::Yukiyama_TrainStation},
                  {"Yukiyama_BusOut", GameManager::SubLocation::Yukiyama_BusOut},
                  {"Yukiyama_BusIn", GameManager::SubLocation::Yukiyama_BusIn},
                  {"Yukiyama_Onsen", GameManager::SubLocation::Yukiyama_Onsen},
                  {"Yukiyama_MountainBottom", GameManager::SubLocation::Yukiyama_MountainBottom},
                  {"Yukiyama_MountainMiddle", GameManager::SubLocation::Yukiyama_MountainMiddle},
                  {"Yukiyama_MountainTop", GameManager::SubLocation::Yukiyama_MountainTop},
                  {"MushroomVillage_EventSquare", GameManager::SubLocation::MushroomVillage_EventSquare},
                  {"Yukiyama_ClubMoon", GameManager::SubLocation::Yukiyama_ClubMoon},
                  {"GreatCity_ClubMoon", GameManager::SubLocation::GreatCity_ClubMoon},
                  {"MushroomVillage_ClubMoon", GameManager::SubLocation::MushroomVillage_ClubMoon},
                  {"Forest_ClubMoon", GameManager::SubLocation::Forest_ClubMoon},
                  {"ClubMoon_Blimp", GameManager::SubLocation::ClubMoon_Blimp},
                  {"Forest_Camp", GameManager::SubLocation::Forest_Camp},
                  {"Forest_Waterfall", GameManager::SubLocation::Forest_Waterfall},
                  {"Forest_Log", GameManager::SubLocation::Forest_Log}, {"Forest_Cave", GameManager::SubLocation::Forest_Cave},
                  {"Forest_Deep", GameManager::SubLocation::Forest_Deep},
                  {"MushroomVillage_GasStation", GameManager::SubLocation::MushroomVillage_GasStation},
                  {"MushroomVillage_Graveyard", GameManager::SubLocation::MushroomVillage_Graveyard},
                  {"MushroomVillage_ZiroHouse", GameManager::SubLocation::MushroomVillage_ZiroHouse},
                  {"MushroomVillage_PomaHouse", GameManager::SubLocation::MushroomVillage_PomaHouse},
                  {"MushroomVillage_Cave", GameManager::SubLocation::MushroomVillage_Cave},
                  {"Vuredudiz_TownHub", GameManager::SubLocation::Vuredudiz_TownHub},
                  {"Vuredudiz_Pier", GameManager::SubLocation::Vuredudiz_Pier},
                  {"Vuredudiz_BoatVuredudiz", GameManager::SubLocation::Vuredudiz_BoatVuredudiz},
                  {"Vuredudiz_BoatHome", GameManager::SubLocation::Vuredudiz_BoatHome},
                  {"Vuredudiz_Accomodations", GameManager::SubLocation::Vuredudiz_Accomodations},
                  {"Vuredudiz_ClubMoon", GameManager::SubLocation::Vuredudiz_ClubMoon},
                  {"Vuredudiz_Surf", GameManager::SubLocation::Vuredudiz_Surf});

NIBU_REFLECT_ENUM(GameManager::Cycle, "GameManager+Cycle", {"Day", GameManager::Cycle::Day}, {"Night", GameManager::Cycle::Night},
                  {"AllDay", GameManager::Cycle::AllDay});
