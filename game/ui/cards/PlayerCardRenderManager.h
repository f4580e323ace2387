#pragma once

#include <vector>

#include "engine/core/Math.h"
#include "engine/render/TextureFormat.h"
#include "engine/scene/Component.h"
#include "framework/core/SingletonComponent.h"

namespace Engine {
class Camera;
class Canvas;
class RawImage;
class RenderTexture;
}  // namespace Engine

namespace Brim {

/// Draws one animated card layout into a square texture, far below the user interface, and shows that texture where
/// the layout stood. A free renderer is inactive; it may hold its last card for one more frame.
class PlayerCardRendered final : public Engine::Component {
public:
    /// Four channels of half floats, so that the card's glows keep their range when the texture is drawn.
    static constexpr Engine::eTextureFormat DEFAULT_FORMAT = Engine::eTextureFormat::RGBAHalf;

    /// Makes the texture. The camera then stands beside the renderer, so that moving the renderer does not move it.
    void Init(int renderTexSize);
    /// Initialises on first use once the device's settings are known.
    bool IsInitialized();
    /// Moves the card in front of the camera and the image into the card's place. Puts any previous card back first.
    void Render(const Engine::Handle<Engine::SceneObject>& cardObject);
    /// Frees the renderer at once; the card goes back to its owner a frame later.
    void ReturnToPool();
    void Cleanup();
    /// Sizes the image so that it shows the card at this scale of its own size.
    void FitImage(float cardScale) const;

    const Engine::Handle<Engine::Camera>& GetCamera() const { return m_camera; }
    const Engine::Handle<Engine::RawImage>& Image() const { return m_image; }
    const Engine::Ref<Engine::RenderTexture>& Texture() const { return m_texture; }
    const Engine::Handle<Engine::Transform>& Card() const { return m_card; }

private:
    static constexpr float kCardDistance = 750;

    Engine::Routine CleanupNextFrame();
    void MakeImage();

    Engine::Handle<Engine::Camera> m_camera;
    Engine::Handle<Engine::RawImage> m_image;
    Engine::Vector2 m_imageSize;
    Engine::Ref<Engine::RenderTexture> m_texture;
    Engine::RoutineHandle m_pendingReturn;
    Engine::Handle<Engine::Transform> m_owner;
    Engine::Handle<Engine::Transform> m_card;
    bool m_initialized = false;
};

/// Owns the card renderers among its children, and lends them to the cards that animate.
class PlayerCardRenderManager final : public KW::SingletonComponent<PlayerCardRenderManager> {
public:
    /// The free renderer that now shows the card; empty, with an error, when every renderer is busy.
    Engine::Handle<PlayerCardRendered> Render(const Engine::Handle<Engine::SceneObject>& cardObject);
    bool HasFreeRenderer() const;
    void ReturnAll();
    /// Set for good once the manager goes inactive or is destroyed: returned renderers then leave their cards alone.
    bool IsBeingDisabled = false;

    static constexpr float kRendererSpacing = 10000;

private:
    void Start() override { StartRoutine(SetUpRenderers()); }
    void OnDisable() override { IsBeingDisabled = true; }
    void OnDestroy() override { IsBeingDisabled = true; }
    Engine::Routine SetUpRenderers();

    std::vector<Engine::Handle<PlayerCardRendered>> m_renderedCards;
    Engine::Handle<Engine::Canvas> m_canvas;
};

/// Marks what a card's picture leaves out when cards are drawn into files for the shop.
class PlayerCardHideForRenders final : public Engine::Component {};

}  // namespace Brim
