#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>

#include <chrono>

class QMimeData;
class QTimer;

namespace zweifisch {

// The password as the window puts it into the clipboard, and takes it out
// again like a password tool does: after a while, when asked ("Neu") and when
// the program ends, but only while the clipboard still holds what we put
// there, never what the user copied since. Desktop clipboard managers are
// asked to keep it out of their history.
class TPasswordClipboard : public QObject {
    Q_OBJECT

public:
    explicit TPasswordClipboard(QObject* parent = nullptr);
    ~TPasswordClipboard() override;
    TPasswordClipboard(const TPasswordClipboard&) = delete;
    TPasswordClipboard& operator=(const TPasswordClipboard&) = delete;

    static constexpr std::chrono::seconds HoldTime{30};

    // Puts Password into the clipboard and starts the hold time anew.
    void Offer(const QString& password);
    // Empties the clipboard if it still holds our password.
    void Withdraw();
    // Whether the clipboard holds the password we put there.
    [[nodiscard]] bool HoldsOurs() const;

signals:
    // The clipboard came to hold our password, or stopped holding it.
    void HeldChanged(bool held);

private:
    void Forget();

    QTimer* FExpiry;
    QPointer<QMimeData> FOffered; // what we gave the clipboard; gone once replaced
    QByteArray FBytes;            // the password's bytes, shared with FOffered
};

} // namespace zweifisch
