#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A delimited text file read back by Python's csv module, the reader other
// programs use: each record as the list of its fields.
namespace CsvLeido {

// codificacion is Python's name of the file's encoding ("cp1252",
// "utf-16"); the delimiter is one character. Nothing, with the reader's
// words in *error, when the file cannot be read as CSV.
std::optional<QList<QStringList>> Filas(const QString &ruta, const QString &codificacion,
                                        const QString &delimitador = QStringLiteral(","),
                                        QString *error = nullptr);

} // namespace CsvLeido
