/*
 * Turns an editor's EditorSaveResult into the one message shown after the save, with every text
 * looked up by the language keys of EditorSaveTexts. editorSaveFailure builds the error for a save
 * that failed, and editorSaveNotice gathers what a successful save did not do as asked; both use
 * listedLines to keep long lists short.
 */
#include "projects/EditorSaveMessages.h"

#include "shell/Language.h"

#include <QDir>

namespace {

// UnsafeName and NotMp3 both get the generic otherProblem text here; editorSaveNotice words
// UnsafeName itself before this is reached.
QString problemText(GatherProblem::Kind kind, const EditorSaveTexts& texts)
{
    switch (kind) {
    case GatherProblem::Kind::Missing:
        return LeggiStringaLingua(texts.missing);
    case GatherProblem::Kind::NameInUse:
        return LeggiStringaLingua(texts.nameInUse);
    case GatherProblem::Kind::UnsafeName:
    case GatherProblem::Kind::NotMp3: break;
    }
    return LeggiStringaLingua(texts.otherProblem);
}

} // namespace

QString listedLines(const QStringList& lines, const EditorSaveTexts& texts)
{
    const int most = texts.listedAtMost;
    // With listedAtMost 3 and five lines, the result is the first three lines, then the `more`
    // text, a space and "2". A limit of 0 or less lists every line.
    if (most <= 0 || lines.size() <= most)
        return lines.join(QLatin1Char('\n'));
    return (lines.mid(0, most) +
            QStringList{LeggiStringaLingua(texts.more) + QLatin1Char(' ') + QString::number(lines.size() - most)})
        .join(QLatin1Char('\n'));
}

EditorSaveMessage editorSaveFailure(const EditorSaveResult& result, const QString& whatFailed,
                                    const EditorSaveTexts& texts)
{
    // A failed reopen replaces whatFailed with notSavedNoEditor, which does not promise the edits
    // are still open. The reopen failure follows with its own error number.
    const bool editorLost = result.reopen.isFailed();
    QString shown =
        messageWithErrorNumber(editorLost ? LeggiStringaLingua(texts.notSavedNoEditor) : whatFailed, result);
    if (editorLost)
        shown += QStringLiteral("\n\n") + messageWithErrorNumber(LeggiStringaLingua(texts.reopenFailed), result.reopen);
    return {LeggiStringaLingua(texts.failureTitle), shown, true};
}

EditorSaveMessage editorSaveNotice(const EditorSaveResult& result, const EditorSaveTexts& texts,
                                   const QStringList& moreParts)
{
    QStringList parts;
    if (result.files.isFailed())
        parts << messageWithErrorNumber(LeggiStringaLingua(texts.filesNotWritten), result.files);
    if (result.gatherStopped)
        parts << LeggiStringaLingua(texts.gatherStopped);
    if (!result.gather.problems.isEmpty()) {
        QStringList lines;
        for (const GatherProblem& p : result.gather.problems) {
            // A name that cannot be used is told as the row holds it, not as a path made of it.
            if (p.kind == GatherProblem::Kind::UnsafeName)
                lines << QLatin1Char('"') + p.other + QStringLiteral("\" (") + LeggiStringaLingua("9011275") +
                             QLatin1Char(')');
            else
                lines << QDir::toNativeSeparators(p.source) + QStringLiteral(" (") + problemText(p.kind, texts) +
                             QLatin1Char(')');
        }
        parts << LeggiStringaLingua(texts.notCopied) + QLatin1Char('\n') + listedLines(lines, texts);
    }
    parts << moreParts;
    // The error flag is set only when the files were not written. With no parts at all the text is
    // "", which showEditorSaveMessage shows as nothing.
    return {LeggiStringaLingua(texts.noticeTitle), parts.join(QStringLiteral("\n\n")), result.files.isFailed()};
}
