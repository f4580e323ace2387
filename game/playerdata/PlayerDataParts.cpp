// The order in which the parts of the player's state are made, and are told of a log-in.

#include "game/cards/items/BrimBlueprintItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/crafting/PlayerCraftingData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/mail/Mailbox.h"
#include "game/playerdata/marketplace/BlockchainNotificationData.h"
#include "game/playerdata/marketplace/PlayerMarketplaceData.h"
#include "game/playerdata/marketplace/TradeWireData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerCharterLeagueData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/modes/PlayerQuickMatchData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/packs/RequestedPackCache.h"
#include "game/playerdata/profile/PlayerAvatars.h"
#include "game/playerdata/profile/PlayerMessageOfTheDayData.h"
#include "game/playerdata/profile/PlayerPermissions.h"
#include "game/playerdata/profile/PlayerProfileCache.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/programs/PlayerSecondaryProgramData.h"
#include "game/playerdata/programs/RewardCalender.h"
#include "game/playerdata/progress/PlayerTutorial.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/playerdata/shop/PlayerChainedOfferData.h"
#include "game/playerdata/shop/PlayerExchangeStoreData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/team/PlayerTeamData.h"
#include "game/playerdata/team/SynergyData.h"
#include "game/playerdata/training/PlayerTrainingData.h"
#include "game/playerdata/training/TrainPlayerUpgradeCache.h"

namespace Brim {

// Makes a part and lists it in m_parts, which is what OnDestroy walks; a part made in another way
// would be left out there. The member is set only once the constructor has returned, so a part
// cannot reach itself through its getter while it is being made.
template <class Part, class... Args>
void PlayerData::Create(Engine::Ref<Part>& part, Args&&... args) {
    part = Engine::Make<Part>(std::forward<Args>(args)...);
    m_parts.push_back(part);
}

// The order matters to constructors: through the getters a part can reach those made above it,
// while those below are still empty. OnDestroy goes through the same order from the front, so the
// resources are destroyed first, and a later part cannot count on an earlier one during its own
// teardown.
void PlayerData::CreateParts() {
    Create(m_resources);

    Create(m_mailbox);

    // GetRoster goes through this part, so a part made earlier cannot ask for the roster in its
    // constructor.
    Create(m_teamData);

    Create(m_eventData);

    Create(m_campaignData);

    Create(m_tieredLeagueData);

    // No getter gives this one out; LogInParts reaches it directly.
    Create(m_clanData);

    Create(m_clanLeagueData);

    Create(m_packsData);

    Create(m_exchangeStoreData);

    Create(m_charterLeagueData);

    Create(m_tutorial);

    Create(m_accountStats);

    Create(m_permissions);

    Create(m_rewardCalender);

    Create(m_seasonalProgramData);

    Create(m_secondaryProgramData);

    // IsOwnedItem searches this inventory as well as the roster, so it needs both in place.
    Create(m_blueprints, "Blueprint");

    Create(m_marketplaceData);

    Create(m_blockchainNotificationData);

    Create(m_playerProfileCache);

    Create(m_requestedPackCache);

    Create(m_messageOfTheDayData);

    Create(m_avatars);

    Create(m_craftingData);

    Create(m_synergyData);

    Create(m_xpRoadData);

    Create(m_quickMatchData);

    Create(m_chainedOfferData);

    Create(m_tradeWireData);

    Create(m_trainingData);

    Create(m_stadiumsModeData);

    Create(m_upgradeCache);

    Create(m_ftueTaskData);
}

// Works on parts that already exist, so what they held before the log-in is still there when these
// calls come. The list is separate from that in CreateParts and has its own order, with the clan
// ahead of the campaign and the team. A new part that must act on a log-in has to be added here
// too.
void PlayerData::LogInParts() {
    m_clanData->Login();

    m_campaignData->Login();

    m_teamData->Login();

    m_tieredLeagueData->OnLoggedIn();

    m_messageOfTheDayData->Login();

    m_marketplaceData->Login();

    m_synergyData->Login();

    m_stadiumsModeData->UpdateParams();
}

}  // namespace Brim
