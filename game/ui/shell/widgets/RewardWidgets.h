#pragma once

#include <string>

#include "framework/frontend/lists/UIBasePopulator.h"
#include "game/config/rewards/RewardsDefinition.h"

// One list item for each kind of reward, which turns it into variables of its own dictionary.

namespace Brim {

/// A number of points, as "value".
class PointsRewardWidget : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int index, const Engine::Value& data) override;
    virtual void Set(int value);
};

class XPRewardWidget final : public PointsRewardWidget {};
class EventPointsRewardWidget final : public PointsRewardWidget {};
class LeaguePointsRewardWidget final : public PointsRewardWidget {};
class SquadPointsRewardWidget final : public PointsRewardWidget {};
class StadiumTrophyRewardWidget final : public PointsRewardWidget {};

/// Also shows the running program, as "program_id".
class ProgramPointsRewardWidget final : public PointsRewardWidget {
public:
    void Set(int value) override;
};

class AvatarRewardWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int index, const Engine::Value& data) override;
    void Set(const std::string& defId, int value);
};

/// A helmet among rewards: which one, and how many.
class HelmetRewardWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    void OnInitItem(int index, const Engine::Value& data) override;
};

/// A pack among rewards. Its buttons open what the screen around it needs: the pack's information, that of a chained
/// offer's node, or a partner's pack dialog.
class PackRewardWidget final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static constexpr std::string_view RewardsDefinitionKey = "rewards_def";
    static constexpr std::string_view CollectedStatusKey = "collected_status";

    static void Describe(Engine::Type<PackRewardWidget>& type);

    /// A reward item, or a dictionary with the two keys above.
    void OnInitItem(int index, const Engine::Value& data) override;
    void Set(const std::string& defId, const std::string& skin, int value);

    /// The pack's information over the screen that shows the reward, in the front end and when no screen is on its
    /// way in or out; a stadium's pack is the one of the player's tier.
    void OpenPackInfoModal() const { OpenPackInfo(true); }
    void OpenPackInfoNoQuickNav() const { OpenPackInfo(false); }
    /// The pack's information as the chained offer around the widget sells it.
    void OpenPackInfoOfferNodeModal() const;
    /// The partner's pack dialog, which says whether this reward was collected.
    void ShowCollectedDialog() const;

private:
    void ReadItem(const RewardsDefinition::Item& item);
    void OpenPackInfo(bool allowQuickNav) const;

    RewardsDefinition::Item m_item;
    bool m_isCollected = false;
};

}  // namespace Brim
