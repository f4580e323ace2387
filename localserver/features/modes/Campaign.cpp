// The campaign. The "campaign" document is the payload of "setCampaignData"; empty, it means no season and full fuel.

#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

void SendCampaign(Request& request) { request.Command("setCampaignData", request.Player().Document("campaign")); }

const Feature kCampaign = Feature("campaign").OnLogin(SendCampaign);

}  // namespace
}  // namespace Brim::LocalServer
