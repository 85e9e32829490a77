// The CFDI the document relates to: one relation type and a list of UUIDs.
#include "frmFacturacion.h"

#include "ModFacturacion.h"

#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "doclines/GridDocumento.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

// Key filters limit the folio box to digits and turn the series box to upper case; each of the
// four buttons is connected to its handler.
void frmFacturacion::ConectarRelacionados()
{
    FiltroTeclas::Instalar(txtFolioRelacionado, ModEstandar::SoloDigitos);
    FiltroTeclas::Instalar(txtSerieRelacionado, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
    connect(cmdBuscaRelacionado, &QPushButton::clicked, this, &frmFacturacion::cmdBuscaRelacionado_Click);
    connect(cmdAgregaRelacionado, &QPushButton::clicked, this, &frmFacturacion::cmdAgregaRelacionado_Click);
    connect(cmdModificaRelacionado, &QPushButton::clicked, this, &frmFacturacion::cmdModificaRelacionado_Click);
    connect(cmdEliminaRelacionado, &QPushButton::clicked, this, &frmFacturacion::cmdEliminaRelacionado_Click);
}

// If the lookup fails, the error is reported and the UUID box is left as it was. If no UUID comes
// back for the series and folio, the box also keeps what it had.
void frmFacturacion::cmdBuscaRelacionado_Click()
{
    ErrorBD error;
    const std::optional<QString> uuid =
        ModFacturacion::UUIDRelacionado(txtSerieRelacionado->text(), txtFolioRelacionado->text(), &error);
    if (error.hay())
        return Reportar(u"cmdBuscaRelacionado_Click"_s, error);
    if (uuid)
        txtUUID->setText(*uuid);
}

void frmFacturacion::cmdAgregaRelacionado_Click()
{
    // When ValidarCampoRequerido returns true, nothing is added and the counter stays the same.
    if (ModEstandar::ValidarCampoRequerido(txtUUID))
        return;
    // The grid always keeps one row. The first UUID fills that blank row, and each later one gets
    // a new row. For example, a count of 0 writes to row 1, and a count of 1 adds a row and writes
    // to row 2.
    if (PartidaRelacionados > 0)
        ModMSFlexGrid::AgregarRenglon(MSFGrelacionados);
    ++PartidaRelacionados;
    ModMSFlexGrid::PonerCelda(MSFGrelacionados, PartidaRelacionados, 0, txtUUID->text());
    txtUUID->clear();
    txtUUID->setFocus();
}


void frmFacturacion::cmdModificaRelacionado_Click()
{
    // The chosen UUID goes back to the UUID box for editing, and its row is removed. With fewer
    // than two entries, a row is added first so that the grid still has its blank row after the
    // removal.
    if (PartidaRelacionados < 2)
        ModMSFlexGrid::AgregarRenglon(MSFGrelacionados);
    const int r = ModMSFlexGrid::RenglonElegido(MSFGrelacionados);
    txtUUID->setText(ModMSFlexGrid::Celda(MSFGrelacionados, r, 0));
    MSFGrelacionados->removeRow(r - 1);
    if (PartidaRelacionados > 0)
        --PartidaRelacionados;
}

void frmFacturacion::cmdEliminaRelacionado_Click()
{
    const int r = ModMSFlexGrid::RenglonElegido(MSFGrelacionados);
    QuitarRenglon(MSFGrelacionados, r, PartidaRelacionados, u"No existen partidas de Comprobantes Relacionados"_s,
                  u"Kantelo (validando partidas)"_s);
}

// Row r of a list whose count is 'partidas' goes. The last one leaves the
// grid's blank row behind and the message says the list is empty (as does
// a removal from an empty list); the count never goes below 0.
void frmFacturacion::QuitarRenglon(QTableWidget *grid, int r, qint16 &partidas, const QString &mensaje,
                                  const QString &titulo)
{
    // Adding a row before removing one keeps the row count at one when the last entry goes.
    if (partidas < 2) {
        ModMSFlexGrid::AgregarRenglon(grid);
        grid->removeRow(r - 1);
        Mensajes::Mostrar(mensaje, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
    } else {
        grid->removeRow(r - 1);
    }
    if (partidas > 0)
        --partidas;
}

void frmFacturacion::LimpiarGridRelacionados()
{
    // This leaves the state that cmdAgregaRelacionado_Click expects on its first add: one empty
    // row and a count of 0.
    MSFGrelacionados->clearContents();
    MSFGrelacionados->setRowCount(1);
    PartidaRelacionados = 0;
}
