/*
 * Adds tones and noise into one growing sample buffer, which Build copies into a finished clip.
 * Layers may overlap, since each one sums into what is there. Noise calls share one generator
 * state, so changing their order or number changes the samples of later ones.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Errors.h"

namespace Engine {

// A zero seed is replaced because xorshift would stay at zero for ever.
SoundSynth::SoundSynth(int sampleRate, std::uint64_t seed)
    : _sampleRate(sampleRate), _state(seed ? seed : 1) {
    if (sampleRate <= 0) throw ArgumentError("SoundSynth: sample rate must be positive");
}

std::size_t SoundSynth::Frames(float seconds) const {
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * _sampleRate));
}

void SoundSynth::Reserve(std::size_t end) {
    // Only ever grows, with zeros, so earlier layers survive and gaps stay silent.
    if (_samples.size() < end) _samples.resize(end, 0.0f);
}

float SoundSynth::EnvelopeAt(const Envelope& e, float t, float duration) {
    float rise = e.attack > 0.0f ? std::min(1.0f, t / e.attack) : 1.0f;
    if (e.decay <= 0.0f) return rise;
    // exp(-6.9) is about 1/1000: -60 dB at the end when decay is 1.
    float fall =
        std::exp(-6.9f * e.decay * std::max(0.0f, t - e.attack) / std::max(duration, 1e-6f));
    return rise * fall;
}

float SoundSynth::NextNoise() {
    // xorshift64*: the same sequence on every platform, unlike library distributions.
    _state ^= _state >> 12;
    _state ^= _state << 25;
    _state ^= _state >> 27;
    std::uint64_t r = _state * 0x2545F4914F6CDD1Dull;
    // The top 53 bits fit a double exactly and give a fraction of 1, which is then stretched to
    // the range -1 to 1.
    return static_cast<float>(static_cast<double>(r >> 11) / static_cast<double>(1ull << 53)) *
               2.0f -
           1.0f;
}

SoundSynth& SoundSynth::Tone(Waveform wave, float start, float duration, float fromHz, float toHz,
                             float amplitude, Envelope envelope) {
    if (start < 0.0f || duration < 0.0f) throw ArgumentError("SoundSynth::Tone: negative time");
    // Written as a negation so that NaN is refused too.
    if (!(fromHz > 0.0f && toHz > 0.0f))
        throw ArgumentError("SoundSynth::Tone: pitch must be positive");
    std::size_t first = Frames(start);
    std::size_t count = Frames(duration);
    Reserve(first + count);
    // The phase is summed sample by sample, so the wave stays continuous while the pitch slides.
    double phase = 0.0;
    const double ratio = static_cast<double>(toHz) / fromHz;
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(_sampleRate);
        // A single sample would divide by zero, so it takes the starting pitch.
        double u = count > 1 ? static_cast<double>(i) / static_cast<double>(count - 1) : 0.0;
        // Equal steps in time give equal ratios: from 440 to 880 Hz the middle is about 622, not
        // 660.
        double hz = fromHz * std::pow(ratio, u);
        phase += hz / _sampleRate;
        phase -= std::floor(phase);
        float p = static_cast<float>(phase);
        float s = 0.0f;
        switch (wave) {
            case Waveform::Sine:
                s = std::sin(2.0f * std::numbers::pi_v<float> * p);
                break;
            case Waveform::Square:
                s = p < 0.5f ? 1.0f : -1.0f;
                break;
            case Waveform::Triangle:
                s = 4.0f * std::abs(p - 0.5f) - 1.0f;
                break;
            case Waveform::Saw:
                s = 2.0f * p - 1.0f;
                break;
        }
        _samples[first + i] += s * amplitude * EnvelopeAt(envelope, t, duration);
    }
    return *this;
}

SoundSynth& SoundSynth::Noise(float start, float duration, float amplitude, float brightness,
                              Envelope envelope) {
    if (start < 0.0f || duration < 0.0f) throw ArgumentError("SoundSynth::Noise: negative time");
    std::size_t first = Frames(start);
    std::size_t count = Frames(duration);
    Reserve(first + count);
    // At 0 the filter would never leave silence, hence the lower bound.
    float k = std::clamp(brightness, 0.001f, 1.0f);
    float low = 0.0f;
    for (std::size_t i = 0; i < count; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(_sampleRate);
        low += k * (NextNoise() - low);
        _samples[first + i] += low * amplitude * EnvelopeAt(envelope, t, duration);
    }
    return *this;
}

AudioClipPtr SoundSynth::Build(std::string name) const {
    std::vector<float> out = _samples;
    float peak = 0.0f;
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    // A peak of 1.9 gives a gain of 0.5; quieter mixes are not raised.
    float gain = peak > 0.95f ? 0.95f / peak : 1.0f;
    std::size_t fade = std::min(out.size(), Frames(0.002f));
    for (std::size_t i = 0; i < out.size(); ++i) {
        float f = 1.0f;
        std::size_t fromEnd = out.size() - 1 - i;
        // The last sample becomes exactly 0, so the clip ends without a click.
        if (fromEnd < fade) f = static_cast<float>(fromEnd) / static_cast<float>(fade);
        out[i] *= gain * f;
    }
    return std::make_shared<const AudioClip>(std::move(name), _sampleRate, std::move(out));
}

}  // namespace Engine
