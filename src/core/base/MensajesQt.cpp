/*
 * Shows each message as a modal QMessageBox, translating the icon and the button set to Qt's
 * standard ones and the pressed button back to a Respuesta.
 */
#include "MensajesQt.h"

#include <QApplication>
#include <QMessageBox>

using namespace Mensajes;

Respuesta MensajesQt::Mostrar(const QString &texto, Icono icono, Botones botones, const QString &titulo)
{
    // Parented to the active window when there is one, so the box stays over it.
    QMessageBox caja(QApplication::activeWindow());
    caja.setWindowTitle(titulo);
    caja.setText(texto);
    switch (icono) {
    case Icono::Ninguno: caja.setIcon(QMessageBox::NoIcon); break;
    case Icono::Informacion: caja.setIcon(QMessageBox::Information); break;
    case Icono::Exclamacion: caja.setIcon(QMessageBox::Warning); break;
    case Icono::Critico: caja.setIcon(QMessageBox::Critical); break;
    case Icono::Pregunta: caja.setIcon(QMessageBox::Question); break;
    }
    // Each button set maps to Qt standard buttons, e.g. SiNoCancelar gives Yes, No and Cancel.
    QMessageBox::StandardButtons estandar;
    switch (botones) {
    case Botones::Aceptar: estandar = QMessageBox::Ok; break;
    case Botones::AceptarCancelar: estandar = QMessageBox::Ok | QMessageBox::Cancel; break;
    case Botones::SiNo: estandar = QMessageBox::Yes | QMessageBox::No; break;
    case Botones::SiNoCancelar: estandar = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case Botones::ReintentarCancelar: estandar = QMessageBox::Retry | QMessageBox::Cancel; break;
    }
    caja.setStandardButtons(estandar);
    // exec blocks until the box closes; Cancel and any other result give Cancelar.
    switch (caja.exec()) {
    case QMessageBox::Ok: return Respuesta::Aceptar;
    case QMessageBox::Yes: return Respuesta::Si;
    case QMessageBox::No: return Respuesta::No;
    case QMessageBox::Retry: return Respuesta::Reintentar;
    default: return Respuesta::Cancelar;
    }
}
