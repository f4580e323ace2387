#pragma once

#include <string>
#include <vector>

#include "engine/graph/GraphAction.h"
#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/playerdata/mail/Mailbox.h"

namespace KW::Frontend {

class FEScreen;
class UIDataDictionary;

/// Any component of a mail's own screen may take the mail that the screen is about to show.
class IMailboxDataHandler {
public:
    virtual void InitMailData(const Engine::Ref<Server::Mailbox::Mail>& mail) = 0;
    /// Whether the screen gives way through the mailbox screen, which hands the mail's rewards over as it does.
    virtual bool IsClosedByMailbox() const { return false; }

protected:
    ~IMailboxDataHandler() = default;
};

/// Works through a queue of mail: pushes each mail's own screen on top of itself, waits until the player has closed it,
/// and at the end tells the server that the mail was read, or deletes it, and leaves with "ON_DONE".
///
///     MailboxScreen::InitScreen(mail, true);
///     screens->PushScreen("MailboxScreen", stack);
class MailboxScreen final : public Engine::Component, public IScreenActivatedHandler, public IScreenUpdateHandler {
public:
    static void Describe(Engine::Type<MailboxScreen>& type);

    static void InitScreen(const Server::Mailbox::MailList& list, bool deleteAfterRead);
    static void InitScreen(const Engine::Ref<Server::Mailbox::Mail>& mail, bool deleteAfterRead);

    void RemoveCurrentMailScreen();

    void OnScreenActivated() override;
    void OnScreenUpdate() override;

private:
    void ShowNext();
    void Finish();

    Engine::Handle<Engine::SceneObject> m_loadingState;
    Server::Mailbox::MailList m_read;
    std::string m_currentScreenName;
    bool m_isFinished = false;
    Engine::Handle<FEScreen> m_screen;
};

/// Lists the mail whose tags begin with any of its prefixes, newest first: "state", "num" and "mail".
class MailboxList final : public Engine::Component, public IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<MailboxList>& type);

    void OnScreenActivated() override;

private:
    std::vector<std::string> m_tagPrefix;
    bool m_ignoreRead = true;
    Engine::Handle<UIDataDictionary> m_dictionary;
};

/// A row of a MailboxList, with a button to view its mail and one to delete it.
class MailboxListItem final : public Engine::Component, public IGridPopulatorItem {
public:
    static void Describe(Engine::Type<MailboxListItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnDeleteClicked();
    void OnViewMailClicked();
    void SetRead();

private:
    Engine::Handle<UIDataDictionary> m_dictionary;
    Engine::Ref<Server::Mailbox::Mail> m_mail;
};

/// The close button of a mail's own screen.
class RemoveCurrentMailOnClick final : public Engine::Component {
public:
    static void Describe(Engine::Type<RemoveCurrentMailOnClick>& type);

    void OnClick();

private:
    void OnEnable() override;
    void OnDisable() override { m_mailScreen = nullptr; }

    Engine::Handle<MailboxScreen> m_mailScreen;
};

/// Gives a mail's own screen the mail's data, and its rewards as "rewards".
class MailDataDictionaryScreen final : public Engine::Component, public IMailboxDataHandler {
public:
    void InitMailData(const Engine::Ref<Server::Mailbox::Mail>& mail) override;

private:
    void Awake() override;

    Engine::Handle<UIDataDictionary> m_dd;
};

/// Puts the values of a mail's data that the dictionary declares into it.
void SetMailVariables(UIDataDictionary& dictionary, const Server::Mailbox::Mail& mail);

/// Shows the unread mail of the given locations through the mailbox screen, or sends "ON_DONE" when there is none.
class CheckMailbox final : public Engine::GraphAction {
public:
    static void Describe(Engine::Type<CheckMailbox>& type);

private:
    void OnEnter() override;

    std::vector<std::string> m_location;
    bool m_deleteAfterRead = true;
    bool m_ignoreRead = true;
    Server::Mailbox::MailList m_mail;
};

}  // namespace KW::Frontend
