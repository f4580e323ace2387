#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "game/app/purchases/PurchaseRewardsControllers.h"

namespace KW::Server {
class TransactionLogic;
}

namespace Brim {

class PackData;
class PlayerStadiumsModeCrates;

/// The buttons of one crate slot: start the unlock, skip the wait, open, show what it may hold. The slot's `index` is
/// also the crate's place in the server's list. The server decides every change; its update redraws the slots.
class CrateActions final : public Engine::Component {
public:
    static void Describe(Engine::Type<CrateActions>& type);

    void StartUnlockingCrate();
    /// For gems, after the player has confirmed; free while the lesson shows how.
    void UnlockCrate();
    void openCrate();
    void OnShowPackInfo();
    /// Asks the server to unlock a crate whose wait has run out.
    static void CheckUnlocking();

    int m_index = 0;

private:
    void Unlock();
    void OnPackData(const Engine::Ref<KW::Server::TransactionLogic>& logic);
    void StartCrateReveal(const Engine::Ref<PackData>& pack);
    void OnCrateRevealComplete(bool success);
    /// The stack of the screen that holds the slot.
    std::string StackName() const;
    /// The screen's object name, or the layer's.
    std::string Location() const;
};

/// Opens a crate on the server for the reveal, which then shows what it held.
class CrateOpenRewardsController final : public Engine::Object, public IPurchaseRewardsController {
public:
    explicit CrateOpenRewardsController(int crateIndex) : m_crateIndex(crateIndex) {}

    void Purchase(const SuccessCallback& onSuccess, const FailCallback& onFail, const std::string& stack,
                  const CancellationToken& ct) override;

private:
    int m_crateIndex;
};

/// Fetches a crate's pack record for its reveal, and says so when there is none. Null then.
Engine::Ref<PackData> ReadCratePack(const Engine::Ref<KW::Server::TransactionLogic>& logic);

}  // namespace Brim
