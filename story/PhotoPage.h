#pragma once
// The photo album (UIController.photoManager): one record per saved photo in the save
// (Save.photoSaves) and a scrolling list of dated pictures, oldest at the top, loaded one at a time
// by the photo loader. A tapped row opens its picture in a pop-up that shares it. Rows and their
// displays are pooled between openings; a row the opening does not fill (its file is gone) is
// hidden. Only a plain file name inside the album folder becomes a row or a share: a record
// naming anything else is logged and skipped, and stays in the save.

#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "ui/UIPage.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Animator;
}

class PhotoPage : public UIPage {
  public:
    /// One album entry (element of Save.photoSaves).
    struct PhotoSave {
        static constexpr engine::RecordInfo kRecord{"PhotoPage+PhotoSave"};
        engine::DateTime dateAchieved; ///< when the photo was kept; has no mirror, so the JSON copy loses it
        std::string fileName;          ///< file in the album folder

        template <class V> void Reflect(V& v) {
            v.Field("dateAchieved", dateAchieved, engine::kNoJson);
            v.Field("fileName", fileName);
        }
    };

    /// One row's content, reused between openings.
    struct PhotoDisplay {
        engine::Ref<engine::Image> photo;        ///< the row's "Diary/Photo"
        engine::Ref<engine::Text> date;          ///< the row's "Diary/Date"
        engine::Ref<engine::GameObject> itemObj; ///< the row
        PhotoSave photoSave;                     ///< the record shown

        /// Shows record `p`: its date, and its picture asked of the photo loader.
        void LoadDiarySave(const PhotoSave& p);
        /// The record's date in the display language's order (DateFormat::FormatDate).
        static std::string DiaryDate(const PhotoSave& p);
    };

    /// The rows' child paths the displays bind.
    static constexpr std::string_view kPhotoPath = "Diary/Photo";
    static constexpr std::string_view kDatePath = "Diary/Date";
    /// The album folder under the persistent data folder.
    static constexpr std::string_view kAlbumFolder = "SaveImage";

    // ---- scene fields ----
    engine::Template photoTemplate;                     ///< the row template
    engine::Ref<engine::RectTransform> _list;           ///< the list's scrolling content, where rows go
    engine::Ref<engine::GameObject> notification;       ///< the page's new-photo mark
    engine::Ref<engine::Animator> photoPopUpController; ///< the pop-up's animator ("PopIn")
    engine::Ref<engine::Image> imgPopUp;                ///< the pop-up's picture
    int offsetCache = 0;

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("photoTemplate", photoTemplate);
        v.Field("_list", _list);
        v.Field("notification", notification);
        v.Field("photoPopUpController", photoPopUpController);
        v.Field("imgPopUp", imgPopUp);
        v.Field("offsetCache", offsetCache);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("DiaryClick", &PhotoPage::DiaryClick);
        m.Method("Share", &PhotoPage::Share);
    }

    // ---- run-time state ----
    std::map<std::int64_t, std::shared_ptr<PhotoDisplay>> mDict; ///< by row object's instance id
    std::deque<std::shared_ptr<PhotoDisplay>> photoDisplays;     ///< displays free for reuse
    engine::Ref<engine::GameObject> popUpGo;                     ///< the row shown in the pop-up, or none

    /// Records a photo photo mode has just written (a plain name in the album folder) with the
    /// game clock, and arms the delayed save so the record outlives a kill.
    static void SavePhoto(const std::string& fileName);
    /// The album folder's full path, created when missing.
    static std::string AlbumFolder();
    /// `fileName` is a plain file name (no folder part, not "." or ".."): one that stays inside
    /// the album folder.
    static bool IsPlainName(std::string_view fileName);

    /// Opens the page and fills the list from the save's records, oldest at the top.
    void Open() override;
    /// Drops the loader's queued loads and returns every display to the pool.
    void Close() override;
    void UIUpdate() override {}

    /// A row tapped: the pages close and its picture pops up.
    void DiaryClick(engine::GameObject* row);
    /// Shares the pop-up's photo ("New Photo Entry!").
    void Share();

  private:
    void Fill();
    void AddRow(const PhotoSave& p);
    std::shared_ptr<PhotoDisplay> TakeDisplay();
};
