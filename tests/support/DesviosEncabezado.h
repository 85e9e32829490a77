#pragma once

#include <QString>
#include <QStringList>

class CajaNumero;
class MensajesGrabadora;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

// A header box of a sales document window (invoice, credit note, quote)
// left for another sub-window of the main window's area, the clerk coming
// back by a click on the window's generate command: what the box's leave
// rule makes of what he typed is what the document carries, as when he
// had left it with Tab. The cases, each typed over what the box held:
// - the postal code 64000 over 42000, which was looked up (HIDALGO /
//   PACHUCA DE SOTO / ARBOLEDAS): its own look-up (NUEVO LEON / MONTERREY
//   / CENTRO) goes with it;
// - "MXN" over dollars at 17.25: the rate is 1;
// - another customer's whole name over the customer looked up: that
//   customer, his key and his RFC.
namespace DesviosEncabezado {

// The name of the other customer.
inline const QString OtroCliente = QStringLiteral("FERRETERIA LA LLAVE");
inline const QString OtroRfc = QStringLiteral("FLL030303CC3");

struct Documento {
    QWidget *ventana = nullptr;
    QComboBox *txtNombreCliente = nullptr;
    QLineEdit *txtCodigoPostal = nullptr;
    QLineEdit *txtColonia = nullptr;
    QLineEdit *txtEstado = nullptr;
    QLineEdit *txtDelegacion = nullptr;
    QComboBox *txtMoneda = nullptr;
    CajaNumero *tdbTipoCambio = nullptr;
    QPushButton *cmdGenerar = nullptr;
};

// What the clerk types into an editable list in place of its text, its tab
// brought to the front (TeclearEncimaDeLista), the text checked.
void EscribirEnLista(QComboBox *caja, const QString &texto);

// The postal code 42000 typed and looked up (Tab), then 64000 typed over it.
void NuevoCodigoPostal(const Documento &d);
// The state, municipality and colony the window shows, and those of 64000.
QStringList Direccion(const Documento &d);
inline const QStringList DireccionNueva = {QStringLiteral("NUEVO LEON"), QStringLiteral("MONTERREY"),
                                           QStringLiteral("CENTRO")};

// The columns "motor" and "caso", a row per case and engine.
void AgregarCasos();

// On the test's database, before the window opens: the catalogs of the two
// postal codes, and the other customer, a copy of the customer 'cliente'
// (the one the document is captured for) under his own name and RFC, and
// the dollar in the currencies.
bool Preparar(qint32 cliente);

// Runs the row's case on the window, which holds a document the command
// generates (customer 'cliente', pesos): the window is put in an area
// beside another sub-window (and taken out again), the box typed over, the
// clerk gone to the other sub-window and back by a click on the command.
// No message is shown.
void Probar(const Documento &d, MensajesGrabadora &mensajes);

// What the document generated stored in its header row ('tabla', one of
// FACTURAS, NOTASCRED, COTIZACIONES) and, for a CFDI, in its receptor and
// currency in the file 'xml': the case's customer, postal code with its
// look-up, currency and rate.
void Revisar(qint32 cliente, const QString &tabla, const QString &serie, int folio, const QString &xml = {});

} // namespace DesviosEncabezado
