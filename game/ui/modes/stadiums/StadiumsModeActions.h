#pragma once

#include <string>

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

class PackData;

/// A completed stadium's rewards: collects them, opens each pack among them on the server, and reveals everything
/// together.
class StadiumsModeActions final : public Engine::Component {
public:
    static void Describe(Engine::Type<StadiumsModeActions>& type);

    void CollectRewards();
    /// Reveals rewards that the server has already granted, given its answer to the collection; packs among them are
    /// opened first.
    void RevealCollected(const std::string& stadiumId, const Engine::Dictionary& collected);
    void StartStadiumCompletionReveal(Engine::Ref<PackData> packData, Engine::List allRewards,
                                      const std::string& stadiumId);
    void OnStadiumCompletionRevealComplete(bool success);
    static std::string GetStadiumDisplayName(const std::string& stadiumId);

private:
    void Awake() override;
    Engine::Routine CollectionRoutine(std::string stadiumId);
    Engine::Routine RevealRoutine(std::string stadiumId, Engine::Dictionary result);

    Engine::Handle<KW::Frontend::UIDataDictionary> ui_dd;
    int m_unopenedPacks = 0;  ///< Of the last collection.
};

/// Hands rewards that the server has already granted to the reveal: the purchase step sends nothing.
class StadiumCompletionRewardsController final : public Engine::Object, public IPurchaseRewardsController {
public:
    StadiumCompletionRewardsController(Engine::List allRewards, std::string stadiumId)
        : m_allRewards(std::move(allRewards)), m_stadiumId(std::move(stadiumId)) {}

    void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string& stack,
                  const CancellationToken& ct) override;

private:
    Engine::List m_allRewards;  ///< Reward lists, in the order in which they came.
    std::string m_stadiumId;
};

/// A stadium's play button, for views other than the carousel: opens the stadium's pre-match.
class StadiumPlayAction final : public Engine::Component {
public:
    static void Describe(Engine::Type<StadiumPlayAction>& type);

    void PlayStadium();

private:
    void Awake() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> ui_dd;
};

}  // namespace Brim
