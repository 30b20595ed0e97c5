/*
 * Records saved photos and shows them as a list of pooled rows. SavePhoto appends to the save;
 * Open calls Fill, which runs AddRow for each record, and AddRow takes a display from the pool or
 * makes a new row. mDict keeps each display under its row's instance id across openings, which is
 * how DiaryClick and Share get from a row back to its record. Close refills the pool from mDict,
 * so the next opening reuses the same rows.
 */
#include "story/PhotoPage.h"

#include "core/GameManager.h"
#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Animator.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/ShareSheet.h"
#include "story/DateFormat.h"
#include "ui/AsyncImageLoader.h"
#include "ui/UIController.h"

#include <filesystem>
#include <system_error>

NIBU_COMPONENT(PhotoPage);

namespace {

bool FileExists(const std::filesystem::path& path) {
    // With an error code the check does not throw on a file system error; a path that cannot be
    // examined counts as missing, and so does a folder.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

} // namespace

// ---- records ----

std::string PhotoPage::AlbumFolder() {
    const std::filesystem::path folder = std::filesystem::path(engine::Device::PersistentDataPath()) / kAlbumFolder;
    // A folder that already exists is not an error. After a failure the path is still returned,
    // and the callers' file checks then find nothing.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) engine::Log::Error("PhotoPage: could not create the album folder " + folder.string() + ": " + ec.message());
    return folder.string();
}

bool PhotoPage::IsPlainName(std::string_view fileName) {
    if (fileName.empty() || fileName == "." || fileName == "..") return false;
    // Both kinds of slash are refused on every platform: "a/b.png" and "a\b.png" fail, while
    // "a.b.png" passes.
    for (const char c : fileName)
        if (c == '/' || c == '\\' || c == '\0') return false;
    return true;
}

void PhotoPage::SavePhoto(const std::string& fileName) {
    if (!IsPlainName(fileName)) {
        engine::Log::Error("PhotoPage.SavePhoto: '" + fileName + "' is not a plain file name in the album folder; not recorded");
        return;
    }
    GameManager::Save& save = SaveManager::save;
    // The list is optional in the save, so the first photo has to create it before anything can be
    // appended.
    if (!save.photoSaves) save.photoSaves.emplace();
    engine::Log::Info("===================照片放进数组了┗|｀O′|┛ 嗷~~");
    // Appending keeps the records oldest first, the order Fill relies on.
    save.photoSaves->push_back(PhotoSave{GameManager::CurrentTime(), fileName});
    if (GameManager* gm = GameManager::instance) gm->DelaySave();
}

// ---- rows ----

std::string PhotoPage::PhotoDisplay::DiaryDate(const PhotoSave& p) {
    return DateFormat::FormatDate(p.dateAchieved);
}

void PhotoPage::PhotoDisplay::LoadDiarySave(const PhotoSave& p) {
    // Kept as a copy, since Fill passes records from a temporary vector and Share reads the file
    // name long after that is gone.
    photoSave = p;
    if (engine::Text* label = date.Get()) label->text = DiaryDate(p);
    AsyncImageLoader::shareInstance().loadImageCached(UIController::instance.Get(), p.fileName, photo.Get(), {}, {});
}

std::shared_ptr<PhotoPage::PhotoDisplay> PhotoPage::TakeDisplay() {
    // Displays whose row object no longer exists are dropped along the way, so the pool may run
    // empty and a new row be made although it held entries.
    while (!photoDisplays.empty()) {
        std::shared_ptr<PhotoDisplay> display = photoDisplays.front();
        photoDisplays.pop_front();
        if (display && display->itemObj.Get()) return display;
    }
    engine::GameObject* content = _list.Get() ? &_list->gameObject() : nullptr;
    const engine::Ref<engine::GameObject> row = engine::Instantiate(photoTemplate, engine::Ref<engine::GameObject>(content));
    if (!row.Get()) {
        engine::Log::Error(gameObject().Path() + ": PhotoPage: the row template " + photoTemplate.path + " made no row");
        return nullptr;
    }
    // Only a new row reaches this point and has its button bound. A pooled row keeps its binding;
    // adding it again would call DiaryClick twice for one tap.
    auto display = std::make_shared<PhotoDisplay>();
    display->itemObj = row;
    // The row's tap reaches this page with the row itself.
    if (auto* button = row->GetComponent<engine::Button>())
        button->onClick.AddCall(engine::Ref<engine::GameObject>(&gameObject()), "PhotoPage", "DiaryClick", row);
    return display;
}

void PhotoPage::AddRow(const PhotoSave& p) {
    engine::Log::Info("=========================加入方法调用");
    if (!IsPlainName(p.fileName)) {
        engine::Log::Error("PhotoPage: the album record '" + p.fileName +
                           "' is not a plain file name in the album folder; no row");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(AlbumFolder()) / p.fileName;
    engine::Log::Info(file.string());
    // Tested before a display is taken, so a record whose file is gone does not use up a pooled
    // row.
    if (!FileExists(file)) return;

    const std::shared_ptr<PhotoDisplay> display = TakeDisplay();
    if (!display) return;
    engine::GameObject& row = *display->itemObj;
    row.SetActive(true);
    const engine::Transform* photo = row.transform().Find(kPhotoPath);
    const engine::Transform* date = row.transform().Find(kDatePath);
    // Bound again at each use; a missing child clears the reference, so the display does not keep
    // an earlier one.
    display->photo = photo ? engine::Ref<engine::Image>(photo->GetComponent<engine::Image>()) : engine::Ref<engine::Image>();
    display->date = date ? engine::Ref<engine::Text>(date->GetComponent<engine::Text>()) : engine::Ref<engine::Text>();
    // Each row goes above those added before it. Records A, B, C are added as C, B, A and end up
    // as A, B, C from the top.
    row.transform().SetAsFirstSibling();
    display->LoadDiarySave(p);
    // A reused row is already listed under its id with this same display, so try_emplace changes
    // nothing for it.
    mDict.try_emplace(row.InstanceId(), display);
}

void PhotoPage::Fill() {
    // Pooled rows that this opening does not fill would show an old picture: hidden until used.
    for (const std::shared_ptr<PhotoDisplay>& display : photoDisplays)
        if (engine::GameObject* row = display ? display->itemObj.Get() : nullptr) row->SetActive(false);
    if (const auto& records = SaveManager::save.photoSaves) {
        // Walking a copy keeps the iterators valid even if the save's list changes while rows are
        // being made.
        const std::vector<PhotoSave> copy(records->begin(), records->end());
        for (auto it = copy.rbegin(); it != copy.rend(); ++it) {
            engine::Log::Info("==============开始加入照片");
            AddRow(*it);
        }
    }
    if (engine::RectTransform* content = _list.Get()) content->anchoredPosition.y = 0.f;
    offsetCache = 0;
}

// ---- page ----

void PhotoPage::Open() {
    UIPage::Open();
    Fill();
    if (engine::GameObject* mark = notification.Get()) mark->SetActive(false);
    engine::Log::Info("========================================================打开相册方法调用");
    // Forgets the row of an earlier pop-up, so Share does nothing until a row is tapped.
    popUpGo = {};
}

void PhotoPage::Close() {
    // Queued loads go first: their rows return to the pool and may show other records at the next
    // opening.
    AsyncImageLoader::shareInstance().clearTask();
    // The pool is rebuilt from the dictionary: displays an opening left unused are in both, and
    // one display queued twice would show two records in one row.
    photoDisplays.clear();
    // This runs in order of instance id, not list order, which does not matter because AddRow
    // places each row anew.
    for (const auto& [id, display] : mDict)
        photoDisplays.push_back(display);
    UIPage::Close();
}

void PhotoPage::DiaryClick(engine::GameObject* row) {
    if (UIController* ui = UIController::instance) ui->Back();
    if (row == nullptr) return;
    // The lookup still works after the page has closed, because Close copies the displays into the
    // pool without removing them from mDict.
    const auto it = mDict.find(row->InstanceId());
    if (it == mDict.end()) return;
    const engine::Image* photo = it->second->photo.Get();
    if (engine::Image* popUp = imgPopUp.Get()) {
        // All three picture fields are copied together, as the row holds them at the tap. Without
        // a row image they are cleared, so the pop-up does not keep the previous picture.
        popUp->sprite = photo ? photo->sprite : std::string();
        popUp->spriteObject = photo ? photo->spriteObject : nullptr;
        popUp->overrideSprite = photo ? photo->overrideSprite : nullptr;
    }
    if (engine::Animator* anim = photoPopUpController.Get()) anim->SetTrigger("PopIn");
    // Remembers the row rather than the file name; Share goes from its id through mDict to the
    // record.
    popUpGo = engine::Ref<engine::GameObject>(row);
}

void PhotoPage::Share() {
    const engine::GameObject* row = popUpGo.Get();
    if (row == nullptr) return;
    const auto it = mDict.find(row->InstanceId());
    if (it == mDict.end()) return;
    const std::string& name = it->second->photoSave.fileName;
    if (!IsPlainName(name)) {
        engine::Log::Error("PhotoPage.Share: '" + name + "' is not a plain file name in the album folder; not shared");
        return;
    }
    const std::filesystem::path file = std::filesystem::path(AlbumFolder()) / name;
    // The file may have gone since the row was filled, so it is checked again; if missing, nothing
    // is shared.
    if (FileExists(file)) engine::ShareSheet::Share(file.string(), "New Photo Entry!", "纽布游记");
}
