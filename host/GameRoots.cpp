/*
 * Connects the game's live state to the script host through tables of roots, screen sections and
 * event sources, plus a table of static methods that scripts may call. The section functions
 * defined here build their text afresh from GameManager::instance and SaveManager::save at each
 * look. GameWatch instead remembers what it saw last and reports the differences. CallGameStatic
 * looks a class and method up in StaticCalls and checks the argument before it runs the matching
 * entry.
 */
#include "host/GameRoots.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/ScreenCamera.h"
#include "host/ScreenCrop.h"
#include "host/ScreenDaily.h"
#include "host/ScreenDiary.h"
#include "host/ScreenFertiliser.h"
#include "host/ScreenFishing.h"
#include "host/ScreenGacha.h"
#include "host/ScreenGrants.h"
#include "host/ScreenLaunch.h"
#include "host/ScreenLoading.h"
#include "host/ScreenMusic.h"
#include "host/ScreenPages.h"
#include "host/ScreenPhoto.h"
#include "host/ScreenPublisher.h"
#include "host/ScreenSdk.h"
#include "host/ScreenSettings.h"
#include "host/ScreenShops.h"
#include "host/ScreenTalk.h"
#include "host/ScreenTutorial.h"
#include "host/ScreenWidgets.h"
#include "host/ShareSheet.h"
#include "platform/GameObject.h"
#include "platform/Reflect.h"
#include "platform/SceneManager.h"
#include "story/PhotoPage.h"
#include "world/CubicleSleepScene.h"
#include "world/CubicleSleepTime.h"

#include <charconv>
#include <cstdint>
#include <functional>
#include <sstream>
#include <string_view>
#include <unordered_map>

namespace host {

std::map<std::string, Root> GameRoots() {
    std::map<std::string, Root> roots;
    // The live record always exists: a default one before the first load, the loaded or new game
    // after it, so the root never reports "no record".
    roots["save"] = RecordRoot<GameManager::Save>("save", [] { return &SaveManager::save; });
    roots["share"] = ShareRoot();
    roots["file"] = FileRoot();
    roots["sdk"] = SdkRoot();
    return roots;
}

namespace {

// The range check comes before the table access because the number is read from the save record,
// which may not fit the table. With 50 activities, 49 prints with its name and 50 prints as "50
// (not in the activity table)".
std::string ActivityText(const GameManager& gm, int number) {
    if (number < 0 || number >= gm.activities.Length()) return std::to_string(number) + " (not in the activity table)";
    return std::to_string(number) + " " + gm.activities[static_cast<std::size_t>(number)].activityName;
}

/// What the player sees: a sleep scene is shown while its subscene is loaded (its own object stays
/// as it is); any other sleep time while its object is active in the hierarchy, so the visitors of
/// a hidden activity or an away parent read as away.
bool Shown(const CubicleSleepTime& sleepTime) {
    if (const auto* scene = dynamic_cast<const CubicleSleepScene*>(&sleepTime))
        return engine::SceneManager::IsSceneLoaded(scene->sceneName);
    return sleepTime.gameObject().activeInHierarchy();
}

const char* ShownText(bool shown) {
    return shown ? "shown" : "away";
}

/// The location's name, or its number when the record holds one the game does not know.
std::string LocationText(GameManager::Location location) {
    const std::string_view name = engine::EnumName(location);
    return name.empty() ? std::to_string(static_cast<int>(location)) : std::string(name);
}

std::string GameSection() {
    const GameManager* gm = GameManager::instance;
    // Activity names and the cycle come from the game manager, so without one the section is empty
    // text, even though the save record could still be read.
    if (!gm) return {};
    const GameManager::Save& save = SaveManager::save;
    std::ostringstream s;
    s << "  location: " << LocationText(save.location) << "\n";
    s << "  activity: " << ActivityText(*gm, save.currentActivity) << "\n";
    // Numbers above 0 count as queued. Zero and negative numbers print as "none", while the
    // current activity on the line before may well be number 0.
    s << "  queued: " << (save.NextActivity > 0 ? ActivityText(*gm, save.NextActivity) : std::string("none")) << "\n";
    s << "  cycle: " << engine::EnumName(gm->_cycle) << "\n";
    return s.str();
}

std::string SleepTimesSection() {
    // Inactive objects have to be part of this list, or a sleep time whose object is switched off
    // could not be printed as away.
    const std::vector<CubicleSleepTime*> all = engine::Object::FindObjectsOfType<CubicleSleepTime>(true);
    // "(none)" tells that a game is running without sleep times; with no game manager either, the
    // text is empty as in GameSection.
    if (all.empty()) return GameManager::instance ? "  (none)\n" : std::string();
    std::ostringstream s;
    for (const CubicleSleepTime* sleepTime : all)
        s << "  " << sleepTime->gameObject().Path() << ": " << ShownText(Shown(*sleepTime)) << "\n";
    return s.str();
}

// What the last look saw. A game manager that comes (or comes back) starts its lines afresh.
class GameWatch {
  public:
    // Each look compares the live state with the members and then overwrites them, so a change is
    // reported once. Changes that cancel out between two looks leave no line: activity 12 to 40
    // and back to 12 looks unchanged.
    void operator()(std::vector<std::string>& lines) {
        if (const GameManager* gm = GameManager::instance) {
            const GameManager::Save& save = SaveManager::save;
            // While haveGame_ is false the stored values are defaults or belong to an earlier
            // manager, so a line is forced and the part before the arrow is left out.
            if (!haveGame_ || save.currentActivity != activity_) {
                lines.push_back("activity " + (haveGame_ ? std::to_string(activity_) + " -> " : std::string()) +
                                ActivityText(*gm, save.currentActivity));
            }
            if (!haveGame_ || save.location != location_) {
                lines.push_back("location " + (haveGame_ ? LocationText(location_) + " -> " : std::string()) +
                                LocationText(save.location));
            }
            if (!haveGame_ || gm->_cycle != cycle_) {
                lines.push_back("cycle " + (haveGame_ ? std::string(engine::EnumName(cycle_)) + " -> " : std::string()) +
                                std::string(engine::EnumName(gm->_cycle)));
            }
            // The members are updated after all three comparisons, which still need the old flag
            // and the old values.
            haveGame_ = true;
            activity_ = save.currentActivity;
            location_ = save.location;
            cycle_ = gm->_cycle;
        } else {
            // Clearing the flag is enough: the old values are not read again until a new manager
            // has overwritten them.
            haveGame_ = false;
        }

        // Rebuilt every look, so objects that are gone are forgotten.
        std::unordered_map<std::int64_t, bool> now;
        for (const CubicleSleepTime* sleepTime : engine::Object::FindObjectsOfType<CubicleSleepTime>(true)) {
            const bool shown = Shown(*sleepTime);
            // The instance id is the key, not the path, so two objects with the same path are
            // followed separately.
            const std::int64_t id = sleepTime->InstanceId();
            const auto before = shown_.find(id);
            // An object not met before gets a line even when it is away, so the first look lists
            // every sleep time found. One that has disappeared gets no line.
            if (before == shown_.end() || before->second != shown)
                lines.push_back("roll " + sleepTime->gameObject().Path() + ": " + ShownText(shown));
            now.emplace(id, shown);
        }
        shown_ = std::move(now);
    }

  private:
    bool haveGame_ = false;
    int activity_ = 0;
    // The starting values of the activity, location and cycle fields are placeholders, since
    // haveGame_ keeps them from being compared or printed before the first look at a manager.
    GameManager::Location location_ = GameManager::Location::MushroomVillage;
    GameManager::Cycle cycle_ = GameManager::Cycle::Day;
    // Whether each sleep time was shown at the last look, by instance id.
    std::unordered_map<std::int64_t, bool> shown_;
};

} // namespace

// This declaration has to stay outside the unnamed namespaces around it. Inside one it would
// declare a different function, local to this file, and the link would fail.
std::string InventorySection(); // host/ScreenInventory.cpp

// The list is a vector so that the sections keep the order written here. A section given a new
// place in the list moves with it.
std::vector<std::pair<std::string, ScreenSection>> GameScreenSections() {
    std::vector<std::pair<std::string, ScreenSection>> sections{{"game", GameSection},
                                                                {"sleep times", SleepTimesSection},
                                                                {"hud", HudScreenSection},
                                                                {"open pages", PagesScreenSection},
                                                                {"camera", CameraScreenSection},
                                                                {"grants", GrantsSection},
                                                                {"talk", TalkSection}};
    sections.push_back({"crop", CropSection});
    sections.emplace_back("fertiliser", FertiliserSection);
    // The icon sections arrive as a finished list of pairs and are moved in one by one, which
    // places them between the fertiliser and the shops.
    for (auto& section : IconScreenSections())
        sections.push_back(std::move(section));
    sections.emplace_back("shops", ShopsSection);
    sections.emplace_back("music", MusicSection);
    sections.emplace_back("gacha", GachaSection);
    sections.emplace_back("photo mode", PhotoModeSection);
    sections.emplace_back("album", AlbumSection);
    sections.emplace_back("loader", LoaderScreenSection);
    sections.emplace_back("widgets", WidgetsSection);
    sections.emplace_back("fishing", FishingSection);
    sections.emplace_back("diary", DiarySection);
    sections.emplace_back("mail", MailSection);
    sections.emplace_back("sdk", SdkScreenSection);
    sections.emplace_back("launch", LaunchSection);
    sections.emplace_back("loading", LoadingSection);
    sections.emplace_back("cinematic", CinematicSection);
    sections.emplace_back("tutorial", TutorialSection);
    sections.emplace_back("settings", SettingsSection);
    sections.emplace_back("daily", DailySection);
    sections.emplace_back("inventory", InventorySection);
    return sections;
}

// An event source is a function that makes a watch. The lambda builds a new GameWatch at each
// call, so a host that starts later does not inherit what an earlier one saw. Entries written with
// a call, such as TalkEventSource(), hand over a source or a finished name and source pair
// instead. Host keeps its sources in a map, so the order here does not set the order of the event
// lines.
std::vector<std::pair<std::string, EventSource>> GameEventSources() {
    std::vector<std::pair<std::string, EventSource>> sources{{"game", [] { return EventWatch(GameWatch()); }},
                                                             {"pages", PagesEventWatch},
                                                             {"camera", CameraEventSource()},
                                                             {"grants", GrantsWatch},
                                                             TalkEventSource()};
    for (auto& source : IconEventSources())
        sources.push_back(std::move(source));
    sources.emplace_back("shops", ShopsWatch);
    sources.emplace_back("gacha", GachaWatch);
    sources.emplace_back("analytics", AnalyticsWatch);
    sources.emplace_back("videos", VideosWatch);
    sources.emplace_back("daily", DailyWatch);
    sources.push_back(MusicEventSource());
    sources.emplace_back("fishing", FishingWatch);
    sources.emplace_back("diary", DiaryWatch);
    sources.emplace_back("mail", MailWatch);
    sources.emplace_back("share", ShareSheetWatch);
    sources.emplace_back("sdk", SdkWatch);
    sources.emplace_back("orders", OrdersWatch);
    sources.push_back(SceneEventSource());
    return sources;
}

namespace {

// One operation open to scripts. CallGameStatic checks takesArgument before it calls run, so run
// can count on a real argument when the flag is set. A run that returns false has to fill in
// error.
struct StaticCall {
    // These are views, so they must name text that outlives the table, as the string literals
    // below do.
    std::string_view cls, method;
    bool takesArgument;
    std::function<bool(const std::string& argument, std::string& error)> run;
};

// The whole text must be one number that fits an int: "-5" passes, while "", "+5" and "12x" fail.
// Since "12x" stores 12 before it fails, the caller must look at the result before it uses out.
bool ParseInt(const std::string& text, int& out, std::string& error) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (ec == std::errc() && end == text.data() + text.size()) return true;
    error = "expected a whole number, found '" + text + "'";
    return false;
}

// Built at the first call and kept until the program ends. A method can be reached from a script
// by having a row here, and the order of the rows is the order in which an error message lists
// them.
const std::vector<StaticCall>& StaticCalls() {
    static const std::vector<StaticCall> calls = {
        {"SaveManager", "SaveSleep", true,
         [](const std::string& a, std::string&) {
             SaveManager::SaveSleep(a);
             return true;
         }},
        {"SaveManager", "RemoveSleep", true,
         [](const std::string& a, std::string&) {
             SaveManager::RemoveSleep(a);
             return true;
         }},
        {"SaveManager", "AddInventoryItem", true,
         [](const std::string& a, std::string&) {
             SaveManager::AddInventoryItem(std::string_view(a));
             return true;
         }},
        // One at a time: a script line carries one argument.
        {"SaveManager", "RemoveInventoryItem", true,
         [](const std::string& a, std::string&) {
             SaveManager::RemoveInventoryItem(std::string_view(a), 1);
             return true;
         }},
        {"SaveManager", "SaveGacha", true,
         [](const std::string& a, std::string& error) {
             int n = 0;
             // Bad text ends here with ParseInt's message, before SaveGacha is reached.
             if (!ParseInt(a, n, error)) return false;
             SaveManager::SaveGacha(n);
             return true;
         }},
        {"SaveManager", "SaveGame", false,
         [](const std::string&, std::string&) {
             SaveManager::SaveGame(false);
             return true;
         }},
        {"PhotoPage", "SavePhoto", true,
         [](const std::string& a, std::string&) {
             PhotoPage::SavePhoto(a);
             return true;
         }},
    };
    return calls;
}

} // namespace

// Goes through the table once and gathers the class's method names on the way, so a miss can list
// them without a second pass. The first row with the right class and method settles the call, so a
// second row with the same pair would not be reached.
bool CallGameStatic(const std::string& cls, const std::string& method, const std::optional<std::string>& argument,
                    std::string& error) {
    std::string known;
    for (const StaticCall& call : StaticCalls()) {
        if (call.cls != cls) continue;
        if (call.method == method) {
            // A missing argument and a surplus one both fail here. An empty string still counts as
            // an argument, because the test is whether one was given.
            if (call.takesArgument != argument.has_value()) {
                error = method + (call.takesArgument ? " takes one argument" : " takes no argument");
                return false;
            }
            // The empty string stands in for rows that take no argument, whose run ignores it.
            return call.run(argument.value_or(""), error);
        }
        known += (known.empty() ? "" : ", ") + std::string(call.method);
    }
    // The list of names is empty exactly when no row has this class, which tells an unknown class
    // from an unknown method.
    error = known.empty() ? "no static operations of '" + cls + "' are open to scripts (SaveManager's are)"
                          : cls + " has no operation '" + method + "' open to scripts (" + known + ")";
    return false;
}

} // namespace host
