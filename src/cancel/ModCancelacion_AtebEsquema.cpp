#include "ModCancelacion_Ateb.h"

#include "core/db/BloqueEsquema.h"

using namespace Qt::StringLiterals;

namespace ModCancelacion_Ateb {

namespace {

// The answers of the outside cancellation job processor, in their current layout.
const QList<DefTabla> &TablasRespuesta()
{
    static const QList<DefColumna> solicitud = {
        {u"UUID"_s, u"varchar(100)"_s},
        {u"RESPUESTA"_s, u"varchar(15)"_s},
        {u"STATUS"_s, u"varchar(100)"_s},
        {u"FECHA"_s, u"DATETIME"_s},
    };
    static const QList<DefTabla> tablas = {
        {u"PPENDIENTES"_s, solicitud, {}},
        {u"ARECHAZO"_s, solicitud, {}},
        {u"CRELACIONADO"_s,
         {
             {u"RELACIONADOS"_s, u"INT"_s},
             {u"UUID"_s, u"varchar(100)"_s},
             {u"UUIDREL"_s, u"varchar(100)"_s},
             {u"RFCEMISOR"_s, u"varchar(20)"_s},
             {u"STATUS"_s, u"varchar(100)"_s},
             {u"TIPORELACIONADO"_s, u"varchar(20)"_s},
             {u"FECHA"_s, u"DATETIME"_s},
         },
         {}},
    };
    return tablas;
}

} // namespace

void CrearTablasCancelacion()
{
    for (const DefTabla &tabla : TablasRespuesta()) {
        BloqueEsquema b;
        b.ProbarTabla(tabla.nombre);
        b.RevisarConexion(
            u"Ha ocurrio un Error al procesar la conexion a la base de datos para el Create Table"_s,
            u"ZORVATFCFDI"_s);
        if (b.Falta())
            b.CrearTabla(tabla);
        b.RevisarCierre(u"Ha ocurrio un Error al procesar el Create Table"_s, u"ZORVATFACF"_s);
    }
}

void ActualizarTablasCancelacion()
{
    struct Anterior {
        QString tabla;
        QString columna; // only the older layout has it
        QString tituloConexion;
        QString tituloCierre;
    };
    const QList<Anterior> anteriores = {
        {u"ARECHAZO"_s, u"RSOCIALREC"_s, u"ZORVATCFDIR"_s, u"ZORVATFAM"_s},
        {u"PPENDIENTES"_s, u"RSOCIAL"_s, u"ZORVATCFDI"_s, u"ZORVATCFDI"_s},
        {u"CRELACIONADO"_s, u"RSOCIALREC"_s, u"ZORVATCFDI"_s, u"ZORVATCFDI"_s},
    };
    for (const Anterior &a : anteriores) {
        BloqueEsquema b;
        b.ProbarColumna(a.tabla, a.columna);
        b.RevisarConexion(u"Ha ocurrio un Error al procesar la conexion a DETFAC para el Alter Table"_s,
                          a.tituloConexion);
        // The rows go with the table: results of the job processor that the
        // window empties (pending requests), asks again (related documents)
        // or only lists (answers already given, on record at the authority).
        // A layout the probe could not read is never dropped.
        if (b.SondaOk() && !b.Falta()) {
            b.EliminarTabla(a.tabla);
            b.RevisarCierre(u"Ha ocurrio un Error al procesar el Alter Table"_s, a.tituloCierre);
        }
    }
}

} // namespace ModCancelacion_Ateb
