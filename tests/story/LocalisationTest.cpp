// The language helper and the labels that read it: font switches, the UI-string refresh, the
// language picks, the first-run decision of the localised label and the date order.

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/UI.h"
#include "story/DateFormat.h"
#include "story/LocalisationHelper.h"
#include "story/LocalisedText.h"
#include "story/StringT.h"
#include "support/GameFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using engine::GameObject;
using Language = LocalisationHelper::Language;

// Arguments are the ID and then 13 texts in language-number order, so the sixth text is Simplified
// Chinese (5 counting from 0) and the eleventh is Korean (10). The filled texts all differ, so an
// expectation shows which language was read, and the empty ones exercise the fallback.
StringT Apple() {
    return StringT("ITEM_1_NAME", "Apple", "Manzana", "", "", "", "苹果", "蘋果", "りんご", "", "", "사과", "", "");
}

// The builders return raw pointers to components on named objects. Each fills in its component's
// fields inside a ConstructionScope, so the component is complete by the time the scope ends.
class LocalisationTest : public gametest::GameFixture {
  protected:
    /// A helper with three font switches; Korean is in none of them.
    static LocalisationHelper* MakeHelper() {
        engine::ConstructionScope scope;
        auto* helper = GameObject::Create("LocalisationHelper").AddComponent<LocalisationHelper>();
        // Order matters: a language found in no switch takes the first one, so the tests expect
        // Latin for Korean. Putting another switch in front would change that fallback.
        helper->fontSwitches = {
            {{Language::EN, Language::SP}, "Latin", "LatinBold", "LatinThin"},
            {{Language::CNSimplified, Language::CNTaiwan}, "Hei", "HeiBold", "HeiThin"},
            {{Language::JPN}, "Gothic", "GothicBold", "GothicThin"},
        };
        return helper;
    }

    // Callers pass a text and a font that no switch or record contains, so they can tell a label
    // that was written from one that was left alone.
    static engine::Text* MakeLabel(const char* name, const char* text, const char* font) {
        engine::ConstructionScope scope;
        auto* label = GameObject::Create(name).AddComponent<engine::Text>();
        label->text = text;
        label->font = font;
        return label;
    }

    /// A localised label showing Apple(); Start runs on the next frame.
    static engine::Text* MakeLocalisedLabel() {
        engine::ConstructionScope scope;
        GameObject& go = GameObject::Create("AppleLabel");
        auto* label = go.AddComponent<engine::Text>();
        // The record is assigned before the scope closes, so the label's Start already finds it on
        // the next frame.
        go.AddComponent<LocalisedText>()->text = Apple();
        return label;
    }
};

TEST_F(LocalisationTest, TextRecordConstructionCopyClearAndSearch) {
    StringT apple = Apple();
    apple.categoryID = 2;
    apple.internalID = 7;
    EXPECT_EQ(apple.ID, "ITEM_1_NAME");
    EXPECT_EQ(apple.SP, "Manzana");
    EXPECT_EQ(apple.KOR, "사과");
    // No language has been set here. Under the starting language EN a record reads its Simplified
    // Chinese text, so "Apple" would be the wrong expectation.
    EXPECT_EQ(std::string(apple), "苹果") << "the conversion reads as Get()";

    // TextsOf carries over the ID and the texts but leaves categoryID and internalID at 0, whereas
    // the plain copy below keeps 2 and 7.
    const StringT texts = StringT::TextsOf(apple);
    EXPECT_EQ(texts.ID, apple.ID);
    EXPECT_EQ(texts.JPN, apple.JPN);
    EXPECT_EQ(texts.categoryID, 0) << "a texts copy has no position";
    EXPECT_EQ(texts.internalID, 0);
    const StringT plain = apple;
    EXPECT_EQ(plain, apple) << "a plain copy keeps the positions";

    // Every text starts as "x", so a field that CopyTextsFrom skipped would still read "x". FR
    // turning empty shows that empty texts are copied too, while the target keeps its own ID.
    StringT target("OTHER", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x", "x");
    target.CopyTextsFrom(apple);
    EXPECT_EQ(target.ID, "OTHER");
    EXPECT_EQ(target.CNTaiwan, "蘋果");
    EXPECT_EQ(target.FR, "");

    apple.Clear();
    // Numbers 0 to 12 are the languages with a text field in the record. The next number, 13, is
    // CUSTOM, whose text comes from the loaded translation.
    for (int n = 0; n <= 12; ++n)
        EXPECT_EQ(apple.TextOf(static_cast<StringT::Language>(n)), "") << n;
    EXPECT_EQ(apple.ID, "");
    // Clear empties the ID and the texts but keeps the record's position, so categoryID is still
    // 2.
    EXPECT_EQ(apple.categoryID, 2);

    StringTWrapper wrapper;
    // Entry 0 has the ID "OTHER", and entries 1 and 2 share "ITEM_1_NAME". SearchID returns a
    // pointer into this vector, so it must not be used after the vector has been resized.
    wrapper.texts = {StringT::TextsOf(target), Apple(), Apple()};
    wrapper.texts[2].EN = "second";
    EXPECT_EQ(StringT::SearchID("ITEM_1_NAME", wrapper), &wrapper.texts[1]) << "the first of that id";
    engine::LogCapture log;
    EXPECT_EQ(StringT::SearchID("NOPE", wrapper), nullptr);
    EXPECT_TRUE(log.Contains("No StringT found with ID: NOPE"));

    // The exchange form: {"texts": [...]} with the keys in field order.
    const std::string json = engine::json::ToJsonText(StringTWrapper{{Apple()}});
    // The expected prefix is exactly 52 characters long, so the two have to change together. It
    // pins the key order: categoryID, internalID, ID.
    EXPECT_EQ(json.substr(0, 52), R"({"texts":[{"categoryID":0,"internalID":0,"ID":"ITEM_)");
    StringTWrapper back;
    std::string error;
    ASSERT_TRUE(engine::json::FromJsonText(json, back, &error)) << error;
    ASSERT_EQ(back.texts.size(), 1u);
    EXPECT_EQ(back.texts[0], Apple());
}

// Besides changing the static, SetLanguage writes the number under "lang" (KOR is 10) and flushes
// the preferences, so nothing is left unsaved. Tests that assign the static directly do not go
// through this.
TEST_F(LocalisationTest, SettingTheRecordLanguageStoresIt) {
    StringT::SetLanguage(StringT::Language::KOR);
    EXPECT_EQ(StringT::language, StringT::Language::KOR);
    EXPECT_EQ(Apple().Get(), "사과");
    EXPECT_EQ(engine::Prefs::GetInt("lang", -1), 10);
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
}

TEST_F(LocalisationTest, CustomTranslationReadsByPosition) {
    StringT::language = StringT::Language::CUSTOM;
    StringT record = Apple();
    record.categoryID = 1;
    record.internalID = 1;
    EXPECT_EQ(record.Get(), "苹果") << "none loaded";
    StringT::CustomTranslationData custom;
    // The custom texts form one flat list, and the counts give each category's share of it.
    // Category 0 owns the first 2 entries, so category 1 starts at index 2, and its internalID 1
    // lands on index 2 + 1 = 3, which is "b1".
    custom.categoryCount = {2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    for (const char* t : {"a0", "a1", "b0", "b1", "b2"})
        custom.texts.push_back({"", t});
    StringT::CustomTranslation = custom;
    EXPECT_EQ(record.Get(), "b1");
    // Category 1 has 3 texts, so 9 is out of range and Get falls back to Simplified Chinese.
    record.internalID = 9;
    EXPECT_EQ(record.Get(), "苹果") << "outside the translation";
    // There are only ten category counts, so 40 has none. GetCustomString reports this as an empty
    // string; the Chinese fallback belongs to Get.
    record.categoryID = 40;
    EXPECT_EQ(record.GetCustomString(), "");
}

TEST_F(LocalisationTest, FontSwitchByLanguageElseTheFirst) {
    LocalisationHelper* helper = MakeHelper();
    struct Case {
        Language language;
        const char* font;
    };
    const Case cases[] = {
        {Language::EN, "Latin"},
        {Language::CNTaiwan, "Hei"},
        {Language::JPN, "Gothic"},
        {Language::KOR, "Latin"}, // in no switch: the first
        {static_cast<Language>(99), "Latin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        LocalisationHelper::language = c.language;
        ASSERT_NE(helper->GetFontSwitch(), nullptr);
        EXPECT_EQ(helper->GetFontSwitch()->defaultFont, c.font);
        // Pointers are compared, not contents: the static lookup has to reach this same helper and
        // return the very switch that the member call returns.
        EXPECT_EQ(LocalisationHelper::CurrentFontSwitch(), helper->GetFontSwitch());
    }
    // Clearing the list invalidates every switch pointer handed out before. With no first switch
    // to fall back on, the lookup logs an error and returns null, so callers must allow for null.
    helper->fontSwitches.clear();
    engine::LogCapture log;
    EXPECT_EQ(helper->GetFontSwitch(), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "'LocalisationHelper' has no font switches"));
}

TEST_F(LocalisationTest, AUIStringWritesItsTextWhenItHasEnglishAndAlwaysItsFont) {
    LocalisationHelper* helper = MakeHelper();
    LocalisationHelper::language = Language::CNSimplified;
    // Looked up once, under CNSimplified, so every case below draws from the Hei switch. The
    // pointer stays valid because the helper's list is not changed in this test.
    const LocalisationHelper::FontSwitch* fonts = helper->GetFontSwitch();
    struct Case {
        const char* name;
        bool english;
        int useFontSwitch;
        const char* text;
        const char* font;
    };
    // Numbers 1, 2 and 3 pick the default, bold and thin font of the switch, while 0 and 4 keep
    // the label's own. The last case still has a Chinese text, yet the label text stays: the test
    // is on EN alone, and the font is switched regardless.
    const Case cases[] = {
        {"default font", true, 1, "苹果", "Hei"},           {"alternative font", true, 2, "苹果", "HeiBold"},
        {"second alternative", true, 3, "苹果", "HeiThin"}, {"font kept", true, 0, "苹果", "Own"},
        {"font kept (4)", true, 4, "苹果", "Own"},          {"no English: text kept", false, 2, "label's own", "HeiBold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Text* a = MakeLabel("A", "label's own", "Own");
        engine::Text* b = MakeLabel("B", "label's own", "Own");
        StringT text = Apple();
        if (!c.english) text.EN.clear();
        // The empty reference sits between the two labels on purpose: it has to be skipped without
        // ending the loop, or B would keep its old text and font.
        LocalisationHelper::ApplyUIString(
            text, {engine::Ref<engine::Text>(a), engine::Ref<engine::Text>(), engine::Ref<engine::Text>(b)}, c.useFontSwitch,
            fonts);
        for (engine::Text* label : {a, b}) {
            EXPECT_EQ(label->text, c.text);
            EXPECT_EQ(label->font, c.font);
        }
    }
}

TEST_F(LocalisationTest, LanguagePicksStoreTheLanguage) {
    LocalisationHelper* helper = MakeHelper();
    // Starts from a different language, so the ITA expected below can only come from the pick.
    SaveManager::save.language = Language::EN;
    // An ordinary pick updates the save, the helper's static and the stored "lang" (ITA is 9), and
    // leaves startLanguageCheck unset.
    helper->SetLanguage(static_cast<int>(Language::ITA));
    EXPECT_EQ(SaveManager::save.language, Language::ITA);
    EXPECT_EQ(LocalisationHelper::language, Language::ITA);
    EXPECT_EQ(engine::Prefs::GetInt("lang", -1), 9);
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
    EXPECT_FALSE(LocalisationHelper::startLanguageCheck);

    // The first-run pick differs in two ways: the save keeps ITA from the step above, and
    // startLanguageCheck becomes true. The static and "lang" (THAI is 11) are written in both.
    helper->SetStartLanguage(static_cast<int>(Language::THAI));
    EXPECT_EQ(LocalisationHelper::language, Language::THAI);
    EXPECT_EQ(SaveManager::save.language, Language::ITA) << "the first-run pick leaves the save to the game manager";
    EXPECT_EQ(engine::Prefs::GetInt("lang", -1), 11);
    EXPECT_FALSE(engine::Prefs::HasUnsavedChanges());
    EXPECT_TRUE(LocalisationHelper::startLanguageCheck);
}

TEST_F(LocalisationTest, SystemLanguageTable) {
    struct Case {
        const char* name;
        Language language;
    };
    // Names are matched exactly and with case, so "korean" falls to EN although "Korean" is
    // mapped. Plain "Chinese" counts as Simplified. Whatever has no mapping reads as EN, including
    // Malay, even though the enum has a language MY.
    const Case cases[] = {
        {"Chinese", Language::CNSimplified},
        {"ChineseSimplified", Language::CNSimplified},
        {"ChineseTraditional", Language::CNTaiwan},
        {"Spanish", Language::SP},
        {"French", Language::FR},
        {"Portuguese", Language::ptBR},
        {"Russian", Language::RU},
        {"Japanese", Language::JPN},
        {"German", Language::GER},
        {"Italian", Language::ITA},
        {"Korean", Language::KOR},
        {"Thai", Language::THAI},
        {"Malay", Language::EN}, // no mapping
        {"English", Language::EN},
        {"Dutch", Language::EN},
        {"korean", Language::EN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LocalisationHelper::FromSystemLanguage(c.name), c.language);
    }
}

TEST_F(LocalisationTest, FirstRunLanguageFromTheSaveOrTheSystem) {
    GameManager::Save stored;
    stored.language = Language::JPN;
    // Must outlive the table below, which keeps only the c_str() pointer.
    const std::string storedJson = engine::json::ToJsonText(stored);
    struct Case {
        const char* name;
        const char* save; ///< the preference "save"; nullptr: absent
        Language language;
        int lang; ///< "lang" afterwards; -1: absent
        const char* warning;
    };
    // A usable save decides the language, and "lang" is then not written, hence the -1. In the
    // other cases the device decides and 10 is stored. "newSave" counts as having no save and
    // passes silently, while broken JSON is treated the same way but with a warning.
    const Case cases[] = {
        {"Korean device, no save", nullptr, Language::KOR, 10, nullptr},
        {"a stored save", storedJson.c_str(), Language::JPN, -1, nullptr},
        {"after a wipe", "newSave", Language::KOR, 10, nullptr},
        {"a save that does not parse", "{\"carrots\": ", Language::KOR, 10,
         "the preference \"save\" does not parse as a save record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The decision is made once per process, so each case has to start afresh. Without this,
        // the labels from the second case on would only show their text.
        Restore();
        engine::Prefs::DeleteAll();
        engine::Device::SetSystemLanguage("Korean");
        if (c.save) engine::Prefs::SetString("save", c.save);
        engine::LogCapture log;
        engine::Text* first = MakeLocalisedLabel();
        engine::Engine::Tick(0.02f);
        EXPECT_EQ(LocalisationHelper::language, c.language);
        EXPECT_EQ(engine::Prefs::GetInt("lang", -1), c.lang);
        // Holds even where KOR was chosen and the record has "사과": the first-run choice does not
        // change the text this label shows.
        EXPECT_EQ(first->text, "苹果") << "the label shows the record's text";
        if (c.warning)
            EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.warning));
        else
            EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);

        // Later labels of the process only show their text.
        engine::Device::SetSystemLanguage("French");
        // With the device now French and "lang" gone, a second decision would give itself away by
        // changing the language or bringing the key back.
        engine::Prefs::DeleteKey("lang");
        engine::Text* second = MakeLocalisedLabel();
        engine::Engine::Tick(0.02f);
        EXPECT_EQ(second->text, "苹果");
        EXPECT_EQ(LocalisationHelper::language, c.language);
        EXPECT_FALSE(engine::Prefs::HasKey("lang"));
    }
}

TEST_F(LocalisationTest, DateOrderByLanguage) {
    struct Case {
        Language language;
        const char* date;
    };
    // Day 7 and month 3 differ, so the three orders cannot be confused. German is in the
    // year-first group, and a number outside the listed languages, such as 13, gets the same
    // month-first order as EN.
    const Case cases[] = {
        {Language::SP, "7/3/2021"},       {Language::FR, "7/3/2021"},
        {Language::ptBR, "7/3/2021"},     {Language::RU, "7/3/2021"},
        {Language::ITA, "7/3/2021"},      {Language::THAI, "7/3/2021"},
        {Language::MY, "7/3/2021"},       {Language::CNSimplified, "2021/3/7"},
        {Language::CNTaiwan, "2021/3/7"}, {Language::JPN, "2021/3/7"},
        {Language::GER, "2021/3/7"},      {Language::KOR, "2021/3/7"},
        {Language::EN, "3/7/2021"},       {static_cast<Language>(13), "3/7/2021"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        LocalisationHelper::language = c.language;
        EXPECT_EQ(DateFormat::FormatDate(7, 3, 2021), c.date);
        // The DateTime overload must agree with the one taking day, month and year, and drops the
        // time of day.
        EXPECT_EQ(DateFormat::FormatDate(engine::DateTime(2021, 3, 7, 23, 0, 0)), c.date);
    }
}

TEST_F(LocalisationTest, DateLabelReordersItsStoredDate) {
    LocalisationHelper::language = Language::CNSimplified;
    engine::Text* label = nullptr;
    DateFormat* format = nullptr;
    {
        engine::ConstructionScope scope;
        GameObject& go = GameObject::Create("Date");
        label = go.AddComponent<engine::Text>();
        label->text = "scene text";
        format = go.AddComponent<DateFormat>();
        // Stored as day/month/year whatever the display language. The parts are parsed as numbers,
        // so "07" and "03" come out as 7 and 3.
        format->datesaved = "07/03/2021";
    }
    engine::Engine::Tick(0.02f);
    EXPECT_EQ(label->text, "2021/3/7") << "set at start, plain numbers";

    LocalisationHelper::language = Language::FR;
    // SetDate works from datesaved, not from the label, so it can be called again after a language
    // change although the label already holds a reordered date.
    format->SetDate();
    EXPECT_EQ(label->text, "7/3/2021");

    // Parsing is strict: two or four parts, an empty string, a word, an empty part and even a
    // trailing space are all refused. The label then keeps the French date from the last good
    // call.
    for (const char* bad : {"7/3", "7/3/2021/1", "", "seven/3/2021", "7//2021", "7/3/2021 "}) {
        SCOPED_TRACE(bad);
        format->datesaved = bad;
        // A new capture for each string, so an error logged for an earlier one cannot satisfy the
        // check.
        engine::LogCapture log;
        format->SetDate();
        EXPECT_EQ(label->text, "7/3/2021") << "unchanged";
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                                 "DateFormat: 'Date' holds datesaved \"" + std::string(bad) + "\"; expected day/month/year"));
    }
}

} // namespace
