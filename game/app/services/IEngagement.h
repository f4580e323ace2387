#pragma once

#include <string>

#include "engine/core/Callback.h"
#include "framework/core/Service.h"

namespace Brim {

/// The customer-engagement service, which decides whom to send remote pushes.
class IEngagement : public KW::Service<IEngagement> {
public:
    virtual void ChangeUser(const std::string& userId) = 0;
    virtual void AddAlias(const std::string& alias, const std::string& label) = 0;
    /// The answer comes in a later frame.
    virtual void PromptUserForPushPermissions(const Engine::Callback<bool>& onResponse) = 0;

protected:
    ~IEngagement() = default;
};

}  // namespace Brim
