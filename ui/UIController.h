#pragma once
// The HUD and page singleton of the main scene. It must wake before the game manager, whose load
// writes through it.
// Stand-in: the HUD references, the lock flags, a count of open pages that block world taps, the
// debug text, and the per-frame walk of the current location's pages; no pages or popups of its
// own, no side menu.

#include "core/GameManager.h"
#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/UI.h"

#include <string>
#include <vector>

class DialogueManager;
class UIWorldItem;

class UIController : public engine::Behaviour {
  public:
    /// A world item of the main scene refreshed only while the camera stands at its sub-location.
    struct BaseSceneUI {
        static constexpr engine::RecordInfo kRecord{"UIController+BaseSceneUI"};
        engine::Ref<UIWorldItem> worldItem;
        GameManager::SubLocation location = GameManager::SubLocation::None;

        template <class V> void Reflect(V& v) {
            v.Field("worldItem", worldItem);
            v.Field("location", location);
        }
    };

    static engine::InstanceSlot<UIController> instance; ///< the last controller to wake
    /// Set when the game itself leaves for a URL: the next resume keeps the pages open.
    static bool dontClosePopups;

    engine::Ref<engine::Text> carrotsDisplay; ///< the HUD carrot counter
    engine::Ref<engine::Text> _currency2;     ///< the second carrot label (shop header)
    engine::Ref<DialogueManager> dialogueManager;
    engine::Ref<engine::Canvas> uiCanvas; ///< the UI canvas (scaler, camera, size)
    std::vector<BaseSceneUI> baseSceneUI;
    bool menuLocked = false;  ///< the side menu cannot open (tutorial)
    bool coinsLocked = false; ///< the carrot counter cannot open (tutorial)
    bool coinsOpened = false; ///< the carrot counter is shown
    int openPages = 0;        ///< pages and popups open that block world taps

    std::string debugText; ///< what AddDebugText gathered

    std::vector<engine::Template> genericIcons; ///< one world-icon template per icon type
    engine::Ref<engine::Canvas> worldUI;        ///< parent of every pooled world icon

    template <class V> void Reflect(V& v) {
        v.Field("carrotsDisplay", carrotsDisplay);
        v.Field("_currency2", _currency2);
        v.Field("dialogueManager", dialogueManager);
        v.Field("uiCanvas", uiCanvas);
        v.Field("baseSceneUI", baseSceneUI);
        v.Field("menuLocked", menuLocked);
        v.Field("coinsLocked", coinsLocked);
        v.Field("coinsOpened", coinsOpened);
        v.Field("openPages", openPages);
        v.Field("genericIcons", genericIcons);
        v.Field("worldUI", worldUI);
    }

    /// Appends a line to the settings page's debug text.
    void AddDebugText(const std::string& text);
    /// A page or popup is open that blocks taps on the world, the current location's pages included.
    bool UIActive() const;
    /// Every page's per-frame step, then the current location registry's; the game manager drives it.
    virtual void UIUpdate();
    /// Every page's after-frame step, then the current location's pages'.
    virtual void LateUIUpdate();
    /// Closes the pages (at once when instant; on a resume only those marked to close on focus).
    virtual void TurnOffPages(bool instant, bool onFocus);

    void Awake() override;
    void LateUpdate() override { LateUIUpdate(); }
    void OnDestroy() override;
};
