#pragma once

#include <filesystem>
#include <string>

#include "engine/render/Texture.h"

/// Reads and writes texture files on worker threads. The jobs themselves belong to the main thread, which polls them.
namespace KW::Frontend::RawTextureLoader {

struct LoadJob : Engine::Object {
    /// The numbers appear in logs.
    enum class eProgress { WaitingForSlot = 0, Reading = 2, ReadFailed = 4, Read = 6, Done = 9 };

    bool IsBusy = true;
    bool IsSuccess = false;
    Engine::Ref<Engine::Texture> Texture;  ///< Not readable.
    eProgress LoadProgress = eProgress::WaitingForSlot;
};

struct SaveJob : Engine::Object {
    bool IsFinished = false;
    bool WasSuccessful = false;
};

/// Loads a raw texture file. Jobs beyond the device's limit wait for earlier ones to end.
Engine::Ref<LoadJob> LoadTexture(const std::filesystem::path& filePath);
Engine::Ref<SaveJob> SaveTexture(const std::filesystem::path& filePath, std::string data);

}  // namespace KW::Frontend::RawTextureLoader
