#pragma once

#include <map>
#include <set>

#include "framework/server/ServerGameParamsEntry.h"
#include "game/cards/synergy/SynergyDefinition.h"

namespace Brim {

/// The synergy grids, by which limited editions gain from the other cards in their owner's roster. It is only ever
/// read.
class SynergyParams : public KW::GameParams<SynergyParams> {
public:
    using Conditions = std::map<std::string, Engine::Ref<SynergyCondition>>;

    SynergyParams() : GameParams("synergy") {}

    /// Conditions that the new data leaves out are gone; grids stay.
    void Serialise(KW::DictSerialiser& s) override;

    /// Empty when the card has no grid.
    Engine::Ref<SynergyDefinition> GetSynergyDefinition(const BrimItem& card) const;
    /// A template is filled in for the card. Empty, with an error, for an unknown id.
    Engine::Ref<SynergyCondition> GetRowCondition(const std::string& conditionId, const BrimItem& card);
    const Conditions& ColumnConditions() const { return m_columnConditions; }
    const std::set<int>& CantApplyEditions() const { return m_cantApplyEditions; }

    /// Whether the card counts in other cards' grids.
    bool CanApplySynergy(const BrimItem& card) const;
    bool CanRecieveSynergy(const BrimItem& card) const;
    bool CanApplyOrReceiveSynergy(const BrimItem& card) const;

private:
    void ReadDefinition(KW::DictReader& reader);
    Engine::Ref<SynergyCondition> FindRowCondition(const std::string& conditionId) const;

    std::map<std::string, Engine::Ref<SynergyDefinition>> m_definitions;
    Conditions m_columnConditions;
    Conditions m_rowConditions;
    Conditions m_templateInstances;
    std::set<int> m_cantApplyEditions;
    std::set<int> m_cantReceiveEditions;
};

}  // namespace Brim
