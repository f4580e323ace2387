#pragma once

#include "framework/core/values/SerialisableStringDictionary.h"
#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// The stadium scenes, what is known about each, and how the ball looks in them.
class StadiumParams : public KW::GameParams<StadiumParams> {
public:
    /// The events and cameras that open and close a match.
    struct CameraSetup {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_introEvent;
        std::string m_introCamera;
        std::string m_outroWinEvent;
        std::string m_outroWinCamera;
        std::string m_outroLoseEvent;
        std::string m_outroLoseCamera;
    };

    struct SpecialisedCameraSetup : CameraSetup {
        void Serialise(KW::DictSerialiser& serialiser);

        bool m_useDefaultsAsFallback = false;
    };

    struct DefaultCameraSetup {
        void Serialise(KW::DictSerialiser& serialiser);

        CameraSetup m_regularCameras;
        CameraSetup m_crownmatchCameras;
    };

    struct StadiumCameraSetup {
        void Serialise(KW::DictSerialiser& serialiser);

        std::string m_scene;
        SpecialisedCameraSetup m_regularCameras;
        SpecialisedCameraSetup m_crownmatchCameras;
    };

    /// The alternatives for one piece of a modular stadium.
    struct ModularScenes {
        void Serialise(KW::DictSerialiser& serialiser);

        std::vector<std::string> m_scenes;
    };

    struct BallSkin {
        void Serialise(KW::DictSerialiser& serialiser);

        std::vector<std::string> m_scenes;  ///< Empty for every stadium.
        double m_from = 0;                  ///< Synced seconds.
        double m_to = 0;
        std::string m_skin;
        std::string m_trail;
    };

    struct StadiumMetadata {
        void Serialise(KW::DictSerialiser& serialiser);

        std::vector<std::string> m_scenes;
        bool m_isDark = false;
        bool m_isIndoor = false;
        std::vector<std::string> m_blockedTouchdownAnimations;
    };

    StadiumParams() : GameParams("stadium") {}

    void Serialise(KW::DictSerialiser& serialiser) override;

    /// Logs what does not exist: an unknown group then gives empty text, an unknown index the group's first scene.
    std::string GetModularScene(int group, int index) const;
    /// Null when there is none.
    const StadiumMetadata* GetStadiumMetadata(std::string_view sceneName) const;
    /// The first skin for that stadium that is on show at that synced time, or null.
    const BallSkin* FindBallSkin(std::string_view sceneName, double time) const;
    /// Only a roof blocks any.
    std::vector<std::string> GetBlockedAnimationsForCurrentStadium() const;

    std::string m_defaultScene = "Stadium_ThirdTier";
    KW::SerialisableStringDictionary m_defaultCustomisation;
    DefaultCameraSetup m_defaultCameras;
    std::vector<StadiumCameraSetup> m_stadiumCameras;
    std::vector<ModularScenes> m_modularScenes;
    std::vector<BallSkin> m_ballSkins;
    std::vector<StadiumMetadata> m_stadiumMetadata;
};

}  // namespace Brim
