#include "shell/Language.h"
#include "shell/FileLookup.h"
#include "shell/Ini.h"
#include "shell/IniDocument.h"
#include "shell/IniTable.h"
#include "shell/PathFunctions.h"
#include "shell/Platform.h"
#include "shell/ProgramFolder.h"
#include "shell/ProgramState.h"

#include <QFile>
#include <QFileInfo>
#include <climits>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr int kMaxLanguageText = 253;

// A language file is read and made into a table once, and the table serves
// every lookup while the file stays the same one: same device and inode (a
// file replaced by a rename is another), same size and same modification time
// to the nanosecond, so an edit within the same second, or one that keeps the
// size, is still seen. Whether it is still there is asked at every lookup.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = -1;
    timespec modified{};
    bool operator==(const FileIdentity& o) const
    {
        return device == o.device && inode == o.inode && size == o.size && modified.tv_sec == o.modified.tv_sec &&
               modified.tv_nsec == o.modified.tv_nsec;
    }
};

std::optional<FileIdentity> identityOf(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim};
}

struct CachedTable {
    QString path;
    FileIdentity identity;
    IniTable table;
};

// The language in use and English, which stands in for texts the other
// lacks, are both read all the time; a few more files (a language changed at
// run time, another program folder) find room without one pushing the other
// out at every text.
constexpr qsizetype kTablesKept = 4;

const IniTable* languageTable(const QString& file)
{
    static QList<CachedTable> cache; // the most recently made first
    QString path = file;
    std::optional<FileIdentity> now = identityOf(path);
    if (!now && !path.isEmpty()) {
        path = resolveNoCase(file);
        now = identityOf(path);
    }
    if (!now)
        return nullptr;
    for (qsizetype i = 0; i < cache.size(); ++i) {
        if (cache[i].path != path)
            continue;
        if (cache[i].identity == *now)
            return &cache[i].table;
        cache.removeAt(i);
        break;
    }
    QByteArray bytes;
    if (!readWholeFile(path, &bytes))
        return nullptr;
    cache.prepend({path, *now, IniTable(IniDocument::fromBytes(bytes))});
    if (cache.size() > kTablesKept)
        cache.removeLast();
    return &cache.first().table;
}

// The first `count` characters of `text`: a character beyond the Basic
// Multilingual Plane is two UTF-16 units, and is never cut in half.
QString firstCharacters(const QString& text, qsizetype count)
{
    if (text.size() <= count)
        return text;
    qsizetype units = 0;
    for (qsizetype n = 0; n < count && units < text.size(); ++n) {
        const bool pair = text.at(units).isHighSurrogate() && units + 1 < text.size() &&
                          text.at(units + 1).isLowSurrogate();
        units += pair ? 2 : 1;
    }
    return text.left(units);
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
    if (const IniTable* table = languageTable(file))
        if (const QString* value = table->find(section, key))
            result = firstCharacters(*value, kMaxLanguageText);
    if (result.isEmpty() && !def.isEmpty())
        return def;
    return result;
}

namespace {

QString fillArguments(const QString& text, const QStringList& args)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('%') && i + 1 < text.size() && text.at(i + 1) >= QLatin1Char('1') &&
            text.at(i + 1) <= QLatin1Char('9')) {
            const int n = text.at(i + 1).digitValue();
            if (n <= args.size()) {
                out += args.at(n - 1);
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

} // namespace

namespace {

// Our own sentences (the detail lines of failures, and the texts of our own
// beyond the designs) hold window 901 from item 1100 on.
bool isOwnSentence(const QString& key)
{
    return key.size() == 7 && key.startsWith(QLatin1String("901")) && key.mid(3).toInt() >= 1100;
}

} // namespace

QString LeggiStringaLingua(QAnyStringView key, const QStringList& args)
{
    const QString name = key.toString();
    // A missing language file reads as "" through the language reader itself.
    QString text = LeggiIniLingua(state().settings.FileLingua, QStringLiteral("Strings"), name, QString());
    if (text.isEmpty() && (!args.isEmpty() || isOwnSentence(name))) {
        text = LeggiIniLingua(AggiungiBackslash(languageFolder()) + QStringLiteral("English.lan"),
                              QStringLiteral("Strings"), name, QString());
    }
    if (text.isEmpty())
        return args.isEmpty() ? text : name + QStringLiteral(": ") + args.join(QStringLiteral(", "));
    return fillArguments(text, args);
}

QString languageKey(int window, int item)
{
    return AggiungiZeriIniziali(QString::number(window), 3) + AggiungiZeriIniziali(QString::number(item), 4);
}

QString helpDocumentPath()
{
    const QString folder = AggiungiBackslash(programFolder()) + QStringLiteral("Help") + kSep;
    const QString name = LeggiIniLingua(state().settings.FileLingua, QStringLiteral("HelpFiles"), QStringLiteral("001"), QString());
    // Only a plain file name inside Help/ is opened, never a path elsewhere.
    if (name.isEmpty() || name.contains(kSep) || name.contains(QLatin1Char('\\')) || name == QLatin1String("..") ||
        name == QLatin1String("."))
        return folder;
    return resolveNoCase(folder + name);
}

namespace {

// `text` with every character that would break its line as "?", and cut in
// its middle with "..." when longer than `longest` characters.
QString forMessage(const QString& text, qsizetype longest)
{
    const qsizetype half = (longest - 3) / 2;
    QString shown = text.size() > longest ? text.left(half) + QStringLiteral("...") + text.right(half) : text;
    for (QChar& c : shown)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line ||
            c.category() == QChar::Separator_Paragraph)
            c = QLatin1Char('?');
    return shown;
}

} // namespace

QString shortForMessage(const QString& text) { return forMessage(text, 83); }

QString fileNameForMessage(const QString& name)
{
    return forMessage(name, QFile::encodeName(name).size() <= NAME_MAX ? name.size() : 83);
}
