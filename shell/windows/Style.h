#pragma once
#include <QColor>

// The one style sheet of the program's windows, installed on the application
// by the first window that loads. Windows mark what they want styled with
// dynamic properties rather than style sheets of their own:
//   tirkForm    every window (the Form sets it): the light background
//   heading     a label that heads a group of controls
//   note        a secondary, explanatory label
//   menuCaption a caption of the main menu's buttons
void installApplicationStyle();

// The blue of the window designs' bars and buttons.
inline QColor designBlue() { return QColor(56, 131, 188); }

// A colour as the window designs store it: 0x00BBGGRR (255 is red, 33023 the
// orange of error texts, 16777215 white).
QColor colorFromValue(int value);

// The orange of error texts and refusal notices, as a design value (colorFromValue).
inline constexpr int kErrorTextColour = 33023;
