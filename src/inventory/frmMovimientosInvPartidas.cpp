// The lines and the save of the inventory movement window.
#include "frmMovimientosInv.h"

#include "CapturaPartidas.h"
#include "ModMovimientosInv.h"

#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/ui/CajaCatalogo.h"
#include "doclines/GridDocumento.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

// Must match the enum in frmMovimientosInv.cpp and the grid headers.
enum Col { Articulo = 0, Descripcion = 1, Cantidad = 2, Costo = 3, Importe = 4, Marca = 5 };

// Same pattern as the window file, so cells written from either file look alike.
QString TextoLinea(const Decimal &valor)
{
    return Formato(valor, CapturaPartidas::PatronLinea);
}

} // namespace

void frmMovimientosInv::AgregarArticulo()
{
    // Articles are only added while capturing (mode 1).
    if (Action != 1)
        return;
    const QString codigo = txtArticulo->text().trimmed();
    const QString descripcion = txtNombreDescripcion->currentText();
    // With both the code and the description empty, there is nothing to look up.
    if (codigo.isEmpty() && descripcion.trimmed().isEmpty())
        return;
    std::optional<ModMovimientosInv::ArticuloMovimiento> hallado;
    ErrorBD error;
    // The catalog box's chosen key is passed only when no code is typed; a typed code takes
    // precedence.
    if (!ModMovimientosInv::BuscarArticulo(codigo,
                                           codigo.isEmpty() ? txtNombreDescripcion->ClaveElegida() : std::nullopt,
                                           descripcion, &hallado, &error)) {
        FalloBaseDatos(u"AgregarArticulo"_s, error);
        return;
    }
    // An article that is not found adds nothing, without a message.
    if (!hallado)
        return;
    // Again: one unit more, the amount at the line's own cost.
    for (int r = partidaMovimiento; r >= 1; --r) {
        const bool mismaDescripcion = !descripcion.trimmed().isEmpty() &&
                                      Celda(MSFGMovimiento, r, Descripcion).trimmed() == descripcion.trimmed();
        const bool mismoCodigo = !codigo.isEmpty() && Celda(MSFGMovimiento, r, Articulo).trimmed() == codigo;
        if (!mismaDescripcion && !mismoCodigo)
            continue;
        const Decimal cantidad = NumeroCelda(MSFGMovimiento, r, Cantidad) + Decimal(1);
        PonerCelda(MSFGMovimiento, r, Cantidad, cantidad.Normalizado().Texto());
        PonerCelda(MSFGMovimiento, r, Importe, TextoLinea(cantidad * NumeroCelda(MSFGMovimiento, r, Costo)));
        return;
    }
    const int renglon = captura->NuevaPartida();
    // A typed code is kept as typed; otherwise the code of the article found is used.
    PonerCelda(MSFGMovimiento, renglon, Articulo, codigo.isEmpty() ? hallado->articulo : codigo);
    PonerCelda(MSFGMovimiento, renglon, Descripcion, hallado->descripcion);
    PonerCelda(MSFGMovimiento, renglon, Cantidad, u"1"_s);
    PonerCelda(MSFGMovimiento, renglon, Costo, TextoLinea(hallado->costoPromedio));
    // A new line has quantity 1, so its amount equals the average cost.
    PonerCelda(MSFGMovimiento, renglon, Importe, TextoLinea(hallado->costoPromedio));
    captura->Colorear();
}

bool frmMovimientosInv::ArticuloDeLinea(int renglon, const QString &donde)
{
    std::optional<ModMovimientosInv::ArticuloMovimiento> hallado;
    ErrorBD error;
    // The lookup uses only the line's code, with no catalog key or description.
    if (!ModMovimientosInv::BuscarArticulo(Celda(MSFGMovimiento, renglon, Articulo), std::nullopt, QString(),
                                           &hallado, &error)) {
        FalloBaseDatos(donde, error);
        return false;
    }
    // A line whose article left the catalog keeps what was typed.
    return hallado.has_value();
}

void frmMovimientosInv::CalcularImportePartida(int renglon)
{
    // If the lookup fails or the article is gone, the amount is left unchanged.
    if (!ArticuloDeLinea(renglon, u"CalcularImportePartida"_s))
        return;
    PonerCelda(MSFGMovimiento, renglon, Importe,
               TextoLinea(NumeroCelda(MSFGMovimiento, renglon, Costo) * NumeroCelda(MSFGMovimiento, renglon, Cantidad)));
}

void frmMovimientosInv::CambiarCantidad(int renglon, int unidades, const QString &donde)
{
    if (!ArticuloDeLinea(renglon, donde))
        return;
    // The amount follows the line's own cost, so grid and printout agree.
    const Decimal cantidad = NumeroCelda(MSFGMovimiento, renglon, Cantidad) + Decimal(unidades);
    PonerCelda(MSFGMovimiento, renglon, Cantidad, TextoLinea(cantidad));
    PonerCelda(MSFGMovimiento, renglon, Importe, TextoLinea(cantidad * NumeroCelda(MSFGMovimiento, renglon, Costo)));
}

void frmMovimientosInv::SumarUnidadPartida(int renglon)
{
    CambiarCantidad(renglon, 1, u"SumarUnidadPartida"_s);
}

void frmMovimientosInv::RestarUnidadPartida(int renglon)
{
    // Only a quantity above 1 loses a unit; a quantity of 1 or less is left as it is.
    if (NumeroCelda(MSFGMovimiento, renglon, Cantidad) > Decimal(1))
        CambiarCantidad(renglon, -1, u"RestarUnidadPartida"_s);
}

ModMovimientosInv::MovimientoCapturado frmMovimientosInv::Capturado() const
{
    ModMovimientosInv::MovimientoCapturado m;
    m.almacen = NumeroAlmacen();
    // No concept picked gives an empty code.
    m.concepto = cmbConceptos->currentIndex() < 0 ? QString() : cmbConceptos->currentText();
    // The type is taken from the label that MostrarConcepto fills, so it matches the concept last
    // shown.
    m.tipo = lblTipoConcepto->text();
    m.observaciones = txtObservaciones->toPlainText();
    // Rows 1 through partidaMovimiento are the filled lines.
    for (int r = 1; r <= partidaMovimiento; ++r)
        m.lineas.append({Celda(MSFGMovimiento, r, Articulo).trimmed(), NumeroCelda(MSFGMovimiento, r, Cantidad),
                         NumeroCelda(MSFGMovimiento, r, Costo)});
    return m;
}

void frmMovimientosInv::CmdGuardar_Click()
{
    // When viewing, Aceptar only closes the window.
    if (Action != 1) {
        close();
        return;
    }
    // A quantity or cost the grid's box refuses is never saved.
    if (!captura->Confirmar())
        return;
    const ModMovimientosInv::MovimientoCapturado m = Capturado();
    const ModMovimientosInv::Resultado r = ModMovimientosInv::GuardarMovimiento(m);
    if (r.error.hay()) {
        FalloBaseDatos(u"LlenarTabla"_s, r.error);
        return;
    }
    if (!r.rechazo.isEmpty()) {
        // A rejection about the concept or the warehouse is pinned to that combo. Any other
        // rejection becomes a message box, titled with r.titulo or the application title.
        QWidget *caja = r.campo == ModMovimientosInv::Campo::Conceptos       ? cmbConceptos
                        : r.campo == ModMovimientosInv::Campo::NombreAlmacen ? cmbNombreAlmacen
                                                                              : nullptr;
        if (caja)
            ModEstandar::RechazarCaja(caja, r.rechazo, r.titulo);
        else
            Mensajes::Mostrar(r.rechazo, r.icono, Mensajes::Botones::Aceptar,
                              r.titulo.isEmpty() ? Mensajes::TituloAplicacion : r.titulo);
        return;
    }
    // The number assigned by the save is shown before the message and the preview.
    TDBNMovimiento->setValor(Decimal(r.movimiento));
    Mensajes::Mostrar(u"Se Genero el Movimiento "_s + QString::number(r.movimiento) + u"  con Concepto '"_s +
                          m.concepto + u"' "_s,
                      Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, u"Kantelo"_s);
    // The preview runs only when a printout has registered; the window closes either way.
    if (Imprimir)
        Imprimir(this, m.almacen, m.concepto, r.movimiento);
    close();
}
