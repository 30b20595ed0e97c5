#pragma once
// The controller of the conversation page (the main scene's "Dialogue" object under the canvas;
// the UI controller holds it). A tap on a visitor, a tutorial script, the capsule machine or a
// scripted prop opens it; it chooses a conversation from friendship, last-talk state, conditions
// and time windows, reveals its lines, shows the answers, acts on the answer, changes friendship,
// records the talk and fires the conversation's end events. At most one conversation plays: every
// opening stops the routine that was playing.
// The page stays active until its animator's close transition ("IsOpen" false) deactivates it;
// world taps are blocked while it is active.

#include "platform/Component.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "story/Dialogue.h"

#include <string>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class Image;
class Text;
class TextReveal;
} // namespace engine

class DialogueManager : public engine::Behaviour {
  public:
    using Conversation = Dialogue::Conversation;
    using Line = Dialogue::DialogueLine;

    /// What the player answered to the conversation playing.
    enum class Answer {
        None,     ///< no answer buttons, or not answered yet
        Yes,      ///< a yes that was honoured
        No,       ///< the no button
        YesButNo, ///< a yes that could not be honoured (items, carrots, activity, failed video)
    };

    // ---- scene fields ----
    engine::Ref<engine::GameObject> _dialoguePage; ///< the page root, made active when a conversation opens
    engine::Ref<engine::Animator> _animator;       ///< bool "IsOpen"; its close transition deactivates the page
    engine::Ref<engine::Image> _characterIcon;     ///< the portrait
    engine::Ref<engine::Text> _name;               ///< the speaker's name
    engine::Ref<engine::TextReveal> _dialogueText; ///< the line, revealed character by character
    engine::Ref<engine::Image> _itemIcon;          ///< the item a conversation asks for or gives
    engine::Ref<engine::GameObject> _heartIcon;    ///< the friendship heart beside the name
    engine::Ref<engine::Image> _heartSourceImage;  ///< the heart's image
    std::vector<std::string> _heartSprites;        ///< 6 sprites, bands 0 to 5 (see HeartBand)
    engine::Ref<engine::GameObject> Yesbtn;
    engine::Ref<engine::GameObject> Nobtn;
    engine::Ref<engine::GameObject> Contbtn;
    engine::Ref<engine::GameObject> gachaSelectDialogue; ///< the capsule-kind choice box (the capsule machine shows it)

    // ---- run-time state ----
    engine::Ref<engine::GameObject> _characterInChat; ///< the object of the dialogue playing
    engine::Ref<Dialogue> currentDialogue;
    int currentConvoIndex = -1;     ///< position in currentDialogue's conversations; -1 for none or the best-friend one
    bool activitySeleceted = false; ///< a yes to an ActivityRequest was honoured; the activity starts at the end
    bool respondedYes = false;
    bool respondedYesButNo = false;
    bool respondedNo = false;
    bool nextLine = false; ///< the player asked for the next line
    bool endNext = false;  ///< the current line already had its first continue tap
    Answer answer = Answer::None;

    template <class V> void Reflect(V& v) {
        v.Field("_dialoguePage", _dialoguePage);
        v.Field("_animator", _animator);
        v.Field("_characterIcon", _characterIcon);
        v.Field("_name", _name);
        v.Field("_dialogueText", _dialogueText);
        v.Field("_itemIcon", _itemIcon);
        v.Field("_heartIcon", _heartIcon);
        v.Field("_heartSourceImage", _heartSourceImage);
        v.Field("_heartSprites", _heartSprites);
        v.Field("Yesbtn", Yesbtn);
        v.Field("Nobtn", Nobtn);
        v.Field("Contbtn", Contbtn);
        v.Field("gachaSelectDialogue", gachaSelectDialogue);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("RespondedYes", &DialogueManager::RespondedYes);
        m.Method("RespondedNo", &DialogueManager::RespondedNo);
        m.Method("DisplayNextSentence", &DialogueManager::DisplayNextSentence);
        m.Method("ForceClose", &DialogueManager::ForceClose);
        m.Method("Roll", &DialogueManager::Roll);
    }

    // ---- opening ----
    /// Opens the page on the conversation GetViableLine chooses. With nothing to choose the page
    /// closes again at once (as ForceClose) and an error names the object.
    virtual void InitiateConvo(Dialogue* d);
    /// Opens the page on conversation `i` without any check or choice of character; the heart
    /// stays hidden. An index outside the conversations is logged and opens nothing.
    void InitiateConvo(Dialogue* d, int i);
    /// The capsule-kind choice box: the current dialogue's last conversation (true) or its
    /// second-last (false), through Dialogue::InitiateConvo(int); nothing without a dialogue.
    void Roll(bool isChinaOnly);
    /// Closes at once: no end events, friendship change or talk record.
    void ForceClose();

    // ---- the choice ----
    /// The conversation to play, or null when nothing passes (see DialogueManager.cpp).
    const Conversation* GetViableLine(Dialogue* d);
    bool CheckFriendship(const Conversation& convo, const GameManager::Characters& ch) const;
    bool CheckLine(const Conversation& convo) const;
    /// The conversations with priorityConvo set, in authored order.
    std::vector<const Conversation*> GetPriorityConvos(const Dialogue& d) const;
    /// The first Stranger conversation, or null.
    const Conversation* GetStrangerLine(const Dialogue& d) const;
    const Conversation* GetBFFLine(const Dialogue& d) const;
    /// The first cache entry whose name equals charName.EN exactly; null for a non-friendable object.
    GameManager::Characters* GetCharacter(const Dialogue& d) const;
    /// The cache entry the last choice found; null for none.
    GameManager::Characters* currentCharacter() const;

    // ---- friendship ----
    /// The heart sprite band of a friendship level: 0 for 0, then 1..25, 26..50, 51..75, 76..99,
    /// 100 and above; -1 for a level below 0 (the sprite stays as it was).
    static int HeartBand(int level);
    void HeartSpawn();
    /// Nothing without a current character or at 100 and above; otherwise adds, keeps the result
    /// in 0..99 (above 98 gives 99) and clears the last-talk flag.
    void AddFriendShip(int amount);

    // ---- buttons ----
    void RespondedYes();
    void RespondedNo() { respondedNo = true; }
    /// The continue button: the tutorial funnel, then asks for the next line.
    void DisplayNextSentence();

    // ---- answers: whether the yes is honoured ----
    bool NextActivity(const Conversation& convo);
    bool TradeItem(const Conversation& convo);
    bool RemoveItem(const Conversation& convo);
    bool RemoveMoney(const Conversation& convo);

    // ---- the end ----
    void EndDialogue(const Conversation& convo);
    /// The dust puff over the object in the chat; stamps its sleep time and hides it.
    void Poof();

    /// A conversation is playing (opened and not yet ended or dropped).
    bool Playing() const { return playing_.IsRunning(); }
    /// The yes or no buttons are showing.
    bool OptionsAvailable() const { return optionsAvailable_; }
    /// The line being revealed, in full ("" between lines).
    const std::string& LineText() const { return lineText_; }

  private:
    void OpenPage(Dialogue& d);
    /// Locked: the side menu closes and its tab and the carrot button stop taking clicks, so no page
    /// opens over the conversation. Unlocked: both take clicks again; the menu stays closed.
    void LockMenu(bool locked);
    void SetButton(engine::Ref<engine::GameObject>& button, bool shown, const std::string& text = {});
    void RecordTalk();
    /// The line's text with its values, or its plain text with an error when they do not fit.
    std::string LineString(const Line& line);
    std::string ConvoName() const;
    engine::Routine PlayConvo(Conversation convo);
    engine::Routine RunLine(Line line);
    engine::Routine AwaitContinue();

    engine::RoutineHandle playing_;
    bool optionsAvailable_ = false;
    std::string characterName_; ///< the cache entry the last choice found ("" for none)
    std::string lineText_;
};
