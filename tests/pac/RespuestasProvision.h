#pragma once

#include "core/shell/PasosInicio.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class BaseDePrueba;

// Answers of the maker's provisioning service, as the fake server sends
// them.
namespace RespuestasProvision {

// The SOAP answer of an operation ("ConsultaMultipac", ...) whose Resp
// element holds texto (escaped as XML text).
QByteArray Respuesta(const QString &operacion, const QString &texto);
// A SOAP fault.
QByteArray Falla();

// A list record: ID, PAC, ACTIVO, PRINCIPAL, two unused fields and the hour.
QString RegistroLista(const QString &id, const QString &pac, const QString &activo, const QString &principal,
                      const QString &hora = QStringLiteral("7"));
// An endpoint record with its framing: "||" + twelve fields + "||". The
// addresses are "<pac-lower>-1" to "<pac-lower>-8".
QString RegistroUrls(const QString &id, const QString &pac, const QString &partida, const QString &principal);

// Points the provisioning host at the fake server (short time-out), wires
// the start hooks, and marks the stamping outcome so that a test can see
// it left alone.
void IniciarServicio(const QString &direccion);
// The stamping outcome is still as IniciarServicio left it.
bool SalidaIntacta();
// The engine of the running data row ("sqlite", "pg"), or empty.
QString MotorDeFila();
// A fresh database with the providers' tables.
bool PrepararBase(BaseDePrueba &base, const QString &motor);
// The start step of that name, alone.
QList<PasosInicio::Paso> Paso(const QString &nombre);
// A parser's rows against the expected ones; an expected "!text" is a
// refusal whose reason starts with text.
void CompararLeido(const QStringList &leido, const QStringList &esperado);

// The rows of ZORVAT_MULTIPAC, PACS and USUARIOSPACS as "a|b|c" texts in a
// fixed order (NULL as "-").
QStringList FilasLista();
QStringList FilasPacs();
QStringList FilasCuentas();

// Makes an INSERT or UPDATE (orden) of tabla fail for a row whose columna
// is "FALLA", on either engine.
bool FallarAlEscribir(const QString &tabla, const QString &orden, const QString &columna);

} // namespace RespuestasProvision
