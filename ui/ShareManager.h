#pragma once
// Sharing (GameManager.shareManager, on the game manager's object): renders a share card for a
// new capsule toy or a diary entry into shareTex, writes it as "share.png" in the persistent data
// folder and hands it to the device's share sheet; ShareCapture shares a fresh read of the photo
// camera's target. A card share may owe the player 10 carrots, paid by ShareContinue when the
// capsule view is dismissed or the diary pop-up closes, whether or not the sheet completed.
//
// "share.png" also carries photo mode's last capture. The manager counts its writes and deletions
// of the file, so a photo page can tell whether the file still holds its own capture: a card or
// ShareCapture that rewrites or deletes it ends the page's right to save or share it.

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "platform/UI.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine {
class Camera;
class RenderTexture;
class Texture;
} // namespace engine
class GachaItem;

class ShareManager : public engine::Behaviour {
  public:
    /// The file every capture and card is written to, in the persistent data folder.
    static constexpr std::string_view kShareFile = "share.png";
    /// Carrots a rewarded share pays.
    static constexpr int kShareReward = 10;

    // ---- scene fields ----
    engine::Ref<engine::Camera> shareCam; ///< renders the card; enabled only while a card is made
    engine::Ref<engine::GameObject> gachaShare;
    engine::Ref<engine::GameObject> diaryShare;
    engine::Ref<engine::Text> gachaText;
    engine::Ref<engine::Text> gachaDescText;
    engine::Ref<engine::Image> gachaImage;
    engine::Ref<engine::Image> diaryImage;
    engine::Ref<engine::Text> diaryTitle;
    engine::Ref<engine::Text> diaryDesc;
    bool sharePending = false;                 ///< a share reward is owed
    engine::Ref<engine::Canvas> shareCanvas;   ///< holds the cards; active only while a card is made
    engine::Vector2 cardSize{1080.f, 1080.f};  ///< pixels of shareTex
    engine::Vector2 captureSize{640.f, 640.f}; ///< pixels of captureTex

    // ---- run-time state ----
    std::shared_ptr<engine::RenderTexture> shareTex;   ///< target of the share card (made at Awake)
    std::shared_ptr<engine::RenderTexture> captureTex; ///< target of the photo camera (made at Awake)

    template <class V> void Reflect(V& v) {
        v.Field("shareCam", shareCam);
        v.Field("gachaShare", gachaShare);
        v.Field("diaryShare", diaryShare);
        v.Field("gachaText", gachaText);
        v.Field("gachaDescText", gachaDescText);
        v.Field("gachaImage", gachaImage);
        v.Field("diaryImage", diaryImage);
        v.Field("diaryTitle", diaryTitle);
        v.Field("diaryDesc", diaryDesc);
        v.Field("sharePending", sharePending);
        v.Field("shareCanvas", shareCanvas);
        v.Field("cardSize", cardSize);
        v.Field("captureSize", captureSize);
    }
    template <class M> static void ReflectMethods(M& m) {
        m.Method("ShareContinue", &ShareManager::ShareContinue);
        m.Method("ShareCapture", &ShareManager::ShareCaptureVoid);
    }

    // ---- sharing ----
    /// Shares a capsule's card (subject "New Toy!"); `rewardedShare` (the capsule was just opened
    /// in the capsule view) owes the reward. Runs as a routine on the share manager, so it ends
    /// its card even when the caller's page closes.
    engine::RoutineHandle ShareGacha(GachaItem gachaItem, bool rewardedShare);
    /// Shares the card of the diary catalogue entry `diaryNumber` (subject "New Diary Entry!");
    /// always owes the reward. A number outside the catalogue logs and shares nothing.
    engine::RoutineHandle ShareDiary(int diaryNumber);
    /// Shares a fresh read of the photo camera's target with the tag line alone.
    engine::RoutineHandle ShareCapture();
    /// Pays the owed reward once: 10 carrots spawned in front of the main camera.
    void ShareContinue();

    /// "#nibutrails @Vornbeak " + the install page on the maker's web host (project setting).
    static std::string ShareTagLine();

    // ---- "share.png" ----
    /// The full path of "share.png".
    static std::string ShareFilePath();
    /// Deletes "share.png" when it exists. Counts as a write: no earlier capture is in it now.
    void DeleteShareFile();
    /// Writes `picture` as "share.png" (TamrinTools::SaveTexture, atomic); the path, or "" (error
    /// logged) on failure.
    std::string WriteShareFile(const engine::Texture& picture);
    /// How many times "share.png" was written or deleted in this run; a capture compares it.
    std::uint64_t shareFileWrites() const { return shareFileWrites_; }
    /// Draws every camera that renders into captureTex, then reads it into a new texture.
    std::shared_ptr<engine::Texture> ReadCapture();

    void Awake() override;

  private:
    engine::Routine CardRoutine(bool gacha, std::string subject, std::string text, bool owes);
    engine::Routine CaptureRoutine();
    void ShareCaptureVoid() { ShareCapture(); }

    std::uint64_t shareFileWrites_ = 0;
};
