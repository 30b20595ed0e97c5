/*
 * Shows the dialogue page as text and logs conversations, answers and friendship changes.
 * Everything about the dialogue comes from the manager held by the UI controller, and friendship
 * levels in the log come from the game manager; either may be absent. The section reads the state
 * of the moment, whereas the watch compares it with the state kept from its previous look. What
 * starts and ends between two looks therefore leaves no line of its own.
 */
#include "host/ScreenTalk.h"

#include "core/GameManager.h"
#include "core/GameManagerCharacters.h"
#include "host/SdkVerbs.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/TextReveal.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"
#include "story/DialogueManager.h"
#include "ui/UIController.h"

#include <map>
#include <sstream>

namespace host {

namespace {

// Gives null both without a controller and when the controller's reference is empty, so callers
// must test the result.
DialogueManager* Manager() {
    UIController* ui = UIController::instance;
    return ui ? ui->dialogueManager.Get() : nullptr;
}

// Tests the whole parent chain: a button whose own flag is on still counts as hidden under an
// inactive page.
bool Shown(const engine::Ref<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

std::string ButtonText(const engine::Ref<engine::GameObject>& button) {
    if (!button) return {};
    const engine::Text* label = button->GetComponentInChildren<engine::Text>(true);
    return label ? label->text : std::string();
}

const char* AnswerText(DialogueManager::Answer answer) {
    switch (answer) {
    case DialogueManager::Answer::None:
        return "none";
    case DialogueManager::Answer::Yes:
        return "yes";
    case DialogueManager::Answer::No:
        return "no";
    case DialogueManager::Answer::YesButNo:
        return "yes-but-no";
    }
    return "none";
}

// A negative index stands for the best-friend talk, which has no conversation number.
std::string ConvoText(int index) {
    return index >= 0 ? "conversation " + std::to_string(index) : std::string("best-friend");
}

// Holds the last look's dialogue state and friendship levels. A missing manager is treated as not
// playing, with index -1 and no options.
class TalkWatch {
  public:
    void operator()(std::vector<std::string>& lines) {
        DialogueManager* manager = Manager();
        const Dialogue* dialogue = manager ? manager->currentDialogue.Get() : nullptr;
        const bool playing = manager && manager->Playing();
        const std::string object = dialogue ? dialogue->gameObject().name() : std::string();
        // A talk line needs a playing dialogue and one difference: it was not playing before, the
        // object's name changed, or the conversation index did.
        if (playing && (!playing_ || object != object_ || manager->currentConvoIndex != index_))
            lines.push_back("talk " + object + " " + ConvoText(manager->currentConvoIndex));
        // Reports an answer when the options were up at the last look and are gone now. It uses
        // the remembered object name, since the dialogue may have changed with the answer, and so
        // must run before the fields below are overwritten. Options that vanish with no answer
        // give no line.
        if (manager && playing_ && options_ && !manager->OptionsAvailable() && manager->answer != DialogueManager::Answer::None)
            lines.push_back("answer " + object_ + " " + AnswerText(manager->answer));
        playing_ = playing;
        object_ = object;
        index_ = manager ? manager->currentConvoIndex : -1;
        options_ = manager && manager->OptionsAvailable();

        std::map<std::string, int> now;
        if (const GameManager* gm = GameManager::instance) {
            for (const GameManager::Characters& ch : gm->_Characters) {
                // A character seen for the first time is only recorded; a later move from 2 to 3
                // prints "friendship NAME 2 -> 3".
                const auto before = levels_.find(ch.name);
                if (before != levels_.end() && before->second != ch.friendShiplevel)
                    lines.push_back("friendship " + ch.name + " " + std::to_string(before->second) + " -> " +
                                    std::to_string(ch.friendShiplevel));
                now.emplace(ch.name, ch.friendShiplevel);
            }
        }
        // Without a game manager the new map is empty, so the old levels are dropped and the next
        // look with one starts a silent baseline.
        levels_ = std::move(now);
    }

  private:
    bool playing_ = false;
    bool options_ = false;
    std::string object_;
    int index_ = -1;
    std::map<std::string, int> levels_;
};

} // namespace

std::string TalkSection() {
    const DialogueManager* manager = Manager();
    if (!manager) return {};
    std::ostringstream s;
    if (!Shown(manager->_dialoguePage)) {
        s << "  page: closed\n";
        return s.str();
    }
    const Dialogue* dialogue = manager->currentDialogue.Get();
    // The page stays active through its closing clip; world taps stay blocked until it ends.
    const engine::Animator* animator = manager->_animator.Get();
    // A page without an animator has no closing clip to wait for and counts as open.
    const bool closing = animator && !animator->GetBool("IsOpen");
    s << "  page: " << (closing ? "closing (" : "open (")
      << (dialogue ? dialogue->gameObject().Path() : std::string("no dialogue")) << ")\n";
    s << "  speaker: " << (manager->_name ? manager->_name->text : std::string()) << "\n";
    if (Shown(manager->_heartIcon)) {
        // The character can be null while the heart is shown; the line then ends after the sprite
        // name.
        const GameManager::Characters* ch = manager->currentCharacter();
        s << "  heart: " << (manager->_heartSourceImage ? manager->_heartSourceImage->sprite : std::string());
        if (ch)
            s << " (friendship " << ch->friendShiplevel << ", band " << DialogueManager::HeartBand(ch->friendShiplevel) << ")";
        s << "\n";
    } else {
        s << "  heart: hidden\n";
    }
    const engine::Image* item = manager->_itemIcon.Get();
    s << "  item: " << (item && item->gameObject().activeInHierarchy() ? item->sprite : std::string("none")) << "\n";
    if (const engine::TextReveal* reveal = manager->_dialogueText.Get()) {
        s << "  text: " << reveal->RevealedText() << "\n";
        // The cast cuts the fraction off, so a progress of 0.756 prints as "75%". "done" depends
        // on playback having stopped, not on the percentage.
        s << "  reveal: "
          << (reveal->IsPlaying() ? std::to_string(static_cast<int>(reveal->Progress() * 100.f)) + "%" : std::string("done"))
          << "\n";
    }
    s << "  full: " << manager->LineText() << "\n";
    s << "  buttons:";
    bool any = false;
    // The comma keeps setting `any` under the same `if`, so "none" appears only when all three
    // tests fail.
    if (Shown(manager->Yesbtn)) s << " [yes: " << ButtonText(manager->Yesbtn) << "]", any = true;
    if (Shown(manager->Nobtn)) s << " [no: " << ButtonText(manager->Nobtn) << "]", any = true;
    if (Shown(manager->Contbtn)) s << " [continue]", any = true;
    s << (any ? "" : " none") << "\n";
    return s.str();
}

std::pair<std::string, EventSource> TalkEventSource() {
    // Hands out a factory rather than a watch, so each use begins with an empty TalkWatch and
    // carries nothing over from an earlier one.
    return {"talk", [] { return EventWatch(TalkWatch()); }};
}

bool AnswerSdk(const std::string& words, std::string& error) {
    return SendSdkAnswer(words, error);
}

} // namespace host
