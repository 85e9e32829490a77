/*
 * Builds the original string of a stored CFDI 3.2 or 3.0 invoice or note and stores it in
 * DATOSELECTRONICA, with one public entry per document table, all going through Generar. Generar
 * skips a document that already has a row and checks that the series belongs to the table. It then
 * reads the tree for the string through Comprobante32::Leer, renders the string from that tree and
 * inserts it with the certificate number and the server's time. When the caller asks for it, the
 * tree and string are handed back so the file can be written from the same tree.
 */
#include "Cadena32.h"

#include "Comprobante32.h"
#include "Mod_ArchivoXML_32.h"

#include "cfdi/cfdi33/Cfdi33.h"
#include "cfdi/cfdi40/Mod_Cadena_40.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

namespace ELECTRONICA {

namespace {

bool Generar(const QString &tabla, const QString &serie, int folio, ErrorBD *error,
             ComprobanteCfdi40::Lectura *arbol)
{
    // Cleared first, so that on failure, or when the row already exists, arbol holds no tree from
    // an earlier call.
    if (arbol)
        *arbol = {};
    ErrorBD fallo;
    // The lambda's statements run through Transaccion::EnUna; when the lambda returns false with e
    // filled, hecho is false and the reason lands in fallo.
    const bool hecho = Transaccion::EnUna(
        [&](ErrorBD &e) {
            QList<QVariantList> filas;
            // Only the count is read: any existing row for this series and folio, whatever it
            // holds, gives success and leaves arbol empty.
            if (!Cfdi33::Filas(
                    QStringLiteral("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"),
                    {serie, folio}, 1, filas, e))
                return false;
            // The string of a document is built once.
            if (filas.value(0).value(0).toLongLong() > 0)
                return true;
            ComprobanteCfdi40::Lectura lectura;
            // SerieDeClase refuses a series of another kind before any rows of the document are
            // read.
            if (!Mod_ArchivoXML_32::SerieDeClase(tabla, serie, e) ||
                !Comprobante32::Leer(serie, folio, ComprobanteCfdi40::Para::Cadena, lectura, e))
                return false;
            const QSqlDatabase db = ModEstandar::ConexionPrincipal();
            // The string is rendered from the same tree that the file is later written from, so a
            // seal over it verifies against the file.
            lectura.cadena = ArbolCfdi::CadenaOriginal(lectura.raiz);
            if (!Mod_Cadena_40::InsertarElectronicos(serie, folio, lectura.cadena, lectura.noCertificado,
                                                     Dialecto::De(db).HoraServidor(db), e))
                return false;
            // arbol gets the tree only after the insert has succeeded.
            if (arbol)
                *arbol = std::move(lectura);
            return true;
        },
        fallo);
    // Anotar receives fallo only when the transaction failed; on success it gets a default
    // ErrorBD.
    Anotar(error, hecho ? ErrorBD() : fallo);
    return hecho;
}

} // namespace

// The four entries differ only in the table name, which SerieDeClase checks the series against.
bool GenerarCadenaOriginal32(const QString &serie, int folio, ErrorBD *error,
                             ComprobanteCfdi40::Lectura *arbol)
{
    return Generar(QStringLiteral("FACTURAS"), serie, folio, error, arbol);
}

bool GenerarCadenaOriginalNotaCredito32(const QString &serie, int folio, ErrorBD *error,
                                        ComprobanteCfdi40::Lectura *arbol)
{
    return Generar(QStringLiteral("NOTASCRED"), serie, folio, error, arbol);
}

bool GenerarCadenaOriginalNotaDescuento32(const QString &serie, int folio, ErrorBD *error,
                                          ComprobanteCfdi40::Lectura *arbol)
{
    return Generar(QStringLiteral("NOTASDESC"), serie, folio, error, arbol);
}

bool GenerarCadenaOriginalNotaCargo32(const QString &serie, int folio, ErrorBD *error,
                                      ComprobanteCfdi40::Lectura *arbol)
{
    return Generar(QStringLiteral("NOTASCARGO"), serie, folio, error, arbol);
}

} // namespace ELECTRONICA
