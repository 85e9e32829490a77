#pragma once

#include "core/base/ErrorBD.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class Consulta;

// The WHERE of a report's statement from fixed pieces, each with the values
// its markers take: the pieces come from the code, the values are bound.
class CondicionesSql {
public:
    void Agregar(const QString &parte, const QVariantList &valores = {});
    // The whole days from 'desde' to 'hasta': [desde, the day after hasta).
    // Bare dates, so that SQLite's text compares the same whether a save
    // wrote the time after a "T" or a blank; a reversed range selects
    // nothing.
    void Dias(const QString &columna, const QDate &desde, const QDate &hasta);

    // " WHERE a AND b", or nothing when there is no piece.
    QString Texto() const;
    const QVariantList &Valores() const { return m_valores; }

private:
    QStringList m_partes;
    QVariantList m_valores;
};

// Runs a report's statement with its values bound and its numbers read
// exactly (money through ModEstandar::LeerImporte). False with the failure.
[[nodiscard]] bool CorrerReporte(Consulta &q, const QVariantList &valores, ErrorBD &error);
