/*
 * Issues and previews the credit note from the window. Each command captures the window into a
 * document and lets ModNotasCredito check and produce it. It then writes the normalised texts back
 * with ReflejarCampos and applies the rejection to the boxes. Generar also passes a stock check on
 * the note's grid for the chosen warehouse, and it starts a new document when the result asks for
 * it.
 */
#include "EmisionNotaCredito.h"
#include "frmNotasDeCredito.h"

#include "doclines/ExistenciasDocumento.h"
#include "sales/invoice/AplicarRechazo.h"

#include <QCheckBox>
#include <QComboBox>

void frmNotasDeCredito::Generar()
{
    ModFacturacion::DocumentoCapturado doc = Capturar();
    ModNotasCredito::ResultadoEmision r;
    const qint32 almacen = CmbAlmacen->currentText().trimmed().toInt();
    ModNotasCredito::GenerarNotaCredito(doc, &r, this, [this, almacen] {
        return ModMSFlexGrid::ValidarExistenciasAlGenerarDocumento(MSFGNotaDeCredito, almacen,
                                                                   chckComplementoPago);
    });
    ModFacturacion::ReflejarCampos(this, doc);
    // Applied even when nothing stopped: the boxes that passed turn white.
    ModFacturacion::AplicarRechazo(this, r.rechazo);
    if (r.reiniciar)
        CmdNuevaFacturacion_Click();
}

void frmNotasDeCredito::VistaPrevia()
{
    ModFacturacion::DocumentoCapturado doc = Capturar();
    ModNotasCredito::ResultadoEmision r;
    ModNotasCredito::VistaPreviaNotaCredito(doc, &r, this);
    ModFacturacion::ReflejarCampos(this, doc);
    ModFacturacion::AplicarRechazo(this, r.rechazo);
}
