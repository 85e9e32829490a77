#pragma once

#include <QObject>
#include <QString>

// The sender of a document's e-mail: its properties are the message and the
// server, Enviar_Backup sends through EnvioSMTP, and every call ends in
// exactly one Error or one EnvioCompleto, after Status texts in order.
class clsCDOmail : public QObject {
    Q_OBJECT
public:
    explicit clsCDOmail(QObject *padre = nullptr);

    // True only when the server took the message.
    bool Enviar_Backup();

    QString Servidor;
    QString para; // one or more addresses, separated by ";" or ","
    QString de;
    QString Asunto;
    QString Mensaje;
    QString AdjuntoXML; // empty: none
    QString AdjuntoPDF; // empty: none
    QString puerto;     // text; read as its leading whole number
    QString USUARIO;
    QString Password;
    bool UseAuntentificacion = false;
    bool ssl = false;

Q_SIGNALS:
    // numero: the failure's number or title, as the box shows it.
    void Error(const QString &DESCRIPCION, const QString &numero);
    void EnvioCompleto();
    void Status(const QString &texto);

private:
    bool Fallar(const QString &descripcion, const QString &numero);
};
