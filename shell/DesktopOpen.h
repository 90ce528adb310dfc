#pragma once
#include <QString>

// Opens a document, a report, a folder or an MP3 file with the desktop's
// default application; when that fails the user is told which file could not
// be opened (texts 9011020 / 9011021). Returns whether it opened.
bool openWithDesktop(const QString& path);

// The help procedure of the windows: opens the help document the language file
// names (helpDocumentPath) with an hourglass meanwhile.
void openHelpDocument();
