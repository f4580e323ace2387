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
    /// Has each remote push call the handler of that name on the scene object of that name, with the push as JSON.
    virtual void ListenForPushes(const std::string& objectName, const std::string& received, const std::string& opened,
                                 const std::string& deleted) {}

protected:
    ~IEngagement() = default;
};

}  // namespace Brim
