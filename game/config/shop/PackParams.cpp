/*
 * Reads and writes the tutorial's packs and the pack skins, and answers static queries from the
 * current params instance. A tutorial pack is a pack record with extra keys, so its Serialise runs
 * the base class's first and then adds its own.
 */
#include "game/config/shop/PackParams.h"

namespace Brim {

KW_REGISTER_PARAMS(PackParams);
KW_REGISTER_PARAMS(PackContextParams);

void TutorialPack::Serialise(KW::DictSerialiser& s) {
    // Replaces the whole list with one line built from the id and label, before the base class
    // serialises the record.
    if (s.IsWriting()) m_itemInfo.assign(1, Engine::Dictionary{{"id", m_itemsId}, {"label", m_itemsLabel}});
    PackData::Serialise(s);
    s.Serialise("pack_id", m_packId);
    s.Serialise("def_ids", m_defIds);
    s.Serialise("rewards", m_resources);
}

void PackParams::Serialise(KW::DictSerialiser& s) {
    s.Serialise("pack_skins", m_packSkins);
    s.Serialise("tutorial_pack", m_tutorialPack);
    s.Serialise("quarterback_pack", m_quarterbackPack);
    s.Serialise("default_customisation", m_defaultPackCustomisation);
    s.Serialise("max_dupes_in_pack", m_maxDupesInPack);
    s.Serialise("training_level_rank_pack", m_trainingLevelRankPack);
    s.Serialise("rewarded_pack_tab", m_rewardedPacksTab);
}

bool PackParams::IsTutorialPack(const std::string& id) {
    // Only a reference is bound, so nothing is copied, but the params instance must exist.
    const PackParams& packs = *Instance();
    return id == packs.m_tutorialPack->m_id || id == packs.m_quarterbackPack->m_id ||
           id == packs.m_trainingLevelRankPack->m_id;
}

void PackContextParams::Serialise(KW::DictSerialiser& s) { s.Serialise("skins", m_packSkins); }

std::string PackContextParams::GetSkin(const std::string& defId) {
    const auto& skins = Instance()->m_packSkins.m_dictionary;
    const auto skin = skins.find(defId);
    return skin == skins.end() ? defId : skin->second;
}

}  // namespace Brim
