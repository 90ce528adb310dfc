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
bool readLines(const QString& file, QStringList* lines, const FileSet* staged)
{
    const QString path = resolveNoCase(file);
    QByteArray bytes;
    if (const QByteArray* held = staged ? staged->bytesOf(path) : nullptr)
        bytes = *held;
    else if (!QFileInfo(path).isFile() || !readWholeFile(path, &bytes))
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

// The page the procedures write, its state kept in the program state.
HtmlReportPage& programPage()
{
    static HtmlReportPage page(state().report);
    return page;
}

} // namespace

// Runs `take` on each trimmed line of `file` while the same report stays open;
// `take` returns false to stop. Nothing happens without an open report or file.
template <typename Take>
void HtmlReportPage::appendLinesOf(const QString& file, Take take)
{
    if (!isOpen())
        return;
    QStringList lines;
    if (!readLines(file, &lines, m_files))
        return;
    const quint64 opening = m_openings;
    for (const QString& raw : std::as_const(lines)) {
        if (!take(trimBlanks(raw)))
            break;
        letEventsRun();
        if (!isOpen() || m_openings != opening)
            break;
    }
}

OpResult HtmlReportPage::open(const QString& projectFolder, const QString& name, FileSet* pictures)
{
    m_files = pictures;
    // A report its writer left open is finished here; whether its file could
    // be written was that writer's to hear, and it does not stop this one.
    if (isOpen())
        (void)close();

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

    m_bytes.clear();
    ++m_openings;
    m_record.FileReport = target;
    m_record.NumFileReport = 1;
    m_record.ReportAperto = true;

    const QString templ = reportResource(QStringLiteral("report.htm"));
    if (fileExistsNoCase(templ))
        copyTemplate(templ);

    // A picture already in the project folder is the user's: it stays.
    for (const QString& picture : {QStringLiteral("logo_menu.jpg"), QStringLiteral("sf_menu.jpg")}) {
        if (fileExistsNoCase(folder + picture))
            continue;
        QByteArray bytes;
        const QString source = resolveNoCase(reportResource(picture));
        // A missing picture only leaves a broken image.
        if (QFileInfo(source).isFile() && readWholeFile(source, &bytes))
            (void)(pictures ? pictures->add(folder + picture, bytes) : writeFileSafely(folder + picture, bytes));
    }
    return OpResult::ok();
}

void HtmlReportPage::writeLine(const QString& line)
{
    if (!isOpen())
        return;
    m_bytes += line.toUtf8();
    m_bytes += "\r\n";
}

QByteArray HtmlReportPage::finish()
{
    writeLine(kBodyClose);
    writeLine(QStringLiteral("</HTML>"));
    // Closed before events run, so a window reacting to them cannot close it again.
    m_record.ReportAperto = false;
    m_record.NumFileReport = 0;
    return std::exchange(m_bytes, QByteArray());
}

OpResult HtmlReportPage::close()
{
    if (!isOpen())
        return failure(EBADF);
    const QByteArray bytes = finish();
    const OpResult written = writeFileSafely(m_record.FileReport, bytes);
    letEventsRun();
    return written;
}

OpResult HtmlReportPage::closeInto(FileSet& files)
{
    if (!isOpen())
        return failure(EBADF);
    const QByteArray bytes = finish();
    const OpResult added = files.add(m_record.FileReport, bytes);
    letEventsRun();
    return added;
}

void HtmlReportPage::copyTemplate(const QString& file)
{
    int count = 0;
    appendLinesOf(file, [&](const QString& line) {
        if (sameText(line, kBodyClose))
            return false;
        ++count;
        if (!(count <= 2 && holds(line, QLatin1String("div"))))
            writeLine(line);
        return true;
    });
}

void HtmlReportPage::appendBody(const QString& file)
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
            writeLine(line);
        return true;
    });
}

void HtmlReportPage::appendText(const QString& file, bool withLineBreaks)
{
    appendLinesOf(file, [&](const QString& line) {
        if (line.isEmpty() || holds(line, QLatin1String("[CONFIG]")))
            return true;
        const QString text = htmlEscape(line);
        writeLine(withLineBreaks ? text + QStringLiteral("<BR>") : text);
        return true;
    });
}

QString reportFilePath(const QString& folder, const QString& name)
{
    return AggiungiBackslash(folder) + name + QStringLiteral(".htm");
}

OpResult writeReportIn(const QString& folder, const QString& name, const QStringList& lines)
{
    HtmlReportPage page;
    if (OpResult r = page.open(folder, name); !r)
        return r;
    for (const QString& line : lines)
        page.writeLine(line);
    return page.close();
}

OpResult addReportIn(FileSet& files, const QString& folder, const QString& name, const QStringList& lines)
{
    HtmlReportPage page;
    if (OpResult r = page.open(folder, name, &files); !r)
        return r;
    for (const QString& line : lines)
        page.writeLine(line);
    return page.closeInto(files);
}

OpResult ApriReportHTML(QString& name, const QString& /*title*/)
{
    if (name.isEmpty())
        name = state().project.ProjectName;
    return openReportIn(state().project.PercorsoProgetto, name);
}

OpResult openReportIn(const QString& folder, const QString& name) { return programPage().open(folder, name); }
void ScriviRigaHTML(const QString& line) { programPage().writeLine(line); }
OpResult ChiudiReportHTML() { return programPage().close(); }
void CopiaTemplateHTML(const QString& file) { programPage().copyTemplate(file); }
void AccodaBodyHTML(const QString& file) { programPage().appendBody(file); }
void AccodaFileTXT(const QString& file, bool withLineBreaks) { programPage().appendText(file, withLineBreaks); }
