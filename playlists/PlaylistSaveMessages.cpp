/*
 * Turns a PlaylistSaveResult into the playlist editor's failure or notice message. It feeds the
 * shared editor-save builders the editor's text keys in kTexts and, for failures, a text for the
 * failed step. Names of named playlists that got no list are added to the notice as an extra
 * paragraph.
 */
#include "playlists/PlaylistSaveMessages.h"

#include "shell/Language.h"

namespace {

using Step = PlaylistSaveResult::Step;

// A notice stays readable: a long list shows its first files and how many more there are.
const EditorSaveTexts kTexts{
    .failureTitle = "0050080",
    .reopenFailed = "0050142",
    .notSavedNoEditor = "9011340",
    .noticeTitle = "0050089",
    .filesNotWritten = "0050140",
    .gatherStopped = "0050096",
    .notCopied = "0050090",
    .missing = "0050091",
    .nameInUse = "0050092",
    .otherProblem = "0050093",
    .more = "0050097",
    .listedAtMost = 10,
};

QString stepText(Step step)
{
    // Every enumerator is listed with no default, so compilers can warn when a Step is added
    // without a case. None, Start and Refused fall through to the text after the switch.
    switch (step) {
    case Step::Renumbering:
        return LeggiStringaLingua("0050082");
    case Step::Report:
        return LeggiStringaLingua("0050083");
    case Step::CardNames:
        return LeggiStringaLingua("0050084");
    case Step::Gathering:
        return LeggiStringaLingua("0050085");
    case Step::DeviceLists:
        return LeggiStringaLingua("0050086");
    case Step::Commit:
        return LeggiStringaLingua("0050087");
    case Step::None:
    case Step::Start:
    case Step::Refused: break;
    }
    return LeggiStringaLingua("0050088");
}

} // namespace

PlaylistSaveMessage playlistSaveFailureMessage(const PlaylistSaveResult& result)
{
    // The text for result.failedStep is passed with the result; editorSaveFailure builds the
    // message from both.
    return editorSaveFailure(result, stepText(result.failedStep), kTexts);
}

PlaylistSaveMessage playlistSaveNoticeMessage(const PlaylistSaveResult& result)
{
    QStringList more;
    // The names are listed under a heading line through listedLines with kTexts, whose
    // listedAtMost is 10.
    if (!result.unusableNames.isEmpty())
        more << LeggiStringaLingua("0050094") + QLatin1Char('\n') + listedLines(result.unusableNames, kTexts);
    return editorSaveNotice(result, kTexts, more);
}
