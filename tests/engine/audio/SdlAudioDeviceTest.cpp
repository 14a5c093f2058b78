#include "engine/audio/SdlAudioDevice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/SilentAudioDevice.h"
#include "support/TestRuntime.h"

namespace {

// Opens and closes SDL's device through the mixer with SDL's dummy driver: the device thread
// starts and stops cleanly and the mixer goes back to the silent device.
TEST(SdlAudioDeviceTest, OpensThroughTheMixerAndClosesCleanly) {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    Testing::TestRuntime rt;
    auto& mixer = rt.runtime.Service<Engine::AudioMixer>();
    auto device = Engine::SdlAudioDevice::TryCreate(44100);
    if (!device) GTEST_SKIP() << "SDL has no dummy audio driver here";
    EXPECT_GT(device->SampleRate(), 0);
    mixer.SetDevice(std::move(device));
    EXPECT_EQ(mixer.Device().Name(), "SDL2");
    mixer.Play(
        std::make_shared<const Engine::AudioClip>("c", 44100, std::vector<float>(4410, 0.1f)), 0.0f,
        true);
    mixer.SetDevice(std::make_unique<Engine::SilentAudioDevice>());
    EXPECT_EQ(mixer.Device().Name(), "silent");
}

}  // namespace
