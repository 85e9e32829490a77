#pragma once

#include <QString>

class QWidget;

namespace ModEstandar {

// Sends a document by e-mail with the company's mail settings (VARSIS):
// shows frmEMail modally, which sends and tells the outcome, and returns
// whether the server took the message, so that the caller marks the
// document as sent only then. asunto and mensaje follow the company's
// subject and text after a blank; archivoXML empty sends the PDF alone.
bool CargaConfiguracionCorreo(const QString &para, const QString &asunto, const QString &mensaje,
                              const QString &archivoPDF, const QString &archivoXML, QWidget *padre = nullptr);

} // namespace ModEstandar
