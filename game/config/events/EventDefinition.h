#pragma once

#include "game/cards/lineups/RequirementOperator.h"
#include "game/config/events/EventFuel.h"
#include "game/config/events/EventParams.h"
#include "game/config/rewards/RankedRewardsDefinition.h"
#include "game/matchsetup/GameplayMods.h"
#include "game/playerdata/marketplace/MarketplaceConfig.h"

namespace Brim {

class BrimPlayerItem;
class RosterFilter;

/// A condition of entry, on the player's cards or profile. The server judges it; the client only describes it.
struct EventParams::EntryRequirement {
    ENGINE_ENUM(eScope, team, inventory);
    using eTest = eRequirementOperator;

    void Serialise(KW::DictSerialiser& serialiser);

    /// A text key: the one for this tag and scope, or else the one for the tag.
    std::string GetEntryRequirementString(const std::string& prefix) const;

    std::string m_tag;  ///< Empty when there is no such requirement.
    int m_count = 0;
    eScope m_scope = eScope::team;
    eTest m_test = eTest::eq;
    MarketplaceConfig m_marketplaceConfig;
};

/// What never changes about one event: its name, prizes, conditions of entry, bonuses and fuel rule.
struct EventParams::EventDefinition {
    /// An extra reward for winning with certain cards in the lineup.
    class RosterWinBonus {
    public:
        using Cards = std::vector<Engine::Ref<BrimPlayerItem>>;

        /// A filter that is missing or malformed is logged, and passes no card.
        void Serialise(KW::DictSerialiser& serialiser);

        std::string GetDescription() const;
        bool Passes(const Engine::Ref<BrimPlayerItem>& card) const;
        int GetNumActiveBonuses(const Cards& players) const;
        bool IsFulfilled(const Cards& players) const { return GetNumActiveBonuses(players) == m_maxPlayers; }
        /// The first cards that earn the bonus, put in order of power.
        Cards GetActiveBonusPlayers(const Cards& players) const;
        std::vector<std::string> GetActiveBonusPlayersIds(const Cards& players) const;

        std::string m_id;
        int m_maxPlayers = 0;
        Engine::Ref<RosterFilter> m_filter;
        RewardsDefinition m_rewards;
        MarketplaceConfig m_marketplaceConfig;

    private:
        void CompileFilter();

        std::string m_filterText;
    };

    virtual ~EventDefinition() = default;
    virtual void Serialise(KW::DictSerialiser& serialiser);

    bool HasRosterRequirements() const { return !m_rosterRequirement.m_tag.empty(); }
    bool HasProfileRequirements() const { return !m_profileRequirement.m_tag.empty(); }
    bool HasRosterFilter() const { return !m_rosterFilter.empty(); }
    bool HasRosterBonuses() const { return !m_rosterBonuses.empty(); }
    bool HasGameplayMods() const { return !m_gameplayMods.empty(); }
    bool BelongsToProgram(std::string_view programId) const;

    /// A text key.
    const std::string& GetName() const { return m_name; }
    /// "Name - Difficulty", with the name cut short to fit under `maxTitleLength` unless that is negative.
    std::string GetFormattedName(bool stripTags, int maxTitleLength = -1) const;
    std::string GetDifficultyName() const;

    /// The matches take the mods in turn. Null when there are none.
    const GameplayMods* GetNextGameplayMod(int matchesPlayed) const;
    /// Texts about the next match's mods; none without mods, or without a text for them.
    std::optional<std::string> BuildGameplayModString(std::string_view keyPrefix, int matchesPlayed) const;
    std::optional<std::string> GetGameplayModsOverviewString(int matchesPlayed) const;
    std::optional<std::string> GetGameplayModsFullString(int matchesPlayed) const;

    std::string m_id;
    int m_difficulty = 0;  ///< Negative for an event without difficulties.
    std::string m_type = "league";
    std::string m_name;
    std::string m_skin = "default";
    int m_priority = 10;
    int m_ftuePriority = 0;
    RankedRewardsDefinition m_rewards;
    ResourceCollection m_cost;
    ePrimaryRequirement m_primaryRequirement = ePrimaryRequirement::all;
    EntryRequirement m_rosterRequirement;
    EntryRequirement m_profileRequirement;
    std::string m_rosterFilter;  ///< The JSON text of a RosterFilter.
    MarketplaceConfig m_rosterFilterMarketplaceConfig;
    std::vector<RosterWinBonus> m_rosterBonuses;
    std::vector<GameplayMods> m_gameplayMods;
    float m_leadDays = 0;
    float m_durationDays = 0;
    std::vector<std::string> m_programs;
    eLeadupType m_leadupType = eLeadupType::can_enter;
    Engine::Ref<EventFuelDefinition> m_fuel;  ///< Empty without a fuel rule.
};

struct EventParams::LeagueDefinition : EventDefinition {
    struct MatchRewards {
        void Serialise(KW::DictSerialiser& serialiser);

        int m_winPoints = 0;
        int m_lossPoints = 0;
        std::string m_winRewardsId;
        std::string m_lossRewardsId;
    };

    void Serialise(KW::DictSerialiser& serialiser) override;

    std::vector<MatchRewards> m_matchRewards;
};

}  // namespace Brim
