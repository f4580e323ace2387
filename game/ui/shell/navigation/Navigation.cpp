#include "game/ui/shell/navigation/Navigation.h"

#include "framework/frontend/screens/FELayer.h"
#include "framework/frontend/screens/FEScreenManager.h"
#include "framework/presentation/localisation/Localization.h"
#include "framework/server/analytics/CoreAnalytics.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/shell/dialogs/MessageDialog.h"

namespace Brim::Navigation {

void Log(const std::string& action, const std::string& location, const std::string& destination) {
    KW::CoreAnalytics::Log("user_app_navigation",
                           {{"action", action}, {"app_location", location}, {"app_destination", destination}},
                           KW::CoreAnalytics::EVENT_STREAM);
}

bool RequireUnlocked(eUnlockableFeature feature, const std::string& lockedKey, bool waitForTutorial) {
    int trophies = 0;
    const PlayerData& player = *PlayerData::Instance();
    const bool isUnlocked = waitForTutorial ? player.IsFeatureUnlockedWaitForTutorial(feature, trophies)
                                            : player.IsFeatureUnlocked(feature, trophies);
    if (isUnlocked) return true;
    MessageDialog::Show(KW::Frontend::Localization::Format(lockedKey, trophies), "TEXT_Ok");
    return false;
}

std::string TopStackName() {
    // The shared dialogs' stack holds one dialog at a time and no feature: a jump from a dialog that is closing goes
    // onto the stack beneath it, or it would stay on top of every screen, with the dialogs' flow under it.
    const auto& layers = KW::Frontend::FEScreenManager::Instance()->GetActiveLayers();
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        if ((*layer)->StackName() != kOverlayStack) return (*layer)->StackName();
    return "";
}

bool IsGameHubActive() { return KW::Frontend::FEScreenManager::Instance()->IsScreenOnStack("GameHUBScreen", true); }

}  // namespace Brim::Navigation
