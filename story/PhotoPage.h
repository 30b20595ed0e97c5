#pragma once
// The photo album page: the album entry the save record stores; it shows no album.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <string>

class PhotoPage : public engine::Behaviour {
  public:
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
