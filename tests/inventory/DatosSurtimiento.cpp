/*
 * Builds the sales data that the delivery tests share, and small helpers that name those documents
 * and read results back as plain text. Preparar runs the CFDI schema and Mundo as one preparation
 * step, then sets the session user and machine name. Mundo clears the branch, user, settings and
 * customer tables, then writes tickets, older ticket rows, two invoices and their detail lines,
 * and stops at the first failed statement. Ticket and Factura build DocumentoVendido keys that
 * match those rows. SeriesGuardadas, TextoPdf and Surtido turn stored serials, printed PDF text
 * and SURTIDO into strings that a test can compare directly.
 */
#include "DatosSurtimiento.h"

#include "FabricaCfdi.h"
#include "FabricaTickets.h"
#include "FilasLeidas.h"

#include "core/db/Conexion.h"
#include "output/Exportar.h"

#include <QDateTime>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace DatosSurtimiento {

namespace {

// Writes one detail line. The key in clave comes first, so its order must match the placeholders:
// (ALMACEN, FOLIO) for DETTICKET with SERIE fixed at 'A', or (SERIE, FOLIO) for DETFAC. Partida,
// article, description and quantity follow. The quantity is passed as text, for example "1.5".
bool Linea(const QString &tabla, const QVariantList &clave, qint32 partida, const QString &articulo,
           const QString &cantidad)
{
    // Only TV-32 gets the television description; any other code is described as the washer.
    const QString descripcion = articulo == u"TV-32"_s ? u"TELEVISOR 32"_s : u"LAVADORA 9 KG"_s;
    const QString sql =
        tabla == u"DETTICKET"_s
            ? u"INSERT INTO DETTICKET (ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD) "
              u"VALUES (?, ?, 'A', ?, ?, ?, ?)"_s
            : u"INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD) VALUES (?, ?, ?, ?, ?, ?)"_s;
    return Ejecutar(sql, clave + QVariantList{partida, articulo, descripcion, cantidad});
}

bool Mundo()
{
    // The chain short-circuits, so the first failing statement ends Mundo with false. Branches S1
    // and S3 share invoice series A.
    if (!Ejecutar(u"DELETE FROM SUCURSALES"_s) || !Ejecutar(u"DELETE FROM USUARIOS"_s) ||
        !Ejecutar(u"DELETE FROM VARSIS"_s) || !Ejecutar(u"DELETE FROM CLIENTES"_s) ||
        !Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA) VALUES ('S1', 'A'), ('S2', 'B'), ('S3', 'A')"_s) ||
        !Ejecutar(u"INSERT INTO VARSIS (EMPRESA, CONTRIBUYENTE) VALUES ('PAPELERIA LA PLUMA', 'PAPELERIA LA PLUMA')"_s) ||
        !Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE) VALUES (?, 'PEDRO CAJERO')"_s, {Login}))
        return false;
    for (const auto &[nombre, ciudad] : {std::pair{u"MARIA GOMEZ"_s, u"MONTERREY"_s},
                                         std::pair{u"JOSE PEÑA"_s, u"APODACA"_s}})
        if (!Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, CIUDAD) VALUES (?, ?)"_s, {nombre, ciudad}))
            return false;
    // The customer IDs are read back, not assumed, because the inserts above do not supply them.
    const qint64 maria = ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'MARIA GOMEZ'"_s);
    const qint64 jose = ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'JOSE PEÑA'"_s);

    // Tickets as the fixtures of the point of sale write them.
    for (qint32 folio = 1; folio <= 6; ++folio) {
        DatosTicket t;
        t.folio = folio;
        t.cancelada = folio == 6;
        if (!crearTicket(t))
            return false;
    }
    // The first UPDATE has no WHERE, so every ticket written so far belongs to MARIA. The older
    // rows added later keep their own customer. Folio 1 is dated half a second before midnight and
    // folio 3 exactly at the next midnight, which puts a day boundary between them. SURTIDO is set
    // to 0 on every folio except folio 1.
    if (!Ejecutar(u"UPDATE TICKET SET IDCLIENTE = ?"_s, {maria}) ||
        !Ejecutar(u"UPDATE TICKET SET FECHA = ? WHERE FOLIO = 1"_s,
                  {QDateTime(QDate(2026, 12, 5), QTime(23, 59, 59, 500))}) ||
        !Ejecutar(u"UPDATE TICKET SET FECHA = ? WHERE FOLIO = 3"_s, {QDateTime(QDate(2026, 12, 6), QTime(0, 0))}) ||
        !Ejecutar(u"UPDATE TICKET SET SURTIDO = 0 WHERE FOLIO <> 1"_s))
        return false;
    // Older rows, written before tickets took one folio sequence.
    const QDateTime enero(QDate(2026, 1, 20), QTime(9, 30));
    // A typed null QVariant writes an integer NULL. Folio 7 appears in warehouse 2 and in
    // warehouse 1 with the same series, so only ALMACEN tells the two apart. Customer 999 has no
    // row in CLIENTES.
    if (!InsertarFilas(u"TICKET"_s, u"SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, CANCELADA, SURTIDO"_s,
                       {{u"S2"_s, 2, 7, u"A"_s, jose, enero.addSecs(60), 0, QVariant(QMetaType(QMetaType::Int))},
                        {u"S1"_s, 1, 7, u"A"_s, maria, enero, 0, QVariant(QMetaType(QMetaType::Int))},
                        {u"S1"_s, 1, 8, u"A"_s, maria, enero, QVariant(QMetaType(QMetaType::Int)), 0},
                        {u"S1"_s, 1, 9, u"A"_s, 999, enero, 0, 0}}))
        return false;
    const auto ticket = [](qint32 almacen, qint32 folio) { return QVariantList{almacen, folio}; };
    // Ticket 5 and the cancelled ticket 6 get no lines. Ticket 2 repeats TV-32 on two lines (1 +
    // 2).
    if (!Linea(u"DETTICKET"_s, ticket(1, 1), 1, u"TV-32"_s, u"2"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 1), 2, u"LAV-9"_s, u"1"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 2), 1, u"TV-32"_s, u"1"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 2), 2, u"TV-32"_s, u"2"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 2), 3, u"LAV-9"_s, u"1"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 3), 1, u"TV-32"_s, u"1.5"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 3), 2, u"LAV-9"_s, u"1.5"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 4), 1, u"TV-32"_s, u"0"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 4), 2, u"LAV-9"_s, u"1"_s) ||
        !Linea(u"DETTICKET"_s, ticket(1, 7), 1, u"TV-32"_s, u"1"_s) ||
        !Linea(u"DETTICKET"_s, ticket(2, 7), 1, u"LAV-9"_s, u"2"_s) ||
        !Linea(u"DETTICKET"_s, ticket(2, 7), 2, u"TV-32"_s, u"1"_s))
        return false;

    // CLIENTE is written as the ID in text form. Both invoices use folio 15, separated by series
    // and branch.
    if (!InsertarFilas(u"FACTURAS"_s, u"SUCURSAL, SERIE, FOLIO, CLIENTE, ALMACEN, FECHA, CANCELADA, SURTIDO"_s,
                       {{u"S1"_s, u"A"_s, 15, QString::number(maria), 1, enero.addDays(1), 0, 0},
                        {u"S2"_s, u"B"_s, 15, QString::number(jose), 2, enero.addDays(2), 0, 0}}))
        return false;
    return Linea(u"DETFAC"_s, {u"A"_s, 15}, 1, u"TV-32"_s, u"3"_s) &&
           Linea(u"DETFAC"_s, {u"B"_s, 15}, 1, u"LAV-9"_s, u"1"_s);
}

} // namespace

// The session user and machine name are set whether or not preparation succeeded.
bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"surtimiento"_s, [] {
        FabricaCfdi::EsquemaCfdi();
        return Mundo();
    });
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::NombreEquipo = Equipo;
    return ok;
}

// The branch comes from the warehouse: 2 gives S2 and any other value gives S1. The series is
// always A, so Ticket(7, 2) gives S2/A/7/warehouse 2, which matches the older row.
ModSurtimiento::DocumentoVendido Ticket(qint32 folio, qint32 almacen)
{
    ModSurtimiento::DocumentoVendido d;
    d.ticket = true;
    d.sucursal = almacen == 2 ? u"S2"_s : u"S1"_s;
    d.serie = u"A"_s;
    d.folio = folio;
    d.almacen = almacen;
    return d;
}

// Series B gives branch S2 and warehouse 2; any other series gives S1 and warehouse 1. For
// example, Factura(u"A") gives S1/A/15/1.
ModSurtimiento::DocumentoVendido Factura(const QString &serie, qint32 folio)
{
    ModSurtimiento::DocumentoVendido d;
    d.ticket = false;
    d.sucursal = serie == u"B"_s ? u"S2"_s : u"S1"_s;
    d.serie = serie;
    d.folio = folio;
    d.almacen = serie == u"B"_s ? 2 : 1;
    return d;
}

// Gives one record per serial, all with the same partida and article. An empty list gives no
// records.
QList<SerieSurtida> Series(qint32 partida, const QString &articulo, const QStringList &series)
{
    QList<SerieSurtida> r;
    for (const QString &s : series)
        r.append({s, partida, articulo});
    return r;
}

QStringList SeriesGuardadas()
{
    QStringList filas;
    for (const QStringList &f : FilasLeidas::Filas(
             u"SELECT Almacen, Concepto, Movimiento, SerieRef, Partida, NumSerie, Articulo, PartidaDetSer, "
             u"QUIEN, QUE, DONDE FROM DetaMovtosSerie ORDER BY Concepto, Movimiento, Partida"_s)) {
        QStringList valores;
        for (const QString &c : f)
            valores << c.section(u'=', 1);
        filas << valores.join(u'|');
    }
    return filas;
}

QStringList TextoPdf(const Documento &paginas, const QString &ruta)
{
    // A failure becomes a single marker line, so the test's list comparison shows what went wrong.
    if (!Exportar::Pdf(paginas, ruta))
        return {u"<no se exportó>"_s};
    QProcess p;
    p.start(u"pdftotext"_s, {u"-layout"_s, ruta, u"-"_s});
    // Waits at most 30 seconds and treats a nonzero exit as a failure.
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {u"<pdftotext falló>"_s};
    QStringList renglones;
    for (const QString &r : QString::fromUtf8(p.readAllStandardOutput()).split(u'\n'))
        if (const QString limpio = r.simplified(); !limpio.isEmpty())
            renglones << limpio;
    return renglones;
}

QString Surtido(const ModSurtimiento::DocumentoVendido &d)
{
    const QList<QStringList> filas =
        d.ticket ? FilasLeidas::Filas(u"SELECT SURTIDO FROM TICKET WHERE ALMACEN = ? AND FOLIO = ?"_s,
                                      {d.almacen, d.folio})
                 : FilasLeidas::Filas(u"SELECT SURTIDO FROM FACTURAS WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ?"_s,
                                      {d.sucursal, d.serie, d.folio});
    // If there is exactly one row, returns the single column's value after '='. Otherwise returns
    // the row count, for example "<filas: 0>" when the document is missing.
    return filas.size() == 1 ? filas.first().join(u';').section(u'=', 1) : u"<filas: "_s + QString::number(filas.size()) + u">"_s;
}

} // namespace DatosSurtimiento
