/*
 * Exercises the HTML report writer through its global calls (ApriReportHTML, ScriviRigaHTML,
 * AccodaBodyHTML, AccodaFileTXT, ChiudiReportHTML) and through separate HtmlReportPage objects,
 * then compares the bytes of the written .htm files. Each test runs in the program folder that
 * ReportTest prepares, with Projects/Demo as the current project. ApriReportHTML sets
 * state().report.ReportAperto and FileReport. Lines and appended files follow, and
 * ChiudiReportHTML ends the page with CR LF terminated "</BODY>" and "</HTML>" lines. An optional
 * Report/report.htm supplies the opening lines. setWriteFaultForTests makes writes fail for chosen
 * paths, and queued invokeMethod calls stand in for window handlers that run while the writer lets
 * events run.
 */
#include "shell/report/HtmlReport.h"
#include "shell/SafeWrite.h"
#include "tests/shell/report/ReportTestSupport.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <functional>

namespace {

class HtmlReportTest : public ReportTest {
protected:
    // Writes the bytes under the project folder and returns their absolute path, the form that
    // AccodaBodyHTML and AccodaFileTXT take.
    QString projectFile(const QString& name, const QByteArray& bytes) const
    {
        writeFile(project(name), bytes);
        return projectPath(name);
    }
    // A page holding "[", what `append` adds, "]" (no template in the program folder).
    QByteArray pageWith(const std::function<void()>& append)
    {
        QString name = QStringLiteral("Page");
        // No Report/report.htm exists here, so the page starts straight with "[", and the result
        // can be compared with framed().
        EXPECT_TRUE(ApriReportHTML(name).isOk());
        ScriviRigaHTML(QStringLiteral("["));
        append();
        ScriviRigaHTML(QStringLiteral("]"));
        EXPECT_TRUE(ChiudiReportHTML().isOk());
        return readFile(project(QStringLiteral("Page.htm")));
    }
    // The bytes pageWith should return: for example, framed("x\r\n") is
    // "[\r\nx\r\n]\r\n</BODY>\r\n</HTML>\r\n".
    static QByteArray framed(const QByteArray& appended) { return "[\r\n" + appended + "]\r\n</BODY>\r\n</HTML>\r\n"; }
};

TEST_F(HtmlReportTest, OpensUnderTheProjectNameAndFramesTheCallersLinesWithTheTemplateOpening)
{
    // The second template line holds "div", so it is left out. The copy stops at the "</BODY>"
    // line, so only HTML, HEAD, BODY and Intro reach the report.
    writeFile(QStringLiteral("Report/report.htm"),
              crlf({"<HTML>", "<div class=\"top\">banner</div>", "<HEAD><TITLE>t</TITLE></HEAD>", "<BODY>", "<P>Intro</P>",
                    "</BODY>", "</HTML>"}));
    // An empty name takes the project name, and ApriReportHTML writes that choice back into the
    // reference.
    QString name;
    ASSERT_TRUE(ApriReportHTML(name, QStringLiteral("Tirk")).isOk());
    EXPECT_EQ(name, QStringLiteral("Demo"));
    EXPECT_EQ(state().project.ProjectName, QStringLiteral("Demo"));
    EXPECT_TRUE(state().report.ReportAperto);
    EXPECT_EQ(state().report.FileReport, projectPath(QStringLiteral("Demo.htm")));

    // The accented letters go out as their UTF-8 bytes, and "&" is written as given:
    // ScriviRigaHTML does not escape markup, unlike AccodaFileTXT.
    ScriviRigaHTML(QStringLiteral("<P>Citt\u00e0 & pi\u00f9</P>"));
    ASSERT_TRUE(ChiudiReportHTML().isOk());

    EXPECT_FALSE(state().report.ReportAperto);
    // FileReport keeps the path of the finished page after the report is closed.
    EXPECT_EQ(state().report.FileReport, projectPath(QStringLiteral("Demo.htm")));
    EXPECT_EQ(readFile(project(QStringLiteral("Demo.htm"))),
              crlf({"<HTML>", "<HEAD><TITLE>t</TITLE></HEAD>", "<BODY>", "<P>Intro</P>", "<P>Citt\xC3\xA0 & pi\xC3\xB9</P>",
                    "</BODY>", "</HTML>"}));
    // Nothing else is left behind (no probe or temporary file, no pictures to copy).
    EXPECT_EQ(QDir(path(kProject)).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Demo.htm")});
}

// One template layout: file is relative to the program folder, and opening is the expected bytes
// before the caller's lines.
struct TemplateCase {
    const char* name;
    const char* file; // nullptr: no template
    QByteArray bytes;
    QByteArray opening;
};

TEST_F(HtmlReportTest, CopiesTheTemplateUpToItsClosingBodyLine)
{
    // Traced from the second case: "  <HTML>  " is trimmed to "<HTML>", "" stays "", and "   "
    // becomes "". The "  </body>  " line ends the copy, so "<P>after</P>" never appears. The
    // output ends in CR LF whatever line ends the template used.
    const TemplateCase cases[] = {
        {"div in first place left out also in capitals, a third-place div written", "Report/report.htm",
         crlf({"<DIV class=\"x\"></DIV>", "<HTML>", "<div>kept</div>", "<BODY>", "</BODY>"}),
         crlf({"<HTML>", "<div>kept</div>", "<BODY>"})},
        {"lines trimmed, empty lines kept, a small-letter closing line with blanks stops", "Report/report.htm",
         crlf({"  <HTML>  ", "", "<BODY>", "   ", "<P>x</P>", "  </body>  ", "<P>after</P>"}),
         crlf({"<HTML>", "", "<BODY>", "", "<P>x</P>"})},
        {"no closing line copies everything, a last line without its end too", "Report/report.htm",
         "<HTML>\r\n<BODY>\r\n<P>x</P>", crlf({"<HTML>", "<BODY>", "<P>x</P>"})},
        {"LF and CR line ends", "Report/report.htm", "<HTML>\n<BODY>\r<P>x</P>\n</BODY>\n",
         crlf({"<HTML>", "<BODY>", "<P>x</P>"})},
        {"UTF-8 BOM skipped", "Report/report.htm", "\xEF\xBB\xBF<HTML>\r\n<P>caff\xC3\xA8</P>\r\n</BODY>\r\n",
         crlf({"<HTML>", "<P>caff\xC3\xA8</P>"})},
        {"Windows-1252 template written as UTF-8", "Report/report.htm", "<HTML>\r\n<P>caff\xE8</P>\r\n</BODY>\r\n",
         crlf({"<HTML>", "<P>caff\xC3\xA8</P>"})},
        {"found whatever the case of its name", "REPORT/Report.HTM", crlf({"<HTML>", "<BODY>", "</BODY>"}),
         crlf({"<HTML>", "<BODY>"})},
        {"missing template: the caller's lines alone", nullptr, {}, {}},
    };
    for (const TemplateCase& c : cases) {
        // Both spellings are removed so that one case's template cannot feed the next case; the
        // case-insensitive case writes under REPORT.
        QDir(path(QStringLiteral("Report"))).removeRecursively();
        QDir(path(QStringLiteral("REPORT"))).removeRecursively();
        if (c.file)
            writeFile(QLatin1String(c.file), c.bytes);
        // Each case writes Demo.htm again, so the file read back belongs to this case only.
        QString name = QStringLiteral("Demo");
        ASSERT_TRUE(ApriReportHTML(name).isOk()) << c.name;
        ScriviRigaHTML(QStringLiteral("mine"));
        ASSERT_TRUE(ChiudiReportHTML().isOk()) << c.name;
        // The closing lines always follow the caller's lines, even when no template was found and
        // the opening is empty.
        EXPECT_EQ(readFile(project(QStringLiteral("Demo.htm"))), c.opening + crlf({"mine", "</BODY>", "</HTML>"})) << c.name;
    }
}

TEST_F(HtmlReportTest, PutsThePicturesBesideTheReportOnceAndKeepsTheProjectsOwn)
{
    writeFile(QStringLiteral("Report/logo_menu.jpg"), "LOGO1");
    writeFile(QStringLiteral("Report/sf_menu.jpg"), "SF1");
    // The project already holds the second picture under a name in other letter case, so the copy
    // must not overwrite it or add a second file beside it.
    writeFile(project(QStringLiteral("SF_MENU.JPG")), "mine");

    QString name = QStringLiteral("First");
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    EXPECT_EQ(readFile(project(QStringLiteral("logo_menu.jpg"))), "LOGO1");
    EXPECT_FALSE(QFileInfo::exists(projectPath(QStringLiteral("sf_menu.jpg"))));
    EXPECT_EQ(readFile(project(QStringLiteral("SF_MENU.JPG"))), "mine");
    ASSERT_TRUE(ChiudiReportHTML().isOk());

    // A changed picture in Report does not replace the copy already beside the reports, so
    // pictures are copied only when missing.
    writeFile(QStringLiteral("Report/logo_menu.jpg"), "LOGO2");
    name = QStringLiteral("Second");
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_EQ(readFile(project(QStringLiteral("logo_menu.jpg"))), "LOGO1");

    // A picture that cannot be copied only leaves the page's image unresolved.
    QFile::remove(projectPath(QStringLiteral("logo_menu.jpg")));
    // Every .jpg write fails with ENOSPC, yet opening and closing still succeed, and no partial
    // picture remains.
    setWriteFaultForTests([](const QString& p) { return p.endsWith(QLatin1String(".jpg")) ? ENOSPC : 0; });
    name = QStringLiteral("Third");
    EXPECT_TRUE(ApriReportHTML(name).isOk());
    EXPECT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_FALSE(QFileInfo::exists(projectPath(QStringLiteral("logo_menu.jpg"))));
    EXPECT_TRUE(QFileInfo::exists(projectPath(QStringLiteral("Third.htm"))));
}

// file is the page to append; appended is the expected bytes between "[" and "]".
struct AppendCase {
    const char* name;
    QByteArray file;
    QByteArray appended;
};

TEST_F(HtmlReportTest, AppendsTheBodyOfAnotherPage)
{
    // Only the lines after a trimmed, lower-cased "<body>" line and before the next "</body>" line
    // count. Of these, the first and second are dropped when they hold "div". Second case:
    // "<P>a</P>" is kept, "<div>b</div>" is dropped, and "<div>c</div>" is kept because it is the
    // third.
    const AppendCase cases[] = {
        {"the first two body lines holding div left out, a third written",
         crlf({"<HTML>", "<HEAD><div>not body</div></HEAD>", "<BODY>", "<div class=\"banner\"></div>", "<DIV></DIV>",
               "<div>third</div>", "<P>x</P>", "</BODY>", "</HTML>"}),
         crlf({"<div>third</div>", "<P>x</P>"})},
        {"only the second body line is a div", crlf({"<BODY>", "<P>a</P>", "<div>b</div>", "<div>c</div>", "</BODY>"}),
         crlf({"<P>a</P>", "<div>c</div>"})},
        {"small letters and blanks around the body lines", crlf({"  <body>  ", "  <P>x</P>  ", "", "</body>", "<P>after</P>"}),
         crlf({"<P>x</P>", ""})},
        {"no body line appends nothing", crlf({"<HTML>", "<P>x</P>", "</HTML>"}), {}},
        {"a body tag with attributes is not the body line", crlf({"<BODY class=\"x\">", "<P>x</P>"}), {}},
        {"a closing line before the body stops", crlf({"</BODY>", "<BODY>", "<P>x</P>"}), {}},
    };
    for (const AppendCase& c : cases) {
        // The same Other.htm is rewritten for each case.
        const QString file = projectFile(QStringLiteral("Other.htm"), c.file);
        EXPECT_EQ(pageWith([&] { AccodaBodyHTML(file); }), framed(c.appended)) << c.name;
    }
}

TEST_F(HtmlReportTest, AppendsTheLinesOfATextFileAsText)
{
    // The "[Config]" line, the blank line and the whitespace-only line go away, and the others are
    // trimmed, giving "Key1=1" and "Key2 = abc".
    const QByteArray config = crlf({"[Config]", "Key1=1", "  Key2 = abc  ", "", "    "});
    const struct {
        const char* name;
        QByteArray file;
        bool breaks;
        QByteArray appended;
    } cases[] = {
        {"with line breaks", config, true, crlf({"Key1=1<BR>", "Key2 = abc<BR>"})},
        {"without line breaks", config, false, crlf({"Key1=1", "Key2 = abc"})},
        {"[CONFIG] anywhere in a line, any case", crlf({"x [config] y", "Name=z"}), true, crlf({"Name=z<BR>"})},
        {"names are text, not markup; accents kept",
         crlf({"File1=Rock & <Roll> \"live\".mp3", "Title=Perch\xC3\xA9"}), true,
         crlf({"File1=Rock &amp; &lt;Roll&gt; &quot;live&quot;.mp3<BR>", "Title=Perch\xC3\xA9<BR>"})},
        {"nothing stops the copy", crlf({"</BODY>", "after"}), true, crlf({"&lt;/BODY&gt;<BR>", "after<BR>"})},
    };
    for (const auto& c : cases) {
        const QString file = projectFile(QStringLiteral("config.txt"), c.file);
        // breaks adds "<BR>" to each line. The text is escaped as HTML, and a "</BODY>" line in it
        // is copied like any other line.
        EXPECT_EQ(pageWith([&] { AccodaFileTXT(file, c.breaks); }), framed(c.appended)) << c.name;
    }
}

// With no report open, writing and appending do nothing, and the close fails with EBADF instead of
// creating a file.
TEST_F(HtmlReportTest, AppendsNothingWithoutAnOpenReportOrAFile)
{
    const QString body = projectFile(QStringLiteral("Body.htm"), crlf({"<BODY>", "<P>x</P>", "</BODY>"}));
    const QString text = projectFile(QStringLiteral("a.txt"), crlf({"line"}));
    writeFile(QStringLiteral("Report/report.htm"), crlf({"<HTML>", "<BODY>", "</BODY>"}));

    ScriviRigaHTML(QStringLiteral("stray"));
    AccodaBodyHTML(body);
    AccodaFileTXT(text, true);
    CopiaTemplateHTML(path(QStringLiteral("Report/report.htm")));
    const OpResult closed = ChiudiReportHTML();
    EXPECT_TRUE(closed.isFailed());
    EXPECT_EQ(closed.errorNumber, EBADF);
    EXPECT_FALSE(QFileInfo::exists(state().report.FileReport));

    // Without the template, pageWith's page holds only its own brackets, so missing files are
    // shown to add nothing.
    QFile::remove(path(QStringLiteral("Report/report.htm")));
    EXPECT_EQ(pageWith([&] {
                  AccodaBodyHTML(projectPath(QStringLiteral("missing.htm")));
                  AccodaFileTXT(projectPath(QStringLiteral("missing.txt")), true);
              }),
              framed({}));
}

TEST_F(HtmlReportTest, WritesAFreshPageOverAnOldOne)
{
    // The old file is longer than the new page; the result holds nothing of its tail.
    writeFile(project(QStringLiteral("Demo.htm")), crlf({"<HTML>", "<BODY>", "an old page, longer than the new one", "</BODY>"}));
    QString name;
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    ScriviRigaHTML(QStringLiteral("new"));
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_EQ(readFile(project(QStringLiteral("Demo.htm"))), crlf({"new", "</BODY>", "</HTML>"}));
}

// Opening B writes A out with its own closing lines, so "b" goes only to B.
TEST_F(HtmlReportTest, OpeningASecondReportFinishesTheFirst)
{
    QString first = QStringLiteral("A");
    ASSERT_TRUE(ApriReportHTML(first).isOk());
    ScriviRigaHTML(QStringLiteral("a"));
    QString second = QStringLiteral("B");
    ASSERT_TRUE(ApriReportHTML(second).isOk());
    EXPECT_EQ(state().report.FileReport, projectPath(QStringLiteral("B.htm")));
    ScriviRigaHTML(QStringLiteral("b"));
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_EQ(readFile(project(QStringLiteral("A.htm"))), crlf({"a", "</BODY>", "</HTML>"}));
    EXPECT_EQ(readFile(project(QStringLiteral("B.htm"))), crlf({"b", "</BODY>", "</HTML>"}));
}

TEST_F(HtmlReportTest, RefusesAReportItCannotWriteWhereItBelongs)
{
    // A plain file under Projects serves as a project folder that is not a folder.
    writeFile(QStringLiteral("Projects/plain.txt"), "x");
    // A folder named Busy.htm takes the report's file name, which must give EISDIR.
    ASSERT_TRUE(QDir().mkpath(projectPath(QStringLiteral("Busy.htm"))));
    const QString demo = path(kProject);
    const struct {
        const char* name;
        QString folder;
        QString report;
        QString projectName;
        int errorNumber;
    } cases[] = {
        {"no project folder (would be the root)", QString(), QStringLiteral("Demo"), QStringLiteral("Demo"), ENOENT},
        {"missing project folder", path(QStringLiteral("Projects/Gone")), QStringLiteral("Demo"), QStringLiteral("Demo"), ENOENT},
        {"project folder is a file", path(QStringLiteral("Projects/plain.txt")), QStringLiteral("Demo"),
         QStringLiteral("Demo"), ENOTDIR},
        {"name with a separator", demo, QStringLiteral("../Escape"), QStringLiteral("Demo"), EINVAL},
        {"name with a backslash", demo, QStringLiteral("a\\b"), QStringLiteral("Demo"), EINVAL},
        {"name ..", demo, QStringLiteral(".."), QStringLiteral("Demo"), EINVAL},
        {"name .", demo, QStringLiteral("."), QStringLiteral("Demo"), EINVAL},
        {"project name holding a separator", demo, QString(), QStringLiteral("up/Demo"), EINVAL},
        {"no name and no project name", demo, QString(), QString(), EINVAL},
        {"name taken by a folder", demo, QStringLiteral("Busy"), QStringLiteral("Demo"), EISDIR},
    };
    // Before each call, FileReport holds "earlier.htm" to prove that a refused open leaves it
    // unchanged. The stray line then lands nowhere, and the close fails.
    for (const auto& c : cases) {
        state().project.PercorsoProgetto = c.folder;
        state().project.ProjectName = c.projectName;
        state().report.FileReport = QStringLiteral("earlier.htm");
        QString name = c.report;
        const OpResult r = ApriReportHTML(name);
        EXPECT_TRUE(r.isFailed()) << c.name;
        EXPECT_EQ(r.errorNumber, c.errorNumber) << c.name;
        EXPECT_FALSE(r.message.isEmpty()) << c.name;
        EXPECT_FALSE(state().report.ReportAperto) << c.name;
        EXPECT_EQ(state().report.FileReport, QStringLiteral("earlier.htm")) << c.name;
        ScriviRigaHTML(QStringLiteral("x"));
        EXPECT_TRUE(ChiudiReportHTML().isFailed()) << c.name;
    }
    // The empty project folder must not send the report to the file system root.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("/Demo.htm")));
    QStringList written;
    // Walks the whole program folder for any .htm file that a refused case might have left.
    // QDir::Files leaves out the Busy.htm folder.
    for (QDirIterator it(path(QString()), {QStringLiteral("*.htm")}, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();)
        written << it.next();
    EXPECT_TRUE(written.isEmpty()) << written.join(QLatin1Char(' ')).toStdString();
}

TEST_F(HtmlReportTest, RefusesAReadOnlyProjectFolder)
{
    // Root ignores the permission bits, so the refusal could not happen.
    if (runningAsRoot())
        GTEST_SKIP() << "root writes into read-only folders";
    // The owner can read and list the folder but not create files in it.
    QFile::setPermissions(path(kProject), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    QString name;
    const OpResult r = ApriReportHTML(name);
    // Write permission comes back at once, so the fixture's folder can be removed whatever the
    // checks find.
    QFile::setPermissions(path(kProject), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(r.isFailed());
    EXPECT_FALSE(state().report.ReportAperto);
}

TEST_F(HtmlReportTest, AFailedWriteIsReportedAndKeepsTheOldPage)
{
    writeFile(project(QStringLiteral("Demo.htm")), "the good old page");
    // Only .htm writes fail. The open still succeeds, and the error shows at the close as ENOSPC.
    setWriteFaultForTests([](const QString& p) { return p.endsWith(QLatin1String(".htm")) ? ENOSPC : 0; });
    QString name;
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    ScriviRigaHTML(QStringLiteral("lost"));
    const OpResult r = ChiudiReportHTML();
    EXPECT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, ENOSPC);
    EXPECT_FALSE(state().report.ReportAperto);
    // The failed close leaves the earlier page byte for byte.
    EXPECT_EQ(readFile(project(QStringLiteral("Demo.htm"))), "the good old page");

    // An empty function removes the fault. name still holds "Demo" from the earlier call.
    setWriteFaultForTests({});
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    // A page with no lines and no template is only the closing lines.
    EXPECT_EQ(readFile(project(QStringLiteral("Demo.htm"))), crlf({"</BODY>", "</HTML>"}));
}

TEST_F(HtmlReportTest, WindowsReactingDuringAnAppendOrACloseCannotSpoilThePage)
{
    // What a window's handler might do while the writer lets events run.
    const auto openOther = [] {
        QString other = QStringLiteral("Other");
        EXPECT_TRUE(ApriReportHTML(other).isOk());
    };
    // Another report opened while a text file is being appended: the rest of
    // the file belongs to neither page.
    const QString text = projectFile(QStringLiteral("Config.txt"), crlf({"one", "two", "three"}));
    QString name;
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    // Queued, the handler runs only once AccodaFileTXT lets events run. It runs after "one" is
    // written, so "two" and "three" reach neither Demo.htm nor Other.htm.
    QMetaObject::invokeMethod(qApp, openOther, Qt::QueuedConnection);
    AccodaFileTXT(text, false);
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_EQ(readFile(project(QStringLiteral("Demo.htm"))), crlf({"one", "</BODY>", "</HTML>"}));
    EXPECT_EQ(readFile(project(QStringLiteral("Other.htm"))), crlf({"</BODY>", "</HTML>"}));

    // Another report opened while this one closes: the closed page stays whole.
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    ScriviRigaHTML(QStringLiteral("kept"));
    // The handler runs during the close: Demo.htm is still written whole, and Other becomes the
    // open report afterwards.
    QMetaObject::invokeMethod(qApp, openOther, Qt::QueuedConnection);
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_EQ(readFile(project(QStringLiteral("Demo.htm"))), crlf({"kept", "</BODY>", "</HTML>"}));
    EXPECT_TRUE(state().report.ReportAperto);
    EXPECT_EQ(state().report.FileReport, projectPath(QStringLiteral("Other.htm")));
}

TEST_F(HtmlReportTest, TwoPagesWrittenAtOnceKeepTheirOwnLines)
{
    writeFile(QStringLiteral("Report/report.htm"), crlf({"<HTML>", "<BODY>", "<P>Intro</P>", "</BODY>"}));
    const QString text = projectFile(QStringLiteral("Config.txt"), crlf({"one", "two", "three"}));
    const QString body = projectFile(QStringLiteral("Body.htm"), crlf({"<BODY>", "<P>x</P>", "<P>y</P>", "</BODY>"}));
    const QString a = projectPath(QStringLiteral("A.htm"));
    const QString b = projectPath(QStringLiteral("B.htm"));

    // HtmlReportPage objects carry their own state, so this sequential run gives the reference
    // bytes for each page.
    HtmlReportPage first;
    ASSERT_TRUE(first.open(path(kProject), QStringLiteral("A")).isOk());
    first.writeLine(QStringLiteral("a"));
    first.appendText(text, true);
    first.appendBody(body);
    ASSERT_TRUE(first.close().isOk());
    HtmlReportPage second;
    ASSERT_TRUE(second.open(path(kProject), QStringLiteral("B")).isOk());
    second.writeLine(QStringLiteral("b"));
    second.appendBody(body);
    ASSERT_TRUE(second.close().isOk());
    const QByteArray aAlone = readFile(project(QStringLiteral("A.htm")));
    const QByteArray bAlone = readFile(project(QStringLiteral("B.htm")));
    ASSERT_TRUE(QFile::remove(a) && QFile::remove(b));

    // The second page is opened by a handler while the first appends a file,
    // and each appends while the other is open.
    HtmlReportPage one;
    HtmlReportPage two;
    ASSERT_TRUE(one.open(path(kProject), QStringLiteral("A")).isOk());
    one.writeLine(QStringLiteral("a"));
    // The queued lambda opens the second page while the first is inside appendText.
    QMetaObject::invokeMethod(
        qApp,
        [&] {
            EXPECT_TRUE(two.open(path(kProject), QStringLiteral("B")).isOk());
            two.writeLine(QStringLiteral("b"));
        },
        Qt::QueuedConnection);
    // Unlike the global report above, opening another page does not cut this text: all three lines
    // reach A.
    one.appendText(text, true);
    ASSERT_TRUE(two.isOpen());
    two.appendBody(body);
    one.appendBody(body);
    ASSERT_TRUE(two.close().isOk());
    ASSERT_TRUE(one.close().isOk());
    // Interleaving the two pages gives the same bytes as writing them one after the other.
    EXPECT_EQ(readFile(project(QStringLiteral("A.htm"))), aAlone);
    EXPECT_EQ(readFile(project(QStringLiteral("B.htm"))), bAlone);
    // The template gives "<HTML>", "<BODY>" and "<P>Intro</P>". The text lines get "<BR>", and the
    // appended body adds x and y.
    EXPECT_EQ(aAlone, crlf({"<HTML>", "<BODY>", "<P>Intro</P>", "a", "one<BR>", "two<BR>", "three<BR>", "<P>x</P>",
                            "<P>y</P>", "</BODY>", "</HTML>"}));
}

} // namespace

namespace {

TEST_F(HtmlReportTest, ANameWithTwoDotsInsideIsAnOrdinaryName)
{
    state().project.PercorsoProgetto = path(kProject);
    // "Vol..2" holds two dots but is neither ".." nor a path with a separator, so it is accepted.
    state().project.ProjectName = QStringLiteral("Vol..2");
    QString name;
    // The empty name takes the project name, giving Vol..2.htm.
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    ScriviRigaHTML(QStringLiteral("line"));
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_TRUE(QFileInfo::exists(path(kProject) + QStringLiteral("/Vol..2.htm")));
}

} // namespace
