#include "GuardadoImportacion.h"

#include "ImportacionCampos.h"

#include "core/db/CargaMasiva.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Transaccion.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace GuardadoImportacion {

using namespace ImportacionCampos;
using ModImportacion::Catalogo;
using ModImportacion::Columnas;

namespace {

QString Tabla(Catalogo catalogo)
{
    return catalogo == Catalogo::Articulos ? u"ARTICULOS"_s : u"CLIENTES"_s;
}

// What makes two rows the same: the article's code; the customer's RFC and
// address.
QStringList Llave(Catalogo catalogo)
{
    return catalogo == Catalogo::Articulos ? QStringList{u"ARTICULO"_s} : QStringList{u"RFC"_s, u"DIRECCION"_s};
}

} // namespace

// The rows' own table, typed as the target's columns so that it compares
// them as the database compares the stored ones (letter case aside).
bool CrearTemporal(const QSqlDatabase &db, Catalogo catalogo, ErrorBD &error)
{
    const Dialecto &dialecto = Dialecto::De(db);
    QStringList columnas{u"FILA INTEGER"_s};
    for (const Destino &destino : Destinos(catalogo))
        columnas << destino.columna + u' ' + dialecto.TipoColumna(destino.tipo);
    Consulta q(db, u"CREATE TEMPORARY TABLE "_s + Temporal + u" ("_s + columnas.join(u", "_s) + u')');
    return q.Ejecutar() || q.Fallo(&error);
}

namespace {

CargaMasiva::Crudo Crudo(const ModImportacion::Renglones &renglones, qsizetype fila, qsizetype columna)
{
    using Tipo = ModImportacion::Renglones::Valor::Tipo;
    const ModImportacion::Renglones::Valor &v = renglones.En(fila, columna);
    CargaMasiva::Crudo crudo;
    switch (v.tipo) {
    case Tipo::Entero:
        crudo.tipo = CargaMasiva::Crudo::Tipo::Entero;
        crudo.entero = v.entero;
        break;
    case Tipo::Texto:
        crudo.tipo = CargaMasiva::Crudo::Tipo::Texto;
        crudo.texto = renglones.Texto(v);
        break;
    case Tipo::Nulo:
        break;
    }
    return crudo;
}

// PostgreSQL takes the rows by COPY; a connection that cannot, a
// statement a thousand rows.
bool LlenarTemporal(const QSqlDatabase &db, Catalogo catalogo, const ModImportacion::Renglones &renglones,
                    ErrorBD &error)
{
    const QStringList columnas = QStringList{u"FILA"_s} + Columnas(catalogo);
    const std::optional<bool> copiado = CargaMasiva::Copiar(
        db, Temporal, columnas, renglones.Cuantos(),
        [&](qsizetype fila, qsizetype columna) {
            if (columna > 0)
                return Crudo(renglones, fila, columna - 1);
            CargaMasiva::Crudo numero;
            numero.tipo = CargaMasiva::Crudo::Tipo::Entero;
            numero.entero = renglones.filas[fila];
            return numero;
        },
        error);
    if (copiado) {
        if (!*copiado)
            return false;
        // What the planner knows of the rows decides how their keys are
        // matched against the catalog's; sorting them fits in memory.
        Consulta memoria(db, u"SET LOCAL work_mem = '64MB'"_s);
        return CargaMasiva::Estadisticas(db, Temporal, error) && (memoria.Ejecutar() || memoria.Fallo(&error));
    }
    return CargaMasiva::Insertar(
        db, Temporal, columnas, renglones.Cuantos(),
        [&](qsizetype fila, qsizetype columna) {
            return columna == 0 ? QVariant(renglones.filas[fila]) : renglones.Dato(fila, columna - 1);
        },
        error);
}

bool InsertarNuevos(const QSqlDatabase &db, Catalogo catalogo, qint32 *registrados, ErrorBD &error)
{
    Consulta q(db, SentenciaNuevos(catalogo));
    if (!q.Ejecutar())
        return q.Fallo(&error);
    *registrados = qint32(q.query().numRowsAffected());
    return true;
}

bool QuitarTemporal(const QSqlDatabase &db, ErrorBD &error)
{
    Consulta q(db, u"DROP TABLE "_s + Temporal);
    return q.Ejecutar() || q.Fallo(&error);
}

// On SQLite each row goes straight into the catalog, looked up in it as it
// goes in (the rows before it included): one statement a row costs no round
// trip there, and a table of the rows' own would only stage them.
// Elsewhere, with no index on the key (the customers' RFC and address) or
// with a key that is NULL, through that table.
bool Escribir(const QSqlDatabase &db, Catalogo catalogo, const ModImportacion::Renglones &renglones,
              qint32 *registrados, ErrorBD &error)
{
    const QStringList columnas = Columnas(catalogo);
    QList<qsizetype> llave;
    for (const QString &columna : Llave(catalogo))
        llave << columnas.indexOf(columna);
    const std::optional<bool> directo = CargaMasiva::InsertarNuevos(
        db, Tabla(catalogo), columnas, llave, renglones.Cuantos(),
        [&](qsizetype fila, qsizetype columna) { return Crudo(renglones, fila, columna); }, registrados, error);
    if (directo)
        return *directo;
    return CrearTemporal(db, catalogo, error) && LlenarTemporal(db, catalogo, renglones, error) &&
           InsertarNuevos(db, catalogo, registrados, error) && QuitarTemporal(db, error);
}

} // namespace

QString SentenciaNuevos(Catalogo catalogo)
{
    const QStringList columnas = Columnas(catalogo);
    QStringList elegidas, particion, igualdad;
    for (const QString &columna : columnas)
        elegidas << u"X."_s + columna;
    for (const QString &columna : Llave(catalogo)) {
        particion << u"T."_s + columna;
        igualdad << u"S."_s + columna + u" = X."_s + columna;
    }
    const QString tabla = Tabla(catalogo);
    return u"INSERT INTO "_s + tabla + u" ("_s + columnas.join(u", "_s) + u") SELECT "_s + elegidas.join(u", "_s) +
           u" FROM (SELECT T.*, ROW_NUMBER() OVER (PARTITION BY "_s + particion.join(u", "_s) +
           u" ORDER BY T.FILA) AS N FROM "_s + Temporal + u" T) X WHERE X.N = 1 AND NOT EXISTS (SELECT 1 FROM "_s +
           tabla + u" S WHERE "_s + igualdad.join(u" AND "_s) + u") ORDER BY X.FILA"_s;
}

} // namespace GuardadoImportacion

namespace ModImportacion {

using namespace GuardadoImportacion;

bool Guardar(Catalogo catalogo, const Renglones &renglones, qint32 *registrados, ErrorBD *error)
{
    *registrados = 0;
    qint32 insertados = 0;
    ErrorBD fallo;
    const bool ok = Transaccion::EnUna(
        [&](ErrorBD &e) {
            const QSqlDatabase db = ModEstandar::ConexionPrincipal();
            // Two imports, or an import and an editor, adding the same code:
            // the second waits here and then finds the first one's rows.
            return Transaccion::BloquearTabla(Tabla(catalogo), &e, db) &&
                   Escribir(db, catalogo, renglones, &insertados, e) &&
                   CargaMasiva::Estadisticas(db, Tabla(catalogo), e);
        },
        fallo);
    if (!ok) {
        Anotar(error, fallo);
        return false;
    }
    *registrados = insertados;
    return true;
}

} // namespace ModImportacion
