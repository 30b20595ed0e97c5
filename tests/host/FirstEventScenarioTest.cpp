// The first typical event of the game, driven through the host on the sample content: a returning
// player finds the activity over. The checks wait while a fade runs; then the old activity's end
// event runs, the queued activity starts (stamped, with a fade to black), its location scene loads,
// the sleep times roll in their fixed order each seeded by its time bucket and index, the generator
// is re-seeded from a fresh GUID (replayed from --seed), the screen fades in, and one second after
// the change the delayed save writes the record. A later return with nothing queued draws an eligible activity whose
// scene is already there, so its rolls happen at once.
//
// The content is a copy of the sample with a recording modifier put first on every plain sleep
// time of the main scene and the city, and two probes in the queued activity's template: the
// recorder notes each roll that reaches the modifiers, with the generator's state at that moment.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "host/Host.h"
#include "host/SaveShow.h"
#include "platform/Clock.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Guid.h"
#include "platform/Random.h"
#include "platform/SceneManager.h"
#include "story/DiaryPage.h"
#include "support/GameFixture.h"
#include "ui/Blackout.h"
#include "world/SceneData.h"
#include "world/SleepTimeModifier.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <unistd.h>

namespace {

struct RollRecord {
    std::string object; ///< "Scene:Path"
    engine::RandomState state;
};

std::vector<RollRecord>& Records() {
    static std::vector<RollRecord> records;
    return records;
}

// First in a sleep time's modifiers: notes the roll and lets it go on.
class SeedRecorder : public SleepTimeModifier {
  public:
    bool Check(CubicleSleepTime* rolled) override {
        Records().push_back({rolled->gameObject().scene().name() + ":" + rolled->gameObject().Path(), engine::Random::State()});
        return true;
    }
};

} // namespace

NIBU_COMPONENT(SeedRecorder);

namespace host {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr int kQueued = 18; // "Doing yoga in the city", in the city scene
const char* const kQueuedTemplate = "Doing yoga in the city";
const char* const kCity = "GreatCity";

json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}
void WriteJson(const fs::path& file, const json& j) {
    std::ofstream(file) << j.dump(1);
}

// Puts a recorder first on every plain sleep time of a scene or template object tree.
void AddRecorders(json& object, const std::string& parentPath) {
    const std::string path =
        parentPath.empty() ? object["name"].get<std::string>() : parentPath + "/" + object["name"].get<std::string>();
    if (object.contains("components")) {
        for (json& c : object["components"]) {
            if (c["type"] != "CubicleSleepTime") continue;
            json& fields = c["fields"];
            if (fields.is_null()) fields = json::object();
            json modifiers = json::array({path + ":SeedRecorder"});
            for (const json& m : fields.value("modifiers", json::array()))
                modifiers.push_back(m);
            fields["modifiers"] = modifiers;
            object["components"].push_back({{"type", "SeedRecorder"}, {"fields", {{"sleepTime", path}}}});
            break;
        }
    }
    if (object.contains("children"))
        for (json& child : object["children"])
            AddRecorders(child, path);
}

// The sample content with the recorders and the probes.
void MakeContent(const fs::path& dir) {
    fs::copy(NIBU_CONTENT_DIR, dir, fs::copy_options::recursive);
    for (const char* scene : {"NibuTrails", kCity}) {
        const fs::path file = dir / "scenes" / (std::string(scene) + ".json");
        json doc = ReadJson(file);
        for (json& root : doc["objects"])
            AddRecorders(root, "");
        WriteJson(file, doc);
    }
    const fs::path file = dir / "resources" / "NibuActivities" / (std::string(kQueuedTemplate) + ".json");
    json doc = ReadJson(file);
    json& root = doc["template"];
    root["children"].push_back(
        {{"name", "Mat"}, {"components", {{{"type", "CubicleSleepTime"}, {"fields", {{"rollInterval", "MINUTE"}}}}}}});
    root["children"].push_back(
        {{"name", "Towel"}, {"components", {{{"type", "CubicleSleepTime"}, {"fields", {{"rollInterval", "DAY"}}}}}}});
    for (json& child : root["children"])
        AddRecorders(child, root["name"].get<std::string>());
    WriteJson(file, doc);
}

/// The generator's state right after the roll's first draw, for a roll seeded with `seed`.
engine::RandomState StateAfterFirstDraw(int seed) {
    const engine::RandomState saved = engine::Random::State();
    engine::Random::InitState(seed);
    (void)engine::Random::Range(0.f, 100.f);
    const engine::RandomState after = engine::Random::State();
    engine::Random::SetState(saved);
    return after;
}

/// The rolls one pass must make, in order, for the objects that carry a recorder: the game
/// manager's own list, the location registry's, then the sleep times under the activity's object,
/// each seeded with its time bucket at `now` plus its index in its list.
std::vector<RollRecord> ExpectedPass(const GameManager& gm, const SceneData* registry, const engine::GameObject* activity,
                                     engine::DateTime now) {
    std::vector<RollRecord> out;
    auto add = [&](const std::vector<CubicleSleepTime*>& list) {
        for (std::size_t i = 0; i < list.size(); ++i) {
            const CubicleSleepTime* st = list[i];
            if (!st || !st->GetComponent<SeedRecorder>()) continue;
            const int seed = CubicleSleepTime::SeedAt(CubicleSleepTime::SeedFor(now, st->rollInterval), static_cast<int>(i));
            out.push_back({st->gameObject().scene().name() + ":" + st->gameObject().Path(), StateAfterFirstDraw(seed)});
        }
    };
    auto resolve = [](const std::vector<engine::Ref<CubicleSleepTime>>& refs) {
        std::vector<CubicleSleepTime*> list;
        for (const auto& r : refs)
            list.push_back(r.Get());
        return list;
    };
    add(resolve(gm.sleepTimes));
    if (registry) add(resolve(registry->sleepTimes));
    if (activity) add(activity->GetComponentsInChildren<CubicleSleepTime>(true));
    return out;
}

std::string Describe(const std::vector<RollRecord>& records) {
    std::string s;
    for (const RollRecord& r : records)
        s += "  " + r.object + " (" + std::to_string(r.state.x) + ")\n";
    return s;
}

/// What one run of the event saw.
struct EventRun {
    std::vector<RollRecord> firstPass;
    engine::RandomState afterPass;
};

class FirstEventScenario : public gametest::GameFixture {
  protected:
    void SetUp() override { MakeContent(root_ / "content"); }
    void TearDown() override {
        Records().clear();
        GameFixture::TearDown();
    }

    Options MakeOptions(const std::string& dataName) const {
        Options options;
        options.mode = Mode::Run;
        options.contentDir = (root_ / "content").string();
        options.dataDir = (root_ / dataName).string();
        options.scene = "NibuTrails";
        options.clock = "2026-03-02T07:00:00"; // a Monday morning
        options.timeZone = "UTC";
        return options;
    }

    static void Do(Host& host, std::string_view line) {
        std::optional<Command> command;
        std::string error;
        ASSERT_TRUE(ParseLine(line, 1, command, error)) << error;
        ASSERT_TRUE(command);
        ASSERT_EQ(host.Execute(*command), Outcome::Continue) << line;
    }

    std::string SavedField(const std::string& field) const {
        std::ostringstream out, err;
        EXPECT_EQ(SaveShowCommand(SaveManager::SaveFilePath(), out, err), Host::kExitOk) << err.str();
        std::istringstream lines(out.str());
        for (std::string line; std::getline(lines, line);)
            if (line.starts_with(field + " = ")) return line.substr(field.size() + 3);
        return "(no " + field + ")";
    }

    /// The whole event on a fresh data folder.
    EventRun RunEvent(const std::string& dataName, int seed);

    const fs::path root_ = TempDir();
};

EventRun FirstEventScenario::RunEvent(const std::string& dataName, int seed) {
    EventRun run;
    std::ostringstream out;
    Options options = MakeOptions(dataName);
    options.seed = seed;
    Host host(options, out);
    EXPECT_EQ(host.Start(), Host::kExitOk) << out.str();
    GameManager* gm = GameManager::instance;
    Blackout* fade = Blackout::instance;
    if (!gm || !fade) {
        ADD_FAILURE() << "no game manager or fade in the sample main scene\n" << out.str();
        return run;
    }
    // A new game, past the tutorial, with its home scene up and faded in (out 0.5 s, load, in 0.5 s).
    host.RunFrames(90);
    EXPECT_EQ(fade->fadeStatus, Blackout::FadeStatus::White);
    SaveManager::save.tutorialProgress = 5;
    GameManager::Save& save = SaveManager::save;
    // A diary entry bound to the queued activity at every hour: its unlock shows the check ran.
    DiaryPage* diary = DiaryPage::Page("FirstEventScenario");
    if (diary) {
        DiaryPage::Diary bound;
        bound.activityNumber = kQueued;
        bound._criteria = DiaryPage::Diary::Criteria::Both;
        diary->diaryEntries.push_back(bound);
    } else {
        ADD_FAILURE() << "no diary page in the sample main scene";
    }
    const auto checkedQueued = [diary, &save] {
        return diary && save.diarySaves && std::any_of(save.diarySaves->begin(), save.diarySaves->end(), [diary](const auto& s) {
                   const DiaryPage::Diary* d = diary->FindDiary(s.diaryNumber);
                   return d && d->activityNumber == kQueued;
               });
    };
    EXPECT_EQ(save.currentActivity, 37);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("MushroomVillage"));
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded(kCity));

    // Away for 40 minutes: Waking up (30 minutes) is over. The yoga in the city is queued.
    Do(host, "pause");
    Do(host, "clock +40m");
    save.NextActivity = kQueued;

    // Coming back in the middle of a fade changes nothing.
    fade->fadeStatus = Blackout::FadeStatus::FadeToBlack;
    std::size_t mark = out.str().size();
    Do(host, "resume");
    EXPECT_EQ(save.currentActivity, 37);
    EXPECT_EQ(out.str().find("Minutes in activity", mark), std::string::npos) << out.str().substr(mark);
    Do(host, "pause");
    fade->fadeStatus = Blackout::FadeStatus::White;

    // The clock when the return changes the activity; the new one is shown once the screen is black.
    engine::DateTime changedAt;

    // What the end and start events see when they run.
    std::vector<std::string> steps;
    for (GameManager::Characters& c : gm->_Characters)
        c._lastTalk = false;
    const auto talkedWithAll = [gm] {
        return std::all_of(gm->_Characters.begin(), gm->_Characters.end(), [](const auto& c) { return c._lastTalk; });
    };
    gm->activities[37].onEndEvent.AddListener([&] {
        steps.push_back("end " + std::to_string(save.currentActivity));
        EXPECT_FALSE(talkedWithAll()); // the characters are marked after the end event
    });
    GameManager::Activity& queued = gm->activities[kQueued];
    gm->activities[kQueued].onStartEvent.AddListener([&] {
        steps.push_back("start " + std::to_string(save.currentActivity));
        EXPECT_TRUE(talkedWithAll());
        EXPECT_EQ(save.activityStartTime, changedAt);
        EXPECT_EQ(save.activityStartOA, changedAt.ToOADateFloat());
        EXPECT_EQ(save.NextActivity, queued.nextActivity); // showing it queued its own follow-up
        EXPECT_TRUE(checkedQueued()) << "the diary check ran for the queued activity";
        EXPECT_EQ(fade->fadeStatus, Blackout::FadeStatus::Black);     // shown behind the fade to black
        EXPECT_GT(gm->delaySaveTimer, 0.4f);                          // armed at the change, 0.5 s ago
        EXPECT_TRUE(gm->loadingScene && !gm->loadingScene->isDone()); // its scene is on its way
        EXPECT_TRUE(Records().empty());                               // nothing rolled yet
    });

    // The return: over, ended, the queue runs, the new activity is set and shown.
    const std::string savedStart = SavedField("activityStartTime");
    EXPECT_EQ(SavedField("currentActivity"), "37");
    Records().clear();
    mark = out.str().size();
    Do(host, "resume");
    const std::string resumed = out.str().substr(mark);
    EXPECT_NE(resumed.find("[info] Minutes in activity: 40."), std::string::npos) << resumed; // 30 were due
    EXPECT_NE(resumed.find("[info] Running queued activity: 18\n"), std::string::npos) << resumed;
    EXPECT_NE(resumed.find("[event] activity 37 -> 18 Doing yoga in the city\n"), std::string::npos) << resumed;
    EXPECT_EQ(steps, (std::vector<std::string>{"end 37"}));
    EXPECT_EQ(save.currentActivity, kQueued);
    changedAt = engine::Clock::Now();
    EXPECT_EQ(save.activityStartTime, changedAt);
    EXPECT_EQ(fade->fadeStatus, Blackout::FadeStatus::FadeToBlack);
    // The fade-out's 0.5 s; the new activity is shown as it ends.
    int sinceChange = 0;
    while (fade->fadeStatus != Blackout::FadeStatus::Black && sinceChange < 40) {
        EXPECT_EQ(steps.size(), 1u);
        host.RunFrames(1);
        ++sinceChange;
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"end 37", "start 18"}));
    EXPECT_EQ(fade->fadeStatus, Blackout::FadeStatus::Black);
    EXPECT_FALSE(engine::SceneManager::IsSceneLoaded(kCity));

    // Frame by frame until the city is up: it loads additively, then in that frame the pass
    // rolls and the screen fades in.
    int frames = 0;
    while (!engine::SceneManager::IsSceneLoaded(kCity) && frames < 30) {
        EXPECT_TRUE(Records().empty());
        EXPECT_EQ(fade->fadeStatus, Blackout::FadeStatus::Black);
        host.RunFrames(1);
        ++frames;
    }
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded(kCity)) << "the city did not load in 30 frames";
    EXPECT_EQ(engine::SceneManager::GetSceneByName(kCity).name(), kCity);
    EXPECT_TRUE(engine::SceneManager::IsSceneLoaded("MushroomVillage")); // location scenes stay loaded
    EXPECT_EQ(fade->fadeStatus, Blackout::FadeStatus::FadeToWhite);
    const SceneData* city = SceneData::GetScene(std::string(kCity));
    EXPECT_NE(city, nullptr);
    run.firstPass = Records();
    run.afterPass = engine::Random::State();
    const std::vector<RollRecord> expected = ExpectedPass(*gm, city, gm->CurrentActivityObject(), engine::Clock::Now());
    // Each of the three lists takes part: the main scene's own, the city's, the two probes.
    const auto from = [&](std::string_view prefix) {
        return std::count_if(expected.begin(), expected.end(), [&](const RollRecord& r) { return r.object.starts_with(prefix); });
    };
    EXPECT_GE(from("NibuTrails:World/"), 1) << Describe(expected);
    EXPECT_GE(from("GreatCity:"), 1) << Describe(expected);
    EXPECT_EQ(from("NibuTrails:Doing yoga in the city/"), 2) << Describe(expected);
    if (run.firstPass.size() != expected.size()) {
        ADD_FAILURE() << "recorded:\n" << Describe(run.firstPass) << "expected:\n" << Describe(expected);
        return run;
    }
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].object);
        EXPECT_EQ(run.firstPass[i].object, expected[i].object);
        EXPECT_EQ(run.firstPass[i].state, expected[i].state) << "seeded with another bucket or index";
    }
    // One seed written out: the towel, second under the activity's object (index 1), rolls by DAY:
    // 2026*10^8 + 3*10^6 + 2*10^4 wrapped to 32 bits, plus its index.
    EXPECT_EQ(run.firstPass.back().object, "NibuTrails:Doing yoga in the city/Towel");
    EXPECT_EQ(run.firstPass.back().state, StateAfterFirstDraw(739557088 + 1));
    // The pass leaves the generator where no roll's seed puts it.
    for (const RollRecord& r : run.firstPass)
        EXPECT_NE(run.afterPass, r.state);

    // The delayed save: not yet at 0.9 s after the change, written by 1.05 s.
    host.RunFrames(54 - sinceChange - frames);
    EXPECT_EQ(SavedField("currentActivity"), "37");
    EXPECT_EQ(SavedField("activityStartTime"), savedStart);
    mark = out.str().size();
    host.RunFrames(9);
    EXPECT_EQ(SavedField("currentActivity"), "18");
    EXPECT_NE(SavedField("activityStartTime"), savedStart);
    const std::string saving = out.str().substr(mark);
    EXPECT_NE(saving.find("调用保存"), std::string::npos) << saving; // one save, logged once
    EXPECT_EQ(saving.find("调用保存"), saving.rfind("调用保存")) << saving;
    host.RunFrames(31);
    EXPECT_EQ(fade->fadeStatus, Blackout::FadeStatus::White) << "faded in 0.5 s after the pass";

    // A later return with nothing queued: a random eligible activity of the home village is drawn;
    // its scene is already loaded, so once the screen is black it is shown and rolled, and it fades in.
    Do(host, "pause");
    Do(host, "clock +70m");
    save.NextActivity = 0;
    Records().clear();
    mark = out.str().size();
    Do(host, "resume");
    host.RunFrames(62);
    const int drawn = save.currentActivity;
    const GameManager::Activity& next = gm->activities[static_cast<std::size_t>(drawn)];
    EXPECT_NE(drawn, kQueued);
    EXPECT_FALSE(next.nonrollable);
    EXPECT_TRUE(next.CheckLocation() && next.CheckDates() && next.CheckTiming() && next.CheckSleep()) << drawn;
    EXPECT_EQ(out.str().find("Running queued activity", mark), std::string::npos);
    EXPECT_EQ(fade->fadeStatus, Blackout::FadeStatus::White);
    EXPECT_FALSE(Records().empty()); // the home list, at least, rolled within the return
    EXPECT_EQ(Records().front().object, "NibuTrails:World/Mochi");
    gm->activities[37].onEndEvent.RemoveAllListeners();
    gm->activities[kQueued].onStartEvent.RemoveAllListeners();
    return run;
}

TEST_F(FirstEventScenario, AReturnEndsTheActivityShowsTheNextRollsTheWorldAndSavesASecondLater) {
    const EventRun first = RunEvent("first", 41);
    if (HasFatalFailure() || first.firstPass.empty()) return;

    // The pass ends by re-seeding from a fresh GUID's hash; under --seed the GUIDs are a replayed
    // stream of that seed, so the generator after the pass is one of that stream's.
    engine::Guid::SetReplaySeed(41);
    bool fromStream = false;
    for (int k = 0; k < 50 && !fromStream; ++k)
        fromStream = engine::Random::StateForSeed(engine::Guid::NewGuid().GetHashCode()) == first.afterPass;
    engine::Guid::SetReplaySeed(std::nullopt);
    EXPECT_TRUE(fromStream);

    // The same return with another seed: the rolls are the same (their seeds come from the clock),
    // the generator after the pass is not.
    const EventRun other = RunEvent("other", 42);
    ASSERT_EQ(other.firstPass.size(), first.firstPass.size());
    for (std::size_t i = 0; i < first.firstPass.size(); ++i) {
        EXPECT_EQ(other.firstPass[i].object, first.firstPass[i].object);
        EXPECT_EQ(other.firstPass[i].state, first.firstPass[i].state);
    }
    EXPECT_NE(other.afterPass, first.afterPass);
}

} // namespace
} // namespace host
