/*
 * Checks a bank deposit and stores it as one DEPOSITO row. Revisar returns the first rule that
 * fails, in field order, and Guardar does not repeat those checks. Bancos and FormasDePago are
 * fixed lists whose positions become the numbers stored alongside each name.
 */
#include "ModDeposito.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"

using namespace Qt::StringLiterals;

namespace ModDeposito {

const QStringList &Bancos()
{
    static const QStringList bancos = {u"Banamex"_s,    u"Bancomer"_s, u"Banco Azteca"_s,
                                       u"Scotiabank"_s, u"Oxxo"_s,     u"Santander"_s};
    return bancos;
}

const QStringList &FormasDePago()
{
    static const QStringList formas = {u"Transferencia"_s, u"Ventanilla"_s, u"Practicaja"_s};
    return formas;
}

QString Revisar(const Deposito &deposito)
{
    if (deposito.banco.trimmed().isEmpty())
        return u"El Banco es requerido"_s;
    if (deposito.formaPago.trimmed().isEmpty())
        return u"La Forma de Pago es requerida"_s;
    if (deposito.autorizacion.trimmed().isEmpty())
        return u"El No. de Autorización es requerido"_s;
    // An invalid amount, zero and a negative amount all give the same text.
    if (!deposito.monto.Valido() || deposito.monto.EsCero() || deposito.monto.Negativo())
        return u"El Monto debe ser mayor a 0"_s;
    return {};
}

bool Guardar(const Deposito &deposito, ErrorBD &error)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QDateTime ahora = Dialecto::De(db).HoraServidor(db);
    // A bank or form typed in rather than chosen has no number of its own.
    const auto numero = [](const QStringList &lista, const QString &texto) {
        return qint32(lista.indexOf(texto.trimmed()) + 1);
    };
    Consulta q(
        u"INSERT INTO DEPOSITO (IDOBANCO, BANCO, IDFORMAPAGO, FORMAPAGO, NOAUTORIZACION, RFACTURA, FECHA, "
        "HORA, MINUTO, SEGUNDO, MONTO, QUE, QUIEN, CUANDO, DONDE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // The date is stored at midnight with hour, minute and second as two-digit texts beside it;
    // the amount is rounded to two places.
    q << numero(Bancos(), deposito.banco) << deposito.banco.trimmed()
      << numero(FormasDePago(), deposito.formaPago) << deposito.formaPago.trimmed()
      << deposito.autorizacion.trimmed() << (deposito.requiereFactura ? 1 : 0)
      << QDateTime(ahora.date(), QTime()) << ahora.toString(u"HH"_s) << ahora.toString(u"mm"_s)
      << ahora.toString(u"ss"_s) << ModEstandar::ValorSql(deposito.monto.Redondear(2)) << u"A"_s
      << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo;
    return q.Ejecutar() || q.Fallo(&error);
}

} // namespace ModDeposito
