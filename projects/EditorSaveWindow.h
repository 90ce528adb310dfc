#pragma once
#include "projects/EditorSave.h"
#include "projects/EditorSaveMessages.h"

#include <QString>
#include <functional>

class Form;

// What the two editors' Save buttons share around their save (EditorSave.h):
// the long operation with its progress window, the copy question and the
// closing message.

// The copy question of an editor's save, by its language keys: the title,
// then the question and the advice on two lines.
struct GatherQuestion {
    const char* title;
    const char* question;
    const char* advice;
    const char* lineBreak; // between the question and the advice
    // The stage whose beginning forgets a Cancel clicked before it, so that
    // it does not stop the files' copy; "" for none.
    QString copyStage = QString();
};

// Runs `save` as a long operation of `editor` (runWithProgress): meanwhile
// `editor` takes no input and `busy` is true, the progress window shows what
// the save reports and its Cancel reaches the save, and the copy question is
// asked out of the progress window's way. False when another long operation
// runs: then `save` did not run.
bool runEditorSave(Form& editor, bool& busy, const GatherQuestion& question,
                   const std::function<void(const EditorSaveHooks&)>& save);

// Shows `message`, unless it has nothing to tell.
void showEditorSaveMessage(const EditorSaveMessage& message);
