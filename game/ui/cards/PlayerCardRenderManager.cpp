#include "game/ui/cards/PlayerCardRenderManager.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Debug.h"
#include "framework/core/device/DeviceSettings.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(PlayerCardRendered);
ENGINE_REGISTER(PlayerCardRenderManager);
ENGINE_REGISTER(PlayerCardHideForRenders);

namespace {

Vector2 SizeOf(const Handle<Transform>& transform) {
    const auto rect = transform.As<RectTransform>();
    return rect ? rect->GetRect().Size() : Vector2(0);
}

}  // namespace

void PlayerCardRendered::Init(int renderTexSize) {
    m_image = GetComponentInChildren<RawImage>(true);
    m_camera = GetComponentInChildren<Camera>(true);
    if (!m_image || !m_camera) return;
    m_imageSize = SizeOf(m_image->GetTransform());
    // GL wants a depth buffer for a camera's target. A device that cannot draw into the format gets the default one.
    m_texture = Make<RenderTexture>(renderTexSize, renderTexSize, 24, DEFAULT_FORMAT);
    m_texture->name = "PlayerCardRenderedTexture";
    m_camera->targetTexture = m_texture;
    m_camera->SetEnabled(false);
    m_image->SetTexture(m_texture);
    m_camera->GetTransform()->SetParent(GetTransform()->Parent(), true);
    m_initialized = true;
}

bool PlayerCardRendered::IsInitialized() {
    if (!m_initialized && KW::DeviceSettings::Initialized()) Init(KW::DeviceSettings::PlayerCardTextureSize());
    return m_image && m_camera && m_texture && m_initialized;
}

void PlayerCardRendered::Render(const Handle<SceneObject>& cardObject) {
    if (!cardObject) return;
    // First, so that an image lost with its screen is made again before it is needed.
    Cleanup();
    if (!IsInitialized()) return;
    m_card = cardObject->GetTransform();
    m_owner = m_card->Parent();
    GetSceneObject()->SetActive(true);

    const float cardScale = m_card->LocalScale().x;
    const int cardIndex = m_card->SiblingIndex();
    // The image takes the card's place: its middle where the card's middle stood.
    Vector3 middle = m_card->LocalPosition();
    if (const auto rect = m_card.As<RectTransform>()) middle += Vector3(rect->GetRect().Center() * cardScale, 0);
    m_image->GetTransform()->SetParent(m_owner, true);
    m_image->GetTransform()->SetSiblingIndex(cardIndex);
    m_image->GetTransform()->SetLocalPosition(middle);
    FitImage(cardScale);

    m_card->SetParent(m_camera->GetTransform(), true);
    m_card->SetLocalPosition({0, 0, kCardDistance});
    m_card->SetLocalScale(Vector3(1));
    m_camera->SetEnabled(true);

    if (m_pendingReturn.IsRunning()) m_pendingReturn.Stop();
    m_pendingReturn = {};
}

void PlayerCardRendered::FitImage(float cardScale) const {
    if (!m_image || !m_camera || m_imageSize.y <= 0) return;
    // The camera's picture is square, and the image shows all of it: the card keeps its size if the image is as
    // much larger than the card's part of the picture as the picture is larger than the card.
    const float picture = m_camera->VisibleHeightAt(kCardDistance);
    m_image->GetTransform()->SetLocalScale(Vector3(cardScale * picture / m_imageSize.y));
}

void PlayerCardRendered::ReturnToPool() {
    GetSceneObject()->SetActive(false);
    const Handle<PlayerCardRenderManager> manager = PlayerCardRenderManager::Instance();
    if (manager && !manager->IsBeingDisabled && m_camera && manager->GetSceneObject()->ActiveInHierarchy())
        m_pendingReturn = manager->StartRoutine(CleanupNextFrame());
}

Routine PlayerCardRendered::CleanupNextFrame() {
    // Not at once: a card is most often returned while its screen's hierarchy is being changed.
    co_await NextFrame();
    m_pendingReturn = {};
    Cleanup();
}

void PlayerCardRendered::Cleanup() {
    if (!m_card) return;
    if (m_camera && m_card->Parent() == m_camera->GetTransform()) {
        m_card->SetParent(m_owner, true);
        m_card->SetLocalPosition(Vector3(0));
    }
    m_card = nullptr;
    m_owner = nullptr;

    // A screen that was destroyed while it showed the card took the image with it.
    if (!m_image) MakeImage();
    m_image->GetTransform()->SetParent(GetTransform(), true);
    m_image->GetTransform()->SetLocalPosition(Vector3(0));
    m_image->GetTransform()->SetLocalScale(Vector3(1));
    if (!m_camera) return;
    m_camera->SetEnabled(false);

    if (const Handle<PlayerCardRenderManager> manager = PlayerCardRenderManager::Instance()) {
        GetTransform()->SetParent(manager->GetTransform(), false);
        GetTransform()->SetLocalPosition(m_camera->GetTransform()->LocalPosition());
    }
}

void PlayerCardRendered::MakeImage() {
    const Handle<SceneObject> image = SceneObject::Create<RectTransform>("Image", GetTransform());
    image->GetTransform().As<RectTransform>()->SetSizeDelta(m_imageSize);
    m_image = image->AddComponent<RawImage>();
    m_image->SetRaycastTarget(false);
    m_image->SetTexture(m_texture);
}

Handle<PlayerCardRendered> PlayerCardRenderManager::Render(const Handle<SceneObject>& cardObject) {
    const auto free = std::ranges::find_if(m_renderedCards, [](const Handle<PlayerCardRendered>& renderer) {
        return renderer && !renderer->GetSceneObject()->ActiveSelf();
    });
    if (free == m_renderedCards.end()) {
        KW::Debug::LogError("Failed to find a free card renderer");
        return nullptr;
    }
    const Handle<PlayerCardRendered>& renderer = *free;
    // The camera stands beside its renderer once that is set up, so it is the renderer's own, not a child's.
    if (m_canvas) m_canvas->worldCamera = renderer->GetCamera();
    renderer->Render(cardObject);
    return renderer;
}

bool PlayerCardRenderManager::HasFreeRenderer() const {
    return std::ranges::any_of(m_renderedCards, [](const Handle<PlayerCardRendered>& renderer) {
        return renderer && !renderer->GetSceneObject()->ActiveSelf();
    });
}

void PlayerCardRenderManager::ReturnAll() {
    for (const Handle<PlayerCardRendered>& renderer : m_renderedCards) {
        if (!renderer) continue;
        renderer->GetTransform()->SetParent(GetTransform(), true);
        renderer->GetSceneObject()->SetActive(false);
    }
}

Routine PlayerCardRenderManager::SetUpRenderers() {
    while (!KW::DeviceSettings::Initialized()) co_await NextFrame();
    m_canvas = GetComponent<Canvas>();
    m_renderedCards = GetComponentsInChildren<PlayerCardRendered>(true);
    for (int i = 0; i < std::ssize(m_renderedCards); ++i) {
        PlayerCardRendered& renderer = *m_renderedCards[i];
        renderer.Init(KW::DeviceSettings::PlayerCardTextureSize());
        renderer.GetSceneObject()->SetActive(false);
        renderer.GetTransform()->SetLocalPosition({0, -kRendererSpacing * static_cast<float>(i + 1), 0});
    }
}

}  // namespace Brim
