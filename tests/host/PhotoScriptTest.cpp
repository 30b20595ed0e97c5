// Photo mode and the album through the host on the sample main scene: the photo script, whose
// saved file an independent look at the PNG header finds at the capture's size; a restart that
// keeps the album; damaged files in the album that log and stay empty while later rows load.

#include "host/Host.h"
#include "platform/Png.h"
#include "platform/Texture.h"
#include "support/GameFixture.h"
#include "support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Fixture for runs on one player folder, with the album in its SaveImage subfolder. A test can put
// files there before a run, read what a run wrote, or run again on the same data.
class PhotoScript : public gametest::GameFixture {
  protected:
    gametest::ScriptResult Run(const std::string& file) {
        // The start time shows up in the photo's file name: 13:05:00 on the clock and a name of
        // 01:05:09 mean a 12-hour hour and a capture nine seconds into the run.
        return gametest::RunScript({.script = file, .data = Player(), .clock = "2026-03-01T13:05:00"});
    }
    std::string Script(const std::string& name, const std::string& text) { return gametest::WriteScript(TempDir() / name, text); }
    static std::string ScriptFile(const std::string& name) { return gametest::SampleScript(name); }
    fs::path Player() const { return TempDir() / "player"; }
    fs::path Album() const { return Player() / "SaveImage"; }
};

/// Width and height from a PNG's IHDR chunk, read byte by byte: no PNG library involved.
std::pair<unsigned, unsigned> HeaderSize(const std::string& bytes) {
    // A PNG starts with an 8-byte signature, then the first chunk's length (4 bytes) and its type
    // at offset 12, with the width at 16 and the height at 20, so 24 bytes are needed. The length
    // is tested first because compare throws when its offset lies past the end. Anything else
    // yields 0 by 0, which no expected size equals.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0 || bytes.compare(12, 4, "IHDR") != 0) return {0, 0};
    // Reads four bytes, highest first: 00 00 02 1C gives 2 * 256 + 28 = 540. The cast to unsigned
    // char keeps a byte of 0x80 or more from being sign-extended and setting the higher bits.
    const auto be32 = [&](std::size_t at) {
        unsigned v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST_F(PhotoScript, TheSampleScriptPassesAndItsPhotoIsARealPngOfTheCapturesSize) {
    const auto run = Run(ScriptFile("photo.nibu"));
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out;
    const std::string text = run.out;
    EXPECT_NE(text.find(" passed, 0 failed\n"), std::string::npos) << text;
    EXPECT_NE(text.find("got em!"), std::string::npos);
    EXPECT_NE(text.find("gallery scan: " + (Album() / "2026-03-01 01:05:09.png").string()), std::string::npos);
    EXPECT_NE(text.find("[event] share " + (Album() / "2026-03-01 01:05:09.png").string()), std::string::npos) << text;

    const std::string bytes = gametest::ReadBytes(Album() / "2026-03-01 01:05:09.png");
    EXPECT_EQ(HeaderSize(bytes), (std::pair<unsigned, unsigned>{540, 960}));
    std::string error;
    // The engine's own decoder reads the file as well, since a correct header alone does not show
    // that the pixel data can be decoded.
    const auto picture = engine::Png::LoadFile((Album() / "2026-03-01 01:05:09.png").string(), &error);
    // Stops the test here, because the next line dereferences the picture.
    ASSERT_NE(picture, nullptr) << error;
    EXPECT_EQ(picture->width(), 540);
}

TEST_F(PhotoScript, ARestartKeepsTheAlbum) {
    const auto first = Run(ScriptFile("photo.nibu"));
    // Without a stored photo the second run would fail for a misleading reason, so the test ends
    // here.
    ASSERT_EQ(first.status, host::Host::kExitOk) << first.out;
    // The record is index 0 in the save but row 1 on the screen. The size in the row shows that
    // the picture was loaded again from its file, not just that the record survived.
    const auto second =
        Run(Script("again.nibu", "wait 1.5s\n"
                                 "expect save.photoSaves[0].fileName == \"2026-03-01 01:05:09.png\"\n"
                                 "call Canvas/PhotoPage PhotoPage Open\n"
                                 "wait 1s\n"
                                 "expect screen contains \"album Canvas/PhotoPage: open, 1 records\"\n"
                                 "expect screen contains \"row 1: 2026/3/1 \\\"2026-03-01 01:05:09.png\\\" picture "
                                 "540x960\"\n"));
    ASSERT_EQ(second.status, host::Host::kExitOk) << second.out;
    EXPECT_NE(second.out.find(" passed, 0 failed\n"), std::string::npos) << second.out;
}

TEST_F(PhotoScript, DamagedAlbumFilesLogAndStayEmptyWhileTheRestLoad) {
    // The files have to be in the album before the run starts. The script's own checks cover what
    // each row shows; the loop below asks only for the error lines of three of the files.
    fs::create_directories(Album());
    for (const char* name : {"truncated.png", "notpng.png", "huge.png", "palette.png", "good.png"})
        fs::copy_file(gametest::TestDataDir() / "photos" / name, Album() / name);
    const auto run = Run(ScriptFile("photo-album-bad.nibu"));
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out;
    const std::string text = run.out;
    EXPECT_NE(text.find(" passed, 0 failed\n"), std::string::npos) << text;
    for (const char* name : {"truncated.png", "notpng.png", "huge.png"}) {
        SCOPED_TRACE(name);
        // Set once a line both starts with [error] and contains the file's name, so an error that
        // names a different file does not count.
        bool named = false;
        std::istringstream lines(text);
        for (std::string line; std::getline(lines, line);)
            named = named || (line.rfind("[error]", 0) == 0 && line.find(name) != std::string::npos);
        EXPECT_TRUE(named) << "an error line names the file\n" << text;
    }
}

TEST_F(PhotoScript, TheEntryAPhotoUnlocksSharesItsCardAndPaysTenCarrotsOnce) {
    // The sample diary catalogue is the diary's content; without entry 3 there is no card to share.
    const std::string scene = gametest::ReadBytes(gametest::SampleContentDir() / "scenes" / "NibuTrails.json");
    if (scene.find("\"diaryEntries\"") == std::string::npos) GTEST_SKIP() << "the sample content has no diary catalogue";
    const auto run = Run(ScriptFile("photo-diary.nibu"));
    EXPECT_EQ(run.status, host::Host::kExitOk) << run.out;
    EXPECT_NE(run.out.find(" passed, 0 failed\n"), std::string::npos) << run.out;
    // The card is shared from share.png directly in the player folder, not from the album.
    EXPECT_NE(run.out.find("[event] share " + (Player() / "share.png").string()), std::string::npos) << run.out;
}

} // namespace
