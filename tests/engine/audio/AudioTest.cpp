/*
 * Checks sound from clip to output: small clips with known sample values are played as mixer
 * voices, directly or through an AudioSource, and the result is compared with hand-worked numbers.
 * Timing tests step the runtime and read the silent device's last peak, while mixing tests call
 * Mix themselves and look at the samples. A voice id may still be queried after its voice has
 * ended, and the tests use that to see when it goes. The synthesiser is tested without the mixer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Errors.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/time/Time.h"
#include "support/TestRuntime.h"

namespace {

using namespace Engine;

AudioClipPtr Constant(float value, int rate, std::size_t count) {
    return std::make_shared<const AudioClip>("const", rate, std::vector<float>(count, value));
}

// Members initialise in the order they are declared, so rt must stay first: the scene, the mixer
// and the device are all reached through it.
class AudioTest : public ::testing::Test {
protected:
    Testing::TestRuntime rt;
    Scene& scene = rt.Empty();
    AudioMixer& mixer = rt.runtime.Service<AudioMixer>();
    // The cast is unchecked and holds only while the mixer still has a silent device; a test that
    // swaps the device must not use this reference afterwards.
    SilentAudioDevice& device = static_cast<SilentAudioDevice&>(mixer.Device());
};

TEST_F(AudioTest, ClipKnowsItsLength) {
    // 2000 samples at 8000 per second last 0.25 s.
    EXPECT_FLOAT_EQ(Constant(0.1f, 8000, 2000)->Length(), 0.25f);
    EXPECT_THROW(AudioClip("bad", 0, {}), ArgumentError);
    EXPECT_THROW(mixer.Play(nullptr, 0.0f, false), ArgumentError);
}

TEST_F(AudioTest, VoiceWaitsItsDelayInRealTimeSoundsForItsLengthAndGoes) {
    // 22050 samples at 44100 per second last 0.5 s, so with the delay the voice sounds from 0.25 s
    // to 0.75 s. Steps of 0.125 s are exact in binary and land on both limits without rounding.
    AudioMixer::VoiceId voice = mixer.Play(Constant(0.5f, 44100, 22050), 0.25f, false);
    Time::SetTimeScale(0.0f);  // sound keeps to the wall, not to game time
    rt.Step(2, 0.125f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // The two steps cover just the delay, so the voice counts as playing although nothing has been
    // heard yet.
    EXPECT_EQ(device.LastPeak(), 0.0f);
    rt.Step(1, 0.125f);
    EXPECT_FLOAT_EQ(device.LastPeak(), 0.5f);
    rt.Step(2, 0.125f);  // 0.625 s: still sounding
    EXPECT_TRUE(mixer.IsPlaying(voice));
    rt.Step(1, 0.125f);  // 0.75 s = delay + length
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(AudioTest, MixSumsVoicesClipsTheTotalAndResamples) {
    // Four frames of two interleaved channels.
    float out[8];
    mixer.Play(Constant(0.25f, 44100, 100), 0.0f, false);
    mixer.Play(Constant(0.5f, 44100, 100), 0.0f, false);
    mixer.Mix(out, 4);
    for (float s : out)
        EXPECT_FLOAT_EQ(s, 0.75f);
    // The sum is now 0.25 + 0.5 + 0.5 = 1.25, which is limited to 1.
    mixer.Play(Constant(0.5f, 44100, 100), 0.0f, false);
    mixer.Mix(out, 4);
    for (float s : out)
        EXPECT_FLOAT_EQ(s, 1.0f);
    // The volume acts on the sum before the limit: 1.25 * 0.5 = 0.625. Limiting first would give
    // 0.5.
    mixer.SetMasterVolume(0.5f);
    mixer.Mix(out, 4);
    for (float s : out)
        EXPECT_FLOAT_EQ(s, 0.625f);

    // A clip at half the output rate is stretched, with values between its samples.
    mixer.StopAll();
    mixer.SetMasterVolume(1.0f);
    auto ramp =
        std::make_shared<const AudioClip>("ramp", 22050, std::vector<float>{0.0f, 0.5f, 1.0f});
    mixer.Play(ramp, 0.0f, false);
    // Each output frame advances half a clip sample, giving 0, 0.25, 0.5 and 0.75. The even
    // indices pick the first channel of each frame.
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[2], 0.25f);
    EXPECT_FLOAT_EQ(out[4], 0.5f);
    EXPECT_FLOAT_EQ(out[6], 0.75f);
}

// Runs the same voice twice, once through Mix and once through Advance with the snapshot mixed
// afterwards, and demands equal floats, not merely close ones. Any difference in how the two paths
// step the read position or count down the delay shows up as a mismatch in some chunk.
TEST_F(AudioTest, AdvancingUnheardMatchesMixingFrameForFrame) {
    // Rates whose step does not add up exactly, a delay that ends inside a chunk, a loop.
    struct Case {
        int rate;
        std::size_t count;
        float delay;
        bool loop;
    };
    // At 44100 output frames per second, the delay of 0.001 s is 44.1 frames and ends inside the
    // chunk covering frames 42 to 48.
    for (Case c : {Case{8000, 37, 0.0f, false}, Case{30000, 101, 0.001f, false},
                   Case{44100, 50, 0.0f, false}, Case{11025, 13, 0.0005f, true}}) {
        SCOPED_TRACE(c.rate);
        std::vector<float> ramp(c.count);
        for (std::size_t i = 0; i < c.count; ++i)
            ramp[i] = static_cast<float>(i + 1) / static_cast<float>(c.count);
        auto clip = std::make_shared<const AudioClip>("ramp", c.rate, ramp);
        constexpr int kFrames = 7, kChunks = 60;

        std::vector<std::vector<float>> mixed;
        AudioMixer::VoiceId voice = mixer.Play(clip, c.delay, c.loop, 0.8f);
        for (int i = 0; i < kChunks; ++i) {
            mixed.emplace_back(kFrames * AudioMixer::kChannels);
            mixer.Mix(mixed.back().data(), kFrames);
            // The playing state is appended as one more value, so the comparison below also
            // catches a voice that ends in a different chunk.
            mixed.back().push_back(mixer.IsPlaying(voice) ? 1.0f : 0.0f);
        }
        EXPECT_FALSE(mixer.IsPlaying(voice) && !c.loop);  // the clips are shorter than the run
        mixer.StopAll();

        voice = mixer.Play(clip, c.delay, c.loop, 0.8f);
        AudioMixer::Snapshot before;
        for (int i = 0; i < kChunks; ++i) {
            // The snapshot holds the voices as they were before this advance, so mixing it yields
            // the frames just skipped.
            mixer.Advance(kFrames, &before);
            std::vector<float> heard(kFrames * AudioMixer::kChannels);
            AudioMixer::MixSnapshot(before, heard.data(), kFrames);
            heard.push_back(mixer.IsPlaying(voice) ? 1.0f : 0.0f);
            ASSERT_EQ(heard, mixed[static_cast<std::size_t>(i)]) << "chunk " << i;
        }
        mixer.StopAll();
    }
}

TEST_F(AudioTest, LoopingVoiceRunsUntilStopped) {
    // The clip lasts 10 ms, so one second of stepping takes it through about a hundred loops.
    AudioMixer::VoiceId voice = mixer.Play(Constant(0.3f, 44100, 441), 0.0f, true);
    rt.Step(10, 0.1f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_FLOAT_EQ(device.LastPeak(), 0.3f);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    rt.Step();
    EXPECT_EQ(device.LastPeak(), 0.0f);
}

TEST_F(AudioTest, SourceStopsWhenDisabledOrDestroyedAndItsCopyIsSilent) {
    GameObject& object = scene.CreateGameObject("Speaker");
    auto& source = object.AddComponent<AudioSource>();
    source.SetClip(Constant(0.2f, 44100, 44100));
    source.SetLoop(true);
    // A source still waiting out its delay already counts as playing. The copy made below takes
    // over the loop setting but not the voice.
    source.PlayDelayed(0.5f);
    EXPECT_TRUE(source.IsPlaying());
    GameObject& copy = Instantiate(object);
    EXPECT_FALSE(copy.GetComponent<AudioSource>()->IsPlaying());
    EXPECT_TRUE(copy.GetComponent<AudioSource>()->Loop());

    source.SetEnabled(false);
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(mixer.VoiceCount(), 0u);

    LogCapture log;
    source.Play();  // disabled: refused with a warning
    EXPECT_EQ(log.Count(LogKind::Warning, "Speaker"), 1);
    source.SetEnabled(true);
    source.Play();
    EXPECT_EQ(mixer.VoiceCount(), 1u);
    Destroy(source);
    rt.Step();
    EXPECT_EQ(mixer.VoiceCount(), 0u);
}

TEST_F(AudioTest, SynthIsDeterministicAndKeepsWithinRange) {
    auto make = [](std::uint64_t seed) {
        SoundSynth synth(22050, seed);
        synth.Tone(Waveform::Square, 0.0f, 0.2f, 440.0f, 220.0f, 0.8f)
            .Noise(0.1f, 0.3f, 0.9f, 0.3f, {0.01f, 2.0f})
            .Tone(Waveform::Sine, 0.0f, 0.1f, 880.0f, 880.0f, 0.8f);
        return synth.Build("test");
    };
    AudioClipPtr a = make(7), b = make(7), c = make(8);
    EXPECT_EQ(a->Samples(), b->Samples());
    EXPECT_NE(a->Samples(), c->Samples());
    // The noise starts at 0.1 s and lasts 0.3 s, so it ends last and sets the length. One sample
    // is about 0.000045 s, well within the tolerance.
    EXPECT_NEAR(a->Length(), 0.4f, 1e-4f);
    float peak = 0.0f;
    for (float s : a->Samples())
        peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, 0.95f + 1e-6f);
    // The lower bound keeps a nearly silent clip from passing the limit above.
    EXPECT_GT(peak, 0.5f);
    EXPECT_EQ(a->Samples().back(), 0.0f);  // faded out: no click at the end

    SoundSynth synth;
    EXPECT_THROW(synth.Tone(Waveform::Sine, -1.0f, 1.0f, 100.0f, 100.0f, 1.0f), ArgumentError);
    EXPECT_THROW(synth.Tone(Waveform::Sine, 0.0f, 1.0f, 0.0f, 100.0f, 1.0f), ArgumentError);
}

}  // namespace
