/*
 * Seals documents stored in DATOSELECTRONICA and checks seal certificate files before they are
 * stored. GenerarSelloDocumento reads a row's original string, and SellarCadenaDocumento takes one
 * the caller already holds. Both reach the local Sellar, which has FUNCONVERT::SellarYVerificar
 * sign and verify, then writes the seal and digest back to that row. LeerEmpresa supplies the
 * company RFC and certificate file name from VARSIS to the stored-string path and to
 * RechazoRFCDelSello, whose certificate comes from the same LlaveEnMemoria cache that seal
 * verification uses. The rest check a candidate certificate or key pair and convert hexadecimal
 * text.
 */
#include "pki/ELECTRONICA.h"

#include "core/base/Mensajes.h"
#include "core/db/Consulta.h"
#include "pki/FUNCONVERT.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

#include <QDateTime>

namespace ELECTRONICA {

namespace {

// Shaped like an original string of the 2.0 scheme; its content is irrelevant.
const QString TextoPrueba =
    QStringLiteral("||2.0|A|1|2010-01-01T12:00:00|1|2010|ingreso|UNA SOLA EXHIBICION|100.00|116.00|"
                   "AAA010101AAA|PRUEBA|1|PIEZA|ARTICULO DE PRUEBA|100.00|100.00|IVA|16.00|16.00|16.00||");

// The authority's name has appeared over the years with and without
// accents and in both cases; compare on the bare capital letters.
QString Plegar(const QString &texto)
{
    // Decomposing to form D splits an accented letter into its base letter and a non-spacing mark,
    // which the loop drops, so "Administración" becomes "ADMINISTRACION" after toUpper.
    QString salida;
    for (const QChar c : texto.normalized(QString::NormalizationForm_D))
        if (c.category() != QChar::Mark_NonSpacing)
            salida.append(c);
    return salida.toUpper();
}

// Joins the issuer's attributes as "   name=value" into one text, folds it, and accepts the
// certificate when any of the three names appears as a substring anywhere in it.
bool EmitidoPorElSAT(const PKI::Certificado &certificado)
{
    static const QStringList nombres = {
        QStringLiteral("SERVICIO DE ADMINISTRACION TRIBUTARIA"),
        QStringLiteral("ADMINISTRACION DE SEGURIDAD DE LA INFORMACION"),
        QStringLiteral("AUTORIDAD CERTIFICADORA"),
    };
    // The first ten attributes, the last of the name never among them.
    const QList<PKI::Atributo> atributos = certificado.Emisor().mid(0, qMax(0, certificado.Emisor().size() - 1));
    QString texto;
    // With twelve issuer attributes, mid keeps the first eleven and the loop stops after reading
    // ten of them.
    for (qsizetype i = 0; i < atributos.size() && i < 10; ++i)
        texto += QStringLiteral("   ") + atributos[i].first + QLatin1Char('=') + atributos[i].second;
    texto = Plegar(texto);
    for (const QString &n : nombres)
        if (texto.contains(n))
            return true;
    return false;
}

// The company's RFC, which every CFDI writer takes the Emisor Rfc from, and
// its seal certificate's file name; hay is false without a settings row.
bool LeerEmpresa(QString &rfc, QString &archivoCertificado, bool &hay, ErrorBD *error)
{
    // Cleared first so that a failed query leaves hay false; rfc and archivoCertificado keep
    // whatever the caller passed in.
    hay = false;
    // ORDER BY RFC LIMIT 1 takes the same single row each time even if VARSIS holds several, and
    // COALESCE turns null columns into empty text.
    Consulta q(QStringLiteral("SELECT COALESCE(RFC, ''), COALESCE(ARCHCERTIFICADO, '') FROM VARSIS "
                              "ORDER BY RFC LIMIT 1"));
    q.Reutilizable();
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    hay = q.Siguiente();
    // Without a row, both outputs are emptied; the RFC is trimmed of surrounding blanks.
    rfc = hay ? q.Valor(0).toString().trimmed() : QString();
    archivoCertificado = hay ? q.Valor(1).toString() : QString();
    return true;
}

bool Sellar(const QString &serie, int folio, const QString &cadena, const QString &rfcEmisor, QString *sello,
            ErrorBD *error)
{
    // A local error lets a database failure be told apart from an RFC refusal or a failed seal,
    // and only one of them reaches *error.
    ErrorBD fallo;
    QString hecho, resumen, rechazo;
    FUNCONVERT::SellarYVerificar(cadena, rfcEmisor, hecho, resumen, rechazo, &fallo);
    if (fallo.hay()) {
        Anotar(error, fallo);
        return false;
    }
    if (!rechazo.isEmpty()) {
        Anotar(error, ErrorBD::Rechazo(rechazo));
        return false;
    }
    // An empty seal or digest means SellarYVerificar has already shown its own message about the
    // key or certificate, so this returns false with *error empty and the row unchanged.
    if (hecho.isEmpty() || resumen.isEmpty())
        return false;
    // The seal goes to SELLO and the verified digest, as hexadecimal text, to CERTIFICADO of the
    // row keyed by folio and serie.
    Consulta u(QStringLiteral("UPDATE DATOSELECTRONICA SET SELLO = ?, CERTIFICADO = ? WHERE FOLIO = ? AND SERIE = ?"));
    u.Reutilizable();
    u << hecho << resumen << folio << serie;
    if (!u.Ejecutar()) {
        Anotar(error, u.Error());
        return false;
    }
    // *sello is set only after the UPDATE succeeds, so a caller that gets false never holds a seal
    // that was not stored.
    if (sello)
        *sello = hecho;
    return true;
}

} // namespace

bool GenerarSelloDocumento(const QString &serie, int folio, ErrorBD *error)
{
    // Cleared first so the caller can tell a false that carries a database error from one that was
    // only shown as a message.
    Anotar(error, {});
    Consulta q(QStringLiteral("SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"));
    q.Reutilizable();
    q << serie << folio;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return false;
    }
    // A missing row or a null CADENAORIG shows the message here and returns false with *error
    // still empty.
    if (!q.Siguiente() || q.Valor(0).isNull()) {
        Mensajes::Mostrar(QStringLiteral("Aun no se genera la Cadena Original del documento"),
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          QStringLiteral("Generador de Sellos"));
        return false;
    }
    const QString cadena = q.Valor(0).toString();
    // A stored string cannot be read back for its issuer: it was written
    // with the company's RFC.
    QString rfc, archivo;
    bool hay = false;
    if (!LeerEmpresa(rfc, archivo, hay, error))
        return false;
    return Sellar(serie, folio, cadena, rfc, nullptr, error);
}

bool SellarCadenaDocumento(const QString &serie, int folio, const QString &cadena, const QString &rfcEmisor,
                           QString *sello, ErrorBD *error)
{
    Anotar(error, {});
    return Sellar(serie, folio, cadena, rfcEmisor, sello, error);
}

bool RechazoRFCDelSello(QString &rechazo, ErrorBD *error)
{
    // Cleared first, so every path that returns true without a mismatch leaves it empty, including
    // no settings row and an unreadable certificate.
    rechazo.clear();
    QString rfc, archivo;
    bool hay = false;
    if (!LeerEmpresa(rfc, archivo, hay, error))
        return false;
    // The certificate the seal verifies with, kept open between seals.
    const auto certificado = hay ? LlaveEnMemoria::LlavePublica(VARIABLESPKI::RutaArchivo(archivo)) : nullptr;
    // The certificate comes from LlaveEnMemoria, so a later seal that finds the same unchanged
    // file reuses it instead of decoding it again.
    if (certificado)
        rechazo = FUNCONVERT::RechazoRFC(certificado->RFCSujeto(), rfc);
    return true;
}

bool ValidarCertificadoSello(const QString &rutaCertificado, const QString &nombre, const QString &rfc)
{
    if (rutaCertificado.isEmpty())
        return false;
    // The picked file is read directly, not through the cache that holds the stored certificate.
    const auto certificado = PKI::Certificado::LeerArchivo(rutaCertificado);
    if (!certificado)
        return false;
    const QDateTime desde = certificado->ValidoDesde();
    const QDateTime hasta = certificado->ValidoHasta();
    if (!desde.isValid() || !hasta.isValid())
        return false;

    // Both bounds are compared against the current instant in UTC, so the time of day counts as
    // well as the date.
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    const bool expirado = ahora > hasta;
    const bool aunNoVigente = ahora < desde;
    const int usos = certificado->UsosLlave();
    // Requires both digitalSignature and nonRepudiation. A certificate that also carries both
    // dataEncipherment and keyAgreement is refused even with those two bits set.
    const bool paraSellos = (usos & PKI::FirmaDigital) && (usos & PKI::NoRepudio) &&
                            !((usos & PKI::CifradoDatos) && (usos & PKI::AcuerdoLlaves));
    const QString sujeto = certificado->SujetoTexto(QStringLiteral(","));
    const QString nombreLimpio = nombre.trimmed();
    const QString rfcLimpio = rfc.trimmed();
    // A name or RFC that is empty after trimming never matches, so a blank field fails its check.
    const bool delNombre = !nombreLimpio.isEmpty() && sujeto.contains(nombreLimpio, Qt::CaseInsensitive);
    const bool delRFC = !rfcLimpio.isEmpty() && sujeto.contains(rfcLimpio, Qt::CaseInsensitive);
    const bool delSAT = EmitidoPorElSAT(*certificado);

    if (!expirado && !aunNoVigente && paraSellos && delNombre && delSAT && delRFC)
        return true;
    const auto avisar = [](const char *texto) { Mensajes::Mostrar(QString::fromUtf8(texto), Mensajes::Icono::Ninguno); };
    // Each failed check shows its own message in this order. A certificate not meant for seals
    // shows two messages.
    if (expirado)
        avisar("EL CERTIFICADO YA EXPIRO");
    if (!paraSellos || aunNoVigente)
        avisar("EL CERTIFICADO NO ES VALIDO");
    if (!delNombre)
        avisar("EL CERTIFICADO NO PERTENECE AL CONTRIBUYENTE");
    if (!delSAT)
        avisar("EL CERTIFICADO NO PERTENECE AL SAT");
    if (!paraSellos)
        avisar("EL CERTIFICADO ES VALIDO PERO NO PARA FIRMAR SELLOS");
    if (!delRFC)
        avisar("EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE");
    return false;
}

bool ProbarCertificadoYLlave(const QString &archivoCertificado, const QString &archivoLlave, const QString &password)
{
    const QString sello = FUNCONVERT::GenerarSelloConLlave(TextoPrueba, password, archivoLlave);
    return !FUNCONVERT::VerificarSelloConCertificado(sello, archivoCertificado, TextoPrueba).isEmpty();
}

double HexANumero(const QString &hex)
{
    double valor = 0;
    double peso = 1;
    // Reads digits from the right, multiplying the weight by 16 at each step: "1F" gives 15·1 +
    // 1·16 = 31. One non-hex character anywhere, as in "1G", makes the whole result 0.
    for (qsizetype i = hex.size() - 1; i >= 0; --i) {
        const char16_t c = hex[i].unicode();
        int digito;
        if (c >= u'0' && c <= u'9')
            digito = c - u'0';
        else if (c >= u'A' && c <= u'F')
            digito = c - u'A' + 10;
        else if (c >= u'a' && c <= u'f')
            digito = c - u'a' + 10;
        else
            return 0;
        valor += digito * peso;
        peso *= 16;
    }
    return valor;
}

} // namespace ELECTRONICA
