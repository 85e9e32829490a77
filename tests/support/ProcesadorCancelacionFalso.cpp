/*
 * Plays the outside processor over SERVICIOSCANCELACION. Terminar reads the INIT jobs of one
 * function and filters them by workstation and UUID in memory. For each job it writes the
 * function's result rows when estatus is TRUE, then moves the job out of INIT. All rows are read
 * before any update, so the updates cannot disturb the scan.
 */
#include "ProcesadorCancelacionFalso.h"

#include "BaseDePrueba.h"

#include "core/db/Consulta.h"

using namespace Qt::StringLiterals;

namespace ProcesadorCancelacionFalso {

int Terminar(const QString &funcion, const QString &estatus, const QList<Resultado> &resultados,
             const QString &donde, const QString &uuid, const QString &mensaje, const QDateTime &fecha)
{
    Consulta q(u"SELECT COALESCE(PARAMETRO6, ''), COALESCE(PARAMETRO8, ''), COALESCE(PARAMETRO9, ''), "
               u"COALESCE(DONDE, '') FROM SERVICIOSCANCELACION WHERE FUNCION = ? AND ESTATUS = 'INIT' "
               u"ORDER BY PARAMETRO8, PARAMETRO6"_s);
    q << funcion;
    if (!q.Ejecutar())
        return -1;
    struct Trabajo {
        QString p6, p8, p9, donde;
    };
    QList<Trabajo> trabajos;
    while (q.Siguiente()) {
        const Trabajo t{q.Valor(0).toString(), q.Valor(1).toString(), q.Valor(2).toString(), q.Valor(3).toString()};
        // Related-documents jobs carry their UUID in PARAMETRO6 and the others in PARAMETRO8. An
        // empty donde or uuid matches any job.
        const QString suyo = funcion == u"CRelacionadosMultiPac"_s ? t.p6 : t.p8;
        if ((donde.isEmpty() || t.donde == donde) && (uuid.isEmpty() || suyo == uuid))
            trabajos << t;
    }
    for (const Trabajo &t : trabajos) {
        if (estatus == u"TRUE"_s) {
            // Each matching pending-requests job writes every entry of resultados, so two matching
            // jobs write the list twice.
            if (funcion == u"PPendientesMultiPac"_s)
                for (const Resultado &r : resultados)
                    Ejecutar(u"INSERT INTO PPENDIENTES (UUID, STATUS, FECHA) VALUES (?, ?, ?)"_s,
                             {r.uuid, r.status, r.fecha});
            if (funcion == u"ARechazoMultiPac"_s)
                Ejecutar(u"INSERT INTO ARECHAZO (UUID, STATUS, FECHA) VALUES (?, ?, ?)"_s, {t.p8, t.p9, fecha});
            if (funcion == u"CRelacionadosMultiPac"_s)
                for (const Resultado &r : resultados)
                    Ejecutar(u"INSERT INTO CRELACIONADO (UUID, UUIDREL, RFCEMISOR, TIPORELACIONADO, FECHA) "
                             u"VALUES (?, ?, 'AAA010101AAA', ?, ?)"_s,
                             {t.p6, r.uuid, r.status, r.fecha});
        }
        // The update matches by workstation and UUID, not by row, so jobs sharing both are all
        // moved on the first pass and later passes find nothing left in INIT.
        const QString clave = funcion == u"CRelacionadosMultiPac"_s ? u"PARAMETRO6"_s : u"PARAMETRO8"_s;
        Ejecutar(u"UPDATE SERVICIOSCANCELACION SET ESTATUS = ?, PARAMETRO9 = CASE WHEN FUNCION = "
                 u"'CRelacionadosMultiPac' THEN ? ELSE PARAMETRO9 END WHERE FUNCION = ? AND ESTATUS = 'INIT' AND "
                 u"COALESCE(DONDE, '') = ? AND COALESCE("_s +
                     clave + u", '') = ?"_s,
                 {estatus, mensaje, funcion, t.donde, funcion == u"CRelacionadosMultiPac"_s ? t.p6 : t.p8});
    }
    // The count is of jobs matched, not rows updated; -1 comes only from a failed select.
    return int(trabajos.size());
}

} // namespace ProcesadorCancelacionFalso
