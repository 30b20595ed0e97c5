// Photo mode on a small world: the viewfinder's drag and its bounds, the capture (diary box at
// once, picture at the end of the frame), the shakes, saving with its names, the gallery scan and
// the album record, and what saving or sharing does when "share.png" holds no capture of the page.

#include "platform/Log.h"
#include "platform/Png.h"
#include "platform/Texture.h"
#include "story/PhotoPage.h"
#include "ui/PhotoFixture.h"

#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace phototest;
namespace fs = std::filesystem;

// Each test starts with the photo page open, its entry motion over and the drag at zero, under a
// clock fixed at 13:05:09 UTC on 1 March 2026 so that file names can be written out in full. Tests
// drive the page through w_, then compare the save, the files in the data directory and the calls
// held by the two recorders.
class PhotoModeTest : public gametest::GameFixture {
  protected:
    // The hour is past noon on purpose: 13 is written as 01 in a photo's name, so the saving test
    // can reach the same name again from one in the morning.
    PhotoModeTest() : GameFixture({.clock = gametest::LocalTime(2026, 3, 1, 13, 5, 9), .timeZone = "UTC"}) {}

    // The drag is zeroed after the 40 frames, not before, so the entry motion cannot move the
    // viewfinder afterwards. The extra frame lets the new position take effect before a test reads
    // it.
    void SetUp() override {
        w_ = BuildPhotoWorld();
        w_.page->Open();
        Frames(40); // past the entry motion
        w_.drag->SetDrag({0.f, 0.f}, 0.f);
        Frames(1);
    }
    fs::path SharePng() const { return DataDir() / "share.png"; }
    fs::path Album() const { return DataDir() / "SaveImage"; }
    /// Captures and lets the end of the frame read the picture.
    void CaptureNow() {
        w_.page->Capture();
        Frames(1);
    }
    // Lists the unlocked entries in save order and keeps duplicates, so comparing with {3} fails
    // both when the entry is missing and when it was added twice.
    static std::vector<int> DiaryNumbers() {
        std::vector<int> numbers;
        // The list is behind a pointer that can be null; a save without one counts as having no
        // entries.
        if (SaveManager::save.diarySaves)
            for (const auto& d : *SaveManager::save.diarySaves)
                numbers.push_back(d.diaryNumber);
        return numbers;
    }
    // Keeps the order in which the records were added, unlike a directory listing, so it shows
    // which save produced which name.
    std::vector<std::string> RecordNames() const {
        std::vector<std::string> names;
        if (SaveManager::save.photoSaves)
            for (const auto& p : *SaveManager::save.photoSaves)
                names.push_back(p.fileName);
        return names;
    }

    // Members are constructed before SetUp runs, so both recorders already exist when the world is
    // built.
    PhotoWorld w_;
    ShareRecorder shares_;
    JavaRecorder java_;
};

// The bounds follow from the 300 unit margin: 1080 / 2 - 300 = 240 sideways and 1920 / 2 - 300 =
// 660 up and down.
TEST_F(PhotoModeTest, TheViewfinderMovesInWorldUnitsAndStays300UnitsFromTheEdges) {
    // The canvas is 1080 x 1920 units: anchored x within [-240, 240], y within [-660, 660]. Each
    // drag starts where the one before ended.
    struct Case {
        const char* name;
        engine::Vector2 screenDelta;
        engine::Vector2 anchored; ///< where the viewfinder ends, canvas units
    } cases[] = {
        {"inside the bounds", {96.f, 192.f}, {96.f, 192.f}},
        {"past the right edge", {600.f, 0.f}, {240.f, 192.f}},
        {"past the bottom-left corner", {-900.f, -2000.f}, {-240.f, -660.f}},
        {"back inside from the corner", {300.f, 900.f}, {60.f, 240.f}},
    };
    // The cases build on each other and must keep their order. From (96, 192), a drag of 600 would
    // reach x = 696 and is held at 240; the next would reach (-660, -1808) and is held at (-240,
    // -660). The last one gives -240 + 300 = 60 and -660 + 900 = 240, so a drag continues from the
    // held position and not from the overshoot.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DragBy(w_, c.screenDelta);
        EXPECT_NEAR(w_.viewfinder->anchoredPosition.x, c.anchored.x, 0.01f);
        EXPECT_NEAR(w_.viewfinder->anchoredPosition.y, c.anchored.y, 0.01f);
        const engine::Vector3 at = w_.drag->transform().position();
        // Dividing by kPixelsPerUnit with no offset works because the canvas centre lies at the
        // world origin.
        EXPECT_NEAR(at.x, c.anchored.x / kPixelsPerUnit, 1e-4f) << "one screen pixel is one canvas unit";
        EXPECT_NEAR(at.y, c.anchored.y / kPixelsPerUnit, 1e-4f);
        const engine::Vector3 cam = w_.photoCamera->transform().position();
        EXPECT_NEAR(cam.x, at.x, 1e-4f);
        EXPECT_NEAR(cam.y, at.y, 1e-4f);
        EXPECT_NEAR(cam.z, at.z - 10.f, 1e-4f) << "the photo camera stands 10 units behind";
    }
}

TEST_F(PhotoModeTest, ACaptureFindsItsTargetAtOnceAndReadsThePictureAtTheEndOfTheFrame) {
    // Without an existing file the later check that "share.png" is gone would pass even if Capture
    // deleted nothing.
    gametest::WriteBytes(SharePng(), "an older share card");
    DragTo(w_, {1.f, 1.f});
    engine::LogCapture log;
    // No frame runs between this call and the checks up to the next Frames, so they see just what
    // Capture does by itself.
    w_.page->Capture();
    EXPECT_TRUE(log.Contains("got em!"));
    EXPECT_EQ(DiaryNumbers(), std::vector<int>{3}) << "the mailbox's entry is unlocked at once";
    EXPECT_FALSE(fs::exists(SharePng())) << "the old file goes before the frame ends";
    // The overlay starts as opaque black; the shakes are what lower its alpha.
    EXPECT_EQ(w_.page->blackOverlay->color, engine::Color::black());
    EXPECT_TRUE(w_.page->overlay->activeSelf());
    EXPECT_EQ(w_.page->photoDisplay->textureObject, nullptr) << "the picture is read at the end of the frame";

    Frames(1);
    const std::shared_ptr<engine::Texture>& picture = w_.page->photoDisplay->textureObject;
    // The checks below dereference the texture, so a missing picture has to end the test here.
    ASSERT_NE(picture, nullptr);
    // The picture is half the canvas on each side, 1080 / 2 by 1920 / 2, so pixel (270, 480) is
    // its centre.
    EXPECT_EQ(picture->width(), 540);
    EXPECT_EQ(picture->height(), 960);
    // The target fills the middle of the frame (the camera stands on it), the background the corner.
    EXPECT_EQ(picture->GetPixel(270, 480), engine::Color32::From({0.9f, 0.2f, 0.2f, 1.f}));
    EXPECT_EQ(picture->GetPixel(2, 2), engine::Color32::From(engine::Color::white()));
    EXPECT_EQ(w_.page->filePath, SharePng().string());
    std::string error;
    const std::optional<engine::PngSize> size = engine::Png::ReadFileSize(SharePng().string(), &error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(*size, (engine::PngSize{540, 960}));
    EXPECT_TRUE(w_.page->reverseTimer);
    EXPECT_TRUE(w_.page->HoldsCapture());

    // Away from the target nothing unlocks.
    DragTo(w_, {-2.f, -3.f});
    // A second log is needed because the first one still holds the "got em!" of the earlier
    // capture.
    engine::LogCapture away;
    w_.page->Capture();
    EXPECT_FALSE(away.Contains("got em!"));
    // The single 3 is left over from the first capture; a new unlock would make the list longer.
    EXPECT_EQ(DiaryNumbers(), std::vector<int>{3});
}

TEST_F(PhotoModeTest, ThreeShakesDevelopThePictureAndAFourthChangesNothing) {
    CaptureNow();
    // The expected alpha is 1 - shakes / 3. The last row repeats the third because the count stops
    // at 3, so the fourth call must leave the state and the alpha as they are.
    const struct {
        int shakes;
        const char* state;
        float alpha;
    } steps[] = {{1, "Shake", 2.f / 3.f}, {2, "Shake", 1.f / 3.f}, {3, "Developed", 0.f}, {3, "Developed", 0.f}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shakes);
        w_.page->Shake();
        EXPECT_EQ(w_.page->shakes, step.shakes);
        // The count changes at once, but the animation state and the overlay's fade need these
        // frames before they can be compared.
        Frames(90);
        EXPECT_TRUE(w_.picture->IsInState(step.state)) << w_.picture->currentState();
        EXPECT_NEAR(w_.page->blackOverlay->color.a, step.alpha, 0.01f);
    }
}

TEST_F(PhotoModeTest, SavedPhotosAreNamedByTheTwelveHourClockAndNeverOverwriteEachOther) {
    CaptureNow();
    w_.page->SavePic();
    w_.page->SavePic();                                                 // the same second
    // 01:05:09 formats to the same name as 13:05:09, so this third save collides with the first
    // two and has to take the suffix (3).
    engine::Clock::SetManual(gametest::LocalTime(2026, 3, 1, 1, 5, 9)); // twelve hours apart
    w_.page->SavePic();
    const std::vector<std::string> expected = {"2026-03-01 01:05:09.png", "2026-03-01 01:05:09 (2).png",
                                               "2026-03-01 01:05:09 (3).png"};
    EXPECT_EQ(RecordNames(), expected) << "each record names the file written";
    // The listing is in byte order: after the common "01:05:09" a space sorts before a dot, which
    // puts the numbered files ahead of the plain one.
    EXPECT_EQ(
        gametest::EntryNames(Album()),
        (std::vector<std::string>{"2026-03-01 01:05:09 (2).png", "2026-03-01 01:05:09 (3).png", "2026-03-01 01:05:09.png"}));
    // The album file is a byte for byte copy of the capture, not a second encoding of it.
    EXPECT_EQ(gametest::ReadBytes(Album() / expected[0]), gametest::ReadBytes(SharePng()));
    EXPECT_GT(w_.gm->delaySaveTimer, 0.f) << "the record is saved soon, not only at the next save";

    // Each save asks the gallery to scan the new file with the confirmation text.
    std::vector<std::string> scanned;
    for (const engine::JavaCall& call : java_.calls) {
        if (call.kind == engine::JavaCall::Kind::New) {
            EXPECT_EQ(call.className, CameraPopup::kScanClass);
        }
        // Calls of other kinds, such as creating the scanner object, are skipped; the member calls
        // left over must all be scans.
        if (call.kind != engine::JavaCall::Kind::Call) continue;
        EXPECT_EQ(call.member, "scanFile");
        // Both arguments are indexed below, and std::get throws if one is not a string.
        ASSERT_EQ(call.args.size(), 2u);
        scanned.push_back(std::get<std::string>(call.args[0]));
        EXPECT_EQ(std::get<std::string>(call.args[1]), "保存成功辣٩(๑>◡<๑)۶ ");
    }
    ASSERT_EQ(scanned.size(), 3u);
    EXPECT_EQ(scanned[2], (Album() / expected[2]).string());
}

TEST_F(PhotoModeTest, SavingOrSharingActsOnlyOnThisPagesLastCapture) {
    // Before any capture, a file from elsewhere is neither saved nor shared.
    gametest::WriteBytes(SharePng(), "a share card of an earlier run");
    // With the path set and the file present, the refusal can come neither from an empty path nor
    // from a missing file, but from the page not having taken the picture itself.
    w_.page->filePath = SharePng().string();
    w_.page->SavePic();
    w_.page->SharePic();
    // The album folder is not even created by a refused save.
    EXPECT_FALSE(fs::exists(Album()));
    EXPECT_TRUE(RecordNames().empty());
    EXPECT_TRUE(shares_.requests.empty());

    // A capture survives closing and reopening the page...
    CaptureNow();
    w_.page->Close();
    w_.page->Open();
    w_.page->SharePic();
    ASSERT_EQ(shares_.requests.size(), 1u);
    EXPECT_EQ(shares_.requests[0].file, SharePng().string());
    EXPECT_EQ(shares_.requests[0].subject, "");
    EXPECT_EQ(shares_.requests[0].text, ShareManager::ShareTagLine());
    // Saving after sharing still works, so a share sent from the page does not use up the capture.
    w_.page->SavePic();
    EXPECT_EQ(RecordNames().size(), 1u);

    // ...but not a share that rewrites "share.png".
    w_.share->ShareCapture();
    Frames(1);
    // The file is there again with other content, so HoldsCapture must tell the page's picture
    // from a mere file of that name.
    ASSERT_TRUE(fs::exists(SharePng()));
    EXPECT_FALSE(w_.page->HoldsCapture());
    w_.page->SavePic();
    // The one record comes from the save before the share; the refused save adds none.
    EXPECT_EQ(RecordNames().size(), 1u);
}

TEST_F(PhotoModeTest, ClosingStopsThePhotoCameraAndPopsUpTheEntryThePictureUnlocked) {
    EXPECT_TRUE(w_.photoCamera->enabled());
    EXPECT_TRUE(w_.page->btnSave->interactable);
    DragTo(w_, {1.f, 1.f});
    CaptureNow();
    ASSERT_EQ(DiaryNumbers(), std::vector<int>{3});
    // The capture unlocks the entry but leaves it untriggered; its pop-up waits for the page to
    // close.
    EXPECT_FALSE(SaveManager::save.diarySaves->front().triggered);
    w_.page->Close();
    EXPECT_FALSE(w_.photoCamera->enabled());
    EXPECT_TRUE(SaveManager::save.diarySaves->front().triggered) << "the entry's pop-up was shown";
    EXPECT_EQ(w_.diary->lastDiaryShown, 3);
}

// Hour 13 becomes 01 and hour 0 becomes 12. As no half of the day is written, two moments twelve
// hours apart share a name, which is why saving has to number its files.
TEST(PhotoFileName, KeepsTheTwelveHourPatternWithoutADayHalfMark) {
    EXPECT_EQ(CameraPopup::PhotoFileName(engine::DateTime(2026, 3, 1, 13, 5, 9)), "2026-03-01 01:05:09.png");
    EXPECT_EQ(CameraPopup::PhotoFileName(engine::DateTime(2026, 3, 1, 0, 0, 0)), "2026-03-01 12:00:00.png");
}

} // namespace
