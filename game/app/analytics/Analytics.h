#pragma once

#include <string>

#include "engine/scene/Component.h"

namespace Brim {

/// The game's side of analytics: its schemas, the player's id and dates, and the events that the server has it log.
class Analytics : public Engine::Component {
public:
    /// Refreshes the base parameters. Does nothing before sign-in.
    static void DoUserUpdate();
    /// Records how long the start took. True the first time only.
    static bool OnLoadComplete();
    static int DaysSinceInstall();
    static std::string DaysSinceLastSession();

private:
    void Start() override;
    Engine::Routine DoStart();
    void SendServerLog(const std::string& json);
};

}  // namespace Brim
