#pragma once

#include "core/base/Decimal.h"

#include <QString>
#include <QStringList>
#include <QVariant>

// What the line and tax tests build on: the articles' fixture (taxes 001
// ISR, 002 IVA, 003 IEPS in CAT_IMPUESTO, IMPUESTOS_ARTICULOS), empty
// TEMP_IMPUESTOS and IMPUESTOS, the signed-in login Login and every window
// counter at 0.
bool PrepararImpuestos();

inline const QString Login = QStringLiteral("CAJERO");
inline const QString OtroLogin = QStringLiteral("OTRO");

// Sets every counter of the four windows to 0.
void ReiniciarContadores();

// One tax row, by the columns TEMP_IMPUESTOS and IMPUESTOS share. Numbers
// as text ("0.160000") so a row reads like the table.
struct ImpuestoPrueba {
    qint32 control = 1;
    qint32 partida = 1;
    QString articulo;
    QString tipo = QStringLiteral("Traslado");
    QString impuesto = QStringLiteral("002");
    QString base = QStringLiteral("100");
    QString tasa = QStringLiteral("0.16");
    QString importe = QStringLiteral("16");
    QString tipoFactor = QStringLiteral("Tasa");
};

// A row of the capture 'folio' of 'quien' in TEMP_IMPUESTOS.
bool crearImpuestoTemporal(qint32 folio, const QString &quien, const ImpuestoPrueba &impuesto);
// A saved row of document serie/folio in IMPUESTOS; a null 'control'
// stores NULL.
bool crearImpuestoGuardado(const QString &serie, qint32 folio, const QVariant &control,
                           const ImpuestoPrueba &impuesto);

// The rows of the capture, ordered by control and partida, each as
// "control partida articulo tipo impuesto factor base tasa importe" with
// the numbers normalised ("16", "0.16"): one list compares alike on both
// engines.
QStringList FilasTemporales(qint32 folio, const QString &quien = Login);
// The same for the rows of one line of the capture.
QStringList FilasTemporalesDeLinea(qint32 folio, qint32 control, const QString &quien = Login);
// The same for the saved rows of serie/folio, ordered by control and partida.
QStringList FilasGuardadas(const QString &serie, qint32 folio);
// The same text for an expected row.
QString Fila(const ImpuestoPrueba &impuesto);
