/*
 * Tests that CreaReportPalinsesto writes the schedule as an HTML page, with one heading per
 * segment start time and that segment's spots listed under it. Each test builds segments and spots
 * through the ScheduleTest helpers, writes the report, and compares the page line by line through
 * pageLines.
 */
#include "schedules/ScheduleReport.h"
#include "tests/schedules/ScheduleTestSupport.h"

namespace {

class ScheduleReportTest : public ScheduleTest {
protected:
    // The page's lines after the template's head: from the title line on.
    QStringList pageLines()
    {
        QFile f(projectFile(QStringLiteral("Scheduler.htm")));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        const QString page = QString::fromUtf8(f.readAll());
        // The page must end with CRLF, so splitting on CRLF leaves an empty last element, which
        // removeLast drops.
        EXPECT_TRUE(page.endsWith(QStringLiteral("</BODY>\r\n</HTML>\r\n")));
        QStringList lines = page.split(QStringLiteral("\r\n"));
        lines.removeLast();
        // The title must come after at least one template line; lines before it are not compared.
        const qsizetype title = lines.indexOf(kTitleLine);
        EXPECT_GT(title, 0) << "template head missing";
        return lines.mid(title);
    }
    OpResult write() { return CreaReportPalinsesto(db, kScheduleReportName, "Schedule", "Segment"); }

    static QString heading(const char* time)
    {
        return QStringLiteral("<BR><LI><FONT COLOR='Blue'>Segment %1</FONT></LI><BR>").arg(QLatin1String(time));
    }
    const QString kTitleLine =
        QStringLiteral("<CENTER><P><B><FONT COLOR='Blue'><FONT SIZE=+2>Schedule</FONT></FONT></FONT></B></P></CENTER>");
};

TEST_F(ScheduleReportTest, SegmentsByStartTimeWithTheirSpotsInPositionOrder)
{
    // Segments are created out of time order, and spots out of position order, so the expected
    // order proves sorting. The 00.03 segment has no spots but still gets a heading.
    const qint64 a = segment(0, 5);
    const qint64 b = segment(0, 1);
    segment(0, 3);
    const qint64 d = segment(0, 2);
    spot(a, 2, "a2.mp3");
    spot(a, 1, "a1.mp3");
    spot(b, 1, "b1.mp3");
    spot(d, 1, "a1.mp3");
    // An old, longer page is replaced, not appended to.
    QFile old(projectFile("Scheduler.htm"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();

    ASSERT_TRUE(write().isOk());
    EXPECT_EQ(pageLines(), (QStringList{kTitleLine, "<BR>", heading("00.01"), "b1.mp3<BR>", heading("00.02"),
                                        "a1.mp3<BR>", heading("00.03"), heading("00.05"), "a1.mp3<BR>", "a2.mp3<BR>",
                                        "</BODY>", "</HTML>"}));
    QFile page(projectFile("Scheduler.htm"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_FALSE(page.readAll().contains("xxx"));
}

TEST_F(ScheduleReportTest, SegmentsSharingAStartShareOneHeadingAndNamesAreEscaped)
{
    // Both segments start at 8:00, so they share one "08.00" heading, with first's spot listed
    // before second's.
    const qint64 first = segment(8, 0);
    const qint64 second = segment(8, 0);
    spot(first, 1, "<b>Tom & Jerry's</b>.mp3");
    spot(second, 1, "two.mp3");
    ASSERT_TRUE(write().isOk());
    EXPECT_EQ(pageLines(), (QStringList{kTitleLine, "<BR>", heading("08.00"),
                                        "&lt;b&gt;Tom &amp; Jerry&#39;s&lt;/b&gt;.mp3<BR>", "two.mp3<BR>", "</BODY>",
                                        "</HTML>"}));
}

TEST_F(ScheduleReportTest, AnEmptyScheduleGivesTheFrameOnly)
{
    ASSERT_TRUE(write().isOk());
    // With no segments, only the title, one break and the closing tags remain.
    EXPECT_EQ(pageLines(), (QStringList{kTitleLine, "<BR>", "</BODY>", "</HTML>"}));
}

} // namespace
