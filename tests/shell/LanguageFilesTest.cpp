#include "shell/IniDocument.h"
#include "shell/Language.h"
#include "tests/support/TestFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <gtest/gtest.h>

// The shipped language files must hold every text the code asks for, in both
// languages, and name a help document that exists.
namespace {

const QString kSource = QStringLiteral(TIRK_SOURCE_DIR);

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keys written in the code: seven-digit literals and the five-digit keys
// passed to the text reader. (Keys of items worked out as the program runs,
// languageKey(window, item), are checked by the tests of their windows.)
QSet<QString> keysUsedByCode()
{
    QSet<QString> used;
    const QRegularExpression literal(QStringLiteral(R"re("(\d{7})")re"));
    const QRegularExpression reader(QStringLiteral(R"re(LeggiStringaLingua\(\s*(?:QStringLiteral\(\s*)?"(\d+)")re"));
    for (const char* folder : {"app", "shell", "projects", "playerconfig", "playlists", "schedules"}) {
        QDirIterator it(kSource + QLatin1Char('/') + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QString text = QString::fromUtf8(readAll(it.next()));
            text.remove(QRegularExpression(QStringLiteral("//[^\n]*"))); // examples in comments are no use
            for (const QRegularExpression* re : {&literal, &reader})
                for (auto m = re->globalMatch(text); m.hasNext();)
                    used.insert(m.next().captured(1));
        }
    }
    return used;
}

TEST(LanguageFiles, EveryKeyTheCodeUsesIsInBothFiles)
{
    const QSet<QString> used = keysUsedByCode();
    ASSERT_FALSE(used.isEmpty());
    for (const char* lan : {"English.lan", "Italiano.lan"}) {
        const QSet<QString> keys = languageKeys(kSource + QStringLiteral("/resources/Language/") + QLatin1String(lan));
        for (const QString& k : used)
            EXPECT_TRUE(keys.contains(k)) << lan << " lacks key " << k.toStdString();
    }
}

TEST(LanguageFiles, BothFilesHoldTheSameKeys)
{
    const QSet<QString> en = languageKeys(kSource + QStringLiteral("/resources/Language/English.lan"));
    const QSet<QString> it = languageKeys(kSource + QStringLiteral("/resources/Language/Italiano.lan"));
    for (const QString& k : en - it)
        ADD_FAILURE() << "Italiano.lan lacks " << k.toStdString();
    for (const QString& k : it - en)
        ADD_FAILURE() << "English.lan lacks " << k.toStdString();
}

// One thing, one name: a file never calls a thing by a name its chosen name
// replaced, so a reader never wonders whether two words mean two things.
TEST(LanguageFiles, EachThingHasOneNamePerLanguage)
{
    struct Twin {
        const char* lan;
        const char* replaced; // a pattern, matched without regard to case
        const char* chosen;
    };
    const Twin twins[] = {
        {"Italiano.lan", R"((?<!memory )\bcards?\b)", "memory card"},
        {"Italiano.lan", R"(\bschede?\b)", "memory card"}, // "scheda di memoria", "scheda"
        {"Italiano.lan", R"(\blettor[ei]\b)", "player"},
        {"Italiano.lan", R"(\bparametri aggiuntivi\b)", "parametri extra"},
        {"Italiano.lan", R"(\bprogrammat[oaie]\b)", "palinsesto"}, // the schedule and the kind of project that has one
        {"Italiano.lan", R"(\binfo\b)", "informazioni file"},
        {"Italiano.lan", R"(\b(togli\w*|tolt[oaie]|elimin\w*)\b)", "rimuovi"}, // an entry taken off a list
        {"Italiano.lan", R"(\bline input\b)", "ingresso di linea"},
        {"Italiano.lan", R"(\bbran[oi]\b)", "file"},
        {"Italiano.lan", R"(\banteprim[ae]\b)", "preascolto"}, // the preview, as its buttons say "ascolta"
        {"English.lan", R"((?<!memory )\bcards?\b)", "memory card"},
        {"English.lan", R"(\bdir(ector(y|ies))?\b)", "folder"},
        {"English.lan", R"(\bMP3 information\b)", "file info"},
        {"English.lan", R"(\b(tracks?|songs?)\b)", "file"},
    };
    // The window designs give these texts word for word; they keep their wording.
    const QSet<QString> designTexts = {
        QStringLiteral("0040015"), QStringLiteral("0050045"), QStringLiteral("0140040"), // "MP3 Directory"
        QStringLiteral("0080001"),                                                        // "Projects in default dir"
        QStringLiteral("0090001"),                                                        // "Project Directory"
    };
    for (const Twin& twin : twins) {
        const QRegularExpression replaced(QLatin1String(twin.replaced), QRegularExpression::CaseInsensitiveOption);
        const IniDocument lan = IniDocument::fromBytes(readAll(kSource + QStringLiteral("/resources/Language/") +
                                                               QLatin1String(twin.lan)));
        const auto texts = lan.keys(QStringLiteral("Strings"));
        ASSERT_FALSE(texts.isEmpty()) << twin.lan;
        for (const auto& [key, text] : texts) {
            if (designTexts.contains(key))
                continue;
            EXPECT_FALSE(replaced.match(text).hasMatch())
                << twin.lan << " " << key.toStdString() << " says \"" << text.toStdString() << "\"; the name is \""
                << twin.chosen << '"';
        }
    }
}

// The reader cuts a text after 253 characters: every text of both files
// fits, and reads back whole through it.
TEST(LanguageFiles, EveryTextIsReadWhole)
{
    for (const char* lan : {"English.lan", "Italiano.lan"}) {
        const QString file = kSource + QStringLiteral("/resources/Language/") + QLatin1String(lan);
        const auto texts = IniDocument::fromBytes(readAll(file)).keys(QStringLiteral("Strings"));
        ASSERT_FALSE(texts.isEmpty()) << lan;
        for (const auto& [key, text] : texts) {
            EXPECT_LE(text.toUcs4().size(), 253) << lan << " " << key.toStdString() << " is too long to be read whole";
            EXPECT_EQ(LeggiIniLingua(file, QStringLiteral("Strings"), key, QString()), text)
                << lan << " " << key.toStdString();
        }
    }
}

TEST(LanguageFiles, AreCrLfUtf8AndNameAnExistingHelpDocument)
{
    for (const char* lan : {"English.lan", "Italiano.lan"}) {
        const QByteArray bytes = readAll(kSource + QStringLiteral("/resources/Language/") + QLatin1String(lan));
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << lan;
        EXPECT_EQ(detectEncoding(bytes), TextEncoding::Utf8) << lan;
        const QString help = IniDocument::fromBytes(bytes).value(QStringLiteral("HelpFiles"), QStringLiteral("001")).value_or(QString());
        EXPECT_FALSE(help.isEmpty()) << lan;
        EXPECT_TRUE(QFileInfo(kSource + QStringLiteral("/resources/Help/") + help).isFile()) << lan;
    }
}

} // namespace
