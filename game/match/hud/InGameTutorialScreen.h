#pragma once

#include "engine/core/Enum.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace Brim {

/// The match's own help: how to run, or how to throw, over the paused match.
class InGameTutorialScreen final : public KW::Frontend::SingletonFEScreen<InGameTutorialScreen>,
                                   public KW::Frontend::IScreenActivatedHandler,
                                   public KW::Frontend::IScreenDisabledHandler {
public:
    ENGINE_ENUM(eTutorialType, Throw, Run);

    static void Describe(Engine::Type<InGameTutorialScreen>& type);
    /// Which help the screen shows when it next opens.
    static void SetTutorialType(eTutorialType type) { TutorialType = type; }

    static inline eTutorialType TutorialType = eTutorialType::Throw;
    bool IsActive = false;

private:
    void OnScreenActivated() override;
    void OnScreenDisabled() override { IsActive = false; }
};

}  // namespace Brim
