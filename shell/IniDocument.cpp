/*
 * Parses INI-style bytes into lines, each keeping its raw bytes with terminator beside its decoded
 * text, and writes them back by joining them after any BOM. The lookups value, keys and forEachKey
 * re-parse line text through isSection and isKey on every call, with no index kept. setValue edits
 * the line list and encodes only the lines it writes, so untouched lines come back byte for byte.
 * convertToUtf8 re-encodes every line from its text.
 */
#include "shell/IniDocument.h"

#include <QSet>

namespace {
const QByteArray kCrLf = QByteArrayLiteral("\r\n");

bool isQuote(QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); }
} // namespace

IniDocument IniDocument::fromBytes(const QByteArray& bytes)
{
    IniDocument doc;
    doc.m_encoding = detectEncoding(bytes);
    QByteArray body = bytes;
    // A BOM file keeps its first three bytes in m_bom; toBytes puts them back in front.
    if (doc.m_encoding == TextEncoding::Utf8Bom) {
        doc.m_bom = bytes.left(3);
        body = bytes.mid(3);
    }
    qsizetype start = 0;
    const qsizetype n = body.size();
    // Each pass takes one line ended by CR LF, a lone LF or a lone CR. E.g. "a\r\nb\nc" gives
    // "a\r\n", "b\n" and "c", the last without a terminator.
    while (start < n) {
        qsizetype end = start;
        while (end < n && body[end] != '\r' && body[end] != '\n')
            ++end;
        qsizetype next = end;
        if (next < n && body[next] == '\r')
            ++next;
        // An LF is taken only when it follows this line's CR or is itself the terminator, so
        // "\n\r" ends two lines.
        if (next < n && body[next] == '\n' && (next == end || body[next - 1] == '\r'))
            ++next;
        doc.m_lines.push_back({body.mid(start, next - start), decodeText(body.mid(start, end - start), doc.m_encoding)});
        start = next;
    }
    return doc;
}

bool IniDocument::isSection(const QString& text, QString* name)
{
    const QString t = text.trimmed();
    if (!t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = t.mid(1, close - 1).trimmed();
    return true;
}

bool IniDocument::isKey(const QString& text, QString* key, QString* value)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0)
        return false;
    *key = t.left(eq).trimmed();
    QString v = t.mid(eq + 1).trimmed();
    // The profile reader drops one pair of quotes around a whole value.
    if (v.size() >= 2 && isQuote(v.front()) && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    *value = v;
    return true;
}

qsizetype IniDocument::findSection(const QString& section) const
{
    const QString wanted = section.trimmed();
    QString name;
    // Only the first heading of a name is found; later sections of that name are never read or
    // written through it.
    for (qsizetype i = 0; i < m_lines.size(); ++i)
        if (isSection(m_lines[i].text, &name) && name.compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const qsizetype s = findSection(section);
    if (s < 0)
        return std::nullopt;
    const QString wanted = key.trimmed();
    QString name, k, v;
    for (qsizetype i = s + 1; i < m_lines.size(); ++i) {
        // The scan stops at the next heading whatever its name, so a key under a repeated section
        // is not found.
        if (isSection(m_lines[i].text, &name))
            break;
        if (isKey(m_lines[i].text, &k, &v) && k.compare(wanted, Qt::CaseInsensitive) == 0)
            return v;
    }
    return std::nullopt;
}

QVector<QPair<QString, QString>> IniDocument::keys(const QString& section) const
{
    QVector<QPair<QString, QString>> out;
    const qsizetype s = findSection(section);
    if (s < 0)
        return out;
    QString name, k, v;
    for (qsizetype i = s + 1; i < m_lines.size(); ++i) {
        if (isSection(m_lines[i].text, &name))
            break;
        if (!isKey(m_lines[i].text, &k, &v))
            continue;
        // A linear check against what is collected keeps the first value of each name, as value()
        // does.
        const bool seen = std::any_of(out.begin(), out.end(),
                                      [&](const auto& p) { return p.first.compare(k, Qt::CaseInsensitive) == 0; });
        if (!seen)
            out.push_back({k, v});
    }
    return out;
}

void IniDocument::forEachKey(const KeyVisitor& visit) const
{
    QSet<QString> seen; // sections named so far, case-folded
    QString section, name, k, v;
    // Lines before the first heading are skipped, since reading starts false.
    bool reading = false;
    for (const Line& line : m_lines) {
        if (isSection(line.text, &name)) {
            section = name;
            // Tested before the insert, so only the first heading of a name turns reading on; each
            // repeat turns it off until a new name.
            reading = !seen.contains(name.toCaseFolded());
            seen.insert(name.toCaseFolded());
        } else if (reading && isKey(line.text, &k, &v)) {
            visit(section, k, v);
        }
    }
}

// New lines always end in CR LF, whatever terminators the file's own lines use.
QByteArray IniDocument::encodeLine(const QString& text) const { return encodeText(text, m_encoding) + kCrLf; }

QString IniDocument::valueText(const QString& value)
{
    const bool quoted = value.size() >= 2 && isQuote(value.front()) && value.back() == value.front();
    // E.g. "Shop" stays as it is, while " Shop" becomes "\" Shop\"" and "'Shop'" becomes
    // "\"'Shop'\"". An empty value stays empty.
    if (!quoted && value == value.trimmed())
        return value;
    return QLatin1Char('"') + value + QLatin1Char('"');
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    const QString newText = key.trimmed() + QLatin1Char('=') + valueText(value);
    // A last line without its terminator gets one before anything follows it.
    const auto terminateLast = [this] {
        if (!m_lines.isEmpty() && !m_lines.back().raw.endsWith('\n') && !m_lines.back().raw.endsWith('\r'))
            m_lines.back().raw += kCrLf;
    };
    const qsizetype s = findSection(section);
    if (s < 0) {
        terminateLast();
        // A missing section is appended at the end under its trimmed name, with the key right
        // below it.
        m_lines.push_back({encodeLine(QLatin1Char('[') + section.trimmed() + QLatin1Char(']')),
                           QLatin1Char('[') + section.trimmed() + QLatin1Char(']')});
        m_lines.push_back({encodeLine(newText), newText});
        return;
    }
    qsizetype lastContent = s;
    bool replaced = false;
    QString name, k, v;
    for (qsizetype i = s + 1; i < m_lines.size(); ++i) {
        if (isSection(m_lines[i].text, &name))
            break;
        if (isKey(m_lines[i].text, &k, &v) && k.compare(key.trimmed(), Qt::CaseInsensitive) == 0) {
            // Readers take the first; a later one would leave the player two
            // values for one key.
            if (replaced) {
                // The i-- re-examines the line that moved into this slot.
                m_lines.remove(i--);
                continue;
            }
            QByteArray raw = encodeText(newText, m_encoding);
            const QByteArray& old = m_lines[i].raw;
            // keep the line's own terminator
            qsizetype t = old.size();
            while (t > 0 && (old[t - 1] == '\n' || old[t - 1] == '\r'))
                --t;
            raw += old.mid(t);
            m_lines[i] = {raw, newText};
            replaced = true;
            continue;
        }
        // Blank lines do not move lastContent, so a new key goes after the section's last
        // non-blank line, and blank lines before the next heading stay after it.
        if (!m_lines[i].text.trimmed().isEmpty())
            lastContent = i;
    }
    if (replaced)
        return;
    // Only the final line can lack a terminator. E.g. a file ending "[Config]\r\na=1" gets CR LF
    // after "a=1" before the new key.
    if (lastContent == m_lines.size() - 1)
        terminateLast();
    m_lines.insert(lastContent + 1, {encodeLine(newText), newText});
}

void IniDocument::convertToUtf8()
{
    // Only Windows-1252 is converted; any other encoding, UTF-8 with BOM included, is left as it
    // is.
    if (m_encoding != TextEncoding::Windows1252)
        return;
    for (Line& l : m_lines) {
        qsizetype t = l.raw.size();
        while (t > 0 && (l.raw[t - 1] == '\n' || l.raw[t - 1] == '\r'))
            --t;
        // Each line becomes its decoded text in UTF-8 followed by its original terminator bytes.
        l.raw = l.text.toUtf8() + l.raw.mid(t);
    }
    m_encoding = TextEncoding::Utf8;
}

QByteArray IniDocument::toBytes() const
{
    QByteArray out = m_bom;
    for (const Line& l : m_lines)
        out += l.raw;
    return out;
}
