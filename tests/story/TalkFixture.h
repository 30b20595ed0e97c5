#pragma once
// A small conversation world on the shared game set-up: a game manager made on an inactive object
// (its creation steps do not run), the UI controller, the advert front, the conversation page with
// its animator (the close transition deactivates the page), buttons and labels, the menu tab and
// the carrot button a conversation locks, and visitors built in code. Frames run through the
// engine, so the playing routine advances as in the game.

#include "core/GameManager.h"
#include "core/GameManagerCharacters.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/TextReveal.h"
#include "platform/UI.h"
#include "services/publisher/AdManagerChinese.h"
#include "story/Dialogue.h"
#include "story/DialogueManager.h"
#include "support/GameFixture.h"
#include "support/SdkAnswers.h"
#include "ui/UIController.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talktest {

using Convo = Dialogue::Conversation;
using ConvoType = Dialogue::Conversation::ConvoType;
using Requirement = Dialogue::Conversation::FriendshipRequirement;
using Line = Dialogue::DialogueLine;
using Answer = DialogueManager::Answer;
using Characters = GameManager::Characters;

/// A line showing `text` (the edition reads the Simplified Chinese string).
inline Line Say(const std::string& text) {
    Line line;
    line.text.EN = text;
    line.text.CNSimplified = text;
    return line;
}

/// A conversation of one intro line, with yes and no buttons when `answers` is set.
inline Convo Talk(const std::string& text, bool answers = false, ConvoType type = ConvoType::Casual) {
    Convo c;
    c.convoType = type;
    c.introText.push_back(Say(text));
    if (answers) {
        c.yes = Say("Yes");
        c.no = Say("No");
        c.yesResponse.push_back(Say("Thanks"));
        c.yesButNoResponse.push_back(Say("Oh well"));
        c.noResponse.push_back(Say("Fine"));
    }
    return c;
}

class TalkTest : public gametest::GameFixture {
  protected:
    TalkTest() : GameFixture({.clock = gametest::LocalTime(2026, 12, 27, 12), .content = gametest::Content::Own}) {}

    void SetUp() override {
        // Items 0 to 406 ("Item N"); written as text to keep the JSON library out.
        std::string items;
        for (int i = 0; i <= 406; ++i) {
            if (i > 0) items += ',';
            const std::string n = std::to_string(i);
            items += R"({"name":{"EN":"Item )" + n + R"("}})";
        }
        WriteContent("resources/Data/NibuItemData.json", R"({"type":"NibuItemData","fields":{"items":[)" + items + "]}}");
        Restore();
        SaveManager::save = GameManager::Save{};
        SaveManager::save.currentActivity = 1;

        engine::GameObject& manager = engine::GameObject::Create("GameManager");
        manager.SetActive(false);
        gm = manager.AddComponent<GameManager>();
        GameManager::instance.Claim(gm);
        GameManager::Activity idle;
        idle.activityName = "Idle";
        idle._activitiesTime = -1;
        gm->activities.assign(4, idle);

        engine::GameObject& canvas = engine::GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        canvas.AddComponent<engine::Canvas>();
        engine::GameObject& carrots = engine::GameObject::Create("Carrots", &canvas);
        carrots.AddComponent<engine::RectTransform>();
        carrotsLabel = carrots.AddComponent<engine::Text>();

        engine::GameObject& dialogue = engine::GameObject::Create("Dialogue", &canvas);
        dialogue.AddComponent<engine::RectTransform>();
        dm = dialogue.AddComponent<DialogueManager>();
        page = &Child(dialogue, "Page");
        page->SetActive(false);
        animator = page->AddComponent<engine::Animator>();
        ClosingAnimator(*animator, *page);
        dm->_dialoguePage = page;
        dm->_animator = animator;
        dm->_name = Child(*page, "Name").AddComponent<engine::Text>();
        engine::GameObject& text = Child(*page, "Text");
        text.AddComponent<engine::Text>();
        dm->_dialogueText = text.AddComponent<engine::TextReveal>();
        dm->_itemIcon = Child(*page, "Item").AddComponent<engine::Image>();
        dm->_characterIcon = Child(*page, "Portrait").AddComponent<engine::Image>();
        engine::GameObject& heart = Child(*page, "Heart");
        dm->_heartIcon = &heart;
        dm->_heartSourceImage = heart.AddComponent<engine::Image>();
        dm->_heartSprites = {"heart0", "heart1", "heart2", "heart3", "heart4", "heart5"};
        dm->Yesbtn = &Button(*page, "Yes");
        dm->Nobtn = &Button(*page, "No");
        dm->Contbtn = &Button(*page, "Continue");

        engine::GameObject& ui = engine::GameObject::Create("UI");
        this->ui = ui.AddComponent<UIController>();
        this->ui->dialogueManager = dm;
        this->ui->carrotsDisplay = carrotsLabel;
        engine::GameObject& tab = Button(canvas, "MenuTab");
        tab.SetActive(true);
        this->ui->menuTab = menuTab = tab.GetComponent<engine::Button>();
        engine::GameObject& coins = Button(canvas, "CoinsIcon");
        coins.SetActive(true);
        this->ui->coinsBtn = coinsBtn = coins.GetComponent<engine::Button>();

        engine::GameObject& services = engine::GameObject::Create("Services");
        gametest::UseAndroidSdk();
        ads = services.AddComponent<AdManagerChinese>();

        world = &engine::GameObject::Create("World");
    }

    /// The page's animator as the sample has it: "IsOpen" opens; false plays the closing clip,
    /// whose end deactivates the page (an opening during the clip goes back to open).
    static void ClosingAnimator(engine::Animator& animator, engine::GameObject& page) {
        using A = engine::Animator;
        animator.parameters = {{.name = "IsOpen", .type = A::ParameterType::Bool}};
        A::State closing{.name = "Closing", .length = 0.25f};
        A::ClipEvent end{.time = 0.25f};
        end.call.AddCall(&page, "Animator", "Deactivate");
        closing.events.push_back(end);
        animator.states = {{.name = "Closed"}, {.name = "Open", .length = 0.25f}, closing};
        animator.defaultState = "Closed";
        animator.transitions = {{.from = "", .to = "Open", .conditions = {{"IsOpen", A::ConditionMode::If}}},
                                {.from = "", .to = "Closing", .conditions = {{"IsOpen", A::ConditionMode::IfNot}}}};
    }

    static engine::GameObject& Child(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& go = engine::GameObject::Create(name, &parent);
        go.AddComponent<engine::RectTransform>();
        return go;
    }
    static engine::GameObject& Button(engine::GameObject& parent, const std::string& name) {
        engine::GameObject& go = Child(parent, name);
        go.AddComponent<engine::Image>();
        go.AddComponent<engine::Button>();
        Child(go, "Label").AddComponent<engine::Text>();
        go.SetActive(false);
        return go;
    }

    /// A visitor object named `object` whose dialogue speaks as `charName`.
    Dialogue& Visitor(const std::string& object, const std::string& charName, std::vector<Convo> convos) {
        engine::GameObject& go = engine::GameObject::Create(object, world);
        go.tag = "interactableObject";
        Dialogue* d = go.AddComponent<Dialogue>();
        d->charName.EN = charName;
        d->charName.CNSimplified = charName;
        d->charName.ID = "CHAR_" + charName;
        d->conversations = std::move(convos);
        return *d;
    }
    /// A friendship-cache entry; the last-talk flag set as right after an activity change.
    Characters& Friend(const std::string& name, int level, bool lastTalk = true) {
        Characters c;
        c.name = name;
        c.friendShiplevel = level;
        c._lastTalk = lastTalk;
        gm->_Characters.push_back(c);
        return gm->_Characters.back();
    }
    Characters* Cached(const std::string& name) {
        for (Characters& c : gm->_Characters)
            if (c.name == name) return &c;
        return nullptr;
    }

    static void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine::Engine::Tick(1.f / 60.f);
    }
    /// Frames until the current line is revealed in full (bounded).
    void FinishReveal() {
        for (int i = 0; i < 600 && dm->_dialogueText->IsPlaying(); ++i)
            Frames(1);
        Frames(1);
    }
    /// Reveals the line, then taps continue.
    void NextLine() {
        FinishReveal();
        dm->DisplayNextSentence();
        Frames(1);
    }
    /// Plays until the answers show (bounded).
    void UntilAnswers() {
        for (int i = 0; i < 600 && !dm->OptionsAvailable() && dm->Playing(); ++i) {
            if (!dm->_dialogueText->IsPlaying()) dm->DisplayNextSentence();
            Frames(1);
        }
    }
    /// Taps continue through every line until the conversation ends (bounded).
    void UntilEnd() {
        for (int i = 0; i < 2000 && dm->Playing(); ++i) {
            if (!dm->_dialogueText->IsPlaying()) dm->DisplayNextSentence();
            Frames(1);
        }
        Frames(30); // the closing clip
    }
    /// Opens the chosen conversation of `d`, answers (yes, no, or none when `reply` is None) and
    /// plays to the end.
    void Converse(Dialogue& d, Answer reply) {
        dm->InitiateConvo(&d);
        UntilAnswers();
        if (reply == Answer::Yes) dm->RespondedYes();
        if (reply == Answer::No) dm->RespondedNo();
        UntilEnd();
    }
    /// Error lines logged since `from` that contain `text`.
    static int Errors(unsigned long long from, const std::string& text) {
        int n = 0;
        for (const engine::LogEntry& e : engine::Log::EntriesSince(from))
            n += e.level == engine::LogLevel::Error && e.text.find(text) != std::string::npos;
        return n;
    }

    GameManager* gm = nullptr;
    UIController* ui = nullptr;
    DialogueManager* dm = nullptr;
    AdManagerChinese* ads = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* page = nullptr;
    engine::GameObject* world = nullptr;
    engine::Text* carrotsLabel = nullptr;
    engine::Button* menuTab = nullptr;  ///< the UI controller's menu tab
    engine::Button* coinsBtn = nullptr; ///< the UI controller's carrot button
};

} // namespace talktest
