#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

// What the mail-component window hands its sender, and the words it shows:
// the twenty-two settings in the order the window gives them, and the
// sender's failure texts in Spanish.
namespace ComponenteMail {

// The window's variables that a caller sets before showing it.
struct Variables {
    QString VServer;
    QString VPort;
    QString VFrom;
    QString VAddress;
    QString VSubject;
    QString VMensaje;
    QString VUsuarioCorreo;
    QString VPasswordCorreo;
    qint16 VAuthentication = 0;
    QString VArchivoPDF;
    QString VArchivoXML;
    bool bPopLogin = false;
    bool bReceipt = false;
    qint32 MyEncodeType = 0;
    qint32 etPriority = 0;
};

// The settings, numbered from 1 as the window gives them. Those not named
// here belong to the old component and change nothing in the send.
enum Ajuste {
    Delimitador = 3,
    Servidor = 4,
    Remitente = 5,
    Destinatario = 7,
    Asunto = 8,
    Cuerpo = 9,
    Adjuntos = 10,
    Autenticar = 16,
    Usuario = 17,
    Password = 18,
    Puerto = 22,
};
inline constexpr int CuantosAjustes = 22;

class Ajustes {
public:
    explicit Ajustes(const Variables &variables);

    // All twenty-two, in order.
    const QVariantList &Valores() const { return m_valores; }
    QVariant Valor(Ajuste ajuste) const { return m_valores.at(ajuste - 1); }
    QString Texto(Ajuste ajuste) const { return Valor(ajuste).toString(); }
    // The attachment list cut at its delimiter; empty pieces name no file.
    QStringList ListaAdjuntos() const;
    // The port as a whole number: 0 when the text holds none.
    int NumeroPuerto() const;

private:
    QVariantList m_valores;
};

// The component's failure texts, in its English.
namespace Fallos {
inline const QString ServidorSMTP = QStringLiteral("Invalid or Missing SMTP Host Name");
inline const QString PuertoRemoto = QStringLiteral("Invalid Remote Port");
inline const QString Destinatario = QStringLiteral("Missing or Invalid Recipient E-mail Address");
inline const QString SinDestinatario = QStringLiteral("No Recipient E-mail Address Specified");
inline const QString Remitente = QStringLiteral("Missing or Invalid Sender E-mail Address");
inline const QString TiempoAgotado =
    QStringLiteral("Timeout occurred: The SMTP Host did not respond to the request");
inline const QString ArchivoInexistente = QStringLiteral("The file you tried to attach does not exist");
} // namespace Fallos

// The Spanish of one of the component's failure texts, found trimmed and
// without regard to case; any other text as it came.
QString TextoEspanol(const QString &explicacion);

// The box of a failed send: the explanation normalised, in Spanish.
QString MensajeFallo(const QString &explicacion);

} // namespace ComponenteMail
