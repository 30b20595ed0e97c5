#pragma once
// The content reader's hook without the reader: a header that teaches the reader a field shape
// declares its ContentField<T> specialisation against these, and defines Read in its source file,
// so its includers do not compile the JSON library.

#include <nlohmann/json_fwd.hpp>

namespace engine {

/// Content documents keep their keys in file order, so errors come out in the order they are read.
using ContentJson = nlohmann::ordered_json;

class ContentReadContext;

/// Specialise for a field shape the engine does not know (see platform/ContentReader.h).
template <class T> struct ContentField;

} // namespace engine
