#pragma once
// The diary page: a UIPage holding the diary entry record the save stores, and the canvas group of
// its entry pop-up, which blocks world input while interactable. The activity check records the
// activity number; the page lists no entries and shows no pop-up.

#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/UI.h"
#include "ui/UIPage.h"

#include <vector>

class DiaryPage : public UIPage {
  public:
    engine::Ref<engine::CanvasGroup> DiaryPopUp; ///< the entry pop-up's canvas group

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("DiaryPopUp", DiaryPopUp);
    }

    /// The activities checked for a bound diary entry, in order.
    static std::vector<int> checkedActivities;
    static void CheckDiary(int activityNum) { checkedActivities.push_back(activityNum); }
    /// Unlocks a diary entry by number; logged only (no entry is stored).
    static void SaveDiary(int diaryNumber);
    /// Pops up the first pending diary entry; logged only (no pop-up).
    static void ShowNewDiaryEntry();
    /// Re-applies the current language's fonts to the diary's labels; the page lists no entries,
    /// so there is nothing to refresh.
    void RefreshText() {}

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
