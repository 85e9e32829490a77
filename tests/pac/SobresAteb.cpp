/*
 * Plays the stamping service in the tests. Respuesta wraps a result element in the operation's
 * SOAP answer after an optional header, and Elemento and Cfdi parse what the client sent. Preparar
 * sets up the database, the output folder, a short web time-out and the VARSIS account, and
 * Terminar undoes them, so it needs the same base and salida. DocumentoSellado seeds an invoice's
 * three rows and its file, and ColumnaRespuesta reads the DATOS_RESPONSE row of series A, folio
 * 17. Coincide compares texts with "…" standing for any middle.
 */
#include "SobresAteb.h"

#include "BaseDePrueba.h"
#include "FabricaCfdi.h"

#include "core/base/Ajustes.h"
#include "pac/Mod_MultiPac.h"

#include <QDomDocument>
#include <QFile>

using namespace Qt::StringLiterals;

namespace SobresAteb {

namespace {

// The shared prolog, where encabezado goes right after the envelope opens and before the Body.
const QString Inicio = u"<?xml version=\"1.0\" encoding=\"utf-8\"?>"
                       "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\" "
                       "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
                       "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"_s;

QByteArray Respuesta(const QString &operacion, const QString &etiqueta, const QString &contenido,
                     const QString &encabezado)
{
    // contenido goes in unescaped; RespuestaTimbre and RespuestaRecuperacion decide whether it is
    // escaped.
    return (Inicio + encabezado + u"<soap:Body><"_s + operacion +
            u"Response xmlns=\"http://tempuri.org/\"><"_s + etiqueta + u'>' + contenido + u"</"_s + etiqueta +
            u"></"_s + operacion + u"Response></soap:Body></soap:Envelope>"_s)
        .toUtf8();
}

} // namespace

void Terminar(BaseDePrueba &base, std::unique_ptr<QTemporaryDir> &salida)
{
    // Resetting the pointer destroys the temporary folder. Removing the "Servicios" group also
    // drops the time-out set in Preparar.
    base.Limpiar();
    salida.reset();
    FabricaCfdi::TerminarCaso();
    Ajustes::Almacen().remove(u"Servicios"_s);
}

bool Preparar(BaseDePrueba &base, const QString &motor, std::unique_ptr<QTemporaryDir> &salida,
              const QString &usuario, const QString &password)
{
    // A failed database setup skips PrepararEntorno, and then neither the time-out nor VARSIS is
    // touched.
    if (!base.PrepararConPasos(motor, u"pac"_s,
                               [] {
                                   FabricaCfdi::EsquemaCfdi();
                                   Mod_MultiPac::CrearTablaMultiPac();
                                   return true;
                               }) ||
        !FabricaCfdi::PrepararEntorno(salida))
        return false;
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 0.4);
    // With no WHERE, every VARSIS row gets the account.
    return Ejecutar(u"UPDATE VARSIS SET USUARIOPAC = ?, PASSWORDPAC = ?"_s, {usuario, password});
}

QString ColumnaRespuesta(const QString &columna)
{
    // columna is joined into the SQL, so it must be a plain column name.
    return Valor(u"SELECT "_s + columna + u" FROM DATOS_RESPONSE WHERE SERIE = 'A' AND FOLIO = 17"_s).toString();
}

bool Coincide(const QString &real, const QString &esperado)
{
    // The text is split at the first "…". For "ab…cd" (size 5), "abcd" and "abXcd" fail the size
    // check and "abXYcd" passes, so the middle must have at least two characters.
    const qsizetype corte = esperado.indexOf(u'…');
    if (corte < 0)
        return real == esperado;
    return real.startsWith(esperado.left(corte)) && real.endsWith(esperado.mid(corte + 1)) &&
           real.size() > esperado.size();
}

bool DocumentoSellado(const QString &serie, int folio, const QString &ruta, const QByteArray &bytes)
{
    // The short-circuit means the file is written only after all three inserts succeed, and only a
    // full write counts.
    QFile archivo(ruta);
    return Ejecutar(
               u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, RFC, TOTAL) VALUES ('S1', ?, ?, 'URE180429TM6', 116)"_s,
               {serie, folio}) &&
           Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, SELLO) VALUES (?, ?, ?)"_s,
                    {serie, folio, SelloFijo}) &&
           Ejecutar(u"INSERT INTO DATOS_RESPONSE (SERIE, FOLIO) VALUES (?, ?)"_s, {serie, folio}) &&
           archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size();
}

QString Encabezado()
{
    return u"<soap:Header><ResponseHeader trackId=\"T-81\" RequestDateTime=\"2023-01-05T10:21:00\" "
           "IPCaller=\"10.0.0.7\" ClienteId=\"77\" Estatus=\"OK\" ID=\"9\" Detail=\"Timbrado correcto\" "
           "Ambiente=\"Pruebas\" xmlns=\"http://tempuri.org/\"><CFDI Id=\"A17\" "
           "FechaHora=\"2023-01-05T10:21:01\" "
           "RFCEmisor=\"EKU9003173C9\" RFCReceptor=\"URE180429TM6\" /></ResponseHeader></soap:Header>"_s;
}

QByteArray RespuestaTimbre(const QString &resultado, const QString &encabezado, bool comoElemento)
{
    // When comoElemento is set, resultado is inserted as markup; otherwise it is escaped and
    // arrives as text.
    return Respuesta(u"GeneraTimbre"_s, u"GeneraTimbreResult"_s,
                     comoElemento ? resultado : resultado.toHtmlEscaped(), encabezado);
}

QByteArray RespuestaRecuperacion(const QString &resultado)
{
    return Respuesta(u"GeneraTimbreRec"_s, u"GeneraTimbreRecResult"_s, resultado.toHtmlEscaped(), {});
}

QString Elemento(const QByteArray &sobre, const QString &nombre)
{
    QDomDocument documento;
    // Parsed without namespace processing, so nombre is matched against the tag as written, prefix
    // included. Unparseable input or no match gives an empty string.
    if (!documento.setContent(sobre, false))
        return {};
    const QDomNodeList nodos = documento.elementsByTagName(nombre);
    return nodos.isEmpty() ? QString() : nodos.at(0).toElement().text();
}

QByteArray Cfdi(const QByteArray &sobre)
{
    // A missing element decodes to an empty array.
    return QByteArray::fromBase64(Elemento(sobre, u"cfdiBytes"_s).toLatin1());
}

} // namespace SobresAteb
