// The debug menu's page that writes, tests, reads and lists files of the storage bucket, to try its settings and its
// signing against the service.

#include <imgui.h>

#include <array>
#include <cstdlib>

#include "engine/core/Format.h"
#include "engine/core/Text.h"
#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/SceneObject.h"
#include "framework/core/http/AmazonS3.h"
#include "framework/server/ServerSettings.h"
#include "game/devtools/menu/DebugMenu.h"
#include "game/devtools/menu/DebugMenuPage.h"

namespace KW::Shared {

namespace {

// Limits the text alone; the size reported beside it is that of the whole file.
constexpr size_t kLongestShownFile = 200;  ///< Characters of a downloaded file that the page shows.

// An unset variable becomes an empty string, because building a std::string from a null pointer is
// undefined. Callers thus see unset and empty as the same thing.
std::string Environment(const char* variable) {
    const char* value = std::getenv(variable);
    return value ? value : "";
}

/// The folder that holds the file, or the name itself when it is in none.
std::string FolderOf(const std::string& filename) {
    // "debug/notes.txt" gives "debug" and "a/b/c.txt" gives "a/b". "notes.txt" has no slash and
    // comes back whole, as does "/notes.txt", whose folder would otherwise be an empty name.
    const size_t slash = filename.rfind('/');
    return slash == std::string::npos || slash == 0 ? filename : filename.substr(0, slash);
}

}  // namespace

// Each button starts a request on the bucket and returns. The answer arrives in one of the On...
// methods, which turns it into m_result, and the next pass of OnDebugGUI draws that text. There is
// one result for all the operations, so a later answer replaces an earlier one.
class DebugMenuStorage final : public DebugMenuPage {
public:
    DebugMenuStorage() : DebugMenuPage("Storage") {}
    // Registers the file name as a field of the type under its own name; the result is left out,
    // being state of the running page.
    static void Describe(Engine::Type<DebugMenuStorage>& type);

private:
    void Start() override;
    void OnDebugGUI() override;
    void DrawFileName();
    void DrawOperations(AmazonS3& bucket);

    void OnUploaded(bool success, const std::string& data);
    void OnDownloaded(bool success, const std::string& data);
    void OnTested(const std::string& filename, int size);
    void OnListed(const std::string& folder, const std::optional<std::vector<std::string>>& files, bool isTruncated);

    std::string m_fileName = "debug/notes.txt";
    std::string m_result;  ///< What the last answer said.
};

ENGINE_REGISTER(DebugMenuStorage);

void DebugMenuStorage::Describe(Engine::Type<DebugMenuStorage>& type) {
    type.Field("m_fileName", &DebugMenuStorage::m_fileName);
}

/// The bucket beside the page is played by the game server's host, and takes its key from the environment unless the
/// scene gives one.
void DebugMenuStorage::Start() {
    if (const Engine::Handle<AmazonS3> bucket = GetComponent<AmazonS3>()) {
        // Each value is filled in only where it is empty, so what the scene gives wins. The
        // address is joined without a separator after the server's part, so that part has to end
        // in a slash; a bucket named "files" then ends it with "storage/files/".
        if (bucket->m_urlBase.empty() && Server::ServerSettings::Instance())
            bucket->m_urlBase = Server::ServerSettings::GetServerURL() + "storage/" + bucket->m_bucket + "/";
        if (bucket->m_accessKeyID.empty()) bucket->m_accessKeyID = Environment("BRIM_BUCKET_KEY_ID");
        if (bucket->m_secretKey.empty()) bucket->m_secretKey = Environment("BRIM_BUCKET_SECRET");
    }
    // Runs with or without a bucket, and after the bucket has been filled in.
    DebugMenuPage::Start();
}

void DebugMenuStorage::OnDebugGUI() {
    // Looked up anew in each pass, so a bucket that is absent gives a message here and no
    // operation is offered.
    const Engine::Handle<AmazonS3> bucket = GetComponent<AmazonS3>();
    if (!bucket) return DebugMenu::Label("There is no bucket beside this page");

    DebugMenu::Label("Bucket: " + bucket->m_urlBase);
    // This is a notice and no barrier: the buttons below stay, and a request can still be sent
    // without a key.
    if (bucket->m_accessKeyID.empty() || bucket->m_secretKey.empty())
        DebugMenu::Label("No access key: set BRIM_BUCKET_KEY_ID and BRIM_BUCKET_SECRET");
    DrawFileName();
    DrawOperations(*bucket);
    if (!m_result.empty()) DebugMenu::Label(m_result);
}

void DebugMenuStorage::DrawFileName() {
    // ImGui edits a fixed buffer of characters. The copy takes at most 127 of them and adds no
    // terminator, so the zeros that the array starts with end the text. A longer name is shown
    // cut, but m_fileName keeps its full length until someone types in the field.
    std::array<char, 128> typed{};
    m_fileName.copy(typed.data(), typed.size() - 1);
    ImGui::SetNextItemWidth(300);
    if (ImGui::InputText("File##storage", typed.data(), typed.size())) m_fileName = typed.data();
    // The field is drawn through ImGui directly and not through a DebugMenu call, so the menu is
    // told of it here.
    DebugMenu::RecordItem("File", true);
}

void DebugMenuStorage::DrawOperations(AmazonS3& bucket) {
    // Without a name there is nothing to act on, so the buttons are hidden until one is typed.
    if (m_fileName.empty()) return;
    if (DebugMenu::Button("Upload File")) {
        // The time in the text lets a later download show which upload it is reading.
        const std::string note = Engine::Format("Written from the debug menu at {0}", Engine::Time::UtcNow());
        bucket.PutFile(m_fileName, note, {this, &DebugMenuStorage::OnUploaded});
    }
    // The caption passed here is that of the button drawn next; change the two together.
    DebugMenu::SameLineIfRoom("Test File");
    if (DebugMenu::Button("Test File")) bucket.HeadFile(m_fileName, {this, &DebugMenuStorage::OnTested});
    DebugMenu::SameLineIfRoom("Download File");
    if (DebugMenu::Button("Download File")) bucket.GetFile(m_fileName, {this, &DebugMenuStorage::OnDownloaded});
    DebugMenu::SameLineIfRoom("List Folder");
    if (DebugMenu::Button("List Folder")) bucket.ListFiles(FolderOf(m_fileName), {this, &DebugMenuStorage::OnListed});
}

void DebugMenuStorage::OnUploaded(bool success, const std::string& data) {
    m_result = success ? "Uploaded " + m_fileName : "The upload of " + m_fileName + " failed";
}

void DebugMenuStorage::OnDownloaded(bool success, const std::string& data) {
    // A file of 1000 bytes reads "1000 bytes:" followed by its first 200 characters.
    m_result = success ? Engine::Format("{0} bytes: {1}", data.size(), Engine::FirstCharacters(data, kLongestShownFile))
                       : "The download of " + m_fileName + " failed";
}

// Two special values are read from the answer: an empty name means that the test itself failed,
// and a size of 0 that there is no such file. The name is checked first, since a failed test says
// nothing about the size.
void DebugMenuStorage::OnTested(const std::string& filename, int size) {
    if (filename.empty())
        m_result = "The test of " + m_fileName + " failed";
    else if (size == 0)
        m_result = "There is no file " + filename;
    else
        m_result = Engine::Format("{0} has {1} bytes", filename, size);
}

void DebugMenuStorage::OnListed(const std::string& folder, const std::optional<std::vector<std::string>>& files,
                                bool isTruncated) {
    // No list at all means that the request failed, while an empty list is a good answer and reads
    // "debug: 0 files".
    if (!files) {
        m_result = "The listing of " + folder + " failed";
        return;
    }
    // Two names of a longer listing give "debug: 2 files, and more", then one name to a line. The
    // count is of the names received, not of all that the folder holds.
    m_result = Engine::Format("{0}: {1} {2}{3}", folder, files->size(), files->size() == 1 ? "file" : "files",
                              isTruncated ? ", and more" : "");
    for (const std::string& file : *files) m_result += "\n" + file;
}

}  // namespace KW::Shared
