// Feeds bytes to the preference store's file reader: the file sits in the player's data folder and
// could hold anything. What it accepts must write and read back to the same values.

#include "fuzz/FuzzSupport.h"
#include "platform/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

bool SameValue(const engine::Prefs::Value& a, const engine::Prefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    std::optional<engine::Prefs::Values> values = engine::Prefs::Decode(fuzz::Input(data, size), error);
    if (!values) {
        if (error.empty()) fuzz::Fail("a refusal that does not say why");
        return 0;
    }
    const std::string written = engine::Prefs::Encode(*values);
    std::optional<engine::Prefs::Values> again = engine::Prefs::Decode(written, error);
    bool same = again && again->size() == values->size();
    for (auto a = values->begin(), b = again ? again->begin() : values->end(); same && a != values->end(); ++a, ++b)
        same = a->first == b->first && SameValue(a->second, b->second);
    if (!same) fuzz::Fail("the round trip changed the store", written + "\n" + error);
    return 0;
}
