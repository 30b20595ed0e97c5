// The music manager on two looping sources: where a new track starts (over-extend, both kinds of
// dead zone, a zone limited to a clip, a start past the new clip's end), the fade's volume curve,
// the loop crossfade, the tempo step's overridden delay, and track choice by location and flags.

#include "core/GameManagerSave.h"
#include "core/SaveManager.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "support/GameFixture.h"
#include "world/AudioManager.h"

#include <gtest/gtest.h>

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using Zone = AudioManager::CrossfadeDeadZone;

class MusicTest : public gametest::GameFixture {
  protected:
    void SetUp() override {
        GameObject& root = GameObject::Create("Services");
        audio_ = root.AddComponent<AudioManager>();
        for (const char* name : {"MusicSource", "CrossMusicSource"}) {
            auto* source = GameObject::Create(name, &root).AddComponent<AudioSource>();
            source->loop = true;
            (name[0] == 'M' ? audio_->musicSource : audio_->crossMusicSource) = source;
        }
        SaveManager::save.volumn = 0.5f;
    }

    /// Plays `clip` as the current track at sample `at`, its fade over.
    void Playing(const AudioClip& clip, int at) {
        AudioManager::BGM first;
        first.clip = clip;
        audio_->SetMusic(first);
        audio_->CurrentAudio()->SetTimeSamples(at);
        audio_->crossTime = 1.f;
    }
    /// One frame of dt, then the music step, as the game manager runs it.
    void Frame(float dt) {
        engine::Engine::Tick(dt);
        audio_->AudioUpdate();
    }

    AudioManager* audio_ = nullptr;
    AudioClip village_ = AudioClip::Make("Village", 200000);
    AudioClip variation_ = AudioClip::Make("VillageLake", 80000);
};

TEST_F(MusicTest, StartPositions) {
    struct Case {
        const char* name;
        int previousAt;
        int overExtend;
        std::vector<Zone> zones;
        bool loops;
        int start;       ///< the new source's position right after the switch
        float crossTime; ///< the fade's progress right after it
    };
    const Case cases[] = {
        {"no zones, inside the clip", 60000, 0, {}, true, 60000, 0.f},
        {"past the end: wrapped plus the over-extend", 100000, 500, {}, true, 20500, 0.f},
        {"held zone: old track full until the zone ends", 66150, 0, {{44100, 88200, {}, false}}, true, 66150, -0.5f},
        {"skip zone: new track past the zone", 66150, 0, {{44100, 88200, {}, true}}, true, 110250 % 80000, 0.f},
        {"zone for another clip ends the search",
         66150,
         0,
         {{44100, 88200, {"City"}, true}, {44100, 88200, {}, true}},
         true,
         66150,
         0.f},
        {"zone for this clip applies", 66150, 0, {{44100, 88200, {"Village"}, true}}, true, 30250, 0.f},
        {"first matching zone decides",
         66150,
         0,
         {{0, 10, {}, true}, {60000, 70000, {}, false}, {44100, 88200, {}, true}},
         true,
         66150,
         -3850.f / 44100.f},
        {"skip past the end of a clip that does not loop: at its end", 66150, 0, {{44100, 88200, {}, true}}, false, 80000, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        audio_->musicSource->Stop();
        audio_->crossMusicSource->Stop();
        audio_->musicSource->clip = {};
        audio_->crossMusicSource->clip = {};
        audio_->musicSource->loop = audio_->crossMusicSource->loop = c.loops;
        Playing(village_, c.previousAt);
        AudioSource* previous = audio_->CurrentAudio();

        AudioManager::BGM lake;
        lake.clip = variation_;
        lake.overExtendSampleOffset = c.overExtend;
        lake.deadZones = c.zones;
        audio_->SetMusic(lake);

        AudioSource* current = audio_->CurrentAudio();
        ASSERT_NE(current, previous);
        EXPECT_EQ(audio_->CrossAudio(), previous);
        EXPECT_EQ(current->clip, variation_);
        EXPECT_EQ(current->timeSamples(), c.start);
        EXPECT_TRUE(current->isPlaying());
        EXPECT_FLOAT_EQ(current->volume, 0.f);
        EXPECT_NEAR(audio_->crossTime, c.crossTime, 1e-6);
        EXPECT_EQ(audio_->lastSwitch().fromSample, c.previousAt);
        EXPECT_EQ(audio_->lastSwitch().from, "Village");
    }
    // A source that does not loop, left at its end, finishes at its next step.
    engine::Engine::Tick(0.01f);
    EXPECT_FALSE(audio_->CurrentAudio()->isPlaying());
}

TEST_F(MusicTest, FadeAtHalfVolume) {
    Playing(village_, 1000);
    AudioManager::BGM lake;
    lake.clip = variation_;
    audio_->SetMusic(lake);
    AudioSource* previous = audio_->CrossAudio();
    AudioSource* current = audio_->CurrentAudio();

    // (previous, current) = (clamp(0.5 - t, 0, 0.5), 0.5 - that) at fade progress t; frames of 1/8 s.
    const struct {
        float previous, current;
    } curve[] = {{0.375f, 0.125f}, {0.25f, 0.25f}, {0.125f, 0.375f}, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}, {0.f, 0.5f}};
    for (std::size_t i = 0; i < std::size(curve); ++i) {
        SCOPED_TRACE(i);
        Frame(0.125f);
        EXPECT_NEAR(previous->volume, curve[i].previous, 1e-6);
        EXPECT_NEAR(current->volume, curve[i].current, 1e-6);
        EXPECT_TRUE(previous->isPlaying());
    }
    Frame(0.125f); // the fade reaches 1 at one second
    EXPECT_TRUE(previous->isPlaying());
    Frame(0.125f); // the step after the fade stops the old track
    EXPECT_FALSE(previous->isPlaying());
    EXPECT_FLOAT_EQ(current->volume, 0.5f);

    // A change of the music volume shows at the next frame.
    SaveManager::save.volumn = 0.25f;
    Frame(0.1f);
    EXPECT_FLOAT_EQ(current->volume, 0.25f);
}

TEST_F(MusicTest, HeldZoneKeepsTheOldTrackFullThenFades) {
    Playing(village_, 66150);
    AudioManager::BGM lake;
    lake.clip = variation_;
    lake.deadZones = {{44100, 88200, {}, false}};
    audio_->SetMusic(lake);
    AudioSource* previous = audio_->CrossAudio();
    for (int i = 0; i < 4; ++i) { // 0.5 s of the zone
        Frame(0.125f);
        EXPECT_FLOAT_EQ(previous->volume, 0.5f) << "frame " << i;
        EXPECT_FLOAT_EQ(audio_->CurrentAudio()->volume, 0.f) << "frame " << i;
    }
    Frame(0.25f);
    EXPECT_NEAR(previous->volume, 0.25f, 1e-5);
    for (int i = 0; i < 3; ++i)
        Frame(0.25f);
    EXPECT_TRUE(previous->isPlaying()); // fade just ended
    Frame(0.25f);
    EXPECT_FALSE(previous->isPlaying());
}

TEST_F(MusicTest, TheSameClipChangesNothing) {
    Playing(village_, 5000);
    AudioManager::BGM lake;
    lake.clip = variation_;
    audio_->SetMusic(lake);
    Frame(0.3f);
    const bool crossed = audio_->crossed;
    const float crossTime = audio_->crossTime;
    const int at = audio_->CurrentAudio()->timeSamples();
    const int switches = audio_->switches();

    audio_->SetMusic(lake);
    EXPECT_EQ(audio_->crossed, crossed);
    EXPECT_FLOAT_EQ(audio_->crossTime, crossTime);
    EXPECT_EQ(audio_->CurrentAudio()->timeSamples(), at);
    EXPECT_EQ(audio_->switches(), switches);
}

TEST_F(MusicTest, LoopCrossfadesIntoAFreshCopy) {
    AudioManager::BGM loop;
    loop.clip = AudioClip::Make("GardenLoop", 88200);
    loop.loopCrossfade = true;
    loop.loopCrossfadeTime = 44100;
    audio_->SetMusic(loop);
    AudioSource* first = audio_->CurrentAudio();
    const bool crossed = audio_->crossed;
    float elapsed = 0.f;
    while (audio_->crossed == crossed && elapsed < 3.f) {
        Frame(0.125f);
        elapsed += 0.125f;
    }
    ASSERT_NE(audio_->crossed, crossed) << "no loop crossfade within 3 s";
    EXPECT_FLOAT_EQ(elapsed, 1.125f); // sample 44100 passed at 1 s, while the first fade still ran
    AudioSource* fresh = audio_->CurrentAudio();
    EXPECT_NE(fresh, first);
    EXPECT_EQ(fresh->clip, loop.clip);
    EXPECT_EQ(fresh->timeSamples(), 0);
    EXPECT_TRUE(fresh->isPlaying());
    EXPECT_FLOAT_EQ(fresh->volume, 0.f);
    EXPECT_FLOAT_EQ(audio_->crossTime, 0.f);
    EXPECT_TRUE(first->isPlaying()); // fading out
}

TEST_F(MusicTest, TempoDelayIsRecordedAndOverriddenByTheImmediatePlay) {
    Playing(village_, 30000);
    AudioManager::BGM city;
    city.clip = AudioClip::Make("City", 441000);
    city.transitionTempo = 120; // aligned to multiples of 120 / 60 = 2 s
    city.mainThemeOffset = 0.25f;
    // The source about to become current had played 0.7 s of an earlier track.
    audio_->CrossAudio()->clip = AudioClip::Make("Earlier", 441000);
    audio_->CrossAudio()->SetTime(0.7f);
    audio_->SetMusic(city);
    AudioSource* current = audio_->CurrentAudio();
    EXPECT_NEAR(current->lastPlayDelay(), 0.7f + 0.25f, 1e-4);
    EXPECT_FALSE(current->waitingToPlay());
    EXPECT_TRUE(current->isPlaying());
    EXPECT_EQ(current->timeSamples(), 30000);
    EXPECT_NEAR(audio_->lastSwitch().requestedDelay, 0.95f, 1e-4);
}

TEST_F(MusicTest, LocationChoosesTheFirstViableTrack) {
    using Sub = GameManager::SubLocation;
    const AudioClip festival = AudioClip::Make("Festival", 100000), quiet = AudioClip::Make("Quiet", 100000),
                    night = AudioClip::Make("NightOnly", 100000);
    audio_->music.resize(4);
    audio_->music[0].location = Sub::MushroomVillage_EventSquare;
    audio_->music[0].clip = festival;
    audio_->music[0].requiredSleepTime = {"Festival", "Lanterns"};
    audio_->music[1].location = Sub::MushroomVillage_EventSquare;
    audio_->music[1].clip = night;
    audio_->music[1].restrictedSleepTime = {"Daylight"};
    audio_->music[2].location = Sub::MushroomVillage_EventSquare;
    audio_->music[2].clip = quiet;
    audio_->music[3].location = Sub::MushroomVillage_Lake;
    audio_->music[3].clip = village_;

    SaveManager::SaveSleep("Daylight");
    SaveManager::SaveSleep("Festival");
    audio_->SetMusic(Sub::MushroomVillage_EventSquare);
    EXPECT_EQ(audio_->CurrentAudio()->clip, quiet) << "one required flag missing, one restricting flag set";
    SaveManager::SaveSleep("Lanterns");
    audio_->SetMusic(Sub::MushroomVillage_EventSquare);
    EXPECT_EQ(audio_->CurrentAudio()->clip, festival);
    const int switches = audio_->switches();
    audio_->SetMusic(Sub::Yukiyama_Lodge); // no track: the music goes on
    EXPECT_EQ(audio_->CurrentAudio()->clip, festival);
    EXPECT_EQ(audio_->switches(), switches);
}

} // namespace
