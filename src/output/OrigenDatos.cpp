/*
 * Reads a layout's rows and makes their numbers exact. A statement runs on the main or a given
 * connection, and its column names come from the result record. Each value from a Double or Float
 * column, or any value that arrives as a double, becomes a normalized Decimal when it reads as
 * one. FilasInforme then finds columns by name, ignoring letter case, and NumeroDeValor turns any
 * row value into a Decimal where it can.
 */
#include "OrigenDatos.h"

#include "core/base/Decimal.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

// A linear scan in column order, so the first column with a matching name wins.
int FilasInforme::Indice(const QString &nombre) const
{
    for (int i = 0; i < columnas.size(); ++i)
        if (columnas.at(i).compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A row shorter than the column list also yields a null QVariant, through QList::value.
QVariant FilasInforme::Valor(int fila, const QString &nombre) const
{
    const int columna = Indice(nombre);
    if (columna < 0 || fila < 0 || fila >= filas.size())
        return {};
    return filas.at(fila).value(columna);
}

// A Decimal passes through as it is; an integer or floating value goes through LeerImporte at
// scale 18 and is normalized; a text is parsed; a bool, a date or any other type gives nothing.
std::optional<Decimal> NumeroDeValor(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort: {
        const Decimal d = ModEstandar::LeerImporte(v, 18);
        if (d.Valido())
            return d.Normalizado();
        return std::nullopt;
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return Decimal::Interpretar(v.toString());
    default:
        return std::nullopt;
    }
}

void RegistrarConversionesDecimal()
{
    // The local static is initialized once, and C++ makes that thread-safe, so the converters are
    // registered only on the first call.
    static const bool registradas = [] {
        QMetaType::registerConverter<Decimal, QString>(&Decimal::Texto);
        QMetaType::registerConverter<Decimal, double>(&Decimal::ADouble);
        return true;
    }();
    Q_UNUSED(registradas)
}

OrigenSql::OrigenSql(const QString &sql, const QVariantList &valores) : m_sql(sql), m_valores(valores) {}

// Clearing m_principal makes Leer run on m_db instead of the main connection.
OrigenSql::OrigenSql(const QSqlDatabase &db, const QString &sql, const QVariantList &valores)
    : m_db(db), m_principal(false), m_sql(sql), m_valores(valores)
{
}

namespace {

// The widest scale a money or quantity column has; the value keeps only the
// decimals it really has.
constexpr int EscalaLectura = 18;

bool EsImporte(const QSqlField &campo)
{
    const int tipo = campo.metaType().id();
    return tipo == QMetaType::Double || tipo == QMetaType::Float;
}

} // namespace

bool OrigenSql::Leer(FilasInforme &filas, ErrorBD &error)
{
    // The connection follows the constructor that was used: the main one by default, m_db
    // otherwise.
    Consulta q = m_principal ? Consulta(m_sql) : Consulta(m_db, m_sql);
    for (const QVariant &valor : m_valores)
        q << valor;
    q.NumerosExactos();
    if (!q.Ejecutar()) {
        error = q.Error();
        return false;
    }
    const QSqlRecord registro = q.query().record();
    // Resetting the target first keeps no columns or rows from an earlier read in it.
    filas = {};
    QList<bool> importes;
    for (int i = 0; i < registro.count(); ++i) {
        filas.columnas.append(registro.fieldName(i));
        importes.append(EsImporte(registro.field(i)));
    }
    while (q.Siguiente()) {
        QVariantList fila;
        fila.reserve(registro.count());
        for (int i = 0; i < registro.count(); ++i) {
            QVariant valor = q.Valor(i);
            // SQLite types each value on its own: a REAL column may hold a
            // whole number or a text, and an expression has no column type.
            const bool importe = importes.at(i) || valor.typeId() == QMetaType::Double;
            // A null stays null, and a value that LeerImporte cannot read as a valid Decimal stays
            // as the driver gave it.
            if (importe && !valor.isNull()) {
                const Decimal d = ModEstandar::LeerImporte(valor, EscalaLectura);
                if (d.Valido())
                    valor = QVariant::fromValue(d.Normalizado());
            }
            fila.append(valor);
        }
        filas.filas.append(fila);
    }
    // A row the server could not deliver ends the reading as a failure, not
    // as a shorter report.
    if (q.query().lastError().isValid()) {
        // The error reports the driver of the connection that actually ran the statement.
        const QString driver = (m_principal ? ModEstandar::ConexionPrincipal() : m_db).driverName();
        error = ErrorBD::Desde(q.query().lastError(), driver, m_sql);
        return false;
    }
    return true;
}
