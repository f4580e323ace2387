#pragma once

#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "engine/render/Bitmap.h"
#include "engine/render/DrawQueue.h"

namespace Engine {
class Material;
class RenderTexture;
class Texture;
}  // namespace Engine

/// Draws the frame. Before Start() and after Stop() the game runs headless: nothing here draws,
/// and nothing fails.
namespace Engine::Graphics {

/// Call with an OpenGL ES 3 context current, and before that context is deleted.
void Start();
void Stop();
bool IsStarted();

/// Draws the enabled cameras, those with a target texture first and then by depth, and then the
/// overlay. While the overlay covers the whole screen with opaque pixels, the cameras that draw on
/// the screen are left out; once the scenes loaded have changed under the cover, they are drawn
/// into a single pixel that it covers, which prepares their first frame in view.
void DrawFrame();

/// Draws one camera now, enabled or not.
void Draw(Camera& camera);

/// Raised for each view, for everything visible in it to add its draws.
Event<const View&, DrawQueue&>& Collecting();

/// Draws the frame afresh and reads it back, opaque. Black when headless.
Bitmap CaptureScreen();

/// Compiles what the materials of a shader-variant collection need, so that their first draw does not stall. The
/// collection is a text asset whose lines each name a material or a folder of them. Its programs stay compiled, so a
/// collection already warmed is not read again until the engine restarts.
void WarmUp(std::string_view collection);
/// Post-processes one pixel of the screen, as a camera that post-processes draws, so that the driver makes what that
/// needs before the first such camera. The next frame draws over it.
void WarmUpPostProcessing();

/// Fills the target with transparent black.
void Clear(RenderTexture& target);
/// Copies the source, which Make must have made, over the whole target.
void Blit(Texture& source, RenderTexture& target);
/// Draws over the whole target with the material, which sees the source as its main texture.
void Blit(Texture& source, RenderTexture& target, const Material& material);
/// The same, with the pixels outside the part left as they were: where the material would leave them so anyway, the
/// driver then shades only the part.
void Blit(Texture& source, RenderTexture& target, const Material& material, const Gpu::PixelRect& part);

/// What the driver says of itself; empty when headless.
struct DeviceInfo {
    std::string name;
    std::string vendor;
    std::string version;
    std::string extensions;  ///< Separated by spaces.
    bool isSoftware = false;

    bool HasExtension(std::string_view extension) const;
};

const DeviceInfo& Device();

}  // namespace Engine::Graphics
