// Audio sources stepped by the engine frame: play, delayed play, stop, the loop's wrap, the end of a
// clip that does not loop, pitch and real time; one-shots gone after their clip; and clip files
// that are not clips reported as content errors on the field that names them.

#include "platform/Audio.h"

#include "platform/Content.h"
#include "platform/ContentError.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "support/GameFixture.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;

// The Own content setup goes with the last test, which writes clip files under resources/ through
// WriteContent.
class AudioTest : public gametest::GameFixture {
  protected:
    AudioTest() : GameFixture(gametest::GameSetup{.content = gametest::Content::Own}) {}

    // Adds a fresh object with one source to the running scene and leaves it silent: setting the
    // clip and the loop flag does not start playback, as the "not played" row below checks.
    // Callers must tick the engine before they expect the position to move.
    AudioSource* Source(const AudioClip& clip, bool loop = false) {
        auto* source = GameObject::Create("Speaker").AddComponent<AudioSource>();
        source->clip = clip;
        source->loop = loop;
        return source;
    }

    // Two seconds at 44100 samples per second.
    AudioClip clip_ = AudioClip::Make("Chime", 88200);
};

// Each row makes a source, runs its calls and frames, then compares the sample position exactly.
// The expected position is seconds times 44100 times pitch, so half a second at pitch 1 gives
// 22050.
TEST_F(AudioTest, SourcesAdvanceByRealFrameTime) {
    struct Case {
        const char* name;
        bool loop;
        std::function<void(AudioSource&)> before; ///< before the first frame
        std::vector<float> frames;                ///< frame times
        std::function<void(AudioSource&)> after;  ///< after the frames, before the checks
        // Position from the clip's start, in samples; a source that has stopped or finished is
        // back at 0.
        int sample;
        bool playing;
        // A source waiting out a delay counts as playing too, so the waiting row sets both flags.
        bool waiting = false;
    };
    // Sixty frames of 1/60 s add 735 samples apiece and must land on exactly 44100, so rounding
    // may not pile up. In the split delay, 0.2 s leaves 0.05 s to wait; the next frame of 0.3 s
    // spends that and plays the other 0.25 s, which is 11025 samples.
    const Case cases[] = {
        {"play", false, [](AudioSource& s) { s.Play(); }, {0.5f}, nullptr, 22050, true},
        {"not played: stays put", false, nullptr, {0.5f}, nullptr, 0, false},
        {"many short frames add up", false, [](AudioSource& s) { s.Play(); }, std::vector<float>(60, 1.f / 60.f), nullptr, 44100,
         true},
        {"delayed play: waiting", false, [](AudioSource& s) { s.PlayDelayed(0.25f); }, {0.2f}, nullptr, 0, true, true},
        {"delayed play: the rest of the frame plays",
         false,
         [](AudioSource& s) { s.PlayDelayed(0.25f); },
         {0.2f, 0.3f},
         nullptr,
         11025,
         true},
        {"play overrides a delay",
         false,
         [](AudioSource& s) {
             // Were the one-second delay still in force, the half-second frame would leave the
             // source at 0 instead of 22050.
             s.PlayDelayed(1.f);
             s.Play();
         },
         {0.5f},
         nullptr,
         22050,
         true},
        {"stop: back to the start", false, [](AudioSource& s) { s.Play(); }, {0.5f}, [](AudioSource& s) { s.Stop(); }, 0, false},
        {"stop cancels a delay",
         false,
         [](AudioSource& s) { s.PlayDelayed(0.25f); },
         {0.1f},
         [](AudioSource& s) { s.Stop(); },
         0,
         false},
        {"loop wraps at the end",
         true,
         [](AudioSource& s) {
             // Play continues from the position set before it. From 80000 there are 8200 samples
             // left, so the frame's 22050 run past the end and the loop carries on at 102050 -
             // 88200 = 13850.
             s.SetTimeSamples(80000);
             s.Play();
         },
         {0.5f},
         nullptr,
         (80000 + 22050) % 88200,
         true},
        {"no loop: the end stops it",
         false,
         [](AudioSource& s) {
             // The same start without a loop: the 8200 remaining samples run out within the frame,
             // and the source stops and rewinds to 0 rather than resting at the end.
             s.SetTimeSamples(80000);
             s.Play();
         },
         {0.5f},
         nullptr,
         0,
         false},
        {"seek past the end wraps on a loop", true, [](AudioSource& s) { s.SetTimeSamples(100000); }, {}, nullptr, 11800, false},
        {"seek past the end holds at the end without one",
         false,
         [](AudioSource& s) { s.SetTimeSamples(100000); },
         {},
         nullptr,
         88200,
         false},
        {"a play from the end finishes at the next frame",
         false,
         [](AudioSource& s) {
             // The seek is held at 88200, the clip's length. Play accepts that position, and the
             // next frame, however short, ends the clip and rewinds it.
             s.SetTimeSamples(100000);
             s.Play();
         },
         {0.01f},
         nullptr,
         0,
         false},
        {"pitch 2 plays twice as fast",
         false,
         [](AudioSource& s) {
             // Pitch multiplies the samples taken per second: 0.5 s at 88200 per second is 44100.
             s.pitch = 2.f;
             s.Play();
         },
         {0.5f},
         nullptr,
         44100,
         true},
        {"pitch 0.5 plays half as fast",
         false,
         [](AudioSource& s) {
             // Half the rate gives 0.5 s at 22050 per second, so 11025.
             s.pitch = 0.5f;
             s.Play();
         },
         {0.5f},
         nullptr,
         11025,
         true},
        {"time scale 0 does not stop the music",
         false,
         [](AudioSource& s) {
             // Scaled time stands still here, so reaching 22050 proves that the source counts the
             // unscaled frame time.
             engine::Time::SetTimeScale(0.f);
             s.Play();
         },
         {0.5f},
         nullptr,
         22050,
         true},
        {"a disabled source stops",
         false,
         [](AudioSource& s) { s.Play(); },
         {0.5f},
         [](AudioSource& s) { s.SetEnabled(false); },
         0,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before the source is made, because the row ticks and checks that source
        // afterwards.
        Restore();
        AudioSource* source = Source(clip_, c.loop);
        // Ticking before the row's own calls keeps the start-up frame out of the measured time;
        // its length of zero moves no samples.
        engine::Engine::Tick(0.f); // the object's start-up frame
        // Rows may leave this callback null, and calling an empty std::function would throw.
        if (c.before) c.before(*source);
        // The seek rows have no frames, so they check what SetTimeSamples does by itself.
        for (float dt : c.frames)
            engine::Engine::Tick(dt);
        // No tick follows, so Stop and SetEnabled(false) must take effect at once, not at the next
        // frame.
        if (c.after) c.after(*source);
        EXPECT_EQ(source->timeSamples(), c.sample);
        EXPECT_EQ(source->isPlaying(), c.playing);
        EXPECT_EQ(source->waitingToPlay(), c.waiting);
    }
}

// Play cancels the wait but leaves the last requested delay readable, and it keeps a position set
// in between.
TEST_F(AudioTest, APlayOverridingADelayKeepsTheRequest) {
    AudioSource* source = Source(clip_);
    source->PlayDelayed(0.75f);
    source->SetTimeSamples(4410);
    source->Play();
    EXPECT_FALSE(source->waitingToPlay());
    EXPECT_FLOAT_EQ(source->lastPlayDelay(), 0.75f);
    engine::Engine::Tick(0.1f);
    // 0.1 s adds 4410 samples to the 4410 the source was moved to. A delay still running would
    // have left it at the start position.
    EXPECT_EQ(source->timeSamples(), 4410 + 4410);
}

TEST_F(AudioTest, AOneShotIsGoneAfterItsClip) {
    const AudioClip pop = AudioClip::Make("Pop", 22050); // half a second
    // An empty clip yields no source, so callers of PlayClipAtPoint must be ready for null.
    EXPECT_EQ(AudioSource::PlayClipAtPoint(AudioClip(), {1.f, 2.f, 0.f}), nullptr);
    AudioSource* shot = AudioSource::PlayClipAtPoint(pop, {1.f, 2.f, 0.f}, 0.4f);
    ASSERT_NE(shot, nullptr);
    // A Ref turns false once its object is destroyed, which lets the test watch for the end
    // without touching the raw pointer.
    engine::Ref<GameObject> object(&shot->gameObject());
    EXPECT_EQ(object->name(), "One shot audio");
    EXPECT_FLOAT_EQ(object->transform().position().x, 1.f);
    EXPECT_FLOAT_EQ(shot->volume, 0.4f);
    EXPECT_TRUE(shot->isPlaying());

    for (int i = 0; i < 4; ++i)
        engine::Engine::Tick(0.1f);
    // The object must still exist before shot is read again: 0.4 s of the 0.5 s clip has played,
    // 17640 of 22050 samples.
    ASSERT_TRUE(object);
    EXPECT_EQ(shot->timeSamples(), 17640);
    // The fifth frame reaches the clip's end and the sixth leaves time for the removal. From here
    // shot may dangle, so the checks go through the Ref and a lookup by name.
    engine::Engine::Tick(0.1f);
    engine::Engine::Tick(0.1f);
    EXPECT_FALSE(object);
    EXPECT_EQ(GameObject::Find("One shot audio"), nullptr);
}

TEST_F(AudioTest, AClipFileThatIsNotAClipIsAContentErrorOnTheField) {
    struct Case {
        const char* name;
        const char* file; ///< the clip file's text; nullptr: no file
        const char* expected;
    };
    const Case cases[] = {
        {"not JSON", "{broken", "expected {\"audioClip\": {\"samples\": N"},
        {"no audioClip object", "{\"clip\": {}}", "expected {\"audioClip\": {\"samples\": N"},
        {"samples missing", "{\"audioClip\": {\"frequency\": 44100}}", "/audioClip/samples is missing"},
        {"samples a string", "{\"audioClip\": {\"samples\": \"many\"}}", "/audioClip/samples expected a whole number"},
        {"samples negative", "{\"audioClip\": {\"samples\": -5}}", "/audioClip/samples expected a whole number from 0"},
        {"frequency 0", "{\"audioClip\": {\"samples\": 10, \"frequency\": 0}}",
         "/audioClip/frequency expected a whole number from 1"},
        {"channels fractional", "{\"audioClip\": {\"samples\": 10, \"channels\": 1.5}}",
         "/audioClip/channels expected a whole number"},
        {"no file", nullptr, "no audio clip 'Audio/Case"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A separate name per row keeps one row's file from answering for another; the row without
        // a file must not find an earlier one.
        const std::string resource = "Audio/Case" + std::to_string(n++);
        if (c.file) WriteContent("resources/" + resource + ".json", c.file);
        const engine::ContentJson doc = engine::ContentJson::parse(
            R"({"objects": [{"name": "Speaker", "components": [{"type": "AudioSource", "fields": {"clip": ")" + resource +
            R"("}}]}]})");
        std::vector<engine::ContentError> errors;
        EXPECT_FALSE(engine::ContentLoader::BuildScene(doc, "speaker.json", errors, nullptr));
        // Exactly one error, asserted first because the lines below index into the list.
        ASSERT_EQ(errors.size(), 1u);
        // The error is placed in the scene that asks for the clip, while the clip file itself is
        // named in the message.
        EXPECT_EQ(errors[0].file, "speaker.json");
        EXPECT_EQ(errors[0].jsonPath, "/objects/0/components/0/fields/clip");
        EXPECT_NE(errors[0].expected.find(c.expected), std::string::npos) << errors[0].expected;
        if (c.file) {
            EXPECT_NE(errors[0].expected.find("Case"), std::string::npos) << errors[0].expected;
        }
        // A bad clip fails the whole build, so the object that holds the field must not be left
        // behind.
        EXPECT_EQ(GameObject::Find("Speaker"), nullptr);
    }

    // A good file beside them loads with its name, length and rate.
    WriteContent("resources/Audio/Good.json", R"({"audioClip": {"samples": 22050, "frequency": 22050, "channels": 1}})");
    const std::optional<AudioClip> good = AudioClip::Load("Audio/Good");
    ASSERT_TRUE(good);
    // The name is the last part of the resource path, without the folder.
    EXPECT_EQ(good->name(), "Good");
    EXPECT_EQ(good->samples(), 22050);
    EXPECT_EQ(good->frequency(), 22050);
    EXPECT_EQ(good->channels(), 1);
    // Length is samples divided by frequency: 22050 / 22050 is one second.
    EXPECT_FLOAT_EQ(good->length(), 1.f);
}

} // namespace
