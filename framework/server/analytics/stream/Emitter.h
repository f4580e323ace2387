#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace KW {

/// Posts events to a collector, in order and in batches. They are kept in a file until it has taken them, so they
/// outlast a time offline and the end of the app.
class Emitter : public Engine::Object {
public:
    /// Throws for an empty address.
    Emitter(std::string collectorUri, std::filesystem::path storeFile);

    void Add(const Engine::Dictionary& payload);
    /// Sends for as long as it runs.
    Engine::Routine EmitLoop();

private:
    Engine::Routine SendBatch();

    std::string m_collectorUri;
    std::filesystem::path m_storeFile;
    std::vector<Engine::Dictionary> m_events;
};

}  // namespace KW
