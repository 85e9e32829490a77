/*
 * Keeps a document's cancellation request in CANCELACION and supplies what the reason window needs
 * around it. Motivos holds the fixed reason catalogue, which MotivoDe searches by key. Leer reads
 * the stored row, and Guardar locks the table, calls Leer and then updates or inserts, all inside
 * one transaction. Buscar looks up a substituting folio fiscal in DATOSELECTRONICA, and
 * RutaSolicitud builds the signed request's file path from the series' folder.
 */
#include "SolicitudCancelacion.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/SeriesDocumentos.h"
#include "core/db/Transaccion.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace SolicitudCancelacion {

const QList<Motivo> &Motivos()
{
    // Built once, on the first call. The window fills its combo in this order, and only reason 01
    // asks for a substituting folio fiscal.
    static const QList<Motivo> motivos = {
        {u"01"_s, u"01 Comprobante emitido con errores con relación."_s,
         u"Aplica cuando la factura generada contiene un error en la clave del producto, valor unitario, "
         u"descuento o cualquier otro dato, por lo que se debe reexpedir."_s,
         u"Primero se Genera un Nuevo Documento, y a este se le tiene que Relacionar el Folio Fiscal de la "
         u"Factura que se desea Cancelar. Una vez Generado el Documento, se utiliza el Nuevo Folio Fiscal y se "
         u"coloca en Folio Fiscal Sustitucion."_s,
         true},
        {u"02"_s, u"02 Comprobante emitido con errores sin relación."_s,
         u"Aplica cuando la factura generada contiene un error en la clave del producto, valor unitario, "
         u"descuento o cualquier otro dato y no se requiera relacionar con otra factura generada."_s,
         u"No hay acción adicional requerida."_s, false},
        {u"03"_s, u"03 No se llevó a cabo la operación."_s,
         u"Aplica cuando se facturó una operación que no se concreta."_s, u"No hay acción adicional requerida."_s,
         false},
        {u"04"_s, u"04 Operación nominativa relacionada en la factura global."_s,
         u"Aplica cuando se incluye una venta en la factura global de operaciones con el público en general y, "
         u"posterior a ello, el cliente solicita su factura nominativa; es decir, a su nombre y RFC."_s,
         u"Se cancela la factura global, se reexpide sin incluir la operación por la que se solicita factura. Se "
         u"expide la factura nominativa."_s,
         false},
    };
    return motivos;
}

const Motivo *MotivoDe(const QString &clave)
{
    // A linear search over the four reasons. The pointer returned points into the static list, so
    // it stays valid after the call.
    for (const Motivo &m : Motivos())
        if (m.clave == clave)
            return &m;
    return nullptr;
}

bool Leer(const QString &serie, qint32 folio, Guardada &guardada, ErrorBD &error)
{
    // Reset first, so a failed query or a missing row leaves 'existe' false and both texts empty.
    guardada = {};
    Consulta q(u"SELECT PARTIDA, MOTIVO, UUIDSUSTITUYE FROM CANCELACION WHERE SERIE = ? AND FOLIO = ? "
               u"ORDER BY PARTIDA DESC LIMIT 1"_s);
    q << serie.trimmed() << folio;
    if (!q.Ejecutar())
        return q.Fallo(&error);
    // Only the row with the highest PARTIDA is read, and a 0 there counts as no request. This
    // matches the update in Guardar, which skips rows with PARTIDA 0.
    if (q.Siguiente() && q.Valor(0).toInt() != 0) {
        guardada.existe = true;
        guardada.motivo = q.Valor(1).toString();
        guardada.uuidSustituye = q.Valor(2).toString();
    }
    return true;
}

bool Guardar(const Solicitud &s, bool &actualizada, ErrorBD &error)
{
    actualizada = false;
    return Transaccion::EnUna(
        [&](ErrorBD &e) {
            if (!Transaccion::BloquearTabla(u"CANCELACION"_s, &e))
                return false;
            Guardada guardada;
            if (!Leer(s.serie, s.folio, guardada, e))
                return false;
            const QSqlDatabase db = ModEstandar::ConexionPrincipal();
            // The timestamp comes from the database server through the main connection's dialect,
            // not from this workstation's clock.
            const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
            const QString serie = s.serie.trimmed();
            // Every row of the document whose PARTIDA is not 0 is rewritten, not just the one row
            // Leer read.
            if (guardada.existe) {
                Consulta u(u"UPDATE CANCELACION SET UUID = ?, TOTAL = ?, MOTIVO = ?, UUIDSUSTITUYE = ?, QUE = 'C', "
                           u"QUIEN = ?, CUANDO = ?, DONDE = ? WHERE SERIE = ? AND FOLIO = ? AND PARTIDA <> 0"_s);
                u << s.uuid.trimmed() << ModEstandar::ValorSql(s.total) << s.motivo << s.uuidSustituye.trimmed()
                  << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo << serie << s.folio;
                // Set before the UPDATE runs, so it is true whenever this branch is taken, even if
                // the statement then fails.
                actualizada = true;
                return u.Ejecutar() || u.Fallo(&e);
            }
            // A new request starts with PARTIDA 1, an empty cancellation code and acknowledgement,
            // and QUE 'A'. Branch and receiver RFC are written only here.
            Consulta i(u"INSERT INTO CANCELACION (SUCURSAL, SERIE, FOLIO, PARTIDA, RFCRECEPTOR, MOTIVO, UUID, "
                       u"UUIDSUSTITUYE, TOTAL, CODIGOCANCELACION, ACUSECANCELACION, QUE, QUIEN, CUANDO, DONDE) "
                       u"VALUES (?, ?, ?, 1, ?, ?, ?, ?, ?, '', '', 'A', ?, ?, ?)"_s);
            i << s.sucursal.trimmed() << serie << s.folio << s.rfcReceptor.trimmed() << s.motivo
              << s.uuid.trimmed() << s.uuidSustituye.trimmed() << ModEstandar::ValorSql(s.total)
              << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo;
            return i.Ejecutar() || i.Fallo(&e);
        },
        error);
}

bool Buscar(const QString &serie, qint32 folio, Busqueda &resultado, QString &uuid, ErrorBD &error)
{
    // These are the results for an error or no match: NoEncontrado and an empty uuid.
    resultado = Busqueda::NoEncontrado;
    uuid.clear();
    // A document never sent for cancellation (no code at all) may replace one.
    Consulta q(u"SELECT UUID FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ? "
               u"AND COALESCE(CODIGOCANCELACION, '') = '' ORDER BY UUID DESC LIMIT 1"_s);
    q << serie.trimmed() << folio;
    if (!q.Ejecutar())
        return q.Fallo(&error);
    if (!q.Siguiente())
        return true;
    // With several matching rows, the greatest UUID wins. A NULL or empty UUID reads as empty and
    // gives SinFolioFiscal.
    uuid = q.Valor(0).toString();
    resultado = uuid.isEmpty() ? Busqueda::SinFolioFiscal : Busqueda::Encontrado;
    return true;
}

bool RutaSolicitud(const QString &serie, qint32 folio, const QString &tabla, QString &ruta, ErrorBD &error)
{
    ruta.clear();
    // The table name must map to a document class. Otherwise a rejection naming the table is
    // returned and 'ruta' stays empty.
    const SeriesDocumentos::Clase *clase = SeriesDocumentos::ClaseDeTabla(tabla);
    if (!clase) {
        error = ErrorBD::Rechazo(u"No es una tabla de documentos: "_s + tabla);
        return false;
    }
    QString carpeta;
    if (!SeriesDocumentos::CarpetaDeSerie(*clase, serie, carpeta, error))
        return false;
    // For series "A" and folio 15 the name is "CancelXMLA15.xml". An empty folder leaves that bare
    // name, and a folder "D:/Docs" gives "D:/Docs/CancelXMLA15.xml".
    const QString nombre = u"CancelXML"_s + serie + QString::number(folio) + u".xml"_s;
    ruta = carpeta.isEmpty() ? nombre : QDir(QDir::fromNativeSeparators(carpeta)).filePath(nombre);
    return true;
}

} // namespace SolicitudCancelacion
