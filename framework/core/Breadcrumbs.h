#pragma once

#include <string>

#include "engine/core/Log.h"

/// Carries notes for crash reports up to the crash reporter. What nobody listens for is dropped. Main thread only.
namespace KW::Breadcrumbs {

struct Breadcrumb {
    std::string message;
    std::string category;
    Engine::eLogLevel level = Engine::eLogLevel::Info;
};

void Add(const Breadcrumb& breadcrumb);
Engine::Event<Breadcrumb>& OnAdded();

}  // namespace KW::Breadcrumbs
