// The page that a campaign season's reward mail opens on. Showing it closes the finished arena on the server, so that
// the player goes on to choose the next season.

#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/ui/social/MailboxScreen.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

std::string TextOf(const Dictionary& data, std::string_view key) {
    return data.Has(key) && data.At(key).Kind() == Value::eKind::Text ? data.At(key).AsText() : std::string();
}

class CampaignRewardsScreen final : public Component, public IMailboxDataHandler {
public:
    static void Describe(Type<CampaignRewardsScreen>& type) {
        type.Handler("OnCollectClicked", &CampaignRewardsScreen::OnCollectClicked);
    }

    void InitMailData(const Ref<KW::Server::Mailbox::Mail>& mail) override {
        UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
        const Dictionary& data = mail->Data();
        for (const auto& [key, value] : data) dd.SetVariable(key, value);
        dd.SetVariable("rewards", mail->Rewards());
        const std::string arenaType = TextOf(data, "arena_type");
        dd.SetVariables(
            {{"title_string", "TEXT_CrownmatchRewardsTitle_" + arenaType},
             {"player_stage_string", "TEXT_PlayoffRewardsStage_" + arenaType + "_" + TextOf(data, "reward_tier")}});
        Make<KW::Server::GenericServerTransactionLogic>("cancelCampaignArena", Dictionary(),
                                                        KW::Server::TransactionLogic::ORDER_DEPENDENT)
            ->Submit();
    }

private:
    /// The mail's rewards are given as the mailbox marks it read, once this page gives way.
    void OnCollectClicked() {
        const auto screens = FEScreenManager::Instance();
        if (const auto mailbox = screens->GetComponentOnActiveScreen<MailboxScreen>())
            return mailbox->RemoveCurrentMailScreen();
        FEFlowController::Instance()->SendFlowEvent("ON_BACK");
    }
};
ENGINE_REGISTER(CampaignRewardsScreen);

}  // namespace
}  // namespace Brim
