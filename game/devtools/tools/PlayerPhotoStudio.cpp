/*
 * Takes pictures of a posed player model and writes them as PNGs with a cut-out background. Awake
 * gathers the body renderers and gives the camera a render target, which the other steps rely on.
 * Dress, SetBody and FaceTowards then change the model in place, and their settings stay until
 * changed again, so they come before the Shoot that should show them. FolderOf gives a club's
 * folder, from which a caller can build the path that Shoot takes.
 */
#include "game/devtools/tools/PlayerPhotoStudio.h"

#include <fmt/format.h>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/mesh/SkinnedMeshRenderer.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "game/app/LaunchOptions.h"
#include "game/match/figure/kits/LiveryCustomizer.h"

namespace Brim {

using namespace Engine;

namespace {

constexpr int PictureWidth = 512;
constexpr int PictureHeight = 768;

/// Exact magenta becomes fully transparent and everything else fully opaque.
void KeyOutMagenta(Bitmap& picture) {
    // The match is exact: a pixel of 254, 0, 255 stays opaque, so edges blended with the
    // background are kept.
    for (Pixel& pixel : picture.pixels) pixel.a = pixel.r == 255 && pixel.g == 0 && pixel.b == 255 ? 0 : 255;
}

}  // namespace

void PlayerPhotoStudio::Awake() {
    // The glow is an outline, not a body.
    for (const Handle<SkinnedMeshRenderer>& renderer : GetSceneObject()->GetComponentsInChildren<SkinnedMeshRenderer>())
        if (renderer->GetSceneObject()->Name() != "Glow") m_bodies.push_back(renderer);
    m_camera = GetComponentInChildren<Camera>(true);
    m_picture = Make<RenderTexture>(PictureWidth, PictureHeight);
    m_camera->targetTexture = m_picture;
    // Disabled here because Shoot calls Render itself, once for each picture.
    m_camera->SetEnabled(false);
}

bool PlayerPhotoStudio::Dress(BrimStructure::eTeam club, TeamParams::eKitType kit, int number) {
    const std::string path = fmt::format("Materials/Kits/{0}_{1}", EnumName(club), EnumName(kit));
    if (!Assets::Exists(path)) {
        // The insert succeeds only the first time, so a missing club and kit pair is logged once
        // however often it is asked for.
        if (m_missingKits.insert(fmt::format("{0}:{1}", EnumName(club), EnumName(kit))).second)
            Log::Error(fmt::format("Failed to find kit material '{0}' for team '{1}'", EnumName(kit), EnumName(club)));
        // The bodies keep the material they had before.
        return false;
    }
    const Ref<Material> material = LiveryCustomizer::Instance()->GenerateKit(number, club, kit, true);
    for (const Handle<SkinnedMeshRenderer>& body : m_bodies) body->SetSharedMaterial(material, 0);
    return true;
}

void PlayerPhotoStudio::FaceTowards(Vector3 direction) {
    if (const Handle<Transform> model = GetTransform()->Find("Model")) model->SetRotation(LookRotation(direction));
}

void PlayerPhotoStudio::SetBody(int bodyType, int skinTone) {
    for (const Handle<SkinnedMeshRenderer>& body : m_bodies) {
        // Each weight is written on every call, which clears the last body's shape. Type 2 drives
        // shape 0, type 0 shape 1 and type 3 shape 2; type 1 leaves all three at 0.
        body->SetBlendShapeWeight(0, bodyType == 2 ? 100.0f : 0.0f);
        body->SetBlendShapeWeight(1, bodyType == 0 ? 100.0f : 0.0f);
        body->SetBlendShapeWeight(2, bodyType == 3 ? 100.0f : 0.0f);
    }
    if (const auto dd = GetComponent<KW::Frontend::UIDataDictionary>()) dd->SetVariable("skin_tint", skinTone);
}

bool PlayerPhotoStudio::Shoot(Vector3 cameraOffset, const std::filesystem::path& file) {
    const Vector3 ground = GetTransform()->Position();
    // The camera aims one unit above the studio's origin, so an offset of (0, 1, 3) gives a level
    // view along (0, 0, -3).
    const Vector3 target = ground + Vector3(0, 1, 0);
    const Handle<Transform> camera = m_camera->GetTransform();
    camera->SetPosition(ground + cameraOffset);
    camera->SetRotation(LookRotation(target - camera->Position()));
    m_camera->Render();
    Bitmap picture = m_picture->ReadPixels();
    KeyOutMagenta(picture);
    if (WriteFileAtomically(file, picture.EncodePng())) return true;
    Log::Error("Cannot write " + file.string());
    return false;
}

std::filesystem::path PlayerPhotoStudio::FolderOf(BrimStructure::eTeam club) {
    const std::filesystem::path folder = ToolOutputFolder() / m_outputFolder / EnumName(club);
    // Creation is tried once per folder for this object; an error is dropped here, and a later
    // write into the folder reports its own failure.
    if (m_createdFolders.insert(folder.string()).second) {
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
    }
    return folder;
}

}  // namespace Brim
