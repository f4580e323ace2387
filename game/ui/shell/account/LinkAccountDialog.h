#pragma once

#include "engine/core/Callback.h"
#include "engine/scene/Component.h"
#include "framework/frontend/screens/ScreenHandlers.h"

namespace KW::Frontend {
class UIDataDictionary;
}

namespace Brim {

/// Invites a player whose career is not linked to link it, and tells the flow whether it is: it leaves by itself as
/// soon as it has the focus of a linked career.
class LinkAccountDialog : public Engine::Component,
                          public KW::Frontend::IScreenActivatedHandler,
                          public KW::Frontend::IFocusHandler {
public:
    static void Describe(Engine::Type<LinkAccountDialog>& type);

    /// Run once, and forgotten, when the next dialog to be shown exits; a prompt that asks for one sets it.
    static void SetCallback(Engine::Callback<> callback);

    void OnScreenActivated() override;
    void OnFocus(bool initial) override;

    /// To the account screen.
    void OnLinkAccount();
    /// Asks whether to go on without linking.
    void OnLater();
    /// "ON_LINKED" or "ON_DONE", then the callback.
    void OnExit();

private:
    void Awake() override;

    Engine::Handle<KW::Frontend::UIDataDictionary> m_dd;
};

/// The gaming partner's prompt: its rewards wait for a linked career.
class PrimeLinkAccountDialog final : public LinkAccountDialog {
public:
    static void Describe(Engine::Type<PrimeLinkAccountDialog>& type);

    /// Asks the flow for the prompt; `callback` runs when it exits.
    static void Show(Engine::Callback<> callback);
};

/// The marketplace partner's prompt: its claims pay a linked career.
class AmazonMarketplaceLinkAccountDialog final : public LinkAccountDialog {
public:
    static void Describe(Engine::Type<AmazonMarketplaceLinkAccountDialog>& type);

    /// Asks the flow for the prompt; `callback` runs when it exits.
    static void Show(Engine::Callback<> callback);
};

}  // namespace Brim
