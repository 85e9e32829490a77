#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"
#include "doclines/AnfitrionDocumento.h"
#include "sales/invoice/ControlesDocumentoVenta.h"
#include "sales/invoice/DocumentoCapturado.h"
#include "sales/invoice/ValidacionFactura.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace ModCotizaciones {
struct ResultadoCotizacion;
}

class CajaNumero;
class Consulta;
class LineasVenta;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

// "Generar Cotizacion": the quote being captured, laid out like an invoice
// and never sealed. The quote browser opens it by name. The line routines
// know it as origin 3: its lines' taxes lie in TEMP_IMPUESTOS under
// ModEstandar::FolioTempCotizacion with the signed-in login, and that folio
// is kept from one quote to the next.
//
// The controls of the shared pieces (header, totals, customer, related
// CFDI, taxes, search) are ControlesDocumentoVenta's, taken from each piece
// once it is built.
class frmCotizaciones : public QWidget,
                        public ModMSFlexGrid::AnfitrionDocumento,
                        public ControlesDocumentoVenta {
    Q_OBJECT
public:
    explicit frmCotizaciones(QWidget *parent = nullptr);
    ~frmCotizaciones() override;

    // What the line routines borrow.
    QWidget *ventana() override { return this; }
    QTableWidget *gridLineas() override { return MSFGCotizacion; }
    QTableWidget *gridImpuestos() override { return MSFlexGridImpuestos; }
    void ConfiguraMSFGImpuestos() override;
    QPixmap imagenArticulo() const override;
    ModMSFlexGrid::CajasTotales cajasTotales() override;

    // A new quote: the user's branch, warehouse and name, the branch's
    // regime, the catalogs, the customers and the printout's options; the
    // counters at 0 and the grids laid out.
    void InicializarFormulario();
    void TraeSucursales();
    void ConfiguraMSFGCotizacion();
    void ConfiguraMSFGPartidas();
    // The extra rows of the lines and taxes grids removed down to the first
    // one; the counters stay.
    void BorraPartidas();
    // F5: the search column switches between code and description.
    void CambiarTipoBusqueda();
    // Closes the article search: box emptied and focused, results hidden.
    void LimpiarBusqueda();
    void MarcarPartida(int renglon, int columna);
    void EliminarPartidasMarcadas();
    // The line's discount, amount and taxes again from its quantity and price.
    bool RecalcularPartida(int renglon);
    // The total and the amount in words from the amount boxes.
    void ActualizarTotalDocumento();

    // The search's statement: articles whose code or description holds the
    // text, at the customer's price level; false (reported) when the level
    // could not be read or the column or warehouse is not one.
    bool PrepararBusqueda(Consulta &consulta, const QString &columna, const QString &texto);
    // The customer of the quote as a number for the line routines: the
    // digits of IdCliente, 0 for none ("" or "0").
    qint32 ClienteElegido() const;
    // The warehouse the quote sells from: the leading digits of its box.
    qint32 AlmacenVenta() const;

    // The RFC's shape of cadena, taken as it is (a lower-case letter or a
    // blank fails; Ñ and & are letters): a refusal paints and focuses
    // txtRFC whatever box the text came from; true when the caller stops.
    bool ConfiguraRFC(const QString &cadena);
    static QString CONVERTIRMAY(const QString &cadena);
    // The key filter of txtMetodoPago.
    qint16 SoloLetras(qint16 codigo) const;

    // Everything the window holds of the quote, in the invoice's places:
    // FolioTempCotizacion, PartidasCotizacion and RenglonesImpuestosCotizacion
    // as FolioTempFactura, PartidasFactura and RenglonesImpuestosFactura, the
    // customer's key as IdClienteSeleccionado, the 19 cells of each line.
    ModFacturacion::DocumentoCapturado Capturar() const;
    // A check's answer shown on the window (boxes that passed painted
    // white; the failing one painted, its message shown, its box focused as
    // the answer says); true when it stops the command.
    bool AplicarRechazo(const ModFacturacion::Rechazo &rechazo);
    // The texts the checks normalised, back into their boxes.
    void Reflejar(const ModFacturacion::DocumentoCapturado &doc);
    // After a quote was saved: a new quote, its customer "0".
    void ReiniciarTrasGuardar();

    // The commands' work on the quote's save and preview: the checks, then
    // the quote saved and printed (a new quote after the commit) or shown
    // unsaved; the answer on the window. What the lead's hooks call.
    void Generar();
    void VistaPrevia();
    // A generate's or preview's answer shown: the normalised texts and the
    // amounts as saved back in their boxes, a refusal painted, told and
    // focused, a warning or a database failure reported; the window reset
    // only after a commit.
    void Atender(const ModCotizaciones::ResultadoCotizacion &resultado);
    // The header's amounts as the save took them, back into their boxes.
    void ReflejarImportes(const ModFacturacion::DocumentoCapturado &doc);

    // What the generate and preview commands run; a command stays disabled
    // while its routine is unset.
    static std::function<void(frmCotizaciones &)> GenerarDocumento;
    static std::function<void(frmCotizaciones &)> VistaPreviaDocumento;

    QString TipoDocumento;
    // The printout's optional texts from VARSIS, which the save writes.
    QString TextoPagare;
    QString TextoServicio;
    QString TextoGarantia;
    QString TextoPromociones;
    QString TextoCupones;
    // The chosen customer's CLIENTES.ID as digits; "" (or "0" after a
    // save) when none.
    QString IdCliente;
    // The document the last save bound (its series, tables and folio).
    QString SerieDocumento;
    QString TablaDocumento;
    QString TablaDetalle;
    qint32 FolioDocumento = 0;
    // The line being recomputed.
    QString Articulo;
    Decimal precio;
    // The quantity a cell had when its box opened, put back when the stock
    // refuses the new one.
    Decimal ValorAnteriorCelda;

    // Title, header and commands.
    QPushButton *cmdCargarTicket;
    QGroupBox *Frame3;
    QCheckBox *chckComplementoPago;
    QCheckBox *chckDetallado;

    // Customer and document data.
    QTabWidget *SSTab1;
    QComboBox *txtTipoDeComprobante;
    QComboBox *txtMetodoPago;
    QLineEdit *txtConfirmacion;
    QComboBox *txtUsoCFDI;
    QGroupBox *Frame2;
    QCheckBox *chkTipoRelacion;

    // Lines.
    QTabWidget *SSTab2;
    QTableWidget *MSFGCotizacion;
    CajaNumero *TDBNumber1;
    QToolButton *PicBorrar;
    QLabel *ImgArticulo;
    QLabel *lblDias;

protected:
    void closeEvent(QCloseEvent *evento) override;
    void showEvent(QShowEvent *evento) override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    // Building the controls, by area.
    void CrearEncabezado();
    void CrearCliente();
    void CrearRelacionados();
    void CrearLineas();
    void CrearImpuestos();
    void ConectarEncabezado();

    void Form_Load();
    void CmdNuevaFacturacion_Click();
    void cmdGenerar_Click();
    void cmdPreview_Click();
    // False when the user keeps the window open.
    bool Form_Unload();
    // A new quote's boxes, grids and temporary taxes, then its defaults.
    void NuevaCotizacion();
    void cmbDocumento_Click();
    void txtTipoDeComprobante_Click();
    void chckDetallado_Click();
    // The metodo-de-pago list holding only the one-payment description,
    // the currencies read again.
    bool MetodoUnicoYMonedas();

    // The pick of search result r: false, with the user told why, when
    // nothing was added.
    bool ElegirResultado(int renglon, bool porDobleClic);
    void RevisarCantidad(int renglon, const Decimal &nueva);

    // A database failure of one of the window's actions, which then ends.
    void Reportar(const QString &donde, const ErrorBD &error);

    EncabezadoVenta *m_encabezado = nullptr;
    ClienteVenta *m_cliente = nullptr;
    RelacionadosVenta *m_relacionados = nullptr;
    BusquedaVenta *m_busqueda = nullptr;
    LineasVenta *m_lineas = nullptr;
    ImpuestosVenta *m_impuestos = nullptr;
    TotalesVenta *m_totales = nullptr;
    // The related CFDI's counter of the shared tab, never raised here.
    qint32 m_relacionadosSinUso = 0;
    // True while a generation or a preview runs.
    bool m_procesando = false;
};

// "frmCotizaciones" opened by name, as a child of the main window's area.
void RegistrarVentanaCotizaciones();
