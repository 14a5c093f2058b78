#pragma once
// A sound: mono PCM samples (-1..1) at a sample rate, with its length in seconds.

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class AudioClip {
public:
    /// Throws ArgumentError when the sample rate is not positive.
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    const std::vector<float>& Samples() const { return _samples; }
    std::size_t SampleCount() const { return _samples.size(); }
    /// Seconds.
    float Length() const {
        return static_cast<float>(static_cast<double>(_samples.size()) / _sampleRate);
    }

private:
    std::string _name;
    int _sampleRate;
    std::vector<float> _samples;
};

/// Clips are immutable and shared by every source that plays them.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace Engine
