#pragma once

#include <map>
#include <string>

#include "engine/core/Enum.h"
#include "framework/core/SingletonComponent.h"

namespace Brim {

/// Follows a player who came through a partner's link along the new player's funnel.
class DeepLinkClaimTracker : public KW::SingletonComponent<DeepLinkClaimTracker> {
public:
    ENGINE_ENUM(eStep, welcome_screen, account_flow_activation, account_flow_completion, ftue_start, ftue_completion,
                none);

    /// A step that repeats the code's last one is not logged.
    void OnStep(eStep step, const std::string& claimCode);
    /// For the newest uncollected reward, the marketplace partner's first.
    void SendStepIfClaimUncollected(eStep logStep);

private:
    void Start() override;

    std::map<std::string, eStep> m_lastStep;
};

}  // namespace Brim
