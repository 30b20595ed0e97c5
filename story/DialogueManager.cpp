/*
 * Runs a talk with one world object from the opened page to its end events. An opening call resets
 * the page, picks a conversation (by index, or by friendship, conditions, priority and a random
 * draw) and starts the PlayConvo routine on it. The button handlers only raise flags such as
 * nextLine and respondedYes; the routine reads them once per frame, so taps never advance the talk
 * directly. currentDialogue, characterName_ and _characterInChat carry the speaker between these
 * steps. They have to be set before the checks, the rewards and the talk record read them.
 */
#include "story/DialogueManager.h"

#include "core/GameManager.h"
#include "core/GameManagerCharacters.h"
#include "core/GameManagerLive.h"
#include "core/GameManagerSave.h"
#include "core/Item.h"
#include "core/ItemNumbers.h"
#include "core/NibuItemData.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/TextReveal.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"
#include "story/LocalisationHelper.h"
#include "ui/UIController.h"
#include "world/CubicleSleepTime.h"

#include <exception>
#include <memory>

NIBU_COMPONENT(DialogueManager);

namespace {

using Convo = Dialogue::Conversation;
using ConvoType = Dialogue::Conversation::ConvoType;
using Requirement = Dialogue::Conversation::FriendshipRequirement;

using ItemNumbers::kCapsuleTicket;
using ItemNumbers::kSuperCapsuleTicket;

// Reveal timing: each character's animation and the delay before the next one starts; a hurried
// line keeps what is revealed and goes on at the faster pace.
constexpr float kRevealDuration = 0.2f;
constexpr float kRevealDelay = 0.05f;
constexpr float kHurriedDuration = 0.1f;
// RunLine hurries a line only while the reveal's delay is above a literal 0.01f, so a change to
// this pace has to be made there as well.
constexpr float kHurriedDelay = 0.01f;

// Accepts null because the log messages pass currentDialogue.Get(), which can be empty.
std::string ObjectPath(const Dialogue* d) {
    return d ? d->gameObject().Path() : std::string("(none)");
}

bool HasYesOrNo(const Convo& convo) {
    return convo.YesExists() || convo.NoExists();
}

} // namespace

// ---- opening ----

void DialogueManager::InitiateConvo(Dialogue* d) {
    engine::Log::Info("Getting viable lines!");
    if (!d) {
        engine::Log::Error("DialogueManager '" + gameObject().Path() + "': InitiateConvo needs a dialogue; none was given");
        return;
    }
    // The page is reset before the choice, not after it: OpenPage hides the heart and
    // GetViableLine shows it again through HeartSpawn.
    OpenPage(*d);
    const Conversation* convo = GetViableLine(d);
    if (!convo) {
        // Content the data limits rule out; the page must not stay open with nothing to play.
        ForceClose();
        engine::Log::Error("Dialogue '" + ObjectPath(d) + "': no conversation passes the checks (" +
                           (currentCharacter() ? "friendship " + std::to_string(currentCharacter()->friendShiplevel)
                                               : std::string("no friendship character")) +
                           "); expected at least one conversation to play; the page is closed");
        return;
    }
    // Finds the index by comparing addresses, so the choice must return a pointer into
    // d->conversations and not to a copy. The best-friend conversation lives in the character's
    // entry, matches nothing here and leaves -1, which ConvoName relies on.
    currentConvoIndex = -1;
    for (std::size_t i = 0; i < d->conversations.size(); ++i)
        if (&d->conversations[i] == convo) currentConvoIndex = static_cast<int>(i);
    playing_ = StartRoutine(PlayConvo(*convo));
}

void DialogueManager::InitiateConvo(Dialogue* d, int i) {
    engine::Log::Info("Getting line at index " + std::to_string(i));
    if (!d) {
        engine::Log::Error("DialogueManager '" + gameObject().Path() + "': InitiateConvo(" + std::to_string(i) +
                           ") needs a dialogue; none was given");
        return;
    }
    // The range is tested before OpenPage, so a bad index leaves a conversation that is already
    // playing untouched. With 3 conversations, 0 to 2 are accepted; with none, every index is
    // refused.
    const int count = static_cast<int>(d->conversations.size());
    if (i < 0 || i >= count) {
        engine::Log::Error("Dialogue '" + ObjectPath(d) + "': conversation index " + std::to_string(i) +
                           " is outside its conversations; expected 0.." + std::to_string(count - 1) +
                           (count == 0 ? " (it has none)" : "") + "; nothing is opened");
        return;
    }
    OpenPage(*d);
    currentConvoIndex = i;
    playing_ = StartRoutine(PlayConvo(d->conversations[static_cast<std::size_t>(i)]));
}

// Shared start of both InitiateConvo overloads. It clears what the previous talk left on the page
// (buttons, item icon, heart, line text, answer) and makes this dialogue the current one.
void DialogueManager::OpenPage(Dialogue& d) {
    // An unfinished conversation is dropped: no end events, friendship change or talk record.
    StopAllRoutines();
    LockMenu(true);

    if (engine::Image* portrait = _characterIcon.Get()) {
        const bool shown = !d.overrideSprite.empty();
        portrait->sprite = d.overrideSprite;
        portrait->gameObject().SetActive(shown);
    }
    if (engine::GameObject* page = _dialoguePage.Get()) page->SetActive(true);
    SetButton(Yesbtn, false);
    SetButton(Nobtn, false);
    if (engine::Image* icon = _itemIcon.Get()) icon->gameObject().SetActive(false);
    if (engine::GameObject* heart = _heartIcon.Get()) heart->SetActive(false);
    if (engine::Text* label = _name.Get()) label->text = d.charName.Get();
    _characterInChat = &d.gameObject();
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("IsOpen", true);
    currentDialogue = &d;
    lineText_.clear();
    answer = Answer::None;
}

// Counts from the end of the authored list, so the order of the last two conversations matters:
// with 5 of them, isChinaOnly plays index 4 and otherwise index 3 plays.
void DialogueManager::Roll(bool isChinaOnly) {
    Dialogue* d = currentDialogue.Get();
    if (!d) return;
    const int count = static_cast<int>(d->conversations.size());
    const int index = count - (isChinaOnly ? 1 : 2);
    if (index < 0) {
        engine::Log::Error("Dialogue '" + ObjectPath(d) + "': the capsule choice plays its " +
                           (isChinaOnly ? "last" : "second-last") + " conversation; expected at least " +
                           (isChinaOnly ? "1" : "2") + " conversations, found " + std::to_string(count));
        return;
    }
    d->InitiateConvo(index);
}

// Closes without EndDialogue, so no end events fire and no save is requested. optionsAvailable_ is
// cleared by hand because the stopped routine can no longer do it, and DisplayNextSentence reads
// it.
void DialogueManager::ForceClose() {
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("IsOpen", false);
    LockMenu(false);
    StopAllRoutines();
    optionsAvailable_ = false;
}

// ToggleMenu is called only when locking; unlocking just makes the two buttons usable again. Each
// LockMenu(true) therefore needs a later LockMenu(false), which EndDialogue and ForceClose
// provide.
void DialogueManager::LockMenu(bool locked) {
    UIController* ui = UIController::instance;
    if (!ui) return;
    if (locked) ui->ToggleMenu(true);
    for (engine::Ref<engine::Button>* button : {&ui->menuTab, &ui->coinsBtn})
        if (engine::Button* b = button->Get()) b->interactable = !locked;
}

void DialogueManager::SetButton(engine::Ref<engine::GameObject>& button, bool shown, const std::string& text) {
    engine::GameObject* object = button.Get();
    if (!object) return;
    object->SetActive(shown);
    if (!shown) return;
    if (auto* label = object->GetComponentInChildren<engine::Text>(true)) label->text = text;
}

// ---- the choice ----

GameManager::Characters* DialogueManager::GetCharacter(const Dialogue& d) const {
    // The first exact name match wins. Null, also returned without a game manager, sends
    // GetViableLine down the path for objects that cannot be befriended.
    GameManager* gm = GameManager::instance;
    if (!gm) return nullptr;
    for (GameManager::Characters& ch : gm->_Characters)
        if (ch.name == d.charName.EN) return &ch;
    return nullptr;
}

// Looks the speaker up by name at each call instead of keeping a pointer, because a conversation
// lasts many frames and a growing _Characters would move its elements. GetViableLine leaves
// characterName_ empty when no entry matches.
GameManager::Characters* DialogueManager::currentCharacter() const {
    GameManager* gm = GameManager::instance;
    if (!gm || characterName_.empty()) return nullptr;
    for (GameManager::Characters& ch : gm->_Characters)
        if (ch.name == characterName_) return &ch;
    return nullptr;
}

// The first Stranger conversation in authored order is the one used; a second one would not be
// reached, since CheckLine also refuses that type.
const DialogueManager::Conversation* DialogueManager::GetStrangerLine(const Dialogue& d) const {
    for (const Conversation& convo : d.conversations)
        if (convo.friendshipRequirement == Requirement::Stranger) return &convo;
    return nullptr;
}

const DialogueManager::Conversation* DialogueManager::GetBFFLine(const Dialogue& d) const {
    GameManager::Characters* ch = GetCharacter(d);
    return ch ? &ch->bffLine : nullptr;
}

std::vector<const DialogueManager::Conversation*> DialogueManager::GetPriorityConvos(const Dialogue& d) const {
    std::vector<const Conversation*> out;
    for (const Conversation& convo : d.conversations)
        if (convo.priorityConvo) out.push_back(&convo);
    return out;
}

bool DialogueManager::CheckFriendship(const Conversation& convo, const GameManager::Characters& ch) const {
    // The two flags must differ: _lastTalk true admits conversations that are not busy, false
    // admits the busy ones. RecordTalk clears the flag, so right after a talk only busy
    // conversations pass.
    if (ch._lastTalk == convo.busy) return false;
    const int level = ch.friendShiplevel;
    switch (convo.friendshipRequirement) {
    case Requirement::Stranger:
    case Requirement::BestFriendForever:
        return false;
    // The bands are below 25, 25 to 49, 50 to 74, and 75 upwards; levels of 0 or less have already
    // left GetViableLine with the first meeting. HeartBand draws its edges one higher, so level 25
    // counts as Friend here while the heart still shows band 1.
    case Requirement::Acquaintance:
        if (level >= 25) return false;
        break;
    case Requirement::Friend:
        if (level < 25 || level > 49) return false;
        break;
    case Requirement::GoodFriend:
        if (level < 50 || level > 74) return false;
        break;
    case Requirement::BestFriend:
        if (level < 75) return false;
        break;
    case Requirement::All:
        break;
    }
    const Dialogue* d = currentDialogue.Get();
    return !d || d->CheckConditions(convo);
}

// Holds the tests that do not depend on the friendship level or the last-talk flag. An activity
// request is refused while its activity is already the current one, because NextActivity would
// turn down a yes to it.
bool DialogueManager::CheckLine(const Conversation& convo) const {
    if (convo.convoType == ConvoType::ActivityRequest && convo.nextActivityNum == SaveManager::save.currentActivity) return false;
    if (convo.friendshipRequirement == Requirement::Stranger || convo.friendshipRequirement == Requirement::BestFriendForever)
        return false;
    if (convo.nonrollable) return false;
    const Dialogue* d = currentDialogue.Get();
    for (const CustomDialogueCondition& condition : convo.customConditions)
        if (!condition.Check(d)) return false;
    // CheckFriendship makes the same test, but objects without a friendship entry and priority
    // conversations are not passed through it, so it has to stand here too.
    if (!convo.conditionsRequired.empty() && d && !d->CheckConditions(convo)) return false;
    if (!convo.dateRanges.empty()) {
        // The clock is read once so that all date ranges are tested against the same moment.
        const engine::DateTime now = GameManager::CurrentTime();
        bool inside = false;
        for (const GameManager::DateRange& range : convo.dateRanges)
            inside = inside || range.Check(now);
        if (!inside) return false;
    }
    if (!convo.timeRanges.empty()) {
        bool inside = false;
        for (const CubicleSleepTime::Timing& timing : convo.timeRanges)
            inside = inside || timing.Check();
        if (!inside) return false;
    }
    return true;
}

// Tries the first meeting, the best-friend conversation, the priority ones and then a random draw,
// in that order. The result points into the dialogue or the character's entry and stays usable
// only while those are not changed. Calling this is not a mere query: it can change the friendship
// level, _lastTalk, chatCounter and the save's list of met objects.
const DialogueManager::Conversation* DialogueManager::GetViableLine(Dialogue* d) {
    // Nothing passing under either last-talk state would toggle and retry for ever: one toggle
    // and retry, then the flag is put back and nothing is chosen.
    bool toggled = false;
    for (;;) {
        // Set before any test, since CheckFriendship and CheckLine take the dialogue for their
        // conditions from currentDialogue.
        currentDialogue = d;
        std::vector<const Conversation*> candidates;
        for (const Conversation& convo : d->conversations)
            candidates.push_back(&convo);
        characterName_.clear();

        // Goes from back to front so that an erase shifts only entries already tested. The index
        // handed to the test is a position among the remaining candidates, not in
        // d->conversations, and the viability log prints that position.
        auto removeFailing = [&candidates](auto&& passes) {
            for (std::size_t i = candidates.size(); i-- > 0;)
                if (!passes(*candidates[i], i)) candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
        };

        if (GameManager::Characters* ch = GetCharacter(*d)) {
            // The name comes first because HeartSpawn finds the character through it.
            characterName_ = ch->name;
            HeartSpawn();
            // Returned without further checks, and null if no Stranger conversation is authored. A
            // refused answer adds 0, so a character at level 0 who is told no offers the first
            // meeting again next time.
            if (ch->friendShiplevel <= 0) return GetStrangerLine(*d);
            // AddFriendShip stops at 99, so a rising level is caught here before it can pass: 98 +
            // 3 is stored as 99. Storing 100 before the conversation plays means that one dropped
            // halfway does not return.
            if (ch->friendShiplevel == 99) {
                // The best-friend conversation plays once, when the level first reaches 99.
                ch->friendShiplevel = 100;
                return &ch->bffLine;
            }
            removeFailing([&](const Conversation& c, std::size_t) { return CheckFriendship(c, *ch) && CheckLine(c); });
            // A character who is due a fresh talk but has none to offer falls back to the busy
            // conversations: the flag is cleared, and the full list is filtered again. Only
            // CheckFriendship runs here, as CheckLine is applied to whatever remains further down.
            if (ch->_lastTalk && candidates.empty()) {
                ch->_lastTalk = false;
                for (const Conversation& convo : d->conversations)
                    candidates.push_back(&convo);
                removeFailing([&](const Conversation& c, std::size_t) { return CheckFriendship(c, *ch); });
            }
        } else {
            // An object without a friendship entry has no level to show a first meeting, so the
            // save remembers it by its object name. The record is added before the Stranger
            // conversation plays, and dropping that conversation does not bring it back.
            GameManager::Save& save = game_manager::Live();
            if (!save.nonfriendableData) save.nonfriendableData.emplace();
            const std::string& objectName = d->gameObject().name();
            bool met = false;
            for (const GameManager::NonfriendableData& record : *save.nonfriendableData)
                met = met || record.name == objectName;
            if (!met) {
                if (const Conversation* stranger = GetStrangerLine(*d)) {
                    save.nonfriendableData->push_back(GameManager::NonfriendableData(objectName, GameManager::CurrentTime()));
                    return stranger;
                }
            }
        }

        // Taken from the whole dialogue and not from the filtered candidates, so a priority
        // conversation is offered whatever its friendship band or busy flag. The first one in
        // authored order that passes CheckLine wins.
        const std::vector<const Conversation*> priority = GetPriorityConvos(*d);
        for (std::size_t i = 0; i < priority.size(); ++i) {
            if (!CheckLine(*priority[i])) continue;
            d->chatCounter += 1;
            engine::Log::Info("Running priority convo: " + std::to_string(i));
            return priority[i];
        }

        removeFailing([this](const Conversation& c, std::size_t i) {
            const bool viable = CheckLine(c);
            engine::Log::Info((viable ? "Line is viable: " : "Line not viable: ") + std::to_string(i));
            return viable;
        });
        engine::Log::Info("Viable Lines: " + std::to_string(candidates.size()));

        GameManager::Characters* ch = currentCharacter();
        if (candidates.empty()) {
            if (!ch) return nullptr;
            // Flipping the flag swaps which set CheckFriendship admits. If it was false and no
            // busy conversation passed, the second round runs with true and tests those that are
            // not busy. Without a character there is no flag to flip, so the search ends at once.
            ch->_lastTalk = !ch->_lastTalk;
            if (toggled) return nullptr; // the flag is back where the first attempt found it
            toggled = true;
            continue;
        }
        // The drawn number indexes the list directly, so the upper bound has to be exclusive: 3
        // candidates give 0 to 2.
        const int drawn = engine::Random::Range(0, static_cast<int>(candidates.size()));
        const Conversation* chosen = candidates[static_cast<std::size_t>(drawn)];
        // A character's conversation counts only when it is a busy one, that is, a repeated talk;
        // for an object without an entry every draw counts.
        if (!ch || chosen->busy) d->chatCounter += 1;
        return chosen;
    }
}

// ---- friendship ----

int DialogueManager::HeartBand(int level) {
    // Returns an index into _heartSprites, or -1 for a level without a heart. Level 25 gives 1, 26
    // gives 2 and 99 gives 4; band 5 needs 100, which GetViableLine stores when it hands out the
    // best-friend conversation.
    if (level < 0) return -1;
    if (level == 0) return 0;
    if (level <= 25) return 1;
    if (level <= 50) return 2;
    if (level <= 75) return 3;
    if (level <= 99) return 4;
    return 5;
}

// The heart object is shown even when no character is found; only its sprite depends on the level.
// GetViableLine calls this before it turns 99 into 100, so the best-friend conversation itself
// still opens with band 4.
void DialogueManager::HeartSpawn() {
    GameManager::Characters* ch = currentCharacter();
    if (engine::GameObject* heart = _heartIcon.Get()) heart->SetActive(true);
    if (!ch) return;
    const int band = HeartBand(ch->friendShiplevel);
    if (band < 0) return;
    engine::Image* image = _heartSourceImage.Get();
    if (!image) return;
    if (static_cast<std::size_t>(band) >= _heartSprites.size()) {
        engine::Log::Error("DialogueManager '" + gameObject().Path() + "': _heartSprites has " +
                           std::to_string(_heartSprites.size()) + " sprites; expected 6 (band " + std::to_string(band) + ")");
        return;
    }
    image->sprite = _heartSprites[static_cast<std::size_t>(band)];
}

// Keeps the level within 0 to 99 and leaves a level of 100 alone for good. The result 99 is what
// triggers the best-friend conversation at the next choice. An amount of 0 still has an effect, as
// it clears _lastTalk.
void DialogueManager::AddFriendShip(int amount) {
    GameManager::Characters* ch = currentCharacter();
    if (!ch || ch->friendShiplevel >= 100) return;
    int level = ch->friendShiplevel + amount;
    if (level > 98) level = 99;
    if (level <= 0) level = 0;
    ch->friendShiplevel = level;
    ch->_lastTalk = false;
}

// ---- buttons ----

namespace {

/// Steps the tutorial funnel when "dialogs" holds `from` and the speaker is `id`.
bool FunnelStep(const std::string& speaker, int from, const char* id, int to, int step) {
    // Both the stored stage and the speaker must match; otherwise nothing is written and the
    // caller learns so from the false.
    if (engine::Prefs::GetInt("dialogs") != from || speaker != id) return false;
    engine::Prefs::SetInt("dialogs", to);
    engine::Prefs::SetInt("stepTutorial", step);
    engine::Log::Warning("stepTutorial " + std::to_string(engine::Prefs::GetInt("stepTutorial")));
    return true;
}

} // namespace

// Handles the continue tap. RunLine clears endNext for each line and the tap sets it, so a line
// moves the tutorial funnel on its first tap only, and not while answers are on show.
void DialogueManager::DisplayNextSentence() {
    if (engine::Prefs::GetString("tutorialTracking", "false") == "false" && !endNext && !optionsAvailable_) {
        const Dialogue* d = currentDialogue.Get();
        const std::string speaker = d ? d->charName.ID : std::string();
        // Each test reads the value the one before it may just have stored.
        FunnelStep(speaker, 0, "CHAR_ZARU", 1, 4);
        FunnelStep(speaker, 3, "CHAR_ZUVI", 4, 7);
        // Two steps can follow from one tap: in the tutorial shop, CHAR_ZUVI at stage 3 goes to 4
        // above and on to 5 here, leaving stepTutorial at 8.
        if (engine::Prefs::GetString("InTutorialShop", "false") == "true") FunnelStep(speaker, 4, "CHAR_ZUVI", 5, 8);
        FunnelStep(speaker, 9, "CHAR_ZUVI", 10, 12);
    }
    nextLine = true;
    endNext = true;
}

void DialogueManager::RespondedYes() {
    const Dialogue* d = currentDialogue.Get();
    const std::string speaker = d ? d->charName.ID : std::string();
    // The second step is tried only if the first did not apply. Two plain calls would carry stage
    // 1 through 2 to 3 with a single answer.
    if (!FunnelStep(speaker, 1, "CHAR_ZARU", 2, 5)) FunnelStep(speaker, 2, "CHAR_ZARU", 3, 6);
    respondedYes = true;
}

// ---- answers ----

bool DialogueManager::NextActivity(const Conversation& convo) {
    // Only decides whether the request can be honoured; the activity itself is started by
    // EndDialogue, after the response lines have been read.
    GameManager* gm = GameManager::instance;
    const GameManager::Activity* target = gm ? gm->TableEntry(convo.nextActivityNum) : nullptr;
    if (!target) {
        engine::Log::Error("Dialogue '" + ObjectPath(currentDialogue.Get()) + "' " + ConvoName() + ": nextActivityNum " +
                           std::to_string(convo.nextActivityNum) + " is not in the activity table");
        return false;
    }
    return target->CheckItems() && convo.nextActivityNum != SaveManager::save.currentActivity;
}

bool DialogueManager::TradeItem(const Conversation& convo) {
    // Ownership is tested before anything changes hands, so a failed trade leaves the inventory as
    // it was.
    if (!SaveManager::HasInventoryItem(convo.itemNumber)) return false;
    SaveManager::RemoveInventoryItem(convo.itemNumber, 1);
    SaveManager::AddInventoryItem(convo.itemNumberReward);
    return true;
}

bool DialogueManager::RemoveItem(const Conversation& convo) {
    // With _invert the character is the giver, so the player needs to own nothing and the answer
    // counts as honoured.
    if (convo._invert) {
        SaveManager::AddInventoryItem(convo.itemNumber);
        return true;
    }
    if (!SaveManager::HasInventoryItem(convo.itemNumber)) return false;
    SaveManager::RemoveInventoryItem(convo.itemNumber, 1);
    return true;
}

bool DialogueManager::RemoveMoney(const Conversation& convo) {
    GameManager* gm = GameManager::instance;
    if (convo._invert) {
        if (gm && _characterInChat) gm->SpawnCarrots(convo.carrotAmount, _characterInChat->transform().position(), false);
        return true;
    }
    // An exact balance is enough: 10 carrots pay a price of 10, while 9 leave the balance
    // untouched and lead to the yes-but-no answer.
    if (SaveManager::save.carrots < convo.carrotAmount) return false;
    if (gm) gm->UseCarrots(convo.carrotAmount);
    return true;
}

// ---- playing ----

std::string DialogueManager::ConvoName() const {
    return currentConvoIndex >= 0 ? "conversation " + std::to_string(currentConvoIndex) : std::string("best-friend conversation");
}

std::string DialogueManager::LineString(const Line& line) {
    std::string text;
    std::string error;
    if (!line.TryGet(text, error)) {
        // A text whose placeholders outrun its values: shown as written, so the conversation
        // goes on and the page can close.
        engine::Log::Error("Dialogue '" + ObjectPath(currentDialogue.Get()) + "' " + ConvoName() + ": line '" + text +
                           "' does not fit its " + std::to_string(line.values.size()) + " values (" + error +
                           "); shown unformatted");
    }
    return text;
}

// Takes the line by value so that the text and event live in the routine itself across its frames.
// It returns once the reveal has ended; waiting for the tap that leads on is left to
// AwaitContinue.
engine::Routine DialogueManager::RunLine(Line line) {
    nextLine = false;
    engine::TextReveal* reveal = _dialogueText.Get();
    if (reveal && reveal->Label()) {
        if (const LocalisationHelper::FontSwitch* fonts = LocalisationHelper::CurrentFontSwitch())
            reveal->Label()->font = fonts->defaultFont;
    }
    // The event fires before the text is built, so numbers embedded in the line already include
    // whatever the event changed.
    line.dialogueEvent.Invoke();
    lineText_ = LineString(line);
    engine::Log::Info(lineText_);
    endNext = false;
    // Without a text component there is nothing to animate, but the line still counts as shown and
    // its event has fired.
    if (!reveal) co_return;
    reveal->SetTiming(kRevealDuration, kRevealDelay);
    reveal->SetText(lineText_);
    reveal->Play();
    while (reveal->IsPlaying()) {
        // A tap during the reveal hurries it and does not count as the tap for the next line.
        if (nextLine && reveal->delay > 0.01f) reveal->SpeedUp(kHurriedDuration, kHurriedDelay);
        co_await engine::NextFrame();
        // Fetched again after every frame because the component may have been destroyed in the
        // meantime; the loop then ends as if the reveal were over.
        reveal = _dialogueText.Get();
        if (!reveal) break;
    }
    nextLine = false;
}

// Does not clear nextLine itself. It relies on RunLine having done so, otherwise an earlier tap
// would skip the wait.
engine::Routine DialogueManager::AwaitContinue() {
    while (!nextLine)
        co_await engine::NextFrame();
}

// Works on its own copy of the conversation, since it runs on for many frames after InitiateConvo
// has returned. The phases are intro, answers, talk record and friendship, responses, then
// EndDialogue.
engine::Routine DialogueManager::PlayConvo(Conversation convo) {
    activitySeleceted = false;
    const bool answers = HasYesOrNo(convo);
    for (std::size_t i = 0; i < convo.introText.size(); ++i) {
        nextLine = false;
        co_await RunLine(convo.introText[i]);
        // After the last intro line the answers show at once.
        if (i + 1 == convo.introText.size() && answers) break;
        // The last intro line reaches this wait too when the conversation offers no answers, so
        // its text stays up until a tap.
        co_await AwaitContinue();
    }

    if (engine::Image* icon = _itemIcon.Get()) {
        // Item number 0 and numbers without an item both give null, which hides the icon.
        const Item* item = convo.itemNumber != 0 ? NibuItemData::GetItem(convo.itemNumber) : nullptr;
        if (item) icon->sprite = item->icon().path;
        icon->gameObject().SetActive(item != nullptr);
    }
    // Cleared just before the buttons appear, so a response flag left from an earlier conversation
    // cannot answer this one.
    respondedNo = respondedYes = respondedYesButNo = false;
    optionsAvailable_ = answers;
    SetButton(Yesbtn, convo.YesExists(), LineString(convo.yes));
    SetButton(Nobtn, convo.NoExists(), LineString(convo.no));
    answer = Answer::None;

    // Skipped altogether without answers, which leaves answer at None. Otherwise the loop idles
    // one frame at a time until a handler raises a flag; if both are up in the same frame, yes
    // wins.
    while (optionsAvailable_) {
        SetButton(Contbtn, false);
        if (respondedYes) {
            bool honoured = true;
            switch (convo.convoType) {
            case ConvoType::None:
            case ConvoType::Casual:
                break;
            case ConvoType::ActivityRequest:
                honoured = NextActivity(convo);
                activitySeleceted = honoured;
                break;
            case ConvoType::TradeRequest:
                honoured = TradeItem(convo);
                break;
            case ConvoType::ItemRequest:
                // The capsule ticket is a special case: either kind of ticket will do, and it is
                // only checked for, not taken. Other items go through RemoveItem, which takes or
                // gives them.
                honoured = convo.itemNumber == kCapsuleTicket ? SaveManager::HasInventoryItem(kCapsuleTicket) ||
                                                                    SaveManager::HasInventoryItem(kSuperCapsuleTicket)
                                                              : RemoveItem(convo);
                break;
            case ConvoType::MoneyRequest:
                honoured = RemoveMoney(convo);
                break;
            case ConvoType::AdsRequest: {
                engine::GameObject* object = _characterInChat.Get();
                engine::Log::Info((object ? object->scene().name() + "_" + object->name() : std::string("_")));
                // Shared with the callback: a conversation dropped before the answer leaves it
                // writing into this state, never into a finished routine.
                auto result = std::make_shared<std::optional<ShowResult>>();
                if (AdManagerChinese* ads = AdManagerChinese::instance) {
                    // The callback and the routine are named before the await: g++ 12 drops a
                    // count of a shared_ptr captured by a temporary inside a co_await expression.
                    std::function<void(bool)> onAnswer = [result](bool earned) {
                        *result = earned ? ShowResult::Finished : ShowResult::Failed;
                    };
                    engine::Routine video = ads->ShowRewardedVideo(std::move(onAnswer));
                    co_await std::move(video);
                } else {
                    engine::Log::Error("DialogueManager '" + gameObject().Path() + "': no AdManagerChinese to show the video");
                    *result = ShowResult::Failed;
                }
                // Frames, not seconds: the time scale is 0 while the video runs.
                while (!result->has_value())
                    co_await engine::NextFrame();
                // A video that was not earned, or no ad manager to show one, ends in the
                // yes-but-no branch.
                honoured = **result == ShowResult::Finished;
                break;
            }
            }
            answer = honoured ? Answer::Yes : Answer::YesButNo;
            optionsAvailable_ = false;
        } else if (respondedNo) {
            answer = Answer::No;
            optionsAvailable_ = false;
        } else {
            co_await engine::NextFrame();
        }
    }

    SetButton(Contbtn, true);
    SetButton(Yesbtn, false);
    SetButton(Nobtn, false);
    // Comes before the responses, as does the friendship change below. If the talk is dropped
    // while a response plays, both stand and only the rest, such as the end events, is lost.
    RecordTalk();

    // Busy conversations earn no friendship, so repeated talks cannot raise the level. Otherwise a
    // plain talk adds 2 and an honoured yes adds 3: level 23 becomes 25 or 26, both in the Friend
    // band.
    if (!convo.busy) {
        switch (answer) {
        case Answer::None:
            AddFriendShip(2);
            break;
        case Answer::Yes:
            AddFriendShip(3);
            break;
        case Answer::No:
        case Answer::YesButNo:
            AddFriendShip(0);
            break;
        }
    }

    // Points into the routine's own copy of the conversation, so it stays valid across the waits
    // below.
    const std::vector<Line>* responses = nullptr;
    switch (answer) {
    case Answer::None:
        break;
    case Answer::Yes:
        responses = &convo.yesResponse;
        break;
    case Answer::No:
        responses = &convo.noResponse;
        break;
    case Answer::YesButNo:
        responses = &convo.yesButNoResponse;
        break;
    }
    if (responses) {
        for (const Line& line : *responses) {
            co_await RunLine(line);
            co_await AwaitContinue();
        }
    }
    // Both follow the response list, also when it is empty.
    if (answer == Answer::Yes && convo.convoType == ConvoType::AdsRequest && convo.carrotAmount > 0) {
        if (GameManager* gm = GameManager::instance; gm && _characterInChat)
            gm->SpawnCarrots(convo.carrotAmount, _characterInChat->transform().position(), false);
    }
    // Raised only now because EndDialogue uses it to choose between the two yes events;
    // respondedYes is set in both cases.
    if (answer == Answer::YesButNo) respondedYesButNo = true;
    EndDialogue(convo);
}

void DialogueManager::RecordTalk() {
    const engine::DateTime now = GameManager::CurrentTime();
    if (GameManager::Characters* ch = currentCharacter()) {
        ch->lastTalkDate = now;
        ch->_lastTalk = false;
        return;
    }
    // Objects without a friendship entry are recorded under the object's name, the same key
    // GetViableLine searches. A record added here therefore also marks the object as already met.
    engine::GameObject* object = _characterInChat.Get();
    if (!object) return;
    GameManager::Save& save = game_manager::Live();
    if (!save.nonfriendableData) save.nonfriendableData.emplace();
    for (GameManager::NonfriendableData& record : *save.nonfriendableData) {
        if (record.name == object->name()) {
            record.SetLastTalk(now);
            return;
        }
    }
    save.nonfriendableData->push_back(GameManager::NonfriendableData(object->name(), now));
}

// ---- the end ----

void DialogueManager::EndDialogue(const Conversation& convo) {
    // The page is closed and the menu unlocked before any event runs. An event that opens another
    // conversation would otherwise have its page closed and its lock undone by these lines.
    if (engine::Animator* animator = _animator.Get()) animator->SetBool("IsOpen", false);
    LockMenu(false);
    if (engine::Image* icon = _itemIcon.Get()) icon->gameObject().SetActive(false);
    lineText_.clear();

    GameManager* gm = GameManager::instance;
    if (convo.convoType == ConvoType::ActivityRequest && activitySeleceted && gm)
        gm->SetActivity(convo.nextActivityNum, true, true);
    if (convo.convoType == ConvoType::AdsRequest) Poof();

    // The general event fires first, then the one for the answer given. A conversation without
    // answers fires the general one alone.
    convo.endDialogueEvent.Invoke();
    if (respondedYes) (respondedYesButNo ? convo.endDialogueYesButNoEvent : convo.endDialogueYesEvent).Invoke();
    if (respondedNo) convo.endDialogueNoEvent.Invoke();
    // Requested last, after the activity change and the events have altered the game state.
    if (gm) gm->DelaySave();
}

// Makes the character vanish after an ad request, whichever answer was given. A missing dust
// effect only omits the puff; the object is still switched off.
void DialogueManager::Poof() {
    engine::GameObject* object = _characterInChat.Get();
    if (!object) return;
    GameManager* gm = GameManager::instance;
    if (gm && !gm->_dust.empty()) {
        const engine::Vector3 at = object->transform().position() + engine::Vector3{0.f, 0.35f, 0.1f};
        // The puff takes its z rotation from the dialogue manager's own transform, not from the
        // character's.
        if (engine::GameObject* puff = engine::Instantiate(gm->_dust, at).Get())
            puff->transform().SetRotationZ(transform().rotationZ());
    }
    // Runs while the object is still active; switching it off is the final step.
    if (CubicleSleepTime* sleep = object->GetComponent<CubicleSleepTime>()) sleep->SaveActivity();
    object->SetActive(false);
}
