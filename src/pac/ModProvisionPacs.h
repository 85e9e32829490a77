#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The providers in use, their endpoints and the taxpayer's accounts, as the
// maker's provisioning service delivers them. An answer is read whole into
// rows first; only an answer read without a fault replaces the rows it
// stands for, in one transaction, so a bad answer or a failed statement
// leaves every table as it was (rows typed in the windows included).
namespace Mod_MultiPac {

// The trimmed text of the last answer of each operation; emptied when a
// call starts.
inline QString RespuestaMultipac;
inline QString RespuestaURLMultipac;
inline QString RespuestaUsuariosPacs;

struct FilaListaPac {
    int id = 0;
    QString pac;
    int activo = 0;
    int principal = 0;
    int horaActualizacion = 0;
};

struct FilaUrlsPac {
    int id = 0;
    QString pac;
    int partida = 0;
    int principal = 0;
    // URLSOAP, URLPOST, URLSOAPCAN, URLPOSTCAN, URLSOAPRET, URLPOSTRET,
    // URLSOAPRETCAN, URLPOSTRETCAN, in this order.
    QStringList direcciones;
};

struct CuentaPac {
    QString rfc;
    QString pac;
    QString usuario;
    QString password;
    QString contrato;
};

// What an answer reads as: its rows, or why it was refused. A refusal
// names the record and the field, never a value (an answer carries
// passwords).
template <typename Fila> struct Lectura {
    QList<Fila> filas;
    QString rechazo;
    bool Valida() const { return rechazo.isEmpty(); }
};

// Records split at "||||", fields at "|", each record read from its first
// non-empty field (a record of empty fields is skipped). "-" in ACTIVO or
// PRINCIPAL is 0; every number must be a whole number.
Lectura<FilaListaPac> LeerListaPacs(const QString &respuesta);
// Twelve fields per record, each record framed by two separators on each
// side; text in the framing positions is ignored, and so is a tail that
// does not close its record.
Lectura<FilaUrlsPac> LeerUrlsPacs(const QString &respuesta);
// RFC, PAC, user, password and contract from each record's first non-empty
// field; further fields are ignored.
Lectura<CuentaPac> LeerCuentasPacs(const QString &respuesta);

// The address of an operation ("ConsultaMultipac", ...) on the host of the
// setting Servicios/DireccionProvisionamiento, "?wsdl" included. Empty when
// no host is set, or when the host is neither https nor loopback: the
// answers decide where accounts and documents are sent.
QString DireccionProvision(const QString &operacion);

// One call of an operation of the service, without wait window and without
// touching the stamping outcome (EstadoHTTP, MensajePAC): builds the
// envelope (with rfc as its rfc element when given), posts it and reads
// the text of Resp, trimmed, into respuesta. False when nothing readable
// came back.
bool ConsultarProvision(const QString &operacion, QString &respuesta,
                        const std::optional<QString> &rfc = std::nullopt);
bool ConsultarMultipac();
bool ConsultarURLMultipac();
bool ConsultarUsuariosPacs();

// Reads the answer and replaces the rows. False, with the reason in
// motivo and the tables untouched, when the answer is refused or a
// statement fails.
bool GuardarListaPacs(const QString &respuesta, QString *motivo = nullptr);
bool GuardarUrlsPacs(const QString &respuesta, QString *motivo = nullptr);
bool GuardarUsuariosPacs(const QString &respuesta, QString *motivo = nullptr);

// How a refresh ended: the service gave nothing (no call, unreachable, a
// fault), its answer replaced the rows, or the answer or its writing
// failed.
enum class Provision { SinRespuesta, Guardada, Fallida };

// Call and write, each of its operation.
Provision ActualizarListaPacs();
Provision ActualizarUrlsPacs();
Provision ActualizarUsuariosPacs();

} // namespace Mod_MultiPac
