#pragma once
// Builds short sound effects from code: tones with pitch sweeps, filtered noise, envelopes.
//
// Everything is deterministic: the noise comes from a fixed-seed generator, so the same calls
// always give the same samples.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Saw };

/// Linear rise over `attack` seconds, then an exponential fall that reaches about -60 dB at the
/// end of the sound (`decay` 0 holds the level flat to the end).
struct Envelope {
    float attack = 0.005f;
    float decay = 1.0f;
};

class SoundSynth {
public:
    explicit SoundSynth(int sampleRate = 22050, std::uint64_t seed = 0x9E3779B97F4A7C15ull);

    /// A tone from `start` for `duration` seconds, its pitch sliding exponentially from `fromHz`
    /// to `toHz`. Throws ArgumentError on negative times or pitches that are not positive.
    SoundSynth& Tone(Waveform wave, float start, float duration, float fromHz, float toHz,
                     float amplitude, Envelope envelope = {});
    /// White noise through a one-pole low-pass: `brightness` 1 leaves it white, near 0 rumbles.
    SoundSynth& Noise(float start, float duration, float amplitude, float brightness,
                      Envelope envelope = {});

    /// The mix so far as a clip, scaled down if it would clip, with a 2 ms fade at the end.
    AudioClipPtr Build(std::string name) const;

    int SampleRate() const { return _sampleRate; }

private:
    std::size_t Frames(float seconds) const;
    void Reserve(std::size_t end);
    static float EnvelopeAt(const Envelope& e, float t, float duration);
    float NextNoise();

    int _sampleRate;
    std::uint64_t _state;
    std::vector<float> _samples;
};

}  // namespace Engine
