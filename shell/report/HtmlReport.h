#pragma once
#include "shell/ProgramState.h"
#include "shell/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class FileSet;

// The HTML reports of a project (project page, Playlist.htm, Scheduler.htm)
// share one frame: the opening of the program's Report/report.htm, the page
// writer's own lines, then "</BODY>" and "</HTML>".
//
// The page is gathered in memory and replaces the file on disk in one safe
// write when it is closed, so an old report is never appended to and a failed
// write never leaves half a page where a good one was. Lines are UTF-8 and
// end in CR LF.

// One report page being written. Each writer owns its page, so two reports
// built at once (one of them letting events run while the other is written)
// never mix their lines or stop each other's appends. The methods do what the
// procedures of the same meaning below say (open = openReportIn, writeLine =
// ScriviRigaHTML, close = ChiudiReportHTML, appendBody = AccodaBodyHTML,
// appendText = AccodaFileTXT, copyTemplate = CopiaTemplateHTML).
class HtmlReportPage {
public:
    HtmlReportPage() : m_record(m_ownRecord) {}
    // A page whose file, number and open flag are kept in `record` (the
    // procedures below keep theirs in state().report).
    explicit HtmlReportPage(ProgramState::Report& record) : m_record(record) {}
    HtmlReportPage(const HtmlReportPage&) = delete;
    HtmlReportPage& operator=(const HtmlReportPage&) = delete;

    // `files`: the files of the save the page belongs to (FileSet,
    // SafeWrite.h): the pictures put beside the page go there, and a file the
    // page takes lines from is read as that set holds it, when it does. Without
    // one, the pictures are written on their own and files read as they are.
    OpResult open(const QString& folder, const QString& name, FileSet* files = nullptr);
    void writeLine(const QString& line);
    OpResult close();
    // As close(), the page added to `files` instead of written on its own.
    OpResult closeInto(FileSet& files);
    void appendBody(const QString& file);
    void appendText(const QString& file, bool withLineBreaks);
    void copyTemplate(const QString& file);

    bool isOpen() const { return m_record.ReportAperto; }

private:
    template <typename Take>
    void appendLinesOf(const QString& file, Take take);
    // Ends the page: its closing lines added, the page marked closed; its bytes.
    QByteArray finish();

    ProgramState::Report m_ownRecord;
    ProgramState::Report& m_record;
    QByteArray m_bytes;
    const FileSet* m_files = nullptr;
    // Tells one opening from the next, so an append that lets events run
    // stops when a handler closed or reopened this page meanwhile.
    quint64 m_openings = 0;
};

// The procedures below write the program's one report page, whose state is
// FileReport / NumFileReport / ReportAperto in state(); one such report is
// written at a time.

// Opens the report `name`.htm in the project folder. An empty name becomes
// ProjectName and is handed back through `name`. `title` is not used (the
// template's head carries the page title). Copies the template's opening into
// the report and puts logo_menu.jpg and sf_menu.jpg beside it when missing.
// A report still open is closed first. Refused (nothing marked open) when the
// project folder is empty or missing, when the name is empty or holds a path
// separator or "..", or when the file cannot be created there.
OpResult ApriReportHTML(QString& name, const QString& title = QString());
// The same for the report `name`.htm in `folder`, for logic given its project
// folder rather than reading the current project (no empty-name rule).
OpResult openReportIn(const QString& folder, const QString& name);
// Writes the report `name`.htm into `folder` in one go, on a page of its own:
// the template's opening, `lines`, then the close, as openReportIn,
// ScriviRigaHTML and ChiudiReportHTML would.
OpResult writeReportIn(const QString& folder, const QString& name, const QStringList& lines);
// The same page added to `files` (FileSet, SafeWrite.h), to reach its file with them.
OpResult addReportIn(FileSet& files, const QString& folder, const QString& name, const QStringList& lines);
// The file the report `name` is written to in `folder`: `name`.htm there.
QString reportFilePath(const QString& folder, const QString& name);

// Adds one line to the open report; nothing happens while none is open.
void ScriviRigaHTML(const QString& line);

// Adds "</BODY>" and "</HTML>" and writes the report to its file. Tells the
// caller when no report was open or the file could not be written; the report
// counts as closed either way.
OpResult ChiudiReportHTML();

// The three append procedures do nothing while no report is open or when the
// file is missing. Each line read is trimmed of blanks at both ends; the
// comparisons below ignore letter case.

// Appends the part of an HTML file between its "<BODY>" line and its
// "</BODY>" line, leaving out either of the first two body lines that holds
// "div" (the banner of a page made from our template).
void AccodaBodyHTML(const QString& file);

// Appends the non-empty lines of a text file except those holding "[CONFIG]",
// as text (HTML-escaped), each followed by "<BR>" when `withLineBreaks`.
void AccodaFileTXT(const QString& file, bool withLineBreaks);

// Appends a template's lines up to its "</BODY>" line, leaving out either of
// the file's first two lines that holds "div".
void CopiaTemplateHTML(const QString& file);
