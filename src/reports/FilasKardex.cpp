/*
 * Builds the kardex rows: the movement lines within the chosen days, per warehouse and article,
 * each carrying the opening balance from earlier movements. Repetidos is read first and finds
 * movement keys held by more than one header. Iniciales and Lineas then take only the earliest
 * header's lines for those keys, one copy each. Iniciales sums entries less exits from
 * InicioExistencias up to the first day, keyed by ClaveArticulo. Lineas emits each line with that
 * balance and the key. A failure at any step clears every row.
 */
#include "Kardex.h"

#include "CondicionesSql.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace ModReportes {

namespace {

// Quantities are read at five decimals and costs at four.
constexpr int EscalaCantidad = 5;
constexpr int EscalaDinero = 4;

QString Texto(const QVariant &valor)
{
    return valor.isNull() ? QString() : valor.toString().trimmed();
}

// A movement's date and time as stored, its clock read as is: a local time
// looks the system's zone up once per value, which over tens of thousands
// of lines costs more than the rest of the read.
QDateTime Fecha(const QVariant &valor)
{
    if (valor.isNull())
        return {};
    // Driver-typed values keep their date and clock reading but are labelled UTC, not converted.
    if (valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate) {
        const QDateTime d = valor.toDateTime();
        return QDateTime(d.date(), d.time(), Qt::UTC);
    }
    // Text is read as an ISO date in the first ten characters and an eight-character time from
    // position 11, so a T or a blank separator both work. A bad or missing time gives midnight; a
    // bad date gives an invalid QDateTime.
    const QString texto = valor.toString().trimmed();
    const QDate dia = QDate::fromString(texto.left(10), Qt::ISODate);
    const QTime hora = texto.size() > 11 ? QTime::fromString(texto.mid(11, 8), Qt::ISODate) : QTime(0, 0);
    return dia.isValid() ? QDateTime(dia, hora.isValid() ? hora : QTime(0, 0), Qt::UTC) : QDateTime();
}

// A warehouse and an article as the opening stock and the groups key them.
QString ClaveArticulo(const QVariant &almacen, const QVariant &articulo)
{
    // Trimmed and upper-cased, so the keys built from the two statements match.
    return Texto(almacen).toUpper() + u'|' + Texto(articulo).toUpper();
}

// The header a line is read with: when two headers hold one movement key,
// the earliest one (then by reference and who) is the line's.
struct Cabecera {
    QDateTime fecha;
    qint64 referencia = 0;
    QString quien;

    bool operator==(const Cabecera &o) const
    {
        return fecha == o.fecha && referencia == o.referencia && quien == o.quien;
    }
    // Orders by date, then reference, then who; the smallest header is the one a repeated key
    // keeps.
    bool operator<(const Cabecera &o) const
    {
        if (fecha != o.fecha)
            return fecha < o.fecha;
        if (referencia != o.referencia)
            return referencia < o.referencia;
        return quien < o.quien;
    }
};

Cabecera LeerCabecera(const QVariant &fecha, const QVariant &referencia, const QVariant &quien)
{
    // A NULL reference reads as 0, and who is compared upper-cased.
    return {Fecha(fecha), referencia.toLongLong(), Texto(quien).toUpper()};
}

// The movement keys two or more headers hold. Their lines arrive once per
// header; only the earliest header's are taken, and of those, when several
// headers are alike, one copy of each line.
class Repetidos {
public:
    bool Leer(const QString &almacenes, const QVariantList &valores, ErrorBD &error)
    {
        // The inner query finds keys held more than once, and the outer rows are each header
        // holding them. The warehouse text is appended as given, so it must be empty or start with
        // WHERE.
        Consulta q(u"SELECT M.ALMACEN, M.CONCEPTO, M.MOVIMIENTO, M.FECHA, M.REFERENCIA, M.QUIEN FROM MOVTOS M "
                   u"INNER JOIN (SELECT ALMACEN, CONCEPTO, MOVIMIENTO FROM MOVTOS "
                   u"GROUP BY ALMACEN, CONCEPTO, MOVIMIENTO HAVING COUNT(*) > 1) D "
                   u"ON D.ALMACEN = M.ALMACEN AND D.CONCEPTO = M.CONCEPTO AND D.MOVIMIENTO = M.MOVIMIENTO"_s +
                   almacenes);
        if (!CorrerReporte(q, valores, error))
            return false;
        while (q.Siguiente()) {
            const Cabecera c = LeerCabecera(q.Valor(3), q.Valor(4), q.Valor(5));
            const QString clave = Clave(q.Valor(0), q.Valor(1), q.Valor(2));
            const auto it = m_elegidas.find(clave);
            // The first header seen, or any earlier one, resets the count to 1. An equal header
            // raises the count of alike copies.
            if (it == m_elegidas.end())
                m_elegidas.insert(clave, {c, 1});
            else if (c < it->cabecera)
                *it = {c, 1};
            else if (c == it->cabecera)
                ++it->veces;
        }
        return true;
    }

    // No key is held twice: every line is taken, and no header need be read.
    bool Vacio() const { return m_elegidas.isEmpty(); }

    // Whether the line read with this header is taken.
    bool Tomar(const QVariant &almacen, const QVariant &concepto, const QVariant &movimiento,
               const Cabecera &cabecera, const QVariant &partida, const QVariant &articulo, const QVariant &cantidad)
    {
        const QString clave = Clave(almacen, concepto, movimiento);
        const auto it = m_elegidas.constFind(clave);
        // Keys held once are always taken.
        if (it == m_elegidas.cend())
            return true;
        if (!(cabecera == it->cabecera))
            return false;
        // A line is identified by its key, line number, article and quantity.
        const QString linea =
            clave + u'|' + partida.toString() + u'|' + Texto(articulo).toUpper() + u'|' + cantidad.toString();
        // With veces alike headers, each line arrives veces times, and every veces-th sighting is
        // taken. With veces 2, the first is taken and the second skipped.
        return m_vistas[linea]++ % it->veces == 0;
    }

private:
    struct Elegida {
        Cabecera cabecera;
        int veces;
    };

    // The engines compare these keys without letter case, blanks counted.
    static QString Clave(const QVariant &almacen, const QVariant &concepto, const QVariant &movimiento)
    {
        return almacen.toString().toUpper() + u'|' + concepto.toString().toUpper() + u'|' + movimiento.toString();
    }

    // The chosen header and its count of alike copies, per repeated key.
    QHash<QString, Elegida> m_elegidas;
    // How often each line has been offered; the count is kept across both statements, since both
    // use one Repetidos.
    QHash<QString, int> m_vistas;
};

// The chosen warehouses (on the given column) and the article range (on the
// given expression).
CondicionesSql Condiciones(const CriteriosKardex &c, const QString &almacen, const QString &articulo)
{
    CondicionesSql w;
    if (c.almacenes) {
        // One marker per chosen warehouse, so three warehouses give IN (?, ?, ?).
        QStringList marcas;
        QVariantList valores;
        for (const QString &a : *c.almacenes) {
            marcas << u"?"_s;
            valores << a;
        }
        w.Agregar(almacen + u" IN ("_s + marcas.join(u", "_s) + u')', valores);
    }
    if (c.articuloInicial && c.articuloFinal) {
        // Both ends are trimmed and upper-cased and compared on the dialect's text ordering of the
        // expression.
        const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
        const QString orden = dialecto.OrdenTexto(articulo);
        w.Agregar(orden + u" >= ? AND "_s + orden + u" <= ?"_s,
                  {c.articuloInicial->trimmed().toUpper(), c.articuloFinal->trimmed().toUpper()});
    }
    return w;
}

bool Iniciales(const CriteriosKardex &c, Repetidos &repetidos, QHash<QString, Decimal> &iniciales, ErrorBD &error)
{
    CondicionesSql w = Condiciones(c, u"M.ALMACEN"_s, u"DM.ARTICULO"_s);
    // The opening balance covers InicioExistencias up to, but not including, the first day.
    w.Agregar(u"M.FECHA >= ? AND M.FECHA < ?"_s, {InicioExistencias, c.desde});
    // The header and the line's number only matter when a key is held twice.
    Consulta q(u"SELECT M.ALMACEN, DM.ARTICULO, DM.CANTIDAD, CON.TIPO"_s +
               (repetidos.Vacio() ? QString() : u", M.CONCEPTO, M.MOVIMIENTO, M.FECHA, M.REFERENCIA, M.QUIEN, DM.PARTIDA"_s) +
               u" FROM MOVTOS M "
               u"INNER JOIN DETAMOVTOS DM ON DM.ALMACEN = M.ALMACEN AND DM.CONCEPTO = M.CONCEPTO "
               u"AND DM.MOVIMIENTO = M.MOVIMIENTO "
               u"INNER JOIN CONCEPTOS CON ON CON.CONCEPTO = M.CONCEPTO"_s +
               w.Texto() + u" ORDER BY M.ALMACEN, DM.ARTICULO"_s);
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    while (q.Siguiente()) {
        // Types other than E or S are skipped and leave the balance unchanged.
        const int signo = SignoTipo(Texto(q.Valor(3)));
        // The header columns are selected only when repetidos holds keys, and the short-circuit
        // reads indexes 4 to 9 only then.
        if (signo == 0 || (!repetidos.Vacio() && !repetidos.Tomar(q.Valor(0), q.Valor(4), q.Valor(5),
                                                                  LeerCabecera(q.Valor(6), q.Valor(7), q.Valor(8)),
                                                                  q.Valor(9), q.Valor(1), q.Valor(2))))
            continue;
        const Decimal cantidad = ModEstandar::LeerImporte(q.Valor(2), EscalaCantidad);
        // The first sight of a warehouse and article creates a zero balance. Entries of 10 and an
        // exit of 3 leave 7.
        Decimal &saldo = iniciales[ClaveArticulo(q.Valor(0), q.Valor(1))];
        if (signo > 0)
            saldo += cantidad;
        else
            saldo -= cantidad;
    }
    return true;
}

bool Lineas(const CriteriosKardex &c, Repetidos &repetidos, const QHash<QString, Decimal> &iniciales,
            QList<QVariantList> &filas, ErrorBD &error)
{
    const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
    CondicionesSql w = Condiciones(c, u"AL.ALMACEN"_s, u"A.ARTICULO"_s);
    // Lines are filtered to the days on the movement date, and by the article range on A.ARTICULO.
    w.Dias(u"M.FECHA"_s, c.desde, c.hasta);
    Consulta q(u"SELECT AL.DESCRIPCION, M.QUIEN, M.FECHA, A.DESCRIPCION, DM.ARTICULO, M.CONCEPTO, M.MOVIMIENTO, "
               u"M.REFERENCIA, DM.CANTIDAD, DM.COSTO, CON.TIPO, M.ALMACEN, DM.PARTIDA "
               u"FROM MOVTOS M "
               u"INNER JOIN DETAMOVTOS DM ON DM.ALMACEN = M.ALMACEN AND DM.CONCEPTO = M.CONCEPTO "
               u"AND DM.MOVIMIENTO = M.MOVIMIENTO "
               u"INNER JOIN ARTICULOS A ON A.ARTICULO = DM.ARTICULO "
               u"INNER JOIN ALMACENES AL ON AL.ALMACEN = M.ALMACEN "
               u"INNER JOIN CONCEPTOS CON ON CON.CONCEPTO = M.CONCEPTO"_s +
               w.Texto() + u" ORDER BY "_s + dialecto.OrdenTexto(u"AL.ALMACEN"_s) + u", "_s +
               dialecto.OrdenTexto(u"A.ARTICULO"_s) + u", M.FECHA, "_s + dialecto.OrdenTexto(u"M.CONCEPTO"_s) +
               u", M.MOVIMIENTO, DM.PARTIDA"_s);
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    while (q.Siguiente()) {
        // The header here is date, reference and who, in the same order as in Iniciales, so the
        // same header is chosen.
        if (!repetidos.Vacio() && !repetidos.Tomar(q.Valor(11), q.Valor(5), q.Valor(6),
                                                   LeerCabecera(q.Valor(2), q.Valor(7), q.Valor(1)), q.Valor(12),
                                                   q.Valor(4), q.Valor(8)))
            continue;
        // This key looks up the opening balance; an article with no earlier movement gets 0.
        const QString clave = ClaveArticulo(q.Valor(11), q.Valor(4));
        filas.append({Texto(q.Valor(0)), Texto(q.Valor(1)), QVariant(Fecha(q.Valor(2))),
                      Texto(q.Valor(3)), Texto(q.Valor(4)), Texto(q.Valor(5)), q.Valor(6), q.Valor(7),
                      QVariant::fromValue(ModEstandar::LeerImporte(q.Valor(8), EscalaCantidad)),
                      QVariant::fromValue(ModEstandar::LeerImporte(q.Valor(9), EscalaDinero)),
                      QVariant::fromValue(iniciales.value(clave)), Texto(q.Valor(10)), clave});
    }
    return true;
}

} // namespace

// Trimmed and upper-cased, so e gives 1, s gives -1 and anything else 0.
int SignoTipo(const QString &tipo)
{
    const QString t = tipo.trimmed().toUpper();
    return t == u"E"_s ? 1 : t == u"S"_s ? -1 : 0;
}

bool FilasKardex(const CriteriosKardex &c, FilasInforme &filas, ErrorBD &error)
{
    error = {};
    filas = {};
    filas.columnas = ColumnasKardex;
    // An empty warehouse choice yields no rows and runs no statement.
    if (c.almacenes && c.almacenes->isEmpty())
        return true;
    CondicionesSql almacenes;
    // Only the warehouse filter reaches Repetidos. Without a choice the text is empty and every
    // key is scanned.
    if (c.almacenes)
        almacenes = Condiciones({c.almacenes, {}, {}, c.desde, c.hasta}, u"M.ALMACEN"_s, {});
    Repetidos repetidos;
    QHash<QString, Decimal> iniciales;
    // Order matters: Repetidos must be read before both statements, and Iniciales must run before
    // Lineas, whose rows carry its balances.
    if (!repetidos.Leer(almacenes.Texto(), almacenes.Valores(), error) ||
        !Iniciales(c, repetidos, iniciales, error) || !Lineas(c, repetidos, iniciales, filas.filas, error)) {
        filas.filas.clear();
        return false;
    }
    return true;
}

} // namespace ModReportes
