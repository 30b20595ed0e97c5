// The sample cast as the main scene loads it: ids as the id tool gives them, Simplified Chinese
// beside every English key, lines whose placeholders match their values, event calls that reach a
// method of a live object, the first meeting of every friendable character, and a cast that uses
// every conversation type, tier, value type and scene action.

#include "core/GameManager.h"
#include "core/GameManagerCharacters.h"
#include "host/Host.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "story/Dialogue.h"
#include "support/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <set>
#include <sstream>
#include <string>

namespace {

using Conversation = Dialogue::Conversation;
using DialogueLine = Dialogue::DialogueLine;

// The test loads the sample content through the host, runs 30 frames and then walks the Dialogue
// objects of the live scene. The walk does two jobs at once: it checks each conversation on the
// spot, and it collects the kinds it meets in sets and flags. The best-friend lines are kept by
// GameManager and are checked after the walk. The coverage checks come last, because they need the
// complete collections. Two templates give the lines and events of a conversation in a fixed
// order.
class DialogueContentTest : public gametest::GameFixture {
  protected:
    DialogueContentTest()
        : GameFixture({.clock = gametest::LocalTime(2026, 12, 27, 8, 30), .content = gametest::Content::Sample}) {}
};

// The visiting order is fixed, which lets two copies of a conversation be compared position by
// position. The yes and no lines are visited even when they are empty, so a callback has to cope
// with a line that has no text.
template <class F> void ForEachLine(const Conversation& c, F&& f) {
    for (const DialogueLine& l : c.introText)
        f(l, "intro");
    f(c.yes, "yes");
    f(c.no, "no");
    for (const DialogueLine& l : c.yesResponse)
        f(l, "yes response");
    for (const DialogueLine& l : c.yesButNoResponse)
        f(l, "yes-but-no response");
    for (const DialogueLine& l : c.noResponse)
        f(l, "no response");
}

// Covers the event on each line and the four that end a conversation. An event field added to
// Conversation has to be listed here too, or its calls escape the target check.
template <class F> void ForEachEvent(const Conversation& c, F&& f) {
    ForEachLine(c, [&](const DialogueLine& l, const char*) { f(l.dialogueEvent); });
    f(c.endDialogueEvent);
    f(c.endDialogueYesEvent);
    f(c.endDialogueNoEvent);
    f(c.endDialogueYesButNoEvent);
}

TEST_F(DialogueContentTest, SampleCastIsConsistentAndCoversEveryKind) {
    host::Options options;
    options.mode = host::Mode::Run;
    options.contentDir = NIBU_CONTENT_DIR;
    options.dataDir = (TempDir() / "host").string();
    options.scene = "NibuTrails";
    // This is the same moment as the fixture's clock, and the seed is fixed as well, so runs start
    // from the same state.
    options.clock = "2026-12-27T08:30:00";
    options.seed = 3;
    std::ostringstream out;
    host::Host h(options, out);
    ASSERT_EQ(h.RunScript("frames 30\n", "cast"), host::Host::kExitOk) << out.str();
    // The pointer is read only after the script has loaded and run the scene, and a null one ends
    // the test before the walk.
    const GameManager* gm = GameManager::instance;
    ASSERT_NE(gm, nullptr);

    std::set<Conversation::ConvoType> types;
    std::set<Conversation::FriendshipRequirement> tiers;
    std::set<Dialogue::DialogueValue::ValueType> values;
    std::set<std::string> methods;
    std::set<std::string> cast;
    bool busy = false, idle = false, priority = false, nonrollable = false, inverted = false;
    bool dates = false, hours = false, unfulfilled = false, friendship = false, saved = false, named = false;

    for (Dialogue* d : engine::Object::FindObjectsOfType<Dialogue>(true)) {
        const std::string who = d->gameObject().Path();
        SCOPED_TRACE(who);
        cast.insert(d->charName.EN);
        // The id is built from the English name, so "Zaru" must have "CHAR_ZARU".
        EXPECT_EQ(d->charName.ID, "CHAR_" + engine::text::ToUpperAscii(d->charName.EN));
        EXPECT_FALSE(d->charName.CNSimplified.empty());
        // A Dialogue without a character cannot be befriended, so the check after its
        // conversations does not ask it for a Stranger one.
        const bool friendable = d->GetCharacter() != nullptr;
        bool hasStranger = false;
        for (std::size_t i = 0; i < d->conversations.size(); ++i) {
            const Conversation& c = d->conversations[i];
            SCOPED_TRACE("conversation " + std::to_string(i));
            types.insert(c.convoType);
            tiers.insert(c.friendshipRequirement);
            hasStranger |= c.friendshipRequirement == Conversation::FriendshipRequirement::Stranger;
            (c.busy ? busy : idle) = true;
            priority |= c.priorityConvo;
            nonrollable |= c.nonrollable;
            inverted |= c._invert;
            dates |= !c.dateRanges.empty();
            hours |= !c.timeRanges.empty();
            for (const Conversation::ConvoCondition& cond : c.conditionsRequired) {
                unfulfilled |= cond.unfulfilled;
                // The prefix of the name decides the group: "friendship:" and "savedSleep:" have
                // their own, and any other name counts as a plain named condition.
                if (cond.conditionName.starts_with("friendship:"))
                    friendship = true;
                else if (cond.conditionName.starts_with("savedSleep:"))
                    saved = true;
                else
                    named = true;
            }

            // The ids are those the id tool gives, and it drops nothing.
            Conversation renamed = c;
            engine::LogCapture log;
            // Ids are rebuilt on a copy, so the loaded ones stay untouched for the comparison. The
            // prefix joins the object's name and the conversation's index: conversation 2 of an
            // object "Zaru" would get "Zaru_2_". Moving a conversation within the list therefore
            // changes the ids it needs.
            renamed.SetID(d->gameObject().name() + "_" + std::to_string(i) + "_");
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
            std::vector<std::string> before, after;
            ForEachLine(c, [&](const DialogueLine& l, const char*) { before.push_back(l.text.ID); });
            ForEachLine(renamed, [&](const DialogueLine& l, const char*) { after.push_back(l.text.ID); });
            EXPECT_EQ(before, after);

            ForEachLine(c, [&](const DialogueLine& l, const char* part) {
                SCOPED_TRACE(part);
                // Both texts are filled or both are empty, so a translation missing on either side
                // fails, while an unused yes or no line passes.
                EXPECT_EQ(l.text.EN.empty(), l.text.CNSimplified.empty()) << l.text.EN;
                for (const Dialogue::DialogueValue& v : l.values)
                    values.insert(v.valueType);
                std::string text, error;
                EXPECT_TRUE(l.TryGet(text, error)) << error;
            });
            ForEachEvent(c, [&](const engine::Event& e) {
                for (const engine::EventCall& call : e.calls()) {
                    EXPECT_NE(call.target.Get(), nullptr) << call.targetPath << " " << call.method;
                    // Every call needs a live target, but only methods called on a Dialogue
                    // component count towards the list checked at the end.
                    if (call.component == "Dialogue") methods.insert(call.method);
                }
            });
        }
        EXPECT_TRUE(hasStranger || !friendable) << "a friendable character needs its first meeting";
    }
    for (const GameManager::Characters& c : gm->_Characters) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bffLine.friendshipRequirement, Conversation::FriendshipRequirement::BestFriendForever);
        // Guards the index on the next line, since an empty list has no first element.
        ASSERT_FALSE(c.bffLine.introText.empty());
        // These lines take their prefix from the character's name and not from a scene object: a
        // character "Zaru" would have "Zaru_BFF_INTRO_0".
        EXPECT_EQ(c.bffLine.introText[0].text.ID, c.name + "_BFF_INTRO_0");
        EXPECT_TRUE(c.bffLine.YesExists());
    }

    for (const char* name : {"Zaru", "Zuvi", "Poma", "Kimbo"})
        EXPECT_TRUE(cast.contains(name)) << name;
    // The sets keep distinct values, so their sizes count the kinds in use. A new kind used in the
    // sample cast makes these exact numbers fail until they are raised.
    EXPECT_EQ(types.size(), 7u) << "every conversation type";
    EXPECT_EQ(tiers.size(), 6u) << "every tier but the best-friend one, which lives in the cache";
    EXPECT_EQ(values.size(), 10u) << "every value type";
    // Each listed method must be called somewhere in the cast; calls to other methods are allowed
    // and do not fail the test.
    for (const char* m :
         {"UseCarrots", "AddCarrots", "SpawnCarrots", "AddGachaTicket", "Additem", "SpawnItem", "UseShipTicket", "SetActivity",
          "AddFriendship", "CompleteCondition", "CompleteDailyCondition", "CompleteMonthlyCondition", "CompleteYearlyCondition",
          "RemoveCondition", "AddhasKey", "SaveChar", "Focus", "Free", "SetBusy"})
        EXPECT_TRUE(methods.contains(m)) << m;
    // The flags are only ever switched on during the walk, so one conversation anywhere in the
    // cast is enough for each.
    EXPECT_TRUE(busy && idle && priority && nonrollable && inverted);
    EXPECT_TRUE(dates && hours);
    EXPECT_TRUE(unfulfilled && friendship && saved && named);
}

} // namespace
