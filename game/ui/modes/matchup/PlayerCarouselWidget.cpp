/*
 * Shows players or player cards on a fixed set of card widgets and, when more than three are in
 * use, moves them along key transforms. Each Init stops the running routine, hides the widgets and
 * fills as many as there are players for, and UseCards then orders them and calls StartAnimating.
 * That call does nothing while the object is inactive, so OnEnable repeats it later. A listener in
 * the same file feeds the carousel from bound reward data.
 */
#include "game/ui/modes/matchup/PlayerCarouselWidget.h"

#include "engine/core/Time.h"
#include "engine/core/Type.h"
#include "engine/scene/Transform.h"
#include "framework/frontend/binding/UIDataDictionaryListener.h"
#include "game/cards/items/BrimPlayerItem.h"
#include "game/cards/items/ItemInventory.h"
#include "game/config/cards/BrimPlayerDefinitionLibrary.h"
#include "game/config/rewards/RewardsDefinition.h"
#include "game/matchsetup/teams/PlayerStats.h"
#include "game/playerdata/PlayerData.h"
#include "game/ui/cards/PlayerCardWidget.h"

namespace Brim {

using namespace Engine;
using namespace KW::Frontend;

namespace {

// Up to this many cards stand still; from the next one on, Rotate moves them.
constexpr int kMostStandingCards = 3;
constexpr float kSecondsBeforeRotating = 2;

// Position is blended in world space but scale in local space, so the card's parents should be
// scaled like those of the keys. Passing one key twice puts the card exactly on it.
void Sample(const PlayerCardWidget& widget, const Transform& keyA, const Transform& keyB, float t) {
    widget.GetTransform()->SetPosition(Lerp(keyA.Position(), keyB.Position(), t));
    widget.GetTransform()->SetLocalScale(Lerp(keyA.LocalScale(), keyB.LocalScale(), t));
}

/// The player's own card of that id, or else its definition. Empty when the id names no player card.
Ref<BrimPlayerItem> FindCard(const std::string& id) {
    if (const auto owned = PlayerData::GetRoster()->FindItem(id)) return owned;
    return BrimPlayerDefinitionLibrary::Instance()->GetDefinition(id).As<BrimPlayerItem>();
}

/// Fills the carousel on its object with the cards among reward items.
class DD_SetPlayerCarouselWidget final : public UIDataDictionaryListener {
public:
    static void Describe(Type<DD_SetPlayerCarouselWidget>& type) { type.Base<UIDataDictionaryListener>(); }

    /// Takes a list of reward items, or a whole reward, whose items are read the same way.
    void OnVariableUpdated(const Value& val) override {
        std::vector<RewardsDefinition::Item> items;
        if (const auto* rewards = val.Unbox<RewardsDefinition>()) {
            items = rewards->m_items;
        } else if (val.IsList()) {
            for (const Value& element : val.AsList()) {
                const auto* item = element.Unbox<RewardsDefinition::Item>();
                if (!item) return;
                items.push_back(*item);
            }
        } else {
            return;
        }
        std::vector<Ref<BrimPlayerItem>> cards;
        // Items that are not players, and ids that FindCard cannot resolve, are dropped, so fewer
        // cards may appear than there are items.
        for (const auto& item : items)
            if (item.m_type == RewardsDefinition::Item::eType::player)
                if (const auto card = FindCard(item.m_id)) cards.push_back(card);
        GetComponent<PlayerCarouselWidget>()->Init(cards);
    }
};
ENGINE_REGISTER(DD_SetPlayerCarouselWidget);

}  // namespace

ENGINE_REGISTER(PlayerCarouselWidget);

void PlayerCarouselWidget::Describe(Type<PlayerCarouselWidget>& type) {
    type.Field("m_animationCurve", &PlayerCarouselWidget::m_animationCurve)
        .Field("m_speed", &PlayerCarouselWidget::m_speed);
}

void PlayerCarouselWidget::Init() {
    // Rotate indexes m_usedCards with a count it took at its start, so it has to be stopped before
    // that list is emptied or shortened.
    m_routine.Stop();
    // The widgets are looked up only while the list is empty, so ones added after a successful
    // lookup are not picked up.
    if (m_cards.empty()) m_cards = GetComponentsInChildren<PlayerCardWidget>(true);
    for (const auto& card : m_cards) card->GetSceneObject()->SetActive(false);
    m_usedCards.clear();
}

void PlayerCarouselWidget::Init(const std::vector<Ref<PlayerStats>>& players) {
    Init();
    // Players beyond the number of widgets are left out; UseCards applies the same limit to the
    // full count it is given.
    for (size_t i = 0; i < std::min(players.size(), m_cards.size()); ++i) m_cards[i]->Init(players[i]);
    UseCards(players.size());
}

void PlayerCarouselWidget::Init(const std::vector<Ref<BrimPlayerItem>>& players) {
    Init();
    for (size_t i = 0; i < std::min(players.size(), m_cards.size()); ++i) m_cards[i]->Init(players[i], false, true);
    UseCards(players.size());
}

void PlayerCarouselWidget::UseCards(size_t count) {
    const int used = static_cast<int>(std::min(count, m_cards.size()));
    m_usedCards.assign(m_cards.begin(), m_cards.begin() + used);
    // Turns the list so that the first player lands on the third key. Players A B C D become C D A
    // B, with A at index 2. A B C become C A B, and the offset of 1 in StartAnimating takes A on
    // to key 2. One or two cards keep their order.
    const int cardsAheadOfFirst = std::clamp(used - 2, 0, 2);
    std::ranges::rotate(m_usedCards, m_usedCards.end() - cardsAheadOfFirst);
    StartAnimating();
}

void PlayerCarouselWidget::StartAnimating() {
    // Cards stay hidden until the object is active in the hierarchy; OnEnable then comes back here
    // with m_usedCards already filled.
    if (m_usedCards.empty() || !GetSceneObject()->ActiveInHierarchy()) return;
    for (const auto& card : m_usedCards) card->GetSceneObject()->SetActive(true);

    const int count = static_cast<int>(m_usedCards.size());
    // Two cards use "KeyFrames_2", while three, four or seven all use "KeyFrames_3".
    const auto keys = GetTransform()->Find(fmt::format("KeyFrames_{}", std::min(count, kMostStandingCards)));
    // Enabling the object again also leads here, and without the stop a second Rotate would move
    // the same cards.
    m_routine.Stop();
    if (count > kMostStandingCards)
        m_routine = StartRoutine(Rotate(keys));
    else
        SetToKeys(*keys, count == kMostStandingCards ? 1 : 0);
}

void PlayerCarouselWidget::SetToKeys(const Transform& keys, int keyOffset) const {
    for (int index = keyOffset; const auto& card : m_usedCards) {
        // The index wraps at the number of keys, so surplus cards share the first keys again.
        const Transform& key = *keys.GetChild(index++ % keys.ChildCount());
        Sample(*card, key, key, 0);
    }
}

Routine PlayerCarouselWidget::Rotate(Handle<Transform> keys) {
    // The way from the first key to the second serves as the sorting axis for the whole run, so
    // those two keys must lie apart.
    const Vector3 direction = Normalized(keys->GetChild(1)->Position() - keys->GetChild(0)->Position());
    for (const float start = Time::Now(); Time::Now() - start < kSecondsBeforeRotating;) {
        // Placed anew every frame, so the cards follow the keys if these move during the wait.
        SetToKeys(*keys, 0);
        SortAlong(direction);
        co_await NextFrame();
    }

    const int count = static_cast<int>(m_usedCards.size());
    // Steps counts keys travelled and wraps at the number of cards, where the placement is the
    // same as at 0. At a speed of 0.5, four cards need eight seconds for a full round.
    for (float steps = 0;; steps = Repeat(steps + m_speed * Time::DeltaTime(), static_cast<float>(count))) {
        const int wholeSteps = static_cast<int>(steps);
        const float progress = m_animationCurve.Evaluate(steps - wholeSteps);
        for (int i = 0; i < count; ++i) {
            // With four cards and steps at 1.25, card 3 is at key (3 + 1) % 4 = 0 and heads for
            // key 1, blended by the curve's value at 0.25.
            const int key = (i + wholeSteps) % count;
            // The last key has no successor, so a card whose turn is there or later waits on key
            // 0. With five cards and three keys, two cards move and three wait.
            const bool isMoving = key < keys->ChildCount() - 1;
            Sample(*m_usedCards[i], *keys->GetChild(isMoving ? key : 0), *keys->GetChild(isMoving ? key + 1 : 0),
                   progress);
        }
        SortAlong(direction);
        co_await NextFrame();
    }
}

void PlayerCarouselWidget::SortAlong(Vector3 direction) const {
    std::vector<Handle<Transform>> cards;
    for (const auto& card : m_usedCards) cards.push_back(card->GetTransform());
    // The sort is stable so that cards at the same distance, such as those waiting on one key,
    // keep their order from m_usedCards. The card farthest along the direction becomes the last
    // sibling.
    std::ranges::stable_sort(cards, {}, [&](const auto& card) { return glm::dot(card->Position(), direction); });
    for (int index = 0; const auto& card : cards) card->SetSiblingIndex(index++);
}

}  // namespace Brim
