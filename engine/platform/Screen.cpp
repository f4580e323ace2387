/*
 * Holds one shared record of the drawing surface, which the setters fill and the getters read or
 * derive from.
 */
#include "engine/platform/Screen.h"

#include <algorithm>

#include "engine/core/Global.h"

namespace Engine::Screen {
namespace {

constexpr float HeightInInches = 3.0f;
constexpr int UsualRefreshRate = 60;

struct Metrics {
    int width = 1280;
    int height = 720;
    int refreshRate = UsualRefreshRate;
    Vector2 insetMin{};
    Vector2 insetMax{};
};

Global<Metrics> g_metrics;

}  // namespace

int Width() { return g_metrics->width; }

int Height() { return g_metrics->height; }

Vector2 Size() { return {Width(), Height()}; }

float Dpi() { return Size().y / HeightInInches; }

Rect SafeArea() {
    const Metrics& metrics = *g_metrics;
    // Insets are pixels taken from both sides. At 1280x720, a left inset of 40 and a top one of 30
    // give {40, 0, 1240, 690}.
    const Vector2 size = Size() - metrics.insetMin - metrics.insetMax;
    return {metrics.insetMin.x, metrics.insetMin.y, size.x, size.y};
}

int RefreshRate() { return g_metrics->refreshRate; }

void SetSize(int width, int height) {
    Metrics& metrics = *g_metrics;
    // At least one pixel each way, so that code dividing by the size never divides by zero.
    metrics.width = std::max(width, 1);
    metrics.height = std::max(height, 1);
}

void SetSafeInsets(float left, float bottom, float right, float top) {
    Metrics& metrics = *g_metrics;
    metrics.insetMin = {left, bottom};
    metrics.insetMax = {right, top};
}

// Zero or less selects the usual rate, which covers the 0 that `Window::RefreshRate` gives for an
// unknown display.
void SetRefreshRate(int hertz) { g_metrics->refreshRate = hertz > 0 ? hertz : UsualRefreshRate; }

}  // namespace Engine::Screen
