#pragma once

// What a screen reader is told about the windows and the controls Qt has no
// class of its own for, through Qt's accessibility bridge:
//   - a window is a frame, or a dialog while it is shown modal, named by its
//     title;
//   - nothing is pressed that is hidden (for the project's kind, or with its
//     window) or closed to input (shell/windows/WindowInput.h);
//   - a ClickableLabel that is a button (a picture button, a picture with an
//     action) is a push button named by its text, or by the name its window
//     gave it, with a Press action; what lies inside it (the picture of a
//     picture button) is part of it, not a control of its own;
//   - a ClickableLabel that only reacts to a click or a double-click keeps its
//     kind (a text or a picture) and gains a Press action doing what the
//     click does;
//   - a check box or an option button ticked by a screen reader's Toggle is
//     clicked, so its window's click handler runs as at a click;
//   - a DropDownList is named by its caption (the name its window gave it, or
//     the label beside it), its entry being its value, not its name.
// Installed once, by the first window or such control made.
void installAccessibleControls();
