// The content server: files below Content/ in any asset folder, or in the server's data folder.

#include "engine/assets/AssetFolders.h"
#include "engine/platform/Files.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"
#include "localserver/Refusal.h"

namespace Brim::LocalServer {
namespace {

constexpr std::string_view kContentPath = "content/";

/// The content folders of the assets, after the data folder's, in the order in which they are searched. They lie
/// beside the program, and so stay where they are while it runs.
const std::vector<std::filesystem::path>& AssetContent(bool withTestAssets) {
    static const std::vector<std::filesystem::path> kAll{Engine::SourceAssetFolder() / "Content",
                                                         Engine::GeneratedAssetFolder() / "Content",
                                                         Engine::TestAssetFolder() / "Content"};
    static const std::vector<std::filesystem::path> kShipped(kAll.begin(), kAll.end() - 1);
    return withTestAssets ? kAll : kShipped;
}

/// The client asks for each picture in each of its formats until one is here, so most requests find nothing: they are
/// answered without throwing.
HttpResponse SendFile(Backend& backend, const HttpRequest& http) {
    const std::string_view wanted = std::string_view(http.path).substr(kContentPath.size());
    std::vector<std::filesystem::path> folders{backend.settings.dataDir / "Content"};
    const auto& assets = AssetContent(backend.settings.testControls);
    folders.insert(folders.end(), assets.begin(), assets.end());
    for (const std::filesystem::path& folder : folders) {
        const auto file = Engine::ResolveInside(folder, wanted);
        if (!file) return Refusal(http.path, "The path leaves the content folder", FORBIDDEN);
        if (const auto bytes = Engine::ReadFile(*file)) return HttpResponse{OK, *bytes, "application/octet-stream"};
    }
    return Refusal(http.path, "There is no such file", NOT_FOUND);
}

void PointTexturesHere(Dictionary entry, const std::string& url) {
    entry.Set("configs",
              List{Dictionary{{"end", "LOCAL"}, {"endpoint", url + std::string(kContentPath) + "Textures/"}}});
}

const Feature kContent =
    Feature("content").AdjustGameData("textures", PointTexturesHere).Serve("GET", std::string(kContentPath), SendFile);

}  // namespace
}  // namespace Brim::LocalServer
