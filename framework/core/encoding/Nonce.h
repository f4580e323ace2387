#pragma once

namespace KW::Nonce {

/// 1, 2, 3 and so on for the life of the process. Main thread only.
int GetNonce();

}  // namespace KW::Nonce
