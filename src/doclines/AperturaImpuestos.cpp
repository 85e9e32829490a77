/*
 * Opens the tax editor for one document line. It reads the line's control and article from the
 * marked current row and the origin's temporary folio, asks whether that line already has tax
 * rows, then sets the editor's mode, key fields and taxable base before returning it. Database
 * failures go to the host window's error report.
 */
#include "AperturaImpuestos.h"

#include "AnfitrionDocumento.h"
#include "ContadoresDocumento.h"
#include "GridDocumento.h"
#include "ImpuestosTemporales.h"
#include "ReglasImpuestos.h"
#include "frmImpuestos.h"

#include "core/base/CajaNumero.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/shell/ModVentanas.h"

#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

const QString NombreEditor = u"frmImpuestos"_s;

void Reportar(AnfitrionDocumento &anfitrion, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(anfitrion.ventana(), u"AbrirEditorImpuestos"_s,
                                       ErrorManejado::De(error));
}

} // namespace

frmImpuestos *AbrirEditorImpuestos(AnfitrionDocumento &anfitrion, bool modificar)
{
    // An editor that is already open is returned without any checks, so its line and mode stay as
    // they were.
    if (QWidget *abierta = ModVentanas::Abierta(NombreEditor)) {
        ModVentanas::Mostrar(NombreEditor);
        return qobject_cast<frmImpuestos *>(abierta);
    }
    const std::optional<ReglasImpuestos::ColumnasOrigen> columnas =
        ReglasImpuestos::ColumnasDe(anfitrion.origen());
    const ContadoresOrigen contadores = ContadoresDe(anfitrion.origen());
    QTableWidget *lineas = anfitrion.gridLineas();
    if (!columnas || !contadores.valido() || !lineas)
        return nullptr;
    // Rows here are the current row plus one; no current row (-1) gives 0, which is refused like
    // an unmarked line.
    const int r = lineas->currentRow() + 1;
    if (r < 1 || Celda(lineas, r, columnas->marca) != MarcaPuesta) {
        Mensajes::Mostrar(u"No hay ninguna seleccion"_s, Mensajes::Icono::Ninguno);
        return nullptr;
    }
    const qint32 folio = *contadores.folioTemp;
    const qint32 control = Celda(lineas, r, columnas->control).trimmed().toInt();
    const QString articulo = Celda(lineas, r, columnas->articulo);

    ErrorBD error;
    const std::optional<bool> tiene = LineaTieneImpuestos(folio, control, &error);
    if (!tiene) {
        Reportar(anfitrion, error);
        return nullptr;
    }
    if (modificar && !*tiene) {
        Mensajes::Mostrar(u"Debe primero registrar al menos un impuesto"_s, Mensajes::Icono::Ninguno);
        return nullptr;
    }
    auto *editor = qobject_cast<frmImpuestos *>(ModVentanas::Mostrar(NombreEditor));
    if (!editor)
        return nullptr;
    // Mode 2 when the line has taxes and mode 1 otherwise, kept both in the global Opcion and in
    // the editor.
    ModEstandar::Opcion = *tiene ? 2 : 1;
    editor->OpcionApertura = ModEstandar::Opcion;
    editor->IdControl = control;
    if (*tiene) {
        const std::optional<ImpuestosCargados> cargados =
            TraerImpuestosPartida(editor->MSFlexGridImpuestos, articulo, control, folio, &error);
        // If loading fails, the editor already shown is closed before the report, so it never
        // stays half filled.
        if (!cargados) {
            editor->close();
            Reportar(anfitrion, error);
            return nullptr;
        }
        // The loaded rows' control replaces the one read from the grid.
        editor->IdControl = cargados->idControl;
        editor->PartidaImp = cargados->partidaImp;
    }
    // The taxable base is the line's amount minus its discount: 100.00 - 10.00 gives 90.00.
    editor->tdbBaseImpuesto->setValor(NumeroCelda(lineas, r, columnas->importe) -
                                      NumeroCelda(lineas, r, columnas->descuento));
    editor->codart = articulo;
    editor->IdOrigen = qint16(anfitrion.origen());
    editor->FTemporal = folio;
    return editor;
}

} // namespace ModMSFlexGrid
