/*
 * Turns compact avatar packs from game data into full lists of avatar names. The packs are stored
 * as they come, and the names are built anew at each call, so a list follows the data held at that
 * moment.
 */
#include "game/config/client/AvatarParams.h"

namespace Brim {
namespace {

// Numbers start at 1: a pack with prefix "cat" and count 2 gives cat_1 and cat_2. A count of zero
// or less adds nothing.
std::vector<std::string> NamesOf(const std::vector<AvatarParams::AvatarPack>& packs) {
    std::vector<std::string> names;
    // The binding goes by position, so AvatarPack must keep its prefix first and its count second.
    for (const auto& [prefix, count] : packs)
        for (int index = 0; index < count; ++index) names.push_back(fmt::format("{}_{}", prefix, index + 1));
    return names;
}

}  // namespace

KW_REGISTER_PARAMS(AvatarParams);

void AvatarParams::AvatarPack::Serialise(KW::DictSerialiser& s) {
    s.Serialise("prefix", m_prefix);
    s.Serialise("count", m_count);
}

void AvatarParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("packs", m_packs);
    s.Serialise("unlockable_avatars", m_unlockableAvatarPacks);
}

std::vector<std::string> AvatarParams::CoreAvatarNames() const { return NamesOf(m_packs); }

// Packs are laid end to end. With counts 3 and 2, the second pack begins at index 3; raising the
// first count to 4 moves it to index 4 and so changes its bits. Only growth at the very end keeps
// the existing places.
std::vector<std::string> AvatarParams::UnlockableAvatarNames() const { return NamesOf(m_unlockableAvatarPacks); }

}  // namespace Brim
