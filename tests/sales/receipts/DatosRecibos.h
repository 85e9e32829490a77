#pragma once

#include <QString>

#include <memory>

class BaseDePrueba;
class QTemporaryDir;

// Payment receipts of two branches in every status, over the CFDI test
// ground: branch S1 declares the payment series "P" and S2 "Q", both writing
// into the case's output folder; S3 declares none and S4 a blank one.
//
//   P1  S1  JUAN   10/03/2026 09:00     stamped                Timbrada
//   Q1  S2  MARIA  10/03/2026 12:00     stamped, code 211      En Proceso De Cancelación
//   P2  S1  JUAN   11/03/2026 23:59:59  no electronic data     Sin Timbrar
//   Q2  S2  JUAN   12/03/2026 00:00     stamped, code 214      En Proceso De Cancelación
//   P3  S1  MARIA  12/03/2026 10:00     CANCELADA NULL         Cancelada
//   Q3  S2  MARIA  13/03/2026 10:00     cancelled              Cancelada
//   P4  S1  JUAN   14/03/2026 10:00     blank UUID             Sin Timbrar
//
// Invoice A1 of JUAN (10/03/2026) lies in FACTURAS under S1's invoice series;
// S1's credit-note series is "NC".
// The users CAJERO (PFACTURA 1), SINPERMISO (0) and NULO (NULL); CAJERO is
// signed in.
namespace DatosRecibos {

inline const QString Juan = QStringLiteral("JUAN PEREZ");
inline const QString Maria = QStringLiteral("MARIA LOPEZ");
inline const QString CorreoJuan = QStringLiteral("juan@example.com");

bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida);

// The customer's ID in CLIENTES, or 0.
qint32 Cliente(const QString &nombre);

// One more receipt of branch S1 with the columns the browser reads.
bool Recibo(const QString &serie, int folio, const QString &fecha, const QString &nombre,
            const QVariant &cancelada, const QString &sucursal = QStringLiteral("S1"));
// Branch S1 declares all five series: payment "P", invoice "A", credit note
// "NC", debit note "ND" and discount note "NDS", with one document of each
// kind numbered 1 (JUAN's, not cancelled); each kind but the receipts writes
// into its own subfolder of the output folder ("facturas", "notas", "cargo",
// "descuento").
bool TodasLasClases(const QTemporaryDir &salida);

// Its DATOSELECTRONICA row.
bool DatosElectronicos(const QString &serie, int folio, const QVariant &uuid, const QVariant &codigo = {},
                       const QByteArray &xml = {});

} // namespace DatosRecibos
