/*
 * Creates the CANCELACION table only when a probe finds it missing. It runs BloqueEsquema's steps
 * in a fixed order: the table probe, the connection check, the creation, then the closing check.
 */
#include "PasosEsquema.h"

#include "BloqueEsquema.h"

using namespace Qt::StringLiterals;

namespace {

// One request per document under the cancellation scheme with a reason; no
// key, so a later request of the same document rewrites its row.
DefTabla TablaCancelacion()
{
    return {u"CANCELACION"_s,
            {
                {u"Sucursal"_s, u"varchar(20)"_s},
                {u"Serie"_s, u"varchar(20)"_s},
                {u"Folio"_s, u"int"_s},
                {u"Partida"_s, u"int"_s},
                {u"UUID"_s, u"varchar(100)"_s},
                {u"RFCReceptor"_s, u"varchar(15)"_s},
                {u"Motivo"_s, u"varchar(200)"_s},
                {u"UUIDSustituye"_s, u"varchar(100)"_s},
                {u"Total"_s, u"decimal(18,2)"_s},
                {u"CodigoCancelacion"_s, u"varchar(50)"_s},
                {u"AcuseCancelacion"_s, u"varchar(8000)"_s},
                {u"Que"_s, u"varchar(2)"_s},
                {u"Quien"_s, u"varchar(20)"_s},
                {u"Cuando"_s, u"datetime"_s},
                {u"Donde"_s, u"varchar(20)"_s},
            },
            {}};
}

} // namespace

namespace Mod_Tablas_CancelacionV20 {

void CrearTablaCancelacion()
{
    BloqueEsquema b;
    b.ProbarTabla(u"CANCELACION"_s);
    // The connection is checked after the probe and before any creation, so a connection failure
    // gets its own message and title, apart from those of the create step.
    b.RevisarConexion(u"Ha ocurrio un Error al procesar la conexion a SANDREVOR para el Create Table"_s,
                      u"ZORVATCFDIR"_s);
    // When the probe finds the table, nothing is created and its columns are not compared with
    // this definition, so later column changes need their own step.
    if (b.Falta())
        b.CrearTabla(TablaCancelacion());
    b.RevisarCierre(u"Ha ocurrio un Error al procesar el Create Table"_s, u"ZORVATFACF"_s);
}

} // namespace Mod_Tablas_CancelacionV20
