#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/draw/UiMesh.h"

namespace Engine {

class Canvas;

/// Something that a canvas draws in its object's rectangle, and that a pointer can hit.
class Graphic : public Component {
public:
    static void Describe(Type<Graphic>& type);

    /// How many meshes all graphics have built so far.
    static int MeshesBuilt();

    Color GetColor() const { return m_color; }
    void SetColor(Color color) { Change(m_color, color); }
    /// Multiplies all that is drawn, without rebuilding it. Controls use it to show their state.
    Color Tint() const { return m_tint; }
    void SetTint(Color tint) { m_tint = tint; }

    /// Throws on an object that was not made with one.
    RectTransform& GetRectTransform() const;
    /// The nearest one at or above this object.
    Handle<Canvas> GetCanvas() const;

    /// What to draw at this many pixels to a unit, rebuilt only when something has changed. Call it once a frame.
    const UiMesh& Mesh(float pixelScale);
    void SetMeshDirty() { m_meshDirty = true; }
    /// How far outside its rectangle the graphic may draw.
    virtual float Overhang() const { return 0; }

    /// Whether pointers can hit it.
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool raycastTarget);

protected:
    /// `rect` is the object's rectangle, rounded up to whole pixels.
    virtual void BuildMesh(UiMesh& mesh, const Rect& rect, float pixelScale) = 0;

    /// Returns whether the value differs, in which case the mesh is rebuilt.
    template <class T>
    bool Change(T& field, T value) {
        if (field == value) return false;
        field = std::move(value);
        SetMeshDirty();
        return true;
    }
    /// For a field that the graphic's preferred size depends on.
    template <class T>
    bool ChangeLayout(T& field, T value) {
        if (!Change(field, std::move(value))) return false;
        InvalidateLayout();
        return true;
    }

    void OnEnable() override { InvalidateLayout(); }
    void OnDisable() override { InvalidateLayout(); }
    void InvalidateLayout() const;

private:
    float RasterScaleFor(float pixelScale);

    Color m_color = Color::White();
    Color m_tint = Color::White();
    bool m_raycastTarget = true;

    UiMesh m_mesh;
    bool m_meshDirty = true;
    Rect m_meshRect;
    float m_meshScale = 0;
    int m_meshAtlasGeneration = 0;
    float m_lastPixelScale = 0;
    int m_stillFrames = 0;
};

}  // namespace Engine
