#pragma once
#include <QString>
#include <QStringList>

class QComboBox;
class QFont;
class QLabel;
class QListWidget;

// Names a user or a card brought, shown in labels: as written (every label
// is plain text, ClickableLabel), cut with "..." where the label has no room
// for them, and whole in the accessible name (and, for a name, the tool tip).
// A notice (frmSiNo, the message boxes) cuts nothing: it wraps a long name
// and makes room for it.

// `text` laid out in `lines` lines at most `width` pixels wide in `font`:
// broken at blanks, or inside a word wider than a line; line breaks of the
// text stay. What does not fit is cut and the last line ends in "...".
QString fittedText(const QString& text, const QFont& font, int width, int lines);

// `text` laid out in lines at most `width` pixels wide in `font`, however
// many it takes: broken at blanks, or inside a word (a long path) wider than
// a line; line breaks of the text stay. Nothing is cut.
QString wrappedText(const QString& text, const QFont& font, int width);

// Shows `text` in `label`: as it is when the label shows it whole, else
// fitted to the label's box (the lines its height holds when it wraps, one
// line otherwise). Its accessible name is the whole text.
void showFitted(QLabel* label, const QString& text);

// showFitted for a name; the tool tip holds the whole name, too.
void showName(QLabel* label, const QString& name);

// Adds `names` as entries, each with its whole name as its tool tip: a list
// cuts a long entry with "...". A drop-down list's own tool tip follows its
// selected entry.
void addNames(QListWidget* list, const QStringList& names);
void addNames(QComboBox* list, const QStringList& names);
