/*
 * Hands out running numbers from the CONTADORES table. Tomar opens a transaction of its own on the
 * main connection and reads the counter's row with the dialect's lock clause. When there is no
 * row, it locks the whole table and reads again. It then adds one to the larger of the last number
 * and what the optional floor reports, writes the row and commits before returning. Every failure
 * returns 0, with its cause passed on through Anotar.
 */
#include "Contadores.h"

#include "Conexion.h"
#include "Consulta.h"
#include "Dialecto.h"
#include "Transaccion.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Contadores {

namespace {

// Shared exit for Tomar: the cause goes to the caller's error and the result is 0, the value
// callers read as no number given.
qint64 Fallar(ErrorBD *error, const ErrorBD &causa)
{
    Anotar(error, causa);
    return 0;
}

// The counter's last number under the lock; nullopt when it has no row.
bool LeerUltimo(const QSqlDatabase &db, const QString &contador, std::optional<qint64> &ultimo, ErrorBD *error)
{
    // The dialect's lock clause keeps the row held by this transaction until it ends, so a second
    // caller waits instead of reading the same last number.
    Consulta q(db, u"SELECT ULTIMO FROM CONTADORES WHERE CONTADOR = ?"_s + Dialecto::De(db).ClausulaBloqueo());
    q << contador;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // The optional tells a missing row from one holding 0, and Tomar later chooses between INSERT
    // and UPDATE by it.
    ultimo = q.Siguiente() ? std::optional<qint64>(q.Valor(0).toLongLong()) : std::nullopt;
    return true;
}

} // namespace

const DefTabla &Tabla()
{
    static const DefTabla tabla = {u"CONTADORES"_s,
                                   {{u"CONTADOR"_s, u"varchar(50) NOT NULL"_s}, {u"ULTIMO"_s, u"int NOT NULL"_s}},
                                   {u"CONTADOR"_s}};
    return tabla;
}

qint64 Tomar(const QString &contador, const Piso &piso, ErrorBD *error)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    if (Transaccion::Profundidad(db) > 0)
        return Fallar(error, ErrorBD::Rechazo(u"El número de "_s + contador +
                                              u" se toma sólo fuera de una operación que guarda"_s));
    Transaccion propia(db);
    if (!propia.Valida())
        return Fallar(error, propia.Error());
    std::optional<qint64> ultimo;
    if (!LeerUltimo(db, contador, ultimo, error))
        return 0;
    if (!ultimo) {
        // A row lock cannot hold back a second workstation that also found
        // no row: the table's lock does, and it then reads the row this one
        // inserts.
        const QString bloqueo = Dialecto::De(db).SentenciaBloquearTabla(u"CONTADORES"_s);
        // A dialect with an empty table-lock statement skips the lock and the second read, and
        // goes straight on to insert the row.
        if (!bloqueo.isEmpty()) {
            Consulta tabla(db, bloqueo);
            if (!tabla.Ejecutar())
                return Fallar(error, tabla.Error());
            if (!LeerUltimo(db, contador, ultimo, error))
                return 0;
        }
    }
    // Example: last 41 and a floor of 50 give max 50, then 51; no row and no floor give 0, then 1.
    qint64 siguiente = ultimo.value_or(0);
    if (piso) {
        const std::optional<qint64> enUso = piso(error);
        if (!enUso)
            return 0;
        siguiente = std::max(siguiente, *enUso);
    }
    ++siguiente;

    Consulta escribir(db, ultimo ? u"UPDATE CONTADORES SET ULTIMO = ? WHERE CONTADOR = ?"_s
                                 : u"INSERT INTO CONTADORES (ULTIMO, CONTADOR) VALUES (?, ?)"_s);
    escribir << siguiente << contador;
    if (!escribir.Ejecutar())
        return Fallar(error, escribir.Error());
    // A commit that fails without an error of its own still hands the caller a cause, the
    // ended-transaction error.
    if (!propia.Confirmar())
        return Fallar(error, propia.Error().hay() ? propia.Error() : Transaccion::ErrorTerminada());
    return siguiente;
}

} // namespace Contadores
