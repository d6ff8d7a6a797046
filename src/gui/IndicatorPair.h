#pragma once

#include <QObject>

class QLabel;
class QWidget;

namespace zweifisch {

// The two 24 x 24 pictures beside a field, at the same place: the OK picture
// when the field's check passes, the error picture when it fails. Exactly one
// of them is shown; the pair keeps the state itself so that it can be read
// also while its page is hidden.
class TIndicatorPair : public QObject {
    Q_OBJECT

public:
    TIndicatorPair(QWidget* parent, const QString& okName, const QString& errorName);

    [[nodiscard]] QLabel* ImageOK() const { return FImageOK; }
    [[nodiscard]] QLabel* ImageError() const { return FImageError; }
    [[nodiscard]] bool IsOk() const { return FOk; }

    void SetOk(bool ok);
    // What screen readers say of the pictures: "Eingabe in Ordnung", or
    // "Eingabe fehlt: " and the reason; the field's name as description.
    void SetErrorReason(const QString& reason);
    void SetFieldName(const QString& field);
    void SetPictures(const QString& okPicture, const QString& errorPicture);
    void SetGeometry(int x, int y);

    static constexpr int Size = 24;

signals:
    void Changed(bool ok);

private:
    QLabel* FImageOK;
    QLabel* FImageError;
    bool FOk = false;
};

} // namespace zweifisch
