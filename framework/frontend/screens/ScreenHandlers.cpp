/*
 * Offers a back press to live handlers in order until one takes it; one that throws counts as
 * declining it.
 */
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {

bool OfferBackButton(Handlers<IBackButtonHandler> handlers) {
    bool handled = false;
    for (const Engine::Handle<IBackButtonHandler>& handler : handlers) {
        if (handler && !handled) Engine::Guarded(handler.Token()->object, [&] { handled = handler->OnBackButton(); });
    }
    return handled;
}

}  // namespace KW::Frontend
