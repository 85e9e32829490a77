/*
 * Builds the original string of a saved invoice, note or payment receipt from the tree that
 * ComprobanteCfdi40::Leer or ReciboCfdi40::Leer reads, and stores it in the document's
 * DATOSELECTRONICA row, adding its DATOS_RESPONSE row when it has none. A save calls
 * GenerarCadenaOriginal40 or GenerarCadenaOriginalPago40 first and then SellarCadena40 on the same
 * arbol. The tree carries the string and then the seal between those calls and on to the XML file.
 * CadenaOriginal40 and CadenaOriginalPago40 only build the string and write nothing.
 */
#include "Mod_Cadena_40.h"

#include "ComprobanteCfdi40.h"
#include "ReciboCfdi40.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "pki/ELECTRONICA.h"

namespace Mod_Cadena_40 {

bool InsertarElectronicos(const QString &serie, int folio, const QString &cadena, const QString &noCertificado,
                          const QDateTime &ahora, ErrorBD &error)
{
    // The new row starts as "A", with empty seal, stamp and UUID and zero counters; only string,
    // user, time, host and certificate number come from the caller.
    Consulta i(QStringLiteral(
        "INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, ANIOAPROB, NOAPROB, CADENAORIG, SELLO, CERTIFICADO, "
        "SERIECERTIFICADO, QUE, QUIEN, CUANDO, DONDE, POLIZA, NOCERTIFICADO, MORDAVI, NOFOLIOS, GENERADOS, "
        "TIMBRADO, SELLOSAT, CERTIFICADOSAT, FECHATIMBRADO, UUID, ACUSECANCELACION, CODIGOCANCELACION) "
        "VALUES (?, ?, 0, '', ?, '', '', '', 'A', ?, ?, ?, 0, ?, 0, 0, 0, '', '', '', '', '', '', '')"));
    i.Reutilizable();
    // The bind order must follow the seven placeholders: folio, serie, cadena, user, time, host,
    // certificate number.
    i << folio << serie << cadena << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo << noCertificado;
    if (!i.Ejecutar()) {
        error = i.Error();
        return false;
    }
    return true;
}

namespace {

// The document's DATOS_RESPONSE row, unless it has one.
bool AgregarRespuesta(const QString &serie, int folio, ErrorBD &error)
{
    // Counts instead of reading a row, so a document that already has one is left as it is. If the
    // count query returns no row, nothing is inserted.
    Consulta r(QStringLiteral("SELECT COUNT(*) FROM DATOS_RESPONSE WHERE SERIE = ? AND FOLIO = ?"));
    r.Reutilizable();
    r << serie << folio;
    if (!r.Ejecutar()) {
        error = r.Error();
        return false;
    }
    if (r.Siguiente() && r.Valor(0).toLongLong() == 0) {
        Consulta i(QStringLiteral("INSERT INTO DATOS_RESPONSE (SERIE, FOLIO) VALUES (?, ?)"));
        i.Reutilizable();
        i << serie << folio;
        if (!i.Ejecutar()) {
            error = i.Error();
            return false;
        }
    }
    return true;
}

void Entregar(ComprobanteCfdi40::Lectura &lectura, const QString &cadena, ComprobanteCfdi40::Lectura *arbol)
{
    if (!arbol)
        return;
    // The reading is moved into *arbol and left empty, so this is the last use of lectura in each
    // caller.
    lectura.cadena = cadena;
    *arbol = std::move(lectura);
}

} // namespace

bool CadenaOriginal40(const QString &serie, int folio, QString &cadena, ErrorBD &error)
{
    ComprobanteCfdi40::Lectura lectura;
    // The tree is built as for the string, and no row is touched.
    if (!ComprobanteCfdi40::Leer(serie, folio, ComprobanteCfdi40::Para::Cadena, lectura, error))
        return false;
    cadena = ArbolCfdi::CadenaOriginal(lectura.raiz);
    return true;
}

bool GenerarCadenaOriginal40(const QString &serie, int folio, ErrorBD *error, ComprobanteCfdi40::Lectura *arbol)
{
    // The tree is emptied before any read, so a failed call hands back no tree.
    if (arbol)
        *arbol = {};
    ErrorBD fallo;
    const auto fallar = [&](const ErrorBD &e) {
        Anotar(error, e);
        return false;
    };
    // Clears any earlier reason, so a success leaves *error empty.
    Anotar(error, {});
    ComprobanteCfdi40::Lectura lectura;
    if (!ComprobanteCfdi40::Leer(serie, folio, ComprobanteCfdi40::Para::Cadena, lectura, fallo))
        return fallar(fallo);
    const QString cadena = ArbolCfdi::CadenaOriginal(lectura.raiz);

    Consulta existe(QStringLiteral("SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"));
    existe.Reutilizable();
    existe << serie << folio;
    if (!existe.Ejecutar())
        return fallar(existe.Error());
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The server's time is read once and used by whichever of the update or the insert runs.
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    if (existe.Siguiente()) {
        // A non-blank UUID means the document is stamped: nothing is written and the caller gets a
        // rejection.
        if (!existe.Valor(0).toString().trimmed().isEmpty())
            return fallar(ErrorBD::Rechazo(QStringLiteral("El CFDI ") + serie + QString::number(folio) +
                                           QStringLiteral(" ya está timbrado: su cadena original no cambia")));
        // An existing unstamped row gets the new string, is marked "C" with the current user, time
        // and host, and takes the certificate number from the tree.
        Consulta u(QStringLiteral("UPDATE DATOSELECTRONICA SET CADENAORIG = ?, QUE = 'C', QUIEN = ?, CUANDO = ?, "
                                  "DONDE = ?, NOCERTIFICADO = ? WHERE SERIE = ? AND FOLIO = ?"));
        u.Reutilizable();
        u << cadena << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo << lectura.noCertificado
          << serie << folio;
        if (!u.Ejecutar())
            return fallar(u.Error());
    } else if (!InsertarElectronicos(serie, folio, cadena, lectura.noCertificado, ahora, fallo)) {
        return fallar(fallo);
    }
    if (!AgregarRespuesta(serie, folio, fallo))
        return fallar(fallo);
    // Reached only when every write succeeded, so the tree is handed over only for a stored
    // string.
    Entregar(lectura, cadena, arbol);
    return true;
}

bool CadenaOriginalPago40(const QString &serie, int folio, QString &cadena, ErrorBD &error)
{
    ComprobanteCfdi40::Lectura lectura;
    if (!ReciboCfdi40::Leer(serie, folio, ComprobanteCfdi40::Para::Cadena, lectura, error))
        return false;
    cadena = ArbolCfdi::CadenaOriginal(lectura.raiz);
    return true;
}

bool GenerarCadenaOriginalPago40(const QString &serie, int folio, ErrorBD *error, ComprobanteCfdi40::Lectura *arbol)
{
    Anotar(error, {});
    if (arbol)
        *arbol = {};
    ErrorBD fallo;
    const auto fallar = [&](const ErrorBD &e) {
        Anotar(error, e);
        return false;
    };
    Consulta existe(QStringLiteral("SELECT COUNT(*) FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"));
    existe.Reutilizable();
    existe << serie << folio;
    if (!existe.Ejecutar())
        return fallar(existe.Error());
    // A receipt's string is built once: its stored string, seal and stamp stay.
    if (existe.Siguiente() && existe.Valor(0).toLongLong() > 0)
        return true;
    // Only a receipt with no row yet reads its rows and builds its string.
    ComprobanteCfdi40::Lectura lectura;
    if (!ReciboCfdi40::Leer(serie, folio, ComprobanteCfdi40::Para::Cadena, lectura, fallo))
        return fallar(fallo);
    const QString cadena = ArbolCfdi::CadenaOriginal(lectura.raiz);
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The DATOS_RESPONSE check runs only after the insert succeeded; either failure leaves its
    // reason in fallo.
    if (!InsertarElectronicos(serie, folio, cadena, lectura.noCertificado, Dialecto::De(db).HoraServidor(db), fallo) ||
        !AgregarRespuesta(serie, folio, fallo))
        return fallar(fallo);
    Entregar(lectura, cadena, arbol);
    return true;
}

bool SellarCadena40(const QString &serie, int folio, ComprobanteCfdi40::Lectura &arbol, ErrorBD *error)
{
    // A receipt that kept its row brings no string: the stored one is sealed.
    if (arbol.cadena.isEmpty())
        return ELECTRONICA::GenerarSelloDocumento(serie, folio, error);
    QString sello;
    // Seals the string in the tree with the issuer's RFC taken from the same tree, so nothing is
    // read back from the row.
    if (!ELECTRONICA::SellarCadenaDocumento(serie, folio, arbol.cadena, ArbolCfdi::RfcEmisor(arbol.raiz),
                                            &sello, error))
        return false;
    // arbol.sello changes only after a successful seal.
    arbol.sello = sello;
    return true;
}

} // namespace Mod_Cadena_40
