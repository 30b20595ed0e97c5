// Share cards and the share reward: what each card sends to the share sheet, which shares owe the
// 10 carrots, that ShareContinue pays a debt once, and that a later card's mark replaces the
// earlier one's.

#include "economy/GachaItem.h"
#include "platform/Log.h"
#include "platform/Png.h"
#include "ui/PhotoFixture.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace {

using namespace phototest;
namespace fs = std::filesystem;

// Each test gets a new world, a recorder for what reaches the share sheet and one capsule item.
// Just the CNSimplified texts of the item are filled, and the capsule card's text is expected to
// use that description.
class ShareManagerTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        w_ = BuildPhotoWorld();
        item_.name.CNSimplified = "蘑菇灯";
        item_.gachaDescription.CNSimplified = "夜里会发光。";
        item_.resource = {"Village", "Lamp"};
    }
    /// Carrots the game gains from ShareContinue (this world has no pickup, so they are paid at once).
    int Paid() {
        // The difference is returned, so carrots from earlier cases do not count. The call also
        // settles the debt, which is why sharePending has to be read before Paid and why a second
        // Paid is expected to give 0.
        const int before = SaveManager::save.carrots;
        w_.share->ShareContinue();
        return SaveManager::save.carrots - before;
    }

    PhotoWorld w_;
    GachaItem item_;
    ShareRecorder shares_;
};

TEST_F(ShareManagerTest, ACapsuleCardSharesItsPictureWithTheDescriptionAndTheTagLine) {
    w_.share->ShareGacha(item_, true);
    // The canvas is optional: the check passes when the world has none, and otherwise wants it
    // active while the card is pending.
    EXPECT_TRUE(w_.share->shareCanvas.Get() == nullptr || w_.share->shareCanvas->gameObject().activeSelf());
    EXPECT_TRUE(shares_.requests.empty()) << "the card is read at the end of the frame";
    Frames(1);
    ASSERT_EQ(shares_.requests.size(), 1u);
    const engine::ShareRequest& r = shares_.requests[0];
    EXPECT_EQ(r.file, (DataDir() / "share.png").string());
    EXPECT_EQ(r.subject, "New Toy!");
    // The description and the tag line are joined by one space.
    EXPECT_EQ(r.text, "夜里会发光。 " + ShareManager::ShareTagLine());
    const std::optional<engine::PngSize> size = engine::Png::ReadFileSize(r.file);
    ASSERT_TRUE(size);
    EXPECT_EQ(*size, (engine::PngSize{270, 480}));
    // The other checks compare with ShareTagLine itself and would not notice a change in it, so
    // its text is pinned here once.
    EXPECT_EQ(ShareManager::ShareTagLine(), "#nibutrails @Vornbeak https://vornbeak.example/game/nibu/install");
}

TEST_F(ShareManagerTest, OnlyACapsuleJustOpenedOwesTheRewardAndItIsPaidOnce) {
    const struct {
        const char* name;
        std::vector<bool> shares; ///< rewardedShare of each capsule card, in order
        int paid;
    } cases[] = {
        {"a capsule not just opened", {false}, 0},
        {"a capsule just opened", {true}, ShareManager::kShareReward},
        {"a later card without reward replaces the debt", {true, false}, 0},
        {"a later rewarded card owes one reward", {false, true}, ShareManager::kShareReward},
    };
    // All cases share one world, so each must end with no debt or the next would inherit it. With
    // {true, false} the second card clears the first one's mark and 0 is paid; with {false, true}
    // the second sets it and one reward is paid.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const bool rewarded : c.shares) {
            w_.share->ShareGacha(item_, rewarded);
            // The first frame sends the card and the second lets the card's clean-up finish before
            // the next share starts.
            Frames(2);
        }
        EXPECT_EQ(w_.share->sharePending, c.paid > 0);
        EXPECT_EQ(Paid(), c.paid);
        EXPECT_EQ(Paid(), 0) << "a second ShareContinue pays nothing";
    }
}

TEST_F(ShareManagerTest, ADiaryCardSharesTheEntrysNameAndAlwaysOwesTheRewardOnce) {
    w_.share->ShareDiary(4);
    Frames(1);
    ASSERT_EQ(shares_.requests.size(), 1u);
    EXPECT_EQ(shares_.requests[0].subject, "New Diary Entry!");
    EXPECT_EQ(shares_.requests[0].text, "Diary 4 " + ShareManager::ShareTagLine());
    EXPECT_EQ(Paid(), ShareManager::kShareReward);
    EXPECT_EQ(Paid(), 0);

    // A capsule card shared after it replaces the debt with its own.
    w_.share->ShareDiary(2);
    Frames(2);
    // ShareDiary(2) left a debt; the unrewarded capsule card overwrites it, so the 0 below is a
    // cancelled reward and not one already paid.
    w_.share->ShareGacha(item_, false);
    Frames(2);
    EXPECT_EQ(Paid(), 0);

    engine::LogCapture log;
    w_.share->ShareDiary(40);
    Frames(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "diary 40 is not in the diary catalogue"));
    // The three requests are diary 4, diary 2 and the capsule card. The refused entry adds no
    // request and leaves no debt either.
    EXPECT_EQ(shares_.requests.size(), 3u) << "nothing shared for an entry outside the catalogue";
    EXPECT_FALSE(w_.share->sharePending);
}

TEST_F(ShareManagerTest, TheCardCanvasAndCameraRunOnlyWhileACardIsMade) {
    engine::GameObject& canvasObject = engine::GameObject::Create("ShareCanvas");
    canvasObject.AddComponent<engine::RectTransform>();
    w_.share->shareCanvas = canvasObject.AddComponent<engine::Canvas>();
    // Both the canvas and the camera start switched off, so the checks after ShareGacha show that
    // the share itself turned them on.
    canvasObject.SetActive(false);
    engine::GameObject& cam = engine::GameObject::Create("ShareCam");
    w_.share->shareCam = cam.AddComponent<engine::Camera>();
    w_.share->shareCam->SetEnabled(false);

    w_.share->ShareGacha(item_, false);
    EXPECT_TRUE(canvasObject.activeSelf());
    EXPECT_TRUE(w_.share->shareCam->enabled());
    Frames(1);
    EXPECT_EQ(shares_.requests.size(), 1u);
    // The request goes out in the first frame, but the canvas and the camera are off only after
    // this second one.
    Frames(1);
    EXPECT_FALSE(canvasObject.activeSelf());
    EXPECT_FALSE(w_.share->shareCam->enabled());
}

} // namespace
