// Content folders damaged the ways a tester found: named pipes in place of files (the reader once
// waited on them forever) and nesting deep enough to overflow the stack (objects within objects,
// arrays within arrays). Each is an error naming the file and the JSON pointer, both where
// check-content looks and where the game loads, and nothing hangs or crashes.

#include "platform/Content.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Project.h"
#include "platform/Resources.h"
#include "platform/SceneManager.h"
#include "support/GameFixture.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::ContentError;

// One indented line per error, for failure messages; an empty list gives "".
std::string Describe(const std::vector<ContentError>& errors) {
    std::string text;
    for (const auto& e : errors)
        text += "  " + e.ToString() + "\n";
    return text;
}

// {"name": "L1", "children": [{"name": "L2", "children": [... {"name": "Ln"}]}]}
std::string NestedObjects(int levels) {
    // Built by loops rather than recursion, so that 10,000 levels cost no stack here. Each level
    // but the last opens a children array; the deepest object then needs one brace and the others
    // "]}" each. Two levels give {"name": "L1", "children": [{"name": "L2"}]}.
    std::string text;
    for (int i = 1; i <= levels; ++i) {
        text += "{\"name\": \"L" + std::to_string(i) + "\"";
        if (i < levels) text += ", \"children\": [";
    }
    text += "}";
    for (int i = 1; i < levels; ++i)
        text += "]}";
    return text;
}

std::string Repeat(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += part;
    return out;
}

// A content folder of one scene, "Main", in a fresh temporary folder.
class DamagedContentTest : public gametest::GameFixture {
  protected:
    void SetUp() override { FreshContent(); }

    /// The engine reset and the content folder back to the one scene.
    void FreshContent() {
        Restore();
        // With an error code, remove_all reports a failure instead of throwing. The folders must
        // exist before Write runs, because an ofstream creates files but not directories.
        std::error_code ec;
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_ / "scenes");
        fs::create_directories(dir_ / "resources");
        Write("project.json", R"({"scenes": ["Main"], "tags": [], "layers": {"0": "Default"}, "settings": {}})");
        Write("scenes/Main.json", R"({"objects": [{"name": "World"}]})");
    }

    void Write(const std::string& name, const std::string& text) {
        // Removing first matters when a pipe stands at this name: opening a pipe for writing would
        // block until something read it. After the removal the stream creates a regular file.
        fs::remove(dir_ / name);
        std::ofstream(dir_ / name, std::ios::binary) << text;
    }
    void Pipe(const std::string& name) {
        // mkfifo fails with EEXIST when the name is taken, so the regular file goes first. A
        // failed ASSERT leaves only this helper; the calling test runs on.
        fs::remove(dir_ / name);
        ASSERT_EQ(mkfifo((dir_ / name).c_str(), 0600), 0) << std::strerror(errno);
    }
    std::string File(const std::string& name) const { return (dir_ / name).string(); }

    /// Loads "Main" the way the game does; the errors it reports, one per line ("" when it loaded).
    std::string LoadMain() {
        engine::UseContent(dir_);
        engine::Scene scene;
        std::string error;
        engine::LogCapture capture;
        if (engine::SceneManager::source()->Build("Main", scene, error)) return "";
        // "" means the scene loaded, so a failure that carries no message needs a text of its own
        // to be told apart from success.
        return error.empty() ? "(failed without an error)" : error;
    }

    const fs::path dir_ = ContentDir();
};

TEST_F(DamagedContentTest, NamedPipesInPlaceOfContentFilesAreRefusedNotWaitedOn) {
    const std::string kind = "expected a regular file, found a named pipe";

    Pipe("scenes/Main.json");
    Pipe("resources/Spawn.json");
    auto errors = engine::CheckContent(dir_);
    // The checks below index into the list, so they also fix the order: the scene's error comes
    // before the template's.
    ASSERT_EQ(errors.size(), 2u) << Describe(errors);
    EXPECT_EQ(errors[0].file, File("scenes/Main.json"));
    EXPECT_EQ(errors[0].expected, kind);
    EXPECT_EQ(errors[1].file, File("resources/Spawn.json"));
    EXPECT_EQ(errors[1].expected, kind);
    EXPECT_NE(LoadMain().find(File("scenes/Main.json") + ": " + kind), std::string::npos);

    Pipe("project.json");
    // Cleared so that the count below covers this load alone.
    errors.clear();
    EXPECT_FALSE(engine::Project::Load(dir_, errors).has_value());
    // The scene and the template are still pipes, yet one error is expected from Load and from
    // UseContent below: the project's own.
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].file, File("project.json"));
    EXPECT_EQ(errors[0].expected, kind);
    engine::LogCapture capture;
    errors = engine::UseContent(dir_);
    ASSERT_EQ(errors.size(), 1u) << Describe(errors);
    EXPECT_EQ(errors[0].expected, kind);
}

TEST_F(DamagedContentTest, NestingBeyondTheBoundsIsAnErrorWithItsPointer) {
    // Stops where the offset's digits begin, because they differ from case to case; messages are
    // compared by their start.
    const std::string jsonDepth = "expected arrays and objects nested at most 512 levels deep, found deeper nesting (offset ";
    const std::string objectDepth =
        "expected objects nested at most 64 levels deep, found children below level 64 (they are not read)";
    struct Case {
        const char* name;
        const char* file;
        std::string text;
        std::string pointer;  // of the one error; its start when it ends in "..."
        std::string expected; // start of the message
    };
    // In the pointers /objects/0 is L1 and each /children/0 goes one level down, so 63 of them
    // reach L64, whose children are refused; 65 and 200 levels therefore give the same pointer. An
    // object level costs two JSON levels, its braces and its children array: 200 levels need 401
    // with the outer object and array, under 512, while 10,000 go far past it and meet the JSON
    // bound instead.
    const Case cases[] = {
        {"65 levels of objects", "scenes/Main.json", "{\"objects\": [" + NestedObjects(65) + "]}",
         "/objects/0" + Repeat("/children/0", 63) + "/children", objectDepth},
        {"200 levels of objects", "scenes/Main.json", "{\"objects\": [" + NestedObjects(200) + "]}",
         "/objects/0" + Repeat("/children/0", 63) + "/children", objectDepth},
        {"10,000 levels of objects", "scenes/Main.json", "{\"objects\": [" + NestedObjects(10000) + "]}",
         ("/objects/0" + Repeat("/children/0", 20)).substr(0, 200) + "...", jsonDepth},
        {"a 100,000-deep array in a field", "scenes/Main.json",
         R"({"objects": [{"name": "P", "components": [{"type": "Camera", "fields": {"orthographicSize": )" +
             std::string(100000, '[') + std::string(100000, ']') + "}}]}]}",
         "/objects/0/components/0/fields/orthographicSize/0/0/0", jsonDepth},
        {"a 100,000-deep array in the project's settings", "project.json",
         R"({"scenes": ["Main"], "settings": {"servers": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         "/settings/servers/0/0/0", jsonDepth},
        {"65 levels in a template", "resources/Spawn.json", "{\"template\": " + NestedObjects(65) + "}",
         "/template" + Repeat("/children/0", 63) + "/children", objectDepth},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshContent(); // a fresh folder per case
        Write(c.file, c.text);

        const std::vector<ContentError> errors = engine::CheckContent(dir_);
        ASSERT_EQ(errors.size(), 1u) << Describe(errors).substr(0, 2000);
        EXPECT_EQ(errors[0].file, File(c.file));
        // This branch must come first, since the 10,000-level case expects jsonDepth too. Its
        // pointer is cut to 200 characters and three dots; the length, the dots and the first 100
        // characters are compared.
        if (c.pointer.ends_with("...")) {
            EXPECT_EQ(errors[0].jsonPath.size(), c.pointer.size()) << errors[0].jsonPath;
            EXPECT_TRUE(errors[0].jsonPath.ends_with("...")) << errors[0].jsonPath;
            EXPECT_EQ(errors[0].jsonPath.substr(0, 100), c.pointer.substr(0, 100));
        } else if (c.expected == jsonDepth) {
            // The case names only the start of the pointer, which goes on with many more "/0"
            // steps down the array.
            EXPECT_EQ(errors[0].jsonPath.substr(0, c.pointer.size()), c.pointer);
        } else {
            EXPECT_EQ(errors[0].jsonPath, c.pointer);
        }
        EXPECT_EQ(errors[0].expected.substr(0, c.expected.size()), c.expected) << errors[0].expected;

        // The game's own reads report the same error.
        const std::string line = errors[0].ToString();
        // Both are C strings; without the std::string, == would compare addresses.
        if (std::string(c.file) == "project.json") {
            engine::LogCapture capture;
            const std::vector<ContentError> loaded = engine::UseContent(dir_);
            ASSERT_EQ(loaded.size(), 1u);
            EXPECT_EQ(loaded[0].ToString(), line);
        } else if (std::string(c.file) == "scenes/Main.json") {
            EXPECT_EQ(LoadMain(), line);
        } else {
            // Opened before UseContent, so the line counts whichever of the two calls logs it.
            // Instantiate hands back only the object, which leaves the log as the place to look
            // for the error.
            engine::LogCapture capture;
            engine::UseContent(dir_);
            EXPECT_FALSE(engine::Instantiate(engine::Template{"Spawn"}));
            EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, line));
        }
    }
}

// The bounds leave the deepest trees they allow working: settings 510 levels deep are kept, and
// objects 64 levels deep are built, found, and destroyed again.
TEST_F(DamagedContentTest, TreesAtTheBoundsLoadAndUnload) {
    // The root object and the settings object take two levels, so 510 arrays end exactly at the
    // bound of 512.
    Write("project.json", R"({"scenes": ["Main"], "settings": {"deep": )" + std::string(510, '[') + std::string(510, ']') + "}}");
    Write("scenes/Main.json", "{\"objects\": [" + NestedObjects(64) + "]}");
    Write("resources/Spawn.json", "{\"template\": " + NestedObjects(64) + "}");
    const std::vector<ContentError> errors = engine::CheckContent(dir_);
    EXPECT_TRUE(errors.empty()) << Describe(errors);

    // An ASSERT, because the lookups below mean nothing without the loaded scene.
    ASSERT_EQ(LoadMain(), "");
    const engine::ContentJson* deep = engine::Project::Current().Setting("/deep");
    ASSERT_NE(deep, nullptr);
    EXPECT_TRUE(deep->is_array());
    // Grows to L1/L2/.../L64, so the lookup has to pass through each level down to the deepest
    // object.
    std::string path = "L1";
    for (int i = 2; i <= 64; ++i)
        path += "/L" + std::to_string(i);
    EXPECT_NE(engine::GameObject::FindByPath(path), nullptr);
    const auto spawned = engine::Instantiate(engine::Template{"Spawn"});
    ASSERT_TRUE(spawned);
    engine::GameObject* root = engine::GameObject::FindByPath("L1");
    ASSERT_NE(root, nullptr);
    root->SetActive(false);
    engine::Object::Destroy(root);
    engine::Object::Destroy(spawned);
    // A tick runs before the last lookup, so the test doesn't depend on Destroy taking effect at
    // once. No L1 may be left then, from the scene or from the template.
    engine::Engine::Tick(0.f);
    EXPECT_EQ(engine::GameObject::FindByPath("L1", true), nullptr);
}

} // namespace
