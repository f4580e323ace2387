#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/profile/PlayerMessageOfTheDayData.h"

namespace KW::Frontend {
class ScrollSnapRect;
}

namespace Brim {

/// One page of the messages of the day: it shows its message's own values, or is hidden without one.
class MessageOfTheDayMessage final : public Engine::Component {
public:
    void SetMessage(const PlayerMessageOfTheDayData::Message* message);
};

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
    /// The page view's news that another page is in front.
    void OnSetMessage(int index);
    /// The page's own button: it closes the messages and goes where the message says.
    void OnButtonClicked();
    void OnClose();

private:
    void Awake() override;

    Engine::Handle<KW::Frontend::ScrollSnapRect> m_pageView;
    std::vector<Engine::Handle<MessageOfTheDayMessage>> m_messageSlots;
    Engine::Dictionary m_defaults;
    int m_messageCount = 0;
    int m_index = 0;
};

}  // namespace Brim
