#include "shell/report/HtmlReport.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "shell/TextCodec.h"
#include "shell/report/HtmlEscape.h"

#include <QFileInfo>
#include <QStringList>
#include <cerrno>
#include <utility>

namespace {

// The page being written; it reaches the disk only when the report is closed.
QByteArray g_page;
// Tells one opened report from the next, so an append that lets events run
// stops when a window closed or replaced its report meanwhile.
quint64 g_reportNumber = 0;

const QLatin1String kBodyOpen("<BODY>");
const QLatin1String kBodyClose("</BODY>");

OpResult failure(int errorNumber) { return OpResult::failed(systemErrorText(errorNumber), errorNumber); }

QString reportResource(const QString& name)
{
    return AggiungiBackslash(AggiungiBackslash(programFolder()) + QStringLiteral("Report")) + name;
}

// Only blanks go: a tab is part of the line, as the report rules have it.
QString trimBlanks(const QString& line)
{
    qsizetype start = 0;
    qsizetype end = line.size();
    while (start < end && line.at(start) == QLatin1Char(' '))
        ++start;
    while (end > start && line.at(end - 1) == QLatin1Char(' '))
        --end;
    return line.mid(start, end - start);
}

bool sameText(const QString& a, QLatin1String b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
bool holds(const QString& line, QLatin1String what) { return line.contains(what, Qt::CaseInsensitive); }

// The lines of an existing regular file, read in the text files' encoding
// (UTF-8, a BOM skipped, Windows-1252 for files made there). CR LF, CR and LF
// all end a line; a last line end does not start another line.
bool readLines(const QString& file, QStringList* lines)
{
    const QString path = resolveNoCase(file);
    QByteArray bytes;
    if (!QFileInfo(path).isFile() || !readWholeFile(path, &bytes))
        return false;
    const QString text = decodeFile(bytes);
    lines->clear();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines->append(text.mid(start, i - start));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines->append(text.mid(start));
    return true;
}

// Runs `take` on each trimmed line of `file` while the same report stays open;
// `take` returns false to stop. Nothing happens without an open report or file.
template <typename Take>
void appendLinesOf(const QString& file, Take take)
{
    if (!state().report.ReportAperto)
        return;
    QStringList lines;
    if (!readLines(file, &lines))
        return;
    const quint64 report = g_reportNumber;
    for (const QString& raw : std::as_const(lines)) {
        if (!take(trimBlanks(raw)))
            break;
        letEventsRun();
        if (!state().report.ReportAperto || g_reportNumber != report)
            break;
    }
}

// The report can be created in `folder` under `target`: checked now, so the
// caller hears of a missing or read-only folder before writing a page.
OpResult checkWritable(const QString& folder, const QString& target)
{
    const QFileInfo dir(folder);
    if (!dir.exists())
        return failure(ENOENT);
    if (!dir.isDir())
        return failure(ENOTDIR);
    return checkReplaceable(target);
}

} // namespace

OpResult ApriReportHTML(QString& name, const QString& /*title*/)
{
    if (name.isEmpty())
        name = state().project.ProjectName;
    return openReportIn(state().project.PercorsoProgetto, name);
}

OpResult openReportIn(const QString& projectFolder, const QString& name)
{
    ProgramState& st = state();
    // A report its writer left open is finished here; whether its file could
    // be written was that writer's to hear, and it does not stop this one.
    if (st.report.ReportAperto)
        (void)ChiudiReportHTML();

    if (projectFolder.isEmpty())
        return failure(ENOENT);
    // Without a separator the name can only leave the project folder as "." or
    // ".."; a project called "Vol..2" keeps its report.
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name == QLatin1String(".") || name == QLatin1String(".."))
        return failure(EINVAL);

    const QString folder = AggiungiBackslash(projectFolder);
    const QString target = reportFilePath(projectFolder, name);
    if (OpResult r = checkWritable(projectFolder, target); !r)
        return r;

    g_page.clear();
    ++g_reportNumber;
    st.report.FileReport = target;
    st.report.NumFileReport = 1;
    st.report.ReportAperto = true;

    const QString templ = reportResource(QStringLiteral("report.htm"));
    if (fileExistsNoCase(templ))
        CopiaTemplateHTML(templ);

    // A picture already in the project folder is the user's: it stays.
    for (const QString& picture : {QStringLiteral("logo_menu.jpg"), QStringLiteral("sf_menu.jpg")}) {
        if (fileExistsNoCase(folder + picture))
            continue;
        QByteArray bytes;
        const QString source = resolveNoCase(reportResource(picture));
        if (QFileInfo(source).isFile() && readWholeFile(source, &bytes))
            (void)writeFileSafely(folder + picture, bytes); // a missing picture only leaves a broken image
    }
    return OpResult::ok();
}

OpResult writeReportIn(const QString& folder, const QString& name, const QStringList& lines)
{
    if (OpResult r = openReportIn(folder, name); !r)
        return r;
    for (const QString& line : lines)
        ScriviRigaHTML(line);
    return ChiudiReportHTML();
}

QString reportFilePath(const QString& folder, const QString& name)
{
    return AggiungiBackslash(folder) + name + QStringLiteral(".htm");
}

void ScriviRigaHTML(const QString& line)
{
    if (!state().report.ReportAperto)
        return;
    g_page += line.toUtf8();
    g_page += "\r\n";
}

OpResult ChiudiReportHTML()
{
    ProgramState& st = state();
    if (!st.report.ReportAperto)
        return failure(EBADF);
    ScriviRigaHTML(kBodyClose);
    ScriviRigaHTML(QStringLiteral("</HTML>"));
    const OpResult written = writeFileSafely(st.report.FileReport, std::exchange(g_page, QByteArray()));
    // Closed before events run, so a window reacting to them cannot close it again.
    st.report.ReportAperto = false;
    st.report.NumFileReport = 0;
    letEventsRun();
    return written;
}

void CopiaTemplateHTML(const QString& file)
{
    int count = 0;
    appendLinesOf(file, [&](const QString& line) {
        if (sameText(line, kBodyClose))
            return false;
        ++count;
        if (!(count <= 2 && holds(line, QLatin1String("div"))))
            ScriviRigaHTML(line);
        return true;
    });
}

void AccodaBodyHTML(const QString& file)
{
    bool inBody = false;
    int count = 0;
    appendLinesOf(file, [&](const QString& line) {
        if (sameText(line, kBodyClose))
            return false;
        if (sameText(line, kBodyOpen)) {
            inBody = true;
            return true;
        }
        if (!inBody)
            return true;
        ++count;
        if (!(count <= 2 && holds(line, QLatin1String("div"))))
            ScriviRigaHTML(line);
        return true;
    });
}

void AccodaFileTXT(const QString& file, bool withLineBreaks)
{
    appendLinesOf(file, [&](const QString& line) {
        if (line.isEmpty() || holds(line, QLatin1String("[CONFIG]")))
            return true;
        const QString text = htmlEscape(line);
        ScriviRigaHTML(withLineBreaks ? text + QStringLiteral("<BR>") : text);
        return true;
    });
}
