/*
 * Brings up an engine on a temporary data folder and an offscreen window, and steps it by one
 * VirtualFrameTime per call.
 */
#include "apps/brim-bench/OffscreenEngine.h"

#include <GLES3/gl3.h>

#include "engine/assets/AssetFolders.h"
#include "engine/assets/Assets.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Frame.h"
#include "game/app/ClientHost.h"

namespace Brim {

OffscreenEngine::OffscreenEngine() {
    Engine::SetDataFolder(m_dataFolder.Path());
    Engine::Assets::AddFolder(Engine::TestAssetFolder());
    Engine::Graphics::Start();
    Engine::Frame::SetDrawing(true);
}

OffscreenEngine::~OffscreenEngine() {
    // Members are destroyed after this body, so the window still exists while the engine and
    // graphics stop.
    Engine::ResetEngine();
    Engine::Graphics::Stop();
}

void OffscreenEngine::RunFrame() {
    Engine::Frame::Run(VirtualFrameTime);
    glFinish();
}

}  // namespace Brim
