#pragma once

#include <QByteArray>
#include <QString>

class ServidorFalso;

// ATEB as the one provider a save stamps through, on a local fake server:
// what it receives and how it answers.
namespace PacAtebPrueba {

// ATEB active and principal with its account (ZORVAT_MULTIPAC, VARSIS), no
// stamping attempt remembered, the provider's windows registered, and the
// dispatcher stamping through the providers.
bool Activar();

// The PACS row of ATEB with its address.
bool Direccion(const QString &direccion);

// The CFDI a GeneraTimbre request carries.
QByteArray CfdiEnviado(const QByteArray &sobre);

// ATEB's answer to GeneraTimbre: the stamp as the text of its result.
QByteArray RespuestaTimbre(const QString &timbre);

// Once the held server has a request, it answers with the stamp of the CFDI
// received (written into 'carpeta' as recibido.xml), or with 500 when none
// could be made, and lets go. What was received and answered is kept in
// *recibido and *respondido when given. Polls with a timer the server
// owns.
void TimbrarAlRecibir(ServidorFalso &servidor, const QString &carpeta, QByteArray *recibido = nullptr,
                      QString *respondido = nullptr);

} // namespace PacAtebPrueba
