/*
 * Loads the stadium data and looks up scenes, ball skins and stadium facts in it. The lookups by
 * scene name share one exact text comparison and return the first entry that fits, so the order of
 * the data decides between overlapping entries. They hand out pointers into this object's own
 * vectors, which stay valid only while those vectors are unchanged. The blocked animations are
 * found by taking the current match's scene through the metadata lookup.
 */
#include "game/config/match/StadiumParams.h"

#include <algorithm>

#include "framework/core/Debug.h"
#include "game/matchsetup/InGameModeSetup.h"

namespace Brim {
namespace {

// The match is exact, including case. An empty list contains no scene, so a caller for which empty
// means everywhere has to test for that first.
bool Lists(const std::vector<std::string>& scenes, std::string_view sceneName) {
    return std::ranges::find(scenes, sceneName) != scenes.end();
}

}  // namespace

KW_REGISTER_PARAMS(StadiumParams);

void StadiumParams::CameraSetup::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("intro_event", m_introEvent);
    serialiser.Serialise("intro_camera", m_introCamera);
    serialiser.Serialise("outro_win_event", m_outroWinEvent);
    serialiser.Serialise("outro_win_camera", m_outroWinCamera);
    serialiser.Serialise("outro_lose_event", m_outroLoseEvent);
    serialiser.Serialise("outro_lose_camera", m_outroLoseCamera);
}

void StadiumParams::SpecialisedCameraSetup::Serialise(KW::DictSerialiser& serialiser) {
    // The base call puts the six event and camera keys at the same level as use_fallback.
    // Serialise is not virtual in these structs, so the static type decides whether the extra key
    // is handled.
    CameraSetup::Serialise(serialiser);
    serialiser.Serialise("use_fallback", m_useDefaultsAsFallback);
}

void StadiumParams::DefaultCameraSetup::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("regular", m_regularCameras);
    serialiser.Serialise("crownmatch", m_crownmatchCameras);
}

void StadiumParams::StadiumCameraSetup::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("scene", m_scene);
    // These are specialised setups, so they take use_fallback, which the default cameras above do
    // not have.
    serialiser.Serialise("regular", m_regularCameras);
    serialiser.Serialise("crownmatch", m_crownmatchCameras);
}

void StadiumParams::ModularScenes::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("scenes", m_scenes);
}

void StadiumParams::BallSkin::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("scenes", m_scenes);
    serialiser.Serialise("from", m_from);
    serialiser.Serialise("to", m_to);
    serialiser.Serialise("skin", m_skin);
    serialiser.Serialise("trail", m_trail);
}

void StadiumParams::StadiumMetadata::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("scenes", m_scenes);
    serialiser.Serialise("is_dark", m_isDark);
    serialiser.Serialise("is_indoor", m_isIndoor);
    serialiser.Serialise("blocked_touchdown_animations", m_blockedTouchdownAnimations);
}

void StadiumParams::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("default_scene", m_defaultScene);
    serialiser.Serialise("default_customisation", m_defaultCustomisation);
    serialiser.Serialise("default_cameras", m_defaultCameras);
    serialiser.Serialise("stadium_cameras", m_stadiumCameras);
    serialiser.Serialise("modular_scenes", m_modularScenes);
    serialiser.Serialise("ball_skins", m_ballSkins);
    serialiser.Serialise("stadium_metadata", m_stadiumMetadata);
}

std::string StadiumParams::GetModularScene(int group, int index) const {
    // The group has to be checked before it is used as an index below. std::ssize is signed, which
    // keeps the comparison with an int free of unsigned conversion.
    if (group < 0 || group >= std::ssize(m_modularScenes)) {
        KW::Debug::LogErrorFormat("Modular scene group {0} does not exist", group);
        return {};
    }
    const std::vector<std::string>& scenes = m_modularScenes[group].m_scenes;
    if (index >= 0 && index < std::ssize(scenes)) return scenes[index];
    KW::Debug::LogErrorFormat("Modular scene {0} in group {1} does not exist", index, group);
    // In a group of three scenes, index 5 logs an error and gives scene 0. A group without scenes
    // has no first one to give, hence the empty text.
    return scenes.empty() ? std::string() : scenes.front();
}

const StadiumParams::StadiumMetadata* StadiumParams::GetStadiumMetadata(std::string_view sceneName) const {
    for (const StadiumMetadata& metadata : m_stadiumMetadata) {
        if (Lists(metadata.m_scenes, sceneName)) return &metadata;
    }
    return nullptr;
}

const StadiumParams::BallSkin* StadiumParams::FindBallSkin(std::string_view sceneName, double time) const {
    for (const BallSkin& skin : m_ballSkins) {
        // Both ends are included: a skin from 100 to 200 is still on show at 200. One left at the
        // defaults, 0 to 0, is on show only at time 0.
        const bool onShow = skin.m_from <= time && time <= skin.m_to;
        // A skin without scenes fits every stadium, so placed early in the data it hides later
        // skins for a particular stadium during the same period.
        if (onShow && (skin.m_scenes.empty() || Lists(skin.m_scenes, sceneName))) return &skin;
    }
    return nullptr;
}

std::vector<std::string> StadiumParams::GetBlockedAnimationsForCurrentStadium() const {
    const StadiumMetadata* metadata = GetStadiumMetadata(InGameModeSetup::Current().m_stadiumSetup.m_scene);
    // A scene without metadata blocks nothing, and the null test must come first. A list given for
    // a stadium not marked indoor is ignored. The caller gets its own copy.
    return metadata && metadata->m_isIndoor ? metadata->m_blockedTouchdownAnimations : std::vector<std::string>();
}

}  // namespace Brim
