/*
 * Builds the kardex data for 10 to 12 March 2025 on top of the purchase world from
 * PrepararCompras. Adjustment movements are saved through ModMovimientosInv::GuardarMovimiento and
 * one purchase through ModCompras::Guardar, and each is then redated by an UPDATE on MOVTOS.
 * Movement keys held by two headers are inserted straight into MOVTOS and DETAMOVTOS. Save order
 * and date order differ on purpose, since every date is written after its save.
 */
#include "DatosKardex.h"

#include "BaseDePrueba.h"
#include "FabricaCompras.h"

#include "core/db/Conexion.h"
#include "inventory/ModMovimientosInv.h"
#include "purchases/ModCompras.h"

using namespace Qt::StringLiterals;

namespace DatosKardex {

namespace {

// Time parts default to 0, so Dia(2025, 3, 13) is midnight at the start of 13 March.
QDateTime Dia(int anio, int mes, int dia, int h = 0, int m = 0, int s = 0)
{
    return QDateTime(QDate(anio, mes, dia), QTime(h, m, s));
}

bool Compra()
{
    ModCompras::Compra c;
    c.almacen = u"1"_s;
    c.proveedor = ProveedorLlamado(u"ABC"_s);
    c.nombreProveedor = u"ABC"_s;
    c.folioFactura = u"F-K1"_s;
    c.fechaFactura = QDate(2025, 3, 11);
    c.plazo = 0;
    c.lineas = {ModCompras::LineaCompra{u"E5"_s, u"LIMPIEZA"_s, Decimal(2), Decimal(5), Decimal(10), {}}};
    const ModCompras::Resultado r = ModCompras::Guardar(c);
    if (!r.Hecho())
        qWarning() << "compra no guardada:" << r.rechazo << r.error.descripcion();
    // The purchase's COM+ header is found by REFERENCIA equal to the purchase folio and dated
    // 11/03 14:00.
    return r.Hecho() && Ejecutar(u"UPDATE MOVTOS SET FECHA = ? WHERE CONCEPTO = 'COM+' AND REFERENCIA = ?"_s,
                                 {Dia(2025, 3, 11, 14), r.folio});
}

// A movement key two headers hold, as old returns left them.
bool Repetido(const QString &concepto, qint32 numero, const QDateTime &primera, const QDateTime &segunda,
              const QList<QVariantList> &lineas)
{
    // Both headers share warehouse, concept and number and differ only in FECHA, so one key maps
    // to two header rows.
    const QString columnas = u"ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, FECHA, OBSERVACIONES, QUIEN"_s;
    QList<QVariantList> detalle;
    int partida = 0;
    // Line numbers count from 1; each entry gives article and quantity, and the cost column is 1
    // for every line.
    for (const QVariantList &l : lineas)
        detalle.append({u"1"_s, concepto, numero, ++partida, l.at(0), l.at(1), 1});
    // REFERENCIA repeats the movement number, and CPTOREF and OBSERVACIONES are empty.
    return InsertarFilas(u"MOVTOS"_s, columnas,
                         {{u"1"_s, concepto, numero, u""_s, numero, primera, u""_s, u"CAJERO"_s},
                          {u"1"_s, concepto, numero, u""_s, numero, segunda, u""_s, u"CAJERO"_s}}) &&
           InsertarFilas(u"DETAMOVTOS"_s, u"ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO"_s,
                         detalle);
}

bool Mundo()
{
    ModEstandar::UsuarioSesion = u"ALMACENISTA"_s;
    if (!PrepararCompras() ||
        !InsertarFilas(u"CONCEPTOS"_s, u"CONCEPTO, DESCRIPCION, FOLIO, TIPO"_s,
                       {{u"ENT"_s, u"ENTRADA POR AJUSTE"_s, 0, u"E"_s},
                        {u"SAL"_s, u"SALIDA POR AJUSTE"_s, 0, u"S"_s},
                        {u"AJU"_s, u"AJUSTE SIN EFECTO"_s, 0, u"X"_s}}))
        return false;
    // These two are saved before the chain because the renumbering below needs both their numbers;
    // the chain still checks them in date position.
    const qint32 ent10 = Movimiento(u"1"_s, u"ENT"_s, u"A1"_s, 10, Dia(2025, 3, 10, 8));
    const qint32 ent7 = Movimiento(u"2"_s, u"ENT"_s, u"A1"_s, 7, Dia(2025, 3, 11, 9));
    // Entries of 1000 in 2013 and 120 in 2014 lie long before the range and reach the opening
    // balance only through its running total.
    return Movimiento(u"1"_s, u"ENT"_s, u"A1"_s, 1000, Dia(2013, 6, 1, 10)) &&
           Movimiento(u"1"_s, u"ENT"_s, u"A1"_s, 120, Dia(2014, 1, 1)) &&
           Movimiento(u"1"_s, u"SAL"_s, u"A1"_s, 20, Dia(2025, 1, 15, 11)) &&
           Movimiento(u"1"_s, u"AJU"_s, u"A1"_s, 5, Dia(2025, 2, 1, 9)) && ent10 &&
           Movimiento(u"1"_s, u"SAL"_s, u"A1"_s, 4, Dia(2025, 3, 11, 12)) &&
           Movimiento(u"1"_s, u"AJU"_s, u"A1"_s, 3, Dia(2025, 3, 11, 13)) &&
           Movimiento(u"1"_s, u"ENT"_s, u"A1"_s, 2, Dia(2025, 3, 12, 23, 59, 30)) &&
           Movimiento(u"1"_s, u"ENT"_s, u"A1"_s, 50, Dia(2025, 3, 13)) &&
           Movimiento(u"2"_s, u"ENT"_s, u"A1"_s, 30, Dia(2025, 2, 20, 10)) && ent7 &&
           // Warehouse 2's entry takes the number of warehouse 1's.
           Ejecutar(u"UPDATE MOVTOS SET MOVIMIENTO = ?, REFERENCIA = ? WHERE ALMACEN = '2' AND CONCEPTO = 'ENT' "
                    u"AND MOVIMIENTO = ?"_s,
                    {ent10, ent10, ent7}) &&
           Ejecutar(u"UPDATE DETAMOVTOS SET MOVIMIENTO = ? WHERE ALMACEN = '2' AND CONCEPTO = 'ENT' "
                    u"AND MOVIMIENTO = ?"_s,
                    {ent10, ent7}) &&
           Repetido(u"VTA+"_s, 900, Dia(2025, 3, 10, 10), Dia(2025, 3, 11, 10),
                    {{u"B2"_s, 2}, {u"NOEXISTE"_s, 1}}) &&
           Repetido(u"FAC+"_s, 901, Dia(2025, 3, 1, 10), Dia(2025, 3, 11, 10), {{u"B2"_s, 5}}) &&
           Repetido(u"DEP+"_s, 902, Dia(2025, 3, 12, 10), Dia(2025, 3, 12, 10), {{u"B2"_s, 1}}) && Compra();
}

} // namespace

qint32 Movimiento(const QString &almacen, const QString &concepto, const QString &articulo, int cantidad,
                  const QDateTime &fecha)
{
    // Concepts other than ENT and SAL, here AJU, get an empty type.
    const QString tipo = concepto == u"ENT"_s   ? ModMovimientosInv::TipoEntrada
                         : concepto == u"SAL"_s ? ModMovimientosInv::TipoSalida
                                                : QString();
    ModMovimientosInv::MovimientoCapturado m{almacen, concepto, tipo, QString(), {}};
    // Each movement has one line at cost 10.
    m.lineas = {{articulo, Decimal(cantidad), Decimal(10)}};
    const ModMovimientosInv::Resultado r = ModMovimientosInv::GuardarMovimiento(m);
    if (!r.Hecho()) {
        qWarning() << "movimiento no guardado:" << r.rechazo << r.error.descripcion();
        return 0;
    }
    // The number is returned only if the dating UPDATE also succeeds; otherwise 0, which the
    // callers' && chains treat as failure.
    return Ejecutar(u"UPDATE MOVTOS SET FECHA = ? WHERE ALMACEN = ? AND CONCEPTO = ? AND MOVIMIENTO = ?"_s,
                    {fecha, almacen, concepto, r.movimiento})
               ? r.movimiento
               : 0;
}

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    // The user and taxpayer are set after preparation whatever it returned, matching the
    // ALMACENISTA user that Mundo saved under.
    const bool ok = base.PrepararConPasos(motor, u"kardex"_s, Mundo);
    ModEstandar::UsuarioSesion = u"ALMACENISTA"_s;
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
    return ok;
}

} // namespace DatosKardex
