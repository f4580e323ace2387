#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/device/DeviceBase.h"
#include "framework/server/ServerGameParamsEntry.h"

namespace KW::Frontend {

/// Lets the server swap textures, values and text keys for a time, as for a season or an event.
class SkinningParams : public GameParams<SkinningParams> {
public:
    struct Skin {
        void Serialise(DictSerialiser& serialiser);
        bool SuitsDevice() const;

        std::string m_id;
        std::string m_value;
        double m_startTs = 0;
        double m_finishTs = 0;
        eDevicePerformance m_minPerformance = eDevicePerformance::UNKNOWN;
        eDevicePerformance m_minMemory = eDevicePerformance::UNKNOWN;
    };

    /// A skin whose id is PROGRAM_NAME, with one of these names, has its texture in that program's folder.
    static Engine::Global<std::vector<std::string>> g_programTextures;

    /// The time that skins are chosen by: the synced clock's, or the best guess until it is synced.
    static double CurrentTime();
    /// Of the skins for that id that suit the device and are active, finish included, the one that started last.
    static std::optional<std::string> GetSkin(std::string_view id, double timestamp, const std::vector<Skin>& skins);

    SkinningParams() : GameParams("skinning") {}

    void Serialise(DictSerialiser& serialiser) override;
    void ReadGameData(const Engine::Dictionary& data) override;

    std::optional<std::string> GetTexture(std::string_view key, double timestamp) const;
    std::optional<std::string> GetGenericKey(std::string_view key, double timestamp) const;
    /// The key itself when no skin applies.
    std::string GetLocalizationKey(std::string_view key, double timestamp) const;
    /// The values of all active skins by id, whatever the device, finish excluded.
    Engine::Dictionary GetSkins(double timestamp) const;

private:
    Engine::Routine PrecacheSkinTextures();

    std::vector<Skin> m_textureSkins;
    std::vector<Skin> m_genericSkins;
    std::vector<Skin> m_textSkins;
};

}  // namespace KW::Frontend
