/*
 * Opens an editor window: a loaded one is shown again; otherwise its working copy is made, a
 * refusal is reported, an interrupted save or dropped edits are told, and it is shown with the
 * caller remembered.
 */
#include "shell/windows/EditorOpening.h"

#include "shell/Platform.h"
#include "shell/windows/Form.h"
#include "shell/windows/MessageDialog.h"

bool openEditorWindow(Form& editor, Form*& showNext, Form* caller, const std::function<EditorOpening()>& open,
                      const std::function<void(const OpResult&)>& refused, const EditorOpeningTexts& texts)
{
    if (editor.isLoaded()) {
        editor.show();
        return true;
    }
    EditorOpening opening;
    {
        // The hourglass lasts only while the copy is made, not through the notices that follow.
        BusyCursor busyCursor;
        opening = open();
    }
    if (!opening.result) {
        refused(opening.result);
        return false;
    }
    if (!opening.interruptedSave)
        showNotice(texts.title, messageWithErrorNumber(texts.interruptedSave, opening.interruptedSave), texts.okButton,
                   true);
    if (opening.droppedUnsavedWork)
        showNotice(texts.title, texts.droppedUnsavedWork, texts.okButton);
    showNext = caller;
    editor.show();
    return true;
}
