/*
 * Fills one overlay that explains a resource, reward or fuel, and opens it from a tap on a widget.
 * The static Show methods write what is wanted into g_request and send the overlay's event. When
 * the screen activates, ShowView picks the view that matches the request and fills the data
 * dictionary, and OnScreenDisabled clears the type, ids and balance for the next opening.
 * OpenResourceDialog is the tap side: it works out from the components beside it which Show method
 * to call. There is one global request, so a second call before the dialog closes overwrites the
 * fields it sets.
 */
#include "game/ui/shell/dialogs/ResourceDialog.h"

#include <algorithm>
#include <regex>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/flow/FEFlowController.h"
#include "game/config/modes/StadiumsModeParams.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/clans/PlayerClanData.h"
#include "game/playerdata/events/LeagueData.h"
#include "game/playerdata/events/PlayerEventsData.h"
#include "game/playerdata/modes/PlayerCampaignData.h"
#include "game/playerdata/modes/PlayerStadiumsModeData.h"
#include "game/playerdata/modes/PlayerTieredLeagueData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/programs/PlayerFtueTaskData.h"
#include "game/playerdata/programs/PlayerSeasonalProgramData.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/SharedDialog.h"
#include "game/ui/shell/navigation/Navigation.h"
#include "game/ui/shell/navigation/QuickNav.h"
#include "game/ui/shell/payloads/ModeStateData.h"
#include "game/ui/shell/widgets/PlayerResourceWidget.h"
#include "game/ui/shell/widgets/ResourceWidgets.h"
#include "game/ui/shell/widgets/RewardWidgets.h"

namespace Brim {

using namespace Engine;
using KW::Frontend::UIDataDictionary;
using eType = ResourceDialog::eType;

namespace {

/// What the dialog is to show, from the entry that opened it until it closes.
struct Request {
    // NUM stands for no resource, and is also what OpenResourceDialog passes by default for kinds
    // that have none.
    eResourceType resource = eResourceType::NUM;
    eType type = eType::invalid;
    // While this is not empty it decides the view, whatever the type says. It has to be cleared on
    // closing, or the next request would show a fuel again.
    std::string fuelType;
    // Read by the pack and avatar views only.
    std::string defId;
    Handle<PlayerResourceWidget> balance;  ///< The balance that was tapped, if one was.
};
Global<Request> g_request;

constexpr const char* kNoLeagueData = "ResourceDialog initialised with no LeagueData available";

/// The event of the screens beneath: the one their flow carries, or else the one last chosen.
Ref<LeagueData> EventLeague() {
    // There may be no flow, or a flow without an event payload; both fall back on SelectedEventId.
    // The two callers test the result for null before they use it.
    const auto flow = KW::Frontend::FEFlowController::Instance();
    const auto payload = flow ? flow->FindFlowStateData<LeagueEventStateData>() : nullptr;
    const auto events = PlayerData::GetEventsData();
    return events->GetLeagueData(payload ? payload->EventID() : events->SelectedEventId);
}

Ref<KW::Server::ClanMember> OwnClanRecord() {
    // Null without clan data, which ShowKind treats as a score of 0.
    const auto clans = KW::Server::PlayerClanData::Instance();
    return clans ? clans->FindPlayerData(PlayerData::Instance()->PlayerId()) : nullptr;
}

bool HasComponentNamed(const SceneObject& object, std::string_view name) {
    return std::ranges::any_of(object.Components(), [name](const Ref<Component>& component) {
        // The whole short name has to match, so "LeagueFuelWidget" does not find a component
        // called "TieredLeagueFuelWidget".
        const TypeInfo* type = TypeInfo::Of(*component);
        return type && type->ShortName() == name;
    });
}

}  // namespace

ENGINE_REGISTER(ResourceDialog);
ENGINE_REGISTER(OpenResourceDialog);

void ResourceDialog::Describe(Type<ResourceDialog>& type) {
    type.Handler("OnGetMore", &ResourceDialog::OnGetMore).Handler("OnClose", &ResourceDialog::OnClose);
}

void ResourceDialog::Show(eType type, eResourceType resourceType) {
    // The request is written before the event goes out, because the screen reads it when it
    // activates.
    g_request->resource = resourceType;
    g_request->type = type;
    Overlay::Send("ON_SHOW_RESOURCE_DIALOG");
}

void ResourceDialog::ShowByDefId(eType type, const std::string& defId) {
    g_request->defId = defId;
    g_request->type = type;
    Overlay::Send("ON_SHOW_RESOURCE_DIALOG");
}

void ResourceDialog::ShowFuel(const std::string& fuelType) {
    // The type is left as it is, which makes no difference to the view, since ShowView tests the
    // fuel first.
    g_request->fuelType = fuelType;
    Overlay::Send("ON_SHOW_RESOURCE_DIALOG");
}

void ResourceDialog::OnScreenActivated() {
    m_dd = GetComponent<UIDataDictionary>();
    // The dialog is kept between openings: a view that has no description must not show the last one's.
    m_dd->SetVariables({{"hide_amount", false}, {"can_get_more", false}, {"description", ""}, {"is_crate", false}});
    // The view has to run before the title is set: it writes the "state" and "is_crate" that the
    // title is taken from.
    ShowView();
    // A crate is shown as the pack that it is, under its own name.
    m_dd->SetVariable("title", m_dd->GetVariable("is_crate").ToBool() ? Value("crate") : m_dd->GetVariable("state"));
}

void ResourceDialog::ShowView() {
    if (!g_request->fuelType.empty()) return ShowFuelView();
    switch (g_request->type) {
        case eType::resource: return ShowResource();
        case eType::pack: return ShowPack();
        case eType::avatar:
            // This view sets no num_owned, so it hides the amount as well.
            return m_dd->SetVariables({{"state", "avatar"}, {"def_id", g_request->defId}, {"hide_amount", true}});
        case eType::xp:
            // There is no shop page for experience, but OnGetMore leads to the mode selection
            // instead, so can_get_more is on.
            return m_dd->SetVariables({{"state", "xp"},
                                       {"type", "xp"},
                                       {"description", "TEXT_ResourceDescription_xp"},
                                       {"num_owned", PlayerData::GetXPRoadData()->XP()},
                                       {"can_get_more", true}});
        // Points and trophies come here. So does an invalid type, which gets a state and a
        // description but no num_owned.
        default: return ShowKind();
    }
}

void ResourceDialog::OnScreenDisabled() {
    g_request->balance = {};
    g_request->fuelType.clear();
    g_request->defId.clear();
    g_request->type = eType::invalid;
}

void ResourceDialog::ShowFuelView() {
    m_dd->SetVariable("state", "fuel");
    const std::string& context = g_request->fuelType;
    // The view receives -1 when the context is none of the four names below. The fuel type stays
    // "standard" for every context but "event".
    int fuel = -1;
    std::string fuelType = "standard";
    float wait = 0;
    if (context == "event") {
        const Ref<LeagueData> league = EventLeague();
        // Only "state" has been set by now. The title still becomes "fuel", because
        // OnScreenActivated carries on after the view returns.
        if (!league) return KW::Debug::LogError(kNoLeagueData, this);
        fuel = league->GetAvailableFuel();
        fuelType = EnumName(league->GetFuelType());
    } else if (context == "campaign") {
        // GetFuel needs wait as an argument, but this view uses only the amount it returns.
        fuel = PlayerData::GetCampaignData()->Fuel.GetFuel(wait);
    } else if (context == "league") {
        fuel = PlayerData::GetTieredLeagueData()->Fuel.GetFuel(wait);
    } else if (context == "stadiums") {
        fuel = PlayerData::GetStadiumsModeData()->GetFuel(wait);
    }
    // For "campaign" this gives a fuel_type of "campaign_fuel" with an event_fuel_type of
    // "standard".
    m_dd->SetVariables({{"fuel_type", context + "_fuel"}, {"event_fuel_type", fuelType}, {"fuel_amount", fuel}});
}

void ResourceDialog::ShowResource() {
    const std::string icon = PlayerResources::GetResourceIconString(g_request->resource);
    // OnGetMore names a shop page for these same three resources, so the two lists have to change
    // together.
    const bool inShop = g_request->resource == eResourceType::cash || g_request->resource == eResourceType::gems ||
                        g_request->resource == eResourceType::credits;
    m_dd->SetVariables({{"state", "resources"},
                        {"description", "TEXT_ResourceDescription_" + icon},
                        {"num_owned", PlayerData::GetResources()->GetResource(g_request->resource)},
                        {"type", icon},
                        {"can_get_more", inShop}});
}

void ResourceDialog::ShowPack() {
    const std::string& defId = g_request->defId;
    // A crate of the slots goes by its kind and its stadium's tier, "crate_silver_tier_2"; its stadium names it after
    // itself, "harbor_silver", and a kind alone, "crate_silver", stands for that kind at every tier. The older form of
    // the ids, "stadium_1_silver" and onwards, is still known.
    static const std::regex kCrate("^crate_([a-z]+)(_tier_\\d+)?$|stadium_\\d+_[a-z]+");
    // An empty answer means that defId is tested as it stands. The pattern and the crate count use
    // the translated id, while def_id, the skin and the count of rewarded packs keep the id that
    // was asked for.
    const std::string held = StadiumsModeParams::Instance()->WinCrateId(defId);
    const std::string& crateId = held.empty() ? defId : held;
    std::smatch crate;
    int owned = 0;
    // The match keeps iterators into crateId's text, so that string has to live until crate[1] is
    // read below. For "crate_silver_tier_2" group 1 is "silver"; in the older form the group takes
    // no part and its text is empty.
    if (std::regex_search(crateId, crate, kCrate)) {
        // An id counts the crates that it names, not those whose longer ids merely begin with it: tier 1 is not 10.
        const auto named = [&crateId](const std::string& id) { return id == crateId || id.starts_with(crateId + "_"); };
        // A slot can be empty, so it is tested before its id is read. With "crate_silver_tier_1"
        // and "crate_silver_tier_10" in the slots, "crate_silver" counts 2 and
        // "crate_silver_tier_1" counts 1.
        for (const auto& slot : PlayerData::GetStadiumsModeData()->Crates) owned += slot && named(slot->Id) ? 1 : 0;
    } else {
        owned = PlayerData::GetPacksData()->GetNumRewardedPacks(defId);
    }
    m_dd->SetVariables(
        {{"state", "pack"}, {"def_id", defId}, {"skin", PackContextParams::GetSkin(defId)}, {"num_owned", owned}});
    // A failed search leaves the match empty, so ordinary packs skip this and keep the is_crate of
    // false and the blank description from OnScreenActivated.
    if (!crate.empty())
        m_dd->SetVariables(
            {{"is_crate", true}, {"crate_type", crate[1].str()}, {"description", "TEXT_ResourceDescription_crate"}});
}

void ResourceDialog::ShowKind() {
    const eType type = g_request->type;
    const std::string kind = EnumName(type);
    // Looked up for squad points alone, and used twice: for the description here and for the score
    // below.
    const Ref<KW::Server::ClanMember> member = type == eType::squad_points ? OwnClanRecord() : nullptr;
    // A player without a record gets the plain description. Only a record that says the member
    // cannot score adds the suffix, as in "TEXT_ResourceDescription_squad_points_not_scoring".
    const bool isNotScoring = member && !member->m_canScore;
    m_dd->SetVariables({{"state", kind},
                        {"type", kind},
                        {"description", "TEXT_ResourceDescription_" + kind + (isNotScoring ? "_not_scoring" : "")}});
    switch (type) {
        case eType::event_points: {
            const Ref<LeagueData> league = EventLeague();
            if (!league) return KW::Debug::LogError(kNoLeagueData, this);
            // A player who has no entry in the event yet is shown 0 points; the tiered league
            // below does the same.
            const auto& entrant = league->PlayerScore();
            return m_dd->SetVariable("num_owned", entrant ? entrant->m_score : 0);
        }
        case eType::league_points: {
            const auto& entrant = PlayerData::GetTieredLeagueData()->PlayerScore();
            return m_dd->SetVariable("num_owned", entrant ? entrant->m_score : 0);
        }
        case eType::program_points: {
            const auto ftue = PlayerData::GetFtueTaskData();
            // While the FTUE pass is showing, its points take the place of the seasonal program's.
            // No program_id is set then, and the full program info is switched off.
            if (ftue->ShowFtuePass()) {
                return m_dd->SetVariables({{"num_owned", ftue->Points()},
                                           {"program_points_key", "FtueProgramPoints"},
                                           {"show_full_program_info", false}});
            }
            const auto program = PlayerData::GetSeasonalProgramData();
            return m_dd->SetVariables({{"num_owned", program->Points()},
                                       {"program_id", program->ProgramId()},
                                       {"program_points_key", "ProgramPoints"},
                                       {"show_full_program_info", true}});
        }
        case eType::trophies: return m_dd->SetVariable("num_owned", PlayerData::GetStadiumsModeData()->TotalTrophies());
        case eType::squad_points: return m_dd->SetVariable("num_owned", member ? member->m_score : 0);
        default: return;
    }
}

void ResourceDialog::OnGetMore() {
    // Copied before the overlay closes, because OnScreenDisabled clears the type and the balance,
    // and the choices below still need them.
    const eType type = g_request->type;
    const eResourceType resource = g_request->resource;
    const Handle<PlayerResourceWidget> balance = g_request->balance;
    Overlay::Close();
    const auto menu = QuickNav::Instance();
    if (!menu) return;
    // Tested before the balance, so experience leads to the mode selection wherever the dialog was
    // opened.
    if (type == eType::xp) return menu->OnModeSelectClicked();
    // A balance away from the hub opens the shop at its own tab.
    if (balance && !Navigation::IsGameHubActive()) return menu->OnShopForPlayerResourceWidget(balance);
    // Reached inside the hub, or when no balance widget was tapped. A resource other than these
    // three opens nothing.
    if (resource == eResourceType::gems) return menu->OnShopGems();
    if (resource == eResourceType::cash) return menu->OnShopCoins();
    if (resource == eResourceType::credits) menu->OnShopCredits();
}

void ResourceDialog::OnClose() { Overlay::Close(); }

void OpenResourceDialog::Describe(Type<OpenResourceDialog>& type) {
    type.Field("m_openDialog", &OpenResourceDialog::m_openDialog)
        .Field("m_type", &OpenResourceDialog::m_type)
        .Field("m_resourceType", &OpenResourceDialog::m_resourceType)
        .Field("m_fuelType", &OpenResourceDialog::m_fuelType)
        .Field("m_defId", &OpenResourceDialog::m_defId)
        .Handler("OnClicked", &OpenResourceDialog::OnClicked);
}

// A field that no branch touches keeps its value. That is how a resource given through SetResource
// survives on an object without a known widget.
void OpenResourceDialog::Setup() {
    // Gives an empty string when there is no dictionary or when def_id is not text, so a value of
    // another kind is not taken for an id.
    const auto dictionaryId = [this] {
        const auto dd = GetComponent<UIDataDictionary>();
        const Value id = dd ? dd->GetVariable("def_id") : Value();
        return id.IsText() ? id.AsText() : std::string();
    };
    // The modes' fuel counters belong to their screens, and are known here by name.
    const auto hasFuelWidget = [this](std::string_view name) { return HasComponentNamed(*GetSceneObject(), name); };
    if (const auto widget = GetComponent<PlayerResourceWidget>()) {
        m_type = eType::resource;
        m_resourceType = widget->ResourceType();
    } else if (const auto single = GetComponent<SingleResourceWidget>()) {
        m_type = eType::resource;
        m_resourceType = single->ResourceType();
    } else if (GetComponent<XPRewardWidget>()) {
        m_type = eType::xp;
    } else if (GetComponent<EventPointsRewardWidget>()) {
        m_type = eType::event_points;
    } else if (GetComponent<LeaguePointsRewardWidget>()) {
        m_type = eType::league_points;
    } else if (GetComponent<ProgramPointsRewardWidget>()) {
        m_type = eType::program_points;
    } else if (GetComponent<PackRewardWidget>()) {
        m_type = eType::pack;
        m_defId = dictionaryId();
    } else if (GetComponent<AvatarRewardWidget>()) {
        m_type = eType::avatar;
        m_defId = dictionaryId();
    } else if (GetComponent<SquadPointsRewardWidget>()) {
        m_type = eType::squad_points;
    } else if (hasFuelWidget("CampaignFuelWidget")) {
        m_fuelType = "campaign";
    } else if (hasFuelWidget("LeagueFuelWidget")) {
        // The names cross over here: this widget stands for "event", which the dialog reads from
        // LeagueData, while "league" below is read from the tiered league's data.
        m_fuelType = "event";
    } else if (hasFuelWidget("TieredLeagueFuelWidget")) {
        m_fuelType = "league";
    } else if (hasFuelWidget("StadiumFuelWidget")) {
        m_fuelType = "stadiums";
    }
}

void OpenResourceDialog::OnClicked() {
    if (!m_openDialog)
        return KW::Debug::LogError(
            "Strange flow having an OpenResouceDialog script on something we don't want to open");
    // Read again at each tap, so the dialog follows a widget whose resource has changed since the
    // last one.
    Setup();
    if (!m_fuelType.empty()) return ResourceDialog::ShowFuel(m_fuelType);
    switch (m_type) {
        case eType::invalid: return;
        case eType::pack:
        case eType::avatar: {
            const auto dd = GetComponent<UIDataDictionary>();
            const Value id = dd ? dd->GetVariable("def_id") : Value();
            // The dictionary's id comes first. m_defId is the fallback, such as an id given as a
            // field on an object without a pack or avatar widget.
            return ResourceDialog::ShowByDefId(m_type, id.IsText() ? id.AsText() : m_defId);
        }
        default:
            ResourceDialog::Show(m_type, m_resourceType);
            // This can follow Show, because the views do not read the balance; only OnGetMore
            // does. It is null on an object without that widget, and OnGetMore then chooses the
            // page by resource.
            g_request->balance = GetComponent<PlayerResourceWidget>();
            return;
    }
}

}  // namespace Brim
