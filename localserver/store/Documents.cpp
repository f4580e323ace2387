#include "localserver/store/Documents.h"

#include <stdexcept>

#include "engine/core/Json.h"
#include "localserver/Refusal.h"
#include "localserver/store/Database.h"

namespace Brim::LocalServer {
namespace {

constexpr const char* kEmpty = "{}";
/// No reply may carry more than a client takes in; a document that would grow past this is a fault to refuse.
constexpr size_t kMostDocumentBytes = size_t{4} << 20;

}  // namespace

void Documents::Replace(const std::string& name, const Dictionary& data) {
    OpenDocument& document = Open(name);
    document = {document.stored, Value(data).DeepCopy().AsDictionary(), {}, {}};
}

void Documents::Save() {
    for (auto& [name, document] : m_open) {
        const std::string json = Engine::Json::Write(document.writeState ? document.writeState() : document.data);
        if (json == document.stored) continue;
        if (json.size() > kMostDocumentBytes) Reject("The document \"" + name + "\" would grow too large");
        if (json == kEmpty) {
            m_database.Run("DELETE FROM documents WHERE owner = ? AND name = ?", {m_owner, name});
        } else {
            m_database.Run("REPLACE INTO documents VALUES (?, ?, ?)", {m_owner, name, json});
        }
    }
}

Documents::OpenDocument& Documents::Open(const std::string& name) {
    if (const auto found = m_open.find(name); found != m_open.end()) return found->second;

    const std::string stored =
        m_database.Find("SELECT json FROM documents WHERE owner = ? AND name = ?", {m_owner, name}).value_or(kEmpty);
    const std::optional<Value> parsed = Engine::Json::Parse(stored);
    if (!parsed) throw std::runtime_error("The stored document \"" + name + "\" is not JSON");
    const Dictionary data = parsed->AsDictionary();
    return m_open[name] = {stored, data, {}, {}};
}

}  // namespace Brim::LocalServer
