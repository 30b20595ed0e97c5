/*
 * Gives the game its text, file, date, random, easing, vector and one-shot sound helpers, as
 * functions that keep no state of their own between calls. Related functions share one private
 * worker: both slug keys go through SlugKeyImpl, the character strippers through Filter, and both
 * clip players through TempAudio. Input that cannot be used mostly ends in a log entry and an
 * empty, null or zero result, so callers have to check what they get back. The random helpers draw
 * from the engine's generator, so the number and order of their draws affect what later callers
 * get.
 */
#include "core/TamrinTools.h"

#include "platform/AtomicFile.h"
#include "platform/Device.h"
#include "platform/GameObject.h"
#include "platform/Png.h"
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <system_error>

namespace {

using engine::Mathf;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

// The moon's age counts from a new moon at 1970-01-07 20:35 in steps of one synodic month.
constexpr std::int64_t kSynodicMonthSeconds = 2551443;
constexpr std::int64_t kSecondsPerDay = 86400;

// "Mr. Beaver" gives "mrbeaver", or "mr.beaver" with keepDots. Tabs and other white space stay in
// the key.
std::string SlugKeyImpl(std::string_view s, bool keepDots) {
    std::string out;
    out.reserve(s.size());
    // Byte-wise is safe: no byte of a multi-byte UTF-8 sequence is ASCII. A "\r" goes with "\n" so
    // that names typed on a system with CRLF line ends give the same key.
    for (char c : s) {
        if (c == ' ' || c == '\n' || c == '\r' || (c == '.' && !keepDots)) continue;
        out += engine::text::ToLowerAscii(c);
    }
    return out;
}

// Keeps the characters `keep` accepts; malformed bytes are always kept, unchanged.
template <class Keep> std::string Filter(std::string_view value, Keep keep) {
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size();) {
        const engine::text::CodePoint cp = engine::text::DecodeAt(value, i);
        // Copies the original bytes rather than encoding the character again, so whatever is kept
        // comes out byte for byte as it went in.
        if (!cp.valid || keep(cp.value)) out.append(value.substr(i, cp.bytes));
        i += cp.bytes;
    }
    return out;
}

bool IsIntegerWhite(char c) {
    // The range from tab to carriage return also covers line feed, vertical tab and form feed.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// int.TryParse with the default integer style: optional white space around, an optional sign,
// ASCII digits, within Int32.
bool TryParseInt32(std::string_view s, int& out) {
    while (!s.empty() && IsIntegerWhite(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsIntegerWhite(s.back()))
        s.remove_suffix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Blank text and a lone sign both end up here with no digits left.
    if (s.empty()) return false;
    std::int64_t value = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        // The limit is one above the int maximum because the sign is not applied yet: 2147483648
        // must pass here to become the int minimum. Stopping at once also keeps a long run of
        // digits from overflowing the 64-bit value.
        if (value > static_cast<std::int64_t>(std::numeric_limits<int>::max()) + 1) return false;
    }
    if (negative) value = -value;
    // Turns down "2147483648" while "-2147483648" passes. `out` is written only after this, so a
    // failed parse leaves the caller's value alone.
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min()) return false;
    out = static_cast<int>(value);
    return true;
}

// The first format that parses wins. The slash patterns put the month first, so "3/4/2024" is the
// 4th of March.
std::optional<engine::DateTime> ParseDateTime(std::string_view text) {
    if (auto d = engine::DateTime::ParseIso8601(text)) return d;
    for (const char* pattern : {"M/d/yyyy H:mm:ss", "M/d/yyyy"}) {
        if (auto d = engine::DateTime::ParseExact(text, pattern)) return d;
    }
    return engine::DateTime::ParseRfc1123(text);
}

} // namespace

std::string TamrinTools::SlugKey(std::string_view s) {
    return SlugKeyImpl(s, false);
}

std::string TamrinTools::SlugKeyKeepDots(std::string_view s) {
    return SlugKeyImpl(s, true);
}

std::string TamrinTools::Capitalise(std::string_view text, bool lowerRest) {
    if (text.empty()) return std::string(text);
    // The whole text is lowered first and its first byte raised afterwards, so "hELLO" gives
    // "Hello" with lowerRest and "HELLO" without.
    std::string out = lowerRest ? engine::text::ToLowerAscii(text) : std::string(text);
    out[0] = engine::text::ToUpperAscii(out[0]);
    return out;
}

std::string TamrinTools::SaveTexture(const engine::Texture& tex, const std::string& fileName) {
    const std::string path = engine::Device::PersistentDataPath() + "/" + fileName;
    std::string error;
    if (!engine::Png::SaveFile(tex, path, &error)) {
        engine::Log::Error("TamrinTools.SaveTexture: " + error);
        return {};
    }
    return path;
}

std::string TamrinTools::GetURIPath(std::string_view path) {
    constexpr std::string_view kScheme = "file://";
    if (path.starts_with(kScheme)) return std::string(path);
    return std::string(kScheme) + std::string(path);
}

int TamrinTools::MoonPhase(int year, int month, int day) {
    // Takes the date at the reference's own time of day, so the gap to the reference is a whole
    // number of days.
    const auto date = engine::DateTime::FromParts(year, month, day, 20, 35, 0);
    if (!date) {
        engine::Log::Error("TamrinTools::MoonPhase: no such date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                           std::to_string(day));
        return 0;
    }
    const engine::DateTime newMoon(1970, 1, 7, 20, 35, 0);
    const std::int64_t seconds = (date->Ticks() - newMoon.Ticks()) / engine::TimeSpan::TicksPerSecond;
    // Remainder and division truncate toward zero, so dates before the reference give 0 or less.
    const std::int64_t intoMonth = seconds % kSynodicMonthSeconds;
    // The + 1 makes the day of the reference new moon day 1. For 1970-02-06 the gap is 30 days or
    // 2592000 s, which leaves 40557 s after one synodic month; that is 0 whole days, so the age is
    // 1 again.
    return static_cast<int>(intoMonth / kSecondsPerDay) + 1;
}

engine::Ref<engine::GameObject> TamrinTools::InstantiateRandom(std::span<const engine::Template> templates) {
    // Checked here because RandomObject would answer an empty span with a default Template, and
    // that would then go to Instantiate.
    if (templates.empty()) {
        engine::Log::Error("TamrinTools::InstantiateRandom: no templates to pick from");
        return {};
    }
    return engine::Instantiate(RandomObject(templates), Vector3::zero());
}

std::string TamrinTools::StripPunctuation(std::string_view value) {
    return Filter(value, [](char32_t c) { return !engine::text::IsPunctuation(c); });
}

std::string TamrinTools::StripWhitespace(std::string_view value) {
    return Filter(value, [](char32_t c) { return !engine::text::IsWhiteSpace(c); });
}

std::string TamrinTools::StripCharacter(std::string_view value, char32_t c) {
    return Filter(value, [c](char32_t v) { return v != c; });
}

std::string TamrinTools::StripCharacters(std::string_view value, std::string_view chars) {
    // The characters to drop are compared as decoded code points, so a multi-byte one matches only
    // as a whole and never by a byte it shares with another. Malformed bytes in `chars` are
    // skipped and remove nothing.
    std::vector<char32_t> drop;
    for (std::size_t i = 0; i < chars.size();) {
        const engine::text::CodePoint cp = engine::text::DecodeAt(chars, i);
        if (cp.valid) drop.push_back(cp.value);
        i += cp.bytes;
    }
    return Filter(value, [&drop](char32_t v) { return std::find(drop.begin(), drop.end(), v) == drop.end(); });
}

std::string TamrinTools::StripBack(std::string_view value, int n) {
    // Must come before the casts below, which would turn a negative n into a huge unsigned count.
    if (n <= 0) return std::string(value);
    const std::size_t length = engine::text::Utf16Length(value);
    if (static_cast<std::size_t>(n) >= length) return {};
    // Keep whole characters only: a pair whose second half is cut goes entirely.
    const std::size_t keep = length - static_cast<std::size_t>(n);
    std::size_t units = 0;
    std::size_t bytes = 0;
    while (bytes < value.size()) {
        const engine::text::CodePoint cp = engine::text::DecodeAt(value, bytes);
        // Lengths are counted in UTF-16 units while the cut is made in bytes, so both advance
        // together. For "ab" plus one character outside the BMP the length is 4; n = 1 keeps 3
        // units, the last character would make it 4, and the result is "ab".
        if (units + cp.units() > keep) break;
        units += cp.units();
        bytes += cp.bytes;
    }
    return std::string(value.substr(0, bytes));
}

std::string TamrinTools::AddNumberToString(std::string_view value, [[maybe_unused]] int number) {
    const std::size_t firstCut = value.find('_');
    const std::size_t lastCut = value.rfind('_');
    // Without any "_" the whole text is both the first and the last piece.
    const std::string_view first = value.substr(0, firstCut);
    const std::string_view last = lastCut == std::string_view::npos ? value : value.substr(lastCut + 1);
    int n = 0;
    if (!TryParseInt32(last, n)) return std::string(value);
    // N + 1 wraps at Int32.MaxValue, as unchecked 32-bit arithmetic does.
    const int next = static_cast<int>(static_cast<std::uint32_t>(n) + 1u);
    return std::string(first) + "_" + std::to_string(next);
}

std::string_view TamrinTools::RandomLetter() {
    // Counts on the integer Range leaving out its upper bound, as letters.size() itself is one
    // past the table. The returned view points at a string literal, so it stays valid for the
    // whole run.
    return letters[static_cast<std::size_t>(Random::Range(0, static_cast<int>(letters.size())))];
}

bool TamrinTools::ValidateText(std::string_view text) {
    // The whole text has to equal one letter, so "" and "AB" both fail.
    for (std::string_view letter : letters) {
        if (text == letter || text == engine::text::ToLowerAscii(letter)) return true;
    }
    return false;
}

std::optional<std::string> TamrinTools::ReadTextFile(const std::string& name) {
    std::error_code ec;
    std::string path = name;
    // The exact name wins over the one with ".txt" added. A folder of that name does not count,
    // and with `ec` passed a file system error reads as "not a file" instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        path = name + ".txt";
        if (!std::filesystem::is_regular_file(path, ec)) {
            engine::Log::Info("Could not find file '" + name + "'.");
            return std::nullopt;
        }
    }
    std::string text;
    std::string error;
    if (!engine::AtomicFile::ReadAll(path, text, &error)) {
        engine::Log::Warning("Something went wrong with read.  " + error);
        return std::nullopt;
    }
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

bool TamrinTools::WriteTextFile(const std::string& path, std::string_view text) {
    std::string bytes(text);
    // Added whatever the text ends with, so ReadTextFile gives back one "\n" more than was passed
    // in here.
    bytes += '\n';
    std::string error;
    if (!engine::AtomicFile::Write(path, bytes, &error)) {
        engine::Log::Error("TamrinTools::WriteTextFile: " + error);
        return false;
    }
    return true;
}

std::string TamrinTools::FindNonConflictingDir(const std::string& basePath, const std::string& extension, int num) {
    for (int i = num;; ++i) {
        std::string candidate = i == 0 ? basePath + extension : basePath + std::to_string(i) + extension;
        std::error_code ec;
        // An error from exists counts as a free name. The int maximum ends the search before ++i
        // could overflow, and that last candidate is returned without regard to whether it is
        // taken.
        if (!std::filesystem::exists(candidate, ec) || i == std::numeric_limits<int>::max()) return candidate;
    }
}

std::optional<engine::TimeSpan> TamrinTools::CalculateHoursDifference(std::string_view t1, std::string_view t2) {
    const auto a = ParseDateTime(t1);
    const auto b = ParseDateTime(t2);
    if (!a || !b) {
        // Names one text only: t1 when it failed, even if t2 failed as well.
        engine::Log::Warning("TamrinTools::CalculateHoursDifference: '" + std::string(a ? t2 : t1) +
                             "' is not a date-time (expected ISO 8601, MM/dd/yyyy HH:mm:ss or an HTTP date)");
        return std::nullopt;
    }
    // Negative when t2 is the earlier of the two.
    return *b - *a;
}

bool TamrinTools::RandomBoolean() {
    return Random::Value() < 0.5f;
}

// The points fill a square, not a disc, so the vector can be longer than r towards the corners.
Vector2 TamrinTools::RandomVector2(float r) {
    const float x = Random::Range(-r, r);
    const float y = Random::Range(-r, r);
    return {x, y};
}

Vector3 TamrinTools::RandomVector3(float r) {
    return RandomVector3(r, r, r);
}

Vector3 TamrinTools::RandomVector3(float rx, float ry, float rz) {
    // Separate statements: the draws must come in x, y, z order.
    const float x = Random::Range(-rx, rx);
    const float y = Random::Range(-ry, ry);
    const float z = Random::Range(-rz, rz);
    return {x, y, z};
}

engine::Color TamrinTools::RandomColor(float alpha) {
    const float red = Random::Value();
    // The three channels add up to 2. Red 0.2 with a draw of 1.5 gives green 1 and blue 0.8; red
    // 0.5 with a draw of 0.2 gives blue 1.3.
    const float green = std::min(1.f, Random::Range(0.f, 2.f - red));
    const float blue = 2.f - red - green;
    return {red, green, blue, alpha};
}

float TamrinTools::Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

Vector2 TamrinTools::Lerp(Vector2 a, Vector2 b, float t) {
    return a + (b - a) * t;
}

Vector3 TamrinTools::Lerp(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

float TamrinTools::LerpSnap(float a, float b, float t, float s) {
    const float r = Mathf::Lerp(a, b, t);
    // A larger s means a later snap. From 0 to 10 with s = 10 the threshold is 1: t = 0.95 leaves
    // 0.5 and gives 10, while t = 0.5 leaves 5 and gives 5. The threshold is taken from this
    // call's a, so it shrinks when a caller feeds each result back in as a.
    return std::fabs(b - r) < std::fabs(b - a) / s ? b : r;
}

Vector2 TamrinTools::LerpSnap2(Vector2 a, Vector2 b, float t, float s) {
    return {LerpSnap(a.x, b.x, t, s), LerpSnap(a.y, b.y, t, s)};
}

Vector3 TamrinTools::LerpSnap3(Vector3 a, Vector3 b, float t, float s) {
    return {LerpSnap(a.x, b.x, t, s), LerpSnap(a.y, b.y, t, s), LerpSnap(a.z, b.z, t, s)};
}

float TamrinTools::Hermite(float start, float end, float value) {
    // Lerp clamps the eased factor, not `value`, so callers should keep `value` within 0 to 1: a
    // value of 2 gives 4 * (3 - 4) = -4, which clamps back to `start`.
    return Mathf::Lerp(start, end, value * value * (3.f - 2.f * value));
}

float TamrinTools::Sinerp(float start, float end, float value) {
    // Fast at first and slow at the end: a value of 0.5 is already about 0.71 of the way.
    return Mathf::Lerp(start, end, std::sin(value * Mathf::PI * 0.5f));
}

float TamrinTools::Coserp(float start, float end, float value) {
    // The mirror of Sinerp, slow at first: a value of 0.5 is only about 0.29 of the way.
    return Mathf::Lerp(start, end, 1.f - std::cos(value * Mathf::PI * 0.5f));
}

// The range test is written as a negation so that a NaN bound takes the step branch as well. Over
// 0 to 10, x = 2.5 gives t = 0.25 and a result of 0.15625.
float TamrinTools::SmoothStep(float x, float min, float max) {
    // An empty range would divide by zero: treat it as a step at min.
    if (!(max > min)) return x >= min ? 1.f : 0.f;
    const float t = (Mathf::Clamp(x, min, max) - min) / (max - min);
    return 3.f * t * t - 2.f * t * t * t;
}

float TamrinTools::Berp(float start, float end, float value) {
    // The clamp is needed by std::pow below, which gives NaN for a negative base with a fractional
    // exponent. The factor is 0 at v = 0 and 1 at v = 1, so both ends are met; in between it may
    // pass 1, which is why the last line does not clamp.
    const float v = Mathf::Clamp01(value);
    const float f =
        (v + std::sin(Mathf::PI * v * (0.2f + 2.5f * v * v * v)) * std::pow(1.f - v, 2.2f)) * (1.f + 1.2f * (1.f - v));
    return start + (end - start) * f;
}

float TamrinTools::Clerp(float start, float end, float value) {
    constexpr float kHalf = 180.f;
    const float d = end - start;
    // Going from 350 to 10 the difference is -340, so the way leads up through 360: halfway is 350
    // + 20 * 0.5 = 360. The result is not wrapped into 0 to 360, and only one turn is corrected,
    // so the inputs should lie within a turn of each other.
    if (d < -kHalf) return start + (360.f - start + end) * value;
    if (d > kHalf) return start - (360.f - end + start) * value;
    return start + d * value;
}

float TamrinTools::Bounce(float x) {
    // The squared term makes the hops come faster as x goes from 0 to 1, while the factor 1 - x
    // shrinks them to nothing at 1.
    return std::fabs(std::sin(6.28f * (x + 1.f) * (x + 1.f)) * (1.f - x));
}

bool TamrinTools::Approx(float val, float about, float range) {
    // The comparison is strict, so a range of 0 matches nothing, not even equal values.
    return std::fabs(val - about) < range;
}

bool TamrinTools::Approx(Vector2 val, Vector2 about, float range) {
    // Comparing squares saves the square root, but it also drops the sign of `range`: -2 acts like
    // 2 here, while the float overload matches nothing for it.
    return (val - about).sqrMagnitude() < range * range;
}

bool TamrinTools::Approx(Vector3 val, Vector3 about, float range) {
    return (val - about).sqrMagnitude() < range * range;
}

Vector2 TamrinTools::Midpoint(Vector2 a, Vector2 b) {
    return (a + b) / 2.f;
}

Vector3 TamrinTools::Midpoint(Vector3 a, Vector3 b) {
    return (a + b) / 2.f;
}

Vector2 TamrinTools::CenterOfVectors(std::span<const Vector2> points) {
    // Dividing the empty sum by a size of 0 would give NaN.
    if (points.empty()) return Vector2::zero();
    Vector2 sum;
    for (Vector2 p : points)
        sum += p;
    return sum / static_cast<float>(points.size());
}

Vector3 TamrinTools::CenterOfVectors(std::span<const Vector3> points) {
    if (points.empty()) return Vector3::zero();
    Vector3 sum;
    for (const Vector3& p : points)
        sum += p;
    return sum / static_cast<float>(points.size());
}

Vector3 TamrinTools::NearestPoint(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    const Vector3 direction = (lineEnd - lineStart).normalized();
    const float dd = Vector3::Dot(direction, direction);
    if (dd == 0.f) return lineStart; // no line to project on
    // The projection is not limited to the two points: on the line from (0,0,0) to (10,0,0), the
    // point (15,3,0) gives (15,0,0).
    return lineStart + direction * (Vector3::Dot(point - lineStart, direction) / dd);
}

Vector3 TamrinTools::NearestPointStrict(Vector3 lineStart, Vector3 lineEnd, Vector3 point) {
    const Vector3 full = lineEnd - lineStart;
    const Vector3 direction = full.normalized();
    const float dd = Vector3::Dot(direction, direction);
    if (dd == 0.f) return lineStart;
    const float along = Vector3::Dot(point - lineStart, direction) / dd;
    // With a unit direction `along` is a distance, so its upper limit is the segment's length and
    // not 1. The point (15,3,0) against (0,0,0) to (10,0,0) is held at (10,0,0).
    return lineStart + direction * Mathf::Clamp(along, 0.f, full.magnitude());
}

Vector2 TamrinTools::Vector2FromAngle(float degrees) {
    const float radians = degrees * Mathf::Deg2Rad;
    return {std::cos(radians), std::sin(radians)};
}

float TamrinTools::GetYRotFromVec(Vector3 a, Vector3 b) {
    // Height plays no part. Seen from a, a b towards lower z gives 0, one towards higher x gives
    // 90, and equal points give 0.
    return std::atan2(b.x - a.x, a.z - b.z) * Mathf::Rad2Deg;
}

namespace {

// Shared by both clip players; `what` is the public function's name for the log. The returned
// source belongs to the new object, so with `destroy` set the caller must not hold on to it past
// the clip's length.
engine::AudioSource* TempAudio(const engine::AudioClip& clip, engine::Vector3 pos, float volume, float pitch, bool destroy,
                               const char* what) {
    if (clip.empty()) {
        engine::Log::Error(std::string("TamrinTools.") + what + ": no clip to play");
        return nullptr;
    }
    engine::GameObject& object = engine::GameObject::Create("TempAudio");
    object.transform().SetPosition(pos);
    auto* source = object.AddComponent<engine::AudioSource>();
    // The clip and its settings are in place before Play, so the sound starts with them.
    source->clip = clip;
    source->SetVolume(volume);
    source->pitch = pitch;
    source->spatialBlend = 1.f;
    source->Play();
    if (destroy) engine::Object::Destroy(&object, clip.length());
    return source;
}

} // namespace

engine::AudioSource* TamrinTools::PlayClipAt(const engine::AudioClip& clip, engine::Vector3 pos, float volume, bool isPerm) {
    // A permanent sound is not scheduled for removal here, so its object is left to the caller.
    return TempAudio(clip, pos, volume, 1.f, !isPerm, "PlayClipAt");
}

engine::AudioSource* TamrinTools::PlayClip2D(const engine::AudioClip& clip, float volume, float pitch) {
    return TempAudio(clip, engine::Vector3{}, volume, pitch, true, "PlayClip2D");
}
