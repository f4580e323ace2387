// The debug menu's page of the commands by which the server steers the menus: it asks the server to send one, which
// comes back as the server would send it at any time. It can also have every request written down.

#include <fmt/format.h>

#include "engine/core/Global.h"
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/platform/Preferences.h"
#include "framework/core/PerPlayerPrefs.h"
#include "framework/core/SyncedTime.h"
#include "framework/core/http/HttpRequestSniffer.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/server/ServerGameParams.h"
#include "framework/server/ServerScheduledTransactions.h"
#include "framework/server/account/AccountLogic.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/devtools/frontend/DevelopmentRequests.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/modes/PlayerClanLeagueData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/profile/PlayerMessageOfTheDayData.h"

namespace Brim {

using KW::Shared::DebugMenu;

namespace {

Engine::Global<std::string> g_gameDataAsked;

/// How many game-data entries the client holds a version of, as every request for game data lists them.
int HeldVersionCount() {
    KW::DictWriter versions;
    KW::ServerGameParams::Instance()->SerialiseDataVersions("versions", versions);
    const Engine::Value listed = versions.GetHashtable().Get("versions");
    return listed.IsDictionary() ? listed.AsDictionary().Count() : 0;
}

}  // namespace

/// A screen or layer shown now runs its activation or focus handlers again, as when it refreshes itself; a flow event
/// goes to a stack, only while it is in the state named when one is.
class DebugMenuServerCommands final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuServerCommands() : DebugMenuPage("Server Commands") {}

private:
    void OnDebugGUI() override;
    void DrawShown() const;
    void DrawHandlers();
    void DrawFlowEvent();
    void DrawConnection();
    void DrawSchedules();
    void DrawSegment();
    void DrawCardDefinition();
    void DrawPlayerData();
    static void DrawHeld();
    static void DrawSniffing();
    static void Send(const std::string& command, const Engine::Dictionary& data);
    static void SendConnection(const std::string& command, const Engine::Dictionary& data);
    static void SendPlayerData(const std::string& command, const Engine::Dictionary& data);

    std::string m_screen = "GameHUBScreen";
    std::string m_layer = "TopBarLayer";
    bool m_onlyFocused = false;
    bool m_initialFocus = false;
    std::string m_flowEvent;
    std::string m_stack;
    std::string m_state;
    std::string m_prefId = "debug_note";
    std::string m_prefValue = "hello";
    bool m_prefPerPlayer = true;
    std::string m_scheduleId = "debug:refresh";
    std::string m_scheduleAction = "getEventsData";
    std::string m_scheduleSeconds = "3";
    std::string m_segment = "1";
    std::string m_cardId = "anvils_qb_0";
    std::string m_cardColumn = "last_name";
    std::string m_cardValue = "Debugger";
    std::string m_clanId;
    std::string m_messageId = "debug_note";
    std::string m_messageTitle = "A word from the server";
    std::string m_messageText = "Sent from the debug menu.";
    std::string m_messagePrefix = "debug_";
};

ENGINE_REGISTER(DebugMenuServerCommands);

void DebugMenuServerCommands::OnDebugGUI() {
    DrawShown();
    DrawFlowEvent();
    DevelopmentRequests::DrawOutcome();
    DebugMenu::Label("\nHandlers of what is shown");
    DrawHandlers();
    DebugMenu::Label("\nConnection");
    DrawConnection();
    DebugMenu::Label("\nScheduled requests");
    DrawSchedules();
    DebugMenu::Label("\nGame data");
    DrawSegment();
    DrawCardDefinition();
    DebugMenu::Label("\nPlayer data");
    DrawPlayerData();
    DebugMenu::Label("");
    DrawSniffing();
}

void DebugMenuServerCommands::DrawShown() const {
    const auto screens = KW::Frontend::FEScreenManager::Instance();
    const auto flow = KW::Frontend::FEFlowController::Instance();
    if (!screens || !flow) return DebugMenu::Label("The menus are not running.");
    const Engine::Handle<KW::Frontend::FEScreen> current = screens->GetCurrentScreen();
    DebugMenu::Label(fmt::format("Shown : {0}, flow state : {1}", current ? current->GetName() : "none",
                                 flow->GetCurrentStateName()));
}

void DebugMenuServerCommands::DrawHandlers() {
    DebugMenu::TextField(m_screen, "Screen");
    DebugMenu::TextField(m_layer, "Layer");
    DebugMenu::Toggle("Only if it has the focus", m_onlyFocused);
    DebugMenu::Toggle("As its first focus", m_initialFocus);
    const Engine::Dictionary screen{{"screen_name", m_screen}, {"check_has_focus", m_onlyFocused}};
    const Engine::Dictionary layer{{"layer_name", m_layer}, {"check_has_focus", m_onlyFocused}};
    if (DebugMenu::Button("Screen activated")) Send("triggerScreenActivated", screen);
    DebugMenu::SameLineIfRoom("Layer activated");
    if (DebugMenu::Button("Layer activated")) Send("triggerLayerActivated", layer);
    if (DebugMenu::Button("Screen focus")) {
        screen.Set("is_initial_focus", m_initialFocus);
        Send("triggerScreenFocus", screen);
    }
    DebugMenu::SameLineIfRoom("Layer focus");
    if (DebugMenu::Button("Layer focus")) {
        layer.Set("is_initial_focus", m_initialFocus);
        Send("triggerLayerFocus", layer);
    }
}

/// An empty stack is the primary one; an empty state sends the event whatever the state.
void DebugMenuServerCommands::DrawFlowEvent() {
    DebugMenu::TextField(m_flowEvent, "Event");
    DebugMenu::TextField(m_stack, "Stack");
    DebugMenu::TextField(m_state, "Only in state");
    if (DebugMenu::Button("Send flow event"))
        Send("sendFlowEvent", {{"flow_event", m_flowEvent}, {"stack", m_stack}, {"state_name", m_state}});
}

/// A preference is stored as text; the scheduled requests are dropped here only, and come back with the next log-in.
void DebugMenuServerCommands::DrawConnection() {
    DebugMenu::TextField(m_prefId, "Preference");
    DebugMenu::TextField(m_prefValue, "Value");
    DebugMenu::Toggle("The player's own", m_prefPerPlayer);
    const bool stored = m_prefPerPlayer ? KW::PerPlayerPrefs::HasKey(m_prefId) : Engine::Preferences::HasKey(m_prefId);
    const std::string value =
        m_prefPerPlayer ? KW::PerPlayerPrefs::GetString(m_prefId) : Engine::Preferences::GetString(m_prefId);
    DebugMenu::Label(stored ? fmt::format("Stored : {0}", value) : std::string("Not stored"));
    if (DebugMenu::Button("Store preference"))
        SendConnection("setPlayerPref",
                       {{"id", m_prefId}, {"is_per_player", m_prefPerPlayer}, {"string", m_prefValue}});
    DebugMenu::SameLineIfRoom("Delete preference");
    if (DebugMenu::Button("Delete preference"))
        SendConnection("deletePlayerPref", {{"id", m_prefId}, {"is_per_player", m_prefPerPlayer}});
    if (DebugMenu::Button("Test the connection")) SendConnection("testServerConnection", {});
    DebugMenu::SameLineIfRoom("Drop scheduled requests");
    if (DebugMenu::Button("Drop scheduled requests")) SendConnection("clearAllScheduledTransactions", {});
}

/// The server keeps what it schedules, and sends it again with the next log-in; the request, once sent, is no longer
/// due there either.
void DebugMenuServerCommands::DrawSchedules() {
    const auto schedules = KW::Server::ServerScheduledTransactions::Instance();
    if (!schedules || schedules->GetScheduled().empty()) {
        DebugMenu::Label("Scheduled : none");
    } else {
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        for (const auto& schedule : schedules->GetScheduled())
            DebugMenu::Label(fmt::format("Scheduled : {0}, {1} in {2:.0f} s", schedule.m_id, schedule.m_actionId,
                                         std::max(0.0, schedule.m_ts - now)));
    }
    DebugMenu::TextField(m_scheduleId, "Schedule");
    DebugMenu::TextField(m_scheduleAction, "Request");
    DebugMenu::TextField(m_scheduleSeconds, "Seconds from now");
    if (DebugMenu::Button("Schedule request")) {
        // Text that is no number is sent as it stands, and the server says what is wrong with it.
        const std::optional<double> seconds = Engine::ParseDouble(m_scheduleSeconds);
        DevelopmentRequests::Hack("schedule_request",
                                  {{"id", m_scheduleId},
                                   {"action", m_scheduleAction},
                                   {"seconds", seconds ? Engine::Value(*seconds) : m_scheduleSeconds}});
    }
    DebugMenu::SameLineIfRoom("Delete schedule");
    if (DebugMenu::Button("Delete schedule")) DevelopmentRequests::Hack("unschedule_request", {{"id", m_scheduleId}});
    DebugMenu::SameLineIfRoom("Delete all starting with it");
    if (DebugMenu::Button("Delete all starting with it"))
        DevelopmentRequests::Hack("unschedule_request", {{"id", m_scheduleId}, {"starting_with", true}});
}

/// Which of the built-in envelopes of each entry the game reads from its next start on.
void DebugMenuServerCommands::DrawSegment() {
    DebugMenu::Label(fmt::format("Segment : {0}", Engine::Preferences::GetInt("GameDataSegment")));
    DebugMenu::TextField(m_segment, "New segment");
    if (DebugMenu::Button("Set segment")) {
        const std::optional<int> segment = Engine::ParseInt(m_segment);
        DevelopmentRequests::Hack("game_data_segment", {{"segment", segment ? Engine::Value(*segment) : m_segment}});
    }
    // The server answers with the entries whose versions are not its own, as it does for the log-in.
    if (DebugMenu::Button("Ask for game data")) {
        using KW::Server::TransactionLogic;
        const int held = HeldVersionCount();
        *g_gameDataAsked = "getGameParams: waiting for the server...";
        Engine::Make<KW::Server::GetGameParamsLogic>()->Submit(Engine::Callback<Engine::Ref<TransactionLogic>>::Unowned(
            [held](const Engine::Ref<TransactionLogic>& asked) {
                *g_gameDataAsked = asked->HasSucceded()
                                       ? fmt::format("getGameParams: answered for the {0} entries held", held)
                                       : std::string("getGameParams: no answer");
            }));
    }
    if (!g_gameDataAsked->empty()) DebugMenu::Label(*g_gameDataAsked);
}

/// One cell of a card's row changes on the server for everyone, and the server sends this client that one definition.
void DebugMenuServerCommands::DrawCardDefinition() {
    const auto library = BrimPlayerDefinitionLibrary::Instance();
    const Engine::Ref<BrimItem> definition = library ? library->GetDefinition(m_cardId) : nullptr;
    DebugMenu::Label(definition
                         ? fmt::format("Card {0} : {1}", m_cardColumn, definition->Data.Get(m_cardColumn).ToString())
                         : std::string("Card : not held"));
    DebugMenu::TextField(m_cardId, "Card");
    DebugMenu::TextField(m_cardColumn, "Column");
    DebugMenu::TextField(m_cardValue, "Cell");
    if (DebugMenu::Button("Change the card")) {
        // A cell that reads as a number is sent as one, as the table holds numbers.
        const std::optional<double> number = Engine::ParseDouble(m_cardValue);
        DevelopmentRequests::Hack(
            "card_definition",
            {{"def_id", m_cardId},
             {"set", Engine::Dictionary{{m_cardColumn, number ? Engine::Value(*number) : m_cardValue}}}});
    }
}

/// What the client holds of the data that these commands refresh.
void DebugMenuServerCommands::DrawHeld() {
    if (!PlayerData::Instance()) return DebugMenu::Label("No player is signed in.");
    std::string messages;
    for (const auto& message : PlayerData::GetPlayerMessageOfTheDayData()->GetAllMessages())
        messages += (messages.empty() ? "" : ", ") + message->Id;
    DebugMenu::Label(fmt::format("Messages : {0}", messages.empty() ? "none" : messages));
    DebugMenu::Label(fmt::format("Tiered league : {0}, stadium trophies : {1}",
                                 PlayerData::GetTieredLeagueData()->RequiresUpdate() ? "stale" : "fresh",
                                 PlayerData::GetStadiumsModeData()->TotalTrophies()));
    const std::string clanId = KW::Server::PlayerClanData::Instance()->GetPlayerClanId();
    const auto league = PlayerData::GetClanLeagueData()->GetClanLeagueData(clanId);
    DebugMenu::Label(fmt::format("Clan league : {0}", clanId.empty()             ? "no clan"
                                                      : !league                  ? "not held"
                                                      : league->RequiresUpdate() ? "stale"
                                                                                 : "valid"));
}

/// The league's table goes stale and comes again when next shown; an empty clan is the player's own. The message runs
/// from now for a day, and is seen again an hour after it was last seen.
void DebugMenuServerCommands::DrawPlayerData() {
    DrawHeld();
    if (DebugMenu::Button("Tiered league stale")) SendPlayerData("invalidateTieredLeague", {});
    DebugMenu::SameLineIfRoom("Stadiums as stored");
    if (DebugMenu::Button("Stadiums as stored")) SendPlayerData("updatePlayerStadiumsModeData", {});
    DebugMenu::TextField(m_clanId, "Clan");
    if (DebugMenu::Button("Clan league stale"))
        SendPlayerData("clearClanLeagueData",
                       m_clanId.empty() ? Engine::Dictionary{} : Engine::Dictionary{{"clan_id", m_clanId}});
    DebugMenu::TextField(m_messageId, "Message");
    DebugMenu::TextField(m_messageTitle, "Title");
    DebugMenu::TextField(m_messageText, "Text");
    if (DebugMenu::Button("Add message")) {
        const double now = KW::SyncedTime::GetCurrentTimeInSeconds();
        SendPlayerData("addMessageOfTheDay", {{"id", m_messageId},
                                              {"title", m_messageTitle},
                                              {"text", m_messageText},
                                              {"debounce", 1},
                                              {"start_ts", now},
                                              {"finish_ts", now + 24 * 3600}});
    }
    DebugMenu::TextField(m_messagePrefix, "Messages starting with");
    if (DebugMenu::Button("Clear those messages"))
        SendPlayerData("clearMessagesOfTheDay", {{"prefix", m_messagePrefix}});
    DebugMenu::SameLineIfRoom("Clear every message");
    if (DebugMenu::Button("Clear every message")) SendPlayerData("clearMessagesOfTheDay", {});
}

/// Every request and its reply, credentials and all, go to a file that only the user can read.
void DebugMenuServerCommands::DrawSniffing() {
    bool sniffing = KW::HttpRequestSniffer::IsSniffing();
    if (DebugMenu::Toggle("Write requests down", sniffing)) KW::HttpRequestSniffer::SetSniffing(sniffing);
    if (sniffing || KW::HttpRequestSniffer::WrittenCount() > 0)
        DebugMenu::Label(fmt::format("Written down : {0} in {1}", KW::HttpRequestSniffer::WrittenCount(),
                                     KW::HttpRequestSniffer::LogFile().string()));
}

void DebugMenuServerCommands::SendConnection(const std::string& command, const Engine::Dictionary& data) {
    DevelopmentRequests::Hack("connection_command", {{"command", command}, {"data", data}});
}

void DebugMenuServerCommands::SendPlayerData(const std::string& command, const Engine::Dictionary& data) {
    DevelopmentRequests::Hack("player_data_command", {{"command", command}, {"data", data}});
}

void DebugMenuServerCommands::Send(const std::string& command, const Engine::Dictionary& data) {
    DevelopmentRequests::Hack("frontend_command", {{"command", command}, {"data", data}});
}

}  // namespace Brim
