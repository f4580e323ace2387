/*
 * Shows the player why the connection failed and tests it again on a countdown. Each screen update
 * reads the server controller's state, remembers the latest failure, and passes its message to the
 * bound UI data. While a test runs the countdown stands still; once it has run out, a new test
 * starts and the controller supplies the next wait. The retry button starts a test early and
 * resets the same countdown.
 */
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/ServerController.h"

namespace KW::Frontend {
namespace {

using namespace Engine;
using Server::ServerController;
using eConnectivityState = ServerController::eConnectivityState;

constexpr float SecondsBetweenTests = 5;

Value MessageFor(eConnectivityState state) {
    const std::string& refusal = ServerController::Instance()->GetRefusal();
    // A refusal replaces only the unexpected-failure text; scheduled maintenance keeps its own
    // message even if a refusal is recorded.
    if (state == eConnectivityState::FAILED_TO_CONNECT_TO_SERVER && !refusal.empty())
        return Localization::Format("TEXT_Server_Refused", refusal);
    switch (state) {
        case eConnectivityState::SCHEDULED_MAINTENANCE: return "TEXT_Server_Down_For_Maintenance";
        case eConnectivityState::FAILED_TO_CONNECT_TO_SERVER: return "TEXT_Server_Down_Unexpectedly";
        case eConnectivityState::NO_INTERNET_CONNECTION: return "TEXT_ConnectionIssues";
        // Covers the time before a failure has been seen, when the message is blank.
        default: return "";
    }
}

/// Says why the server cannot be reached, and keeps trying it. A server that answers but turns the game away is
/// named as such, with its reason; the player may ask again at once, and the game asks less often each time.
class ConnectionIssuesScreen final : public Component, public IScreenActivatedHandler, public IScreenUpdateHandler {
public:
    static void Describe(Type<ConnectionIssuesScreen>& type) {
        type.Field("m_testingGO", &ConnectionIssuesScreen::m_testingGO)
            .Field("m_wait", &ConnectionIssuesScreen::m_wait)
            .Handler("OnRetry", &ConnectionIssuesScreen::OnRetry);
    }

    void OnScreenActivated() override {
        // Forgets the failure of an earlier visit, so that its message is not shown again.
        // OnUpdateCurrent then picks up the present one at once.
        m_connectionState = eConnectivityState::UNINITIALISED;
        // After a refusal the wait starts from the controller's interval. Otherwise the countdown
        // goes on from where it stood.
        if (!ServerController::Instance()->GetRefusal().empty())
            m_wait = ServerController::Instance()->SecondsBetweenTests();
        OnUpdateCurrent();
    }

    void OnScreenUpdate() override { OnUpdateCurrent(); }

private:
    void OnUpdateCurrent() {
        const eConnectivityState state = ServerController::Instance()->GetState();
        // Only failures are remembered, so the message stays up while the state is TESTING.
        if (ServerController::IsUnreachable(state)) m_connectionState = state;
        // The same condition as in MessageFor, so the flag and the refusal text appear together.
        const bool isRefused = m_connectionState == eConnectivityState::FAILED_TO_CONNECT_TO_SERVER &&
                               !ServerController::Instance()->GetRefusal().empty();
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"message", MessageFor(m_connectionState)}, {"is_refused", isRefused}});

        const bool isTesting = state == eConnectivityState::TESTING;
        // The indicator is optional, and is updated before the return below so that it shows
        // during a test.
        if (m_testingGO) m_testingGO->SetActive(isTesting);
        if (isTesting) return;
        // Real time, since the connection may be lost while a match is paused.
        m_wait -= Time::UnscaledDeltaTime();
        // Zero still waits: from 5, with updates of 0.5 seconds, the tenth reaches 0 and the
        // eleventh starts the test.
        if (m_wait >= 0) return;
        ServerController::Instance()->TestConnection();
        m_wait = ServerController::Instance()->SecondsBetweenTests();
    }

    void OnRetry() {
        // A press during a test is ignored, so that tests do not overlap.
        if (ServerController::Instance()->GetState() == eConnectivityState::TESTING) return;
        ServerController::Instance()->TestConnection();
        // Starting the wait again keeps an automatic test from following straight after the
        // player's own.
        m_wait = ServerController::Instance()->SecondsBetweenTests();
    }

    Handle<SceneObject> m_testingGO;
    float m_wait = SecondsBetweenTests;
    eConnectivityState m_connectionState = eConnectivityState::UNINITIALISED;  ///< The last failure seen.
};
ENGINE_REGISTER(ConnectionIssuesScreen);

}  // namespace
}  // namespace KW::Frontend
