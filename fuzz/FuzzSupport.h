#pragma once
// What every fuzz target shares: the input as text, a quiet engine log (refusals are expected and
// would fill stderr), and a failure that says what broke before libFuzzer keeps the input.

#include "platform/Log.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace fuzz {

/// The input as text. The first call turns the engine log's echo off for the whole run.
inline std::string_view Input(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    return {reinterpret_cast<const char*>(data), size};
}

/// Prints what broke (and a detail, cut short) and aborts: libFuzzer writes the input out.
[[noreturn]] inline void Fail(const char* what, std::string_view detail = {}) {
    std::fprintf(stderr, "fuzz: %s\n%.*s\n", what, static_cast<int>(detail.size() > 2000 ? 2000 : detail.size()), detail.data());
    std::abort();
}

} // namespace fuzz
