#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/marketplace/BlockchainNotificationData.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// A short note over the screen about one of the market's operations on a card: what happened, and the card. It closes
/// by itself after a few seconds.
class BlockchainNotificationDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    using Notification = BlockchainNotificationData::Notification;

    static void Describe(Engine::Type<BlockchainNotificationDialog>& type);
    /// Keeps the notification for the dialog, and has the market's overlay show it.
    static void Show(const Engine::Ref<Notification>& notification);

    void OnScreenActivated() override;
    void OnClose();

private:
    void Awake() override;
    void Update() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    float m_autoCloseTimer = 0;  ///< Seconds.
};

}  // namespace Brim
