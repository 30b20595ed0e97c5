// The `file` root over the data folder: existence, byte size, a PNG's declared size and a folder's
// names, for photo names with blanks and colons, and the errors of bad paths and bad files.

#include "platform/Png.h"
#include "platform/Texture.h"
#include "support/HostScriptFixture.h"
#include "support/PngFiles.h"

#include <gtest/gtest.h>

namespace {

// Builds a one-scene project and fills the SaveImage folder under data with one file for each case
// the tests ask about.
class FileRootTest : public host::ScriptFixture {
  protected:
    void SetUp() override {
        MakeFolder(5);
        Write("content/project.json", R"({"scenes": ["Empty"], "tags": ["MainCamera"]})");
        Write("content/scenes/Empty.json", R"({"objects": [{"name": "Only"}]})");
        std::filesystem::create_directories(root_ / "data" / "SaveImage");
        // The sides differ, so a swapped width and height would show in the "12 x 7" check.
        auto picture = engine::Texture::Create(12, 7);
        ASSERT_TRUE(engine::Png::SaveFile(*picture, (root_ / "data" / "SaveImage" / "2026-03-01 01:05:09.png").string()));
        // Only a header, declaring 100000 by 100000, so the refusal can be tested without a
        // picture of that size.
        Write("data/SaveImage/huge.png", pngtest::HeaderOnly(100000, 100000));
        Write("data/SaveImage/note.txt", "hello");
    }
};

// A path without a property asks for existence, as the first and third lines do. The second spells
// the same photo name with %20 and %3A for the blank and the colons.
TEST_F(FileRootTest, ReadsTheDataFolder) {
    const int status = Run(R"nibu(expect file.SaveImage/2026-03-01 01:05:09.png == true
expect file.SaveImage/2026-03-01%2001%3A05%3A09.png exists == true
expect file.SaveImage/none.png == false
expect file.SaveImage/2026-03-01 01:05:09.png png == "12 x 7"
expect file.SaveImage/note.txt size == 5
get file.SaveImage names
)nibu");
    EXPECT_EQ(status, host::Host::kExitOk) << out_;
    // The script has five expects and one get; the get prints its value and does not count as
    // passed.
    EXPECT_TRUE(Printed("5 passed, 0 failed")) << out_;
    EXPECT_TRUE(Printed("file.SaveImage names = 2026-03-01 01:05:09.png, huge.png, note.txt\n")) << out_;
}

TEST_F(FileRootTest, BadPathsAndBadFilesSayWhy) {
    // The error is a std::string because the PNG errors begin with the full path on disk, known
    // only at run time. The other rows name the path as the script gave it, relative to the data
    // folder.
    const struct {
        const char* line;
        std::string error;
    } cases[] = {
        {"get file.SaveImage/huge.png png",
         (root_ / "data/SaveImage/huge.png").string() + ": declared size 100000 x 100000 refused"},
        {"get file.SaveImage/note.txt png", (root_ / "data/SaveImage/note.txt").string() + ": not a PNG file (bad signature)"},
        {"get file.SaveImage/none.png size", "file SaveImage/none.png: no such file or folder in the data folder"},
        {"get file.../outside exists", "file ../outside: expected a path inside the data folder"},
        {"get file./etc/passwd size", "file /etc/passwd: expected a path inside the data folder"},
        {"get file.SaveImage size", "file SaveImage: expected a file, found a folder"},
        {"get file.SaveImage/note.txt names", "file SaveImage/note.txt: expected a folder, found a file"},
        {"get file.SaveImage/100%zz.png", "file SaveImage/100%zz.png: bad %XX escape in the path"},
    };
    // Each line runs as a script of its own, so the error status belongs to that line alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Run(std::string(c.line) + "\n"), host::Host::kExitError) << out_;
        EXPECT_TRUE(Printed(c.error)) << out_;
    }
}

} // namespace
