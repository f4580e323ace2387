/*
 * Looks up the clip player and the clip once on entry, then polls in every update until that clip
 * stops, when it sends the finish event and ends.
 */
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"

using namespace Engine;

namespace Brim {

/// Waits until an object's clip player is no longer playing a clip.
class WaitForAnimation final : public GraphAction {
public:
    static void Describe(Type<WaitForAnimation>& type) {
        type.Field("m_object", &WaitForAnimation::m_object)
            .Field("m_animName", &WaitForAnimation::m_animName)
            .Field("m_finishEvent", &WaitForAnimation::m_finishEvent);
    }

private:
    void OnEnter() override {
        m_player = (m_object ? m_object : Owner())->GetComponent<ClipPlayer>();
        // Returning without Finish keeps the action running, and OnUpdate relies on m_player
        // having been found here.
        if (m_player && m_player->FindClip(m_animName)) return;
        if (m_player) Log::Warning(m_animName.empty() ? "Missing animName!" : "Missing animation: " + m_animName);
        // Ending on entry sends no finish event, and a missing clip player does not even log a
        // warning.
        Finish();
    }

    void OnUpdate() override {
        if (m_player->IsPlaying(m_animName)) return;
        SendEvent(m_finishEvent);
        Finish();
    }

    Handle<SceneObject> m_object;  ///< The graph's own when empty.
    std::string m_animName;
    std::string m_finishEvent;
    Handle<ClipPlayer> m_player;
};

ENGINE_REGISTER(WaitForAnimation);

}  // namespace Brim
