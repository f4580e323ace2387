#pragma once

#include <string>

#include "engine/core/Callback.h"

namespace KW::Server {

class TransactionLogic;

/// What runs a client command: `{this, &Wallet::SetBalance}`. It takes the command's JSON text and, if it cares, the
/// transaction whose reply carried the command (empty for a push over the socket).
class ResponseHandlerFunc : public Engine::Callback<std::string, Engine::Ref<TransactionLogic>> {
public:
    using Callback::Callback;

    template <class OwnerType, class Class>
    ResponseHandlerFunc(OwnerType* owner, void (Class::*method)(const std::string& json))
        : Callback(owner, [owner, method](const std::string& json, const Engine::Ref<TransactionLogic>&) {
              (owner->*method)(json);
          }) {
        m_method = Engine::IdOfMethod(method);
    }

    bool operator==(const ResponseHandlerFunc& other) const {
        return m_owner == other.m_owner && m_method == other.m_method;
    }
};

}  // namespace KW::Server
