#pragma once

namespace Brim::LoginPopups {

/// What may come up by itself when the player arrives in the front end, each under a rate limit kept per player in
/// synced seconds. Each test that says yes also records the showing, as the caller then shows it.

/// A chained offer that has begun since the last such pop-up, or any running one once the tweak's hours have passed;
/// never over a lesson.
bool TakeChainedOfferDue();
/// The season's live hub, when the season runs, the player has come to it, and it has news or has not been opened by
/// itself within the tweak's hours.
bool TakeLiveHubDue();

}  // namespace Brim::LoginPopups
