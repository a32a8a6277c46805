// The sound: the music starts at load and loops, the switch is loaded from and stored to "SoundOn" and
// sets both players' volumes, the sound button switches and clicks, and the class-level players.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/silent_audio_backend.h"
#include "engine/audio/synth.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/core/pref_keys.h"
#include "game/services/audio_manager.h"
#include "game/services/sound_btn_ui.h"
#include "tests/game/services/services_fixture.h"

namespace game {
namespace {

// Runs the real players and managers on the silent backend, which records each play instead of
// sounding it. The pointers below are null until Build has run, and their objects belong to the
// scene.
class Sound : public testing::ServicesTest {
protected:
    /// The players and the manager as the game's scene builds them, and the sound button.
    void Build() {
        engine::GameObject& music = scene.CreateObject("BGMManager");
        bgmSource = &music.AddComponent<engine::AudioSource>();
        bgm = &music.AddComponent<BGMManager>();
        // Each list gets exactly one clip, so 0 is the only valid index in these tests.
        bgm->bgm_clip_list = {engine::MakeMusicLoop()};
        engine::GameObject& effects = scene.CreateObject("SFXManager");
        sfxSource = &effects.AddComponent<engine::AudioSource>();
        // The effects player must stay quiet at the load. The music player keeps its setting, as
        // its clip is expected to start there.
        sfxSource->SetPlayOnAwake(false);
        sfx = &effects.AddComponent<SFXManager>();
        sfx->clip_list = {engine::MakeClickSound()};
        auto& manager = scene.CreateObject("AudioManager").AddComponent<AudioManager>();
        manager.bgmManager = bgm;
        manager.sfxManager = sfx;
        engine::GameObject& buttonObject = scene.CreateObject("SoundBtn");
        button = &buttonObject.AddComponent<engine::Button>();
        image = &buttonObject.AddComponent<engine::Image>();
        soundBtn = &buttonObject.AddComponent<SoundBtnUI>();
        soundBtn->btn = button;
        soundBtn->btnImg = image;
        soundBtn->soundOnSprite.name = "on";
        soundBtn->soundOffSprite.name = "off";
        // Loading comes last, after all references are set, because the components read the stored
        // switch and start the music from here on. A test that stores "SoundOn" must do so before
        // Build.
        scene.Load();
        Frame();
    }
    // Valid only while the scene plays through the silent backend, because the pointer is
    // dereferenced directly.
    engine::SilentAudioBackend& backend() { return *engine::AudioSystem::Of(scene).silentBackend(); }
    /// The last play of `clip`, if any.
    std::optional<engine::SilentAudioBackend::PlayRecord> LastPlay(const std::string& clip) {
        // Walks the whole list and lets later matches overwrite earlier ones. The result is a
        // copy, so it stays usable after the records are cleared.
        std::optional<engine::SilentAudioBackend::PlayRecord> last;
        for (const auto& play : backend().plays())
            if (play.clip == clip) last = play;
        return last;
    }

    engine::AudioSource* bgmSource = nullptr;
    engine::AudioSource* sfxSource = nullptr;
    BGMManager* bgm = nullptr;
    SFXManager* sfx = nullptr;
    engine::Button* button = nullptr;
    engine::Image* image = nullptr;
    SoundBtnUI* soundBtn = nullptr;
};

struct StoredSwitch {
    const char* name;
    // An empty optional means that the key is not written at all, which is a different case from a
    // stored 0.
    std::optional<int32_t> stored;
    bool on;
};
// Makes a failing case print its name instead of the struct's raw bytes.
void PrintTo(const StoredSwitch& c, std::ostream* os) {
    *os << c.name;
}

class SoundSwitchAtStart : public Sound, public ::testing::WithParamInterface<StoredSwitch> {};

// Follows the switch from the stored key to the manager, the two sources, the backend's voice and
// the button's sprite. The key is written back as 1 or 0 whatever was found.
TEST_P(SoundSwitchAtStart, IsLoadedStoredAndSetsBothVolumes) {
    const StoredSwitch& c = GetParam();
    if (c.stored) store.SetInt("SoundOn", *c.stored);
    Build();
    EXPECT_EQ(AudioManager::SoundOn(), c.on);
    // The default of -1 matches neither state, so a key that was not written back fails.
    EXPECT_EQ(store.GetInt("SoundOn", -1), c.on ? 1 : 0);
    EXPECT_FLOAT_EQ(bgmSource->volume(), c.on ? 1.0f : 0.0f);
    EXPECT_FLOAT_EQ(sfxSource->volume(), c.on ? 1.0f : 0.0f);
    // The music plays from the load, looping, whatever the switch: off only silences it.
    const auto music = LastPlay("MusicLoop");
    ASSERT_TRUE(music);
    EXPECT_TRUE(music->loop);
    // The play record only identifies the voice. Looking the voice up shows the volume it has now,
    // which proves that the setting got past the source to the backend.
    const auto* voice = backend().FindVoice(music->voice);
    ASSERT_NE(voice, nullptr);
    EXPECT_FLOAT_EQ(voice->volume, c.on ? 1.0f : 0.0f);
    EXPECT_TRUE(bgmSource->isPlaying());
    EXPECT_TRUE(log.Contains("AudioManager:PlayBgmMusicLoop"));
    EXPECT_EQ(image->sprite.name, c.on ? "on" : "off");
}

// Only an absent key or exactly 1 means on. 7 and -1 read as off and are stored as 0.
INSTANTIATE_TEST_SUITE_P(Stored, SoundSwitchAtStart,
                         ::testing::Values(StoredSwitch{"Absent", std::nullopt, true},
                                           StoredSwitch{"One", 1, true}, StoredSwitch{"Zero", 0, false},
                                           StoredSwitch{"Seven", 7, false},
                                           StoredSwitch{"MinusOne", -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The order inside the handler decides what is heard. On the first click the sound is already off
// when the click plays, so it plays at volume 0; on the second it is already on, so the volume is
// 1.
TEST_F(Sound, TheButtonSwitchesThenClicksSoTheClickIsHeardOnlyWhenTurnedOn) {
    Build();
    // Drops what was played during the load, so LastPlay finds only plays made after this point.
    backend().ClearRecords();
    button->onClick.Emit();
    EXPECT_FALSE(AudioManager::SoundOn());
    EXPECT_EQ(store.GetInt("SoundOn", -1), 0);
    EXPECT_EQ(image->sprite.name, "off");
    auto click = LastPlay("Click");
    ASSERT_TRUE(click);
    EXPECT_FLOAT_EQ(click->volume, 0.0f);
    EXPECT_FALSE(click->loop);
    EXPECT_TRUE(bgmSource->isPlaying()) << "switching off silences the music, it does not stop it";

    button->onClick.Emit();
    EXPECT_TRUE(AudioManager::SoundOn());
    EXPECT_EQ(store.GetInt("SoundOn", -1), 1);
    EXPECT_EQ(image->sprite.name, "on");
    click = LastPlay("Click");
    ASSERT_TRUE(click);
    EXPECT_FLOAT_EQ(click->volume, 1.0f);
    // The silent click is logged too, so the log counts plays and not audible sounds.
    EXPECT_EQ(log.Count("AudioManager:PlaySFXClick"), 2);
}

// A clip's samples are made on demand, and the silent backend never asks for them. Playing both
// clips and running half a second of frames must leave them unmade, while the frame count can be
// read without making them.
TEST_F(Sound, PlayedWithoutADeviceTheSoundsAreNeverSynthesised) {
    Build();
    button->onClick.Emit();
    button->onClick.Emit();
    for (int i = 0; i < 30; ++i) Frame();
    ASSERT_TRUE(LastPlay("MusicLoop"));
    ASSERT_TRUE(LastPlay("Click"));
    EXPECT_FALSE(bgm->bgm_clip_list[0]->made());
    EXPECT_FALSE(sfx->clip_list[0]->made());
    EXPECT_EQ(bgm->bgm_clip_list[0]->frames(), 352800u) << "its length is known all the same";
}

// The key is absent, so the sound is on and each report is true. The second binding reports to
// both listeners, which gives the first two entries and the second one.
TEST_F(Sound, BindingASecondCallbackTellsTheFirstAgain) {
    Build();
    struct Listener {
        std::vector<bool> heard;
        void Hear(bool on) { heard.push_back(on); }
    } first, second;
    const engine::Connection toFirst = AudioManager::BindEvent(CallBack<bool>(&first, &Listener::Hear));
    const engine::Connection toSecond = AudioManager::BindEvent(CallBack<bool>(&second, &Listener::Hear));
    EXPECT_EQ(first.heard, (std::vector<bool>{true, true}));
    EXPECT_EQ(second.heard, (std::vector<bool>{true}));
}

// The first player of each kind stays the instance. One added after the load must neither replace
// it nor change where the class-level calls go.
TEST_F(Sound, ALaterPlayerDoesNotTakeOverAndIndicesOutsideTheListsDoNothing) {
    Build();
    engine::GameObject& later = scene.CreateObject("LaterMusic");
    later.AddComponent<engine::AudioSource>();
    later.AddComponent<BGMManager>();
    Frame();
    EXPECT_EQ(BGMManager::Instance(), bgm);
    EXPECT_EQ(SFXManager::Instance(), sfx);

    // Cleared after the later player has had its frame, so anything found below comes from the
    // calls in the loop.
    log.Clear();
    backend().ClearRecords();
    // With one clip in each list, 1 is just past the end, -1 is below the start and 99 is far
    // outside. All four entry points must ignore them without playing or logging anything.
    for (const int index : {1, -1, 99}) {
        AudioManager::PlaySFX(index);
        AudioManager::PlayBgm(index);
        SFXManager::Play(index);
        BGMManager::PlayBgmClip(index);
    }
    EXPECT_TRUE(backend().plays().empty());
    EXPECT_TRUE(log.lines().empty()) << ::testing::PrintToString(log.lines());

    // Index 0 still plays on both, which shows that the silence above came from the indices and
    // not from players that had stopped working.
    SFXManager::Play(0);
    BGMManager::PlayBgmClip(0);
    EXPECT_TRUE(LastPlay("Click"));
    EXPECT_TRUE(LastPlay("MusicLoop"));
}

// The switch lives on after the button, so the button must remove its callback when it is
// destroyed. The frame gives that removal time to happen before Switch tells the remaining
// listeners.
TEST_F(Sound, ADestroyedButtonIsNoLongerTold) {
    Build();
    scene.Destroy(soundBtn->gameObject());
    Frame();
    AudioManager::Switch();  // would call the destroyed button
    EXPECT_FALSE(AudioManager::SoundOn());
}

}  // namespace
}  // namespace game
