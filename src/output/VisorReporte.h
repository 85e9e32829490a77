#pragma once

#include "Documento.h"

#include <QList>
#include <QMainWindow>
#include <QString>

#include <functional>

class QAction;
class QScrollArea;
class QSpinBox;
class QToolBar;
class HojasVisor;
class ReglaVisor;
class VisorReporte;

// What a tool of the preview does by itself, before the layout hears of the
// click. The tools a layout inserts do nothing by themselves.
enum class ComandoVisor {
    Ninguno,
    Contenido,
    Imprimir,
    Copiar,
    Buscar,
    UnaPagina,
    VariasPaginas,
    Alejar,
    Acercar,
    Tamano,
    Anterior,
    Siguiente,
    CajaPagina,
    Atras,
    Adelante,
};

// One tool of the preview's toolbar. The identifier is handed back with
// every click; the preview's own tools carry 100 + their first position.
struct HerramientaVisor {
    QString Caption;
    QString Tooltip;
    int Id = 0;
    bool Separador = false;
    bool Alternable = false; // a toggle, shown pressed while Pressed
    bool Pressed = false;
    bool Enabled = true;
    ComandoVisor Comando = ComandoVisor::Ninguno;
};

// The ordered tools of the toolbar, addressed by 0-based position.
class HerramientasVisor {
public:
    // The preview's own 21 tools: contents, print, copy, find, one page,
    // several pages, zoom out, zoom in, zoom size, previous, next, page box,
    // back and forward, with separators between the groups.
    static HerramientasVisor DelVisor();

    HerramientaVisor &Item(int posicion) { return m_lista[posicion]; }
    const HerramientaVisor &Item(int posicion) const { return m_lista.at(posicion); }
    // Inserts a tool whose caption is nombre at posicion; later tools move on.
    HerramientaVisor &Insert(int posicion, const QString &nombre);
    int Count() const { return static_cast<int>(m_lista.size()); }

private:
    QList<HerramientaVisor> m_lista;
};

struct BarraVisor {
    HerramientasVisor Tools = HerramientasVisor::DelVisor();
};

// The pages to print, 1-based; -1 and -1: all.
struct ImpresoraVisor {
    int FromPage = -1;
    int ToPage = -1;
};

// What the preview takes from the layout it shows. A layout holds these as
// its own settings (or derives from this), changes them in its report-start
// event and hands them to the preview when it opens it.
struct AjustesVisor {
    QString Caption;
    bool RulerVisible = false;
    ImpresoraVisor Printer;
    BarraVisor Toolbar;
};

// The layout's handlers of what happens in its preview. Any may be empty.
struct EventosVisor {
    // Every click on a tool, after the tool's own command; the tool may be
    // changed (pressed, caption, tooltip) and the preview shows the change.
    std::function<void(VisorReporte &visor, HerramientaVisor &herramienta)> ToolbarClick;
    // Every key typed in the preview, by character code (27 is Esc); the
    // handler may change the code, 0 meaning no key.
    std::function<void(VisorReporte &visor, int &KeyAscii)> KeyPress;
    // The preview is closing: the layout lets go of what it holds.
    std::function<void()> Terminate;
};

// The preview of a report's pages: the pages, a ruler, and the toolbar a
// layout set up. It holds the pages, never the layout, so it outlives it.
// It deletes itself when closed.
class VisorReporte : public QMainWindow {
    Q_OBJECT
public:
    explicit VisorReporte(DocumentoCompartido documento, const AjustesVisor &ajustes = {},
                          EventosVisor eventos = {}, QWidget *padre = nullptr);
    ~VisorReporte() override;

    // Shows the preview and returns when it is closed.
    void MostrarModal();

    const DocumentoCompartido &Pages() const { return m_documento; }
    int CantidadPaginas() const;
    int PaginaActual() const { return m_pagina; } // 0-based
    // Shows a page (clamped to the pages there are); noted for Back.
    void IrAPagina(int pagina);
    void Primera() { IrAPagina(0); }
    void Ultima() { IrAPagina(CantidadPaginas() - 1); }

    bool RulerVisible() const { return m_ajustes.RulerVisible; }
    void setRulerVisible(bool visible);

    const AjustesVisor &Ajustes() const { return m_ajustes; }
    HerramientaVisor &Herramienta(int posicion) { return m_ajustes.Toolbar.Tools.Item(posicion); }
    QAction *Accion(int posicion) const { return m_acciones.value(posicion); }
    // Shows a change made to the tool at posicion.
    void RefrescarHerramienta(int posicion);

    double Zoom() const { return m_zoom; } // 1 = actual size
    void setZoom(double zoom);
    bool VariasPaginas() const { return m_variasPaginas; }

    // Prints through the printer port with the layout's print range.
    void Imprimir();
    // Looks for a text from the page after the current one on; false when
    // no page holds it.
    bool Buscar(const QString &texto);
    void Atras();
    void Adelante();

    QToolBar *Toolbar = nullptr;

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void AccionActivada(int posicion);
    void EjecutarComando(ComandoVisor comando);
    void MostrarPagina(int pagina);
    void Redibujar();

    DocumentoCompartido m_documento;
    AjustesVisor m_ajustes;
    EventosVisor m_eventos;
    QList<QAction *> m_acciones;
    QScrollArea *m_desplazamiento = nullptr;
    HojasVisor *m_hojas = nullptr;
    ReglaVisor *m_regla = nullptr;
    QSpinBox *m_cajaPagina = nullptr;
    int m_pagina = 0;
    double m_zoom = 1.0;
    bool m_variasPaginas = false;
    QList<int> m_atras;
    QList<int> m_adelante;
    bool m_terminado = false;
};
