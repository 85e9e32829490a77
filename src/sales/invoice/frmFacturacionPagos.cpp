// The documents a payment receipt settles: found by series and folio or by
// UUID, each with its capture tax rows, edited in the paid document's
// window and removed.
#include "frmFacturacion.h"

#include "ModFacturacion.h"
#include "RelacionadosVenta.h"

#include "core/base/CajaNumero.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "sales/receipts/DocumentosPago.h"
#include "sales/receipts/Mod_Helper_Pagos20Impuestos.h"
#include "sales/receipts/frmDetPago.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

namespace ColDR = Mod_Helper_Pagos20::ColDR;

// The name under which ModVentanas registers, opens and reports the paid document's editor.
const QString VentanaDetPago = u"frmDetPago"_s;

// While the paid document's editor is open it stays bound to its one row:
// no second one opens and no row goes.
bool EditandoDocumentoPago()
{
    // An editor that exists but is not visible does not count as editing.
    const QWidget *detalle = ModVentanas::Abierta(VentanaDetPago);
    return detalle && detalle->isVisible();
}

} // namespace

void frmFacturacion::ConectarPagos()
{
    // Series typed in capitals, limited to what SoloCaracteresValidos accepts.
    FiltroTeclas::Instalar(txtSerieDR, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
    // Each radio button shows its own search's controls and hides the other's.
    connect(optBuscaPagoFolio, &QRadioButton::clicked, this, [this] { ModoBusquedaDR(true); });
    connect(optAgregaPagoUUID, &QRadioButton::clicked, this, [this] { ModoBusquedaDR(false); });
    connect(CmdBuscarDR, &QPushButton::clicked, this, &frmFacturacion::CmdBuscarDR_Click);
    connect(cmdAgregarPagoUUID, &QPushButton::clicked, this, &frmFacturacion::cmdAgregarPagoUUID_Click);
    connect(CmdModPartidaDR, &QPushButton::clicked, this, &frmFacturacion::CmdModPartidaDR_Click);
    connect(cmdEliminarPartidaDR, &QPushButton::clicked, this, &frmFacturacion::cmdEliminarPartidaDR_Click);
    // The paid document's editor comes with the payment receipts.
    CmdModPartidaDR->setEnabled(ModVentanas::Registrada(VentanaDetPago));
    // Any window's registration change is announced; only this editor's name re-evaluates the
    // button.
    connect(&ModVentanas::Notificador(), &ModVentanas::Avisos::Cambio, this, [this](const QString &nombre) {
        if (nombre == VentanaDetPago)
            CmdModPartidaDR->setEnabled(ModVentanas::Registrada(VentanaDetPago));
    });
}

// Shows the folio search's five controls and hides the UUID search's three, or the reverse. Only
// the UUID mode moves its controls.
void frmFacturacion::ModoBusquedaDR(bool porFolio)
{
    for (QWidget *folio : {static_cast<QWidget *>(lblSerieDR), static_cast<QWidget *>(txtSerieDR),
                           static_cast<QWidget *>(lblFolioDR), static_cast<QWidget *>(txtFolioDR),
                           static_cast<QWidget *>(CmdBuscarDR)})
        folio->setVisible(porFolio);
    for (QWidget *uuid : {static_cast<QWidget *>(lblUUIDPagoRel), static_cast<QWidget *>(txtUUIDPagoRel),
                          static_cast<QWidget *>(cmdAgregarPagoUUID)})
        uuid->setVisible(!porFolio);
    if (porFolio)
        return;
    // Where the folio search's boxes were, below the frame's caption.
    const int titulo = 100;
    // Each control keeps its x and gets a fixed y: its own offset plus the caption's height.
    lblUUIDPagoRel->move(lblUUIDPagoRel->x(), Twips(435 + titulo));
    txtUUIDPagoRel->move(txtUUIDPagoRel->x(), Twips(380 + titulo));
    cmdAgregarPagoUUID->move(cmdAgregarPagoUUID->x(), Twips(200 + titulo));
}

// A row found by either search goes below the others (the first fills the
// blank row an empty grid shows); an invoice of the system brings its taxes
// as the row's capture rows.
bool frmFacturacion::AgregarDocumentoPago(const ModFacturacion::RenglonDocumentoPago &renglon)
{
    // With 0 rows the first document fills the blank row. With 2 rows a row is added and the new
    // document is written at row 3.
    if (PartidaRecepPagos > 0)
        ModMSFlexGrid::AgregarRenglon(MSFlexGridRecepcion);
    ++PartidaRecepPagos;
    // Cells are written in column order from 0, as Celdas() lists them.
    const QStringList celdas = renglon.Celdas();
    for (int c = 0; c < celdas.size(); ++c)
        ModMSFlexGrid::PonerCelda(MSFlexGridRecepcion, PartidaRecepPagos, c, celdas[c]);
    // Only a document marked "1" as in the system brings its taxes; any other value ends here with
    // success.
    if (renglon.estaEnSistema != u"1"_s)
        return true;
    ErrorBD error;
    // The temporary folio for payment taxes is fetched once, at the first document that needs it,
    // and shared by every row. A failed fetch leaves it at 0, so the next document tries again.
    if (FolioTempImpPagos == 0) {
        FolioTempImpPagos = Mod_Helper_Pagos20::TraeFolioTempPagos(&error);
        if (FolioTempImpPagos == 0) {
            Reportar(u"AgregarDocumentoPago"_s, error);
            return false;
        }
    }
    // The taxes are keyed by the new row's number. On failure the row already written stays in the
    // grid and in the counter.
    if (!Mod_Helper_Pagos20::CargaImpuestosFacturaDR(renglon.serie, renglon.folio.toInt(), FolioTempImpPagos,
                                                     PartidaRecepPagos, 1, &error)) {
        Reportar(u"AgregarDocumentoPago"_s, error);
        return false;
    }
    return true;
}

// The outcome of a search: its message, its failure or its row.
bool frmFacturacion::TomarBusquedaDR(const ModFacturacion::BusquedaDocumentoPago &busqueda, const QString &donde)
{
    // The error is looked at first, then the message. With neither and no row, the search counts
    // as done.
    if (busqueda.error.hay()) {
        Reportar(donde, busqueda.error);
        return false;
    }
    if (!busqueda.mensaje.isEmpty()) {
        Mensajes::Mostrar(busqueda.mensaje, Mensajes::Icono::Ninguno);
        return false;
    }
    return !busqueda.renglon || AgregarDocumentoPago(*busqueda.renglon);
}

// A folio is required, the series is not. The boxes are cleared and the payment recomputed only
// after the search succeeded.
void frmFacturacion::CmdBuscarDR_Click()
{
    if (txtFolioDR->text().isEmpty()) {
        Mensajes::Mostrar(ModFacturacion::MensajeSinFolioDR, Mensajes::Icono::Ninguno);
        return;
    }
    if (!TomarBusquedaDR(
            ModFacturacion::BuscarFacturaPorFolio(cmbSucursal->currentText(), txtSerieDR->text(), txtFolioDR->text()),
            u"CmdBuscarDR_Click"_s))
        return;
    txtSerieDR->clear();
    txtFolioDR->clear();
    CalculaMontoPago();
    CalculaTotalesPagos();
}

void frmFacturacion::cmdAgregarPagoUUID_Click()
{
    // Trimmed back into the box, so a UUID of only spaces counts as empty and the box shows what
    // is searched.
    txtUUIDPagoRel->setText(txtUUIDPagoRel->text().trimmed());
    if (txtUUIDPagoRel->text().isEmpty()) {
        Mensajes::Mostrar(ModFacturacion::MensajeSinUUIDDR, Mensajes::Icono::Ninguno);
        txtUUIDPagoRel->setFocus();
        return;
    }
    const ModFacturacion::BusquedaDocumentoPago busqueda =
        ModFacturacion::BuscarDocumentoPorUUID(cmbSucursal->currentText(), txtUUIDPagoRel->text());
    if (busqueda.error.hay() || !busqueda.mensaje.isEmpty()) {
        TomarBusquedaDR(busqueda, u"cmdAgregarPagoUUID_Click"_s);
        return;
    }
    // A search with no row, no message and no error still clears the box and recomputes.
    if (busqueda.renglon && !AgregarDocumentoPago(*busqueda.renglon))
        return;
    txtUUIDPagoRel->clear();
    CalculaMontoPago();
    CalculaTotalesPagos();
}

// Opens the paid document's editor on the chosen row, fills it from that row's cells and links it
// back, so its changes recompute the payment. Nothing happens with no rows or while an editor is
// already showing.
void frmFacturacion::CmdModPartidaDR_Click()
{
    if (PartidaRecepPagos < 1 || EditandoDocumentoPago())
        return;
    // Set before the editor opens: its load reads it with FolioTempImpPagos.
    PartidaDRPagoModificando = qint16(ModMSFlexGrid::RenglonElegido(MSFlexGridRecepcion));
    Mod_Helper_Pagos20::EnlaceDetPago enlace;
    enlace.recepcion = MSFlexGridRecepcion;
    enlace.partida = PartidaDRPagoModificando;
    enlace.folioTemp = FolioTempImpPagos;
    enlace.sucursal = cmbSucursal->currentText();
    // Held through a QPointer, so a call after the window is gone does nothing.
    enlace.recalcular = [ventana = QPointer<frmFacturacion>(this)] {
        if (ventana) {
            ventana->CalculaMontoPago();
            ventana->CalculaTotalesPagos();
        }
    };
    // The link is in place before the editor opens and loads.
    Mod_Helper_Pagos20::EnlazarDetPago(enlace);
    // Made anew: one closed but not yet gone holds another document.
    QWidget *detalle = ModVentanas::AbrirNueva(VentanaDetPago);
    if (!detalle)
        return;
    // The row is fixed for the lambdas. Each control is looked up by object name in the editor,
    // and a name the editor lacks is skipped.
    const int r = PartidaDRPagoModificando;
    const auto celda = [this, r](int c) { return ModMSFlexGrid::Celda(MSFlexGridRecepcion, r, c); };
    const auto texto = [detalle](const char *nombre, const QString &valor) {
        // A number box is a line edit too: it takes the value, not the text,
        // silently, so that only the user's edits recompute what follows it.
        if (auto *numero = detalle->findChild<CajaNumero *>(QString::fromLatin1(nombre))) {
            const QSignalBlocker quieto(numero);
            numero->setValor(Decimal::Leer(valor));
        }
        else if (auto *caja = detalle->findChild<QLineEdit *>(QString::fromLatin1(nombre)))
            caja->setText(valor);
        else if (auto *etiqueta = detalle->findChild<QLabel *>(QString::fromLatin1(nombre)))
            etiqueta->setText(valor);
    };
    const auto clave = [detalle](const char *nombre, const QString &valor) {
        // A combo is chosen by key through SeleccionarClaveCombo, with "-" as the separator.
        if (auto *combo = detalle->findChild<QComboBox *>(QString::fromLatin1(nombre)))
            Mod_Helper_Pagos20::SeleccionarClaveCombo(combo, valor, u"-"_s);
    };
    texto("txtSerieDR", celda(ColDR::Serie));
    texto("tdbFolioDR", celda(ColDR::Folio));
    texto("lblUUID", celda(ColDR::IdDocumento));
    clave("txtMetodoPagoDR", celda(ColDR::MetodoPago));
    clave("txtMonedaDR", celda(ColDR::Moneda));
    clave("txtObjetoImp", celda(ColDR::ObjetoImp));
    texto("TDBTCambioDR", celda(ColDR::TipoCambio));
    texto("txtNumParcialidad", celda(ColDR::Parcialidad));
    texto("TDBImpSaldoAnt", celda(ColDR::SaldoAnterior));
    texto("TDBImpPagado", celda(ColDR::Pagado));
    texto("TDBImpSaldoInsoluto", celda(ColDR::SaldoInsoluto));
    texto("TDBEquivalenciaDR", celda(ColDR::Equivalencia));
    // Series and folio stay editable only for a document outside the system, marked "0"; any other
    // value locks them.
    const bool fuera = celda(ColDR::EstaEnSistema) == u"0"_s;
    for (const char *nombre : {"txtSerieDR", "tdbFolioDR"})
        if (auto *control = detalle->findChild<QWidget *>(QString::fromLatin1(nombre)))
            control->setEnabled(fuera);
}

// Removes the chosen row, its capture taxes first. Nothing happens while the editor is showing,
// since it is bound to its row.
void frmFacturacion::cmdEliminarPartidaDR_Click()
{
    if (EditandoDocumentoPago())
        return;
    const int r = ModMSFlexGrid::RenglonElegido(MSFlexGridRecepcion);
    // The rows below move up with their capture taxes, all or nothing.
    ErrorBD error;
    // A failure here is reported and the grid is left as it was.
    if (!ModFacturacion::QuitarImpuestosDocumentoPago(FolioTempImpPagos, r, 1, &error))
        return Reportar(u"cmdEliminarPartidaDR_Click"_s, error);
    RelacionadosVenta::QuitarRenglon(MSFlexGridRecepcion, r, PartidaRecepPagos, u"No existen partidas de Parcialidades"_s,
                  u"ZORVATCFDI (validando partidas)"_s);
    // The payment amount and totals follow every removal.
    CalculaMontoPago();
    CalculaTotalesPagos();
}

// Sums the payment from each row's paid amount and equivalence through ModFacturacion::MontoPago
// into TDBMontoP. With no rows it returns without touching the box, so the last amount stays.
void frmFacturacion::CalculaMontoPago()
{
    if (PartidaRecepPagos <= 0)
        return;
    QList<std::pair<QString, QString>> renglones;
    // Rows 1 through the counter, each as a pair of cell texts.
    for (int r = 1; r <= PartidaRecepPagos; ++r)
        renglones.append({ModMSFlexGrid::Celda(MSFlexGridRecepcion, r, ColDR::Pagado),
                          ModMSFlexGrid::Celda(MSFlexGridRecepcion, r, ColDR::Equivalencia)});
    TDBMontoP->setValor(ModFacturacion::MontoPago(renglones));
}
