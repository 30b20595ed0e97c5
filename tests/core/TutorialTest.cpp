// The tutorial routines on the scheduler's small main scene: their triggers as a table, the waits,
// camera modes, progress values and analytics steps of each, the cycle choice of the walk to town,
// missing dialogues as logged content errors, and no write to storage before progress 5.

#include "SchedulerFixture.h"
#include "core/ActivityNumbers.h"
#include "economy/ShopUIPage.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "story/Dialogue.h"
#include "story/DialogueManager.h"
#include "ui/UIController.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using schedtest::SchedulerFixture;
using CamMode = CameraManager::CamMode;

constexpr int kGarden = ActivityNumbers::kTutorialGarden;
constexpr int kTown = ActivityNumbers::kTutorialTown;

// The tests start a routine directly or through its trigger, run frames past its waits, and then
// read the camera mode, the saved progress, the captured log and the dialogue manager's last talk.
// Checks come in pairs just before and just after a wait (0.9 and 1.1 seconds around a one-second
// wait), which pins down on which side of it a step happens.
class TutorialTest : public SchedulerFixture {
  protected:
    /// The main scene with a dialogue manager on the UI controller, a guide, the shopkeeper's
    /// tutorial dialogue (four conversations) and a two-conversation dialogue under activity 32.
    GameManager& Scene(bool gardenDialogue = true) {
        return Build([this, gardenDialogue](GameManager& gm) {
            engine::GameObject& ui = engine::GameObject::Create("UI");
            talk_ = engine::GameObject::Create("Dialogue").AddComponent<DialogueManager>();
            ui.AddComponent<UIController>()->dialogueManager = talk_;

            engine::GameObject& guide = engine::GameObject::Create("Zaru");
            // The guide stands at x -3 and the garden helper at x 6, so the camera's focusedX
            // tells which of them a routine picked.
            guide.transform().SetPosition({-3.f, -1.f, 0.f});
            guide.AddComponent<Dialogue>()->conversations.resize(2);
            gm.Zaru = &guide;

            engine::GameObject& zuvi = engine::GameObject::Create("ZuviTutorial");
            zuvi_ = zuvi.AddComponent<Dialogue>();
            // Conversations 0 and 1 are the day and night talks of routine 3, 2 belongs to routine
            // 4 and 3 to routine 5.
            zuvi_->conversations.resize(4);
            gm.zuviTutorialDialogue = zuvi_;

            engine::GameObject& garden = engine::GameObject::Create("Garden");
            garden.SetActive(false);
            // Without the helper the activity has no Dialogue under it, which is the case routine
            // 2 must report as an error.
            if (gardenDialogue) {
                engine::GameObject& helper = engine::GameObject::Create("Helper", &garden);
                helper.transform().SetPosition({6.f, -1.f, 0.f});
                gardenTalk_ = helper.AddComponent<Dialogue>();
                gardenTalk_->conversations.resize(2);
            }
            gm.activities[kGarden]._activities = &garden;
        });
    }

    /// Shows `number` now, through the scheduler's own path.
    void Show(int number) {
        gm().SetActivity(number, true, true);
        Frames(2);
    }
    /// Runs the frames of `seconds` of game time.
    static void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }

    /// The dialogue and conversation index that played last (null and -1 when none).
    const Dialogue* Playing() const { return talk_->currentDialogue.Get(); }
    int PlayingIndex() const { return talk_->currentConvoIndex; }
    // The manager keeps the last dialogue and index after a talk, so they are cleared by hand
    // before a second routine is checked in the same test.
    void ForgetTalk() {
        talk_->ForceClose();
        talk_->currentDialogue = nullptr;
        talk_->currentConvoIndex = -1;
    }

    static std::vector<std::string> TutorialWarnings(const engine::LogCapture& log) {
        std::vector<std::string> lines;
        // The analytics steps appear in the log as warnings with this prefix. They are returned in
        // log order, so comparing the whole list also catches a repeated or an extra step.
        for (const engine::LogEntry& e : log.Entries())
            if (e.level == engine::LogLevel::Warning && e.text.starts_with("TUTORIAL_")) lines.push_back(e.text);
        return lines;
    }

    DialogueManager* talk_ = nullptr;
    Dialogue* zuvi_ = nullptr;
    Dialogue* gardenTalk_ = nullptr;
};

// ---- triggers ----

TEST_F(TutorialTest, TriggersStartTheirRoutineOnlyWhereTheyShould) {
    struct Row {
        const char* name;
        int progress;
        int shown;      ///< activity shown (0: none)
        int shopAction; ///< 1 open a shop, 2 close one (0: none)
        int routine;    ///< the routine running a frame later (0: none)
    };
    // The rows fix the condition of each trigger: the garden starts routine 2 at progress 0 and at
    // 5, the town only at 0, opening a shop only at 1 and closing one only at 2.
    const Row rows[] = {
        {"garden at 0", 0, kGarden, 0, 2}, {"garden again past the tutorial", 5, kGarden, 0, 2},
        {"town at 0", 0, kTown, 0, 3},     {"town at 1", 1, kTown, 0, 0},
        {"town at 5", 5, kTown, 0, 0},     {"shop opened at 1", 1, 0, 1, 4},
        {"shop opened at 0", 0, 0, 1, 0},  {"shop opened at 2", 2, 0, 1, 0},
        {"shop closed at 2", 2, 0, 2, 5},  {"shop closed at 1", 1, 0, 2, 0},
        {"shop closed at 5", 5, 0, 2, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row needs a scene in which no routine has run, so the engine is reset and the scene
        // built again.
        engine::Engine::Reset();
        Scene();
        engine::GameObject& shopObject = engine::GameObject::Create("Shop");
        ShopUIPage* shop = shopObject.AddComponent<ShopUIPage>();
        SaveManager::save.tutorialProgress = row.progress;
        if (row.shown) Show(row.shown);
        if (row.shopAction == 1) shop->Open();
        if (row.shopAction == 2) {
            shop->Open();
            SaveManager::save.tutorialProgress = row.progress; // an opening at 1 would have started routine 4
            // In the row "shop closed at 1" the opening has just set this to 4. Without the reset
            // the check would read that 4 and not the effect of the close.
            gm().tutorialRoutine = 0;
            shop->Close();
        }
        Frames(1);
        EXPECT_EQ(gm().tutorialRoutine, row.routine);
    }
}

// ---- the routines ----

TEST_F(TutorialTest, TheFirstRoutineLocksTheGameThenFocusesOnTheGuideAndGreets) {
    GameManager& g = Scene();
    engine::LogCapture log;
    SaveManager::save.tutorialProgress = 0;
    g.StartRoutine(g.StartTutorial());
    EXPECT_TRUE(log.Contains("tutorial boys!"));
    EXPECT_EQ(camera().camMode, CamMode::Locked);
    // 0.9 seconds is still inside the first wait and 1.1 is past it. The greeting needs a second
    // wait, so no talk plays at 1.1 but one does at 1.6.
    Seconds(0.9);
    EXPECT_EQ(camera().camMode, CamMode::Locked);
    Seconds(0.2);
    EXPECT_EQ(camera().camMode, CamMode::FocusX);
    EXPECT_FLOAT_EQ(camera().focusedX, -3.f);
    EXPECT_EQ(Playing(), nullptr);
    Seconds(0.5);
    ASSERT_NE(Playing(), nullptr);
    EXPECT_EQ(Playing(), g.Zaru.Get()->GetComponent<Dialogue>());
    EXPECT_EQ(g.tutorialRoutine, 0);
    // The greeting does not move the progress on; routine 3 is the one that sets it to 1.
    EXPECT_EQ(SaveManager::save.tutorialProgress, 0);
}

TEST_F(TutorialTest, TheGardenRoutineTakesTheActivitysDialogueWhenItStarts) {
    Scene();
    SaveManager::save.tutorialProgress = 0;
    Show(kGarden);
    EXPECT_EQ(camera().camMode, CamMode::Locked);
    const Dialogue* taken = gardenTalk_;
    // A second dialogue placed first under the activity after the start is not the one played.
    engine::GameObject& late = engine::GameObject::Create("Late", LiveObject(kGarden));
    // As first sibling it would be found before the helper. If the routine looked up its dialogue
    // only when the talk begins, the last checks would see this one and fail.
    late.transform().SetAsFirstSibling();
    late.AddComponent<Dialogue>()->conversations.resize(2);
    Seconds(1.0);
    EXPECT_EQ(camera().camMode, CamMode::FocusX);
    EXPECT_FLOAT_EQ(camera().focusedX, 6.f);
    // With the two frames of Show this makes 95 frames, about 1.58 seconds, enough for both waits.
    Seconds(0.55);
    EXPECT_EQ(Playing(), taken);
    EXPECT_EQ(PlayingIndex(), 0);
}

TEST_F(TutorialTest, TheTownRoutineSetsProgressBeforeItsWaitAndPicksTheTalkByCycle) {
    struct Row {
        GameManager::Cycle cycle;
        int conversation; ///< -1: none
    };
    const Row rows[] = {{GameManager::Cycle::Day, 0}, {GameManager::Cycle::Night, 1}, {GameManager::Cycle::AllDay, -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.cycle));
        engine::Engine::Reset();
        GameManager& g = Scene();
        SaveManager::save.tutorialProgress = 0;
        engine::LogCapture log;
        g.StartRoutine(g.StartTutorial3());
        // Set after the routine has started, yet it decides the talk, so the cycle is read after
        // the wait. The progress is already 1 when StartRoutine returns, because the routine runs
        // up to its first wait at once.
        g._cycle = row.cycle;
        EXPECT_EQ(SaveManager::save.tutorialProgress, 1) << "before the wait";
        EXPECT_EQ(camera().camMode, CamMode::Locked);
        Seconds(0.9);
        EXPECT_TRUE(TutorialWarnings(log).empty());
        Seconds(0.2);
        EXPECT_EQ(TutorialWarnings(log), std::vector<std::string>{"TUTORIAL_8"});
        // AllDay matches neither talk, so nothing plays, but the analytics step and the progress
        // are the same as in the other rows.
        if (row.conversation < 0) {
            EXPECT_EQ(Playing(), nullptr);
        } else {
            EXPECT_EQ(Playing(), zuvi_);
            EXPECT_EQ(PlayingIndex(), row.conversation);
        }
        EXPECT_EQ(SaveManager::save.tutorialProgress, 1);
    }
}

TEST_F(TutorialTest, TheShopRoutinesWaitASecondThenTalkAndMoveTheProgressOn) {
    GameManager& g = Scene();
    SaveManager::save.tutorialProgress = 1;
    engine::LogCapture log;
    g.StartRoutine(g.StartTutorial4());
    Seconds(0.9);
    // Unlike routine 3, this one changes the progress only after its wait.
    EXPECT_EQ(SaveManager::save.tutorialProgress, 1);
    EXPECT_EQ(Playing(), nullptr);
    Seconds(0.2);
    EXPECT_EQ(camera().camMode, CamMode::Locked);
    EXPECT_EQ(Playing(), zuvi_);
    EXPECT_EQ(PlayingIndex(), 2);
    EXPECT_EQ(SaveManager::save.tutorialProgress, 2);
    // A running timer shows that the save was put off and not written on the spot.
    EXPECT_GT(g.delaySaveTimer, 0.f);

    ForgetTalk();
    SaveManager::save.tutorialProgress = 3; // as the shop's close leaves it
    g.StartRoutine(g.StartTutorial5());
    Seconds(0.9);
    EXPECT_TRUE(TutorialWarnings(log).empty());
    EXPECT_EQ(SaveManager::save.tutorialProgress, 3);
    Seconds(0.2);
    // The capture covers both routines, so a list with this single entry also proves that routine
    // 4 sent no step.
    EXPECT_EQ(TutorialWarnings(log), std::vector<std::string>{"TUTORIAL_10"});
    EXPECT_EQ(camera().camMode, CamMode::Free);
    EXPECT_EQ(Playing(), zuvi_);
    EXPECT_EQ(PlayingIndex(), 3);
    EXPECT_EQ(SaveManager::save.tutorialProgress, 5);
    EXPECT_FALSE(log.Contains("TUTORIAL_4"));
}

TEST_F(TutorialTest, MissingDialoguesAreLoggedContentErrorsAndTheProgressStillMoves) {
    GameManager& g = Scene(false);
    g.zuviTutorialDialogue = nullptr;
    // The object outlives the link to it, so it is hidden first, while g.Zaru can still reach it.
    g.Zaru.Get()->SetActive(false);
    g.Zaru = nullptr;
    SaveManager::save.tutorialProgress = 0;
    engine::LogCapture log;

    g.StartRoutine(g.StartTutorial());
    // Long enough for both waits of the routine, since the missing guide may be reported at either
    // step.
    Seconds(1.6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tutorial routine 1 needs the guide 'Zaru'"));

    Show(kGarden);
    Seconds(1.6);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "tutorial routine 2 needs a Dialogue under activity 32"));

    g.StartRoutine(g.StartTutorial3());
    Seconds(1.1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "conversation 0 of zuviTutorialDialogue, which is not set"));
    EXPECT_EQ(SaveManager::save.tutorialProgress, 1);
    g.StartRoutine(g.StartTutorial4());
    Seconds(1.1);
    EXPECT_EQ(SaveManager::save.tutorialProgress, 2);
    g.StartRoutine(g.StartTutorial5());
    Seconds(1.1);
    EXPECT_EQ(SaveManager::save.tutorialProgress, 5);
    EXPECT_EQ(Playing(), nullptr);
    // The steps are sent once each and in order even though no talk could play.
    EXPECT_EQ(TutorialWarnings(log), (std::vector<std::string>{"TUTORIAL_8", "TUTORIAL_10"}));
}

// ---- storage ----

TEST_F(TutorialTest, NothingIsStoredBeforeProgressFiveAndTheDelayedSaveWritesAfter) {
    GameManager& g = Scene();
    SaveManager::save.tutorialProgress = 0;
    // A save can show up in two places, the file in the data directory or the "save" key of the
    // preferences, so both are checked.
    const auto stored = [this] {
        return std::filesystem::exists(DataDir() / std::string(SaveManager::kFileName)) || engine::Prefs::HasKey("save");
    };
    g.StartRoutine(g.StartTutorial());
    Show(kGarden);
    Seconds(2.0);
    g.StartRoutine(g.StartTutorial3());
    Seconds(2.0);
    g.StartRoutine(g.StartTutorial4());
    // Routine 4 ends its wait after one second, which leaves 1.5 seconds for a delayed save to
    // come due. At progress 2 neither that nor the direct SaveGame below may write.
    Seconds(2.5);
    g.SaveGame();
    EXPECT_FALSE(stored()) << "progress " << SaveManager::save.tutorialProgress;
    SaveManager::save.tutorialProgress = 3;
    g.StartRoutine(g.StartTutorial5());
    Seconds(0.9);
    EXPECT_FALSE(stored());
    // The total is now 2.2 seconds: the progress reaches 5 after one, and the delayed save has
    // about 1.2 seconds to write.
    Seconds(1.3);
    EXPECT_EQ(SaveManager::save.tutorialProgress, 5);
    EXPECT_TRUE(stored());
}

} // namespace
