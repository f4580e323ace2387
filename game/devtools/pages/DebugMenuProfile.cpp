// The debug menu's page of the developer's saved accounts: save the signed-in one, switch to another, start afresh.

#include <fmt/format.h>
#include <imgui.h>

#include "engine/core/Json.h"
#include "engine/core/Type.h"
#include "engine/platform/Clipboard.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/ProtectedStore.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerTransactionController.h"
#include "framework/server/player/PlayerDataBase.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/devtools/pages/DebugSetPlayerLogic.h"

namespace KW::Shared {

using namespace Engine;

namespace {

constexpr const char* kProfiles = "editor_profiles";

/// An earlier list in the plain preferences moves into the protected store once.
Dictionary LoadProfiles() {
    if (Preferences::HasKey(kProfiles)) {
        if (ProtectedStore::Set(kProfiles, Preferences::GetString(kProfiles))) Preferences::DeleteKey(kProfiles);
    }
    const std::optional<Value> stored = Json::Parse(ProtectedStore::Get(kProfiles).value_or(""));
    return stored && stored->IsDictionary() ? stored->AsDictionary() : Dictionary();
}

void StoreProfiles(const Dictionary& profiles) { (void)ProtectedStore::Set(kProfiles, Json::Write(profiles)); }

}  // namespace

/// Each profile is a player id with its name, signing secret and server location.
class DebugMenuProfile final : public DebugMenuPage {
public:
    DebugMenuProfile() : DebugMenuPage("Profile") {}

    static void Describe(Type<DebugMenuProfile>& type) {
        type.Field("onProfileChange", &DebugMenuProfile::m_onProfileChange)
            .Field("m_hackPlayerId", &DebugMenuProfile::m_hackPlayerId);
    }

    /// After a switch, once the game signs in again with the new secret.
    Event<> m_onProfileChange;

private:
    void OnDebugGUI() override;
    void DrawSetPlayer();
    virtual void OnProfileChange();

    std::string m_hackPlayerId;  ///< Another player's id, for a server with test controls to sign this account in as.
};

ENGINE_REGISTER(DebugMenuProfile);

/// The player's data is thrown away and the account signed in again, as the server's "rebootPlayer" has it done.
void DebugMenuProfile::OnProfileChange() {
    if (const auto transactions = Server::ServerTransactionController::Instance())
        transactions->ProcessClientCommand("rebootPlayer", "{}", nullptr);
    m_onProfileChange.Raise();
}

void DebugMenuProfile::OnDebugGUI() {
    const auto player = Server::PlayerDataBase::Instance();
    if (!player) return DebugMenu::Label("No PlayerData found");
    // A player who has not chosen a name has the default one's text key.
    const std::string name = Frontend::Localization::Get(player->PlayerName());
    const std::string current = player->PlayerId() + " " + name;
    DebugMenu::Label("Current Player: " + current);
    DebugMenu::SameLineIfRoom("Copy to Clipboard");
    if (DebugMenu::Button("Copy to Clipboard")) Clipboard::SetText(current);
    ImGui::Dummy({0, 10});

    Dictionary profiles = LoadProfiles();
    const auto server = Server::ServerController::Instance();
    if (DebugMenu::Button("New Profile") && server) {
        server->SetSecretKey("");
        server->ClearAuthToken();
        return OnProfileChange();
    }
    ImGui::Dummy({0, 10});
    std::string toDelete;
    for (const auto& [playerId, value] : profiles) {
        if (!value.IsDictionary()) continue;
        const Dictionary& profile = value.AsDictionary();
        const std::string location = profile.Get("location").ToString();
        ImGui::PushID(playerId.c_str());
        if (DebugMenu::Button(fmt::format("{0} - {1} - {2}", location, playerId, profile.Get("name").ToString())) &&
            server) {
            // The location's own slot, which earlier installations kept among the plain preferences, is now in the
            // protected store with the current key.
            const std::string secret = profile.Get("secret").ToString();
            (void)ProtectedStore::Set(location + ":ServerController:m_secretKey", secret);
            server->SetSecretKey(secret);
            OnProfileChange();
            DebugMenu::Instance()->Close();
        }
        ImGui::SameLine();
        if (DebugMenu::Button("Delete", playerId + ": Delete")) toDelete = playerId;
        ImGui::PopID();
    }
    ImGui::Dummy({0, 10});
    if (DebugMenu::Button("Save Profile") && server) {
        profiles.Set(player->PlayerId(),
                     Dictionary{{"name", name}, {"secret", server->GetSecretKey()}, {"location", "PRODUCTION"}});
        StoreProfiles(profiles);
    }
    if (!toDelete.empty()) {
        profiles.Remove(toDelete);
        StoreProfiles(profiles);
    }
    DrawSetPlayer();
}

void DebugMenuProfile::DrawSetPlayer() {
    ImGui::Dummy({0, 10});
    std::array<char, 64> typed{};
    m_hackPlayerId.copy(typed.data(), typed.size() - 1);
    ImGui::SetNextItemWidth(200);
    if (ImGui::InputText("Player Id##hack", typed.data(), typed.size())) m_hackPlayerId = typed.data();
    DebugMenu::RecordItem("Player Id", true);
    ImGui::SameLine();
    if (DebugMenu::Button("Set Player") && !m_hackPlayerId.empty()) Make<DebugSetPlayerLogic>(m_hackPlayerId)->Submit();
}

}  // namespace KW::Shared
