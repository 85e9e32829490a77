#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QString>
#include <QStringList>

// A bank deposit the business made to its airtime provider account, kept
// in DEPOSITO for its own records: the provider's service takes no such
// notice, so nothing is sent.
namespace ModDeposito {

const QStringList &Bancos();
const QStringList &FormasDePago();

struct Deposito {
    QString banco;
    QString formaPago;
    QString autorizacion;
    bool requiereFactura = false;
    Decimal monto;
};

// The first check the deposit fails, or an empty text.
QString Revisar(const Deposito &deposito);

// One row, dated with the server's time; false with the statement's error.
bool Guardar(const Deposito &deposito, ErrorBD &error);

inline const QString TextoRegistrado = QStringLiteral("Depósito registrado");

} // namespace ModDeposito
