// The device's system language from --lang, as the first localised label reads it: the first-run
// pick stored under "lang", the date order it gives, and the refusal of a misspelt name. The main
// scene keeps the language its game manager forced.

#include "host/CommandLine.h"
#include "host/Host.h"
#include "support/GameFixture.h"
#include "support/HostScriptFixture.h"
#include "support/ScriptRun.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace host {
namespace {

constexpr const char* kProject = R"({"scenes": ["Labels"], "tags": ["MainCamera"], "layers": {"5": "UI"}})";
constexpr const char* kLabelsScene = R"({"objects": [
  {"name": "Canvas", "layer": "UI", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"name": "Greeting", "components": [{"type": "RectTransform"}, {"type": "Text"},
      {"type": "LocalisedText", "fields": {"text": {"EN": "Hello", "CNSimplified": "你好", "KOR": "안녕"}}}]},
    {"name": "Date", "components": [{"type": "RectTransform"}, {"type": "Text"}, {"type": "DateFormat", "fields": {"datesaved": "7/3/2021"}}]}
  ]}
]})";

class LanguageRun : public ScriptFixture {
  protected:
    void SetUp() override {
        MakeFolder(3);
        Write("content/project.json", kProject);
        Write("content/scenes/Labels.json", kLabelsScene);
    }
};

TEST_F(LanguageRun, TheSystemLanguagePicksTheFirstRunLanguage) {
    struct Case {
        const char* lang; ///< "" leaves the device's default (English)
        const char* pref;
        const char* date;
    };
    const Case cases[] = {
        {"Korean", "10", "2021/3/7"},
        {"French", "2", "7/3/2021"},
        {"", "0", "3/7/2021"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        std::filesystem::remove_all(root_ / "data");
        options_.systemLanguage = c.lang;
        const int status = Run(std::string(R"nibu(frames 2
expect pref.lang == )nibu") + c.pref +
                               R"nibu(
expect component Canvas/Greeting Text text == "你好"
expect component Canvas/Date Text text == ")nibu" +
                               c.date + "\"\n");
        EXPECT_EQ(status, Host::kExitOk) << out_;
    }
}

TEST(HostLanguageOption, NamesAreCheckedAndStored) {
    Options options;
    std::string error;
    ASSERT_TRUE(ParseCommandLine({"run", "-", "--lang", "ChineseTraditional"}, options, error)) << error;
    EXPECT_EQ(options.systemLanguage, "ChineseTraditional");
    ASSERT_TRUE(ParseCommandLine({"run", "-", "--lang=Dutch"}, options, error)) << error;
    EXPECT_EQ(options.systemLanguage, "Dutch") << "a language the game does not map is still a language";

    struct Case {
        const char* value;
        const char* error;
    };
    const Case cases[] = {
        {"korean", "--lang: 'korean' is spelt 'Korean'"},
        {"Chinese Simplified", "expected a language name of letters"},
        {"", "--lang needs a value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Options refused;
        std::string why;
        EXPECT_FALSE(ParseCommandLine({"run", "-", std::string("--lang=") + c.value}, refused, why));
        EXPECT_NE(why.find(c.error), std::string::npos) << why;
    }
}

class MainSceneLanguage : public gametest::GameFixture {};

// The main scene's labels start after its game manager forced Simplified Chinese: a Korean device
// still gets the Chinese fonts' date order.
TEST_F(MainSceneLanguage, KeepsTheForcedLanguage) {
    const std::string script = gametest::WriteScript(TempDir() / "main.nibu", R"nibu(frames 3
expect component Canvas/LanguageLabels/FoundingDay Text text == "2021/3/7"
expect component Canvas/LanguageLabels/Greeting Text text == "欢迎回来！"
expect save.language == CNSimplified
)nibu");
    // A scene, a language, a data folder and a clock; no zone, seed or tutorial option.
    gametest::ScriptRun options{.script = script, .data = TempDir() / "data", .clock = "2026-12-27T08:30:00"};
    options.tutorial = options.tz = options.seed = "";
    options.extra = {"--lang", "Korean"};
    const auto run = gametest::RunScript(options);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

} // namespace
} // namespace host
