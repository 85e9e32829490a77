#pragma once

#include "ModImportacion.h"

#include <QSqlDatabase>
#include <QString>

// The pieces of the imports' store step a test looks into: the rows' own
// table and the statement that moves the new ones into the catalog.
namespace GuardadoImportacion {

inline const QString Temporal = QStringLiteral("IMPORTACION_RENGLONES");

bool CrearTemporal(const QSqlDatabase &db, ModImportacion::Catalogo catalogo, ErrorBD &error);
// INSERT … SELECT of the first row of each key that no stored row holds.
QString SentenciaNuevos(ModImportacion::Catalogo catalogo);

} // namespace GuardadoImportacion
