#pragma once

#include "EsquemaInicial.h"
#include "core/base/ErrorBD.h"

#include <QString>

#include <functional>
#include <optional>

// Running numbers that name no document (capture numbers): one row of
// CONTADORES each, the last number given. A number is taken under the write
// lock in a short transaction of its own, committed before it is handed
// out, so that a number given once is never given again, whatever the
// workstation, the login or the rows that come to use it.
namespace Contadores {

// The table, as the first run and the schema step create it.
const DefTabla &Tabla();

// What a counter must stay above besides its own last number (numbers
// already in use that it did not give); read under the counter's lock.
// nullopt, with the failure in *error, when it cannot be read.
using Piso = std::function<std::optional<qint64>(ErrorBD *error)>;

// The next number of 'contador' on the main connection: one above its last
// number and above what 'piso' reads. A counter without its row starts with
// it. 0, with the failure in *error, when the database failed, and also,
// sending no statement, while a save is open on the main connection: its
// commit would carry the save's work, and undoing the save would give the
// number again.
qint64 Tomar(const QString &contador, const Piso &piso = {}, ErrorBD *error = nullptr);

} // namespace Contadores
