/*
 * Keeps the playing state of sounds as numbers, without producing any output. Clip files are
 * parsed once and cached by file path, and the copies handed out share that data. An enabled
 * source enters a list of live sources, which StepAudio walks once per call to move each active
 * source forward. Play, PlayDelayed and Stop only set flags and the position; Step alone turns
 * elapsed time into samples and decides when a delay ends, a loop wraps or a clip finishes. The
 * cache and the list share one state object, which the registered reset replaces.
 */
#include "platform/Audio.h"

#include "platform/ComponentRegistry.h"
#include "platform/ContentReader.h"
#include "platform/FileRead.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Statics.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <vector>

namespace engine {

NIBU_COMPONENT(AudioSource);

namespace {

constexpr std::uint64_t kMaxClipFileBytes = 64 * 1024; // a clip file is a few numbers

struct AudioState {
    std::map<std::string, AudioClip> clips; // by file path
    std::vector<Ref<AudioSource>> live;
};

AudioState& State() {
    static AudioState state;
    return state;
}

// Running the callback empties both the clip cache and the live list. Clips held elsewhere keep
// their shared data, but loading the same file afterwards makes new data, so the old and new clips
// compare unequal.
[[maybe_unused]] const int kResetRegistered = Statics::Register([] { State() = AudioState(); }, "Audio");

// Accepts relative paths without "." or ".." parts: "Audio/Music/Home" passes, while
// "Audio/../Home", "/Home" and an empty path do not.
bool SafeResourcePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const auto& part : std::filesystem::path{std::string(path)}) {
        if (part == ".." || part == "." || part.has_root_name()) return false;
    }
    return true;
}

// Drops entries whose source is gone, then adds this one unless it is already listed. Without the
// second check a source enabled twice would be stepped twice per frame.
void Track(AudioSource* source) {
    std::vector<Ref<AudioSource>>& live = State().live;
    std::erase_if(live, [](const Ref<AudioSource>& ref) { return ref.Get() == nullptr; });
    for (const Ref<AudioSource>& ref : live)
        if (ref.Get() == source) return;
    live.emplace_back(source);
}

std::string LastPart(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// name() and path() return references, so the case without a clip needs a string that outlives the
// call.
const std::string kEmpty;

/// Reads one whole number of a clip file's "audioClip" object; a missing key takes `fallback`
/// unless that is below `minimum`.
bool ReadClipInt(const ContentJson& clip, const char* key, int fallback, int minimum, int& out, const std::string& file,
                 std::string& error) {
    const auto it = clip.find(key);
    if (it == clip.end()) {
        // A fallback below the minimum marks the key as required: "samples" passes -1 with a
        // minimum of 0, while "frequency" and "channels" pass values that are allowed.
        if (fallback >= minimum) {
            out = fallback;
            return true;
        }
        error =
            file + ": /audioClip/" + key + " is missing (expected a whole number of at least " + std::to_string(minimum) + ")";
        return false;
    }
    // The type test comes first, so the numeric reads run only on integers; 44100.0 counts as a
    // floating-point number and is refused. The upper bound makes the later cast to int fit.
    if (!it->is_number_integer() || it->get<long long>() < minimum || it->get<long long>() > 0x7fffffff) {
        error = file + ": /audioClip/" + key + " expected a whole number from " + std::to_string(minimum) +
                " to 2147483647, found " + it->dump();
        return false;
    }
    out = static_cast<int>(it->get<long long>());
    return true;
}

} // namespace

// ---- clips ----

const std::string& AudioClip::name() const {
    return data_ ? data_->name : kEmpty;
}
const std::string& AudioClip::path() const {
    return data_ ? data_->path : kEmpty;
}
int AudioClip::samples() const {
    return data_ ? data_->samples : 0;
}
int AudioClip::frequency() const {
    return data_ ? data_->frequency : kDefaultFrequency;
}
int AudioClip::channels() const {
    return data_ ? data_->channels : 0;
}
float AudioClip::length() const {
    // Both ways of building a clip keep the frequency at 1 or more, so this cannot divide by zero.
    // 66150 samples at 44100 give 1.5 seconds.
    return data_ ? static_cast<float>(static_cast<double>(data_->samples) / data_->frequency) : 0.f;
}

// Bad numbers are corrected rather than refused: -5 samples, frequency 0 and 0 channels become 0,
// 44100 and 1. Each call makes its own data, so two clips made from equal arguments are still
// unequal.
AudioClip AudioClip::Make(std::string name, int samples, int frequency, int channels) {
    auto data = std::make_shared<Data>();
    data->name = std::move(name);
    data->samples = std::max(0, samples);
    data->frequency = frequency > 0 ? frequency : kDefaultFrequency;
    data->channels = std::max(1, channels);
    return AudioClip(std::move(data));
}

std::optional<AudioClip> AudioClip::LoadFile(const std::string& file, std::string_view resourcePath, std::string& error) {
    AudioState& state = State();
    // Only successful loads are stored, so a file that failed is read again on the next request. A
    // hit keeps the name and path given by the first load.
    if (const auto known = state.clips.find(file); known != state.clips.end()) return known->second;
    std::string text, problem;
    if (ReadRegularFile(file, kMaxClipFileBytes, "an audio clip file", text, problem) != FileReadStatus::Ok) {
        error = "audio clip '" + std::string(resourcePath) + "' cannot be read (" + file + ": " + problem + ")";
        return std::nullopt;
    }
    // With exceptions turned off, malformed text comes back as a discarded value, which the check
    // below reports together with a wrong shape.
    const ContentJson json = ContentJson::parse(text, nullptr, false);
    const auto clip = json.is_object() ? json.find("audioClip") : json.end();
    if (json.is_discarded() || !json.is_object() || clip == json.end() || !clip->is_object()) {
        error = file + ": expected {\"audioClip\": {\"samples\": N, \"frequency\": 44100, \"channels\": 2}}";
        return std::nullopt;
    }
    auto data = std::make_shared<Data>();
    // The chain stops at the first bad key, so the error describes that key and nothing enters the
    // cache.
    if (!ReadClipInt(*clip, "samples", -1, 0, data->samples, file, error) ||
        !ReadClipInt(*clip, "frequency", kDefaultFrequency, 1, data->frequency, file, error) ||
        !ReadClipInt(*clip, "channels", 2, 1, data->channels, file, error))
        return std::nullopt;
    data->name = LastPart(resourcePath);
    data->path = std::string(resourcePath);
    AudioClip loaded(std::move(data));
    state.clips.emplace(file, loaded);
    return loaded;
}

std::optional<AudioClip> AudioClip::Load(std::string_view path, std::string* error) {
    std::string message;
    std::optional<std::filesystem::path> file;
    if (SafeResourcePath(path)) file = Resources::FindFile(path);
    std::optional<AudioClip> clip;
    if (!file) {
        message = "no audio clip '" + std::string(path) + "' (expected the resource path of a clip file)";
    } else {
        clip = LoadFile(file->string(), path, message);
    }
    if (!clip && error) *error = message;
    return clip;
}

void ContentField<AudioClip>::Read(const ContentJson& value, AudioClip& out, const std::string& path,
                                   ContentReadContext& context) {
    std::string text;
    // The string reader reports problems through the context, so a changed error count is how a
    // failed read is noticed. The field keeps its old value then, as it does on the other errors
    // here.
    const std::size_t before = context.ErrorCount();
    content_detail::ReadString(value, text, path, context);
    if (context.ErrorCount() != before) return;
    if (text.empty()) {
        out = AudioClip();
        return;
    }
    std::string error;
    std::optional<AudioClip> clip;
    // A resources folder set in the context takes precedence and is searched directly, with
    // ".json" added to the path; otherwise the general resource lookup is used.
    if (!SafeResourcePath(text)) {
        error = "expected the resource path of an audio clip, found '" + text + "'";
    } else if (!context.resourcesDir.empty()) {
        const std::filesystem::path file = context.resourcesDir / (text + ".json");
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            error = "audio clip '" + text + "' not found (no file " + file.string() + ")";
        else
            clip = AudioClip::LoadFile(file.string(), text, error);
    } else {
        clip = AudioClip::Load(text, &error);
    }
    if (!clip) {
        context.Error(path, error);
        return;
    }
    out = *clip;
}

// ---- sources ----

void AudioSource::SetVolume(float v) {
    // Clamping would let a NaN through, so non-finite values become silence first.
    volume = std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

void AudioSource::Play() {
    if (clip.empty()) {
        Log::Warning("AudioSource on '" + gameObject().Path() + "': Play without a clip");
        return;
    }
    waiting_ = false;
    delayLeft_ = 0.f;
    // The position can lie past the end when the clip was swapped for a shorter one. At 100000
    // with 44100 samples, a looping source resumes at 11800 and a plain one at 44100, where the
    // next step stops it.
    if (position_ >= clip.samples())
        position_ = loop && clip.samples() > 0 ? std::fmod(position_, clip.samples()) : clip.samples();
    playing_ = true;
}

void AudioSource::PlayDelayed(float seconds) {
    lastPlayDelay_ = std::isfinite(seconds) ? seconds : 0.f;
    // Written as a negated comparison over the value already stored, so zero, negative and
    // non-finite delays all play now, yet the request is remembered first.
    if (!(lastPlayDelay_ > 0.f)) {
        Play();
        return;
    }
    if (clip.empty()) {
        Log::Warning("AudioSource on '" + gameObject().Path() + "': PlayDelayed without a clip");
        return;
    }
    // The position stays as it is, so playback resumes from there once Step has used up the delay.
    playing_ = false;
    waiting_ = true;
    delayLeft_ = lastPlayDelay_;
}

void AudioSource::Stop() {
    playing_ = false;
    waiting_ = false;
    delayLeft_ = 0.f;
    position_ = 0.0;
}

void AudioSource::SetTimeSamples(int samples) {
    const int length = clip.samples();
    if (samples <= 0) {
        position_ = 0.0;
    } else if (samples < length) {
        position_ = samples;
    } else if (loop && length > 0) {
        position_ = samples % length;
    } else {
        position_ = length; // at the end: a play from here finishes at the next step
    }
}

float AudioSource::time() const {
    return static_cast<float>(position_ / clip.frequency());
}

void AudioSource::SetTime(float seconds) {
    if (!std::isfinite(seconds)) seconds = 0.f;
    // Whole samples are taken by rounding down. The bounds are applied while the value is still a
    // double, since converting one outside the range of int is undefined.
    const double samples = std::floor(static_cast<double>(seconds) * clip.frequency());
    SetTimeSamples(samples >= 0x7fffffff ? 0x7fffffff : static_cast<int>(std::max(0.0, samples)));
}

void AudioSource::Step(float seconds) {
    if (!(seconds > 0.f) || !std::isfinite(seconds)) return;
    if (waiting_) {
        delayLeft_ -= seconds;
        if (delayLeft_ > 0.f) return;
        // With 0.5 seconds of delay left and a step of 0.75, the remainder is -0.25, so 0.25
        // seconds are played in this same step.
        seconds = -delayLeft_; // what is left of the frame plays
        waiting_ = false;
        delayLeft_ = 0.f;
        playing_ = true;
    }
    if (!playing_) return;
    const int length = clip.samples();
    if (length <= 0) {
        Stop();
        return;
    }
    // A negative or non-finite pitch counts as 0: the source goes on playing but its position
    // stands still.
    const double rate = std::isfinite(pitch) ? std::max(0.f, pitch) : 0.f;
    position_ += static_cast<double>(seconds) * clip.frequency() * rate;
    if (position_ >= length) {
        if (loop) {
            // The overshoot is kept, so loops do not drift: 44800 in a clip of 44100 samples
            // continues at 700, and a step longer than several rounds still lands inside the clip.
            position_ = std::fmod(position_, static_cast<double>(length));
        } else {
            Stop();
        }
    }
}

// The clip must be set before Play, which does nothing without one. The returned source goes away
// with its object, so callers must not hold the pointer beyond the clip's length.
AudioSource* AudioSource::PlayClipAtPoint(const AudioClip& clip, Vector3 position, float volume) {
    if (clip.empty()) return nullptr;
    GameObject& object = GameObject::Create("One shot audio");
    object.transform().SetPosition(position);
    auto* source = object.AddComponent<AudioSource>();
    source->clip = clip;
    source->SetVolume(volume);
    source->spatialBlend = 1.f;
    source->Play();
    Object::Destroy(&object, clip.length());
    return source;
}

void AudioSource::OnEnable() {
    Track(this);
    // Since disabling resets the position, a source enabled again starts from the beginning unless
    // its position was set in between.
    if (playOnAwake && !clip.empty()) Play();
}

void AudioSource::OnDisable() {
    // The source stays in the live list; StepAudio passes over it while it is inactive.
    Stop();
}

namespace detail {

void StepAudio(float unscaledSeconds) {
    // A copy: nothing in a step calls game code today, but the list must not move under the walk.
    const std::vector<Ref<AudioSource>> live = State().live;
    for (const Ref<AudioSource>& ref : live) {
        // Entries of destroyed sources give null here and are skipped; they leave the list at the
        // next Track.
        AudioSource* source = ref.Get();
        if (source && source->isActiveAndEnabled()) source->Step(unscaledSeconds);
    }
}

} // namespace detail

} // namespace engine
