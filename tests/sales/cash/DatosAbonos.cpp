/*
 * Builds the customer-payment test database and the helpers the payment tests read it with.
 * Preparar runs Mundo through the base's prepared steps and then resets the session globals the
 * capture reads. Listar and Pago turn the customer's open invoices into a captured payment for
 * ModAbonos. Filas prints query rows as engine-neutral text, and Saldo and Estado build on it so
 * one expected string fits SQLite and PostgreSQL.
 */
#include "DatosAbonos.h"

#include "BaseDePrueba.h"
#include "FabricaTerceros.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Importes.h"
#include "sales/pos/EstadoMostrador.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace DatosAbonos {

namespace {

// Every statement is joined with &&, so the first failure stops the chain and returns false. Only
// the three test logins and the "AC" concept are deleted before they are inserted again, so the
// inserts do not duplicate those rows.
bool Mundo()
{
    // The customer boxes read the regime column a later step adds.
    return prepararTablasTerceros() && Ejecutar(u"DELETE FROM SUCURSALES"_s) && Ejecutar(u"DELETE FROM FACTURAS"_s) &&
           Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, IVA) VALUES ('S1', 'Matriz', 16), "
                    u"('S2', 'Norte', 16), ('S3', 'Sur', NULL)"_s) &&
           Ejecutar(u"DELETE FROM ALMACENES"_s) &&
           Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES ('S1', '1', 'Matriz')"_s) &&
           Ejecutar(u"DELETE FROM USUARIOS WHERE LOGIN IN ('CAJERO', 'SINPERMISO', 'NULO')"_s) &&
           Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ALMACEN, PABONOS) VALUES ('CAJERO', 'Ana Cajera', 1, 1), "
                    u"('SINPERMISO', 'Beto Sin Permiso', 1, 0), ('NULO', 'Nulo', 1, NULL)"_s) &&
           Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'AC'"_s) &&
           Ejecutar(u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) "
                    u"VALUES ('AC', 'ABONO DE CLIENTE', 0, 'AC')"_s) &&
           Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION, COLONIA, CIUDAD, ESTADO, PAIS) VALUES "
                    u"('JUAN PEREZ', 'PEJJ800101AB1', 'CALLE 1', 'CENTRO', 'LEON', 'GUANAJUATO', 'MEXICO'), "
                    u"('O''HARA', 'OAHX800101AB1', 'AV. 2', 'NORTE', 'LEON', 'GUANAJUATO', 'MEXICO')"_s);
}

// Numbers come as REAL from SQLite and as numeric text from PostgreSQL.
QString Texto(const QVariant &valor)
{
    // Null is tested first, so a NULL column prints as "NULL" and not as empty text.
    if (valor.isNull())
        return u"NULL"_s;
    const bool real = valor.typeId() == QMetaType::Double || valor.typeId() == QMetaType::Float;
    // Text counts as a number only if it has a dot and parses as a Decimal, so integer text such
    // as "580" and any other text pass through unchanged.
    const bool decimalEnTexto = valor.typeId() == QMetaType::QString && valor.toString().contains(u'.') &&
                                Decimal::Interpretar(valor.toString()).has_value();
    if (real || decimalEnTexto)
        return ModEstandar::LeerImporte(valor, 6).Normalizado().Texto();
    return valor.toString();
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"abonos"_s, [] { return Mundo(); });
    // The globals are set even when preparation failed, so every case starts signed in as CAJERO
    // on CAJA1 in warehouse 1. FacturasAbono and NumFacturasAbono are cleared so no invoices
    // selected by an earlier case remain.
    ModEstandar::UsuarioSesion = Login;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    ModEstandar::AlmacenUsuario = 1;
    ModEstandar::TicketCobrado = false;
    ModEstandar::FacturasAbono.clear();
    ModEstandar::NumFacturasAbono = 0;
    return ok;
}

qint32 Cliente()
{
    return Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'JUAN PEREZ'"_s).toInt();
}

qint32 OtroCliente()
{
    return Valor(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'O''HARA'"_s).toInt();
}

QList<ModEstandar::FacturaAbono> Listar(qint32 cliente, const QStringList &abonos)
{
    ErrorBD error;
    // A failed read gives an empty list and the error is dropped, so the test's own comparisons
    // show the problem.
    QList<ModEstandar::FacturaAbono> facturas = ModAbonos::LeerFacturasAbono(cliente, error).value_or(
        QList<ModEstandar::FacturaAbono>{});
    // The loop stops at the shorter list: extra amounts are ignored, and invoices past the end of
    // 'abonos' keep the amount they were listed with.
    for (qsizetype i = 0; i < facturas.size() && i < abonos.size(); ++i)
        facturas[i].abono = Decimal::Leer(abonos.at(i));
    return facturas;
}

ModAbonos::PagoCapturado Pago(qint32 cliente, const QList<ModEstandar::FacturaAbono> &facturas,
                              const QString &sucursal)
{
    ModAbonos::PagoCapturado p;
    p.sucursal = sucursal;
    p.almacen = 1;
    p.cliente = cliente;
    p.formaPago = u"EFECTIVO"_s;
    p.facturas = facturas;
    return p;
}

QStringList Filas(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    if (!q.prepare(sql))
        return {u"error: "_s + q.lastError().text()};
    for (const QVariant &v : valores)
        q.addBindValue(v);
    if (!q.exec())
        return {u"error: "_s + q.lastError().text()};
    QStringList filas;
    while (q.next()) {
        const QSqlRecord registro = q.record();
        QStringList columnas;
        for (int c = 0; c < registro.count(); ++c)
            columnas << registro.fieldName(c).toUpper() + u"="_s + Texto(q.value(c));
        filas << columnas.join(u"; "_s);
    }
    return filas;
}

QString Saldo(const QString &sucursal, const QString &serie, int folio)
{
    const QStringList filas =
        Filas(u"SELECT SALDO FROM FACTURAS WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ?"_s, {sucursal, serie, folio});
    // The text after the first '=' is the value, so "SALDO=580" gives "580".
    return filas.isEmpty() ? u"sin factura"_s : filas.first().section(u'=', 1);
}

QStringList Estado()
{
    // This query returns one row holding the three values, so the first line of the result looks
    // like "PAGOS=0; DETPAGOS=0; AC=0".
    QStringList estado = Filas(u"SELECT (SELECT COUNT(*) FROM PAGOS) AS PAGOS, (SELECT COUNT(*) FROM DETPAGOS) "
                               u"AS DETPAGOS, (SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'AC') AS AC"_s);
    estado << Filas(u"SELECT SUCURSAL, SERIE, FOLIO, SALDO FROM FACTURAS ORDER BY SUCURSAL, SERIE, FOLIO"_s);
    return estado;
}

} // namespace DatosAbonos
