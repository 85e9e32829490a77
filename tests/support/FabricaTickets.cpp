#include "FabricaTickets.h"

#include "BaseDePrueba.h"

#include <QDateTime>

using namespace Qt::StringLiterals;

bool crearTicket(const DatosTicket &datos)
{
    return Ejecutar(u"INSERT INTO TICKET (CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, FECHA, PAGO1, "
                    u"IMPORTE, CAMBIO, FOLIOREFERENCIA, SERIEREFERENCIA) "
                    u"VALUES (?, ?, ?, ?, ?, 1, ?, ?, ?, 0, ?, ?)"_s,
                    {datos.cancelada ? 1 : 0, datos.sucursal, datos.almacen, datos.folio, datos.serie,
                     QDateTime(QDate(2026, 1, 15), QTime(10, 0)), datos.importe, datos.importe,
                     datos.folioReferencia.isNull() ? QVariant(QMetaType(QMetaType::Int)) : datos.folioReferencia,
                     datos.serieReferencia});
}
