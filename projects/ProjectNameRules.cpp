/*
 * Checks names of new project folders and names read from files, and turns refusals into messages.
 * checkNewProjectName runs its tests in a fixed order and returns the first that fails.
 * folderNameError is the stricter test of what a card and Windows can hold, and
 * isUsableProjectFolderName, checkNewProjectName and nameRefusedText all rely on it. kForbidden
 * holds the eight characters refused silently; asterisks, control characters, trailing blanks or
 * dots and device names are left to folderNameError.
 */
#include "projects/ProjectNameRules.h"
#include "projects/ConfigCfg.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/TempFiles.h"

#include <QDir>
#include <QStringList>
#include <cerrno>

namespace {

const QString kForbidden = QStringLiteral("\\/:?\"<>|");
// Bytes are counted in UTF-8 and characters in UTF-16 units: 200 'é' make 200 characters but 400
// bytes, so isUsableProjectName accepts them and folderNameError returns ENAMETOOLONG.
constexpr int kMaxNameBytes = 255;
constexpr int kMaxNameChars = 255; // the name box

// Windows keeps these names for devices, with or without an extension.
bool isReservedDeviceName(const QString& name)
{
    // Only the part before the first dot counts, without trailing blanks, so "con .txt" and "Nul"
    // are both reserved.
    QString base = name.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (fixed.contains(base))
        return true;
    // Exactly one digit must follow, superscript 1, 2 and 3 included: "COM1" and "LPT²" are
    // reserved, "COM10" is not.
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))) {
        const QChar last = base.at(3);
        return (last >= QLatin1Char('0') && last <= QLatin1Char('9')) || last == QChar(0x00B9) ||
               last == QChar(0x00B2) || last == QChar(0x00B3);
    }
    return false;
}

} // namespace

bool hasForbiddenCharacter(const QString& name)
{
    for (const QChar c : name)
        if (kForbidden.contains(c))
            return true;
    return false;
}

bool isUsableProjectName(const QString& name)
{
    // Asterisks, trailing blanks or dots, control characters and device names pass here, so "CON"
    // is usable.
    return !name.isEmpty() && name.size() <= kMaxNameChars && !hasForbiddenCharacter(name) &&
           name != QLatin1String(".") && name != QLatin1String("..");
}

bool isUsableProjectFolderName(const QString& name)
{
    return isUsableProjectName(name) && folderNameError(name) == 0;
}

OpResult refusedProjectName(const QString& projectFolder, const QString& name)
{
    const QString file = resolveNoCase(AggiungiBackslash(projectFolder) + kConfigCfgFile);
    return OpResult::failed(LeggiStringaLingua("9011380", {QDir::toNativeSeparators(file), shortForMessage(name)}),
                            EINVAL);
}

QString forbiddenCharactersText() { return QStringLiteral(" \\ / : ? \" < > | *"); }

NewProjectName checkNewProjectName(const QString& name, const QString& projectsDir)
{
    if (hasForbiddenCharacter(name))
        return NewProjectName::ForbiddenCharacter;
    if (name.isEmpty())
        return NewProjectName::Empty;
    // They name folders that exist, but no project: the user is told so, not that one exists.
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return NewProjectName::Dots;
    // The import's cleanup takes such folders for its own leftovers.
    if (name.startsWith(newProjectFolderPrefix(), Qt::CaseInsensitive))
        return NewProjectName::Reserved;
    // An existing folder is reported as existing before the card rules are tested, even when its
    // name would fail them.
    if (folderExistsNoCase(newProjectFolder(projectsDir, name)))
        return NewProjectName::FolderExists;
    // A rule of the name, not a fault of the disk: the windows say so in words.
    if (folderNameError(name) != 0)
        return NewProjectName::NotForTheCard;
    return NewProjectName::Usable;
}

QString newProjectFolder(const QString& projectsDir, const QString& name)
{
    return AggiungiBackslash(projectsDir) + name;
}

int folderNameError(const QString& name)
{
    // Length is tested first, so an over-long name holding an asterisk gets ENAMETOOLONG and
    // nameRefusedText shows its byte count.
    if (name.toUtf8().size() > kMaxNameBytes)
        return ENAMETOOLONG;
    if (name.isEmpty() || name.endsWith(QLatin1Char(' ')) || name.endsWith(QLatin1Char('.')))
        return EINVAL;
    for (const QChar c : name)
        if (c == QLatin1Char('*') || c.unicode() < 32 || kForbidden.contains(c))
            return EINVAL;
    if (isReservedDeviceName(name))
        return EINVAL;
    return 0;
}

QString nameRefusedText(const QString& name)
{
    if (folderNameError(name) == ENAMETOOLONG)
        return LeggiStringaLingua("0030013", {QString::number(name.toUtf8().size())});
    return LeggiStringaLingua("0030012");
}
