#pragma once

#include "engine/core/Enum.h"
#include "framework/core/values/BitField.h"

namespace Brim {

/// Which tutorial lessons the player has done.
class PlayerTutorial : public Engine::Object {
public:
    /// The server stores these by number, so new ones go at the end.
    ENGINE_ENUM(eLesson, None, ThrowBall, RunBall, FourthQuarter, SelectAffiliation, OpenPack, AddPlayerToRoster,
                UpgradePlayer, StartCampaignMatch, SecondHalf, AddPackToRoster, GuildsUnlock, GuildsExplain,
                EventsUnlock, EventsExplain, TieredLeagueExplain, GetQuarterbackPack, Crownmatch, Kicking,
                CrownmatchRewards, OpenPackRewards, Achievements, MarketplaceIntroduction, InGameSlowmo, QbRunSack,
                AutoWinCampaignMatchTickets, Crafting, QuickTradeMarketplaceHighlight,
                QuickTradeListingsPlayerHighlight, QuickTradePurchaseDialogHightlight, QuickTradeInventoryFirstEntry,
                QuickTradeInventoryFirstSelection, QuickTradeInventoryFirstCompletion, SynergyIntroduction,
                SynergyRepeatable, StartQuickPlayMatch, QuickPlayExplainRewardNode, QuickPlayExplainTaskNode,
                ForceXPRoadCollection, CollectRewardedPacksRepeatable, MultiProgramHubIntroduction, LiveHubUnlock,
                ProgramsUnlock, ProgramCampaignUnlock, QuickPlayExplainRewardNodeRepeatable, StadiumMatch, OpenCrate,
                TrainingCollectPack, TrainingLevelUp, TrainingRankUp, TrainingMint, LeagueSeason3Changes,
                Season3ReturningIntro, PowerPassStart, GameHubMarketplace, SecondStadiumMatch, ForceCollectFtueTask);

    /// The lessons that every new player goes through, in order.
    static constexpr std::array kCompulsoryLessons{eLesson::RunBall, eLesson::ThrowBall, eLesson::Season3ReturningIntro,
                                                   eLesson::SelectAffiliation, eLesson::AddPackToRoster};

    PlayerTutorial();

    bool IsLessonDone(eLesson lesson) const { return m_tutorial.Get(static_cast<int>(lesson)); }
    /// Only the last of them is tested.
    bool AreCompulsoryTutorialsComplete() const { return IsLessonDone(kCompulsoryLessons.back()); }
    /// Tells the server, and counts the lesson as done at once. Does nothing without `submit`.
    void SetTutorialDone(eLesson lesson, bool submit);

private:
    void SetPlayerTutorial(const std::string& json);

    KW::BitField m_tutorial;
};

}  // namespace Brim
