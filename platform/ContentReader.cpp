/*
 * Converts parsed JSON into C++ field values while gathering errors in a shared
 * ContentReadContext. A ContentReader serves one JSON object: each Field call goes through Take,
 * which marks the key as seen, and Finish, called after the last Field, reports the keys left
 * unmarked. The content_detail functions read the plain values and check their kind and range; the
 * ContentField specialisations build vectors, colours, rectangles and date-times on top of them.
 * References are just split and queued here, since the objects they name may not exist yet.
 */
#include "platform/ContentReader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

// Appends to the list the caller passed to the constructor. The context keeps a pointer to it, so
// that list has to outlive the context.
void ContentReadContext::Error(std::string_view jsonPath, std::string expected) {
    errors_->push_back({file_, std::string(jsonPath), std::move(expected)});
}

void ContentReadContext::AddReference(const std::string& jsonPath, const std::string& text, std::type_index wanted,
                                      std::function<bool(const Component&)> accepts,
                                      std::function<void(GameObject&, Component*)> assign, bool wantsTransform) {
    PendingReference ref;
    ref.jsonPath = jsonPath;
    ref.text = text;
    ref.wanted = wanted;
    ref.accepts = std::move(accepts);
    ref.assign = std::move(assign);
    ref.wantsTransform = wantsTransform;
    // Splits at the last colon, so "A:B:Type" means component "Type" on object "A:B". With no
    // colon the whole text is the object path and the component type stays empty.
    const auto colon = text.rfind(':');
    ref.objectPath = colon == std::string::npos ? text : text.substr(0, colon);
    if (colon != std::string::npos) ref.componentType = text.substr(colon + 1);
    // Refuses "", ":Type" and "World/Nibu:". A malformed reference is reported and not queued, so
    // the later resolving step does not meet an empty path or an empty type after a colon.
    if (ref.objectPath.empty() || (colon != std::string::npos && ref.componentType.empty())) {
        Error(jsonPath,
              "expected an object path (\"World/Nibu\") or a component path (\"World/Nibu:Type\"), found '" + text + "'");
        return;
    }
    references_.push_back(std::move(ref));
}

// Keeps references to the JSON and the context, so both must outlive the reader. A value that is
// not an object gets no flags, which is fine because Take and Finish return before touching them.
ContentReader::ContentReader(const ContentJson& fields, std::string path, std::string_view typeName, ContentReadContext& context)
    : fields_(fields), path_(std::move(path)), typeName_(typeName), context_(context),
      seen_(fields.is_object() ? fields.size() : 0, false) {}

const ContentJson* ContentReader::Take(std::string_view name) {
    if (!fields_.is_object()) return nullptr;
    std::size_t index = 0;
    for (auto it = fields_.begin(); it != fields_.end(); ++it, ++index) {
        if (it.key() == name) {
            // Marked before the value is read, so a known field holding a bad value gives its own
            // error and is not also called unknown.
            seen_[index] = true;
            return &it.value();
        }
    }
    return nullptr;
}

// Call it after the last Field: a key that has not been asked for yet would be reported as
// unknown. The walk repeats the order used by Take, which is what makes the positions in seen_
// match.
void ContentReader::Finish() {
    if (!fields_.is_object()) return;
    std::size_t index = 0;
    for (auto it = fields_.begin(); it != fields_.end(); ++it, ++index) {
        if (!seen_[index]) context_.Error(JsonPointerKey(path_, it.key()), "unknown field '" + it.key() + "' on " + typeName_);
    }
}

namespace content_detail {

void ReadBool(const ContentJson& value, bool& out, const std::string& path, ContentReadContext& context) {
    if (value.is_boolean()) {
        out = value.get<bool>();
        return;
    }
    context.Error(path, "expected a boolean, found " + DescribeJson(value));
}

bool ReadInteger(const ContentJson& value, long long min, unsigned long long max, long long& out, const std::string& path,
                 ContentReadContext& context) {
    // The result travels in a long long, so a larger maximum is cut down to what that holds. For a
    // 64-bit unsigned field the accepted range therefore ends at 9223372036854775807, and the
    // error message shows that same limit.
    const unsigned long long limit = max > static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                         ? static_cast<unsigned long long>(std::numeric_limits<long long>::max())
                                         : max;
    auto range = [&] {
        context.Error(path, "expected an integer from " + std::to_string(min) + " to " + std::to_string(limit) + ", found " +
                                value.dump());
    };
    // Must come before the is_number_integer test, which is also true for unsigned values; reading
    // a huge one as long long would turn it negative. `min` needs no check here because the
    // callers pass zero or less.
    if (value.is_number_unsigned()) {
        const auto v = value.get<unsigned long long>();
        if (v > limit) {
            range();
            return false;
        }
        out = static_cast<long long>(v);
        return true;
    }
    if (value.is_number_integer()) {
        const auto v = value.get<long long>();
        // The sign is tested before the cast, since -1 as unsigned would be a huge number and fail
        // the upper limit. For a signed 8-bit field, -1 passes and -129 fails on `min`.
        if (v < min || (v >= 0 && static_cast<unsigned long long>(v) > limit)) {
            range();
            return false;
        }
        out = v;
        return true;
    }
    context.Error(path, "expected an integer, found " + DescribeJson(value));
    return false;
}

bool ReadNumber(const ContentJson& value, double& out, const std::string& path, ContentReadContext& context) {
    if (value.is_number()) {
        out = value.get<double>();
        return true;
    }
    context.Error(path, "expected a number, found " + DescribeJson(value));
    return false;
}

bool ReadFloat(const ContentJson& value, float& out, const std::string& path, ContentReadContext& context) {
    double v = 0;
    if (!ReadNumber(value, v, path, context)) return false;
    // Compared as a double, before narrowing: 1e39 is a valid double but beyond the float maximum
    // of about 3.4e38. The negated form would refuse NaN as well, because a comparison with NaN is
    // false.
    if (!(std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
        context.Error(path, "expected a number within the range of a float, found " + value.dump());
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

void ReadString(const ContentJson& value, std::string& out, const std::string& path, ContentReadContext& context) {
    if (value.is_string()) {
        out = value.get<std::string>();
    } else if (value.is_null()) {
        // Null is accepted as a way to write an empty string, so it overwrites a default text
        // instead of keeping it.
        out.clear();
    } else {
        context.Error(path, "expected a string, found " + DescribeJson(value));
    }
}

bool ExpectArray(const ContentJson& value, const std::string& path, ContentReadContext& context) {
    if (value.is_array()) return true;
    context.Error(path, "expected an array, found " + DescribeJson(value));
    return false;
}

bool ExpectObject(const ContentJson& value, const std::string& path, ContentReadContext& context, std::string_view typeName) {
    if (value.is_object()) return true;
    context.Error(path, "expected an object (" + std::string(typeName) + "), found " + DescribeJson(value));
    return false;
}

// Builds the message for a value that matched no name. A string is quoted as written so that a
// misspelling shows; for another kind, naming the kind is enough.
void ReportEnum(const ContentJson& value, const std::string& path, ContentReadContext& context, std::string_view typeName,
                const std::vector<std::string_view>& names) {
    std::string list;
    for (auto name : names) {
        if (!list.empty()) list += ", ";
        list += name;
    }
    const std::string found = value.is_string() ? "'" + value.get<std::string>() + "'" : DescribeJson(value);
    context.Error(path, "expected a " + std::string(typeName) + " name (" + list + "), found " + found);
}

// The value must be an integer, as the caller has checked, because the final read below does not
// test its kind. `values` holds the enum's numbers and decides what is accepted; `names` serves
// the message.
bool ReadEnumNumber(const ContentJson& value, long long& out, const std::string& path, ContentReadContext& context,
                    std::string_view typeName, const std::vector<std::string_view>& names, const std::vector<long long>& values) {
    // Flags: every named value is 0 or one bit, no bit twice, and at least three bits. An enum
    // counting 0, 1, 2, 3 ... has a 3 among any three non-zero values, so it is never taken for one.
    unsigned long long bits = 0;
    int flagCount = 0;
    bool flags = true;
    for (const long long v : values) {
        if (v == 0) continue;
        const auto bit = static_cast<unsigned long long>(v);
        // Clearing the lowest set bit leaves zero for a single bit: 4 & 3 is 0, while 6 & 5 is 4.
        // The last test catches a bit that an earlier value already used.
        if (v < 0 || (bit & (bit - 1)) != 0 || (bits & bit) != 0) {
            flags = false;
            break;
        }
        bits |= bit;
        ++flagCount;
    }
    flags = flags && flagCount >= 3;

    bool fits = false;
    long long number = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        // A number too large for long long cannot equal a named value, so it goes straight to the
        // error instead of being converted.
        fits = u <= static_cast<unsigned long long>(std::numeric_limits<long long>::max());
        number = fits ? static_cast<long long>(u) : 0;
    } else {
        number = value.get<long long>();
        fits = true;
    }
    if (fits) {
        // With values 0, 1, 2 and 4, `bits` is 7: 5 is accepted as 1 + 4, while 8 is refused
        // because it has a bit outside the mask. Zero passes just when it is itself a named value.
        fits = std::find(values.begin(), values.end(), number) != values.end() ||
               (flags && number > 0 && (static_cast<unsigned long long>(number) & ~bits) == 0);
    }
    if (fits) {
        out = number;
        return true;
    }
    std::string nameList, numberList;
    for (const auto name : names) {
        if (!nameList.empty()) nameList += ", ";
        nameList += name;
    }
    for (const long long v : values) {
        if (!numberList.empty()) numberList += ", ";
        numberList += std::to_string(v);
    }
    if (flags) numberList += ", or a sum of them";
    context.Error(path, "expected a " + std::string(typeName) + " name (" + nameList + ") or number (" + numberList +
                            "), found " + value.dump());
    return false;
}

} // namespace content_detail

namespace {

// Reads N numbers given as an array of `minCount`..N numbers or as an object with the named keys.
bool ReadFloats(const ContentJson& value, float* const* parts, const char* const* names, std::size_t count, std::size_t minCount,
                const char* shape, const std::string& path, ContentReadContext& context) {
    // An array is read into a buffer first, so `parts` change just when all its elements are good.
    // The buffer has room for four, the largest `count` the callers pass. Parts beyond the array's
    // length keep what the caller put there, such as an alpha of 1.
    if (value.is_array()) {
        if (value.size() < minCount || value.size() > count) {
            context.Error(path, std::string("expected ") + shape + ", found an array of " + std::to_string(value.size()));
            return false;
        }
        bool ok = true;
        float read[4] = {};
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Reading goes on after a bad element, so one pass reports each of them with its own
            // index.
            if (!content_detail::ReadFloat(value[i], read[i], JsonPointerIndex(path, i), context)) ok = false;
        }
        if (!ok) return false;
        for (std::size_t i = 0; i < value.size(); ++i)
            *parts[i] = read[i];
        return true;
    }
    // Keys may come in any order and may be left out; a missing one keeps its part's value, and {}
    // changes nothing. Good values are written at once even if a later key fails, so callers pass
    // parts of a copy and store it on success.
    if (value.is_object()) {
        bool ok = true;
        for (const auto& [key, v] : value.items()) {
            std::size_t i = 0;
            while (i < count && key != names[i])
                ++i;
            if (i == count) {
                context.Error(JsonPointerKey(path, key), std::string("unknown key '") + key + "' (expected " + shape + ")");
                ok = false;
            } else if (!content_detail::ReadFloat(v, *parts[i], JsonPointerKey(path, key), context)) {
                ok = false;
            }
        }
        return ok;
    }
    context.Error(path, std::string("expected ") + shape + ", found " + DescribeJson(value));
    return false;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

void ContentField<Vector2>::Read(const ContentJson& value, Vector2& out, const std::string& path, ContentReadContext& context) {
    // Starts from the current value so that {"x": 3} keeps the existing y, and works on a copy so
    // that an error leaves `out` whole.
    Vector2 v = out;
    float* parts[] = {&v.x, &v.y};
    const char* names[] = {"x", "y"};
    if (ReadFloats(value, parts, names, 2, 2, "[x, y]", path, context)) out = v;
}

void ContentField<Vector3>::Read(const ContentJson& value, Vector3& out, const std::string& path, ContentReadContext& context) {
    // [x, y] is allowed: most of the world is flat, z stays 0.
    Vector3 v = out;
    // The reset is for the array form alone: [1, 2] sets z to 0, while {"x": 1, "y": 2} keeps the
    // z already there.
    if (value.is_array()) v.z = 0;
    float* parts[] = {&v.x, &v.y, &v.z};
    const char* names[] = {"x", "y", "z"};
    if (ReadFloats(value, parts, names, 3, 2, "[x, y, z]", path, context)) out = v;
}

void ContentField<Color>::Read(const ContentJson& value, Color& out, const std::string& path, ContentReadContext& context) {
    Color c = out;
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float* channels[] = {&c.r, &c.g, &c.b, &c.a};
            // The six-digit form carries no alpha and means opaque; with eight digits the fourth
            // pair overwrites this.
            c.a = 1;
            bool ok = true;
            // Each step takes one pair of digits after the '#'. In "#FF8000", i = 0 gives red
            // 255/255 = 1, i = 2 gives green 128/255, about 0.5, and i = 4 gives blue 0.
            for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
                const int hi = HexDigit(text[i + 1]);
                const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
                if (hi < 0 || lo < 0)
                    ok = false;
                else
                    *channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) {
                out = c;
                return;
            }
        }
        context.Error(path, "expected a colour (\"#RRGGBB\", \"#RRGGBBAA\", [r, g, b, a]), found '" + text + "'");
        return;
    }
    // [r, g, b] means opaque whatever alpha the field had before; the object form keeps the
    // current alpha unless "a" is given.
    if (value.is_array()) c.a = 1;
    float* parts[] = {&c.r, &c.g, &c.b, &c.a};
    const char* names[] = {"r", "g", "b", "a"};
    if (ReadFloats(value, parts, names, 4, 3, "[r, g, b, a]", path, context)) out = c;
}

void ContentField<Rect>::Read(const ContentJson& value, Rect& out, const std::string& path, ContentReadContext& context) {
    Rect r = out;
    float* parts[] = {&r.x, &r.y, &r.width, &r.height};
    const char* names[] = {"x", "y", "width", "height"};
    // Minimum and maximum are both 4, so an array must give all the numbers, while an object may
    // set just "width", for example.
    if (ReadFloats(value, parts, names, 4, 4, "[x, y, width, height]", path, context)) out = r;
}

void ContentField<DateTime>::Read(const ContentJson& value, DateTime& out, const std::string& path, ContentReadContext& context) {
    // A whole number is taken as ticks from 0 to kMaxTicks. One with a fraction is not an integer
    // and ends at the last error below.
    if (value.is_number_integer()) {
        long long ticks = 0;
        if (content_detail::ReadInteger(value, 0, static_cast<unsigned long long>(DateTime::kMaxTicks), ticks, path, context)) {
            out = DateTime(ticks);
        }
        return;
    }
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
        char sep = 'T';
        char tail = 0;
        // The count of converted items tells the shapes apart: "2026-12-27" gives 3 and leaves the
        // time at midnight, "2026-12-27T15:40" gives 6, and with seconds it is 7. The final %c
        // exists to catch a character after the seconds, which makes the count 8 and is refused.
        const int n =
            std::sscanf(text.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%c", &year, &month, &day, &sep, &hour, &minute, &second, &tail);
        const bool shapeOk = (n == 3) || ((n == 6 || n == 7) && (sep == 'T' || sep == ' '));
        if (shapeOk) {
            // When the parts yield no DateTime, control falls through to the same error as a wrong
            // shape, and `out` keeps its value.
            if (auto parsed = DateTime::FromParts(year, month, day, hour, minute, second)) {
                out = *parsed;
                return;
            }
        }
        context.Error(path, "expected a date-time (\"2026-12-27T15:40:00\" or ticks), found '" + text + "'");
        return;
    }
    context.Error(path, "expected a date-time (\"2026-12-27T15:40:00\" or ticks), found " + DescribeJson(value));
}

} // namespace engine
