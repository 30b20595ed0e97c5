#pragma once
// TamrinTools: the game's toolbox of static functions. The slug key by which item and character
// names are matched, text trimming and capitalising, random picks, easing and vector helpers, and
// the moon's age on a date. Most of the game needs only SlugKey, Capitalise, GetURIPath, MoonPhase
// and RandomObject; the rest are general helpers of the same kind.
//
// Texts are UTF-8; "characters" in lengths and counts are UTF-16 code units (platform/Text.h).
// Casing is the invariant ASCII one.

#include "platform/Audio.h"
#include "platform/DateTime.h"
#include "platform/Log.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Ref.h"
#include "platform/Reflect.h"
#include "platform/Resources.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Texture;
}

class TamrinTools {
  public:
    TamrinTools() = delete;

    // tables
    /// "A" to "Z": the letter table of the save transfer code and the pool of RandomLetter.
    static constexpr std::array<std::string_view, 26> letters = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                                                 "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    /// The five vowels in upper case, then in lower case.
    static constexpr std::array<std::string_view, 10> vowels = {"A", "E", "I", "O", "U", "a", "e", "i", "o", "u"};
    static constexpr std::array<std::string_view, 12> months = {
        "January", "February", "March", "April", "May", "June", "July", "August", "September", "October", "November", "December"};

    // keys and text the game relies on
    /// The canonical key of item names, character names and icon files: ASCII lower case with
    /// every space, line break ("\n" and "\r") and "." removed.
    static std::string SlugKey(std::string_view s);
    /// SlugKey that keeps the dots (GameManager::SlugKey forwards here).
    static std::string SlugKeyKeepDots(std::string_view s);
    /// The first character upper-cased and, with lowerRest, the rest lower-cased; empty text is
    /// returned unchanged.
    static std::string Capitalise(std::string_view text, bool lowerRest);
    /// `path` as a file URI: unchanged when it already begins with "file://".
    static std::string GetURIPath(std::string_view path);
    /// The moon's age in days on that date, 1 to 30 for dates after 1970: days since the new moon
    /// of 1970-01-07 20:35, modulo one synodic month. Bad parts log an error and give 0.
    static int MoonPhase(int year, int month, int day);

    /// An element at an index drawn by the engine's generator. Empty logs an error and gives T{}.
    /// engine::List<T> derives from std::vector<T>, so it comes here too.
    template <class T> static T RandomObject(const std::vector<T>& assets);
    template <class T> static T RandomObject(std::span<const T> assets);
    /// A new instance of a random template at the origin; null (error logged) for none.
    static engine::Ref<engine::GameObject> InstantiateRandom(std::span<const engine::Template> templates);

    // one-shot sounds
    /// A new object "TempAudio" at `pos` playing `clip` at `volume`, fully positional; destroyed
    /// after the clip's length unless `isPerm`. Null (logged) for no clip.
    static engine::AudioSource* PlayClipAt(const engine::AudioClip& clip, engine::Vector3 pos, float volume, bool isPerm);
    /// A new "TempAudio" object at the origin playing `clip` at `volume` and `pitch`; always
    /// destroyed after the clip's length. Null (logged) for no clip.
    static engine::AudioSource* PlayClip2D(const engine::AudioClip& clip, float volume, float pitch);

    // text
    /// Without its punctuation characters (the runtime's char.IsPunctuation).
    static std::string StripPunctuation(std::string_view value);
    /// Without its white-space characters (the runtime's char.IsWhiteSpace).
    static std::string StripWhitespace(std::string_view value);
    static std::string StripCharacter(std::string_view value, char32_t c);
    /// Without each character of `chars`.
    static std::string StripCharacters(std::string_view value, std::string_view chars);
    /// Without its last n characters (empty when n reaches the length; unchanged for n <= 0). A
    /// character outside the BMP that the cut would halve is dropped whole.
    static std::string StripBack(std::string_view value, int n);
    /// "name_7" gives "name_8": when the last "_" piece is an integer N, the first piece + "_" +
    /// (N + 1); otherwise `value` unchanged. `number` plays no part (kept for callers' sake).
    static std::string AddNumberToString(std::string_view value, int number);
    static std::string_view RandomLetter();
    /// `text` is one of `letters`, or one of them in lower case.
    static bool ValidateText(std::string_view text);

    // files
    /// Encodes the texture as PNG and writes it atomically to the persistent data folder joined
    /// with `fileName`, replacing any file of that name; returns the full path. A failed write
    /// (or a destroyed texture) logs an error naming the path and returns "".
    static std::string SaveTexture(const engine::Texture& tex, const std::string& fileName);
    /// The whole text of `name`, else of `name` + ".txt"; none (logged) when neither exists or
    /// the read fails. A UTF-8 byte-order mark is dropped.
    static std::optional<std::string> ReadTextFile(const std::string& name);
    /// Replaces `path` with `text` and a line end, atomically. False (error logged) on failure.
    static bool WriteTextFile(const std::string& path, std::string_view text);
    /// `basePath` + `extension` when num is 0 and nothing is there; otherwise the first of
    /// `basePath` + num, num + 1, ... + `extension` that names no file or folder.
    static std::string FindNonConflictingDir(const std::string& basePath, const std::string& extension, int num = 0);

    // time
    /// t2 - t1, both parsed as date-times (ISO 8601, the invariant "MM/dd/yyyy HH:mm:ss" or
    /// "MM/dd/yyyy", or an HTTP date). None, with a warning, when either does not parse.
    static std::optional<engine::TimeSpan> CalculateHoursDifference(std::string_view t1, std::string_view t2);

    // random (all from the engine's global generator)
    static bool RandomBoolean();
    /// Each component in [-r, r].
    static engine::Vector2 RandomVector2(float r);
    static engine::Vector3 RandomVector3(float r);
    static engine::Vector3 RandomVector3(float rx, float ry, float rz);
    /// Red in [0, 1]; green the smaller of 1 and a draw in [0, 2 - red]; blue 2 - red - green (which
    /// may exceed 1); the given alpha.
    static engine::Color RandomColor(float alpha);

    // easing
    /// a + (b - a) t, t not clamped.
    static float Lerp(float a, float b, float t);
    static engine::Vector2 Lerp(engine::Vector2 a, engine::Vector2 b, float t);
    static engine::Vector3 Lerp(engine::Vector3 a, engine::Vector3 b, float t);
    static float FreeLerp(float a, float b, float t) { return Lerp(a, b, t); }
    static engine::Vector2 FreeLerp(engine::Vector2 a, engine::Vector2 b, float t) { return Lerp(a, b, t); }
    static engine::Vector3 FreeLerp(engine::Vector3 a, engine::Vector3 b, float t) { return Lerp(a, b, t); }
    /// The clamped interpolation, snapped to b once it is closer to b than |b - a| / s.
    static float LerpSnap(float a, float b, float t, float s);
    static engine::Vector2 LerpSnap2(engine::Vector2 a, engine::Vector2 b, float t, float s);
    static engine::Vector3 LerpSnap3(engine::Vector3 a, engine::Vector3 b, float t, float s);
    /// Clamped interpolations with eased factors: v^2 (3 - 2v), sin(v pi/2), 1 - cos(v pi/2).
    static float Hermite(float start, float end, float value);
    static float Sinerp(float start, float end, float value);
    static float Coserp(float start, float end, float value);
    /// 3t^2 - 2t^3 of t = (x clamped to [min, max] - min) / (max - min).
    static float SmoothStep(float x, float min, float max);
    /// Overshoots past `end` and settles back ("boing").
    static float Berp(float start, float end, float value);
    /// Angles in degrees along the shorter arc.
    static float Clerp(float start, float end, float value);
    static float Bounce(float x);

    // vectors
    static bool Approx(float val, float about, float range);
    /// Squared distance below range^2.
    static bool Approx(engine::Vector2 val, engine::Vector2 about, float range);
    static bool Approx(engine::Vector3 val, engine::Vector3 about, float range);
    static engine::Vector2 Midpoint(engine::Vector2 a, engine::Vector2 b);
    static engine::Vector3 Midpoint(engine::Vector3 a, engine::Vector3 b);
    /// The mean; zero for no points.
    static engine::Vector2 CenterOfVectors(std::span<const engine::Vector2> points);
    static engine::Vector3 CenterOfVectors(std::span<const engine::Vector3> points);
    /// The projection of `point` on the line through the two points (lineStart when they coincide).
    static engine::Vector3 NearestPoint(engine::Vector3 lineStart, engine::Vector3 lineEnd, engine::Vector3 point);
    /// The projection clamped to the segment.
    static engine::Vector3 NearestPointStrict(engine::Vector3 lineStart, engine::Vector3 lineEnd, engine::Vector3 point);
    /// (cos, sin) of `degrees`.
    static engine::Vector2 Vector2FromAngle(float degrees);
    static engine::Vector3 Vec3RepZ(engine::Vector3 v, float z) { return {v.x, v.y, z}; }
    /// atan2(b.x - a.x, a.z - b.z) in degrees.
    static float GetYRotFromVec(engine::Vector3 a, engine::Vector3 b);
};

template <class T> T TamrinTools::RandomObject(std::span<const T> assets) {
    if (assets.empty()) {
        engine::Log::Error("TamrinTools::RandomObject: no assets to pick from");
        return T{};
    }
    return assets[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(assets.size())))];
}

template <class T> T TamrinTools::RandomObject(const std::vector<T>& assets) {
    return RandomObject(std::span<const T>(assets));
}
