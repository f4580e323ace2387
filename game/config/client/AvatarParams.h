#pragma once

#include "framework/server/ServerGameParamsEntry.h"

namespace Brim {

/// The pictures that a player can choose from: some are free, and some have to be unlocked.
class AvatarParams : public KW::GameParams<AvatarParams> {
public:
    /// Stands for the avatars PREFIX_1 to PREFIX_COUNT.
    struct AvatarPack {
        void Serialise(KW::DictSerialiser& s);

        std::string m_prefix;
        int m_count = 0;
    };

    AvatarParams() : GameParams("avatars") {}

    void Serialise(KW::DictSerialiser& s) override;

    std::vector<std::string> CoreAvatarNames() const;
    /// An avatar's place in this list is its bit in the player's data.
    std::vector<std::string> UnlockableAvatarNames() const;

    std::vector<AvatarPack> m_packs;
    std::vector<AvatarPack> m_unlockableAvatarPacks;
};

}  // namespace Brim
