/*
 * Builds the inventory report's world: warehouses, concepts, brands, sections, locations and four
 * articles, with stock made by saving movements through ModMovimientosInv::GuardarMovimiento, as
 * the movement window does. Mundo is one && chain, so catalogue rows come before the articles that
 * name them and articles before their movements. Warehouse 3's negative stock is inserted straight
 * into EXISTENCIAS instead. AgregarArticulo reuses Articulo and Mover to add articles after
 * preparation.
 */
#include "DatosInventario.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"

#include "core/db/Conexion.h"
#include "inventory/ModMovimientosInv.h"

using namespace Qt::StringLiterals;

namespace DatosInventario {

namespace {

// A movement saved as its window saves it: "article quantity@cost" lines.
bool Mover(const QString &concepto, const QString &almacen, const QStringList &lineas)
{
    ModMovimientosInv::MovimientoCapturado m;
    m.concepto = concepto;
    m.almacen = almacen;
    // Only "ENT" saves as an entry; any other concept, here "SAL", saves as an exit.
    m.tipo = concepto == u"ENT"_s ? ModMovimientosInv::TipoEntrada : ModMovimientosInv::TipoSalida;
    for (const QString &l : lineas) {
        const QString cifras = l.section(u' ', 1);
        m.lineas.append({l.section(u' ', 0, 0), Decimal::Leer(cifras.section(u'@', 0, 0)),
                         Decimal::Leer(cifras.section(u'@', 1, 1))});
    }
    const ModMovimientosInv::Resultado r = ModMovimientosInv::GuardarMovimiento(m);
    // Both the rejection reason and the database error are logged before false is returned.
    if (!r.Hecho())
        qWarning() << "movimiento no guardado:" << r.rechazo << r.error.descripcion();
    return r.Hecho();
}

bool Articulo(const QString &codigo, const QString &descripcion, const QVariant &ubicacion, const QVariant &marca,
              const QVariant &seccion)
{
    // Articles start with type M and zero costs; a null QVariant, as B-1 passes, leaves the column
    // empty, and an ID of 0 counts as failure.
    return crearArticulo(codigo, descripcion,
                         {{u"TIPOARTICULO"_s, u"M"_s},
                          {u"COSTOACUMULADO"_s, 0},
                          {u"COSTOPROMEDIO"_s, 0},
                          {u"COSTOULTIMO"_s, 0},
                          {u"UBICACION"_s, ubicacion},
                          {u"MARCA"_s, marca},
                          {u"SECCION"_s, seccion}}) != 0;
}

bool Mundo()
{
    // The existing warehouse and stock rows are cleared first, so only the three warehouses and
    // the stock made below remain.
    return Ejecutar(u"DELETE FROM ALMACENES"_s) && Ejecutar(u"DELETE FROM EXISTENCIAS"_s) &&
           InsertarFilas(u"ALMACENES"_s, u"SUCURSAL, ALMACEN, DESCRIPCION"_s,
                         {{u"1"_s, u"1"_s, u"BODEGA"_s}, {u"2"_s, u"2"_s, u"BODEGA"_s}, {u"1"_s, u"3"_s, u"TIENDA"_s}}) &&
           InsertarFilas(u"CONCEPTOS"_s, u"CONCEPTO, DESCRIPCION, FOLIO, TIPO"_s,
                         {{u"ENT"_s, u"ENTRADA POR AJUSTE"_s, 0, u"E"_s},
                          {u"SAL"_s, u"SALIDA POR AJUSTE"_s, 0, u"S"_s}}) &&
           crearMarca(2, u"ACME"_s) && crearMarca(3, u"O'REILLY"_s) && crearSeccion(2, u"FERRETERIA"_s) &&
           crearSeccion(3, u"PLOMERIA"_s) && crearUbicacion(2, u"PASILLO 1"_s, 1) &&
           crearUbicacion(3, u"PASILLO 2"_s, 2) && Articulo(u"A-1"_s, u"TORNILLO"_s, 2, 2, 2) &&
           Articulo(u"A-2"_s, u"TUERCA"_s, 3, 3, 3) && Articulo(u"B-1"_s, u"CLAVO"_s, 2, 99, QVariant()) &&
           Articulo(u"C-1"_s, u"ROLDANA"_s, 2, 2, 3) &&
           Mover(u"ENT"_s, u"1"_s, {u"A-1 2.5@10.1234"_s, u"A-2 3@0.3333"_s, u"B-1 4@1"_s, u"C-1 1@2"_s}) &&
           Mover(u"SAL"_s, u"1"_s, {u"B-1 4@1"_s}) && Mover(u"ENT"_s, u"2"_s, {u"A-1 5@10.1234"_s, u"A-2 1@0.3333"_s}) &&
           InsertarFilas(u"EXISTENCIAS"_s, u"ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO"_s,
                         {{u"3"_s, u"C-1"_s, 0, -2, 0}});
}

} // namespace

bool AgregarArticulo(const QString &codigo, const QString &descripcion, const QString &entrada)
{
    // The new article takes A-1's location, brand and section (2, 2, 2), and an entry such as
    // "3@5" gets the code and a space in front so Mover can parse it.
    return Articulo(codigo, descripcion, 2, 2, 2) && Mover(u"ENT"_s, u"1"_s, {codigo + u' ' + entrada});
}

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"reporteinventario"_s, Mundo);
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
    return ok;
}

} // namespace DatosInventario
