#pragma once

#include "engine/platform/Files.h"
#include "engine/platform/Window.h"

namespace Brim {

/// A fresh engine that draws at 1280x720 without a display, and finds the test assets.
class OffscreenEngine {
public:
    OffscreenEngine();
    ~OffscreenEngine();

    /// Returns once the picture is finished, so that drawing counts towards the time.
    void RunFrame();

private:
    Engine::TemporaryFolder m_dataFolder;
    Engine::Window m_window{{.offscreen = true}};
};

}  // namespace Brim
