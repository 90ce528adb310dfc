#pragma once
#include <QString>
#include <cstdint>

// The usual ways of using the message window, so callers need not repeat the
// calling sequence (load, title, message and colour, optional single button,
// modal showing).

// A Yes/No question. Returns state().answers.RispostaSiNo: 1 yes, 2 no, 0 closed with
// the close box.
uint8_t askYesNo(const QString& title, const QString& message);

// The caption of a notice's one button ("OK" in the language in use).
QString okButtonText();

// A notice with one button captioned buttonText; error shows the message in
// the orange of error texts.
void showNotice(const QString& title, const QString& message, const QString& buttonText, bool error = false);

// The notice of a preview whose file is not where its row says: the texts of
// 9011018 (title) and 9011017, then the file's path on a line of its own; or,
// when a folder, a device or a pipe of that name is there, that it is no MP3
// audio file (9011276, 9011277).
void showMissingFile(const QString& path, const QString& buttonText);
