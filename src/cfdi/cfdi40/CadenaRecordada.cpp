/*
 * Keeps at most one remembered tree for the whole process, keyed by a connection fingerprint,
 * series, folio and conPagos, together with the original string built from it. Recordar overwrites
 * that slot and Olvidar empties it. Tomar empties the slot on a matching key before any check. It
 * then rereads the series type, the emitter row, the document's electronic data and the stored
 * CADENAORIG. It hands back a copy with Sello and Certificado inserted only when all of these
 * still agree with what was kept.
 */
#include "CadenaRecordada.h"

#include "core/base/ModEstandarTexto.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <optional>

using ArbolCfdi::Atributo;
using ArbolCfdi::Elemento;
using ArbolCfdi::Marca;

namespace CadenaRecordada {

namespace {

// conexion holds the fingerprint from Conexion() at the time of Recordar; Tomar compares it with
// the current one.
struct Recordada {
    QString conexion;
    QString serie;
    int folio = 0;
    bool conPagos = false;
    ComprobanteCfdi40::Lectura lectura;
    QString cadena;
};

std::optional<Recordada> &LaRecordada()
{
    // A function-local static: one slot shared by every caller, created on first use and empty
    // until Recordar fills it.
    static std::optional<Recordada> r;
    return r;
}

// The database the main connection is on now: a tree is never taken into
// another one.
QString Conexion()
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The fingerprint joins the driver object's address, driver name, host, port and database name
    // with "|"; if any of them differs, Tomar gives up on the kept tree.
    return QString::number(quintptr(db.driver())) + u'|' + db.driverName() + u'|' + db.hostName() + u'|' +
           QString::number(db.port()) + u'|' + db.databaseName();
}

// Where Raiz puts them for the file: Sello after Fecha, Certificado after
// NoCertificado.
bool Insertar(Elemento &raiz, const QString &despuesDe, const QString &nombre, const QString &valor)
{
    // Only the first attribute with that name is used; without it nothing is inserted and false
    // tells Tomar to fall back.
    for (qsizetype i = 0; i < raiz.atributos.size(); ++i) {
        if (raiz.atributos.at(i).nombre != despuesDe)
            continue;
        // A scratch element builds the attribute through Agregar with mark Ninguna, as the tree's
        // other attributes are built; only that attribute is copied across.
        Elemento uno;
        uno.Agregar(nombre, valor, Marca::Ninguna);
        raiz.atributos.insert(i + 1, uno.atributos.first());
        return true;
    }
    return false;
}

} // namespace

void Recordar(const QString &serie, int folio, bool conPagos, const ComprobanteCfdi40::Lectura &lectura,
              const QString &cadena)
{
    LaRecordada() = Recordada{Conexion(), serie, folio, conPagos, lectura, cadena};
}

void Olvidar()
{
    LaRecordada().reset();
}

bool Tomar(const QString &serie, int folio, bool conPagos, ComprobanteCfdi40::Lectura &lectura, bool &tomada,
           ErrorBD &error)
{
    tomada = false;
    std::optional<Recordada> &guardada = LaRecordada();
    // A different document leaves the kept tree where it is; only a matching key goes on to take
    // it.
    if (!guardada || guardada->serie != serie || guardada->folio != folio || guardada->conPagos != conPagos)
        return true;
    // The slot is emptied before any check or read, so every later return, failure included,
    // leaves nothing kept for this document.
    const Recordada r = std::move(*guardada);
    guardada.reset();
    // A changed connection is not an error: true with tomada false makes the caller do the full
    // reading.
    if (r.conexion != Conexion())
        return true;

    // What the full reading reads besides the document's rows, read alike.
    ComprobanteCfdi40::TipoSerie tipo;
    if (!ComprobanteCfdi40::SerieDeclarada(serie, tipo, error))
        return false;
    QVariantList varsis;
    ComprobanteCfdi40::Electronicos e;
    // varsis.at(4) is the certificate file column that LeerEmisor puts last.
    if (!ComprobanteCfdi40::LeerEmisor(varsis, error) ||
        !ComprobanteCfdi40::LeerElectronicos(serie, folio, varsis.at(4).toString(), e, error))
        return false;
    Consulta q(QStringLiteral("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"));
    q.Reutilizable();
    q << serie << folio;
    if (!q.Ejecutar())
        return ComprobanteCfdi40::Fallar(error, q);
    // Falls back with true when the row is gone, its string differs, it already has a UUID, or the
    // certificate number or document table no longer match the kept reading.
    if (!q.Siguiente() || q.Valor(0).toString() != r.cadena || !e.uuid.isEmpty() ||
        e.noCertificado != r.lectura.noCertificado || tipo.tablaDocumento != r.lectura.tipo.tablaDocumento)
        return true;

    // The series type, seal and UUID come from this fresh read; everything else comes from the
    // kept tree.
    ComprobanteCfdi40::Lectura archivo = r.lectura;
    archivo.tipo = tipo;
    archivo.sello = e.sello;
    archivo.uuid = e.uuid;
    // A tree lacking Fecha or NoCertificado is not used, and the full reading builds the file
    // instead.
    if (!Insertar(archivo.raiz, QStringLiteral("Fecha"), QStringLiteral("Sello"), e.sello) ||
        !Insertar(archivo.raiz, QStringLiteral("NoCertificado"), QStringLiteral("Certificado"), e.certificado))
        return true;
    lectura = std::move(archivo);
    tomada = true;
    return true;
}

} // namespace CadenaRecordada
