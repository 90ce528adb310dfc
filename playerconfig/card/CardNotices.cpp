/*
 * Turns the outcomes of the card plan, the card write and the card erase into titled texts and
 * questions. Each is built by joining language texts, looked up by key, with newlines and with the
 * paths, names and numbers the outcome carries. The windows only show what these functions return.
 * cardName is shared by both erase questions: it adds the volume description to the card's path
 * when there is one.
 */
#include "playerconfig/card/CardNotices.h"
#include "playerconfig/card/CardVolume.h"
#include "shell/Language.h"
#include "shell/LanguageNumbers.h"

#include <QFileInfo>

namespace {

// The card as the questions name it: its path and, when known, its volume.
QString cardName(const QString& cardRoot)
{
    const QString volume = volumeDescription(cardRoot);
    // With root "/media/c" and volume "V" the name is "/media/c (V)". Without a volume it is the
    // path alone.
    return volume.isEmpty() ? cardRoot : cardRoot + QStringLiteral(" (") + volume + QLatin1Char(')');
}

} // namespace

CardNotice cardGoneNotice(const QString& cardRoot)
{
    // The card's root stands on its own line, between two fixed texts.
    return {LeggiStringaLingua("0060002"), LeggiStringaLingua("0060010") + QLatin1Char('\n') + cardRoot +
                                               QLatin1Char('\n') + LeggiStringaLingua("0060011")};
}

CardNotice planProblemNotice(const CardPlanProblem& problem)
{
    using Kind = CardPlanProblem::Kind;
    // A problem of a row also names the row, whatever its names hold (an empty one names nothing).
    const QString entry =
        problem.row.isEmpty() ? QString() : LeggiStringaLingua("9011450", {problem.row}) + QLatin1Char('\n');
    // Each kind picks its own title and text layout. None, and any value the switch does not
    // return for, gives an empty notice that still has error set.
    switch (problem.kind) {
    case Kind::MissingSource: {
        // An input row's combination says which row it is.
        QString file = problem.subject;
        // A combination above zero goes in parentheses after the file and takes the place of the
        // entry line. For example, combination 5 names the input row, and the row text is not
        // added.
        if (problem.inputCombination > 0)
            file += QStringLiteral(" (") +
                    LeggiStringaLingua("9011381", {QString::number(problem.inputCombination)}) + QLatin1Char(')');
        return {LeggiStringaLingua("0070009"),
                LeggiStringaLingua("0070019") + QStringLiteral(":\n") + file + QLatin1Char('\n') +
                    (problem.inputCombination > 0 ? QString() : entry) + LeggiStringaLingua("0060021")};
    }
    case Kind::BadCardName: {
        // The refused alias is quoted. The file it belongs to follows in parentheses only when one
        // is known.
        QString name = QLatin1Char('\'') + problem.subject + QLatin1Char('\'');
        if (!problem.file.isEmpty())
            name += QStringLiteral(" (") + problem.file + QLatin1Char(')');
        return {LeggiStringaLingua("0060002"), LeggiStringaLingua("0060016") + QLatin1Char('\n') + name +
                                                   QLatin1Char('\n') + entry + LeggiStringaLingua("0060017")};
    }
    case Kind::BadFileName:
        // This text and the case-twin one do not append the entry line. They name files through
        // their own arguments.
        return {LeggiStringaLingua("0060002"), LeggiStringaLingua("9011278", {problem.subject}) + QLatin1Char('\n') +
                                                   LeggiStringaLingua("9011280") + QLatin1Char('\n') +
                                                   LeggiStringaLingua("0060021")};
    case Kind::CaseTwinFileNames:
        return {LeggiStringaLingua("0060002"), LeggiStringaLingua("9011279", {problem.subject, problem.file}) +
                                                   QLatin1Char('\n') + LeggiStringaLingua("9011280") + QLatin1Char('\n') +
                                                   LeggiStringaLingua("0060021")};
    case Kind::NotMp3:
        return {LeggiStringaLingua("0060002"), LeggiStringaLingua("9011270", {problem.subject}) + QLatin1Char('\n') +
                                                   entry + LeggiStringaLingua("0060021")};
    case Kind::UnusableName:
        return {LeggiStringaLingua("0060002"), LeggiStringaLingua("9011274", {problem.file, problem.subject}) +
                                                   QLatin1Char('\n') + entry + LeggiStringaLingua("0060021")};
    case Kind::SharedCardName:
        return {LeggiStringaLingua("0060002"),
                LeggiStringaLingua("9011271", {QFileInfo(problem.file).fileName(), problem.subject, problem.file}) +
                    QLatin1Char('\n') + entry + LeggiStringaLingua("0060021")};
    // These three kinds share one layout. Only the language key changes with the kind, and each
    // gets the bad number (subject) and the file as arguments.
    case Kind::BadListNumber:
    case Kind::BadScheduleNumber:
    case Kind::BadSpotSlot:
        return {LeggiStringaLingua("0060002"),
                LeggiStringaLingua(problem.kind == Kind::BadListNumber       ? "9011272"
                                   : problem.kind == Kind::BadScheduleNumber ? "9011273"
                                                                             : "9011281",
                                   {problem.subject, problem.file}) +
                    QLatin1Char('\n') + entry + LeggiStringaLingua("0060021")};
    case Kind::UnreadableDatabase:
        // subject holds the database check's message and is shown as it is, with no entry line.
        return {LeggiStringaLingua("0060002"), LeggiStringaLingua("0060018") + QLatin1Char('\n') + problem.subject};
    case Kind::NoRoom:
        // Both sizes go through shownDataSize: first the room the plan needs, then the card's free
        // bytes.
        return {LeggiStringaLingua("0060002"),
                LeggiStringaLingua("0060012") + QLatin1Char('\n') + LeggiStringaLingua("0060013") +
                    QStringLiteral(": ") + shownDataSize(problem.needed) + QLatin1Char('\n') + LeggiStringaLingua("0060015") +
                    QStringLiteral(": ") + shownDataSize(problem.available)};
    case Kind::None:
        break;
    }
    return {};
}

CardNotice probeFailedNotice()
{
    // The probe's notice is not shown as an error: nothing went wrong on the card.
    return {LeggiStringaLingua("0040037"),
            LeggiStringaLingua("0040048") + QStringLiteral(". ") + LeggiStringaLingua("0040049"), false};
}

CardNotice writeEndNotice(const CardWriteResult& result, const QString& cardRoot)
{
    // Whatever stopped it, the user learns whether the card now holds part
    // of the project or is as it was.
    if (result.cardRemoved)
        return {LeggiStringaLingua("0070005"),
                LeggiStringaLingua("0060010") + QLatin1Char('\n') + cardRoot + QLatin1Char('\n') +
                    LeggiStringaLingua(result.cardChanged ? "0060120" : "0060021") + QLatin1Char('\n') +
                    LeggiStringaLingua("0060011")};
    // A cancel shows no error number. The failure case below adds it through
    // messageWithErrorNumber.
    if (result.isCancelled())
        return {LeggiStringaLingua("0070005"), LeggiStringaLingua("0070007") + QLatin1Char('\n') +
                                                   LeggiStringaLingua(result.cardChanged ? "0060019" : "0060021")};
    return {LeggiStringaLingua("0070005"), messageWithErrorNumber(LeggiStringaLingua("0070007"), result) +
                                               QLatin1Char('\n') +
                                               LeggiStringaLingua(result.cardChanged ? "0060120" : "0060021")};
}

// The question is whole on its first line and the card's name has a line of
// its own: within the sentence, a message box too narrow for it would break
// it after any "/" ("/dev/" | "mmcblk7"), and a sentence broken before the
// name would end in a lone "?".
QString eraseFirstQuestion(const QString& cardRoot)
{
    // The question mark is appended to the language text, and the card name follows on the next
    // line.
    return LeggiStringaLingua("0040024") + QLatin1Char('?') + QLatin1Char('\n') + cardName(cardRoot);
}

QString eraseSecondQuestion(const QString& cardRoot)
{
    // The name again stands on its own line, between the question's two texts.
    return LeggiStringaLingua("0040025") + QLatin1Char('\n') + cardName(cardRoot) + QLatin1Char('\n') +
           LeggiStringaLingua("0040026");
}

QString eraseResultText(const EraseOutcome& outcome)
{
    // Only Erased and NoFiles return from the switch. Failed breaks out to the texts below.
    switch (outcome.kind) {
    case EraseOutcome::Kind::Erased:
        return LeggiStringaLingua("0040030");
    case EraseOutcome::Kind::NoFiles:
        return LeggiStringaLingua("0040034");
    case EraseOutcome::Kind::Failed: break;
    }
    // For a pulled card, eraseCardRoot has set failedPath to the root, so the root is what is
    // named.
    if (outcome.cardRemoved)
        return LeggiStringaLingua("0040050") + QLatin1Char('\n') + LeggiStringaLingua("0060010") + QLatin1Char('\n') +
               outcome.failedPath + QLatin1Char('\n') + LeggiStringaLingua("0060011");
    // Otherwise the first path that failed is named, followed by the system's description of its
    // error.
    return LeggiStringaLingua("0040050") + QLatin1Char('\n') + outcome.failedPath + QLatin1Char('\n') + outcome.message;
}
