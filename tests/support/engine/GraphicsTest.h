#pragma once

#include <gmock/gmock.h>

#include "engine/platform/Window.h"
#include "engine/render/Bitmap.h"
#include "tests/support/engine/EngineTest.h"

namespace Tests {

/// An engine that can draw, on an offscreen 1280x720 surface. Graphics::CaptureScreen gives the picture.
class GraphicsTest : public EngineTest {
protected:
    GraphicsTest();
    ~GraphicsTest() override;

    /// One window serves every test, since the driver is slow to start.
    static Engine::Window& TheWindow();
};

/// Allows for rounding in the blend.
testing::Matcher<Engine::Pixel> IsPixel(int red, int green, int blue, int alpha = 255);

}  // namespace Tests
