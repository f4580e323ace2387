/*
 * Reads the chains of offers and tells where a node stands in its chain. A node holds its chain's
 * id and no reference to the chain, so going from node to parent looks that id up in the current
 * params instance, while going from parent to node indexes the chain's vector. An unknown chain id
 * or an index out of range gives null, and the Try methods store that null in their out parameter
 * as they return false.
 */
#include "game/config/shop/ChainedOffersParams.h"

#include "framework/core/Assert.h"
#include "framework/core/Debug.h"

namespace Brim {
namespace {

using Node = ChainedOffersParams::ChainedOfferNodeDefinition;
using Definition = ChainedOffersParams::ChainedOfferDefinition;

}  // namespace

KW_REGISTER_PARAMS(ChainedOffersParams);

void Node::Serialise(KW::DictSerialiser& s) {
    s.Serialise("index", m_index);
    s.Serialise("rewards", m_rewards);
    s.Serialise("cost", m_cost);
    s.Serialise("product_id", m_productId);
    s.Serialise("chain_id", m_chainDefId);
    s.Serialise("purchase_type", m_purchaseType);
    // On reading, a new record is made only if the data has one. A new node without it keeps a
    // null reference, and TryGetPackData then returns false.
    if (s.IsReading() && !s.GetValue("pack_data").IsNull()) m_packData = Engine::Make<PackData>();
    if (m_packData) s.Serialise("pack_data", m_packData);
}

// With a current index of 2, node 1 is COLLECTED, node 2 is CURRENT and node 3 is FUTURE.
Node::eState Node::GetState(int currentIndex) const {
    if (m_index < currentIndex) return eState::COLLECTED;
    return m_index == currentIndex ? eState::CURRENT : eState::FUTURE;
}

bool Node::TryGetPackData(Engine::Ref<PackData>& packData) const {
    packData = m_packData;
    return packData != nullptr;
}

bool Node::TryGetItemDefinition(Engine::Ref<ShopParams::ItemDefinition>& item) const {
    item = m_productId.empty() ? nullptr : ShopParams::Instance()->FindItem(m_productId);
    return item != nullptr;
}

bool Node::TryGetParent(Engine::Ref<Definition>& parent) const {
    parent = Instance()->GetOfferDefinition(m_chainDefId);
    if (!parent) KW::Debug::LogError("This should not fail");
    return parent != nullptr;
}

bool Node::IsLast() const {
    Engine::Ref<Definition> parent;
    // Indices count from 0, so in a chain of four the last node has index 3. A node whose parent
    // is not found is not last.
    return TryGetParent(parent) && std::ssize(parent->Chain()) - 1 == m_index;
}

void Definition::Serialise(KW::DictSerialiser& s) {
    s.Serialise("id", m_id);
    s.Serialise("onboarded_level", m_onboardedLevel);
    s.Serialise("onboarded_trophies", m_onboardedTrophies);
    s.Serialise("offers", m_chain);
}

Engine::Ref<Node> Definition::GetNodeAtIndex(int index) const {
    return index >= 0 && index < std::ssize(m_chain) ? m_chain[index] : nullptr;
}

void ChainedOffersParams::Serialise(KW::DictSerialiser& s) {
    KW::Assert::Throw(s.IsReading(), "ChainedOffersParams cant be written. It is imported on the server");
    s.Serialise("offers", m_offers);
}

Engine::Ref<Definition> ChainedOffersParams::GetOfferDefinition(const std::string& defId) const {
    const auto found = m_offers.find(defId);
    return found == m_offers.end() ? nullptr : found->second;
}

Engine::Ref<Node> ChainedOffersParams::GetNodeAtIndex(int index, const std::string& defId) const {
    const Engine::Ref<Definition> definition = GetOfferDefinition(defId);
    return definition ? definition->GetNodeAtIndex(index) : nullptr;
}

}  // namespace Brim
