#pragma once

#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Log.h"

// A screen calls these on the components of its own object; a layer, on those of its object and every descendant.
namespace KW::Frontend {

/// It is about to be shown: whatever was leaving has left.
class IScreenActivatedHandler {
public:
    virtual void OnScreenActivated() = 0;

protected:
    ~IScreenActivatedHandler() = default;
};

class ITransitionInFinishHandler {
public:
    virtual void OnTransitionInFinish() = 0;

protected:
    ~ITransitionInFinishHandler() = default;
};

class ITransitionOutStartHandler {
public:
    virtual void OnTransitionOutStart() = 0;

protected:
    ~ITransitionOutStartHandler() = default;
};

/// It has finished leaving.
class IScreenDisabledHandler {
public:
    virtual void OnScreenDisabled() = 0;

protected:
    ~IScreenDisabledHandler() = default;
};

class IFocusHandler {
public:
    virtual void OnFocus(bool isInitialFocus) = 0;

protected:
    ~IFocusHandler() = default;
};

/// Screens only.
class IUnfocusHandler {
public:
    virtual void OnUnfocus() = 0;

protected:
    ~IUnfocusHandler() = default;
};

/// Screens only: every frame in which it is the top screen and nothing is in transition.
class IScreenUpdateHandler {
public:
    virtual void OnScreenUpdate() = 0;

protected:
    ~IScreenUpdateHandler() = default;
};

/// The top screen is asked first, then its layers, until one returns true.
class IBackButtonHandler {
public:
    virtual bool OnBackButton() = 0;

protected:
    ~IBackButtonHandler() = default;
};

template <class Interface>
using Handlers = std::vector<Engine::Handle<Interface>>;

/// Calls each handler that still exists. A throw is logged and goes no further, so that no transition is stranded.
template <class Interface, class... Args>
void NotifyHandlers(Handlers<Interface> handlers, void (Interface::*method)(Args...), Args... args) {
    for (const Engine::Handle<Interface>& handler : handlers) {
        if (handler) Engine::Guarded(handler.Token()->object, [&] { ((*handler).*method)(args...); });
    }
}

/// Asks each in turn, and returns whether one took the press.
bool OfferBackButton(Handlers<IBackButtonHandler> handlers);

}  // namespace KW::Frontend
