/*
 * Formats numbers and other values by a spec, and fills patterns such as "{0,8:N2}" with them.
 * TryStringFormat walks the pattern once, hands a placeholder's spec to FormatArg::Write, which
 * chooses by the type held, and pads what comes back. Apart from hex and the shortest form of a
 * double, finite numbers go through Digits, so rounding, grouping and zero padding work on decimal
 * text and follow the same rules for integers and doubles. Failures travel back as a false result
 * or an error text; only StringFormat logs them and falls back to the pattern.
 */
#include "platform/Format.h"

#include "platform/Log.h"
#include "platform/Text.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace engine {

namespace {

// The limit is tested after each digit, which also keeps the int from overflowing. The error text
// in TryStringFormat spells the number out, so change both together.
constexpr int kMaxAlignment = 10000;
constexpr int kMaxPrecision = 99;

/// A number's magnitude as decimal digits, before rounding.
struct Digits {
    // Kept apart from the digits so that rounding works on the magnitude: -2.5 rounds to -3. It
    // may be set on a zero, so writers of rounded text also ask IsZero before printing a sign.
    bool negative = false;
    std::string whole;    ///< at least one digit
    std::string fraction; ///< may be empty
};

Digits DigitsOf(std::int64_t value) {
    Digits d;
    d.negative = value < 0;
    // The magnitude through unsigned arithmetic, so the lowest value does not overflow.
    const std::uint64_t magnitude =
        d.negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    d.whole = std::to_string(magnitude);
    return d;
}

Digits DigitsOf(std::uint64_t value) {
    Digits d;
    d.whole = std::to_string(value);
    return d;
}

/// `decimals` places plus enough further digits that rounding the printed text is rounding the
/// value (the extra digits make a tie in the text a tie in the value but for values no game text
/// holds).
Digits DigitsOf(double value, int decimals) {
    Digits d;
    // signbit is also true for -0.0, which a comparison with 0 would miss.
    d.negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const int extra = 20;
    // The largest double has 309 whole digits; the precision is at most kMaxPrecision + extra.
    char buffer[512];
    // Printing at only the wanted precision would round here, and Round would then have no dropped
    // digit to judge by. With the extra digits, 1.005 at two places shows its stored value,
    // 1.00499..., and becomes 1.00.
    const auto printed = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, decimals + extra);
    const std::string text(buffer, printed.ptr);
    const std::size_t dot = text.find('.');
    d.whole = text.substr(0, dot);
    d.fraction = dot == std::string::npos ? std::string() : text.substr(dot + 1);
    return d;
}

/// Rounds half away from zero to exactly `decimals` fraction digits.
void Round(Digits& d, int decimals) {
    const auto places = static_cast<std::size_t>(decimals);
    // The first dropped digit alone decides, since 5 or more there means at least half.
    const bool up = d.fraction.size() > places && d.fraction[places] >= '5';
    // This cuts or pads: an integer has no fraction, so at two places it gets "00".
    d.fraction.resize(places, '0');
    if (!up) return;
    // Joining both parts lets a carry cross the point. For 9.996 at two places, "999" turns into
    // "000", gains a leading 1 and splits into "10" and "00".
    std::string all = d.whole + d.fraction;
    std::size_t i = all.size();
    while (i > 0) {
        --i;
        if (all[i] == '9') {
            all[i] = '0';
            continue;
        }
        ++all[i];
        break;
    }
    // The loop also ends with i at 0 when the first digit was merely raised, but that digit is
    // then 1 to 9. A 0 there means the carry ran off the front.
    if (i == 0 && all[0] == '0') all.insert(all.begin(), '1');
    // Split from the end, because the whole part may just have grown by a digit.
    d.whole = all.substr(0, all.size() - places);
    d.fraction = all.substr(all.size() - places);
}

bool IsZero(const Digits& d) {
    return d.whole.find_first_not_of('0') == std::string::npos && d.fraction.find_first_not_of('0') == std::string::npos;
}

std::string Grouped(const std::string& whole) {
    std::string out;
    const std::size_t n = whole.size();
    for (std::size_t i = 0; i < n; ++i) {
        // A comma goes before a digit when the digits left, itself included, are a multiple of
        // three: 1234567 gets them at i = 1 and i = 4. The test on i keeps 123 from starting with
        // one.
        if (i > 0 && (n - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

/// F and N: `decimals` places, groups for N. Zero after rounding carries no sign.
std::string Fixed(Digits d, int decimals, bool groups) {
    Round(d, decimals);
    // The sign is decided after rounding, so -0.004 at two places gives "0.00".
    std::string out = d.negative && !IsZero(d) ? "-" : "";
    out += groups ? Grouped(d.whole) : d.whole;
    if (decimals > 0) out += "." + d.fraction;
    return out;
}

/// A standard spec: one letter and an optional precision of up to two digits.
struct Standard {
    char letter = 0;
    int precision = -1; ///< -1: none given
};

// Accepts any ASCII letter; whether it suits the value is for the caller to decide. An empty
// result means the spec does not have this form and may still be a custom pattern. "N2" gives N
// with precision 2, and "F" alone leaves the precision at -1.
std::optional<Standard> ParseStandard(std::string_view spec) {
    if (spec.empty() || !((spec[0] >= 'A' && spec[0] <= 'Z') || (spec[0] >= 'a' && spec[0] <= 'z'))) return std::nullopt;
    Standard s;
    s.letter = spec[0];
    if (spec.size() == 1) return s;
    if (spec.size() > 3) return std::nullopt;
    int precision = 0;
    for (char c : spec.substr(1)) {
        if (c < '0' || c > '9') return std::nullopt;
        precision = precision * 10 + (c - '0');
    }
    if (precision > kMaxPrecision) return std::nullopt;
    s.precision = precision;
    return s;
}

/// The custom pattern of "0", "#", "." and ",": a literal prefix, the number, a literal suffix.
struct Custom {
    std::string prefix, suffix;
    int minWhole = 0;    ///< "0"s before the point
    int minFraction = 0; ///< "0"s after the point
    int maxFraction = 0; ///< "0"s and "#"s after the point
    bool groups = false;
};

// The number runs from the first "0" or "#" to the last, and the text around it is literal.
// "$#,##0.00 gold" gives prefix "$", suffix " gold", groups, one required whole digit and two
// required places. Other characters inside the number, as in "0 of 0", make the pattern invalid.
std::optional<Custom> ParseCustom(std::string_view spec) {
    const std::size_t first = spec.find_first_of("0#");
    if (first == std::string_view::npos) return std::nullopt;
    std::size_t last = spec.find_last_of("0#");
    std::size_t begin = first;
    // A point right before the first digit or right after the last belongs to the number.
    if (begin > 0 && spec[begin - 1] == '.') --begin;
    if (last + 1 < spec.size() && spec[last + 1] == '.') ++last;
    Custom c;
    c.prefix = std::string(spec.substr(0, begin));
    c.suffix = std::string(spec.substr(last + 1));
    bool afterPoint = false;
    for (std::size_t i = begin; i <= last; ++i) {
        const char ch = spec[i];
        if (ch == '.') {
            if (afterPoint) return std::nullopt;
            afterPoint = true;
        } else if (ch == ',') {
            // One comma anywhere between the first digit mark and the point turns on groups of
            // three; its position does not matter. After the point it has no effect.
            if (!afterPoint) c.groups = true;
        } else if (ch == '0') {
            if (afterPoint) {
                // A "0" makes the places before it required as well: "0.#0" needs two places, not
                // one.
                c.minFraction = c.maxFraction + 1;
                ++c.maxFraction;
            } else {
                ++c.minWhole;
            }
        } else if (ch == '#') {
            // Before the point a "#" adds nothing, because whole digits are never cut to fit the
            // pattern.
            if (afterPoint) ++c.maxFraction;
        } else {
            return std::nullopt;
        }
    }
    return c;
}

std::string ApplyCustom(Digits d, const Custom& c) {
    Round(d, c.maxFraction);
    std::string fraction = d.fraction;
    // Drops trailing zeros that only "#" places allow: 1.5 with "0.0##" is rounded to 1.500 and
    // shortened to 1.5.
    while (static_cast<int>(fraction.size()) > c.minFraction && fraction.back() == '0')
        fraction.pop_back();
    std::string whole = d.whole;
    // Leading zeros go first so that minWhole alone decides how many appear: 0.5 with "#.##" gives
    // ".5". For an all-zero whole part the search returns npos, and the min turns that into
    // erasing everything.
    whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
    if (static_cast<int>(whole.size()) < c.minWhole) whole.insert(0, static_cast<std::size_t>(c.minWhole) - whole.size(), '0');
    std::string out = c.prefix;
    // The sign follows the prefix: -5 with "$0" gives "$-5".
    if (d.negative && !IsZero(d)) out += '-';
    // Grouping comes after the padding, so padded zeros are grouped too: 7 with "0,000" gives
    // "0,007".
    out += c.groups ? Grouped(whole) : whole;
    if (!fraction.empty()) out += "." + fraction;
    out += c.suffix;
    return out;
}

std::string Hex(std::uint64_t value, bool upper, int width) {
    static constexpr char kUpper[] = "0123456789ABCDEF";
    static constexpr char kLower[] = "0123456789abcdef";
    const char* table = upper ? kUpper : kLower;
    std::string out;
    // The body runs once even for 0, which gives "0" and not an empty text. A width of -1, meaning
    // none was given, adds no padding.
    do {
        out.insert(out.begin(), table[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(out.size()) < width) out.insert(0, static_cast<std::size_t>(width) - out.size(), '0');
    return out;
}

// Takes the value twice: as decimal digits, and as raw 64-bit form for hex. It returns false
// without touching out when the spec does not apply.
bool WriteInteger(const Digits& d, std::uint64_t bits, std::string_view spec, std::string& out) {
    if (spec.empty()) {
        out += (d.negative ? "-" : "") + d.whole;
        return true;
    }
    // The standard form is tried first and its answer is final. "x0" is therefore hex with
    // precision 0, not a custom pattern with the prefix "x".
    if (const auto s = ParseStandard(spec)) {
        const int precision = s->precision;
        switch (s->letter) {
        case 'G':
        case 'g':
            out += (d.negative ? "-" : "") + d.whole;
            return true;
        case 'D':
        case 'd': {
            std::string whole = d.whole;
            // The precision counts digits without the sign: -7 with "D3" gives "-007".
            if (static_cast<int>(whole.size()) < precision)
                whole.insert(0, static_cast<std::size_t>(precision) - whole.size(), '0');
            out += (d.negative ? "-" : "") + whole;
            return true;
        }
        case 'N':
        case 'n':
            // Two places are the default for integers too: 1234 with "N" gives "1,234.00".
            out += Fixed(d, precision < 0 ? 2 : precision, true);
            return true;
        case 'F':
        case 'f':
            out += Fixed(d, precision < 0 ? 2 : precision, false);
            return true;
        case 'X':
        case 'x':
            // Negative values print in two's complement: -1 with "X" gives sixteen F's.
            out += Hex(bits, s->letter == 'X', precision);
            return true;
        default:
            return false;
        }
    }
    if (const auto c = ParseCustom(spec)) {
        out += ApplyCustom(d, *c);
        return true;
    }
    return false;
}

} // namespace

bool FormatInteger(std::int64_t value, std::string_view spec, std::string& out) {
    return WriteInteger(DigitsOf(value), static_cast<std::uint64_t>(value), spec, out);
}

bool FormatFloating(double value, std::string_view spec, std::string& out) {
    if (std::isnan(value)) {
        out += "NaN";
        // The spec does not change the text of a non-finite value, but it still has to parse in
        // one of the two forms.
        return spec.empty() || ParseStandard(spec) || ParseCustom(spec);
    }
    if (std::isinf(value)) {
        out += value < 0 ? "-Infinity" : "Infinity";
        return spec.empty() || ParseStandard(spec) || ParseCustom(spec);
    }
    std::optional<Standard> s;
    if (!spec.empty()) s = ParseStandard(spec);
    if (spec.empty() || (s && (s->letter == 'G' || s->letter == 'g'))) {
        // The shortest fixed-point text that reads back as the same value.
        char buffer[400];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
        std::string text(buffer, result.ptr);
        // to_chars keeps the sign of negative zero; dropping it matches the other formats.
        if (text == "-0") text = "0";
        out += text;
        return true;
    }
    if (s) {
        const int precision = s->precision < 0 ? 2 : s->precision;
        if (s->letter == 'F' || s->letter == 'f') {
            // Both calls need the same precision: DigitsOf uses it to produce digits beyond the
            // place where Fixed rounds.
            out += Fixed(DigitsOf(value, precision), precision, false);
            return true;
        }
        if (s->letter == 'N' || s->letter == 'n') {
            out += Fixed(DigitsOf(value, precision), precision, true);
            return true;
        }
        return false;
    }
    if (const auto c = ParseCustom(spec)) {
        out += ApplyCustom(DigitsOf(value, c->maxFraction), *c);
        return true;
    }
    return false;
}

bool FormatArg::Write(std::string_view spec, std::string& out, std::string& error) const {
    bool ok = true;
    if (const auto* text = std::get_if<std::string>(&value_)) {
        // Text and flags ignore the spec, so one given for them is not an error.
        out += *text;
    } else if (const auto* flag = std::get_if<bool>(&value_)) {
        out += *flag ? "True" : "False";
    } else if (const auto* i = std::get_if<std::int64_t>(&value_)) {
        ok = FormatInteger(*i, spec, out);
    } else if (const auto* u = std::get_if<std::uint64_t>(&value_)) {
        // Does not go through FormatInteger, whose signed parameter would turn values above the
        // int64 maximum negative.
        ok = WriteInteger(DigitsOf(*u), *u, spec, out);
    } else if (const auto* f = std::get_if<double>(&value_)) {
        ok = FormatFloating(*f, spec, out);
    } else if (const auto* date = std::get_if<DateTime>(&value_)) {
        out += spec.empty() ? date->ToString() : date->Format(spec);
    }
    if (!ok) error = "the format \"" + std::string(spec) + "\" does not apply to a number";
    return ok;
}

FormatResult TryStringFormat(std::string_view pattern, std::span<const FormatArg> args) {
    FormatResult result;
    std::string& out = result.text;
    // Clears what was built so far, so a failed result holds an error and no half-finished text.
    const auto fail = [&](std::size_t offset, const std::string& what) {
        result.text.clear();
        result.error = "at offset " + std::to_string(offset) + ": " + what;
        return result;
    };
    const std::size_t n = pattern.size();
    std::size_t i = 0;
    while (i < n) {
        const char c = pattern[i];
        if (c == '}') {
            if (i + 1 < n && pattern[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return fail(i, "a lone '}' (write \"}}\" for a brace)");
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < n && pattern[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        const std::size_t open = i;
        std::size_t j = i + 1;
        // Spaces may follow the index, the comma and the alignment, so "{0 , -8 :N2}" is accepted.
        // "{ 0}" is not, and spaces after the colon belong to the spec.
        const auto skipSpaces = [&] {
            while (j < n && pattern[j] == ' ')
                ++j;
        };
        if (j >= n || pattern[j] < '0' || pattern[j] > '9')
            return fail(j, "expected a value index after '{' (write \"{{\" for a brace)");
        std::size_t index = 0;
        while (j < n && pattern[j] >= '0' && pattern[j] <= '9') {
            index = index * 10 + static_cast<std::size_t>(pattern[j] - '0');
            // Tested on each digit, so a long run of them stops here before the index can
            // overflow.
            if (index > 1000000) return fail(j, "a value index too large");
            ++j;
        }
        skipSpaces();
        int alignment = 0;
        if (j < n && pattern[j] == ',') {
            ++j;
            skipSpaces();
            bool left = false;
            if (j < n && pattern[j] == '-') {
                left = true;
                ++j;
            }
            if (j >= n || pattern[j] < '0' || pattern[j] > '9') return fail(j, "expected an alignment number after ','");
            while (j < n && pattern[j] >= '0' && pattern[j] <= '9') {
                alignment = alignment * 10 + (pattern[j] - '0');
                if (alignment > kMaxAlignment) return fail(j, "an alignment above 10000");
                ++j;
            }
            if (left) alignment = -alignment;
            skipSpaces();
        }
        // Stays empty without a colon and for "{0:}" alike. It ends at the first "}", so a spec
        // cannot contain a brace.
        std::string_view spec;
        if (j < n && pattern[j] == ':') {
            const std::size_t start = ++j;
            while (j < n && pattern[j] != '}') {
                if (pattern[j] == '{') return fail(j, "a '{' inside a format spec");
                ++j;
            }
            spec = pattern.substr(start, j - start);
        }
        if (j >= n || pattern[j] != '}') return fail(j, "expected '}' closing the placeholder at offset " + std::to_string(open));
        // Values may be used in any order, repeatedly or not at all; only an index past the end is
        // an error.
        if (index >= args.size())
            return fail(open, "placeholder {" + std::to_string(index) + "} but " + std::to_string(args.size()) +
                                  (args.size() == 1 ? " value" : " values"));
        std::string value;
        std::string error;
        if (!args[index].Write(spec, value, error)) return fail(open, error);
        const auto width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        // The width is compared with this length and not with the byte count, which is larger for
        // non-ASCII UTF-8 text. A value longer than the width is written whole. With 42, "{0,5}"
        // puts three spaces before it and "{0,-5}" three after.
        const std::size_t length = text::Utf16Length(value);
        if (length < width && alignment > 0) out.append(width - length, ' ');
        out += value;
        if (length < width && alignment < 0) out.append(width - length, ' ');
        i = j + 1;
    }
    return result;
}

// Gives the caller something to show even for a faulty pattern: the error is logged and the
// pattern comes back with its placeholders as written.
std::string StringFormat(std::string_view pattern, std::span<const FormatArg> args) {
    FormatResult result = TryStringFormat(pattern, args);
    if (result.ok()) return std::move(result.text);
    Log::Error("StringFormat: \"" + std::string(pattern) + "\" " + result.error + "; shown unformatted");
    return std::string(pattern);
}

} // namespace engine
