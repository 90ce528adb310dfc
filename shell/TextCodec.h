#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// Text files made here are UTF-8; files made on Windows may be Windows-1252.
enum class TextEncoding { Utf8, Utf8Bom, Windows1252 };

// Picks the encoding of a whole file's bytes: a UTF-8 BOM, valid UTF-8, else Windows-1252.
TextEncoding detectEncoding(const QByteArray& bytes);
// Decodes bytes (without BOM) in the given encoding.
QString decodeText(const QByteArray& bytes, TextEncoding enc);
// Whether every character of `text` has a byte in the encoding (UTF-8 holds all).
bool canEncode(const QString& text, TextEncoding enc);
// Encodes text; characters Windows-1252 cannot hold become "?" (test canEncode first).
QByteArray encodeText(const QString& text, TextEncoding enc);
// Decodes a whole file's bytes, skipping a BOM.
QString decodeFile(const QByteArray& bytes);
// The bytes of a text file the program writes: UTF-8, every line ended by
// CR LF; no lines give an empty file.
QByteArray textFileBytes(const QStringList& lines);
