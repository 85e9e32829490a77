#pragma once

#include "ModMail.h"

#include <QAbstractSocket>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTcpSocket;
class QTimer;

// The mail window that speaks SMTP itself over a TCP socket: on its first
// activation it sends the message of its boxes, with the PDF and the XML
// uuencoded after the text, to port Puerto of Servidor. It closes itself
// once the server has said goodbye; a refusal or a socket failure is shown
// and leaves it open. Nothing in the program opens it.
class Mail : public QWidget {
    Q_OBJECT
public:
    explicit Mail(QWidget *parent = nullptr);
    ~Mail() override;

    QString VServer;
    QString VFrom;
    QString VAddress;
    QString VSubject;
    QString VMensaje;
    QString VArchivoPDF;
    QString VArchivoXML;
    // The SMTP port; tests point it at their own server.
    quint16 Puerto = 25;

    QLineEdit *Servidor;
    QLineEdit *Nombre;
    QLineEdit *MiMail;
    QLineEdit *ParaMail;
    QLineEdit *CCMail;
    QLineEdit *Titulo;
    QLineEdit *Archivo;
    QPlainTextEdit *Mensaje;
    QPlainTextEdit *Recibidos;
    QLabel *Estado;
    QPushButton *Enviar;
    QPushButton *Cerrar;
    QPushButton *Eliminar;
    QPushButton *Agregar;
    QTcpSocket *Sock1;
    QTimer *Timer1;

    void Enviar_Click();
    void Cerrar_Click();
    void Eliminar_Click();

protected:
    void showEvent(QShowEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void Form_Load();
    void Sock1_Connect();
    void Sock1_DataArrival();
    void Sock1_Error(QAbstractSocket::SocketError error);
    void Timer1_Timer();
    void SinRespuesta();
    // Closes the socket, restores the pointer and shows why the dialogue
    // ended there.
    void Interrumpir(const ModMail::AvisoSocket &aviso);
    void EsperarPuntero();
    void RestaurarPuntero();

    std::unique_ptr<ModMail::Conversacion> m_conversacion;
    QByteArray m_pendiente;
    QTimer *m_espera;
    bool m_cargada = false;
    bool m_enviado = false;
    bool m_punteroEspera = false;
    bool m_errorSocket = false;
};
