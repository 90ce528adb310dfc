#pragma once
#include <QString>

// Texts made from names a user or a card brought (files, folders, projects,
// playlists) are shown as written. Two places of Qt read more into a text
// than it says; these give the text that shows the name itself there.

// A tool tip is shown as rich text when Qt guesses markup in it: a file named
// "Tom's <b>quote.mp3" would lose its "<b>" and turn bold. The tip for `text`
// that shows every character of it.
QString toolTipShowing(const QString& text);

// A window title takes "[*]" for its unsaved-changes marker and drops it: the
// title for `text` that keeps it.
QString windowTitleShowing(const QString& text);
