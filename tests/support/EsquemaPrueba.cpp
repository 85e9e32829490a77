/*
 * Reads table and column definitions on the main connection through the dialect's probes, and puts
 * them and the expected lists ("Name type; Name type") in one text form, so a QCOMPARE holds alike
 * on SQLite and PostgreSQL. Three forms are used: the probe's type through Columna (with NOT NULL
 * when asked), the stored declaration through Declarada, and a bare type through TipoDe. Each
 * probed side has a parser for its expected side that goes through the same formatter, so both
 * lists are spelled the same way.
 */
#include "EsquemaPrueba.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"

#include <QList>
#include <QPair>

using namespace Qt::StringLiterals;

namespace {

bool EsPostgres(const QSqlDatabase &db)
{
    return Dialecto::De(db).motor() == Motor::PostgreSQL;
}

// "NAME type[ NOT NULL]" with the type as the column probe reads it.
QString Columna(const QString &nombre, const QString &declarado, bool noNulo)
{
    const TipoDeclarado tipo = TipoDeclarado::Leer(declarado);
    QString texto = nombre.toUpper() + u' ' + tipo.nombre;
    // Each engine spells an unbounded text its own way (SQLite keeps -1).
    if (tipo.longitud < 0)
        texto += u"(max)"_s;
    else if (!tipo.argumentos.isEmpty())
        texto += u'(' + QString(tipo.argumentos).remove(u' ').toLower() + u')';
    if (noNulo)
        texto += u" NOT NULL"_s;
    return texto;
}

QStringList ColumnasProbadas(const QString &tabla, bool conNotNull)
{
    // On PostgreSQL the name is matched with lower(?), since unquoted names are stored in lower
    // case; dropped and system columns are left out, and the order is the columns' own order.
    const QSqlDatabase db = Principal();
    Consulta q(
        EsPostgres(db)
            ? u"SELECT a.attname, a.attnotnull FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
              "JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = current_schema() "
              "AND c.relname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum"_s
            : u"SELECT name, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"_s);
    q << tabla;
    if (!q.Ejecutar()) {
        qWarning("columnas de %s: %s", qPrintable(tabla), qPrintable(q.Error().descripcion()));
        return {};
    }
    // Read whole before probing: PostgreSQL keeps one open result per connection.
    QList<QPair<QString, bool>> leidas;
    while (q.Siguiente())
        leidas.append({q.Valor(0).toString(), q.Valor(1).toBool()});
    QStringList columnas;
    // Each column gets a second probe for its type; NOT NULL is added only when asked for and when
    // the engine keeps the column so.
    for (const auto &[nombre, noNulo] : leidas)
        columnas << Columna(nombre, Dialecto::De(db).ProbarColumna(db, tabla, nombre).declarado,
                            conNotNull && noNulo);
    return columnas;
}

QStringList EsperadasEnForma(const QString &lista, bool conNotNull)
{
    QStringList columnas;
    // Each part is "Name type[ NOT NULL]", and the first blank separates the name from the type.
    for (const QString &parte : lista.split(u';')) {
        const QString texto = parte.trimmed();
        const qsizetype blanco = texto.indexOf(u' ');
        columnas << Columna(texto.left(blanco), texto.mid(blanco + 1),
                            conNotNull && texto.contains(u"NOT NULL"_s));
    }
    return columnas;
}

// For "Valor" and "DECIMAL(18, 6)" this gives "valor decimal(18,6)".
QString Declarada(const QString &nombre, const QString &tipo)
{
    return nombre.toLower() + u' ' + QString(tipo).remove(u' ').toLower();
}

} // namespace

QSqlDatabase Principal()
{
    return ModEstandar::ConexionPrincipal();
}

// The dialect may send several statements for one table; the first one that fails stops the rest.
bool CrearTablaDePrueba(const DefTabla &tabla)
{
    for (const QString &sql : Dialecto::De(Principal()).SentenciasCrearTabla(tabla))
        if (!Ejecutar(sql))
            return false;
    return true;
}

bool HayTabla(const QString &tabla)
{
    const QSqlDatabase db = Principal();
    return Dialecto::De(db).ProbarTabla(db, tabla).existe;
}

bool HayColumna(const QString &tabla, const QString &columna)
{
    const QSqlDatabase db = Principal();
    return Dialecto::De(db).ProbarColumna(db, tabla, columna).existe;
}

QString ColumnaDe(const QString &tabla, const QString &columna)
{
    const QSqlDatabase db = Principal();
    const SondaColumna sonda = Dialecto::De(db).ProbarColumna(db, tabla, columna);
    // Uses the same form as ColumnasDe, but without NOT NULL.
    return sonda.existe ? Columna(columna, sonda.declarado, false) : QString();
}

QStringList ColumnasDe(const QString &tabla)
{
    return ColumnasProbadas(tabla, false);
}

QStringList Esperadas(const QString &lista)
{
    return EsperadasEnForma(lista, false);
}

QStringList ColumnasConNotNullDe(const QString &tabla)
{
    return ColumnasProbadas(tabla, true);
}

QStringList EsperadasConNotNull(const QString &lista)
{
    return EsperadasEnForma(lista, true);
}

QStringList ColumnasDeclaradasDe(const QString &tabla)
{
    Consulta q(EsPostgres(Principal())
                   ? u"SELECT a.attname, col_description(c.oid, a.attnum) FROM pg_attribute a "
                     "JOIN pg_class c ON c.oid = a.attrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                     "WHERE n.nspname = current_schema() AND c.relname = lower(?) AND a.attnum > 0 "
                     "AND NOT a.attisdropped ORDER BY a.attnum"_s
                   : u"SELECT name, type FROM pragma_table_info(?) ORDER BY cid"_s);
    q << tabla;
    QStringList columnas;
    if (!q.Ejecutar()) {
        qWarning("columnas de %s: %s", qPrintable(tabla), qPrintable(q.Error().descripcion()));
        return columnas;
    }
    while (q.Siguiente())
        columnas << Declarada(q.Valor(0).toString(), q.Valor(1).toString());
    return columnas;
}

QStringList EsperadasDeclaradas(const QString &lista)
{
    QStringList columnas;
    for (const QString &parte : lista.split(u';')) {
        const QString texto = parte.trimmed();
        const qsizetype blanco = texto.indexOf(u' ');
        columnas << Declarada(texto.left(blanco), texto.mid(blanco + 1));
    }
    return columnas;
}

// An unbounded length is spelled as the probe's type plus "(max)"; any other type is the declared
// text, lower case and without blanks.
QString TipoDe(const QString &tabla, const QString &columna)
{
    const QSqlDatabase db = Principal();
    const SondaColumna sonda = Dialecto::De(db).ProbarColumna(db, tabla, columna);
    if (!sonda.existe)
        return {};
    // However an engine spells an unbounded text, the probes read it as MAX.
    if (sonda.longitud < 0)
        return sonda.tipo + u"(max)"_s;
    return sonda.declarado.toLower().remove(u' ');
}

// The part after '=' is ignored, so bare entries and "TABLA.COLUMNA=type" entries are read the
// same way: "FACTURAS.TOTAL=decimal(19,6)" becomes "FACTURAS.TOTAL=" plus TipoDe("FACTURAS",
// "TOTAL").
QStringList Tipos(const QStringList &columnas)
{
    QStringList tipos;
    for (const QString &entrada : columnas) {
        const QString columna = entrada.section(u'=', 0, 0);
        tipos << columna + u'=' + TipoDe(columna.section(u'.', 0, 0), columna.section(u'.', 1, 1));
    }
    return tipos;
}

// Tables form the outer loop and columns the inner one, so the list follows each group's tables in
// order.
QStringList TiposEsperados(const QList<TipoEsperado> &grupos)
{
    QStringList lista;
    for (const TipoEsperado &grupo : grupos)
        for (const QString &tabla : grupo.tablas)
            for (const QString &columna : grupo.columnas)
                lista << tabla + u'.' + columna + u'=' + grupo.tipo;
    return lista;
}
