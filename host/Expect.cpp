#include "host/Expect.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace host {
namespace {

// Float fields carry about seven significant digits; a relative slack below that keeps values
// computed in float (0.1f + 0.2f) equal to what a script writes (0.3).
constexpr double kRelativeSlack = 1e-6;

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
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t intStart = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9')
        ++i;
    std::size_t digits = i - intStart;
    bool whole = true;
    if (i < text.size() && text[i] == '.') {
        whole = false;
        const std::size_t fracStart = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        digits += i - fracStart;
    }
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        whole = false;
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t expStart = i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9')
            ++i;
        if (i == expStart) return false;
    }
    if (i != text.size()) return false;

    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    ScriptNumber n;
    auto [p, ec] = std::from_chars(begin, end, n.value);
    if (ec != std::errc() || p != end || !std::isfinite(n.value)) return false;
    if (whole) {
        auto [q, ec2] = std::from_chars(begin, end, n.whole);
        n.isWhole = ec2 == std::errc() && q == end;
    }
    out = n;
    return true;
}

bool Compare(std::string_view actual, CompareOp op, std::string_view expected) {
    if (op == CompareOp::Contains) return actual.find(expected) != std::string_view::npos;
    ScriptNumber a, b;
    if (ParseScriptNumber(actual, a) && ParseScriptNumber(expected, b)) {
        if (a.isWhole && b.isWhole) return Order(a.whole, op, b.whole);
        if (NearlyEqual(a.value, b.value)) {
            return op == CompareOp::Equal || op == CompareOp::LessEqual || op == CompareOp::GreaterEqual;
        }
        return Order(a.value, op, b.value);
    }
    return Order(actual, op, expected);
}

} // namespace host
