#include "tests/support/engine/GraphicsTest.h"

#include "engine/render/Graphics.h"

namespace Tests {

GraphicsTest::GraphicsTest() {
    TheWindow();
    Engine::Graphics::Start();
}

GraphicsTest::~GraphicsTest() {
    // What the test drew is freed while the context still counts as alive.
    RestartEngine();
    Engine::Graphics::Stop();
}

Engine::Window& GraphicsTest::TheWindow() {
    static Engine::Window window({.offscreen = true});
    return window;
}

testing::Matcher<Engine::Pixel> IsPixel(int red, int green, int blue, int alpha) {
    const auto channels = [](Engine::Pixel pixel) { return std::vector<int>{pixel.r, pixel.g, pixel.b, pixel.a}; };
    return testing::ResultOf(channels, testing::Pointwise(testing::FloatNear(3), std::vector{red, green, blue, alpha}));
}

}  // namespace Tests
