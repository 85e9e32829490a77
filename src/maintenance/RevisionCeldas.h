#pragma once

#include "ImportacionCampos.h"
#include "ModImportacion.h"
#include "satcatalogs/LibroExcel.h"

#include <QString>
#include <QVariant>

// The check of an import's cells one by one through QVariant and QString,
// the rules as they read. ModImportacion::Convertir takes shortcuts on the
// bytes and the doubles and asks these for every cell it does not judge
// itself, so both must give the same rows, byte for byte, for any sheet.
namespace RevisionCeldas {

// A cell that counts as not filled: missing, or a text of blanks only.
bool CeldaVacia(const QVariant &celda);

// The cell as the column stores it, or false with the row's error line.
bool ConvertirCelda(const ImportacionCampos::Campo &campo, const QVariant &celda, qint32 fila,
                    QVariant &valor, QString &error);

// A checked value as the store step binds it: nothing, a whole number in
// *entero, or a text's UTF-8 bytes without NUL characters in *bytes.
ModImportacion::Renglones::Valor::Tipo Guardado(const QVariant &valor, qint64 *entero, QByteArray *bytes);

// Appends a checked value as the store step binds it.
void Agregar(ModImportacion::Renglones &renglones, const QVariant &valor);

// The whole sheet checked cell by cell.
ModImportacion::Renglones ConvertirPorCelda(ModImportacion::Catalogo catalogo,
                                            const LibroExcel::HojaCompacta &hoja);

} // namespace RevisionCeldas
