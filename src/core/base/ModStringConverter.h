#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QString>

// Texts whose characters stand for bytes. The byte side is Windows-1252, the
// ANSI code page of the installations whose settings and stored values we
// must keep reading: one byte per UTF-16 unit, both ways. Its five unassigned
// bytes (0x81, 0x8D, 0x8F, 0x90, 0x9D) travel as U+0081 ... U+009D, as
// Windows converts them, so every byte survives a round trip.
namespace ModStringConverter {

// The byte of a character in Windows-1252, or -1 when the page has none.
int CodigoAnsi(QChar caracter);
QChar CaracterAnsi(uchar codigo);

// A character the page cannot hold becomes "?" (63).
QByteArray ConvertirAAnsi(const QString &texto);
QString ConvertirDesdeAnsi(QByteArrayView bytes);

// A text that carries UTF-8 bytes, one per character, decoded into proper
// text. A leading byte-order mark stays as U+FEFF and malformed sequences
// become U+FFFD, as the Windows decoder has always left them.
QString ConvertirUTF8AUnicode(const QString &texto);

} // namespace ModStringConverter
