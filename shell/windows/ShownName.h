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

// `text` with a line break inside each word wider than `width` pixels in
// `font` (a long path, with no blank to break at), where a line of that width
// ends; the text's own line breaks stay and nothing is cut. Every other break
// is the wrap's of the control showing it, at blanks: a sentence reaches a
// screen reader whole, not in pieces broken where a line happened to end.
QString brokenLongWords(const QString& text, const QFont& font, int width);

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
