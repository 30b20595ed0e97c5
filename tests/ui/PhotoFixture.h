#pragma once
// A small photo-mode world built through the public API, shared by the photo mode, share and
// album tests and the photo benchmarks: the main camera at the origin over a 1080 x 1920 screen,
// the UI controller on a 1080 x 1920 canvas, the game manager with its share manager, the photo
// camera, and photo mode on a world canvas that covers the main camera's view (one canvas unit
// is one screen pixel, 192 of them a world unit). A photo target (diary 3) stands at (1, 1) on
// layer 9; the diary page has a catalogue of six entries. Recording stand-ins for the device's share sheet and the Android side
// note every request.

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/AndroidBridge.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Physics2D.h"
#include "platform/ShareSheet.h"
#include "platform/Sprite.h"
#include "platform/UI.h"
#include "story/DiaryPage.h"
#include "support/GameFixture.h"
#include "ui/CameraDiaryTrigger.h"
#include "ui/CameraDrag.h"
#include "ui/CameraPopup.h"
#include "ui/ShareManager.h"
#include "ui/UIController.h"

#include <string>
#include <vector>

namespace phototest {

constexpr int kTargetLayer = 9;
constexpr float kPixelsPerUnit = 192.f; ///< the 1920-pixel screen over the main camera's 10 units

/// The share sheet's receiver: every request, in order.
class ShareRecorder {
  public:
    ShareRecorder() {
        engine::ShareSheet::SetReceiver([this](const engine::ShareRequest& r) { requests.push_back(r); });
    }
    ~ShareRecorder() { engine::ShareSheet::SetReceiver({}); }
    ShareRecorder(const ShareRecorder&) = delete;
    ShareRecorder& operator=(const ShareRecorder&) = delete;

    std::vector<engine::ShareRequest> requests;
};

/// The Android side: records each call, makes every object asked for.
class JavaRecorder : public engine::JavaSide {
  public:
    JavaRecorder() { engine::AndroidBridge::SetJavaSide(this); }
    ~JavaRecorder() override { engine::AndroidBridge::SetJavaSide(nullptr); }
    JavaRecorder(const JavaRecorder&) = delete;
    JavaRecorder& operator=(const JavaRecorder&) = delete;

    engine::JavaValue Answer(const engine::JavaCall& call) override {
        calls.push_back(call);
        if (call.kind == engine::JavaCall::Kind::New)
            return engine::JavaObjectRef{static_cast<std::int64_t>(calls.size()), call.className};
        return std::monostate{};
    }
    std::vector<engine::JavaCall> calls;
};

struct PhotoWorld {
    engine::Camera* mainCamera = nullptr;
    UIController* ui = nullptr;
    GameManager* gm = nullptr;
    ShareManager* share = nullptr;
    engine::Camera* photoCamera = nullptr;
    CameraPopup* page = nullptr;
    CameraDrag* drag = nullptr;
    engine::RectTransform* viewfinder = nullptr;
    engine::Animator* picture = nullptr;
    engine::GameObject* target = nullptr;
    DiaryPage* diary = nullptr;
};

/// The diary catalogue of the photo world: entry n is named "Diary n" with the picture "photo_n".
inline std::vector<DiaryPage::Diary> PhotoCatalogue() {
    std::vector<DiaryPage::Diary> entries(6);
    for (std::size_t n = 0; n < entries.size(); ++n) {
        entries[n].name.CNSimplified = "Diary " + std::to_string(n);
        entries[n].diaryDescription.CNSimplified = "About diary " + std::to_string(n);
        entries[n].photoID = "photo_" + std::to_string(n);
    }
    return entries;
}

inline engine::Image* AddImage(engine::GameObject& go, engine::Color color, bool raycast = true) {
    auto* image = go.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return image;
}

inline engine::RectTransform* Stretch(engine::GameObject& go) {
    auto* rect = go.AddComponent<engine::RectTransform>();
    rect->anchorMin = {0.f, 0.f};
    rect->anchorMax = {1.f, 1.f};
    rect->sizeDelta = {0.f, 0.f};
    return rect;
}

/// Builds the world and runs one frame so every Awake and Start has run.
inline PhotoWorld BuildPhotoWorld() {
    using engine::GameObject;
    PhotoWorld w;
    {
        engine::ConstructionScope scope;
        GameObject& main = GameObject::Create("Main Camera");
        main.tag = "MainCamera";
        main.transform().SetPosition({0.f, 0.f, -10.f});
        w.mainCamera = main.AddComponent<engine::Camera>();

        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<engine::RectTransform>();
        auto* uiCanvas = canvas.AddComponent<engine::Canvas>();
        auto* scaler = canvas.AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080.f, 1920.f};
        scaler->matchWidthOrHeight = 0.5f;
        w.ui = GameObject::Create("UIController").AddComponent<UIController>();
        w.ui->uiCanvas = uiCanvas;
        GameObject& diary = GameObject::Create("DiaryPage", &canvas);
        Stretch(diary);
        w.diary = diary.AddComponent<DiaryPage>();
        w.diary->diaryEntries = PhotoCatalogue();
        w.ui->diaryManager = w.diary;
        diary.SetActive(false);

        GameObject& manager = GameObject::Create("GameManager");
        w.gm = manager.AddComponent<GameManager>();
        w.share = manager.AddComponent<ShareManager>();
        w.share->captureSize = {540.f, 960.f};
        w.share->cardSize = {270.f, 480.f};
        w.gm->shareManager = w.share;

        GameObject& photoCam = GameObject::Create("PhotoCamera");
        w.photoCamera = photoCam.AddComponent<engine::Camera>();
        w.photoCamera->orthographicSize = 1.2f;
        w.photoCamera->backgroundColor = engine::Color::white();
        w.photoCamera->SetEnabled(false);

        GameObject& photoCanvas = GameObject::Create("PhotoCanvas");
        auto* canvasRect = photoCanvas.AddComponent<engine::RectTransform>();
        canvasRect->sizeDelta = {1080.f, 1920.f};
        photoCanvas.transform().SetLocalScale({1.f / kPixelsPerUnit, 1.f / kPixelsPerUnit, 1.f});
        auto* worldCanvas = photoCanvas.AddComponent<engine::Canvas>();
        worldCanvas->renderMode = engine::Canvas::RenderMode::WorldSpace;
        worldCanvas->worldCamera = w.mainCamera;

        GameObject& pageObject = GameObject::Create("CameraPopup", &photoCanvas);
        Stretch(pageObject);
        auto* backing = AddImage(pageObject, engine::Color::clear());
        w.page = pageObject.AddComponent<CameraPopup>();
        w.page->backing = backing;
        w.page->yCurve = engine::AnimationCurve::Linear(0.f, -6.f, 0.5f, 0.f);
        w.page->rotationCurve = engine::AnimationCurve::Linear(0.f, -15.f, 0.5f, 0.f);
        w.page->layer = engine::LayerMask(1 << kTargetLayer);

        GameObject& finder = GameObject::Create("Viewfinder", &pageObject);
        w.viewfinder = finder.AddComponent<engine::RectTransform>();
        w.viewfinder->sizeDelta = {460.f, 460.f};
        AddImage(finder, engine::Color{1.f, 1.f, 1.f, 0.2f});
        w.drag = finder.AddComponent<CameraDrag>();
        w.drag->cam = w.photoCamera;
        w.page->drag = w.drag;

        GameObject& overlay = GameObject::Create("Overlay", &pageObject);
        Stretch(overlay);
        w.page->overlay = engine::Ref<GameObject>(&overlay);
        GameObject& picture = GameObject::Create("Picture", &overlay);
        picture.AddComponent<engine::RectTransform>()->sizeDelta = {540.f, 960.f};
        w.picture = picture.AddComponent<engine::Animator>();
        for (const char* trigger : {"pop", "Shake", "Develop"})
            w.picture->parameters.push_back({trigger, engine::Animator::ParameterType::Trigger});
        for (const char* state : {"Hidden", "Pop", "Shake", "Developed"})
            w.picture->states.push_back({.name = state, .length = 0.2f});
        // Named sources: an any-state "Shake" would skip the Shake state itself and keep its trigger.
        const auto when = [](const char* trigger) {
            return std::vector<engine::Animator::Condition>{{trigger, engine::Animator::ConditionMode::If}};
        };
        w.picture->transitions = {{.from = "", .to = "Pop", .conditions = when("pop")},
                                  {.from = "Pop", .to = "Shake", .conditions = when("Shake")},
                                  {.from = "Shake", .to = "Shake", .conditions = when("Shake")},
                                  {.from = "Pop", .to = "Developed", .conditions = when("Develop")},
                                  {.from = "Shake", .to = "Developed", .conditions = when("Develop")}};
        w.page->developedImage = w.picture;
        GameObject& photo = GameObject::Create("Photo", &picture);
        Stretch(photo);
        w.page->photoDisplay = photo.AddComponent<engine::RawImage>();
        GameObject& black = GameObject::Create("Black", &picture);
        Stretch(black);
        w.page->blackOverlay = AddImage(black, engine::Color::black(), false);
        overlay.SetActive(false);
        GameObject& save = GameObject::Create("Save", &overlay);
        save.AddComponent<engine::RectTransform>();
        w.page->btnSave = save.AddComponent<engine::Button>();
        pageObject.SetActive(false);

        GameObject& target = GameObject::Create("Mailbox");
        target.layer = kTargetLayer;
        target.transform().SetPosition({1.f, 1.f, 0.f});
        auto* look = target.AddComponent<engine::SpriteRenderer>();
        look->sprite.path = "Sprites/PhotoTargets/Mailbox";
        look->color = engine::Color{0.9f, 0.2f, 0.2f, 1.f};
        target.AddComponent<engine::BoxCollider2D>()->size = {1.f, 1.f};
        target.AddComponent<CameraDiaryTrigger>()->diaryToUnlock = 3;
        w.target = &target;
    }
    engine::Engine::Tick(1.f / 60.f);
    return w;
}

/// The screen point of a world point, as the main camera sees it.
inline engine::Vector2 ScreenOf(const PhotoWorld& w, engine::Vector2 world) {
    const engine::Vector3 s = w.mainCamera->WorldToScreenPoint({world.x, world.y, 0.f});
    return {s.x, s.y};
}

/// One drag of the viewfinder from its centre to the screen point over `world`, in one move.
inline void DragBy(PhotoWorld& w, engine::Vector2 screenDelta);
inline void DragTo(PhotoWorld& w, engine::Vector2 world) {
    const engine::Vector3 at = w.drag->transform().position();
    DragBy(w, ScreenOf(w, world) - ScreenOf(w, {at.x, at.y}));
}

/// One drag of the viewfinder from its centre by `screenDelta` pixels, in one move.
inline void DragBy(PhotoWorld& w, engine::Vector2 screenDelta) {
    const engine::Vector3 at = w.drag->transform().position();
    engine::PointerEventData event;
    event.position = ScreenOf(w, {at.x, at.y});
    event.pressPosition = event.position;
    w.drag->OnBeginDrag(event);
    event.position = event.position + screenDelta;
    event.delta = screenDelta;
    event.dragging = true;
    w.drag->OnDrag(event);
    w.drag->OnEndDrag(event);
}

inline void Frames(int n, float dt = 1.f / 60.f) {
    for (int i = 0; i < n; ++i)
        engine::Engine::Tick(dt);
}

} // namespace phototest
