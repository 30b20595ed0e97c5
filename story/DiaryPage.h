#pragma once
// The diary page.
// Holds the diary entry the save record stores; the activity check records the activity number
// and shows nothing.

#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Reflect.h"

#include <vector>

class DiaryPage : public engine::Behaviour {
  public:
    /// The activities checked for a bound diary entry, in order.
    static std::vector<int> checkedActivities;
    static void CheckDiary(int activityNum) { checkedActivities.push_back(activityNum); }
    /// Unlocks a diary entry by number; logged only (no entry is stored).
    static void SaveDiary(int diaryNumber);
    /// Pops up the first pending diary entry; logged only (no pop-up).
    static void ShowNewDiaryEntry();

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
