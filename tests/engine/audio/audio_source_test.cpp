/*
 * Runs audio sources in a real scene over a backend that makes no sound but records what it is
 * asked to play. A call on a source goes through the scene's AudioSystem to that backend, where
 * the tests read two things: the list of plays started and the voices sounding now. Time moves
 * only when a test runs frames, so the ends of sounds and pauses can be checked exactly. Further
 * tests cover how playing fits into the component life cycle: load, activation, disabling, copying
 * and destruction.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Chosen against the 0.25 s click: it still sounds after two frames and is over after three.
constexpr float kFrame = 0.1f;

// At 1000 samples per second in one channel, 0.25 seconds becomes 250 samples.
std::shared_ptr<const AudioClip> Tone(std::string name, double seconds) {
    const auto frames = static_cast<size_t>(seconds * 1000.0);
    return AudioClip::FromFloat(std::move(name), 1, 1000, std::vector<float>(frames, 0.25f));
}

// A scene with an audio system on a silent backend that the test reads.
class AudioSceneTest : public ::testing::Test {
protected:
    AudioSceneTest() {
        auto backend = std::make_unique<SilentAudioBackend>();
        // Taken before the backend is moved into the audio system, which owns it from then on; the
        // pointer is good for as long as that system keeps it.
        silent = backend.get();
        audio = &scene.AddService<AudioSystem>(scene, std::move(backend));
    }

    // Activity is set before the source is added, so an inactive object's source first becomes
    // active when the test says so. Clip and playOnAwake are set after the source is added, so
    // tests that rely on playing at awake call this before scene.Load.
    AudioSource& AddSource(const std::string& objectName, bool playOnAwake, bool active = true) {
        GameObject& object = scene.CreateObject(objectName);
        object.SetActive(active);
        auto& source = object.AddComponent<AudioSource>();
        source.SetClip(music);
        source.SetPlayOnAwake(playOnAwake);
        return source;
    }
    void Run(float seconds) {
        // The small margin absorbs rounding in the summed float: five steps of 0.1 may land just
        // under 0.5 and would otherwise cost a sixth frame.
        for (float t = 0.0f; t < seconds - 1e-4f; t += kFrame) scene.Frame(kFrame);
    }
    // Plays keeps a record for each start and does not shrink when a sound stops, while voices
    // holds just what is current. Count starts with the first and check silence with the second.
    const std::vector<SilentAudioBackend::PlayRecord>& plays() { return audio->silentBackend()->plays(); }
    const std::vector<SilentAudioBackend::Voice>& voices() { return audio->silentBackend()->voices(); }

    // Two seconds, longer than most waits below, so the music does not run out by accident; the
    // click is short enough to end within three frames.
    std::shared_ptr<const AudioClip> music = Tone("Music", 2.0);
    std::shared_ptr<const AudioClip> click = Tone("Click", 0.25);
    Scene scene;
    SilentAudioBackend* silent = nullptr;
    AudioSystem* audio = nullptr;
};

// One way to start a sound and the record it must leave. The action has to start exactly one play.
struct PlayCase {
    const char* name;
    std::function<void(AudioSource&, AudioSystem&, const std::shared_ptr<const AudioClip>& click)> act;
    std::string clip;
    bool loop;
    float volume;
    bool muted;
};
void PrintTo(const PlayCase& value, std::ostream* out) {
    *out << value.name;
}

// Uses WithParamInterface because AudioSceneTest already derives from ::testing::Test, and
// TestWithParam would bring in that base a second time.
class RecordedPlay : public AudioSceneTest, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(RecordedPlay, RecordsClipLoopVolumeAndMute) {
    AudioSource& source = AddSource("Speaker", /*playOnAwake=*/false);
    scene.Load();
    // A frame runs first so that the recorded time is compared with a clock that has left zero.
    scene.Frame(kFrame);
    GetParam().act(source, *audio, click);
    ASSERT_EQ(plays().size(), 1u);
    const auto& play = plays().front();
    EXPECT_EQ(play.clip, GetParam().clip);
    EXPECT_EQ(play.loop, GetParam().loop);
    EXPECT_FLOAT_EQ(play.volume, GetParam().volume);
    EXPECT_EQ(play.muted, GetParam().muted);
    EXPECT_DOUBLE_EQ(play.time, scene.time().unscaledTime());
    EXPECT_TRUE(source.isPlaying());
}

// Volume is recorded as the source's volume times the one-shot's scale, and mute of the whole
// system is recorded separately from it.
INSTANTIATE_TEST_SUITE_P(SilentBackend, RecordedPlay,
                         ::testing::Values(PlayCase{"Play",
                                                    [](AudioSource& s, AudioSystem&, auto&) { s.Play(); },
                                                    "Music", false, 1.0f, false},
                                           PlayCase{"PlayAtSourceVolume",
                                                    [](AudioSource& s, AudioSystem&, auto&) {
                                                        s.SetVolume(0.7f);
                                                        s.Play();
                                                    },
                                                    "Music", false, 0.7f, false},
                                           PlayCase{"PlayLooping",
                                                    [](AudioSource& s, AudioSystem&, auto&) {
                                                        s.SetLoop(true);
                                                        s.Play();
                                                    },
                                                    "Music", true, 1.0f, false},
                                           PlayCase{"PlayOneShotScalesTheSourceVolume",
                                                    [](AudioSource& s, AudioSystem&, auto& click) {
                                                        // Distinct from both factors: 0.5 * 0.5 = 0.25.
                                                        s.SetVolume(0.5f);
                                                        s.PlayOneShot(click, 0.5f);
                                                    },
                                                    "Click", false, 0.25f, false},
                                           PlayCase{"PlayOneShotIgnoresLoop",
                                                    [](AudioSource& s, AudioSystem&, auto& click) {
                                                        s.SetLoop(true);
                                                        s.PlayOneShot(click);
                                                    },
                                                    "Click", false, 1.0f, false},
                                           PlayCase{"MutedSourcePlaysSilently",
                                                    [](AudioSource& s, AudioSystem&, auto&) {
                                                        // Muting a source shows as volume 0 with the muted
                                                        // flag still false; the sound starts all the same.
                                                        s.SetMute(true);
                                                        s.Play();
                                                    },
                                                    "Music", false, 0.0f, false},
                                           PlayCase{"VolumeZeroStillPlays",
                                                    [](AudioSource& s, AudioSystem&, auto& click) {
                                                        s.SetVolume(0.0f);
                                                        s.PlayOneShot(click);
                                                    },
                                                    "Click", false, 0.0f, false},
                                           PlayCase{"VolumeAboveOneIsClamped",
                                                    [](AudioSource& s, AudioSystem&, auto& click) {
                                                        // The product is clamped, not the scale: 0.8 * 3 =
                                                        // 2.4 becomes 1. Clamping the scale first would give
                                                        // 0.8.
                                                        s.SetVolume(0.8f);
                                                        s.PlayOneShot(click, 3.0f);
                                                    },
                                                    "Click", false, 1.0f, false},
                                           PlayCase{"GlobalMuteIsRecorded",
                                                    [](AudioSource& s, AudioSystem& audio, auto&) {
                                                        // The system's mute leaves the recorded volume at 1
                                                        // and sets the flag instead.
                                                        audio.SetMuted(true);
                                                        s.Play();
                                                    },
                                                    "Music", false, 1.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSceneTest, PlayOnAwakePlaysAtTheFirstActivationOnly) {
    AudioSource& awake = AddSource("Music", /*playOnAwake=*/true, /*active=*/false);
    AddSource("Quiet", /*playOnAwake=*/false);
    scene.Load();
    Run(0.5f);
    EXPECT_TRUE(plays().empty());

    // The sound starts inside SetActive, with no frame in between, so the count is checked
    // straight away.
    awake.gameObject().SetActive(true);
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_DOUBLE_EQ(plays()[0].time, scene.time().unscaledTime());
    EXPECT_TRUE(awake.isPlaying());

    awake.gameObject().SetActive(false);
    EXPECT_FALSE(awake.isPlaying());
    // The second activation must not play again: the count stays at one and the sound stopped by
    // deactivating is not resumed.
    awake.gameObject().SetActive(true);
    EXPECT_EQ(plays().size(), 1u);
    EXPECT_FALSE(awake.isPlaying());
}

TEST_F(AudioSceneTest, PlayOnAwakeOnAnActiveObjectPlaysAtLoad) {
    AddSource("Music", /*playOnAwake=*/true);
    // Load alone starts the sound, at time 0 and before any frame.
    scene.Load();
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_EQ(plays()[0].time, 0.0);
}

TEST_F(AudioSceneTest, DisablingOrDeactivatingStopsEverySound) {
    const std::vector<std::pair<const char*, std::function<void(AudioSource&)>>> turnOffs = {
        {"disable", [](AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"deactivate parent",
         [this](AudioSource& s) {
             GameObject& parent = scene.CreateObject("Parent");
             // The source's own object stays active in this case; what turns it off is the parent
             // above it.
             s.transform().SetParent(&parent.transform(), false);
             parent.SetActive(false);
         }},
    };
    scene.Load();
    for (const auto& [what, turnOff] : turnOffs) {
        SCOPED_TRACE(what);
        AudioSource& source = AddSource(what, /*playOnAwake=*/false);
        // Looping keeps the music going by itself, so an empty voice list can be put down to the
        // switch-off.
        source.SetLoop(true);
        source.Play();
        source.PlayOneShot(click);
        // The music and the one-shot. The count is exact because the previous pass left no voices
        // behind.
        ASSERT_EQ(voices().size(), 2u);
        turnOff(source);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_TRUE(voices().empty());
    }
}

TEST_F(AudioSceneTest, DestroyedSourceStops) {
    AudioSource& source = AddSource("Speaker", /*playOnAwake=*/false);
    source.SetLoop(true);
    scene.Load();
    source.Play();
    scene.Destroy(source.gameObject());
    // Gives the scene a frame to carry out the destruction; the source reference must not be used
    // any more after it.
    scene.Frame(kFrame);
    EXPECT_TRUE(voices().empty());
}

TEST_F(AudioSceneTest, DisabledSourceRefusesToPlayWithAWarning) {
    AudioSource& source = AddSource("Speaker", /*playOnAwake=*/false);
    // The object itself stays active, so the refusal comes from the component's own switch. Each
    // call is expected to name itself in its warning.
    source.SetEnabled(false);
    scene.Load();
    Log::Capture log;
    source.Play();
    source.PlayOneShot(click);
    EXPECT_TRUE(plays().empty());
    EXPECT_TRUE(log.Contains("warning: AudioSource on 'Speaker': Play on a disabled source"));
    EXPECT_TRUE(log.Contains("warning: AudioSource on 'Speaker': PlayOneShot on a disabled source"));
}

TEST_F(AudioSceneTest, OneShotEndsAfterItsLengthAndLoopGoesOn) {
    AudioSource& source = AddSource("Speaker", /*playOnAwake=*/false);
    AudioSource& loop = AddSource("Loop", /*playOnAwake=*/false);
    loop.SetLoop(true);
    scene.Load();
    source.PlayOneShot(click);  // 0.25 s
    loop.Play();                // 2 s, looping
    // At 0.2 s the 0.25 s click is still sounding; the next frame brings it to 0.3 s and past its
    // end.
    Run(0.2f);
    EXPECT_TRUE(source.isPlaying());
    Run(0.1f);
    EXPECT_FALSE(source.isPlaying());
    // Takes the looping clip to 5.3 s, more than two times through its 2 s.
    Run(5.0f);
    EXPECT_TRUE(loop.isPlaying());
}

TEST_F(AudioSceneTest, VolumeAndMuteApplyToWhatIsPlaying) {
    AudioSource& source = AddSource("Music", /*playOnAwake=*/false);
    source.SetLoop(true);
    scene.Load();
    source.Play();
    source.PlayOneShot(click, 0.5f);
    // Voices are listed in the order they were started, so the music is first. The ids are kept
    // because the tests look the same voices up again after each change.
    const VoiceId music = voices()[0].id;
    const VoiceId shot = voices()[1].id;

    source.SetVolume(0.0f);  // the sound switch turned off: the music goes on, silently
    EXPECT_EQ(silent->FindVoice(music)->volume, 0.0f);
    EXPECT_EQ(silent->FindVoice(shot)->volume, 0.0f);
    EXPECT_TRUE(source.isPlaying());

    source.SetVolume(0.8f);
    EXPECT_FLOAT_EQ(silent->FindVoice(music)->volume, 0.8f);
    // The one-shot remembers its own scale of 0.5 through the silence: 0.8 * 0.5 = 0.4. Rescaling
    // the voice's last volume could not have recovered from 0.
    EXPECT_FLOAT_EQ(silent->FindVoice(shot)->volume, 0.4f);

    source.SetMute(true);
    EXPECT_EQ(silent->FindVoice(music)->volume, 0.0f);
    // Unmuting brings back the volume set on the source, which muting had left untouched.
    source.SetMute(false);
    EXPECT_FLOAT_EQ(silent->FindVoice(music)->volume, 0.8f);
}

TEST_F(AudioSceneTest, PausedTimeDoesNotCountAndPlayRestarts) {
    AudioSource& source = AddSource("Speaker", /*playOnAwake=*/false);
    scene.Load();
    source.Play();  // 2 s
    Run(1.0f);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // Played time and pause add up to 4 s, beyond the clip's 2 s. If paused time counted, the
    // voice would be over and UnPause would have nothing to resume.
    Run(3.0f);
    source.UnPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(voices().at(0).position, 1.0, 1e-4);

    // A second Play replaces the running voice instead of adding one, so the record grows to two
    // while a single voice remains.
    source.Play();  // from the beginning, on one voice
    EXPECT_EQ(plays().size(), 2u);
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_EQ(voices()[0].position, 0.0);

    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(voices().empty());
}

TEST_F(AudioSceneTest, NewClipStopsTheOldOneButNotOneShots) {
    AudioSource& source = AddSource("Speaker", /*playOnAwake=*/false);
    source.SetLoop(true);
    scene.Load();
    source.Play();
    source.PlayOneShot(click);
    // Changing the clip stops the music and does not start the new clip; the one voice left is the
    // click.
    source.SetClip(Tone("Other", 1.0));
    ASSERT_EQ(voices().size(), 1u);
    EXPECT_EQ(voices()[0].clip, click);
}

// Sets its object's source up and plays it from its creation step, as a music player does; the source
// comes after it on the object, so the Play arrives before the source's own enable step.
class StartsMusicInAwake : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    // Turns the object off at the end of Awake, before the source has had its enable step.
    bool hideObject = false;
    bool playOnAwake = true;

protected:
    void Awake() override {
        // The source must be on the object before Awake runs, so the tests add both components
        // ahead of Load.
        AudioSource* source = GetComponent<AudioSource>();
        source->SetPlayOnAwake(playOnAwake);
        source->SetLoop(true);
        source->SetClip(clip);
        // The source is not enabled yet, so this is a request to be met at its enable step. With
        // playOnAwake also true, two reasons to play must still give one sound.
        source->Play();
        if (hideObject) gameObject().SetActive(false);
    }
};

TEST_F(AudioSceneTest, PlayBeforeTheSourcesEnableStepStartsOnceAtIt) {
    GameObject& player = scene.CreateObject("BGM");
    // Added before the source on purpose, since the order of the components decides that this
    // Awake comes first.
    player.AddComponent<StartsMusicInAwake>().clip = music;
    AudioSource& source = player.AddComponent<AudioSource>();
    scene.Load();
    ASSERT_EQ(plays().size(), 1u);
    EXPECT_TRUE(plays()[0].loop);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSceneTest, PlayBeforeTheEnableStepOfAnObjectThatHidesItselfPlaysNothing) {
    GameObject& player = scene.CreateObject("BGM");
    auto& starter = player.AddComponent<StartsMusicInAwake>();
    starter.clip = music;
    starter.hideObject = true;
    // Off, so that a sound at the later activation could come only from a request left over from
    // Awake.
    starter.playOnAwake = false;
    AudioSource& source = player.AddComponent<AudioSource>();
    scene.Load();
    EXPECT_TRUE(plays().empty());
    EXPECT_FALSE(source.isPlaying());

    scene.Frame(kFrame);
    // A pending request has to be dropped when the object is hidden before the enable step, and
    // not kept for the next activation.
    player.SetActive(true);  // the old request is not played now
    EXPECT_TRUE(plays().empty());
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSceneTest, CopyTakesTheSettingsNotTheSounds) {
    AudioSource& original = AddSource("Speaker", /*playOnAwake=*/false);
    original.SetLoop(true);
    original.SetVolume(0.3f);
    scene.Load();
    original.Play();
    // Copied while the original is sounding. With playOnAwake off, anything heard from the copy
    // would have been copied from the original's state.
    GameObject& copyObject = scene.Instantiate(original.gameObject());
    AudioSource& copy = *copyObject.GetComponent<AudioSource>();
    EXPECT_EQ(copy.clip(), music);
    EXPECT_TRUE(copy.loop());
    EXPECT_FLOAT_EQ(copy.volume(), 0.3f);
    EXPECT_FALSE(copy.isPlaying());

    // Removing the copy must stop no voice but its own, so the original has to play on.
    scene.Destroy(copyObject);
    scene.Frame(kFrame);
    EXPECT_TRUE(original.isPlaying());
}

TEST(AudioSystem, SceneWithoutOneGetsASilentSystemAtTheFirstPlay) {
    // Built without the fixture so that no audio system is present; the first play has to add one
    // and log that it did.
    Scene scene;
    auto& source = scene.CreateObject("Speaker").AddComponent<AudioSource>();
    source.SetPlayOnAwake(false);
    scene.Load();
    Log::Capture log;
    source.PlayOneShot(Tone("Click", 0.1));
    AudioSystem* audio = scene.GetService<AudioSystem>();
    ASSERT_NE(audio, nullptr);
    // silentBackend gives null when the system runs on another backend, so this also checks which
    // kind was made.
    ASSERT_NE(audio->silentBackend(), nullptr);
    EXPECT_EQ(audio->silentBackend()->plays().size(), 1u);
    EXPECT_TRUE(log.Contains("the scene has no audio system"));
}

TEST(AudioSystem, HeadlessRunsGetTheSilentBackend) {
    EXPECT_EQ(CreateAudioBackend(/*headless=*/true)->name(), "silent");
}

TEST_F(AudioSceneTest, ListenerIsOptionalAndASecondOneIsWarnedAbout) {
    AudioSource& source = AddSource("Speaker", /*playOnAwake=*/true);
    scene.Load();
    EXPECT_EQ(audio->listener(), nullptr);
    EXPECT_TRUE(source.isPlaying());

    // The listener registers as soon as it is added, without waiting for a frame.
    auto& first = scene.CreateObject("Main Camera").AddComponent<AudioListener>();
    EXPECT_EQ(audio->listener(), &first);
    // Set up after the first listener, so the warning found below comes from adding the second.
    Log::Capture log;
    scene.CreateObject("Second Camera").AddComponent<AudioListener>();
    EXPECT_TRUE(log.Contains("warning: audio: two audio listeners are enabled"));
}

}  // namespace
}  // namespace engine
