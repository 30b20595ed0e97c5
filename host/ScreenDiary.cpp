/*
 * Reports the diary page and the letter panel as text, and turns changes in them into event lines.
 * The sections combine scene objects with the save and keep nothing between calls. The two watches
 * are function objects holding a snapshot of the previous look: the diary one compares saved
 * entries by number, the letter one compares the panel's visibility and text. Because the diary
 * events come from the save, they are found even when no diary page exists; the title is then left
 * out.
 */
#include "host/ScreenDiary.h"

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Object.h"
#include "platform/ReflectPath.h"
#include "platform/UI.h"
#include "story/DiaryPage.h"
#include "story/Mail.h"
#include "ui/UIController.h"

#include <map>
#include <sstream>

namespace host {

namespace {

const DiaryPage* Diary() {
    const UIController* ui = UIController::instance;
    return ui ? ui->diaryManager.Get() : nullptr;
}

// When several panels exist the first one found is used, by the section and the watch alike.
const Mail* Panel() {
    const std::vector<Mail*> all = engine::Object::FindObjectsOfType<Mail>(true);
    return all.empty() ? nullptr : all.front();
}

std::string Label(const engine::Ref<engine::Text>& label) {
    const engine::Text* t = label.Get();
    return t ? t->text : std::string();
}

// The quotes belong to the name, so a number without a diary gives the bare remark instead of a
// quoted title.
std::string Title(const DiaryPage& page, int number) {
    const DiaryPage::Diary* d = page.FindDiary(number);
    return d ? "\"" + d->name.Get() + "\"" : "(not in the catalogue)";
}

} // namespace

std::string DiarySection() {
    const DiaryPage* page = Diary();
    if (!page) return {};
    std::ostringstream s;
    s << "  diary: " << (page->IsVisible() ? "open" : "closed") << ", counter " << Label(page->diaryCount);
    // activeSelf reads the counter's own flag and ignores its parents, so the Club Moon count can
    // be listed while the diary is closed.
    if (const engine::GameObject* club = page->cmDiaryCounter.Get(); club && club->activeSelf())
        s << ", Club Moon " << Label(page->cmDiaryCount);
    s << "\n";
    const engine::CanvasGroup* popUp = page->DiaryPopUp.Get();
    // The pop-up's animator tells whether it is up; without one the last entry shown counts.
    const engine::Animator* anim = page->DiaryPopUpController.Get();
    // A pending PopIn trigger counts as up, so a pop-up that has been requested is reported before
    // the animator reaches "Shown". In the fallback a negative lastDiaryShown means none.
    const bool up = anim ? anim->IsInState("Shown") || anim->IsTriggerSet("PopIn") : page->lastDiaryShown >= 0;
    if (!up) {
        s << "  diary pop-up: none\n";
    } else {
        const engine::Image* icon = page->PopUpIcon.Get();
        s << "  diary pop-up: " << page->lastDiaryShown << " \"" << Label(page->newDiaryTitle) << "\", picture "
          << (icon && !icon->sprite.empty() ? icon->sprite : std::string("none"))
          << (page->isAlreadyShare ? ", shared before" : "") << (popUp && popUp->interactable ? "" : " (not interactable)")
          << "\n";
    }
    if (page->IsVisible() && SaveManager::save.diarySaves) {
        const auto& saves = *SaveManager::save.diarySaves;
        // Stops at the shorter of the two lists: three shown saves with five displays give three
        // rows, and the unused displays are left out.
        for (std::size_t i = 0; i < page->shownSaves().size() && i < page->diaryDisplays.size(); ++i) {
            // This is a position in diarySaves, not a diary number. The row prints both, as in
            // "saved 4 = entry 17".
            const int index = page->shownSaves()[i];
            const DiaryPage::DiaryDisplay& display = page->diaryDisplays[i];
            s << "  diary row: saved " << index << " = entry " << saves[static_cast<std::size_t>(index)].diaryNumber << " \""
              << Label(display.name) << "\" " << Label(display.date) << "\n";
        }
    }
    return s.str();
}

std::string MailSection() {
    const Mail* mail = Panel();
    if (!mail) return {};
    std::ostringstream s;
    // Comes before the visibility test, so the count is given for a closed panel too.
    s << "  letters held: " << SaveManager::NumberOfInventoryItem(32) << "\n";
    if (!mail->visible) {
        s << "  letter panel: closed\n";
        return s.str();
    }
    const engine::Image* picture = mail->attachedImage.Get();
    s << "  letter panel: open, \"" << Label(mail->letterText) << "\" " << Label(mail->letterAuthor) << ", "
      << mail->carrotsReward << " carrots, picture " << (picture && !picture->sprite.empty() ? picture->sprite : "none") << "\n";
    return s.str();
}

namespace {

// Compares the save's entries with those of the previous look. seen_ maps a diary number to its
// triggered and shared flags, and started_ tells a first look from a look at an empty diary.
class DiaryLines {
  public:
    void operator()(std::vector<std::string>& lines) {
        std::map<int, std::pair<bool, bool>> now; // number -> triggered, shared
        const DiaryPage* page = Diary();
        if (SaveManager::save.diarySaves) {
            for (const DiaryPage::DiarySave& s : *SaveManager::save.diarySaves) {
                const auto before = seen_.find(s.diaryNumber);
                // The first look only fills the snapshot; without the started_ test a loaded save
                // would log its old entries as new.
                if (before == seen_.end() && started_) {
                    lines.push_back("diary unlocked " + std::to_string(s.diaryNumber) + " " +
                                    (page ? Title(*page, s.diaryNumber) : std::string()) + " (" +
                                    engine::FormatDateTime(s.dateAchieved) + ")");
                }
                // An entry not seen before counts as neither triggered nor shared. If entry 17
                // appears with triggered already set, one look logs both "diary unlocked 17" and
                // "diary popped up 17".
                const bool wasTriggered = before != seen_.end() && before->second.first;
                const bool wasShared = before != seen_.end() && before->second.second;
                if (started_ && s.triggered && !wasTriggered) lines.push_back("diary popped up " + std::to_string(s.diaryNumber));
                if (started_ && s.isShareOver && !wasShared) lines.push_back("diary shared " + std::to_string(s.diaryNumber));
                // emplace keeps the first value for a number, so a second saved entry with the
                // same number does not replace its flags.
                now.emplace(s.diaryNumber, std::make_pair(s.triggered, s.isShareOver));
            }
        }
        // The whole snapshot is replaced, so an entry that leaves the save is forgotten and is
        // logged as unlocked if it comes back.
        seen_ = std::move(now);
        started_ = true;
    }

  private:
    bool started_ = false;
    std::map<int, std::pair<bool, bool>> seen_;
};

// Has no first-look flag, unlike the diary's lines: visible_ starts false, so a panel already open
// at the first look is logged as shown.
class MailLines {
  public:
    void operator()(std::vector<std::string>& lines) {
        const Mail* mail = Panel();
        const bool visible = mail && mail->visible;
        const std::string text = mail ? Label(mail->letterText) : std::string();
        // A changed text while the panel stays open counts as another letter. The mail pointer can
        // be used below because visible is true only with a panel.
        if (visible && (!visible_ || text != text_))
            lines.push_back("letter shown \"" + text + "\" (" + std::to_string(mail->carrotsReward) + " carrots)");
        if (!visible && visible_) lines.push_back("letter panel closed");
        visible_ = visible;
        text_ = text;
    }

  private:
    bool visible_ = false;
    std::string text_;
};

} // namespace

EventWatch DiaryWatch() {
    return EventWatch(DiaryLines());
}

EventWatch MailWatch() {
    return EventWatch(MailLines());
}

} // namespace host
