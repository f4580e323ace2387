/*
 * Holds card set-ups until the late update, then runs them oldest first, as many as the mode
 * allows. A second component listens to a grid's populator while its screen is active and takes
 * out the entries of cards that have left the view.
 */
#include "game/ui/cards/CardWidgetInitQueue.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/frontend/lists/UIBasePopulator.h"
#include "framework/frontend/screens/FELayer.h"
#include "game/ui/cards/PlayerCardWidget.h"
#include "game/ui/inventory/InventoryItemWidget.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(CardWidgetInitQueue);
ENGINE_REGISTER(ClearInvisibleItemsFromCardWidgetQueue);

void CardWidgetInitQueue::Describe(Type<CardWidgetInitQueue>& type) {
    type.Field("m_processesPerFrame", &CardWidgetInitQueue::m_processesPerFrame)
        .Field("m_mode", &CardWidgetInitQueue::m_mode);
}

void CardWidgetInitQueue::Add(const Handle<PlayerCardWidget>& widget, const Ref<BrimItem>& item) {
    m_queue.push_back({widget, item});
}

void CardWidgetInitQueue::Remove(const Ref<BrimItem>& item) {
    std::erase_if(m_queue, [&item](const QueueItem& entry) { return entry.card == item; });
}

void CardWidgetInitQueue::OnEnable() { m_screenLayer = GetComponentInParent<KW::Frontend::FELayer>(true); }

void CardWidgetInitQueue::LateUpdate() {
    // Returning on an empty queue also keeps QueueInitial from turning into Auto before the first
    // cards arrive. Without a layer there is no transition to wait for.
    if (m_queue.empty() || (m_screenLayer && m_screenLayer->IsTransitioningOut())) return;
    if (m_mode == eMode::Auto) {
        // Entries added by a set-up are worked off too.
        while (!m_queue.empty()) InitOldest();
        return;
    }
    // With 5 a frame, 12 entries take three frames: 5, 5 and 2. In QueueInitial the third of these
    // frames also switches the mode to Auto.
    for (int done = 0; done < m_processesPerFrame && !m_queue.empty(); ++done) InitOldest();
    if (m_mode == eMode::QueueInitial && m_queue.empty()) m_mode = eMode::Auto;
}

void CardWidgetInitQueue::InitOldest() {
    // The entry leaves the queue before Init runs, so a set-up that changes the queue can't
    // disturb the entry in use. One whose widget has gone is dropped, yet still counts towards the
    // frame's share.
    const QueueItem entry = std::move(m_queue.front());
    m_queue.pop_front();
    if (entry.widget) entry.widget->Init(entry.card, false, true);
}

void ClearInvisibleItemsFromCardWidgetQueue::Describe(Type<ClearInvisibleItemsFromCardWidgetQueue>& type) {
    type.Field("m_queue", &ClearInvisibleItemsFromCardWidgetQueue::m_queue);
}

void ClearInvisibleItemsFromCardWidgetQueue::Awake() { m_populator = GetComponent<KW::Frontend::UIBasePopulator>(); }

void ClearInvisibleItemsFromCardWidgetQueue::OnScreenActivated() {
    if (m_populator)
        m_populator->OnBecameInvisibleEvent.Add(this, &ClearInvisibleItemsFromCardWidgetQueue::OnItemInvisible);
}

void ClearInvisibleItemsFromCardWidgetQueue::OnScreenDisabled() {
    if (m_populator)
        m_populator->OnBecameInvisibleEvent.Remove(this, &ClearInvisibleItemsFromCardWidgetQueue::OnItemInvisible);
}

void ClearInvisibleItemsFromCardWidgetQueue::OnItemInvisible(const Handle<Transform>& /*transform*/,
                                                             const Value& data) {
    if (!m_queue) return;
    // A tile's data wraps its card, and the queue compares cards, so the tile has to be unwrapped
    // first.
    const auto tile = data.AsRef<InventoryWidgetData>();
    m_queue->Remove(tile ? tile->BrimItem : data.AsRef<BrimItem>());
}

}  // namespace Brim
