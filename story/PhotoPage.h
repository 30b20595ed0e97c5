#pragma once
// The photo album page: a UIPage holding the album entry record the save stores. It shows and
// hides; it lists no photos.

#include "platform/DateTime.h"
#include "platform/Reflect.h"
#include "ui/UIPage.h"

#include <string>

class PhotoPage : public UIPage {
  public:
    template <class V> void Reflect(V& v) { UIPage::Reflect(v); }

    /// One album entry (element of Save.photoSaves).
    struct PhotoSave {
        static constexpr engine::RecordInfo kRecord{"PhotoPage+PhotoSave"};
        engine::DateTime dateAchieved; ///< when the photo was taken; has no mirror, so the JSON copy loses it
        std::string fileName;          ///< file in the album folder

        template <class V> void Reflect(V& v) {
            v.Field("dateAchieved", dateAchieved, engine::kNoJson);
            v.Field("fileName", fileName);
        }
    };
};
