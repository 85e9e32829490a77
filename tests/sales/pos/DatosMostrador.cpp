/*
 * Builds the counter-sale database and provides helpers that compare results as text. PrepararCon
 * runs, under a caller's key, the CFDI schema, line data, article and document indexes, company,
 * articles and a level-1 customer, then any extra steps. It then resets ModEstandar's counter-sale
 * globals. Filas renders query rows as "COLUMN=value" strings through Texto, and Existencia relies
 * on it. Iva, RetencionIsr and Linea build expected tax and sale-line values.
 */
#include "DatosMostrador.h"

#include "BaseDePrueba.h"
#include "DatosLineas.h"
#include "FabricaCfdi.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/PasosEsquema.h"
#include "doclines/ContadoresDocumento.h"
#include "sales/pos/EstadoMostrador.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace DatosMostrador {

namespace {

bool Empresa()
{
    // Existing branches, warehouses, VARSIS and tickets are removed first. Two branches are then
    // inserted with invoice series F1 and F2, warehouse 1 belonging to S1 and warehouse 2 to S2.
    return Ejecutar(u"DELETE FROM SUCURSALES"_s) && Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"DELETE FROM VARSIS"_s) && Ejecutar(u"DELETE FROM TICKET"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, SERIEFACTURA) VALUES ('S1', 'F1'), ('S2', 'F2')"_s) &&
           Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) "
                    u"VALUES ('S1', '1', 'Matriz'), ('S2', '2', 'Norte')"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC, VEXISTENCIAS) VALUES ('EMPRESA', 'EKU9003173C9', 'SI')"_s);
}

bool Articulos()
{
    DatosArticuloLinea monitor;
    monitor.codigo = u"A1"_s;
    monitor.descripcion = u"MONITOR 24"_s;
    monitor.precios = {u"100"_s, u"200"_s, u"300"_s, u"400"_s, u"500"_s, u"600"_s};
    // The other articles are copies of monitor, so they keep its six prices and any field they do
    // not override.
    DatosArticuloLinea teclado = monitor;
    teclado.codigo = u"B2"_s;
    teclado.descripcion = u"TECLADO"_s;
    teclado.pdescuento = u"10"_s;
    teclado.costo = u"40.125"_s;
    DatosArticuloLinea llave = monitor;
    llave.codigo = u"C3"_s;
    llave.descripcion = u"LLAVE D'ESTRIAS"_s;
    DatosArticuloLinea recarga = monitor;
    recarga.codigo = u"R50"_s;
    recarga.descripcion = u"RECARGA DE TIEMPO AIRE 50"_s;
    // R50 has a zero taxed percentage and conIva set to false.
    recarga.pgravado = u"0"_s;
    recarga.costo = u"48"_s;
    recarga.conIva = false;
    // A result of zero or below from crearArticuloLinea counts as failure.
    for (const DatosArticuloLinea &a : {monitor, teclado, llave, recarga})
        if (crearArticuloLinea(a) <= 0)
            return false;
    // The blanket update must run before the R50 update, or R50 would end as merchandise. Only A1
    // (warehouses 1 and 2) and B2 (warehouse 1) get stock rows; C3 and R50 have none.
    return Ejecutar(u"UPDATE ARTICULOS SET TIPOARTICULO = 'M'"_s) &&
           Ejecutar(u"UPDATE ARTICULOS SET TIPOARTICULO = 'S' WHERE ARTICULO = 'R50'"_s) &&
           Ejecutar(u"DELETE FROM EXISTENCIAS"_s) &&
           Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO) "
                    u"VALUES ('1', 'A1', 0, 10, 0), ('2', 'A1', 0, 7, 0), ('1', 'B2', 0, 5, 0)"_s);
}

// A null becomes "NULL". A double or float goes through Decimal::DesdeDouble with 6 and is
// normalized.
QString Texto(const QVariant &valor)
{
    if (valor.isNull())
        return u"NULL"_s;
    if (valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float)
        return Decimal::DesdeDouble(valor.toDouble(), 6).Normalizado().Texto();
    // PostgreSQL's numeric may come as its text.
    const std::optional<Decimal> numero = Decimal::Interpretar(valor.toString());
    // Only text that contains a point and parses as a decimal is normalized. Integer text such as
    // "10" and other values pass through toString unchanged.
    if (numero && valor.typeId() == QMetaType::QString && valor.toString().contains(u'.'))
        return numero->Normalizado().Texto();
    return valor.toString();
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    return PrepararCon(base, motor, u"mostrador"_s, {});
}

bool PrepararCon(BaseDePrueba &base, const QString &motor, const QString &clave, const std::function<bool()> &mas)
{
    // mas is captured by reference, which is valid because PrepararConPasos calls the lambda
    // before PrepararCon returns. The session is set before mas so the extra steps run as Login on
    // CAJA1.
    const bool ok = base.PrepararConPasos(motor, clave, [&mas] {
        FabricaCfdi::EsquemaCfdi();
        if (!PrepararDatosLineas())
            return false;
        ModEstandar::CrearIndicesArticulos();
        ModEstandar::CrearIndicesDocumentos();
        if (!Empresa() || !Articulos() || crearClienteConNivel(1) <= 0)
            return false;
        if (!mas)
            return true;
        ModEstandar::UsuarioSesion = Login;
        ModEstandar::NombreEquipo = u"CAJA1"_s;
        return mas();
    });
    // The globals are set and reset whether or not preparation succeeded: empty sale, temporary
    // folio 0, ticket not charged, last ticket folio 0.
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    ModEstandar::VaciarVentaMostrador();
    ModEstandar::FolioTempMostrador = 0;
    ModEstandar::TicketCobrado = false;
    ModEstandar::UltimoFolioTicket = 0;
    return ok;
}

qint32 Cliente()
{
    // Returns the highest customer ID. On an empty table, MAX gives NULL and toInt gives 0.
    return Valor(u"SELECT MAX(ID) FROM CLIENTES"_s).toInt();
}

ImpuestoPrueba Iva(const QString &base)
{
    ImpuestoPrueba i;
    i.base = base;
    // The tax is base × 0.16; a base of "100" gives 16.
    i.importe = (Decimal::Leer(base) * Decimal::Leer(u"0.16"_s)).Normalizado().Texto();
    return i;
}

ImpuestoPrueba RetencionIsr(const QString &base)
{
    // This is the second tax line: an ISR (001) retention at 0.10, so a base of "500" gives 50.
    ImpuestoPrueba i;
    i.partida = 2;
    i.tipo = u"Retencion"_s;
    i.impuesto = u"001"_s;
    i.tasa = u"0.10"_s;
    i.base = base;
    i.importe = (Decimal::Leer(base) * Decimal::Leer(u"0.10"_s)).Normalizado().Texto();
    return i;
}

LineaVentaPrueba Linea(const QString &articulo, const QString &descripcion, const QString &cantidad)
{
    LineaVentaPrueba l;
    l.articulo = articulo;
    l.descripcion = descripcion;
    l.cantidad = cantidad;
    return l;
}

// Preparation and execution errors come back as a single "error: …" row instead of failing, so a
// comparison shows the message. Column names are upper-cased and each row's columns are joined
// with "; ".
QStringList Filas(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    QStringList filas;
    if (!q.prepare(sql))
        return {u"error: "_s + q.lastError().text()};
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return {u"error: "_s + q.lastError().text()};
    while (q.next()) {
        QStringList columnas;
        const QSqlRecord registro = q.record();
        for (int c = 0; c < registro.count(); ++c)
            columnas << registro.fieldName(c).toUpper() + u"="_s + Texto(q.value(c));
        filas << columnas.join(u"; "_s);
    }
    return filas;
}

QString Existencia(const QString &almacen, const QString &articulo)
{
    const QStringList filas =
        Filas(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = ? AND ARTICULO = ?"_s, {almacen, articulo});
    // A missing row gives "NULL", whereas a row with a NULL value gives "EXISTENCIA=NULL";
    // otherwise the result looks like "EXISTENCIA=10".
    return filas.isEmpty() ? u"NULL"_s : filas.first();
}

} // namespace DatosMostrador
