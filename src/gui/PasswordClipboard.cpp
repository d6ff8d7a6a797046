#include "gui/PasswordClipboard.h"

#include "platform/Wipe.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalBlocker>
#include <QTimer>

namespace zweifisch {

namespace {

// Marks that ask whoever watches the clipboard to leave the password alone,
// put beside it: Klipper and other clipboard managers of the Linux desktops
// leave data with the first one out of their history. On Windows Qt turns a
// format named like a registered clipboard format into that format: these
// keep the password out of clipboard monitors, the clipboard history (Win+V)
// and the cloud clipboard (the last two read the DWORD 0 as "no").
struct TClipboardMark {
    QString Format;
    QByteArray Value;
};

const QList<TClipboardMark>& ClipboardMarks() {
    static const QList<TClipboardMark> marks = {
        {QStringLiteral("x-kde-passwordManagerHint"), QByteArrayLiteral("secret")},
#ifdef Q_OS_WIN
        {QStringLiteral("ExcludeClipboardContentFromMonitorProcessing"), QByteArray(4, '\0')},
        {QStringLiteral("CanIncludeInClipboardHistory"), QByteArray(4, '\0')},
        {QStringLiteral("CanUploadToCloudClipboard"), QByteArray(4, '\0')},
#endif
    };
    return marks;
}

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
    for (const TClipboardMark& mark : ClipboardMarks()) {
        data->setData(mark.Format, mark.Value);
    }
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
