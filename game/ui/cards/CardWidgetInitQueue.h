#pragma once

#include <deque>

#include "engine/core/Enum.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class FELayer;
class UIBasePopulator;
}  // namespace KW::Frontend

namespace Brim {

class BrimItem;
class PlayerCardWidget;

/// Puts off the costly set-up of card widgets to the end of the frame, so that a grid that shows many cards at once
/// spreads the work: all of it every frame (Auto), a few a frame (AlwaysQueue), or a few a frame for the first
/// screenful and then all at once (QueueInitial). While the layer of its screen moves out, the set-ups wait: the flow
/// that the cards' pips look up may have ended already.
class CardWidgetInitQueue final : public Engine::Component {
public:
    ENGINE_ENUM(eMode, AlwaysQueue, QueueInitial, Auto);

    struct QueueItem {
        Engine::Handle<PlayerCardWidget> widget;
        Engine::Ref<BrimItem> card;
    };

    static void Describe(Engine::Type<CardWidgetInitQueue>& type);

    void Add(const Engine::Handle<PlayerCardWidget>& widget, const Engine::Ref<BrimItem>& item);
    /// Every entry of this very card, whatever widget it names.
    void Remove(const Engine::Ref<BrimItem>& item);
    void SetMode(eMode mode) { m_mode = mode; }
    eMode Mode() const { return m_mode; }
    int Count() const { return static_cast<int>(m_queue.size()); }

private:
    void OnEnable() override;
    void LateUpdate() override;
    void InitOldest();

    int m_processesPerFrame = 5;
    eMode m_mode = eMode::Auto;
    std::deque<QueueItem> m_queue;
    Engine::Handle<KW::Frontend::FELayer> m_screenLayer;
};

/// Beside a grid's populator: drops the queued set-ups of items that scroll out of view before their turn. An item
/// stands for a card, or is an inventory tile's data.
class ClearInvisibleItemsFromCardWidgetQueue final : public Engine::Component,
                                                     public KW::Frontend::IScreenActivatedHandler,
                                                     public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<ClearInvisibleItemsFromCardWidgetQueue>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnItemInvisible(const Engine::Handle<Engine::Transform>& transform, const Engine::Value& data);

private:
    void Awake() override;

    Engine::Handle<CardWidgetInitQueue> m_queue;
    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;
};

}  // namespace Brim
