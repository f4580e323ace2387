#include "localserver/Request.h"

#include <charconv>
#include <random>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kWaitingPushes = "waiting_pushes";
/// The shared document of the server's draws: "seed", as 16 hexadecimal digits, and "count", the streams drawn so far.
constexpr const char* kDraws = "random";
constexpr int kMostWaitingPushes = 100;

Dictionary MakeEntry(const std::string& id, const Dictionary& data) {
    return {{"ID", id}, {"data", Engine::Json::Write(data)}};
}

std::optional<uint64_t> ReadSeed(const Engine::Value& kept) {
    if (!kept.IsText()) return std::nullopt;
    const std::string& text = kept.AsText();
    uint64_t seed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seed, 16);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return seed;
}

/// The seed kept in `streams`, which takes a new one where it has none or the one it has cannot be read.
uint64_t SeedOfDraws(const Dictionary& streams, const Settings& settings) {
    const Engine::Value kept = streams.Get("seed");
    if (const std::optional<uint64_t> seed = ReadSeed(kept)) return *seed;
    std::optional<uint64_t> made = settings.randomSeed;
    if (!made) {
        std::random_device entropy;
        made = uint64_t{entropy()} << 32 | entropy();
    }
    // The new seed is kept in place of the old one, so that this is said once.
    if (!kept.IsNull())
        Engine::Log::Warning("The seed of the server's draws cannot be read (" + kept.ToString() +
                             "); its draws follow a new one");
    streams.Set("seed", fmt::format("{:016x}", *made));
    return *made;
}

}  // namespace

Request::Request(Backend& backend, std::string id, Dictionary fields, SocketHub::Session* socket)
    : m_backend(backend),
      m_transaction(backend.database),
      m_id(std::move(id)),
      m_fields(std::move(fields)),
      m_socket(socket),
      m_now(backend.clock.Now()) {}

Documents& Request::Player() {
    if (m_playerId.empty()) Reject("Nobody is signed in", UNAUTHORISED);
    return DocumentsOf(m_playerId);
}

Documents* Request::FindPlayer(const std::string& id) {
    return m_backend.credentials.HasPlayer(id) ? &DocumentsOf(id) : nullptr;
}

Documents& Request::DocumentsOf(const std::string& owner) {
    return m_documents.try_emplace(owner, m_backend.database, owner, &m_backend.documents).first->second;
}

Dictionary Request::Params(const std::string& id) const { return m_backend.gameData.Entry(id); }

Engine::Random& Request::Random() {
    if (!m_random) {
        const Dictionary streams = Shared().Document(kDraws);
        const int64_t count = streams.Get("count").ToLong() + 1;
        streams.Set("count", count);
        // Neighbouring counts give unrelated streams.
        Engine::Random seeds(SeedOfDraws(streams, m_backend.settings) + static_cast<uint64_t>(count));
        const uint64_t high = seeds.NextBits();
        m_random.emplace(high << 32 | seeds.NextBits());
    }
    return *m_random;
}

void Request::SeedDraws(Backend& backend) {
    try {
        Request start(backend, "start", {});
        const Dictionary streams = start.Shared().Document(kDraws);
        const std::optional<uint64_t> fixed = backend.settings.randomSeed;
        if (fixed && streams.Get("seed") != fmt::format("{:016x}", *fixed)) streams.Remove("seed");
        // Data kept from before the seed was, data whose seed cannot be read and data whose seed the settings
        // replace take a new one.
        if (ReadSeed(streams.Get("seed"))) return;
        SeedOfDraws(streams, backend.settings);
        start.Commit();
    } catch (const std::exception& error) {
        // The store carries on in memory from the next request, whose first draw makes the seed there.
        Engine::Log::Warning(std::string("Cannot store the seed of the server's draws: ") + error.what());
    }
}

void Request::Reply(const Dictionary& fields) {
    for (const auto& [key, value] : fields) m_reply.Set(key, value);
}

void Request::Command(const std::string& id, const Dictionary& data) { m_commands.Add(MakeEntry(id, data)); }

void Request::CommandAfterReply(const std::string& id, const Dictionary& data) {
    m_laterCommands.Add(MakeEntry(id, data));
}

void Request::Push(const std::string& playerId, const std::string& id, const Dictionary& data) {
    SocketHub& sockets = m_backend.sockets;
    if (sockets.IsOnline(playerId)) {
        const Dictionary action{{"action_id", id}, {"data", Engine::Json::Write(data)}};
        AfterCommit([&sockets, playerId, action] { sockets.EmitToPlayer(playerId, "action", action); });
    } else if (Documents* player = FindPlayer(playerId)) {
        const List waiting = ListIn(player->Document(kWaitingPushes), "entries");
        if (waiting.Count() == kMostWaitingPushes) waiting.Items().erase(waiting.Items().begin());
        waiting.Add(MakeEntry(id, data));
    }
}

void Request::CollectPushes() {
    if (Player().Peek(kWaitingPushes).IsEmpty()) return;
    for (const Value& entry : ListIn(Player().Document(kWaitingPushes), "entries")) m_commands.Add(entry);
    DropPushes();
}

void Request::DropPushes() { Player().Document(kWaitingPushes).Clear(); }

void Request::Run(const std::function<void(Request&)>& handler) {
    for (const auto& hook : FeatureRegistry::Instance().everyRequestHooks) hook.run(*this);
    handler(*this);
}

std::string Request::Answer() const {
    const List entries(m_commands.Items());
    entries.Add(MakeEntry(m_id, m_reply));
    for (const Value& entry : m_laterCommands) entries.Add(entry);
    return Engine::Json::Write(entries);
}

void Request::Commit() {
    for (auto& [owner, documents] : m_documents) documents.Save();
    m_transaction.Commit();
    for (const auto& effect : m_effects) effect();
}

}  // namespace Brim::LocalServer
