#include "engine/core/Type.h"
#include "engine/scene/Component.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {

/// An effect in a stadium that stays on only when the match's gameplay mods name it.
class GameplayModStadiumVfx final : public Engine::Component {
public:
    static void Describe(Engine::Type<GameplayModStadiumVfx>& type) {
        type.Field("m_vfxName", &GameplayModStadiumVfx::m_vfxName);
    }

private:
    void Start() override {
        const auto wanted = InGameModeSetup::Current().m_gameplayMods.ValuesOf(GameplayMods::eModType::stadium_vfx);
        if (!std::ranges::count(wanted, m_vfxName)) GetSceneObject()->SetActive(false);
    }

    std::string m_vfxName;
};
ENGINE_REGISTER(GameplayModStadiumVfx);

}  // namespace Brim
