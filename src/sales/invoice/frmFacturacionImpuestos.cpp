// The taxes of the document's lines.
#include "frmFacturacion.h"

#include "doclines/AperturaImpuestos.h"

#include <QPushButton>

void frmFacturacion::ConectarImpuestos()
{
    // The editor checks the mark, whether the line has taxes and says so.
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(*this, false); });
    connect(cmdModificaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(*this, true); });
}
