#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/config/events/EventDefinition.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class EventData;

/// One of an event's roster bonuses after a win: it deals out the cards that earn it, and the reward grows with each.
class ResultScreenEventBonusItem final : public Engine::Component {
public:
    using RosterWinBonus = EventParams::EventDefinition::RosterWinBonus;

    static void Describe(Engine::Type<ResultScreenEventBonusItem>& type);

    void StartAnimation(const EventData& eventData, const RosterWinBonus& bonus);
    /// The rest of the deal runs without waits.
    void Skip() { m_isSkipped = true; }
    bool Finished() const { return m_isFinished; }
    bool Skipped() const { return m_isSkipped; }

private:
    Engine::Routine UpdateAnimation(RewardsDefinition::Item rewardPerCard);
    Engine::Routine Pause(float seconds);
    void ShowCount(int count, RewardsDefinition::Item rewardPerCard);
    void Deal(int cardIndex);
    void PageForward() { TurnPage(1); }
    void PageBack() { TurnPage(-1); }
    void TurnPage(int step);
    /// Shows those of the first `dealt` cards that are on the page.
    void UpdatePage(int page, int dealt);

    int m_playerPerPage = 7;
    float m_startDelay = 0.25f;                        ///< Seconds.
    Engine::Handle<Engine::SceneObject> m_playerItem;  ///< The template of a place for one card.

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    RosterWinBonus::Cards m_activePlayers;
    std::vector<Engine::Handle<Engine::SceneObject>> m_docks;
    int m_maxPlayers = 0;
    int m_page = 0;
    int m_numPages = 1;
    bool m_isFinished = false;
    bool m_isSkipped = false;
};

}  // namespace Brim
