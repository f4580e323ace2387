#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "game/config/ResourceType.h"

namespace Brim {

class SagaMapPanel;

/// The saga tab of the program activity screen: the seasonal program's map, and the team that plays it once the
/// section that sets that team is open.
class ProgramSagaMapPanel final : public Engine::Component {
public:
    static void Describe(Engine::Type<ProgramSagaMapPanel>& type);

    /// Shows the map, and follows it until deactivated.
    void Activate();
    void Deactivate();
    void Refresh();
    void AddCostCurrencies(std::vector<eResourceType>& resources) const;

private:
    void SetData() const;
    void OnEditTeam();

    Engine::Handle<SagaMapPanel> m_sagaMapPanel;
};

}  // namespace Brim
