// The framework's sample game: a game manager, player data with one resource and a mailbox, the test requests, and
// a developer panel from which an account is made, signed in, earns and spends, reads and makes test mail, and talks
// in a chat room. It stands on the framework alone, and only its own scene ("SampleGame") places it.

#include <fmt/format.h>
#include <imgui.h>

#include "engine/core/Enum.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "engine/platform/SystemInfo.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/device/Device.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/frontend/app/GameManagerBaseTemplates.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/account/AccountLogic.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "framework/server/player/PlayerDataBase.h"
#include "framework/server/player/PlayerResourcesBase.h"
#include "framework/server/socket/ChatRoom.h"
#include "framework/server/socket/ClientSocketController.h"
#include "game/app/account/FusionAuthManager.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/playerdata/mail/MailRequests.h"
#include "game/playerdata/mail/Mailbox.h"

namespace Game {

using namespace Engine;
using KW::Server::TransactionLogic;

ENGINE_ENUM(eResourceType, xp, NUM);
// The one state there is: LoadSampleGameState asks for it by default, and
// SampleGameManager::LoadState has nothing to load for it.
ENGINE_ENUM(eGameState, InGame);

/// The sample's one resource, experience; NUM is no resource.
class SamplePlayerResources final : public KW::Server::PlayerResourcesBase<eResourceType> {
public:
    SamplePlayerResources() : PlayerResourcesBase(true) {}
};

/// The signed-in player of the sample: a balance and a mailbox, made when it wakes and gone with it.
class SamplePlayerData final : public KW::Server::PlayerDataBase {
public:
    // Both getters look the player up afresh and give a null handle while there is none, so a
    // caller must test the result, as DrawResourcesAndMail does.
    static Handle<SamplePlayerResources> GetResources() { return Current() ? Current()->m_resources : nullptr; }
    static Handle<KW::Server::Mailbox> GetMailbox() { return Current() ? Current()->m_mailbox : nullptr; }

private:
    // The framework keeps the player under its base type; this narrows it to the sample's class,
    // whose members the getters read.
    static Handle<SamplePlayerData> Current() { return PlayerDataBase::Instance().As<SamplePlayerData>(); }

    // The base wakes first and the two parts are made after it; until then the getters find both
    // still empty.
    void Awake() override {
        PlayerDataBase::Awake();
        m_resources = Make<SamplePlayerResources>();
        m_mailbox = Make<KW::Server::Mailbox>();
    }
    // Undoes Awake in reverse order, so the parts go before the base takes itself down. The tests
    // cover a player that is destroyed before its parts were made.
    void OnDestroy() override {
        if (m_resources) m_resources->Destroy();
        if (m_mailbox) m_mailbox->Destroy();
        PlayerDataBase::OnDestroy();
    }

    Ref<SamplePlayerResources> m_resources;
    Ref<KW::Server::Mailbox> m_mailbox;
};

/// The test requests have no local effect, and their replies are taken as handled: what they change comes as
/// commands.
class GenerateTestMailLogic final : public TransactionLogic {
public:
    GenerateTestMailLogic() : TransactionLogic(ORDER_DEPENDENT) {}
    std::string GetHandlerID() const override { return "generateTestMail"; }

private:
    bool HandleResponse(const std::string&) override { return true; }
};

// The amount is fixed when the request is made and written by GetData when it is sent. The balance
// on this side is not touched: it moves when the server's command arrives.
class GenerateTestResourceLogic final : public TransactionLogic {
public:
    explicit GenerateTestResourceLogic(int amount) : TransactionLogic(ORDER_DEPENDENT), m_amount(amount) {}
    std::string GetHandlerID() const override { return "generateTestResource"; }

private:
    void GetData(KW::DictWriter& writer) override { writer.Serialise("amount", m_amount); }
    bool HandleResponse(const std::string&) override { return true; }

    int m_amount;
};

// Spending 5 sends an amount of 5, not -5: the handler's name carries the direction, so callers
// pass positive numbers.
class SpendTestResourceLogic final : public TransactionLogic {
public:
    explicit SpendTestResourceLogic(int amount) : TransactionLogic(ORDER_DEPENDENT), m_amount(amount) {}
    std::string GetHandlerID() const override { return "spendTestResource"; }

private:
    void GetData(KW::DictWriter& writer) override { writer.Serialise("amount", m_amount); }
    bool HandleResponse(const std::string&) override { return true; }

    int m_amount;
};

/// The pattern of a game-data entry: one routine reads and writes every key.
class TemplateParams final : public KW::GameParams<TemplateParams> {
public:
    // An element of the list has a Serialise of its own, so that m_listParam can be gone through
    // entry by entry. The data's keys are the short "a" and "b", not the member names.
    struct NestedClass {
        void Serialise(KW::DictSerialiser& s) {
            s.Serialise("a", m_variableA);
            s.Serialise("b", m_variableB);
        }

        std::string m_variableA;
        std::string m_variableB;
    };

    TemplateParams() : GameParams("template") {}

    // The serialiser decides whether values go in or out, so a new member needs one line here;
    // without it the member is neither read nor written.
    void Serialise(KW::DictSerialiser& s) override {
        s.Serialise("string_param", m_stringParam);
        s.Serialise("list_param", m_listParam);
    }

    std::string m_stringParam;
    std::vector<NestedClass> m_listParam;
};
KW_REGISTER_PARAMS(TemplateParams);

/// Tells the server what the device is, and applies the performance tier and resolution cap that it answers.
class GetDevicePerformanceLogic final : public TransactionLogic {
public:
    GetDevicePerformanceLogic() : TransactionLogic(ORDER_DEPENDENT) {}
    std::string GetHandlerID() const override { return "getDevicePerformance"; }

private:
    // The device, graphics device and vendor names go out in lower case, so whatever they are
    // compared with must be lower case too. The screen's original size is sent rather than its
    // present one, because an earlier reply may have capped the resolution.
    void GetData(KW::DictWriter& writer) override {
        const SystemInfo& system = SystemInfo::Get();
        writer.Serialise("platform", PlatformName(system.platform));
        writer.Serialise("gfx_device", ToLower(system.graphics.deviceName));
        writer.Serialise("gfx_vendor", ToLower(system.graphics.vendor));
        writer.Serialise("num_cores", system.processorCount);
        writer.Serialise("ram", system.systemMemoryMB);
        writer.Serialise("vram", system.graphics.memoryMB);
        writer.Serialise("device", ToLower(system.deviceModel));
        writer.Serialise("screen_width", KW::DeviceSettings::GetOriginalScreenWidth());
        writer.Serialise("screen_height", KW::DeviceSettings::GetOriginalScreenHeight());
        writer.Serialise("screen_dpi", KW::DeviceSettings::GetOriginalScreenDPI());
        writer.Serialise("screen_refresh", KW::Device::Instance().GetScreenRefreshRateRounded());
        writer.Serialise("emu", false);
        // The key is left out altogether on other platforms, rather than sent empty.
        if (system.platform == ePlatform::Android)
            writer.Serialise("native_device", KW::Device::Instance().GetDeviceModel());
    }

    // Each key of the reply is optional. Without "perf" the tier stays UNKNOWN and no settings are
    // applied; without "res" the cap is left alone. The reply counts as handled in either case.
    bool HandleResponse(const std::string& json) override {
        KW::DictReader reply(json);
        m_performance = reply.Read<KW::DeviceBase::eDevicePerformance>("perf", m_performance);
        // The default of -1 stands for a missing key, which is why the test is for 0 and above: a
        // "res" of 0 is a real answer and is passed on.
        if (const int res = reply.Read<int>("res", -1); res >= 0) KW::DeviceSettings::ApplyResolutionCap(res);
        if (m_performance != KW::DeviceBase::eDevicePerformance::UNKNOWN)
            if (const auto settings = KW::DeviceSettings::Instance())
                settings->SetPerformanceSettings(m_performance, std::nullopt);
        return true;
    }

    KW::DeviceBase::eDevicePerformance m_performance = KW::DeviceBase::eDevicePerformance::UNKNOWN;
};

/// The framework's sign-in, with the textures that the device's driver reads, followed by the device's performance
/// when it succeeds.
class SampleLoginLogic final : public KW::Server::LoginLogic {
    // The framework's own fields are written first, and the texture formats are added to the same
    // dictionary.
    void GetData(KW::DictWriter& writer) override {
        LoginLogic::GetData(writer);
        KW::Server::ClientFacts::WriteTextureCompression(writer);
    }

    // The base has to take the reply first, since that is what settles the result tested next. The
    // performance request is a separate transaction, so its outcome does not alter what is
    // returned here.
    bool HandleResponse(const std::string& json) override {
        const bool handled = LoginLogic::HandleResponse(json);
        if (GetResult() == eResult::SUCCESS) Make<GetDevicePerformanceLogic>()->Submit();
        return handled;
    }
};

// The performance request follows the reply to a new account as well, once the base class has
// handled that reply.
class SampleCreateAccountLogic final : public KW::Server::CreateAccountLogic {
    bool HandleResponse(const std::string& json) override {
        const bool handled = CreateAccountLogic::HandleResponse(json);
        Make<GetDevicePerformanceLogic>()->Submit();
        return handled;
    }
};

/// Signs in, making an account when there is none; the sample has no scenes of its own to load.
class SampleGameManager final : public KW::Frontend::GameManagerBase<SampleGameManager, eGameState> {
public:
    SampleGameManager() : GameManagerBase(true) { m_managementScenes = {"SampleGame"}; }

private:
    // Adding the component brings the player to life, and its Awake then makes the resources and
    // the mailbox.
    void CreatePlayerData() override { SceneObject::Create("PlayerData")->AddComponent<SamplePlayerData>(); }
    // Handing out the sample's own sign-in here is what makes the performance request follow when
    // the manager signs in.
    Ref<KW::Server::LoginLogic> GetLoginLogic() override { return Make<SampleLoginLogic>(); }
    // The lambda holds its own copy of the callback, because this method returns long before the
    // reply comes. The callback gets true or false according to how the transaction ended.
    void DoCreateAccountLogic(Callback<bool> callback) override {
        Make<SampleCreateAccountLogic>()->Submit(
            {this, [callback](const Ref<TransactionLogic>& done) { callback(done->HasSucceded()); }});
    }
    // Ends at once, so a wait on the manager's loading is not held up by the state itself.
    Routine LoadState(eGameState) override { co_return; }
    // The old child state machines are removed before the event goes out. In the other order, a
    // child that the event had just started would be removed with them.
    void PlayerLoggedIn() override {
        KW::Frontend::FEFlowController::Instance()->RemoveAllChildFsms();
        KW::Frontend::FEFlowController::Instance()->SendFlowEvent("ON_LOGGED_IN");
    }
};

/// Asks the sample's game manager for a game state, and finishes once it is loaded.
class LoadSampleGameState final : public GraphAction {
public:
    static void Describe(Type<LoadSampleGameState>& type) { type.Field("m_state", &LoadSampleGameState::m_state); }

private:
    // The load only begins here; OnUpdate then asks on each update whether it is over, so the
    // graph stays on this action in the meantime.
    void OnEnter() override { SampleGameManager::Instance()->LoadGameState(m_state); }
    void OnUpdate() override {
        if (!SampleGameManager::Instance()->IsLoading()) Finish();
    }

    eGameState m_state = eGameState::InGame;
};

/// Starts the sample, and draws its developer panel over everything.
class SampleBootGame final : public Component {
public:
    static void Describe(Type<SampleBootGame>& type) {
        type.Field("m_appTokenLocal", &SampleBootGame::m_appTokenLocal)
            .Field("m_appTokenDevelopment", &SampleBootGame::m_appTokenDevelopment)
            .Field("m_appTokenQA", &SampleBootGame::m_appTokenQA)
            .Field("m_appTokenProduction", &SampleBootGame::m_appTokenProduction);
    }

private:
    void Start() override {
        // The token and the device settings come before Boot, so that whatever is reported or set
        // up while booting already finds them.
        KW::CoreAnalytics::SetBaseParam("app_token", m_appTokenProduction);
        KW::DeviceSettings::Instance()->StartInit();
        KW::Shared::DebugMenu::Instance()->RegisterOverlay({this, &SampleBootGame::DrawPanel});
        SampleGameManager::Instance()->Boot();
    }
    void OnDestroy() override {
        // The menu may be gone before this component when everything shuts down. The object and
        // method must be the same pair that Start registered, as they identify the overlay.
        if (const auto menu = KW::Shared::DebugMenu::Instance())
            menu->UnregisterOverlay({this, &SampleBootGame::DrawPanel});
    }

    void DrawPanel();
    static void DrawAccount();
    static void DrawResourcesAndMail();
    void DrawChat();

    // Analytics tokens by environment; every environment reports with the production one.
    std::string m_appTokenLocal;
    std::string m_appTokenDevelopment;
    std::string m_appTokenQA;
    std::string m_appTokenProduction;
    // Null until "Create chat room" is pressed. Nothing here clears it, so a disconnect merely
    // hides the room, and the same one is shown again after the next connect.
    Ref<KW::Server::ChatRoom> m_chatRoom;
};

using KW::Shared::DebugMenu;

// Draws the whole panel afresh on each call. The server is tested before Begin, so an early return
// leaves no window open, and DrawAccount can use the server without a test of its own.
void SampleBootGame::DrawPanel() {
    const auto server = KW::Server::ServerController::Instance();
    if (!server) return;
    const Rect area = DebugMenu::GenerateSafeRectWithMargin();
    ImGui::SetNextWindowPos({area.x, area.y});
    ImGui::SetNextWindowSize({area.width, area.height});
    // The window is placed over the safe area on every draw, so letting the user move or resize it
    // would have no lasting effect.
    ImGui::Begin("Sample", nullptr, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse);
    DrawAccount();
    if (!server->IsLoggedIn()) {
        DebugMenu::Label("Login or Create Account for more options");
    } else {
        // DrawAccount closed its group, which ImGui now treats as one item, so this puts the
        // resources beside it as a second column.
        ImGui::SameLine();
        DrawResourcesAndMail();
        // A narrow screen has no room for a third column.
        ImGui::Separator();
        DrawChat();
    }
    ImGui::End();
}

void SampleBootGame::DrawAccount() {
    const auto server = KW::Server::ServerController::Instance();
    const auto transactions = KW::Server::ServerTransactionController::Instance();
    const auto flag = [](bool value) { return value ? "True" : "False"; };
    ImGui::BeginGroup();
    DebugMenu::Label("Account");
    DebugMenu::Label("");
    DebugMenu::Label(fmt::format("ServerController.IsConnected {0}", flag(server->IsConnected())));
    // Tells whether there is a key, without showing the key itself.
    DebugMenu::Label(std::string("ServerController.GetSecretKey ") + flag(server->HasSecretKey()));
    DebugMenu::Label(fmt::format("ServerController.IsLoggedIn {0}", flag(server->IsLoggedIn())));
    // A transaction controller that does not exist yet is shown as not busy.
    DebugMenu::Label(
        fmt::format("ServerTransactionController.IsBusy {0}", flag(transactions && transactions->IsBusy(false))));
    if (DebugMenu::Button("\nCreate Account\n", "Create Account")) Make<SampleCreateAccountLogic>()->Submit();
    // This sends the framework's plain sign-in rather than SampleLoginLogic, so no performance
    // request follows it.
    if (DebugMenu::Button("\nLogin\n", "Login")) Make<KW::Server::LoginLogic>()->Submit();
    ImGui::EndGroup();
}

void SampleBootGame::DrawResourcesAndMail() {
    // Either handle can be null, as the player data may not exist yet although the server reports
    // a sign-in; the balance is then shown as 0 and the list of mails is left out.
    const auto resources = SamplePlayerData::GetResources();
    const auto mailbox = SamplePlayerData::GetMailbox();
    ImGui::BeginGroup();
    DebugMenu::Label("Resources");
    DebugMenu::Label("");
    DebugMenu::Label(fmt::format("PlayerResources xp {0}", resources ? resources->GetResource(eResourceType::xp) : 0));
    // The index serves the layout alone: the button for 1 starts the row, and those for 5 and 20
    // are put on the same line.
    for (int index = 0; const int amount : {1, 5, 20}) {
        if (index++ > 0) ImGui::SameLine();
        if (DebugMenu::Button(fmt::format("\nEarn {0}\n", amount), fmt::format("Earn {0}", amount)))
            Make<GenerateTestResourceLogic>(amount)->Submit();
    }
    for (int index = 0; const int amount : {1, 5, 20}) {
        if (index++ > 0) ImGui::SameLine();
        if (DebugMenu::Button(fmt::format("\nSpend {0}\n", amount), fmt::format("Spend {0}", amount)))
            Make<SpendTestResourceLogic>(amount)->Submit();
    }
    DebugMenu::Label("Mail\n");
    if (mailbox) {
        // The caption carries the mail's own identifier, while the index, counted from 1, gives
        // each button a short name that does not depend on it.
        for (int index = 1; const Ref<KW::Server::Mailbox::Mail>& mail : mailbox->GetMail("test_location", false)) {
            if (DebugMenu::Button("\nRead " + mail->UID() + "\n", fmt::format("Read mail {}", index++)))
                Make<KW::Server::UpdateMailLogic>(KW::Server::Mailbox::MailList{mail}, true)->Submit();
        }
    }
    if (DebugMenu::Button("\nGenerate Mail\n", "Generate Mail")) Make<GenerateTestMailLogic>()->Submit();
    ImGui::EndGroup();
}

// Goes through the stages of a chat in order and shows what is possible at each: connect, then
// create a room, then join, leave, read and post. A stage that is not reached ends the method
// early.
void SampleBootGame::DrawChat() {
    const auto socket = KW::Server::ClientSocketController::Instance();
    if (!socket) return;
    ImGui::BeginGroup();
    DebugMenu::Label("Chat");
    DebugMenu::Label(fmt::format("ClientSocketController.IsMaintainConnection {0}",
                                 socket->IsMaintainConnection ? "True" : "False"));
    DebugMenu::Label(fmt::format("ClientSocketController.State {0}", EnumName(socket->State())));
    if (!socket->IsMaintainConnection) {
        if (DebugMenu::Button("\nConnect\n", "Connect")) socket->Connect(false);
        // Each way out after BeginGroup has to close the group, or ImGui's stack would be left
        // unbalanced for the rest of the window.
        return ImGui::EndGroup();
    }
    if (DebugMenu::Button("\nDisconnect\n", "Disconnect")) socket->Disconnect();
    if (!m_chatRoom) {
        if (DebugMenu::Button("\nCreate chat room\n", "Create chat room"))
            m_chatRoom = Make<KW::Server::ChatRoom>("global_chat");
        return ImGui::EndGroup();
    }
    DebugMenu::Label(fmt::format("ChatRoom.State {0}", EnumName(m_chatRoom->State)));
    if (DebugMenu::Button("\nJoin chat room\n", "Join chat room")) m_chatRoom->Join();
    ImGui::SameLine();
    if (DebugMenu::Button("\nLeave chat room\n", "Leave chat room")) m_chatRoom->Leave();
    DebugMenu::Label("\nLast 5 chat messages:");
    const auto& messages = m_chatRoom->Messages();
    // Starts at the fifth message from the end: of 12 messages it shows 7 to 11, counted from 0,
    // and of 3 it shows them all. The size is unsigned, so taking 5 from a smaller one would wrap
    // round to a huge start; hence the test.
    for (std::size_t index = messages.size() > 5 ? messages.size() - 5 : 0; index < messages.size(); ++index) {
        const auto& message = messages[index];
        DebugMenu::Label(
            fmt::format("{0} {1} {2}", message->m_playerId, message->m_ts, message->GetStringData("message")));
    }
    // The text is the time since the start, so that messages posted one after another can be told
    // apart.
    if (DebugMenu::Button("\nPost chat message\n", "Post chat message"))
        m_chatRoom->SendMessageToRoom(NumberToString(Time::RealtimeSinceStartup()), "msg");
    ImGui::EndGroup();
}

}  // namespace Game

namespace Samples {

using namespace Engine;
using KW::Shared::DebugMenu;

/// Tries the game services' own sign-in to the identity service, and shows which tokens it holds.
class SampleFusionAuth final : public Component {
private:
    // Registers its panel apart from SampleBootGame's, so either component can be in the scene
    // without the other.
    void Start() override { DebugMenu::Instance()->RegisterOverlay({this, &SampleFusionAuth::DrawPanel}); }
    void OnDestroy() override {
        if (const auto menu = DebugMenu::Instance()) menu->UnregisterOverlay({this, &SampleFusionAuth::DrawPanel});
    }

    void DrawPanel() {
        const auto identity = Brim::GameServices::FusionAuthManager::Instance();
        if (!identity) return;
        // At the end of the sample's own panel, as one more part of it.
        ImGui::Begin("Sample");
        ImGui::Separator();
        if (DebugMenu::Button("\nLogin With FusionAuth\n", "Login With FusionAuth")) identity->Login();
        DebugMenu::Label("");
        // Only whether a token is held reaches the screen, not the token.
        const auto flag = [](const std::string& token) { return token.empty() ? "False" : "True"; };
        DebugMenu::Label(fmt::format("Has AccessToken?  {0}", flag(identity->AccessToken())));
        DebugMenu::Label(fmt::format("Has RefreshToken?  {0}", flag(identity->RefreshToken())));
        ImGui::End();
    }
};

ENGINE_REGISTER(SampleFusionAuth);

}  // namespace Samples

namespace Game {

// These are the types that are placed or added as components or graph actions. The transactions
// are not among them, because code makes them directly with Make.
ENGINE_REGISTER(SamplePlayerData);
ENGINE_REGISTER(SampleGameManager);
ENGINE_REGISTER(SampleBootGame);
ENGINE_REGISTER(LoadSampleGameState);

}  // namespace Game
