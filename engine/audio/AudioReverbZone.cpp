/*
 * Hands its settings to the output once, when enabled, and clears them when disabled, so a field
 * changed in between waits for the next enabling.
 */
#include "engine/audio/AudioReverbZone.h"

#include "engine/core/Type.h"

namespace Engine {

ENGINE_REGISTER(AudioReverbZone);

void AudioReverbZone::Describe(Type<AudioReverbZone>& type) {
    type.Field("decayTime", &AudioReverbZone::decayTime).Field("level", &AudioReverbZone::level);
}

void AudioReverbZone::OnEnable() { AudioOutput::SetReverb(ReverbSettings{decayTime, level}); }

void AudioReverbZone::OnDisable() { AudioOutput::SetReverb(std::nullopt); }

}  // namespace Engine
