#pragma once

#include "engine/core/Event.h"
#include "engine/core/Value.h"

namespace KW {
class DictSerialiser;
}

namespace KW::Server {

/// Every message that the server has addressed to the player, in the server's order. Expired mail stays until the
/// server drops it, and only the queries that say so hide it. `ignoreRead` leaves out mail that has been read.
class Mailbox : public Engine::Object {
public:
    class Mail : public Engine::Object {
    public:
        void Serialise(DictSerialiser& s);

        /// Differs when the server sends the same tag again with a new time.
        std::string UID() const;
        /// The screen that shows this mail.
        const std::string& ScreenId() const { return m_screen; }
        /// Free values, for that screen to bind.
        const Engine::Dictionary& Data() const { return m_data; }
        const Engine::Dictionary& Rewards() const { return m_rewards; }
        bool HasRewards() const { return !m_rewards.IsEmpty(); }
        const std::string& GetTag() const { return m_tag; }
        double GetCreatedTime() const { return m_createdTime; }
        double GetExpireTime() const { return m_expireTime; }
        bool ContainsLocation(std::string_view location) const;
        bool IsRead() const { return m_isRead; }
        void SetRead() { m_isRead = true; }

    private:
        std::vector<std::string> m_locations;
        std::string m_tag;
        bool m_isRead = false;
        double m_createdTime = 0;
        double m_expireTime = 0;
        std::string m_screen;
        Engine::Dictionary m_data;
        Engine::Dictionary m_rewards;
    };

    using MailList = std::vector<Engine::Ref<Mail>>;

    static Engine::Handle<Mailbox> Instance();

    void FetchMail();
    void ClearMail();
    // Local changes; UpdateMailLogic also tells the server. Mail stays read even if the server sends it unread again.
    void SetMailRead(const Engine::Ref<Mail>& mail);
    void SetMailRead(const MailList& list);
    void DeleteMail(MailList list);

    // These three hide expired mail.
    MailList GetMail(std::string_view location, bool ignoreRead) const;
    void GetMail(std::string_view location, bool ignoreRead, MailList& appendTo) const;
    int GetNumMail(std::string_view location, bool ignoreRead) const;

    // These two take a mail once for each of the locations that it has.
    MailList GetMail(const std::vector<std::string>& locations) const;
    int GetNumMail(const std::vector<std::string>& locations, bool ignoreRead) const;

    Engine::Ref<Mail> GetFirstMailAtLocation(std::string_view location, bool ignoreRead) const;
    bool HasMail(std::string_view location) const { return bool(GetFirstMailAtLocation(location, false)); }
    bool HasUnreadMail(std::string_view location) const { return bool(GetFirstMailAtLocation(location, true)); }
    static int GetUnrealMailCount(const MailList& list);

    Engine::Ref<Mail> GetMailWithTag(std::string_view tag, bool ignoreRead) const;
    /// Appends those that the list lacks.
    void AddMailWithTagPrefix(MailList& list, std::string_view prefix, bool ignoreRead) const;
    bool HasMailWithTagPrefix(std::string_view prefix, bool ignoreRead) const;

    /// -1 before the first full refresh.
    double GetTimeLastUpdated() const { return m_lastUpdateTime; }

    Engine::Event<> m_mailUpdated;  ///< Only after a full refresh.

private:
    void OnCreated() override;
    MailList Candidates(bool ignoreRead) const;
    void OnSetMail(const std::string& json);
    void OnDeleteMail(const std::string& json);
    void OnSetMailRead(const std::string& json);
    MailList GetMailWithTags(const std::vector<std::string>& tags) const;

    MailList m_mail;
    std::set<std::string> m_readMail;  ///< UIDs.
    double m_lastUpdateTime = -1;
};

}  // namespace KW::Server
