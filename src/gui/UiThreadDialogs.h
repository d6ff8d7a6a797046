#pragma once

#include "operations/IMessageDialogs.h"

#include <functional>
#include <memory>

class QObject;

// The dialogs of an operation that runs on a worker thread. Each call is
// carried out by Target on the thread of Context (the window's thread), in
// the order the operation makes them, while the worker waits for the answer:
// the operation's questions and errors stay the window's modal dialogs.
class TUiThreadDialogs : public IMessageDialogs {
public:
    TUiThreadDialogs(QObject* context, IMessageDialogs& target);
    ~TUiThreadDialogs() override;
    TUiThreadDialogs(const TUiThreadDialogs&) = delete;
    TUiThreadDialogs& operator=(const TUiThreadDialogs&) = delete;

    void ShowError(const std::u16string& text) override;
    bool Confirm(const std::u16string& text) override;
    bool ConfirmLossyPassword(const std::u16string& text) override;
    void ShowInformation(const std::u16string& text) override;

    // From now on every call returns at once without a dialog, a question
    // with "Nein"; a call the worker is waiting for returns so as well. For
    // an operation whose window goes away.
    void Abandon();

    // Hears on the window's thread when one of these dialogs opens (true)
    // and closes (false).
    void SetOnDialog(std::function<void(bool open)> onDialog);

private:
    struct TShared;
    bool Call(std::function<bool(IMessageDialogs&)> dialog, bool fallback);

    QObject* FContext;
    IMessageDialogs& FTarget;
    std::shared_ptr<TShared> FShared;
};
