// The campaign. The "campaign" document is the payload of "setCampaignData"; empty, it means no season and full fuel.

#include "localserver/Feature.h"
#include "localserver/features/Club.h"

namespace Brim::LocalServer {
namespace {

void SendCampaign(Request& request) {
    const Dictionary campaign = request.Player().Document("campaign").Copy();
    campaign.Set("player_team", static_cast<int>(ClubOf(request.Player())));
    request.Command("setCampaignData", campaign);
}

const Feature kCampaign = Feature("campaign").OnLogin(SendCampaign);

}  // namespace
}  // namespace Brim::LocalServer
