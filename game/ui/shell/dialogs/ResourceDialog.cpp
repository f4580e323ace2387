#include "game/ui/shell/dialogs/ResourceDialog.h"

#include <regex>

#include "engine/core/Global.h"
#include "engine/core/Type.h"
#include "framework/core/Debug.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/config/shop/PackParams.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/playerdata/progress/PlayerXPRoadData.h"
#include "game/playerdata/resources/PlayerResources.h"
#include "game/ui/shell/dialogs/SharedDialog.h"
#include "game/ui/shell/navigation/QuickNav.h"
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
    eResourceType resource = eResourceType::NUM;
    eType type = eType::invalid;
    std::string defId;
};
Global<Request> g_request;

}  // namespace

ENGINE_REGISTER(ResourceDialog);
ENGINE_REGISTER(OpenResourceDialog);

void ResourceDialog::Describe(Type<ResourceDialog>& type) {
    type.Handler("OnGetMore", &ResourceDialog::OnGetMore).Handler("OnClose", &ResourceDialog::OnClose);
}

void ResourceDialog::Show(eType type, eResourceType resourceType) {
    g_request->resource = resourceType;
    g_request->type = type;
    Overlay::Send("ON_SHOW_RESOURCE_DIALOG");
}

void ResourceDialog::ShowByDefId(eType type, const std::string& defId) {
    g_request->defId = defId;
    g_request->type = type;
    Overlay::Send("ON_SHOW_RESOURCE_DIALOG");
}

void ResourceDialog::OnScreenActivated() {
    GetComponent<UIDataDictionary>()->SetVariables({{"hide_amount", false}, {"can_get_more", false}});
    switch (g_request->type) {
        case eType::resource: return ShowResource();
        case eType::pack: return ShowPack();
        case eType::avatar:
            return GetComponent<UIDataDictionary>()->SetVariables(
                {{"state", "avatar"}, {"def_id", g_request->defId}, {"hide_amount", true}});
        case eType::xp:
            return GetComponent<UIDataDictionary>()->SetVariables({{"state", "xp"},
                                                                   {"type", "xp"},
                                                                   {"description", "TEXT_ResourceDescription_xp"},
                                                                   {"num_owned", PlayerData::GetXPRoadData()->XP()},
                                                                   {"can_get_more", true}});
        default: return ShowKind();
    }
}

void ResourceDialog::OnScreenDisabled() {
    g_request->defId.clear();
    g_request->type = eType::invalid;
}

void ResourceDialog::ShowResource() {
    const std::string icon = PlayerResources::GetResourceIconString(g_request->resource);
    const bool inShop = g_request->resource == eResourceType::cash || g_request->resource == eResourceType::gems;
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"state", "resources"},
         {"description", "TEXT_ResourceDescription_" + icon},
         {"num_owned", PlayerData::GetResources()->GetResource(g_request->resource)},
         {"type", icon},
         {"can_get_more", inShop}});
}

void ResourceDialog::ShowPack() {
    const std::string& defId = g_request->defId;
    const auto packs = PlayerData::GetPacksData();
    // A stadium's crates are counted by the start of their ids, which go on with the tier.
    static const std::regex kCrate("stadium_\\d+_[a-z]+");
    int owned = 0;
    if (std::regex_search(defId, kCrate)) {
        for (const auto& pack : packs->RewardedPacks()) owned += pack->m_defId.starts_with(defId) ? 1 : 0;
    } else {
        owned = packs->GetNumRewardedPacks(defId);
    }
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"state", "pack"}, {"def_id", defId}, {"skin", PackContextParams::GetSkin(defId)}, {"num_owned", owned}});
}

void ResourceDialog::ShowKind() {
    const std::string kind = EnumName(g_request->type);
    GetComponent<UIDataDictionary>()->SetVariables(
        {{"state", kind}, {"type", kind}, {"description", "TEXT_ResourceDescription_" + kind}, {"num_owned", 0}});
}

void ResourceDialog::OnGetMore() {
    const eType type = g_request->type;
    const eResourceType resource = g_request->resource;
    Overlay::Close();
    const auto menu = QuickNav::Instance();
    if (!menu) return;
    if (type == eType::xp) return menu->OnModeSelectClicked();
    if (resource == eResourceType::gems) return menu->OnShopGems();
    if (resource == eResourceType::cash) menu->OnShopCoins();
}

void ResourceDialog::OnClose() { Overlay::Close(); }

void OpenResourceDialog::Describe(Type<OpenResourceDialog>& type) {
    type.Field("m_openDialog", &OpenResourceDialog::m_openDialog)
        .Field("m_type", &OpenResourceDialog::m_type)
        .Field("m_resourceType", &OpenResourceDialog::m_resourceType)
        .Field("m_defId", &OpenResourceDialog::m_defId)
        .Handler("OnClicked", &OpenResourceDialog::OnClicked);
}

void OpenResourceDialog::Setup() {
    const auto dictionaryId = [this] {
        const auto dd = GetComponent<UIDataDictionary>();
        const Value id = dd ? dd->GetVariable("def_id") : Value();
        return id.IsText() ? id.AsText() : std::string();
    };
    if (const auto widget = GetComponent<PlayerResourceWidget>()) {
        m_type = eType::resource;
        m_resourceType = widget->ResourceType();
    } else if (const auto single = GetComponent<SingleResourceWidget>()) {
        m_type = eType::resource;
        m_resourceType = single->ResourceType();
    } else if (GetComponent<XPRewardWidget>()) {
        m_type = eType::xp;
    } else if (GetComponent<PackRewardWidget>()) {
        m_type = eType::pack;
        m_defId = dictionaryId();
    } else if (GetComponent<AvatarRewardWidget>()) {
        m_type = eType::avatar;
        m_defId = dictionaryId();
    }
}

void OpenResourceDialog::OnClicked() {
    if (!m_openDialog)
        return KW::Debug::LogError(
            "Strange flow having an OpenResouceDialog script on something we don't want to open");
    Setup();
    switch (m_type) {
        case eType::invalid: return;
        case eType::pack:
        case eType::avatar: return ResourceDialog::ShowByDefId(m_type, m_defId);
        default: return ResourceDialog::Show(m_type, m_resourceType);
    }
}

}  // namespace Brim
