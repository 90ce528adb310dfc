/*
 * Turns the Config.txt texts of the extra parameters dialog into list positions and back. read
 * parses each key into a position, either by index or by the value an item carries, then applies
 * INVR through setBridgeMode. storedTexts turns positions back into texts, and write hands them to
 * writeParameterTexts. selectOmon and setBridgeMode keep OMON, the bridge flag and the OMON item
 * to restore in step.
 */
#include "playerconfig/ExtraParameters.h"
#include "playerconfig/ParameterFile.h"
#include "shell/Language.h"
#include "shell/NumberText.h"

namespace {

QStringList numbered(std::initializer_list<const char*> keys)
{
    // Each text gets its position in front, so keys 0190002 and 0190003 become items starting "0 -
    // " and "1 - ".
    QStringList out;
    int n = 0;
    for (const char* key : keys)
        out << QString::number(n++) + QStringLiteral(" - ") + LeggiStringaLingua(key);
    return out;
}

// The texts of `count` items of the dialog from `firstItem` on, one key after the other.
QStringList plain(int firstItem, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << LeggiStringaLingua(languageKey(19, firstItem + i));
    return out;
}

// A list selected by position: the stored number when it names an item, no
// selection for -1, the first item for anything else.
int positionOf(const QString& stored, int count, int offset = 0)
{
    const std::optional<int16_t> n = numbertext::toInt16(stored);
    if (!n)
        return 0;
    // With RSPL's offset 1: stored 1 gives 0, 50 gives 49, 0 gives -1, and 51 gives 0; text that
    // is not a number also gives 0.
    const int position = *n - offset;
    if (position == -1 || (position >= 0 && position < count))
        return position;
    return 0;
}

// A list selected by the value its items carry; the first item when none does.
int positionOfValue(const QString& stored, const QList<int>& values)
{
    const std::optional<double> n = numbertext::parse(stored);
    if (!n)
        return 0;
    // For PYDL, stored 10 finds position 6 of the delay values; 7 matches no item and gives 0.
    for (int i = 0; i < values.size(); ++i)
        if (values[i] == *n)
            return i;
    return 0;
}

} // namespace

const QList<int>& ExtraParameters::sensorDelayValues()
{
    static const QList<int> values = {0, 1, 2, 3, 4, 5, 10, 20, 30, 60, 120, 180, 240};
    return values;
}

const QList<int>& ExtraParameters::sensorTimeValues()
{
    static const QList<int> values = {0, 1, 2, 3, 4, 5, 6, 12, 18, 30, 60, 180, 240};
    return values;
}

ExtraParameters ExtraParameters::read(const QString& projectFolder)
{
    const auto read = [&projectFolder](const char* key) { return readParameterText(projectFolder, QLatin1String(key)); };
    ExtraParameters p;
    // The dialog reads its lists in its design order, under the lists' names.
    p.momd = positionOf(read("Momd"), 2);
    p.rspl = positionOf(read("RSPL"), kSensorRepeatItems, 1);
    p.tapl = positionOfValue(read("TAPL"), sensorTimeValues());
    p.pydl = positionOfValue(read("PYDL"), sensorDelayValues());
    p.pydt = positionOf(read("PYDT"), 2);
    p.selectOmon(positionOf(read("OMON"), 2));

    QString bridge = read("INVR");
    if (bridge.isEmpty())
        bridge = QStringLiteral("0");
    const std::optional<double> n = numbertext::parse(bridge);
    p.setBridgeMode(n && *n != 0);
    // With INVR on, setBridgeMode left the earlier OMON as the one to restore; this replaces it
    // with 1, so clearing bridge mode after such a load keeps OMON on item 1.
    p.m_lastOmon = p.m_omon;
    return p;
}

QList<QPair<QString, QString>> ExtraParameters::storedTexts() const
{
    // A position of -1 or past the end writes 0; for example, TAPL position 7 writes 12.
    const auto valueAt = [](const QList<int>& values, int position) {
        return position >= 0 && position < values.size() ? QString::number(values[position]) : QStringLiteral("0");
    };
    return {{QStringLiteral("OMON"), QString::number(m_omon)},
            {QStringLiteral("INVR"), m_bridge ? QStringLiteral("1") : QStringLiteral("0")},
            {QStringLiteral("PYDT"), QString::number(pydt)},
            {QStringLiteral("PYDL"), valueAt(sensorDelayValues(), pydl)},
            {QStringLiteral("TAPL"), valueAt(sensorTimeValues(), tapl)},
            // RSPL 0 loads as no selection and goes back as 0.
            {QStringLiteral("RSPL"), QString::number(rspl + 1)},
            {QStringLiteral("MOMD"), QString::number(momd)}};
}

OpResult ExtraParameters::write(const QString& projectFolder) const
{
    return writeParameterTexts(projectFolder, storedTexts());
}

void ExtraParameters::selectOmon(int position)
{
    m_omon = position;
    m_lastOmon = position;
}

void ExtraParameters::setBridgeMode(bool on)
{
    m_bridge = on;
    if (on) {
        const int before = m_omon;
        // selectOmon also sets the item to restore, so the earlier one is put back after it;
        // ticking again while already on stores 1.
        selectOmon(1);
        m_lastOmon = before;
    } else {
        // Brings back the remembered item, which selectOmon keeps as the remembered one.
        selectOmon(m_lastOmon);
    }
}

void ExtraParameters::defaults()
{
    // Bridge mode goes off first so the remembered item is restored, then OMON and its remembered
    // item both go to 0.
    setBridgeMode(false);
    selectOmon(0);
    pydl = 0;
    pydt = 0;
    tapl = 0;
    rspl = 0;
    momd = 0;
}

QStringList omonItems() { return numbered({"0190002", "0190003"}); }
QStringList pydtItems() { return numbered({"0190013", "0190014"}); }
// PYDL and TAPL get 13 items each, one per value in sensorDelayValues and sensorTimeValues; RSPL
// takes items 41 to 90.
QStringList pydlItems() { return plain(15, 13); }
QStringList taplItems() { return plain(28, 13); }
QStringList rsplItems() { return plain(41, ExtraParameters::kSensorRepeatItems); }
QStringList momdItems() { return numbered({"0190091", "0190092"}); }
