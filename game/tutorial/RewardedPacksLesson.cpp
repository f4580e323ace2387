// The repeatable lesson that invites a player with free packs waiting to collect them.

#include "engine/core/Type.h"
#include "game/playerdata/PlayerData.h"
#include "game/playerdata/packs/PlayerPacksData.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/shell/dialogs/CollectRewardedPacksDialog.h"

namespace Brim {
namespace {

using namespace Engine;
using eLesson = PlayerTutorial::eLesson;

class RewardedPacksLesson final : public Component, public ILessonSet {
public:
    void RegisterLessons(TutorialManager& manager) override {
        manager.RegisterLesson(eLesson::CollectRewardedPacksRepeatable, [this] { return Teach(); });
    }

private:
    /// The lesson is never done: it comes back whenever new free packs arrive.
    Routine Teach() {
        m_answered = false;
        // Asked once for the packs that are there now; later ones ask again.
        PlayerData::GetPacksData()->SaveUnsuitableRewardPackTutorialIds();
        CollectRewardedPacksDialog::Open(TutorialManager::Instance()->TriggeringRewardedPack, "",
                                         {this, [this] { m_answered = true; }});
        while (!m_answered) co_await NextFrame();
        TutorialManager::Instance()->EndGuide(false, false);
    }

    bool m_answered = false;
};
ENGINE_REGISTER(RewardedPacksLesson);

}  // namespace
}  // namespace Brim
