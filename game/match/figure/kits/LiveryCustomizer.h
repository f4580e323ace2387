#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Gpu.h"
#include "framework/core/SingletonComponent.h"
#include "game/config/cards/TeamParams.h"

namespace Engine {
class Material;
class RenderTexture;
class Texture;
}  // namespace Engine

namespace Brim {

class PlayerStats;

/// The pixels of a square kit texture of that size that a number's decal can reach: the bounds of its turned rectangle,
/// a pixel wider each way. The decal leaves every pixel outside it as it was.
Engine::Gpu::PixelRect DecalFootprint(const TeamParams::PlayerNumberDecal& decal, int size);

/// Makes the material for a club's kit with a number printed on it, and keeps it for the next who wears the same.
class LiveryCustomizer : public KW::SingletonComponent<LiveryCustomizer> {
public:
    using eTeam = BrimStructure::eTeam;

    static constexpr int NO_NUMBER = -1;

    static void Describe(Engine::Type<LiveryCustomizer>& type);
    /// What the club's lettering must be given to show that number.
    static std::string NumberText(int playerNumber, eTeam team);

    /// A club without that kit plays in the plain one of its side.
    Engine::Ref<Engine::Material> GenerateKit(int playerNumber, eTeam team, TeamParams::eKitType kitType,
                                              bool isPlayerTeam);
    /// The kit that he wears in the match that is set up.
    Engine::Ref<Engine::Material> GenerateKit(const PlayerStats& player);
    /// Makes the kits of both sides of the match that is set up, a few a frame and starters first, up to about as many
    /// as a match wears, so that the match finds them made.
    Engine::Routine GenerateMatchKits();
    /// Lets go of the kits made ahead for a match that is not played after all.
    void FreeKitsMadeAhead();
    void FreeKitTextures();

private:
    void Start() override;
    Engine::Routine Prepare();
    /// The device's kit size, taken as a set of kits begins, so that the kits of one match are all of one size.
    void TakeTextureSize();
    Engine::Ref<Engine::Material> LoadKit(eTeam team, TeamParams::eKitType kitType, bool isPlayerTeam);
    /// False when there is no style to print it in.
    bool RenderNumber(const std::string& text, const TeamParams::PlayerNumber* numberDef);
    static void Release(const Engine::Ref<Engine::Material>& kit);
    void BakePlayerNumber(Engine::RenderTexture& target, const Engine::Ref<Engine::Texture>& tintMap,
                          const std::string& text, const TeamParams::PlayerNumber* numberDef);

    std::vector<Engine::Handle<Engine::SceneObject>> m_playerNumberStyles;
    bool m_editMode = false;  ///< Makes every kit afresh.

    int m_decalTexSize = 512;
    Engine::Ref<Engine::RenderTexture> m_renderTexture;  ///< The number alone.
    std::vector<Engine::Handle<Engine::SceneObject>> m_canvasObjects;
    Engine::Ref<Engine::Material> m_bakeMaterial;
    std::map<std::string, Engine::Ref<Engine::Material>> m_generatedKits;
    std::set<std::string> m_madeAhead;  ///< Keys of the kits that GenerateMatchKits made.
    std::set<eTeam> m_teamWarnings;
};

}  // namespace Brim
