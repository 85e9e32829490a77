/*
 * Edits one related document of a payment receipt, row m_enlace.partida of the related-documents
 * grid, together with that document's tax rows. The caller first stores an EnlaceDetPago with
 * EnlazarDetPago, and the factory registered by RegistrarDetPago then takes it out to build the
 * window. The constructor builds the controls, wires their signals and loads the catalogs and the
 * document's stored tax rows into MSFGDetImpuestos. Tax capture cascades from the tax type to the
 * factors, then to the rates, the rate range and finally the amount. VImpuestos set to 2 makes the
 * next "Agregar" overwrite row partidaDet instead of appending. "Aceptar" validates the entry,
 * writes the grid row, replaces the stored taxes and closes.
 */
#include "frmDetPago.h"

#include "DocumentosPago.h"
#include "ImpuestosDetPago.h"
#include "Mod_Helper_Pagos20Impuestos.h"

#include "doclines/GridDocumento.h"
#include "doclines/ReglasImpuestos.h"
#include "satcatalogs/Mod_Consulta_Catalogos_40.h"

#include "core/base/CajaNumero.h"
#include "core/base/Controles.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/common/ErroresBD.h"
#include "core/shell/ModVentanas.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <optional>

using namespace Qt::StringLiterals;
using namespace Mod_Helper_Pagos20;

namespace Mod_Helper_Pagos20 {

namespace {

// Holds the link waiting for the next window. It is a function-local static, so it exists on first
// use. EnlazarDetPago fills it, and the factory in RegistrarDetPago swaps it for a
// default-constructed link.
EnlaceDetPago &Pendiente()
{
    static EnlaceDetPago enlace;
    return enlace;
}

} // namespace

// Must run before the window is opened through ModVentanas. Each window built consumes the link,
// so a second window opened without a new call gets a default-constructed link.
void EnlazarDetPago(const EnlaceDetPago &enlace)
{
    Pendiente() = enlace;
}

} // namespace Mod_Helper_Pagos20

namespace {

// Object name of the window and the key under which RegistrarDetPago registers it.
const QString Ventana = u"frmDetPago"_s;
const QString PatronImporte = u"$#,###,###,###,##0.00; -$#,###,###,###,##0.00"_s;
const QString PatronSeisDecimales = u"$#,###,##0.000000; -$#,###,##0.000000"_s;
const QString PatronImporteImpuesto = u"$###,###,##0.00####"_s;
const QString PatronCeldaImporte = u"###,###,###,###,##0.00"_s;
// Title of the messages shown by Requerido during tax capture.
const QString TituloImpuestos = u"ZORVATCFDI"_s;
const QColor AmarilloClaro(255, 255, 128);

// Returns the same pointer, so a control can be created and named in one expression.
// cmdAgregarPartidaDR_Click later finds boxes by these names through findChild.
template <typename T> T *Nombrado(T *control, const char *nombre)
{
    control->setObjectName(QString::fromLatin1(nombre));
    return control;
}

// Numeric box with its display pattern and its lower and upper bounds set.
CajaNumero *Caja(QWidget *padre, const char *nombre, const QString &patron, const Decimal &minimo,
                 const Decimal &maximo)
{
    auto *caja = Nombrado(new CajaNumero(padre), nombre);
    caja->setPatron(patron);
    caja->setMinimo(minimo);
    caja->setMaximo(maximo);
    return caja;
}

QComboBox *Combo(QWidget *padre, const char *nombre, bool editable)
{
    auto *combo = Nombrado(new QComboBox(padre), nombre);
    if (editable)
        Controles::Editable(combo);
    return combo;
}

// With a colour, only the Base role (the entry's background) changes. With nullopt, the whole
// palette is replaced by a default QPalette.
void Pintar(QWidget *caja, const std::optional<QColor> &color)
{
    QPalette paleta = caja->palette();
    if (color)
        paleta.setColor(QPalette::Base, *color);
    else
        paleta = QPalette();
    caja->setPalette(paleta);
}

// No item chosen and no text.
void Vaciar(QComboBox *combo)
{
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

// For an editable combo this is the typed text, which may match no item.
QString Texto(const QComboBox *combo)
{
    return combo->currentText();
}

// The amounts of the tax grid, right-aligned in every row the grid gets.
class AlineadoDerecha : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // Keeps the base delegate's styling and overrides only the alignment.
    void initStyleOption(QStyleOptionViewItem *opcion, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcion, indice);
        opcion->displayAlignment = Qt::AlignRight | Qt::AlignVCenter;
    }
};

} // namespace

// Application-modal top-level window. Construir must come first because Conectar and Form_Load use
// the controls it creates.
frmDetPago::frmDetPago(const EnlaceDetPago &enlace, QWidget *padre) : QWidget(padre), m_enlace(enlace)
{
    setObjectName(Ventana);
    setWindowFlag(Qt::Window);
    setWindowModality(Qt::ApplicationModal);
    setWindowTitle(u"Detalle de Documento"_s);
    Construir();
    Conectar();
    Form_Load();
}

void frmDetPago::Construir()
{
    // Bounds: ±99999 for folio, exchange rate and equivalence, and ±9999999999999.99 (13 integer
    // digits) for the document's amounts.
    const Decimal cinco = Decimal(99999);
    const Decimal trece = Decimal::Leer(u"9999999999999.99"_s);
    lblUUID = Nombrado(new QLabel(this), "lblUUID");
    txtSerieDR = Nombrado(new QLineEdit(this), "txtSerieDR");
    tdbFolioDR = Caja(this, "tdbFolioDR", u"####0"_s, -cinco, cinco);
    txtMonedaDR = Combo(this, "txtMonedaDR", true);
    txtMonedaDR->setToolTip(u"Moneda del documento."_s);
    TDBTCambioDR = Caja(this, "TDBTCambioDR", PatronSeisDecimales, -cinco, cinco);
    TDBTCambioDR->setToolTip(u"Tipo de cambio del documento"_s);
    txtMetodoPagoDR = Combo(this, "txtMetodoPagoDR", true);
    txtMetodoPagoDR->setToolTip(u"Metodo de pago con el que se generó el documento."_s);
    txtNumParcialidad = Nombrado(new QLineEdit(this), "txtNumParcialidad");
    txtNumParcialidad->setToolTip(u"Numero de parcialidad."_s);
    TDBEquivalenciaDR = Caja(this, "TDBEquivalenciaDR", PatronSeisDecimales, -cinco, cinco);
    TDBEquivalenciaDR->setToolTip(
        u"Equivalencia del documento cuando la moneda con la que se paga es diferente "
        u"a la moneda del documento"_s);
    txtObjetoImp = Combo(this, "txtObjetoImp", false);
    txtObjetoImp->setToolTip(u"Seleccione Periodicidad"_s);
    TDBImpSaldoAnt = Caja(this, "TDBImpSaldoAnt", PatronImporte, -trece, trece);
    TDBImpSaldoAnt->setToolTip(u"Saldo anterior del documento."_s);
    TDBImpPagado = Caja(this, "TDBImpPagado", PatronImporte, -trece, trece);
    TDBImpPagado->setToolTip(u"Importe del pago que aplica a este documento."_s);
    TDBImpSaldoInsoluto = Caja(this, "TDBImpSaldoInsoluto", PatronImporte, -trece, trece);
    TDBImpSaldoInsoluto->setToolTip(u"Importe saldo Insoluto"_s);
    cmdAgregarPartidaDR = Nombrado(new QPushButton(u"Aceptar"_s, this), "cmdAgregarPartidaDR");

    MSFGDetImpuestos = Nombrado(new QTableWidget(this), "MSFGDetImpuestos");
    txtTipoImpuesto = Combo(this, "txtTipoImpuesto", false);
    txtTipoImpuesto->addItems({RetencionDR, TrasladoDR});
    txtTipoImpuesto->setCurrentIndex(-1);
    txtImpuesto = Combo(this, "txtImpuesto", true);
    txtTipoFactor = Combo(this, "txtTipoFactor", true);
    txtTasaOCuota = Combo(this, "txtTasaOCuota", true);
    // Its range stays 0..0 until ListaTasas sets the catalog's maximum.
    tdbRangoTasaOCuota = Caja(this, "tdbRangoTasaOCuota", u"###0.000000"_s, Decimal(), Decimal());
    // Two arrow buttons stacked with no margin or spacing; they act as a spin control for the
    // range box.
    updRangoTasaOCuota = Nombrado(new QWidget(this), "updRangoTasaOCuota");
    auto *sube = new QToolButton(updRangoTasaOCuota);
    sube->setArrowType(Qt::UpArrow);
    auto *baja = new QToolButton(updRangoTasaOCuota);
    baja->setArrowType(Qt::DownArrow);
    auto *flechas = new QVBoxLayout(updRangoTasaOCuota);
    flechas->setContentsMargins(0, 0, 0, 0);
    flechas->setSpacing(0);
    flechas->addWidget(sube);
    flechas->addWidget(baja);
    tdbRangoTasaOCuota->setPaso(Decimal::Leer(u"0.000001"_s));
    // A rate typed outside the catalog's range becomes its nearest end.
    tdbRangoTasaOCuota->setAcotar(true);
    // Each click moves the rate by one millionth, the same step given to the box by setPaso.
    connect(sube, &QToolButton::clicked, this, [this] {
        tdbRangoTasaOCuota->setValor(tdbRangoTasaOCuota->Valor() + Decimal::Leer(u"0.000001"_s));
    });
    connect(baja, &QToolButton::clicked, this, [this] {
        tdbRangoTasaOCuota->setValor(tdbRangoTasaOCuota->Valor() - Decimal::Leer(u"0.000001"_s));
    });
    lblRangoTasaOCuota = Nombrado(new QLabel(u"- - -"_s, this), "lblRangoTasaOCuota");
    // Upper bound of the tax base and tax amount: nine integer digits and six decimals.
    const Decimal maximoImpuesto = Decimal::Leer(u"999999999.999999"_s);
    tdbBaseImpuesto = Caja(this, "tdbBaseImpuesto", PatronImporteImpuesto, Decimal(), maximoImpuesto);
    tdbBaseImpuesto->setToolTip(u"Importe Total del Articulo"_s);
    tdbImporteImpuesto = Caja(this, "tdbImporteImpuesto", PatronImporteImpuesto, Decimal(), maximoImpuesto);
    tdbImporteImpuesto->setToolTip(u"Importe Total del Articulo"_s);
    cmdAgregaImpuesto = Nombrado(new QPushButton(u"Agregar"_s, this), "cmdAgregaImpuesto");
    cmdModificaImpuesto = Nombrado(new QPushButton(u"Modificar"_s, this), "cmdModificaImpuesto");
    cmdEliminaImpuesto = Nombrado(new QPushButton(u"Eliminar"_s, this), "cmdEliminaImpuesto");

    // Series, folio and UUID above; the document's data and its amounts in
    // two frames; the taxes below; "Aceptar" last.
    auto *documento = new QHBoxLayout;
    documento->addWidget(new QLabel(u"Serie:"_s, this));
    documento->addWidget(txtSerieDR);
    documento->addWidget(new QLabel(u"Folio:"_s, this));
    documento->addWidget(tdbFolioDR);
    documento->addWidget(new QLabel(u"UUID:"_s, this));
    documento->addWidget(lblUUID, 1);

    auto *datos = new QGroupBox(this);
    auto *formaDatos = new QFormLayout(datos);
    formaDatos->addRow(u"Objeto de Imp.:"_s, txtObjetoImp);
    formaDatos->addRow(u"Moneda DR:"_s, txtMonedaDR);
    formaDatos->addRow(QString(), TDBTCambioDR);
    formaDatos->addRow(u"Metodo de Pago DR:"_s, txtMetodoPagoDR);
    formaDatos->addRow(u"Num Parcialidad:"_s, txtNumParcialidad);
    formaDatos->addRow(u"Equivalencia DR:"_s, TDBEquivalenciaDR);

    auto *importes = new QGroupBox(this);
    auto *formaImportes = new QFormLayout(importes);
    formaImportes->addRow(u"Importe Saldo Anterior:"_s, TDBImpSaldoAnt);
    formaImportes->addRow(u"Importe Pagado:"_s, TDBImpPagado);
    formaImportes->addRow(u"Importe Saldo Insoluto:"_s, TDBImpSaldoInsoluto);

    auto *impuestos = new QGroupBox(u"Impuestos"_s, this);
    auto *rejilla = new QGridLayout(impuestos);
    rejilla->addWidget(new QLabel(u"Tipo de Impuesto:"_s, impuestos), 0, 0);
    rejilla->addWidget(txtTipoImpuesto, 1, 0);
    rejilla->addWidget(new QLabel(u"Impuesto:"_s, impuestos), 0, 1);
    rejilla->addWidget(txtImpuesto, 1, 1);
    rejilla->addWidget(new QLabel(u"Tipo Factor:"_s, impuestos), 0, 2);
    rejilla->addWidget(txtTipoFactor, 1, 2);
    rejilla->addWidget(new QLabel(u"Tasa o Cuota:"_s, impuestos), 0, 3);
    rejilla->addWidget(txtTasaOCuota, 1, 3);
    auto *rango = new QHBoxLayout;
    rango->addWidget(tdbRangoTasaOCuota);
    rango->addWidget(updRangoTasaOCuota);
    rejilla->addWidget(lblRangoTasaOCuota, 0, 4);
    rejilla->addLayout(rango, 1, 4);
    rejilla->addWidget(new QLabel(u"Base:"_s, impuestos), 2, 0);
    rejilla->addWidget(tdbBaseImpuesto, 3, 0);
    rejilla->addWidget(new QLabel(u"Importe:"_s, impuestos), 2, 1);
    rejilla->addWidget(tdbImporteImpuesto, 3, 1);
    rejilla->addWidget(cmdAgregaImpuesto, 3, 2);
    rejilla->addWidget(cmdModificaImpuesto, 3, 3);
    rejilla->addWidget(cmdEliminaImpuesto, 3, 4);
    rejilla->addWidget(MSFGDetImpuestos, 4, 0, 1, 5);

    auto *marcos = new QHBoxLayout;
    marcos->addWidget(datos);
    marcos->addWidget(importes);
    auto *todo = new QVBoxLayout(this);
    todo->addLayout(documento);
    todo->addLayout(marcos);
    todo->addWidget(impuestos, 1);
    todo->addWidget(cmdAgregarPartidaDR, 0, Qt::AlignRight);
}

void frmDetPago::Conectar()
{
    // A new previous balance only changes the remaining balance. A new paid amount also
    // re-prorates the tax base through SeguirImportePagado.
    connect(TDBImpSaldoAnt, &CajaNumero::valorCambiado, this, &frmDetPago::RecalcularSaldo);
    connect(TDBImpPagado, &CajaNumero::valorCambiado, this, [this] {
        RecalcularSaldo();
        SeguirImportePagado();
    });
    connect(cmdAgregarPartidaDR, &QPushButton::clicked, this, &frmDetPago::cmdAgregarPartidaDR_Click);
    // Cascade: the type refills the factors, and the tax or the factor refills the rates. Only a
    // change of factor enables or disables the rate and the amount.
    connect(txtTipoImpuesto, &QComboBox::currentIndexChanged, this, &frmDetPago::ListaFactores);
    connect(txtImpuesto, &QComboBox::currentTextChanged, this, [this] { ListaTasas(false); });
    connect(txtTipoFactor, &QComboBox::currentTextChanged, this, [this] { ListaTasas(true); });
    // What the user empties reads 0, a rate the list gives or the user types
    // sets up the range and the amount.
    connect(txtTasaOCuota->lineEdit(), &QLineEdit::textEdited, this, [this](const QString &texto) {
        if (texto.isEmpty())
            txtTasaOCuota->setEditText(u"0"_s);
    });
    // Each rate change, whether picked or typed, decides whether the range box applies and
    // recomputes the amount.
    connect(txtTasaOCuota, &QComboBox::currentTextChanged, this, &frmDetPago::ConfigurarRango);
    connect(tdbBaseImpuesto, &CajaNumero::valorCambiado, this, &frmDetPago::CalcularImpuesto);
    connect(tdbRangoTasaOCuota, &CajaNumero::valorCambiado, this, &frmDetPago::CalcularImpuesto);
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this, &frmDetPago::cmdAgregaImpuesto_Click);
    connect(cmdModificaImpuesto, &QPushButton::clicked, this, &frmDetPago::cmdModificaImpuesto_Click);
    connect(cmdEliminaImpuesto, &QPushButton::clicked, this, &frmDetPago::cmdEliminaImpuesto_Click);
}

void frmDetPago::Reportar(const QString &donde, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(this, donde, ErrorManejado::De(error));
}

void frmDetPago::ConfiguraMSFGDetImpuestos()
{
    // Two trailing columns have no header. Only the first eight get widths, and Control and
    // Partida are given width 0.
    MSFGDetImpuestos->setColumnCount(ColDetImpuesto::Columnas);
    MSFGDetImpuestos->setHorizontalHeaderLabels({u"TipoImpuesto"_s, u"Base"_s, u"Impuesto"_s, u"TipoFactor"_s,
                                                 u"TasaOCuota"_s, u"Importe"_s, u"Control"_s, u"Partida"_s,
                                                 QString(), QString()});
    const int anchos[] = {1100, 1700, 1000, 800, 1200, 1800, 0, 0};
    for (int c = 0; c < 8; ++c)
        ModMSFlexGrid::AnchoColumna(MSFGDetImpuestos, c, anchos[c]);
    // The invoice's base and total serve the proration only.
    MSFGDetImpuestos->setColumnHidden(ColDetImpuesto::BaseFactura, true);
    MSFGDetImpuestos->setColumnHidden(ColDetImpuesto::TotalFactura, true);
    MSFGDetImpuestos->setSelectionBehavior(QAbstractItemView::SelectRows);
    MSFGDetImpuestos->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c : {ColDetImpuesto::Base, ColDetImpuesto::Importe})
        MSFGDetImpuestos->setItemDelegateForColumn(c, new AlineadoDerecha(MSFGDetImpuestos));
    ModMSFlexGrid::VaciarGrid(MSFGDetImpuestos);
}

void frmDetPago::Form_Load()
{
    // 0 means the next "Agregar" appends a row; 2 means it overwrites row partidaDet.
    VImpuestos = 0;
    ErrorBD error;
    // A failed catalog is reported, but loading goes on, so the window still opens.
    if (!Mod_Consulta_Catalogos_40::LlenarComboImpuesto(txtImpuesto, &error))
        Reportar(u"Form_Load"_s, error);
    txtImpuesto->setCurrentIndex(-1);
    ConfiguraMSFGDetImpuestos();
    // The || chain stops at the first combo that fails to fill, so only that error is reported and
    // the later combos stay empty.
    if (!Mod_Consulta_Catalogos_40::LlenarComboMoneda(txtMonedaDR, &error) ||
        !Mod_Consulta_Catalogos_40::LlenarComboMetodoPago(txtMetodoPagoDR, &error) ||
        !Mod_Consulta_Catalogos_40::LlenarComboObjetoImp(txtObjetoImp, &error))
        Reportar(u"Form_Load"_s, error);

    // The document's own invoice, of the receipt's branch: another one's
    // total must never prorate these taxes.
    const QTableWidget *recepcion = m_enlace.recepcion;
    // Cleared first, so every early return below leaves 0.
    TotalFacturaDR = Decimal();
    // Without a grid or a document row, the window shows only the catalogs and no tax rows.
    if (!recepcion || m_enlace.partida < 1)
        return;
    const QString serie = ModMSFlexGrid::Celda(recepcion, m_enlace.partida, ColDR::Serie);
    // A folio cell that is blank or not a whole number reads as 0.
    const qint32 folio = qint32(
        Decimal::Leer(ModMSFlexGrid::Celda(recepcion, m_enlace.partida, ColDR::Folio)).Entero().value_or(0));
    const std::optional<Decimal> total = LeerTotalFacturaDR(m_enlace.sucursal, serie, folio, &error);
    if (!total)
        return Reportar(u"Form_Load"_s, error);
    TotalFacturaDR = *total;
    const std::optional<RenglonesImpuestoDR> renglones =
        CargarImpuestosDR(m_enlace.folioTemp, m_enlace.partida, serie, folio, &error);
    if (!renglones)
        return Reportar(u"Form_Load"_s, error);
    PonerRenglonesDetImpuestos(MSFGDetImpuestos, *renglones);
    // Counts the tax rows in the grid. cmdAgregaImpuesto_Click uses it to decide whether it needs
    // a new grid row.
    partidaDetImpuesto = int(renglones->size());
}

void frmDetPago::RecalcularSaldo()
{
    // The balance the receipt stores and seals for the document.
    TDBImpSaldoInsoluto->setValor(SaldoInsoluto(TDBImpSaldoAnt->Valor(), TDBImpPagado->Valor()));
}

void frmDetPago::SeguirImportePagado()
{
    // The base box receives what ProrratearImpuestosDR derives from the paid amount and the grid's
    // tax rows.
    tdbBaseImpuesto->setValor(ProrratearImpuestosDR(TDBImpPagado->Valor(), MSFGDetImpuestos));
}

void frmDetPago::ListaFactores()
{
    // The factor list is filled with its signals blocked and then emptied, so no rate list is
    // built until the user picks a factor.
    txtTipoFactor->clear();
    Vaciar(txtImpuesto);
    ErrorBD error;
    const std::optional<QStringList> factores =
        ReglasImpuestos::FactoresDeTipo(Texto(txtTipoImpuesto), &error);
    if (!factores)
        return Reportar(u"txtTipoImpuesto_Click"_s, error);
    const QSignalBlocker quieto(txtTipoFactor);
    txtTipoFactor->addItems(*factores);
    Vaciar(txtTipoFactor);
}

// desdeFactor is true when the factor changed and false when the tax changed. Either way the rate,
// its range and the amount are reset and the range controls are disabled before the catalog is
// read.
void frmDetPago::ListaTasas(bool desdeFactor)
{
    {
        // Blocked so that clearing the rates does not run ConfigurarRango on a half-reset form.
        const QSignalBlocker quieto(txtTasaOCuota);
        txtTasaOCuota->clear();
    }
    tdbImporteImpuesto->setValor(Decimal());
    tdbRangoTasaOCuota->setValor(Decimal());
    // Because the box clamps, a maximum of 0 keeps the range at 0 until the catalog supplies a
    // maximum.
    tdbRangoTasaOCuota->setMaximo(Decimal());
    lblRangoTasaOCuota->setText(u"- - -"_s);
    for (QWidget *rango : {static_cast<QWidget *>(tdbRangoTasaOCuota),
                           static_cast<QWidget *>(lblRangoTasaOCuota), updRangoTasaOCuota})
        rango->setEnabled(false);
    ErrorBD error;
    const std::optional<ReglasImpuestos::Tasas> tasas = ReglasImpuestos::TasasDe(
        Texto(txtTipoImpuesto), Texto(txtImpuesto), Texto(txtTipoFactor), desdeFactor, &error);
    if (!tasas)
        return Reportar(u"LlenarTasas"_s, error);
    {
        // Filled and emptied without signals, so no rate is chosen until the user picks one.
        const QSignalBlocker quieto(txtTasaOCuota);
        txtTasaOCuota->addItems(tasas->elementos);
        Vaciar(txtTasaOCuota);
    }
    tdbRangoTasaOCuota->setMaximo(tasas->maximo);
    if (desdeFactor) {
        // An exempt factor carries no rate or amount, so both boxes are disabled.
        const bool conTasa = !ReglasImpuestos::EsExento(Texto(txtTipoFactor));
        txtTasaOCuota->setEnabled(conTasa);
        tdbImporteImpuesto->setEnabled(conTasa);
    }
}

void frmDetPago::ConfigurarRango()
{
    // The range box applies only when the chosen item is exactly ReglasImpuestos::Rango. The label
    // then reads "0.000000 - " followed by the maximum to six decimals.
    const bool rango = Texto(txtTasaOCuota) == ReglasImpuestos::Rango;
    if (rango) {
        const std::optional<Decimal> maximo = tdbRangoTasaOCuota->Maximo();
        lblRangoTasaOCuota->setText(u"0.000000 - "_s + Formato(maximo.value_or(Decimal()), u"###0.000000"_s));
    }
    for (QWidget *control : {static_cast<QWidget *>(tdbRangoTasaOCuota),
                             static_cast<QWidget *>(lblRangoTasaOCuota), updRangoTasaOCuota})
        control->setEnabled(rango);
    // Recomputed after every rate change, not only for a range.
    CalcularImpuesto();
}

void frmDetPago::CalcularImpuesto()
{
    // The rate text is trimmed; the range value and the base are passed along for CalcularImporte
    // to combine.
    tdbImporteImpuesto->setValor(ReglasImpuestos::CalcularImporte(
        Texto(txtTasaOCuota).trimmed(), tdbRangoTasaOCuota->Valor(), tdbBaseImpuesto->Valor()));
}

void frmDetPago::LimpiarCapturaImpuesto()
{
    for (QComboBox *combo : {txtImpuesto, txtTipoFactor, txtTasaOCuota})
        Vaciar(combo);
    tdbImporteImpuesto->setValor(Decimal());
}

// Returns true when the value is missing: it paints the box light yellow, shows the message and
// moves focus there. Otherwise it repaints white and returns false. Chained with ||, so the first
// missing field stops the checks and later fields are not repainted.
bool frmDetPago::Requerido(QWidget *caja, bool falta, const QString &mensaje)
{
    if (!falta) {
        Pintar(caja, QColor(Qt::white));
        return false;
    }
    Pintar(caja, AmarilloClaro);
    Mensajes::Mostrar(mensaje, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, TituloImpuestos);
    caja->setFocus();
    return true;
}

void frmDetPago::cmdAgregaImpuesto_Click()
{
    const QString tipo = Texto(txtTipoImpuesto);
    if (Requerido(txtTipoImpuesto, tipo != TrasladoDR && tipo != RetencionDR,
                  u"El tipo de Impuesto es requerido."_s) ||
        Requerido(txtImpuesto, Texto(txtImpuesto).trimmed().isEmpty(), u"El Impuesto es requerido."_s) ||
        Requerido(txtTipoFactor, Texto(txtTipoFactor).trimmed().isEmpty(), u"El Tipo Factor es requerido."_s))
        return;
    // An exempt factor needs no rate.
    if (!ReglasImpuestos::EsExento(Texto(txtTipoFactor)) &&
        Requerido(txtTasaOCuota, Texto(txtTasaOCuota).trimmed().isEmpty(),
                  u"La Tasa O Cuota es requerido."_s))
        return;
    Pintar(txtTasaOCuota, QColor(Qt::white));
    // An empty rate (only possible for an exempt factor) is stored as "0".
    if (Texto(txtTasaOCuota).isEmpty())
        txtTasaOCuota->setEditText(u"0"_s);

    // In edit mode the row chosen by Modificar is overwritten. Otherwise a row is appended: with 0
    // rows the grid's existing empty row 1 is used, and with 2 rows a row is added and r becomes
    // 3. A new row also gets blank Control and Partida cells.
    int r = partidaDet;
    if (VImpuestos != 2) {
        if (partidaDetImpuesto > 0)
            ModMSFlexGrid::AgregarRenglon(MSFGDetImpuestos);
        r = ++partidaDetImpuesto;
        ModMSFlexGrid::PonerCelda(MSFGDetImpuestos, r, ColDetImpuesto::Control, QString());
        ModMSFlexGrid::PonerCelda(MSFGDetImpuestos, r, ColDetImpuesto::Partida, QString());
    }
    // A range rate is written as its value to six decimals; any other rate is written as its text.
    const QString tasa = Texto(txtTasaOCuota) == ReglasImpuestos::Rango
                             ? Formato(tdbRangoTasaOCuota->Valor(), u"###0.000000"_s)
                             : Texto(txtTasaOCuota);
    // Written into columns 0 to 5, so the grid's column order must start with these six in this
    // order, as in the header.
    const QStringList celdas{
        tipo, Formato(tdbBaseImpuesto->Valor(), PatronImporteDR),   Texto(txtImpuesto), Texto(txtTipoFactor),
        tasa, Formato(tdbImporteImpuesto->Valor(), PatronImporteDR)};
    for (int c = 0; c < celdas.size(); ++c)
        ModMSFlexGrid::PonerCelda(MSFGDetImpuestos, r, c, celdas[c]);
    // Back to append mode after either an add or an overwrite.
    VImpuestos = 0;
    // The rows copied from the invoice follow the amount paid through their
    // own base; the row just added keeps the base it was given.
    tdbBaseImpuesto->setValor(ProrratearImpuestosDR(TDBImpPagado->Valor(), MSFGDetImpuestos));
    LimpiarCapturaImpuesto();
}

void frmDetPago::cmdModificaImpuesto_Click()
{
    // Nothing to edit while the grid holds no tax rows.
    if (partidaDetImpuesto < 1)
        return;
    const int r = ModMSFlexGrid::RenglonElegido(MSFGDetImpuestos);
    const auto celda = [this, r](int c) { return ModMSFlexGrid::Celda(MSFGDetImpuestos, r, c); };
    SeleccionarTextoCombo(txtTipoImpuesto, celda(ColDetImpuesto::Tipo));
    tdbBaseImpuesto->setValor(Decimal::Leer(celda(ColDetImpuesto::Base)));
    // A row copied from the invoice names its tax by key; the list holds
    // descriptions.
    ErrorBD error;
    const std::optional<QString> impuesto = DescripcionImpuestoDR(celda(ColDetImpuesto::Impuesto), &error);
    if (!impuesto)
        return Reportar(u"cmdModificaImpuesto_Click"_s, error);
    SeleccionarTextoCombo(txtImpuesto, *impuesto);
    SeleccionarTextoCombo(txtTipoFactor, celda(ColDetImpuesto::TipoFactor));
    // Refills the rates for the chosen type, tax and factor. It also resets the range and the
    // amount, so both are set afterwards.
    ListaTasas(true);
    const QString tasa = celda(ColDetImpuesto::TasaOCuota);
    // A rate found in the list is selected. Otherwise, if the list offers a range, the range is
    // selected and given the cell's rate. If neither applies, the rate stays empty.
    const int igual = txtTasaOCuota->findText(tasa, Qt::MatchExactly);
    const int rango = txtTasaOCuota->findText(ReglasImpuestos::Rango, Qt::MatchExactly);
    if (igual >= 0) {
        txtTasaOCuota->setCurrentIndex(igual);
    } else if (rango >= 0) {
        txtTasaOCuota->setCurrentIndex(rango);
        tdbRangoTasaOCuota->setValor(Decimal::Leer(tasa));
    }
    // Set last, so the cell's amount replaces what the rate selection recomputed.
    tdbImporteImpuesto->setValor(Decimal::Leer(celda(ColDetImpuesto::Importe)));
    partidaDet = r;
    // The next "Agregar" overwrites row r instead of appending.
    VImpuestos = 2;
}

void frmDetPago::cmdEliminaImpuesto_Click()
{
    if (GridSinPartidas(MSFGDetImpuestos))
        return;
    const int r = ModMSFlexGrid::RenglonElegido(MSFGDetImpuestos);
    // When the last row is removed, an empty row is added first so the grid keeps one blank row.
    // Grid rows count from 1, so the widget's row index is r-1.
    if (partidaDetImpuesto <= 1) {
        ModMSFlexGrid::AgregarRenglon(MSFGDetImpuestos);
        MSFGDetImpuestos->removeRow(r - 1);
        Mensajes::Mostrar(u"No existen Impuestos"_s, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar,
                          u"ZORVATCFDIR (validando partidas)"_s);
    } else {
        MSFGDetImpuestos->removeRow(r - 1);
    }
    // The counter never goes below 0.
    if (partidaDetImpuesto > 0)
        --partidaDetImpuesto;
    VImpuestos = 0;
    LimpiarCapturaImpuesto();
}

void frmDetPago::cmdAgregarPartidaDR_Click()
{
    QTableWidget *recepcion = m_enlace.recepcion;
    // With no document row there is nothing to write, so the window closes without saving.
    if (m_enlace.partida == 0 || !recepcion) {
        close();
        return;
    }
    DatosDetPago datos;
    datos.numParcialidad = txtNumParcialidad->text();
    datos.metodoPago = Texto(txtMetodoPagoDR);
    datos.saldoAnterior = TDBImpSaldoAnt->Valor();
    datos.pagado = TDBImpPagado->Valor();
    datos.saldoInsoluto = TDBImpSaldoInsoluto->Valor();
    datos.objetoImp = Texto(txtObjetoImp);
    datos.sinImpuestos = GridSinPartidas(MSFGDetImpuestos);
    const std::optional<RechazoDetPago> rechazo = ValidarDetPago(datos);
    // The partial-payment number box returns to the default palette unless this rejection points
    // at it.
    if (!rechazo || rechazo->foco != txtNumParcialidad->objectName())
        Pintar(txtNumParcialidad, std::nullopt);
    if (rechazo) {
        // foco names a control by its object name, as given by Nombrado. An empty name or an
        // unknown name means no box is painted or focused.
        QWidget *caja = rechazo->foco.isEmpty() ? nullptr : findChild<QWidget *>(rechazo->foco);
        if (caja && rechazo->pintar)
            Pintar(caja, AmarilloClaro);
        Mensajes::Mostrar(rechazo->texto, rechazo->icono, Mensajes::Botones::Aceptar, rechazo->titulo);
        if (caja)
            caja->setFocus();
        return;
    }

    // The row first, then its taxes; a failure of the taxes puts the row
    // back as it was.
    const int r = m_enlace.partida;
    // Snapshot of columns 0 through ObjetoImp, indexed by column, so the rollback can restore
    // antes[c] directly.
    QStringList antes;
    for (int c = 0; c <= ColDR::ObjetoImp; ++c)
        antes << ModMSFlexGrid::Celda(recepcion, r, c);
    const QList<std::pair<int, QString>> celdas{
        {ColDR::Serie, txtSerieDR->text()},
        {ColDR::Folio, Formato(tdbFolioDR->Valor(), u"0"_s)},
        {ColDR::Parcialidad, txtNumParcialidad->text()},
        {ColDR::Moneda, ObtenerClaveCombo(txtMonedaDR, u"-"_s)},
        {ColDR::TipoCambio, Formato(TDBTCambioDR->Valor(), u"###,###,###,###,##0.000000"_s)},
        {ColDR::MetodoPago, ObtenerClaveCombo(txtMetodoPagoDR, u"-"_s)},
        {ColDR::SaldoAnterior, Formato(TDBImpSaldoAnt->Valor(), PatronCeldaImporte)},
        {ColDR::Pagado, Formato(TDBImpPagado->Valor(), PatronCeldaImporte)},
        // The balance the receipt stores and seals, whatever was typed over
        // it (which only a PPD document has checked against it).
        {ColDR::SaldoInsoluto,
         Formato(SaldoInsoluto(TDBImpSaldoAnt->Valor(), TDBImpPagado->Valor()), PatronCeldaImporte)},
        {ColDR::Equivalencia, TDBEquivalenciaDR->Valor().Normalizado().Texto()},
        {ColDR::ObjetoImp, ObtenerClaveCombo(txtObjetoImp, u"-"_s)}};
    for (const auto &[c, texto] : celdas)
        ModMSFlexGrid::PonerCelda(recepcion, r, c, texto);
    ErrorBD error;
    // Stores the grid's tax rows for this capture and this document row. If that fails, the row's
    // cells are restored from the snapshot and nothing else changes.
    if (!ReemplazarImpuestosDR(m_enlace.folioTemp, r, RenglonesDetImpuestos(MSFGDetImpuestos), &error)) {
        for (int c = ColDR::Serie; c <= ColDR::ObjetoImp; ++c)
            ModMSFlexGrid::PonerCelda(recepcion, r, c, antes[c]);
        return Reportar(u"cmdAgregarPartidaDR_Click"_s, error);
    }
    // The callback is optional and runs only after both writes succeed, so the receipt's totals
    // see the new row.
    if (m_enlace.recalcular)
        m_enlace.recalcular();
    close();
}

void RegistrarDetPago()
{
    ModVentanas::Registrar(
        Ventana,
        [] {
            // Takes the pending link and leaves a default-constructed one in its place, so each
            // link builds at most one window.
            const EnlaceDetPago enlace = std::exchange(Mod_Helper_Pagos20::Pendiente(), EnlaceDetPago());
            return new frmDetPago(enlace);
        },
        false);
}
