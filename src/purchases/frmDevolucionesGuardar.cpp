// The lines, totals and commands of the supplier return window.
#include "frmDevoluciones.h"

#include "VentanasCompras.h"

#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/ui/CajaCatalogo.h"
#include "doclines/GridDocumento.h"
#include "inventory/CapturaPartidas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using namespace ModDevoluciones;
using VentanasCompras::Aceptar;
using VentanasCompras::TextoLinea;

namespace {

// Column positions in MSFGDevoluciones. Celda, PonerCelda and NumeroCelda take the 1-based row
// number, and Aceptada reads the item at table row renglon - 1.
enum Col { Articulo = 0, Descripcion = 1, Cantidad = 2, Costo = 3, Importe = 4, Marca = 5, Iva = 6 };


// Shows each refusal as its own message with no icon, one after another. An empty list shows
// nothing, so Revisar can call it whether or not anything was refused.
void Avisar(const QStringList &rechazos)
{
    for (const QString &r : rechazos)
        Mensajes::Mostrar(r, Mensajes::Icono::Ninguno);
}

} // namespace

// Only adding (mode 1) takes entries, and only once the purchase folio box holds text and that
// folio was accepted into m_folioRegistro. Blank text just clears the box. A refused entry keeps
// its text for correction. An accepted one adds the purchase line's article, trimmed, and then
// clears the box for the next entry.
void frmDevoluciones::Entrada(bool porCodigo)
{
    // The two search boxes have different types, so the one in use is kept as a plain QWidget to
    // give it the focus afterwards.
    QWidget *caja = porCodigo ? static_cast<QWidget *>(txtArticulo) : txtNombreDescripcion;
    // Clears whichever box was used and puts the focus back in it. This serves both a blank entry
    // and a completed one.
    const auto vaciar = [&] {
        if (porCodigo)
            txtArticulo->clear();
        else
            txtNombreDescripcion->setEditText(QString());
        caja->setFocus();
    };
    // Modes 2 and 3 take no entries. A true return from ValidarCampoRequerido stops here, as it
    // does in Guardar.
    if (Action != 1 || ModEstandar::ValidarCampoRequerido(txtFolioReg))
        return;
    // A folio typed without its Enter is taken now, or the entry stops.
    if (m_folioRegistro == 0) {
        ValidaRef();
        if (m_folioRegistro == 0)
            return;
    }
    const QString texto = porCodigo ? txtArticulo->text() : txtNombreDescripcion->currentText();
    // Text of spaces only counts as blank: the box is cleared and nothing is looked up.
    if (texto.trimmed().isEmpty()) {
        vaciar();
        return;
    }
    QString articulo;
    // Each lookup returns true when it refused the text and has already told the user; 'articulo'
    // is filled only otherwise.
    if (porCodigo ? ValidaArticulo(m_folioRegistro, texto, &articulo)
                  : ValidaDescripcion(m_folioRegistro, texto, &articulo)) {
        caja->setFocus();
        return;
    }
    // Trimmed because AgregarArticulo compares it with trimmed grid codes; an untrimmed code would
    // never match its existing line.
    AgregarArticulo(articulo.trimmed());
    vaciar();
}

bool frmDevoluciones::ValidaArticulo(qint32 folioRegistro, const QString &codigo, QString *articulo)
{
    std::optional<QString> hallado;
    ErrorBD error;
    const bool leido = ArticuloPorCodigo(folioRegistro, codigo, &hallado, &error);
    return Rechazado(leido, hallado, codigo, folioRegistro, error, articulo);
}

bool frmDevoluciones::ValidaDescripcion(qint32 folioRegistro, const QString &descripcion, QString *articulo)
{
    std::optional<QString> hallado;
    ErrorBD error;
    const bool leido = ArticuloPorDescripcion(folioRegistro, descripcion, &hallado, &error);
    return Rechazado(leido, hallado, descripcion, folioRegistro, error, articulo);
}

// Turns a lookup into one of three outcomes. A failed read shows the database error under the
// label "ValidaArticulo", whichever lookup ran, and refuses. Nothing found shows a critical
// message naming the text and the purchase folio, and refuses. A find copies the article out and
// accepts. On refusal 'articulo' is left untouched.
bool frmDevoluciones::Rechazado(bool leido, const std::optional<QString> &hallado, const QString &texto,
                               qint32 folioRegistro, const ErrorBD &error, QString *articulo)
{
    if (!leido) {
        FalloBaseDatos(u"ValidaArticulo"_s, error);
        return true;
    }
    if (!hallado) {
        Mensajes::Mostrar(MensajeNoCorresponde(texto, folioRegistro), Mensajes::Icono::Critico,
                          Mensajes::Botones::Aceptar, TituloValidarArticulo);
        return true;
    }
    *articulo = *hallado;
    return false;
}

// Wraps ModDevoluciones::Devolvibles so every caller reports a failed read the same way, under
// "VPExistencia", and just stops. 'excepto' is passed through unchanged: 0 when adding or saving,
// VarFolio when cancelling.
bool frmDevoluciones::Devolvibles(qint32 folioRegistro, qint32 excepto, Cantidades *devolvibles)
{
    ErrorBD error;
    if (!ModDevoluciones::Devolvibles(folioRegistro, excepto, devolvibles, &error)) {
        FalloBaseDatos(u"VPExistencia"_s, error);
        return false;
    }
    return true;
}

// A repeated article raises its existing line by one. A new one starts a line holding all that is
// still returnable, at the article's last cost. For example, 10 bought and 4 already returned
// leaves 6, so the line gets 6 and an amount of 6 × costoUltimo. The new quantity is recorded as
// accepted before CalcularImportePartida checks it and refreshes the totals.
void frmDevoluciones::AgregarArticulo(const QString &articulo)
{
    std::optional<ArticuloDevuelto> hallado;
    ErrorBD error;
    if (!LeerArticulo(articulo, &hallado, &error)) {
        FalloBaseDatos(u"AgregarArticulo"_s, error);
        return;
    }
    // An article of the purchase that left the catalog is not added.
    if (!hallado)
        return;
    // Again: one unit more on its line, through the quantity check.
    for (int r = NumPartidasDevolucion; r >= 1; --r) {
        if (Celda(MSFGDevoluciones, r, Articulo).trimmed() != articulo)
            continue;
        // For example, 3 becomes 4. CalcularImportePartida then checks the 4 against the limit and
        // puts back 3, the last accepted value, if it is too many.
        const Decimal cantidad = NumeroCelda(MSFGDevoluciones, r, Cantidad) + Decimal(1);
        PonerCelda(MSFGDevoluciones, r, Cantidad, cantidad.Normalizado().Texto());
        CalcularImportePartida(r);
        return;
    }
    Cantidades devolvibles;
    if (!Devolvibles(m_folioRegistro, 0, &devolvibles))
        return;
    // What earlier returns of the purchase left; nothing left is no line.
    const Decimal cantidad = devolvibles.value(articulo);
    // Zero or less left means the purchase has nothing more of this article to return, so no line
    // is made.
    if (cantidad <= Decimal()) {
        Mensajes::Mostrar(MensajeExcedeCaptura(articulo), Mensajes::Icono::Ninguno);
        return;
    }
    const int renglon = captura->NuevaPartida();
    PonerCelda(MSFGDevoluciones, renglon, Articulo, articulo);
    PonerCelda(MSFGDevoluciones, renglon, Descripcion, hallado->descripcion);
    PonerCelda(MSFGDevoluciones, renglon, Cantidad, TextoLinea(cantidad));
    PonerCelda(MSFGDevoluciones, renglon, Costo, TextoLinea(hallado->costoUltimo));
    PonerCelda(MSFGDevoluciones, renglon, Importe, TextoLinea(cantidad * hallado->costoUltimo));
    PonerCelda(MSFGDevoluciones, renglon, Iva, TextoLinea(hallado->tasa));
    // The starting quantity is stored as the accepted one first, so a later refusal on this line
    // has a value to fall back to.
    AceptarCantidad(renglon, cantidad);
    captura->Colorear();
    CalcularImportePartida(renglon);
}

// The accepted quantity lives as text in the Qt::UserRole data of the quantity cell, apart from
// the shown text. A row with no item gives zero.
Decimal frmDevoluciones::Aceptada(int renglon) const
{
    const QTableWidgetItem *item = MSFGDevoluciones->item(renglon - 1, Cantidad);
    return item ? Decimal::Leer(item->data(Qt::UserRole).toString()) : Decimal();
}

// Has no effect on a row whose quantity cell has no item.
void frmDevoluciones::AceptarCantidad(int renglon, const Decimal &cantidad)
{
    if (QTableWidgetItem *item = MSFGDevoluciones->item(renglon - 1, Cantidad))
        item->setData(Qt::UserRole, cantidad.Texto());
}

// Amount = cost × quantity, both read back from the cells; for example, a cost of 2.5 and 4 units
// write 10.
void frmDevoluciones::EscribirImporte(int renglon)
{
    PonerCelda(MSFGDevoluciones, renglon, Importe,
               TextoLinea(NumeroCelda(MSFGDevoluciones, renglon, Costo) *
                          NumeroCelda(MSFGDevoluciones, renglon, Cantidad)));
}

// Checks a line's quantity, then rewrites its amount and the totals. The quantity must be above
// zero and at most what the purchase still has of the article, less the same article's other
// lines. For example, with 6 returnable and another line holding 2, the limit is 4. A quantity of
// 5 is then refused, and the cell goes back to the last accepted quantity before the amount is
// recomputed from it.
void frmDevoluciones::CalcularImportePartida(int renglon)
{
    const QString articulo = Celda(MSFGDevoluciones, renglon, Articulo).trimmed();
    std::optional<ArticuloDevuelto> hallado;
    ErrorBD error;
    if (!LeerArticulo(articulo, &hallado, &error)) {
        FalloBaseDatos(u"CalcularImportePartida"_s, error);
        return;
    }
    // A line whose article left the catalog keeps what was typed.
    if (!hallado)
        return;
    // Read from the cell as typed; a refusal below replaces it with the accepted value.
    const Decimal cantidad = NumeroCelda(MSFGDevoluciones, renglon, Cantidad);
    QString rechazo;
    if (cantidad <= Decimal()) {
        rechazo = MensajeCantidadNoPositiva(articulo);
    } else {
        Cantidades devolvibles;
        // A failed read leaves the line as typed, neither accepted nor reverted, and the amount
        // and totals unchanged.
        if (!Devolvibles(m_folioRegistro, 0, &devolvibles))
            return;
        // What the purchase still has of the article, less its other lines.
        Decimal limite = devolvibles.value(articulo);
        for (int r = 1; r <= NumPartidasDevolucion; ++r)
            if (r != renglon && Celda(MSFGDevoluciones, r, Articulo).trimmed() == articulo)
                limite = limite - NumeroCelda(MSFGDevoluciones, r, Cantidad);
        if (cantidad > limite)
            rechazo = MensajeExcedeCaptura(articulo);
    }
    if (rechazo.isEmpty()) {
        AceptarCantidad(renglon, cantidad);
    } else {
        Mensajes::Mostrar(rechazo, Mensajes::Icono::Ninguno);
        // The reverted cell shows the last quantity that passed; a line that never passed reverts
        // to what Aceptada gives for it.
        PonerCelda(MSFGDevoluciones, renglon, Cantidad, TextoLinea(Aceptada(renglon)));
    }
    // Always rewritten, from the accepted or the reverted quantity, so the amount matches what the
    // cell shows.
    EscribirImporte(renglon);
    CalcularTotales();
}

// One return line per grid row from 1 to NumPartidasDevolucion. The code is trimmed, the
// description is kept as shown, and the numbers are parsed from their cells. The totals and both
// checks work from this list.
QList<LineaDevolucion> frmDevoluciones::Partidas() const
{
    QList<LineaDevolucion> lineas;
    for (int r = 1; r <= NumPartidasDevolucion; ++r)
        lineas.append({Celda(MSFGDevoluciones, r, Articulo).trimmed(), Celda(MSFGDevoluciones, r, Descripcion),
                       NumeroCelda(MSFGDevoluciones, r, Cantidad), NumeroCelda(MSFGDevoluciones, r, Costo),
                       NumeroCelda(MSFGDevoluciones, r, Importe), NumeroCelda(MSFGDevoluciones, r, Iva)});
    return lineas;
}

// The subtotal goes into a label as text; Guardar parses it back from there for the printout.
void frmDevoluciones::CalcularTotales()
{
    const Totales t = ModDevoluciones::CalcularTotales(Partidas(), chckImpuesto->isChecked());
    lblsubtotal->setText(t.subtotal.Normalizado().Texto());
    tdbImpuesto->setValor(t.impuesto);
    tdbTotal->setValor(t.total);
}

// Both procedures are handed to the shared Aceptar together with the mode and the line capture;
// which of them runs is decided there.
void frmDevoluciones::CmdGuardar_Click()
{
    Aceptar(this, captura, Action, [this] { Guardar(); }, [this] { Cancelar(); });
}

// Returns true only when nothing is refused. First it rereads the returnable quantities, then
// gathers every non-positive and every excessive line and shows them together. Only after that
// does it ask RevisarExistencias about the warehouse in CodigoAlmacen, passing 'suficiente'
// through. A failed read at either step reports the error and returns false.
bool frmDevoluciones::Revisar(qint32 folioRegistro, qint32 excepto, const QList<LineaDevolucion> &lineas,
                              bool suficiente)
{
    Cantidades devolvibles;
    if (!Devolvibles(folioRegistro, excepto, &devolvibles))
        return false;
    // Both lists are collected before stopping, so the user sees every refused line at once rather
    // than one per try.
    QStringList rechazos = NoPositivas(lineas) + Excedidas(devolvibles, lineas);
    if (!rechazos.isEmpty()) {
        Avisar(rechazos);
        return false;
    }
    ErrorBD error;
    if (!RevisarExistencias(CodigoAlmacen, lineas, suficiente, &rechazos, &error)) {
        FalloBaseDatos(u"ValidaExistencias"_s, error);
        return false;
    }
    Avisar(rechazos);
    return rechazos.isEmpty();
}

// The checks come first, in a fixed order: the purchase folio, the supplier name, a non-zero
// total, at least one line, then Revisar and the "DEP-" concept. The first failure stops the save.
// The save uses m_folioRegistro, the observations, the tax box and the lines. The new folio is
// shown, then printed when a printout is registered, and the window closes.
void frmDevoluciones::Guardar()
{
    if (ModEstandar::ValidarCampoRequerido(txtFolioReg))
        return;
    if (txtNombreProveedor->currentText().trimmed().isEmpty()) {
        ModEstandar::RechazarCaja(txtNombreProveedor, u"El Nombre Proveedor es requerido,"_s, u"ZORVATFAC"_s);
        return;
    }
    if (tdbTotal->Valor().EsCero()) {
        Mensajes::Mostrar(u"El Total es $0.00. No es posible generar el Registro de Compra."_s,
                          Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, u"Registro de Compra"_s);
        return;
    }
    if (NumPartidasDevolucion < 1) {
        Mensajes::Mostrar(u"Debe insertar partidas en el Registro"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"Kantelo (validando partidas)"_s);
        return;
    }
    const QList<LineaDevolucion> lineas = Partidas();
    // 0 as 'excepto': a new return leaves no stored return out of the returnable quantities.
    if (!Revisar(m_folioRegistro, 0, lineas, true) || !VentanasCompras::ConceptoRegistrado(this, u"DEP-"_s))
        return;
    const Resultado r = ModDevoluciones::Guardar(
        {m_folioRegistro, txtObservaciones->toPlainText(), chckImpuesto->isChecked(), lineas});
    if (!VentanasCompras::Hecho(this, r))
        return;
    // The folio comes from the save's result; nothing in the window chooses it.
    TDBNDevolucion->setValor(Decimal(r.folio));
    Mensajes::Mostrar(u"Se Genero la Devolución al Proveedor "_s + QString::number(r.folio),
                      Mensajes::Icono::Exclamacion);
    // Saved: the window closes whatever the printout does.
    if (Imprimir)
        Imprimir(this, r.folio, Decimal::Leer(lblsubtotal->text()));
    close();
}

// Checks the lines read from the stored return (m_leidas), not the grid, with VarFolio as
// 'excepto' and 'suficiente' false. The "DEP+" concept must also be registered before
// ModDevoluciones::Cancelar runs. Any refusal or failure leaves the return as it was.
void frmDevoluciones::Cancelar()
{
    if (!Revisar(m_folioRegistro, VarFolio, m_leidas, false) ||
        !VentanasCompras::ConceptoRegistrado(this, u"DEP+"_s))
        return;
    if (!VentanasCompras::Hecho(this, ModDevoluciones::Cancelar(VarFolio)))
        return;
    Mensajes::Mostrar(u"El Registro de Devolución al Proveedor con Folio "_s + QString::number(VarFolio) +
                          u" fue Cancelado"_s,
                      Mensajes::Icono::Ninguno);
    close();
}
