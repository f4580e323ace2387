/*
 * Puts a message and a cost into a shared dialog opened by a flow event and passes the caller's
 * callback along; the two handlers registered here answer it with true or false.
 */
#include "game/ui/shell/spending/SpendConfirmationDialog.h"

#include "engine/core/Type.h"

namespace Brim {

using namespace Engine;

ENGINE_REGISTER(SpendConfirmationDialog);

void SpendConfirmationDialog::Describe(Type<SpendConfirmationDialog>& type) {
    type.Handler("OnConfirmClicked", &SpendConfirmationDialog::OnConfirmClicked)
        .Handler("OnRejectClicked", &SpendConfirmationDialog::OnRejectClicked);
}

void SpendConfirmationDialog::Show(const std::string& message, const ResourceCollection& cost,
                                   Callback<bool> callback) {
    Open("ON_CONFIRM_SPEND", {{"message", message}, {"cost", Value::From(cost)}}, std::move(callback));
}

}  // namespace Brim
