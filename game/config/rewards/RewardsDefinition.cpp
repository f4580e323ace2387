/*
 * Reads and writes reward bundles and answers questions about their contents. A bundle passes on
 * its list of items, and each item settles its type first, because the type decides which other
 * keys matter. The queries scan the items on every call and keep no totals.
 */
#include "game/config/rewards/RewardsDefinition.h"

#include <algorithm>

#include "framework/presentation/localisation/Localization.h"
#include "game/cards/items/BrimItem.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"

namespace Brim {

namespace Localization = KW::Frontend::Localization;

namespace {

using eType = RewardsDefinition::Item::eType;

bool TypeHasNumber(eType type) {
    return type != eType::player && type != eType::avatar && type != eType::power_pass && type != eType::crate;
}

// Both fields are compared, so an xp item that carries a resource type does not count as that
// resource.
bool IsResource(const RewardsDefinition::Item& item, eResourceType resourceType) {
    return item.m_type == eType::resource && item.m_resourceType == resourceType;
}

}  // namespace

void RewardsDefinition::Item::Serialise(KW::DictSerialiser& serialiser) {
    serialiser.Serialise("type", m_type);
    const bool isReading = serialiser.IsReading();
    // Drops whatever the item held before and keeps only the type just read, so nothing from an
    // earlier read survives.
    if (isReading) *this = {m_type, eResourceType::NUM, 0, ""};

    // An xp item writes its resource type but does not read it back, so it holds NUM after
    // reading.
    if (m_type == eType::resource || (!isReading && m_type == eType::xp))
        serialiser.Serialise("resource_type", m_resourceType);
    // Reading asks for the number and the id whatever the type. Writing leaves out an empty id,
    // and the number of the four types that have none.
    if (isReading || TypeHasNumber(m_type)) serialiser.Serialise("num", m_num);
    if (isReading || !m_id.empty()) serialiser.Serialise("id", m_id);
}

std::string RewardsDefinition::Item::GetShortDescription() const {
    if (m_type == eType::player) {
        const auto card = BrimPlayerDefinitionLibrary::Instance()->GetDefinition(m_id);
        return card ? card->m_firstName + " " + card->m_secondName : m_id;
    }
    if (m_type == eType::pack) {
        const std::string key = "TEXT_PackNameShort_" + m_id;
        return Localization::Get(Localization::Exists(key) ? key : "TEXT_FreePack");
    }
    // A cash item of 500 looks up TEXT_ResourceType_cash and puts "x 500" after the name it finds.
    const std::string name = Localization::Get("TEXT_ResourceType_" + Engine::EnumName(m_resourceType));
    return Engine::Format("{0} x {1}", name, m_num);
}

void RewardsDefinition::Serialise(KW::DictSerialiser& serialiser) {
    if (serialiser.IsReading() || !m_id.empty()) serialiser.Serialise("id", m_id);
    serialiser.Serialise("items", m_items);
}

bool RewardsDefinition::ContainsItemType(Item::eType itemType) const {
    return std::ranges::count(m_items, itemType, &Item::m_type) > 0;
}

bool RewardsDefinition::ContainsResourceType(eResourceType resourceType) const {
    return std::ranges::any_of(m_items, [&](const Item& item) { return IsResource(item, resourceType); });
}

int RewardsDefinition::GetResourceTypeAmount(eResourceType resourceType) const {
    int amount = 0;
    for (const Item& item : m_items)
        if (IsResource(item, resourceType)) amount += item.m_num;
    return amount;
}

}  // namespace Brim
