// The screens of a game that is not open yet, or cannot be.

#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/platform/OpenUrl.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/frontend/screens/ScreenHandlers.h"
#include "framework/frontend/tweeners/Tweeners.h"
#include "game/app/GameManager.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

constexpr float SecondsPerHour = 3600;

/// Its first showing, as the game launches, stands where a launch image would: whole in the first frame that shows it,
/// and gone at once when the first screen comes, which then fades in. Every later showing, over a change of level,
/// fades in and out as it is written.
class LoadingScreen final : public Component, public IScreenActivatedHandler, public IScreenDisabledHandler {
public:
    static void Describe(Type<LoadingScreen>& type) { type.Field("m_numVariations", &LoadingScreen::m_numVariations); }

    void Awake() override {
        for (const Handle<TweenAlpha>& fade : GetComponentsInChildren<TweenAlpha>(true)) {
            m_fades.push_back({fade, fade->m_from, fade->m_duration});
            fade->m_from = fade->m_to;
            fade->m_duration = 0;
        }
    }

    void OnScreenActivated() override {
        GetComponent<UIDataDictionary>()->SetVariable("image_index", Random::Cosmetic().Range(0, m_numVariations));
    }

    void OnScreenDisabled() override {
        for (const WrittenFade& written : m_fades) {
            if (!written.fade) continue;
            written.fade->m_from = written.from;
            written.fade->m_duration = written.seconds;
        }
        m_fades.clear();
    }

private:
    int m_numVariations = 2;
    struct WrittenFade {
        Handle<TweenAlpha> fade;
        float from = 0;
        float seconds = 0;
    };
    /// The fades left out at the launch, as they were written.
    std::vector<WrittenFade> m_fades;
};
ENGINE_REGISTER(LoadingScreen);

class SignInFailedDialog final : public Component {
public:
    static void Describe(Type<SignInFailedDialog>& type) { type.Handler("OnRetry", &SignInFailedDialog::OnRetry); }

private:
    void OnRetry() { GameManager::Instance()->RebootPlayer(); }
};
ENGINE_REGISTER(SignInFailedDialog);

class UpdateClientScreen final : public Component {
public:
    static void Describe(Type<UpdateClientScreen>& type) {
        type.Handler("OnOpenStore", &UpdateClientScreen::OnOpenStore);
    }

private:
    void OnOpenStore() {
        // The ping names the store, unless it was the log-in that turned the client away.
        const std::string& pinged = KW::Server::ServerController::Instance()->GetStoreUrl();
        const std::string& url = pinged.empty() ? GameManager::Instance()->StoreUrl : pinged;
        if (!url.empty()) OpenUrl(url);
    }
};
ENGINE_REGISTER(UpdateClientScreen);

/// Shows itself as its scene starts.
class BannedScreen final : public Component {
    void Start() override {
        const auto game = GameManager::Instance();
        GetComponent<UIDataDictionary>()->SetVariables(
            {{"ban_reason", game->BannedMessage}, {"time_remaining", game->BannedDurationHrs * SecondsPerHour}});
        FEScreenManager::Instance()->PushScreen(GetName());
    }
};
ENGINE_REGISTER(BannedScreen);

}  // namespace
}  // namespace Brim
