#include "EnvioSMTP.h"

#include "core/base/Ajustes.h"
#include "core/net/PeticionHttp.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInformation>
#include <QRegularExpression>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;

namespace {

// Authorities the server's certificate is checked against; empty: the
// system's store.
const Ajuste<QString> CertificadosCA(u"Correo"_s, u"CertificadosCA"_s, QString());
// The port on which ssl means TLS from the first byte rather than STARTTLS.
const Ajuste<int> PuertoTlsImplicito(u"Correo"_s, u"PuertoTlsImplicito"_s, 465);

constexpr long SegundosConexion = 10;

std::function<bool()> &ComprobacionInternet()
{
    static std::function<bool()> comprobacion;
    return comprobacion;
}

// The codes the document e-mail reports: the mail component's, as the
// signed 32-bit numbers it showed them.
QString CodigoFirmado(quint32 codigo)
{
    return QString::number(static_cast<qint32>(codigo));
}

QString SinSaltos(QString texto)
{
    texto.remove(u'\r');
    texto.remove(u'\n');
    return texto;
}

// "Nombre <a@b.mx>" → "<a@b.mx>"; "a@b.mx" → "<a@b.mx>".
QByteArray Sobre(const QString &direccion)
{
    const QString limpia = SinSaltos(direccion).trimmed();
    const qsizetype abre = limpia.lastIndexOf(u'<');
    const qsizetype cierra = limpia.lastIndexOf(u'>');
    const QString pura = abre >= 0 && cierra > abre ? limpia.mid(abre + 1, cierra - abre - 1).trimmed() : limpia;
    return "<" + pura.toUtf8() + ">";
}

QByteArray TipoArchivo(const QString &nombre)
{
    const QString extension = QFileInfo(nombre).suffix().toLower();
    if (extension == u"pdf")
        return "application/pdf";
    if (extension == u"xml")
        return "application/xml";
    return "application/octet-stream";
}

// How far a send has got, by the last command the server answered.
int PorcentajeDeEtapa(const QByteArray &verbo)
{
    static const QList<QPair<QByteArray, int>> etapas = {
        {"", 5},      {"EHLO", 10}, {"HELO", 10}, {"STARTTLS", 15}, {"AUTH", 20},
        {"MAIL", 25}, {"RCPT", 30},
    };
    for (const auto &[nombre, porcentaje] : etapas)
        if (nombre == verbo)
            return porcentaje;
    return -1;
}
constexpr int PorcentajeInicioDatos = 35;
constexpr int PorcentajeFinDatos = 95;

// The words the clerk reads above the server's refusal, by the command it
// refused ("" the greeting, "CUERPO" the message's end).
QString PasoRechazado(const QByteArray &verbo)
{
    static const QList<QPair<QByteArray, QString>> pasos = {
        {"", u"El servidor de correo no aceptó la conexión:"_s},
        {"EHLO", u"El servidor de correo no aceptó el saludo del equipo:"_s},
        {"HELO", u"El servidor de correo no aceptó el saludo del equipo:"_s},
        {"MAIL", u"El servidor de correo rechazó al remitente:"_s},
        {"RCPT", u"El servidor de correo rechazó al destinatario:"_s},
        {"DATA", u"El servidor de correo no aceptó el mensaje:"_s},
        {"CUERPO", u"El servidor de correo no aceptó el mensaje:"_s},
    };
    for (const auto &[nombre, texto] : pasos)
        if (nombre == verbo)
            return texto;
    return u"El servidor de correo rechazó la orden "_s + QString::fromLatin1(verbo) + u':';
}

// Everything the worker needs, prepared on the caller's thread: the worker
// reads no setting and no file.
struct Trabajo {
    QByteArray url;
    long usarSsl = CURLUSESSL_TRY;
    bool autenticar = false;
    QByteArray usuario;
    QByteArray password;
    QByteArray remitente;
    QList<QByteArray> destinatarios;
    QList<QByteArray> encabezados;
    QByteArray cuerpo;
    struct Parte {
        QByteArray nombre;
        QByteArray tipo;
        QByteArray datos;
    };
    QList<Parte> partes;
    QByteArray autoridades; // file or folder; empty: the system's store
    bool autoridadesCarpeta = false;
    long esperaSegundos = 30; // libcurl counts these waits in whole seconds

    // Posted to the caller's thread.
    std::function<void(const QString &)> avisarEstado;
    std::function<void(int)> avisarProgreso;

    // The worker's own state.
    QByteArray pendiente;              // a reply line not yet complete
    QList<QByteArray> lineasRespuesta; // the "250-" lines of a reply still going on
    QByteArray ultimoVerbo;
    // The server's answers to what was asked of it, not its goodbye to
    // QUIT, which libcurl sends after a failure too: the last reply line,
    // and the whole reply, with its verb, when it refused the command.
    QByteArray ultimaRespuesta;
    QByteArray rechazo;
    QByteArray verboRechazado;
    int porcentaje = -1;

    void Progreso(int nuevo)
    {
        if (nuevo > porcentaje) {
            porcentaje = nuevo;
            avisarProgreso(nuevo);
        }
    }

    void LineaDelServidor(const QByteArray &linea)
    {
        // A reply's last line has a blank after its code; "250-" lines go on.
        if (linea.size() >= 4 && linea.at(3) == '-') {
            lineasRespuesta << linea;
            return;
        }
        if (linea.size() < 4 || linea.at(3) != ' ')
            return;
        lineasRespuesta << linea;
        const QByteArray completa = lineasRespuesta.join('\n');
        lineasRespuesta.clear();
        avisarEstado(QString::fromUtf8(linea));
        const bool bien = linea.startsWith('2') || linea.startsWith('3');
        if (ultimoVerbo != "QUIT") {
            ultimaRespuesta = linea;
            // A refusal libcurl got past (EHLO, then HELO) is forgotten at
            // the next good reply.
            rechazo = bien ? QByteArray() : completa;
            verboRechazado = bien ? QByteArray() : ultimoVerbo;
        }
        if (ultimoVerbo == "DATA" && linea.startsWith("354")) {
            Progreso(PorcentajeInicioDatos);
            ultimoVerbo = "CUERPO"; // the message itself goes now, as data
        } else if (ultimoVerbo == "CUERPO") {
            if (bien)
                Progreso(100); // the reply to the message's end: it was taken
        } else if (bien) {
            const int etapa = PorcentajeDeEtapa(ultimoVerbo);
            if (etapa >= 0)
                Progreso(etapa);
        }
    }

    void Recibido(const char *datos, size_t largo)
    {
        pendiente.append(datos, static_cast<qsizetype>(largo));
        qsizetype fin;
        while ((fin = pendiente.indexOf('\n')) >= 0) {
            LineaDelServidor(pendiente.left(fin).trimmed());
            pendiente.remove(0, fin + 1);
        }
    }

    void Enviado(const char *datos, size_t largo)
    {
        // Only the command's verb is kept: what follows AUTH, or the lines
        // a LOGIN exchange sends, carry the credentials.
        static const QList<QByteArray> verbos = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL", "RCPT",
                                                 "DATA", "QUIT", "RSET", "NOOP"};
        const QByteArray linea = QByteArray(datos, static_cast<qsizetype>(largo)).trimmed();
        const QByteArray verbo = linea.left(linea.indexOf(' ') < 0 ? linea.size() : linea.indexOf(' ')).toUpper();
        if (verbos.contains(verbo))
            ultimoVerbo = verbo;
    }

    static int Depurar(CURL *, curl_infotype tipo, char *datos, size_t largo, void *usuario)
    {
        auto *t = static_cast<Trabajo *>(usuario);
        if (tipo == CURLINFO_HEADER_IN)
            t->Recibido(datos, largo);
        else if (tipo == CURLINFO_HEADER_OUT)
            t->Enviado(datos, largo);
        return 0;
    }

    static int Avance(void *usuario, curl_off_t, curl_off_t, curl_off_t total, curl_off_t hecho)
    {
        auto *t = static_cast<Trabajo *>(usuario);
        if (total > 0 && hecho > 0)
            t->Progreso(PorcentajeInicioDatos +
                        static_cast<int>(hecho * (PorcentajeFinDatos - PorcentajeInicioDatos) / total));
        return 0;
    }

    EnvioSMTP::Resultado Ejecutar();
};

// Frees what libcurl was handed, whatever way Ejecutar leaves.
struct Recursos {
    CURL *facil = nullptr;
    curl_mime *mime = nullptr;
    curl_slist *destinatarios = nullptr;
    curl_slist *encabezados = nullptr;
    ~Recursos()
    {
        if (facil)
            curl_easy_cleanup(facil);
        curl_mime_free(mime);
        curl_slist_free_all(destinatarios);
        curl_slist_free_all(encabezados);
    }
};

EnvioSMTP::Resultado Trabajo::Ejecutar()
{
    using EnvioSMTP::Falla;
    Recursos r;
    char error[CURL_ERROR_SIZE] = {};
    r.facil = curl_easy_init();
    if (!r.facil) {
        EnvioSMTP::Resultado resultado;
        resultado.falla = Falla::Otra;
        resultado.codigo = CURLE_FAILED_INIT;
        resultado.texto = QString::fromUtf8(curl_easy_strerror(CURLE_FAILED_INIT));
        resultado.titulo = QString::number(CURLE_FAILED_INIT);
        return resultado;
    }
    CURL *c = r.facil;
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USE_SSL, usarSsl);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!autoridades.isEmpty())
        curl_easy_setopt(c, autoridadesCarpeta ? CURLOPT_CAPATH : CURLOPT_CAINFO, autoridades.constData());
#ifdef Q_OS_WIN
    else
        curl_easy_setopt(c, CURLOPT_SSL_OPTIONS, static_cast<long>(CURLSSLOPT_NATIVE_CA));
#endif
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, SegundosConexion);
    // A stall: a command the server leaves unanswered, or the message's
    // upload standing still, for the time allowed.
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, esperaSegundos);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, esperaSegundos);
    if (autenticar) {
        curl_easy_setopt(c, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    }
    curl_easy_setopt(c, CURLOPT_MAIL_FROM, remitente.constData());
    for (const QByteArray &d : destinatarios)
        r.destinatarios = curl_slist_append(r.destinatarios, d.constData());
    curl_easy_setopt(c, CURLOPT_MAIL_RCPT, r.destinatarios);
    for (const QByteArray &e : encabezados)
        r.encabezados = curl_slist_append(r.encabezados, e.constData());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, r.encabezados);

    r.mime = curl_mime_init(c);
    curl_mimepart *texto = curl_mime_addpart(r.mime);
    curl_mime_data(texto, cuerpo.constData(), static_cast<size_t>(cuerpo.size()));
    curl_mime_type(texto, "text/plain; charset=UTF-8");
    curl_mime_encoder(texto, "quoted-printable");
    for (const Parte &p : partes) {
        curl_mimepart *parte = curl_mime_addpart(r.mime);
        curl_mime_data(parte, p.datos.constData(), static_cast<size_t>(p.datos.size()));
        curl_mime_filename(parte, p.nombre.constData());
        curl_mime_type(parte, p.tipo.constData());
        curl_mime_encoder(parte, "base64");
    }
    curl_easy_setopt(c, CURLOPT_MIMEPOST, r.mime);

    // Server replies and commands come through the debug channel: they
    // give the stages and the last reply.
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Trabajo::Depurar);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, this);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Trabajo::Avance);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, this);

    const CURLcode codigo = curl_easy_perform(c);

    EnvioSMTP::Resultado resultado;
    resultado.respuesta = QString::fromUtf8(rechazo.isEmpty() ? ultimaRespuesta : rechazo);
    if (codigo == CURLE_OK) {
        Progreso(100);
        resultado.enviado = true;
        return resultado;
    }
    resultado.codigo = codigo;
    switch (codigo) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
        resultado.falla = Falla::Conexion;
        break;
    case CURLE_LOGIN_DENIED:
        resultado.falla = Falla::Autenticacion;
        break;
    case CURLE_USE_SSL_FAILED:
        resultado.falla = Falla::SinCanalSeguro;
        break;
    default:
        resultado.falla = Falla::Otra;
        break;
    }
    if (resultado.falla == Falla::Conexion || resultado.falla == Falla::Autenticacion) {
        const EnvioSMTP::Resultado textos = EnvioSMTP::Fallo(resultado.falla);
        resultado.texto = textos.texto;
        resultado.titulo = textos.titulo;
        return resultado;
    }
    // The server refused a command: its own reply, titled by its code,
    // under the words of the step it refused.
    if (resultado.falla == Falla::Otra && !rechazo.isEmpty()) {
        resultado.texto = PasoRechazado(verboRechazado) + u"\n"_s + resultado.respuesta;
        resultado.titulo = QString::fromLatin1(rechazo.left(3));
        return resultado;
    }
    QString detalle = QString::fromUtf8(error).trimmed();
    if (detalle.isEmpty())
        detalle = QString::fromUtf8(curl_easy_strerror(codigo));
    if (resultado.falla == Falla::SinCanalSeguro)
        detalle = u"El servidor no ofrece una conexión segura (STARTTLS): el usuario y la contraseña no se "
                  u"envían sin ella. "_s +
                  detalle;
    if (!ultimaRespuesta.isEmpty())
        detalle += u"\n"_s + resultado.respuesta;
    resultado.texto = detalle;
    resultado.titulo = QString::number(codigo);
    return resultado;
}

void IniciarCurl()
{
    static std::once_flag hecho;
    std::call_once(hecho, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool TlsImplicito(const EnvioSMTP::Mensaje &m)
{
    return m.ssl && m.puerto == PuertoTlsImplicito.valor();
}

QByteArray Url(const EnvioSMTP::Mensaje &m)
{
    QString anfitrion = m.servidor.trimmed();
    if (QHostAddress(anfitrion).protocol() == QAbstractSocket::IPv6Protocol)
        anfitrion = u'[' + anfitrion + u']';
    const bool implicito = TlsImplicito(m);
    // The path is the name EHLO gives for this computer.
    QString equipo = QSysInfo::machineHostName();
    if (equipo.isEmpty())
        equipo = u"localhost"_s;
    return (implicito ? "smtps://" : "smtp://") + QUrl::toPercentEncoding(anfitrion, "[]:") + ':' +
           QByteArray::number(m.puerto) + '/' + QUrl::toPercentEncoding(equipo);
}

// An address for a header: a name before "<...>" that is not plain ASCII
// goes in encoded words, the address itself stays as it is.
QByteArray Direccion(const QString &texto)
{
    const QString limpia = SinSaltos(texto).trimmed();
    const qsizetype abre = limpia.lastIndexOf(u'<');
    if (abre <= 0)
        return limpia.toUtf8();
    return EnvioSMTP::CodificarAsunto(limpia.left(abre).trimmed()) + ' ' + limpia.mid(abre).toUtf8();
}

QList<QByteArray> Encabezados(const EnvioSMTP::Mensaje &m, const QStringList &para)
{
    QByteArray dominio = Sobre(m.de).mid(Sobre(m.de).indexOf('@') + 1);
    dominio.chop(1);
    if (dominio.isEmpty())
        dominio = "kantelo";
    QList<QByteArray> destinos;
    for (const QString &direccion : para)
        destinos << Direccion(direccion);
    QList<QByteArray> lista;
    lista << "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toLatin1();
    lista << "From: " + Direccion(m.de);
    lista << "To: " + destinos.join(", ");
    lista << "Subject: " + EnvioSMTP::CodificarAsunto(m.asunto);
    lista << "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toLatin1() + '@' + dominio + '>';
    return lista;
}

} // namespace

namespace EnvioSMTP {

Resultado Fallo(Falla falla, const QString &detalle)
{
    struct Texto {
        Falla falla;
        QString texto;
        QString titulo;
    };
    static const Texto textos[] = {
        {Falla::SinInternet, u"No se puede enviar el correo. Verificar la conexión a internet si está disponible"_s,
         u"0"_s},
        {Falla::SinServidor, u"No se ha indicado el servidor de correo"_s, u"0"_s},
        {Falla::SinPuerto, u"No se ha indicado el puerto del servidor"_s, u"0"_s},
        {Falla::SinDestinatario, u"No se ha indicado el destinatario del correo"_s, u"0"_s},
        {Falla::ArchivoFaltante, u"No se ha encontrado el archivo en la siguiente ruta: "_s, u"Adjuntando Archivos"_s},
        {Falla::Conexion, u"Posible error : nombre del Servidor incorrecto o número de puerto incorrecto"_s,
         CodigoFirmado(0x80040213u)},
        {Falla::Autenticacion, u"Posible error : error en la el nombre de usuario, o en el password "_s,
         CodigoFirmado(0x80040211u)},
    };
    Resultado r;
    r.falla = falla;
    r.enviado = falla == Falla::Ninguna;
    r.texto = detalle;
    for (const Texto &t : textos) {
        if (t.falla == falla) {
            r.texto = falla == Falla::ArchivoFaltante ? t.texto + detalle : t.texto;
            r.titulo = t.titulo;
        }
    }
    return r;
}

bool HayInternet()
{
    if (ComprobacionInternet())
        return ComprobacionInternet()();
    static const bool cargado = QNetworkInformation::loadDefaultBackend();
    const QNetworkInformation *informacion = cargado ? QNetworkInformation::instance() : nullptr;
    return !informacion || informacion->reachability() != QNetworkInformation::Reachability::Disconnected;
}

void SustituirHayInternet(std::function<bool()> comprobacion)
{
    ComprobacionInternet() = std::move(comprobacion);
}

int Puerto(const QString &texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).isSpace())
        ++i;
    qint64 valor = 0;
    bool hayDigito = false;
    for (; i < texto.size() && texto.at(i) >= u'0' && texto.at(i) <= u'9'; ++i) {
        hayDigito = true;
        valor = valor * 10 + (texto.at(i).unicode() - u'0');
        if (valor > 65535)
            return 0;
    }
    return hayDigito ? static_cast<int>(valor) : 0;
}

QString BuscarArchivo(const QString &ruta)
{
    if (ruta.isEmpty())
        return {};
    const QFileInfo info(ruta);
    if (info.isFile())
        return ruta;
    // Every name of the folder is compared: a name filter would read "[" or
    // "*" in the file's name as a pattern.
    const QDir carpeta = info.dir();
    for (const QString &nombre : carpeta.entryList(QDir::Files | QDir::Hidden, QDir::Name))
        if (nombre.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return carpeta.filePath(nombre);
    return {};
}

QStringList Destinatarios(const QString &para)
{
    static const QRegularExpression separador(u"[;,]"_s);
    QStringList direcciones;
    for (const QString &parte : SinSaltos(para).split(separador)) {
        const QString limpia = parte.trimmed();
        if (!limpia.isEmpty())
            direcciones << limpia;
    }
    return direcciones;
}

QByteArray CodificarAsunto(const QString &asunto)
{
    const QString limpio = SinSaltos(asunto);
    const QByteArray utf8 = limpio.toUtf8();
    const bool simple = std::all_of(utf8.cbegin(), utf8.cend(), [](char c) { return c >= 0x20 && c < 0x7f; });
    if (simple && !limpio.contains(u"=?"_s))
        return utf8;
    // Encoded words of at most 45 bytes (60 in base64, 72 with their marks),
    // never cutting a character in two.
    QByteArray salida;
    qsizetype inicio = 0;
    while (inicio < utf8.size()) {
        qsizetype fin = qMin(inicio + 45, utf8.size());
        while (fin < utf8.size() && (static_cast<unsigned char>(utf8.at(fin)) & 0xC0) == 0x80)
            --fin;
        if (!salida.isEmpty())
            salida += ' ';
        salida += "=?UTF-8?B?" + utf8.mid(inicio, fin - inicio).toBase64() + "?=";
        inicio = fin;
    }
    return salida;
}

Resultado Enviar(const Mensaje &mensaje, const Avisos &avisos)
{
    if (mensaje.servidor.trimmed().isEmpty())
        return Fallo(Falla::SinServidor);
    if (mensaje.puerto <= 0 || mensaje.puerto > 65535)
        return Fallo(Falla::SinPuerto);
    const QStringList para = Destinatarios(mensaje.para);
    if (para.isEmpty())
        return Fallo(Falla::SinDestinatario);

    auto trabajo = std::make_shared<Trabajo>();
    for (const Adjunto &adjunto : mensaje.adjuntos) {
        const QString ruta = BuscarArchivo(adjunto.ruta);
        QFile archivo(ruta);
        if (ruta.isEmpty() || !archivo.open(QIODevice::ReadOnly))
            return Fallo(Falla::ArchivoFaltante, adjunto.ruta);
        const QString nombre = adjunto.nombre.isEmpty() ? QFileInfo(adjunto.ruta).fileName() : adjunto.nombre;
        trabajo->partes.append({SinSaltos(nombre).toUtf8(), TipoArchivo(nombre), archivo.readAll()});
    }

    trabajo->url = Url(mensaje);
    trabajo->usarSsl = mensaje.ssl || mensaje.autenticar ? CURLUSESSL_ALL : CURLUSESSL_TRY;
    trabajo->autenticar = mensaje.autenticar;
    if (mensaje.autenticar) {
        trabajo->usuario = mensaje.usuario.toUtf8();
        trabajo->password = mensaje.password.toUtf8();
    }
    trabajo->remitente = Sobre(mensaje.de);
    for (const QString &direccion : para)
        trabajo->destinatarios << Sobre(direccion);
    trabajo->encabezados = Encabezados(mensaje, para);
    // Lines end in CRLF on the wire, however the text was typed.
    QString cuerpo = mensaje.cuerpo;
    cuerpo.replace(u"\r\n"_s, u"\n"_s).replace(u'\r', u'\n').replace(u"\n"_s, u"\r\n"_s);
    trabajo->cuerpo = cuerpo.toUtf8();
    const QString autoridades = CertificadosCA.valor().trimmed();
    trabajo->autoridades = QFile::encodeName(autoridades);
    trabajo->autoridadesCarpeta = !autoridades.isEmpty() && QFileInfo(autoridades).isDir();
    trabajo->esperaSegundos = qMax(1L, static_cast<long>(std::ceil(PeticionHttp::TiempoEspera())));

    // The callbacks run on this thread: the worker posts them to receptor,
    // in the order they happen; the result comes last, by the same road.
    QObject receptor;
    QEventLoop espera;
    Resultado resultado;
    bool terminado = false;
    trabajo->avisarEstado = [&receptor, estado = avisos.estado](const QString &texto) {
        if (estado)
            QMetaObject::invokeMethod(&receptor, [estado, texto] { estado(texto); }, Qt::QueuedConnection);
    };
    trabajo->avisarProgreso = [&receptor, progreso = avisos.progreso](int porcentaje) {
        if (progreso)
            QMetaObject::invokeMethod(&receptor, [progreso, porcentaje] { progreso(porcentaje); },
                                      Qt::QueuedConnection);
    };

    IniciarCurl();
    std::thread hilo([trabajo, &receptor, &espera, &resultado, &terminado] {
        const Resultado hecho = trabajo->Ejecutar();
        QMetaObject::invokeMethod(
            &receptor,
            [&, hecho] {
                resultado = hecho;
                terminado = true;
                espera.quit();
            },
            Qt::QueuedConnection);
    });
    espera.exec(QEventLoop::ExcludeUserInputEvents);
    hilo.join();
    // A loop ended from outside (the program closing) leaves the last posts
    // undelivered: they are delivered now, the result among them.
    if (!terminado)
        QCoreApplication::sendPostedEvents(&receptor, QEvent::MetaCall);
    return resultado;
}

} // namespace EnvioSMTP
