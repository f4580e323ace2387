#pragma once

#include "game/ui/shell/dialogs/SharedDialog.h"

namespace Brim {

/// A sentence and a button.
class MessageDialog final : public KW::Frontend::SingletonFEScreen<MessageDialog>, public SharedDialog<MessageDialog> {
public:
    static void Describe(Engine::Type<MessageDialog>& type);
    static void Show(const std::string& message, const std::string& buttonText, Engine::Callback<> callback = {});

private:
    void OnConfirmClicked() { Answer(); }
};

/// The same under a title.
class TitledMessageDialog final : public KW::Frontend::SingletonFEScreen<TitledMessageDialog>,
                                  public SharedDialog<TitledMessageDialog> {
public:
    static void Describe(Engine::Type<TitledMessageDialog>& type);
    static void Show(const std::string& title, const std::string& message, const std::string& buttonText,
                     Engine::Callback<> callback = {});

private:
    void OnConfirmClicked() { Answer(); }
};

/// Says that something worked. Any text that is left empty has a default.
class SuccessfulActionDialog final : public KW::Frontend::SingletonFEScreen<SuccessfulActionDialog>,
                                     public SharedDialog<SuccessfulActionDialog> {
public:
    static void Describe(Engine::Type<SuccessfulActionDialog>& type);
    static void Show(const std::string& title, const std::string& message, const std::string& buttonText,
                     Engine::Callback<> callback = {});

private:
    void OnConfirmClicked() { Answer(); }
};

/// A message over a countdown to a synced moment. The callback hears whether the player accepted.
class MessageTimerDialog final : public KW::Frontend::SingletonFEScreen<MessageTimerDialog>,
                                 public SharedDialog<MessageTimerDialog, bool> {
public:
    static void Describe(Engine::Type<MessageTimerDialog>& type);
    static void Show(const std::string& title, const std::string& message, const std::string& timerHeader,
                     double timeStamp, Engine::Callback<bool> callback, const std::string& acceptText,
                     const std::string& rejectText, bool allowReject);

private:
    void OnAccept(bool accept) { Answer(accept); }
};

}  // namespace Brim
