#pragma once

#include <QString>
#include <QVariantList>

class BaseDePrueba;
class Decimal;

// The cash box's world, made once per process and engine and copied per
// case: branches S1 (warehouse 1) and S2 (warehouse 2); the login CAJERO
// ("Ana Cajera", warehouse 1, cash-box permission), SINCAJA (warehouse 1,
// no permission) and SINALMACEN (warehouse 9, which no branch holds);
// customers PUBLICO EN GENERAL (XAXX010101000, "CONOCIDO"), JUAN PEREZ
// (PEJU800101AB1, "AV. UNO 12") and O'HARA (OHA900101AB2); and the tickets
//   1 S1, series A, JUAN PEREZ, 01/03/2026 00:00
//   2 S1, series A, JUAN PEREZ, 05/03/2026 23:59:30
//   3 S2, series A, JUAN PEREZ, 06/03/2026 00:00
//   4 S2, series B, PUBLICO, 03/03/2026 10:00, cancelled
//   5 S1, series A, PUBLICO, 28/02/2026 23:59:59, invoiced as F1-7
//   6 S2, series empty, PUBLICO, 02/03/2026 08:00
// with one line each; "VTA-" at folio 40; a settings row and the ticket
// printer ImpresoraTickets. Signed in as CAJERO on CAJA1.
namespace DatosCaja {

inline const QString Login = QStringLiteral("CAJERO");
inline const QString ImpresoraTickets = QStringLiteral("TICKETS");

bool Preparar(BaseDePrueba &base, const QString &motor);

qint32 Cliente(const QString &contribuyente);

// The number a query of one money value gives, read exactly; invalid when
// no row comes back.
Decimal Importe(const QString &sql, const QVariantList &valores = {});

} // namespace DatosCaja

// Skips a "pg" row without a server, else prepares the world for the row.
#define PREPARAR_CAJA(base, motor)                                                                                 \
    do {                                                                                                           \
        if ((motor) == QLatin1String("pg") && !BaseDePrueba::HayPostgres())                                        \
            QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));                                                  \
        QVERIFY2(DatosCaja::Preparar((base), (motor)), "no se pudo preparar la caja");                            \
    } while (false)
