#include "clsCDOmail.h"

#include "EnvioSMTP.h"

#include <QApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

clsCDOmail::clsCDOmail(QObject *padre) : QObject(padre) {}

bool clsCDOmail::Fallar(const QString &descripcion, const QString &numero)
{
    Q_EMIT Error(descripcion, numero);
    return false;
}

bool clsCDOmail::Enviar_Backup()
{
    using EnvioSMTP::Falla;
    const auto fallar = [this](Falla falla, const QString &detalle = {}) {
        const EnvioSMTP::Resultado r = EnvioSMTP::Fallo(falla, detalle);
        return Fallar(r.texto, r.titulo);
    };

    Q_EMIT Status(u"Confirmando Conexión a Internet..."_s);
    if (!EnvioSMTP::HayInternet())
        return fallar(Falla::SinInternet);
    // Nothing is tried against a server that was never named, nor on port 0.
    if (Servidor.trimmed().isEmpty())
        return fallar(Falla::SinServidor);
    const int numeroPuerto = EnvioSMTP::Puerto(puerto);
    if (numeroPuerto == 0)
        return fallar(Falla::SinPuerto);

    Q_EMIT Status(u"Conectando con SMTP Server ("_s + Servidor + u")..."_s);
    EnvioSMTP::Mensaje mensaje;
    mensaje.servidor = Servidor.trimmed();
    mensaje.puerto = numeroPuerto;
    mensaje.ssl = ssl;
    mensaje.autenticar = UseAuntentificacion;
    if (UseAuntentificacion) {
        mensaje.usuario = USUARIO;
        mensaje.password = Password;
    }

    Q_EMIT Status(u"Preparando la Información a Enviar..."_s);
    mensaje.de = de;
    mensaje.para = para;
    mensaje.asunto = Asunto;
    mensaje.cuerpo = Mensaje;

    // The PDF first, then the XML; a missing one stops everything before
    // anything is sent.
    for (const QString &ruta : {AdjuntoPDF, AdjuntoXML}) {
        if (ruta.isEmpty())
            continue;
        const QString hallada = EnvioSMTP::BuscarArchivo(ruta);
        if (hallada.isEmpty())
            return fallar(Falla::ArchivoFaltante, ruta);
        // The name after the last separator of either kind: a folder stored
        // with "\" still gives the file's own name.
        const QString nombre = ruta.mid(qMax(ruta.lastIndexOf(u'\\'), ruta.lastIndexOf(u'/')) + 1);
        Q_EMIT Status(u"Adjuntando Archivo,"_s + nombre + u"..."_s);
        mensaje.adjuntos.append({hallada, nombre});
    }

    Q_EMIT Status(u"Enviando Correo..."_s);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const EnvioSMTP::Resultado resultado = EnvioSMTP::Enviar(mensaje);
    QApplication::restoreOverrideCursor();
    if (!resultado.enviado)
        return Fallar(resultado.texto, resultado.titulo);
    Q_EMIT EnvioCompleto();
    return true;
}
