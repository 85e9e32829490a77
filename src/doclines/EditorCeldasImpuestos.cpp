#include "EditorCeldasImpuestos.h"

#include "GridDocumento.h"
#include "ReglasImpuestos.h"

#include "core/base/Controles.h"
#include "core/base/Foco.h"
#include "core/base/Formato.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

QComboBox *Caja(QTableWidget *grid, const QString &nombre, int ancho, bool editable)
{
    auto *caja = new QComboBox(grid->viewport());
    caja->setObjectName(nombre);
    if (editable)
        Controles::Editable(caja);
    caja->setMaxVisibleItems(20);
    caja->resize(ancho, caja->sizeHint().height());
    caja->hide();
    return caja;
}

} // namespace

EditorCeldasImpuestos::EditorCeldasImpuestos(QWidget *ventana, QTableWidget *grid, Guardar guardar,
                                             Reportar reportar)
    : QObject(grid), m_ventana(ventana), m_grid(grid), m_guardar(std::move(guardar)),
      m_reportar(std::move(reportar))
{
    m_tipoImpuesto = Caja(grid, u"txtTipoImpuesto"_s, 90, false);
    m_tipoImpuesto->addItems({ReglasImpuestos::Retencion, ReglasImpuestos::Traslado});
    m_impuesto = Caja(grid, u"txtImpuesto"_s, 70, true);
    m_tipoFactor = Caja(grid, u"txtTipoFactor"_s, 85, true);
    m_tasaOCuota = Caja(grid, u"txtTasaOCuota"_s, 85, true);
    m_dueno = ventana->metaObject();

    connect(grid, &QTableWidget::cellDoubleClicked, this, [this](int r, int c) {
        m_grid->setCurrentCell(r, c);
        EditarCeldaImpuesto();
    });
    // A cell left by the user; a refill of the grid leaves none.
    connect(grid, &QTableWidget::currentCellChanged, this, [this] {
        if (m_grid->hasFocus())
            SalirDeGridImpuestos();
    });
    connect(m_tipoImpuesto, &QComboBox::currentIndexChanged, this,
            [this] { LlenarFactores(m_tipoImpuesto->currentText()); });
    // An editable combo's pick changes its text too: the text alone refills.
    connect(m_impuesto, &QComboBox::currentTextChanged, this, [this] { LlenarTasasImpuesto(false); });
    connect(m_tipoFactor, &QComboBox::currentTextChanged, this, [this] { LlenarTasasImpuesto(true); });
    connect(m_tasaOCuota, &QComboBox::currentIndexChanged, this, [this](int indice) {
        if (indice >= 0 && !m_tasaOCuota->isHidden())
            txtTasaOCuota_Aplicar();
    });
    // Left for another window, the grid or its open box is left when the
    // clerk comes back and moves on.
    for (QWidget *control : {static_cast<QWidget *>(grid), static_cast<QWidget *>(m_tipoImpuesto),
                             static_cast<QWidget *>(m_impuesto), static_cast<QWidget *>(m_tipoFactor),
                             static_cast<QWidget *>(m_tasaOCuota)}) {
        control->installEventFilter(this);
        Foco::ConReglaAlSalir(control);
    }
}

bool EditorCeldasImpuestos::eventFilter(QObject *objeto, QEvent *evento)
{
    // A window being destroyed loses its controls one by one: nothing is
    // stored then.
    if (evento->type() != QEvent::FocusOut || m_ventana->metaObject() != m_dueno)
        return false;
    // Where the focus goes, before a commit's message can move it.
    QWidget *destino = QApplication::focusWidget();
    if (objeto == m_grid) {
        // A box opened over a cell takes the focus from the grid as any
        // other control of the window does.
        if (Foco::SalidaReal(objeto, evento) || (destino && m_grid->isAncestorOf(destino)))
            SalirDeGridImpuestos();
        return false;
    }
    // A box hidden by its own commit has nothing more to write; its list,
    // a menu or another window taking the keyboard is no leaving.
    if (static_cast<QWidget *>(objeto)->isHidden() || !Foco::SalidaReal(objeto, evento))
        return false;
    const bool haciaGrid = destino == m_grid;
    if (objeto == m_tipoImpuesto)
        txtTipoImpuesto_LostFocus();
    else if (objeto == m_impuesto)
        txtImpuesto_LostFocus();
    else if (objeto == m_tipoFactor)
        txtTipoFactor_LostFocus();
    else if (objeto == m_tasaOCuota)
        txtTasaOCuota_Aplicar();
    else
        return false;
    // A box left for a control outside the grid: the grid, which had lost
    // the focus to the box already, is not left again, so the edit is
    // stored now.
    if (!haciaGrid)
        SalirDeGridImpuestos();
    return false;
}

void EditorCeldasImpuestos::EditarCeldaImpuesto(int tecla)
{
    QTableWidget *g = m_grid;
    const int r = g->currentRow() + 1;
    if (Celda(g, 1, ColImpuesto::Articulo).isEmpty() || r < 1)
        return;
    QComboBox *editor = nullptr;
    switch (g->currentColumn()) {
    case ColImpuesto::TipoImpuesto:
        editor = m_tipoImpuesto;
        break;
    case ColImpuesto::Impuesto:
        editor = m_impuesto;
        break;
    case ColImpuesto::TipoFactor:
        editor = m_tipoFactor;
        break;
    case ColImpuesto::TasaOCuota:
        // A rate is not edited for an exempt tax.
        if (ReglasImpuestos::EsExento(Celda(g, r, ColImpuesto::TipoFactor)))
            return;
        editor = m_tasaOCuota;
        break;
    default:
        return;
    }
    // The factors the row's own kind allows, whatever kind was picked last.
    if (editor == m_tipoFactor && !LlenarFactores(Celda(g, r, ColImpuesto::TipoImpuesto)))
        return;
    // The box writes the row it was opened on, whatever the grid selects
    // once its rows are stored and reloaded.
    m_renglon = r;
    const QRect celda = g->visualItemRect(g->item(r - 1, g->currentColumn()));
    editor->move(celda.topLeft());
    editor->resize(celda.width(), editor->height());
    editor->show();
    editor->raise();
    if (editor == m_tasaOCuota)
        editor->setEnabled(true);
    else
        editor->setFocus();
    const QString texto =
        tecla > ' ' || tecla < 0 ? QString(QChar(char16_t(tecla))) : Celda(g, r, g->currentColumn());
    if (editor->isEditable())
        editor->setEditText(texto);
    else
        editor->setCurrentIndex(editor->findText(texto));
}

bool EditorCeldasImpuestos::LlenarFactores(const QString &tipo)
{
    ErrorBD error;
    const std::optional<QStringList> factores = ReglasImpuestos::FactoresDeTipo(tipo, &error);
    if (!factores) {
        m_reportar(u"LlenarFactores"_s, error);
        return false;
    }
    const QSignalBlocker quieto(m_tipoFactor);
    m_tipoFactor->clear();
    m_tipoFactor->addItems(*factores);
    m_tipoFactor->setCurrentIndex(-1);
    return true;
}

void EditorCeldasImpuestos::txtTipoImpuesto_LostFocus()
{
    const int r = m_renglon;
    const QString tipo = m_tipoImpuesto->currentText();
    m_tipoImpuesto->hide();
    // An exempt row is no withholding.
    if (tipo.isEmpty() || r < 1 ||
        (tipo == ReglasImpuestos::Retencion &&
         ReglasImpuestos::EsExento(Celda(m_grid, r, ColImpuesto::TipoFactor))))
        return;
    PonerCelda(m_grid, r, ColImpuesto::TipoImpuesto, tipo);
}

void EditorCeldasImpuestos::LlenarTasasImpuesto(bool desdeFactor)
{
    ErrorBD error;
    const std::optional<ReglasImpuestos::Tasas> tasas = ReglasImpuestos::TasasDe(
        QString(), m_impuesto->currentText(), m_tipoFactor->currentText(), desdeFactor, &error);
    if (!tasas) {
        m_reportar(u"LlenarTasasImpuesto"_s, error);
        return;
    }
    // Every row by its value, a range by its upper end.
    QStringList elementos = tasas->elementos;
    for (QString &elemento : elementos)
        if (elemento == ReglasImpuestos::Rango)
            elemento = Formato(tasas->maximo, ReglasImpuestos::PatronTasa);
    const QSignalBlocker quieto(m_tasaOCuota);
    m_tasaOCuota->clear();
    m_tasaOCuota->addItems(elementos);
    m_tasaOCuota->setCurrentIndex(-1);
}

void EditorCeldasImpuestos::txtImpuesto_LostFocus()
{
    const int r = m_renglon;
    const QString impuesto = m_impuesto->currentText();
    m_impuesto->hide();
    if (impuesto.isEmpty() || r < 1)
        return;
    // The rows carry the tax's SAT key, which the CFDI writes.
    ErrorBD error;
    const std::optional<QString> clave = ReglasImpuestos::ClaveImpuesto(impuesto, &error);
    if (!clave) {
        m_reportar(u"txtImpuesto_LostFocus"_s, error);
        return;
    }
    PonerCelda(m_grid, r, ColImpuesto::Impuesto, *clave);
}

void EditorCeldasImpuestos::txtTipoFactor_LostFocus()
{
    const int r = m_renglon;
    const QString factor = m_tipoFactor->currentText();
    m_tipoFactor->hide();
    if (factor.isEmpty() || r < 1)
        return;
    if (ReglasImpuestos::EsExento(factor)) {
        // A withholding is never exempt.
        if (Celda(m_grid, r, ColImpuesto::TipoImpuesto) == ReglasImpuestos::Retencion)
            return;
        PonerCelda(m_grid, r, ColImpuesto::TipoFactor, ReglasImpuestos::Exento);
        PonerCelda(m_grid, r, ColImpuesto::Importe, u"0"_s);
        m_tasaOCuota->setEnabled(false);
        return;
    }
    PonerCelda(m_grid, r, ColImpuesto::TipoFactor, factor);
}

void EditorCeldasImpuestos::txtTasaOCuota_Aplicar()
{
    QTableWidget *g = m_grid;
    const int r = m_renglon;
    if (r < 1)
        return;
    const std::optional<ReglasImpuestos::TasaAplicada> aplicada =
        ReglasImpuestos::AplicarTasa(m_tasaOCuota->currentText(), NumeroCelda(g, r, ColImpuesto::Base));
    if (aplicada) {
        PonerCelda(g, r, ColImpuesto::TasaOCuota, aplicada->tasa);
        PonerCelda(g, r, ColImpuesto::Importe, aplicada->importe);
    } else {
        PonerCelda(g, r, ColImpuesto::TasaOCuota,
                   ReglasImpuestos::TextoTasa(NumeroCelda(g, r, ColImpuesto::TasaOCuota)));
    }
    m_tasaOCuota->hide();
}

void EditorCeldasImpuestos::SalirDeGridImpuestos()
{
    // The window's write-back reloads the grid, which moves its current
    // cell: that is no leaving.
    if (m_guardando)
        return;
    m_guardando = true;
    const int renglon = m_grid->currentRow();
    const int columna = m_grid->currentColumn();
    m_guardar();
    // The same cell stays current: a double click opens the box of the
    // cell it was on.
    if (renglon >= 0 && renglon < m_grid->rowCount() && columna >= 0)
        m_grid->setCurrentCell(renglon, columna);
    m_guardando = false;
}
