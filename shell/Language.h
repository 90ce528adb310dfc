#pragma once
#include <QString>
#include <QStringList>

// Texts come from the language file by seven-digit key: the window number in
// three digits and the item in four (item 0000 is the window's caption).

inline constexpr int kLocaleItalian = 1040;

// Chooses the language file into FileLingua; may end the program when no
// English language file exists.
void ImpostaFileLingua();
// The text of `key` in [Strings] of the language file in use; "" when missing.
QString LeggiStringaLingua(const QString& key);
// One key of a language file: at most 253 characters; a missing file gives
// the default and is never created.
QString LeggiIniLingua(const QString& file, const QString& section, const QString& key, const QString& def);
// A sentence of our own (a detail line of a failure) in the language in use,
// "%1".."%9" filled from `args` in one pass, so a file name holding "%2" stays
// as it is. A key the language file lacks reads from English.lan; failing
// that, the key and the arguments, so a file name is never lost.
QString languageText(const char* key, const QStringList& args = {});
// Shorthand: the text of window `window`, item `item` ("0090013" for 9, 13).
QString T(int window, int item);
// The language folder in the program folder.
QString languageFolder();

// Path of the help document named by [HelpFiles] 001; the Help folder itself
// when no usable name is given.
QString percorsoHelp();
