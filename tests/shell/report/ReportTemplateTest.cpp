/*
 * Checks the shipped Report/report.htm and its two pictures, which SetUp copies into the test
 * program folder with copyResources. The checks hold them to the rules the HTML report writer
 * applies: CR LF lines, trimmed lines, a single BODY pair, and "div" placement. A report built
 * from the template can then be appended into another report without gaining or losing lines.
 */
#include "shell/TextCodec.h"
#include "shell/report/HtmlReport.h"
#include "tests/shell/report/ReportTestSupport.h"

#include <QFile>

namespace {

class ShippedTemplateTest : public ReportTest {
protected:
    void SetUp() override
    {
        ReportTest::SetUp();
        copyResources();
    }
    QByteArray shipped(const char* name) const { return readFile(QStringLiteral("Report/") + QLatin1String(name)); }
};

TEST_F(ShippedTemplateTest, HoldsTheLinesTheReportRulesLookFor)
{
    const QByteArray bytes = shipped("report.htm");
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(detectEncoding(bytes), TextEncoding::Utf8);
    // Equal counts mean every LF has a CR before it and no CR stands alone.
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\n')) << "every line ends in CR LF";
    EXPECT_EQ(bytes.count("\r\n"), bytes.count('\r'));
    ASSERT_TRUE(bytes.endsWith("\r\n"));

    // The final CR LF is dropped so that split gives no trailing empty entry; each line keeps its
    // "\r".
    const QList<QByteArray> lines = bytes.left(bytes.size() - 2).split('\n');
    EXPECT_EQ(lines.count("<BODY>\r"), 1);
    EXPECT_EQ(lines.count("</BODY>\r"), 1);
    EXPECT_LT(lines.indexOf("<BODY>\r"), lines.indexOf("</BODY>\r"));
    // The template's first two lines reach the report only without "div";
    // the first two body lines are the banner, which a page appended into
    // another report leaves behind.
    for (int i : {0, 1})
        EXPECT_FALSE(lines.at(i).toLower().contains("div")) << i;
    // The two lines after "<BODY>" hold the banner, which the body rule drops when the page is
    // appended.
    const qsizetype body = lines.indexOf("<BODY>\r");
    for (qsizetype i : {body + 1, body + 2})
        EXPECT_TRUE(lines.at(i).toLower().contains("div")) << i;
    // Lines go out trimmed: blanks at their ends would make the copy differ.
    for (const QByteArray& l : lines)
        EXPECT_EQ(l.chopped(1).trimmed(), l.chopped(1));

    EXPECT_TRUE(bytes.contains("src=\"logo_menu.jpg\""));
    EXPECT_TRUE(bytes.contains("url(\"sf_menu.jpg\")"));
    for (const char* picture : {"logo_menu.jpg", "sf_menu.jpg"}) {
        const QByteArray jpeg = shipped(picture);
        EXPECT_TRUE(jpeg.startsWith("\xFF\xD8\xFF") && jpeg.endsWith("\xFF\xD9")) << picture;
    }
}

TEST_F(ShippedTemplateTest, APageAppendedIntoAnotherGivesExactlyItsOwnLines)
{
    const QByteArray templ = shipped("report.htm");
    // The template's first two lines hold no "div", so its whole prefix up to "</BODY>" reaches
    // the report unchanged.
    const QByteArray opening = templ.left(templ.indexOf("</BODY>\r\n"));
    const QByteArray content = crlf({"<H2>Playlist</H2>", "<TABLE><TR><TH>File</TH></TR>", "<TR><TD>Caff\xC3\xA8.mp3</TD></TR></TABLE>"});

    QString name = QStringLiteral("Playlist");
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    for (const QByteArray& line : content.split('\n'))
        if (!line.isEmpty())
            ScriviRigaHTML(QString::fromUtf8(line.chopped(1)));
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_EQ(readFile(project(QStringLiteral("Playlist.htm"))), opening + content + crlf({"</BODY>", "</HTML>"}));
    for (const char* picture : {"logo_menu.jpg", "sf_menu.jpg"})
        EXPECT_EQ(readFile(project(QLatin1String(picture))), shipped(picture)) << picture;

    // A cleared name falls back to the project name, so this report is Demo.htm.
    name.clear();
    ASSERT_TRUE(ApriReportHTML(name).isOk());
    ScriviRigaHTML(QStringLiteral("<H1>Demo</H1>"));
    // The appended Playlist page loses its opening and banner lines, so only its content follows
    // "<H1>Demo</H1>".
    AccodaBodyHTML(projectPath(QStringLiteral("Playlist.htm")));
    ASSERT_TRUE(ChiudiReportHTML().isOk());
    EXPECT_EQ(readFile(project(QStringLiteral("Demo.htm"))),
              opening + crlf({"<H1>Demo</H1>"}) + content + crlf({"</BODY>", "</HTML>"}));
}

} // namespace
