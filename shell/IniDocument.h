#pragma once
#include "shell/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

// An INI-style text file held line by line, with the profile-string rules:
// section and key names compare without regard to case and blanks around
// names, "=" and values are ignored. Lines may end in CR LF, LF or CR alone.
// Writing keeps the bytes of every line it does not change.
class IniDocument {
public:
    static IniDocument fromBytes(const QByteArray& bytes);

    // The value of the first matching key of the first matching section.
    std::optional<QString> value(const QString& section, const QString& key) const;
    // Replaces the key in place (its first line; later lines of the same key
    // in that section go), appends it to its section, or appends the section
    // at the end of the file.
    void setValue(const QString& section, const QString& key, const QString& value);
    // Every key of a section, in file order (first occurrence of each).
    QVector<QPair<QString, QString>> keys(const QString& section) const;
    // Every key line of the sections value() reads, in file order, with the
    // section as its heading names it: of sections of the same name only the
    // first, and no line before the first heading.
    using KeyVisitor = std::function<void(const QString& section, const QString& key, const QString& value)>;
    void forEachKey(const KeyVisitor& visit) const;

    QByteArray toBytes() const;
    // `value` as a line must hold it to be read back as it is: readers drop
    // the blanks around a value and one pair of quotes around it, so a value
    // that would lose either goes in quotes ("'Shop'" for 'Shop').
    static QString valueText(const QString& value);
    TextEncoding encoding() const { return m_encoding; }
    // Whether a line holding `text` can be written in the file's encoding.
    bool canHold(const QString& text) const { return canEncode(text, m_encoding); }
    // Rewrites every line in UTF-8, each keeping its own line end: for a
    // Windows-1252 file that must take a character it has no byte for.
    void convertToUtf8();

private:
    struct Line {
        QByteArray raw;  // the line's bytes as read, terminator included
        QString text;    // decoded, without terminator
    };
    static bool isSection(const QString& text, QString* name);
    static bool isKey(const QString& text, QString* key, QString* value);
    qsizetype findSection(const QString& section) const;
    QByteArray encodeLine(const QString& text) const;

    QVector<Line> m_lines;
    QByteArray m_bom;
    TextEncoding m_encoding = TextEncoding::Utf8;
};
