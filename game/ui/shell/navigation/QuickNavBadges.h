#pragma once

#include <array>
#include <string>

#include "engine/core/Enum.h"
#include "engine/core/Handle.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class CraftingEvent;

namespace PeriodicTasks {
class TaskList;
}

/// The quick navigation's calls to action. Whatever waits for the player gets a marker on its feature's button
/// ("..._cta"), and the three most urgent also get an entry inside the menu.
class QuickNavBadges {
public:
    /// In order of urgency. Clans and MessageOfTheDay only mark their buttons.
    ENGINE_ENUM(eCallToAction, LevelUp, Crafting, CollectCrate, FreeCrate, FreePack, TutorialPack, ImproveTeam,
                RewardCalendar, FtueTasks, FtueRewards, ProgramTasks, ProgramRewards, TrainingComplete, Mail,
                ChainedOffers, Achiements, Clans, MessageOfTheDay, NUM);

    struct Result {
        int count = 0;        ///< Entries shown inside the menu.
        std::string shopTab;  ///< Where a pack waits; empty for the shop's own choice.
    };

    QuickNavBadges();

    /// Runs every check in order of urgency, each told whether an entry may still be shown.
    Result Update(const Engine::Handle<KW::Frontend::UIDataDictionary>& dd);
    /// The crate's name, without its tier: "gold_tier_2" gives "gold", and "gold_" gives "gold".
    static std::string SanitiseCrateId(const std::string& crateId);

    Engine::Ref<CraftingEvent> m_craftingEvent;  ///< The last one found with rewards waiting.

private:
    /// Each writes its marker and entry, and answers whether its entry is shown.
    using Check = bool (QuickNavBadges::*)(bool canShowAdditionalCTAs);

    bool ShowLevelUpCTA(bool canShowAdditionalCTAs);
    bool ShowCraftingCTA(bool canShowAdditionalCTAs);
    bool ShowCollectCrateCTA(bool canShowAdditionalCTAs);
    bool ShowFreeCrateCTA(bool canShowAdditionalCTAs);
    bool ShowFreePackCTA(bool canShowAdditionalCTAs);
    bool ShowTutorialPackCTA(bool canShowAdditionalCTAs);
    bool ShowImproveTeamCTA(bool canShowAdditionalCTAs);
    bool ShowRewardCalendarCTA(bool canShowAdditionalCTAs);
    bool ShowCollectFtueTaskCTA(bool canShowAdditionalCTAs);
    bool ShowCollectFtueRewardCTA(bool canShowAdditionalCTAs);
    bool ShowCollectProgramTaskCTA(bool canShowAdditionalCTAs);
    bool ShowCollectProgramRewardCTA(bool canShowAdditionalCTAs);
    bool ShowTrainingCompleteCTA(bool canShowAdditionalCTAs);
    bool ShowMailCTA(bool canShowAdditionalCTAs);
    bool ShowChainedOfferCTA(bool canShowAdditionalCTAs);
    bool ShowAchievementsCTA(bool canShowAdditionalCTAs);
    bool ShowSquadsCTA(bool canShowAdditionalCTAs);
    bool ShowMessageOfTheDayCTA(bool canShowAdditionalCTAs);

    /// The pass's tasks ("ftue" or "program"), while that pass is the one shown.
    bool ShowCollectTaskCta(const std::string& featureKey, bool completedFtue, const PeriodicTasks::TaskList& taskList,
                            bool canShowAdditionalCTAs);
    bool ShowCollectRewardCTA(const std::string& featureKey, bool completedFtue,
                              const PeriodicTasks::TaskList& taskList, bool hasRewardToCollect,
                              bool canShowAdditionalCTAs);
    /// The season program's own wording of what waits, when it has one.
    void ShowProgramText(const char* variable, const std::string& kind);

    bool Entry(const std::string& variable, bool canShow, bool isWaiting);
    /// A new player sees none.
    void Marker(const std::string& variable, bool isWaiting) const;
    bool MarkerAndEntry(const std::string& marker, const std::string& entry, bool canShow, bool isWaiting);

    std::array<Check, static_cast<std::size_t>(eCallToAction::NUM)> m_ctaCheckDict{};
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
    std::string m_shopTab;
    bool m_hasFreePack = false;
    bool m_hasTaskToCollect = false;  ///< By the task check of the same pass, for its reward check.
};

}  // namespace Brim
