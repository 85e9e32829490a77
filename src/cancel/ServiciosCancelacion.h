#pragma once

#include "core/base/ErrorBD.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The jobs the cancellation-services window leaves in SERVICIOSCANCELACION
// for the outside job processor, and what it reads back. Every job carries
// its workstation (DONDE: computer name and process id), so a window takes
// and deletes only its own finished jobs.
namespace ServiciosCancelacion {

inline const QString FuncionPendientes = QStringLiteral("PPendientesMultiPac");
inline const QString FuncionRelacionados = QStringLiteral("CRelacionadosMultiPac");
inline const QString FuncionRespuesta = QStringLiteral("ARechazoMultiPac");

// This workstation's mark on its jobs.
QString Donde();

struct Trabajo {
    QString funcion;
    QString parametros;     // how many parameters it fills: "2", "6" or "9"
    QStringList parametro;  // PARAMETRO1 to PARAMETRO9
};
Trabajo TrabajoPendientes(const QString &rfc, const QString &nombre);
Trabajo TrabajoRelacionados(const QString &ruta, const QString &rfc, const QString &nombre, const QString &uuid);
Trabajo TrabajoRespuesta(const QString &ruta, const QString &rfc, const QString &nombre, const QString &uuid,
                         const QString &estatus, const QString &respuesta);

// Queues the job ("INIT"). A pending-requests job empties PPENDIENTES with
// it, in one transaction: the list shows what that job brings.
[[nodiscard]] bool Encolar(const Trabajo &trabajo, ErrorBD &error);

// The answer files' folder of the first branch (by SUCURSAL) with "ARecAR"
// or "RelCR" after it, for the query kind.
[[nodiscard]] bool RutaArchivos(const QString &tipoConsulta, QString &ruta, ErrorBD &error);

// A finished job of this workstation.
struct Terminado {
    QString funcion, estatus, parametro6, parametro8, parametro9;
};
// This workstation's finished jobs of the three functions, and whether any
// of its jobs is still waiting ("INIT", "PROCESSING" or no state).
[[nodiscard]] bool LeerTerminados(QList<Terminado> &terminados, bool &quedan, ErrorBD &error);
// Deletes the job's rows of this workstation (same function and state, and
// the same UUID for answers and related documents).
[[nodiscard]] bool Borrar(const Terminado &t, ErrorBD &error);

// A row of a grid: its columns as text (NULL empty).
using Fila = QStringList;
[[nodiscard]] bool Pendientes(QList<Fila> &filas, ErrorBD &error);
[[nodiscard]] bool Respuestas(const QString &uuid, QList<Fila> &filas, ErrorBD &error);
// The stored answers: a status other than "Todos" or empty, a UUID, and,
// when 'conFecha', the days from 'desde' to 'hasta' whole.
[[nodiscard]] bool ConsultarRespuestas(const QString &estatus, const QString &uuid, bool conFecha, const QDate &desde,
                                       const QDate &hasta, QList<Fila> &filas, ErrorBD &error);
[[nodiscard]] bool Relacionados(const QString &uuid, QList<Fila> &filas, ErrorBD &error);

} // namespace ServiciosCancelacion
