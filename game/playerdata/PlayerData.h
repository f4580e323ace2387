#pragma once

#include <set>
#include <string>
#include <vector>

#include "framework/server/player/PlayerDataBase.h"

namespace KW::Server {
class Mailbox;
class PlayerClanData;
}  // namespace KW::Server

namespace Brim {

class AccountStats;
class BlockchainNotificationData;
class BrimBlueprintItem;
class BrimItem;
class BrimPlayerItem;
class LeagueData;
class PlayerAvatars;
class PlayerCampaignData;
class PlayerChainedOfferData;
class PlayerCharterLeagueData;
class PlayerClanLeagueData;
class PlayerCraftingData;
class PlayerEventsData;
class PlayerExchangeStoreData;
class PlayerFtueTaskData;
class PlayerMarketplaceData;
class PlayerMessageOfTheDayData;
class PlayerPacksData;
class PlayerPermissions;
class PlayerProfileCache;
class PlayerQuickMatchData;
class PlayerResources;
class PlayerSeasonalProgramData;
class PlayerSecondaryProgramData;
class PlayerStadiumsModeData;
class PlayerTeamData;
class PlayerTieredLeagueData;
class PlayerTrainingData;
class PlayerTutorial;
class PlayerXPRoadData;
class RequestedPackCache;
class RewardCalender;
class SynergyData;
class TradeWireData;
class TrainPlayerUpgradeCache;
struct RewardsDefinition;
struct FeatureUnlockCriteria;
enum class eUnlockableFeature;
template <class T>
class ItemInventory;

/// The root of the signed-in player's state, and the only way to reach it. It owns one part for each domain: an Object
/// that registers its client commands when it is made. A reboot destroys the root with its parts, and makes a new one.
class PlayerData : public KW::Server::PlayerDataBase {
public:
    /// Empty before the root has woken, after its end, and on the server. The getters of the parts throw then.
    static Engine::Handle<PlayerData> Instance();

    static Engine::Handle<PlayerResources> GetResources() { return Instance()->m_resources; }
    static Engine::Handle<PlayerTeamData> GetTeamData() { return Instance()->m_teamData; }
    static Engine::Handle<PlayerEventsData> GetEventsData() { return Instance()->m_eventData; }
    static Engine::Handle<PlayerCampaignData> GetCampaignData() { return Instance()->m_campaignData; }
    static Engine::Handle<PlayerTieredLeagueData> GetTieredLeagueData() { return Instance()->m_tieredLeagueData; }
    static Engine::Handle<PlayerClanLeagueData> GetClanLeagueData() { return Instance()->m_clanLeagueData; }
    static Engine::Handle<PlayerPacksData> GetPacksData() { return Instance()->m_packsData; }
    static Engine::Handle<PlayerExchangeStoreData> GetExchangeStoreData() { return Instance()->m_exchangeStoreData; }
    static Engine::Handle<PlayerCharterLeagueData> GetCharterLeagueData() { return Instance()->m_charterLeagueData; }
    static Engine::Handle<PlayerTutorial> GetTutorial() { return Instance()->m_tutorial; }
    static Engine::Handle<AccountStats> GetAccountStats() { return Instance()->m_accountStats; }
    static Engine::Handle<PlayerPermissions> GetPermissions() { return Instance()->m_permissions; }
    static Engine::Handle<RewardCalender> GetRewardCalender() { return Instance()->m_rewardCalender; }
    static Engine::Handle<PlayerSeasonalProgramData> GetSeasonalProgramData() {
        return Instance()->m_seasonalProgramData;
    }
    static Engine::Handle<PlayerSecondaryProgramData> GetSecondaryProgramData() {
        return Instance()->m_secondaryProgramData;
    }
    static Engine::Handle<ItemInventory<BrimBlueprintItem>> GetBlueprints() { return Instance()->m_blueprints; }
    static Engine::Handle<PlayerMarketplaceData> GetMarketplaceData() { return Instance()->m_marketplaceData; }
    static Engine::Handle<BlockchainNotificationData> GetBlockchainNotificationData() {
        return Instance()->m_blockchainNotificationData;
    }
    static Engine::Handle<PlayerProfileCache> GetPlayerProfileCache() { return Instance()->m_playerProfileCache; }
    static Engine::Handle<RequestedPackCache> GetRequestedPackCache() { return Instance()->m_requestedPackCache; }
    static Engine::Handle<PlayerMessageOfTheDayData> GetPlayerMessageOfTheDayData() {
        return Instance()->m_messageOfTheDayData;
    }
    static Engine::Handle<PlayerAvatars> GetPlayerAvatars() { return Instance()->m_avatars; }
    static Engine::Handle<PlayerCraftingData> GetCraftingData() { return Instance()->m_craftingData; }
    static Engine::Handle<SynergyData> GetSynergyData() { return Instance()->m_synergyData; }
    static Engine::Handle<PlayerXPRoadData> GetXPRoadData() { return Instance()->m_xpRoadData; }
    static Engine::Handle<PlayerQuickMatchData> GetQuickMatchData() { return Instance()->m_quickMatchData; }
    static Engine::Handle<PlayerChainedOfferData> GetChainedOfferData() { return Instance()->m_chainedOfferData; }
    static Engine::Handle<TradeWireData> GetTradeWireData() { return Instance()->m_tradeWireData; }
    static Engine::Handle<PlayerTrainingData> GetTrainingData() { return Instance()->m_trainingData; }
    static Engine::Handle<PlayerStadiumsModeData> GetStadiumsModeData() { return Instance()->m_stadiumsModeData; }
    static Engine::Handle<TrainPlayerUpgradeCache> GetUpgradeCache() { return Instance()->m_upgradeCache; }
    static Engine::Handle<PlayerFtueTaskData> GetFtueTaskData() { return Instance()->m_ftueTaskData; }
    static Engine::Handle<KW::Server::Mailbox> GetMailbox() { return Instance()->m_mailbox; }
    static Engine::Handle<ItemInventory<BrimPlayerItem>> GetRoster();
    static Engine::Ref<LeagueData> GetLeagueData(const std::string& id);

    void ReadLogin(KW::DictSerialiser& serialiser) override;

    int Level() const { return m_level; }
    /// The level-up request's local step. The level changes only by the server's "setPlayerLevel", which a level-up
    /// that the server declines never sends, so nothing is guessed here.
    void _SetLevel(int /*level*/) {}
    bool InvitesAllowed() const { return m_invitesAllowed; }
    void SetInvitesAllowed(bool allowed) { m_invitesAllowed = allowed; }
    bool IsNewPlayer() const { return m_isNewPlayer; }
    /// The date of birth as the player entered it. It stays on the device.
    const std::string& DOB() const { return m_dob; }
    void SetDOB(const std::string& dob);

    /// Credits a bundle's resources and program points ahead of the server. Returns false if it holds anything else.
    bool TryReward(const RewardsDefinition& reward);

    // A lesson that is done unlocks a feature; so does its level or its trophy count, unless the caller waits for the
    // lesson. The out-value is the trophies that the feature needs, for telling the player.
    bool IsFeatureUnlocked(const FeatureUnlockCriteria& criteria, bool requireTutorialComplete,
                           int& trophyRequirement) const;
    bool IsFeatureUnlocked(eUnlockableFeature feature, bool requireTutorialComplete, int& trophyCount) const;
    bool IsFeatureUnlocked(eUnlockableFeature feature, int& trophyCount) const;
    bool IsFeatureUnlocked(eUnlockableFeature feature) const;
    bool IsFeatureUnlockedWaitForTutorial(eUnlockableFeature feature, int& trophyCount) const;
    bool IsFeatureUnlockedWaitForTutorial(eUnlockableFeature feature) const;
    bool IsProgramFeatureUnlocked() const { return true; }
    bool IsCampaignArenaUnlocked() const { return true; }
    bool IsProgramSagaUnlocked() const { return true; }
    bool IsLeagueUnlocked() const { return true; }
    bool HasCompletedSeason2Ftue() const;
    bool IsPlayerOnboarded() const;
    static bool HasSeenFeatureUnlocked(eUnlockableFeature feature);
    static void SetHasSeenFeatureUnlocked(eUnlockableFeature feature);

    /// Once confirmed, the terms are not shown again until the next run.
    static bool ShouldShowTermsOfService();
    static void TermsOfServiceConfirmed();

    static bool AreThrowControlsInverted();
    static void ToggleInvertedControls();
    static Engine::Global<Engine::Event<>> g_onControlsInvertChange;

    /// Whether the player owns anything that is on the chain: a charter league, a limited edition or a blueprint.
    bool HasNFT() const;
    static bool IsOwnedItem(const std::string& itemId);

    // Cards and blueprints that are being fused, or were since the root was made.
    void TrackMergingItems(const BrimItem& playerItem, const BrimItem& blueprintItem);
    void TrackMergedItems(const BrimItem& playerItem, const BrimItem& blueprintItem);
    bool IsMerging(const std::string& guid) const { return m_mergingItems.contains(guid); }
    bool WasMerged(const std::string& guid) const { return m_mergedItems.contains(guid); }

private:
    void Awake() override;
    void OnDestroy() override;

    template <class Part, class... Args>
    void Create(Engine::Ref<Part>& part, Args&&... args);
    void CreateParts();
    void LogInParts();
    bool IsUnlockedByShortcut(eUnlockableFeature feature, bool requireTutorialComplete) const;

    void SetPlayerLevel(const std::string& json);
    void SetPlayerSettings(const std::string& json);
    void SetPlayerIsNew(const std::string& json);
    void CheckIfXpHasPassedThresholdForCurrentLevel() const;

    int m_level = 0;
    bool m_invitesAllowed = true;
    bool m_isNewPlayer = false;
    std::string m_dob;
    std::set<std::string> m_mergingItems;
    std::set<std::string> m_mergedItems;

    std::vector<Engine::Ref<Engine::Object>> m_parts;  ///< In order of creation, which is also that of destruction.
    Engine::Ref<PlayerResources> m_resources;
    Engine::Ref<KW::Server::Mailbox> m_mailbox;
    Engine::Ref<PlayerTeamData> m_teamData;
    Engine::Ref<PlayerEventsData> m_eventData;
    Engine::Ref<PlayerCampaignData> m_campaignData;
    Engine::Ref<PlayerTieredLeagueData> m_tieredLeagueData;
    Engine::Ref<KW::Server::PlayerClanData> m_clanData;
    Engine::Ref<PlayerClanLeagueData> m_clanLeagueData;
    Engine::Ref<PlayerPacksData> m_packsData;
    Engine::Ref<PlayerExchangeStoreData> m_exchangeStoreData;
    Engine::Ref<PlayerCharterLeagueData> m_charterLeagueData;
    Engine::Ref<PlayerTutorial> m_tutorial;
    Engine::Ref<AccountStats> m_accountStats;
    Engine::Ref<PlayerPermissions> m_permissions;
    Engine::Ref<RewardCalender> m_rewardCalender;
    Engine::Ref<PlayerSeasonalProgramData> m_seasonalProgramData;
    Engine::Ref<PlayerSecondaryProgramData> m_secondaryProgramData;
    Engine::Ref<ItemInventory<BrimBlueprintItem>> m_blueprints;
    Engine::Ref<PlayerMarketplaceData> m_marketplaceData;
    Engine::Ref<BlockchainNotificationData> m_blockchainNotificationData;
    Engine::Ref<PlayerProfileCache> m_playerProfileCache;
    Engine::Ref<RequestedPackCache> m_requestedPackCache;
    Engine::Ref<PlayerMessageOfTheDayData> m_messageOfTheDayData;
    Engine::Ref<PlayerAvatars> m_avatars;
    Engine::Ref<PlayerCraftingData> m_craftingData;
    Engine::Ref<SynergyData> m_synergyData;
    Engine::Ref<PlayerXPRoadData> m_xpRoadData;
    Engine::Ref<PlayerQuickMatchData> m_quickMatchData;
    Engine::Ref<PlayerChainedOfferData> m_chainedOfferData;
    Engine::Ref<TradeWireData> m_tradeWireData;
    Engine::Ref<PlayerTrainingData> m_trainingData;
    Engine::Ref<PlayerStadiumsModeData> m_stadiumsModeData;
    Engine::Ref<TrainPlayerUpgradeCache> m_upgradeCache;
    Engine::Ref<PlayerFtueTaskData> m_ftueTaskData;
};

}  // namespace Brim
