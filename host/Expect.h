#pragma once
// The comparison behind `expect EXPR OP VALUE`. Values are text, as `get` prints them. When both
// sides read as numbers they compare as numbers (whole numbers exactly, others within a float's
// precision, so a float field printed as 0.1 equals 0.1); otherwise they compare as text, byte by
// byte. `contains` is always a text test. An enum also compares by its number when the expected
// side is a whole number (`save.language == 5`), and by its name otherwise.

#include "host/Reflected.h"
#include "host/Script.h"

#include <string_view>

namespace host {

/// A number as a script writes it: optional sign, digits, optional fraction and exponent.
/// No "inf", "nan", hex or blanks. `isWhole` tells a plain integer that fits 64 bits.
struct ScriptNumber {
    double value = 0;
    long long whole = 0;
    bool isWhole = false;
};
bool ParseScriptNumber(std::string_view text, ScriptNumber& out);

/// True when `actual OP expected` holds.
bool Compare(std::string_view actual, CompareOp op, std::string_view expected);
/// The same over an evaluated value: an enum with its number meets a whole number as a number.
bool Compare(const Eval& actual, CompareOp op, std::string_view expected);

} // namespace host
