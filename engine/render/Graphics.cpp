#include "engine/render/Graphics.h"

#include <fmt/format.h>
#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>

#include "engine/assets/Assets.h"
#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Gl.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ScreenTarget.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/render/mesh/Primitives.h"
#include "engine/scene/Frame.h"
#include "engine/scene/Scene.h"

namespace Engine::Graphics {
namespace {

struct State {
    Event<const View&, DrawQueue&> collecting;
    ScreenTarget screen;
    Ref<RenderTexture> screenCopy;
    /// The shaders that each collection warmed up, held so that the programs compiled for them stay.
    std::map<std::string, std::vector<Ref<Shader>>, std::less<>> warmed;
    /// The scenes loaded when the cameras last drew or were rehearsed under a cover; those loaded in the last frame
    /// drawn, and the frame in which they last changed.
    std::vector<Handle<Scene>> scenesDrawn;
    std::vector<Handle<Scene>> scenesSeen;
    int scenesChangedAt = -1;
};

const FrameSystem g_drawSystem(ePhase::Draw, &DrawFrame);

Global<State> g_state;
/// Belongs to the GL context, which outlives a reset of the game.
DeviceInfo g_device;

std::string GetString(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

Gpu::PixelRect WholeScreen() { return {0, 0, Screen::Width(), Screen::Height()}; }

Gpu::PixelRect Whole(const Texture& texture) { return {0, 0, texture.Width(), texture.Height()}; }

void SetViewport(const Gpu::PixelRect& rect) { glViewport(rect.x, rect.y, rect.width, rect.height); }

void DrawView(const View& view) {
    DrawQueue queue;
    Collecting().Raise(view, queue);
    SetViewport(view.viewport);
    queue.Run();
}

/// Covers a rectangle of the bound framebuffer.
void Cover(const Gpu::PixelRect& rect, Texture& source, Material material) {
    material.SetMainTexture(&source);
    material.depthTest = false;
    material.depthWrite = false;
    SetViewport(rect);
    if (material.Use({.viewport = rect}, {.model = glm::scale(Matrix4(1), Vector3(2))}))
        PrimitiveMesh(ePrimitive::Quad)->Draw();
}

/// Draws the part of the screen again through the post-processing material, from a copy of what the cameras drew.
void PostProcess(const Gpu::PixelRect& part) {
    const Gpu::PixelRect screen = WholeScreen();
    Ref<RenderTexture>& copy = g_state->screenCopy;
    if (!copy || Whole(*copy) != screen) copy = Make<RenderTexture>(screen.width, screen.height, 0);

    g_state->screen.Resolve();
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, copy->Framebuffer());
    const int right = part.x + part.width;
    const int top = part.y + part.height;
    glBlitFramebuffer(part.x, part.y, right, top, part.x, part.y, right, top, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    g_state->screen.Bind();
    Cover(part, *copy, Material(Shader::Find("PostProcess")));
}

bool IsPostProcessed(const Camera& camera, const View& view) {
    return camera.postProcessing && !camera.targetTexture && view.viewport == WholeScreen();
}

/// Draws the camera's view as it would be drawn, into a single pixel of the screen, which the overlay then covers. The
/// driver makes what each of its draws needs, such as its shading programs for the states it draws in, and the textures
/// their pixels, so that the first frame that shows the view does not stall. It counts no camera drawn.
void Rehearse(Camera& camera) {
    const View view = camera.GetView();
    if (view.viewport.width <= 0 || view.viewport.height <= 0) return;
    g_state->screen.Bind();
    DrawQueue queue;
    Collecting().Raise(view, queue);
    const Gpu::PixelRect pixel{view.viewport.x, view.viewport.y, 1, 1};
    SetViewport(pixel);
    queue.Run();
    if (IsPostProcessed(camera, view)) PostProcess(pixel);
}

/// Whether the cameras that a cover hides should be rehearsed in this frame: once the scenes loaded differ from those
/// that they last drew or rehearsed, in the first frame in which no scene came or went, so that scenes that load one
/// after another are rehearsed once, together.
bool IsRehearsalDue(bool covered) {
    State& state = *g_state;
    std::vector<Handle<Scene>> loaded = Scenes::Loaded();
    if (loaded != state.scenesSeen) {
        state.scenesSeen = loaded;
        state.scenesChangedAt = Time::FrameCount();
    }
    if (loaded == state.scenesDrawn || (covered && state.scenesChangedAt == Time::FrameCount())) return false;
    state.scenesDrawn = std::move(loaded);
    return covered;
}

void ClearFor(const Camera& camera, const Gpu::PixelRect& rect) {
    const auto [r, g, b, a] = camera.backgroundColor;
    if (camera.clear == Camera::eClear::Color) Gpu::Clear(rect, Vector4(r * a, g * a, b * a, a));
    if (camera.clear == Camera::eClear::Depth) Gpu::Clear(rect, std::nullopt);
}

std::vector<Handle<Camera>> CamerasInOrder() {
    std::vector<Handle<Camera>> cameras = Camera::Enabled();
    std::ranges::stable_sort(
        cameras, {}, [](const Handle<Camera>& camera) { return std::pair(!camera->targetTexture, camera->depth); });
    return cameras;
}

View OverlayView() {
    const Vector2 size = Screen::Size();
    // Deep enough for a screen-sized rectangle to turn over.
    const float reach = 4 * size.x;
    return {.viewProjection = glm::orthoLH_NO(0.0f, size.x, 0.0f, size.y, -reach, reach), .viewport = WholeScreen()};
}

}  // namespace

void Start() {
    Gpu::BeginContext();
    g_device = {GetString(GL_RENDERER), GetString(GL_VENDOR), GetString(GL_VERSION), GetString(GL_EXTENSIONS)};
    g_device.isSoftware = g_device.name.starts_with("llvmpipe") || g_device.name.starts_with("softpipe");
    SystemInfo::Get().graphics = {g_device.name, g_device.vendor, g_device.version};
}

void Stop() {
    // A software driver holds on to the textures and the binned scene of its last frames until it draws again,
    // which could be long after a restart: a few empty frames make it let go of them now.
    if (IsStarted()) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        for (int frame = 0; frame < 3; ++frame) {
            glClear(GL_COLOR_BUFFER_BIT);
            glFinish();
        }
    }
    Gpu::EndContext();
    g_device = {};
}

bool IsStarted() { return Gpu::HasContext(); }

void DrawFrame() {
    if (!IsStarted()) return;
    Gpu::Stats() = {};
    // The overlay is gathered first, as it decides this frame's own state: where it fills the whole screen with opaque
    // pixels, nothing that the cameras draw on the screen would show, and they are left out. Those that fill a texture
    // still draw, since the overlay may show it.
    const View overlayView = OverlayView();
    DrawQueue overlay;
    Guarded(nullptr, [&] { Collecting().Raise(overlayView, overlay); });
    // Such as the glyphs that the overlay's new texts added: sent before anything of this frame is drawn, the driver
    // has only the frames before it to finish first.
    Texture::SendChanges();
    g_state->screen.Bind();
    Gpu::Clear(WholeScreen(), Vector4(0, 0, 0, 1));
    const bool covered = overlay.IsCovered();
    const bool rehearse = IsRehearsalDue(covered);
    for (const Handle<Camera>& camera : CamerasInOrder()) {
        if (!camera) continue;
        if (camera->targetTexture || !covered) {
            Guarded(camera.Get(), [&] { Draw(*camera); });
        } else if (rehearse) {
            Guarded(camera.Get(), [&] { Rehearse(*camera); });
        }
    }
    Guarded(nullptr, [&] {
        g_state->screen.Bind();
        SetViewport(overlayView.viewport);
        overlay.Run();
    });
    g_state->screen.Resolve();
    Gpu::EndFrame();
}

void Draw(Camera& camera) {
    if (!IsStarted() || (camera.targetTexture && camera.targetTexture->IsDestroyed())) return;
    const View view = camera.GetView();
    if (view.viewport.width <= 0 || view.viewport.height <= 0) return;

    if (camera.targetTexture) {
        glBindFramebuffer(GL_FRAMEBUFFER, camera.targetTexture->Framebuffer());
    } else {
        g_state->screen.Bind();
    }
    ClearFor(camera, view.viewport);
    DrawView(view);
    if (IsPostProcessed(camera, view)) PostProcess(view.viewport);
    ++Gpu::Stats().cameras;
}

Event<const View&, DrawQueue&>& Collecting() { return g_state->collecting; }

Bitmap CaptureScreen() {
    if (!IsStarted()) return Bitmap::Filled(Screen::Width(), Screen::Height(), {0, 0, 0, 255});
    DrawFrame();
    Bitmap picture = Gpu::ReadPixels(Screen::Width(), Screen::Height());
    for (Pixel& pixel : picture.pixels) pixel.a = 255;
    return picture;
}

void WarmUp(std::string_view collection) {
    if (!IsStarted() || g_state->warmed.contains(collection)) return;
    const std::optional<std::string> list = Assets::LoadText(collection);
    if (!list) return Log::Error(fmt::format("There is no shader-variant collection {}", collection));
    const Vector4 restingBone[] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};
    std::vector<Ref<Shader>> shaders;
    for (const std::string& line : Split(*list, '\n')) {
        const std::string entry = Trim(line);
        if (entry.empty()) continue;
        const std::vector<std::string> paths = Assets::Exists(entry) ? std::vector{entry} : Assets::List(entry);
        if (paths.empty()) Log::Error(fmt::format("{}: there is no material or folder {}", collection, entry));
        for (const std::string& path : paths) {
            // Many materials share a program, and most are not wanted soon: their textures are not kept for them, but
            // their shaders are, or the programs would go with them and each material would compile its own again.
            const Assets::TemporaryLoads loads;
            const Ref<Material> material = Assets::Load<Material>(path);
            if (!material) continue;
            if (std::ranges::find(shaders, material->GetShader()) == shaders.end())
                shaders.push_back(material->GetShader());
            material->Prepare({});
            if (material->State().blend == Gpu::eBlend::Opaque) material->Prepare({.bones = restingBone});
        }
    }
    g_state->warmed.insert_or_assign(std::string(collection), std::move(shaders));
}

void WarmUpPostProcessing() {
    if (!IsStarted()) return;
    const Gpu::FramebufferScope scope;
    PostProcess({0, 0, 1, 1});
}

void Clear(RenderTexture& target) {
    if (!IsStarted()) return;
    const Gpu::FramebufferScope scope;
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
    Gpu::Clear(Whole(target), Vector4(0));
}

void Blit(Texture& source, RenderTexture& target) {
    if (!IsStarted()) return;
    Material copy(Shader::Find("Copy"));
    copy.blend = source.IsPremultiplied() ? Gpu::eBlend::Premultiplied : Gpu::eBlend::Alpha;
    Clear(target);
    Blit(source, target, copy);
}

void Blit(Texture& source, RenderTexture& target, const Material& material) {
    if (!IsStarted()) return;
    const Gpu::FramebufferScope scope;
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
    Cover(Whole(target), source, material);
}

void Blit(Texture& source, RenderTexture& target, const Material& material, const Gpu::PixelRect& part) {
    if (!IsStarted()) return;
    const Gpu::FramebufferScope scope;
    glBindFramebuffer(GL_FRAMEBUFFER, target.Framebuffer());
    // Scissored, the driver shades only the part: a small decal costs its own pixels, not the whole target's.
    const bool wasScissored = glIsEnabled(GL_SCISSOR_TEST);
    GLint box[4] = {};
    glGetIntegerv(GL_SCISSOR_BOX, box);
    Gpu::SetScissor(part);
    Cover(Whole(target), source, material);
    glScissor(box[0], box[1], box[2], box[3]);
    if (!wasScissored) Gpu::DisableScissor();
}

bool DeviceInfo::HasExtension(std::string_view extension) const {
    const std::vector<std::string> all = Split(extensions, ' ');
    return std::ranges::find(all, extension) != all.end();
}

const DeviceInfo& Device() { return g_device; }

}  // namespace Engine::Graphics
