// The taxes of the document's lines: the per-line editor and the taxes grid
// edited in place over the SAT catalogs.
#include "frmFacturacion.h"

#include "core/base/Formato.h"
#include "doclines/AperturaImpuestos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/ReglasImpuestos.h"
#include "doclines/TotalesDocumento.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QPushButton>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

void frmFacturacion::ConectarImpuestos()
{
    // The editor checks the mark, whether the line has taxes and says so.
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(*this, false); });
    connect(cmdModificaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(*this, true); });
    connect(MSFlexGridImpuestos, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        MSFlexGridImpuestos->setCurrentCell(r, c);
        EditarCeldaImpuesto();
    });
    // A cell left by the user; a refill of the grid leaves none.
    connect(MSFlexGridImpuestos, &QTableWidget::currentCellChanged, this, [this] {
        if (MSFlexGridImpuestos->hasFocus())
            SalirDeGridImpuestos();
    });
    connect(txtTipoImpuesto, &QComboBox::currentIndexChanged, this, &frmFacturacion::txtTipoImpuesto_Click);
    // An editable combo's pick changes its text too: the text alone refills.
    connect(txtImpuesto, &QComboBox::currentTextChanged, this, [this] { LlenarTasasImpuesto(false); });
    connect(txtTipoFactor, &QComboBox::currentTextChanged, this, [this] { LlenarTasasImpuesto(true); });
    // The rate is applied when picked or left, never per key: "0.16" typed
    // would be taken at "0".
    connect(txtTasaOCuota, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (indice >= 0 && !txtTasaOCuota->isHidden())
            txtTasaOCuota_Aplicar();
    });
    Escuchar({MSFlexGridImpuestos, txtTipoImpuesto, txtImpuesto, txtTipoFactor, txtTasaOCuota},
             [this](QObject *objeto, QEvent *evento) { return EventoImpuestos(objeto, evento); });
}

bool frmFacturacion::EventoImpuestos(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason motivo = static_cast<QFocusEvent *>(evento)->reason();
    if (motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
        return false;
    if (objeto == MSFlexGridImpuestos)
        SalirDeGridImpuestos();
    else if (objeto == txtTipoImpuesto)
        txtTipoImpuesto_LostFocus();
    else if (objeto == txtImpuesto)
        txtImpuesto_LostFocus();
    else if (objeto == txtTipoFactor)
        txtTipoFactor_LostFocus();
    else if (objeto == txtTasaOCuota && !txtTasaOCuota->isHidden())
        txtTasaOCuota_Aplicar();
    return false;
}

void frmFacturacion::EditarCeldaImpuesto()
{
    QTableWidget *g = MSFlexGridImpuestos;
    const int r = g->currentRow() + 1;
    if (Celda(g, 1, ColImpuesto::Articulo).isEmpty() || r < 1)
        return;
    QComboBox *editor = nullptr;
    switch (g->currentColumn()) {
    case ColImpuesto::TipoImpuesto:
        editor = txtTipoImpuesto;
        break;
    case ColImpuesto::Impuesto:
        editor = txtImpuesto;
        break;
    case ColImpuesto::TipoFactor:
        editor = txtTipoFactor;
        break;
    case ColImpuesto::TasaOCuota:
        if (ReglasImpuestos::EsExento(Celda(g, r, ColImpuesto::TipoFactor)))
            return;
        editor = txtTasaOCuota;
        break;
    default:
        return;
    }
    // The factors the row's own kind allows, whatever kind was picked last.
    if (editor == txtTipoFactor && !LlenarFactores(Celda(g, r, ColImpuesto::TipoImpuesto)))
        return;
    ColocarSobreCelda(editor, g, r, g->currentColumn(), false);
    editor->show();
    editor->raise();
    if (editor == txtTasaOCuota)
        editor->setEnabled(true);
    else
        editor->setFocus();
    const QString texto = Celda(g, r, g->currentColumn());
    if (editor->isEditable())
        editor->setEditText(texto);
    else
        editor->setCurrentIndex(editor->findText(texto));
}

void frmFacturacion::txtTipoImpuesto_Click()
{
    LlenarFactores(txtTipoImpuesto->currentText());
}

bool frmFacturacion::LlenarFactores(const QString &tipo)
{
    ErrorBD error;
    const std::optional<QStringList> factores = ReglasImpuestos::FactoresDeTipo(tipo, &error);
    if (!factores) {
        Reportar(u"LlenarFactores"_s, error);
        return false;
    }
    const QSignalBlocker quieto(txtTipoFactor);
    txtTipoFactor->clear();
    txtTipoFactor->addItems(*factores);
    txtTipoFactor->setCurrentIndex(-1);
    return true;
}

void frmFacturacion::txtTipoImpuesto_LostFocus()
{
    const int r = MSFlexGridImpuestos->currentRow() + 1;
    const QString tipo = txtTipoImpuesto->currentText();
    txtTipoImpuesto->hide();
    // An exempt row is no withholding.
    if (tipo.isEmpty() || r < 1 ||
        (tipo == ReglasImpuestos::Retencion &&
         ReglasImpuestos::EsExento(Celda(MSFlexGridImpuestos, r, ColImpuesto::TipoFactor))))
        return;
    PonerCelda(MSFlexGridImpuestos, r, ColImpuesto::TipoImpuesto, tipo);
}

void frmFacturacion::LlenarTasasImpuesto(bool desdeFactor)
{
    ErrorBD error;
    const std::optional<ReglasImpuestos::Tasas> tasas = ReglasImpuestos::TasasDe(
        QString(), txtImpuesto->currentText(), txtTipoFactor->currentText(), desdeFactor, &error);
    if (!tasas) {
        Reportar(u"LlenarTasasImpuesto"_s, error);
        return;
    }
    // Every row by its value, a range by its upper end.
    QStringList elementos = tasas->elementos;
    for (QString &elemento : elementos)
        if (elemento == ReglasImpuestos::Rango)
            elemento = Formato(tasas->maximo, ReglasImpuestos::PatronTasa);
    const QSignalBlocker quieto(txtTasaOCuota);
    txtTasaOCuota->clear();
    txtTasaOCuota->addItems(elementos);
    txtTasaOCuota->setCurrentIndex(-1);
}

void frmFacturacion::txtImpuesto_LostFocus()
{
    const int r = MSFlexGridImpuestos->currentRow() + 1;
    const QString impuesto = txtImpuesto->currentText();
    txtImpuesto->hide();
    if (impuesto.isEmpty() || r < 1)
        return;
    // The rows carry the tax's SAT key, which the CFDI writes.
    ErrorBD error;
    const std::optional<QString> clave = ModFacturacion::ClaveImpuesto(impuesto, &error);
    if (!clave) {
        Reportar(u"txtImpuesto_LostFocus"_s, error);
        return;
    }
    PonerCelda(MSFlexGridImpuestos, r, ColImpuesto::Impuesto, *clave);
}

void frmFacturacion::txtTipoFactor_LostFocus()
{
    const int r = MSFlexGridImpuestos->currentRow() + 1;
    const QString factor = txtTipoFactor->currentText();
    txtTipoFactor->hide();
    if (factor.isEmpty() || r < 1)
        return;
    if (ReglasImpuestos::EsExento(factor)) {
        // A withholding is never exempt.
        if (Celda(MSFlexGridImpuestos, r, ColImpuesto::TipoImpuesto) == ReglasImpuestos::Retencion)
            return;
        PonerCelda(MSFlexGridImpuestos, r, ColImpuesto::TipoFactor, ReglasImpuestos::Exento);
        PonerCelda(MSFlexGridImpuestos, r, ColImpuesto::Importe, u"0"_s);
        txtTasaOCuota->setEnabled(false);
        return;
    }
    PonerCelda(MSFlexGridImpuestos, r, ColImpuesto::TipoFactor, factor);
}

void frmFacturacion::txtTasaOCuota_Aplicar()
{
    QTableWidget *g = MSFlexGridImpuestos;
    const int r = g->currentRow() + 1;
    if (r < 1)
        return;
    const std::optional<ModFacturacion::TasaAplicada> aplicada =
        ModFacturacion::AplicarTasa(txtTasaOCuota->currentText(), NumeroCelda(g, r, ColImpuesto::Base));
    if (aplicada) {
        PonerCelda(g, r, ColImpuesto::TasaOCuota, aplicada->tasa);
        PonerCelda(g, r, ColImpuesto::Importe, aplicada->importe);
    } else {
        PonerCelda(g, r, ColImpuesto::TasaOCuota, ModFacturacion::TextoTasa(NumeroCelda(g, r, ColImpuesto::TasaOCuota)));
    }
    txtTasaOCuota->hide();
}

void frmFacturacion::SalirDeGridImpuestos()
{
    if (ModEstandar::RenglonesImpuestosFactura <= 0)
        return;
    ErrorBD error;
    if (!GuardarGridImpuestos(MSFlexGridImpuestos, ModEstandar::FolioTempFactura, Origen::Factura, &error) ||
        !ModEstandar::CalcularTotalesImpuestos(cajasTotales(), txtMoneda, ModEstandar::FolioTempFactura, &error))
        Reportar(u"SalirDeGridImpuestos"_s, error);
}
