#pragma once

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
    /// Starts the texture manager without reading any data.
    void TestInit() { StartRoutine(InitTextureManager()); }

    std::vector<CdnConfig> m_configs;
    /// Longest path first, so that the most specific one is met first.
    std::vector<KW::Frontend::TextureManager::TexturePathVersion> m_cdnTextureVersions;
    std::string m_charterLeagueCdn;    ///< For a config that has no address of its own.
    bool m_halfSizeSoftMaskRT = true;  ///< Has no effect: our masks use no render texture.
    std::vector<std::string> m_criticalTextures;
    float m_textureLoadTimeout = 10;  ///< Seconds.

private:
    Engine::Routine InitTextureManager();
};

}  // namespace Brim
