/*
 * Runs the interface each frame and decides what counts as open. UIUpdate steps the world items,
 * the menu and coin counter, the back key, the pages and the current location, in order;
 * LateUIUpdate gives pages a second pass. Menu and counter are timers advanced by delta time and
 * mapped through curves to sizes and positions. The pages close together through TurnOffPages,
 * either at once or by way of CloseAll, which calls the instant form at black. Others convert
 * between screen, world and canvas, supply travel arrows and turn placed arrows into markers.
 */
#include "ui/UIController.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "economy/CashShopUIPage.h"
#include "economy/GachaponManager.h"
#include "economy/GachaponRoll.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/SceneManager.h"
#include "platform/Statics.h"
#include "platform/Time.h"
#include "story/DialogueManager.h"
#include "story/DiaryPage.h"
#include "story/PhotoPage.h"
#include "ui/Blackout.h"
#include "ui/CameraManager.h"
#include "ui/DailyPopUp.h"
#include "ui/ExitPopup.h"
#include "ui/HelpPage.h"
#include "ui/InfoPopup.h"
#include "ui/ItemsMenu.h"
#include "ui/OptionsUIPage.h"
#include "ui/Pages.h"
#include "ui/ShopPopup.h"
#include "ui/TravelIcon.h"
#include "ui/TravelIndicator.h"
#include "ui/UIIcon.h"
#include "ui/UIIndicator.h"
#include "ui/UIPage.h"
#include "ui/UIWorldItem.h"
#include "world/SceneData.h"

#include <algorithm>
#include <cmath>

engine::InstanceSlot<UIController> UIController::instance{"UIController"};
bool UIController::dontClosePopups = false;

NIBU_COMPONENT(UIController);
[[maybe_unused]] static const int kUIControllerStatics =
    engine::Statics::Register([] { UIController::dontClosePopups = false; }, "UIController::dontClosePopups");

namespace {

// Menu geometry, canvas units.
constexpr float kMenuButtonStep = 176.f;
constexpr float kMenuBase = 180.f;
constexpr float kMenuClosedHeight = 160.f;
constexpr float kMenuClosedSpacing = -160.f;
constexpr float kMenuOpenSpacing = 16.f;
// Counter positions: hidden above the screen, and out.
constexpr float kCoinsX = -8.f;
constexpr float kCoinsHiddenY = 142.f;
constexpr float kCoinsOutY = -15.f;
constexpr float kAmountHiddenX = 300.f;
constexpr double kMatchWidthBelowAspect = 0.55;

engine::RectTransform* RectOf(const engine::Component* component) {
    return component ? dynamic_cast<engine::RectTransform*>(&component->transform()) : nullptr;
}

void ScaleBy(const engine::Component* component, engine::Vector3 scale) {
    if (component) component->transform().SetLocalScale(scale);
}

// A t outside 0 to 1 goes past the ends, so a curve that overshoots carries the item beyond its
// target and back.
engine::Vector2 LerpUnclamped(engine::Vector2 a, engine::Vector2 b, float t) {
    return {engine::Mathf::LerpUnclamped(a.x, b.x, t), engine::Mathf::LerpUnclamped(a.y, b.y, t)};
}

bool Visible(const engine::Ref<UIPage>& page) {
    const UIPage* p = page.Get();
    return p && p->IsVisible();
}

bool ActiveInHierarchy(const engine::GameObject* object) {
    return object && object->activeInHierarchy();
}

} // namespace

// ---- creation ----

float UIController::CanvasMatchFor(int screenWidth, int screenHeight) {
    // 1080 x 2400 is 0.45, so the canvas scales by width (0); 1080 x 1920 is 0.5625 and scales by
    // height (1).
    if (screenHeight <= 0) return 1.f;
    const double aspect = static_cast<double>(screenWidth) / static_cast<double>(screenHeight);
    return aspect < kMatchWidthBelowAspect ? 0.f : 1.f;
}

void UIController::Awake() {
    instance.Claim(this);
    // The game manager wakes after this and loads the save then; whether one exists decides the
    // new-game package button before the first frame.
    saveFound_ = SaveManager::SaveExists();
    if (engine::Canvas* canvas = uiCanvas.Get()) {
        if (auto* scaler = canvas->GetComponent<engine::CanvasScaler>())
            scaler->matchWidthOrHeight = CanvasMatchFor(engine::Device::ScreenWidth(), engine::Device::ScreenHeight());
    }
}

void UIController::Start() {
    TurnOffPages(true, false);
    // A new game keeps the button as the scene has it.
    if (saveFound_) autoSetNewGamePackageVisible();
}

void UIController::OnDestroy() {
    instance.Release(this);
}

// ---- the frame ----

void UIController::UIUpdate() {
    const float dt = engine::Time::deltaTime();
    const bool pressed = engine::Input::GetMouseButtonDown(0);
    // Set before MenuLogic and CounterLogic read it, so a press anywhere starts the counter moving
    // in the same frame.
    if (pressed) coinsOpened = true;

    // Only the visibility step: the items are placed once, when their location loads.
    for (const engine::Ref<UIWorldItem>& entry : BaseSceneUIHere())
        if (UIWorldItem* item = entry.Get()) item->UpdateTransform();

    MenuLogic(dt);
    CounterLogic(dt);
    if (engine::Input::GetKeyDown(engine::Key::Back)) BackKey();

    if (pressed && ActiveInHierarchy(NewFishCaught.Get())) {
        if (auto* animator = NewFishCaught->GetComponent<engine::Animator>()) animator->SetBool("Done", true);
    }

    // Visible or not: each page guards its own work.
    const std::vector<engine::Ref<UIPage>> all = pages;
    // Works on a copy, so a page that changes the list during its update does not break the loop.
    // A page destroyed meanwhile gives null and is skipped.
    for (const engine::Ref<UIPage>& page : all)
        if (UIPage* p = page.Get()) p->UIUpdate();
    // The loading popup counts its close down here when scene data lists it with no other pages.
    if (LoadingPopup* popup = loadingPopup.Get();
        popup && std::none_of(all.begin(), all.end(), [popup](const engine::Ref<UIPage>& p) { return p.Get() == popup; }))
        popup->UIUpdate();

    if (SceneData* location = SceneData::currentScene.Get()) location->UpdateUI();
}

void UIController::LateUIUpdate() {
    const std::vector<engine::Ref<UIPage>> all = pages;
    for (const engine::Ref<UIPage>& page : all)
        if (UIPage* p = page.Get()) p->LateUIUpdate();
    if (SceneData* location = SceneData::currentScene.Get()) {
        const std::vector<engine::Ref<UIPage>> extra = location->extraPages;
        for (const engine::Ref<UIPage>& page : extra)
            if (UIPage* p = page.Get()) p->LateUIUpdate();
    }
}

// ---- menu and counter ----

float UIController::MenuTargetHeight() const {
    // With five active buttons and no offset this gives 5 x 176 + 180 = 1060. Inactive buttons do
    // not count, so hiding one shortens the open menu.
    const engine::VerticalLayoutGroup* group = menuGroup.Get();
    const int n = group ? group->ActiveChildCount() : 0;
    return UIOffsetY + static_cast<float>(n) * kMenuButtonStep + kMenuBase;
}

void UIController::SetRedEnvelopesShown(bool shown) {
    const engine::Image* panel = menuBacking.Get();
    if (!panel) return;
    if (engine::Transform* child = panel->transform().Find("BtnRedEnvelopes")) child->gameObject().SetActive(shown);
}

// One curve value drives height, spacing and padding so they move together: at 0.5, with a target
// of 1060 and no offset, the height is 610, the spacing -72 and the top padding 90. The padding
// uses the clamped Lerp, so unlike the other two it does not follow an overshoot.
void UIController::ApplyMenuLayout() {
    const float c = bounceCurve.Evaluate(menuProgress);
    if (engine::RectTransform* panel = RectOf(menuBacking.Get()))
        panel->sizeDelta.y = engine::Mathf::LerpUnclamped(kMenuClosedHeight, MenuTargetHeight(), c);
    if (engine::VerticalLayoutGroup* group = menuGroup.Get()) {
        group->spacing = engine::Mathf::LerpUnclamped(kMenuClosedSpacing, kMenuOpenSpacing, c);
        group->padding.top = static_cast<int>(std::floor(engine::Mathf::Lerp(0.f, UIOffsetY + kMenuBase, c)));
    }
}

void UIController::MenuLogic(float dt) {
    // The lock flattens the panel without touching menuProgress, so after unlocking the menu goes
    // on from where it was. Returning here also holds the button bounces and, with the menu open,
    // the extra counter step.
    if (menuLocked) {
        if (engine::RectTransform* panel = RectOf(menuBacking.Get())) panel->sizeDelta.y = 0.f;
        SetRedEnvelopesShown(false);
        if (engine::VerticalLayoutGroup* group = menuGroup.Get()) {
            group->spacing = kMenuClosedSpacing;
            group->padding.top = 0;
        }
        return;
    }

    if (menuOpened) {
        // Progress gains 2 a second, so opening takes half a second. The last step can pass 1 and
        // is set back on the next frame.
        if (menuProgress < 1.f)
            menuProgress += 2.f * dt;
        else
            menuProgress = 1.f;
        ApplyMenuLayout();
        ScaleBy(menuGroup.Get(), BounceScale(menuProgress, true));
        SetRedEnvelopesShown(true);
        coinsOpened = true;
        // The open menu brings the counter out at twice the pace.
        CounterLogic(dt);
    } else {
        // The bag's flag is cleared on each unlocked frame with the menu closed, so setting it
        // alone does not keep the bag open.
        if (ItemsMenu* bag = itemsMenu.Get()) bag->itemsOpened = false;
        if (menuProgress > 0.f)
            menuProgress -= 2.f * dt;
        else
            menuProgress = 0.f;
        ApplyMenuLayout();
        SetRedEnvelopesShown(true);
    }

    // Restarting a bounce means setting its timer to 0; at 4 a second it lasts a quarter of a
    // second. From 1 upward the scale is left alone.
    if (itemsBounce < 1.f) {
        itemsBounce += 4.f * dt;
        ScaleBy(itemsBtn.Get(), BounceScale(itemsBounce, false));
    }
    if (gachaBounce < 1.f) {
        gachaBounce += 4.f * dt;
        ScaleBy(gachaBtn.Get(), BounceScale(gachaBounce, false));
    }
}

// coinsProgress runs from 0 to 2 in two stages: up to 1 the whole counter slides in, and from 1 to
// 2 the carrot amount follows. At 2 a second the full way takes one second, or half that with the
// menu open, since MenuLogic calls this once more per frame.
void UIController::CounterLogic(float dt) {
    const engine::Vector2 hidden{kCoinsX, kCoinsHiddenY};
    const engine::Vector2 out{kCoinsX, kCoinsOutY - UIOffsetY};
    engine::RectTransform* counter = coinsTransform.Get();
    if (coinsLocked) {
        // The lock holds the progress but still places the counter, so a changed UIOffsetY takes
        // effect.
        if (counter) counter->anchoredPosition = LerpUnclamped(hidden, out, bounceCurve.Evaluate(coinsProgress));
        return;
    }

    if (coinsOpened) {
        if (coinsProgress < 2.f) coinsProgress += 2.f * dt;
    } else if (coinsProgress > 2.f) {
        coinsProgress = 2.f;
    } else if (coinsProgress < 0.f) {
        coinsProgress = 0.f;
    } else {
        coinsProgress -= 2.f * dt;
    }

    if (counter) counter->anchoredPosition = LerpUnclamped(hidden, out, bounceCurve.Evaluate(coinsProgress));
    // The amount has its own 0 to 1 run: a progress of 1.5 reads the curve at 0.5. At 1 or below
    // it is not moved at all.
    if (coinsProgress > 1.f) {
        if (engine::RectTransform* amount = RectOf(carrotsDisplay.Get())) {
            amount->anchoredPosition =
                LerpUnclamped(engine::Vector2{kAmountHiddenX, 0.f}, engine::Vector2{}, bounceCurve.Evaluate(coinsProgress - 1.f));
        }
    }
    if (coinsBounce < 1.f) {
        coinsBounce += 3.f * dt;
        ScaleBy(coinsIcon.Get(), BounceScale(coinsBounce, false));
    }
}

// The x and y curves swap axes when yBounce is false, so one pair of curves serves both the menu
// and the buttons.
engine::Vector3 UIController::BounceScale(float bounceTime, bool yBounce) const {
    const float x = xBounceCurve.Evaluate(bounceTime);
    const float y = yBounceCurve.Evaluate(bounceTime);
    return yBounce ? engine::Vector3{x, y, 1.f} : engine::Vector3{y, x, 1.f};
}

// ---- back key and pages ----

void UIController::BackKey() {
    // The key acts on the first layer that applies: the item popup alone, then a visible page,
    // with the location's extra pages, and the exit popup when none of these closed.
    if (ShopPopup* popup = itemPopup.Get(); popup && popup->IsVisible()) {
        popup->Close();
        return;
    }

    bool closed = false;
    const engine::Button* back = backButton.Get();
    // While the back button is not interactable, the key passes over the main pages; the
    // location's extra pages still close.
    if (back && back->interactable) {
        const std::vector<engine::Ref<UIPage>> all = pages;
        for (const engine::Ref<UIPage>& page : all) {
            UIPage* p = page.Get();
            if (!p || !p->IsVisible()) continue;
            // The cash shop closes straight away; any other page closes everything behind a fade.
            if (dynamic_cast<CashShopUIPage*>(p))
                p->Close();
            else
                TurnOffPages(false, false);
            closed = true;
            break;
        }
    }

    SceneData* location = SceneData::currentScene.Get();
    if (location && !location->extraPages.empty()) {
        const std::vector<engine::Ref<UIPage>> extra = location->extraPages;
        for (const engine::Ref<UIPage>& page : extra) {
            UIPage* p = page.Get();
            if (!p || !p->IsVisible()) continue;
            p->Close();
            closed = true;
        }
    }

    if (!closed) {
        if (ExitPopup* exit = exitPopup.Get())
            exit->Open();
        else
            engine::Log::Error("UIController '" + gameObject().Path() + "': exitPopup is not set; the back key opens nothing");
    }

    // A page handed to the fade is still visible here; the instant close at black hides the button.
    if (back && back->gameObject().activeInHierarchy() && back->interactable && !PagesActive())
        backButton->gameObject().SetActive(false);
}

void UIController::TurnOffPages(bool instant, bool onFocus) {
    // CloseAll drops onFocus and, with a fade present, closes the pages only at black, so they can
    // still be visible when this returns.
    if (!instant) {
        CloseAll();
        // Moves the tutorial on once: dialogs goes from 8 to 9, so the test fails on the next
        // close. It runs right after the fade is requested and does not wait for black.
        if (engine::Prefs::GetInt("dialogs", 0) == 8 && engine::Prefs::GetString("tutorialTracking", "false") == "false") {
            engine::Prefs::SetInt("dialogs", 9);
            engine::Prefs::SetInt("stepTutorial", 11);
            engine::Prefs::SetString("InTutorialShop", "false");
            engine::Log::Warning("stepTutorial " + std::to_string(engine::Prefs::GetInt("stepTutorial", 0)));
        }
        return;
    }

    const std::vector<engine::Ref<UIPage>> all = pages;
    for (const engine::Ref<UIPage>& page : all) {
        UIPage* p = page.Get();
        // With onFocus, pages without forceCloseOnFocus stay open. The popup and the back button
        // below do not look at onFocus.
        if (p && p->IsVisible() && (!onFocus || p->forceCloseOnFocus)) p->Close();
    }
    if (SceneData* location = SceneData::currentScene.Get()) location->ClosePages(onFocus);
    if (ShopPopup* popup = itemPopup.Get()) popup->Close();
    if (engine::Button* back = backButton.Get()) back->gameObject().SetActive(false);
}

void UIController::CloseAll() {
    Blackout* fade = Blackout::instance;
    // Without an overlay the pages close at once. Passing instant as true is what stops
    // TurnOffPages from calling back into here.
    if (!fade) {
        TurnOffPages(true, false);
        return;
    }
    // The fade ends later, when this controller may be gone; the Ref then gives null, where a
    // captured this would dangle.
    const engine::Ref<UIController> self(this);
    fade->FadeOutSimple([self] {
        if (UIController* ui = self.Get()) ui->TurnOffPages(true, false);
        // Fades in even if the controller is gone, or the screen would stay black.
        if (Blackout* overlay = Blackout::instance) overlay->FadeInSimple();
    });
}

bool UIController::PagesActive() const {
    for (const engine::Ref<UIPage>& page : pages)
        if (Visible(page)) return true;
    const SceneData* location = SceneData::currentScene.Get();
    return location && location->PagesActive();
}

// Wider than PagesActive: it also counts the daily popup, dialogue, gacha roll, item popup,
// new-fish display and diary popup. TravelIcon refuses to travel while this is true, so a new
// overlay that should block travel belongs here.
bool UIController::UIActive() const {
    if (PagesActive()) return true;
    if (const GameManager* gm = GameManager::instance;
        gm && gm->_dailyPopUpAnim && ActiveInHierarchy(&gm->_dailyPopUpAnim->gameObject()))
        return true;
    if (const DialogueManager* talk = dialogueManager.Get(); talk && ActiveInHierarchy(talk->_dialoguePage.Get())) return true;
    if (const GachaponManager* gacha = gachaManager.Get()) {
        const GachaponRoll* roll = gacha->roll.Get();
        // The roll is judged by its alpha, so while fading out it stops counting at 0.1, before it
        // is fully gone.
        if (const engine::CanvasGroup* group = roll ? roll->group.Get() : nullptr; group && group->alpha > 0.1f) return true;
    }
    if (const ShopPopup* popup = itemPopup.Get(); popup && popup->IsVisible()) return true;
    if (ActiveInHierarchy(NewFishCaught.Get())) return true;
    if (const DiaryPage* diary = diaryManager.Get()) {
        if (const engine::CanvasGroup* popUp = diary->DiaryPopUp.Get(); popUp && popUp->interactable) return true;
    }
    return false;
}

void UIController::NotifsActive() {
    engine::Image* dot = menuNotification.Get();
    if (!dot) return;
    // Hidden first and shown again only if something is new, so the dot goes out when the last
    // notice is cleared and this is called.
    dot->gameObject().SetActive(false);
    bool news = false;
    for (const engine::Ref<UIPage>& page : pages)
        if (const UIPage* p = page.Get(); p && p->notified) news = true;
    if (const engine::Button* mail = mailBtn.Get(); mail && mail->gameObject().activeInHierarchy()) news = true;
    if (news) dot->gameObject().SetActive(true);
}

std::vector<UIPage*> UIController::GetOpenPages() const {
    std::vector<UIPage*> open;
    // Searches the loaded objects, inactive ones included, so pages missing from `pages` are found
    // too.
    for (UIPage* page : engine::Object::FindObjectsOfType<UIPage>(true))
        if (page->IsVisible()) open.push_back(page);
    return open;
}

void UIController::LoadScene(const std::string& sceneName) {
    Blackout* fade = Blackout::instance;
    if (!fade) {
        engine::SceneManager::LoadScene(sceneName);
        return;
    }
    // The name is captured by value because the callback runs at black, after the caller's string
    // may have gone.
    fade->FadeOutSimple([sceneName] { engine::SceneManager::LoadScene(sceneName); });
}

// ---- loading popup and debug text ----

void UIController::StartLoad() {
    if (LoadingPopup* popup = loadingPopup.Get())
        popup->Open();
    else
        engine::Log::Error("UIController '" + gameObject().Path() + "': loadingPopup is not set; StartLoad shows nothing");
}

void UIController::EditLoadText(const std::string& text) {
    if (LoadingPopup* popup = loadingPopup.Get())
        popup->EditLoadText(text);
    else
        engine::Log::Error("UIController '" + gameObject().Path() + "': loadingPopup is not set; the text '" + text +
                           "' is not shown");
}

void UIController::EndLoad() {
    if (LoadingPopup* popup = loadingPopup.Get())
        popup->CloseDelay();
    else
        engine::Log::Error("UIController '" + gameObject().Path() + "': loadingPopup is not set; EndLoad closes nothing");
}

// The debug field is a developer aid: without a settings page the text goes nowhere.
void UIController::AddDebugText(const std::string& text) {
    if (OptionsUIPage* settings = settingsPage.Get()) settings->AddDebugText(text);
}

// ---- HUD ----

void UIController::autoSetNewGamePackageVisible() {
    if (engine::GameObject* offer = newGamePackage.Get()) offer->SetActive(!SaveManager::save.useNewGamePackage);
}

void UIController::SetMenuButtonsInteractable(bool interactable) {
    for (engine::Ref<engine::Button>* button : {&gachaBtn, &diaryBtn, &itemsBtn, &optionsBtn, &menuTab, &coinsBtn})
        if (engine::Button* b = button->Get()) b->interactable = interactable;
}

// ---- canvas geometry ----

float UIController::GetUIWidth() const {
    const engine::RectTransform* rect = RectOf(uiCanvas.Get());
    return rect ? rect->rect().width : 0.f;
}

float UIController::GetUIHeight() const {
    const engine::RectTransform* rect = RectOf(uiCanvas.Get());
    return rect ? rect->rect().height : 0.f;
}

float UIController::UIScale() const {
    const engine::Canvas* canvas = uiCanvas.Get();
    return canvas ? canvas->transform().localScale().x : 1.f;
}

engine::Vector2 UIController::UIMousePosition() const {
    const engine::Vector3 mouse = engine::Input::mousePosition();
    const float w = static_cast<float>(engine::Device::ScreenWidth());
    const float h = static_cast<float>(engine::Device::ScreenHeight());
    // A zero screen size would divide by zero. Otherwise pixels scale to canvas units: x 540 on a
    // 1080 wide screen with a 720 wide canvas gives 360.
    if (w <= 0.f || h <= 0.f) return {};
    return {mouse.x * GetUIWidth() / w, mouse.y * GetUIHeight() / h};
}

// Goes from world to screen pixels to the canvas's local space, so the result is measured from the
// canvas pivot, unlike UIMousePosition, which counts from the screen corner. Without a canvas or
// camera it is the zero vector.
engine::Vector3 UIController::WorldToUISpace(engine::Vector3 worldPos) const {
    const engine::Canvas* canvas = uiCanvas.Get();
    const engine::RectTransform* rect = RectOf(canvas);
    const engine::Camera* camera = canvas ? canvas->EffectiveCamera() : nullptr;
    if (!rect || !camera) return {};
    const engine::Vector3 screen = camera->WorldToScreenPoint(worldPos);
    const engine::Vector2 local = rect->ScreenToLocalPoint({screen.x, screen.y});
    return {local.x, local.y, 0.f};
}

std::vector<engine::UIRaycastHit> UIController::GetHoveredUIItems() const {
    const engine::Vector3 mouse = engine::Input::mousePosition();
    return engine::EventSystem::RaycastAll({mouse.x, mouse.y});
}

void UIController::InitUIStringName() {
    for (UIString& entry : uiStrings)
        entry.name = entry.text.ID;
}

// ---- world icons ----

std::vector<engine::Ref<UIWorldItem>> UIController::BaseSceneUIHere() const {
    std::vector<engine::Ref<UIWorldItem>> here;
    const CameraManager* camera = CameraManager::instance;
    if (!camera) return here;
    for (const BaseSceneUI& entry : baseSceneUI)
        if (entry.location == camera->cameraLocation && entry.worldItem) here.push_back(entry.worldItem);
    return here;
}

// Call this when the camera location changes: UIUpdate runs only UpdateTransform on these items,
// so nothing there places them.
void UIController::PlaceBaseSceneUI() {
    for (const engine::Ref<UIWorldItem>& entry : BaseSceneUIHere())
        if (UIWorldItem* item = entry.Get()) item->UpdatePosition();
}

TravelIcon* UIController::GetTravelIcon() {
    // A free arrow is reused before a new one is cloned, so the pool grows only when its arrows
    // are all in use.
    if (TravelIcon* free = indicator_detail::FirstFree<TravelIcon>(travelIcons_)) return free;
    const std::string who = "UIController '" + gameObject().Path() + "'";
    if (genericTravelIcon.empty()) {
        engine::Log::Error(who + ": genericTravelIcon is not set; no travel arrow is made");
        return nullptr;
    }
    UIIcon* made = indicator_detail::Clone(travelIcons_, genericTravelIcon, who);
    auto* arrow = dynamic_cast<TravelIcon*>(made);
    if (made && !arrow) engine::Log::Error(who + ": genericTravelIcon '" + genericTravelIcon.path + "' is not a TravelIcon");
    return arrow;
}

void UIController::SetUpTravelIndicators() {
    const std::string who = "UIController '" + gameObject().Path() + "'";
    if (genericTravelIndicator.empty()) {
        engine::Log::Error(who + ": genericTravelIndicator is not set; no arrow is converted");
        return;
    }
    // Pooled arrows are copies of the templates, handed out at run time; only placed ones convert.
    const auto pooled = [this](const TravelIcon* arrow) {
        const auto holds = [arrow](const indicator_detail::Pool& pool) {
            return std::any_of(pool.begin(), pool.end(), [arrow](const engine::Ref<UIIcon>& e) { return e.Get() == arrow; });
        };
        return holds(travelIcons_) || holds(TravelIndicator::indicatorPool());
    };
    for (TravelIcon* arrow : engine::GameObject::FindObjectsOfType<TravelIcon>(true)) {
        if (pooled(arrow)) continue;
        // Snap comes before the position is read, so the marker is made at the arrow's edge
        // position, not where it was placed by hand.
        arrow->Snap();
        const UIWorldItem* pin = arrow->GetUIWorldItem();
        const engine::Vector3 at = pin ? pin->worldPos : arrow->transform().position();
        engine::GameObject* made = engine::Instantiate(genericTravelIndicator, at).Get();
        TravelIndicator* marker = made ? made->GetComponent<TravelIndicator>() : nullptr;
        if (!marker) {
            engine::Log::Error(who + ": genericTravelIndicator '" + genericTravelIndicator.path +
                               "' did not make a TravelIndicator");
            // Each arrow would use the same template and fail the same way, so the loop ends here.
            return;
        }
        made->SetName(arrow->gameObject().name());
        marker->conditions = arrow->travelConditions;
        marker->snapSettings = arrow->snapSettings;
        marker->location = arrow->location;
        // An arrow without an icon image leaves the marker with the sprite from its template. The
        // arrow itself is not removed.
        if (const engine::Image* symbol = arrow->icon.Get()) marker->icon = symbol->sprite;
    }
}
