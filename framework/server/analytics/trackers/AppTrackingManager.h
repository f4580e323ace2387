#pragma once

#include "engine/core/Callback.h"
#include "framework/core/Service.h"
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
    /// The platform's answer so far: never determined where it has no such permission, or no prompt to ask it with.
    static ATTrackingManagerAuthorizationStatus AuthorizationStatus();
    /// Asks the platform, whose answer goes to `onComplete`. Nothing happens where there is no such permission; a
    /// platform that has it but no prompt answers at once with the status it has.
    static void RequestAppTrackingAuthorization(
        const Engine::Callback<ATTrackingManagerAuthorizationStatus>& onComplete);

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

/// The platform's prompt for the permission to track, where it has one.
class IAppTrackingPrompt : public Service<IAppTrackingPrompt> {
public:
    using eStatus = AppTrackingManager::ATTrackingManagerAuthorizationStatus;

    virtual eStatus Status() const = 0;
    /// Shows the prompt, and answers once the player has.
    virtual void Request(const Engine::Callback<eStatus>& onAnswered) = 0;

protected:
    ~IAppTrackingPrompt() = default;
};

}  // namespace KW
