#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "game/config/ResourceType.h"
#include "game/config/rewards/RewardsDefinition.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// One overlay that names a currency, a fuel, a pack, an avatar, the experience or a kind of points, says what it is
/// for, how much of it the player has, and where to get more. The entries remember what to show until the dialog
/// closes.
class ResourceDialog final : public Engine::Component,
                             public KW::Frontend::IScreenActivatedHandler,
                             public KW::Frontend::IScreenDisabledHandler {
public:
    using eType = RewardsDefinition::Item::eType;

    static void Describe(Engine::Type<ResourceDialog>& type);

    static void Show(eType type, eResourceType resourceType);
    static void ShowByDefId(eType type, const std::string& defId);
    /// "event", "campaign", "league" or "stadiums". A fuel takes precedence over any other request.
    static void ShowFuel(const std::string& fuelType);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;

    /// Closes, and opens the page where more of it is to be had.
    void OnGetMore();
    void OnClose();

private:
    void ShowFuelView();
    void ShowResource();
    void ShowView();
    void ShowPack();
    void ShowKind();

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// On a widget that shows a resource or a reward: a tap opens the resource dialog for what it shows.
class OpenResourceDialog final : public Engine::Component {
public:
    static void Describe(Engine::Type<OpenResourceDialog>& type);

    /// Reads what to show from the widgets on the object; the first one found wins.
    void Setup();
    /// For an object that shows a resource without a widget of its own, such as a training tile.
    void SetResource(eResourceType resource) {
        m_type = RewardsDefinition::Item::eType::resource;
        m_resourceType = resource;
    }
    void OnClicked();

private:
    bool m_openDialog = true;
    RewardsDefinition::Item::eType m_type = RewardsDefinition::Item::eType::invalid;
    eResourceType m_resourceType = eResourceType::NUM;
    std::string m_fuelType;
    std::string m_defId;
};

}  // namespace Brim
