#include "TextoUnicode.h"

#include "Dialecto.h"

#include <QByteArrayView>
#include <QChar>
#include <QDebug>
#include <QList>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>

#include <sqlite3.h>

#include <cstring>

#include <optional>

namespace Zorvat {

namespace {

// The texts of the database are UTF-8: the functions and the collation take
// them that way, so that they replace the engine's own for every use.
constexpr int Banderas = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;

QString Texto(sqlite3_value *valor)
{
    // The text first, then its length in that form.
    const auto *bytes = reinterpret_cast<const char *>(sqlite3_value_text(valor));
    const int largo = sqlite3_value_bytes(valor);
    return QString::fromUtf8(bytes, largo);
}

void Resultado(sqlite3_context *contexto, const QString &texto)
{
    const QByteArray bytes = texto.toUtf8();
    sqlite3_result_text(contexto, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
}

void Mayusculas(sqlite3_context *contexto, int, sqlite3_value **argumentos)
{
    if (sqlite3_value_type(argumentos[0]) != SQLITE_NULL)
        Resultado(contexto, Texto(argumentos[0]).toUpper());
}

void Minusculas(sqlite3_context *contexto, int, sqlite3_value **argumentos)
{
    if (sqlite3_value_type(argumentos[0]) != SQLITE_NULL)
        Resultado(contexto, Texto(argumentos[0]).toLower());
}

// The code points of a text, with letter case folded away.
QList<uint> Plegados(const QString &texto)
{
    QList<uint> puntos = texto.toUcs4();
    for (uint &punto : puntos)
        punto = QChar::toCaseFolded(punto);
    return puntos;
}

// A compiled LIKE pattern: letters (folded), "_" and "%".
struct Pieza {
    enum class Tipo { Letra, Una, Varias } tipo;
    uint letra = 0;
};

// False when the pattern ends in its escape character, which matches
// nothing (as the engine's own LIKE).
bool Compilar(const QString &patron, std::optional<uint> escape, QList<Pieza> &piezas)
{
    const QList<uint> puntos = patron.toUcs4();
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        const uint punto = puntos[i];
        if (escape && punto == *escape) {
            if (++i == puntos.size())
                return false;
            piezas.append({Pieza::Tipo::Letra, QChar::toCaseFolded(puntos[i])});
        } else if (punto == U'%') {
            if (piezas.isEmpty() || piezas.last().tipo != Pieza::Tipo::Varias)
                piezas.append({Pieza::Tipo::Varias});
        } else if (punto == U'_') {
            piezas.append({Pieza::Tipo::Una});
        } else {
            piezas.append({Pieza::Tipo::Letra, QChar::toCaseFolded(punto)});
        }
    }
    return true;
}

// Greedy, going back only to the last "%": enough when "%" and "_" are the
// only wildcards.
bool Coincide(const QList<uint> &texto, const QList<Pieza> &piezas)
{
    qsizetype t = 0;
    qsizetype p = 0;
    qsizetype comodin = -1; // the last "%" seen
    qsizetype desde = 0;    // where the text under that "%" ends so far
    while (t < texto.size()) {
        if (p < piezas.size() && piezas[p].tipo == Pieza::Tipo::Varias) {
            comodin = p++;
            desde = t;
        } else if (p < piezas.size() &&
                   (piezas[p].tipo == Pieza::Tipo::Una || piezas[p].letra == texto[t])) {
            ++p;
            ++t;
        } else if (comodin >= 0) {
            p = comodin + 1;
            t = ++desde;
        } else {
            return false;
        }
    }
    while (p < piezas.size() && piezas[p].tipo == Pieza::Tipo::Varias)
        ++p;
    return p == piezas.size();
}

// like(pattern, text[, escape]): "text LIKE pattern [ESCAPE escape]".
void Como(sqlite3_context *contexto, int cuantos, sqlite3_value **argumentos)
{
    std::optional<uint> escape;
    if (cuantos == 3) {
        if (sqlite3_value_type(argumentos[2]) == SQLITE_NULL)
            return;
        const QList<uint> puntos = Texto(argumentos[2]).toUcs4();
        if (puntos.size() != 1) {
            sqlite3_result_error(contexto, "ESCAPE expression must be a single character", -1);
            return;
        }
        escape = puntos.first();
    }
    if (sqlite3_value_type(argumentos[0]) == SQLITE_NULL || sqlite3_value_type(argumentos[1]) == SQLITE_NULL)
        return;
    QList<Pieza> piezas;
    const bool coincide =
        Compilar(Texto(argumentos[0]), escape, piezas) && Coincide(Plegados(Texto(argumentos[1])), piezas);
    sqlite3_result_int(contexto, coincide ? 1 : 0);
}

int Signo(qint64 diferencia)
{
    return diferencia < 0 ? -1 : (diferencia > 0 ? 1 : 0);
}

// Folded code point by code point. ASCII, the bulk of the texts, is
// compared in place; from the first other byte on, the rest of both texts
// is decoded (a position where every earlier byte was ASCII is the start of
// a character in both).
int CompararSinCaso(void *, int largoA, const void *a, int largoB, const void *b)
{
    const auto *x = static_cast<const unsigned char *>(a);
    const auto *y = static_cast<const unsigned char *>(b);
    const int comun = qMin(largoA, largoB);
    int i = 0;
    while (i < comun) {
        // Equal ASCII bytes fold alike: an index's neighbours share long
        // prefixes, passed over eight bytes at a time.
        for (; i + 8 <= comun; i += 8) {
            quint64 px, py;
            std::memcpy(&px, x + i, 8);
            std::memcpy(&py, y + i, 8);
            if (px != py || ((px | py) & 0x8080808080808080ULL) != 0)
                break;
        }
        if (i == comun || x[i] >= 0x80 || y[i] >= 0x80)
            break;
        const int cx = (x[i] >= 'A' && x[i] <= 'Z') ? x[i] + ('a' - 'A') : x[i];
        const int cy = (y[i] >= 'A' && y[i] <= 'Z') ? y[i] + ('a' - 'A') : y[i];
        if (cx != cy)
            return cx < cy ? -1 : 1;
        ++i;
    }
    if (i == comun)
        return Signo(qint64(largoA) - largoB);
    const QList<uint> restoA = Plegados(QString::fromUtf8(reinterpret_cast<const char *>(x + i), largoA - i));
    const QList<uint> restoB = Plegados(QString::fromUtf8(reinterpret_cast<const char *>(y + i), largoB - i));
    const qsizetype n = qMin(restoA.size(), restoB.size());
    for (qsizetype j = 0; j < n; ++j)
        if (restoA[j] != restoB[j])
            return restoA[j] < restoB[j] ? -1 : 1;
    return Signo(qint64(restoA.size()) - restoB.size());
}

bool Registrar(sqlite3 *manejador)
{
    struct Funcion {
        const char *nombre;
        int argumentos;
        void (*funcion)(sqlite3_context *, int, sqlite3_value **);
    };
    static constexpr Funcion funciones[] = {
        {"upper", 1, Mayusculas}, {"lower", 1, Minusculas}, {"like", 2, Como}, {"like", 3, Como}};
    for (const Funcion &f : funciones)
        if (sqlite3_create_function_v2(manejador, f.nombre, f.argumentos, Banderas, nullptr, f.funcion, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            return false;
    return sqlite3_create_collation_v2(manejador, "NOCASE", SQLITE_UTF8, nullptr, CompararSinCaso, nullptr) ==
           SQLITE_OK;
}

// The folding a database's indexes were last built with, kept in the
// file's header: Qt's tables change with the Unicode version, and an index
// must be ordered by the collation that reads it.
int VersionPlegado()
{
    return 1000 + int(QChar::currentUnicodeVersion());
}

int VersionGuardada(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    return q.exec(QStringLiteral("PRAGMA user_version")) && q.next() ? q.value(0).toInt() : -1;
}

// An index on NOCASE text built by another folding (the engine's own, for
// a database of an earlier version) would be searched in an order it was
// not built in: it is rebuilt once, under the write lock, so that two
// programs opening the database at once do it only once.
void Reindexar(const QSqlDatabase &db)
{
    const int version = VersionPlegado();
    if (VersionGuardada(db) == version)
        return;
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        qWarning().noquote() << "Indices sin reconstruir:" << q.lastError().text();
        return;
    }
    // The version is a number of the program, not a value typed by anybody;
    // PRAGMA takes no bound values.
    const bool ok = VersionGuardada(db) == version ||
                    (q.exec(QStringLiteral("REINDEX")) &&
                     q.exec(QStringLiteral("PRAGMA user_version = %1").arg(version)));
    if (!ok)
        qWarning().noquote() << "Indices sin reconstruir:" << q.lastError().text();
    QSqlQuery fin(db);
    (void)fin.exec(ok ? QStringLiteral("COMMIT") : QStringLiteral("ROLLBACK"));
}

} // namespace

sqlite3 *ManejadorSqlite(const QSqlDatabase &db)
{
    const QVariant manejador = db.driver() ? db.driver()->handle() : QVariant();
    if (!manejador.isValid() || qstrcmp(manejador.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(manejador.constData());
}

bool PrepararConexion(const QSqlDatabase &db, ErrorBD *error)
{
    if (db.driverName() != QLatin1String("QSQLITE"))
        return Dialecto::De(db).PrepararSesion(db, error);
    sqlite3 *manejador = db.isOpen() ? ManejadorSqlite(db) : nullptr;
    if (!manejador || !Registrar(manejador)) {
        const QString texto = manejador ? QString::fromUtf8(sqlite3_errmsg(manejador))
                                        : QStringLiteral("La conexión no da su manejador de SQLite");
        Anotar(error, ErrorBD::Desde(QSqlError(texto, {}, QSqlError::ConnectionError), db.driverName()));
        return false;
    }
    Reindexar(db);
    return true;
}

} // namespace Zorvat
