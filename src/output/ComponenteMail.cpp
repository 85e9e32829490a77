/*
 * Builds the ordered list of settings the mail window hands its sender, from the window's
 * variables, and turns the sender's English failure texts into Spanish. Ajustes fills all
 * twenty-two positions once in its constructor; the accessors read them back by their 1-based
 * Ajuste number. TextoEspanol looks a text up in a fixed table, and MensajeFallo adds the leading
 * sentence to the normalised, translated text.
 */
#include "ComponenteMail.h"

#include "core/base/ModEstandarTexto.h"

#include <QRegularExpression>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace ComponenteMail {

namespace {

// Pairs the sender's English failure text with its Spanish; TextoEspanol compares against the
// first element of each pair.
const std::array<std::pair<QString, QString>, 12> Traducciones = {{
    {u"Invalid or Missing SMTP Host Name"_s, u"host name SMTP No valido o falta el nombre de host SMTP"_s},
    {u"Invalid or Missing POP3 Host Name"_s, u"host name POP3 No valido o falta el nombre de host POP3"_s},
    {u"Invalid Remote Port"_s, u"Puerto Remoto No Valido"_s},
    {u"Missing or Invalid Recipient E-mail Address"_s,
     u"Falta Receptor o dirección de correo electrónico no valido"_s},
    {u"No Recipient E-mail Address Specified"_s, u"Receptor de E-mail No especificado"_s},
    {u"Invalid Cc: Recipient E-mail Address"_s, u"Inválida Cc: Dirección de correo electrónico"_s},
    {u"Invalid Bcc: Recipient E-mail Address"_s, u"Inválida Bcc: Dirección de correo electrónico"_s},
    {u"Missing or Invalid Sender E-mail Address"_s,
     u"Del remitente falta o no válido dirección de correo electrónico"_s},
    {u"Timeout occurred: The SMTP Host did not respond to the request"_s,
     u"Se Agoto Tiempo de espera: The Host SMTP no ha respondido a la solicitud"_s},
    {u"The file you tried to attach does not exist"_s, u"El Archivo que trata de Adjuntar No Existe"_s},
    {u"Too many recipients"_s, u"Hay demasiados destinatarios"_s},
    {u"Sending HTML requires MIME encoding"_s, u"El envío de HTML requiere la codificación MIME"_s},
}};

} // namespace

// The positions follow Ajuste: the third is the ";" delimiter, the tenth the PDF and XML joined by
// it, the twenty-second the port; the unnamed positions carry fixed values or the remaining
// variables.
Ajustes::Ajustes(const Variables &v)
{
    // Any nonzero VAuthentication turns authentication on; without it the user and password go in
    // empty.
    const bool autenticar = v.VAuthentication != 0;
    m_valores = {
        0,
        1,
        u";"_s,
        v.VServer,
        v.VFrom,
        QString(),
        v.VAddress,
        v.VSubject,
        v.VMensaje,
        QString(v.VArchivoPDF + u";"_s + v.VArchivoXML),
        v.bPopLogin,
        QString(),
        v.MyEncodeType,
        v.etPriority,
        v.bReceipt,
        autenticar,
        autenticar ? v.VUsuarioCorreo : QString(),
        autenticar ? v.VPasswordCorreo : QString(),
        false,
        QString(),
        100,
        // The leading whole number of the text, as the old conversion read it.
        QRegularExpression(u"^\\s*[+-]?\\d+"_s).match(v.VPort).captured().trimmed().toInt(),
    };
}

QStringList Ajustes::ListaAdjuntos() const
{
    // Empty pieces are skipped, so with no XML the text "a.pdf;" gives only "a.pdf".
    return Texto(Adjuntos).split(Texto(Delimitador), Qt::SkipEmptyParts);
}

int Ajustes::NumeroPuerto() const
{
    // The constructor already stored an int, so this reads it back: " 25 mail" was stored as 25,
    // "abc" as 0.
    return Valor(Puerto).toInt();
}

QString TextoEspanol(const QString &explicacion)
{
    // Blanks around the text are ignored in the lookup, but a text with no match comes back as it
    // arrived, blanks included.
    const QString buscado = explicacion.trimmed();
    for (const auto &[ingles, espanol] : Traducciones)
        if (buscado.compare(ingles, Qt::CaseInsensitive) == 0)
            return espanol;
    return explicacion;
}

QString MensajeFallo(const QString &explicacion)
{
    // The text is normalised before the lookup, so the lookup compares the normalised form.
    return u"No se pudo enviar el correo por las siguiente(s) razon(es): \r\n"_s +
           TextoEspanol(ModEstandar::NormalizarTexto(explicacion));
}

} // namespace ComponenteMail
