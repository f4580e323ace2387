#pragma once

#include "game/ui/shell/dialogs/SharedDialog.h"

namespace Brim {

/// Asks the player to rate the game in the store. Rating it ends the asking for good; turning it down lets it ask
/// again after a while.
class RateGameDialog final : public KW::Frontend::SingletonFEScreen<RateGameDialog>,
                             public SharedDialog<RateGameDialog> {
public:
    static void Describe(Engine::Type<RateGameDialog>& type);
    static void Show(Engine::Callback<> callback);

private:
    void OnRateClicked();
    void OnIgnore();
};

}  // namespace Brim
