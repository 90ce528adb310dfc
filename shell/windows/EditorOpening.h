#pragma once
#include "shell/Result.h"

#include <QString>
#include <functional>

class Form;

// How an editor's working copy came to be open.
struct EditorOpening {
    OpResult result;           // made and open, or why not
    OpResult interruptedSave;  // Ok, or why the files of a save cut short could not be written again
    bool droppedUnsavedWork = false; // a copy holding unsaved edits of an earlier run was replaced
};

// What the opening tells, in the editor's own words.
struct EditorOpeningTexts {
    QString title;
    QString interruptedSave; // put before the failure's number and description
    QString droppedUnsavedWork;
    QString okButton;
};

// The opening both editors share. An editor already loaded is shown again.
// Otherwise `open` makes and opens its working copy under the hourglass; a
// failure goes to `refused` and false comes back. Then the user hears of a
// save cut short whose files could not be written again and of unsaved edits
// the fresh copy replaced, `caller` becomes the window `showNext` shows when
// the editor closes, and the editor is shown.
bool openEditorWindow(Form& editor, Form*& showNext, Form* caller, const std::function<EditorOpening()>& open,
                      const std::function<void(const OpResult&)>& refused, const EditorOpeningTexts& texts);
