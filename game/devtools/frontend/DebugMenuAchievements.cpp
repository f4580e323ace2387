// The debug menu's page of the player's statistics, which the achievements count. Changes stay on this device.

#include <fmt/format.h>
#include <imgui.h>

#include <variant>

#include "engine/core/Type.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/stats/AccountStats.h"
#include "game/playerdata/stats/AchievementKinds.h"

namespace Brim {

using KW::Shared::DebugMenu;

namespace {

using Counter = std::variant<int AccountStatistics::*, float AccountStatistics::*>;

// One line of the page. The label also serves as the row's ImGui ID and as part of its buttons'
// names, so no two rows may share one.
struct Row {
    const char* heading;  ///< Starts a group when set.
    const char* label;
    // Names a member, not a place in memory, so the table can be constant and is applied to
    // whichever statistics are current when the page draws.
    Counter counter;
};

// Rows are drawn in this order, and a heading holds for the rows after it until the next one. A
// leading line break in a heading sets its group apart. A further statistic needs just a row here:
// the variant takes int or float from the member's type.
const Row kRows[] = {
    {"\nWins", "Campaign Wins", &AccountStatistics::CampaignWins},
    {nullptr, "Leagues Won", &AccountStatistics::LeagueWins},
    {nullptr, "Crownmatch Wins", &AccountStatistics::CrownmatchWins},
    {nullptr, "Tiered League Wins", &AccountStatistics::TieredLeagueWins},
    {nullptr, "Games Won with Passing Only", &AccountStatistics::GamesWonWithPassingOnly},
    {nullptr, "Games Won with Running Only", &AccountStatistics::GamesWonWithRunningOnly},
    {"\nMatches", "Matches Played", &AccountStatistics::MatchesPlayed},
    {nullptr, "Games Played without Opponent Scoring", &AccountStatistics::GamesPlayedWithoutOpponentScoring},
    {nullptr, "Total One Point Conversions", &AccountStatistics::TotalOnePointConversions},
    {nullptr, "Total Two Point Conversions", &AccountStatistics::TotalTwoPointConversions},
    {nullptr, "Total Interceptions", &AccountStatistics::TotalInterceptions},
    {nullptr, "Live Events Participated", &AccountStatistics::LiveEventsParticipated},
    {nullptr, "Longest Running Play", &AccountStatistics::LongestRunningPlay},
    {nullptr, "Longest Throwing Play", &AccountStatistics::LongestThrowingPlay},
    {nullptr, "Playoffs Made", &AccountStatistics::PlayoffsMade},
    {nullptr, "Total Distance Ran", &AccountStatistics::TotalDistanceRan},
    {nullptr, "Total Distance Passed", &AccountStatistics::TotalDistancePassed},
    {"\nTouchdowns", "Total Touchdowns Scored", &AccountStatistics::TotalTouchdownsScored},
    {nullptr, "Total Touchdowns While Diving", &AccountStatistics::TotalTouchdownsScoredWhileDiving},
    {nullptr, "Total QB Touchdowns", &AccountStatistics::TotalQBTouchdownsScored},
    {"\nRoster", "Highest Defensive Power", &AccountStatistics::HighestDefensivePower},
    {nullptr, "Highest Offensive Power", &AccountStatistics::HighestOffensivePower},
    {nullptr, "Power Minimum Sixty Collected", &AccountStatistics::PowerMinimumSixtyCollected},
    {nullptr, "TPower Minimum Seventy Collected", &AccountStatistics::PowerMinimumSeventyCollected},
    {nullptr, "Power Minimum Eighty Collected", &AccountStatistics::PowerMinimumEightyCollected},
    {nullptr, "Power Minimum Ninety Collected", &AccountStatistics::PowerMinimumNintyCollected},
    {nullptr, "Total Number of Players", &AccountStatistics::TotalNumberOfPlayers},
    {nullptr, "Highest Special Teams Power", &AccountStatistics::HighestSpecialTeamsPower},
    {"Guilds", "Guilds Joined", &AccountStatistics::GuildJoined},
    {"\nRank", "Top League Event Rank", &AccountStatistics::TopLeagueEventRank},
    {"\nCards", "Packs Opened", &AccountStatistics::PacksOpened},
    {nullptr, "Cards Upgraded", &AccountStatistics::CardsUpgraded},
    {nullptr, "Common Card Count", &AccountStatistics::CommonCardCount},
    {nullptr, "Rare Card Count", &AccountStatistics::RareCardCount},
    {nullptr, "Epic Card Count", &AccountStatistics::EpicCardCount},
    {nullptr, "Legendary Card Count", &AccountStatistics::LegendaryCardCount},
    {"\nCurrency", "Total HC Spent", &AccountStatistics::TotalHCSpent},
    {nullptr, "Total SC Spent", &AccountStatistics::TotalSCSpent},
};

/// The kinds of ladder that the account does not keep, each on the touchdowns' targets, so that a developer can see how
/// they would read the figures above.
struct Preview {
    const char* kind;
    // A plain function, so that no achievement is built while the table is initialised;
    // DrawPreviews calls it when the page is first drawn.
    Engine::Ref<SimpleTargetAchievement> (*make)();
};

// Gives each kind a function of the same signature, which is what lets them share one table. Kind
// must derive from SimpleTargetAchievement and be constructible from an achievement type.
template <class Kind>
Engine::Ref<SimpleTargetAchievement> MakeOnTouchdowns() {
    return Engine::Make<Kind>(eAchievementType::total_touchdowns_scored);
}

// DrawPreviews pairs these with the achievements by index, so the order here is also the order of
// m_previews.
const Preview kPreviews[] = {
    {"Rank", &MakeOnTouchdowns<RankAchievement>},
    {"Win", &MakeOnTouchdowns<WinAchievement>},
    {"Card rarity", &MakeOnTouchdowns<CardRarityAchievement>},
    {"Currency", &MakeOnTouchdowns<CurrencyAchievement>},
    {"Score", &MakeOnTouchdowns<ScoreAchievement>},
};

// For a target of 10, a reversed and complete achievement reads as its progress followed by
// "(target 10, lower is better) : ready to collect".
std::string PreviewText(const Achievement& achievement) {
    return fmt::format("{0} (target {1}{2}){3}", achievement.GetProgressAsString(), achievement.GetTarget(),
                       achievement.IsProgressReversed() ? ", lower is better" : "",
                       achievement.IsComplete() ? " : ready to collect" : "");
}

}  // namespace

/// Steps of ten and one, down to 0 and up without limit.
class DebugMenuAchievements final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuAchievements() : DebugMenuPage("Achievements") {}

    // Draws one statistic with its four buttons and returns the value after any press; it stores
    // nothing, so the caller must write the result back. T is int or float, as the row's counter
    // is.
    template <class T>
    static T DisplayStat(const std::string& displayText, T stat) {
        // All rows have buttons with the same four captions, and ImGui tells controls apart by ID,
        // so each row gets its own scope. The PopID below must be reached on every path, so do not
        // return in between.
        ImGui::PushID(displayText.c_str());
        ImGui::AlignTextToFramePadding();
        // Drawn before the buttons are read, so a press shows in the figure from the next frame
        // on.
        DebugMenu::Label(fmt::format("{0} : {1}", displayText, stat));
        for (const int step : {-10, -1, 1, 10}) {
            DebugMenu::SameLineIfRoom("+10");
            // The caption is the signed step, such as "+10", while the second text, such as
            // "Campaign Wins +10", tells the button from those of other rows. A step down stops at
            // zero: 4 with -10 gives max(-6, 0), which is 0. A step up is added as it is.
            if (DebugMenu::Button(fmt::format("{:+}", step), fmt::format("{0} {1:+}", displayText, step)))
                stat = step < 0 ? std::max<T>(stat + static_cast<T>(step), T{0}) : stat + static_cast<T>(step);
        }
        ImGui::PopID();
        return stat;
    }

private:
    void OnDebugGUI() override {
        // Has to come before the statistics are fetched, since the page can be opened while there
        // is no player data.
        if (!PlayerData::Instance()) return DebugMenu::Label("No PlayerData found");
        // A reference to the live statistics, so a press takes effect in the game at once.
        AccountStats& stats = *PlayerData::GetAccountStats();
        for (const Row& row : kRows) {
            if (row.heading) DebugMenu::BoldLabel(row.heading);
            // The lambda is compiled once for int members and once for float ones, and visit picks
            // the one that fits the row. The value is written back in each frame, pressed or not,
            // which leaves it unchanged when nothing was pressed.
            std::visit([&](auto counter) { stats.*counter = DisplayStat(row.label, stats.*counter); }, row.counter);
        }
        DrawPreviews();
    }

    /// The rank reads the top league event rank; the others count a progress that no figure fills.
    void DrawPreviews() {
        DebugMenu::BoldLabel("\nOther kinds of ladder, on the touchdowns' targets");
        // Built on the first drawing and kept from then on, so later frames reuse the same
        // achievements instead of making new ones.
        if (m_previews.empty()) {
            for (const Preview& preview : kPreviews) m_previews.push_back(preview.make());
        }
        // Both lists have the same length, because m_previews is filled from kPreviews alone and
        // in one go.
        for (size_t i = 0; i < m_previews.size(); ++i)
            DebugMenu::Label(fmt::format("{0}: {1}", kPreviews[i].kind, PreviewText(*m_previews[i])));
    }

    // Empty until the page is first drawn, then one entry for each of kPreviews, in the same
    // order.
    std::vector<Engine::Ref<SimpleTargetAchievement>> m_previews;
};

ENGINE_REGISTER(DebugMenuAchievements);

}  // namespace Brim
