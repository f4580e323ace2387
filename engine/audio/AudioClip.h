#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

/// A sound held whole in memory, loaded from a 16-bit .wav asset.
class AudioClip final : public Object {
public:
    AudioClip(std::string name, std::vector<std::int16_t> samples, int channels, int sampleRate);

    const std::string& Name() const { return m_name; }
    std::string DebugName() const override { return m_name; }
    /// In seconds.
    float Length() const;

    /// Interleaved.
    const std::vector<std::int16_t>& Samples() const { return m_samples; }
    int Channels() const { return m_channels; }
    int SampleRate() const { return m_sampleRate; }

private:
    std::string m_name;
    std::vector<std::int16_t> m_samples;
    int m_channels;
    int m_sampleRate;
};

}  // namespace Engine
