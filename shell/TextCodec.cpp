/*
 * Reads and writes text as UTF-8 or Windows-1252. decodeFile picks the encoding from a BOM, else a
 * strict UTF-8 check, else Windows-1252, and decodes the rest. One 32-entry table serves both
 * directions: it decodes bytes 0x80..0x9F, and through cp1252Byte it finds the byte for a
 * character. canEncode and encodeText share cp1252Byte, so a text canEncode accepts encodes
 * without any "?". textFileBytes writes UTF-8 with CR LF whatever encoding a file was read in.
 */
#include "shell/TextCodec.h"

#include <array>
#include <optional>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0, 0x017D, 0,
    0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178};

// Overlong forms, surrogates, values above 0x10FFFF and sequences cut off at the end all fail the
// check, and the file falls back to Windows-1252.
bool isValidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        int extra = 0;
        char32_t min = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            min = 0x80;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            min = 0x800;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            min = 0x10000;
        } else {
            return false;
        }
        // The lead byte keeps its low 6 - extra bits: 0xC3 gives 0x03, and with 0xA9 the loop
        // makes (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            // i + k >= n catches a sequence cut by the end of the data before it is read past.
            if (i + k >= n || (p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // min rejects overlong forms: C0 80 decodes to 0, which is below 0x80.
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The Windows-1252 byte of a character; none when it has none. The five
// unassigned bytes read as the control characters of the same number, and
// write back as them.
std::optional<char> cp1252Byte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return static_cast<char>(u);
    for (std::size_t i = 0; i < kCp1252High.size(); ++i)
        if (kCp1252High[i] == u || (kCp1252High[i] == 0 && u == 0x80 + i))
            return static_cast<char>(0x80 + i);
    return std::nullopt;
}

} // namespace

TextEncoding detectEncoding(const QByteArray& bytes)
{
    // A BOM wins even when the rest is not valid UTF-8, and the rest is then decoded as UTF-8
    // anyway.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return TextEncoding::Utf8Bom;
    return isValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString decodeText(const QByteArray& bytes, TextEncoding enc)
{
    if (enc != TextEncoding::Windows1252)
        return QString::fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        // Unassigned bytes take the else branch and become the control character of the same
        // number.
        if (b >= 0x80 && b < 0xA0 && kCp1252High[b - 0x80] != 0)
            out.append(QChar(kCp1252High[b - 0x80]));
        else
            out.append(QChar(static_cast<char16_t>(b)));
    }
    return out;
}

bool canEncode(const QString& text, TextEncoding enc)
{
    if (enc != TextEncoding::Windows1252)
        return true;
    for (const QChar ch : text)
        if (!cp1252Byte(ch.unicode()))
            return false;
    return true;
}

QByteArray encodeText(const QString& text, TextEncoding enc)
{
    if (enc != TextEncoding::Windows1252)
        return text.toUtf8();
    QByteArray out;
    out.reserve(text.size());
    for (const QChar ch : text)
        out.append(cp1252Byte(ch.unicode()).value_or('?'));
    return out;
}

QString decodeFile(const QByteArray& bytes)
{
    const TextEncoding enc = detectEncoding(bytes);
    // The BOM is cut here because decodeText takes bytes without one.
    return decodeText(enc == TextEncoding::Utf8Bom ? bytes.mid(3) : bytes, enc);
}

QByteArray textFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}
