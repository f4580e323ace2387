/*
 * Writes test assets to a temporary folder, which is added to the asset folders when the first
 * write creates the shared state. InstantiateXml goes the same way as a named asset: it writes the
 * text, loads it by path and copies it.
 */
#include "tests/support/engine/TestAssets.h"

#include <fmt/format.h>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/core/Global.h"
#include "engine/platform/Files.h"
#include "engine/scene/Instantiate.h"

namespace Tests {
namespace {

struct WrittenAssets {
    WrittenAssets() { Engine::Assets::AddFolder(folder.Path()); }

    Engine::TemporaryFolder folder;
    int unnamedCount = 0;
};

Engine::Global<WrittenAssets> g_written;

}  // namespace

void WriteAsset(std::string_view file, std::string_view contents) {
    const std::filesystem::path path = g_written->folder.Path() / file;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary, so the file is closed before this returns and can be loaded at
    // once.
    std::ofstream(path, std::ios::binary) << contents;
}

Engine::Handle<Engine::SceneObject> InstantiateXml(std::string_view xml,
                                                   const Engine::Handle<Engine::Transform>& parent) {
    // The count gives every call its own path, Unnamed1 and then Unnamed2, so equal XML is still
    // loaded afresh.
    const std::string path = fmt::format("Unnamed{}", ++g_written->unnamedCount);
    WriteAsset(path + ".xml", xml);
    const Engine::Handle<Engine::SceneObject> original = Engine::Assets::Require<Engine::SceneObject>(path);
    const auto copy = Engine::Instantiate(original, parent);
    copy->SetName(original->Name());
    return copy;
}

}  // namespace Tests
