// The text record's reading rule: EN and unknown languages read Simplified Chinese, as does an
// empty text in the chosen language.

#include "story/StringT.h"

#include "platform/Engine.h"

#include <gtest/gtest.h>

namespace {

TEST(StringT, ReadsTheChosenLanguageElseSimplifiedChinese) {
    engine::Engine::Reset();
    StringT text;
    text.EN = "Apple";
    text.CNSimplified = "苹果";
    text.JPN = "りんご";
    struct Case {
        StringT::Language language;
        const char* expected;
    };
    const Case cases[] = {
        {StringT::Language::EN, "苹果"},
        {StringT::Language::JPN, "りんご"},
        {StringT::Language::FR, "苹果"},     // empty French falls back to Chinese, not English
        {StringT::Language::CUSTOM, "苹果"}, // no custom translation loaded
        {static_cast<StringT::Language>(40), "苹果"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        StringT::language = c.language;
        EXPECT_EQ(text.Get(), c.expected);
    }
    StringT::language = StringT::Language::JPN;
    text.CNSimplified.clear();
    text.JPN.clear();
    EXPECT_EQ(text.Get(), "") << "no Chinese text: empty, whatever the English";
    engine::Engine::Reset();
    EXPECT_EQ(StringT::language, StringT::Language::EN);
}

// Every language number against a record whose 13 texts all differ, then the edge cases of the
// reading rule on records that hold only some texts.
TEST(StringT, GetTable) {
    engine::Engine::Reset();
    const StringT all("ID", "en", "sp", "fr", "ptbr", "ru", "cn", "tw", "jpn", "ger", "ita", "kor", "thai", "my");
    StringT onlyEnglishAndChinese;
    onlyEnglishAndChinese.EN = "Carrot";
    onlyEnglishAndChinese.CNSimplified = "胡萝卜";
    StringT noChinese;
    noChinese.EN = "Carrot";
    noChinese.FR = "Carotte";
    struct Case {
        int language;
        const StringT* record;
        const char* expected;
    };
    const Case cases[] = {
        {0, &all, "cn"}, // EN reads the Simplified Chinese text
        {1, &all, "sp"},
        {2, &all, "fr"},
        {3, &all, "ptbr"},
        {4, &all, "ru"},
        {5, &all, "cn"},
        {6, &all, "tw"},
        {7, &all, "jpn"},
        {8, &all, "ger"},
        {9, &all, "ita"},
        {10, &all, "kor"},
        {11, &all, "thai"},
        {12, &all, "my"},
        {13, &all, "cn"}, // CUSTOM with nothing loaded
        {14, &all, "cn"},
        {-1, &all, "cn"},
        {0, &onlyEnglishAndChinese, "胡萝卜"},
        {2, &onlyEnglishAndChinese, "胡萝卜"}, // empty French: Chinese, not English
        {0, &noChinese, ""},
        {2, &noChinese, "Carotte"},
        {4, &noChinese, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        SCOPED_TRACE(c.record->EN);
        StringT::language = static_cast<StringT::Language>(c.language);
        EXPECT_EQ(c.record->Get(), c.expected);
        const std::string converted = *c.record;
        EXPECT_EQ(converted, c.expected);
    }
    engine::Engine::Reset();
}

} // namespace
