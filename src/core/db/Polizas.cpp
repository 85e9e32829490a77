/*
 * Builds accounting vouchers by turning a table of line descriptions into one UNION ALL query over
 * the document header tables. Seleccion turns each Linea into a SELECT that puts the amount in
 * either cargo or abono, with a typed NULL in the other. DeUnDocumento and polizaGENERAL join
 * those selects and bind one pair of parameters per select. Leer then copies the rows into a
 * Resultado. The public functions differ only in their line tables and in filtering by series and
 * folio or by a month's dates.
 */
#include "Polizas.h"

#include "Consulta.h"

#include <QDate>
#include <QStringList>

namespace Polizas {

namespace {

// A voucher line drawn from one header table: its kind, its text and the
// column of the header that is its amount, booked as debit or credit.
struct Linea {
    // Table name spliced into the SQL as it stands.
    const char *tabla;
    // The outer query sorts on this first, so lines of one kind come out together.
    int tipo;
    const char *campo; // SQL over the header's columns; fixed text only
    // Column expression cast to NUMERIC(19,4) and placed under cargo or abono, as the cargo flag
    // says.
    const char *importe;
    bool cargo;
};

// 'extra' is prepended as it stands before the tipo column, so it must end in a comma. 'orden' is
// the line's position, and the outer sort uses it to keep booking order. Both amount columns get
// the same cast so every UNION branch has matching types. Example: FACTURAS kind 3 at position 2
// yields cargo NULL, abono TOTALIMPUESTO, orden 2.
QString Seleccion(const Linea &l, int orden, const QString &extra, const QString &condicion)
{
    const QString importe = QStringLiteral("CAST(") + QLatin1String(l.importe) + QStringLiteral(" AS NUMERIC(19,4))");
    const QString nulo = QStringLiteral("CAST(NULL AS NUMERIC(19,4))");
    return QStringLiteral("SELECT ") + extra + QString::number(l.tipo) + QStringLiteral(" AS tipo, CAST(") +
           QLatin1String(l.campo) + QStringLiteral(" AS VARCHAR(500)) AS campo, ") + (l.cargo ? importe : nulo) +
           QStringLiteral(" AS cargo, ") + (l.cargo ? nulo : importe) + QStringLiteral(" AS abono, ") +
           QString::number(orden) + QStringLiteral(" AS orden, SUCURSAL AS sucursal FROM ") +
           QLatin1String(l.tabla) + QStringLiteral(" WHERE ") + condicion;
}

// On failure, ok is false, filas stays empty and error holds Consulta's error, which is read once,
// just after Ejecutar.
Resultado Leer(Consulta &consulta)
{
    Resultado resultado;
    resultado.ok = consulta.Ejecutar();
    resultado.error = consulta.Error();
    while (resultado.ok && consulta.Siguiente()) {
        // The values as Consulta reads them: a date the driver lost comes
        // back as its text.
        QSqlRecord fila = consulta.query().record();
        // Each column is rewritten through Consulta::Valor, so callers get Consulta's conversions
        // and not the raw QSqlQuery value.
        for (int i = 0; i < fila.count(); ++i)
            fila.setValue(i, consulta.Valor(i));
        resultado.filas.append(fila);
    }
    return resultado;
}

// One document's lines, listed by kind; lines of one kind keep the order in
// which they are booked, and documents of several branches stay together.
Resultado DeUnDocumento(const QSqlDatabase &db, const QList<Linea> &lineas, const QString &serie, qint64 folio)
{
    QStringList partes;
    for (int i = 0; i < lineas.size(); ++i)
        partes << Seleccion(lineas[i], i, {}, QStringLiteral("SERIE = ? AND FOLIO = ?"));
    // orden and sucursal are used only for sorting and are not returned.
    Consulta consulta(db, QStringLiteral("SELECT tipo, campo, cargo, abono FROM (") +
                              partes.join(QStringLiteral(" UNION ALL ")) +
                              QStringLiteral(") v ORDER BY tipo, sucursal, orden"));
    // Each select has its own two placeholders, bound in join order: three lines bind six values.
    for (int i = 0; i < lineas.size(); ++i)
        consulta << serie << folio;
    return Leer(consulta);
}

} // namespace

Resultado poliza(const QSqlDatabase &db, const QString &serie, qint64 folio)
{
    // The total is a debit to the customer, and the subtotal and tax are credits; a null
    // INGRESOPOR reads as VENTA.
    static const QList<Linea> lineas = {
        {"FACTURAS", 1, "NOMBRE", "TOTAL", true},
        {"FACTURAS", 2, "'INGRESO POR ' || COALESCE(INGRESOPOR, 'VENTA')", "SUBTOTAL", false},
        {"FACTURAS", 3, "'IVA POR PAGAR '", "TOTALIMPUESTO", false},
    };
    return DeUnDocumento(db, lineas, serie, folio);
}

Resultado polizaNC(const QSqlDatabase &db, const QString &serie, qint64 folio, int tipo)
{
    static const char *const tablas[] = {"NOTASCRED", "NOTASCARGO", "NOTASDESC"};
    // An unknown kind returns ok with no rows, which looks the same as a document that has no
    // lines.
    if (tipo < 1 || tipo > 3) {
        Resultado vacio;
        vacio.ok = true;
        return vacio;
    }
    // 1, 2 and 3 map to NOTASCRED, NOTASCARGO and NOTASDESC, as TipoNota numbers them.
    const char *tabla = tablas[tipo - 1];
    const QList<Linea> lineas = {
        {tabla, 1, "'EGRESO POR' || INGRESOPOR", "SUBTOTAL", true},
        {tabla, 1, "'IVA'", "TOTALIMPUESTO", true},
        {tabla, 2, "NOMBRE", "TOTAL", false},
    };
    return DeUnDocumento(db, lineas, serie, folio);
}

Resultado polizaGENERAL(const QSqlDatabase &db, const QString &mes, int anio)
{
    static const QList<Linea> lineas = {
        {"FACTURAS", 1, "NOMBRE", "TOTAL", true},
        {"FACTURAS", 2, "'INGRESO POR' || INGRESOPOR", "SUBTOTAL", false},
        {"FACTURAS", 3, "'IVA POR PAGAR'", "TOTALIMPUESTO", false},
        {"NOTASCARGO", 1, "NOMBRE", "TOTAL", true},
        {"NOTASCARGO", 2, "'INGRESO POR' || INGRESOPOR", "SUBTOTAL", false},
        {"NOTASCARGO", 3, "'IVA POR PAGAR'", "TOTALIMPUESTO", false},
        {"NOTASCRED", 1, "'EGRESO POR' || INGRESOPOR", "SUBTOTAL", false},
        {"NOTASCRED", 1, "'IVA'", "TOTALIMPUESTO", false},
        {"NOTASCRED", 2, "NOMBRE", "TOTAL", true},
        {"NOTASDESC", 1, "'EGRESO POR' || INGRESOPOR", "SUBTOTAL", false},
        {"NOTASDESC", 1, "'IVA'", "TOTALIMPUESTO", false},
        {"NOTASDESC", 2, "NOMBRE", "TOTAL", true},
    };
    bool esNumero = false;
    // Both a non-number and a month outside 1..12 make the QDate invalid and are refused; " 02"
    // with 2024 gives the first of February 2024.
    const int numeroMes = mes.trimmed().toInt(&esNumero);
    const QDate inicio(anio, esNumero ? numeroMes : 0, 1);
    if (!esNumero || !inicio.isValid()) {
        Resultado rechazo;
        rechazo.error = ErrorBD::Rechazo(QStringLiteral("El mes no es un número de mes válido: ") + mes);
        return rechazo;
    }
    // The month as a range of dates, the same on every engine.
    const QDateTime desde(inicio, QTime(0, 0));
    const QDateTime hasta(inicio.addMonths(1), QTime(0, 0));
    QStringList partes;
    for (int i = 0; i < lineas.size(); ++i)
        partes << Seleccion(lineas[i], i,
                            QStringLiteral("CAST(SERIE AS VARCHAR(20)) || CAST(FOLIO AS VARCHAR(20)) AS serie, "
                                           "FECHA AS fecha, "),
                            QStringLiteral("FECHA >= ? AND FECHA < ?"));
    // serie is series and folio joined as text and ordered as text, so "A10" sorts before "A9".
    Consulta consulta(db, QStringLiteral("SELECT serie, tipo, campo, cargo, abono, fecha FROM (") +
                              partes.join(QStringLiteral(" UNION ALL ")) +
                              QStringLiteral(") v ORDER BY serie, tipo, orden, sucursal"));
    // Every select takes the same pair of dates: twelve lines bind twenty-four values.
    for (int i = 0; i < lineas.size(); ++i)
        consulta << desde << hasta;
    return Leer(consulta);
}

} // namespace Polizas
