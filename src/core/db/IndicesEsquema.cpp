#include "Conexion.h"
#include "Consulta.h"
#include "Dialecto.h"
#include "PasosEsquema.h"

#include <QDebug>
#include <QList>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace ModEstandar {

namespace {

struct Indice {
    QString nombre;
    QString sqlite; // the statement on each engine; empty: none there
    QString postgres;
};

// A current database costs only the probe. Each index on its own: a table
// still missing (the taxes' table of an old database) leaves the others in
// place.
void Crear(const QList<Indice> &indices)
{
    const QSqlDatabase db = ConexionPrincipal();
    const bool sqlite = Dialecto::De(db).motor() == Motor::SQLite;
    for (const Indice &indice : indices) {
        if ((sqlite ? indice.sqlite : indice.postgres).isEmpty())
            continue;
        Consulta sonda(db, sqlite ? u"SELECT 1 FROM sqlite_master WHERE type = 'index' AND name = ?"_s
                                  : u"SELECT 1 FROM pg_indexes WHERE indexname = ?"_s);
        sonda << (sqlite ? indice.nombre : indice.nombre.toLower());
        if (!sonda.Ejecutar()) {
            qWarning().noquote() << "Indice no probado:" << indice.nombre << sonda.Error().descripcion();
            continue;
        }
        if (sonda.Siguiente())
            continue;
        sonda.query().finish();
        Consulta q(db, u"CREATE INDEX "_s + indice.nombre + u" ON "_s + (sqlite ? indice.sqlite : indice.postgres));
        if (!q.Ejecutar())
            qWarning().noquote() << "Indice no creado:" << indice.nombre << q.Error().descripcion();
    }
}

} // namespace

// The article browser searches code and description by prefix at every
// keystroke, joins the stock of one warehouse by code, and the article
// editor reads an article's taxes by its ID. Each engine answers a prefix
// LIKE from an index only in its own form: SQLite from the column's NOCASE
// index (the column's own collation), PostgreSQL from an index on the
// upper-cased text in byte order ("C"), which is how the browser writes the
// condition there.
void CrearIndicesArticulos()
{
    const auto prefijo = [](const QString &columna) -> QString {
        return u"((UPPER(CAST("_s + columna + u" AS TEXT)) COLLATE \"C\"))"_s;
    };
    Crear({
        // The listing's order; on SQLite the ID is the row's own key.
        {u"IX_ARTICULOS_ID"_s, QString(), u"ARTICULOS (ID)"_s},
        {u"IX_ARTICULOS_ARTICULO"_s, u"ARTICULOS (ARTICULO)"_s, u"ARTICULOS "_s + prefijo(u"ARTICULO"_s)},
        {u"IX_ARTICULOS_DESCRIPCION"_s, u"ARTICULOS (DESCRIPCION)"_s, u"ARTICULOS "_s + prefijo(u"DESCRIPCION"_s)},
        {u"IX_EXISTENCIAS_ALMACEN_ARTICULO"_s, u"EXISTENCIAS (ALMACEN, ARTICULO)"_s,
         u"EXISTENCIAS (ALMACEN, ARTICULO)"_s},
        {u"IX_UBICACIONES_UBICACION"_s, u"UBICACIONES (UBICACION)"_s, u"UBICACIONES (UBICACION)"_s},
        {u"IX_IMPUESTOS_ARTICULOS_IDARTICULO"_s, u"IMPUESTOS_ARTICULOS (IDARTICULO)"_s,
         u"IMPUESTOS_ARTICULOS (IDARTICULO)"_s},
        // The counter sale: its save takes the largest ticket folio, its
        // lines and printouts find a ticket by folio and warehouse, and every
        // keystroke's totals read the sale's temporary taxes by login and
        // capture number. A ticket's taxes are read by series and folio
        // through the documents' own index (CrearIndicesDocumentos).
        {u"IX_TICKET_FOLIO"_s, u"TICKET (FOLIO)"_s, u"TICKET (FOLIO)"_s},
        {u"IX_DETTICKET_FOLIO_ALMACEN"_s, u"DETTICKET (FOLIO, ALMACEN)"_s, u"DETTICKET (FOLIO, ALMACEN)"_s},
        {u"IX_TEMP_IMPUESTOS_QUIEN_FOLIO_TEMP"_s, u"TEMP_IMPUESTOS (QUIEN, FOLIO_TEMP)"_s,
         u"TEMP_IMPUESTOS (QUIEN, FOLIO_TEMP)"_s},
        // An article by its whole code (its type, its cost, the lock a save
        // with a cost step takes): SQLite finds it through the code's index
        // above, PostgreSQL's index of the upper-cased text serves prefixes
        // only.
        {u"IX_ARTICULOS_CODIGO"_s, QString(), u"ARTICULOS (ARTICULO)"_s},
        // Stock and its movements: the average cost adds an article's stock
        // over every warehouse; the movements are listed by date, warehouse
        // and concept, and a movement's lines are read by its key.
        {u"IX_EXISTENCIAS_ARTICULO"_s, u"EXISTENCIAS (ARTICULO)"_s, u"EXISTENCIAS (ARTICULO)"_s},
        {u"IX_MOVTOS_FECHA_ALMACEN_CONCEPTO_MOVIMIENTO"_s, u"MOVTOS (FECHA, ALMACEN, CONCEPTO, MOVIMIENTO)"_s,
         u"MOVTOS (FECHA, ALMACEN, CONCEPTO, MOVIMIENTO)"_s},
        {u"IX_DETAMOVTOS_ALMACEN_CONCEPTO_MOVIMIENTO"_s, u"DETAMOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO)"_s,
         u"DETAMOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO)"_s},
        // Purchases: the save takes the largest folio and checks the
        // supplier's invoice numbers, the balance adds the supplier's
        // registers, a register and its lines are read by folio.
        {u"IX_REGISTROS_FOLIO"_s, u"REGISTROS (FOLIO)"_s, u"REGISTROS (FOLIO)"_s},
        {u"IX_REGISTROS_PROVEEDOR"_s, u"REGISTROS (PROVEEDOR)"_s, u"REGISTROS (PROVEEDOR)"_s},
        {u"IX_DETREGISTROS_FOLIO_PARTIDA"_s, u"DETREGISTROS (FOLIO, PARTIDA)"_s, u"DETREGISTROS (FOLIO, PARTIDA)"_s},
    });
}

// A document's lines, taxes and electronic data hang on its series and
// folio, and every save, string, file and printout reads them so; the
// header's key begins with the branch, so the next folio of a series is
// found by its own index. Without them each save reads the whole tables,
// and slows down with every document issued.
void CrearIndicesDocumentos()
{
    QList<Indice> indices;
    for (const char *tabla : {"FACTURAS", "NOTASCRED", "COTIZACIONES", "PAGOS_FAC", "DETFAC", "DETNCRED", "DETCOT",
                              "DETPAGOS_FAC", "IMPUESTOS", "DATOSELECTRONICA", "DATOS_RESPONSE", "COMP_RELACIONADOS"}) {
        const QString nombre = QString::fromLatin1(tabla);
        const QString columnas = nombre + u" (SERIE, FOLIO)"_s;
        indices.append({u"IX_"_s + nombre + u"_SERIE_FOLIO"_s, columnas, columnas});
    }
    Crear(indices);
}

} // namespace ModEstandar
