/*
 * Runs photo mode from viewfinder to saved or shared picture. Open places the page before the main
 * camera and points the photo camera at the share manager's texture; Capture starts ShareRoutine,
 * which reads that texture at the end of the frame and writes the share file, and separately looks
 * for a diary target under the viewfinder. UIUpdate animates the viewfinder and fades the
 * picture's cover as Shake raises the count. SavePic and SharePic both depend on HoldsCapture,
 * which compares the write count kept by ShareRoutine with the share manager's current one.
 */
#include "ui/CameraPopup.h"

#include "core/GameManager.h"
#include "platform/AndroidBridge.h"
#include "platform/Animator.h"
#include "platform/AtomicFile.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ShareSheet.h"
#include "platform/Texture.h"
#include "platform/Time.h"
#include "story/DiaryPage.h"
#include "story/PhotoPage.h"
#include "ui/CameraDiaryTrigger.h"
#include "ui/CameraDrag.h"
#include "ui/ShareManager.h"
#include "ui/UIController.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

NIBU_COMPONENT(CameraPopup);

namespace {

ShareManager* TheShareManager() {
    GameManager* gm = GameManager::instance;
    return gm ? gm->shareManager.Get() : nullptr;
}

// Null when the component sits on a plain transform instead of a RectTransform; Open then leaves
// the canvas where it is.
engine::Canvas* RootCanvas(const engine::Component& c) {
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&c.transform());
    return rect ? rect->rootCanvas() : nullptr;
}

// The error_code overload turns a failed lookup into false instead of an exception, so an empty or
// unreadable path simply counts as no file.
bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

// Null while no viewfinder is set or it has no camera; callers must check, since the page still
// opens, closes and captures without one.
engine::Camera* CameraPopup::PhotoCamera() const {
    const CameraDrag* viewfinder = drag.Get();
    return viewfinder ? viewfinder->cam.Get() : nullptr;
}

void CameraPopup::Awake() {
    // Photo mode lives on its own world canvas, outside the UI canvas: it joins the controller's
    // pages so it gets the page frame and the back key.
    if (UIController* ui = UIController::instance) {
        // Compared by pointer, so a page the scene already lists is not entered a second time.
        const bool listed =
            std::any_of(ui->pages.begin(), ui->pages.end(), [this](const engine::Ref<UIPage>& p) { return p.Get() == this; });
        if (!listed) ui->pages.emplace_back(this);
    }
}

void CameraPopup::Open() {
    // The world canvas stands in front of the main camera, wherever the camera is now.
    if (engine::Canvas* canvas = RootCanvas(*this); canvas && canvas->renderMode == engine::Canvas::RenderMode::WorldSpace)
        if (const engine::Camera* main = engine::Camera::main()) {
            const engine::Vector3 at = main->transform().position();
            // Only x and y follow the camera; the canvas keeps its own z, and with it its depth in
            // the world.
            canvas->transform().SetPosition({at.x, at.y, canvas->transform().position().z});
            engine::RectTransform::SyncLayout();
        }
    UIPage::Open();
    if (engine::Camera* cam = PhotoCamera()) {
        cam->SetEnabled(true);
        // The photo camera draws into the share manager's capture target.
        if (ShareManager* share = TheShareManager()) cam->targetTexture = share->captureTex;
    }
    // Made interactable on each opening, whatever state an earlier visit left the button in.
    if (engine::Button* save = btnSave.Get()) save->interactable = true;
}

void CameraPopup::Close() {
    UIPage::Close();
    if (engine::Camera* cam = PhotoCamera()) cam->SetEnabled(false);
    // Comes after the base Close, so an entry unlocked by Capture appears once photo mode has
    // closed.
    if (DiaryPage* diary = DiaryPage::Page("CameraPopup.Close")) diary->ShowNewDiaryEntry();
}

void CameraPopup::UIUpdate() {
    const float dt = engine::Time::deltaTime();
    // The viewfinder and backing move only in the first half second of visibleTimer. At 0.25 the
    // backing is halfway, black at alpha 0.25.
    if (visibleTimer < 0.5f) {
        if (engine::Image* b = backing.Get())
            b->color = engine::Color::Lerp(engine::Color::clear(), engine::Color{0.f, 0.f, 0.f, 0.5f}, visibleTimer * 2.f);
        if (CameraDrag* viewfinder = drag.Get()) {
            const engine::Vector3 at = viewfinder->transform().position();
            engine::Vector2 to;
            if (reverseTimer) {
                // The target is always 4 units left of the current place, so the viewfinder slides
                // out steadily instead of easing to a stop: with dt 0.02 the factor is 0.1 and it
                // moves 0.4 units this frame.
                const engine::Vector2 here{at.x, at.y};
                to = engine::Vector2::Lerp(here, here + engine::Vector2{-4.f, 0.f}, 5.f * dt);
            } else {
                to = {transform().position().x, yCurve.Evaluate(visibleTimer)};
            }
            viewfinder->SetDrag(to, rotationCurve.Evaluate(visibleTimer));
        }
    }
    if (engine::Image* cover = blackOverlay.Get()) {
        // Alpha target by shakes: 0 gives 1, 1 gives about 0.67, 2 gives about 0.33, 3 gives 0.
        // The cover closes a fraction 5 * dt of the remaining gap each frame, so it fades smoothly
        // after a shake.
        const engine::Color target{0.f, 0.f, 0.f, static_cast<float>(3 - shakes) / 3.f};
        cover->color = engine::Color::Lerp(cover->color, target, 5.f * dt);
    }
}

void CameraPopup::Capture() {
    // Started before the camera check, so a missing photo camera stops only the search for a diary
    // target, not the picture.
    StartRoutine(ShareRoutine());
    const engine::Camera* cam = PhotoCamera();
    if (cam == nullptr) {
        engine::Log::Warning(gameObject().Path() +
                             ": CameraPopup.Capture: no photo camera (drag.cam); no photo target looked for");
        return;
    }
    const engine::Vector3 at = cam->transform().position();
    // The box is centred on the camera, so it reaches 1.2 units each way: at x = 10 it spans 8.8
    // to 11.2. At most one collider comes back, and only from the layers in the mask.
    engine::Collider2D* hit = engine::Physics2D::OverlapBox({at.x, at.y}, {kDiaryBox, kDiaryBox}, 0.f, layer);
    if (hit == nullptr) return;
    engine::Log::Info("got em!");
    if (CameraDiaryTrigger* trigger = hit->GetComponent<CameraDiaryTrigger>())
        trigger->Trigger();
    else
        engine::Log::Error(hit->gameObject().Path() + ": a collider on a photo-target layer has no CameraDiaryTrigger");
}

engine::Routine CameraPopup::ShareRoutine() {
    ShareManager* share = TheShareManager();
    if (share) share->DeleteShareFile();
    // Cleared before the wait, so HoldsCapture is false, and saving and sharing do nothing, until
    // the new file is written.
    captureWrite_ = 0;
    if (engine::Image* cover = blackOverlay.Get()) cover->color = engine::Color::black();
    if (engine::GameObject* o = overlay.Get()) o->SetActive(true);
    // The texture is read only after this frame has been drawn, so it holds what the photo camera
    // sees now.
    co_await engine::EndOfFrame();

    // Looked up again because the manager may have gone while the routine was suspended.
    share = TheShareManager();
    const std::shared_ptr<engine::Texture> picture = share ? share->ReadCapture() : nullptr;
    if (!picture) {
        engine::Log::Error(gameObject().Path() + ": CameraPopup: no capture texture to read; nothing captured");
        co_return;
    }
    picture_ = picture;
    // A new picture starts undeveloped: zero shakes sends the cover's target alpha back to 1.
    shakes = 0;
    if (engine::RawImage* display = photoDisplay.Get()) display->textureObject = picture;
    filePath = share->WriteShareFile(*picture);
    // An empty path means the write failed; the count then stays 0 and the page holds no capture,
    // though the picture is still displayed.
    if (!filePath.empty()) captureWrite_ = share->shareFileWrites();
    // Puts the timer at the edge of the motion window; with reverseTimer set, UIUpdate slides the
    // viewfinder out once the timer drops below 0.5.
    visibleTimer = 0.5f;
    reverseTimer = true;
    if (engine::Animator* anim = developedImage.Get()) anim->SetTrigger("pop");
}

void CameraPopup::Shake() {
    // Stops the count at 3, which keeps the cover's alpha target from going negative and "Develop"
    // from being triggered twice.
    if (shakes > 2) return;
    ++shakes;
    if (engine::Animator* anim = developedImage.Get()) anim->SetTrigger(shakes == 3 ? "Develop" : "Shake");
}

bool CameraPopup::HoldsCapture() const {
    const ShareManager* share = TheShareManager();
    // Equal counts mean nobody has written the file since. If this page's write was number 4 and a
    // share card makes it 5, the capture is no longer held. The file must also still exist.
    return captureWrite_ != 0 && share != nullptr && share->shareFileWrites() == captureWrite_ && FileExists(filePath);
}

// Morning and evening can share a name: 03:04:05 and 15:04:05 on one day both give "03:04:05".
// SavePic passes the result through FreeFileName so the earlier photo is kept.
std::string CameraPopup::PhotoFileName(const engine::DateTime& when) {
    return when.Format("yyyy-MM-dd hh:mm:ss") + ".png";
}

std::string CameraPopup::FreeFileName(const std::string& folder, const std::string& fileName) {
    const std::filesystem::path dir(folder);
    std::error_code ec;
    if (!std::filesystem::exists(dir / fileName, ec)) return fileName;
    const std::filesystem::path name(fileName);
    const std::string stem = name.stem().string();
    const std::string extension = name.extension().string();
    // Numbering starts at 2 because the unnumbered file counts as the first: "a.png" taken gives
    // "a (2).png", then "a (3).png".
    for (int n = 2;; ++n) {
        const std::string candidate = stem + " (" + std::to_string(n) + ")" + extension;
        if (!std::filesystem::exists(dir / candidate, ec)) return candidate;
    }
}

void CameraPopup::SavePic() {
    if (!HoldsCapture()) {
        engine::Log::Info("SavePic: share.png holds no capture of this photo mode; nothing saved");
        return;
    }
    engine::Log::Info(filePath);
    const std::filesystem::path folder = std::filesystem::path(engine::Device::PersistentDataPath()) / kAlbumFolder;
    std::error_code ec;
    // A folder that already exists is not an error, so this can run on every save.
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        engine::Log::Error("SavePic: could not create the album folder " + folder.string() + ": " + ec.message());
        return;
    }
    const std::string fileName = FreeFileName(folder.string(), PhotoFileName(GameManager::CurrentTime()));
    const std::string target = (folder / fileName).string();
    std::string bytes, error;
    // The write is tried only after a successful read, and error describes whichever step failed.
    // Either failure returns before the scan and the album record, so the album never lists a
    // photo that was not copied.
    if (!engine::AtomicFile::ReadAll(filePath, bytes, &error) || !engine::AtomicFile::Write(target, bytes, &error)) {
        engine::Log::Error("SavePic: could not copy " + filePath + " to " + target + ": " + error);
        return;
    }
    GalleryScan(target);
    engine::Log::Info(target);
    // The album gets the bare file name, without the folder.
    PhotoPage::SavePhoto(fileName);
}

void CameraPopup::SharePic() {
    if (!HoldsCapture()) {
        engine::Log::Info("SharePic: share.png holds no capture of this photo mode; nothing shared");
        return;
    }
    engine::ShareSheet::Share(filePath, "", ShareManager::ShareTagLine());
}

void CameraPopup::GalleryScan(const std::string& path) {
    // The publisher's Android library registers the file in the device gallery and shows the
    // text; nothing comes back. Off a device the bridge refuses, and the photo stays saved.
    engine::Log::Info("gallery scan: " + path);
    // A Java exception ends here as a warning, so SavePic still goes on to record the photo.
    try {
        const engine::AndroidJavaObject saver(kScanClass);
        saver.Call("scanFile", path, std::string(kScanText));
    } catch (const engine::AndroidJavaException& e) {
        engine::Log::Warning("SavePic: the gallery scan of " + path + " failed: " + e.what());
    }
}
