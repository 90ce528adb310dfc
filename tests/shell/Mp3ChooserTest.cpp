/*
 * Tests the MP3 chooser. mp3InfoLines turns a header record, a file size and a locale into four
 * text lines. mp3FileNames lists a folder's MP3 files. readChosenMp3 reads a file's header, judges
 * it with the acceptance rule it is given, and decides from InfoLinesShown whether the lines are
 * kept. The first test needs no files. The other two use Mp3ChooserFiles to write files into a
 * Music folder of the program folder set up by ProgramFolderTest.
 */
#include "shell/Mp3Chooser.h"
#include "tests/support/Mp3Files.h"
#include "tests/support/TestEnv.h"

#include <QDir>
#include <QFile>

namespace {

// A valid MPEG 1 Layer 3 record at 44100 Hz with two channels; ChannelMode 1 is what the lines
// show as Joint Stereo. Only bitrate, VBR flag and duration change between calls.
Mp3InfoRecord record(int bitrate, bool vbr, int seconds)
{
    Mp3InfoRecord r;
    r.Valid = true;
    r.MpegVersion = 3;
    r.Layer = 3;
    r.Bitrate = bitrate;
    r.SamplingRate = 44100;
    r.Channels = 2;
    r.ChannelMode = 1;
    r.IsVBR = vbr;
    r.DurationSeconds = seconds;
    return r;
}

TEST(Mp3Chooser, InformationLinesFollowTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale italian(QLocale::Italian, QLocale::Italy);

    // 225 seconds read as 00.03.45. 3605504 bytes are exactly 3521 kilobytes of 1024 bytes,
    // grouped by the locale: "3,521" in English and "3.521" in Italian.
    const Mp3InfoLines cbr = mp3InfoLines(record(128000, false, 225), 3605504, english);
    EXPECT_EQ(cbr.version, QStringLiteral("MPEG 1 Layer 3"));
    EXPECT_EQ(cbr.bitrate, QStringLiteral("Bitrate: 128kbit (CBR)"));
    EXPECT_EQ(cbr.frequency, QStringLiteral("44100 - 2 Ch (Joint Stereo)"));
    EXPECT_EQ(cbr.duration, QStringLiteral("00.03.45  3,521 Kb"));
    EXPECT_EQ(mp3InfoLines(record(128000, false, 225), 3605504, italian).duration, QStringLiteral("00.03.45  3.521 Kb"));

    // A VBR average is shown in kbit/s with only the decimals it needs, using the locale's decimal
    // mark. It is not rounded to whole kbit/s, so 320501 stays 320.501 and 192040 drops its
    // trailing zero to 192.04.
    const std::tuple<int, const char*, const char*> bitrates[] = {
        {59500, "Bitrate: 59.5kbit (VBR)", "Bitrate: 59,5kbit (VBR)"},
        {320501, "Bitrate: 320.501kbit (VBR)", "Bitrate: 320,501kbit (VBR)"},
        {192040, "Bitrate: 192.04kbit (VBR)", "Bitrate: 192,04kbit (VBR)"},
        {1234000, "Bitrate: 1234kbit (VBR)", "Bitrate: 1234kbit (VBR)"}, // no thousands separator
    };
    for (const auto& [bps, en, it] : bitrates) {
        EXPECT_EQ(mp3InfoLines(record(bps, true, 0), 0, english).bitrate, QLatin1String(en));
        EXPECT_EQ(mp3InfoLines(record(bps, true, 0), 0, italian).bitrate, QString::fromUtf8(it));
    }
    // Kilobytes round to the nearest whole one.
    EXPECT_EQ(mp3InfoLines(record(128000, false, 0), 1536, english).duration, QStringLiteral("00.00.00  2 Kb"));
    // 1536 bytes are exactly 1.5 kilobytes and give 2; one byte less falls below the half and
    // gives 1.
    EXPECT_EQ(mp3InfoLines(record(128000, false, 0), 1535, english).duration, QStringLiteral("00.00.00  1 Kb"));
}

// put with no bytes writes an empty file, enough for the listing test, which never reads the
// contents.
class Mp3ChooserFiles : public ProgramFolderTest {
protected:
    QString music() const { return path(QStringLiteral("Music")); }
    void put(const QString& name, const QByteArray& bytes = {}) { writeFile(QStringLiteral("Music/") + name, bytes); }
};

TEST_F(Mp3ChooserFiles, ListsTheMp3FilesOfAFolderInAnyLetterCase)
{
    put(QStringLiteral("b.mp3"));
    put(QStringLiteral("A.MP3"));
    put(QStringLiteral("c.Mp3"));
    put(QStringLiteral("notes.txt"));
    put(QStringLiteral("song.mp3.bak"));
    put(QStringLiteral("._b.mp3"));
    QDir().mkpath(music() + QStringLiteral("/folder.mp3"));
    // Only files whose names end in .mp3, in any letter case, are listed. A folder named
    // folder.mp3, the .bak file, the text file and ._b.mp3 are all left out.
    EXPECT_EQ(mp3FileNames(music()), QStringList({"A.MP3", "b.mp3", "c.Mp3"}));
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_TRUE(mp3FileNames(path(QStringLiteral("Missing"))).isEmpty());
}

TEST_F(Mp3ChooserFiles, ReadsAndJudgesAFile)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    put(QStringLiteral("good.mp3"), mp3files::mpeg1());
    // The header from mp3files::mpeg1 passes the inputs' rule. Its size and duration give 00.00.26
    // and 408 Kb.
    Mp3Reading r = readChosenMp3(music() + QStringLiteral("/good.mp3"), inputsAcceptMp3, InfoLinesShown::AcceptedOnly, english);
    EXPECT_TRUE(r.validHeader);
    EXPECT_TRUE(r.accepted);
    EXPECT_TRUE(r.showLines);
    EXPECT_EQ(r.lines.version, QStringLiteral("MPEG 1 Layer 3"));
    EXPECT_EQ(r.lines.bitrate, QStringLiteral("Bitrate: 128kbit (CBR)"));
    EXPECT_EQ(r.lines.frequency, QStringLiteral("44100 - 2 Ch (Joint Stereo)"));
    EXPECT_EQ(r.lines.duration, QStringLiteral("00.00.26  408 Kb"));

    // MPEG 2 Layer 3 at 22050 Hz: the editors take it, the logic inputs refuse
    // it and still show what it is.
    put(QStringLiteral("mpeg2.mp3"), mp3files::mpeg2());
    const QString mpeg2 = music() + QStringLiteral("/mpeg2.mp3");
    EXPECT_TRUE(readChosenMp3(mpeg2, editorsAcceptMp3, InfoLinesShown::AcceptedOnly, english).accepted);
    // With AnyLayer3, a Layer 3 file that the rule refuses still gets its lines. With
    // AcceptedOnly, in the next call, the lines are left as an empty Mp3InfoLines.
    r = readChosenMp3(mpeg2, inputsAcceptMp3, InfoLinesShown::AnyLayer3, english);
    EXPECT_FALSE(r.accepted);
    EXPECT_TRUE(r.showLines);
    EXPECT_EQ(r.lines.version, QStringLiteral("MPEG 2 Layer 3"));
    r = readChosenMp3(mpeg2, inputsAcceptMp3, InfoLinesShown::AcceptedOnly, english);
    EXPECT_FALSE(r.showLines);
    EXPECT_EQ(r.lines, Mp3InfoLines{});

    // No header, a missing file, the folder itself: refused without lines.
    put(QStringLiteral("text.mp3"), QByteArray("not an mp3 at all"));
    // Each path has no readable header, so validHeader, accepted and showLines all stay false,
    // even under AnyLayer3 and the looser editors' rule.
    for (const QString& bad : {music() + QStringLiteral("/text.mp3"), music() + QStringLiteral("/missing.mp3"),
                               music() + QLatin1Char('/')}) {
        r = readChosenMp3(bad, editorsAcceptMp3, InfoLinesShown::AnyLayer3, english);
        EXPECT_FALSE(r.validHeader) << bad.toStdString();
        EXPECT_FALSE(r.accepted);
        EXPECT_FALSE(r.showLines);
    }
}

} // namespace
