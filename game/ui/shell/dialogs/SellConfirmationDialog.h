#pragma once

#include <string>
#include <vector>

#include "engine/core/Callback.h"
#include "framework/frontend/screens/SingletonFEScreen.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class BrimItem;

/// Shows the cards about to be sold with what the sale pays, and asks yes or no. Unlike the other shared dialogs it
/// opens on the caller's flow stack, whose flow shows it on "ON_CONFIRM_SELL" and takes it away on "ON_DONE".
class SellConfirmationDialog final : public KW::Frontend::SingletonFEScreen<SellConfirmationDialog> {
public:
    static void Describe(Engine::Type<SellConfirmationDialog>& type);
    /// A second call before the answer replaces the first one's stack and callback.
    static void Show(const std::vector<Engine::Ref<BrimItem>>& players, Engine::Callback<bool> callback,
                     const std::string& stack);
    /// The band that a card of this power is counted in: 60 and below common, up to 100 and above orvane.
    static int PowerBand(int power);

private:
    void Awake() override;
    void OnConfirmClicked() { Answer(true); }
    void OnRejectClicked() { Answer(false); }
    void Answer(bool confirmed);

    Engine::Callback<bool> m_callback;
    std::string m_stackName;
    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

}  // namespace Brim
