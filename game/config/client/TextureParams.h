#pragma once

#include "engine/core/FunctionRef.h"
#include "engine/render/TextureFormat.h"
#include "framework/presentation/textures/TextureManager.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "framework/server/ServerSettings.h"

namespace Brim {

/// Where textures come from, and which cached ones are out of date. Every read starts the texture manager anew.
class TextureParams : public KW::GameParams<TextureParams> {
public:
    struct CdnConfig {
        void Serialise(KW::DictSerialiser& s);

        KW::Server::ServerSettings::eServer m_env = KW::Server::ServerSettings::eServer::LOCAL;
        std::string m_endpoint;
        std::optional<std::string> m_charterLeagueEndpoint;
    };

    TextureParams() : GameParams("textures") {}

    void ReadGameData(const Engine::Dictionary& data) override;
    void Serialise(KW::DictSerialiser& s) override;

    /// That of the client's server environment; null when there is none.
    const CdnConfig* GetConfig() const;
    /// Starts the texture manager and sets the soft masks' format without reading any data.
    void TestInit();
    /// The soft masks' format that the switch asks for, on a device that draws into the formats `supports` accepts:
    /// the 16-bit one when on, 32-bit colour when off.
    static Engine::eTextureFormat SoftMaskFormat(bool halfSize,
                                                 Engine::FunctionRef<bool(Engine::eTextureFormat)> supports);

    std::vector<CdnConfig> m_configs;
    /// Longest path first, so that the most specific one is met first.
    std::vector<KW::Frontend::TextureManager::TexturePathVersion> m_cdnTextureVersions;
    std::string m_charterLeagueCdn;    ///< For a config that has no address of its own.
    bool m_halfSizeSoftMaskRT = true;  ///< Soft masks draw into a 16-bit texture; set for the process at each read.
    std::vector<std::string> m_criticalTextures;
    float m_textureLoadTimeout = 10;  ///< Seconds.

private:
    Engine::Routine InitTextureManager();
    void SetSoftMaskFormat() const;
};

}  // namespace Brim
