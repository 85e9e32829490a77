/*
 * Window that edits the taxes of one document line. Tax type, tax, factor type and rate are
 * narrowed through ReglasImpuestos from the SAT catalogs, and the amount is computed from rate and
 * base. Agregar writes the boxes into a new row or into the row being modified, Modificar loads a
 * row back into the boxes, and Eliminar removes one, remembering stored rows in m_quitadas.
 * PartidaImp counts the filled rows, and m_renglonEditado marks the row being modified (0: none).
 * Aceptar builds an Aceptacion from the grid, writes it with GuardarImpuestosLinea, stores the
 * folio back in the origin's counters and refreshes that window.
 */
#include "frmImpuestos.h"

#include "AnfitrionDocumento.h"
#include "ContadoresDocumento.h"
#include "GridDocumento.h"
#include "ImpuestosTemporales.h"
#include "TotalesDocumento.h"

#include "core/base/CajaNumero.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Formato.h"
#include "core/base/MarcasCaja.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace ReglasImpuestos;
using ModMSFlexGrid::Celda;
using ModMSFlexGrid::NumeroCelda;
using ModMSFlexGrid::PonerCelda;
namespace ColImpuesto = ModMSFlexGrid::ColImpuesto;

namespace {

// Title of the refusal messages.
const QString Titulo = u"ZORVATCFDI"_s;
const QString PatronImporte = u"$###,###,##0.00####"_s;
const QString AyudaImporte = u"Importe Total del Articulo"_s;

template <class Control> Control *Nuevo(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    // The parent widget owns the control and deletes it with itself.
    auto *control = new Control(padre);
    control->setObjectName(nombre);
    control->setGeometry(lugar);
    return control;
}

QComboBox *Lista(QWidget *padre, QAnyStringView nombre, const QRect &lugar, bool editable)
{
    auto *lista = Nuevo<QComboBox>(padre, nombre, lugar);
    if (editable)
        Controles::Editable(lista);
    return lista;
}

CajaNumero *Numero(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &patron,
                   const Decimal &maximo)
{
    auto *caja = Nuevo<CajaNumero>(padre, nombre, lugar);
    caja->setPatron(patron);
    // Boxes accept 0 up to maximo and start at 0. The rate box is created with maximum 0 until
    // LlenarTasas sets the catalog's range.
    caja->setMinimo(Decimal());
    caja->setMaximo(maximo);
    caja->setValor(Decimal());
    return caja;
}

// The combo's text set by code without its change handling.
void PonerTexto(QComboBox *combo, const QString &texto)
{
    // Signals are blocked so that setting the text by code does not rerun the narrowing handlers.
    const QSignalBlocker bloqueo(combo);
    // A text the list lacks gives index -1, and setEditText still shows it, so a value the catalog
    // no longer lists stays visible.
    combo->setCurrentIndex(combo->findText(texto));
    combo->setEditText(texto);
}

} // namespace

frmImpuestos::frmImpuestos(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmImpuestos"_s);
    setWindowTitle(u"Partida Impuestos"_s);
    setFixedSize(Twips(10650), Twips(4650));

    fraImpuestos = Colocar<QGroupBox>(this, "fraImpuestos", u"Impuestos"_s, RectTwips(120, 60, 10410, 3840));
    QWidget *f = fraImpuestos;
    Etiqueta(f, "lblTipoImpuesto", u"Tipo de Impuesto:"_s, RectTwips(120, 300, 1950, 285));
    txtTipoImpuesto = Lista(f, "txtTipoImpuesto", RectTwips(2100, 300, 1600, 315), false);
    txtTipoImpuesto->addItems({Retencion, Traslado});
    // No tax type is chosen when the window opens.
    txtTipoImpuesto->setCurrentIndex(-1);
    Etiqueta(f, "lblImpuesto", u"Impuesto:"_s, RectTwips(120, 700, 1950, 285));
    txtImpuesto = Lista(f, "txtImpuesto", RectTwips(2100, 700, 1600, 315), true);
    Etiqueta(f, "lblTipoFactor", u"Tipo Factor:"_s, RectTwips(120, 1100, 1950, 285));
    txtTipoFactor = Lista(f, "txtTipoFactor", RectTwips(2100, 1100, 1600, 315), true);
    Etiqueta(f, "lblTasaOCuota", u"Tasa o Cuota:"_s, RectTwips(120, 1500, 1950, 285));
    txtTasaOCuota = Lista(f, "txtTasaOCuota", RectTwips(2100, 1500, 1600, 315), true);

    lblRangoTasaOCuota = Etiqueta(f, "lblRangoTasaOCuota", u"- - -"_s, RectTwips(120, 1900, 1950, 285));
    // Maximum 0 until a catalog range row supplies one.
    tdbRangoTasaOCuota =
        Numero(f, "tdbRangoTasaOCuota", RectTwips(2100, 1900, 1320, 315), PatronTasa, Decimal());
    tdbRangoTasaOCuota->setPaso(Decimal::Leer(u"0.001"_s));
    // A rate typed outside the catalog's range becomes its nearest end.
    tdbRangoTasaOCuota->setAcotar(true);
    // A plain container holding two arrow buttons, each half its height, that step the range box
    // by 0.001.
    updRangoTasaOCuota = Nuevo<QWidget>(f, "updRangoTasaOCuota", RectTwips(3420, 1900, 280, 315));
    updArriba = new QToolButton(updRangoTasaOCuota);
    updArriba->setObjectName(u"updArriba"_s);
    updArriba->setArrowType(Qt::UpArrow);
    updArriba->setGeometry(0, 0, Twips(280), Twips(157));
    updAbajo = new QToolButton(updRangoTasaOCuota);
    updAbajo->setObjectName(u"updAbajo"_s);
    updAbajo->setArrowType(Qt::DownArrow);
    updAbajo->setGeometry(0, Twips(158), Twips(280), Twips(157));
    for (QWidget *w : {static_cast<QWidget *>(tdbRangoTasaOCuota), updRangoTasaOCuota,
                       static_cast<QWidget *>(lblRangoTasaOCuota)})
        w->setEnabled(false);

    const Decimal tope = Decimal::Leer(u"999999999.999999"_s);
    Etiqueta(f, "lblBaseImpuesto", u"Base:"_s, RectTwips(120, 2300, 1950, 285));
    tdbBaseImpuesto = Numero(f, "tdbBaseImpuesto", RectTwips(2100, 2300, 1600, 315), PatronImporte, tope);
    tdbBaseImpuesto->setToolTip(AyudaImporte);
    Etiqueta(f, "lblImporteImpuesto", u"Importe:"_s, RectTwips(120, 2700, 1950, 285));
    tdbImporteImpuesto =
        Numero(f, "tdbImporteImpuesto", RectTwips(2100, 2700, 1600, 315), PatronImporte, tope);
    tdbImporteImpuesto->setToolTip(AyudaImporte);

    MSFlexGridImpuestos = Nuevo<QTableWidget>(f, "MSFlexGridImpuestos", RectTwips(3850, 300, 4950, 3360));
    // The grid is read-only; rows change only through the buttons.
    MSFlexGridImpuestos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGridImpuestos->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFlexGridImpuestos->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGridImpuestos->setWordWrap(false);

    cmdAgregaImpuesto = Boton(f, "cmdAgregaImpuesto", u"Agregar"_s, RectTwips(8950, 300, 1300, 450));
    cmdModificaImpuesto = Boton(f, "cmdModificaImpuesto", u"Modificar"_s, RectTwips(8950, 850, 1300, 450));
    cmdEliminaImpuesto = Boton(f, "cmdEliminaImpuesto", u"Eliminar"_s, RectTwips(8950, 1400, 1300, 450));
    cmdAceptar = Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(7700, 4020, 1300, 450));
    cmdCancelar = BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(9150, 4020, 1300, 450));

    connect(txtTipoImpuesto, &QComboBox::currentTextChanged, this, &frmImpuestos::txtTipoImpuesto_Click);
    // In an editable combo this also fires while typing. The flag tells TasasDe which box changed
    // last: false for the tax, true for the factor.
    connect(txtImpuesto, &QComboBox::currentTextChanged, this, [this] { LlenarTasas(false); });
    connect(txtTipoFactor, &QComboBox::currentTextChanged, this, [this] { LlenarTasas(true); });
    connect(txtTasaOCuota, &QComboBox::currentTextChanged, this, &frmImpuestos::txtTasaOCuota_Change);
    // textEdited fires only for the user's typing, not for setEditText by code, so the "0" put
    // back for an empty rate does not loop.
    connect(txtTasaOCuota->lineEdit(), &QLineEdit::textEdited, this, &frmImpuestos::txtTasaOCuota_Editada);
    connect(tdbRangoTasaOCuota, &CajaNumero::valorCambiado, this, &frmImpuestos::CalcularImpuesto);
    connect(tdbBaseImpuesto, &CajaNumero::valorCambiado, this, &frmImpuestos::CalcularImpuesto);
    connect(updArriba, &QToolButton::clicked, this, [this] { MoverRango(true); });
    connect(updAbajo, &QToolButton::clicked, this, [this] { MoverRango(false); });
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this, &frmImpuestos::cmdAgregaImpuesto_Click);
    connect(cmdModificaImpuesto, &QPushButton::clicked, this, &frmImpuestos::cmdModificaImpuesto_Click);
    connect(cmdEliminaImpuesto, &QPushButton::clicked, this, &frmImpuestos::cmdEliminaImpuesto_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmImpuestos::cmdAceptar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);

    // When loading fails, the error is reported and the lists stay empty.
    Form_Load();
}

bool frmImpuestos::Form_Load()
{
    ConfiguraMSFGImpuestos();
    m_quitadas.clear();
    ErrorBD error;
    // txtTipoImpuesto is neither blocked nor refilled here: its two items come from the
    // constructor.
    const QSignalBlocker b1(txtTasaOCuota), b2(txtTipoFactor), b3(txtImpuesto);
    if (!Mod_Consulta_Catalogos_33::LlenarComboTasaOCuota(txtTasaOCuota, &error) ||
        !Mod_Consulta_Catalogos_33::LlenarComboTipoFactor(txtTipoFactor, &error) ||
        !Mod_Consulta_Catalogos_33::LlenarComboImpuesto(txtImpuesto, &error)) {
        Reportar(u"Form_Load"_s, error);
        return false;
    }
    // All three lists start with nothing chosen and blank text.
    for (QComboBox *lista : {txtTasaOCuota, txtTipoFactor, txtImpuesto}) {
        lista->setCurrentIndex(-1);
        lista->setEditText(QString());
    }
    return true;
}

void frmImpuestos::ConfiguraMSFGImpuestos()
{
    ModMSFlexGrid::ConfigurarGridImpuestos(MSFlexGridImpuestos);
}

void frmImpuestos::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, u"frmImpuestos."_s + donde, ErrorManejado::De(error));
}

// ---- The entry boxes ----

void frmImpuestos::txtTipoImpuesto_Click()
{
    {
        // Clearing the factor list with signals on would run LlenarTasas(true) against the old
        // tax.
        const QSignalBlocker bloqueo(txtTipoFactor);
        txtTipoFactor->clear();
    }
    // No factor is chosen now, so nothing keeps the rate and amount closed.
    txtTasaOCuota->setEnabled(true);
    tdbImporteImpuesto->setEnabled(true);
    // PonerTexto blocks signals, so the rates are refilled explicitly on the next line.
    PonerTexto(txtImpuesto, QString());
    LlenarTasas(false);

    ErrorBD error;
    const std::optional<QStringList> factores = FactoresDeTipo(txtTipoImpuesto->currentText(), &error);
    // On failure the factor list stays empty.
    if (!factores) {
        Reportar(u"txtTipoImpuesto_Click"_s, error);
        return;
    }
    const QSignalBlocker bloqueo(txtTipoFactor);
    txtTipoFactor->addItems(*factores);
    txtTipoFactor->setCurrentIndex(-1);
    txtTipoFactor->setEditText(QString());
}

void frmImpuestos::LlenarTasas(bool desdeFactor)
{
    {
        // Cleared silently so txtTasaOCuota_Change does not run against a half-reset range.
        const QSignalBlocker bloqueo(txtTasaOCuota);
        txtTasaOCuota->clear();
    }
    // Amount and range are reset before the look-up, so a failed look-up leaves them at zero.
    tdbImporteImpuesto->setValor(Decimal());
    tdbRangoTasaOCuota->setMaximo(Decimal());
    tdbRangoTasaOCuota->setValor(Decimal());
    lblRangoTasaOCuota->setText(u"- - -"_s);
    for (QWidget *w : {static_cast<QWidget *>(tdbRangoTasaOCuota), updRangoTasaOCuota,
                       static_cast<QWidget *>(lblRangoTasaOCuota)})
        w->setEnabled(false);

    const QString factor = txtTipoFactor->currentText();
    ErrorBD error;
    const std::optional<Tasas> tasas =
        TasasDe(txtTipoImpuesto->currentText(), txtImpuesto->currentText(), factor, desdeFactor, &error);
    if (!tasas) {
        Reportar(u"LlenarTasas"_s, error);
        return;
    }
    {
        const QSignalBlocker bloqueo(txtTasaOCuota);
        txtTasaOCuota->addItems(tasas->elementos);
        txtTasaOCuota->setCurrentIndex(-1);
        txtTasaOCuota->setEditText(QString());
    }
    // The maximum is 0 when the catalog gave no range row.
    tdbRangoTasaOCuota->setMaximo(tasas->maximo);
    // Only a factor change opens or closes the rate and amount; an exempt factor closes them, and
    // a tax change leaves them as they were.
    if (desdeFactor) {
        const bool abierta = !EsExento(factor);
        txtTasaOCuota->setEnabled(abierta);
        tdbImporteImpuesto->setEnabled(abierta);
    }
}

void frmImpuestos::txtTasaOCuota_Change()
{
    // The range controls follow the chosen rate; then the amount is recomputed for it.
    Mod_Consulta_Catalogos_33::MostrarRangoTasa(txtTasaOCuota, tdbRangoTasaOCuota, updRangoTasaOCuota,
                                                lblRangoTasaOCuota);
    CalcularImpuesto();
}

void frmImpuestos::txtTasaOCuota_Editada(const QString &texto)
{
    // A rate the user erases reads 0 rather than nothing.
    if (texto.isEmpty())
        txtTasaOCuota->setEditText(u"0"_s);
}

void frmImpuestos::MoverRango(bool arriba)
{
    // The same step as the range box's setPaso: 0.160 moves up to 0.161.
    const Decimal paso = Decimal::Leer(u"0.001"_s);
    const Decimal valor = tdbRangoTasaOCuota->Valor();
    tdbRangoTasaOCuota->setValor(arriba ? valor + paso : valor - paso);
}

void frmImpuestos::CalcularImpuesto()
{
    // A rate "0.160000" on base 1000 gives 160; "Rango" uses the range box's value, and any other
    // text gives 0.
    tdbImporteImpuesto->setValor(
        CalcularImporte(txtTasaOCuota->currentText(), tdbRangoTasaOCuota->Valor(), tdbBaseImpuesto->Valor()));
}

// ---- The grid's rows ----

bool frmImpuestos::Rechazar(QWidget *caja, const QString &texto)
{
    ModEstandar::RechazarCaja(caja, texto, Titulo);
    // Callers here discard the result and return on their own.
    return false;
}

void frmImpuestos::cmdAgregaImpuesto_Click()
{
    const QString tipo = txtTipoImpuesto->currentText();
    // Only the two listed types pass; the type list is not editable.
    if (tipo != Traslado && tipo != Retencion) {
        Rechazar(txtTipoImpuesto, u"El tipo de Impuesto es requerido."_s);
        return;
    }
    // Each box that passes is painted white again.
    MarcasCaja::Pintar(txtTipoImpuesto, MarcasCaja::Blanco);
    if (txtImpuesto->currentText().trimmed().isEmpty()) {
        Rechazar(txtImpuesto, u"El Impuesto es requerido."_s);
        return;
    }
    MarcasCaja::Pintar(txtImpuesto, MarcasCaja::Blanco);
    const QString factor = txtTipoFactor->currentText().trimmed();
    if (factor.isEmpty()) {
        Rechazar(txtTipoFactor, u"El Tipo Factor es requerido."_s);
        return;
    }
    MarcasCaja::Pintar(txtTipoFactor, MarcasCaja::Blanco);
    QString tasa = txtTasaOCuota->currentText().trimmed();
    // A rate that is no number would be stored as 0 with an amount of 0:
    // refused like a missing one.
    const bool sinTasa = tasa.isEmpty() || (tasa != Rango && !Decimal::Interpretar(tasa));
    // An exempt factor may leave the rate blank, but text that is no number is still refused:
    // "Exento" with "" passes as 0, "Exento" with "abc" is refused.
    if (sinTasa && !(EsExento(factor) && tasa.isEmpty())) {
        Rechazar(txtTasaOCuota, u"La Tasa O Cuota es requerido."_s);
        return;
    }
    MarcasCaja::Pintar(txtTasaOCuota, MarcasCaja::Blanco);
    // The stored cell always holds a number: a blank rate becomes "0", and "Rango" becomes the
    // range box's value in PatronTasa.
    if (tasa.isEmpty())
        tasa = u"0"_s;
    else if (tasa == Rango)
        tasa = Formato(tdbRangoTasaOCuota->Valor(), PatronTasa);

    // 0 means no row is being modified, so a row is appended; the first one fills the grid's
    // existing empty row.
    if (m_renglonEditado == 0) {
        if (PartidaImp > 0)
            ModMSFlexGrid::AgregarRenglon(MSFlexGridImpuestos);
        ++PartidaImp;
        // The article code is set only on new rows; a modified row keeps its own.
        PonerCelda(MSFlexGridImpuestos, PartidaImp, ColImpuesto::Articulo, codart);
        EscribirRenglon(PartidaImp, tasa);
        // Empty IndicePartida and Partida mark a row added in the editor, which Aceptar sends with
        // no control or partida.
        PonerCelda(MSFlexGridImpuestos, PartidaImp, ColImpuesto::IndicePartida, QString());
        PonerCelda(MSFlexGridImpuestos, PartidaImp, ColImpuesto::Partida, QString());
    } else {
        EscribirRenglon(m_renglonEditado, tasa);
        // After a modification, the next Agregar appends again.
        m_renglonEditado = 0;
    }
    LimpiarCajas();
}

void frmImpuestos::EscribirRenglon(int r, const QString &tasa)
{
    QTableWidget *g = MSFlexGridImpuestos;
    PonerCelda(g, r, ColImpuesto::TipoImpuesto, txtTipoImpuesto->currentText());
    // Base and amount are stored with 6 decimals, as PatronRenglon gives them.
    PonerCelda(g, r, ColImpuesto::Base, Formato(tdbBaseImpuesto->Valor(), PatronRenglon));
    PonerCelda(g, r, ColImpuesto::Impuesto, txtImpuesto->currentText().trimmed());
    PonerCelda(g, r, ColImpuesto::TipoFactor, txtTipoFactor->currentText().trimmed());
    PonerCelda(g, r, ColImpuesto::TasaOCuota, tasa);
    PonerCelda(g, r, ColImpuesto::Importe, Formato(tdbImporteImpuesto->Valor(), PatronRenglon));
}

void frmImpuestos::LimpiarCajas()
{
    // Tax and factor are cleared with signals on, so LlenarTasas runs and empties the rate list.
    txtImpuesto->setCurrentIndex(-1);
    txtImpuesto->setEditText(QString());
    txtTipoFactor->setCurrentIndex(-1);
    txtTipoFactor->setEditText(QString());
    {
        const QSignalBlocker bloqueo(txtTasaOCuota);
        txtTasaOCuota->setCurrentIndex(-1);
        txtTasaOCuota->setEditText(QString());
    }
    // Called by hand because the rate's own signal was blocked, so the range controls and amount
    // follow the now-empty rate.
    txtTasaOCuota_Change();
    tdbImporteImpuesto->setValor(Decimal());
}

void frmImpuestos::cmdModificaImpuesto_Click()
{
    // With no selection currentRow is -1, giving r = 0, and nothing happens.
    const int r = MSFlexGridImpuestos->currentRow() + 1;
    if (PartidaImp == 0 || r < 1 || r > PartidaImp)
        return;
    QTableWidget *g = MSFlexGridImpuestos;
    {
        const QSignalBlocker bloqueo(txtTipoImpuesto);
        // The type is set silently, and txtTipoImpuesto_Click is then called once by hand to
        // rebuild the factor list.
        txtTipoImpuesto->setCurrentIndex(txtTipoImpuesto->findText(Celda(g, r, ColImpuesto::TipoImpuesto)));
    }
    txtTipoImpuesto_Click();
    // The base goes in before the rate is chosen, so the amounts computed meanwhile use the row's
    // base.
    tdbBaseImpuesto->setValor(NumeroCelda(g, r, ColImpuesto::Base));
    // Tax and factor are each set silently and followed by their LlenarTasas; the call with true
    // applies the exempt rule for the row's factor.
    PonerTexto(txtImpuesto, Celda(g, r, ColImpuesto::Impuesto));
    LlenarTasas(false);
    PonerTexto(txtTipoFactor, Celda(g, r, ColImpuesto::TipoFactor));
    LlenarTasas(true);

    const QString tasa = Celda(g, r, ColImpuesto::TasaOCuota);
    const int fija = txtTasaOCuota->findText(tasa);
    const int rango = txtTasaOCuota->findText(Rango);
    // A listed fixed rate comes first; failing that, a catalog range takes the stored rate as its
    // value. A stored "0.265000" that is not listed, with "Rango" listed, sets the range box to
    // 0.265.
    if (fija >= 0) {
        txtTasaOCuota->setCurrentIndex(fija);
    } else if (rango >= 0) {
        txtTasaOCuota->setCurrentIndex(rango);
        tdbRangoTasaOCuota->setValor(Decimal::Leer(tasa));
    } else {
        // A rate the catalog no longer lists stays as stored rather than
        // turning into another one.
        txtTasaOCuota->setEditText(tasa);
    }
    // The stored amount is restored last, because choosing the rate recomputes the amount.
    tdbImporteImpuesto->setValor(NumeroCelda(g, r, ColImpuesto::Importe));
    // The next Agregar overwrites this row instead of appending.
    m_renglonEditado = r;
}

void frmImpuestos::cmdEliminaImpuesto_Click()
{
    QTableWidget *g = MSFlexGridImpuestos;
    const int r = g->currentRow() + 1;
    if (r < 1)
        return;
    const QString partida = Celda(g, r, ColImpuesto::Partida);
    // A stored row (Partida filled) is remembered so that acceptance deletes it from the database.
    if (!partida.isEmpty())
        m_quitadas.append({Celda(g, r, ColImpuesto::IndicePartida).toInt(), partida.toInt()});
    // With one row left, an empty row is added before the removal, so the grid always keeps a row
    // for the next Agregar.
    if (PartidaImp < 2) {
        ModMSFlexGrid::AgregarRenglon(g);
        g->removeRow(r - 1);
        Mensajes::Mostrar(u"No existen Impuestos"_s, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          u"ZORVATFAC (validando partidas)"_s);
    } else {
        g->removeRow(r - 1);
    }
    // PartidaImp never goes below 0.
    if (PartidaImp > 0)
        --PartidaImp;
    // Removing a row shifts the rows below it, so any pending modification is dropped.
    m_renglonEditado = 0;
    LimpiarCajas();
}

// ---- Acceptance ----

void frmImpuestos::cmdAceptar_Click()
{
    // With no rows nothing is written and the window stays open.
    if (PartidaImp <= 0) {
        Mensajes::Mostrar(u"Debes Ingresar al menos un impuesto"_s, Mensajes::Icono::Ninguno);
        return;
    }
    // The window may have deleted the line, or started another document,
    // while the editor stayed open: its taxes would then belong to no line,
    // or to the next line given the same control number.
    if (!LineaEnDocumento(IdOrigen, IdControl)) {
        Mensajes::Mostrar(u"La partida ya no está en el documento: sus impuestos no se guardaron."_s,
                          Mensajes::Icono::Exclamacion);
        close();
        return;
    }
    Aceptacion a;
    // A positive OpcionApertura takes precedence over ModEstandar::Opcion.
    a.opcion = OpcionApertura > 0 ? OpcionApertura : ModEstandar::Opcion;
    a.origen = IdOrigen;
    // The window's folio now, not the one it had when the editor opened: a
    // line added meanwhile may have given it its first folio.
    const ContadoresOrigen contadores = ContadoresDe(IdOrigen);
    // A negative folio counter is sent as 0, which takes a new folio; without valid counters,
    // FTemporal is used.
    a.folio = contadores.valido() ? std::max(*contadores.folioTemp, 0) : FTemporal;
    a.idControl = IdControl;
    a.quitadas = m_quitadas;
    const QTableWidget *g = MSFlexGridImpuestos;
    for (int r = 1; r <= PartidaImp; ++r) {
        RenglonImpuesto renglon{Celda(g, r, ColImpuesto::Articulo),
                                Celda(g, r, ColImpuesto::TipoImpuesto),
                                NumeroCelda(g, r, ColImpuesto::Base),
                                Celda(g, r, ColImpuesto::Impuesto),
                                Celda(g, r, ColImpuesto::TipoFactor),
                                NumeroCelda(g, r, ColImpuesto::TasaOCuota),
                                NumeroCelda(g, r, ColImpuesto::Importe),
                                std::nullopt,
                                std::nullopt};
        const QString partida = Celda(g, r, ColImpuesto::Partida);
        if (!partida.isEmpty()) {
            // A stored row sends the control and partida kept in its hidden columns.
            renglon.control = Celda(g, r, ColImpuesto::IndicePartida).toInt();
            renglon.partida = partida.toInt();
        }
        a.renglones.append(renglon);
    }
    ErrorBD error;
    const std::optional<qint32> folio = GuardarImpuestosLinea(a, &error);
    // On failure the error is reported and the window stays open with its rows.
    if (!folio) {
        Reportar(u"cmdAceptar_Click"_s, error);
        return;
    }
    FTemporal = *folio;
    // The returned folio (0 when no rows remain) is written back to the origin's counter, so the
    // window and later edits use it.
    if (qint32 *variable = ContadoresDe(IdOrigen).folioTemp)
        *variable = FTemporal;
    // The origin is refreshed before closing, while FTemporal holds the new folio.
    RefrescarAnfitrion();
    close();
}

void frmImpuestos::RefrescarAnfitrion()
{
    ModMSFlexGrid::AnfitrionDocumento *anfitrion = ModMSFlexGrid::AnfitrionDe(IdOrigen);
    // When the origin window is gone, there is nothing to refresh.
    if (!anfitrion)
        return;
    ErrorBD error;
    if (!ModMSFlexGrid::VisualizarGridImpuestos(*anfitrion, FTemporal, &error)) {
        Reportar(u"VisualizarGridImpuestos"_s, error);
        return;
    }
    // The counter sale computes its own totals.
    if (IdOrigen == Origen::Mostrador) {
        anfitrion->RecalcularTotalesPropios();
        return;
    }
    const ModMSFlexGrid::CajasTotales cajas = anfitrion->cajasTotales();
    // Only a window that has total boxes gets them recomputed.
    if (cajas.hay() && !ModEstandar::CalcularTotalesImpuestos(cajas, cajas.txtMoneda, FTemporal, &error))
        Reportar(u"CalcularTotalesImpuestos"_s, error);
}
