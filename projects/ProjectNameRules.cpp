#include "projects/ProjectNameRules.h"
#include "shell/FileLookup.h"
#include "shell/Language.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"

#include <QDir>
#include <QStringList>
#include <cerrno>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

const QString kVietati = QStringLiteral("\\/:?\"<>|");
constexpr int kMaxNameBytes = 255;
constexpr int kMaxNameChars = 255; // the name box

// Windows keeps these names for devices, with or without an extension.
bool nomeRiservato(const QString& nome)
{
    QString base = nome.section(QLatin1Char('.'), 0, 0);
    while (base.endsWith(QLatin1Char(' ')))
        base.chop(1);
    base = base.toUpper();
    static const QStringList fixed = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (fixed.contains(base))
        return true;
    if (base.size() == 4 && (base.startsWith(QLatin1String("COM")) || base.startsWith(QLatin1String("LPT")))) {
        const QChar last = base.at(3);
        return (last >= QLatin1Char('0') && last <= QLatin1Char('9')) || last == QChar(0x00B9) ||
               last == QChar(0x00B2) || last == QChar(0x00B3);
    }
    return false;
}

} // namespace

bool contieneCarattereVietato(const QString& nome)
{
    for (const QChar c : nome)
        if (kVietati.contains(c))
            return true;
    return false;
}

bool isUsableProjectName(const QString& nome)
{
    return !nome.isEmpty() && nome.size() <= kMaxNameChars && !contieneCarattereVietato(nome) &&
           nome != QLatin1String(".") && nome != QLatin1String("..");
}

bool isUsableProjectFolderName(const QString& nome)
{
    return isUsableProjectName(nome) && erroreNomeCartella(nome) == 0;
}

OpResult refusedProjectName(const QString& projectFolder, const QString& nome)
{
    const QString file = resolveNoCase(AggiungiBackslash(projectFolder) + QStringLiteral("Config.cfg"));
    return OpResult::failed(LeggiStringaLingua("9011380", {QDir::toNativeSeparators(file), shortForMessage(nome)}),
                            EINVAL);
}

QString elencoCaratteriVietati() { return QStringLiteral(" \\ / : ? \" < > | *"); }

VerificaNome verificaNomeProgetto(const QString& nome, const QString& projectsDir)
{
    if (contieneCarattereVietato(nome))
        return VerificaNome::CarattereVietato;
    if (nome.isEmpty())
        return VerificaNome::Vuoto;
    if (folderExistsNoCase(percorsoNuovoProgetto(projectsDir, nome)))
        return VerificaNome::CartellaEsistente;
    return VerificaNome::Valido;
}

QString percorsoNuovoProgetto(const QString& projectsDir, const QString& nome)
{
    return AggiungiBackslash(projectsDir) + nome;
}

int erroreNomeCartella(const QString& nome)
{
    if (nome.toUtf8().size() > kMaxNameBytes)
        return ENAMETOOLONG;
    if (nome.isEmpty() || nome.endsWith(QLatin1Char(' ')) || nome.endsWith(QLatin1Char('.')))
        return EINVAL;
    for (const QChar c : nome)
        if (c == QLatin1Char('*') || c.unicode() < 32 || kVietati.contains(c))
            return EINVAL;
    if (nomeRiservato(nome))
        return EINVAL;
    return 0;
}

QString nameRefusedText(const QString& nome)
{
    if (erroreNomeCartella(nome) == ENAMETOOLONG)
        return LeggiStringaLingua("0030013", {QString::number(nome.toUtf8().size())});
    return LeggiStringaLingua("0030012");
}

OpResult creaCartellaProgetto(const QString& percorso)
{
    if (const int err = erroreNomeCartella(EstraiNomeFile(percorso)); err != 0)
        return OpResult::failed(systemErrorText(err), err);
    // Windows sees "Shop" and "SHOP" as one name: another spelling blocks it.
    if (existsNoCase(percorso))
        return OpResult::failed(systemErrorText(EEXIST), EEXIST);
    if (::mkdir(percorso.toLocal8Bit().constData(), 0777) != 0) {
        const int err = errno;
        return OpResult::failed(systemErrorText(err), err);
    }
    return OpResult::ok();
}
