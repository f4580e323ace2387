#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "localserver/Refusal.h"
#include "localserver/SocketHub.h"
#include "localserver/Values.h"
#include "localserver/store/Database.h"
#include "localserver/store/Documents.h"

namespace Brim::LocalServer {

struct Backend;

/// One request as its handler sees it: what was asked, the state to work on, and the reply in the making. It is one
/// transaction: if the handler throws or refuses (Refusal.h), nothing is stored and nobody is told anything.
class Request {
public:
    Request(Backend& backend, std::string id, Dictionary fields, SocketHub::Session* socket = nullptr);

    // What was asked. A field that is missing, or is not of its kind, rejects the request.

    const std::string& Id() const { return m_id; }
    const Dictionary& Fields() const { return m_fields; }
    template <class T>
    T Field(std::string_view key) const;
    template <class T>
    T Field(std::string_view key, T absent) const {
        return m_fields.Has(key) ? Field<T>(key) : absent;
    }
    std::string Text(std::string_view key) const { return Field<std::string>(key); }
    int Int(std::string_view key) const { return Field<int>(key); }

    // The state to work on.

    /// The documents of the player who asks.
    Documents& Player();
    /// Whether a player asks: not so before a log-in's handler has signed one in.
    bool HasPlayer() const { return !m_playerId.empty(); }
    /// Another player's; null when there is no such player.
    Documents* FindPlayer(const std::string& id);
    /// Documents that belong to no one player, such as clans and the marketplace.
    Documents& Shared() { return DocumentsOf(""); }
    /// The game-data entry with this id, as the client has it. Shared by all requests: copy a part before changing it.
    Dictionary Params(const std::string& id) const;
    /// Seconds since 1970. It stands still during the request.
    double Now() const { return m_now; }
    /// Differs from request to request. The streams follow from the server's own seed and from how many requests drew
    /// before, never from the clock: the same requests in the same order draw the same at any time.
    Engine::Random& Random();
    /// Gives the server's draws their seed, once for all: from the settings where they fix one, and otherwise from
    /// the machine's entropy at the data's first start, kept with the data from then on.
    static void SeedDraws(Backend& backend);

    // The reply. The client applies the commands in order, then the request's own entry, then the later commands.

    /// The request's own entry, which is always sent.
    const Dictionary& Reply() const { return m_reply; }
    /// Sets these fields of it.
    void Reply(const Dictionary& fields);
    /// Adds a client command, with the data as it stands now.
    void Command(const std::string& id, const Dictionary& data = {});
    void Command(const std::string& id, Serialisable auto& data) { Command(id, ToDictionary(data)); }
    void CommandAfterReply(const std::string& id, const Dictionary& data = {});
    /// Sends a client command to any player: over the socket if one is open, and otherwise with that player's next
    /// reply. A log-in drops those still waiting, since it brings the whole state anew.
    void Push(const std::string& playerId, const std::string& id, const Dictionary& data = {});

    // For the server's own workings.

    Backend& Server() const { return m_backend; }
    /// The socket that a socket event came by; null for any other request.
    SocketHub::Session* Socket() const { return m_socket; }
    void SetPlayer(const std::string& id) { m_playerId = id; }
    /// Puts the pushes that have waited for the player into this reply.
    void CollectPushes();
    void DropPushes();
    /// For effects outside the database, which cannot be undone.
    void AfterCommit(std::function<void()> effect) { m_effects.push_back(std::move(effect)); }
    /// Calls a handler, after the hooks that precede every handler.
    void Run(const std::function<void(Request&)>& handler);
    /// The reply as the client reads it: a JSON list of entries.
    std::string Answer() const;
    void Commit();

private:
    Documents& DocumentsOf(const std::string& owner);

    Backend& m_backend;
    Database::Transaction m_transaction;
    std::string m_id;
    Dictionary m_fields;
    SocketHub::Session* m_socket;
    double m_now;
    std::string m_playerId;
    std::map<std::string, Documents> m_documents;
    std::optional<Engine::Random> m_random;
    Dictionary m_reply;
    List m_commands;
    List m_laterCommands;
    std::vector<std::function<void()>> m_effects;
};

template <class T>
T Request::Field(std::string_view key) const {
    const Value& value = m_fields.Get(key);
    if (value.IsNull()) Reject("The field \"" + std::string(key) + "\" is missing");
    try {
        if constexpr (std::is_same_v<T, std::string>) {
            return value.AsText();
        } else {
            return value.To<T>();
        }
    } catch (const Engine::ConversionError& error) {
        Reject("The field \"" + std::string(key) + "\" is malformed: " + error.what());
    }
}

}  // namespace Brim::LocalServer
