/*
 * Builds the purchase-registers world for the purchase report tests. Preparar hands Mundo to
 * PrepararConPasos as the step for the "reportecompras" base. Mundo runs PrepararCompras, redates
 * registers 5 and 12, then saves three purchases through ModCompras::Guardar and overwrites each
 * one's FECHA. Registro fails unless the save hands back the expected folio, so the three saves
 * must keep their order 13, 14, 15.
 */
#include "DatosRegistrosCompra.h"

#include "BaseDePrueba.h"
#include "FabricaCompras.h"

#include "core/db/Conexion.h"
#include "purchases/ModCompras.h"

using namespace Qt::StringLiterals;

namespace DatosRegistrosCompra {

namespace {

// A register saved as the purchase window saves it, then dated.
bool Registro(const QString &proveedor, const QString &factura, const QDate &fechaFactura, qint32 plazo,
              const QDateTime &fecha, qint32 folio)
{
    ModCompras::Compra c;
    c.almacen = u"1"_s;
    c.proveedor = ProveedorLlamado(proveedor);
    c.nombreProveedor = proveedor;
    c.folioFactura = factura;
    c.fechaFactura = fechaFactura;
    c.plazo = plazo;
    ModCompras::LineaCompra l{u"E5"_s, u"LIMPIEZA"_s, Decimal(2), Decimal(5), Decimal(10), {}};
    c.lineas = {l};
    // A refused save is logged with its reason and error, and Registro then returns false.
    const ModCompras::Resultado r = ModCompras::Guardar(c);
    if (!r.Hecho())
        qWarning() << "registro no guardado:" << r.rechazo << r.error.descripcion();
    // The FECHA update runs only after the folio matches, so the stored date replaces whatever the
    // save wrote.
    return r.Hecho() && r.folio == folio && Ejecutar(u"UPDATE REGISTROS SET FECHA = ? WHERE FOLIO = ?"_s, {fecha, folio});
}

bool Mundo()
{
    const QDateTime marzo1(QDate(2024, 3, 1), QTime(10, 0));
    // The chain stops at the first failing step. Register 15 is saved with a PLAZO of 5 and has it
    // cleared to NULL only after its save.
    return PrepararCompras() &&
           Ejecutar(u"UPDATE REGISTROS SET FECHA = ?, FECHAFACTURA = ? WHERE FOLIO IN (5, 12)"_s,
                    {marzo1, QDate(2024, 2, 20)}) &&
           Registro(u"ABARROTES DEL NORTE"_s, u"F-100"_s, QDate(2024, 2, 27), 1,
                    QDateTime(QDate(2024, 2, 28), QTime(9, 0)), 13) &&
           Registro(u"O'BRIEN"_s, u"F-200"_s, QDate(2024, 3, 1), 30, QDateTime(QDate(2024, 3, 1), QTime(23, 59, 30)),
                    14) &&
           Registro(u"ABC"_s, u"F-300"_s, QDate(2024, 3, 1), 5, QDateTime(QDate(2024, 3, 2), QTime(0, 0)), 15) &&
           Ejecutar(u"UPDATE REGISTROS SET PLAZO = NULL WHERE FOLIO = 15"_s);
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    const bool ok = base.PrepararConPasos(motor, u"reportecompras"_s, Mundo);
    // Set after preparation, so the name holds for the tests whatever Mundo ran.
    ModEstandar::NombreContribuyente = u"EMPRESA DE PRUEBA"_s;
    return ok;
}

} // namespace DatosRegistrosCompra
