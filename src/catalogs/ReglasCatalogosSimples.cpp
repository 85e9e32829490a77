/*
 * Saves and reads the small catalogs: the three Clasificacion tables, warehouses and movement
 * concepts. Every write goes through Guardar. It opens a Transaccion and lets a per-save lambda
 * lock the table, run its checks and leave one statement in escritura. Guardar then runs that
 * statement and hands it to Terminar, which confirms only when the statement touched a row. The
 * readers keep the first row but read every row, and report absence as success with an empty
 * optional.
 */
#include "ReglasCatalogosSimples.h"

#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

namespace ReglasCatalogosSimples {

namespace {

// Holds the table's writers back until this save ends. SQLite needs no
// statement: its save transaction already holds the write lock.
bool Bloquear(const QSqlDatabase &db, const QString &tabla, ErrorBD *error)
{
    const QString bloqueo = Dialecto::De(db).SentenciaBloquearTabla(tabla);
    if (bloqueo.isEmpty())
        return true;
    Consulta q(db, bloqueo);
    if (q.Ejecutar())
        return true;
    Anotar(error, q.Error());
    return false;
}

// Runs one statement of a save; false, with the error noted, when it fails.
bool Escribir(Consulta &q, ErrorBD *error)
{
    if (q.Ejecutar())
        return true;
    Anotar(error, q.Error());
    return false;
}

// Whether the statement returns a row; every row is read, so the statement
// does not stay half read.
bool HayFila(Consulta &q, bool *hay, QVariant *primero, ErrorBD *error)
{
    *hay = false;
    if (!Escribir(q, error))
        return false;
    while (q.Siguiente()) {
        // primero may be null when only presence matters.
        if (!*hay && primero)
            *primero = q.Valor(0);
        *hay = true;
    }
    return true;
}

// The end of a save: committed when the write touched a row, else undone.
Resultado Terminar(Transaccion &transaccion, Consulta &escritura, ErrorBD *error)
{
    // Zero rows means the key was not there, for instance a modify or delete of a key already
    // removed. -1, which Qt returns when the count is unknown, is treated the same way: the
    // transaction is undone and NoExiste is returned.
    if (escritura.query().numRowsAffected() <= 0) {
        transaccion.Deshacer();
        return Resultado::NoExiste;
    }
    if (!transaccion.Confirmar()) {
        Anotar(error, transaccion.Error());
        return Resultado::Fallo;
    }
    return Resultado::Hecho;
}

// One save: its transaction, what preparar does inside it (the lock, the
// checks) and the one statement preparar leaves in escritura. preparar
// returns the result to stop with, or nothing to run the statement.
using Preparacion = std::function<std::optional<Resultado>(std::optional<Consulta> &escritura)>;

Resultado Guardar(const QSqlDatabase &db, ErrorBD *error, const Preparacion &preparar)
{
    Transaccion transaccion(db);
    if (!transaccion.Valida()) {
        Anotar(error, transaccion.Error());
        return Resultado::Fallo;
    }
    std::optional<Consulta> escritura;
    // A result from preparar ends the save here, without confirming. When preparar returns nothing
    // it must have emplaced escritura, because escritura is dereferenced next.
    if (const std::optional<Resultado> fin = preparar(escritura))
        return *fin;
    if (!Escribir(*escritura, error))
        return Resultado::Fallo;
    return Terminar(transaccion, *escritura, error);
}

QVariant Entero(const std::optional<qint32> &valor)
{
    // An empty value binds as a NULL typed Int rather than an untyped null.
    return valor ? QVariant(*valor) : QVariant(QMetaType(QMetaType::Int));
}

struct Tipo {
    QString codigo;
    QString entrada;
    bool enLista; // offered to every concept
};

// Six types. CC and CP have enLista false, so EntradasTipo offers four entries, while CodigoTipo
// and EntradaTipo still translate all six.
const std::array<Tipo, 6> &Tipos()
{
    static const std::array<Tipo, 6> tipos{{
        {u"E"_s, u"Entrada Inventario"_s, true},
        {u"S"_s, u"Salida Inventario"_s, true},
        {u"CC"_s, u"Cargo Cliente"_s, false},
        {u"AC"_s, u"Abono Cliente"_s, true},
        {u"CP"_s, u"Cargo Proveedor"_s, false},
        {u"AP"_s, u"Abono Proveedor"_s, true},
    }};
    return tipos;
}

} // namespace

const Clasificacion &Marcas()
{
    // Built once. The table and key names in each descriptor are spliced into the SQL text of
    // every Clasificacion query.
    static const Clasificacion c{u"MARCAS"_s, u"MARCA"_s, true, false};
    return c;
}

const Clasificacion &Secciones()
{
    static const Clasificacion c{u"SECCIONES"_s, u"SECCION"_s, true, false};
    return c;
}

const Clasificacion &Ubicaciones()
{
    static const Clasificacion c{u"UBICACIONES"_s, u"UBICACION"_s, false, true};
    return c;
}

bool SiguienteClave(const Clasificacion &catalogo, qint32 *clave, ErrorBD *error, const QSqlDatabase &db)
{
    *clave = 1;
    // MAX plus one, and COALESCE gives 1 on an empty table. For example, keys 1, 2 and 7 give 8,
    // so gaps below the maximum are not reused.
    Consulta q(db, u"SELECT COALESCE(MAX("_s + catalogo.campoClave + u"), 0) + 1 FROM "_s + catalogo.tabla);
    QVariant valor;
    bool hay = false;
    if (!HayFila(q, &hay, &valor, error))
        return false;
    if (hay)
        *clave = valor.toInt();
    return true;
}

bool LeerClasificacion(const Clasificacion &catalogo, qint32 clave, std::optional<FilaClasificacion> *fila,
                       ErrorBD *error)
{
    fila->reset();
    // SELECT * is used so the ALMACEN column is read only for catalogs that have it; clave is
    // copied from the argument.
    Consulta q(u"SELECT * FROM "_s + catalogo.tabla + u" WHERE "_s + catalogo.campoClave + u" = ?"_s);
    q << clave;
    if (!Escribir(q, error))
        return false;
    while (q.Siguiente()) {
        if (*fila)
            continue;
        FilaClasificacion leida;
        leida.clave = clave;
        leida.descripcion = q.Valor(u"DESCRIPCION"_s).toString();
        // A NULL ALMACEN leaves almacen empty, and Entero writes that back as NULL.
        if (catalogo.conAlmacen && !q.Valor(u"ALMACEN"_s).isNull())
            leida.almacen = q.Valor(u"ALMACEN"_s).toInt();
        *fila = leida;
    }
    return true;
}

Resultado AgregarClasificacion(const Clasificacion &catalogo, FilaClasificacion *fila, ErrorBD *error,
                               const QSqlDatabase &db)
{
    return Guardar(db, error, [&](std::optional<Consulta> &escritura) -> std::optional<Resultado> {
        // The key read when the editor opened may have been taken since: it
        // is read again here, where no other save can take it.
        if (!Bloquear(db, catalogo.tabla, error))
            return Resultado::Fallo;
        if (catalogo.descripcionUnica) {
            // SQL Server ignored trailing blanks and letter case in this
            // comparison; a function over the column loses the column's own
            // case-blind rule, so both sides are trimmed and upper-cased.
            Consulta q(db, u"SELECT "_s + catalogo.campoClave + u" FROM "_s + catalogo.tabla +
                               u" WHERE UPPER(TRIM(DESCRIPCION)) = UPPER(?)"_s);
            // The entered text is trimmed here and the column inside the SQL, so " Norte" and a
            // stored "NORTE " collide.
            q << fila->descripcion.trimmed();
            bool hay = false;
            if (!HayFila(q, &hay, nullptr, error))
                return Resultado::Fallo;
            if (hay)
                return Resultado::Repetido;
        }
        // The key is read under the lock and written into fila->clave, so on Hecho the caller
        // holds the stored key.
        if (!SiguienteClave(catalogo, &fila->clave, error, db))
            return Resultado::Fallo;
        escritura.emplace(db, u"INSERT INTO "_s + catalogo.tabla + u" ("_s + catalogo.campoClave +
                                  (catalogo.conAlmacen ? u", DESCRIPCION, ALMACEN) VALUES (?, ?, ?)"_s
                                                       : u", DESCRIPCION) VALUES (?, ?)"_s));
        *escritura << fila->clave << fila->descripcion;
        if (catalogo.conAlmacen)
            *escritura << Entero(fila->almacen);
        return std::nullopt;
    });
}

Resultado ModificarClasificacion(const Clasificacion &catalogo, const FilaClasificacion &fila, ErrorBD *error)
{
    // Only the key's row is updated, with no lock or check; Terminar returns NoExiste when that
    // row is gone.
    return Guardar(ModEstandar::ConexionPrincipal(), error, [&](std::optional<Consulta> &escritura) {
        escritura.emplace(u"UPDATE "_s + catalogo.tabla + u" SET DESCRIPCION = ?"_s +
                          (catalogo.conAlmacen ? u", ALMACEN = ?"_s : QString()) + u" WHERE "_s +
                          catalogo.campoClave + u" = ?"_s);
        *escritura << fila.descripcion;
        if (catalogo.conAlmacen)
            *escritura << Entero(fila.almacen);
        *escritura << fila.clave;
        return std::optional<Resultado>();
    });
}

// Warehouses -----------------------------------------------------------------

bool LeerAlmacen(const QString &clave, std::optional<Almacen> *almacen, ErrorBD *error)
{
    almacen->reset();
    Consulta q(u"SELECT SUCURSAL, ALMACEN, DESCRIPCION FROM ALMACENES WHERE ALMACEN = ?"_s);
    q << clave;
    if (!Escribir(q, error))
        return false;
    // Only the first matching row is kept, and the key is matched as given, without trimming.
    while (q.Siguiente())
        if (!*almacen)
            *almacen = Almacen{q.Valor(u"SUCURSAL"_s).toString(), q.Valor(u"ALMACEN"_s).toString(),
                               q.Valor(u"DESCRIPCION"_s).toString()};
    return true;
}

Resultado GuardarAlmacen(qint16 modo, const Almacen &almacen, QList<MValidaciones::Aviso> *avisos,
                         ErrorBD *error)
{
    // The list is cleared first, so a failed save or any non-add save returns an empty list.
    avisos->clear();
    if (modo != Agregar && modo != Modificar && modo != Eliminar)
        return Resultado::Fallo;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    return Guardar(db, error, [&](std::optional<Consulta> &escritura) -> std::optional<Resultado> {
        if (modo == Agregar) {
            // The lock comes before the validation, so the duplicate checks in ValidarAlmacen and
            // this insert see the same table state. A query failure in either step gives Fallo;
            // any aviso gives Rechazado with nothing written.
            if (!Bloquear(db, u"ALMACENES"_s, error) ||
                !MValidaciones::ValidarAlmacen(almacen.clave, almacen.descripcion, avisos, error))
                return Resultado::Fallo;
            if (!avisos->isEmpty())
                return Resultado::Rechazado;
            // The key is stored trimmed, matching the trimmed key ValidarAlmacen checked.
            escritura.emplace(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES (?, ?, ?)"_s);
            *escritura << almacen.sucursal << almacen.clave.trimmed() << almacen.descripcion;
        } else if (modo == Modificar) {
            // The key itself is not changed here; only SUCURSAL and DESCRIPCION are rewritten.
            escritura.emplace(u"UPDATE ALMACENES SET SUCURSAL = ?, DESCRIPCION = ? WHERE ALMACEN = ?"_s);
            *escritura << almacen.sucursal << almacen.descripcion << almacen.clave;
        } else {
            escritura.emplace(u"DELETE FROM ALMACENES WHERE ALMACEN = ?"_s);
            *escritura << almacen.clave;
        }
        return std::nullopt;
    });
}

// Movement concepts -----------------------------------------------------------

bool EsConceptoReservado(const QString &concepto)
{
    static const QStringList reservados{u"COM+"_s, u"COM-"_s, u"VTA+"_s, u"VTA-"_s, u"FAC+"_s, u"FAC-"_s,
                                        u"NCR+"_s, u"NCR-"_s, u"DEP+"_s, u"DEP-"_s, u"AC"_s,   u"AP"_s};
    // The match against the twelve codes is exact and case-sensitive, so "vta+" is not reserved.
    return reservados.contains(concepto);
}

QString CodigoTipo(const QString &entrada)
{
    // A linear search over the six types; an unknown entry gives an empty QString.
    for (const Tipo &t : Tipos())
        if (t.entrada == entrada)
            return t.codigo;
    return {};
}

QString EntradaTipo(const QString &codigo)
{
    for (const Tipo &t : Tipos())
        if (t.codigo == codigo)
            return t.entrada;
    return {};
}

QStringList EntradasTipo()
{
    QStringList entradas;
    for (const Tipo &t : Tipos())
        if (t.enLista)
            entradas << t.entrada;
    return entradas;
}

bool LeerConcepto(const QString &codigo, std::optional<Concepto> *concepto, ErrorBD *error)
{
    concepto->reset();
    // Only the first row is kept; FOLIO is read with toInt, so NULL reads as 0.
    Consulta q(u"SELECT CONCEPTO, DESCRIPCION, FOLIO, TIPO FROM CONCEPTOS WHERE CONCEPTO = ?"_s);
    q << codigo;
    if (!Escribir(q, error))
        return false;
    while (q.Siguiente())
        if (!*concepto)
            *concepto = Concepto{q.Valor(0).toString(), q.Valor(1).toString(), q.Valor(2).toInt(),
                                 q.Valor(3).toString()};
    return true;
}

Resultado GuardarConcepto(qint16 modo, const Concepto &concepto, ErrorBD *error)
{
    if (modo != Agregar && modo != Modificar && modo != Eliminar)
        return Resultado::Fallo;
    // The system's own concepts are kept whatever window asks.
    if (modo != Agregar && EsConceptoReservado(concepto.concepto))
        return Resultado::Rechazado;
    // Adding a reserved code is not refused here; it goes on to the existence check like any other
    // code.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    return Guardar(db, error, [&](std::optional<Consulta> &escritura) -> std::optional<Resultado> {
        if (modo == Agregar) {
            if (!Bloquear(db, u"CONCEPTOS"_s, error))
                return Resultado::Fallo;
            // The existence check runs under the table lock, so two saves of the same new code
            // cannot both pass it.
            Consulta q(u"SELECT CONCEPTO FROM CONCEPTOS WHERE CONCEPTO = ?"_s);
            q << concepto.concepto;
            bool hay = false;
            if (!HayFila(q, &hay, nullptr, error))
                return Resultado::Fallo;
            if (hay)
                return Resultado::Repetido;
            escritura.emplace(
                u"INSERT INTO CONCEPTOS (CONCEPTO, DESCRIPCION, FOLIO, TIPO) VALUES (?, ?, ?, ?)"_s);
            *escritura << concepto.concepto << concepto.descripcion << concepto.folio << concepto.tipo;
        } else if (modo == Modificar) {
            // FOLIO is written only on insert; a modify changes only DESCRIPCION and TIPO.
            escritura.emplace(u"UPDATE CONCEPTOS SET DESCRIPCION = ?, TIPO = ? WHERE CONCEPTO = ?"_s);
            *escritura << concepto.descripcion << concepto.tipo << concepto.concepto;
        } else {
            // Only the concept row is deleted; NoExiste is returned when the code is not there.
            escritura.emplace(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = ?"_s);
            *escritura << concepto.concepto;
        }
        return std::nullopt;
    });
}

} // namespace ReglasCatalogosSimples
