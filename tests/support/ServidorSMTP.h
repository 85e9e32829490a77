#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

class QProcess;
class QTemporaryDir;

// An SMTP server on a free port of 127.0.0.1 for the mail tests: the script
// servidor_smtp.py beside this file, run by Debian's Python with aiosmtpd.
// It notes every command verb with the connection's TLS state and every
// authentication, and keeps each delivered message decoded; the test reads
// them back after its client has its answer (the script writes each entry
// before it replies).
//
//     ServidorSMTP servidor({.tls = ServidorSMTP::Tls::StartTlsObligatorio,
//                            .autenticacion = ServidorSMTP::Autenticacion::Obligatoria});
//     QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
//     ... send to servidor.Servidor():servidor.Puerto(), trusting
//         ServidorSMTP::CertificadoCA() ...
//     QCOMPARE(servidor.Mensajes().size(), 1);
//
// The server stops with the object, or when the test process dies (it ends
// when its standard input closes).
class ServidorSMTP {
public:
    enum class Tls {
        Ninguno,             // plain TCP, no STARTTLS offered
        StartTls,            // STARTTLS offered, plain commands accepted
        StartTlsObligatorio, // STARTTLS offered; every command but EHLO/NOOP/QUIT needs it first
        Implicito,           // TLS from the first byte (port 465 style)
    };
    enum class Autenticacion {
        No,          // no AUTH offered
        Obligatoria, // AUTH required before MAIL, offered only inside TLS
        SinTls,      // AUTH offered on a plain connection (not required)
    };
    struct Opciones {
        Tls tls = Tls::Ninguno;
        Autenticacion autenticacion = Autenticacion::No;
        QStringList mecanismos = {QStringLiteral("PLAIN"), QStringLiteral("LOGIN")};
        QString usuario = QStringLiteral("envios@prueba.mx");
        QString password = QStringLiteral("Clave de prueba 1");
        // Every RCPT is answered "550 5.1.1 Relay not permitted".
        bool rechazarDestinatarios = false;
        // A command and the reply that refuses it, every time it comes:
        // "MAIL", "RCPT", or "DATA" for the reply to the message's end
        // ({"RCPT", "550 5.1.1 <a@b.mx>: Recipient address rejected"}).
        QList<QPair<QString, QString>> rechazos = {};
    };

    struct Comando {
        QString verbo;     // "EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", ...
        bool tls = false;  // the connection was inside TLS when it came
        QString mecanismo; // AUTH only: "PLAIN", "LOGIN"
    };
    struct IntentoAutenticacion {
        QString mecanismo;
        QString usuario;
        bool exito = false;
        bool tls = false;
    };
    struct Adjunto {
        QString nombre;
        QString sha256; // lower-case hex of the decoded bytes
        qint64 tamano = 0;
        QString tipo;         // MIME content type; empty for a uuencoded block
        QString codificacion; // "base64", ..., or "uuencode"
        QString origen;       // "mime" or "uu"
    };
    struct MensajeRecibido {
        QString remitente; // MAIL FROM
        QStringList destinatarios;
        QString asunto;      // decoded (RFC 2047)
        QString asuntoCrudo; // as the header came
        QString de;          // From header
        QString para;        // To header
        QList<QPair<QString, QString>> encabezados;
        QString cuerpo; // the text body, decoded, line ends as "\n"
        QList<Adjunto> adjuntos;
        bool tls = false;
        bool autenticado = false;
        QByteArray crudo; // the message as it came after DATA
    };

    ServidorSMTP();
    explicit ServidorSMTP(const Opciones &opciones);
    ~ServidorSMTP();
    ServidorSMTP(const ServidorSMTP &) = delete;
    ServidorSMTP &operator=(const ServidorSMTP &) = delete;

    // Starts the server and waits until it accepts connections. False, with
    // the reason in Error(), when it cannot.
    bool Iniciar();
    QString Error() const { return m_error; }

    // "127.0.0.1": the server's certificate names it and "localhost".
    static QString Servidor();
    quint16 Puerto() const { return m_puerto; }

    QList<Comando> Comandos() const;
    QStringList Verbos() const;
    QList<IntentoAutenticacion> Autenticaciones() const;
    QList<MensajeRecibido> Mensajes() const;

    // PEM files made once per process with openssl: the authority that
    // signed the server's certificate, and another one that signed nothing
    // these servers show (a client trusting only it must refuse them).
    static QString CertificadoCA();
    static QString OtraCA();

    // The Python that has aiosmtpd: Debian's, not whatever python3 is first
    // on PATH.
    static QString Python();

private:
    QList<QByteArray> LineasRegistro() const;

    Opciones m_opciones;
    std::unique_ptr<QTemporaryDir> m_carpeta;
    std::unique_ptr<QProcess> m_proceso;
    quint16 m_puerto = 0;
    QString m_error;
};
