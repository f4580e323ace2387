// The content server: files below Content/ in any asset folder, or in the server's data folder.

#include "engine/assets/AssetFolders.h"
#include "engine/platform/Files.h"
#include "localserver/Backend.h"
#include "localserver/Feature.h"

namespace Brim::LocalServer {
namespace {

constexpr std::string_view kContentPath = "content/";

HttpResponse SendFile(Backend& backend, const HttpRequest& http) {
    std::vector roots{backend.settings.dataDir, Engine::SourceAssetFolder(), Engine::GeneratedAssetFolder()};
    if (backend.settings.testControls) roots.push_back(Engine::TestAssetFolder());

    for (const std::filesystem::path& root : roots) {
        const auto file = Engine::ResolveInside(root / "Content", http.path.substr(kContentPath.size()));
        if (!file) Reject("The path leaves the content folder", FORBIDDEN);
        if (const auto bytes = Engine::ReadFile(*file)) return {OK, *bytes, "application/octet-stream"};
    }
    Reject("There is no such file", NOT_FOUND);
}

void PointTexturesHere(Dictionary entry, const std::string& url) {
    entry.Set("configs",
              List{Dictionary{{"end", "LOCAL"}, {"endpoint", url + std::string(kContentPath) + "Textures/"}}});
}

const Feature kContent =
    Feature("content").AdjustGameData("textures", PointTexturesHere).Serve("GET", std::string(kContentPath), SendFile);

}  // namespace
}  // namespace Brim::LocalServer
