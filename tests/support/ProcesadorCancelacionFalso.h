#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The outside cancellation job processor as the tests play it: it takes the
// "INIT" jobs of one function, sets their state and, for "TRUE", writes the
// results the window reads.
namespace ProcesadorCancelacionFalso {

struct Resultado {
    QString uuid;
    QDateTime fecha;
    QString status;
};

// The jobs of that function in "INIT" (of that workstation, when given; of
// one UUID in PARAMETRO8 or PARAMETRO6, when given) get 'estatus'. With
// "TRUE": a pending-requests job writes 'resultados' into PPENDIENTES; an
// answer job one ARECHAZO row of its UUID with its answer (PARAMETRO9) at
// 'fecha'; a related-documents job 'resultados' into CRELACIONADO for its
// UUID (uuid as UUIDREL, status as TIPORELACIONADO, RFC "AAA010101AAA").
// 'mensaje' goes into PARAMETRO9 of related-documents jobs. The number of
// jobs taken.
int Terminar(const QString &funcion, const QString &estatus, const QList<Resultado> &resultados = {},
             const QString &donde = {}, const QString &uuid = {}, const QString &mensaje = {},
             const QDateTime &fecha = QDateTime(QDate(2026, 12, 16), QTime(10, 0)));

} // namespace ProcesadorCancelacionFalso
