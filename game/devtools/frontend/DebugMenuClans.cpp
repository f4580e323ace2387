// The debug menu's page of clans: a developer founds a clan of his own, changes all of its identity at once, fetches
// any clan by its id and helps the members of his clan, requests that no screen of the game sends.

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/device/Locale.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/ClanMembershipRequests.h"
#include "game/playerdata/clans/ClanRecords.h"
#include "game/playerdata/clans/ClanRequests.h"
#include "game/playerdata/clans/PlayerClanData.h"

namespace Brim {
namespace {

using namespace Engine;
using KW::Server::ClanData;
using KW::Server::PlayerClanData;
using KW::Server::TransactionLogic;
using KW::Shared::DebugMenu;

/// What the server said of the page's last request; empty before one.
Global<std::string> g_outcome;

/// Runs `describe` on the finished request of type T, for the page's line on the last answer.
template <class T, class Describe>
void Send(const std::string& handlerId, const Ref<T>& request, Describe describe) {
    *g_outcome = handlerId + ": waiting for the server...";
    request->Submit(Callback<Ref<TransactionLogic>>::Unowned([handlerId, describe](const Ref<TransactionLogic>& done) {
        *g_outcome = handlerId + ": " + describe(*done.As<T>());
    }));
}

template <class T>
std::string Answered(const T& request) {
    return "the server answered " + EnumName(request.GetResult());
}

std::string Described(const std::string& clanId) {
    const auto clans = PlayerClanData::Instance();
    const auto clan = clans ? clans->TryGetClanData(clanId) : nullptr;
    if (!clan) return "the server knows no clan " + clanId;
    return fmt::format("{0}, {1} members, \"{2}\"", clan->m_name, clan->m_members.size(), clan->m_motto);
}

class DebugMenuClans final : public KW::Shared::DebugMenuPage {
public:
    DebugMenuClans() : DebugMenuPage("Clans") {}

private:
    void OnDebugGUI() override {
        if (!PlayerData::Instance() || !PlayerClanData::Instance()) return DebugMenu::Label("No PlayerData found");
        DrawOwnClan();
        if (!g_outcome->empty()) DebugMenu::Label(*g_outcome);
        DrawIdentity();
        DrawFetch();
        DrawHelps();
    }

    static void DrawOwnClan() {
        const PlayerClanData& clans = *PlayerClanData::Instance();
        const auto& own = clans.GetPlayerClan();
        DebugMenu::Label(
            own ? fmt::format("Clan : {0} ({1}), {2}", own->m_name, own->m_clanId, clans.IsOwner() ? "owner" : "member")
                : std::string("Clan : none"));
    }

    /// One set of fields serves both a new clan and the settings of the player's own.
    void DrawIdentity() {
        DebugMenu::TextField(m_name, "Clan name");
        DebugMenu::TextField(m_motto, "Motto");
        m_joinCriteria = JOIN_CRITERIA[DebugMenu::ListField(JoinIndex(), "Join", JOIN_NAMES)];
        m_symbol = DebugMenu::IntField(m_symbol, "Symbol");
        if (DebugMenu::Button("Found clan")) Found();
        if (!PlayerClanData::Instance()->IsPlayerInClan()) return;
        DebugMenu::SameLineIfRoom("Save settings");
        if (DebugMenu::Button("Save settings")) SaveSettings();
    }

    void Found() const {
        const auto request = Make<KW::Server::CreateClanLogic>(m_name, m_motto, m_joinCriteria, m_symbol,
                                                               KW::Locale::GetLanguage(), true);
        Send("createClan", request, [](const KW::Server::CreateClanLogic& done) {
            const std::string& id = done.GetClanID();
            return Answered(done) + (id.empty() ? "" : ", clan " + id);
        });
    }

    void SaveSettings() const {
        const auto& own = PlayerClanData::Instance()->GetPlayerClan();
        const auto request = Make<KW::Server::ClanSettingsLogic>(m_name, m_motto, m_joinCriteria, m_symbol,
                                                                 m_requiredTrophies, own->m_languageCode);
        Send("clanSettings", request, [](const KW::Server::ClanSettingsLogic& done) { return Answered(done); });
    }

    void DrawFetch() {
        DebugMenu::TextField(m_fetchedId, "Clan id");
        if (!DebugMenu::Button("Fetch clan")) return;
        const std::string id = m_fetchedId;
        Send("getClanData", Make<KW::Server::GetClanDataLogic>(id),
             [id](const KW::Server::GetClanDataLogic&) { return Described(id); });
    }

    /// The help requests of the clan's members, each of which the player may answer once.
    static void DrawHelps() {
        const PlayerClanData& clans = *PlayerClanData::Instance();
        const auto& own = clans.GetPlayerClan();
        if (!own) return;
        if (clans.Helps().empty()) return DebugMenu::Label("Help requests : none");
        for (const auto& help : clans.Helps()) {
            const std::string line = fmt::format("{0} asks for help ({1}/{2})", own->GetMemberName(help->m_playerId),
                                                 help->m_helpers.size(), help->m_helpRequired);
            DebugMenu::Label(line);
            DebugMenu::SameLineIfRoom("Help");
            if (!DebugMenu::Button("Help##" + help->m_helpId, "Help " + help->m_helpId)) continue;
            // The reply says nothing: the help comes back with its helpers counted, or as it was when refused.
            Send("helpClanMember", Make<KW::Server::HelpClanMemberLogic>(help->m_playerId, help->m_helpId),
                 [uid = help->m_helpId](const KW::Server::HelpClanMemberLogic&) {
                     const auto clans = PlayerClanData::Instance();
                     const auto answered = clans ? clans->GetHelpData(uid) : nullptr;
                     return answered ? fmt::format("{0} of {1} helpers", answered->m_helpers.size(),
                                                   answered->m_helpRequired)
                                     : std::string("the help request has gone");
                 });
        }
    }

    int JoinIndex() const {
        return static_cast<int>(std::ranges::find(JOIN_CRITERIA, m_joinCriteria) - std::begin(JOIN_CRITERIA));
    }

    /// Those a clan may be founded with.
    static constexpr ClanData::eJoinCriteria JOIN_CRITERIA[] = {
        ClanData::eJoinCriteria::EVERYONE, ClanData::eJoinCriteria::APPLICATION, ClanData::eJoinCriteria::INVITE_ONLY};
    inline static const std::vector<std::string> JOIN_NAMES = {"Everyone", "Application", "Invitation"};

    std::string m_name;
    std::string m_motto;
    ClanData::eJoinCriteria m_joinCriteria = ClanData::eJoinCriteria::EVERYONE;
    int m_symbol = 1;
    int m_requiredTrophies = 0;
    std::string m_fetchedId;
};
ENGINE_REGISTER(DebugMenuClans);

}  // namespace
}  // namespace Brim
