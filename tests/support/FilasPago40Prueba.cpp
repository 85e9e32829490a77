/*
 * Completes a test receipt with the rows its save would have written, then reads its print rows as
 * the drivers do. It also writes a fixed stamp row for a receipt. Leer only inserts what is
 * missing, so calling it again on the same receipt adds nothing.
 */
#include "FilasPago40Prueba.h"

#include "BaseDePrueba.h"

#include "output/ConsultaImpresion.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace FilasPago40Prueba {

bool Leer(const QString &serie, int folio, FilasDocumento &filas)
{
    // The concept line every receipt's save writes.
    if (ValorEntero(u"SELECT COUNT(*) FROM DETPAGOS_FAC WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}) == 0 &&
        !Ejecutar(u"INSERT INTO DETPAGOS_FAC (SERIE, FOLIO, PARTIDA, DESCRIPCION, CANTIDAD, PRECIO, IMPORTE, "
                  u"CONTROL, CLAVEPRODSERV, CLAVEUNIDAD, OBJETOIMP) "
                  u"VALUES (?, ?, 1, 'Pago', 1, 0, 0, 1, '84111506', 'ACT', '01')"_s,
                  {serie, folio})) {
        // A failed insert ends Leer before anything is read.
        qWarning() << "No se escribió la partida del recibo";
        return false;
    }
    // A saved receipt has its electronic-data row, sealed or not yet.
    if (ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio}) == 0 &&
        !Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO) VALUES (?, ?)"_s, {serie, folio})) {
        qWarning() << "No se escribieron los datos electrónicos del recibo";
        return false;
    }
    // By this point both rows the print reader expects of a saved receipt exist.
    ErrorBD error;
    if (!Reporte::LeerFilasDocumento(serie, folio, u"PAGOS_FAC"_s, u"DETPAGOS_FAC"_s, filas, error)) {
        qWarning() << "No se leyó el recibo" << error.descripcion();
        return false;
    }
    return true;
}

bool Timbrar(const QString &serie, int folio, const QString &uuid, const QString &sello)
{
    // The SAT seal is made by prefixing SELLOSAT to the issuer's seal, so each seal gives a
    // distinct one; the date and the certificate numbers are fixed. Being an INSERT, it adds a row
    // rather than filling in the empty one that Leer writes.
    return Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID, SELLO, SELLOSAT, FECHATIMBRADO, "
                    "CERTIFICADO, CERTIFICADOSAT, NOCERTIFICADO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                    {serie, folio, uuid, sello, QString(u"SELLOSAT"_s + sello), u"2023-01-05T10:21:00"_s,
                     u"30001000000500003416"_s, u"30001000000500003416"_s, u"30001000000500003416"_s});
}

} // namespace FilasPago40Prueba
