/*
 * Builds the taxes tab of a sales document window and ties it to the host. The constructor creates
 * the two tax commands on the lines page, a new tab holding the taxes grid, and an in-place cell
 * editor whose four combo boxes become this object's public controls. Leaving the grid calls
 * SalirDeGridImpuestos, which stores the grid under the origin's temporary folio and then
 * recomputes the tax totals. The commands pass the host to its tax editor.
 */
#include "ImpuestosVenta.h"

#include "ControlesVenta.h"

#include "core/base/Controles.h"
#include "doclines/AnfitrionDocumento.h"
#include "doclines/AperturaImpuestos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/EditorCeldasImpuestos.h"
#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "doclines/TotalesDocumento.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;

ImpuestosVenta::ImpuestosVenta(QWidget *ventana, ModMSFlexGrid::AnfitrionDocumento &anfitrion,
                               QTabWidget *pestanas, QWidget *paginaLineas, int origen, Reporte reportar)
    : QObject(ventana), m_anfitrion(anfitrion), m_origen(origen), m_reportar(std::move(reportar))
{
    cmdAgregaImpuesto = Controles::Boton(paginaLineas, "cmdAgregaImpuesto", u"Agregar Imp"_s,
                                         RectTwips(660, 3480, 1400, 375));
    cmdModificaImpuesto = Controles::Boton(paginaLineas, "cmdModificaImpuesto", u"Modificar Imp"_s,
                                           RectTwips(2160, 3480, 1400, 375));
    auto *pagina = new QWidget;
    // The page is named after the tab widget plus the index it is about to take: a widget named
    // SSTab2 that already holds two tabs names it SSTab2_2.
    pagina->setObjectName(pestanas->objectName() + u'_' + QString::number(pestanas->count()));
    pestanas->addTab(pagina, u"Detalle Impuestos"_s);
    MSFlexGridImpuestos =
        ControlesVenta::Rejilla(pagina, "MSFlexGridImpuestos", RectTwips(120, 120, 15720, 4700));
    // The editor reports its own failures through the same callback as the rest of the tab, and
    // calls SalirDeGridImpuestos when the grid is left.
    auto *editor = new EditorCeldasImpuestos(
        ventana, MSFlexGridImpuestos, [this] { SalirDeGridImpuestos(); },
        [this](const QString &donde, const ErrorBD &error) { m_reportar(donde, error); });
    txtTipoImpuesto = editor->tipoImpuesto();
    txtImpuesto = editor->impuesto();
    txtTipoFactor = editor->tipoFactor();
    txtTasaOCuota = editor->tasaOCuota();

    // The editor checks the mark, whether the line has taxes and says so.
    connect(cmdAgregaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(m_anfitrion, false); });
    connect(cmdModificaImpuesto, &QPushButton::clicked, this,
            [this] { ModMSFlexGrid::AbrirEditorImpuestos(m_anfitrion, true); });
}

void ImpuestosVenta::ConfiguraMSFGImpuestos()
{
    ModMSFlexGrid::ConfigurarGridImpuestos(MSFlexGridImpuestos);
}

void ImpuestosVenta::SalirDeGridImpuestos()
{
    const ContadoresOrigen contadores = ContadoresDe(m_origen);
    // With no tax rows counted for the origin there is nothing to store, so neither the grid nor
    // the totals are touched.
    if (*contadores.renglonesImpuestos <= 0)
        return;
    ErrorBD error;
    // The totals are recomputed only after the grid was stored, because || stops at the first
    // failure; either failure is reported once, under this method's name.
    if (!ModMSFlexGrid::GuardarGridImpuestos(MSFlexGridImpuestos, *contadores.folioTemp, m_origen, &error) ||
        !ModEstandar::CalcularTotalesImpuestos(
            m_anfitrion.cajasTotales(), m_anfitrion.cajasTotales().txtMoneda, *contadores.folioTemp, &error))
        m_reportar(u"SalirDeGridImpuestos"_s, error);
}
