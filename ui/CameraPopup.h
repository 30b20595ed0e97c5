#pragma once
// Photo mode (a UIPage on the photo canvas; its buttons are bound in the scene): the player drags
// the viewfinder (CameraDrag) over the world, captures what the photo camera sees into
// "share.png", develops the picture with three shakes, then saves it to the album folder (with the
// device's gallery scan and a record in the photo album) or shares it. A capture whose diary box
// holds a photo target unlocks that target's diary entry, shown when photo mode closes.
//
// Saving and sharing act only on this page's own last capture: once a share card or another
// capture rewrites "share.png" (ShareManager counts its writes), the page has nothing to save.

#include "platform/AnimationCurve.h"
#include "platform/DateTime.h"
#include "platform/Physics2D.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Routine.h"
#include "platform/UI.h"
#include "ui/UIPage.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class Animator;
class Texture;
} // namespace engine
class CameraDrag;

class CameraPopup : public UIPage {
  public:
    /// Side of the square box, centred on the photo camera, in which a capture finds photo targets.
    static constexpr float kDiaryBox = 2.4f;
    /// The album folder under the persistent data folder.
    static constexpr const char* kAlbumFolder = "SaveImage";
    /// The publisher's Android class that runs the gallery scan.
    static constexpr const char* kScanClass = "com.zel.saveimagelibrary.SaveImageActivity";
    /// The confirmation the gallery scan shows (with its trailing blank).
    static constexpr const char* kScanText = "保存成功辣٩(๑>◡<๑)۶ ";

    // ---- scene fields ----
    engine::Ref<engine::Image> backing;           ///< darkening behind the viewfinder
    engine::Ref<engine::GameObject> overlay;      ///< the picture's cover, activated at capture
    engine::AnimationCurve yCurve;                ///< viewfinder height by visibleTimer on entry
    engine::AnimationCurve rotationCurve;         ///< viewfinder z rotation by visibleTimer
    engine::Ref<CameraDrag> drag;                 ///< the viewfinder
    engine::Ref<engine::Animator> developedImage; ///< the developing picture ("pop", "Shake", "Develop")
    engine::Ref<engine::RawImage> photoDisplay;   ///< shows the captured picture
    engine::Ref<engine::Image> blackOverlay;      ///< the picture's black cover; its alpha falls with each shake
    int shakes = 0;                               ///< 0..3
    std::string filePath;                         ///< path of the last capture ("share.png")
    engine::LayerMask layer;                      ///< layers of photo targets
    engine::Ref<engine::Button> btnSave;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("backing", backing);
        v.Field("overlay", overlay);
        v.Field("yCurve", yCurve);
        v.Field("rotationCurve", rotationCurve);
        v.Field("drag", drag);
        v.Field("developedImage", developedImage);
        v.Field("photoDisplay", photoDisplay);
        v.Field("blackOverlay", blackOverlay);
        v.Field("shakes", shakes);
        v.Field("filePath", filePath);
        v.Field("layer", layer);
        v.Field("btnSave", btnSave);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("Capture", &CameraPopup::Capture);
        m.Method("Shake", &CameraPopup::Shake);
        m.Method("SavePic", &CameraPopup::SavePic);
        m.Method("SharePic", &CameraPopup::SharePic);
    }

    /// Joins the UI controller's pages when the scene did not list it.
    void Awake() override;
    /// The base Open, the photo camera enabled, the save button interactable.
    void Open() override;
    /// The base Close, the photo camera disabled, then the next untriggered diary entry pops up.
    void Close() override;
    /// Entry motion of the viewfinder and the fading of the picture's cover.
    void UIUpdate() override;

    /// Starts the capture routine and unlocks the diary entry of a photo target in the diary box.
    void Capture();
    /// Develops the picture: "Shake" twice, "Develop" on the third; later shakes do nothing.
    void Shake();
    /// Copies this page's last capture into the album folder under the game clock's name (a taken
    /// name gets " (2)", " (3)"... before ".png"), runs the gallery scan and records the photo.
    void SavePic();
    /// Hands this page's last capture to the share sheet with the tag line.
    void SharePic();

    /// "yyyy-MM-dd hh:mm:ss.png" of `when` (12-hour clock, no day-half mark).
    static std::string PhotoFileName(const engine::DateTime& when);
    /// `fileName` when no file of that name is in `folder`, else the first free name with " (2)",
    /// " (3)"... before its extension.
    static std::string FreeFileName(const std::string& folder, const std::string& fileName);
    /// Whether "share.png" holds this page's last capture of this run.
    bool HoldsCapture() const;

  private:
    engine::Routine ShareRoutine();
    /// The device gallery registers `path` and shows the confirmation text.
    static void GalleryScan(const std::string& path);
    engine::Camera* PhotoCamera() const;

    std::uint64_t captureWrite_ = 0;           ///< ShareManager's write count when this page wrote "share.png"; 0: none
    std::shared_ptr<engine::Texture> picture_; ///< the captured picture photoDisplay shows
};
