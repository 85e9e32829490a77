#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QQueue>
#include <QString>

class QTcpServer;
class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for the web clients' tests. It keeps
// every request it receives and answers each with the next scripted answer
// (the last one is repeated once the script runs out), or keeps silent.
class ServidorFalso : public QObject {
    Q_OBJECT
public:
    struct Respuesta {
        int estado = 200;
        QByteArray razon = "OK";
        QList<QPair<QByteArray, QByteArray>> encabezados;
        QByteArray cuerpo;
        bool callar = false; // reads the request and never answers
        // reads the request, starts the answer and closes the connection
        // halfway through its body
        bool cortar = false;
        // reads the request and keeps it unanswered until Soltar() gives it
        // the next scripted answer: a provider that answers late
        bool retener = false;
        // reads the request and closes the connection without a word: a
        // provider that went down once the request was in
        bool colgar = false;
    };

    struct Peticion {
        QByteArray metodo;
        QByteArray ruta; // path and query, as sent
        QList<QPair<QByteArray, QByteArray>> encabezados;
        QByteArray cuerpo;
        // The value of a header, found without regard to case.
        QByteArray encabezado(const QByteArray &nombre) const;
    };

    explicit ServidorFalso(QObject *parent = nullptr);
    ~ServidorFalso() override;

    // Listens on a free port of 127.0.0.1.
    bool Iniciar();
    quint16 Puerto() const;
    // "http://127.0.0.1:<port>"
    QString Direccion() const;

    void Responder(const Respuesta &respuesta) { m_guion.enqueue(respuesta); }
    // A text/xml answer with this status and body.
    void ResponderXml(int estado, const QByteArray &cuerpo);
    void Callar();
    // The answer breaks off: a client that got its start cannot tell whether
    // the rest said the request was done (and, unlike a connection dropped
    // before any answer, the HTTP stack does not send the request again).
    void Cortar();
    // Reads each request and closes its connection before any answer.
    void Colgar();
    // A provider that answers slowly: the requests that come are kept
    // unanswered until Soltar() gives each its scripted answer.
    void Retener() { m_retener = true; }
    void Soltar();

    const QList<Peticion> &Peticiones() const { return m_peticiones; }
    // Forgets the script, the requests received and those held, so that one
    // server serves every case of a class afresh.
    void Reiniciar();

    // A port of 127.0.0.1 on which nothing listens.
    static quint16 PuertoCerrado();
    // "http://127.0.0.1:<that port>" followed by ruta: an address that refuses.
    static QString DireccionCerrada(const QString &ruta = QString());

private:
    void Leer(QTcpSocket *socket);
    void Contestar(QTcpSocket *socket);

    QTcpServer *m_servidor;
    QQueue<Respuesta> m_guion;
    Respuesta m_ultima;
    QList<Peticion> m_peticiones;
    QList<QPointer<QTcpSocket>> m_retenidos;
    bool m_retener = false;
};
