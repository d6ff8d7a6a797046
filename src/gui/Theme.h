#pragma once

namespace zweifisch {

// The program's look: Qt's Fusion style with a calm, neutral palette and
// 14-point text everywhere. Applied to the whole application, so the dialogs
// share it.
void ApplyNeutralTheme();

// The font size of all text, in points.
inline constexpr int ThemeFontPointSize = 14;

} // namespace zweifisch
