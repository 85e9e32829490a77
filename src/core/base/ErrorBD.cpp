/*
 * Turns a QSqlError from the SQLite or PostgreSQL Qt driver into an ErrorBD value. Desde picks a
 * class with a helper for that driver, maps the class to one of the fixed result numbers, and
 * records one entry with its source, text and native code. Rechazo builds the same shape for a
 * failure the program reports itself.
 */
#include "ErrorBD.h"

#include <QSqlError>

namespace {

// SQLite result codes (the low byte of an extended code).
constexpr int SqliteConstraint = 19;
constexpr int SqliteIoErr = 10;
constexpr int SqliteCantOpen = 14;
constexpr int SqliteNotADb = 26;

ErrorBD::Clase ClaseSqlite(const QSqlError &error)
{
    bool ok = false;
    // SQLite may report an extended code, and masking keeps only the low byte. For example, 0x813
    // masks to 0x13, which is 19, a constraint failure.
    const int codigo = error.nativeErrorCode().toInt(&ok) & 0xff;
    // A code that is empty or not numeric leaves the choice to Qt's own error type.
    if (!ok)
        return error.type() == QSqlError::ConnectionError ? ErrorBD::Clase::ConexionPerdida
                                                           : ErrorBD::Clase::Sentencia;
    if (codigo == SqliteConstraint)
        return ErrorBD::Clase::Integridad;
    if (codigo == SqliteIoErr || codigo == SqliteCantOpen || codigo == SqliteNotADb)
        return ErrorBD::Clase::ConexionPerdida;
    return ErrorBD::Clase::Sentencia;
}

ErrorBD::Clase ClasePostgres(const QSqlError &error)
{
    const QString estado = error.nativeErrorCode();
    if (error.type() == QSqlError::ConnectionError)
        return ErrorBD::Clase::ConexionPerdida;
    // Class 08 is a connection exception; 57P0x the server shutting down.
    // libpq gives no state at all when the socket went away mid-statement.
    if (estado.isEmpty() || estado.startsWith(QLatin1String("08")) || estado.startsWith(QLatin1String("57P")))
        return ErrorBD::Clase::ConexionPerdida;
    if (estado.startsWith(QLatin1String("23")))
        return ErrorBD::Clase::Integridad;
    return ErrorBD::Clase::Sentencia;
}

} // namespace

ErrorBD ErrorBD::Desde(const QSqlError &error, const QString &driverName, const QString &sentencia)
{
    ErrorBD resultado;
    resultado.sentencia = sentencia;
    // An invalid error adds no entry, so hay() is false and clase stays Ninguna.
    if (!error.isValid())
        return resultado;

    const bool postgres = driverName == QLatin1String("QPSQL");
    resultado.clase = postgres ? ClasePostgres(error) : ClaseSqlite(error);

    Entrada entrada;
    switch (resultado.clase) {
    case Clase::Integridad: entrada.numero = NumeroIntegridad; break;
    case Clase::ConexionPerdida: entrada.numero = NumeroGeneral; break;
    default: entrada.numero = NumeroSentencia; break;
    }
    entrada.origen = postgres ? QStringLiteral("PostgreSQL") : QStringLiteral("SQLite");
    // The database's text is preferred, and the driver's text fills in when it is blank.
    entrada.descripcion = error.databaseText().trimmed();
    if (entrada.descripcion.isEmpty())
        entrada.descripcion = error.driverText().trimmed();
    entrada.nativo = error.nativeErrorCode();
    // Only PostgreSQL's native code is a SQLSTATE, so only that driver fills estadoSQL.
    if (postgres)
        entrada.estadoSQL = error.nativeErrorCode();
    resultado.entradas.append(entrada);
    return resultado;
}

ErrorBD ErrorBD::Rechazo(const QString &descripcion, const QString &sentencia)
{
    ErrorBD error;
    error.clase = Clase::Sentencia;
    error.sentencia = sentencia;
    error.entradas.append({NumeroSentencia, QStringLiteral("Kantelo"), descripcion, {}, {}});
    return error;
}
