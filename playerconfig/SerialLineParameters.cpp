/*
 * Keeps the serial-line dialog's ten lists in one static table whose index is also the index into
 * SerialLineParameters::positions. at() finds that index by key. readSerialLine starts from
 * design() and sets each position from its Config.txt value minus the list's offset.
 * serialLineTexts reverses this by adding the offset back, and writeSerialLine passes those pairs
 * on to writeParameterTexts. Use485 lives apart, in Config.cfg, and has its own read and write.
 * serialListItems builds the texts the lists show.
 */
#include "playerconfig/SerialLineParameters.h"
#include "playerconfig/ParameterFile.h"
#include "playerconfig/PlayerConfigLayout.h"
#include "projects/ConfigCfg.h"
#include "shell/Ini.h"
#include "shell/Language.h"
#include "shell/NumberText.h"
#include "shell/PathFunctions.h"
#include "shell/SafeWrite.h"

#include <cerrno>
#include <cstring>

namespace {

// Compares each table key with strcmp, in table order, and returns the first match's index, or -1
// for a key the table lacks.
int indexOf(const char* key)
{
    const auto& lists = serialLists();
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (std::strcmp(lists[i].key, key) == 0)
            return static_cast<int>(i);
    return -1;
}

bool isAddress(const SerialList& list) { return std::strcmp(list.key, "CMAD") == 0; }

QString configCfgPath(const QString& projectFolder) { return AggiungiBackslash(projectFolder) + kConfigCfgFile; }

} // namespace

const std::array<SerialList, 10>& serialLists()
{
    // The array order fixes the meaning of positions[i]. The third number is the offset: CMDB
    // stores 8 for its second item (position 1), CMSB stores 1 for its first.
    static const std::array<SerialList, 10> lists = {{{"ORI3", 2, 0},
                                                      {"CMI3", 6, 0},
                                                      {"CMCK", 2, 0},
                                                      {"CMCL", 2, 0},
                                                      {"CMBR", 4, 0},
                                                      {"CMPR", 3, 0},
                                                      {"CMSB", 2, 1},
                                                      {"CMDB", 2, 7},
                                                      {"CMDR", 16, 0},
                                                      {"CMAD", 32, 0}}};
    return lists;
}

int& SerialLineParameters::at(const char* key) { return positions[indexOf(key)]; }
int SerialLineParameters::at(const char* key) const { return positions[indexOf(key)]; }

SerialLineParameters SerialLineParameters::design()
{
    // positions is value-initialised to zeros, so every list sits on its first item. CMAD then
    // moves to 31, the last of its 32 items.
    SerialLineParameters p;
    p.at("CMAD") = 31;
    return p;
}

void SerialLineParameters::defaults()
{
    // Positions, not stored values: CMSB 0 is written as 1 and CMDB 1 as 8. use485 is not touched.
    at("CMAD") = 31;
    at("CMCK") = 1;
    at("CMCL") = 0;
    at("CMBR") = 3;
    at("CMPR") = 0;
    at("CMSB") = 0;
    at("CMDB") = 1;
    at("CMDR") = 0;
    at("CMI3") = 4;
    at("ORI3") = 0;
}

SerialLineParameters readSerialLine(const QString& projectFolder, bool rs232)
{
    SerialLineParameters p = SerialLineParameters::design();
    const auto& lists = serialLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // In RS-232 mode CMAD keeps design()'s 31.
        if (rs232 && isAddress(lists[i]))
            continue;
        const std::optional<int16_t> n = numbertext::toInt16(readParameterText(projectFolder, QLatin1String(lists[i].key)));
        if (!n)
            continue;
        // Position is the stored value minus the offset. CMDB "6" gives -1 and is kept (nothing
        // selected), "8" gives 1, and "9" gives 2, which is not below 2 items and is ignored. CMBR
        // "3" gives 3, which is below 4 and selects 9600 bps.
        const int position = *n - lists[i].offset;
        if (position >= -1 && position < lists[i].items)
            p.positions[i] = position;
    }
    return p;
}

QList<QPair<QString, QString>> serialLineTexts(const SerialLineParameters& p, bool rs232)
{
    QList<QPair<QString, QString>> out;
    const auto& lists = serialLists();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // Pairs follow the table order, ORI3 first, so the write order matches the read order.
        if (rs232 && isAddress(lists[i]))
            continue;
        out.push_back({QLatin1String(lists[i].key), QString::number(p.positions[i] + lists[i].offset)});
    }
    return out;
}

OpResult writeSerialLine(const QString& projectFolder, const SerialLineParameters& p, bool rs232)
{
    return writeParameterTexts(projectFolder, serialLineTexts(p, rs232));
}

bool readUse485(const QString& projectFolder)
{
    // Without a project folder nothing is read and the switch reads as off.
    if (projectFolder.isEmpty())
        return false;
    return use485FromText(
        LeggiIni(configCfgPath(projectFolder), QStringLiteral("Config"), QStringLiteral("Use485"), QStringLiteral("0")));
}

OpResult writeUse485(const QString& projectFolder, bool on)
{
    // An empty folder fails with ENOENT instead of writing to a path built from no folder.
    if (projectFolder.isEmpty())
        return OpResult::failed(QStringLiteral("Config.cfg: ") + systemErrorText(ENOENT), ENOENT);
    const OpResult r = ScriviIni(configCfgPath(projectFolder), QStringLiteral("Config"), QStringLiteral("Use485"),
                                 on ? QStringLiteral("1") : QStringLiteral("0"));
    // The failure is returned through failureAbout, which is handed Config.cfg's file name.
    if (!r)
        return failureAbout(kConfigCfgFile, r);
    return r;
}

QStringList serialListItems(const char* key)
{
    // Each branch gives as many items as serialLists() gives its key: CMDR 1 + 15 = 16, CMAD 32.
    // An unknown key gives an empty list.
    const QString k = QLatin1String(key);
    QStringList items;
    if (k == QLatin1String("CMAD")) {
        for (int i = 0; i < 32; ++i)
            items << QString::number(i);
    } else if (k == QLatin1String("CMCK") || k == QLatin1String("CMCL")) {
        const QString name = k == QLatin1String("CMCK") ? QStringLiteral("Checksum ") : QStringLiteral("CR LF ");
        // Each item's leading number is the stored value, which equals the position here since the
        // offset is 0.
        items << QStringLiteral("0 - ") + name + LeggiStringaLingua("0110012")
              << QStringLiteral("1 - ") + name + LeggiStringaLingua("0110013");
    } else if (k == QLatin1String("CMBR")) {
        items << QStringLiteral("0 - 1200 bps") << QStringLiteral("1 - 2400 bps") << QStringLiteral("2 - 4800 bps")
              << QStringLiteral("3 - 9600 bps");
    } else if (k == QLatin1String("CMPR")) {
        int i = 0;
        for (const char* key : {"0110014", "0110015", "0110016"})
            items << QString::number(i++) + QStringLiteral(" - ") + LeggiStringaLingua(key);
    } else if (k == QLatin1String("CMSB")) {
        // These items start at the stored values, offset included: 1 and 2 here, 7 and 8 for CMDB.
        items << QStringLiteral("1 - 1 StopBits") << QStringLiteral("2 - 2 StopBits");
    } else if (k == QLatin1String("CMDB")) {
        items << QStringLiteral("7 - 7 Bits") << QStringLiteral("8 - 8 Bits");
    } else if (k == QLatin1String("CMDR")) {
        items << QStringLiteral("0 - ") + LeggiStringaLingua("0110017") + QStringLiteral(" 4 ms");
        // Items 1 to 15 show ten times their number in milliseconds: item 3 shows 30 ms.
        for (int n = 1; n <= 15; ++n)
            items << QString::number(n) + QStringLiteral(" - ") + LeggiStringaLingua("0110018") + QLatin1Char(' ') +
                         QString::number(10 * n) + QStringLiteral(" ms");
    } else if (k == QLatin1String("CMI3")) {
        int i = 0;
        for (const char* key : {"0110024", "0110025", "0110026", "0110027", "0110028", "0110029"})
            items << QString::number(i++) + QStringLiteral(" - ") + LeggiStringaLingua(key);
    } else if (k == QLatin1String("ORI3")) {
        items << QStringLiteral("0 - ") + LeggiStringaLingua("0110031")
              << QStringLiteral("1 - ") + LeggiStringaLingua("0110032");
    }
    return items;
}
