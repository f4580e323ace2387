#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {
class AspectRatioFitter;
class RawImage;
}  // namespace Engine

namespace KW::Frontend {

/// Shows a texture of the texture manager in its object's RawImage while it is enabled, and otherwise a default.
class ManagedRawImage : public Engine::Component {
public:
    static void Describe(Engine::Type<ManagedRawImage>& type);

    /// `isLocal` is whether the texture was to be had without a download.
    void SetTexture(Engine::Ref<Engine::Texture> tex, bool isManaged, bool isLocal);

    std::string m_path;  ///< A texture's name, with or without "Textures/" before it.

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void DropInstance();

    bool m_onlySetIfImageReady = false;
    bool m_instanceManagedTextures = false;  ///< Shows a private copy.
    bool m_keepInMemory = false;
    Engine::Ref<Engine::Texture> m_defaultTexture;
    Engine::Handle<Engine::RawImage> m_rawImage;
    Engine::Handle<Engine::AspectRatioFitter> m_aspectFitter;
    Engine::Ref<Engine::Texture> m_textureInstance;
    int m_timesDisabled = 0;  ///< Tells a late answer from that of the current request.
};

}  // namespace KW::Frontend
