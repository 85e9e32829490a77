#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class BaseDePrueba;

// The ATEB service as the tests play it: its answers, and the reading of
// what the client sent.
namespace SobresAteb {

// A seal that stands for the issuer's.
inline const QString SelloFijo = QStringLiteral("c2VsbG8tZGUtcHJ1ZWJhLTEyMzQ1Njc4");

// A database of the engine with the CFDI and provider tables, a new output
// folder, the ATEB account (usuario, password) in VARSIS, and web requests
// that give up after 0.4 s.
bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida,
              const QString &usuario, const QString &password);
// What Preparar and the case left go: the database, the output folder, the
// key read, the stamping stand-in and the providers' settings.
void Terminar(BaseDePrueba &base, std::unique_ptr<QTemporaryDir> &salida);

// A column of the stamping answers' row of the document A17 the clients send.
QString ColumnaRespuesta(const QString &columna);

// "inicio…final" matches both ends of a text whose middle is the
// platform's own wording; a text without "…" must be equal.
bool Coincide(const QString &real, const QString &esperado);

// An invoice of branch S1 sealed with SelloFijo, the DATOS_RESPONSE row the
// original string step adds, and its file at ruta holding bytes.
bool DocumentoSellado(const QString &serie, int folio, const QString &ruta, const QByteArray &bytes);

// A soap:Header with a ResponseHeader carrying every value, in the order
// the service writes them.
QString Encabezado();

// The answer of GeneraTimbre: resultado as the text of GeneraTimbreResult
// (as markup when comoElemento), after the header when one is given.
QByteArray RespuestaTimbre(const QString &resultado, const QString &encabezado = {},
                           bool comoElemento = false);
// The answer of GeneraTimbreRec.
QByteArray RespuestaRecuperacion(const QString &resultado);

// The text of the first element of that name in a received envelope.
QString Elemento(const QByteArray &sobre, const QString &nombre);
// The decoded cfdiBytes of a received envelope.
QByteArray Cfdi(const QByteArray &sobre);

} // namespace SobresAteb
