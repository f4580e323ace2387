/*
 * Keeps named secrets as texts in one shared file object. `Set` and `Delete` save before they
 * return, so their result is that of the write.
 */
#include "engine/platform/ProtectedStore.h"

#include "engine/core/Global.h"
#include "engine/platform/KeyValueFile.h"

namespace Engine::ProtectedStore {
namespace {

struct CredentialFile : KeyValueFile {
    CredentialFile() : KeyValueFile(DataFolder() / "credentials.json", eFileAccess::OwnerOnly, eValues::TextsOnly) {}
};

Global<CredentialFile> g_file;

}  // namespace

std::optional<std::string> Get(std::string_view name) {
    const auto* secret = g_file->Find<std::string>(name);
    // Copies the secret out. One stored as empty text comes back as "", and only a name that was
    // not found gives nullopt.
    return secret ? std::optional(*secret) : std::nullopt;
}

bool Set(std::string_view name, std::string_view secret) {
    g_file->Set(name, std::string(secret));
    return g_file->Save();
}

bool Delete(std::string_view name) {
    g_file->Remove(name);
    return g_file->Save();
}

std::optional<std::filesystem::path> DamagedFileKeptAs() {
    return g_file->WasDamaged() ? std::optional(g_file->KeptAs()) : std::nullopt;
}

}  // namespace Engine::ProtectedStore
