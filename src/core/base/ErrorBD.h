#pragma once

#include <QList>
#include <QString>

class QSqlError;

// A database failure as a value: the driver's error list with the statement
// and routine that failed. Numbers follow the result codes the error window
// and the reports have always shown, so callers can test them.
struct ErrorBD {
    static constexpr qint64 NumeroSentencia = -2147217900;  // a statement the database refused
    static constexpr qint64 NumeroGeneral = -2147467259;    // the link to the server failed
    static constexpr qint64 NumeroIntegridad = -2147217873; // other rows depend on (or repeat) this one

    enum class Clase { Ninguna, Sentencia, Integridad, ConexionPerdida };

    struct Entrada {
        qint64 numero = 0;
        QString origen;
        QString descripcion;
        QString nativo;
        QString estadoSQL;
    };

    QList<Entrada> entradas;
    Clase clase = Clase::Ninguna;
    QString rutina;
    QString sentencia;

    bool hay() const { return !entradas.isEmpty(); }
    qint64 numero() const { return entradas.isEmpty() ? 0 : entradas.first().numero; }
    QString descripcion() const { return entradas.isEmpty() ? QString() : entradas.first().descripcion; }
    QString origen() const { return entradas.isEmpty() ? QString() : entradas.first().origen; }

    // driverName is the Qt driver of the connection ("QSQLITE", "QPSQL").
    static ErrorBD Desde(const QSqlError &error, const QString &driverName, const QString &sentencia = {});
    // A failure the program reports itself (an input it refuses, a save that
    // lost its transaction), shaped like a statement the database refused.
    static ErrorBD Rechazo(const QString &descripcion, const QString &sentencia = {});
};

// Hands a failure to a caller that asked for it through an optional
// out-parameter.
inline void Anotar(ErrorBD *destino, const ErrorBD &error)
{
    if (destino)
        *destino = error;
}

// The failure a routine is handling when it calls the error reports: its
// number, description and source, and the error list it came with (empty
// when it came with none).
struct ErrorManejado {
    qint64 numero = 0;
    QString descripcion;
    QString origen;
    QList<ErrorBD::Entrada> entradas = {};

    static ErrorManejado De(const ErrorBD &error)
    {
        return {error.numero(), error.descripcion(), error.origen(), error.entradas};
    }
};
