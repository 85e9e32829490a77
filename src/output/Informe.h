#pragma once

#include "Documento.h"
#include "OrigenDatos.h"
#include "SeccionInforme.h"
#include "VisorReporte.h"

#include "core/base/ErrorBD.h"

#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QSize>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class MotorInforme;
class QWidget;

// Where a run stands; only the engine writes it.
struct EstadoInforme {
    FilasInforme filas;
    int fila = -1;
    int pagina = 0;
    bool finDeDatos = false;
    bool cancelado = false;
    // A layout placed inside its own run prints nothing there.
    bool corriendo = false;
    ErrorBD error;
};

// The base of every printed layout: a C++ class that builds its sections and
// controls in its constructor (geometry in twips) and overrides the events
// it handles. A run reads the rows of its data source first, formats every
// band once (events never run twice: their queries and side effects would
// repeat), breaks pages, and leaves a Documento that the preview, the
// printer and the exports use after the layout is gone.
//
// Sections, top to bottom: ReportHeader (above page 1's page header),
// PageHeader, the groups' headers (outermost first), Detail, the groups'
// footers (innermost first), ReportFooter (before the last page footer),
// PageFooter (formatted when its page is full).
//
// The preview's settings (Caption, RulerVisible, the Printer's page range,
// the Toolbar's tools) are the layout's own: ReportStart sets them up and
// the preview takes them when it opens.
class Informe : public AjustesVisor {
public:
    Informe();
    virtual ~Informe();
    Informe(const Informe &) = delete;
    Informe &operator=(const Informe &) = delete;

    // Page set-up. PaperSize is given upright; Landscape turns it.
    QSize PaperSize = QSize(12240, 15840); // Letter
    QPageLayout::Orientation Orientation = QPageLayout::Portrait;
    int LeftMargin = 360;
    int TopMargin = 360;
    int RightMargin = 360;
    int BottomMargin = 360;

    // Drawn behind every page, centred on the paper.
    QImage Watermark;

    // Where the rows come from; none prints one detail band without a row.
    std::shared_ptr<OrigenDatos> DataSource;

    SeccionInforme ReportHeader{QStringLiteral("ReportHeader"), 0};
    SeccionInforme PageHeader{QStringLiteral("PageHeader"), 0};
    SeccionInforme Detail{QStringLiteral("Detail"), 0};
    SeccionInforme PageFooter{QStringLiteral("PageFooter"), 0};
    SeccionInforme ReportFooter{QStringLiteral("ReportFooter"), 0};
    // Outermost first; an outer group's break breaks the inner ones.
    std::vector<std::unique_ptr<GrupoInforme>> Grupos;

    // Adds a group inside the groups already added.
    GrupoInforme &AgregarGrupo(const QString &cabecera, const QString &pie, const QString &columna = {});

    // A section by name (letter case ignored), or null.
    SeccionInforme *Seccion(const QString &nombre);
    // The control of that name in any section, or null.
    ControlInforme *Control(const QString &nombre) const;
    template <class T> T *Control(const QString &nombre) const { return dynamic_cast<T *>(Control(nombre)); }

    // During a run, in the events: the current row by column name (letter
    // case ignored, the first column of a name wins), null when the row or
    // the column is absent.
    QVariant Campo(const QString &columna) const;
    bool HayColumna(const QString &columna) const;
    // The current row's value as an exact number; 0 when it is null or no
    // number.
    Decimal CampoNumero(const QString &columna) const;
    // Number of rows the source gave.
    int Registros() const;
    // The rows are over: the detail event of a run without rows, and the
    // footers after the last row.
    bool FinDeDatos() const { return m_estado.finDeDatos; }
    // 0-based index of the current row, -1 when there is none.
    int FilaActual() const { return m_estado.fila; }
    // 1-based number of the page being filled.
    int PaginaActual() const { return m_estado.pagina; }

    // Runs the layout without a window. False when a database error ended
    // the run (already shown to the user); there is then no document.
    bool Ejecutar();
    // What the last run left; null before a run or after a failed one.
    DocumentoCompartido Pages() const { return m_documento; }
    // Runs, then opens the preview without waiting, unless the run failed
    // or ReportEnd unloaded the layout; returns the preview, or null. The
    // caller keeps the layout while the preview is open; a preview whose
    // layout is gone still shows and exports its pages, and its events are
    // no longer heard.
    VisorReporte *Mostrar(QWidget *padre = nullptr);
    // The same for a layout nobody else keeps: the preview holds it until
    // it closes.
    static VisorReporte *Mostrar(std::shared_ptr<Informe> informe, QWidget *padre = nullptr);
    // Runs and shows the preview, returning when it closes.
    void MostrarModal(QWidget *padre = nullptr);

    // Ends the run from inside an event: what was formatted is dropped, and
    // the error is shown as the database's.
    void Cancelar(const ErrorBD &error);
    const ErrorBD &ErrorEjecucion() const { return m_estado.error; }

    // ReportEnd's "unload": no preview opens for this run.
    void Descargar() { m_descargado = true; }
    bool Descargado() const { return m_descargado; }

    // Raises Terminate once; the owner calls it before it lets the layout go.
    void Terminar();

    // Events.
    virtual void ReportStart() {}
    virtual void ReportEnd() {}
    // A click on a tool of the preview, after the tool's own command.
    virtual void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) { Q_UNUSED(visor) Q_UNUSED(Tool) }
    // A key typed in the preview (27 is Esc); KeyAscii may be set to 0 to
    // swallow it.
    virtual void KeyPress(VisorReporte &visor, int &KeyAscii) { Q_UNUSED(visor) Q_UNUSED(KeyAscii) }
    virtual void Terminate() {}

private:
    friend class MotorInforme;

    VisorReporte *AbrirVisor(QWidget *padre, std::shared_ptr<Informe> dueno);

    EstadoInforme m_estado;
    // Lets a preview know whether its layout is still there.
    std::shared_ptr<bool> m_vida = std::make_shared<bool>(true);
    bool m_descargado = false;
    bool m_terminado = false;
    DocumentoCompartido m_documento;
};
