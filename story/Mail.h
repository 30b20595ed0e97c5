#pragma once
// The letter panel (object "Mail" under the canvas): while the protagonist is away from home the
// crop's reward arrives as the item "Mail", one per unread letter. Opening the panel picks a
// random letter whose flags and conditions hold and shows its picture, text and author;
// collecting removes one "Mail" item and pays the letter's carrots (doubled after a finished
// rewarded video) and restarts the crop's growth. A collection with no "Mail" item held pays
// nothing. Every operation is bound to controls in the scene.

#include "core/CustomDialogueCondition.h"
#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "story/StringT.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
} // namespace engine

class Mail : public engine::Behaviour {
  public:
    /// The slug key of the item that stands for an unread letter.
    static constexpr std::string_view kMailItem = "mail";
    /// Alpha moves towards its target by this share of the gap per second.
    static constexpr float kFadeRate = 3.f;

    /// One letter of the pool.
    struct LetterData {
        static constexpr engine::RecordInfo kRecord{"Mail+LetterData"};
        std::vector<CustomDialogueCondition> conditons; ///< all must pass, tested without a dialogue
        std::vector<std::string> restrictedSleepTime;   ///< any of these named flags rules it out
        std::vector<std::string> requiredSleepTime;     ///< all of these named flags must exist
        std::string attachedSprite;                     ///< picture resource path
        StringT letterBody;
        StringT letterAuthor;
        int carrots = 0;
        engine::Event onRead; ///< fired when the letter is shown

        template <class V> void Reflect(V& v) {
            v.Field("conditons", conditons);
            v.Field("restrictedSleepTime", restrictedSleepTime);
            v.Field("requiredSleepTime", requiredSleepTime);
            v.Field("attachedSprite", attachedSprite);
            v.Field("letterBody", letterBody);
            v.Field("letterAuthor", letterAuthor);
            v.Field("carrots", carrots);
            v.Field("onRead", onRead);
        }

        /// No restricted flag exists, every required one does, and every condition passes.
        bool Viable() const;
    };

    // ---- scene fields ----
    std::vector<LetterData> letters; ///< the pool; shuffled in place at every opening
    engine::Ref<engine::Animator> mailAnim;
    engine::Ref<engine::Image> attachedImage;
    engine::Ref<engine::Text> letterText;
    engine::Ref<engine::Text> letterAuthor;
    int carrotsReward = 0; ///< the carrots of the letter on show
    engine::Ref<engine::CanvasGroup> group;
    bool visible = false;

    template <class V> void Reflect(V& v) {
        v.Field("letters", letters);
        v.Field("mailAnim", mailAnim);
        v.Field("attachedImage", attachedImage);
        v.Field("letterText", letterText);
        v.Field("letterAuthor", letterAuthor);
        v.Field("carrotsReward", carrotsReward);
        v.Field("group", group);
        v.Field("visible", visible);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Open", &Mail::Open);
        m.Method("GetCorrat", &Mail::GetCorrat);
        m.Method("ShowVideo", &Mail::ShowVideo);
        m.Method("Close", &Mail::Close);
        m.Method("CollectMail", &Mail::CollectMail);
    }

    /// Shows a viable letter and opens the panel; with none, logs and stays closed.
    void Open();
    /// Collects the letter on show: removes one "Mail" item and, when one was removed and the
    /// letter pays, spawns carrotsReward x num (0 counts as 1) and restarts the crop.
    void GetCorrat(int num);
    /// A rewarded video; a finished one collects doubled. Any answer closes the panel, also while
    /// a letter is still held (a skipped video pays nothing and must not trap the player).
    void ShowVideo();
    /// Closes the panel; refused (logged) while a "Mail" item is held.
    void Close();
    /// Bound to the panel's letter picture; does nothing.
    void CollectMail() {}

    /// Shuffles the pool and returns the first viable letter; null when none is.
    const LetterData* GetViableLetter();
    /// Shows a letter: picture, body, "- " + author, its reward; fires onRead.
    void LoadLetterData(const LetterData& d);
    /// A "Mail" item is held.
    static bool LetterHeld();

    void Update() override;

  private:
    /// Hides the panel and stops it taking input.
    void HidePanel();
};
