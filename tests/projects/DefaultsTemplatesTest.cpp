// The parameter templates a new project starts from (Defaults/4<mode>Config.txt):
// each window and dialog of the project's kind reads its keys from the
// template and, saved without a change, writes back the very same bytes, so
// a template holds every key they read, at a value they keep.
#include "playerconfig/ExtraParameters.h"
#include "playerconfig/FadeParameters.h"
#include "playerconfig/PlayerParameters.h"
#include "playerconfig/SerialLineParameters.h"
#include "tests/projects/ProjectTestSupport.h"

#include <functional>

namespace {

class DefaultsTemplatesTest : public ProjectsTest {};

TEST_F(DefaultsTemplatesTest, EveryTemplateHoldsWhatItsWindowsReadAtValuesTheyWriteBack)
{
    // Each entry reads one editor's keys from a project folder and writes them straight back, with
    // no change between, so any byte difference afterwards comes from reading or writing alone.
    const struct {
        const char* name;
        std::function<OpResult(const QString& folder)> roundTrip;
    } editors[] = {
        {"player configuration window",
         [](const QString& f) {
             // The player window's round trip also passes through applyStoredParameters, so that
             // step must keep every template value as it is too.
             return writePlayerParameters(f, applyStoredParameters(readStoredParameters(f)));
         }},
        {"fade times and levels", [](const QString& f) { return writeFadeParameters(f, readFadeParameters(f)); }},
        {"extra parameters", [](const QString& f) { return ExtraParameters::read(f).write(f); }},
        {"serial line", [](const QString& f) { return writeSerialLine(f, readSerialLine(f, false), false); }},
    };
    const QStringList templates = QDir(path(QStringLiteral("Defaults"))).entryList({QStringLiteral("4?Config.txt")}, QDir::Files);
    // The `4?` pattern matches one character, so the list must name exactly these five templates;
    // a sixth added under Defaults fails here until it is listed.
    EXPECT_EQ(templates, (QStringList{QStringLiteral("41Config.txt"), QStringLiteral("42Config.txt"),
                                      QStringLiteral("45Config.txt"), QStringLiteral("46Config.txt"),
                                      QStringLiteral("47Config.txt")}));
    for (const QString& name : templates) {
        const QByteArray bytes = readFile(QStringLiteral("Defaults/") + name);
        const std::string label = name.toStdString();
        EXPECT_TRUE(bytes.startsWith("[Config]\r\n")) << label;
        // Equal counts of LF and CR LF mean no line ends in a bare LF; the next check rules out a
        // bare CR the same way.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << label << ": every line ends in CR LF";
        EXPECT_EQ(bytes.count('\r'), bytes.count("\r\n")) << label;
        EXPECT_TRUE(bytes.endsWith("\r\n")) << label;
        EXPECT_TRUE(bytes.contains("\r\nIMOD=0\r\n")) << label << ": inputs active high";

        const QString folder = makeProject(QStringLiteral("from ") + name, {{QStringLiteral("Config.txt"), bytes}});
        for (const auto& editor : editors) {
            // The editors run in turn on one Config.txt, so each reads what the one before it
            // wrote; a failed write stops the test.
            ASSERT_TRUE(editor.roundTrip(folder).isOk()) << label << ", " << editor.name;
            EXPECT_EQ(bytesOf(folder + QStringLiteral("/Config.txt")), bytes) << label << ", " << editor.name;
        }
    }
    // No round trip over any template may leave a message in m_fake's list.
    EXPECT_TRUE(m_fake->messages.isEmpty());
}

} // namespace
