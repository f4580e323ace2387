#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Component.h"
#include "game/cards/league/BrimStructure.h"
#include "game/config/cards/TeamParams.h"

namespace Engine {
class Camera;
class RenderTexture;
class SkinnedMeshRenderer;
}  // namespace Engine

namespace Brim {

/// A player model in a kit, a camera that circles it, and a magenta backdrop that becomes transparent in the picture.
/// The screenshot tools dress the model and photograph it from each side.
class PlayerPhotoStudio : public Engine::Component {
public:
    /// "Materials/Kits/{club}_{kit}"; false, and logged once a run, when the club has no such kit.
    bool Dress(BrimStructure::eTeam club, TeamParams::eKitType kit, int number);
    /// Turns the model to look that way along the ground, which is the side called its front.
    void FaceTowards(Engine::Vector3 direction);
    /// Body type 2, 0 and 3 are the blend shapes 0, 1 and 2; any other is the base body.
    void SetBody(int bodyType, int skinTone);
    /// Photographs the model from this offset, looking at a point 1 above its feet, and writes the keyed PNG there.
    bool Shoot(Engine::Vector3 cameraOffset, const std::filesystem::path& file);

    std::string m_outputFolder;  ///< Under the tools' output folder.

protected:
    void Awake() override;
    /// The club's folder, made once a run.
    std::filesystem::path FolderOf(BrimStructure::eTeam club);

    std::set<std::string> m_createdFolders;
    std::set<std::string> m_missingKits;

private:
    std::vector<Engine::Handle<Engine::SkinnedMeshRenderer>> m_bodies;  ///< Its levels of detail.
    Engine::Handle<Engine::Camera> m_camera;
    Engine::Ref<Engine::RenderTexture> m_picture;
};

}  // namespace Brim
