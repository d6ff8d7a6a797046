/*
 * Puts two labels on the parent widget at the same spot and shows one or the other as a field's
 * check passes or fails. The Changed signal fires only when the kept state really flips.
 * Accessible names and descriptions tell screen readers which picture is shown and which field it
 * belongs to.
 */
#include "gui/IndicatorPair.h"

#include "gui/ResImage.h"

#include <QLabel>

namespace zweifisch {

TIndicatorPair::TIndicatorPair(QWidget* parent, const QString& okName, const QString& errorName)
    : QObject(parent), FImageOK(new QLabel(parent)), FImageError(new QLabel(parent)) {
    for (QLabel* image : {FImageOK, FImageError}) {
        image->setFixedSize(Size, Size);
        image->setAlignment(Qt::AlignCenter);
    }
    FImageOK->setObjectName(okName);
    FImageError->setObjectName(errorName);
    // Only the error picture is left showing, which matches the initial FOk of false.
    FImageOK->setVisible(false);
    FImageOK->setAccessibleName(QStringLiteral("Eingabe in Ordnung"));
    // Gives the error picture its accessible name, with an empty reason at first.
    SetErrorReason(QString());
}

void TIndicatorPair::SetErrorReason(const QString& reason) {
    FImageError->setAccessibleName(QStringLiteral("Eingabe fehlt: ") + reason);
}

void TIndicatorPair::SetFieldName(const QString& field) {
    FImageOK->setAccessibleDescription(field);
    FImageError->setAccessibleDescription(field);
}

void TIndicatorPair::SetOk(bool ok) {
    // Visibility relative to the page: the page itself may be hidden.
    FImageOK->setVisible(ok);
    FImageError->setVisible(!ok);
    // Visibility is set on every call, but Changed fires only on a real change, so a first
    // SetOk(false) emits nothing.
    if (ok != FOk) {
        FOk = ok;
        emit Changed(ok);
    }
}

void TIndicatorPair::SetPictures(const QString& okPicture, const QString& errorPicture) {
    AssignResImage(FImageOK, okPicture);
    AssignResImage(FImageError, errorPicture);
}

void TIndicatorPair::SetGeometry(int x, int y) {
    // Both labels get the same position so that one always covers the place of the other.
    FImageOK->move(x, y);
    FImageError->move(x, y);
}

} // namespace zweifisch
