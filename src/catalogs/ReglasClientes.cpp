/*
 * Reads, adds, changes and removes customer rows of CLIENTES for the customer grid and editor,
 * with no window of its own. Guardar and Borrar each open a Transaccion first, run their
 * statements, and call Confirmar only after every step succeeds, so any early return leaves the
 * transaction uncommitted. Enlazar binds a Cliente's fields in exactly the order Escritas lists
 * the columns, and both the INSERT and the UPDATE are built from that list. Borrar checks
 * SaldoPendiente again inside its own transaction before deleting.
 */
#include "ReglasClientes.h"

#include "core/base/FiltroTeclas.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ReglasClientes {

namespace {

// An absent amount binds as a null QVariant typed as a string, so the statement still gets a typed
// parameter and the column gets NULL. A present amount goes through ValorSql.
QVariant Numero(const std::optional<Decimal> &valor)
{
    return valor ? ModEstandar::ValorSql(*valor) : QVariant(QMetaType(QMetaType::QString));
}

// An absent term binds as a null QVariant typed as Int, which stores NULL. A present term binds as
// its value.
QVariant Entero(const std::optional<qint32> &valor)
{
    return valor ? QVariant(*valor) : QVariant(QMetaType(QMetaType::Int));
}

// Copies the failing statement's error to the caller's error through Anotar and gives Fallo, so
// each failing step can return in one line.
Resultado Fallo(const ErrorBD &e, ErrorBD *error)
{
    Anotar(error, e);
    return Resultado::Fallo;
}

// These are the columns Guardar writes, in the order Enlazar binds them. A column added here needs
// its value added to Enlazar at the same place; otherwise every later value lands one column off.
// The list is built once, on first use.
const QStringList &Escritas()
{
    static const QStringList columnas{
        u"CONTRIBUYENTE"_s, u"RFC"_s,       u"DIRECCION"_s,     u"COLONIA"_s,         u"CIUDAD"_s,
        u"DELEGACION"_s,    u"CP"_s,        u"ESTADO"_s,        u"PAIS"_s,            u"PLAZO"_s,
        u"CORREO"_s,        u"METODOPAGO"_s, u"NUMCTAPAG"_s,    u"TIPOPRECIO"_s,      u"LIMITEDECREDITO"_s,
        u"OBSERVACIONES"_s, u"TELEFONO"_s,  u"REGIMENFISCALRECEPTOR"_s};
    return columnas;
}

void Enlazar(Consulta &q, const Cliente &c)
{
    // The term and the credit limit pass through Entero and Numero, so an empty one is stored as
    // NULL rather than 0.
    q << c.contribuyente << c.rfc << c.direccion << c.colonia << c.ciudad << c.delegacion << c.cp << c.estado
      << c.pais << Entero(c.plazo) << c.correo << c.metodoPago << c.numCtaPag << c.tipoPrecio
      << Numero(c.limiteCredito) << c.observaciones << c.telefono << c.regimen;
}

} // namespace

QString ColumnasRejilla()
{
    // The key leaves the query named CLIENTE. A NULL regimen is read as empty text, so the grid
    // and the editor never receive a null there.
    return u"ID AS CLIENTE, RFC, CONTRIBUYENTE, DIRECCION, COLONIA, CIUDAD, ESTADO, DELEGACION, CP, PAIS, PLAZO, "
           u"CORREO, METODOPAGO, NUMCTAPAG, TIPOPRECIO, LIMITEDECREDITO, OBSERVACIONES, TELEFONO, "
           u"COALESCE(REGIMENFISCALRECEPTOR, '') AS REGIMENFISCALRECEPTOR"_s;
}

int NivelPrecio(const QString &texto)
{
    // Each level is compared with TextoPrecio's text for it, which keeps the two functions
    // inverse. "PRECIO 3" gives 3, while "precio 3" or " PRECIO 3" give 0.
    for (int nivel = 1; nivel <= 6; ++nivel)
        if (texto == TextoPrecio(nivel))
            return nivel;
    return 0;
}

QString TextoPrecio(int nivel)
{
    return nivel >= 1 && nivel <= 6 ? u"PRECIO "_s + QString::number(nivel) : QString();
}

qint16 SoloLetras(qint16 KeyAscii, const QString &texto)
{
    // Enter (13) and Backspace (8) pass before any other test, so they still work in a full box.
    if (KeyAscii == 13 || KeyAscii == 8)
        return KeyAscii;
    // A code that has no ANSI character maps to a null QChar and is refused.
    const QChar caracter = FiltroTeclas::CaracterAnsi(KeyAscii);
    if (caracter.isNull() || !u"ABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-., "_s.contains(caracter, Qt::CaseSensitive))
        return 0;
    // The length is measured before the key is added. With 98 trimmed characters the key passes
    // and becomes the 99th; at 99 characters every further key gives 0.
    return texto.trimmed().size() > 98 ? 0 : KeyAscii;
}

bool LeerFila(qint32 id, QSqlRecord *fila, ErrorBD *error)
{
    *fila = QSqlRecord();
    // The key is unique, so the ORDER BY does not change which row is kept.
    Consulta q(u"SELECT "_s + ColumnasRejilla() + u" FROM CLIENTES WHERE ID = ? ORDER BY ID"_s);
    q << id;
    if (!q.NumerosExactos().Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // Read to the end: a half-read statement holds other saves back.
    bool primera = true;
    // Only the first row becomes the record. Any later rows are read and dropped, so the statement
    // is always read to its end.
    while (q.Siguiente()) {
        if (primera)
            *fila = q.query().record();
        primera = false;
    }
    return true;
}

bool SaldoPendiente(qint32 id, bool *pendiente, ErrorBD *error)
{
    *pendiente = false;
    // FACTURAS keeps the customer's key as text.
    Consulta q(u"SELECT SALDO FROM FACTURAS WHERE CLIENTE = ?"_s);
    // The id is bound as its decimal text: for example, 42 is bound as "42".
    q << QString::number(id);
    if (!q.NumerosExactos().Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // Each SALDO is read through LeerImporte at scale 4 and added as a Decimal. Only a total above
    // 0 counts as owing, so balances of 100 and -100 add to 0 and give false.
    Decimal suma(0);
    while (q.Siguiente())
        suma = suma + ModEstandar::LeerImporte(q.Valor(0), 4);
    *pendiente = suma > Decimal(0);
    return true;
}

Resultado Guardar(qint16 modo, qint32 id, const Cliente &cliente, qint32 *nuevo, ErrorBD *error)
{
    // Eliminar and any unknown mode return Fallo before anything runs, without writing to the
    // caller's error.
    if (modo != Agregar && modo != Modificar)
        return Resultado::Fallo;
    // The transaction opens before any statement runs. Any return before Confirmar leaves it
    // uncommitted.
    Transaccion transaccion;
    if (!transaccion.Valida())
        return Fallo(transaccion.Error(), error);
    if (modo == Agregar) {
        // RETURNING ID hands back the key the database gave the new row. The loop reads the result
        // to its end and keeps the last value; the key stays 0 if no row came back.
        Consulta q(Sentencias::Insertar(u"CLIENTES"_s, Escritas()) + u" RETURNING ID"_s);
        Enlazar(q, cliente);
        if (!q.Ejecutar())
            return Fallo(q.Error(), error);
        qint32 clave = 0;
        while (q.Siguiente())
            clave = q.Valor(0).toInt();
        if (nuevo)
            *nuevo = clave;
    } else {
        Consulta q(Sentencias::Actualizar(u"CLIENTES"_s, Escritas()) + u" WHERE ID = ?"_s);
        Enlazar(q, cliente);
        q << id;
        if (!q.Ejecutar())
            return Fallo(q.Error(), error);
        // No affected row means no customer has this id any more. NoExiste is returned without
        // committing.
        if (q.query().numRowsAffected() <= 0)
            return Resultado::NoExiste;
    }
    if (!transaccion.Confirmar())
        return Fallo(transaccion.Error(), error);
    return Resultado::Hecho;
}

Resultado Borrar(qint32 id, ErrorBD *error)
{
    Transaccion transaccion;
    if (!transaccion.Valida())
        return Fallo(transaccion.Error(), error);
    // An invoice recorded meanwhile by another workstation is seen here.
    bool pendiente = false;
    ErrorBD e;
    // If the balance read fails, its error is returned before any delete runs.
    if (!SaldoPendiente(id, &pendiente, &e))
        return Fallo(e, error);
    // A customer whose invoices still owe is kept: ConSaldo is returned before the DELETE.
    if (pendiente)
        return Resultado::ConSaldo;
    Consulta q(u"DELETE FROM CLIENTES WHERE ID = ?"_s);
    q << id;
    if (!q.Ejecutar())
        return Fallo(q.Error(), error);
    // No deleted row means the id was already gone. The result is NoExiste and nothing is
    // committed.
    if (q.query().numRowsAffected() <= 0)
        return Resultado::NoExiste;
    if (!transaccion.Confirmar())
        return Fallo(transaccion.Error(), error);
    return Resultado::Hecho;
}

} // namespace ReglasClientes
