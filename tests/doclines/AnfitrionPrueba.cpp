/*
 * Builds the test host window that the line routines query through AnfitrionDocumento. It creates
 * each child control under the object name the routines look for, with the line grid named and
 * configured for the document's origin. A counter sale (Mostrador) gets its own nine-column grid
 * and three total boxes and keeps its totals itself. The other origins get the full CajasTotales
 * set instead. RecalcularTotalesPropios recalculates the counter sale: it sums the grid into
 * SubTot and DESC, then adds the temporary taxes of FolioTempMostrador.
 */
#include "AnfitrionPrueba.h"

#include "doclines/AperturaImpuestos.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"

#include "core/base/CajaNumero.h"
#include "core/common/ErroresBD.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

// Any origin other than the three named here, the counter sale included, gets "MSFGMostrador".
const char *NombreGrid(int origen)
{
    switch (origen) {
    case Origen::Factura:
        return "MSFGFactura";
    case Origen::NotaCredito:
        return "MSFGNotaDeCredito";
    case Origen::Cotizacion:
        return "MSFGCotizacion";
    default:
        return "MSFGMostrador";
    }
}

// The control is a child of padre, which owns and deletes it. Its object name is what lookups by
// name find.
template <typename T>
T *Control(QWidget *padre, const char *nombre)
{
    auto *control = new T(padre);
    control->setObjectName(QString::fromLatin1(nombre));
    return control;
}

// Money boxes take the currency pattern and allow six decimals.
CajaNumero *Caja(QWidget *padre, const char *nombre)
{
    auto *caja = Control<CajaNumero>(padre, nombre);
    caja->setPatron(Mod_Consulta_Catalogos_33::FormatoMoneda);
    caja->setDecimales(6);
    return caja;
}

} // namespace

void ConfigurarGridMostrador(QTableWidget *grid)
{
    // clear() drops items and header labels before the layout is rebuilt, so this can be called
    // again on a used grid. The grid starts with a single row.
    grid->clear();
    grid->setColumnCount(9);
    grid->setRowCount(1);
    grid->setHorizontalHeaderLabels({u"ARTICULO"_s, u"DESCRIPCION"_s, u"CANTIDAD"_s, u"PRECIO"_s, u"-Descto"_s,
                                     u"SubTotal"_s, u"x"_s, u"IMPUESTO"_s, u"Partida"_s});
    ModMSFlexGrid::DibujarMarcasEnColumna(grid, 6);
}

AnfitrionPrueba::AnfitrionPrueba(int origen, QWidget *padre)
    : QWidget(padre)
    , AnfitrionDocumento(origen)
{
    // This grid is the one gridLineas() returns to the routines.
    m_lineas = Control<QTableWidget>(this, NombreGrid(origen));
    if (origen == Origen::Mostrador)
        ConfigurarGridMostrador(m_lineas);
    else
        ModMSFlexGrid::ConfigurarGridLineas(m_lineas, origen);
    MSFlexGridImpuestos = Control<QTableWidget>(this, "MSFlexGridImpuestos");
    // Called in the constructor, so this class's own override runs.
    ConfiguraMSFGImpuestos();
    MSFGPartidas = Control<QTableWidget>(this, "MSFGPartidas");
    ModMSFlexGrid::ConfigurarGridBusqueda(MSFGPartidas);
    ImgArticulo = Control<QLabel>(this, "ImgArticulo");
    // Both labels get the same 12×12 green image, so imagenArticulo() never returns an empty
    // pixmap.
    QPixmap imagen(12, 12);
    imagen.fill(Qt::darkGreen);
    ImgArticulo->setPixmap(imagen);
    ImgBusqArticulo = Control<QLabel>(this, "ImgBusqArticulo");
    ImgBusqArticulo->setPixmap(imagen);
    TxtBusqueda = Control<QLineEdit>(this, "TxtBusqueda");
    CmbAlmacen = Control<QComboBox>(this, "CmbAlmacen");
    cmdAgregaImpuesto = Control<QPushButton>(this, "cmdAgregaImpuesto");
    cmdModificaImpuesto = Control<QPushButton>(this, "cmdModificaImpuesto");
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(*this, false); });
    connect(cmdModificaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(*this, true); });
    // Only the invoice has a ticket button; for the other origins cmdCargarTicket() returns null.
    if (origen == Origen::Factura)
        m_cmdCargarTicket = Control<QPushButton>(this, "cmdCargarTicket");
    // The counter sale returns early, so m_cajas keeps its defaults and its totals live in the
    // three public boxes.
    if (origen == Origen::Mostrador) {
        TDBTotalImpuestosTraslados = Caja(this, "TDBTotalImpuestosTraslados");
        TDBTotalImpuestosRetenidos = Caja(this, "TDBTotalImpuestosRetenidos");
        tdbTotal = Caja(this, "tdbTotal");
        return;
    }

    m_cajas.tdbSubtotal = Caja(this, "tdbSubtotal");
    m_cajas.tdbImpuesto = Caja(this, "tdbImpuesto");
    m_cajas.tdbDescuento = Caja(this, "tdbDescuento");
    m_cajas.tdbTotal = Caja(this, "tdbTotal");
    m_cajas.tdbRetencionISR = Caja(this, "tdbRetencionISR");
    m_cajas.tdbRetencionIVA = Caja(this, "tdbRetencionIVA");
    m_cajas.tdbOtrasRetenciones = Caja(this, "tdbOtrasRetenciones");
    m_cajas.tdbIeps = Caja(this, "tdbIeps");
    m_cajas.tdbPorcentajeIva = Caja(this, "tdbPorcentajeIva");
    m_cajas.TDBTotalImpuestosTraslados = Caja(this, "TDBTotalImpuestosTraslados");
    m_cajas.TDBTotalImpuestosRetenidos = Caja(this, "TDBTotalImpuestosRetenidos");
    m_cajas.txtImporteLetra = Control<QLineEdit>(this, "txtImporteLetra");
    m_cajas.cmbTipoMoneda = Control<QComboBox>(this, "cmbTipoMoneda");
    m_cajas.txtMoneda = Control<QComboBox>(this, "txtMoneda");
    // Both currency combos are editable, with the peso text already typed.
    for (QComboBox *moneda : {m_cajas.cmbTipoMoneda, m_cajas.txtMoneda}) {
        moneda->setEditable(true);
        moneda->setEditText(u"MXN - Peso Mexicano"_s);
    }
    m_cajas.chkImpuestoPartida = Control<QCheckBox>(this, "chkImpuestoPartida");
}

void AnfitrionPrueba::ConfiguraMSFGImpuestos()
{
    ModMSFlexGrid::ConfigurarGridImpuestos(MSFlexGridImpuestos);
}

QPixmap AnfitrionPrueba::imagenArticulo() const
{
    return ImgArticulo->pixmap();
}

void AnfitrionPrueba::RecalcularTotalesPropios()
{
    // Only the counter sale keeps totals of its own; the other origins do nothing here.
    if (origen() != Origen::Mostrador)
        return;
    CalculaImportesMostrador();
    CalculaImpuestosMostrador(SubTot, DESC, ModEstandar::FolioTempMostrador);
}

void AnfitrionPrueba::CalculaImportesMostrador()
{
    // The sums restart from zero, so repeated recalculations do not add up.
    SubTot = Decimal();
    DESC = Decimal();
    // Rows are counted from 1 up to rowCount(), summing column 5 as subtotal and column 4 as
    // discount.
    for (int r = 1; r <= m_lineas->rowCount(); ++r) {
        SubTot += ModMSFlexGrid::NumeroCelda(m_lineas, r, 5);
        DESC += ModMSFlexGrid::NumeroCelda(m_lineas, r, 4);
    }
}

void AnfitrionPrueba::CalculaImpuestosMostrador(const Decimal &subtotal, const Decimal &descuento, qint32 folio)
{
    ErrorBD error;
    const std::optional<ModMSFlexGrid::ImpuestosSumados> suma = ModMSFlexGrid::SumarImpuestosTemporales(folio, &error);
    // On a failed read, this shows the database error under the routine's name and leaves the
    // boxes unchanged.
    if (!suma) {
        ModEstandar::MostrarErrorBaseDatos(this, u"CalculaImpuestosMostrador"_s, ErrorManejado::De(error));
        return;
    }
    // Rounds to the currency pattern's decimals, not to the six the boxes allow.
    const int decimales = CajaNumero::DecimalesDePatron(Mod_Consulta_Catalogos_33::FormatoMoneda);
    TDBTotalImpuestosTraslados->setValor(suma->traslados.Redondear(decimales));
    TDBTotalImpuestosRetenidos->setValor(suma->retenciones.Redondear(decimales));
    // Total = subtotal − discount + transferred − withheld. For example, 100 − 10 + 14.40 − 0
    // gives 104.40.
    tdbTotal->setValor((subtotal - descuento + suma->traslados - suma->retenciones).Redondear(decimales));
}
