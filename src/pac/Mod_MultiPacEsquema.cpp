#include "Mod_MultiPac.h"

#include "core/db/BloqueEsquema.h"

using namespace Qt::StringLiterals;

void Mod_MultiPac::CrearTablaMultiPac()
{
    {
        BloqueEsquema b;
        b.ProbarTabla(u"ZORVAT_MULTIPAC"_s);
        b.RevisarConexion(
            u"Ha ocurrio un Error al procesar la conexion a la base de datos para el Create Table"_s,
            u"ZORVATFCFDI"_s);
        if (b.Falta())
            b.CrearTabla({u"ZORVAT_MULTIPAC"_s,
                          {{u"ID"_s, u"int NOT NULL"_s},
                           {u"PAC"_s, u"varchar(200)"_s},
                           {u"ACTIVO"_s, u"int"_s},
                           {u"PRINCIPAL"_s, u"int"_s},
                           {u"FECHA"_s, u"smalldatetime"_s},
                           {u"HORAACTUALIZACION"_s, u"int"_s}},
                          {}});
        b.RevisarCierre(u"Ha ocurrio un Error al procesar el Create Table"_s, u"ZORVATFACF"_s);
    }

    // A column that is there keeps its type, whatever it is: this step only adds.
    const QList<DefColumna> columnas = {
        {u"ERRORTIMBRADO"_s, u"VARCHAR(MAX)"_s},
        {u"PROVEEDORTIMBRADO"_s, u"VARCHAR(50)"_s},
        {u"PACPENDIENTE"_s, u"VARCHAR(50)"_s},
        // The claim of the workstation that is stamping the document.
        {u"PACRECLAMO"_s, u"VARCHAR(50)"_s},
        {u"EQUIPORECLAMO"_s, u"VARCHAR(100)"_s},
        {u"FECHARECLAMO"_s, u"DATETIME"_s},
        {u"CLAVERECLAMO"_s, u"VARCHAR(50)"_s},
        // The sealed XML as it was first sent, for the later tries.
        {u"XMLSELLADO"_s, u"IMAGE"_s},
    };
    for (const DefColumna &columna : columnas) {
        BloqueEsquema b;
        b.ProbarColumna(u"DATOS_RESPONSE"_s, columna.nombre);
        if (b.Falta())
            b.AgregarColumna(u"DATOS_RESPONSE"_s, columna.nombre, columna.tipo);
        b.RevisarCierre(u"Ha ocurrio un Error al procesar el Alter Table para DATOS_RESPONSE"_s,
                        u"ZORVATCFDI"_s);
    }
}
