#include "ModInventario.h"

#include "Conexion.h"
#include "Consulta.h"
#include "Dialecto.h"
#include "Importes.h"
#include "Sentencias.h"
#include "Transaccion.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>

using namespace Qt::StringLiterals;

namespace ModInventario {

namespace {

// EXISTENCIAS.EXISTENCIA is decimal(18, 5).
constexpr int EscalaExistencia = 5;
// Codes asked at once when the missing rows are looked for, well below
// what either engine binds in one statement.
constexpr qsizetype CodigosPorLectura = 200;

// The key of an article's stock row, as the engines compare codes.
QString Clave(const QString &articulo)
{
    return articulo.trimmed().toCaseFolded();
}

struct Linea {
    QString clave;
    QString articulo; // trimmed
    Decimal cantidad; // at the stock's scale
    Decimal costo;
};

// An article of the lines, once.
struct Grupo {
    QString clave;
    QString articulo;  // as its first line spells it
    qsizetype primera; // the first line that names it
    Decimal cantidad;  // all its lines together
};

bool Fallar(ErrorBD *error, const QString &descripcion)
{
    Anotar(error, ErrorBD::Rechazo(descripcion));
    return false;
}

// The steps write only as part of a save: outside one their rows would be
// kept although the document is not.
bool EnGuardado(const QSqlDatabase &db, ErrorBD *error)
{
    if (Transaccion::Profundidad(db) > 0)
        return true;
    return Fallar(error, u"Las existencias se mueven sólo dentro de la operación que las guarda"_s);
}

// The step's end: its guard joins the save, so this commits nothing.
bool Terminar(Transaccion &guardado, ErrorBD *error)
{
    if (guardado.Confirmar())
        return true;
    Anotar(error, guardado.Error().hay() ? guardado.Error() : Transaccion::ErrorTerminada());
    return false;
}

// Each article once, in the order every save takes stock rows (so that two
// saves of the same articles wait for each other instead of locking each
// other out).
QList<Grupo> Agrupar(const QList<Linea> &lineas)
{
    QList<Grupo> grupos;
    QHash<QString, qsizetype> indice;
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const Linea &l = lineas.at(i);
        const auto it = indice.constFind(l.clave);
        if (it == indice.cend()) {
            indice.insert(l.clave, grupos.size());
            grupos.append({l.clave, l.articulo, i, l.cantidad});
        } else {
            grupos[*it].cantidad += l.cantidad;
        }
    }
    std::sort(grupos.begin(), grupos.end(), [](const Grupo &a, const Grupo &b) { return a.clave < b.clave; });
    return grupos;
}

QList<const Grupo *> Todos(const QList<Grupo> &grupos)
{
    QList<const Grupo *> todos;
    for (const Grupo &g : grupos)
        todos.append(&g);
    return todos;
}

// 'sql', which ends in "ARTICULO IN", for the articles' codes, a few at a
// time, after the values 'antes'; each row read goes to 'fila'. Plain reads,
// in no particular order: they take no lock.
bool LeerPorCodigos(const QString &sql, const QVariantList &antes, const QList<const Grupo *> &grupos,
                    const std::function<void(const Consulta &)> &fila, ErrorBD *error)
{
    for (qsizetype desde = 0; desde < grupos.size(); desde += CodigosPorLectura) {
        const qsizetype n = std::min(CodigosPorLectura, grupos.size() - desde);
        QStringList marcas(n, u"?"_s);
        Consulta q(sql + u" ("_s + marcas.join(u", "_s) + u")"_s);
        q.Reutilizable().NumerosExactos();
        for (const QVariant &valor : antes)
            q << valor;
        for (qsizetype i = desde; i < desde + n; ++i)
            q << grupos.at(i)->articulo;
        if (!q.Ejecutar())
            return q.Fallo(error);
        while (q.Siguiente())
            fila(q);
    }
    return true;
}

// The keys of the articles that have a stock row in the warehouse: it
// decides only whether the table's lock is needed.
bool Presentes(const QString &almacen, const QList<const Grupo *> &grupos, QSet<QString> &claves, ErrorBD *error)
{
    return LeerPorCodigos(u"SELECT ARTICULO FROM EXISTENCIAS WHERE ALMACEN = ? AND ARTICULO IN"_s, {almacen}, grupos,
                          [&claves](const Consulta &q) { claves.insert(Clave(q.Valor(0).toString())); }, error);
}

// The keys of the articles that are merchandise.
bool Mercancias(const QList<Grupo> &grupos, QSet<QString> &claves, ErrorBD *error)
{
    return LeerPorCodigos(u"SELECT ARTICULO, TIPOARTICULO FROM ARTICULOS WHERE ARTICULO IN"_s, {}, Todos(grupos),
                          [&claves](const Consulta &q) {
                              if (q.Valor(1).toString().trimmed().compare(u"M"_s, Qt::CaseInsensitive) == 0)
                                  claves.insert(Clave(q.Valor(0).toString()));
                          },
                          error);
}

QList<const Grupo *> SinFila(const QList<const Grupo *> &grupos, const QSet<QString> &presentes)
{
    QList<const Grupo *> faltan;
    for (const Grupo *g : grupos)
        if (!presentes.contains(g->clave))
            faltan.append(g);
    return faltan;
}

bool Faltantes(const QString &almacen, const QList<Grupo> &grupos, ErrorBD *error)
{
    const QList<const Grupo *> todos = Todos(grupos);
    QSet<QString> presentes;
    if (!Presentes(almacen, todos, presentes, error))
        return false;
    QList<const Grupo *> faltan = SinFila(todos, presentes);
    if (faltan.isEmpty())
        return true;
    // Another save that also found a row missing waits here for this one,
    // and then finds it; taken only now, so that saves of articles with
    // rows never wait on it.
    if (!Transaccion::BloquearTabla(u"EXISTENCIAS"_s, error))
        return false;
    if (!Presentes(almacen, faltan, presentes, error))
        return false;
    faltan = SinFila(faltan, presentes);
    QList<QVariantList> altas;
    for (const Grupo *g : std::as_const(faltan))
        altas.append({almacen, g->articulo, 0, 0, 0});
    if (altas.isEmpty())
        return true;
    Consulta alta(Sentencias::Insertar(u"EXISTENCIAS"_s,
                                       {u"ALMACEN"_s, u"ARTICULO"_s, u"INICIAL"_s, u"EXISTENCIA"_s, u"APARTADO"_s}));
    alta.Reutilizable();
    return alta.EjecutarFilas(altas) || alta.Fallo(error);
}

// An update takes the row's lock and, on PostgreSQL, the table's ROW
// EXCLUSIVE mode, which the article editor's table lock waits for; a
// SELECT ... FOR UPDATE would take only ROW SHARE, which it lets through.
bool BloquearArticulos(const QList<Grupo> &grupos, ErrorBD *error)
{
    QList<QVariantList> filas;
    for (const Grupo &g : grupos)
        filas.append({g.articulo});
    Consulta q(u"UPDATE ARTICULOS SET COSTOPROMEDIO = COSTOPROMEDIO WHERE ARTICULO = ?"_s);
    q.Reutilizable();
    return q.EjecutarFilas(filas) || q.Fallo(error);
}

// The larger of two stocks: rows have no key, and of two rows of one
// article the larger counts, as the sale window reads it.
void Mayor(QHash<QString, Decimal> &existencias, const QString &clave, const QVariant &valor)
{
    const Decimal leida = ModEstandar::LeerImporte(valor, EscalaExistencia);
    const auto it = existencias.find(clave);
    if (it == existencias.end())
        existencias.insert(clave, leida);
    else if (leida > *it)
        *it = leida;
}

// Each checked article's stock by its key, read under the rows' locks so
// that no other save takes the same units between the check and the change.
// Where the engine locks rows, one read an article in the articles' order,
// the order every save takes them in; where the save's begin already holds
// the whole database (SQLite), one read for them all.
bool LeerExistencias(const QString &almacen, const QList<const Grupo *> &grupos,
                     QHash<QString, Decimal> &existencias, ErrorBD *error)
{
    const QString bloqueo = Dialecto::De(ModEstandar::ConexionPrincipal()).ClausulaBloqueo();
    if (bloqueo.isEmpty())
        return LeerPorCodigos(u"SELECT ARTICULO, EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = ? AND ARTICULO IN"_s,
                              {almacen}, grupos,
                              [&existencias](const Consulta &q) {
                                  Mayor(existencias, Clave(q.Valor(0).toString()), q.Valor(1));
                              },
                              error);
    const QString sql = u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = ? AND ARTICULO = ?"_s + bloqueo;
    for (const Grupo *g : grupos) {
        Consulta q(sql);
        q.Reutilizable().NumerosExactos() << almacen << g->articulo;
        if (!q.Ejecutar())
            return q.Fallo(error);
        while (q.Siguiente())
            Mayor(existencias, g->clave, q.Valor(0));
    }
    return true;
}

// Compared exactly with all an article's lines at once. The short ones, in
// the lines' order, in 'faltan'; an article without a row has none.
bool Revisar(const QString &almacen, const QList<Grupo> &grupos, Revision revisar, QStringList &faltan,
             ErrorBD *error)
{
    QSet<QString> mercancias;
    if (revisar == Revision::Mercancia && !Mercancias(grupos, mercancias, error))
        return false;
    QList<const Grupo *> revisados;
    for (const Grupo &g : grupos)
        if (revisar != Revision::Mercancia || mercancias.contains(g.clave))
            revisados.append(&g);
    QHash<QString, Decimal> existencias;
    if (!LeerExistencias(almacen, revisados, existencias, error))
        return false;
    QList<const Grupo *> cortos;
    for (const Grupo *g : std::as_const(revisados))
        if (g->cantidad > existencias.value(g->clave))
            cortos.append(g);
    std::sort(cortos.begin(), cortos.end(), [](const Grupo *a, const Grupo *b) { return a->primera < b->primera; });
    for (const Grupo *g : std::as_const(cortos))
        faltan.append(g->articulo);
    return true;
}

bool Cambiar(const QString &almacen, const QList<Linea> &lineas, Sentido sentido, const PasoCosto &pasoCosto,
             ErrorBD *error)
{
    const bool entrada = sentido == Sentido::Entrada;
    // Rounded as the column keeps it: SQLite holds the stock as a double,
    // and sums of doubles would drift movement by movement.
    Consulta q(entrada ? u"UPDATE EXISTENCIAS SET EXISTENCIA = ROUND(COALESCE(EXISTENCIA, 0) + ?, 5) "
                         u"WHERE ALMACEN = ? AND ARTICULO = ?"_s
                       : u"UPDATE EXISTENCIAS SET EXISTENCIA = ROUND(COALESCE(EXISTENCIA, 0) - ?, 5) "
                         u"WHERE ALMACEN = ? AND ARTICULO = ?"_s);
    q.Reutilizable();
    QList<QVariantList> filas;
    for (const Linea &l : lineas)
        filas.append({ModEstandar::ValorSql(l.cantidad), almacen, l.articulo});
    if (!pasoCosto)
        return q.EjecutarFilas(filas) || q.Fallo(error);
    for (qsizetype i = 0; i < lineas.size(); ++i) {
        const Linea &l = lineas.at(i);
        if (!pasoCosto(l.articulo, entrada ? l.cantidad : -l.cantidad, l.costo, error))
            return false;
        if (!q.EjecutarFilas({filas.at(i)}))
            return q.Fallo(error);
    }
    return true;
}

} // namespace

ResultadoExistencias MoverExistencias(const QString &almacen, const QList<LineaExistencia> &lineas, Sentido sentido,
                                      const OpcionesExistencias &opciones)
{
    ResultadoExistencias r;
    if (!EnGuardado(ModEstandar::ConexionPrincipal(), &r.error))
        return r;
    QList<Linea> movidas;
    for (const LineaExistencia &l : lineas) {
        const QString articulo = l.articulo.trimmed();
        if (articulo.isEmpty())
            continue;
        const Decimal cantidad = l.cantidad.Redondear(EscalaExistencia);
        if (!cantidad.Valido()) {
            Fallar(&r.error, u"La cantidad del artículo "_s + articulo + u" no es válida"_s);
            return r;
        }
        movidas.append({Clave(articulo), articulo, cantidad, l.costo});
    }
    if (movidas.isEmpty())
        return r;
    const QList<Grupo> grupos = Agrupar(movidas);
    std::stable_sort(movidas.begin(), movidas.end(), [](const Linea &a, const Linea &b) { return a.clave < b.clave; });

    Transaccion guardado;
    if (opciones.pasoCosto && !BloquearArticulos(grupos, &r.error))
        return r;
    if (opciones.crearFaltantes && !Faltantes(almacen, grupos, &r.error))
        return r;
    if (sentido == Sentido::Salida && opciones.revisar != Revision::Ninguna) {
        if (!Revisar(almacen, grupos, opciones.revisar, r.faltan, &r.error))
            return r;
        // Nothing moved: the caller gives its save up and says why.
        if (!r.faltan.isEmpty()) {
            Terminar(guardado, &r.error);
            return r;
        }
    }
    if (!Cambiar(almacen, movidas, sentido, opciones.pasoCosto, &r.error))
        return r;
    Terminar(guardado, &r.error);
    return r;
}

bool CrearExistenciasFaltantes(const QString &almacen, const QStringList &articulos, ErrorBD *error)
{
    if (!EnGuardado(ModEstandar::ConexionPrincipal(), error))
        return false;
    QList<Linea> lineas;
    for (const QString &articulo : articulos)
        if (!articulo.trimmed().isEmpty())
            lineas.append({Clave(articulo), articulo.trimmed(), Decimal(), Decimal()});
    if (lineas.isEmpty())
        return true;
    Transaccion guardado;
    return Faltantes(almacen, Agrupar(lineas), error) && Terminar(guardado, error);
}

} // namespace ModInventario
