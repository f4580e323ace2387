/*
 * Chooses which skin replaces a texture, generic value or text key at a given time. Each skin has
 * an id, a value, a time window and lowest device levels. GetTexture, GetGenericKey and
 * GetLocalizationKey pick one skin for an id through GetSkin, while GetSkins gathers the active
 * ones of all three lists. New game data also starts a routine that gets the skin textures ready
 * ahead of use.
 */
#include "framework/presentation/textures/SkinningParams.h"

#include <algorithm>

#include "engine/core/Text.h"
#include "framework/core/device/Device.h"
#include "framework/frontend/binding/UIDataDictionary.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/ServerTime.h"

namespace KW::Frontend {
namespace {

void SerialiseLimit(DictSerialiser& serialiser, std::string_view id, eDevicePerformance& limit) {
    std::string text;
    serialiser.Serialise(id, text);
    // Text that names no level is read as the enum's value 0.
    if (serialiser.IsReading())
        limit = static_cast<eDevicePerformance>(Engine::EnumInfoOf<eDevicePerformance>().Parse(text).value_or(0));
}

eDevicePerformance MemoryClass(const DeviceBase& device) {
    if (device.IsHighMemoryDevice()) return eDevicePerformance::HIGH;
    return device.IsLowMemoryDevice() ? eDevicePerformance::LOW : eDevicePerformance::MED;
}

std::optional<std::string> Trimmed(const std::optional<std::string>& value) {
    return value ? Engine::Trim(*value) : value;
}

/// None for a program texture that names no program.
std::optional<std::string> TextureNameOf(const SkinningParams::Skin& skin) {
    const std::string value = Engine::Trim(skin.m_value);
    // The first program texture found in the id decides. With "logo" in the list, the id
    // "abc_logo" matches at position 4; the character before the match is dropped, giving
    // "Programs/abc/" and the value.
    for (const std::string& programTexture : *SkinningParams::g_programTextures) {
        const std::size_t position = skin.m_id.find(programTexture);
        if (position == 0) return std::nullopt;
        if (position != 1 && position != std::string::npos)
            return "Programs/" + skin.m_id.substr(0, position - 1) + "/" + value;
    }
    return "Skins/" + value;
}

}  // namespace

KW_REGISTER_PARAMS(SkinningParams);

// Has to be filled before the precaching routine gets to the skins. While it is empty,
// TextureNameOf places each texture under "Skins/".
Engine::Global<std::vector<std::string>> SkinningParams::g_programTextures;

void SkinningParams::Skin::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("id", m_id);
    serialiser.Serialise("value", m_value);
    serialiser.Serialise("start_ts", m_startTs);
    serialiser.Serialise("finish_ts", m_finishTs);
    SerialiseLimit(serialiser, "min_performance", m_minPerformance);
    SerialiseLimit(serialiser, "min_memory", m_minMemory);
}

bool SkinningParams::Skin::SuitsDevice() const {
    DeviceBase& device = Device::Instance();
    // Both limits must be met. The comparisons rely on the enum's values rising from LOW to HIGH.
    return device.GetDevicePerformance() >= m_minPerformance && MemoryClass(device) >= m_minMemory;
}

double SkinningParams::CurrentTime() {
    // Until SyncedTime is synced, ServerTime's clock stands in, so a time is available from the
    // start.
    return SyncedTime::IsSynced() ? SyncedTime::GetCurrentTimeInSeconds()
                                  : Server::ServerTime::GetCurrentTimeInSecondsUnsafe();
}

std::optional<std::string> SkinningParams::GetSkin(std::string_view id, double timestamp,
                                                   const std::vector<Skin>& skins) {
    const Skin* best = nullptr;
    for (const Skin& skin : skins) {
        // Both ends of the window count as active.
        const bool isActive = skin.m_startTs <= timestamp && timestamp <= skin.m_finishTs;
        // Among matching skins the latest start wins: at time 250, a skin that began at 200 beats
        // one from 100. On equal starts the earlier one in the list stays.
        if (isActive && skin.m_id == id && skin.SuitsDevice() && (!best || skin.m_startTs > best->m_startTs))
            best = &skin;
    }
    return best ? std::optional(best->m_value) : std::nullopt;
}

void SkinningParams::Serialise(DictSerialiser& serialiser) {
    serialiser.Serialise("generic", m_genericSkins);
    serialiser.Serialise("image", m_textureSkins);
    serialiser.Serialise("text", m_textSkins);
}

void SkinningParams::ReadGameData(const Engine::Dictionary& data) {
    GameParams::ReadGameData(data);
    // Ends a precaching routine that may still be waiting from earlier data, so that only one runs
    // for the new skins.
    StopAllRoutines();
    StartRoutine(PrecacheSkinTextures());
}

std::optional<std::string> SkinningParams::GetTexture(std::string_view key, double timestamp) const {
    return Trimmed(GetSkin(key, timestamp, m_textureSkins));
}

std::optional<std::string> SkinningParams::GetGenericKey(std::string_view key, double timestamp) const {
    return Trimmed(GetSkin(key, timestamp, m_genericSkins));
}

std::string SkinningParams::GetLocalizationKey(std::string_view key, double timestamp) const {
    // Without an active skin the key comes back unchanged, so callers can look up the result
    // either way.
    return Trimmed(GetSkin(key, timestamp, m_textSkins)).value_or(std::string(key));
}

Engine::Dictionary SkinningParams::GetSkins(double timestamp) const {
    std::vector<const Skin*> active;
    for (const std::vector<Skin>* skins : {&m_textureSkins, &m_genericSkins, &m_textSkins}) {
        for (const Skin& skin : *skins) {
            // Here the window excludes its finish, and device limits play no part.
            if (skin.m_startTs <= timestamp && timestamp < skin.m_finishTs) active.push_back(&skin);
        }
    }
    // Sorted by start, so that for a repeated id the latest skin is set last and its value
    // remains. The sort is stable: on equal starts, list order decides, with texts after generic
    // skins and those after textures.
    std::ranges::stable_sort(active, {}, &Skin::m_startTs);

    Engine::Dictionary values;
    for (const Skin* skin : active) values.Set(skin->m_id, skin->m_value);
    return values;
}

Engine::Routine SkinningParams::PrecacheSkinTextures() {
    while (!TextureManager::Instance()) co_await Engine::NextFrame();
    // One time is used for all the skins. The loop does not suspend, so the list cannot be
    // replaced while it runs.
    const double now = CurrentTime();
    for (const Skin& skin : m_textureSkins) {
        const auto name = TextureNameOf(skin);
        if (!name) continue;
        // A skin that shows now is on the next menu: it is decoded while the game starts, not as the menu comes in.
        if (GetSkin(skin.m_id, now, m_textureSkins) == skin.m_value) {
            TextureManager::Instance()->PrepareTexture(*name);
        } else {
            // Skins that are past, still to come, outranked or unsuited to the device end up here.
            TextureManager::Instance()->PrefetchTexture(*name);
        }
    }
}

/// Copies the active skins into its object's data dictionary, each time it is enabled.
class SetSeasonSkinDataDictionary final : public Engine::Component {
    void OnEnable() override {
        const auto skinning = SkinningParams::Instance();
        const auto dd = GetComponent<UIDataDictionary>();
        // The values are as of this enabling; a skin that starts later shows at the next one.
        if (skinning && dd) dd->SetVariables(skinning->GetSkins(SkinningParams::CurrentTime()));
    }
};

ENGINE_REGISTER(SetSeasonSkinDataDictionary);

}  // namespace KW::Frontend
