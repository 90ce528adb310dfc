#pragma once
#include <QAnyStringView>
#include <QString>
#include <QStringList>

// Texts come from the language file by seven-digit key: the window number in
// three digits and the item in four (item 0000 is the window's caption).

inline constexpr int kLocaleItalian = 1040;

// Chooses the language file into FileLingua; may end the program when no
// English language file exists.
void ImpostaFileLingua();
// Reading a text of the language in use, the one way the program spells it.
// The text of `key` in [Strings] of the language file in use; "" when missing.
// "%1".."%9" are filled from `args` in one pass, so a file name holding "%2"
// stays as it is. A sentence of our own (window 901 from item 1100 on: the
// detail lines of failures) or a text given values that the language file
// lacks reads from English.lan; a text with values missing there too shows
// the key and the values, so a file name is never lost.
QString LeggiStringaLingua(QAnyStringView key, const QStringList& args = {});
// The key of window `window`, item `item`, for an item worked out as the
// program runs (the n-th entry of a list): languageKey(19, 15 + 2) is
// "0190017". A key the code names is written out whole, "0190017", so that
// a search for it finds every use.
QString languageKey(int window, int item);
// One key of a language file: at most 253 characters; a missing file gives
// the default and is never created.
QString LeggiIniLingua(const QString& file, const QString& section, const QString& key, const QString& def);
// A name from outside (a card, a project folder made elsewhere) as a sentence
// shows it: control characters as "?", and a name longer than a line cut in
// its middle with "...", so a hostile name never fills a message.
QString shortForMessage(const QString& text);
// The same for a file's name from outside, which a notice shows whole so the
// user can tell which file it is: only a text longer than any file's name
// (NAME_MAX bytes) is cut in its middle.
QString fileNameForMessage(const QString& name);
// The language folder in the program folder.
QString languageFolder();

// Path of the help document named by [HelpFiles] 001; the Help folder itself
// when no usable name is given.
QString helpDocumentPath();
