#pragma once

#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace Brim {

/// Lets the player choose how a pass is aimed: by dragging towards the target, or by pulling back from it.
class SelectControlSchemeDialog final : public KW::Frontend::SingletonFEScreen<SelectControlSchemeDialog>,
                                        public KW::Frontend::IScreenActivatedHandler {
public:
    static void Describe(Engine::Type<SelectControlSchemeDialog>& type);

    void OnScreenActivated() override;
    void StandardSelected() { Choose(false); }
    void InvertedSelected() { Choose(true); }
    /// Tells analytics which scheme the player picked.
    static void Log(bool isStandardSelected);

    bool IsSettingInitialControlScheme = false;  ///< The first choice, in the lessons.

private:
    void Choose(bool inverted);
};

}  // namespace Brim
