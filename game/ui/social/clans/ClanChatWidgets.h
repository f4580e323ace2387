#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/server/socket/ChatRoom.h"

namespace Engine {
class Button;
class InputField;
class RectTransform;
class ScrollView;
}  // namespace Engine

namespace KW::Frontend {
class UIDataDictionary;
class UIMultiGridTypePopulator;
}  // namespace KW::Frontend

namespace KW::Server {
class ClanData;
}

namespace Brim {

class ClanChatMessageItem;

/// The clan screen's chat tab: the lines and notices of the joined clan, the line to write in with what room is left
/// on it, the count of lines not yet read, and for officers the panel that deletes a line. The clan chat controller
/// holds the messages; this shows them and follows its events.
class ClanChatWidget final : public Engine::Component,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IScreenDisabledHandler {
public:
    using Message = KW::Server::ChatRoom::Message;

    static void Describe(Engine::Type<ClanChatWidget>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    /// Everything up to now counts as read.
    void MarkMessagesSeen();
    void SetInspectDialog(bool enable);
    /// An officer's tap on a line opens the panel that deletes it; anyone else's does nothing.
    void InspectChatMessage(const Engine::Ref<Message>& message);

    void OnMessageUpdated(const std::string& text);
    void CheckForDraft();
    void OnSendMessage();
    void OnBeginDrag() { m_isDragging = true; }
    void OnEndDrag() { m_isDragging = false; }
    void DeleteInspected();

private:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Refresh();
    void CheckForUnseenMessages();
    void OnMessageRecieved(const Engine::Ref<Message>& message, const std::vector<Engine::Ref<Message>>& all);
    void OnPermissionsChanged();
    void ScrollToNewest();
    bool IsAtNewest() const;
    int MessageLimit() const;

    Engine::Handle<Engine::InputField> m_inputField;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Handle<KW::Frontend::UIMultiGridTypePopulator> m_populator;
    std::string m_message;
    Engine::Handle<Engine::ScrollView> m_scrollRect;
    bool m_isDragging = false;
    bool m_resetOnEnable = false;
    Engine::Handle<ClanChatMessageItem> m_inspectedMessageItem;
    Engine::Ref<Message> m_inspected;
};

/// A line that a player wrote, with its sender and its age; a tap on the name opens the sender's gamer card.
class ClanChatMessageItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static constexpr float TIME_UPDATE = 60;  ///< Seconds between refreshes of the age.

    static void Describe(Engine::Type<ClanChatMessageItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void Click();
    void OnPlayerClick();

    Engine::Ref<KW::Server::ChatRoom::Message> Message;

private:
    void Update() override;
    void PublishAge();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    double m_ts = 0;
    float m_updateTimer = 0;
};

/// A notice of the clan: someone joined, left, was promoted.
class ClanChatSystemItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ClanChatSystemItem>&) {}

    void OnInitItem(int index, const Engine::Value& data) override;
};

/// The clan's latest line, with its sender and age, outside the chat tab.
class ClanLastSentMessageWidget final : public Engine::Component,
                                        public KW::Frontend::IScreenActivatedHandler,
                                        public KW::Frontend::IScreenDisabledHandler {
public:
    using Message = KW::Server::ChatRoom::Message;
    static constexpr float TIME_UPDATE = 60;

    static void Describe(Engine::Type<ClanLastSentMessageWidget>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void OnPlayerClicked();

private:
    void Update() override;
    void ShowInitialMessage();
    bool ShowMessage(const Engine::Ref<Message>& message);
    void OnMessageReceived(const Engine::Ref<Message>& message, const std::vector<Engine::Ref<Message>>& messages);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<KW::Server::ClanData> m_clanData;
    float m_updateTime = 0;
    double m_updateTs = -1;
    std::string m_lastPlayerId;
};

}  // namespace Brim
