// The letter panel: which letters are viable, collecting (doubled after a finished video, nothing
// without a held letter, the crop's clock left alone by a letter of 0 carrots), closing refused
// while a letter is held, and the video's answer closing the panel.

#include "story/Mail.h"

#include "DiaryFixture.h"
#include "platform/Log.h"

namespace diarytest {
namespace {

using Letter = Mail::LetterData;
using Condition = CustomDialogueCondition;

// The body goes into both EN and CNSimplified because a record reads its Chinese text under EN.
// The sprite path is built from the body too, so "Hello" gives "Letters/Hello".
Letter MakeLetter(const std::string& body, int carrots) {
    Letter l;
    l.letterBody.EN = l.letterBody.CNSimplified = body;
    l.letterAuthor.EN = l.letterAuthor.CNSimplified = "Zaru";
    l.attachedSprite = "Letters/" + body;
    l.carrots = carrots;
    return l;
}

class MailTest : public DiaryTest {
  protected:
    engine::GameObject& Canvas() { return page->gameObject().transform().parent()->gameObject(); }

    // Builds a hidden panel that owns its letters. Every call adds another panel and points mail
    // and anim at the newest, so a test with two panels must check the first one's animator before
    // making the second.
    Mail& Panel(std::vector<Letter> letters) {
        engine::GameObject& object = Child(Canvas(), "Mail");
        mail = object.AddComponent<Mail>();
        mail->group = object.AddComponent<engine::CanvasGroup>();
        mail->group->alpha = 0.f;
        mail->group->interactable = mail->group->blocksRaycasts = false;
        anim = object.AddComponent<engine::Animator>();
        anim->parameters = {{.name = "Open", .type = engine::Animator::ParameterType::Trigger},
                            {.name = "Close", .type = engine::Animator::ParameterType::Trigger}};
        mail->mailAnim = anim;
        mail->attachedImage = Child(object, "Picture").AddComponent<engine::Image>();
        mail->letterText = Child(object, "Text").AddComponent<engine::Text>();
        mail->letterAuthor = Child(object, "Author").AddComponent<engine::Text>();
        mail->letters = std::move(letters);
        return *mail;
    }
    // Item 32 is the held letter. It is added one at a time here, counted by Held, and a
    // successful GetCorrat takes one away.
    static void HoldLetters(int n) {
        for (int i = 0; i < n; ++i)
            SaveManager::AddInventoryItem(32);
    }
    static int Held() { return SaveManager::NumberOfInventoryItem(32); }

    Mail* mail = nullptr;
    engine::Animator* anim = nullptr;
};

TEST_F(MailTest, OnlyViableLettersAreChosen) {
    // These two sleep flags and item 5 are the whole state the table is judged against. "Sunny"
    // and item 6 stay absent.
    SaveManager::SaveSleep("Rained");
    SaveManager::SaveSleep("Snowed");
    SaveManager::AddInventoryItem(5);
    Condition holdsItem5{.conditionType = Condition::ConditionType::ITEMREQUIRED, .value = 5};
    Condition holdsItem6{.conditionType = Condition::ConditionType::ITEMREQUIRED, .value = 6};
    // One existing restricted flag is enough to block a letter, so "Rained" blocks it although
    // "Sunny" is missing. Required flags and conditions work the other way round: all of them must
    // hold.
    struct Case {
        const char* name;
        std::vector<std::string> restricted, required;
        std::vector<Condition> conditions;
        bool viable;
    } cases[] = {
        {"unconditional", {}, {}, {}, true},
        {"a restricted flag exists", {"Sunny", "Rained"}, {}, {}, false},
        {"no restricted flag exists", {"Sunny"}, {}, {}, true},
        {"every required flag exists", {}, {"Rained", "Snowed"}, {}, true},
        {"a required flag is missing", {}, {"Rained", "Sunny"}, {}, false},
        {"the condition holds", {}, {}, {holdsItem5}, true},
        {"a condition fails", {}, {}, {holdsItem5, holdsItem6}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Letter l = MakeLetter("x", 1);
        l.restrictedSleepTime = c.restricted;
        l.requiredSleepTime = c.required;
        l.conditons = c.conditions;
        EXPECT_EQ(l.Viable(), c.viable);
    }

    // Opening many times never shows the restricted letter.
    Letter banned = MakeLetter("banned", 1);
    banned.restrictedSleepTime = {"Rained"};
    Letter gated = MakeLetter("gated", 1);
    gated.requiredSleepTime = {"Rained", "Snowed"};
    Mail& m = Panel({banned, gated, MakeLetter("plain", 1)});
    bool sawGated = false;
    // The choice varies between openings. If both viable letters are equally likely, 40 openings
    // without "gated" have a chance of 1 in 2^40, so the check after the loop does not fail by bad
    // luck in practice.
    for (int i = 0; i < 40; ++i) {
        m.Open();
        EXPECT_NE(m.letterText->text, "banned");
        sawGated = sawGated || m.letterText->text == "gated";
    }
    EXPECT_TRUE(sawGated);
}

TEST_F(MailTest, OpeningShowsTheLetterOrStaysClosedWithNone) {
    Letter shown = MakeLetter("Hello", 30);
    int reads = 0;
    Mail& m = Panel({shown});
    // The listener goes on the panel's own letter, because Panel received a copy of shown and a
    // listener added to that afterwards would not be called.
    m.letters[0].onRead.AddListener([&reads] { ++reads; });
    m.Open();
    EXPECT_TRUE(m.visible);
    EXPECT_TRUE(m.group->interactable && m.group->blocksRaycasts);
    EXPECT_EQ(m.letterText->text, "Hello");
    EXPECT_EQ(m.letterAuthor->text, "- Zaru");
    EXPECT_EQ(m.attachedImage->sprite, "Letters/Hello");
    EXPECT_EQ(m.carrotsReward, 30);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(anim->IsTriggerSet("Open"));
    // The panel takes input as soon as it opens, but its alpha rises over the following frames, so
    // the fade is checked only after 30 of them.
    Frames(30);
    EXPECT_GT(m.group->alpha, 0.7f);

    // Saved only now, so the restricted flag applies to the second panel, whose single letter is
    // ruled out. Open then warns and leaves the panel hidden.
    SaveManager::SaveSleep("Rained");
    Letter banned = MakeLetter("banned", 1);
    banned.restrictedSleepTime = {"Rained"};
    Mail& none = Panel({banned});
    engine::LogCapture log;
    none.Open();
    EXPECT_FALSE(none.visible);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no viable letter"));
}

TEST_F(MailTest, CollectingPaysTheLetterOnceForEachHeldLetter) {
    // A tap pays 30 whether num is 1 or 0, and a finished video pays 2 x 30 = 60. A failed or
    // skipped one pays nothing. A letter of 0 carrots is still used up but must not restart the
    // crop's clock.
    struct Case {
        const char* name;
        int carrots, held, num;
        bool viaVideo;
        ShowResult answer;
        int pays;
        bool cropRestarted;
    } cases[] = {
        {"tap", 30, 1, 1, false, ShowResult::Finished, 30, true},
        {"tap with 0", 30, 1, 0, false, ShowResult::Finished, 30, true},
        {"finished video", 30, 1, 0, true, ShowResult::Finished, 60, true},
        {"failed video", 30, 1, 0, true, ShowResult::Failed, 0, false},
        {"skipped video", 30, 1, 0, true, ShowResult::Skipped, 0, false},
        {"a letter of 0 carrots", 0, 1, 1, false, ShowResult::Finished, 0, false},
        {"no letter held", 30, 0, 1, false, ShowResult::Finished, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Save().carrots = 0;
        // Drops any letter left by the failed and skipped videos, which would otherwise add to the
        // next case's count.
        Save().inventoryItems.reset();
        // A known start time, so a restart shows as a changed value. It must differ from the
        // game's current time, or a restart would go unnoticed.
        const engine::DateTime cropStart = gametest::LocalTime(2026, 12, 27, 3);
        Save().CarrotStartTime = cropStart;
        HoldLetters(c.held);
        Mail& m = Panel({MakeLetter("letter", c.carrots)});
        m.Open();
        ASSERT_TRUE(m.visible);
        if (c.viaVideo) {
            // Showing the video only leaves a request pending. Payment and closing follow from the
            // answer, so the test must supply one.
            m.ShowVideo();
            ASSERT_TRUE(gametest::VideoPending());
            ASSERT_TRUE(gametest::AnswerVideo(c.answer));
            EXPECT_FALSE(m.visible) << "the video's answer closes the panel";
            EXPECT_FALSE(ads->AddVideoPlay || ads->AddVideo);
        } else {
            m.GetCorrat(c.num);
        }
        EXPECT_EQ(Save().carrots, c.pays);
        // After a failed or skipped video the letter is still held, yet the panel has closed: the
        // video's answer is not subject to the refusal that Close applies.
        EXPECT_EQ(Held(), c.viaVideo && c.answer != ShowResult::Finished ? c.held : 0);
        EXPECT_EQ(Save().CarrotStartTime != cropStart, c.cropRestarted);
        if (c.cropRestarted) {
            // The start time is stored twice, as a DateTime and as an OLE Automation date number,
            // and a restart has to write both or they would disagree.
            EXPECT_EQ(Save().carrotStartOA, Save().CarrotStartTime.ToOADate());
        }
    }
}

TEST_F(MailTest, TwoHeldLettersNeedTwoCollectionsAndCloseWaitsForThem) {
    // Each collection uses up one letter and pays 25, so two give 50. Close is tried at 2 and at 1
    // held letters and is refused both times.
    HoldLetters(2);
    Mail& m = Panel({MakeLetter("letter", 25)});
    m.Open();
    engine::LogCapture log;
    m.Close();
    EXPECT_TRUE(m.visible) << "closing is refused while a letter is held";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "close refused"));
    m.GetCorrat(1);
    EXPECT_EQ(Held(), 1);
    m.Close();
    EXPECT_TRUE(m.visible);
    m.GetCorrat(1);
    EXPECT_EQ(Held(), 0);
    EXPECT_EQ(Save().carrots, 50);
    // A third tap finds no letter: nothing more is paid.
    m.GetCorrat(1);
    EXPECT_EQ(Save().carrots, 50);
    m.Close();
    EXPECT_FALSE(m.visible);
    // A closed panel must also stop taking input, since it could otherwise catch clicks while
    // invisible.
    EXPECT_FALSE(m.group->interactable);
    EXPECT_TRUE(anim->IsTriggerSet("Close"));
    // Nothing is collected while the panel is hidden.
    HoldLetters(1);
    m.GetCorrat(1);
    EXPECT_EQ(Held(), 1);
    EXPECT_EQ(Save().carrots, 50);
}

} // namespace
} // namespace diarytest
