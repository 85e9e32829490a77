/*
 * Runs a Python SMTP server script as a child process for mail tests and reads back what it
 * recorded. Iniciar builds the command line from the options, starts the interpreter and waits for
 * the script's first output line "LISTO <port>". The script writes into this server's temporary
 * folder: registro.jsonl for commands and authentication attempts, and a mensaje-*.json with a
 * matching .eml per message. The query methods parse those files on each call, so they see
 * whatever has been written by then. For TLS modes one certificate set, made with the openssl
 * tool, is shared by every server of the process.
 */
#include "ServidorSMTP.h"

#include "RutasFuentes.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

// The certificates every server of the process shows, made once.
struct Certificados {
    // QTemporaryDir removes the folder when destroyed, here when the function-local static is
    // destroyed at exit.
    QTemporaryDir carpeta;
    // Empty means every step worked; otherwise the text of the failure.
    QString error;

    QString Ruta(const QString &nombre) const { return carpeta.filePath(nombre); }

    bool Openssl(const QStringList &argumentos)
    {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(u"openssl"_s, argumentos);
        // Stderr is merged so the error text carries openssl's complaints; a failure to start, a
        // crash, a nonzero exit or more than 60 s all count as failure.
        if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
            openssl.exitCode() != 0) {
            error = u"openssl "_s + argumentos.join(u' ') + u": "_s + QString::fromLocal8Bit(openssl.readAll());
            return false;
        }
        return true;
    }

    // A self-signed authority.
    bool Autoridad(const QString &nombre, const QString &cn)
    {
        // An unencrypted P-256 key and a ten-year certificate marked as an authority that may sign
        // certificates.
        return Openssl({u"req"_s, u"-x509"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s,
                        u"-nodes"_s, u"-keyout"_s, Ruta(nombre + u".key"_s), u"-out"_s, Ruta(nombre + u".pem"_s),
                        u"-days"_s, u"3650"_s, u"-subj"_s, u"/CN="_s + cn, u"-addext"_s,
                        u"basicConstraints=critical,CA:TRUE"_s, u"-addext"_s,
                        u"keyUsage=critical,keyCertSign,cRLSign"_s});
    }

    Certificados()
    {
        if (!carpeta.isValid()) {
            error = u"no hay carpeta temporal para los certificados"_s;
            return;
        }
        QFile extensiones(Ruta(u"servidor.ext"_s));
        if (!extensiones.open(QIODevice::WriteOnly) ||
            extensiones.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n"
                              "basicConstraints=CA:FALSE\n"
                              "keyUsage=critical,digitalSignature,keyEncipherment\n"
                              "extendedKeyUsage=serverAuth\n") < 0) {
            error = u"no se pudo escribir "_s + extensiones.fileName();
            return;
        }
        extensiones.close();
        // The && chain stops at the first failure; the order matters because signing the server
        // request needs ca.pem and ca.key made first.
        const bool hecho =
            Autoridad(u"ca"_s, u"Autoridad de prueba Kantelo"_s) && Autoridad(u"otra-ca"_s, u"Otra autoridad"_s) &&
            Openssl({u"req"_s, u"-newkey"_s, u"ec"_s, u"-pkeyopt"_s, u"ec_paramgen_curve:prime256v1"_s, u"-nodes"_s,
                     u"-keyout"_s, Ruta(u"servidor.key"_s), u"-out"_s, Ruta(u"servidor.csr"_s), u"-subj"_s,
                     u"/CN=localhost"_s}) &&
            Openssl({u"x509"_s, u"-req"_s, u"-in"_s, Ruta(u"servidor.csr"_s), u"-CA"_s, Ruta(u"ca.pem"_s),
                     u"-CAkey"_s, Ruta(u"ca.key"_s), u"-CAcreateserial"_s, u"-out"_s, Ruta(u"servidor.pem"_s),
                     u"-days"_s, u"3650"_s, u"-extfile"_s, Ruta(u"servidor.ext"_s)});
        if (!hecho && error.isEmpty())
            error = u"no se pudieron hacer los certificados"_s;
    }
};

Certificados &LosCertificados()
{
    // Made on first use only, when a TLS server starts or an authority path is asked for; the
    // paths are returned whether or not making them worked, and only Iniciar checks error.
    static Certificados certificados;
    return certificados;
}

QString Texto(const QJsonValue &valor)
{
    // Missing keys and non-string values read as an empty string.
    return valor.isString() ? valor.toString() : QString();
}

QString Script()
{
    // Not __FILE__: a compiler cache may make it relative to the build folder.
    return RutasFuentes::Pruebas() + u"/support/servidor_smtp.py"_s;
}

} // namespace

ServidorSMTP::ServidorSMTP() : ServidorSMTP(Opciones{}) {}

ServidorSMTP::ServidorSMTP(const Opciones &opciones) : m_opciones(opciones) {}

ServidorSMTP::~ServidorSMTP()
{
    // Closes the child's input first and waits up to 5 s for it to end by itself, then kills it
    // and waits again, so destruction blocks about 10 s at most.
    if (m_proceso && m_proceso->state() != QProcess::NotRunning) {
        m_proceso->closeWriteChannel();
        if (!m_proceso->waitForFinished(5000)) {
            m_proceso->kill();
            m_proceso->waitForFinished(5000);
        }
    }
}

QString ServidorSMTP::Servidor()
{
    return u"127.0.0.1"_s;
}

QString ServidorSMTP::Python()
{
    // The absolute path when present, else the name looked up on PATH.
    const QString debian = u"/usr/bin/python3"_s;
    return QFileInfo::exists(debian) ? debian : u"python3"_s;
}

QString ServidorSMTP::CertificadoCA()
{
    return LosCertificados().Ruta(u"ca.pem"_s);
}

QString ServidorSMTP::OtraCA()
{
    return LosCertificados().Ruta(u"otra-ca.pem"_s);
}

bool ServidorSMTP::Iniciar()
{
    // A fresh folder per start; replacing the pointer deletes the previous folder and its records.
    m_carpeta = std::make_unique<QTemporaryDir>();
    if (!m_carpeta->isValid()) {
        m_error = u"no hay carpeta temporal para el servidor"_s;
        return false;
    }
    QStringList argumentos = {Script(), u"--carpeta"_s, m_carpeta->path()};
    if (m_opciones.tls != Tls::Ninguno) {
        const Certificados &certificados = LosCertificados();
        if (!certificados.error.isEmpty()) {
            m_error = certificados.error;
            return false;
        }
        // Indexed by the option's integer value, so the order must follow the Tls enumeration;
        // Ninguno never reaches it.
        const QString modos[] = {QString(), u"starttls"_s, u"starttls-obligatorio"_s, u"implicito"_s};
        argumentos << u"--tls"_s << modos[static_cast<int>(m_opciones.tls)] << u"--certificado"_s
                   << certificados.Ruta(u"servidor.pem"_s) << u"--llave"_s << certificados.Ruta(u"servidor.key"_s);
    }
    // Indexed the same way by the authentication option's integer value.
    const QString autenticaciones[] = {u"no"_s, u"obligatoria"_s, u"sin-tls"_s};
    argumentos << u"--auth"_s << autenticaciones[static_cast<int>(m_opciones.autenticacion)] << u"--mecanismos"_s
               << m_opciones.mecanismos.join(u',') << u"--usuario"_s << m_opciones.usuario << u"--password"_s
               << m_opciones.password;
    if (m_opciones.rechazarDestinatarios)
        argumentos << u"--rechazar-rcpt"_s;
    // Each rejection passes its verb and reply as two arguments after its own --rechazo.
    for (const auto &[verbo, respuesta] : m_opciones.rechazos)
        argumentos << u"--rechazo"_s << verbo << respuesta;

    m_proceso = std::make_unique<QProcess>();
    // Stderr goes straight to the test's own stderr, leaving stdout for the ready line.
    m_proceso->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_proceso->start(Python(), argumentos);
    if (!m_proceso->waitForStarted(10000)) {
        m_error = u"no arrancó "_s + Python() + u": "_s + m_proceso->errorString();
        return false;
    }
    // The script says it listens once its socket accepts: no guessing of a
    // start-up delay. The deadline only guards against a broken script.
    QByteArray salida;
    const QDeadlineTimer limite(30000);
    // A false waitForReadyRead with the process alive and time left just retries; qMax keeps the
    // wait at least 1 ms, as 0 would not wait and remainingTime reaches 0 when expired.
    while (!salida.contains('\n')) {
        if (m_proceso->state() == QProcess::NotRunning || limite.hasExpired() ||
            !m_proceso->waitForReadyRead(static_cast<int>(qMax<qint64>(1, limite.remainingTime())))) {
            if (m_proceso->state() == QProcess::NotRunning || limite.hasExpired()) {
                // The message carries all output read so far plus whatever is left.
                m_error = u"el servidor SMTP no arrancó: "_s + QString::fromUtf8(salida + m_proceso->readAll());
                return false;
            }
            continue;
        }
        salida += m_proceso->readAllStandardOutput();
    }
    const QByteArray linea = salida.left(salida.indexOf('\n')).trimmed();
    if (!linea.startsWith("LISTO ")) {
        m_error = u"el servidor SMTP dijo: "_s + QString::fromUtf8(linea);
        return false;
    }
    // mid(6) skips "LISTO ", so "LISTO 2525" gives 2525; a non-numeric port gives 0 and a false
    // return.
    m_puerto = static_cast<quint16>(linea.mid(6).toUInt());
    return m_puerto != 0;
}

QList<QByteArray> ServidorSMTP::LineasRegistro() const
{
    // Before Iniciar there is no folder and so no records.
    if (!m_carpeta)
        return {};
    QFile registro(m_carpeta->filePath(u"registro.jsonl"_s));
    if (!registro.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> lineas;
    // Blank lines, such as the one after the final newline, are skipped.
    for (const QByteArray &linea : registro.readAll().split('\n'))
        if (!linea.trimmed().isEmpty())
            lineas << linea;
    return lineas;
}

QList<ServidorSMTP::Comando> ServidorSMTP::Comandos() const
{
    QList<Comando> comandos;
    for (const QByteArray &linea : LineasRegistro()) {
        // The same file holds commands (with "verbo") and authentication attempts (with
        // "autenticacion"); a line that is not a JSON object gives an empty object and is skipped.
        const QJsonObject o = QJsonDocument::fromJson(linea).object();
        if (o.contains(u"verbo"_s))
            comandos.append({Texto(o.value(u"verbo"_s)), o.value(u"tls"_s).toBool(), Texto(o.value(u"mecanismo"_s))});
    }
    return comandos;
}

QStringList ServidorSMTP::Verbos() const
{
    QStringList verbos;
    for (const Comando &comando : Comandos())
        verbos << comando.verbo;
    return verbos;
}

QList<ServidorSMTP::IntentoAutenticacion> ServidorSMTP::Autenticaciones() const
{
    QList<IntentoAutenticacion> intentos;
    for (const QByteArray &linea : LineasRegistro()) {
        const QJsonObject o = QJsonDocument::fromJson(linea).object();
        if (o.contains(u"autenticacion"_s))
            intentos.append({Texto(o.value(u"autenticacion"_s)), Texto(o.value(u"usuario"_s)),
                             o.value(u"exito"_s).toBool(), o.value(u"tls"_s).toBool()});
    }
    return intentos;
}

QList<ServidorSMTP::MensajeRecibido> ServidorSMTP::Mensajes() const
{
    QList<MensajeRecibido> mensajes;
    if (!m_carpeta)
        return mensajes;
    const QDir carpeta(m_carpeta->path());
    // Sorted by file name, so the list follows the names' order.
    for (const QString &nombre : carpeta.entryList({u"mensaje-*.json"_s}, QDir::Files, QDir::Name)) {
        QFile archivo(carpeta.filePath(nombre));
        if (!archivo.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject o = QJsonDocument::fromJson(archivo.readAll()).object();
        MensajeRecibido m;
        m.remitente = Texto(o.value(u"remitente"_s));
        for (const QJsonValue &d : o.value(u"destinatarios"_s).toArray())
            m.destinatarios << d.toString();
        m.asunto = Texto(o.value(u"asunto"_s));
        m.asuntoCrudo = Texto(o.value(u"asunto_crudo"_s));
        m.de = Texto(o.value(u"de"_s));
        m.para = Texto(o.value(u"para"_s));
        for (const QJsonValue &e : o.value(u"encabezados"_s).toArray())
            m.encabezados.append({e.toArray().at(0).toString(), e.toArray().at(1).toString()});
        m.cuerpo = Texto(o.value(u"cuerpo"_s));
        for (const QJsonValue &valor : o.value(u"adjuntos"_s).toArray()) {
            const QJsonObject a = valor.toObject();
            m.adjuntos.append({Texto(a.value(u"nombre"_s)), Texto(a.value(u"sha256"_s)),
                               static_cast<qint64>(a.value(u"tamano"_s).toDouble()), Texto(a.value(u"tipo"_s)),
                               Texto(a.value(u"codificacion"_s)), Texto(a.value(u"origen"_s))});
        }
        m.tls = o.value(u"tls"_s).toBool();
        m.autenticado = o.value(u"autenticado"_s).toBool();
        // completeBaseName strips ".json", so "mensaje-1.json" pairs with "mensaje-1.eml"; a
        // missing .eml leaves the raw text empty.
        QFile crudo(carpeta.filePath(QFileInfo(nombre).completeBaseName() + u".eml"_s));
        if (crudo.open(QIODevice::ReadOnly))
            m.crudo = crudo.readAll();
        mensajes << m;
    }
    return mensajes;
}
