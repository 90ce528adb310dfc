/*
 * Checks writeProjectReport, which writes "<project name>.htm" into the project folder from a
 * ProjectSnapshot. The page carries a title, the player picture, the project and configuration
 * lines, the logic-input rows when the project uses them, the lines of Config.txt and the closing
 * lines. Every text from the snapshot is HTML-escaped, and the picture is copied from Pictures
 * only when the folder lacks one under any letter case. A project name that could point outside
 * the folder fails with EINVAL before any file changes, and a failed page write keeps the old page
 * and names it in the message.
 */
#include "playerconfig/ProjectReport.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"
#include "tests/shell/report/ReportTestSupport.h"

#include <QDir>
#include <QDirIterator>
#include <cerrno>

namespace {

// Only position, alias and file name are set; every other InputRow field keeps its default.
InputRow row(int pos, const QString& alias, const QString& fileName)
{
    InputRow r;
    r.pos = pos;
    r.alias = alias;
    r.fileName = fileName;
    return r;
}

// A program folder without a report template (the page is then only our
// lines), the three texts the page uses, and a project "B&B Shop".
class ProjectReportTest : public ProgramFolderTest {
protected:
    // The language file supplies the three headings the page uses, and Pictures/Tirk.gif is the
    // player picture to copy. Config.txt holds an empty line and a line padded with spaces, so the
    // page's Config.txt part shows blank lines dropped and spaces trimmed.
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        writeFile(QStringLiteral("Language/English.lan"),
                  crlf({"[Strings]", "0030000=Project", "9011011=Configuration", "0040033=Logic inputs"}));
        state().settings.FileLingua = path(QStringLiteral("Language/English.lan"));
        writeFile(QStringLiteral("Pictures/Tirk.gif"), "GIF89a-tirk");
        ASSERT_TRUE(QDir().mkpath(path(kFolder)));
        m_project.folder = path(kFolder);
        m_project.projectName = QStringLiteral("B&B Shop");
        m_project.playerName = QStringLiteral("Tirk");
        m_project.playerConfigDesc = QStringLiteral("Tirk <Inputs>");
        writeFile(kFolder + QStringLiteral("/Config.txt"), crlf({"[Config]", "LOUT=14", "", "  IMOD=1  "}));
    }
    QByteArray page() const { return readFile(kFolder + QStringLiteral("/B&B Shop.htm")); }

    const QString kFolder = QStringLiteral("Projects/P");
    ProjectSnapshot m_project;
};

TEST_F(ProjectReportTest, WritesTheInputsProjectPageWithEveryNameEscaped)
{
    m_project.usesInputs = true;
    m_project.inputs = QList<InputRow>{row(1, QStringLiteral("1.mp3"), QStringLiteral("Rock & <Roll>.mp3")),
                                       row(7, QString(), QString())};
    writeFile(kFolder + QStringLiteral("/Playlist.htm"),
              crlf({"<HTML>", "<BODY>", "<div>banner</div>", "<P>list</P>", "</BODY>", "</HTML>"}));

    ASSERT_TRUE(writeProjectReport(m_project).isOk());
    // The ampersand and angle brackets in the project, configuration and file names come out as
    // entities. A row with no alias and no file name still gives a line with a single space. Of
    // Playlist.htm only the lines from "<P>list</P>" on follow the Config.txt part.
    EXPECT_EQ(page(), crlf({"<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>Tirk Player</FONT></FONT></FONT></B></P></CENTER>",
                            "<CENTER><P><IMG SRC='Tirk.gif'></P></CENTER>",
                            "<FONT COLOR=BLUE>Project:</FONT> B&amp;B Shop<BR>",
                            "<FONT COLOR=BLUE>Configuration:</FONT> Tirk &lt;Inputs&gt;<BR>",
                            "<P><B><FONT COLOR='Blue'>Logic inputs</FONT></B></P>",
                            "<FONT COLOR='Blue'>1.mp3 </FONT>Rock &amp; &lt;Roll&gt;.mp3<BR>",
                            "<FONT COLOR='Blue'> </FONT><BR>",
                            "<BR><P><B><FONT COLOR='Blue'> File CONFIG.TXT</FONT></B></P>",
                            "LOUT=14<BR>", "IMOD=1<BR>",
                            "<P>list</P>",
                            "</BODY>", "</HTML>"}));
    // The picture is copied into the project folder under the player's name with the same bytes.
    EXPECT_EQ(readFile(kFolder + QStringLiteral("/Tirk.gif")), QByteArray("GIF89a-tirk"));
}

TEST_F(ProjectReportTest, LeavesOutWhatTheProjectDoesNotHave)
{
    // Every case shares this start and end, so only the configuration line and the optional
    // heading differ.
    const QByteArray head = crlf({"<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>Tirk Player</FONT></FONT></FONT></B></P></CENTER>",
                                  "<CENTER><P><IMG SRC='Tirk.gif'></P></CENTER>",
                                  "<FONT COLOR=BLUE>Project:</FONT> B&amp;B Shop<BR>"});
    const QByteArray tail = crlf({"<BR><P><B><FONT COLOR='Blue'> File CONFIG.TXT</FONT></B></P>", "LOUT=14<BR>",
                                  "IMOD=1<BR>", "</BODY>", "</HTML>"});
    const QByteArray heading = crlf({"<P><B><FONT COLOR='Blue'>Logic inputs</FONT></B></P>"});
    struct Case {
        const char* name;
        const char* configDesc;
        bool usesInputs;
        std::optional<QList<InputRow>> inputs;
        QByteArray middle;
    };
    // The input rows are ignored when usesInputs is false. An empty list still gives the heading,
    // while an unreadable database (nullopt) gives none. An empty configuration text shows the
    // player name followed by " Player".
    const Case cases[] = {
        {"no logic inputs", "Tirk (Scheduled)", false, QList<InputRow>{row(1, "1.mp3", "a.mp3")},
         crlf({"<FONT COLOR=BLUE>Configuration:</FONT> Tirk (Scheduled)<BR>"})},
        {"inputs without rows", "Tirk (Inputs)", true, QList<InputRow>{},
         crlf({"<FONT COLOR=BLUE>Configuration:</FONT> Tirk (Inputs)<BR>"}) + heading},
        {"inputs database unreadable", "Tirk (Inputs)", true, std::nullopt,
         crlf({"<FONT COLOR=BLUE>Configuration:</FONT> Tirk (Inputs)<BR>"})},
        {"no configuration text", "", false, std::nullopt,
         crlf({"<FONT COLOR=BLUE>Configuration:</FONT> Tirk Player<BR>"})},
    };
    // All cases write the same page, so each check also shows that the page is replaced, not added
    // to.
    for (const Case& c : cases) {
        m_project.playerConfigDesc = QString::fromUtf8(c.configDesc);
        m_project.usesInputs = c.usesInputs;
        m_project.inputs = c.inputs;
        ASSERT_TRUE(writeProjectReport(m_project).isOk()) << c.name;
        EXPECT_EQ(page(), head + c.middle + tail) << c.name;
    }
}

TEST_F(ProjectReportTest, CopiesThePlayerPictureOnlyWhenTheProjectHasNone)
{
    // The existing picture differs only in letter case; it keeps its bytes and no second copy is
    // made.
    writeFile(kFolder + QStringLiteral("/tirk.GIF"), "mine");
    ASSERT_TRUE(writeProjectReport(m_project).isOk());
    EXPECT_EQ(readFile(kFolder + QStringLiteral("/tirk.GIF")), QByteArray("mine"));
    EXPECT_FALSE(QFile::exists(path(kFolder + QStringLiteral("/Tirk.gif"))));

    QFile::remove(path(kFolder + QStringLiteral("/tirk.GIF")));
    ASSERT_TRUE(writeProjectReport(m_project).isOk());
    EXPECT_EQ(readFile(kFolder + QStringLiteral("/Tirk.gif")), QByteArray("GIF89a-tirk"));
}

// Names read from a card's Config.cfg are outside input.
TEST_F(ProjectReportTest, NamesThatCouldLeaveTheProjectFolderNeverBecomePaths)
{
    // "Pictures/../x.gif" resolves to x.gif at the top of the program folder, a picture that lies
    // outside Pictures.
    writeFile(QStringLiteral("Projects/x.htm"), "old");
    writeFile(QStringLiteral("Pictures/../x.gif"), "elsewhere");
    // Lists every file under the program folder, sorted, so any file made or moved anywhere shows
    // up.
    const auto everyFile = [this] {
        QStringList files;
        QDirIterator it(path(QString()), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    };
    const QStringList before = everyFile();

    // Names that climb out, the current and parent folder, an empty name and a name with a slash
    // must all fail with EINVAL, and not one file under the program folder may change.
    for (const char* name : {"../x", "..", ".", "", "a/b"}) {
        m_project.projectName = QString::fromUtf8(name);
        const OpResult r = writeProjectReport(m_project);
        EXPECT_TRUE(r.isFailed()) << name;
        EXPECT_EQ(r.errorNumber, EINVAL) << name;
    }
    EXPECT_EQ(everyFile(), before);
    EXPECT_EQ(readFile(QStringLiteral("Projects/x.htm")), QByteArray("old"));

    // A player name of that kind only leaves the picture out.
    m_project.projectName = QStringLiteral("Safe");
    // The page is still written and still names "../x.gif", but no picture is copied out of
    // Pictures.
    m_project.playerName = QStringLiteral("../x");
    ASSERT_TRUE(writeProjectReport(m_project).isOk());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Projects/x.gif"))));
    EXPECT_TRUE(readFile(kFolder + QStringLiteral("/Safe.htm")).contains("<IMG SRC='../x.gif'>"));
}

TEST_F(ProjectReportTest, AFailedWriteNamesThePageAndKeepsTheOldOne)
{
    writeFile(kFolder + QStringLiteral("/B&B Shop.htm"), "old page");
    // Only writes to .htm files fail, so the picture copy goes through and the failure is the
    // page's.
    setWriteFaultForTests([](const QString& p) { return p.endsWith(QLatin1String(".htm")) ? ENOSPC : 0; });
    const OpResult r = writeProjectReport(m_project);
    ASSERT_TRUE(r.isFailed());
    EXPECT_EQ(r.errorNumber, ENOSPC);
    EXPECT_TRUE(r.message.startsWith(QStringLiteral("B&B Shop.htm: "))) << r.message.toStdString();
    EXPECT_EQ(page(), QByteArray("old page"));
}

} // namespace
