#include "localserver/store/Documents.h"

#include <atomic>
#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/platform/Compression.h"
#include "localserver/Refusal.h"
#include "localserver/store/Database.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kEmpty = "{}";
/// No reply may carry more than a client takes in; a document that would grow past this is a fault to refuse.
constexpr size_t kMostDocumentBytes = size_t{4} << 20;

/// A document longer than this is stored packed: a player's cards take a tenth of their text so.
constexpr size_t kPackedFrom = 1024;

/// A zlib stream begins with a header of two bytes that names deflate and is a multiple of 31; a document's text begins
/// with "{", which names no method.
bool IsPacked(std::string_view stored) {
    if (stored.size() < 2) return false;
    const auto method = static_cast<unsigned char>(stored[0]);
    const auto flags = static_cast<unsigned char>(stored[1]);
    return (method & 0x0F) == 8 && (method * 256 + flags) % 31 == 0;
}

std::string Unpacked(std::string stored) {
    if (!IsPacked(stored)) return stored;
    std::optional<std::string> json = Engine::Inflate(Engine::eCompression::Zlib, stored);
    if (!json) throw std::runtime_error("A stored document is packed, but its packing is damaged");
    return std::move(*json);
}

Dictionary CopyOf(const Dictionary& data) { return Value(data).DeepCopy().AsDictionary(); }

uint64_t NextVersion() {
    static std::atomic<uint64_t> last = 0;
    return ++last;
}

Dictionary Parsed(const std::string& name, const std::string& stored) {
    const std::optional<Value> parsed = Engine::Json::Parse(stored);
    if (!parsed) throw std::runtime_error("The stored document \"" + name + "\" is not JSON");
    return parsed->AsDictionary();
}

}  // namespace

Documents::Documents(Database& database, std::string owner, Kept* kept)
    : m_database(database), m_owner(std::move(owner)), m_kept(kept ? &kept->m_byOwner[m_owner] : nullptr) {}

void Documents::Replace(const std::string& name, const Dictionary& data) {
    OpenDocument& document = Open(name);
    document = {document.stored, CopyOf(data), {}, {}};
}

void Documents::Save() {
    for (auto& [name, document] : m_open) {
        std::string json = Engine::Json::Write(document.writeState ? document.writeState() : document.data);
        if (json == document.stored) continue;
        if (json.size() > kMostDocumentBytes) Reject("The document \"" + name + "\" would grow too large");
        // Forgotten before it is written, and kept again only once the write stands, so that a transaction that fails
        // leaves nothing stale behind.
        if (m_kept) m_kept->erase(name);
        if (json == kEmpty) {
            m_database.Run("DELETE FROM documents WHERE owner = ? AND name = ?", {m_owner, name});
        } else {
            const std::string stored = json.size() < kPackedFrom ? json
                                                                 : Engine::Deflate(Engine::eCompression::Zlib, json,
                                                                                   Engine::eDeflateEffort::Quickest);
            m_database.Run("REPLACE INTO documents VALUES (?, ?, ?)", {m_owner, name, stored});
        }
        if (m_kept)
            m_database.WhenCommitted([kept = m_kept, name, json = std::move(json)]() mutable {
                kept->insert_or_assign(name, Kept::Document{std::move(json), {}, NextVersion(), false});
            });
    }
}

uint64_t Documents::Version(const std::string& name) {
    if (!m_kept || m_open.contains(name)) return 0;
    return Load(name).version;
}

const Dictionary& Documents::Peek(const std::string& name) {
    if (const auto found = m_open.find(name); found != m_open.end()) return found->second.data;
    return m_kept ? Load(name).data : Open(name).data;
}

Documents::OpenDocument& Documents::Open(const std::string& name) {
    if (const auto found = m_open.find(name); found != m_open.end()) return found->second;
    if (m_kept) {
        const Kept::Document& kept = Load(name);
        return m_open[name] = {kept.stored, CopyOf(kept.data), {}, {}};
    }
    Kept::Document read = Read(name);
    return m_open[name] = {std::move(read.stored), read.data, {}, {}};
}

const Documents::Kept::Document& Documents::Load(const std::string& name) {
    if (const auto found = m_kept->find(name); found != m_kept->end()) {
        Kept::Document& kept = found->second;
        if (!kept.parsed) {
            kept.data = Parsed(name, kept.stored);
            kept.parsed = true;
        }
        return kept;
    }
    // Documents are written only when a request saves them, after it has read all that it reads: what is read here
    // is what the store holds outside this transaction too.
    return m_kept->insert_or_assign(name, Read(name)).first->second;
}

Documents::Kept::Document Documents::Read(const std::string& name) const {
    std::string stored = Unpacked(
        m_database.Find("SELECT json FROM documents WHERE owner = ? AND name = ?", {m_owner, name}).value_or(kEmpty));
    Dictionary data = Parsed(name, stored);
    return {std::move(stored), std::move(data), NextVersion()};
}

}  // namespace Brim::LocalServer
