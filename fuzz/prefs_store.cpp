// Feeds bytes to the preference store's file reader: the file sits in the player's data folder and
// could hold anything. What it accepts must write and read back to the same values.

#include "platform/Log.h"
#include "platform/Prefs.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

bool SameValue(const engine::Prefs::Value& a, const engine::Prefs::Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) return std::memcmp(f, &std::get<float>(b), sizeof(float)) == 0;
    return a == b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;

    std::string error;
    std::optional<engine::Prefs::Values> values =
        engine::Prefs::Decode(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!values) {
        if (error.empty()) std::abort(); // every refusal says why
        return 0;
    }
    const std::string written = engine::Prefs::Encode(*values);
    std::optional<engine::Prefs::Values> again = engine::Prefs::Decode(written, error);
    bool same = again && again->size() == values->size();
    for (auto a = values->begin(), b = again ? again->begin() : values->end(); same && a != values->end(); ++a, ++b)
        same = a->first == b->first && SameValue(a->second, b->second);
    if (!same) {
        std::fprintf(stderr, "round trip changed the store:\n%s\n%s\n", written.c_str(), error.c_str());
        std::abort();
    }
    return 0;
}
