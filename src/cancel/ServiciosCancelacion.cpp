/*
 * Queues cancellation jobs in SERVICIOSCANCELACION for whatever processes that table, and reads
 * back their results. The Trabajo builders fill a job's function, its parameter count and nine
 * parameters. Encolar inserts the job as 'INIT', tagged with Donde, which is this process's
 * machine name and pid. LeerTerminados later collects this process's finished jobs and reports
 * whether any are still running, and Borrar removes each one handled. The remaining readers return
 * the result tables as text rows for the grids.
 */
#include "ServiciosCancelacion.h"

#include "core/base/Formato.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"

#include <QCoreApplication>
#include <QDateTime>

using namespace Qt::StringLiterals;

namespace ServiciosCancelacion {

namespace {

// Pads to nine parameters because Encolar binds exactly nine; for example, TrabajoPendientes gives
// rfc, nombre and seven empty texts.
Trabajo Nuevo(const QString &funcion, const QString &parametros, const QStringList &llenos)
{
    Trabajo t{funcion, parametros, llenos};
    while (t.parametro.size() < 9)
        t.parametro << QString(u""_s);
    return t;
}

// The rows as text; the date column 'fecha' day first, as the grids show it.
bool Leer(Consulta &q, int columnas, int fecha, QList<Fila> &filas, ErrorBD &error)
{
    filas.clear();
    if (!q.Ejecutar())
        return q.Fallo(&error);
    while (q.Siguiente()) {
        Fila f;
        for (int i = 0; i < columnas; ++i) {
            const QVariant v = q.Valor(i);
            // Only the fecha column is tried as a date; a value that does not convert falls back
            // to its text.
            const QDateTime d = i == fecha ? v.toDateTime() : QDateTime();
            f << (d.isValid() ? Formato(d, u"dd/mm/yyyy hh:nn:ss"_s) : v.toString());
        }
        filas << f;
    }
    return true;
}

} // namespace

QString Donde()
{
    // Example: machine EQUIPO with pid 4312 gives 'EQUIPO:4312', which tells apart two instances
    // on one machine.
    return ModEstandar::NombreEquipo + u':' + QString::number(QCoreApplication::applicationPid());
}

Trabajo TrabajoPendientes(const QString &rfc, const QString &nombre)
{
    // The second text of each builder is the number of parameters it fills: 2 here, 6 and 9 in the
    // next two.
    return Nuevo(FuncionPendientes, u"2"_s, {rfc, nombre});
}

Trabajo TrabajoRelacionados(const QString &ruta, const QString &rfc, const QString &nombre, const QString &uuid)
{
    return Nuevo(FuncionRelacionados, u"6"_s, {ruta + uuid + u".xml"_s, rfc, nombre, u"CR"_s, uuid, uuid});
}

Trabajo TrabajoRespuesta(const QString &ruta, const QString &rfc, const QString &nombre, const QString &uuid,
                         const QString &estatus, const QString &respuesta)
{
    return Nuevo(FuncionRespuesta, u"9"_s,
                 {ruta + uuid + u".xml"_s, rfc, nombre, u"AR"_s, uuid, estatus, uuid, uuid, respuesta});
}

bool Encolar(const Trabajo &trabajo, ErrorBD &error)
{
    return Transaccion::EnUna(
        [&](ErrorBD &e) {
            // A new pending query first empties PPENDIENTES inside the same transaction, so old
            // results do not mix with the new ones.
            if (trabajo.funcion == FuncionPendientes) {
                Consulta borrar(u"DELETE FROM PPENDIENTES"_s);
                if (!borrar.Ejecutar())
                    return borrar.Fallo(&e);
            }
            // Twelve placeholders: the function, the count, nine parameters and Donde, with
            // ESTATUS fixed to 'INIT'.
            Consulta q(u"INSERT INTO SERVICIOSCANCELACION (FUNCION, ESTATUS, PARAMETROS, PARAMETRO1, PARAMETRO2, "
                       u"PARAMETRO3, PARAMETRO4, PARAMETRO5, PARAMETRO6, PARAMETRO7, PARAMETRO8, PARAMETRO9, DONDE) "
                       u"VALUES (?, 'INIT', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
            q << trabajo.funcion << trabajo.parametros;
            for (const QString &p : trabajo.parametro)
                q << p;
            q << Donde();
            return q.Ejecutar() || q.Fallo(&e);
        },
        error);
}

bool RutaArchivos(const QString &tipoConsulta, QString &ruta, ErrorBD &error)
{
    ruta.clear();
    Consulta q(u"SELECT RUTAFACT FROM SUCURSALES ORDER BY SUCURSAL LIMIT 1"_s);
    if (!q.Ejecutar())
        return q.Fallo(&error);
    if (q.Siguiente())
        ruta = q.Valor(0).toString();
    // Any other type keeps the bare path. With no branch row, the suffix alone is returned.
    if (tipoConsulta == u"Aceptación O Rechazo"_s)
        ruta += u"ARecAR"_s;
    else if (tipoConsulta == u"Consulta Relacionados"_s)
        ruta += u"RelCR"_s;
    return true;
}

bool LeerTerminados(QList<Terminado> &terminados, bool &quedan, ErrorBD &error)
{
    terminados.clear();
    quedan = false;
    Consulta q(u"SELECT FUNCION, ESTATUS, COALESCE(PARAMETRO6, ''), COALESCE(PARAMETRO8, ''), "
               u"COALESCE(PARAMETRO9, '') FROM SERVICIOSCANCELACION WHERE DONDE = ? "
               u"ORDER BY FUNCION, PARAMETRO8, PARAMETRO6, ESTATUS"_s);
    q << Donde();
    if (!q.Ejecutar())
        return q.Fallo(&error);
    static const QStringList funciones = {FuncionPendientes, FuncionRelacionados, FuncionRespuesta};
    while (q.Siguiente()) {
        const QVariant estatus = q.Valor(1);
        // NULL, 'INIT' and 'PROCESSING' mean the job is still running: such rows set quedan and
        // are not returned. A finished row with an unknown function is skipped.
        if (estatus.isNull() || estatus.toString() == u"INIT"_s || estatus.toString() == u"PROCESSING"_s) {
            quedan = true;
            continue;
        }
        const QString funcion = q.Valor(0).toString();
        if (funciones.contains(funcion))
            terminados << Terminado{funcion, estatus.toString(), q.Valor(2).toString(), q.Valor(3).toString(),
                                    q.Valor(4).toString()};
    }
    return true;
}

bool Borrar(const Terminado &t, ErrorBD &error)
{
    QString sql = u"DELETE FROM SERVICIOSCANCELACION WHERE DONDE = ? AND FUNCION = ? AND ESTATUS = ?"_s;
    QString uuid;
    // The key column follows the builders. A response job holds the UUID in its eighth parameter
    // and a related-documents job in its sixth. A pending job deletes all of its rows with that
    // status.
    if (t.funcion == FuncionRespuesta) {
        sql += u" AND PARAMETRO8 = ?"_s;
        uuid = t.parametro8;
    } else if (t.funcion == FuncionRelacionados) {
        sql += u" AND PARAMETRO6 = ?"_s;
        uuid = t.parametro6;
    }
    Consulta q(sql);
    q << Donde() << t.funcion << t.estatus;
    if (t.funcion != FuncionPendientes)
        q << uuid;
    return q.Ejecutar() || q.Fallo(&error);
}

bool Pendientes(QList<Fila> &filas, ErrorBD &error)
{
    Consulta q(u"SELECT UUID, FECHA, STATUS FROM PPENDIENTES ORDER BY FECHA, UUID"_s);
    // Three columns, the second of which (FECHA) is formatted as a date.
    return Leer(q, 3, 1, filas, error);
}

bool Respuestas(const QString &uuid, QList<Fila> &filas, ErrorBD &error)
{
    Consulta q(u"SELECT UUID, FECHA, STATUS FROM ARECHAZO WHERE UUID = ? ORDER BY FECHA"_s);
    q << uuid;
    return Leer(q, 3, 1, filas, error);
}

bool ConsultarRespuestas(const QString &estatus, const QString &uuid, bool conFecha, const QDate &desde,
                         const QDate &hasta, QList<Fila> &filas, ErrorBD &error)
{
    QStringList condiciones;
    QVariantList valores;
    if (!estatus.isEmpty() && estatus != u"Todos"_s) {
        condiciones << u"STATUS = ?"_s;
        valores << estatus;
    }
    if (!uuid.trimmed().isEmpty()) {
        condiciones << u"UUID = ?"_s;
        valores << uuid.trimmed();
    }
    if (conFecha) {
        // The last day whole: up to the start of the day after it.
        condiciones << u"FECHA >= ? AND FECHA < ?"_s;
        // Example: desde and hasta on the same day select from its midnight up to, but not
        // including, the next midnight.
        valores << QDateTime(desde, QTime(0, 0)) << QDateTime(hasta.addDays(1), QTime(0, 0));
    }
    QString sql = u"SELECT UUID, FECHA, STATUS FROM ARECHAZO"_s;
    if (!condiciones.isEmpty())
        sql += u" WHERE "_s + condiciones.join(u" AND "_s);
    Consulta q(sql + u" ORDER BY FECHA, UUID"_s);
    for (const QVariant &v : valores)
        q << v;
    return Leer(q, 3, 1, filas, error);
}

bool Relacionados(const QString &uuid, QList<Fila> &filas, ErrorBD &error)
{
    Consulta q(u"SELECT RFCEMISOR, UUIDREL, TIPORELACIONADO, FECHA FROM CRELACIONADO WHERE UUID = ? "
               u"ORDER BY FECHA, UUIDREL"_s);
    q << uuid;
    // Four columns, with FECHA last.
    return Leer(q, 4, 3, filas, error);
}

} // namespace ServiciosCancelacion
