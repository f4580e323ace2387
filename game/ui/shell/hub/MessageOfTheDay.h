#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/profile/PlayerMessageOfTheDayData.h"

namespace Brim {

/// The messages of the day, a page each, over the front end. Whoever opens it gives it the list first; it closes at
/// once without one.
class MessageOfTheDayScreen final : public Engine::Component,
                                    public KW::Frontend::IScreenActivatedHandler,
                                    public KW::Frontend::IScreenDisabledHandler {
public:
    using Messages = PlayerMessageOfTheDayData::Messages;

    static void Describe(Engine::Type<MessageOfTheDayScreen>& type);
    static void InitScreen(Messages messages);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    /// Shows one message, and marks it seen.
    void SetMessage(int index, const PlayerMessageOfTheDayData::Message& message);
    void OnSetMessage(int index);
    void OnNext() { OnSetMessage(m_index + 1); }
    void OnPrevious() { OnSetMessage(m_index - 1); }
    /// The page's own button: it closes the messages and goes where the message says.
    void OnButtonClicked();
    void OnClose();

private:
    void Awake() override;

    Engine::Dictionary m_defaults;
    int m_messageCount = 0;
    int m_index = 0;
};

}  // namespace Brim
