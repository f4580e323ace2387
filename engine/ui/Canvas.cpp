#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <ranges>
#include <tuple>

#include "engine/core/Cast.h"
#include "engine/core/Global.h"
#include "engine/core/Log.h"
#include "engine/core/Type.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Frame.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/draw/CanvasWalk.h"
#include "engine/ui/draw/UiAtlas.h"
#include "engine/ui/draw/UiBatcher.h"

namespace Engine {

/// A canvas that is shown and sorted by itself, with what a raycast into it needs.
struct ShownCanvas {
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;  ///< The event camera.
    Canvas::eRenderMode mode = Canvas::eRenderMode::Overlay;
};

/// Every canvas that has woken, and their link to the renderer.
class CanvasList : public Object {
public:
    CanvasList() { Graphics::Collecting().Add(this, &CanvasList::Collect); }

    /// Each canvas leaves as it is destroyed, so that the list holds none that are gone.
    const std::vector<Handle<Canvas>>& All() const { return m_canvases; }
    void Add(Canvas& canvas) {
        canvas.m_addedAs = m_added++;
        m_canvases.emplace_back(&canvas);
    }
    void Remove(const Canvas& canvas) {
        // Looked for from the last, since the canvases that come and go are mostly the newest.
        const auto found = std::ranges::find(m_canvases | std::views::reverse, &canvas, &Handle<Canvas>::Get);
        if (found != m_canvases.rend()) m_canvases.erase(std::next(found).base());
    }
    /// Called as a canvas becomes active and enabled, and as it stops being so.
    void Start(Canvas& canvas) {
        const auto later = std::ranges::upper_bound(m_running, canvas.m_addedAs, {}, &Canvas::m_addedAs);
        m_running.insert(later, &canvas);
    }
    void Stop(const Canvas& canvas) { std::erase(m_running, &canvas); }
    const std::vector<Canvas*>& Running() const { return m_running; }

    /// Those that are shown and sorted by themselves, with the camera that their events go through; valid until the
    /// next call.
    const std::vector<ShownCanvas>& BackToFront() {
        // Each key is worked out once: a sort would ask for it a few times a canvas.
        m_sorted.clear();
        std::optional<Camera*> main;
        // The canvases that go through a camera mostly share it, and its place is worked out once.
        const Camera* placed = nullptr;
        Vector3 cameraAt{};
        // Only the few that run are asked for, in the order in which they were added, as a stable sort wants.
        for (Canvas* const canvas : m_running) {
            if (!canvas->IsActiveAndEnabled() || (!canvas->overrideSorting && canvas->Root() != canvas)) continue;
            const Canvas* root = canvas->ShownRoot();
            if (!root) continue;
            const Canvas::eRenderMode mode = Canvas::ModeOf(*root);
            Camera* camera = nullptr;
            if (mode != Canvas::eRenderMode::Overlay) {
                if (root->worldCamera)
                    camera = root->worldCamera.Get();
                else
                    camera = main ? *main : *(main = Camera::Main().Get());
            }
            if (camera && camera != placed) {
                placed = camera;
                cameraAt = camera->GetTransform()->Position();
            }
            const float distance = camera ? Length(canvas->GetTransform()->Position() - cameraAt) : 0;
            m_sorted.push_back(
                {Key(!camera, camera ? camera->depth : 0, canvas->sortingOrder, -distance), {canvas, camera, mode}});
        }
        SortStably(m_sorted);
        m_shown.clear();
        for (Sorted& sorted : m_sorted) m_shown.push_back(std::move(sorted.shown));
        return m_shown;
    }

private:
    using Key = std::tuple<bool, float, int, float>;
    struct Sorted {
        Key key;
        ShownCanvas shown;
    };

    /// In the order of a stable sort by key. Keys without NaN order strictly and weakly, so that every stable sort
    /// puts them in the same order, and the few canvases of a screen are sorted in place, without the buffer that the
    /// standard one asks for each time.
    static void SortStably(std::vector<Sorted>& sorted) {
        constexpr size_t kInPlace = 16;
        const auto isNumber = [](const Sorted& entry) {
            return !std::isnan(std::get<1>(entry.key)) && !std::isnan(std::get<3>(entry.key));
        };
        if (sorted.size() > kInPlace || !std::ranges::all_of(sorted, isNumber)) {
            std::ranges::stable_sort(sorted, {}, &Sorted::key);
            return;
        }
        for (size_t i = 1; i < sorted.size(); ++i) {
            size_t at = i;
            while (at > 0 && sorted[i].key < sorted[at - 1].key) --at;
            if (at != i)
                std::rotate(sorted.begin() + static_cast<std::ptrdiff_t>(at),
                            sorted.begin() + static_cast<std::ptrdiff_t>(i),
                            sorted.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
    }

    void Collect(const View& view, DrawQueue& queue) {
        for (const Handle<Canvas>& canvas : All()) {
            if (!canvas->IsShown() || !canvas->IsSortedByItself() || !canvas->IsDrawnIn(view)) continue;
            const float depth = view.camera ? view.DepthOf(canvas->GetTransform()->Position()) : 0;
            // Built now, so that the queue knows what covers the view before anything is drawn.
            const bool covers = canvas->Build(view);
            queue.Add(
                {RenderQueue::Transparent, canvas->sortingOrder, depth},
                [canvas, depthTest = view.camera && canvas->depthTest] { canvas->m_batcher->Draw(depthTest); }, covers);
        }
    }

    std::vector<Handle<Canvas>> m_canvases;
    std::uint64_t m_added = 0;
    /// Those that are active and enabled, which stop running before they die.
    std::vector<Canvas*> m_running;
    std::vector<Sorted> m_sorted;
    std::vector<ShownCanvas> m_shown;
};

namespace {

constexpr float kInvisibleAlpha = 0.5f / 255;
constexpr float kEffectOverhang = 8;  ///< Room for outlines and shadows, when deciding what is out of sight.

Global<CanvasList> g_canvases;
/// How many canvases have woken or gone, each of which may change the roots of those below it. It only grows, across
/// resets too, so that no remembered root outlives a change.
std::uint64_t g_canvasComings = 1;

const FrameSystem g_fitToScreen(ePhase::Layout, &Canvas::FitAllToScreen, -100);
const FrameSystem g_trimAtlas(ePhase::End, [] { UiAtlas::Instance().DropAllIfFull(); });

void AddToBatch(UiBatcher& batcher, Graphic& graphic, const RectTransform& transform, const Surroundings& around) {
    const Color tint = graphic.Tint().WithAlpha(graphic.Tint().a * around.groups.alpha);
    if (tint.a < kInvisibleAlpha) return;
    const Matrix4& toWorld = transform.LocalToWorld();
    const float pixelScale = batcher.PixelScale(toWorld);
    if (!(pixelScale > 0.001f)) return;
    if (!batcher.CanShow(transform.GetRect(), graphic.Overhang() + kEffectOverhang, toWorld, around.masks)) return;
    batcher.Add(graphic.Mesh(pixelScale), {toWorld, transform.GetRect().Min(), pixelScale, tint, around.masks});
}

}  // namespace

void Canvas::HitTest(Camera* camera, eRenderMode mode, Vector2 screenPoint, std::vector<GraphicHit>& hits) {
    const bool reachesScreen = camera ? !camera->targetTexture : mode == eRenderMode::Overlay;
    if (!reachesScreen) return;
    // Where the camera is, once a raycast finds its first hit on this canvas.
    std::optional<Vector3> cameraAt;
    m_raycastTargets.Walk(*this, [&](Graphic& graphic, const RectTransform& transform, const Surroundings& around) {
        if (!around.hasRaycaster || !around.groups.blocksRaycasts) return;
        const std::optional<Vector3> point = transform.ScreenPointToWorld(screenPoint, camera);
        if (!point || !transform.GetRect().Contains(Vector2(transform.InverseTransformPoint(*point)))) return;
        // A rectangle scaled to nothing would find every point at its pivot.
        const Vector3 scale = transform.WorldScale();
        if (scale.x == 0 || scale.y == 0) return;
        const auto hides = [&](const UiClip& mask) { return !mask.rect.Contains(mask.fromWorld * Vector4(*point, 1)); };
        if (std::ranges::any_of(around.masks, hides)) return;
        if (camera && !cameraAt) cameraAt = camera->GetTransform()->Position();
        hits.push_back({&graphic, camera, camera ? Length(*point - *cameraAt) : 0});
    });
}

ENGINE_REGISTER(Canvas);
ENGINE_REGISTER(GraphicRaycaster);

void Canvas::Describe(Type<Canvas>& type) {
    type.Field("renderMode", &Canvas::renderMode)
        .Field("worldCamera", &Canvas::worldCamera)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("referenceHeight", &Canvas::referenceHeight)
        .Field("depthTest", &Canvas::depthTest)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Requires<RectTransform>();
}

std::vector<GraphicHit> Canvas::Raycast(Vector2 screenPoint) {
    // Room for what a point usually finds, so that the list seldom grows.
    constexpr size_t kUsualHits = 8;
    std::vector<GraphicHit> hits;
    hits.reserve(kUsualHits);
    for (const ShownCanvas& shown : g_canvases->BackToFront())
        shown.canvas->HitTest(shown.camera, shown.mode, screenPoint, hits);
    std::ranges::reverse(hits);
    return hits;
}

std::vector<Handle<Graphic>> Canvas::ShownGraphics() {
    std::vector<Handle<Graphic>> shown;
    for (const ShownCanvas& canvas : g_canvases->BackToFront()) {
        WalkCanvas(*canvas.canvas, [&](Graphic& graphic, const RectTransform&, const Surroundings& around) {
            if (graphic.Tint().a * around.groups.alpha >= kInvisibleAlpha) shown.emplace_back(&graphic);
        });
    }
    return shown;
}

void Canvas::FitAllToScreen() {
    // Only the few that run: most stand in objects that are not active, and a screen's layer is switched off while
    // another shows. One that is switched on again is fitted at once, before anything lays it out or draws it.
    const std::vector<Canvas*>& running = g_canvases->Running();
    for (size_t i = 0; i < running.size(); ++i) running[i]->FitToScreen();
}

Canvas::Canvas() = default;
Canvas::~Canvas() = default;

void Canvas::Awake() {
    ++g_canvasComings;
    g_canvases->Add(*this);
    FitToScreen();
}

void Canvas::OnEnable() {
    g_canvases->Start(*this);
    FitToScreen();
}

void Canvas::OnDisable() {
    g_canvases->Stop(*this);
    m_rootAsOf = 0;
    // A screen's layer is switched off while another shows, and its picture would only hold memory.
    if (m_batcher) m_batcher->Forget();
}

void Canvas::OnDestroy() {
    ++g_canvasComings;
    g_canvases->Remove(*this);
}

void Canvas::OnTransformParentChanged() {
    m_rootAsOf = 0;
    FitToScreen();
}

/// Visits the canvases of this object and of those above it, nearest first, until the visitor returns false.
template <class Visit>
bool EveryCanvasUp(const Canvas& canvas, Visit&& visit) {
    for (const Transform* at = canvas.GetTransform().Get(); at; at = at->Parent().Get()) {
        // Most objects above a canvas have none, and their remembered parts say so without a look at each component.
        const SceneObject& object = *at->GetSceneObject();
        if (!CanvasParts(object).canvas) continue;
        // A cast to a final class is a comparison.
        for (const Ref<Component>& component : object.Components()) {
            if (const auto* found = dynamic_cast<const Canvas*>(component.Get()); found && !visit(*found)) return false;
        }
    }
    return true;
}

Handle<Canvas> Canvas::RootCanvas() const { return Handle<Canvas>(const_cast<Canvas*>(Root())); }

bool Canvas::IsUpright() const {
    const auto* const rect = CachedCast<RectTransform>(Root()->GetTransform().Get());
    if (!rect) return false;
    const Vector2 units = rect->GetRect().Size();
    return units.y > units.x;
}

const Canvas* Canvas::Root() const {
    // Only a running canvas hears of every move above it: one that is off or in an inactive object may be moved
    // without a word.
    if (m_rootAsOf == g_canvasComings) return m_root;
    const Canvas* root = this;
    EveryCanvasUp(*this, [&](const Canvas& canvas) { return root = &canvas, true; });
    if (IsActiveAndEnabled()) {
        m_root = root;
        m_rootAsOf = g_canvasComings;
    }
    return root;
}

const Canvas* Canvas::ShownRoot() const {
    if (Root() == this) return IsEnabled() ? this : nullptr;
    const Canvas* root = this;
    const bool shown = EveryCanvasUp(*this, [&](const Canvas& canvas) { return root = &canvas, canvas.IsEnabled(); });
    return shown ? root : nullptr;
}

Canvas::eRenderMode Canvas::ModeOf(const Canvas& root) {
    return root.renderMode == eRenderMode::Camera && !root.worldCamera ? eRenderMode::Overlay : root.renderMode;
}

Canvas::eRenderMode Canvas::RenderMode() const { return ModeOf(*RootCanvas()); }

Handle<Camera> Canvas::EventCamera() const {
    const Handle<Canvas> root = RootCanvas();
    if (ModeOf(*root) == eRenderMode::Overlay) return nullptr;
    const Handle<Camera> camera = root->worldCamera;
    return camera ? camera : Camera::Main();
}

void Canvas::FitToScreen() {
    if (!(*GetSceneObject()).ActiveInHierarchy() || Root() != this) return;
    RectTransform* const rect = CachedCast<RectTransform>(GetTransform().Get());
    const eRenderMode mode = ModeOf(*this);
    m_scaleFactor = 1;
    if (!rect || mode == eRenderMode::World) return;

    const Rect pixels = mode == eRenderMode::Camera ? worldCamera->PixelRect() : Rect::FromCorners({}, Screen::Size());
    if (pixels.height <= 0) return;
    // Screens are laid out for landscape: one narrower than the narrowest tablet keeps that width in units, and
    // grows taller instead, so that a window turned to portrait still shows every screen whole.
    const bool fillsScreen = mode == eRenderMode::Overlay || !worldCamera->targetTexture;
    m_scaleFactor = pixels.height / referenceHeight;
    if (fillsScreen && pixels.width > 0)
        m_scaleFactor = std::min(m_scaleFactor, pixels.width / (referenceHeight * kNarrowestAspect));
    // Anchors set again would place the rectangle again, only for the position below to move it back.
    if (rect->AnchorMin() != Vector2(0.5f) || rect->AnchorMax() != Vector2(0.5f))
        rect->SetAnchors(Vector2(0.5f), Vector2(0.5f));
    rect->SetPivot(Vector2(0.5f));
    const Vector2 units = pixels.Size() / m_scaleFactor;
    rect->SetSizeDelta(units);

    Vector3 centre(pixels.Center(), 0);
    float worldHeight = pixels.height;
    Quaternion rotation = NoRotation;
    if (mode == eRenderMode::Camera) {
        centre = worldCamera->ViewportToWorldPoint({0.5f, 0.5f, planeDistance});
        worldHeight = worldCamera->VisibleHeightAt(planeDistance);
        rotation = worldCamera->GetTransform()->Rotation();
    }
    const float parentScale = rect->Parent() ? rect->Parent()->WorldScale().y : 1;
    rect->SetPosition(centre);
    rect->SetRotation(rotation);
    if (parentScale != 0) rect->SetLocalScale(Vector3(worldHeight / units.y / parentScale));
}

bool Canvas::IsSortedByItself() const { return overrideSorting || Root() == this; }

bool Canvas::IsShown() const {
    return IsActiveAndEnabled() && EveryCanvasUp(*this, [](const Canvas& canvas) { return canvas.IsEnabled(); });
}

bool Canvas::IsDrawnIn(const View& view) const {
    switch (RenderMode()) {
        case eRenderMode::Overlay: return !view.camera;
        case eRenderMode::Camera: return view.camera && RootCanvas()->worldCamera == view.camera;
        case eRenderMode::World: return view.camera && view.Shows(GetSceneObject()->Layer());
    }
    return false;
}

bool Canvas::Build(const View& view) {
    if (!m_batcher) m_batcher = std::make_unique<UiBatcher>();
    m_batcher->Begin(view);
    WalkCanvas(*this, [this](Graphic& graphic, const RectTransform& transform, const Surroundings& around) {
        Guarded(&graphic, [&] { AddToBatch(*m_batcher, graphic, transform, around); });
    });
    return m_batcher->Covers();
}

std::vector<GraphicHit> GraphicRaycaster::Raycast(Vector2 screenPoint) const {
    std::vector<GraphicHit> hits;
    if (const Handle<Canvas> canvas = GetComponent<Canvas>())
        canvas->HitTest(canvas->EventCamera().Get(), canvas->RenderMode(), screenPoint, hits);
    std::ranges::reverse(hits);
    return hits;
}

}  // namespace Engine
