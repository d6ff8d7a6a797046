/*
 * Sets the Fusion style, a neutral palette and the font size on QApplication, so every widget and
 * dialog takes them. Call it once, before windows are built, so they start with this look.
 */
#include "gui/Theme.h"

#include <QApplication>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace zweifisch {

void ApplyNeutralTheme() {
    // When Fusion cannot be created, the platform's style stays, and the palette and font below
    // still apply.
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }

    // Starts from a default palette, so the roles not set here keep Qt's colours.
    QPalette palette;
    const QColor window(0xF2, 0xF1, 0xEF);
    const QColor text(0x22, 0x26, 0x22);
    const QColor accent(0x3E, 0x5C, 0x46); // the green-grey of the header line
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::AlternateBase, QColor(0xE8, 0xE7, 0xE4));
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::Button, QColor(0xE6, 0xE5, 0xE2));
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Highlight, accent);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFD, 0xE8));
    palette.setColor(QPalette::ToolTipText, text);
    palette.setColor(QPalette::PlaceholderText, QColor(0x80, 0x80, 0x80));
    // All disabled text, whether in labels, buttons or fields, shares one grey.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x9A, 0x9A, 0x9A));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x9A, 0x9A, 0x9A));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x9A, 0x9A, 0x9A));
    QApplication::setPalette(palette);

    // Only the size changes; the family stays that of the application's current font.
    QFont font = QApplication::font();
    font.setPointSize(ThemeFontPointSize);
    QApplication::setFont(font);
}

} // namespace zweifisch
