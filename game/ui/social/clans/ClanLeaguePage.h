#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class ClanLeagueData;

/// The clan screen's league table and its rewards, with the tier that the viewed clan now earns marked. It follows
/// the table while it is shown, so the end of a season shows without a tap.
class ClanLeaguePage final : public Engine::Component, public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<ClanLeaguePage>&) {}

    void Init();
    void Refresh();
    void LeagueUpdated(const Engine::Ref<ClanLeagueData>& data);
    void OnScreenDisabled() override;

private:
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    Engine::Ref<ClanLeagueData> m_table;
};

/// One row of the table.
class ClanLeagueScoreItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    static void Describe(Engine::Type<ClanLeagueScoreItem>&) {}

    void OnInitItem(int index, const Engine::Value& data) override;
};

/// One tier of a reward table: the players' or the charter-league owners'.
class ClanLeagueRewardItem final : public Engine::Component, public KW::Frontend::IGridPopulatorItem {
public:
    ENGINE_ENUM(eType, PLAYER, CHARTER_LEAGUE);

    static void Describe(Engine::Type<ClanLeagueRewardItem>& type);

    void OnInitItem(int index, const Engine::Value& data) override;

private:
    eType m_type = eType::PLAYER;
};

/// The two reward tables on their own.
class ViewClanLeagueRewardsDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ViewClanLeagueRewardsDialog>&) {}

    void OnScreenActivated() override;
};

}  // namespace Brim
