/*
 * Reads, adds and changes suppliers in PROVEEDORES, and tells whether any purchase register names
 * one, with no window of its own. Escritas lists the columns the editor owns, in the order Enlazar
 * binds them. Leer selects that same list plus PROVEEDOR and SALDO, and Guardar builds its INSERT
 * and UPDATE from it. SALDO is written only when adding, as 0, so saving a change never touches
 * the balance.
 */
#include "ReglasProveedores.h"

#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ReglasProveedores {

namespace {

// Every column the editor writes; SALDO is the purchase side's.
const QStringList &Escritas()
{
    // Enlazar binds the values in this order. A column added here needs its value added there at
    // the same place.
    static const QStringList columnas{u"NOMBRE"_s,   u"DIRECCION"_s, u"COLONIA"_s,         u"CIUDAD"_s,
                                      u"DELEGACION"_s, u"CP"_s,       u"ESTADO"_s,          u"PAIS"_s,
                                      u"RFC"_s,       u"TELEFONO"_s,  u"LIMITEDECREDITO"_s, u"PLAZO"_s,
                                      u"CORREO"_s,    u"OBSERVACIONES"_s};
    return columnas;
}

void Enlazar(Consulta &q, const Proveedor &p)
{
    // An absent credit limit or term binds as a typed null, so the column gets NULL rather than 0.
    q << p.nombre << p.direccion << p.colonia << p.ciudad << p.delegacion << p.cp << p.estado << p.pais << p.rfc
      << p.telefono
      << (p.limiteCredito ? ModEstandar::ValorSql(*p.limiteCredito) : QVariant(QMetaType(QMetaType::QString)))
      << (p.plazo ? QVariant(*p.plazo) : QVariant(QMetaType(QMetaType::Int))) << p.correo << p.observaciones;
}

Resultado Fallo(const ErrorBD &e, ErrorBD *error)
{
    Anotar(error, e);
    return Resultado::Fallo;
}

} // namespace

bool Leer(qint32 clave, std::optional<Proveedor> *proveedor, Decimal *saldo, ErrorBD *error)
{
    // Both outputs are reset first, so a failed read or a missing key never leaves an earlier
    // supplier or balance behind.
    proveedor->reset();
    *saldo = Decimal(0);
    Consulta q(u"SELECT PROVEEDOR, SALDO, "_s + Escritas().join(u", "_s) +
               u" FROM PROVEEDORES WHERE PROVEEDOR = ? ORDER BY PROVEEDOR"_s);
    q << clave;
    if (!q.NumerosExactos().Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // Only the first row fills the supplier. Later rows, if any, are skipped, but the statement is
    // still read to its end.
    while (q.Siguiente()) {
        if (*proveedor)
            continue;
        Proveedor p;
        const auto texto = [&q](const QString &columna) { return q.Valor(columna).toString(); };
        p.nombre = texto(u"NOMBRE"_s);
        p.direccion = texto(u"DIRECCION"_s);
        p.colonia = texto(u"COLONIA"_s);
        p.ciudad = texto(u"CIUDAD"_s);
        p.delegacion = texto(u"DELEGACION"_s);
        p.cp = texto(u"CP"_s);
        p.estado = texto(u"ESTADO"_s);
        p.pais = texto(u"PAIS"_s);
        p.rfc = texto(u"RFC"_s);
        p.telefono = texto(u"TELEFONO"_s);
        // A NULL limit or term stays absent instead of becoming 0. Saving the supplier back then
        // binds it as NULL again.
        const QVariant limite = q.Valor(u"LIMITEDECREDITO"_s);
        if (!limite.isNull())
            p.limiteCredito = ModEstandar::LeerImporte(limite, 5);
        const QVariant plazo = q.Valor(u"PLAZO"_s);
        if (!plazo.isNull())
            p.plazo = plazo.toInt();
        p.correo = texto(u"CORREO"_s);
        p.observaciones = texto(u"OBSERVACIONES"_s);
        *saldo = ModEstandar::LeerImporte(q.Valor(u"SALDO"_s), 5);
        *proveedor = p;
    }
    return true;
}

Resultado Guardar(std::optional<qint32> clave, const Proveedor &proveedor, qint32 *nuevo, ErrorBD *error)
{
    Transaccion transaccion;
    if (!transaccion.Valida())
        return Fallo(transaccion.Error(), error);
    if (!clave) {
        // SALDO is appended after the editor's columns, so its 0 is bound last, after the values
        // Enlazar binds.
        Consulta q(Sentencias::Insertar(u"PROVEEDORES"_s, Escritas() + QStringList{u"SALDO"_s}) +
                   u" RETURNING PROVEEDOR"_s);
        Enlazar(q, proveedor);
        q << ModEstandar::ValorSql(Decimal(0));
        if (!q.Ejecutar())
            return Fallo(q.Error(), error);
        // The RETURNING result is read to its end. The key stays 0 if no row came back.
        qint32 nueva = 0;
        while (q.Siguiente())
            nueva = q.Valor(0).toInt();
        if (nuevo)
            *nuevo = nueva;
    } else {
        Consulta q(Sentencias::Actualizar(u"PROVEEDORES"_s, Escritas()) + u" WHERE PROVEEDOR = ?"_s);
        Enlazar(q, proveedor);
        q << *clave;
        if (!q.Ejecutar())
            return Fallo(q.Error(), error);
        // No changed row means the key is gone. NoExiste is returned before Confirmar, so nothing
        // commits.
        if (q.query().numRowsAffected() <= 0)
            return Resultado::NoExiste;
    }
    if (!transaccion.Confirmar())
        return Fallo(transaccion.Error(), error);
    return Resultado::Hecho;
}

bool TieneRegistrosCompra(const QString &clave, bool *tiene, ErrorBD *error)
{
    *tiene = false;
    // REGISTROS keeps the supplier's key as text.
    Consulta q(u"SELECT PROVEEDOR FROM REGISTROS WHERE PROVEEDOR = ?"_s);
    // The key is bound trimmed, so " 12" typed in a box matches a register stored as "12".
    q << clave.trimmed();
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // Any row at all sets the flag; the loop still reads every row of the result.
    while (q.Siguiente())
        *tiene = true;
    return true;
}

} // namespace ReglasProveedores
