/*
 * Runs texture file loads and saves as main-thread routines that hand the disk work to workers.
 * The caller gets a job object at once and polls it while the routine fills it in. Loads share a
 * counter that holds them back at the device's limit; saves do not wait for a slot.
 */
#include "framework/presentation/textures/RawTextureLoader.h"

#include "engine/core/Global.h"
#include "engine/core/ScopeGuard.h"
#include "engine/net/Workers.h"
#include "engine/platform/Files.h"
#include "framework/core/Debug.h"
#include "framework/core/TaskManager.h"
#include "framework/core/device/DeviceSettings.h"
#include "framework/presentation/textures/RawTextureHeader.h"
#include "framework/presentation/textures/TextureCache.h"
#include "framework/presentation/textures/TextureUtils.h"

namespace KW::Frontend::RawTextureLoader {
namespace {

using eProgress = LoadJob::eProgress;

Engine::Global<int> g_jobsInProgress;

void CreateTexture(LoadJob& job, const std::filesystem::path& path, std::string_view file) {
    // Catches a file that has the version byte but fewer than 9 bytes, such as one of 5. Other
    // content goes on to LoadRawTexture.
    if (file.starts_with(RawTextureHeader::VERSION) && file.size() < RawTextureHeader::DataOffset) {
        job.LoadProgress = eProgress::ReadFailed;
        Debug::LogError("Texture file is cut short: " + path.string());
        return;
    }
    job.Texture = TextureUtils::LoadRawTexture(file);
    // IsSuccess stays false and the progress stays at Read, so IsSuccess is what tells the
    // outcome.
    if (!job.Texture) return;
    job.Texture->MakeUnreadable();
    job.IsSuccess = true;
    job.LoadProgress = eProgress::Done;
}

Engine::Routine RunLoad(Engine::Ref<LoadJob> job, std::filesystem::path path) {
    while (*g_jobsInProgress >= DeviceSettings::MaxTexLoadJobs()) co_await Engine::NextFrame();
    // Nothing suspends between the check and this increment, so two waiting loads cannot take the
    // same slot.
    ++*g_jobsInProgress;
    // Runs however the routine ends, so a slot is not lost to an exception. IsBusy falls only
    // after the results are in place.
    const Engine::ScopeGuard end([&job] {
        --*g_jobsInProgress;
        job->IsBusy = false;
    });

    job->LoadProgress = eProgress::Reading;
    // The worker gets its own copy of the path. The texture is created after the wait, back in the
    // routine.
    auto reading = Engine::Workers::Run([path] { return Engine::ReadFile(path); });
    co_await Engine::Workers::Finish(reading);
    job->LoadProgress = eProgress::Read;
    if (const std::optional<std::string> file = reading.get()) CreateTexture(*job, path, *file);
}

Engine::Routine RunSave(Engine::Ref<SaveJob> job, std::filesystem::path path, std::string data) {
    auto saving = Engine::Workers::Run([path, data = std::move(data)] { return TextureCache::Save(path, data); });
    co_await Engine::Workers::Finish(saving);
    // No wait separates this from the next line, so a main-thread poller sees both values
    // together.
    job->IsFinished = true;
    job->WasSuccessful = saving.get();
    if (!job->WasSuccessful) Debug::LogError("Failed to save texture " + path.string());
}

}  // namespace

Engine::Ref<LoadJob> LoadTexture(const std::filesystem::path& filePath) {
    const auto job = Engine::Make<LoadJob>();
    TaskManager::RunOnMainThread(RunLoad(job, filePath));
    return job;
}

Engine::Ref<SaveJob> SaveTexture(const std::filesystem::path& filePath, std::string data) {
    const auto job = Engine::Make<SaveJob>();
    TaskManager::RunOnMainThread(RunSave(job, filePath, std::move(data)));
    return job;
}

}  // namespace KW::Frontend::RawTextureLoader
