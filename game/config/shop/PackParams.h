#pragma once

#include <string>
#include <vector>

#include "framework/core/values/SerialisableStringDictionary.h"
#include "framework/server/ServerGameParamsEntry.h"
#include "game/playerdata/packs/PackData.h"

namespace Brim {

/// A pack with fixed contents, which a lesson has the player open.
class TutorialPack : public PackData {
public:
    void Serialise(KW::DictSerialiser& serialiser) override;

    std::string m_packId = "player_tutorial";
    std::vector<std::string> m_defIds;
    std::string m_itemsId;  ///< With the label, the one content line that the pack is written with.
    std::string m_itemsLabel;
    RewardsDefinition m_resources;
};

/// The tutorial's packs, and the defaults of the pack screens.
class PackParams : public KW::GameParams<PackParams> {
public:
    PackParams() : GameParams("packs") {}

    void Serialise(KW::DictSerialiser& serialiser) override;
    /// By the id of the pack record, not by m_packId.
    static bool IsTutorialPack(const std::string& id);

    std::vector<std::string> m_packSkins;
    Engine::Ref<TutorialPack> m_tutorialPack = Engine::Make<TutorialPack>();
    Engine::Ref<TutorialPack> m_quarterbackPack = Engine::Make<TutorialPack>();
    KW::SerialisableStringDictionary m_defaultPackCustomisation;  ///< UI variables, which a pack's own override.
    int m_maxDupesInPack = 3;
    Engine::Ref<TutorialPack> m_trainingLevelRankPack = Engine::Make<TutorialPack>();
    std::string m_rewardedPacksTab;  ///< Where free rewarded packs are listed.
};

/// The art of packs that are shown outside the shop, where only their definition is known.
class PackContextParams : public KW::GameParams<PackContextParams> {
public:
    PackContextParams() : GameParams("pack_context") {}

    void Serialise(KW::DictSerialiser& serialiser) override;
    /// `defId` itself when no skin is listed for it.
    static std::string GetSkin(const std::string& defId);

    KW::SerialisableStringDictionary m_packSkins;
};

}  // namespace Brim
