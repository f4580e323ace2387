#include "framework/core/encoding/Nonce.h"

#include "engine/core/Global.h"

namespace KW::Nonce {
namespace {

Engine::Global<int> g_lastNonce;

}  // namespace

int GetNonce() { return ++*g_lastNonce; }

}  // namespace KW::Nonce
