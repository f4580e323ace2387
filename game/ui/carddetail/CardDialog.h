#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/cards/items/BrimItem.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// The base of the dialogs that show a card's ratings: it works them out at two levels, and turns them into the rows
/// of the upgrade preview and of the full stat table.
class CardDialog : public Engine::Component {
public:
    static void Describe(Engine::Type<CardDialog>& type);

    /// The ratings of `from` at `fromLevel` become the current ones, those of `to` at `toLevel` the upgraded ones.
    void CalculateUpgradeStats(const BrimItem& from, int fromLevel, const BrimItem& to, int toLevel);
    /// The ratings that the upgrade changes.
    virtual Engine::List GetUpgradeStats() const;
    /// Every rating, changed or not.
    virtual Engine::List GetUnfilteredUpgradeStats() const;
    /// Sets "primary_stats": a power row, then the card's primary and secondary ratings. It reads the current
    /// ratings, so calculate first.
    void FillStatIndices(const BrimItem& item, KW::Frontend::UIDataDictionary& dd) const;

    int UpgradePowerIncrease() const { return m_upgradePowerIncrease; }
    int UpgradeLevelIncrease() const { return m_upgradeLevelIncrease; }

protected:
    /// The text key of a rating's name.
    static std::string RatingName(int rating);

    BrimItem::Ratings m_currentStats{};
    BrimItem::Ratings m_upgradedStats{};

private:
    static Engine::Dictionary PowerRow(const BrimItem& item, int maxUpgraded, float scale);
    Engine::Dictionary RatingRow(const BrimItem& item, int rating, bool isPrimary, int maxStat, float scale) const;

    int m_upgradePowerIncrease = 0;
    int m_upgradeLevelIncrease = 0;
};

/// One row of a stat table, with a popup that explains it.
class StatItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<StatItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;
    void OnOpenStatItemPopup() const;
    void OnCloseStatItemPopup() const;
};

/// Closes the popups of every row of a stat table at once.
class CloseStatItemPopups final : public Engine::Component {
public:
    static void Describe(Engine::Type<CloseStatItemPopups>& type);

    void OnCloseAllPopups() const;

private:
    Engine::Handle<KW::Frontend::UIBasePopulator> m_populator;
};

}  // namespace Brim
