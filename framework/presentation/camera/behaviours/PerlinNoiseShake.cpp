/*
 * Sums layers of Perlin noise into the camera's position and rotation offsets. Activation picks a
 * random start for each axis and makes enough layers for the settings; updates advance the layers'
 * clocks, and sampling reads them without changing them. A layer is matched by index with the
 * entries of both noise lists, so position and orientation share its clock.
 */
#include "framework/presentation/camera/behaviours/PerlinNoiseShake.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/FieldReader.h"
#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/scene/Frame.h"
#include "framework/presentation/camera/VirtualCamera.h"

namespace KW::CameraManager {
namespace {

constexpr float kMaxNoiseOffset = 10000;

float Sample(const PerlinNoiseSettings::NoiseParams& noise, float offset, float time) {
    // Taking away 0.5 makes a noise value of 0.5 mean no movement. With an amplitude of 2, a value
    // of 0.75 gives 0.5.
    return noise.Amplitude * (Engine::PerlinNoise(offset + noise.Frequency * time, 0) - 0.5f);
}

Engine::Ref<PerlinNoiseSettings> ReadSettings(const Engine::XmlNode& element) {
    const auto settings = Engine::Make<PerlinNoiseSettings>();
    Engine::FieldReader().Read(element, *settings);
    return settings;
}

const Engine::XmlAssetLoader<PerlinNoiseSettings> g_loader("PerlinNoiseSettings", &ReadSettings);

}  // namespace

ENGINE_REGISTER(PerlinNoiseSettings);
ENGINE_REGISTER(PerlinNoiseShake);

void PerlinNoiseSettings::NoiseParams::Describe(Engine::Type<NoiseParams>& type) {
    type.Field("Amplitude", &NoiseParams::Amplitude).Field("Frequency", &NoiseParams::Frequency);
}

void PerlinNoiseSettings::TransformNoiseParams::Describe(Engine::Type<TransformNoiseParams>& type) {
    type.Field("X", &TransformNoiseParams::X).Field("Y", &TransformNoiseParams::Y).Field("Z", &TransformNoiseParams::Z);
}

void PerlinNoiseSettings::Describe(Engine::Type<PerlinNoiseSettings>& type) {
    type.Field("m_position", &PerlinNoiseSettings::m_position)
        .Field("m_orientation", &PerlinNoiseSettings::m_orientation);
}

void PerlinNoiseShake::Describe(Engine::Type<PerlinNoiseShake>& type) {
    type.Field("m_settings", &PerlinNoiseShake::m_settings)
        .Field("m_amplitude", &PerlinNoiseShake::m_amplitude)
        .Field("m_frequency", &PerlinNoiseShake::m_frequency);
}

void PerlinNoiseShake::CameraActivated(VirtualCamera&) {
    // Separate starts keep axes with equal parameters from moving in step.
    for (int axis = 0; axis < 3; ++axis)
        m_noiseOffsets[axis] = Engine::Random::Cosmetic().Range(-kMaxNoiseOffset, kMaxNoiseOffset);
    // Takes the longer of the two lists and never shrinks, so a later activation keeps the clocks
    // and scales of existing layers. Without settings no layers are added.
    if (m_settings)
        m_layers.resize(std::max({m_layers.size(), m_settings->m_position.size(), m_settings->m_orientation.size()}));
}

void PerlinNoiseShake::UpdateCameraBehaviour(VirtualCamera& camera, float dt) {
    // The scaled time is accumulated, so a change of frequency alters the pace from here on
    // without a jump in the noise.
    for (Layer& layer : m_layers) layer.time += layer.frequencyScale * dt * m_frequency;
    // The sway changes only what is drawn: a frame that is not drawn keeps its time and samples no noise.
    if (Engine::Frame::IsDrawing()) UpdateCamera(camera);
}

void PerlinNoiseShake::EditorScrubTime(VirtualCamera& camera, float time, float) {
    // Set from the absolute time rather than added to, so scrubbing back to a moment gives the
    // same shake until the starts are drawn again.
    for (Layer& layer : m_layers) layer.time = layer.frequencyScale * time * m_frequency;
    UpdateCamera(camera);
}

void PerlinNoiseShake::SetScale(int paramIndex, float amplitudeScale, float frequencyScale) {
    // Throws std::out_of_range for an index without a layer, which includes any index before
    // layers exist.
    Layer& layer = m_layers.at(paramIndex);
    layer.amplitudeScale = amplitudeScale;
    layer.frequencyScale = frequencyScale;
}

void PerlinNoiseShake::UpdateCamera(VirtualCamera& camera) const {
    if (!m_settings) return;
    // Both offsets are combined with what they already hold, not replaced. The rotation takes the
    // noise out of the camera's frame before it is added.
    camera.PositionOffset += camera.Rotation() * GetCombinedFilterResults(m_settings->m_position) * m_amplitude;
    camera.RotationOffset *= Engine::Euler(GetCombinedFilterResults(m_settings->m_orientation) * m_amplitude);
}

Engine::Vector3 PerlinNoiseShake::GetCombinedFilterResults(
    const std::vector<PerlinNoiseSettings::TransformNoiseParams>& noiseParams) const {
    Engine::Vector3 sum(0);
    // The lists may differ in length, and new settings may have more entries than there are
    // layers; entries without a layer are left out.
    for (std::size_t i = 0; i < std::min(noiseParams.size(), m_layers.size()); ++i) {
        const float time = m_layers[i].time;
        sum += Engine::Vector3(Sample(noiseParams[i].X, m_noiseOffsets.x, time),
                               Sample(noiseParams[i].Y, m_noiseOffsets.y, time),
                               Sample(noiseParams[i].Z, m_noiseOffsets.z, time));
    }
    return sum;
}

}  // namespace KW::CameraManager
