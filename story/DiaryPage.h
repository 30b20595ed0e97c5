#pragma once
// The diary page; so far only the diary entry the save record stores.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

class DiaryPage : public engine::Behaviour {
  public:
    /// One unlocked diary entry (element of Save.diarySaves).
    struct DiarySave {
        static constexpr engine::RecordInfo kRecord{"DiaryPage+DiarySave"};
        int diaryNumber = 0;
        int activityNumber = 0;
        engine::DateTime dateAchieved; ///< rebuilt from dateAchievedOA at every load
        float dateAchievedOA = 0;      ///< OA mirror, rewritten from dateAchieved at every save
        bool isShareOver = false;
        bool triggered = false; ///< the entry's pop-up has been shown

        template <class V> void Reflect(V& v) {
            v.Field("diaryNumber", diaryNumber);
            v.Field("activityNumber", activityNumber);
            v.Field("dateAchieved", dateAchieved, engine::kNoJson);
            v.Field("dateAchievedOA", dateAchievedOA);
            v.Field("isShareOver", isShareOver);
            v.Field("triggered", triggered);
        }
    };
};
