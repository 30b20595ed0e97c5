/*
 * Turns a card or the photo camera's target into a picture file and passes its path to the share
 * sheet. The card calls fill the widgets first and then start CardRoutine, which switches the card
 * on, waits for the end of the frame, draws, reads the pixels back and switches the card off.
 * CaptureRoutine does the same without a card. Both delete the old file first and open the sheet
 * only when the write returned a path. sharePending carries the debt from a card to ShareContinue.
 */
#include "ui/ShareManager.h"

#include "core/GameManager.h"
#include "core/TamrinTools.h"
#include "economy/GachaItem.h"
#include "platform/Camera.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Png.h"
#include "platform/Project.h"
#include "platform/ShareSheet.h"
#include "platform/Texture.h"
#include "story/DiaryPage.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

NIBU_COMPONENT(ShareManager);

namespace {

// Rounds a scene size to whole pixels. Values below 1 take the fallback, so 1080.4 gives 1080 and
// 0 gives the fallback.
int PixelSide(float value, int fallback) {
    return value >= 1.f ? static_cast<int>(std::lround(value)) : fallback;
}

/// The card's widgets as the share camera frames them: every visible graphic under the canvas as
/// its rectangle in its colour, scaled from the device screen to the texture. Labels are drawn as
/// their rectangles; no glyphs.
void DrawCanvasInto(engine::Texture& target, const engine::Canvas& canvas) {
    // Each axis has its own scale: a 1080 pixel texture for a 2160 pixel wide screen gives 0.5.
    // The max avoids a division by zero when the screen reports no size.
    const float sx = static_cast<float>(target.width()) / static_cast<float>(std::max(engine::Device::ScreenWidth(), 1));
    const float sy = static_cast<float>(target.height()) / static_cast<float>(std::max(engine::Device::ScreenHeight(), 1));
    for (const engine::Graphic* graphic : canvas.gameObject().GetComponentsInChildren<engine::Graphic>()) {
        if (!graphic->enabled()) continue;
        const engine::Rect r = graphic->ScreenRect();
        if (r.width <= 0.f || r.height <= 0.f) continue;
        engine::Color c = graphic->color;
        // EffectiveAlpha replaces the colour's own alpha; the two are not multiplied here.
        c.a = graphic->EffectiveAlpha();
        // The near edges round down and the far edges round up, so a thin graphic still covers a
        // pixel: 10.2 to 10.6 becomes x0 10 and x1 11, a width of 1.
        const int x0 = static_cast<int>(std::floor(r.x * sx)), y0 = static_cast<int>(std::floor(r.y * sy));
        const int x1 = static_cast<int>(std::ceil((r.x + r.width) * sx)), y1 = static_cast<int>(std::ceil((r.y + r.height) * sy));
        target.BlendRect(engine::RectInt{x0, y0, x1 - x0, y1 - y0}, c);
    }
}

// The card fields that come from the diary catalogue and the capsule sheets.
struct DiaryCard {
    std::string photoID;
    std::string name;
    std::string description;
};

// Returns its own strings, so the card does not hold on to the catalogue page. A missing page and
// an unknown number both give nullopt.
std::optional<DiaryCard> FindDiary(int diaryNumber) {
    const DiaryPage* page = DiaryPage::Page("ShareManager.ShareDiary");
    const DiaryPage::Diary* diary = page ? page->FindDiary(diaryNumber) : nullptr;
    if (diary == nullptr) return std::nullopt;
    return DiaryCard{diary->photoID, diary->name.Get(), diary->diaryDescription.Get()};
}

void ShowDiaryPicture(engine::Image& image, const std::string& photoID) {
    if (DiaryPage* page = DiaryPage::Page("ShareManager.ShareDiary")) image.sprite = page->LoadDiary(photoID);
}

void ShowGachaPicture(engine::Image& image, const GachaItem& item) {
    image.sprite = "Gachapon/" + item.resource.atlas + "/" + item.resource.spriteName;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (engine::Text* t = label.Get()) t->text = text;
}

} // namespace

void ShareManager::Awake() {
    std::string error;
    // A refused size leaves the texture null and fills error. The component carries on, and the
    // routines test for the null before they draw or read.
    shareTex = engine::RenderTexture::Create(PixelSide(cardSize.x, 1080), PixelSide(cardSize.y, 1080), "shareTex", &error);
    if (!shareTex) engine::Log::Error(gameObject().Path() + ": ShareManager: cardSize refused: " + error);
    captureTex =
        engine::RenderTexture::Create(PixelSide(captureSize.x, 640), PixelSide(captureSize.y, 640), "captureTex", &error);
    if (!captureTex) engine::Log::Error(gameObject().Path() + ": ShareManager: captureSize refused: " + error);
    if (engine::Camera* cam = shareCam.Get()) cam->targetTexture = shareTex;
}

std::string ShareManager::ShareTagLine() {
    const std::string host = engine::Project::Current().SettingString("/makerWebHost", "https://vornbeak.example");
    return "#nibutrails @Vornbeak " + host + "/game/nibu/install";
}

std::string ShareManager::ShareFilePath() {
    return (std::filesystem::path(engine::Device::PersistentDataPath()) / kShareFile).string();
}

void ShareManager::DeleteShareFile() {
    // The count rises even when there is no file or the removal fails. A file that does not exist
    // sets no error code, so only a real failure is logged.
    ++shareFileWrites_;
    std::error_code ec;
    std::filesystem::remove(ShareFilePath(), ec);
    if (ec) engine::Log::Warning("ShareManager: could not delete " + ShareFilePath() + ": " + ec.message());
}

std::string ShareManager::WriteShareFile(const engine::Texture& picture) {
    // Counted before the write, so a failed write also ends an earlier capture's claim to the
    // file.
    ++shareFileWrites_;
    return TamrinTools::SaveTexture(picture, std::string(kShareFile));
}

std::shared_ptr<engine::Texture> ShareManager::ReadCapture() {
    if (!captureTex) return nullptr;
    // The null check above matters to this comparison: a camera without a target would otherwise
    // match a null captureTex.
    for (const engine::Camera* cam : engine::Camera::allCameras())
        if (cam->targetTexture == captureTex) cam->Render();
    return captureTex->ReadBack("capture");
}

engine::RoutineHandle ShareManager::ShareGacha(GachaItem gachaItem, bool rewardedShare) {
    const std::string description = gachaItem.gachaDescription.Get();
    if (engine::Image* image = gachaImage.Get()) ShowGachaPicture(*image, gachaItem);
    SetText(gachaText, gachaItem.name.Get());
    SetText(gachaDescText, description);
    return StartRoutine(CardRoutine(true, "New Toy!", description + " " + ShareTagLine(), rewardedShare));
}

engine::RoutineHandle ShareManager::ShareDiary(int diaryNumber) {
    const std::optional<DiaryCard> card = FindDiary(diaryNumber);
    // Checked before any widget changes, so an unknown number leaves the card's contents and any
    // owed reward as they were; the caller gets an empty handle.
    if (!card) {
        engine::Log::Error("ShareManager.ShareDiary: diary " + std::to_string(diaryNumber) +
                           " is not in the diary catalogue; nothing shared");
        return {};
    }
    if (engine::Image* image = diaryImage.Get()) ShowDiaryPicture(*image, card->photoID);
    SetText(diaryTitle, card->name);
    SetText(diaryDesc, card->description);
    return StartRoutine(CardRoutine(false, "New Diary Entry!", card->name + " " + ShareTagLine(), true));
}

// The strings are taken by value because the routine outlives the call that started it; references
// to the callers' temporaries would dangle after the first wait.
engine::Routine ShareManager::CardRoutine(bool gacha, std::string subject, std::string text, bool owes) {
    DeleteShareFile();
    if (engine::Camera* cam = shareCam.Get()) cam->SetEnabled(true);
    if (engine::Canvas* canvas = shareCanvas.Get()) canvas->gameObject().SetActive(true);
    if (engine::GameObject* card = gachaShare.Get()) card->SetActive(gacha);
    if (engine::GameObject* card = diaryShare.Get()) card->SetActive(!gacha);
    // The card's objects have only just been activated; the wait lets the frame finish with them
    // active before their rectangles are read.
    co_await engine::EndOfFrame();

    if (shareTex) {
        // The camera's picture, or plain white without a camera, is the background. The canvas
        // must come second because its graphics are blended over it.
        if (const engine::Camera* cam = shareCam.Get())
            cam->RenderInto(*shareTex);
        else
            shareTex->Fill(engine::Color32{255, 255, 255, 255});
        if (const engine::Canvas* canvas = shareCanvas.Get()) DrawCanvasInto(*shareTex, *canvas);
        const std::shared_ptr<engine::Texture> card = shareTex->ReadBack("share card");
        const std::string path = card ? WriteShareFile(*card) : std::string();
        // Set whatever the write returned: with an empty path the sheet is skipped, but a rewarded
        // card still owes its carrots.
        sharePending = owes;
        if (!path.empty()) engine::ShareSheet::Share(path, subject, text);
    } else {
        engine::Log::Error(gameObject().Path() + ": ShareManager: no share texture; the card was not shared");
        sharePending = owes;
    }
    // Both branches come through here, so the canvas and camera are switched off again even when
    // there was no texture.
    co_await engine::EndOfFrame();

    if (engine::Canvas* canvas = shareCanvas.Get()) canvas->gameObject().SetActive(false);
    if (engine::Camera* cam = shareCam.Get()) cam->SetEnabled(false);
}

engine::RoutineHandle ShareManager::ShareCapture() {
    return StartRoutine(CaptureRoutine());
}

// Leaves sharePending alone: sharing a capture neither creates nor cancels a reward.
engine::Routine ShareManager::CaptureRoutine() {
    DeleteShareFile();
    co_await engine::EndOfFrame();
    const std::shared_ptr<engine::Texture> picture = ReadCapture();
    if (!picture) {
        engine::Log::Error(gameObject().Path() + ": ShareManager.ShareCapture: no capture texture; nothing shared");
        co_return;
    }
    const std::string path = WriteShareFile(*picture);
    if (!path.empty()) engine::ShareSheet::Share(path, "", ShareTagLine());
}

void ShareManager::ShareContinue() {
    if (!sharePending) return;
    GameManager* gm = GameManager::instance;
    if (gm == nullptr) {
        engine::Log::Warning("ShareManager.ShareContinue: no game manager; the share reward stays owed");
        return;
    }
    // Cleared only once a game manager is there to pay, so a call that came too early can be
    // repeated, and before the spawn, so a repeated call pays nothing.
    sharePending = false;
    const engine::Camera* cam = engine::Camera::main();
    // One unit along the world's z axis, whichever way the camera faces: a camera at z -10 gives z
    // -9. Without a main camera the point is (0, 0, 1).
    const engine::Vector3 at =
        (cam != nullptr ? cam->transform().position() : engine::Vector3{}) + engine::Vector3{0.f, 0.f, 1.f};
    gm->SpawnCarrots(kShareReward, at, false);
}
