/*
 * Builds the quote browser's search statement from its filters, and carries out its actions on one
 * quote: the permission check, reprinting through Reporte::ImprimeCotizacion, cancelling, checking
 * for lines, and naming the e-mailed PDF. Each action takes a ClaveCotizacion of branch, series
 * and folio and reports failure through ErrorBD. The std::optional ones give none when their query
 * fails. CondicionesBusqueda gathers its conditions in a Condiciones, so each placeholder's value
 * stays in step with its text.
 */
#include "BusquedaCotizaciones.h"

#include "FilasCotizacion.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/SeriesDocumentos.h"
#include "output/OrigenDatos.h"
#include "output/Reporte.h"

#include <QDir>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace ModCotizaciones {

namespace {

// Every search selects these eight columns in the order of EncabezadosBusqueda. The LEFT JOIN
// keeps quotes that have no electronic row. STATUS is empty only when CANCELADA is exactly 0, and
// any other value, NULL included, reads 'Cancelada'.
const QString Cabeza =
    u"SELECT F.SERIE, F.FOLIO, D.UUID, F.FECHA, F.NOMBRE, "
    u"CASE WHEN F.CANCELADA = 0 THEN '' ELSE 'Cancelada' END AS STATUS, F.CORREO, F.SUCURSAL "
    u"FROM COTIZACIONES F LEFT JOIN DATOSELECTRONICA D ON F.SERIE = D.SERIE AND F.FOLIO = D.FOLIO"_s;
const QString Orden = u" ORDER BY F.SUCURSAL, F.SERIE, F.FOLIO"_s;

// The conditions joined by AND, their values in the same order.
struct Condiciones {
    QStringList partes;
    QVariantList valores;

    // Each part brings its own values, appended right after the earlier ones, so the ? marks of
    // the joined text and the values line up. The range adds two values at once.
    void Agregar(const QString &parte, const QVariantList &v)
    {
        partes << parte;
        valores << v;
    }
};

// For desde = hasta = day D, this keeps rows from D 00:00 up to, but not including, D+1 00:00.
void Rango(Condiciones &c, const FiltrosBusqueda &f)
{
    // The whole last day, up to its last instant.
    c.Agregar(u"F.FECHA >= ? AND F.FECHA < ?"_s,
              {QDateTime(f.desde, QTime(0, 0)), QDateTime(f.hasta.addDays(1), QTime(0, 0))});
}

} // namespace

const QStringList &EncabezadosBusqueda()
{
    static const QStringList encabezados = {u"SERIE"_s,  u"FOLIO"_s,  u"UUID"_s,   u"FECHA"_s,
                                            u"NOMBRE"_s, u"STATUS"_s, u"CORREO"_s, u"SUCURSAL"_s};
    return encabezados;
}

ConsultaBusqueda CondicionesBusqueda(const FiltrosBusqueda &f)
{
    ConsultaBusqueda consulta;
    const QString serie = f.serie.trimmed();
    // A customer counts only when both the RFC and the name boxes hold text. The id then comes
    // from idCliente, converted to text and trimmed.
    const bool cliente = !f.rfc.trimmed().isEmpty() && !f.nombre.trimmed().isEmpty();
    Condiciones c;
    if (cliente) {
        // The folio does not count once a customer is chosen.
        if (f.conFecha)
            Rango(c, f);
        if (!serie.isEmpty())
            c.Agregar(u"F.SERIE = ?"_s, {serie});
        c.Agregar(u"F.CLIENTE = ?"_s, {f.idCliente.toString().trimmed()});
    } else if (f.folio >= 0) {
        if (f.conFecha)
            Rango(c, f);
        if (f.folio > 0)
            c.Agregar(u"F.FOLIO = ?"_s, {f.folio});
        if (!serie.isEmpty())
            c.Agregar(u"F.SERIE = ?"_s, {serie});
        if (c.partes.isEmpty())
            consulta.avisos << MensajeSinFiltros;
    }
    // No condition means no statement: sql stays empty and only avisos are returned.
    if (c.partes.isEmpty()) {
        consulta.avisos << MensajeSinCondicion;
        return consulta;
    }
    consulta.sql = Cabeza + u" WHERE "_s + c.partes.join(u" AND "_s) + Orden;
    consulta.valores = c.valores;
    return consulta;
}

std::optional<bool> PermisoCotizacion(ErrorBD *error)
{
    Consulta q(u"SELECT PCOTIZACION FROM USUARIOS WHERE LOGIN = ?"_s);
    q << ModEstandar::UsuarioSesion;
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return std::nullopt;
    }
    // No matching login, a NULL, and any value other than 1 all give false.
    return q.Siguiente() && !q.Valor(0).isNull() && q.Valor(0).toInt() == 1;
}

QString TituloAccion(const QString &accion)
{
    static const QList<std::pair<QString, QString>> titulos = {
        {u"Nuevo"_s, u"Generar Nuevo Documentos"_s},
        {u"ReImprimir"_s, u"Visualizar Documentos"_s},
        {u"Facturar"_s, u"Duplicado Documentos XML"_s},
        {u"Cancelar"_s, u"Cancelación de Documentos"_s},
        {u"Enviar"_s, u"Enviar Documentos"_s}};
    // The action name must match exactly, case included.
    for (const auto &[nombre, titulo] : titulos)
        if (nombre == accion)
            return titulo;
    return {};
}

OpcionesReimpresion OpcionesDe(const FilasDocumento &filas)
{
    OpcionesReimpresion opciones;
    const FilasInforme *encabezado = filas.Buscar(TablaCotizaciones);
    if (!encabezado || encabezado->filas.isEmpty())
        return opciones;
    // Both options are read from the header's first row only.
    const QVariant desglose = encabezado->Valor(0, u"DESGLOCE"_s);
    const QVariant impuesto = encabezado->Valor(0, u"IMPUESTOPARTIDA"_s);
    opciones.desglose = desglose.isNull() ? 1 : qint16(desglose.toInt());
    opciones.impuestoPartida = impuesto.isNull() ? 0 : qint16(impuesto.toInt());
    return opciones;
}

bool ReimprimirCotizacion(const ClaveCotizacion &clave, ErrorBD &error)
{
    FilasDocumento filas;
    if (!LeerFilasCotizacion(clave.sucursal, clave.serie, clave.folio, TablaCotizaciones, filas, error))
        return false;
    // When no print driver is set, the reprint counts as done once the read succeeds.
    if (!Reporte::ImprimeCotizacion)
        return true;
    const OpcionesReimpresion opciones = OpcionesDe(filas);
    Reporte::Impresion impresion;
    impresion.serie = clave.serie;
    impresion.folio = clave.folio;
    impresion.opcion = 0;
    impresion.desglose = opciones.desglose;
    impresion.impuestoPartida = opciones.impuestoPartida;
    impresion.MustStateOpen = true;
    if (Reporte::ImprimeCotizacion(filas, impresion, error))
        return true;
    // A driver failure that left no reason gets this generic one.
    if (!error.hay())
        error = ErrorBD::Rechazo(u"La cotización no se pudo imprimir"_s);
    return false;
}

QString PreguntaCancelar(const QString &serie, qint32 folio)
{
    return u"Seguro de cancelar el documento "_s + serie + u" - "_s + u' ' + QString::number(folio);
}

Cancelacion CancelarCotizacion(const ClaveCotizacion &clave, ErrorBD *error)
{
    // One statement: of two workstations cancelling at once, one is told.
    Consulta q(u"UPDATE COTIZACIONES SET CANCELADA = 1 WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ? "
               u"AND COALESCE(CANCELADA, 0) = 0"_s);
    q << clave.sucursal << clave.serie << clave.folio;
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return Cancelacion::Fallo;
    }
    // Zero rows affected reads as YaCancelada, whether the quote was already cancelled or no row
    // matched the key.
    return q.query().numRowsAffected() > 0 ? Cancelacion::Cancelada : Cancelacion::YaCancelada;
}

std::optional<bool> TienePartidas(const ClaveCotizacion &clave, ErrorBD *error)
{
    // With the INNER JOIN and LIMIT 1, any single line is enough. A header without lines gives
    // false, just like a missing quote. Lines match their header by series and folio alone.
    Consulta q(u"SELECT D.PARTIDA FROM COTIZACIONES C INNER JOIN DETCOT D ON D.SERIE = C.SERIE AND "
               u"D.FOLIO = C.FOLIO WHERE C.SUCURSAL = ? AND C.SERIE = ? AND C.FOLIO = ? LIMIT 1"_s);
    q << clave.sucursal << clave.serie << clave.folio;
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return std::nullopt;
    }
    return q.Siguiente();
}

bool RutaPdfCotizacion(const QString &serie, qint32 folio, QString &ruta, QString &mensaje, ErrorBD &error)
{
    ruta.clear();
    mensaje.clear();
    const QString limpia = serie.trimmed();
    // The name check comes before any folder lookup, so a rejected series never reaches the folder
    // list.
    if (!SeriesDocumentos::NombreDentroDeCarpeta(limpia)) {
        error = ErrorBD::Rechazo(u"La serie \""_s + limpia + u"\" no puede nombrar un archivo"_s);
        return false;
    }
    QString carpeta;
    if (!SeriesDocumentos::CarpetaDeSerie(SeriesDocumentos::ListaCarpetas::Documentos, limpia, carpeta,
                                          error))
        return false;
    // A bare name would be the current folder's file, whatever it is.
    if (!SeriesDocumentos::CarpetaUtilizable(carpeta)) {
        mensaje = SeriesDocumentos::MensajeSinCarpeta(limpia);
        return false;
    }
    // The printout writes ".PDF"; the e-mail window finds it by either.
    ruta = QDir(carpeta).filePath(limpia + QString::number(folio) + u".pdf"_s);
    return true;
}

QString AsuntoCotizacion(const QString &serie, qint32 folio, const QString &nombre)
{
    // For series ' A ', folio 12 and name 'Cliente ', the result is 'Documento CFDi/A12 Cliente'.
    return u"Documento CFDi/"_s + serie.trimmed() + QString::number(folio) + u' ' + nombre.trimmed();
}

} // namespace ModCotizaciones
