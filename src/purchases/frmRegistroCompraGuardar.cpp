// The lines, totals and commands of the purchase register window.
#include "frmRegistroCompra.h"

#include "ModCompras.h"
#include "VentanasCompras.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/db/DatosCompartidos.h"
#include "core/ui/CajaCatalogo.h"
#include "doclines/GridDocumento.h"
#include "inventory/CapturaPartidas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using VentanasCompras::TextoLinea;

namespace {

// Must match the column enum in frmRegistroCompra.cpp, since both files index the same grid.
enum Col { Articulo = 0, Descripcion = 1, Cantidad = 2, Costo = 3, Importe = 4, Marca = 5, Iva = 6, Ieps = 7, Isr = 8 };


} // namespace

void frmRegistroCompra::EscribirPartida(int renglon, const QString &articulo, const QString &codigo,
                                        const QString &descripcion, const Decimal &cantidad,
                                        const QString &textoCantidad, const Decimal &costo)
{
    ModCompras::Tasas tasas;
    ErrorBD error;
    // The rates are read first; if that read fails, nothing is written, so a row just added by
    // NuevaPartida stays blank.
    if (!ModCompras::TasasArticulo(articulo, &tasas, &error)) {
        FalloBaseDatos(u"AgregarArticuloRegistro"_s, error);
        return;
    }
    // Passing a null string keeps the cell, as happens when an existing line only gains a unit.
    if (!codigo.isNull())
        PonerCelda(MSFGRegistro, renglon, Articulo, codigo);
    if (!descripcion.isNull())
        PonerCelda(MSFGRegistro, renglon, Descripcion, descripcion);
    PonerCelda(MSFGRegistro, renglon, Cantidad, textoCantidad);
    PonerCelda(MSFGRegistro, renglon, Costo, TextoLinea(costo));
    // For example, 3 units at 12.50 give an amount of 37.50.
    PonerCelda(MSFGRegistro, renglon, Importe, TextoLinea(cantidad * costo));
    PonerCelda(MSFGRegistro, renglon, Iva, TextoLinea(tasas.iva));
    PonerCelda(MSFGRegistro, renglon, Ieps, TextoLinea(tasas.ieps));
    PonerCelda(MSFGRegistro, renglon, Isr, TextoLinea(tasas.isr));
}

void frmRegistroCompra::AgregarArticuloRegistro()
{
    if (Action != 1)
        return;
    const QString codigo = txtArticulo->text().trimmed();
    const QString descripcion = txtNombreDescripcion->currentText();
    // When both the code and the description are blank, nothing is looked up.
    if (codigo.isEmpty() && descripcion.trimmed().isEmpty())
        return;
    std::optional<ModCompras::ArticuloCompra> hallado;
    ErrorBD error;
    // The description box's chosen key is used only when the code box is empty.
    if (!ModCompras::BuscarArticulo(codigo, codigo.isEmpty() ? txtNombreDescripcion->ClaveElegida() : std::nullopt,
                                    descripcion, &hallado, &error)) {
        FalloBaseDatos(u"AgregarArticuloRegistro"_s, error);
        return;
    }
    if (!hallado)
        return;
    // Again: one unit more, the amount at the line's own unit cost.
    for (int r = partidaRegistro; r >= 1 && partidaRegistro > 0; --r) {
        const bool mismaDescripcion = !descripcion.trimmed().isEmpty() &&
                                      Celda(MSFGRegistro, r, Descripcion).trimmed() == descripcion.trimmed();
        const bool mismoCodigo = !codigo.isEmpty() && Celda(MSFGRegistro, r, Articulo).trimmed() == codigo;
        if (!mismaDescripcion && !mismoCodigo)
            continue;
        const Decimal cantidad = NumeroCelda(MSFGRegistro, r, Cantidad) + Decimal(1);
        // For example, a line holding 2 at a cost of 10 becomes 3 at 10, with an amount of 30.
        EscribirPartida(r, hallado->articulo, QString(), QString(), cantidad, cantidad.Normalizado().Texto(),
                        NumeroCelda(MSFGRegistro, r, Costo));
        CalcularTotalesRegistro();
        return;
    }
    // A new line's code falls back to the found article's own code when it was searched by
    // description, and it starts at 1 unit at the last cost.
    const int renglon = captura->NuevaPartida();
    EscribirPartida(renglon, hallado->articulo, codigo.isEmpty() ? hallado->articulo : codigo, hallado->descripcion,
                    Decimal(1), u"1"_s, hallado->costoUltimo);
    captura->Colorear();
    CalcularTotalesRegistro();
}

bool frmRegistroCompra::ArticuloDeLinea(int renglon, const QString &donde)
{
    std::optional<ModCompras::ArticuloCompra> hallado;
    ErrorBD error;
    // The lookup uses only the line's code cell.
    if (!ModCompras::BuscarArticulo(Celda(MSFGRegistro, renglon, Articulo), std::nullopt, QString(), &hallado,
                                    &error)) {
        FalloBaseDatos(donde, error);
        return false;
    }
    // A line whose article left the catalog keeps what was typed.
    return hallado.has_value();
}

void frmRegistroCompra::RecalcularPartidaRegistro(int renglon)
{
    if (!ArticuloDeLinea(renglon, u"RecalcularPartidaRegistro"_s))
        return;
    // For example, a cost of 2.50 and a quantity of 4 give 10.00.
    PonerCelda(MSFGRegistro, renglon, Importe,
               TextoLinea(NumeroCelda(MSFGRegistro, renglon, Costo) * NumeroCelda(MSFGRegistro, renglon, Cantidad)));
    CalcularTotalesRegistro();
}

void frmRegistroCompra::CambiarCantidad(int renglon, int unidades, const QString &donde)
{
    if (!ArticuloDeLinea(renglon, donde))
        return;
    // The amount follows the line's own unit cost, which the user may have
    // edited, not the catalog's last cost.
    const Decimal cantidad = NumeroCelda(MSFGRegistro, renglon, Cantidad) + Decimal(unidades);
    PonerCelda(MSFGRegistro, renglon, Cantidad, TextoLinea(cantidad));
    PonerCelda(MSFGRegistro, renglon, Importe, TextoLinea(cantidad * NumeroCelda(MSFGRegistro, renglon, Costo)));
    CalcularTotalesRegistro();
}

void frmRegistroCompra::AumentarCantidadPartida(int renglon)
{
    CambiarCantidad(renglon, 1, u"AumentarCantidadPartida"_s);
}

void frmRegistroCompra::DisminuirCantidadPartida(int renglon)
{
    // A line at 1 or less is left alone; one at 3 becomes 2.
    if (NumeroCelda(MSFGRegistro, renglon, Cantidad) > Decimal(1))
        CambiarCantidad(renglon, -1, u"DisminuirCantidadPartida"_s);
}

QList<ModCompras::LineaCompra> frmRegistroCompra::Partidas() const
{
    QList<ModCompras::LineaCompra> lineas;
    for (int r = 1; r <= partidaRegistro; ++r)
        lineas.append({Celda(MSFGRegistro, r, Articulo).trimmed(), Celda(MSFGRegistro, r, Descripcion),
                       NumeroCelda(MSFGRegistro, r, Cantidad), NumeroCelda(MSFGRegistro, r, Costo),
                       NumeroCelda(MSFGRegistro, r, Importe),
                       {NumeroCelda(MSFGRegistro, r, Iva), NumeroCelda(MSFGRegistro, r, Ieps),
                        NumeroCelda(MSFGRegistro, r, Isr)}});
    return lineas;
}

void frmRegistroCompra::CalcularTotalesRegistro()
{
    // The subtotal and taxes come from ModCompras::CalcularTotales, given the tax box's state.
    const ModCompras::Totales t = ModCompras::CalcularTotales(Partidas(), chckImpuesto->isChecked());
    TdbSubtotal->setValor(t.subtotal);
    tdbImpuesto->setValor(t.iva);
    tdbIEPS->setValor(t.ieps);
    tdbISR->setValor(t.isr);
    tdbTotal->setValor(t.total);
}

void frmRegistroCompra::CmdGuardar_Click()
{
    switch (Action) {
    case 1:
        // A value the grid's box refuses is never saved.
        if (captura->Confirmar())
            Guardar();
        break;
    case 3:
        Cancelar();
        break;
    default:
        // Mode 2 and any other mode only clear the window and close it.
        ReiniciarRegistro();
        close();
        break;
    }
}

void frmRegistroCompra::LimpiarCampos()
{
    // Both catalog boxes are combo boxes, so they are cleared like the two lists. Their keys and
    // the warehouse code are left for ReiniciarRegistro to clear.
    for (QComboBox *lista : {cmbsucursal, cmbNombreAlmacen, static_cast<QComboBox *>(txtNombreProveedor),
                             static_cast<QComboBox *>(txtNombreDescripcion)}) {
        lista->setCurrentIndex(-1);
        lista->setEditText(QString());
    }
    txtFacturaProveedor->clear();
    txtArticulo->clear();
    txtObservaciones->clear();
    // Every numeric box, including the hidden folio, goes back to zero; the dates are left as they
    // are.
    for (CajaNumero *numero : {TDBPlazo, TdbSubtotal, tdbImpuesto, tdbIEPS, tdbISR, tdbTotal, TDBNFolio})
        numero->setValor(Decimal());
}

void frmRegistroCompra::BorraPartidaReg()
{
    // Rows are removed from the last one down to the second, so the first row stays. For example,
    // partidaRegistro 3 with 3 rows removes table rows 2 and 1. qMin avoids removing rows beyond
    // the table.
    for (int r = qMin(partidaRegistro, qint32(MSFGRegistro->rowCount())); r >= 2; --r)
        MSFGRegistro->removeRow(r - 1);
}

void frmRegistroCompra::InicializarArregloPartidas()
{
    partidaRegistro = 0;
}

void frmRegistroCompra::ReiniciarRegistro()
{
    // Contents are cleared before rows are removed. InicializarGrid then restores the headers and
    // the first row once the count is 0.
    LimpiarCampos();
    MSFGRegistro->clearContents();
    BorraPartidaReg();
    InicializarArregloPartidas();
    InicializarGrid();
    captura->Colorear();
    CodigoAlmacen.clear();
    txtNombreProveedor->setClave(0);
    VarFolio = 0;
}

bool frmRegistroCompra::Revisar()
{
    // The checks run in order, and the first one that fails shows its message and stops the save.
    if (tdbTotal->Valor().EsCero()) {
        Mensajes::Mostrar(u"El Total es $0.00. No es posible generar el Registro de Compra."_s,
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, u"Registro de Compra"_s);
        return false;
    }
    if (cmbsucursal->currentText().isEmpty()) {
        ModEstandar::RechazarCaja(cmbsucursal, u"El campo sucursal es requerido"_s,
                                  u"Kantelo (Validando  el campo sucursal)"_s);
        return false;
    }
    // A warehouse text that names none of the branch's warehouses is no warehouse.
    if (cmbNombreAlmacen->currentText().isEmpty() || CodigoAlmacen.isEmpty()) {
        ModEstandar::RechazarCaja(cmbNombreAlmacen, u"El campo NombreAlmacen es requerido"_s,
                                  u"Kantelo (Validando  el campo NombreAlmacen)"_s);
        return false;
    }
    if (txtNombreProveedor->currentText().trimmed().isEmpty()) {
        ModEstandar::RechazarCaja(txtNombreProveedor, u"El Nombre es requerido,"_s);
        return false;
    }
    if (CodigoProveedor().isEmpty()) {
        Mensajes::Mostrar(u"Es necesario dar Primero de Alta al Proveedor"_s, Mensajes::Icono::Ninguno);
        ModEstandar::EnfocarCaja(txtNombreProveedor);
        return false;
    }
    // ValidarCampoRequerido returns true when it refused the field.
    if (ModEstandar::ValidarCampoRequerido(txtFacturaProveedor))
        return false;
    if (partidaRegistro < 1) {
        Mensajes::Mostrar(u"Debe insertar partidas en el Registro"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"Kantelo (validando partidas)"_s);
        return false;
    }
    ErrorBD error;
    const QString duplicada = ModCompras::FacturaDuplicada(txtFacturaProveedor->text(), txtNombreProveedor->Clave(),
                                                           txtNombreProveedor->currentText(), &error);
    // A failed duplicate check is reported before its text is examined; a non-empty text is the
    // message to show.
    if (error.hay()) {
        FalloBaseDatos(u"LlenarTabla"_s, error);
        return false;
    }
    if (!duplicada.isEmpty()) {
        Mensajes::Mostrar(duplicada, Mensajes::Icono::Ninguno);
        return false;
    }
    return true;
}

using VentanasCompras::ConceptoRegistrado;
using VentanasCompras::Hecho;

void frmRegistroCompra::Guardar()
{
    // The checks run before ConceptoRegistrado, so that it runs only for a register that passed
    // them.
    if (!Revisar() || !ConceptoRegistrado(this, u"COM+"_s))
        return;
    ModCompras::Compra c;
    c.almacen = CodigoAlmacen;
    c.proveedor = txtNombreProveedor->Clave();
    c.nombreProveedor = txtNombreProveedor->currentText();
    c.folioFactura = txtFacturaProveedor->text();
    c.fechaFactura = DTPFechaFacturaProveedor->date();
    // A term with no integer value is stored as 0.
    c.plazo = qint32(TDBPlazo->Valor().Entero().value_or(0));
    c.observaciones = txtObservaciones->toPlainText();
    c.conImpuestos = chckImpuesto->isChecked();
    c.lineas = Partidas();
    const ModCompras::Resultado r = ModCompras::Guardar(c);
    // When the save does not succeed, the window keeps everything so the user can try again.
    if (!Hecho(this, r))
        return;
    TDBNFolio->setValor(Decimal(r.folio));
    Mensajes::Mostrar(u"Se Genero el Registro de Compra "_s + QString::number(r.folio), Mensajes::Icono::Exclamacion);
    // Saved: the window closes whatever the printout does.
    if (Imprimir)
        Imprimir(this, r.folio, TdbSubtotal->Valor());
    // The window is emptied before closing, so it holds nothing that could be saved a second time.
    ReiniciarRegistro();
    close();
}

void frmRegistroCompra::Cancelar()
{
    if (!ConceptoRegistrado(this, u"COM-"_s))
        return;
    // VarFolio is the folio Abrir received; the message below reads it before ReiniciarRegistro
    // resets it to 0.
    if (!Hecho(this, ModCompras::Cancelar(VarFolio)))
        return;
    Mensajes::Mostrar(u"El Registro de Compra con Folio "_s + QString::number(VarFolio) + u" fue Cancelado"_s,
                      Mensajes::Icono::Ninguno);
    ReiniciarRegistro();
    close();
}
