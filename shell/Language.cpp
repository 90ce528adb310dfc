#include "shell/Language.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/IniDocument.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

#include <QDateTime>
#include <QFileInfo>

namespace {

constexpr int kMaxLanguageText = 253;

// Language files are read on every lookup; the parsed file is kept while its
// size and time stamp stay the same, so a window's many lookups stay cheap.
struct CachedDoc {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    IniDocument doc;
};

const IniDocument* languageDocument(const QString& file)
{
    static CachedDoc cache;
    const QString path = resolveNoCase(file);
    const QFileInfo info(path);
    if (!info.isFile())
        return nullptr;
    if (cache.path != path || cache.size != info.size() || cache.modified != info.lastModified()) {
        QByteArray bytes;
        if (!readWholeFile(path, &bytes))
            return nullptr;
        cache = {path, info.size(), info.lastModified(), IniDocument::fromBytes(bytes)};
    }
    return &cache.doc;
}

} // namespace

QString languageFolder() { return AggiungiBackslash(programFolder()) + QStringLiteral("Language"); }

void ImpostaFileLingua()
{
    const QString chosen =
        LeggiIni(settingsFilePath(), QStringLiteral("Config"), QStringLiteral("LanguageFile"), QString());
    const QString folder = AggiungiBackslash(languageFolder());
    if (!chosen.isEmpty() && !chosen.contains(kSep) && fileExistsNoCase(folder + chosen)) {
        state().settings.FileLingua = resolveNoCase(folder + chosen);
        return;
    }
    const QString italian = folder + QStringLiteral("Italiano.lan");
    if (platform().systemLocaleId() == kLocaleItalian && fileExistsNoCase(italian)) {
        state().settings.FileLingua = resolveNoCase(italian);
        return;
    }
    const QString english = folder + QStringLiteral("English.lan");
    state().settings.FileLingua = resolveNoCase(english);
    if (!fileExistsNoCase(english)) {
        platform().messageBox(QStringLiteral("Unable to locate the language file 'English.lan'\r\n"
                                             "Copy the language file in the language directory\r\n"
                                             "and start the configuration program"),
                              QStringLiteral("Language file not found"), Platform::Icon::Exclamation);
        platform().endProgram(1);
    }
}

QString LeggiIniLingua(const QString& file, const QString& section, const QString& key, const QString& def)
{
    QString result;
    if (const IniDocument* doc = languageDocument(file))
        result = doc->value(section, key).value_or(QString()).left(kMaxLanguageText);
    if (result.isEmpty() && !def.isEmpty())
        return def;
    return result;
}

QString LeggiStringaLingua(const QString& key)
{
    // A missing language file reads as "" through the language reader itself.
    return LeggiIniLingua(state().settings.FileLingua, QStringLiteral("Strings"), key, QString());
}

QString T(int window, int item)
{
    return LeggiStringaLingua(AggiungiZeriIniziali(QString::number(window), 3) +
                              AggiungiZeriIniziali(QString::number(item), 4));
}

QString percorsoHelp()
{
    const QString folder = AggiungiBackslash(programFolder()) + QStringLiteral("Help") + kSep;
    const QString name = LeggiIniLingua(state().settings.FileLingua, QStringLiteral("HelpFiles"), QStringLiteral("001"), QString());
    // Only a plain file name inside Help/ is opened, never a path elsewhere.
    if (name.isEmpty() || name.contains(kSep) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return folder;
    return resolveNoCase(folder + name);
}
