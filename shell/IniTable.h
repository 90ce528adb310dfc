#pragma once
#include "shell/IniDocument.h"

#include <QHash>
#include <QString>

// The values of an INI-style file by section and key, made once from the
// file's document: a lookup is a table look-up, not a pass over the lines,
// for a file read again and again (the language file, asked for a text at
// every row of a long list). It answers as IniDocument::value does: names
// without regard to case and surrounding blanks, the first section of a name
// and the first key of a name within it.
class IniTable {
public:
    IniTable() = default;
    explicit IniTable(const IniDocument& doc);

    // The value, or nullptr when the section or the key is missing.
    const QString* find(const QString& section, const QString& key) const;

private:
    static QString nameKey(const QString& name) { return name.trimmed().toCaseFolded(); }

    QHash<QString, QHash<QString, QString>> m_sections; // by nameKey, as are their keys
};
