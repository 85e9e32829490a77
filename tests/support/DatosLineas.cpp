/*
 * Extends the tax fixture with quotes. PrepararDatosLineas runs PrepararImpuestos, adds any
 * missing DETCOT columns through the engine's dialect, empties quotes and customers, and adds one
 * product key and one unit key. crearCotizacion writes a quote header, then its lines, then each
 * line's saved taxes, computed from the line's amounts.
 */
#include "DatosLineas.h"

#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "EsquemaPrueba.h"

#include "core/base/Decimal.h"
#include "core/db/Dialecto.h"

using namespace Qt::StringLiterals;

namespace {

bool ColumnaSiFalta(const QString &tabla, const QString &columna, const QString &tipo)
{
    // A column that already exists is left alone, so preparing the same database again does not
    // try to add it twice.
    if (HayColumna(tabla, columna))
        return true;
    // The dialect may need several statements for one column; the first failure stops the rest.
    for (const QString &sql : Dialecto::De(Principal()).SentenciasAgregarColumna(tabla, {columna, tipo}))
        if (!Ejecutar(sql))
            return false;
    return true;
}

// An empty QVariant is what the drivers bind as NULL.
QVariant Nulo(const QVariant &valor)
{
    return valor.isNull() ? QVariant() : valor;
}

} // namespace

bool PrepararDatosLineas()
{
    if (!PrepararImpuestos() || !ColumnaSiFalta(u"DETCOT"_s, u"CLAVEPRODSERV"_s, u"varchar(200)"_s) ||
        !ColumnaSiFalta(u"DETCOT"_s, u"CLAVEUNIDAD"_s, u"varchar(200)"_s) ||
        !ColumnaSiFalta(u"DETCOT"_s, u"CONTROL"_s, u"int"_s))
        return false;
    // The tables are emptied only after the columns exist.
    for (const QString &tabla : {u"COTIZACIONES"_s, u"DETCOT"_s, u"CLIENTES"_s})
        if (!Ejecutar(u"DELETE FROM "_s + tabla))
            return false;
    // E48 is the unit of the INSTALACION article in DatosFacturacion.
    return Ejecutar(u"INSERT INTO CAT_CLAVEPRODSERV (C_CLAVEPRODSERV, DESCRIPCION) VALUES (?, ?)"_s,
                    {u"43211500"_s, u"Computadoras"_s}) &&
           Ejecutar(u"INSERT INTO CAT_CLAVEUNIDAD (C_CLAVEUNIDAD, NOMBRE) VALUES (?, ?)"_s,
                    {u"E48"_s, u"Unidad de servicio"_s});
}

bool crearCotizacion(const QString &serie, qint32 folio, const QList<LineaCotizacion> &lineas)
{
    // The header's own amounts differ from every line's, so a line read
    // through the header's columns shows.
    if (!Ejecutar(
            u"INSERT INTO COTIZACIONES (SUCURSAL, SERIE, FOLIO, SUBTOTAL, TOTAL) VALUES (?, ?, ?, ?, ?)"_s,
            {u"1"_s, serie, folio, u"99999"_s, u"99999"_s}))
        return false;
    // Inserted last line first: the transfer must follow PARTIDA, not the
    // order rows were stored in.
    for (qsizetype i = lineas.size() - 1; i >= 0; --i) {
        const LineaCotizacion &l = lineas.at(i);
        // For example, cantidad 2, precio 100 and descuento 20 give importe 200, stored in DETCOT,
        // and base 180, used for the taxes.
        const Decimal importe = Decimal::Leer(l.cantidad) * Decimal::Leer(l.precio);
        const Decimal base = importe - Decimal::Leer(l.descuento);
        // PARTIDA comes from the line's position in the list (i + 1), not from the order of
        // insertion.
        if (!Ejecutar(u"INSERT INTO DETCOT (FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, "
                      u"PRECIO, "
                      u"IMPUESTO, DESCUENTOART, IMPORTE, CLAVEPRODSERV, CLAVEUNIDAD, CONTROL) "
                      u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                      {folio, serie, int(i + 1), l.articulo, QString(u"COTIZADO "_s + l.articulo), l.cantidad,
                       u"PZA"_s, l.precio, u"16"_s, l.descuento, importe.Texto(), Nulo(l.claveProdServ),
                       Nulo(l.claveUnidad), l.control}))
            return false;
        // guardado starts from ImpuestoPrueba's defaults, so TIPOFACTOR stays "Tasa". PARTIDA
        // starts at 1 and is raised before each tax, so a line's first tax gets PARTIDA 2.
        ImpuestoPrueba guardado;
        guardado.control = l.control;
        guardado.articulo = l.articulo;
        guardado.base = base.Texto();
        for (const QString &impuesto : l.impuestos) {
            // Each tax is written "tipo|impuesto|tasa"; a missing part becomes an empty string.
            const QStringList partes = impuesto.split(u'|');
            ++guardado.partida;
            guardado.tipo = partes.value(0);
            guardado.impuesto = partes.value(1);
            guardado.tasa = partes.value(2);
            // The base times the rate: with a base of 180 and a rate of 0.16 the tax importe is
            // 28.8.
            guardado.importe = (base * Decimal::Leer(guardado.tasa)).Texto();
            if (!crearImpuestoGuardado(serie, folio, l.control, guardado))
                return false;
        }
    }
    return true;
}
