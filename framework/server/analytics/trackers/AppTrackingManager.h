#pragma once

#include "engine/core/Callback.h"
#include "framework/core/SingletonComponent.h"

namespace KW {

/// Asks each player once for the permission to track, on the platforms that have one.
class AppTrackingManager : public SingletonComponent<AppTrackingManager> {
public:
    enum ATTrackingManagerAuthorizationStatus {
        ATTrackingManagerAuthorizationStatusNotDetermined,
        ATTrackingManagerAuthorizationStatusRestricted,
        ATTrackingManagerAuthorizationStatusDenied,
        ATTrackingManagerAuthorizationStatusAuthorized,
    };

    static bool IsAppTrackingPermissionRequired();
    /// No platform that the game is built for has the prompt, so this is never determined.
    static ATTrackingManagerAuthorizationStatus AuthorizationStatus() {
        return ATTrackingManagerAuthorizationStatusNotDetermined;
    }

    bool NeedToAskforATT() const { return m_askForATT && IsAppTrackingPermissionRequired(); }
    /// Whether the signed-in player's stored answer has been read.
    bool IsInitialised() const { return m_initialised; }
    /// The callback runs when the question is settled, whatever the answer.
    void AskForATT(const Engine::Callback<>& callback) { StartRoutine(DoAskForATT(callback)); }

private:
    void Start() override { StartRoutine(ReadAnswer()); }
    Engine::Routine ReadAnswer();
    Engine::Routine DoAskForATT(Engine::Callback<> callback);

    bool m_askForATT = true;
    bool m_initialised = false;
};

}  // namespace KW
