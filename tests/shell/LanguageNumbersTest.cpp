#include "shell/LanguageNumbers.h"
#include "shell/ProgramState.h"
#include "tests/support/TestEnv.h"

namespace {

class LanguageNumbersTest : public ProgramFolderTest {
protected:
    void use(const QString& file) { state().settings.FileLingua = path(QStringLiteral("Language/") + file); }
};

// A number follows the language shown around it, not the computer's locale:
// an Italian window on an English computer writes "4,9 MB".
TEST_F(LanguageNumbersTest, NumbersAreWrittenAsTheLanguageInUseWritesThem)
{
    copyResources();
    writeFile(QStringLiteral("Language/Unknown.lan"), "[Strings]\r\n9011039=xx_Nowhere\r\n");
    writeFile(QStringLiteral("Language/Silent.lan"), "[Strings]\r\n0020000=Menu\r\n");
    const QLocale computer = QLocale::system();
    const struct {
        const char* file;
        QString size, level, grouped;
    } cases[] = {
        {"English.lan", QStringLiteral("4.9 MB"), QStringLiteral("+0.5 dB"), QStringLiteral("1,234,567")},
        {"Italiano.lan", QStringLiteral("4,9 MB"), QStringLiteral("+0,5 dB"), QStringLiteral("1.234.567")},
        // A language file that names no locale Qt knows leaves the computer's.
        {"Unknown.lan", computer.formattedDataSize(4'900'000, 1, QLocale::DataSizeSIFormat),
         QStringLiteral("+0") + computer.decimalPoint() + QStringLiteral("5 dB"), computer.toString(1234567)},
        {"Silent.lan", computer.formattedDataSize(4'900'000, 1, QLocale::DataSizeSIFormat),
         QStringLiteral("+0") + computer.decimalPoint() + QStringLiteral("5 dB"), computer.toString(1234567)},
    };
    for (const auto& c : cases) {
        use(QLatin1String(c.file));
        EXPECT_EQ(shownDataSize(4'900'000), c.size) << c.file;
        EXPECT_EQ(shownDecimals(QStringLiteral("+0.5 dB")), c.level) << c.file;
        EXPECT_EQ(languageLocale().toString(1234567), c.grouped) << c.file;
    }
    // Only a point between digits is a decimal point.
    use(QStringLiteral("Italiano.lan"));
    EXPECT_EQ(shownDecimals(QStringLiteral("v.2 ends. 1.5.")), QStringLiteral("v.2 ends. 1,5."));
}

} // namespace
