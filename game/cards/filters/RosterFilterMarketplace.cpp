// Turns each test of a roster filter into the values of a marketplace search.

#include <algorithm>

#include "framework/core/Assert.h"
#include "game/cards/filters/LevelBand.h"
#include "game/cards/filters/RosterFilterTests.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/CardEditionParams.h"

namespace Brim {
namespace {

using Values = std::vector<std::string>;

// Being noreturn, it lets the GetMarketplaceType overrides below end without returning a value.
[[noreturn]] void ThrowNotSearchable(const std::string& message) { throw std::logic_error(message); }

// Conferences, divisions and teams are all searched for as lists of clubs. This appends the enum
// name of each club that passes, in the order of Teams().
void AddClubs(Values& values, Engine::FunctionRef<bool(const BrimStructure::Team&)> passes) {
    for (const BrimStructure::Team& club : BrimStructure::Teams())
        if (passes(club)) values.push_back(Engine::EnumName(BrimStructure::eTeam{club.TeamId}));
}

}  // namespace

eFilterType VariableFilter::GetMarketplaceType() const {
    // The message names the variable, to help find the filter in the game data.
    ThrowNotSearchable("VariableFilter not compatible with marketplace : " + m_variableName);
}
void VariableFilter::GetMarketplaceValues(Values&) const {
    ThrowNotSearchable("VariableFilter not compatible with marketplace");
}
eFilterType PackFilter::GetMarketplaceType() const { ThrowNotSearchable("PackFilter not compatible with marketplace"); }
void PackFilter::GetMarketplaceValues(Values&) const {
    ThrowNotSearchable("PackFilter not compatible with marketplace");
}
eFilterType TotalPowerFilter::GetMarketplaceType() const {
    ThrowNotSearchable("TotalPowerFilter not compatible with marketplace");
}
void TotalPowerFilter::GetMarketplaceValues(Values&) const {
    ThrowNotSearchable("TotalPowerFilter not compatible with marketplace");
}

// Like the other overrides here that do not throw, this appends and leaves earlier values in
// place, so several tests can fill one vector.
void EventTagFilter::GetMarketplaceValues(Values& values) const { values.push_back(m_value); }

void DefIdFilter::GetMarketplaceValues(Values& values) const { values.push_back(m_value); }

void PositionFilter::GetMarketplaceValues(Values& values) const {
    std::vector<eRole> roles = Engine::EnumValues<eRole>();
    // Sorting by the enum's numbers gives the names a fixed order, whatever order EnumValues
    // returns.
    std::ranges::sort(roles);
    for (eRole role : roles)
        if (std::string name = Engine::EnumName(role); TestPosition(name)) values.push_back(std::move(name));
}

void CategoryFilter::GetMarketplaceValues(Values& values) const {
    // Game data and the marketplace name categories differently, so each pair maps the first to
    // the second.
    constexpr std::pair<std::string_view, std::string_view> kSearchNames[] = {
        {"base", "Base"}, {"le", "NFT"}, {"blueprint", "Blueprints"}};
    for (const auto& [category, name] : kSearchNames)
        if (Passes(category == m_value)) values.emplace_back(name);
}

void PlayerEditionFilter::GetMarketplaceValues(Values& values) const {
    // Only the editions that the game data offers for roster filters are tried, and a passing one
    // is written as its number in decimal.
    for (const auto& edition : CardEditionParams::Instance()->GetRosterFilterableEditions())
        if (Passes(edition.m_editionNum)) values.push_back(std::to_string(edition.m_editionNum));
}

void RarityFilter::GetMarketplaceValues(Values& values) const {
    for (BrimItem::eRarity rarity : Engine::EnumValues<BrimItem::eRarity>())
        if (Passes(static_cast<int>(rarity))) values.push_back(Engine::EnumName(rarity));
}

void ConferenceFilter::GetMarketplaceValues(Values& values) const {
    // The search gets the conference's clubs, not the conference. The cast is needed because the
    // club table holds plain int ids, as it does for divisions below.
    AddClubs(values, [this](const auto& club) { return club.ConferenceId == static_cast<int>(m_value); });
}

void DivisionFilter::GetMarketplaceValues(Values& values) const {
    AddClubs(values, [this](const auto& club) { return club.DivisionId == static_cast<int>(m_value); });
}

void TeamFilter::GetMarketplaceValues(Values& values) const {
    // Every club is put to the test, so a filter can yield several clubs or none.
    AddClubs(values, [this](const auto& club) { return Passes(BrimStructure::eTeam{club.TeamId}); });
}

void PeriodFilter::GetMarketplaceValues(Values& values) const {
    // The candidates come from the game data, so a period missing there is never searched for,
    // even if the filter names it. Variants below work the same way.
    for (const auto& period : CardEditionParams::Instance()->m_cardPeriods)
        if (Passes(period.m_name)) values.push_back(period.m_name);
}

void VariantFilter::GetMarketplaceValues(Values& values) const {
    for (const auto& variant : CardEditionParams::Instance()->m_cardVariants)
        if (Passes(variant.m_name)) values.push_back(variant.m_name);
}

void LevelFilter::GetMarketplaceValues(Values& values) const {
    const bool openEnded = LevelBand::AreOpenEnded();
    for (const LevelBand& band : openEnded ? LevelBand::OpenEnded() : LevelBand::Closed())
        if (Passes(band.first) && (openEnded || Passes(band.end))) values.push_back(band.value);
}

// Needs no filter: it lists all five open-ended bands, from "1-100" to "20-100", for a search that
// leaves the level open.
void LevelFilter::GetAllMarketplaceValues(Values& values) {
    KW::Assert::Test(LevelBand::AreOpenEnded(),
                     "GetAllMarketplaceValues cant be used without the level greater than filter");
    for (const LevelBand& band : LevelBand::OpenEnded()) values.push_back(band.value);
}

}  // namespace Brim
