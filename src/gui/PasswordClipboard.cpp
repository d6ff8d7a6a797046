#include "gui/PasswordClipboard.h"

#include "platform/Wipe.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>

namespace zweifisch {

namespace {

// Klipper and other clipboard managers leave data with this hint out of
// their history.
const QString PasswordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

QClipboard* Clipboard() {
    return QGuiApplication::clipboard();
}

} // namespace

TPasswordClipboard::TPasswordClipboard(QObject* parent)
    : QObject(parent), FExpiry(new QTimer(this)) {
    FExpiry->setObjectName(QStringLiteral("ClipboardExpiry"));
    FExpiry->setSingleShot(true);
    FExpiry->setInterval(HoldTime);
    connect(FExpiry, &QTimer::timeout, this, &TPasswordClipboard::Withdraw);
    if (QClipboard* clipboard = Clipboard()) {
        // Someone else's copy replaced ours: it is no longer ours to clear.
        connect(clipboard, &QClipboard::dataChanged, this, [this] {
            if (!FBytes.isNull() && !HoldsOurs()) {
                Forget();
            }
        });
    }
}

// The password does not outlive the program in the clipboard.
TPasswordClipboard::~TPasswordClipboard() {
    const QSignalBlocker quiet(this); // the listeners may be gone already
    Withdraw();
}

void TPasswordClipboard::Offer(const QString& password) {
    QClipboard* clipboard = Clipboard();
    if (clipboard == nullptr) {
        return;
    }
    Withdraw();
    FBytes = password.toUtf8();
    auto* data = new QMimeData;
    data->setData(QStringLiteral("text/plain"), FBytes);
    data->setData(PasswordManagerHint, QByteArrayLiteral("secret"));
    FOffered = data;
    clipboard->setMimeData(data); // the clipboard owns it from here on
    FExpiry->start();
    emit HeldChanged(true);
}

bool TPasswordClipboard::HoldsOurs() const {
    const QClipboard* clipboard = Clipboard();
    return clipboard != nullptr && !FOffered.isNull() && clipboard->mimeData() == FOffered.data();
}

void TPasswordClipboard::Withdraw() {
    if (FBytes.isNull()) {
        return;
    }
    const bool ours = HoldsOurs();
    // The clipboard's copy and ours share one buffer: zero it in place, where
    // writing through data() would zero a private copy only. Nothing is
    // served from it any more, the clipboard is emptied right after.
    if (ours) {
        SecureZero(const_cast<char*>(FBytes.constData()), static_cast<std::size_t>(FBytes.size()));
        Clipboard()->clear();
    }
    Forget();
}

void TPasswordClipboard::Forget() {
    if (FBytes.isNull()) {
        return;
    }
    if (!FBytes.isEmpty()) {
        SecureZero(const_cast<char*>(FBytes.constData()), static_cast<std::size_t>(FBytes.size()));
    }
    FBytes = QByteArray();
    FOffered.clear();
    FExpiry->stop();
    emit HeldChanged(false);
}

} // namespace zweifisch
