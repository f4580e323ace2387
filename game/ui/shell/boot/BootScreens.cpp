// The screens of a game that is not open yet, or cannot be.

#include "engine/core/Random.h"
#include "engine/core/Type.h"
#include "engine/platform/OpenUrl.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "game/app/GameManager.h"

namespace Brim {
namespace {

using namespace Engine;
using namespace KW::Frontend;

constexpr float SecondsPerHour = 3600;

class LoadingScreen final : public Component, public IScreenActivatedHandler {
public:
    static void Describe(Type<LoadingScreen>& type) { type.Field("m_numVariations", &LoadingScreen::m_numVariations); }

    void OnScreenActivated() override {
        GetComponent<UIDataDictionary>()->SetVariable("image_index", Random::Cosmetic().Range(0, m_numVariations));
    }

private:
    int m_numVariations = 2;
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
