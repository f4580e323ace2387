#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "framework/presentation/camera/CameraBehaviour.h"

namespace KW::CameraManager {

/// Layers of noise that add up to a shake: an asset, or written inside the field that uses it.
struct PerlinNoiseSettings : Engine::Object {
    struct NoiseParams {
        static void Describe(Engine::Type<NoiseParams>& type);

        float Amplitude = 0;
        float Frequency = 0;
    };

    struct TransformNoiseParams {
        static void Describe(Engine::Type<TransformNoiseParams>& type);

        NoiseParams X, Y, Z;
    };

    static void Describe(Engine::Type<PerlinNoiseSettings>& type);

    std::vector<TransformNoiseParams> m_position;     ///< In the camera's frame.
    std::vector<TransformNoiseParams> m_orientation;  ///< Degrees.
};

/// Shakes the camera through its offsets.
class PerlinNoiseShake : public CameraBehaviour {
public:
    static void Describe(Engine::Type<PerlinNoiseShake>& type);

    void CameraActivated(VirtualCamera& camera) override;
    void UpdateCameraBehaviour(VirtualCamera& camera, float dt) override;
    void EditorScrubTime(VirtualCamera& camera, float time, float duration) override;

    /// For one layer, once the camera has been activated. Only the frequency scale changes the noise.
    void SetScale(int paramIndex, float amplitudeScale, float frequencyScale);

    Engine::Ref<PerlinNoiseSettings> m_settings;
    float m_amplitude = 1;
    float m_frequency = 1;

private:
    struct Layer {
        float time = 0;
        float amplitudeScale = 1;
        float frequencyScale = 1;
    };

    void UpdateCamera(VirtualCamera& camera) const;
    Engine::Vector3 GetCombinedFilterResults(
        const std::vector<PerlinNoiseSettings::TransformNoiseParams>& noiseParams) const;

    std::vector<Layer> m_layers;
    Engine::Vector3 m_noiseOffsets{0};
};

}  // namespace KW::CameraManager
