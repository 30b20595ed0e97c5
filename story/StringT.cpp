#include "story/StringT.h"

#include "platform/Statics.h"

#include <array>

StringT::Language StringT::language = StringT::Language::EN;

[[maybe_unused]] static const int kStringTStatics =
    engine::Statics::Register([] { StringT::language = StringT::Language::EN; }, "StringT");

std::string StringT::Get() const {
    // By language number 1 to 12; EN (0) is not here, it reads the Simplified Chinese text.
    static constexpr std::array<std::string StringT::*, 12> kTexts{
        &StringT::SP,  &StringT::FR,  &StringT::ptBR, &StringT::RU,  &StringT::CNSimplified, &StringT::CNTaiwan,
        &StringT::JPN, &StringT::GER, &StringT::ITA,  &StringT::KOR, &StringT::THAI,         &StringT::MY};
    const int n = static_cast<int>(language);
    std::string text;
    if (language == Language::CUSTOM)
        text = GetCustomString();
    else if (n >= 1 && n <= 12)
        text = this->*kTexts[static_cast<std::size_t>(n - 1)];
    return text.empty() ? CNSimplified : text;
}
