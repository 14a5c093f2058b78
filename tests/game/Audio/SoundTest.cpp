/*
 * Runs the game's sound components against a silent audio device and checks which clips start,
 * when they end and that the stored sound setting stops them all. Load builds a scene with a sound
 * manager, a button, a panel, a unit, a spawner and a sound switch, and keeps pointers to them.
 * Tests trigger these and then look at the audio sources on the manager's object, where every
 * started sound appears as one source. The setting lives in the key-value store, so it has to be
 * written before the scene loads for the switch to start with the right picture.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/Errors.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/Audio/AudioSettings.h"
#include "game/Audio/AudioSwitchView.h"
#include "game/Audio/PlayOnButtonTap.h"
#include "game/Audio/PlayOnEnable.h"
#include "game/Audio/SoundLibrary.h"
#include "game/Audio/SoundManager.h"
#include "game/Audio/UnitSounds.h"
#include "game/Audio/UnitSpawnerSFX.h"
#include "support/TestRuntime.h"

namespace {

using namespace Korvane::Audio;
using Engine::AudioClip;
using Engine::AudioClipPtr;
using Engine::AudioSource;
using Engine::GameObject;

// The least a unit and the player's spawner offer the sound components.
struct StandInUnit : Engine::Component {
    Engine::Event<> OnAttacked;
    // Shared by all units and not tied to a scene, so listeners must take themselves off or they
    // would outlast their components. The flag is true for a death by bomb.
    static inline Engine::Event<StandInUnit*, bool> OnDied;
};
struct StandInSpawner : Engine::Component {
    Engine::Event<StandInUnit*> OnSpawned;
};

AudioClipPtr Clip(const char* name, float seconds) {
    // With 1000 samples a second, 0.25 s gives 250 samples. They are a constant 0.5, so a playing
    // clip shows as a peak above zero.
    return std::make_shared<const AudioClip>(
        name, 1000, std::vector<float>(static_cast<std::size_t>(seconds * 1000), 0.5f));
}

class SoundTest : public ::testing::Test {
protected:
    Testing::TestRuntime rt;
    AudioClipPtr tap = Clip("tap", 0.1f), shown = Clip("shown", 0.25f), hit1 = Clip("hit1", 0.1f),
                 hit2 = Clip("hit2", 0.1f), placed = Clip("placed", 0.1f),
                 death = Clip("death", 0.2f);
    // This and the pointers below are null until Load fills them. The scene owns the objects.
    GameObject* sound = nullptr;
    Engine::Button* button = nullptr;
    GameObject* panel = nullptr;
    StandInUnit* unit = nullptr;
    StandInSpawner* spawner = nullptr;
    AudioSwitchView* switchView = nullptr;
    Engine::Image* switchImage = nullptr;

    // A negative value writes nothing: the store keeps what it has, or stays without the key as on
    // a fresh install. A test that wants a negative setting has to store it itself.
    void Load(int storedSetting = -1) {
        if (storedSetting >= 0)
            rt.runtime.Service<Engine::KeyValueStore>().SetInt("IsSoundEnabled", storedSetting);
        rt.Load([&](Engine::Scene& s) {
            sound = &s.CreateGameObject("Sound");
            sound->AddComponent<SoundManager>();

            GameObject& b = s.CreateGameObject("Button");
            button = &b.AddComponent<Engine::Button>();
            b.AddComponent<PlayOnButtonTap>().Sound = tap;

            panel = &s.CreateGameObject("Panel");
            auto& onEnable = panel->AddComponent<PlayOnEnable>();
            onEnable.Sound = shown;
            onEnable.Delay = 0.5f;
            // Starts hidden, so that the first SetActive(true) in a test is what sets off the
            // sound.
            panel->SetActive(false);

            GameObject& u = s.CreateGameObject("Unit");
            unit = &u.AddComponent<StandInUnit>();
            auto& unitSounds = u.AddComponent<UnitSoundsFor<StandInUnit>>();
            unitSounds.Unit = unit;
            unitSounds.AttackSounds = {hit1, hit2};

            GameObject& sp = s.CreateGameObject("Spawner");
            spawner = &sp.AddComponent<StandInSpawner>();
            auto& sfx = sp.AddComponent<UnitSpawnerSFXFor<StandInSpawner, StandInUnit>>();
            sfx.UnitSpawner = spawner;
            sfx.SpawnSounds = {placed};
            sfx.DeathSound = death;

            GameObject& sw = s.CreateGameObject("Switch");
            switchImage = &sw.AddComponent<Engine::Image>();
            switchView = &sw.AddComponent<AudioSwitchView>();
            switchView->TargetImage = switchImage;
            switchView->SoundOn = "sound_on";
            switchView->SoundOff = "sound_off";
        });
    }
    // One source per sound that is still waiting or playing, so this is empty when nothing was
    // started or everything has ended.
    std::vector<AudioSource*> Sources() const { return sound->GetComponents<AudioSource>(); }
    // Clips in the order their sources were added. Sounds that have already been removed are
    // missing.
    std::vector<const AudioClip*> Played() const {
        std::vector<const AudioClip*> out;
        for (AudioSource* s : Sources())
            out.push_back(s->Clip().get());
        return out;
    }
    // Covers the four components that react to events and the two direct calls on the manager, so
    // a test can show that none of them gets round the setting.
    void EveryPath() {
        button->Press();
        panel->SetActive(true);
        unit->OnAttacked.Raise();
        spawner->OnSpawned.Raise(unit);
        StandInUnit::OnDied.Raise(unit, false);
        SoundManager::Play(tap, 0.0f, false);
        SoundManager::PlayRandom({tap, shown}, 0.0f);
    }
    // The cast relies on the test runtime having set up the mixer with the silent device. The
    // mixer must exist, since the result of FindService is dereferenced at once.
    float Peak() const {
        return static_cast<Engine::SilentAudioDevice&>(
                   rt.runtime.FindService<Engine::AudioMixer>()->Device())
            .LastPeak();
    }
};

TEST_F(SoundTest, SoundOffStartsNothingOnAnyPathAndTheSwitchShowsOff) {
    Load(0);
    EXPECT_FALSE(AudioSettings::IsSoundEnabled());
    EXPECT_EQ(switchImage->Sprite(), "sound_off");
    EveryPath();
    rt.Step();
    EXPECT_TRUE(Sources().empty());
    EXPECT_EQ(rt.runtime.Service<Engine::AudioMixer>().VoiceCount(), 0u);
}

TEST_F(SoundTest, SoundIsOnExactlyWhenTheStoredIntegerIsAboveZero) {
    auto& store = rt.runtime.Service<Engine::KeyValueStore>();
    EXPECT_TRUE(AudioSettings::IsSoundEnabled()) << "a fresh install";
    const std::pair<int, bool> cases[] = {{-5, false}, {-1, false}, {0, false},
                                          {1, true},   {2, true},   {1000, true}};
    // No scene is loaded here: the setting is read from the store on each call, so a changed value
    // counts at once.
    for (auto [stored, on] : cases) {
        store.SetInt("IsSoundEnabled", stored);
        EXPECT_EQ(AudioSettings::IsSoundEnabled(), on) << stored;
    }
    store.SetInt("IsSoundEnabled", -1);
    Load();
    EXPECT_EQ(switchImage->Sprite(), "sound_off");
    EveryPath();
    rt.Step();
    EXPECT_TRUE(Sources().empty());
}

TEST_F(SoundTest, EveryPathPlaysItsClipWhenSoundIsOn) {
    Load();  // a fresh install has sound on
    EXPECT_EQ(switchImage->Sprite(), "sound_on");
    button->Press();
    panel->SetActive(true);
    spawner->OnSpawned.Raise(unit);
    StandInUnit::OnDied.Raise(unit, false);
    // The panel's clip is already listed although its delay of 0.5 s has not passed, because the
    // source is added at the request. The attack comes later, as its clip is picked at random from
    // two.
    EXPECT_EQ(Played(),
              (std::vector<const AudioClip*>{tap.get(), shown.get(), placed.get(), death.get()}));
    unit->OnAttacked.Raise();
    const AudioClip* attack = Played().back();
    EXPECT_TRUE(attack == hit1.get() || attack == hit2.get());
}

TEST_F(SoundTest, BombDeathsAreQuietAndCombatDeathsOfEitherTeamSound) {
    Load();
    StandInUnit::OnDied.Raise(unit, true);
    EXPECT_TRUE(Sources().empty());
    // The death sound does not need the unit, so a null one still plays it.
    StandInUnit::OnDied.Raise(nullptr, false);
    StandInUnit::OnDied.Raise(unit, false);
    EXPECT_EQ(Played(), (std::vector<const AudioClip*>{death.get(), death.get()}));
}

TEST_F(SoundTest, SwitchTwiceReturnsToTheFirstSettingAndPicture) {
    Load();
    switchView->Switch();
    EXPECT_FALSE(AudioSettings::IsSoundEnabled());
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(rt.runtime.Service<Engine::KeyValueStore>().GetInt("IsSoundEnabled", -1), 0);
    EXPECT_EQ(switchImage->Sprite(), "sound_off");
    switchView->Switch();
    EXPECT_TRUE(AudioSettings::IsSoundEnabled());
    EXPECT_EQ(rt.runtime.Service<Engine::KeyValueStore>().GetInt("IsSoundEnabled", -1), 1);
    EXPECT_EQ(switchImage->Sprite(), "sound_on");
}

TEST_F(SoundTest, OneShotSourceIsRemovedAfterDelayPlusLength) {
    Load();
    panel->SetActive(true);               // 0.5 s delay, 0.25 s clip
    SoundManager::Play(tap, 0.0f, true);  // looping: stays
    ASSERT_EQ(Sources().size(), 2u);
    // Five steps make 0.625 s, short of the 0.5 + 0.25 = 0.75 s that the panel's sound needs. The
    // sixth reaches it exactly, since 0.125 has no rounding error in binary.
    rt.Step(5, 0.125f);
    EXPECT_EQ(Sources().size(), 2u);
    rt.Step(1, 0.125f);
    EXPECT_EQ(Played(), (std::vector<const AudioClip*>{tap.get()}));
    // Another 2.5 s, many times the 0.1 s clip, does not end the looping source.
    rt.Step(20, 0.125f);
    EXPECT_EQ(Sources().size(), 1u);
}

TEST_F(SoundTest, PanelShownTwiceSoundsTwiceEachAfterItsDelay) {
    Load();
    for (int show = 0; show < 2; ++show) {
        SCOPED_TRACE(show);
        panel->SetActive(true);
        rt.Step(4, 0.125f);  // up to 0.5 s: still waiting
        EXPECT_EQ(Peak(), 0.0f);
        rt.Step(1, 0.125f);
        EXPECT_GT(Peak(), 0.0f);
        // The panel has to be hidden for the next pass to enable it again. The sound started
        // before goes on and is gone after the steps below.
        panel->SetActive(false);
        rt.Step(4, 0.125f);  // played out and removed
        EXPECT_TRUE(Sources().empty());
    }
}

TEST_F(SoundTest, ListenersGoWhenTheComponentsAreDisabled) {
    Load();
    unit->GetComponent<UnitSoundsFor<StandInUnit>>()->SetEnabled(false);
    spawner->GetComponent<UnitSpawnerSFXFor<StandInSpawner, StandInUnit>>()->SetEnabled(false);
    unit->OnAttacked.Raise();
    spawner->OnSpawned.Raise(unit);
    StandInUnit::OnDied.Raise(unit, false);
    EXPECT_TRUE(Sources().empty());
    // The event is static, so a listener left behind here would still be called in later tests.
    EXPECT_EQ(StandInUnit::OnDied.Count(), 0u);
}

TEST_F(SoundTest, PlayRandomPicksEveryClipAndIgnoresAnEmptyList) {
    Load();
    // A fixed seed makes the picks repeatable. In 50 picks, missing one of three clips would be
    // very unlikely, and as no frame runs, all 50 sources are still there to be read.
    Engine::Random::Seed(5);
    SoundManager::PlayRandom({}, 0.0f);
    EXPECT_TRUE(Sources().empty());
    std::set<const AudioClip*> picked;
    for (int i = 0; i < 50; ++i)
        SoundManager::PlayRandom({hit1, hit2, tap}, 0.0f);
    for (const AudioClip* c : Played())
        picked.insert(c);
    EXPECT_EQ(picked.size(), 3u);
    for (AudioSource* s : Sources())
        EXPECT_FALSE(s->Loop());
}

TEST_F(SoundTest, RequestWithoutASoundManagerIsASetupErrorUnlessSoundIsOff) {
    rt.Empty();
    EXPECT_THROW(SoundManager::Play(tap, 0.0f, false), Engine::SetupError);
    // With sound off the setting is enough to end the request, so a scene without a manager raises
    // no error.
    AudioSettings::SetIsSoundEnabled(false);
    EXPECT_NO_THROW(SoundManager::Play(tap, 0.0f, false));
}

TEST_F(SoundTest, GameSoundsAreShortAudibleAndDoNotClip) {
    for (AudioClipPtr (*make)() :
         {&SoundLibrary::Attack, &SoundLibrary::Spawn, &SoundLibrary::Death,
          &SoundLibrary::Explosion, &SoundLibrary::Victory, &SoundLibrary::Defeat,
          &SoundLibrary::Button, &SoundLibrary::Unlock, &SoundLibrary::Upgrade,
          &SoundLibrary::Plane}) {
        AudioClipPtr clip = make();
        SCOPED_TRACE(clip->Name());
        // Compares the shared pointers, so an equal clip made a second time would fail.
        EXPECT_EQ(make(), clip);  // made once
        EXPECT_GT(clip->Length(), 0.05f);
        EXPECT_LT(clip->Length(), 2.0f);
        float peak = 0.0f;
        for (float s : clip->Samples())
            peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.2f);
        // The limit stays under full scale, 1.0, and the small addition allows for float rounding.
        EXPECT_LE(peak, 0.95f + 1e-6f);
    }
}

}  // namespace
