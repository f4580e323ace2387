/*
 * Keeps a list of requests sorted by due time and submits the earliest once the synced clock has
 * passed it. Start launches a routine that waits for the transaction controller and then registers
 * the commands that add, replace and delete entries. Update looks only at the front of the list,
 * so each change must keep the order.
 */
#include "framework/server/ServerScheduledTransactions.h"

#include <algorithm>

#include "engine/core/Type.h"
#include "framework/core/SyncedTime.h"
#include "framework/server/GenericServerTransactionLogic.h"
#include "framework/server/ServerController.h"
#include "framework/server/ServerTransactionController.h"

namespace KW::Server {

ENGINE_REGISTER(ServerScheduledTransactions);

namespace {

// Flags that are absent give ORDER_DEPENDENT alone.
int ReadProperties(DictReader flags) {
    int properties = TransactionLogic::NONE;
    if (flags.Read("order_dependent", true)) properties |= TransactionLogic::ORDER_DEPENDENT;
    if (flags.Read("stall_queue", false)) properties |= TransactionLogic::STALL_QUEUE;
    if (flags.Read("handle_timeouts", false)) properties |= TransactionLogic::HANDLE_TIMEOUTS;
    return properties;
}

}  // namespace

void ServerScheduledTransactions::Start() { StartRoutine(RegisterClientCommands()); }

void ServerScheduledTransactions::Update() {
    const auto server = ServerController::Instance();
    if (m_scheduledTransactions.empty() || !server || !server->HasAuth()) return;
    // Strictly later: an entry for second 100 waits while the clock reads 100 and is due at 100.5.
    if (SyncedTime::GetCurrentTimeInSeconds() <= m_scheduledTransactions.front().m_ts) return;

    // Taken off the list before it is submitted, so that a change to the list meanwhile cannot
    // touch it.
    const ScheduledTransaction due = std::move(m_scheduledTransactions.front());
    m_scheduledTransactions.erase(m_scheduledTransactions.begin());
    Engine::Make<GenericServerTransactionLogic>(due.m_actionId, due.m_data, due.m_properties)->Submit();
}

Engine::Routine ServerScheduledTransactions::RegisterClientCommands() {
    while (!ServerTransactionController::Instance()) co_await Engine::NextFrame();
    const auto add = ServerTransactionController::RegisterClientCommand;
    add("setScheduledTransaction", {this, &ServerScheduledTransactions::OnSet});
    add("clearAllScheduledTransactions", {this, &ServerScheduledTransactions::Clear});
    add("deleteScheduledTransaction", {this, &ServerScheduledTransactions::OnDelete});
    add("deleteAllScheduledTransactionsStartingWith", {this, &ServerScheduledTransactions::OnDeleteAllStartingWith});
}

void ServerScheduledTransactions::OnSet(const std::string& json) {
    DictReader payload(json);
    const auto id = payload.Read<std::string>("id");
    auto& schedules = m_scheduledTransactions;
    const auto earlier = std::ranges::find(schedules, id, &ScheduledTransaction::m_id);

    // Read into a copy, so that a payload that fails half way schedules nothing.
    ScheduledTransaction schedule = earlier != schedules.end() ? *earlier : ScheduledTransaction{.m_id = id};
    // For a known id, an absent time or action keeps its earlier value, while the properties start
    // from their defaults again and the data is replaced by the whole payload.
    payload.Serialise("action_ts", schedule.m_ts);
    payload.Serialise("action", schedule.m_actionId);
    schedule.m_properties = ReadProperties(DictReader(payload.GetValue("properties")));
    schedule.m_data = payload.GetHashtable();

    if (earlier != schedules.end()) schedules.erase(earlier);
    // upper_bound puts equal times in order of arrival: a new 20 among 10, 20 and 30 lands between
    // 20 and 30.
    schedules.insert(std::ranges::upper_bound(schedules, schedule.m_ts, {}, &ScheduledTransaction::m_ts), schedule);
}

void ServerScheduledTransactions::OnDelete(const std::string& json) {
    const auto id = DictReader(json).Read<std::string>("id");
    std::erase_if(m_scheduledTransactions, [&](const auto& schedule) { return schedule.m_id == id; });
}

void ServerScheduledTransactions::OnDeleteAllStartingWith(const std::string& json) {
    const auto prefix = DictReader(json).Read<std::optional<std::string>>("id");
    // Without an id nothing is deleted, whereas an empty one is a prefix of every id and deletes
    // them all.
    if (!prefix) return;
    std::erase_if(m_scheduledTransactions, [&](const auto& schedule) { return schedule.m_id.starts_with(*prefix); });
}

}  // namespace KW::Server
