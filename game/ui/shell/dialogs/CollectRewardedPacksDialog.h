#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace Brim {

class RewardedPackData;

/// Invites a player who holds free packs to collect them in the shop. Until the player is onboarded, collecting is
/// the only way out. The lesson that opens it hears the choice: true for the shop.
class CollectRewardedPacksDialog final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<CollectRewardedPacksDialog>& type);

    static void Open(const Engine::Ref<RewardedPackData>& triggeringPack, const std::string& stackName,
                     const Engine::Callback<bool>& callback);

    void OnScreenActivated() override;
    void OnCollect();
    void OnClose();
    /// The shop that collecting opened has closed.
    static void CollectCallback(const std::string& stackName);

private:
    static void LogStep(const std::string& action, const std::string& stackName, bool actionTaken);
    std::string StackName() const;
    /// False, after logging, when the choice has been made already.
    bool TakeCallback(Engine::Callback<bool>& callback) const;

    bool m_isOnboarded = false;
    bool m_optionChosen = false;
};

}  // namespace Brim
