// The photo album on a small world with the sample row template: records appended by photo mode,
// rows oldest on top with their dates and pictures, pooled between openings, rows of missing files
// hidden, names that would leave the album folder refused, and the pop-up's share.

#include "story/PhotoPage.h"

#include "platform/Log.h"
#include "platform/Png.h"
#include "platform/Texture.h"
#include "story/LocalisationHelper.h"
#include "ui/PhotoFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace phototest;
namespace fs = std::filesystem;

class PhotoPageTest : public gametest::GameFixture {
  protected:
    // The fixed clock and UTC keep the expected dates the same on every machine, and the sample
    // content supplies the row template that SetUp names by path.
    PhotoPageTest()
        : GameFixture(
              {.clock = gametest::LocalTime(2026, 3, 1, 13, 5, 9), .timeZone = "UTC", .content = gametest::Content::Sample}) {}

    void SetUp() override {
        w_ = BuildPhotoWorld();
        LocalisationHelper::language = LocalisationHelper::Language::EN; // month/day/year
        engine::GameObject& canvas = w_.ui->uiCanvas->gameObject();
        engine::GameObject& pageObject = engine::GameObject::Create("PhotoPage", &canvas);
        Stretch(pageObject);
        engine::GameObject& content = engine::GameObject::Create("Content", &pageObject);
        content_ = content.AddComponent<engine::RectTransform>();
        content.AddComponent<engine::VerticalLayoutGroup>();
        engine::GameObject& popUp = engine::GameObject::Create("PopUp", &canvas);
        popUp.AddComponent<engine::RectTransform>();
        page_ = pageObject.AddComponent<PhotoPage>();
        page_->photoTemplate.path = "Photo/AlbumRow";
        page_->_list = content_;
        page_->imgPopUp = popUp.AddComponent<engine::Image>();
        // The page is registered twice, as the photo manager and in the list of pages, and then
        // deactivated, so that each test begins with it closed.
        w_.ui->photoManager = page_;
        w_.ui->pages.emplace_back(page_);
        pageObject.SetActive(false);
        // The folder has to exist before AddPhoto writes a PNG into it.
        fs::create_directories(Album());
    }

    fs::path Album() const { return DataDir() / "SaveImage"; }
    /// A photo file of `side` x `side` pixels and its record, kept at `when`.
    void AddPhoto(const std::string& name, int side, engine::DateTime when) {
        // The side length serves as the picture's identity: Rows() reads back the texture width,
        // so a 6 beside "B.png" proves that the right file was loaded into that row.
        const auto texture = engine::Texture::Create(side, side);
        ASSERT_TRUE(engine::Png::SaveFile(*texture, (Album() / name).string()));
        // SavePhoto takes no time argument, so the clock is moved first and the record picks up
        // `when` from it. The clock stays there afterwards.
        engine::Clock::SetManual(when);
        PhotoPage::SavePhoto(name);
    }
    /// The shown rows top to bottom: file name and picture side (0 while none is shown).
    std::vector<std::pair<std::string, int>> Rows() const {
        std::vector<std::pair<std::string, int>> rows;
        for (int i = 0; i < content_->childCount(); ++i) {
            const engine::GameObject& row = content_->GetChild(i)->gameObject();
            // Rows are pooled, so inactive children may linger from an earlier opening and must
            // not be counted. The display data is looked up by the row object's instance id.
            if (!row.activeSelf()) continue;
            const PhotoPage::PhotoDisplay& d = *page_->mDict.at(row.InstanceId());
            const engine::Image* photo = d.photo.Get();
            const engine::Sprite* sprite = photo ? photo->spriteObject.get() : nullptr;
            rows.emplace_back(d.photoSave.fileName, sprite ? sprite->texture()->width() : 0);
        }
        return rows;
    }
    std::string DateOf(int shownIndex) const {
        int n = 0;
        for (int i = 0; i < content_->childCount(); ++i) {
            const engine::GameObject& row = content_->GetChild(i)->gameObject();
            // The count goes up only for active rows, because && skips n++ for a hidden one. Index
            // 1 is therefore the second visible row, not the second child.
            if (row.activeSelf() && n++ == shownIndex) return page_->mDict.at(row.InstanceId())->date->text;
        }
        return "(no row)";
    }
    void OpenAndLoad() {
        page_->Open();
        // Pictures arrive over several frames, so reading the rows straight after Open could still
        // report a side of 0.
        Frames(12); // one load a frame at most, a few rows
    }

    PhotoWorld w_;
    PhotoPage* page_ = nullptr;
    engine::RectTransform* content_ = nullptr;
    ShareRecorder shares_;
};

TEST_F(PhotoPageTest, RowsShowTheOldestPhotoAtTheTopWithItsDateAndPicture) {
    AddPhoto("A.png", 4, gametest::LocalTime(2026, 2, 27, 9));
    AddPhoto("B.png", 6, gametest::LocalTime(2026, 2, 28, 9));
    AddPhoto("C.png", 8, gametest::LocalTime(2026, 3, 1, 9));
    EXPECT_GT(w_.gm->delaySaveTimer, 0.f) << "a new record arms the delayed save";
    OpenAndLoad();
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{{"A.png", 4}, {"B.png", 6}, {"C.png", 8}}));
    EXPECT_EQ(DateOf(0), "2/27/2026");
    EXPECT_EQ(DateOf(2), "3/1/2026");

    // Reopening reuses the rows it made.
    const int made = content_->childCount();
    // An equal child count after reopening shows that rows were taken from the pool; creating new
    // ones would raise it above `made`.
    page_->Close();
    OpenAndLoad();
    EXPECT_EQ(content_->childCount(), made);
    EXPECT_EQ(Rows().size(), 3u);
}

TEST_F(PhotoPageTest, AReopenAfterAFileWentHidesItsRowAndKeepsItsRecord) {
    AddPhoto("A.png", 4, gametest::LocalTime(2026, 2, 27, 9));
    AddPhoto("B.png", 6, gametest::LocalTime(2026, 2, 28, 9));
    AddPhoto("C.png", 8, gametest::LocalTime(2026, 3, 1, 9));
    OpenAndLoad();
    page_->Close();
    // Removed while the page is closed, so the next opening has to notice it. Only the row goes:
    // the save still holds all three records.
    fs::remove(Album() / "B.png");
    OpenAndLoad();
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{{"A.png", 4}, {"C.png", 8}}));
    EXPECT_EQ(SaveManager::save.photoSaves->size(), 3u);
    // A third opening still shows each record once.
    page_->Close();
    OpenAndLoad();
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{{"A.png", 4}, {"C.png", 8}}));
}

TEST_F(PhotoPageTest, ARecordNamingAFileOutsideTheAlbumGetsNoRowAndNoShare) {
    fs::create_directories(Album() / "sub");
    // This file really exists, so "../escape.png" can only be refused for its name and not because
    // nothing is found there.
    gametest::WriteBytes(DataDir() / "escape.png", "not an album photo");
    AddPhoto("ok.png", 4, gametest::LocalTime(2026, 2, 27, 9));
    for (const char* name : {"../escape.png", "sub/x.png", "..", ""}) {
        SCOPED_TRACE(name);
        engine::LogCapture log;
        // SavePhoto turns down a parent path, a subfolder, ".." and an empty name before a record
        // is made. The direct push below bypasses that check, so the page has to repeat it when it
        // builds its rows.
        PhotoPage::SavePhoto(name);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a plain file name"));
        // A record that arrived some other way (an edited save) is refused when shown.
        SaveManager::save.photoSaves->push_back({GameManager::CurrentTime(), name});
    }
    engine::LogCapture log;
    OpenAndLoad();
    EXPECT_EQ(Rows(), (std::vector<std::pair<std::string, int>>{{"ok.png", 4}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "the album record '../escape.png' is not a plain file name"));
}

TEST_F(PhotoPageTest, APoppedUpPhotoSharesItsFileAndNothingElseShares) {
    AddPhoto("A.png", 4, gametest::LocalTime(2026, 2, 27, 9));
    AddPhoto("B.png", 6, gametest::LocalTime(2026, 2, 28, 9));
    OpenAndLoad();
    page_->Share();
    EXPECT_TRUE(shares_.requests.empty()) << "no photo is open";

    // The oldest photo is on top, so child 1 is B, the one 6 pixels wide. The click handler
    // receives the row object itself.
    engine::GameObject* second = &content_->GetChild(1)->gameObject();
    page_->DiaryClick(second);
    EXPECT_FALSE(page_->IsVisible()) << "the pages close for the pop-up";
    ASSERT_NE(page_->imgPopUp->spriteObject, nullptr);
    EXPECT_EQ(page_->imgPopUp->spriteObject->texture()->width(), 6);
    // Sharing works from the popped-up photo although the page has closed by now. The request
    // carries the full path inside the album folder.
    page_->Share();
    ASSERT_EQ(shares_.requests.size(), 1u);
    EXPECT_EQ(shares_.requests[0].file, (Album() / "B.png").string());
    EXPECT_EQ(shares_.requests[0].subject, "New Photo Entry!");
    EXPECT_EQ(shares_.requests[0].text, "纽布游记");

    // Existence is checked at each Share and not just when the photo was opened, so the count
    // stays at 1 although the pop-up still has its picture.
    fs::remove(Album() / "B.png");
    page_->Share();
    EXPECT_EQ(shares_.requests.size(), 1u) << "a file that went is not shared";
}

TEST_F(PhotoPageTest, DatesFollowTheDisplayLanguagesOrder) {
    LocalisationHelper::language = LocalisationHelper::Language::CNSimplified;
    // DiaryDate needs no page, only a record and the current language: the same 7 March 2021 is
    // written year first in Chinese and month first in English.
    EXPECT_EQ(PhotoPage::PhotoDisplay::DiaryDate({gametest::LocalTime(2021, 3, 7), "x.png"}), "2021/3/7");
    LocalisationHelper::language = LocalisationHelper::Language::EN;
    EXPECT_EQ(PhotoPage::PhotoDisplay::DiaryDate({gametest::LocalTime(2021, 3, 7), "x.png"}), "3/7/2021");
}

} // namespace
