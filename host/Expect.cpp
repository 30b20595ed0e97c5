/*
 * Decides whether a printed value stands in a given relation to an expected text.
 * ParseScriptNumber sorts each side into whole number, other number or plain text; Compare then
 * picks exact integers, doubles with slack or bytes, and Order applies the operator to that type.
 * The Eval overload goes ahead of this for enums that carry a number.
 */
#include "host/Expect.h"

#include "platform/ReflectPath.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace host {
namespace {

// Float fields carry about seven significant digits; a relative slack below that keeps values
// computed in float (0.1f + 0.2f) equal to what a script writes (0.3).
constexpr double kRelativeSlack = 1e-6;

// The slack is 1e-6 up to magnitude 1 and grows with the larger side after that: 1000 and
// 1000.0005 count as equal.
bool NearlyEqual(double a, double b) {
    const double scale = std::max({1.0, std::fabs(a), std::fabs(b)});
    return std::fabs(a - b) <= kRelativeSlack * scale;
}

template <class T> bool Order(const T& a, CompareOp op, const T& b) {
    switch (op) {
    case CompareOp::Equal:
        return a == b;
    case CompareOp::NotEqual:
        return a != b;
    case CompareOp::Less:
        return a < b;
    case CompareOp::LessEqual:
        return a <= b;
    case CompareOp::Greater:
        return a > b;
    case CompareOp::GreaterEqual:
        return a >= b;
    case CompareOp::Contains:
        return false;
    }
    return false;
}

} // namespace

bool ParseScriptNumber(std::string_view text, ScriptNumber& out) {
    ScriptNumber n;
    if (!engine::reflect_detail::ParseNumber(text, n.value)) return false;
    // A whole number keeps its exact 64-bit value, which a double cannot hold past 2^53.
    if (text.find_first_of(".eE") == std::string_view::npos) {
        // std::from_chars takes no leading plus, so it is skipped here.
        const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
        const char* end = text.data() + text.size();
        auto [q, ec] = std::from_chars(begin, end, n.whole);
        // Digits that overflow 64 bits leave isWhole false, and Compare falls back on the double.
        n.isWhole = ec == std::errc() && q == end;
    }
    out = n;
    return true;
}

bool Compare(std::string_view actual, CompareOp op, std::string_view expected) {
    if (op == CompareOp::Contains) return actual.find(expected) != std::string_view::npos;
    ScriptNumber a, b;
    if (ParseScriptNumber(actual, a) && ParseScriptNumber(expected, b)) {
        if (a.isWhole && b.isWhole) return Order(a.whole, op, b.whole);
        // Values within the slack count as equal for the ordering operators too, so <= and >= hold
        // while <, > and != do not.
        if (NearlyEqual(a.value, b.value)) {
            return op == CompareOp::Equal || op == CompareOp::LessEqual || op == CompareOp::GreaterEqual;
        }
        return Order(a.value, op, b.value);
    }
    return Order(actual, op, expected);
}

bool Compare(const Eval& actual, CompareOp op, std::string_view expected) {
    ScriptNumber b;
    if (actual.enumNumber && op != CompareOp::Contains && ParseScriptNumber(expected, b) && b.isWhole) {
        return Order(*actual.enumNumber, op, b.whole);
    }
    return Compare(std::string_view(actual.value), op, expected);
}

} // namespace host
