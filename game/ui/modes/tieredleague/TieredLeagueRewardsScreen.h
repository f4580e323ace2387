#pragma once

#include "engine/scene/Component.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/ui/social/MailboxScreen.h"

namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

class PackData;

/// The page that the inbox opens for a season's reward mail: where the player finished, what that paid, and the
/// crate, which opens through the reveal. Whatever stops the crate ends with the spinner gone and a sentence.
class TieredLeagueRewardsScreen final : public Engine::Component, public KW::Frontend::IMailboxDataHandler {
public:
    static void Describe(Engine::Type<TieredLeagueRewardsScreen>& type);

    void InitMailData(const Engine::Ref<KW::Server::Mailbox::Mail>& mail) override;
    /// Fetches the crate's record, opens the mail, and reveals what the server gave.
    void OnOpenCrate();
    /// Closes the page, and leaves the mail for later.
    void SkipRewards();

private:
    KW::Frontend::UIDataDictionary& Dd();
    std::string StackName() const;
    static std::string CrateId(const std::string& id);
    void OnPackData(const Engine::Ref<KW::Server::TransactionLogic>& logic);
    void OnMailOpened(const Engine::Ref<KW::Server::TransactionLogic>& logic);
    void Fail(const std::string& message);

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    RewardsDefinition m_rewardsDefinition;
    KW::Server::Mailbox::MailList m_mail;
    Engine::Ref<PackData> m_pack;
};

}  // namespace Brim
