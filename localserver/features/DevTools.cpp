// What the developers' tools ask of the server: to bend a player's progress, and to list every card and every athlete
// for the offline tools. The server answers them only with its test controls; otherwise each is declined unchanged.

#include <fmt/format.h>

#include <set>

#include "game/config/ResourceType.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/client/TutorialParams.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/GameData.h"
#include "localserver/cards/CardMaker.h"
#include "localserver/features/Mail.h"
#include "localserver/features/ScheduledRequests.h"
#include "localserver/features/Training.h"
#include "localserver/features/Tutorial.h"
#include "localserver/features/Wallet.h"
#include "localserver/features/clans/ClanStore.h"
#include "localserver/features/modes/Stadiums.h"
#include "localserver/features/modes/TieredLeague.h"
#include "localserver/features/programs/Stats.h"

namespace Brim::LocalServer {
namespace {

constexpr int kCardsPerPage = 50;

/// As the new players' pass stores its collected tiers.
struct FtuePassTiers {
    void Serialise(KW::DictSerialiser& s) { s.Serialise("collected_reward_tiers", collected); }

    KW::BitField collected;
};

Feature::Handler OnlyWithTestControls(Feature::Handler handler) {
    return [handler = std::move(handler)](Request& request) {
        if (!request.Server().settings.testControls) Decline("NO_TEST_CONTROLS");
        handler(request);
    };
}

/// A client that skips lessons may be in one, even in its match: it signs in again, and goes on from the hub.
void RestartClient(Request& request) { request.CommandAfterReply("rebootPlayer"); }

std::vector<int> LessonRange(int first, int last) {
    std::vector<int> lessons;
    for (int lesson = first; lesson <= last; ++lesson) lessons.push_back(lesson);
    return lessons;
}

void SetTask(Request& request) {
    SetTaskProgress(request, request.Text("list_id"), request.Text("task_id"), request.Int("progress"));
}

void UncollectFtueReward(Request& request) {
    const int index = request.Int("index");
    if (index < 0 || index >= TutorialParams::Instance()->m_ftueRewardRoad.Count()) Reject("There is no such tier");
    const Dictionary pass = request.Player().Document("ftue_pass");
    FtuePassTiers tiers;
    ReadInto(tiers, pass);
    tiers.collected.Set(index, false);
    for (const auto& [key, value] : ToDictionary(tiers)) pass.Set(key, value);
    request.Command("setFtueTaskData", pass);
}

/// The new balance of one resource; experience raises the level as it would when earned.
void SetResource(Request& request) {
    const auto type = Engine::ParseEnum<eResourceType>(request.Text("resource"));
    if (!type) Reject("There is no resource \"" + request.Text("resource") + "\"");
    const int amount = request.Int("amount");
    if (amount < 0) Reject("A balance cannot be negative");
    Wallet wallet(request);
    const int change = amount - wallet.Balance(*type);
    if (change > 0) wallet.Add(*type, change);
    if (change < 0) wallet.Spend(*type, -change);
}

void SetLevel(Request& request) {
    const int level = request.Int("level");
    if (level < 0 || level > 999) Reject("A level runs from 0 to 999");
    request.Player().Document("level").Set("level", level);
    request.Command("setPlayerLevel", {{"level", level}});
}

/// A level more, whatever the player's experience.
void DebugLevelUpPlayer(Request& request) {
    const int level = PlayerLevel(request.Player()) + 1;
    if (level > 999) Decline("MAX_LEVEL");
    SetPlayerLevel(request, level);
    request.Reply({{"status", "SUCCESS"}, {"level", level}});
}

/// As the server may send a command at any time: by the player's socket when it is open, and otherwise in this reply.
void Deliver(Request& request, const std::string& command, const Dictionary& data) {
    const std::string& player = request.Player().Id();
    if (request.Server().sockets.IsOnline(player))
        request.Push(player, command, data);
    else
        request.Command(command, data);
}

/// Sends the player one of these commands with the data given.
void PushCommand(Request& request, const std::set<std::string>& commands, std::string_view kind) {
    const std::string command = request.Text("command");
    if (!commands.contains(command)) Reject(fmt::format("There is no {0} command \"{1}\"", kind, command));
    Deliver(request, command, request.Field<Dictionary>("data", {}));
}

/// Has the front end refresh what it shows, or send a flow event.
void PushFrontendCommand(Request& request) {
    static const std::set<std::string> kCommands = {"triggerScreenActivated", "triggerLayerActivated",
                                                    "triggerScreenFocus", "triggerLayerFocus", "sendFlowEvent"};
    PushCommand(request, kCommands, "front-end");
}

/// Stores or deletes one of the player's preferences, has the client drop the requests the server scheduled (they come
/// back with the next log-in), or has the connection tested again. The address is not a developer's to send; schedules
/// go through "schedule_request", which keeps them.
void PushConnectionCommand(Request& request) {
    static const std::set<std::string> kCommands = {"setPlayerPref", "deletePlayerPref", "testServerConnection",
                                                    "clearAllScheduledTransactions"};
    PushCommand(request, kCommands, "connection");
}

/// Has the client log an analytics event of the server's, as the game server does for what only it sees.
void PushAnalyticsCommand(Request& request) {
    static const std::set<std::string> kCommands = {"sendSnowplowLog"};
    PushCommand(request, kCommands, "analytics");
}

/// Sends the player one of the commands by which the server refreshes what the client holds of him. The league's table
/// goes stale and is fetched again; the clan league's is that of his own clan unless "clan_id" names another; a message
/// of the day needs its "id"; the stadiums come as the server keeps them, whatever the data.
void PushPlayerDataCommand(Request& request) {
    static const std::set<std::string> kCommands = {"invalidateTieredLeague", "clearClanLeagueData",
                                                    "addMessageOfTheDay", "clearMessagesOfTheDay",
                                                    "updatePlayerStadiumsModeData"};
    const std::string command = request.Text("command");
    if (!kCommands.contains(command)) Reject(fmt::format("There is no player data command \"{0}\"", command));
    if (command == "updatePlayerStadiumsModeData") return SendStadiumsUpdate(request);
    const auto data = request.Field<Dictionary>("data", {}).Copy();
    if (command == "clearClanLeagueData" && data.Get("clan_id").ToString().empty()) {
        const std::string clanId = Clans::ClanIdOf(request.Player());
        if (clanId.empty()) Decline("NOT_IN_CLAN");
        data.Set("clan_id", clanId);
    }
    if (command == "addMessageOfTheDay" && data.Get("id").ToString().empty()) Reject("A message needs its \"id\"");
    Deliver(request, command, data);
}

/// Has the client send a request by itself some seconds from now on the server's clock, or drops schedules.
void ScheduleRequestIn(Request& request) {
    const double seconds = request.Field<double>("seconds");
    if (!(seconds >= 0 && seconds <= 7 * 24 * 3600)) Reject("A request is scheduled up to a week ahead");
    ScheduleRequest(request, request.Text("id"), request.Text("action"), request.Now() + seconds,
                    request.Field<Dictionary>("fields", {}));
}

void Unschedule(Request& request) {
    UnscheduleRequests(request, request.Text("id"), request.Field<bool>("starting_with", false));
}

/// Turns one of the game data's developer switches on or off for everyone, and sends the entry to this player at once.
/// Only these switches: they open what the shipped data keeps shut, such as the quick sale that wants a linked
/// account, or the earlier throw lesson.
void SetGameDataSwitch(Request& request) {
    static const std::set<std::pair<std::string, std::string>> kSwitches = {
        {"marketplace", "offers_to_linked_only"},
        {"marketplace", "accept_offers_on_linked_only"},
        {"tutorial", "catch_lesson/new_catch_tutorial"},
        {"xp_reward_road", "enabled"},
    };
    const std::string id = request.Text("id");
    const std::string key = request.Text("key");
    if (!kSwitches.contains({id, key})) Reject("There is no switch \"" + key + "\" in \"" + id + "\"");
    GameData& gameData = request.Server().gameData;
    const Dictionary data = gameData.Entry(id).Copy();
    Dictionary inner = data;
    std::string name = key;
    if (const auto slash = key.find('/'); slash != std::string::npos) {
        const Dictionary copy = data.Get(key.substr(0, slash)).AsDictionary().Copy();
        data.Set(key.substr(0, slash), copy);
        inner = copy;
        name = key.substr(slash + 1);
    }
    inner.Set(name, request.Field<bool>("value"));
    gameData.Override(id, data);
    // No client holds version -1, so there is always an update.
    if (const std::optional<Dictionary> update = gameData.UpdateFor({{id, -1}})) {
        update->Set("segment", GameDataSegment(request.Player()));
        request.Command("setGameData", *update);
    }
}

/// Changes cells of one card's row in the card table, for everyone, and sends this player that one definition, as the
/// server does with a card that it adds or corrects between versions of the game data. A card's id and kind stay.
void ChangeCardDefinition(Request& request) {
    constexpr const char* kTable = "playerdb_";
    const std::string defId = request.Text("def_id");
    const auto set = request.Field<Dictionary>("set");
    GameData& gameData = request.Server().gameData;
    const Dictionary table = gameData.Entry(kTable).Copy();
    const List names = ListIn(table, "variables");
    const std::vector<Value>& columns = names.Items();
    for (const auto& [column, value] : set) {
        if (column == "def_id" || column == "is_blueprint") Reject("A card keeps its \"" + column + "\"");
        if (std::ranges::find(columns, Value(column)) == columns.end())
            Reject("The card table has no column \"" + column + "\"");
    }
    std::vector<Value> rows = ListIn(table, "definitions").Items();
    const auto row = std::ranges::find_if(
        rows, [&](const Value& cells) { return cells.IsList() && cells.AsList().At(0) == Value(defId); });
    if (row == rows.end()) Reject("There is no card \"" + defId + "\"");

    std::vector<Value> cells = row->AsList().Items();
    const Dictionary card;
    for (size_t i = 0; i < columns.size(); ++i) {
        const std::string column = columns[i].ToString();
        if (set.Has(column)) cells.at(i) = set.At(column);
        card.Set(column, cells.at(i));
    }
    *row = List(std::move(cells));
    table.Set("definitions", List(std::move(rows)));
    gameData.Override(kTable, table);
    request.Command("addBrimPlayerDefinition", card);
}

void DevelopmentHack(Request& request) {
    static const std::map<std::string, Feature::Handler> kHacks = {
        {"skip_tutorial",
         [](Request& r) {
             MarkLessons(r, LessonRange(1, std::min(r.Int("num_lessons"), LessonCount()) - 1), true);
             RestartClient(r);
         }},
        {"skip_tutorial_specific",
         [](Request& r) {
             std::vector<int> lessons;
             for (const Value& lesson : ListIn(r.Fields(), "lessons")) lessons.push_back(lesson.ToInt());
             MarkLessons(r, lessons, true);
             RestartClient(r);
         }},
        {"skip_tutorial_single", [](Request& r) { MarkLessons(r, {r.Int("lesson_id")}, true); }},
        {"clear_tutorial", [](Request& r) { MarkLessons(r, {r.Int("lesson_id")}, false); }},
        {"simulate_season_2_progress", SimulateSeason2Progress},
        {"task_progress", SetTask},
        {"uncollect_ftue_reward", UncollectFtueReward},
        {"set_resource", SetResource},
        {"set_level", SetLevel},
        {"frontend_command", PushFrontendCommand},
        {"connection_command", PushConnectionCommand},
        {"analytics_command", PushAnalyticsCommand},
        {"player_data_command", PushPlayerDataCommand},
        {"set_game_data_switch", SetGameDataSwitch},
        {"card_definition", ChangeCardDefinition},
        {"schedule_request", ScheduleRequestIn},
        {"unschedule_request", Unschedule},
        {"game_data_segment", [](Request& r) { SetGameDataSegment(r, r.Int("segment")); }},
    };
    const auto hack = kHacks.find(request.Text("hack_type"));
    if (hack == kHacks.end()) Reject("There is no hack \"" + request.Text("hack_type") + "\"");
    hack->second(request);
    request.Reply({{"status", "SUCCESS"}});
}

void SkipSlot(Request& request) {
    SkipTraining(request, request.Int("slot_id"));
    request.Reply({{"status", "SUCCESS"}});
}

/// Signs the account in under another player id, as a developer's profile switch does. The player must exist.
void SetPlayer(Request& request) {
    const std::string playerId = request.Text("new_player_id");
    if (!request.FindPlayer(playerId)) Decline("NO_SUCH_PLAYER");
    request.Reply({{"status", "SUCCESS"}, {"player_id", playerId}});
}

/// The end-of-season mail of the tiered league, as if a season had just ended in that way.
void GetTieredLeagueMail(Request& request) {
    // Demoted, safe, qualified, promoted: the mail tells only of a move.
    static const std::array<const char*, 4> kOutcomes = {"demoted", "stayed", "stayed", "promoted"};
    const int outcome = request.Int("reward_type");
    if (outcome < 0 || outcome >= std::ssize(kOutcomes)) Reject("There is no such outcome");
    MailTieredLeagueOutcome(request, kOutcomes.at(outcome));
    request.Reply({{"status", "SUCCESS"}});
}

enum class eCardKind { Shadow, Blueprint, Nat, LimitedEdition, Base };

eCardKind KindOf(const BrimItem& card) {
    if (!BrimStructure::IsClub(card.m_team)) return eCardKind::Shadow;
    if (card.m_isBlueprint) return eCardKind::Blueprint;
    if (card.m_isNAT) return eCardKind::Nat;
    if (!card.m_defIdForMintableLE.empty()) return eCardKind::LimitedEdition;
    return eCardKind::Base;
}

/// Every definition of the kinds asked for, in the library's order, a page at a time; or one card by "def_id".
void GetCardRenderData(Request& request) {
    if (request.Fields().Has("def_id")) {
        const std::string defId = request.Text("def_id");
        request.Reply({{"definition", MakeCard(defId, defId)}});
        return;
    }
    const std::map<eCardKind, bool> wanted = {{eCardKind::LimitedEdition, request.Field<bool>("get_le", false)},
                                              {eCardKind::Blueprint, request.Field<bool>("get_bp", false)},
                                              {eCardKind::Nat, request.Field<bool>("get_nat", false)},
                                              {eCardKind::Base, request.Field<bool>("get_base", false)},
                                              {eCardKind::Shadow, request.Field<bool>("get_shadow", false)}};
    std::set<int> editions;
    for (const Value& edition : ListIn(request.Fields(), "included_editions")) editions.insert(edition.ToInt());
    const auto cards = BrimPlayerDefinitionLibrary::Instance()->GetDefinitions([&](const BrimItem& card) {
        return wanted.at(KindOf(card)) && (editions.empty() || editions.contains(card.m_playerEdition));
    });

    const int page = request.Int("page");
    if (page < 0) Reject("Pages count from 0");
    const List definitions;
    const List blueprints;
    const std::size_t first = static_cast<std::size_t>(page) * kCardsPerPage;
    for (std::size_t index = first; index < cards.size() && index < first + kCardsPerPage; ++index) {
        const std::string& defId = cards[index]->m_defId;
        (cards[index]->m_isBlueprint ? blueprints : definitions).Add(MakeCard(defId, defId));
    }
    request.Reply({{"definitions", definitions}, {"blueprints", blueprints}});
}

/// Each athlete of the league once, as his first card has him.
void GetAllPlayersForScreenshots(Request& request) {
    std::set<std::string> seen;
    const List players;
    for (const Engine::Ref<BrimItem>& card : BrimPlayerDefinitionLibrary::Instance()->GetDefinitions(
             [](const BrimItem& card) { return !card.m_isBlueprint && BrimStructure::IsClub(card.m_team); })) {
        if (!seen.insert(card->m_personId.empty() ? card->m_defId : card->m_personId).second) continue;
        players.Add(Dictionary{{"def_id", card->m_defId},
                               {"first_name", card->m_firstName},
                               {"last_name", card->m_secondName},
                               {"body_type", card->Data.Get("body_type").ToInt()},
                               {"skin_tone", card->Data.Get("skin_tone").ToInt()},
                               {"team", Engine::EnumName(card->m_team)},
                               {"number", card->m_number}});
    }
    request.Reply({{"players", players}});
}

/// The framework sample's requests: experience earned and spent, and a test mail of its own.
void GenerateTestResource(Request& request) {
    const int amount = request.Int("amount");
    if (amount <= 0) Reject("An amount is more than 0");
    Wallet(request).Add(eResourceType::xp, amount);
}

/// A developer's top-up of the three currencies.
void ResourceHack(Request& request) {
    Wallet wallet(request);
    wallet.Add(eResourceType::cash, 100000);
    wallet.Add(eResourceType::gems, 10000);
    wallet.Add(eResourceType::credits, 10000);
}

void SpendTestResource(Request& request) {
    const int amount = request.Int("amount");
    if (amount <= 0) Reject("An amount is more than 0");
    Wallet(request).Spend(eResourceType::xp, amount);
}

void GenerateTestMail(Request& request) {
    const int number = request.Player().Document("test_mail").Get("count").ToInt() + 1;
    request.Player().Document("test_mail").Set("count", number);
    PostMail(request, {.tag = fmt::format("test_mail:{}", number),
                       .locations = {"test_location"},
                       .data = {{"title", "Test mail"}, {"message", fmt::format("Test mail {}", number)}}});
}

const Feature kDevTools = Feature("developer tools")
                              .Handle("developmentHack", OnlyWithTestControls(DevelopmentHack))
                              .Handle("skipTraining", OnlyWithTestControls(SkipSlot))
                              .Handle("debugLevelUpPlayer", OnlyWithTestControls(DebugLevelUpPlayer))
                              .Handle("debugSetPlayer", OnlyWithTestControls(SetPlayer))
                              .Handle("debugGetTieredLeagueMail", OnlyWithTestControls(GetTieredLeagueMail))
                              .Handle("getCardRenderData", OnlyWithTestControls(GetCardRenderData))
                              .Handle("getAllPlayersForScreenshots", OnlyWithTestControls(GetAllPlayersForScreenshots))
                              .Handle("generateTestResource", OnlyWithTestControls(GenerateTestResource))
                              .Handle("spendTestResource", OnlyWithTestControls(SpendTestResource))
                              .Handle("resourceHack", OnlyWithTestControls(ResourceHack))
                              .Handle("generateTestMail", OnlyWithTestControls(GenerateTestMail));

}  // namespace
}  // namespace Brim::LocalServer
