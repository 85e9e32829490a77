#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// The program's one SMTP client, over libcurl: every mail window sends
// through it.
//
//     EnvioSMTP::Mensaje m;
//     m.servidor = u"smtp.empresa.mx"_s;  m.puerto = 587;
//     m.ssl = true;  m.autenticar = true;  m.usuario = ...;  m.password = ...;
//     m.de = ...;  m.para = u"a@cliente.mx; b@cliente.mx"_s;
//     m.asunto = ...;  m.cuerpo = ...;
//     m.adjuntos = {{rutaPdf}, {rutaXml}};
//     const EnvioSMTP::Resultado r = EnvioSMTP::Enviar(m, {
//         .estado = [](const QString &texto) { ... },   // each reply of the server
//         .progreso = [](int porcentaje) { ... },       // 0..100, never backwards
//     });
//     if (!r.enviado) show r.texto titled r.titulo, or map r.falla / r.codigo
//
// Enviar returns when the server has taken the message or the attempt has
// failed. libcurl works on a thread of its own while the caller waits in a
// local event loop that keeps windows painted but holds the user's input
// back; the callbacks run on the caller's thread, in order, while it waits.
//
// The connection:
// - ssl true: implicit TLS on port 465 (the setting Correo/PuertoTlsImplicito),
//   STARTTLS required on any other port.
// - ssl false: STARTTLS when the server offers it; required when
//   autenticar is on, so a user and password never travel in the clear
//   (with no STARTTLS offered the attempt ends after EHLO, SinCanalSeguro).
// - The server's certificate and name are always verified: against the
//   system's store, or the authorities of the setting Correo/CertificadosCA
//   (a PEM file or a folder of them) when it names one.
// - Connecting may take 10 s; a command the server leaves unanswered, or an
//   upload standing still, for PeticionHttp::TiempoEspera()
//   (Servicios/TiempoEsperaWeb, rounded up to whole seconds) ends it.
//
// The message: the text body in UTF-8, the attachments in base64 in the
// order given, the subject RFC 2047-encoded when it is not plain ASCII; CR
// and LF are taken out of every header value. The password is never part of
// a text this module gives back.
namespace EnvioSMTP {

// Why a send did not happen.
enum class Falla {
    Ninguna,
    SinInternet,     // the system says the computer is offline
    SinServidor,     // empty server name
    SinPuerto,       // no port (0, or not one of 1..65535)
    SinDestinatario, // no address after splitting para
    ArchivoFaltante, // an attachment names no file, even ignoring letter case
    Conexion,        // name not resolved, connection refused, time-out, silent server
    Autenticacion,   // the server refused the user or password
    SinCanalSeguro,  // TLS needed and the server offers no STARTTLS
    Otra,            // anything else libcurl reports (certificate, 4xx or 5xx reply, ...)
};

struct Adjunto {
    QString ruta = {};
    QString nombre = {}; // the name the recipient sees; empty: the file name of ruta
};

struct Mensaje {
    QString servidor;
    int puerto = 0;
    bool ssl = false;
    bool autenticar = false;
    QString usuario;
    QString password;
    QString de;   // sender address; "Name <a@b>" keeps the name in the header
    QString para; // addresses separated by ";" or ","
    QString asunto;
    QString cuerpo;
    QList<Adjunto> adjuntos;
};

struct Resultado {
    bool enviado = false;
    Falla falla = Falla::Ninguna;
    // The text and box title of the failure, in the words the document
    // e-mail shows (see Fallo).
    QString texto;
    QString titulo;
    int codigo = 0; // libcurl's CURLcode, 0 when libcurl did not fail
    // The server's whole reply to the command it refused, its lines joined
    // by "\n"; else its last reply line before QUIT, when one came.
    QString respuesta;
};

struct Avisos {
    std::function<void(const QString &)> estado = {}; // each final reply line of the server
    std::function<void(int)> progreso = {};           // percent: stages up to DATA, then the upload
};

// Sends the message. Checks server, port, recipients and attachments first,
// then connects. Does not ask about the internet: see HayInternet.
Resultado Enviar(const Mensaje &mensaje, const Avisos &avisos = {});

// A command the server refused (Otra) shows as the step's words and the
// server's reply on the next line ("El servidor de correo rechazó al
// destinatario:\n550 5.1.1 ..."), titled by the reply's code ("550").
//
// The text and title of a failure that libcurl did not give:
//   SinInternet     "No se puede enviar el correo. Verificar la conexión a internet si está disponible", "0"
//   SinServidor     "No se ha indicado el servidor de correo", "0"
//   SinPuerto       "No se ha indicado el puerto del servidor", "0"
//   SinDestinatario "No se ha indicado el destinatario del correo", "0"
//   ArchivoFaltante "No se ha encontrado el archivo en la siguiente ruta: " + detalle, "Adjuntando Archivos"
//   Conexion        "Posible error : nombre del Servidor incorrecto o número de puerto incorrecto", "-2147220973"
//   Autenticacion   "Posible error : error en la el nombre de usuario, o en el password ", "-2147220975"
Resultado Fallo(Falla falla, const QString &detalle = {});

// Whether the system knows of a network: only a definite "disconnected"
// answers false (an unknown state lets the send try).
bool HayInternet();
// Tests put their own answer in place of the system's; an empty function
// restores it.
void SustituirHayInternet(std::function<bool()> comprobacion);

// A port text read as its leading whole number (blanks before it skipped):
// "587" and " 25x" give 587 and 25; "", "abc" and "-1" give 0.
int Puerto(const QString &texto);

// The file a path names: the path itself, or else the one file of its folder
// whose name matches ignoring letter case (".PDF" written, ".pdf" asked).
// Empty when there is none.
QString BuscarArchivo(const QString &ruta);

// The addresses of a recipient text, split at ";" and ",", trimmed, empties
// dropped.
QStringList Destinatarios(const QString &para);

// A subject as its header carries it: as is when plain printable ASCII,
// else RFC 2047 "=?UTF-8?B?...?=" words. CR and LF removed first.
QByteArray CodificarAsunto(const QString &asunto);

} // namespace EnvioSMTP
