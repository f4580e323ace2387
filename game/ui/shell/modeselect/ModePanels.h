#pragma once

#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

// The mode-select panels of the permanent modes. Each shows how its mode stands, and opens it on a tap.
namespace Brim {

class ModeSelectCampaignPanel final : public Engine::Component, public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<ModeSelectCampaignPanel>& type);

    void OnScreenActivated() override;

private:
    void OnOpenCampaign();
};

/// Follows the league while its screen is shown: a season that ends there is being decided, and then the next one
/// counts down.
class ModeSelectLeaguePanel final : public Engine::Component,
                                    public KW::Frontend::IScreenActivatedHandler,
                                    public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<ModeSelectLeaguePanel>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void DebugSetRewardsState();

private:
    void Refresh();
    void OnClicked();
    void OnLockedClicked();
};

class ModeSelectQuickMatchPanel final : public Engine::Component,
                                        public KW::Frontend::IScreenActivatedHandler,
                                        public KW::Frontend::IScreenDisabledHandler {
public:
    static void Describe(Engine::Type<ModeSelectQuickMatchPanel>& type);

    void OnScreenActivated() override;
    void OnScreenDisabled() override;
    void DebugSetRewardsState();

private:
    void Refresh();
    void OnOpenQuickMatch();
};

}  // namespace Brim
