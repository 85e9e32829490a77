/*
 * Builds a "Documentos Relacionados" tab on a sales window for listing the UUIDs of related
 * documents. The series and folio boxes look up a UUID, and the buttons add it to the one-column
 * grid, take it back for editing, or remove it. ConfiguraMSFGRelacionados and
 * LimpiarGridRelacionados leave one blank row, which the first added UUID fills. The count of
 * listed UUIDs lives in an int the caller owns and passes by pointer, so this class and the window
 * read the same number. Lookup failures go to the caller's report callback.
 */
#include "RelacionadosVenta.h"

#include "ControlesVenta.h"
#include "ModFacturacion.h"

#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "doclines/GridDocumento.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

using namespace Qt::StringLiterals;
using namespace ControlesVenta;

RelacionadosVenta::RelacionadosVenta(QWidget *ventana, QTabWidget *pestanas, qint32 *partidas,
                                     Reporte reportar)
    : QObject(ventana), m_partidas(partidas), m_reportar(std::move(reportar))
{
    auto *pagina = new QWidget;
    // The page is named after the tab widget plus its index among the tabs, counted before it is
    // added: a widget "tabFactura" with three tabs names it "tabFactura_3". Positions below are in
    // twips.
    pagina->setObjectName(pestanas->objectName() + u'_' + QString::number(pestanas->count()));
    pestanas->addTab(pagina, u"Documentos Relacionados"_s);
    Etiqueta(pagina, u"Serie:"_s, 120, 120, 600);
    txtSerieRelacionado = Texto(pagina, "txtSerieRelacionado", RectTwips(720, 120, 900, 315));
    Etiqueta(pagina, u"Folio:"_s, 1740, 120, 600);
    txtFolioRelacionado = Texto(pagina, "txtFolioRelacionado", RectTwips(2340, 120, 1200, 315));
    cmdBuscaRelacionado =
        Controles::Boton(pagina, "cmdBuscaRelacionado", u"Buscar"_s, RectTwips(3660, 90, 1000, 375));
    Etiqueta(pagina, u"UUID:"_s, 120, 540, 600);
    txtUUID = Texto(pagina, "txtUUID", RectTwips(720, 540, 4800, 315));
    cmdAgregaRelacionado =
        Controles::Boton(pagina, "cmdAgregaRelacionado", u"Agregar"_s, RectTwips(720, 960, 1200, 375));
    cmdModificaRelacionado =
        Controles::Boton(pagina, "cmdModificaRelacionado", u"Modificar"_s, RectTwips(2040, 960, 1200, 375));
    cmdEliminaRelacionado =
        Controles::Boton(pagina, "cmdEliminaRelacionado", u"Eliminar"_s, RectTwips(3360, 960, 1200, 375));
    Etiqueta(pagina, u"Tipo Relación:"_s, 120, 1440, 1300);
    txtTipoRelacion = Combo(pagina, "txtTipoRelacion", RectTwips(1440, 1440, 4080, 315));
    MSFGrelacionados = Rejilla(pagina, "MSFGrelacionados", RectTwips(5760, 120, 7500, 2300));

    // The folio box takes digits only; the series box takes the characters SoloCaracteresValidos
    // allows, turned to upper case.
    FiltroTeclas::Instalar(txtFolioRelacionado, ModEstandar::SoloDigitos);
    FiltroTeclas::Instalar(txtSerieRelacionado, ModEstandar::SoloCaracteresValidos,
                           FiltroTeclas::Mayusculas::Si);
    connect(cmdBuscaRelacionado, &QPushButton::clicked, this, &RelacionadosVenta::cmdBuscaRelacionado_Click);
    connect(cmdAgregaRelacionado, &QPushButton::clicked, this,
            &RelacionadosVenta::cmdAgregaRelacionado_Click);
    connect(cmdModificaRelacionado, &QPushButton::clicked, this,
            &RelacionadosVenta::cmdModificaRelacionado_Click);
    connect(cmdEliminaRelacionado, &QPushButton::clicked, this,
            &RelacionadosVenta::cmdEliminaRelacionado_Click);
}

void RelacionadosVenta::ConfiguraMSFGRelacionados()
{
    MSFGrelacionados->clear();
    // One UUID column, then a single blank row for the first addition to fill.
    Encabezados(MSFGrelacionados, {u"UUID"_s}, {6900});
    MSFGrelacionados->setRowCount(1);
}

void RelacionadosVenta::LimpiarGridRelacionados()
{
    // The header is kept and the shared count reset, so the next addition writes into row 1 again.
    MSFGrelacionados->clearContents();
    MSFGrelacionados->setRowCount(1);
    *m_partidas = 0;
}

void RelacionadosVenta::cmdBuscaRelacionado_Click()
{
    ErrorBD error;
    const std::optional<QString> uuid =
        ModFacturacion::UUIDRelacionado(txtSerieRelacionado->text(), txtFolioRelacionado->text(), &error);
    // A failed lookup is reported under this method's name; it and a lookup that finds nothing
    // both leave the UUID box as it was.
    if (error.hay())
        return m_reportar(u"cmdBuscaRelacionado_Click"_s, error);
    if (uuid)
        txtUUID->setText(*uuid);
}

void RelacionadosVenta::cmdAgregaRelacionado_Click()
{
    // A true answer from ValidarCampoRequerido stops the addition with nothing changed.
    if (ModEstandar::ValidarCampoRequerido(txtUUID))
        return;
    // Rows count from 1 here. With the count at 0 the UUID fills the blank row 1; with the count
    // at 2 a row is appended and the UUID goes to row 3.
    if (*m_partidas > 0)
        ModMSFlexGrid::AgregarRenglon(MSFGrelacionados);
    ++*m_partidas;
    ModMSFlexGrid::PonerCelda(MSFGrelacionados, *m_partidas, 0, txtUUID->text());
    txtUUID->clear();
    txtUUID->setFocus();
}

void RelacionadosVenta::cmdModificaRelacionado_Click()
{
    // With fewer than two entries a row is appended first, so the grid still has a row after the
    // chosen one is removed.
    if (*m_partidas < 2)
        ModMSFlexGrid::AgregarRenglon(MSFGrelacionados);
    // RenglonElegido counts rows from 1, hence r - 1 for removeRow. The UUID goes back into its
    // box to be edited and added again.
    const int r = ModMSFlexGrid::RenglonElegido(MSFGrelacionados);
    txtUUID->setText(ModMSFlexGrid::Celda(MSFGrelacionados, r, 0));
    MSFGrelacionados->removeRow(r - 1);
    // The count is not lowered below 0.
    if (*m_partidas > 0)
        --*m_partidas;
}

void RelacionadosVenta::cmdEliminaRelacionado_Click()
{
    const int r = ModMSFlexGrid::RenglonElegido(MSFGrelacionados);
    QuitarRenglon(MSFGrelacionados, r, *m_partidas, u"No existen partidas de Comprobantes Relacionados"_s,
                  u"Kantelo (validando partidas)"_s);
}

void RelacionadosVenta::Quitar(QTableWidget *grid, int r, bool ultimo, const QString &mensaje,
                               const QString &titulo)
{
    // For the last entry a row is appended before the chosen one is removed, so the grid keeps a
    // row, and the user is told that no entries remain. Otherwise the chosen row is simply
    // removed.
    if (ultimo) {
        ModMSFlexGrid::AgregarRenglon(grid);
        grid->removeRow(r - 1);
        Mensajes::Mostrar(mensaje, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
    } else {
        grid->removeRow(r - 1);
    }
}
