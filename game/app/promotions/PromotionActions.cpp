/*
 * Graph actions that let a state graph branch on the partners' promotions.
 * BuildPromotionalTransitionsList writes the waiting events into a graph variable, and
 * ShowPromotionalMessages takes one off on each entry, so a graph runs the first once and returns
 * to the second until it sends "ON_DONE". The other two actions turn a yes-or-no question to
 * AmazonMarketplaceManager into one of two events.
 */
#include "engine/core/Text.h"
#include "engine/core/Type.h"
#include "engine/graph/GraphAction.h"
#include "framework/core/ListExtensions.h"
#include "game/app/promotions/PartnerPromotions.h"

namespace Brim {
namespace {

using namespace Engine;

/// Lists the event of each partner whose rewards are waiting, with commas between.
class BuildPromotionalTransitionsList final : public GraphAction {
public:
    static void Describe(Type<BuildPromotionalTransitionsList>& type) {
        type.Field("m_transitionsList", &BuildPromotionalTransitionsList::m_transitionsList).Names("variable");
    }

private:
    void OnEnter() override {
        // The order here is the order of the events: with both partners waiting the variable
        // becomes "ON_PRIME,ON_AMAZON", and with neither it becomes empty.
        const std::pair<Handle<IPromotionalMessageHandler>, const char*> partners[] = {
            {PrimeGamingManager::Instance(), "ON_PRIME"}, {AmazonMarketplaceManager::Instance(), "ON_AMAZON"}};
        std::vector<std::string> events;
        for (const auto& [partner, event] : partners)
            if (partner->HasUncollectedRewards()) events.push_back(event);
        Variables().Set(m_transitionsList, Join(events, ","));
        SendEvent("ON_DONE");
        Finish();
    }

    // Holds the name of the graph variable, not the list. ShowPromotionalMessages has to be given
    // the same name to find the events.
    std::string m_transitionsList;
};
ENGINE_REGISTER(BuildPromotionalTransitionsList);

/// Takes the first event off that list and sends it; "ON_DONE" when none is left.
class ShowPromotionalMessages final : public GraphAction {
public:
    static void Describe(Type<ShowPromotionalMessages>& type) {
        type.Field("m_transitionsList", &ShowPromotionalMessages::m_transitionsList).Names("variable");
    }

private:
    void OnEnter() override {
        // From "ON_PRIME,ON_AMAZON" this sends "ON_PRIME" and leaves "ON_AMAZON" for the next
        // entry.
        std::vector<std::string> events = SplitNonEmpty(Variables().Get(m_transitionsList).ToString(), ",");
        SendEvent(events.empty() ? "ON_DONE" : KW::ListExtensions::PopFront(events));
        Variables().Set(m_transitionsList, Join(events, ","));
        Finish();
    }

    std::string m_transitionsList;
};
ENGINE_REGISTER(ShowPromotionalMessages);

class HasNewAmazonRewardsToCollect final : public GraphAction {
    void OnEnter() override {
        SendEvent(AmazonMarketplaceManager::Instance()->HasUncollectedRewards() ? "ON_COLLECT"
                                                                                : "ON_NOTHING_TO_COLLECT");
        Finish();
    }
};
ENGINE_REGISTER(HasNewAmazonRewardsToCollect);

// Having a claim at all is enough here, whether or not it has been claimed or collected.
class IsAmazonCustomer final : public GraphAction {
    void OnEnter() override {
        SendEvent(AmazonMarketplaceManager::Instance()->HasClaims() ? "ON_AMAZON_CUSTOMER" : "ON_NOT_AMAZON_CUSTOMER");
        Finish();
    }
};
ENGINE_REGISTER(IsAmazonCustomer);

}  // namespace
}  // namespace Brim
