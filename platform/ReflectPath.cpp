/*
 * Converts field paths, date-times, numbers, object references and events between text and values
 * for the templates in the header. GetField and SetField split a path with ParseFieldPath, Walk
 * follows the steps to a field, and Format or Parse then calls the helpers here. The value parsers
 * take a text whole or refuse it, and write their output only on success, which callers rely on to
 * keep old values. Date-times go both ways through a day count relative to 1970, shifted by
 * kDaysTo1970 to match ticks.
 */
#include "platform/ReflectPath.h"

#include "platform/Component.h"
#include "platform/ComponentLookup.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

#include <cmath>
#include <cstdio>

namespace engine {
namespace {

constexpr std::int64_t kTicksPerDay = TimeSpan::TicksPerDay;
constexpr std::int64_t kTicksPerSecond = TimeSpan::TicksPerSecond;
constexpr std::int64_t kDaysTo1970 = 719162; // 0001-01-01 to 1970-01-01

// Proleptic Gregorian calendar, days relative to 1970-01-01 (H. Hinnant's algorithms).
std::int64_t DaysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day falls at the year's end.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted first to round down: year -1
    // gives era -1 and yoe 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Months run from March as 0, and (153 * mp + 2) / 5 gives the days before each: April is 155
    // / 5 = 31.
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

void CivilFromDays(std::int64_t z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing. On the last day of an era, 146096 - 100
    // + 4 - 1 = 145999 gives year 399, where a plain division by 365 would give 400.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2));
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool Digits(std::string_view t, std::size_t at, std::size_t count, int& out) {
    if (at + count > t.size()) return false;
    int v = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!IsDigit(t[i])) return false;
        v = v * 10 + (t[i] - '0');
    }
    out = v;
    return true;
}

int DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    // The month must already be 1 to 12, as it indexes the table; ParseDateTimeTicks tests that
    // earlier in the same condition.
    return month == 2 && leap ? 29 : kDays[month - 1];
}

} // namespace

// "activities[2].name" becomes three steps: the name activities, index 2 with an empty name, and
// the name name. On failure steps may hold the part read so far.
bool ParseFieldPath(std::string_view path, std::vector<PathStep>& steps, std::string& error) {
    steps.clear();
    std::size_t i = 0;
    auto bad = [&](std::string what) {
        error = "bad field path '" + std::string(path) + "': " + what;
        return false;
    };
    while (i < path.size()) {
        if (path[i] == '[') {
            if (steps.empty()) return bad("it starts with a field name");
            const std::size_t close = path.find(']', i);
            if (close == std::string_view::npos) return bad("a '[' is not closed");
            const std::string_view digits = path.substr(i + 1, close - i - 1);
            long long index = -1;
            auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
            // from_chars stops quietly at the first character it can't use, so the end pointer is
            // compared too; otherwise "[2x]" would read as 2.
            if (digits.empty() || ec != std::errc() || p != digits.data() + digits.size() || index < 0) {
                return bad("expected an index of 0 or more in [], got '" + std::string(digits) + "'");
            }
            steps.push_back({{}, index});
            i = close + 1;
            continue;
        }
        if (path[i] == '.') {
            if (steps.empty()) return bad("it starts with a field name");
            ++i;
        } else if (!steps.empty()) {
            // A name runs up to the next '.' or '[', so this catches text straight after a
            // bracket, as in "a[0]b".
            return bad("expected '.' or '[' after " + (steps.back().index >= 0 ? "]" : steps.back().name));
        }
        std::size_t end = i;
        while (end < path.size() && path[end] != '.' && path[end] != '[')
            ++end;
        // Refuses "a..b" and a trailing dot as in "a.".
        if (end == i) return bad("a field name is empty");
        steps.push_back({std::string(path.substr(i, end - i)), -1});
        i = end;
    }
    return true;
}

std::string FormatDateTime(DateTime value) {
    const std::int64_t ticks = value.Ticks();
    const std::int64_t days = ticks / kTicksPerDay;
    const std::int64_t inDay = ticks % kTicksPerDay;
    int y = 0;
    unsigned m = 0, d = 0;
    CivilFromDays(days - kDaysTo1970, y, m, d);
    const std::int64_t seconds = inDay / kTicksPerSecond;
    const std::int64_t fraction = inDay % kTicksPerSecond;
    char buf[48];
    std::snprintf(buf, sizeof buf, "%04d-%02u-%02uT%02d:%02d:%02d", y, m, d, static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    std::string out = buf;
    if (fraction) {
        std::snprintf(buf, sizeof buf, ".%07lld", static_cast<long long>(fraction));
        std::string f = buf;
        // The fraction is not zero here, so trimming stops at a digit before it can reach the dot:
        // ".5000000" becomes ".5".
        while (f.back() == '0')
            f.pop_back();
        out += f;
    }
    return out;
}

bool ParseDateTimeTicks(std::string_view t, std::int64_t& ticks) {
    // YYYY-MM-DDTHH:MM[:SS[.fffffff]]
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    // The length test comes first because the fixed positions after it are read without further
    // checks.
    if (t.size() < 16 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':') return false;
    if (!Digits(t, 0, 4, year) || !Digits(t, 5, 2, month) || !Digits(t, 8, 2, day) || !Digits(t, 11, 2, hour) ||
        !Digits(t, 14, 2, minute)) {
        return false;
    }
    std::size_t at = 16;
    if (at < t.size()) {
        if (t[at] != ':' || !Digits(t, at + 1, 2, second)) return false;
        at += 3;
        if (at < t.size()) {
            if (t[at] != '.' || at + 1 == t.size()) return false;
            std::int64_t scale = kTicksPerSecond / 10;
            for (++at; at < t.size(); ++at) {
                if (!IsDigit(t[at])) return false;
                fraction += (t[at] - '0') * scale;
                // Once scale has dropped to 0, further digits are still checked but add nothing,
                // so extra precision is cut off, not rounded.
                scale /= 10;
            }
        }
    }
    // Also refuses days the month lacks, such as 2023-02-29. Seconds stop at 59, so a leap second
    // is refused.
    if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour > 23 || minute > 59 ||
        second > 59) {
        return false;
    }
    const std::int64_t days = DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
    ticks = days * kTicksPerDay + ((hour * 60LL + minute) * 60 + second) * kTicksPerSecond + fraction;
    return true;
}

std::string FormatFloat(float value) {
    if (value == 0) value = 0; // no "-0"
    char buf[32];
    // The float overload gives the shortest text that is exact for a float: 0.1f prints as 0.1,
    // where widening to double first would print many more digits.
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

std::string FormatDouble(double value) {
    if (value == 0) value = 0;
    char buf[32];
    auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? std::string(buf, p) : std::string("?");
}

std::string FormatObjectRef(const Object* object) {
    if (!object) return "null";
    if (const auto* go = dynamic_cast<const GameObject*>(object)) return go->Path();
    if (const auto* c = dynamic_cast<const Component*>(object)) {
        const ComponentType* type = ComponentRegistry::FindFor(*c);
        // A component without a registered type still gets a name if it is a Transform; otherwise
        // it shows as "?".
        const std::string name = type                                           ? type->name
                                 : dynamic_cast<const Transform*>(c) != nullptr ? std::string("Transform")
                                                                                : std::string("?");
        return c->gameObject().Path() + ":" + name;
    }
    return object->name();
}

namespace reflect_detail {

// Checks the shape by hand before converting, because from_chars would also accept "inf" and "nan"
// and would refuse a leading '+'.
bool ParseNumber(std::string_view text, double& out) {
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t intStart = i;
    while (i < text.size() && IsDigit(text[i]))
        ++i;
    std::size_t digits = i - intStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fracStart = ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        digits += i - fracStart;
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass but "." does
    // not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '-' || text[i] == '+')) ++i;
        const std::size_t expStart = i;
        while (i < text.size() && IsDigit(text[i]))
            ++i;
        if (i == expStart) return false;
    }
    if (i != text.size()) return false;
    const char* begin = text.data() + (text[0] == '+' ? 1 : 0);
    const char* end = text.data() + text.size();
    double value = 0;
    auto [p, ec] = std::from_chars(begin, end, value);
    // A well-formed number can still be out of range for a double, such as 1e999, and fails here.
    if (ec != std::errc() || p != end || !std::isfinite(value)) return false;
    out = value;
    return true;
}

bool ParseFloats(std::string_view text, float* out, std::size_t count) {
    std::string s(text);
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')') s = s.substr(1, s.size() - 2);
    for (char& c : s) {
        // Commas count as spaces and runs of spaces are skipped, so "1, 2", "1,2" and "1 2" all
        // give two numbers.
        if (c == ',') c = ' ';
    }
    std::size_t i = 0, got = 0;
    float parsed[4] = {0, 0, 0, 0};
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ')
            ++i;
        if (i == s.size()) break;
        std::size_t end = i;
        while (end < s.size() && s[end] != ' ')
            ++end;
        double n = 0;
        // The count is tested before storing, so a surplus number fails instead of running past
        // parsed, which holds four.
        if (got == count || got == 4 || !ParseNumber(std::string_view(s).substr(i, end - i), n)) return false;
        parsed[got++] = static_cast<float>(n);
        i = end;
    }
    if (got != count) return false;
    // Copied only when all numbers have been read. Parse depends on this: it tries three floats,
    // then two, with the old z kept in the third slot.
    for (std::size_t k = 0; k < count; ++k)
        out[k] = parsed[k];
    return true;
}

std::string FormatEvent(const Event& event) {
    std::string out = "[";
    for (const EventCall& call : event.calls()) {
        if (out.size() > 1) out += ", ";
        out += call.targetPath + ":" + call.component + "." + call.method;
        std::visit(
            [&out](const auto& a) {
                // A call without an argument holds monostate and prints no parentheses; a string
                // argument is printed in quotes.
                if constexpr (!std::is_same_v<std::decay_t<decltype(a)>, std::monostate>) out += "(" + Format(a, true) + ")";
            },
            call.argument);
    }
    out += "]";
    if (const std::size_t n = event.listenerCount()) out += " + " + std::to_string(n) + (n == 1 ? " listener" : " listeners");
    return out;
}

bool TemplateExists(std::string_view path) {
    // Parse asks this only for non-empty text, so a template can be cleared without naming a
    // resource.
    return Resources::FindFile(path).has_value();
}

} // namespace reflect_detail
} // namespace engine
