#pragma once

#include "ServidorFalso.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class BaseDePrueba;

// The airtime world, made once per process and engine and copied per case:
// VARSIS with the provider account "tienda" / "cl'ave&1", branch S1 with
// warehouse 1, signed in as CAJERO at CAJA1, and ticket 1 charged with two
// "RECARGA DE TIEMPO AIRE TELCEL" lines (two PENDIENTE rows) and ticket 2
// with a line of other goods (no row).
namespace MundoRecargas {

inline const QString Usuario = QStringLiteral("tienda");
inline const QString Password = QStringLiteral("cl'ave&1");
inline const QString Numero = QStringLiteral("5512345678");
inline const QString Registro77 = QStringLiteral("77|50.00|5512345678|Telcel|F-9|2026-12-16 10:31:05|00");

bool Preparar(BaseDePrueba &base, const QString &motor);

// The provider's answers.
QByteArray Orden(const QByteArray &idOrden);
QByteArray Recarga(const QByteArray &codigo, const QByteArray &carrier = "Telcel");
// A SOAP fault in place of the top-up's result.
QByteArray Falla();

ServidorFalso::Respuesta Xml(const QByteArray &cuerpo, int estado = 200);
ServidorFalso::Respuesta Silencio();
ServidorFalso::Respuesta Corte();
// Reads the request and closes the connection before any answer.
ServidorFalso::Respuesta Cuelgue();
ServidorFalso::Respuesta Tarde();

// The provider's address setting; with the server's own address the
// service is reached on it.
void UsarDireccion(const QString &direccion);
// A web time-out short enough for a test.
void TiempoCorto();
// The server, afresh, as the provider, with that time-out.
void UsarProveedor(ServidorFalso &servidor);
void QuitarAjustes();

// The requests the server received, one item each: "idOrden" or
// "realizarRecarga:<id_orden>".
QStringList Operaciones(const ServidorFalso &servidor);

// The ticket's rows as "STATUS|CODIGORESPUESTA|RESPUESTA|IDORDEN|CLAVEENVIO
// set or not|COMPANIA|ARTCOMPANIA|NUMERO", NULL shown as "NULL".
QStringList Filas(qint32 folio);

// Matches a text against a pattern in which "…" stands for any text (the
// transport's own description of a failure).
bool Coincide(const QString &texto, const QString &patron);

} // namespace MundoRecargas

using Guion = QList<ServidorFalso::Respuesta>;
Q_DECLARE_METATYPE(ServidorFalso::Respuesta)
