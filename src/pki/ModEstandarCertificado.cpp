/*
 * Checks the stored seal certificate named in VARSIS: that its file exists, whether it has expired
 * or will soon, and whether it was issued to the company's RFC. Each check returns true only after
 * showing a message that should stop the caller. It returns false when all is well or after a mere
 * warning. Database errors show through MostrarError with the driver's number and text.
 * Certificate dates are read from PKI::Certificado and shown as short dates in the system locale
 * and local time.
 */
#include "pki/ModEstandarCertificado.h"

#include "core/base/Mensajes.h"
#include "core/base/ModBase64.h"
#include "core/db/Consulta.h"
#include "pki/ELECTRONICA.h"
#include "pki/PKI.h"
#include "pki/VARIABLESPKI.h"

#include <QFileInfo>
#include <QLocale>

namespace ModEstandar {

namespace {

const QString TituloCertificado = QStringLiteral("ZORVATFAC");

// Shows "Ocurrio el Siguiente Error: " followed by the number, a space and the description, under
// the program's title.
void MostrarError(qint64 numero, const QString &descripcion)
{
    Mensajes::Mostrar(QStringLiteral("Ocurrio el Siguiente Error: ") + QString::number(numero) + QLatin1Char(' ') +
                          descripcion,
                      Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, TituloCertificado);
}

QString FechaCorta(const QDateTime &fecha)
{
    // The date is taken after conversion to local time, so the day shown is the local one, which
    // can differ from the UTC day.
    return QLocale::system().toString(fecha.toLocalTime().date(), QLocale::ShortFormat);
}

} // namespace

QDateTime FechaVencimientoCertificado(const QString &rutaCertificado)
{
    const auto certificado = PKI::Certificado::LeerArchivo(rutaCertificado);
    // An unreadable certificate or missing end date shows its message and returns an invalid date,
    // which ValidarVigenciaCertificado treats as expired.
    if (!certificado || !certificado->ValidoHasta().isValid()) {
        MostrarError(ModBase64::NumeroError,
                     QStringLiteral("No se pudo leer el certificado ") + rutaCertificado);
        return {};
    }
    return certificado->ValidoHasta();
}

QDate ConvertirFechaCertificado(const QString &texto)
{
    // Only the first ten characters are parsed, so a "yyyy-MM-ddThh:mm:ss" text reads as its date
    // part. Anything else yields an invalid date and a message.
    const QDate fecha = QDate::fromString(texto.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
    if (!fecha.isValid())
        MostrarError(ModBase64::NumeroError, QStringLiteral("Fecha no válida: ") + texto.trimmed().left(10));
    return fecha;
}

bool ValidarVigenciaCertificado()
{
    Consulta q(QStringLiteral("SELECT ARCHCERTIFICADO FROM VARSIS"));
    if (!q.Ejecutar()) {
        MostrarError(q.Error().numero(), q.Error().descripcion());
        return false;
    }
    // No settings row returns false without any message.
    if (!q.Siguiente())
        return false;
    const QString ruta = VARIABLESPKI::RutaArchivo(q.Valor(0).toString());
    if (!QFileInfo::exists(ruta)) {
        Mensajes::Mostrar(QStringLiteral("El Certificado Especificado en: ") + ruta + QStringLiteral(" No Existe "),
                          Mensajes::Icono::Critico, Mensajes::Botones::Aceptar, TituloCertificado);
        // A missing file shows its message and returns true, the same as an expired certificate.
        return true;
    }
    const QDateTime vence = FechaVencimientoCertificado(ruta);
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    // A certificate that ran out this morning already makes seals the PAC
    // rejects, so the time of day counts, not only the day.
    if (!vence.isValid() || ahora > vence) {
        Mensajes::Mostrar(QStringLiteral("El Certificado ya ha caducado, Ingrese un Certificado y Archivo Llave "
                                         "Renovados; Vigencia del Certificado Actual: ") +
                              (vence.isValid() ? FechaCorta(vence) : QString()),
                          Mensajes::Icono::Ninguno);
        return true;
    }

    // The bound text is the fallback when MENSAJECERTIFICADO is null, and a null LIMITEDIAARCHIVO
    // reads as 0.
    Consulta aviso(QStringLiteral("SELECT COALESCE(LIMITEDIAARCHIVO, 0), COALESCE(MENSAJECERTIFICADO, ?) FROM VARSIS"));
    aviso << QStringLiteral("CERTIFICADO POR CADUCAR");
    if (!aviso.Ejecutar()) {
        MostrarError(aviso.Error().numero(), aviso.Error().descripcion());
        return false;
    }
    if (!aviso.Siguiente())
        return false;
    int dias = static_cast<qint16>(aviso.Valor(0).toInt());
    // A limit below one day falls back to five.
    if (dias < 1)
        dias = 5;
    const QDate venceDia = vence.toLocalTime().date();
    const QDate inicio = venceDia.addDays(-dias);
    // With five days and a local expiry day D, the window starts at D−5 and the warning shows on
    // every day from then on. The first test needs at least two days: with one, D−1 is not after
    // D−1, so no warning shows.
    if (venceDia.addDays(-1) > inicio && QDate::currentDate() >= inicio) {
        Mensajes::Mostrar(aviso.Valor(1).toString() + QStringLiteral(" Certificado de Sellos por Caducar; Válido hasta: ") +
                              FechaCorta(vence),
                          Mensajes::Icono::Ninguno);
    }
    // Warned or not, a certificate still in force returns false so the caller goes on.
    return false;
}

bool ValidarRFCCertificado()
{
    QString rechazo;
    ErrorBD error;
    // A failed VARSIS read is shown and counts as a stopping result.
    if (!ELECTRONICA::RechazoRFCDelSello(rechazo, &error)) {
        MostrarError(error.numero(), error.descripcion());
        return true;
    }
    // An empty refusal passes, including when there is no settings row or the certificate cannot
    // be read.
    if (rechazo.isEmpty())
        return false;
    Mensajes::Mostrar(rechazo, Mensajes::Icono::Ninguno);
    return true;
}

} // namespace ModEstandar
