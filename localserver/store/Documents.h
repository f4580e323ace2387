#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "localserver/Values.h"

namespace Brim::LocalServer {

class Database;

/// The named JSON documents of one owner, for the length of a request. Change them in place: whatever differs when the
/// handler returns is stored.
class Documents {
public:
    /// Every owner's documents as the store last gave them or was last given them, for all requests to share: a
    /// document is copied rather than read and parsed again. Only Documents writes the documents.
    class Kept {
    private:
        friend class Documents;
        struct Document {
            std::string stored;  ///< The text, unpacked.
            Dictionary data;     ///< Never handed out: each request changes a copy of its own.
            uint64_t version = 0;
            /// A document that a request wrote keeps its text, and is parsed only when it is next needed.
            bool parsed = true;
        };
        std::unordered_map<std::string, std::unordered_map<std::string, Document>> m_byOwner;
    };

    /// Reads and writes through `kept` unless it is null.
    Documents(Database& database, std::string owner, Kept* kept = nullptr);
    Documents(const Documents&) = delete;

    /// A player's id; empty for the documents that all players share.
    const std::string& Id() const { return m_owner; }

    /// Tells apart the texts that the store has held for a document: the same number, the same text, and no two
    /// documents or texts share one. 0 once this request has opened the document, since it may have changed it, and
    /// when nothing is kept.
    uint64_t Version(const std::string& name);

    /// Empty until something is put in it. Clearing it deletes it.
    Dictionary Document(const std::string& name) { return Open(name).data; }
    /// The document as it stands, to look at without opening it: what a request only reads, to tell whether it has
    /// anything to change, is neither copied nor written again at the end. Never change what this returns: open the
    /// document for that. Not for a document reached by State().
    const Dictionary& Peek(const std::string& name);
    void Replace(const std::string& name, const Dictionary& data);

    /// A document as an object of a serialisable class: read on first use, and written back at the end. Within one
    /// request, reach a document either this way or as a dictionary.
    template <Serialisable T>
    T& State(const std::string& name);

    void Save();

private:
    struct OpenDocument {
        std::string stored;
        Dictionary data;
        std::any state;
        std::function<Dictionary()> writeState;
    };

    template <class T>
    static auto MakeState();

    OpenDocument& Open(const std::string& name);
    /// From the kept documents, where it is read into first if need be.
    const Kept::Document& Load(const std::string& name);
    /// From the store.
    Kept::Document Read(const std::string& name) const;

    Database& m_database;
    std::string m_owner;
    /// The owner's part of the kept documents; null when nothing is kept.
    std::unordered_map<std::string, Kept::Document>* m_kept;
    std::map<std::string, OpenDocument> m_open;
};

template <class T>
auto Documents::MakeState() {
    if constexpr (std::is_base_of_v<Engine::Object, T>) {
        return Engine::Make<T>();
    } else {
        return std::make_shared<T>();
    }
}

template <Serialisable T>
T& Documents::State(const std::string& name) {
    OpenDocument& document = Open(name);
    if (!document.state.has_value()) {
        const auto state = MakeState<T>();
        ReadInto(*state, document.data);
        document.state = state;
        document.writeState = [state] { return ToDictionary(*state); };
    }
    return *std::any_cast<decltype(MakeState<T>())&>(document.state);
}

}  // namespace Brim::LocalServer
