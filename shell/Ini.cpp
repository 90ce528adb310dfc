/*
 * Reads and writes single keys of INI-style files through an IniDocument. Reading finds the file
 * in any letter case, creates a missing one after a message, and gives the caller's default for an
 * empty value. Writing goes through withKeys, which loads an existing file, checks and applies
 * every entry, and returns the new bytes with the resolved path. writeIniKeys then writes them at
 * once, and addIniKeys adds them to a FileSet for a later save.
 */
#include "shell/Ini.h"
#include "shell/FileLookup.h"
#include "shell/IniDocument.h"
#include "shell/Log.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"
#include "shell/SafeWrite.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>

bool readWholeFile(const QString& path, QByteArray* bytes)
{
    QFile f(path);
    // A file that exists but cannot be opened gives false and leaves `bytes` untouched, so the
    // callers here treat it as missing.
    if (!f.open(QIODevice::ReadOnly))
        return false;
    *bytes = f.readAll();
    return true;
}

namespace {

bool samePath(const QString& a, const QString& b)
{
    // Both sides are made absolute before the exact comparison, so a relative and an absolute
    // spelling of the settings file match; letter case is not folded.
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

// Creates a missing INI file holding "[Config]", as the readers expect.
void createMissingIni(const QString& file)
{
    platform().messageBox(QStringLiteral("Unable to find configuration file.File will be created"),
                          QStringLiteral("Configuration file not found"), Platform::Icon::Exclamation);
    if (state().settings.DebugAbilitato)
        ScriviLog(QStringLiteral("Read file ") + file + QStringLiteral(": File non found.File will be crated"));
    letEventsRun();
    QFile f(file);
    // Append mode creates the file when it is missing; a failed open is silent here and shows up
    // in LeggiIni's isFile check.
    if (f.open(QIODevice::Append)) {
        f.write("[Config]\r\n");
        f.close();
    }
    letEventsRun();
}

} // namespace

QString LeggiIni(const QString& file, const QString& section, const QString& key, const QString& def)
{
    QString path = resolveNoCase(file);
    // A folder at the path counts as missing too; creation then uses the caller's spelling,
    // because resolveNoCase found no match.
    if (!QFileInfo(path).isFile()) {
        createMissingIni(file);
        path = file;
        if (!QFileInfo(path).isFile()) {
            if (samePath(file, settingsFilePath())) {
                platform().messageBox(QStringLiteral("Unable to read configuration file.Program will be ended"),
                                      QStringLiteral("Configuration file not found"), Platform::Icon::Exclamation);
                platform().endProgram(1);
            }
            ScriviLog(QStringLiteral("Read file ") + file + QStringLiteral(": the file could not be created"));
            return def;
        }
    }
    QByteArray bytes;
    QString result;
    // An unreadable file, a missing section and a missing key all leave `result` empty, just as an
    // empty value does. E.g. "Lang=" with def "English" gives "English", and with def "" gives "".
    if (readWholeFile(path, &bytes))
        result = IniDocument::fromBytes(bytes).value(section, key).value_or(QString());
    if (result.isEmpty() && !def.isEmpty())
        return def;
    return result;
}

OpResult ScriviIni(const QString& file, const QString& section, const QString& key, const QString& value)
{
    return writeIniKeys(file, {{section, key, value}});
}

namespace {

// The file's bytes with the keys written in, and its path (an existing
// spelling in any letter case).
OpResult withKeys(const QString& file, const QList<IniEntry>& entries, QString* out, QByteArray* written)
{
    const QString path = resolveNoCase(file);
    QByteArray bytes;
    // Unlike LeggiIni, this never creates the file; a missing or unreadable one fails with ENOENT.
    if (!QFileInfo(path).isFile() || !readWholeFile(path, &bytes)) {
        if (state().settings.DebugAbilitato)
            for (const IniEntry& e : entries)
                ScriviLog(QStringLiteral("Scrittura file ") + file + QStringLiteral("Sezione [") + e.section +
                          QStringLiteral("] Parametro=") + e.key + QStringLiteral(" Valore=") + e.value +
                          QStringLiteral(" : Errore lettura parametri - errore:file inesistente"));
        return OpResult::failed(systemErrorText(ENOENT), ENOENT);
    }
    // A line break inside a name or value would write lines nobody asked for.
    for (const IniEntry& e : entries)
        for (const QString& part : {e.section, e.key, e.value})
            if (part.contains(QLatin1Char('\r')) || part.contains(QLatin1Char('\n')))
                return OpResult::failed(systemErrorText(EINVAL), EINVAL);
    // Past the check, no entry holds CR or LF, so the batch is applied whole or not at all.
    IniDocument doc = IniDocument::fromBytes(bytes);
    for (const IniEntry& e : entries) {
        // A character the file's encoding has no byte for is never turned into
        // "?": the file is rewritten in UTF-8, which holds it (and which every
        // reader of ours accepts).
        if (!doc.canHold(e.section) || !doc.canHold(e.key) || !doc.canHold(e.value))
            doc.convertToUtf8();
        // Entries apply in list order to one document, so a later entry for the same key wins;
        // once converted, the document stays UTF-8 for the rest.
        doc.setValue(e.section, e.key, e.value);
    }
    *out = path;
    *written = doc.toBytes();
    return OpResult::ok();
}

} // namespace

OpResult writeIniKeys(const QString& file, const QList<IniEntry>& entries)
{
    QString path;
    QByteArray bytes;
    if (OpResult r = withKeys(file, entries, &path, &bytes); !r)
        return r;
    return writeFileSafely(path, bytes);
}

OpResult addIniKeys(FileSet& files, const QString& file, const QList<IniEntry>& entries)
{
    QString path;
    QByteArray bytes;
    if (OpResult r = withKeys(file, entries, &path, &bytes); !r)
        return r;
    return files.add(path, bytes);
}
