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
    case Step::Start: break;
    }
    return LeggiStringaLingua(QStringLiteral("0050088"));
}

QString problemText(GatherProblem::Kind kind)
{
    switch (kind) {
    case GatherProblem::Kind::Missing: return LeggiStringaLingua(QStringLiteral("0050091"));
    case GatherProblem::Kind::NameInUse: return LeggiStringaLingua(QStringLiteral("0050092"));
    case GatherProblem::Kind::UnsafeName: break;
    }
    return LeggiStringaLingua(QStringLiteral("0050093"));
}

} // namespace

PlaylistSaveMessage playlistSaveFailureMessage(const PlaylistSaveResult& result)
{
    return {LeggiStringaLingua(QStringLiteral("0050080")), messageWithErrorNumber(stepText(result.failedStep), result.result),
            true};
}

PlaylistSaveMessage playlistSaveNoticeMessage(const PlaylistSaveResult& result)
{
    QStringList parts;
    if (result.gatherStopped)
        parts << LeggiStringaLingua(QStringLiteral("0050096"));
    if (!result.gather.problems.isEmpty()) {
        QStringList lines{LeggiStringaLingua(QStringLiteral("0050090"))};
        for (const GatherProblem& p : result.gather.problems)
            lines << QDir::toNativeSeparators(p.source) + QStringLiteral(" (") + problemText(p.kind) + QLatin1Char(')');
        parts << lines.join(QLatin1Char('\n'));
    }
    if (!result.unusableNames.isEmpty())
        parts << LeggiStringaLingua(QStringLiteral("0050094")) + QLatin1Char('\n') +
                     result.unusableNames.join(QLatin1Char('\n'));
    for (const QStringList& group : result.sharedCardNames) {
        QStringList files;
        for (const QString& file : group)
            files << QDir::toNativeSeparators(file);
        parts << LeggiStringaLingua(QStringLiteral("0050095")) + QLatin1Char('\n') + files.join(QLatin1Char('\n'));
    }
    return {LeggiStringaLingua(QStringLiteral("0050089")), parts.join(QStringLiteral("\n\n")), false};
}
