#pragma once

#include <string>

#include "framework/core/SingletonComponent.h"
#include "game/cards/league/BrimStructure.h"

namespace Engine {
class Material;
class Renderer;
}  // namespace Engine

namespace Brim {

/// Paints the end zones for the two clubs, or as the match's stadium dressing asks.
class EndzoneBannerController : public KW::SingletonComponent<EndzoneBannerController> {
public:
    static void Describe(Engine::Type<EndzoneBannerController>& type);

    void Refresh();
    void SelectBanner(BrimStructure::eTeam team, bool home);

private:
    void Start() override { Refresh(); }
    void ShowCustomised(const std::string& materialNames);
    void Paint(bool home, Engine::Ref<Engine::Material> material);

    bool m_showBothTeamsBanners = true;
    Engine::Handle<Engine::Renderer> m_field;  ///< Its last two materials are the home and the away end zone.
    std::string m_pathToDecal = "Materials/Endzones";
    std::string m_bannerPrefix = "M_Endzone";
};

}  // namespace Brim
