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

} // namespace
