#pragma once
// The diary (UIController.diaryManager, object "DiaryPage" under the canvas): a catalogue of
// illustrated entries that unlock through play. It records unlocks in the save's diarySaves, pops
// up each new entry once with its picture and texts, lists the unlocked entries newest first with a
// pool of five row displays over the rows of a scroll view, counts them (main and Club Moon) and
// starts the share of an entry. The pop-up's canvas group blocks world taps while interactable.
//
// A picture is the resource path "DiaryEntries/" + photoID (empty when the content has no such
// file); its name, the path's last part, is how Share and DiaryClick find the entry shown. A saved
// number outside the catalogue (an old save, an imported code) is skipped with a log line by every
// reader and kept in the save.

#include "platform/DateTime.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "story/LocalisationHelper.h"
#include "story/StringT.h"
#include "ui/UIPage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Animator;
class ScrollRect;
} // namespace engine

class DiaryPage : public UIPage {
  public:
    /// One unlocked diary entry (element of Save.diarySaves).
    struct DiarySave {
        static constexpr engine::RecordInfo kRecord{"DiaryPage+DiarySave"};
        int diaryNumber = 0;
        int activityNumber = 0;        ///< kept in the record; no operation writes it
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

    /// A catalogue entry (scene data); its index in diaryEntries is the diary number.
    struct Diary {
        static constexpr engine::RecordInfo kRecord{"DiaryPage+Diary"};
        enum class Criteria : int {
            Day = 0,   ///< 7 <= hour <= 18
            Night = 1, ///< hour <= 6 or hour >= 19
            Both = 2,
        };
        StringT name;             ///< "DIARY_TITLE_" + number
        StringT diaryDescription; ///< "DIARY_BODY_" + number
        int activityNumber = 0;   ///< the activity whose run can unlock it
        Criteria _criteria = Criteria::Day;
        std::string photoID; ///< the picture's name under "DiaryEntries/"
        bool clubMoon = false;
        bool eventDiary = false;                       ///< marks event entries; no rule reads it
        engine::Ref<engine::GameObject> listItem = {}; ///< its row in the list, once made (run time)

        template <class V> void Reflect(V& v) {
            v.Field("name", name);
            v.Field("diaryDescription", diaryDescription);
            v.Field("activityNumber", activityNumber);
            v.Field("_criteria", _criteria);
            v.Field("photoID", photoID);
            v.Field("clubMoon", clubMoon);
            v.Field("eventDiary", eventDiary);
        }
        /// The criterion holds at this hour of the day (0..23).
        bool FitsHour(int hour) const;
    };

    /// Text sizes for a group of languages; the page's first entry is the fall-back.
    struct FontChanges {
        static constexpr engine::RecordInfo kRecord{"DiaryPage+FontChanges"};
        std::vector<LocalisationHelper::Language> languages;
        int titleFontSize = 40;
        int bodyFontSize = 28;
        float lineSpacing = 1.f;

        template <class V> void Reflect(V& v) {
            v.Field("languages", languages);
            v.Field("titleFontSize", titleFontSize);
            v.Field("bodyFontSize", bodyFontSize);
            v.Field("lineSpacing", lineSpacing);
        }
    };

    /// One slot of the picture cache.
    struct DiaryPhotoRef {
        std::string name;   ///< the photoID asked for
        std::string sprite; ///< its resource path; "" when the content has no such picture
    };

    /// A reusable row content: the page moves it under the row of the entry it shows.
    struct DiaryDisplay {
        static constexpr engine::RecordInfo kRecord{"DiaryPage+DiaryDisplay"};
        engine::Ref<engine::RectTransform> displayTransform;
        engine::Ref<engine::Image> photo;
        engine::Ref<engine::Text> name;
        engine::Ref<engine::Text> desc;
        engine::Ref<engine::Text> date;

        template <class V> void Reflect(V& v) {
            v.Field("displayTransform", displayTransform);
            v.Field("photo", photo);
            v.Field("name", name);
            v.Field("desc", desc);
            v.Field("date", date);
        }
    };

    static constexpr int kDisplays = 5;       ///< row displays and picture-cache slots
    static constexpr float kRowPitch = 555.f; ///< canvas units from one row to the next
    static constexpr int kTutorialEndDiary = 34;
    static constexpr int kInfoDiary = 17; ///< its pop-up's close shows the info popup
    static constexpr int kInfoTitleString = 49;
    static constexpr int kInfoBodyString = 50;
    static constexpr int kFixedCount = 2; ///< added to both main numbers of the counter

    // ---- scene fields ----
    std::vector<Diary> diaryEntries; ///< the catalogue (DiaryPage.DiaryList)
    engine::Ref<engine::Text> diaryCount;
    engine::Ref<engine::Text> cmDiaryCount;
    engine::Ref<engine::GameObject> cmDiaryCounter; ///< shown for Club Moon members
    engine::Template rowTemplate;                   ///< one list row
    engine::Ref<engine::CanvasGroup> DiaryPopUp;    ///< the entry pop-up's canvas group
    engine::Ref<engine::Animator> DiaryPopUpController;
    engine::Ref<engine::Image> PopUpIcon;
    engine::Ref<engine::Text> newDiaryTitle;
    engine::Ref<engine::Text> newDiaryDescription;
    engine::Ref<engine::Text> diaryFlair;
    engine::Ref<engine::Image> descriptionBackdrop;
    engine::Ref<engine::Button> shareButton;
    engine::Ref<engine::GameObject> notification; ///< the page's new-entry mark
    engine::Ref<engine::GameObject> _note;        ///< kept the list's last child
    engine::Ref<engine::ScrollRect> _list;
    engine::Ref<engine::Button> scrollUp;
    engine::Ref<engine::Button> scrollDown;
    std::vector<FontChanges> fontChanges;
    std::vector<engine::Ref<engine::Text>> extraTitle;
    std::vector<engine::Ref<engine::Text>> extraBody;
    std::vector<DiaryDisplay> diaryDisplays; ///< kDisplays of them

    // ---- run-time state ----
    int currentOffset = 0;
    int offsetCache = 0;
    bool scrollToBot = false;
    bool scrollToTop = false;
    int lastDiaryShown = -1;
    bool isAlreadyShare = false; ///< the entry in the pop-up was shared before

    template <class V> void Reflect(V& v) {
        UIPage::Reflect(v);
        v.Field("diaryEntries", diaryEntries);
        v.Field("diaryCount", diaryCount);
        v.Field("cmDiaryCount", cmDiaryCount);
        v.Field("cmDiaryCounter", cmDiaryCounter);
        v.Field("rowTemplate", rowTemplate);
        v.Field("DiaryPopUp", DiaryPopUp);
        v.Field("DiaryPopUpController", DiaryPopUpController);
        v.Field("PopUpIcon", PopUpIcon);
        v.Field("newDiaryTitle", newDiaryTitle);
        v.Field("newDiaryDescription", newDiaryDescription);
        v.Field("diaryFlair", diaryFlair);
        v.Field("descriptionBackdrop", descriptionBackdrop);
        v.Field("shareButton", shareButton);
        v.Field("notification", notification);
        v.Field("_note", _note);
        v.Field("_list", _list);
        v.Field("scrollUp", scrollUp);
        v.Field("scrollDown", scrollDown);
        v.Field("fontChanges", fontChanges);
        v.Field("extraTitle", extraTitle);
        v.Field("extraBody", extraBody);
        v.Field("diaryDisplays", diaryDisplays);
        v.Field("currentOffset", currentOffset);
        v.Field("offsetCache", offsetCache);
        v.Field("scrollToBot", scrollToBot);
        v.Field("scrollToTop", scrollToTop);
        v.Field("lastDiaryShown", lastDiaryShown);
        v.Field("isAlreadyShare", isAlreadyShare);
    }
    template <class M> static void ReflectMethods(M& m) {
        UIPage::ReflectMethods(m);
        m.Method("SaveDiary", &DiaryPage::SaveDiaryBound);
        m.Method("ShowNewDiaryEntry", &DiaryPage::ShowNewDiaryEntry);
        m.Method("PostShowDiary", &DiaryPage::PostShowDiary);
        m.Method("Share", &DiaryPage::Share);
        m.Method("DiaryClick", &DiaryPage::DiaryClick);
        m.Method("ScrollToBottom", &DiaryPage::ScrollToBottom);
        m.Method("ScrollToTop", &DiaryPage::ScrollToTop);
    }

    /// The UI controller's diary page; null (a warning naming `caller`) when there is none.
    static DiaryPage* Page(std::string_view caller);

    // ---- unlocks ----
    /// Unlocks an entry: appends it to the save's diarySaves (made when absent) with the game
    /// clock's date, once per number. Arms no save; the pop-up does. With a diary page, a number
    /// outside its catalogue is refused with an error log.
    static void SaveDiary(int diaryNum);
    /// Run when an activity is shown: unlocks the first catalogue entry bound to it whose criterion
    /// fits the game clock's hour; false when none does, or when a saved entry's activityNumber
    /// (never written, so 0) equals activityNum.
    bool CheckDiary(int activityNum);
    /// -1 for a negative number; else the first catalogue entry bound to the activity, or -1.
    int GetDiaryNumFromActivity(int activityNum) const;
    /// The catalogue entry of a saved one; null (logged) when its number is outside the catalogue.
    const Diary* GetDiary(const DiarySave& s) const;
    /// The catalogue entry by number; null when outside it.
    const Diary* FindDiary(int diaryNum) const;

    // ---- the pop-up ----
    /// Pops up the first saved entry not yet shown (its group takes input until PostShowDiary),
    /// marks it shown, arms the delayed save and marks the page's news. Nothing when every entry
    /// was shown.
    void ShowNewDiaryEntry();
    /// The pop-up closed: its group stops taking input; entry 17 shows the info popup; an entry
    /// not shared before settles the share reward.
    void PostShowDiary();
    /// Shares the entry whose picture the pop-up shows and marks it shared.
    void Share();
    /// A row was tapped: closes the pages and shows that row's entry in the pop-up (no marks).
    void DiaryClick(engine::GameObject* row);

    // ---- pictures ----
    /// The picture "DiaryEntries/" + photoID through a cache of kDisplays slots, filled in turn.
    std::string LoadDiary(const std::string& photoID);
    /// The name of a picture (its path's last part), as Share and DiaryClick compare it.
    static std::string_view PictureName(std::string_view sprite);

    // ---- the list and counters ----
    void ScrollToBottom() { scrollToBot = true; }
    void ScrollToTop() { scrollToTop = true; }
    /// Makes the rows missing for saved entries (newest first), scrolls to the top, places displays.
    void FillList();
    /// Shows the saved entries from the scroll position's row down through the displays.
    void PlaceDisplays();
    /// Main and Club Moon counters.
    void RefreshCounters();
    /// The saved indexes the displays show, top first (what PlaceDisplays placed).
    const std::vector<int>& shownSaves() const { return shownSaves_; }
    /// Re-applies the current language's fonts and sizes to the displays and extra labels.
    void RefreshText();
    /// The text size group of the current language (null when fontChanges is empty).
    const FontChanges* CurrentFontChanges() const;

    // ---- editor buttons ----
    /// Writes the title and body ids "DIARY_TITLE_n" / "DIARY_BODY_n".
    void SetDiaryIDs();
    /// Each display finds its children "Title", "Description", "Date" and "Photo".
    void PullPhotoID();

    // ---- UIPage ----
    void Open() override;
    void UIUpdate() override;

  private:
    void SaveDiaryBound(int diaryNum) { SaveDiary(diaryNum); }
    /// Pop-up steps shared by ShowNewDiaryEntry and DiaryClick.
    void ShowInPopUp(const DiarySave& s, const Diary& d);
    /// Shows or hides the pop-up's canvas group (alpha, input).
    void SetPopUpUp(bool up);
    /// The first saved entry whose catalogue picture has this name.
    DiarySave* FindSaveByPicture(std::string_view pictureName);
    float ContentY() const;

    std::vector<DiaryPhotoRef> diaryPhotoRefs;
    bool refLoaded = false;
    int nextRef_ = 0;
    std::vector<int> shownSaves_;
};

NIBU_REFLECT_ENUM(DiaryPage::Diary::Criteria, "DiaryPage+Diary+Criteria", {"Day", DiaryPage::Diary::Criteria::Day},
                  {"Night", DiaryPage::Diary::Criteria::Night}, {"Both", DiaryPage::Diary::Criteria::Both});
