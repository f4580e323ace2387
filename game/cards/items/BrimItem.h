#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Callback.h"
#include "game/cards/items/Item.h"
#include "game/cards/league/BrimStructure.h"
#include "game/cards/league/Role.h"

namespace Brim {

/// The texture of a headshot, by its id, which comes from the server: one that is not a plain name, and so could reach
/// outside the headshots' folder, gives empty text.
std::string HeadshotTexture(std::string_view headshotId);

/// A card, owned or merely defined. Reading the same card again updates it in place; between reads, only the synergy
/// recomputation changes its ratings and power.
class BrimItem : public Item {
public:
    ENGINE_ENUM(eRarity, common, rare, epic, legendary, orvane);
    ENGINE_ENUM(eItemType, base_card, le, nat, blueprint);
    ENGINE_ENUM(eRating, speed_rating, strength_rating, quickness_rating, acceleration_rating, presence_rating,
                endurance_rating, jump_rating, carry_rating, bc_power_move_rating, bc_skill_move_rating, catch_rating,
                insane_catch_rating, throw_power_rating, short_pass_accuracy_rating, long_pass_accuracy_rating,
                kick_power_rating, kick_accuracy_rating, run_block_rating, pass_block_rating, power_block_rating,
                tackle_rating, power_pass_rush_rating, skill_pass_rush_rating, disengage_rating, man_coverage_rating,
                zone_coverage_rating, NUM);

    static constexpr int kNumRatings = static_cast<int>(eRating::NUM);
    static constexpr int kLevelsPerRank = 5;
    static constexpr int kNoOverride = -1;
    static constexpr std::size_t kCacheLine = 64;

    /// Indexed by eRating.
    using Ratings = std::array<int, kNumRatings>;
    using RatingFactors = std::array<float, kNumRatings>;

    /// Reading throws for a position that is no role. Writing leaves the card as it is. A card reads its own keys
    /// first, and then takes what the rest of the game data gives it (see TakeGameData).
    void Serialise(KW::DictSerialiser& serialiser) final;
    /// What a card whose keys have been read takes from the other game data: the upgrade tables, the morphs, the
    /// draft picks and the tweaks. A copy of a card that has read its keys and nothing more becomes, through this, the
    /// card that reading the same keys now would make.
    virtual void TakeGameData() {}
    /// Serialise's reading without TakeGameData.
    void ReadKeys(KW::DictSerialiser& reader) { SerialiseFields(reader); }
    virtual int MaxLevel() const;
    virtual std::string GetHeadshotId() const;
    /// A card of the same class that can be changed without changing this one.
    virtual Engine::Ref<BrimItem> Clone() const;
    /// A copy with the ratings and power of that level.
    Engine::Ref<BrimItem> CloneAtLevel(int level) const;

    eItemType ItemType() const;
    /// Another card of the same athlete.
    bool IsSibling(const BrimItem& item) const;
    /// The same definition, a NAT card counting as the card that it copies.
    bool IsExactDupe(const BrimItem& item) const;

    const std::string& SerialNumber() const { return m_serialNumber; }
    int MaxPower() const { return m_maxPower; }
    bool IsLocked() const { return m_locked; }
    bool LockedByPlayer() const { return m_lockedByPlayer; }
    /// Both ask the server, whose reply updates the card. With nothing to change, the callback runs at once.
    void LockItem(const Engine::Callback<>& callback = {}) const;
    void UnlockItem(const Engine::Callback<>& callback = {}) const;

    // For the synergy recomputation. A bonus always counts towards the maximum, and `applyToCurrent` makes it count
    // now.

    void UpdateRating(int index);
    void UpdateTotalRatings();
    void ClearSynergy(int numRows);
    /// For each column, the number of contributing players.
    std::vector<int>& GetSynergyRow(int rowIndex) { return m_synergy.at(rowIndex); }
    int GetSynergyPlayerCount(int rowIndex, int columnIndex) const;
    void AddSynergyRatingBonus(int ratingIndex, float ratingDelta, bool applyToCurrent);
    void AddSynergyPowerBonus(float powerDelta, bool applyToCurrent);
    int CalculatedSynergyPower() const;
    int MaxSynergyPower() const;
    /// Takes the calculated powers in place of those that the server sent.
    void ApplyCalculatedPower();
    void UpdateTotalPower();

    // Ask the memory for what a filter's pass over many cards reads of each, so that the card is there when the pass
    // comes to it.

    /// The numbers and flags, which every filter reads.
    void Prefetch() const { __builtin_prefetch(&Role); }
    /// The texts that filters test.
    void PrefetchFilteredTexts() const { __builtin_prefetch(&m_cardVariant); }

    // What the filters read comes first, a cache line each: the numbers and flags, and the texts that filters test.
    // The sorts read a table of the cards' keys instead (see CardTable).

    alignas(kCacheLine) eRole Role = eRole::None;
    Engine::Dictionary Data;  ///< The object that the card was last read from; roster filters test its keys.
    int CalculatedUpgradedPower = 0;
    int CalculatedMorphPower = 0;
    int TotalPower = 0;  ///< What is shown, and summed in lineups.
    eRarity m_rarity = eRarity::common;
    BrimStructure::eTeam m_team{};
    int m_playerEdition = 0;
    int m_season = 0;
    int m_level = 0;  ///< From 0; the player sees one more.
    bool m_isBlueprint = false;
    bool m_isNAT = false;
    bool m_isProgramHero = false;
    bool m_locked = false;
    bool m_lockedByPlayer = false;
    bool m_hasBoost = false;
    bool m_isBoostActive = false;
    alignas(kCacheLine) std::string m_cardVariant;
    std::string m_timeFilter;
    std::string m_defId;
    std::string m_firstName;
    std::string m_secondName;

    std::string m_playerId;
    std::string m_personId;  ///< Shared by all cards of one athlete.
    std::string m_card;      ///< The family of layouts.
    std::string m_editionAlternative;
    std::string m_name;
    std::string m_position;  ///< In capitals.
    int m_number = 0;
    std::string m_customText0;
    std::string m_customText1;
    std::string m_cardDescription;
    int m_cardReleaseYear = 0;
    std::string m_headshotId;
    std::string m_serialNumber;
    std::string m_defIdForMintableLE;
    std::vector<std::string> m_eventTags;
    std::vector<std::string> m_packs;
    std::vector<std::string> m_location;

    int m_xp = 0;

    Ratings m_baseRatings{};
    Ratings m_boostBonus{};
    Ratings m_ratings{};
    RatingFactors m_synergyBonus{};
    RatingFactors m_synergyMaxBonus{};

    int m_minPower = 0;
    int m_maxPower = 0;
    int m_upgradedPower = 0;
    int m_morphPower = 0;
    int m_synergyPower = 0;
    int m_overrideBoostPower = kNoOverride;

    std::string m_synergyId;
    int m_synergyLevel = 0;

protected:
    /// The card's own keys, read or written, and what follows from them alone.
    virtual void SerialiseFields(KW::DictSerialiser& serialiser);

    /// A copy of `card` with a Data of its own.
    template <class Card>
    static Engine::Ref<BrimItem> CloneOf(const Card& card) {
        const Engine::Ref<Card> copy = Engine::Make<Card>(card);
        copy->Data = card.Data.Copy();
        return copy;
    }

private:
    void SerialiseKeys(KW::DictSerialiser& serialiser);
    void FinishReading();
    void ReadRole();
    void SetLockedByPlayer(bool locked, const Engine::Callback<>& callback) const;

    std::vector<std::vector<int>> m_synergy;
    float m_calculatedSyneryPower = 0;
    float m_maxSynergyPower = 0;
};

}  // namespace Brim
