/*
 * Server commands drive this code: two of them write balances from JSON, and a third reports a
 * list of changes to analytics without touching the balances. Local changes from
 * PlayerResourcesBase come in through SetBalance, and listeners hear of either kind through one
 * event.
 */
#include "framework/server/player/PlayerResourcesBase.h"

#include "framework/server/ServerTransactionController.h"
#include "framework/server/analytics/CoreAnalytics.h"

namespace KW::Server {
namespace {

/// These bring the whole wallet, which is not income.
bool IsSignIn(std::string_view source) {
    return source == "login" || source == "createAccount" || source == "resumeGame";
}

}  // namespace

ResourceBalances::ResourceBalances(const Engine::EnumInfo& types, bool omitLastResource)
    : m_resources(types.Entries().size() - (omitLastResource ? 1 : 0)), m_types(types) {
    ServerTransactionController::RegisterClientCommand("setPlayerResources",
                                                       {this, &ResourceBalances::SetPlayerResources});
    ServerTransactionController::RegisterClientCommand("updatePlayerResources",
                                                       {this, &ResourceBalances::UpdatePlayerResources});
    ServerTransactionController::RegisterClientCommand("logResourcesChanged",
                                                       {this, &ResourceBalances::LogResourcesChanged});
    for (const char* eventId : {"currency_earned", "currency_spent"})
        CoreAnalytics::RegisterSchema(eventId, CoreAnalytics::FrameworkSchema(eventId, "1-0-2"), true);
}

void ResourceBalances::SetBalance(int type, std::int64_t amount, bool sendUpdateSignal) {
    using Limits = std::numeric_limits<int>;
    // Callers add in 64 bits and the sum is cut here: 2,147,483,000 + 1,000 becomes 2,147,483,647
    // instead of wrapping to a negative balance. `at` throws for a type that has no balance, such
    // as an omitted last one.
    m_resources.at(type) = static_cast<int>(std::clamp<std::int64_t>(amount, Limits::min(), Limits::max()));
    if (sendUpdateSignal) SignalResourcesUpdated();
}

void ResourceBalances::SetResourcesFromJson(const std::string& json, bool clearValues, bool defaultSendSignal) {
    DictReader reader(json);
    // With balances 5 and 7 and a message that gives only the first, as 9, "setPlayerResources"
    // leaves 9 and 0, and "updatePlayerResources" leaves 9 and 7.
    for (int type = 0; type < std::ssize(m_resources); ++type)
        m_resources[type] = reader.Read(m_types.NameOf(type), clearValues ? 0 : m_resources[type]);
    // The message's own "update" entry wins over the command's default. One signal follows the
    // whole batch, so listeners never see it half applied.
    if (reader.Read("update", defaultSendSignal)) SignalResourcesUpdated();
}

void ResourceBalances::LogResourcesChanged(const std::string& json, const Engine::Ref<TransactionLogic>& logic) {
    // A change that comes without a transaction is attributed to "push".
    const std::string handlerId = logic ? logic->GetHandlerID() : "push";
    DictReader(json).IterateArray("resources", [&](int, DictReader* change) {
        if (change) LogChange(*change, handlerId);
    });
}

void ResourceBalances::LogChange(DictReader& change, const std::string& handlerId) const {
    const auto type = change.Read<std::string>("type");
    if (type.empty()) return;
    // Held in 64 bits so that negating the lowest 32-bit value below cannot overflow.
    const std::int64_t amount = change.Read<int>("amount");
    const auto reason = change.Read<std::string>("reason");
    const int balance = change.Read<int>("balance");

    // A change of -40 is logged as 40 spent, with the handler as source and the reason as item.
    // For income the reason is the source. A change of 0 logs nothing.
    if (amount < 0)
        LogToBI("currency_spent", {{"currency_type", type},
                                   {"amount", -amount},
                                   {"balance", balance},
                                   {"source", handlerId},
                                   {"item", reason}});
    else if (amount > 0 && !IsSignIn(reason))
        LogToBI("currency_earned",
                {{"currency_type", type}, {"amount", amount}, {"balance", balance}, {"source", reason}});
}

void ResourceBalances::LogToBI(const std::string& eventId, const Engine::Dictionary& parameters) const {
    // These come from the balances held now, whereas "balance" in the event comes from the
    // message.
    for (const int type : m_alwaysLoggedResources) parameters.Set(m_types.NameOf(type), m_resources.at(type));
    CoreAnalytics::Log(eventId, parameters);
}

}  // namespace KW::Server
