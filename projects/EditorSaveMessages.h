#pragma once
#include "projects/EditorSave.h"

#include <QString>
#include <QStringList>

// What an editor tells the user after its save, in the language in use.
struct EditorSaveMessage {
    QString title;
    QString text;   // "" when there is nothing to tell
    bool error = false;
};

// The language keys of one editor's save messages, given by name
// (designated initialisers, in this order), so that two keys cannot trade
// places unseen.
struct EditorSaveTexts {
    const char* failureTitle;
    const char* reopenFailed;     // the working copy could not be opened again
    const char* notSavedNoEditor; // what failed then: the commit, told without the edits staying open
    const char* noticeTitle;
    const char* filesNotWritten;  // saved, but the files made from it not written
    const char* gatherStopped;
    const char* notCopied;        // heads the files left where they were
    const char* missing;          // why a file was left: gone
    const char* nameInUse;        // its name taken in the project folder
    const char* otherProblem;     // any other reason
    const char* more = nullptr;   // "and N more" after the first `listedAtMost` lines
    int listedAtMost = 0;         // 0: every line is listed
};

// `lines`, one a line; past `texts.listedAtMost` the first ones and how many more.
QString listedLines(const QStringList& lines, const EditorSaveTexts& texts);

// The save failed: `whatFailed`, "N°:" and the number, and the description
// (which names the file). When the working copy could not be opened again
// (only a failed commit does that), the edits are no longer open: the
// notice says what was not saved without promising them, then why the
// editor cannot go on.
EditorSaveMessage editorSaveFailure(const EditorSaveResult& result, const QString& whatFailed,
                                    const EditorSaveTexts& texts);

// The save succeeded, but not everything went as asked: the files made from
// the saved database not written (an error), a gathering the user stopped,
// files left where they were, then `moreParts`. Empty text when all went as
// asked.
EditorSaveMessage editorSaveNotice(const EditorSaveResult& result, const EditorSaveTexts& texts,
                                   const QStringList& moreParts = {});
