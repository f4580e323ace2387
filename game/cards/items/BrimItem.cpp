/*
 * Reads and writes a card's keys, derives its role, name, ratings and power from them, and carries
 * the synergy sums that change those later. Reading goes through SerialiseFields, which ends in
 * FinishReading, and then through TakeGameData. Synergy is built up from ClearSynergy by adding
 * bonuses, and ApplyCalculatedPower then moves the calculated powers into the shown ones. Ratings
 * follow each current bonus at once, while TotalPower waits for UpdateTotalPower, which also tells
 * the CardTable if there is one.
 */
#include "game/cards/items/BrimItem.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "framework/core/Debug.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "game/cards/items/CardTable.h"
#include "game/config/cards/CardEditionParams.h"
#include "game/config/cards/UpgradePlayerParams.h"
#include "game/config/client/ClientTweakParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/training/TrainPlayerUpgradeCache.h"

namespace Brim {

namespace {

constexpr int kFirstReleaseYear = 2023;

bool IsSynergyEnabled() { return ClientTweakParams::Instance()->m_synergyClientTweaks.m_synergyEnabled; }

}  // namespace

void BrimItem::Serialise(KW::DictSerialiser& serialiser) {
    SerialiseFields(serialiser);
    if (serialiser.IsReading()) TakeGameData();
}

void BrimItem::SerialiseFields(KW::DictSerialiser& serialiser) {
    Item::Serialise(serialiser);
    if (serialiser.IsReading()) {
        Data = serialiser.GetHashtable();
        // A card read again in place drops its former synergy id, so it ends with one only if this
        // read supplies it.
        m_synergyId.clear();
    }
    SerialiseKeys(serialiser);
    if (serialiser.IsReading()) FinishReading();
}

void BrimItem::SerialiseKeys(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("def_id", m_defId);
    serialiser.Serialise("player_id", m_playerId);
    serialiser.Serialise("card", m_card);
    serialiser.Serialise("edition_alternative", m_editionAlternative);
    serialiser.Serialise("card_variant", m_cardVariant);
    serialiser.Serialise("time_filter", m_timeFilter);
    serialiser.Serialise("rarity", m_rarity);
    serialiser.Serialise("team", m_team);
    serialiser.Serialise("first_name", m_firstName);
    serialiser.Serialise("last_name", m_secondName);
    serialiser.Serialise("position", m_position);
    serialiser.Serialise("number", m_number);
    serialiser.Serialise("player_edition", m_playerEdition);
    serialiser.Serialise("custom_text_0", m_customText0);
    serialiser.Serialise("custom_text_1", m_customText1);
    serialiser.Serialise("card_description", m_cardDescription);
    serialiser.Serialise("card_release_year", m_cardReleaseYear);
    serialiser.Serialise("serial_number", m_serialNumber);
    serialiser.Serialise("locked", m_locked);
    serialiser.Serialise("is_blueprint", m_isBlueprint);
    serialiser.Serialise("season", m_season);
    serialiser.Serialise("headshot_id", m_headshotId);
    serialiser.Serialise("person_id", m_personId);
    serialiser.Serialise("min_power", m_minPower);
    serialiser.Serialise("max_power", m_maxPower);
    serialiser.Serialise("is_program_hero", m_isProgramHero);
    serialiser.Serialise("packs", m_packs);
    serialiser.Serialise("event_tags", m_eventTags);
    serialiser.Serialise("location", m_location);
    serialiser.Serialise("synergy_id", m_synergyId);
    serialiser.Serialise("synergy_level", m_synergyLevel);
    serialiser.Serialise("locked_by_player", m_lockedByPlayer);

    const auto& ratings = Engine::EnumInfoOf<eRating>().Entries();
    // A rating's key is the name of its enumerator, so renaming an eRating entry changes what is
    // read and written.
    for (int i = 0; i < kNumRatings; ++i) serialiser.Serialise(ratings[i].name, m_baseRatings[i]);
}

void BrimItem::FinishReading() {
    m_upgradedPower = m_minPower;
    // Adds the tag once: def_id x12 gives player_x12, unless the list already has it.
    if (std::string tag = "player_" + m_defId; std::ranges::count(m_eventTags, tag) == 0)
        m_eventTags.push_back(std::move(tag));
    ReadRole();

    m_name = m_firstName.empty() ? m_secondName : m_firstName + " " + m_secondName;
    if (m_cardDescription.empty() && m_playerEdition == CardEditionParams::DefaultEdition)
        m_cardDescription = "TEXT_DefaultLoreForBaseCards";
    if (m_cardReleaseYear == 0) m_cardReleaseYear = kFirstReleaseYear;

    // For a player card these are provisional: its boost switch and morph come later, and
    // BrimPlayerItem::ReadBoostFromMorph works the ratings out again.
    UpdateTotalRatings();
    m_calculatedSyneryPower = 0;
    m_maxSynergyPower = 0;
    CalculatedUpgradedPower = m_minPower;
    CalculatedMorphPower = 0;
}

void BrimItem::ReadRole() {
    m_position = Engine::ToUpper(m_position);
    // Must come before the parse, which takes m_position as the role's name: "olb" becomes OLB and
    // then LB.
    if (m_position == "MLB" || m_position == "OLB") m_position = "LB";

    const std::optional<eRole> role = Engine::ParseEnum<eRole>(m_position, true);
    if (!role) throw Engine::ConversionError(Engine::Format("Card {0} has no such position: {1}", m_defId, m_position));
    Role = *role;
}

// Five levels for each step of rarity, counted from 0: common (0) gives 1 * 5 - 1 = 4, and orvane
// (4) gives 24.
int BrimItem::MaxLevel() const { return (static_cast<int>(m_rarity) + 1) * kLevelsPerRank - 1; }

std::string HeadshotTexture(std::string_view headshotId) {
    // Separators and colons are refused wherever they stand, but dots only as the whole id: "a..b"
    // is still a plain name, while ".." would mean the parent folder.
    const bool isPlainName = !headshotId.empty() && headshotId.find_first_of("/\\:") == std::string_view::npos &&
                             headshotId != "." && headshotId != "..";
    return isPlainName ? "PlayerCards/Headshots/" + std::string(headshotId) : std::string();
}

std::string BrimItem::GetHeadshotId() const { return m_headshotId.empty() ? m_defId : m_headshotId; }

Engine::Ref<BrimItem> BrimItem::Clone() const { return CloneOf(*this); }

BrimItem::eItemType BrimItem::ItemType() const {
    // The order decides for a card that fits several types: a NAT card above the default edition
    // is nat, not le.
    if (m_isNAT) return eItemType::nat;
    if (m_isBlueprint) return eItemType::blueprint;
    return m_playerEdition > CardEditionParams::DefaultEdition ? eItemType::le : eItemType::base_card;
}

bool BrimItem::IsSibling(const BrimItem& item) const {
    if (m_id == item.m_id) return false;
    // This card's own person id picks the test; without one, cards are siblings when they share a
    // definition.
    return m_personId.empty() ? m_defId == item.m_defId : m_personId == item.m_personId;
}

bool BrimItem::IsExactDupe(const BrimItem& item) const {
    // Both x12_nat and x12 compare as x12, so two NAT copies of one card match too.
    return Engine::Replace(m_defId, "_nat", "") == Engine::Replace(item.m_defId, "_nat", "");
}

void BrimItem::LockItem(const Engine::Callback<>& callback) const { SetLockedByPlayer(true, callback); }

void BrimItem::UnlockItem(const Engine::Callback<>& callback) const { SetLockedByPlayer(false, callback); }

void BrimItem::SetLockedByPlayer(bool locked, const Engine::Callback<>& callback) const {
    using Request = KW::Server::GenericServerTransactionLogic;
    if (m_lockedByPlayer == locked) {
        callback();
        return;
    }
    const auto request = Engine::Make<Request>(locked ? "lockItem" : "unlockItem", Request::ORDER_DEPENDENT);
    request->AddData("item_id", m_id);
    request->Submit(Request::TransactionFinishedFunc::Unowned([callback] {
        // Runs before the callback, so that a callback which turns to the upgrade cache finds it
        // already expired. The reply comes later, when PlayerData may be gone, hence the check.
        if (PlayerData::Instance()) PlayerData::GetUpgradeCache()->Expire();
        callback();
    }));
}

Engine::Ref<BrimItem> BrimItem::CloneAtLevel(int level) const {
    const Engine::Ref<BrimItem> copy = Clone();
    copy->m_level = level;
    // Without a role, only the level of the copy changes.
    if (Role == eRole::None) return copy;
    const auto power = UpgradePlayerParams::Instance()->CalculateLevelStats(*copy, level, copy->m_ratings, true);
    copy->m_upgradedPower = power.upgraded;
    copy->m_synergyPower = power.synergy;
    copy->m_morphPower = power.boost;
    copy->UpdateTotalPower();
    return copy;
}

void BrimItem::UpdateRating(int index) {
    const int boost = m_isBoostActive ? m_boostBonus.at(index) : 0;
    // Built from the parts each time, never from the old rating, so repeated calls do not add up.
    // Base 80, synergy 2.6 and boost 5 give 80 + 3 + 5 = 88, or 83 while the boost is inactive.
    m_ratings.at(index) = m_baseRatings.at(index) + Engine::RoundToInt(m_synergyBonus.at(index)) + boost;
}

void BrimItem::UpdateTotalRatings() {
    for (int i = 0; i < kNumRatings; ++i) UpdateRating(i);
}

void BrimItem::ClearSynergy(int numRows) {
    // A negative count gives no rows. Every row ends empty, and GetSynergyPlayerCount answers 0
    // for its columns until they are filled.
    m_synergy.resize(std::max(numRows, 0));
    for (std::vector<int>& row : m_synergy) row.clear();
    m_calculatedSyneryPower = 0;
    m_maxSynergyPower = 0;
    m_synergyBonus = {};
    m_synergyMaxBonus = {};
    UpdateTotalRatings();
}

int BrimItem::GetSynergyPlayerCount(int rowIndex, int columnIndex) const {
    if (rowIndex < 0 || rowIndex >= std::ssize(m_synergy)) return 0;
    const std::vector<int>& row = m_synergy[rowIndex];
    return columnIndex >= 0 && columnIndex < std::ssize(row) ? row[columnIndex] : 0;
}

void BrimItem::AddSynergyRatingBonus(int ratingIndex, float ratingDelta, bool applyToCurrent) {
    if (ratingIndex < 0 || ratingIndex >= kNumRatings) {
        KW::Debug::LogErrorFormat("Trying to add synergy bonus to {0} for invalid rating index {1}", m_defId,
                                  ratingIndex);
        return;
    }
    m_synergyMaxBonus[ratingIndex] += ratingDelta;
    if (!applyToCurrent) return;
    // The sum stays a fraction and is rounded only in UpdateRating: two bonuses of 0.4 make 0.8
    // and raise the rating by 1, where rounding each would lose both.
    m_synergyBonus[ratingIndex] += ratingDelta;
    UpdateRating(ratingIndex);
}

void BrimItem::AddSynergyPowerBonus(float powerDelta, bool applyToCurrent) {
    m_maxSynergyPower += powerDelta;
    if (applyToCurrent) m_calculatedSyneryPower += powerDelta;
}

int BrimItem::CalculatedSynergyPower() const { return Engine::RoundToInt(m_calculatedSyneryPower); }

int BrimItem::MaxSynergyPower() const { return Engine::RoundToInt(m_maxSynergyPower); }

void BrimItem::ApplyCalculatedPower() {
    m_upgradedPower = CalculatedUpgradedPower;
    m_synergyPower = CalculatedSynergyPower();
    m_morphPower = CalculatedMorphPower;
    UpdateTotalPower();
}

void BrimItem::UpdateTotalPower() {
    // With powers of 70, 4 and 3 the total is 77, or 74 while synergy is switched off. Code that
    // changes one of the parts must call this afterwards, or the total and the table that the
    // sorts read keep the old power.
    TotalPower = m_upgradedPower + m_morphPower + (IsSynergyEnabled() ? m_synergyPower : 0);
    if (CardTable* table = CardTable::IfAny()) table->UpdatePower(*this);
}

}  // namespace Brim
