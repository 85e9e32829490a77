#pragma once

#include "HojasPrueba.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Writes an .xlsx of one sheet from its <sheetData> rows as XML, for what
// no writer would write (a row after the last, a cell after XFD); relleno
// blanks after the rows make a part that inflates to that size, streamed
// into the file without being held.
bool EscribirXlsxCrudo(const QString &ruta, const QString &hoja, const QByteArray &filas, qint64 relleno = 0);

// The peak of this process's resident memory in bytes since the last
// ReiniciarPicoMemoria(): what a reading really took, whatever came before.
void ReiniciarPicoMemoria();
qint64 PicoMemoria();

// The CAT_ tables as the start-up schema steps make them.
bool CrearTablasCatalogo();

// The rows of a table as "value|value|...", sorted (the engines keep no
// order); the columns listed in decimales are read as amounts of 6 decimals.
QStringList FilasDeTabla(const QString &tabla, const QString &columnas, const QStringList &decimales = {});
