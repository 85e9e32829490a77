#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <optional>

// The rows a layout prints, read whole before the first band: the engine
// needs the row count and the end of data while it formats, and a group
// footer shows the row before the one that broke the group.
struct FilasInforme {
    QStringList columnas;
    QList<QVariantList> filas;

    // The column of that name, letter case ignored; the first of two with
    // the same name wins (PostgreSQL lower-cases aliases, and some print
    // queries carry a name twice). -1 when there is none.
    int Indice(const QString &nombre) const;
    bool Tiene(const QString &nombre) const { return Indice(nombre) >= 0; }
    // The value in row 'fila'; a null QVariant when the row or the column
    // is absent.
    QVariant Valor(int fila, const QString &nombre) const;
};

// A number of a row exactly: a Decimal, an integer, a double through its
// shortest text, or a text that reads as a number; nothing otherwise.
std::optional<Decimal> NumeroDeValor(const QVariant &valor);

// Lets a row's exact number read as text and as a double through QVariant
// (toString, toDouble), as the layouts' events read their columns. Safe to
// call more than once.
void RegistrarConversionesDecimal();

// Where a layout takes its rows from. Sources bind their values: the engine
// builds no SQL.
class OrigenDatos {
public:
    virtual ~OrigenDatos() = default;
    // Reads every row. False with the database's error when it fails.
    virtual bool Leer(FilasInforme &filas, ErrorBD &error) = 0;
};

// A statement with its values bound, on the main connection or another one.
// Money and quantity columns (numeric on PostgreSQL, REAL on SQLite) arrive
// as exact Decimal values, so fields and summaries never see a double.
class OrigenSql : public OrigenDatos {
public:
    OrigenSql(const QString &sql, const QVariantList &valores = {});
    OrigenSql(const QSqlDatabase &db, const QString &sql, const QVariantList &valores = {});

    bool Leer(FilasInforme &filas, ErrorBD &error) override;

    const QString &Sql() const { return m_sql; }

private:
    QSqlDatabase m_db;
    bool m_principal = true;
    QString m_sql;
    QVariantList m_valores;
};

// Rows already in memory: a document not saved yet, or a test's fixture.
class OrigenFilas : public OrigenDatos {
public:
    explicit OrigenFilas(FilasInforme filas) : m_filas(std::move(filas)) {}

    bool Leer(FilasInforme &filas, ErrorBD &) override
    {
        filas = m_filas;
        return true;
    }

private:
    FilasInforme m_filas;
};
