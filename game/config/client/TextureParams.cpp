/*
 * Turns the "textures" entry into an initialised texture manager. A read fills the fields, sorts
 * the versions and starts a routine that waits for the manager, picks the config of the current
 * server environment and initialises the manager from it. The same read sets the soft masks'
 * format. TestInit takes only the last two steps, with the fields as they stand.
 */
#include "game/config/client/TextureParams.h"

#include "engine/render/RenderTexture.h"
#include "engine/ui/SoftMask.h"
#include "framework/core/ListExtensions.h"
#include "framework/presentation/textures/TextureUtils.h"

namespace Brim {

using KW::Frontend::TextureManager;
using KW::Server::ServerSettings;

KW_REGISTER_PARAMS(TextureParams);

void TextureParams::CdnConfig::Serialise(KW::DictSerialiser& s) {
    s.Serialise("end", m_env);
    s.Serialise("endpoint", m_endpoint);
    s.Serialise("cl_endpoint", m_charterLeagueEndpoint);
}

void TextureParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("configs", m_configs);
    s.Serialise("versions", m_cdnTextureVersions);
    s.Serialise("charter_league_cdn", m_charterLeagueCdn);
    s.Serialise("half_size_soft_mask_rt", m_halfSizeSoftMaskRT);
    s.Serialise("critical_textures", m_criticalTextures);
    s.Serialise("tex_load_timeout", m_textureLoadTimeout);
}

void TextureParams::ReadGameData(const Engine::Dictionary& data) {
    GameParams::ReadGameData(data);
    // The data may list versions in any order, so each read sorts again, before the routine can
    // pass them on: "ui/cards/" (9 characters) comes ahead of "ui/" (3).
    KW::ListExtensions::SortDescending(m_cdnTextureVersions, [](const auto& version) { return version.m_path.size(); });
    // A routine from an earlier read may still be waiting for the manager. Without this, both
    // would go on to initialise it.
    StopAllRoutines();
    StartRoutine(InitTextureManager());
    SetSoftMaskFormat();
}

void TextureParams::TestInit() {
    StartRoutine(InitTextureManager());
    SetSoftMaskFormat();
}

// The device check comes in as an argument, so the choice can be made without asking the real
// device. It is not used when halfSize is false.
Engine::eTextureFormat TextureParams::SoftMaskFormat(bool halfSize,
                                                     Engine::FunctionRef<bool(Engine::eTextureFormat)> supports) {
    return halfSize ? KW::Frontend::TextureUtils::GetRenderTexFormat16(supports) : Engine::eTextureFormat::RGBA32;
}

void TextureParams::SetSoftMaskFormat() const {
    Engine::SoftMask::SetRenderTextureFormat(SoftMaskFormat(
        m_halfSizeSoftMaskRT, [](Engine::eTextureFormat format) { return Engine::RenderTexture::Supports(format); }));
}

// Without server settings the environment counts as LOCAL. The first config for an environment
// wins. The pointer goes into m_configs, so do not keep it across a read.
const TextureParams::CdnConfig* TextureParams::GetConfig() const {
    const auto environment =
        ServerSettings::Instance() ? ServerSettings::ServerLocation() : ServerSettings::eServer::LOCAL;
    const auto found = std::ranges::find(m_configs, environment, &CdnConfig::m_env);
    return found == m_configs.end() ? nullptr : &*found;
}

Engine::Routine TextureParams::InitTextureManager() {
    while (!TextureManager::Instance()) co_await Engine::NextFrame();
    // Fetched after the wait, so it reflects the current environment. Nothing suspends between
    // here and Init, so the pointer stays valid.
    const CdnConfig* config = GetConfig();
    // Without a config for this environment the manager is not initialised from here.
    if (!config) co_return;

    // The charter league address of the config goes first; the entry-wide one steps in only when
    // the config has none.
    const TextureManager::CdnMap servers{
        {"default", config->m_endpoint},
        {"charter_league", config->m_charterLeagueEndpoint.value_or(m_charterLeagueCdn)}};
    TextureManager::Instance()->Init(servers, m_criticalTextures, m_cdnTextureVersions, {}, m_textureLoadTimeout);
}

}  // namespace Brim
