/*
 * Creates the three cancellation-service tables when they are absent, and adds the DONDE column to
 * a job table that lacks it. Tablas defines each layout once. CrearTablas runs one BloqueEsquema
 * per table that probes it, checks the connection, creates the table if missing and checks the
 * close. A last block then handles the column.
 */
#include "TablasServiciosCancelacion.h"

#include "core/db/BloqueEsquema.h"

using namespace Qt::StringLiterals;

namespace TablasServiciosCancelacion {

namespace {

// Message text and title for the connection check; the Cierre pair serves the closing check.
const QString TextoConexion = u"Ha ocurrio un Error al procesar la conexion a la base de datos para el Create Table"_s;
const QString TituloConexion = u"ZORVATFCFDI"_s;
const QString TextoCierre = u"Ha ocurrio un Error al procesar el Create Table"_s;
const QString TituloCierre = u"ZORVATFACF"_s;

const QList<DefTabla> &Tablas()
{
    static const QList<DefTabla> tablas = [] {
        // DONDE: the workstation that queued the job, so that each window
        // takes only its own answers.
        DefTabla servicios{u"SERVICIOSCANCELACION"_s,
                           {{u"FUNCION"_s, u"varchar(50)"_s},
                            {u"ESTATUS"_s, u"varchar(50)"_s},
                            {u"PARAMETROS"_s, u"varchar(10)"_s}},
                           {}};
        // PARAMETRO1 to PARAMETRO9 go between PARAMETROS and DONDE, which gives the job table
        // thirteen columns.
        for (int i = 1; i <= 9; ++i)
            servicios.columnas.append({u"PARAMETRO"_s + QString::number(i), u"varchar(500)"_s});
        servicios.columnas.append({u"DONDE"_s, u"varchar(100)"_s});
        return QList<DefTabla>{
            servicios,
            {u"APROBACION"_s,
             {{u"SERIE"_s, u"varchar(20)"_s},
              {u"ACTIVO"_s, u"INT"_s},
              {u"ARCHCERTIFCADO"_s, u"varchar(200)"_s},
              {u"Sello"_s, u"varchar(200)"_s},
              {u"CONTRAS"_s, u"varchar(200)"_s}},
             {}},
            {u"CLAFIEL"_s, {{u"SERIE"_s, u"varchar(20)"_s}, {u"RUTA"_s, u"varchar(500)"_s}}, {}},
        };
    }();
    return tablas;
}

} // namespace

void CrearTablas()
{
    for (const DefTabla &tabla : Tablas()) {
        // A fresh block per table, so one table's probe result does not carry into the next.
        BloqueEsquema b;
        b.ProbarTabla(tabla.nombre);
        b.RevisarConexion(TextoConexion, TituloConexion);
        if (b.Falta())
            b.CrearTabla(tabla);
        b.RevisarCierre(TextoCierre, TituloCierre);
    }
    // A job table made before the jobs carried their workstation.
    BloqueEsquema b;
    b.ProbarColumna(u"SERVICIOSCANCELACION"_s, u"DONDE"_s);
    b.RevisarConexion(TextoConexion, TituloConexion);
    // The column is added, and the close checked, only when FaltaConfirmada reports it missing. A
    // table just created above already has DONDE.
    if (b.FaltaConfirmada()) {
        b.AgregarColumna(u"SERVICIOSCANCELACION"_s, u"DONDE"_s, u"varchar(100)"_s);
        b.RevisarCierre(TextoCierre, TituloCierre);
    }
}

} // namespace TablasServiciosCancelacion
