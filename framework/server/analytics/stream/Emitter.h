#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/Value.h"

namespace KW {

class HttpRequest;

/// Posts events to a collector, in order and in batches. They are kept in a file until it has taken them, so they
/// outlast a time offline and the end of the app.
class Emitter : public Engine::Object {
public:
    /// Throws for an empty address.
    Emitter(std::string collectorUri, std::filesystem::path storeFile);

    void Add(const Engine::Dictionary& payload);
    /// Sends for as long as it runs.
    Engine::Routine EmitLoop();
    /// Whether a request to the collector is out, and has not been answered yet.
    bool IsSending() const;

protected:
    /// Sends some of the stored events, of which there is at least one.
    virtual Engine::Routine Emit();

    std::size_t StoredCount() const { return m_events.size(); }
    std::string BodyOfOldest(std::size_t count) const;
    /// The request is the one that IsSending watches.
    Engine::Ref<HttpRequest> NewRequest(const std::string& body);
    void RemoveOldest(std::size_t count);

private:
    std::string m_collectorUri;
    std::filesystem::path m_storeFile;
    std::vector<Engine::Dictionary> m_events;
    Engine::Ref<HttpRequest> m_sending;  ///< The last request sent.
};

/// The alternative that sends one event a request, and logs how each went.
class MicrothreadEmitter final : public Emitter {
public:
    using Emitter::Emitter;

private:
    Engine::Routine Emit() override;
};

}  // namespace KW
