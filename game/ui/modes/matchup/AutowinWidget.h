#pragma once

#include "engine/core/Callback.h"
#include "engine/core/Enum.h"
#include "engine/scene/Component.h"

namespace Brim {

/// Offers to win a match unplayed, for a ticket, to a team that is the stronger. It sells a ticket when there is none.
class AutowinWidget final : public Engine::Component {
public:
    ENGINE_ENUM(eState, Hidden, CantAfford, InsufficientPower, Available);

    static void Describe(Engine::Type<AutowinWidget>& type);

    /// For a match that is played with the default lineup.
    void Init(int opponentPower, Engine::Callback<> callback);
    void Init(int playerPower, int opponentPower, Engine::Callback<> callback);
    void Refresh();
    void Disable() { SetState(eState::Hidden); }

private:
    void SetState(eState state);
    void OnAutowinClicked();
    void PurchaseAutoWinTicket();
    void OnSpendAnswered(bool confirmed);

    Engine::Callback<> m_autowinCallback;
    int m_playerPower = 0;
    int m_opponentPower = 0;
    eState m_state = eState::Hidden;
};

}  // namespace Brim
