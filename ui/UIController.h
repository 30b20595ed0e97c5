#pragma once
// The HUD and page singleton of the main scene (object "UIController"). It owns the side menu, the
// carrot counter, the global pages and popups with the back key, the loading popup, the localised
// UI strings read by index, and the world items bound to sub-locations. It must wake before the
// game manager, whose load writes debug text and carrot labels through it. The game manager
// calls UIUpdate once a frame after the camera; the after-frame step runs every page's
// LateUIUpdate. It holds the world-icon templates: genericIcons for the markers, whose per-type
// pools are theirs (ui/UIIndicator.h), and the travel-arrow templates of its own arrow list
// (GetTravelIcon) and of the editor conversion (SetUpTravelIndicators).

#include "core/GameManager.h"
#include "platform/AnimationCurve.h"
#include "platform/Component.h"
#include "platform/InstanceSlot.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "story/StringT.h"

#include <string>
#include <vector>

class CashShopUIPage;
class DiaryPage;
class DialogueManager;
class ExitPopup;
class GachaponManager;
class GameOverUI;
class HelpPage;
class InfoPopup;
class ItemsMenu;
class LoadingPopup;
class OptionsUIPage;
class PhotoPage;
class ShopPopup;
class TravelIcon;
class UIIcon;
class UIPage;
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

    /// A localised HUD string and the labels it is written into.
    struct UIString {
        static constexpr engine::RecordInfo kRecord{"UIController+UIString"};
        std::string name;
        StringT text;
        std::vector<engine::Ref<engine::Text>> textBoxes;
        int useFontSwitch = 0; ///< 1..3: one of the current language's three fonts; 0 keeps the font

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("text", text);
            v.Field("textBoxes", textBoxes);
            v.Field("useFontSwitch", useFontSwitch);
        }
    };

    static engine::InstanceSlot<UIController> instance; ///< the last controller to wake
    /// Set when the game itself leaves for a URL: the next resume keeps the pages open.
    static bool dontClosePopups;

    // ---- scene fields, in the editor's order ----
    engine::Ref<engine::Text> carrotsDisplay; ///< carrot amount beside the counter
    engine::Ref<engine::Text> _currency2;     ///< second carrot label, written with carrotsDisplay
    engine::Ref<HelpPage> helpPage;
    engine::Ref<engine::Image> _screen; ///< scene reference; nothing reads it
    float _menuCountDown = 0.f;         ///< only ever reset to 0
    engine::Ref<engine::CanvasGroup> hudGroup;
    engine::Ref<engine::GameObject> NewFishCaught; ///< the new-fish banner (its animator has the bool "Done")
    engine::Ref<engine::Image> _rarityIcon;
    std::vector<std::string> rarity; ///< sprite paths
    engine::Ref<engine::Image> fishIcon;
    engine::Ref<engine::Text> fishName;
    bool blackOut = false;      ///< scene value; nothing reads it
    bool delayBlackOut = false; ///< scene value; nothing reads it
    float UIOffsetY = 0.f;      ///< extra top offset of the menu and the counter
    bool coinsLocked = false;   ///< the counter stays where its progress puts it (new game)
    bool menuLocked = false;    ///< the menu is collapsed to height 0 (new game)
    bool menuOpened = false;
    engine::Ref<engine::Image> menuBacking;      ///< the menu panel
    engine::Ref<engine::Image> menuNotification; ///< the menu's notification dot
    engine::Ref<engine::VerticalLayoutGroup> menuGroup;
    engine::Ref<engine::Button> menuTab;
    float menuProgress = 0.f; ///< 0 closed .. 1 open
    engine::AnimationCurve bounceCurve;
    engine::AnimationCurve xBounceCurve;
    engine::AnimationCurve yBounceCurve;
    bool coinsOpened = false;
    float coinsProgress = 0.f; ///< 0 hidden .. 1 counter out .. 2 amount slid in
    engine::Ref<engine::RectTransform> coinsTransform;
    engine::Ref<engine::Image> coinsIcon;
    engine::Ref<engine::Text> coinsText;
    float coinsBounce = 1.f; ///< 0..1 while the carrot icon bounces
    engine::Ref<engine::Button> coinsBtn;
    engine::Ref<engine::Button> optionsBtn;
    engine::Ref<engine::Text> optionsText;
    engine::Ref<engine::Button> diaryBtn;
    engine::Ref<engine::Text> diaryText;
    engine::Ref<engine::Button> itemsBtn;
    engine::Ref<engine::Text> itemsText;
    float itemsBounce = 1.f;
    engine::Ref<ItemsMenu> itemsMenu; ///< the bag quick menu
    engine::Ref<engine::Button> gachaBtn;
    engine::Ref<engine::Text> gachaText;
    float gachaBounce = 1.f;
    engine::Ref<engine::Button> mailBtn;
    std::vector<engine::Ref<UIPage>> pages;         ///< the global pages; the order decides what the back key closes
    engine::Ref<engine::Canvas> uiCanvas;           ///< the UI canvas (scaler, camera, size)
    engine::Ref<engine::GameObject> jumpToActivity; ///< scene reference; nothing reads it
    engine::Ref<engine::Button> backButton;
    engine::Ref<ShopPopup> itemPopup; ///< the shared item popup
    engine::Ref<GachaponManager> gachaManager;
    engine::Ref<DialogueManager> dialogueManager;
    engine::Ref<DiaryPage> diaryManager;
    engine::Ref<CashShopUIPage> cashShopManager;
    engine::Ref<InfoPopup> info;
    engine::Ref<ExitPopup> exitPopup;
    engine::Ref<LoadingPopup> loadingPopup;
    engine::Ref<OptionsUIPage> settingsPage;
    engine::Ref<GameOverUI> gameOverUI;
    std::vector<BaseSceneUI> baseSceneUI;       ///< refreshed every tick, placed when a location loads
    engine::Template genericTravelIcon;         ///< the arrow GetTravelIcon clones
    engine::Template genericTravelIndicator;    ///< the marker SetUpTravelIndicators clones
    std::vector<engine::Template> genericIcons; ///< one world-icon template per icon type
    engine::Ref<engine::Canvas> worldUI;        ///< parent of the pooled world icons
    std::vector<UIString> uiStrings;            ///< localised HUD strings, also read by index
    engine::Ref<engine::GameObject> newGamePackage;
    engine::Ref<PhotoPage> photoManager;
    engine::Ref<engine::GameObject> networkTipGo; ///< scene reference; nothing reads it

    template <class V> void Reflect(V& v) {
        v.Field("carrotsDisplay", carrotsDisplay);
        v.Field("_currency2", _currency2);
        v.Field("helpPage", helpPage);
        v.Field("_screen", _screen);
        v.Field("_menuCountDown", _menuCountDown);
        v.Field("hudGroup", hudGroup);
        v.Field("NewFishCaught", NewFishCaught);
        v.Field("_rarityIcon", _rarityIcon);
        v.Field("rarity", rarity);
        v.Field("fishIcon", fishIcon);
        v.Field("fishName", fishName);
        v.Field("blackOut", blackOut);
        v.Field("delayBlackOut", delayBlackOut);
        v.Field("UIOffsetY", UIOffsetY);
        v.Field("coinsLocked", coinsLocked);
        v.Field("menuLocked", menuLocked);
        v.Field("menuOpened", menuOpened);
        v.Field("menuBacking", menuBacking);
        v.Field("menuNotification", menuNotification);
        v.Field("menuGroup", menuGroup);
        v.Field("menuTab", menuTab);
        v.Field("menuProgress", menuProgress);
        v.Field("bounceCurve", bounceCurve);
        v.Field("xBounceCurve", xBounceCurve);
        v.Field("yBounceCurve", yBounceCurve);
        v.Field("coinsOpened", coinsOpened);
        v.Field("coinsProgress", coinsProgress);
        v.Field("coinsTransform", coinsTransform);
        v.Field("coinsIcon", coinsIcon);
        v.Field("coinsText", coinsText);
        v.Field("coinsBounce", coinsBounce);
        v.Field("coinsBtn", coinsBtn);
        v.Field("optionsBtn", optionsBtn);
        v.Field("optionsText", optionsText);
        v.Field("diaryBtn", diaryBtn);
        v.Field("diaryText", diaryText);
        v.Field("itemsBtn", itemsBtn);
        v.Field("itemsText", itemsText);
        v.Field("itemsBounce", itemsBounce);
        v.Field("itemsMenu", itemsMenu);
        v.Field("gachaBtn", gachaBtn);
        v.Field("gachaText", gachaText);
        v.Field("gachaBounce", gachaBounce);
        v.Field("mailBtn", mailBtn);
        v.Field("pages", pages);
        v.Field("uiCanvas", uiCanvas);
        v.Field("jumpToActivity", jumpToActivity);
        v.Field("backButton", backButton);
        v.Field("itemPopup", itemPopup);
        v.Field("gachaManager", gachaManager);
        v.Field("dialogueManager", dialogueManager);
        v.Field("diaryManager", diaryManager);
        v.Field("cashShopManager", cashShopManager);
        v.Field("info", info);
        v.Field("exitPopup", exitPopup);
        v.Field("loadingPopup", loadingPopup);
        v.Field("settingsPage", settingsPage);
        v.Field("gameOverUI", gameOverUI);
        v.Field("baseSceneUI", baseSceneUI);
        v.Field("genericTravelIcon", genericTravelIcon);
        v.Field("genericTravelIndicator", genericTravelIndicator);
        v.Field("genericIcons", genericIcons);
        v.Field("worldUI", worldUI);
        v.Field("uiStrings", uiStrings);
        v.Field("newGamePackage", newGamePackage);
        v.Field("photoManager", photoManager);
        v.Field("networkTipGo", networkTipGo);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("Back", &UIController::Back);
        m.Method("CloseAll", &UIController::CloseAll);
        m.Method("TurnOffPagesInstant", &UIController::TurnOffPagesInstant);
        m.Method("NotifsActive", &UIController::NotifsActive);
        m.Method("LoadScene", &UIController::LoadScene);
        m.Method("StartLoad", &UIController::StartLoad);
        m.Method("EditLoadText", &UIController::EditLoadText);
        m.Method("EndLoad", &UIController::EndLoad);
        m.Method("AddDebugText", &UIController::AddDebugText);
        m.Method("autoSetNewGamePackageVisible", &UIController::autoSetNewGamePackageVisible);
        m.Method("DisableMenuButtons", &UIController::DisableMenuButtons);
        m.Method("EnableMenuButtons", &UIController::EnableMenuButtons);
        m.Method("ToggleMenu", &UIController::ToggleMenu);
        m.Method("OpenMenu", &UIController::OpenMenu);
        m.Method("Display", &UIController::Display);
        m.Method("CoinBounce", &UIController::CoinBounce);
        m.Method("BounceItems", &UIController::BounceItems);
        m.Method("BounceGacha", &UIController::BounceGacha);
        m.Method("InitUIStringName", &UIController::InitUIStringName);
        m.Method("SetUpTravelIndicators", &UIController::SetUpTravelIndicators);
    }

    // ---- pages ----
    /// The per-frame HUD step (pointer, bound world items, menu, counter, back key, banner, every
    /// page's UIUpdate, the current location registry's UI update).
    virtual void UIUpdate();
    /// Every page's after-frame step, then the current location's pages'.
    virtual void LateUIUpdate();
    /// Closes the pages: at once when `instant` (on a resume only those marked to close on focus),
    /// else through CloseAll, advancing the tutorial funnel at the call.
    virtual void TurnOffPages(bool instant, bool onFocus);
    void TurnOffPagesInstant() { TurnOffPages(true, false); }
    /// TurnOffPages(false, false).
    void Back() { TurnOffPages(false, false); }
    /// Fade to black, close every page at once, fade in.
    void CloseAll();
    /// A page or popup is open that blocks world input.
    bool UIActive() const;
    /// A global page is visible, or a scene page of the current location (subscenes included).
    bool PagesActive() const;
    /// Shows the menu's dot when a global page has news or the mail button is shown.
    void NotifsActive();
    /// Every visible page object of the loaded scenes.
    std::vector<UIPage*> GetOpenPages() const;
    /// Fade to black, then load the scene on its own.
    void LoadScene(const std::string& sceneName);

    // ---- loading popup and debug text ----
    void StartLoad();
    void EditLoadText(const std::string& text);
    void EndLoad();
    /// Appends the text and a line feed to the settings page's debug field.
    void AddDebugText(const std::string& text);

    // ---- HUD ----
    /// Shows the new-game package offer exactly while the save has not used it.
    void autoSetNewGamePackageVisible();
    void DisableMenuButtons() { SetMenuButtonsInteractable(false); }
    void EnableMenuButtons() { SetMenuButtonsInteractable(true); }
    /// Closes the menu when `close`, else toggles it.
    void ToggleMenu(bool close) { menuOpened = close ? false : !menuOpened; }
    void OpenMenu() {
        menuLocked = false;
        menuOpened = true;
    }
    void Display() { coinsOpened = true; }
    void CoinBounce() { coinsBounce = 0.f; }
    void BounceItems() { itemsBounce = 0.f; }
    void BounceGacha() { gachaBounce = 0.f; }
    /// The squash-and-stretch scale at a bounce time.
    engine::Vector3 BounceScale(float bounceTime, bool yBounce) const;
    /// The menu panel's target height for the active buttons.
    float MenuTargetHeight() const;

    // ---- canvas geometry ----
    float GetUIWidth() const;
    float GetUIHeight() const;
    float UIScale() const;
    engine::Vector2 UIMousePosition() const;
    engine::Vector3 WorldToUISpace(engine::Vector3 worldPos) const;
    std::vector<engine::UIRaycastHit> GetHoveredUIItems() const;
    /// Editor tool: names each uiStrings entry after its text's id.
    void InitUIStringName();

    // ---- world icons ----
    /// The first free arrow of the controller's own list, else a new clone of genericTravelIcon
    /// under worldUI added to it. Null, with an error naming the controller, without a template.
    TravelIcon* GetTravelIcon();
    /// Editor conversion: every placed travel arrow (not a pooled copy of a template) snaps, and a
    /// copy of genericTravelIndicator is made at its world point with its name, symbol,
    /// destinations, snap edge and sub-location.
    void SetUpTravelIndicators();
    /// Puts every base-scene item of the camera's sub-location over its world point; run when a
    /// location scene has loaded.
    void PlaceBaseSceneUI();

    /// The scaler's width-or-height match for a screen: 0 (width) below an aspect of 0.55, else 1.
    static float CanvasMatchFor(int screenWidth, int screenHeight);

    void Awake() override;
    void Start() override;
    void LateUpdate() override { LateUIUpdate(); }
    void OnDestroy() override;

  private:
    void MenuLogic(float dt);
    void ApplyMenuLayout();
    void CounterLogic(float dt);
    void BackKey();
    void SetMenuButtonsInteractable(bool interactable);
    void SetRedEnvelopesShown(bool shown);
    /// The base-scene items bound to the camera's current sub-location.
    std::vector<engine::Ref<UIWorldItem>> BaseSceneUIHere() const;

    std::vector<engine::Ref<UIIcon>> travelIcons_; ///< GetTravelIcon's arrows, in creation order; never shrinks
    bool saveFound_ = false;                       ///< a save existed when the controller woke, before the game manager loaded it
};
