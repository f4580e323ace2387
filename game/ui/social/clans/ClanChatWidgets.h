#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The clan screen's chat tab: the messages of the clan's two rooms, the line to write in, and what is unread.
class ClanChatWidget final : public Engine::Component,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<ClanChatWidget>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override {}

    /// Everything up to now counts as read.
    void MarkMessagesSeen();
    void SetInspectDialog(bool enable);

private:
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
