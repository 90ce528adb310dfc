/*
 * Builds a two-level hash in one forEachKey pass, so a lookup is two hash finds instead of a line
 * scan.
 */
#include "shell/IniTable.h"

IniTable::IniTable(const IniDocument& doc)
{
    doc.forEachKey([this](const QString& section, const QString& key, const QString& value) {
        QHash<QString, QString>& keys = m_sections[nameKey(section)];
        const QString k = nameKey(key);
        // The first line of a key wins, as in IniDocument::value.
        if (!keys.contains(k))
            keys.insert(k, value);
    });
}

const QString* IniTable::find(const QString& section, const QString& key) const
{
    const auto keys = m_sections.constFind(nameKey(section));
    if (keys == m_sections.cend())
        return nullptr;
    const auto value = keys->constFind(nameKey(key));
    return value == keys->cend() ? nullptr : &*value;
}
