/*
 * Builds the project page <projectName>.htm in the project folder. It checks the page name, copies
 * the player's picture from the program's Pictures folder when the project lacks one, then writes
 * the header, the inputs list and Config.txt's text. The bodies of Playlist.htm and Scheduler.htm
 * follow when present. HtmlReportPage either writes the page on close or hands it to a FileSet to
 * be saved with other files. Project texts pass through htmlEscape before they enter the HTML.
 */
#include "playerconfig/ProjectReport.h"
#include "projects/ConfigCfg.h"
#include "projects/ProjectNameRules.h"
#include "shell/FileCopy.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/SafeWrite.h"
#include "shell/report/HtmlEscape.h"
#include "shell/report/HtmlReport.h"

#include <cerrno>

namespace {

QString inProject(const ProjectSnapshot& p, const QString& name) { return AggiungiBackslash(p.folder) + name; }

// The failure of one file, said so that the user knows which one.
OpResult failureOf(const QString& file, const OpResult& r)
{
    return failureAbout(EstraiNomeFile(file), r);
}

// The picture is a convenience: a missing one only leaves a broken image.
void copyPlayerPicture(const ProjectSnapshot& p)
{
    // Only a name that passes isUsableProjectName is turned into a file name; for any other, no
    // copy is tried.
    if (!isUsableProjectName(p.playerName))
        return;
    const QString picture = p.playerName + QStringLiteral(".gif");
    // A picture already in the project, in any letter case, is never replaced.
    if (fileExistsNoCase(inProject(p, picture)))
        return;
    const QString source =
        resolveNoCase(AggiungiBackslash(programFolder()) + QStringLiteral("Pictures") + kSep + picture);
    if (fileExistsNoCase(source))
        (void)copyPairs({{source, inProject(p, picture)}});
}

QString blueLabel(const QString& text) { return QStringLiteral("<FONT COLOR=BLUE>") + text + QStringLiteral(":</FONT> "); }

} // namespace

QString projectReportPath(const ProjectSnapshot& project)
{
    return inProject(project, project.projectName + QStringLiteral(".htm"));
}

OpResult checkProjectPageName(const ProjectSnapshot& project)
{
    return isUsableProjectFolderName(project.projectName) ? OpResult::ok()
                                                          : refusedProjectName(project.folder, project.projectName);
}

OpResult writeProjectReport(const ProjectSnapshot& p, FileSet* files)
{
    // Checked first, so a refused name neither copies the picture nor opens the page.
    if (OpResult refused = checkProjectPageName(p); !refused)
        return refused;
    const QString page = projectReportPath(p);

    copyPlayerPicture(p);
    HtmlReportPage report;
    if (OpResult r = report.open(p.folder, p.projectName, files); !r)
        return failureOf(page, r);

    const QString player = htmlEscape(p.playerName);
    report.writeLine(QStringLiteral("<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>") + player +
                     QStringLiteral(" Player</FONT></FONT></FONT></B></P></CENTER>"));
    report.writeLine(QStringLiteral("<CENTER><P><IMG SRC='") + player + QStringLiteral(".gif'></P></CENTER>"));
    report.writeLine(blueLabel(LeggiStringaLingua("0030000")) + htmlEscape(p.projectName) + QStringLiteral("<BR>"));
    // With no description, the configuration line falls back to "<player> Player", using the name
    // already escaped above.
    const QString configuration =
        p.playerConfigDesc.isEmpty() ? player + QStringLiteral(" Player") : htmlEscape(p.playerConfigDesc);
    report.writeLine(blueLabel(LeggiStringaLingua("9011011")) + configuration + QStringLiteral("<BR>"));

    // The list needs both conditions: a project using inputs whose rows pointer is null gets no
    // inputs section.
    if (p.usesInputs && p.inputs) {
        report.writeLine(QStringLiteral("<P><B><FONT COLOR='Blue'>") + LeggiStringaLingua("0040033") +
                         QStringLiteral("</FONT></B></P>"));
        for (const InputRow& row : *p.inputs) {
            report.writeLine(QStringLiteral("<FONT COLOR='Blue'>") + htmlEscape(row.alias) +
                             QStringLiteral(" </FONT>") + htmlEscape(row.fileName) + QStringLiteral("<BR>"));
            letEventsRun();
        }
    }

    report.writeLine(QStringLiteral("<BR><P><B><FONT COLOR='Blue'> File CONFIG.TXT</FONT></B></P>"));
    report.appendText(inProject(p, kConfigTxtFile), true);
    // The playlist body always comes before the schedule body. A missing file is skipped without a
    // failure.
    for (const QString& body : {QStringLiteral("Playlist.htm"), QStringLiteral("Scheduler.htm")}) {
        if (fileExistsNoCase(inProject(p, body)))
            report.appendBody(inProject(p, body));
    }
    // With a FileSet, the page joins that set instead of being written now. Either failure names
    // the page file.
    if (OpResult r = files ? report.closeInto(*files) : report.close(); !r)
        return failureOf(page, r);
    return OpResult::ok();
}
