#include "playlists/PlaylistSaveMessages.h"

#include "shell/Language.h"

#include <QDir>

namespace {

using Step = PlaylistSaveResult::Step;

QString stepText(Step step)
{
    switch (step) {
    case Step::Renumbering: return LeggiStringaLingua(QStringLiteral("0050082"));
    case Step::Report: return LeggiStringaLingua(QStringLiteral("0050083"));
    case Step::CardNames: return LeggiStringaLingua(QStringLiteral("0050084"));
    case Step::Gathering: return LeggiStringaLingua(QStringLiteral("0050085"));
    case Step::DeviceLists: return LeggiStringaLingua(QStringLiteral("0050086"));
    case Step::Commit: return LeggiStringaLingua(QStringLiteral("0050087"));
    case Step::None:
    case Step::Start:
    case Step::Refused: break;
    }
    return LeggiStringaLingua(QStringLiteral("0050088"));
}

QString problemText(GatherProblem::Kind kind)
{
    switch (kind) {
    case GatherProblem::Kind::Missing: return LeggiStringaLingua(QStringLiteral("0050091"));
    case GatherProblem::Kind::NameInUse: return LeggiStringaLingua(QStringLiteral("0050092"));
    case GatherProblem::Kind::UnsafeName:
    case GatherProblem::Kind::NotMp3: break;
    }
    return LeggiStringaLingua(QStringLiteral("0050093"));
}

// A notice stays readable: a long list shows its first files and how many more there are.
constexpr int kFilesListed = 10;

QString listed(const QStringList& lines)
{
    if (lines.size() <= kFilesListed)
        return lines.join(QLatin1Char('\n'));
    return (lines.mid(0, kFilesListed) + QStringList{LeggiStringaLingua(QStringLiteral("0050097")) + QLatin1Char(' ') +
                                                     QString::number(lines.size() - kFilesListed)})
        .join(QLatin1Char('\n'));
}

} // namespace

PlaylistSaveMessage playlistSaveFailureMessage(const PlaylistSaveResult& result)
{
    QString text = messageWithErrorNumber(stepText(result.failedStep), result.result);
    if (result.reopen.isFailed())
        text += QStringLiteral("\n\n") +
                messageWithErrorNumber(LeggiStringaLingua(QStringLiteral("0050142")), result.reopen);
    return {LeggiStringaLingua(QStringLiteral("0050080")), text, true};
}

PlaylistSaveMessage playlistSaveNoticeMessage(const PlaylistSaveResult& result)
{
    QStringList parts;
    if (result.files.isFailed())
        parts << messageWithErrorNumber(LeggiStringaLingua(QStringLiteral("0050140")), result.files);
    if (result.gatherStopped)
        parts << LeggiStringaLingua(QStringLiteral("0050096"));
    if (!result.gather.problems.isEmpty()) {
        QStringList lines;
        for (const GatherProblem& p : result.gather.problems)
            lines << QDir::toNativeSeparators(p.source) + QStringLiteral(" (") + problemText(p.kind) + QLatin1Char(')');
        parts << LeggiStringaLingua(QStringLiteral("0050090")) + QLatin1Char('\n') + listed(lines);
    }
    if (!result.unusableNames.isEmpty())
        parts << LeggiStringaLingua(QStringLiteral("0050094")) + QLatin1Char('\n') + listed(result.unusableNames);
    return {LeggiStringaLingua(QStringLiteral("0050089")), parts.join(QStringLiteral("\n\n")), result.files.isFailed()};
}
