/*
 * Works out a card's ratings at two levels and turns them into row dictionaries for the interface.
 * CalculateUpgradeStats fills two shared rating arrays; the preview lists compare them, and the
 * rating rows of FillStatIndices read the current one, so the calculation has to come first.
 * FillStatIndices finds one scale for the whole table, then builds each row in steps: defaults,
 * synergy part, boost part, closing keys. StatItem takes such a row as its variables and adds a
 * popup flag, which CloseStatItemPopups clears across a populator's items.
 */
#include "game/ui/carddetail/CardDialog.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/cards/UpgradePlayerParams.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;

ENGINE_REGISTER(StatItem);
ENGINE_REGISTER(CloseStatItemPopups);

namespace {

/// Before the synergy and boost parts.
void SetRowDefaults(const Dictionary& row) {
    // The later parts set these keys to true only where they apply, so a row without synergy or
    // boost still carries a definite false.
    for (const char* key : {"is_synergy_active", "has_boost", "is_boost_active", "has_synergy", "is_modifier_active"})
        row.Set(key, false);
    row.Set("boosted_percentage_of_highest_max_stat", 0);
}

void SetClosingKeys(const Dictionary& row, int max, int current, float scale) {
    row.Set("max", max);
    row.Set("current", current);
    row.Set("stat_delta", max - current);
    row.Set("is_stat_maxed", max == current);
    row.Set("max_percentage_of_highest_max_stat", static_cast<float>(max) / scale);
    // One point less than the full maximum: with max 120 and scale 200 the two values are 0.6 and
    // 0.595.
    row.Set("max_percentage_of_highest_max_stat_smaller", static_cast<float>(max) / scale - 1 / scale);
}

// The increase is signed, so a rating that is lower in the upgraded array gives a negative number.
Dictionary UpgradeRow(const std::string& name, int current, int upgraded) {
    return {{"name", name}, {"current", current}, {"increase", upgraded - current}, {"target", upgraded}};
}

}  // namespace

void CardDialog::Describe(Type<CardDialog>& /*type*/) {}

std::string CardDialog::RatingName(int rating) { return "TEXT_" + EnumName(static_cast<BrimItem::eRating>(rating)); }

// The two items may differ, as may the levels. Each CalculateLevelStats call fills one of the
// shared arrays and also returns the power whose total goes into the difference.
void CardDialog::CalculateUpgradeStats(const BrimItem& from, int fromLevel, const BrimItem& to, int toLevel) {
    const UpgradePlayerParams& params = *UpgradePlayerParams::Instance();
    const int fromPower = params.CalculateLevelStats(from, fromLevel, m_currentStats, false).Total();
    const int toPower = params.CalculateLevelStats(to, toLevel, m_upgradedStats, false).Total();
    m_upgradePowerIncrease = toPower - fromPower;
    m_upgradeLevelIncrease = toLevel - fromLevel;
}

// Before any calculation both arrays hold their initial values, so nothing differs and the list is
// empty.
List CardDialog::GetUpgradeStats() const {
    const List rows;
    for (int rating = 0; rating < BrimItem::kNumRatings; ++rating)
        if (m_upgradedStats[rating] != m_currentStats[rating])
            rows.Add(UpgradeRow(RatingName(rating), m_currentStats[rating], m_upgradedStats[rating]));
    return rows;
}

// A row's position equals its rating number here, which does not hold for the filtered list.
List CardDialog::GetUnfilteredUpgradeStats() const {
    const List rows;
    for (int rating = 0; rating < BrimItem::kNumRatings; ++rating)
        rows.Add(UpgradeRow(RatingName(rating), m_currentStats[rating], m_upgradedStats[rating]));
    return rows;
}

void CardDialog::FillStatIndices(const BrimItem& item, UIDataDictionary& dd) const {
    const UpgradePlayerParams& params = *UpgradePlayerParams::Instance();
    BrimItem::Ratings maxStats{};
    // Takes only the upgraded part of the power at maximum level, because synergy and boost are
    // added separately to the scale and to the power row.
    const int maxPower = params.CalculateLevelStats(item, item.MaxLevel(), maxStats, true).upgraded;

    // Every bar of the table is drawn against the highest value that any of its rows can reach.
    float scale = static_cast<float>(maxPower + item.MaxSynergyPower());
    // With a maximum power of 300, a synergy maximum of 40 and an active boost of 20, the scale
    // starts at 360, and a rating that can reach 100 leaves it there.
    if (item.m_isBoostActive) scale += static_cast<float>(item.m_morphPower);
    for (int rating = 0; rating < BrimItem::kNumRatings; ++rating)
        scale = std::max(scale, static_cast<float>(maxStats[rating] + RoundToInt(item.m_synergyMaxBonus[rating])));

    const List rows{PowerRow(item, maxPower, scale)};
    for (const int rating : params.GetPrimaryStatIndicies(item))
        rows.Add(RatingRow(item, rating, true, maxStats.at(rating), scale));
    for (const int rating : params.GetSecondaryStatIndicies(item))
        rows.Add(RatingRow(item, rating, false, maxStats.at(rating), scale));
    dd.SetVariable("primary_stats", rows);
}

// Uses the card's own level, while RatingRow reads the ratings of the last calculation. The two
// describe the same card only if that calculation was made for this item at this level.
Dictionary CardDialog::PowerRow(const BrimItem& item, int maxUpgraded, float scale) {
    const auto power = UpgradePlayerParams::Instance()->CalculatePower(item, item.m_level);

    const Dictionary row{{"name", "TEXT_Power_Rating"},
                         {"upgraded", power.upgraded},
                         {"max_upgraded", maxUpgraded},
                         {"upgraded_percentage_of_highest_max_stat", static_cast<float>(power.upgraded) / scale},
                         {"is_primary", true}};
    SetRowDefaults(row);
    const int maxSynergy = item.MaxSynergyPower();
    if (maxSynergy > 0) {
        row.Set("synergy", power.synergy);
        row.Set("has_synergy", true);
        // The synergy bar includes the upgraded part beneath it: 200 upgraded and 40 synergy on a
        // scale of 400 give 0.5 and 0.6.
        row.Set("synergy_percentage_of_highest_max_stat", static_cast<float>(power.synergy + power.upgraded) / scale);
        row.Set("max_synegy_bonus", maxSynergy);
        row.Set("is_modifier_active", true);
    }
    const int current = power.Total();
    int max = maxUpgraded + maxSynergy;
    if (item.m_hasBoost) {
        row.Set("has_boost", true);
        row.Set("boost_increase", item.m_morphPower);
        row.Set("is_boost_active", item.m_isBoostActive);
        if (item.m_isBoostActive) {
            row.Set("is_modifier_active", true);
            row.Set("boosted_percentage_of_highest_max_stat", static_cast<float>(current) / scale);
        }
        max += item.m_morphPower;
    }
    SetClosingKeys(row, max, current, scale);
    return row;
}

// Adds synergy and an active boost on top of the trained rating. For a base of 80, a maximum of
// 100 that includes a boost of 5, and synergy at 6 of 10, current is 91, max is 110 and the delta
// is 19.
Dictionary CardDialog::RatingRow(const BrimItem& item, int rating, bool isPrimary, int maxStat, float scale) const {
    const int base = m_currentStats.at(rating);
    const Dictionary row{{"name", RatingName(rating)},
                         {"upgraded", base},
                         {"max_upgraded", maxStat},
                         {"upgraded_percentage_of_highest_max_stat", static_cast<float>(base) / scale},
                         {"is_primary", isPrimary}};
    SetRowDefaults(row);
    int current = base;
    int max = maxStat;
    // Tests the greatest possible bonus, not the present one, so a rating whose synergy is still
    // at zero shows its synergy part too.
    if (item.m_synergyMaxBonus.at(rating) > 0) {
        const int synergy = RoundToInt(item.m_synergyBonus.at(rating));
        current += synergy;
        const int maxSynergy = RoundToInt(item.m_synergyMaxBonus.at(rating));
        row.Set("synergy", synergy);
        row.Set("has_synergy", true);
        row.Set("synergy_percentage_of_highest_max_stat", static_cast<float>(current) / scale);
        row.Set("max_synegy_bonus", maxSynergy);
        row.Set("is_modifier_active", true);
        max += maxSynergy;
    }
    const int boost = item.m_boostBonus.at(rating);
    if (item.m_hasBoost && boost > 0) {
        row.Set("has_boost", true);
        row.Set("boost_increase", boost);
        // An inactive boost is announced with its size but leaves the current value alone.
        row.Set("is_boost_active", item.m_isBoostActive);
        // The maximum already holds an active boost, so that a fully trained card's boosted rating is its maximum.
        if (item.m_isBoostActive) {
            row.Set("is_modifier_active", true);
            current += boost;
            row.Set("boosted_percentage_of_highest_max_stat", static_cast<float>(current) / scale);
        }
    }
    SetClosingKeys(row, max, current, scale);
    return row;
}

void StatItem::Describe(Type<StatItem>& type) {
    type.Handler("OnOpenStatItemPopup", &StatItem::OnOpenStatItemPopup)
        .Handler("OnCloseStatItemPopup", &StatItem::OnCloseStatItemPopup);
}

void StatItem::OnInitItem(int /*index*/, const Value& data) {
    if (!data.IsDictionary()) {
        KW::Debug::LogError(GetSceneObject()->Name() + " received data that is not a Dictionary<string, object>", this);
        return;
    }
    UIDataDictionary& dd = *GetComponent<UIDataDictionary>();
    dd.ReplaceVariables(data.AsDictionary());
    // Set after the replacement because the rows built above have no such key; the popup starts
    // closed for each new row.
    dd.SetVariable("popup_active", false);
}

void StatItem::OnOpenStatItemPopup() const { GetComponent<UIDataDictionary>()->SetVariable("popup_active", true); }

void StatItem::OnCloseStatItemPopup() const { GetComponent<UIDataDictionary>()->SetVariable("popup_active", false); }

void CloseStatItemPopups::Describe(Type<CloseStatItemPopups>& type) {
    type.Field("m_populator", &CloseStatItemPopups::m_populator)
        .Handler("OnCloseAllPopups", &CloseStatItemPopups::OnCloseAllPopups);
}

void CloseStatItemPopups::OnCloseAllPopups() const {
    if (!m_populator) return;
    // Positions without an item, and items without a StatItem, are passed over.
    for (int index = 0; index < m_populator->GetItemCount(); ++index)
        if (const auto item = m_populator->GetItem(index))
            if (const auto stat = item->GetComponent<StatItem>()) stat->OnCloseStatItemPopup();
}

}  // namespace Brim
