#pragma once

#include "ModCompras.h"

#include "core/db/ModInventario.h"

#include <QDateTime>
#include <QVariant>

class Transaccion;

// The steps every save of the supplier documents shares: a purchase, a
// return to the supplier and their cancellations write the same movement
// and move the goods with the average cost the same way.
namespace ModCompras::Comun {

// DETREGISTROS, DETDEVOLUCIONES, DETAMOVTOS: CANTIDAD decimal(18, 5); the
// money columns four places.
inline constexpr int EscalaCantidad = 5;
inline constexpr int EscalaDinero = 4;

QVariant Importe(const Decimal &valor, int escala);

// Always false, so a step can return it.
bool Rechazar(Resultado &r, const QString &texto, const QString &titulo = {},
              Mensajes::Icono icono = Mensajes::Icono::Ninguno);

// The movement's next number under the concept row's lock; 0 with the
// failure in 'r' when the concept is gone.
qint64 Movimiento(const QString &concepto, Resultado &r);

struct Movto {
    QString almacen;
    QString concepto;
    qint64 numero = 0;
    qint32 referencia = 0;
    QString observaciones;
    bool conQuien = true;
};

// The movement's header and lines, and the concept's number stored.
bool EscribirMovimiento(const Movto &m, const QList<ModInventario::LineaExistencia> &lineas, const QDateTime &ahora,
                        Resultado &r);

// The goods moved with the average cost of each line; entries make the
// missing stock rows, exits are checked exactly per article and a shortage
// is refused with 'faltante'.
bool MoverConCosto(const QString &almacen, const QList<ModInventario::LineaExistencia> &lineas,
                   ModInventario::Sentido sentido, const QString &faltante, Resultado &r);

// The save's transaction begun; false with its failure in 'r'.
bool Iniciar(const Transaccion &guardado, Resultado &r);
// The largest FOLIO of 'tabla' (a name from the code) plus one into
// r.folio, for a save that has locked the table.
bool SiguienteFolio(const QString &tabla, Resultado &r);

bool Terminar(Transaccion &guardado, Resultado &r);

// Marks the active document 'folio' cancelled with 'sql' (the folio its one
// value). The update locks the row first, so a second cancellation waits
// and then finds it no longer active: refused with 'yaCancelado' and
// 'titulo' (exclamation).
bool MarcarCancelado(const QString &sql, qint32 folio, const QString &yaCancelado, const QString &titulo,
                     Resultado &r);

} // namespace ModCompras::Comun
