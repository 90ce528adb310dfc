/*
 * Runs an editor's save as a long operation with a progress window and shows the message that
 * follows it. The hooks handed to `save` send its progress to the LongWork and ask the copy
 * question through the same LongWork.
 */
#include "projects/EditorSaveWindow.h"

#include "shell/Language.h"
#include "shell/windows/LongWork.h"
#include "shell/windows/MessageDialog.h"

bool runEditorSave(Form& editor, bool& busy, const GatherQuestion& question,
                   const std::function<void(const EditorSaveHooks&)>& save)
{
    return runWithProgress(
        editor,
        [&](LongWork& work) {
            bool copying = false;
            EditorSaveHooks hooks;
            hooks.progress = [&](const WorkProgress& p) {
                // On the first report of copyStage, a Cancel clicked earlier is forgotten, and
                // only once thanks to `copying`. A Cancel clicked after that still stops the copy
                // through work.report.
                if (!copying && !question.copyStage.isEmpty() && p.stageKey == question.copyStage) {
                    copying = true;
                    work.forgetStop();
                }
                return work.report(p);
            };
            hooks.askGather = [&] {
                return work.askYesNo(LeggiStringaLingua(question.title), LeggiStringaLingua(question.question) +
                                                                             QLatin1String(question.lineBreak) +
                                                                             LeggiStringaLingua(question.advice));
            };
            save(hooks);
        },
        &busy);
}

void showEditorSaveMessage(const EditorSaveMessage& message)
{
    // An empty text means all went as asked, so no dialog opens.
    if (!message.text.isEmpty())
        showNotice(message.title, message.text, okButtonText(), message.error);
}
