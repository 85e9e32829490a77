/*
 * Implements the report preview window. VisorReporte holds a shared Documento; HojasVisor draws
 * one or two pages at the zoom inside a scroll area, and ReglaVisor draws an inch ruler above it
 * that follows the horizontal scroll. Toolbar actions are built from the settings' tool list in
 * order, so an action's index is its tool's position. A click re-syncs the action, runs the
 * built-in command, then the layout's ToolbarClick handler. Page moves go through IrAPagina, which
 * keeps back and forward histories, and MostrarPagina updates the page box and redraws. The window
 * deletes itself on close and calls Terminate at most once.
 */
#include "VisorReporte.h"

#include "Exportar.h"
#include "PuertoImpresora.h"

#include "core/base/Dialogos.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

using namespace Qt::StringLiterals;

namespace {

// Screen pixels to the twip at actual size.
constexpr double PixelesPorTwip = 96.0 / 1440.0;
constexpr int Separacion = 16; // pixels around and between pages
constexpr int PaginasJuntas = 2; // side by side in the several-pages view
// Each zoom step multiplies or divides by 1.25: 1 becomes 1.25 and then 1.5625, and two Reducir
// steps return to 1.
constexpr double PasoZoom = 1.25;

HerramientaVisor Propia(int id, ComandoVisor comando, const QString &ayuda, const QString &nombre = {})
{
    HerramientaVisor herramienta;
    herramienta.Id = id;
    herramienta.Comando = comando;
    herramienta.Tooltip = ayuda;
    herramienta.Caption = nombre;
    // Every built-in tool starts enabled except Contenido.
    herramienta.Enabled = comando != ComandoVisor::Contenido; // no layout has any
    return herramienta;
}

HerramientaVisor Separador(int id)
{
    HerramientaVisor herramienta;
    herramienta.Id = id;
    // Only Id and the separator flag are set; RefrescarHerramienta stops after setting a
    // separator's data.
    herramienta.Separador = true;
    return herramienta;
}

// Simple drawn pictures for the tools, used where the desktop offers no
// icon theme (a bare X server, some Windows set-ups).
QIcon Dibujado(ComandoVisor comando)
{
    // A transparent 24x24 canvas, so only the strokes show on the tool button.
    QPixmap dibujo(24, 24);
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    const QPen tinta(QColor(60, 60, 60), 1.5);
    p.setPen(tinta);
    auto hoja = [&p](const QRectF &lugar) {
        p.setBrush(Qt::white);
        p.drawRect(lugar);
    };
    // A blank sign draws a plain glass for Buscar; '-' adds a horizontal bar, and '+' adds a
    // vertical bar across it as well.
    auto lupa = [&p](QChar signo) {
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(3, 3, 13, 13));
        // A thick pen with round caps for the handle, then the normal pen is restored for the
        // sign.
        p.setPen(QPen(QColor(60, 60, 60), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
        p.setPen(QPen(QColor(60, 60, 60), 1.5));
        if (signo != u' ')
            p.drawLine(QPointF(6, 9.5), QPointF(13, 9.5));
        if (signo == u'+')
            p.drawLine(QPointF(9.5, 6), QPointF(9.5, 13));
    };
    switch (comando) {
    case ComandoVisor::Contenido:
        for (int y = 6; y <= 18; y += 4)
            p.drawLine(QPointF(4, y), QPointF(20, y));
        break;
    case ComandoVisor::Imprimir:
        hoja(QRectF(7, 3, 10, 7));
        p.setBrush(QColor(200, 200, 200));
        p.drawRoundedRect(QRectF(3, 10, 18, 8), 2, 2);
        hoja(QRectF(7, 15, 10, 6));
        break;
    case ComandoVisor::Copiar:
        hoja(QRectF(4, 3, 11, 14));
        hoja(QRectF(9, 7, 11, 14));
        break;
    case ComandoVisor::Buscar:
        lupa(u' ');
        break;
    case ComandoVisor::UnaPagina:
        hoja(QRectF(6, 3, 12, 18));
        break;
    case ComandoVisor::VariasPaginas:
        hoja(QRectF(2, 5, 9, 14));
        hoja(QRectF(13, 5, 9, 14));
        break;
    case ComandoVisor::Alejar:
        lupa(u'-');
        break;
    case ComandoVisor::Acercar:
        lupa(u'+');
        break;
    case ComandoVisor::Tamano:
        hoja(QRectF(3, 3, 18, 18));
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.drawLine(QPointF(6, 12), QPointF(9, 9));
        p.drawLine(QPointF(6, 12), QPointF(9, 15));
        p.drawLine(QPointF(18, 12), QPointF(15, 9));
        p.drawLine(QPointF(18, 12), QPointF(15, 15));
        break;
    default:
        // Commands without a drawing, such as the arrows, CajaPagina and Ninguno, get a null icon;
        // Icono gives the arrows the style's icons instead.
        return {};
    }
    p.end();
    return QIcon(dibujo);
}

// The desktop theme's icon of each tool; where there is none, a drawn one
// or the style's own.
QIcon Icono(const HerramientaVisor &herramienta, const QStyle *estilo)
{
    struct Dibujo {
        ComandoVisor comando;
        const char *tema;
        QStyle::StandardPixmap estandar; // SP_CustomBase: drawn here
    };
    static const Dibujo dibujos[] = {
        {ComandoVisor::Imprimir, "document-print", QStyle::SP_CustomBase},
        {ComandoVisor::Copiar, "edit-copy", QStyle::SP_CustomBase},
        {ComandoVisor::Buscar, "edit-find", QStyle::SP_CustomBase},
        {ComandoVisor::Contenido, "view-list-tree", QStyle::SP_CustomBase},
        {ComandoVisor::UnaPagina, "view-paged", QStyle::SP_CustomBase},
        {ComandoVisor::VariasPaginas, "view-pages-facing", QStyle::SP_CustomBase},
        {ComandoVisor::Alejar, "zoom-out", QStyle::SP_CustomBase},
        {ComandoVisor::Acercar, "zoom-in", QStyle::SP_CustomBase},
        {ComandoVisor::Tamano, "zoom-fit-width", QStyle::SP_CustomBase},
        {ComandoVisor::Anterior, "go-previous", QStyle::SP_ArrowLeft},
        {ComandoVisor::Siguiente, "go-next", QStyle::SP_ArrowRight},
        {ComandoVisor::Atras, "go-previous-view", QStyle::SP_ArrowBack},
        {ComandoVisor::Adelante, "go-next-view", QStyle::SP_ArrowForward},
    };
    // Takes the first row for the command. The theme's icon is used when the theme has one;
    // otherwise the drawn picture or the style's standard icon. Commands without a row get a null
    // icon.
    for (const Dibujo &dibujo : dibujos)
        if (dibujo.comando == herramienta.Comando)
            return QIcon::fromTheme(QString::fromLatin1(dibujo.tema),
                                    dibujo.estandar == QStyle::SP_CustomBase ? Dibujado(dibujo.comando)
                                                                             : estilo->standardIcon(dibujo.estandar));
    return {};
}

} // namespace

// The pages as they show: one, or several side by side, at the zoom.
class HojasVisor : public QWidget {
public:
    explicit HojasVisor(VisorReporte *visor) : QWidget(visor), m_visor(visor) {}

    QSizeF Pagina() const
    {
        // Paper size in twips to screen pixels at the zoom. Example: paper 12240 twips wide at
        // zoom 1 gives 12240 × 96 / 1440 = 816 px.
        return TamanoPapel(*m_visor->Pages()) * PixelesPorTwip * m_visor->Zoom();
    }
    int Juntas() const
    {
        const int paginas = m_visor->CantidadPaginas();
        // In the several-pages view, as many pages as remain, at most 2 and at least 1. Example
        // with 5 pages: current index 3 shows 2, index 4 shows 1.
        return m_visor->VariasPaginas() ? qMax(1, qMin(PaginasJuntas, paginas - Primera())) : 1;
    }
    // The viewer's current page index, 0-based.
    int Primera() const { return m_visor->PaginaActual(); }
    // Where the first page shown starts, in this widget.
    QPointF Origen() const { return {Separacion, Separacion}; }

    void Ajustar()
    {
        const QSizeF pagina = Pagina();
        const int juntas = Juntas();
        // A fixed size, so the scroll area's bars cover exactly the pages and their gaps. Example:
        // two 816 px pages give 2 × 816 + 3 × 16 = 1680 px wide.
        setFixedSize(qCeil(juntas * pagina.width() + (juntas + 1) * Separacion),
                     qCeil(pagina.height() + 2 * Separacion));
        update();
    }

    // A null rect means nothing is highlighted; MostrarPagina clears it on every page change.
    QRect marcado; // the place of a text found, in twips, on the first page shown

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        const QSizeF pagina = Pagina();
        for (int i = 0; i < Juntas(); ++i) {
            // Each page is offset by one page width plus a gap from the one before it.
            const QRectF destino(Origen() + QPointF(i * (pagina.width() + Separacion), 0), pagina);
            // The shadow is drawn first and offset by 3 px, so the page covers it except along the
            // right and bottom edges.
            pintor.fillRect(destino.translated(3, 3), QColor(64, 64, 64)); // the page's shadow
            DibujarPagina(pintor, *m_visor->Pages(), Primera() + i, destino);
            if (i == 0 && !marcado.isNull()) {
                // Screen pixels per twip at the current zoom. At zoom 1 a mark 1440 twips wide
                // becomes 96 px.
                const double escala = pagina.width() / TamanoPapel(*m_visor->Pages()).width();
                const QRectF lugar(destino.topLeft() + QPointF(marcado.topLeft()) * escala, QSizeF(marcado.size()) * escala);
                pintor.setPen(QPen(Qt::blue, 2));
                pintor.setBrush(Qt::NoBrush);
                pintor.drawRect(lugar);
            }
        }
    }

private:
    VisorReporte *m_visor;
};

// The horizontal ruler over the pages, in inches from the paper's edge.
class ReglaVisor : public QWidget {
public:
    ReglaVisor(VisorReporte *visor, HojasVisor *hojas) : QWidget(visor), m_visor(visor), m_hojas(hojas)
    {
        // A fixed height, so the pages below never squeeze the ruler.
        setFixedHeight(22);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter pintor(this);
        pintor.fillRect(rect(), palette().color(QPalette::Window));
        // One inch in screen pixels: 96 × zoom, for example 144 px at zoom 1.5.
        const double pulgada = 1440.0 * PixelesPorTwip * m_visor->Zoom();
        const double ancho = m_hojas->Pagina().width();
        // The paper's left edge under the ruler, following the scroll.
        const double inicio = m_hojas->mapTo(m_visor, m_hojas->Origen().toPoint()).x() - mapTo(m_visor, QPoint(0, 0)).x();
        // Only the stretch over the paper is white; the rest keeps the window colour.
        pintor.fillRect(QRectF(inicio, 2, ancho, height() - 4), Qt::white);
        pintor.setPen(palette().color(QPalette::WindowText));
        QFont letra = font();
        letra.setPixelSize(9);
        pintor.setFont(letra);
        // One tick per quarter inch up to the paper's width, inclusive. At zoom 1 with 816 px of
        // paper that is quarters 0 to 34, since 34 × 24 = 816.
        for (int cuarto = 0; cuarto * pulgada / 4 <= ancho; ++cuarto) {
            const double x = inicio + cuarto * pulgada / 4;
            // Ticks are 10 px at whole inches, 6 at half inches and 3 at the other quarters.
            // Numbers start at 1, beside each inch tick after the edge.
            const int largo = cuarto % 4 == 0 ? 10 : (cuarto % 2 == 0 ? 6 : 3);
            pintor.drawLine(QPointF(x, height() - 2), QPointF(x, height() - 2 - largo));
            if (cuarto % 4 == 0 && cuarto > 0)
                pintor.drawText(QPointF(x + 2, 11), QString::number(cuarto / 4));
        }
    }

private:
    VisorReporte *m_visor;
    HojasVisor *m_hojas;
};

HerramientasVisor HerramientasVisor::DelVisor()
{
    HerramientasVisor tools;
    // Ids run from 100 to 120 in list order with separators between groups; each id becomes its
    // action's data.
    tools.m_lista = {
        Propia(100, ComandoVisor::Contenido, u"Contenido"_s),
        Separador(101),
        Propia(102, ComandoVisor::Imprimir, u"Imprimir"_s, u"Imprimir..."_s),
        Separador(103),
        Propia(104, ComandoVisor::Copiar, u"Copiar"_s),
        Separador(105),
        Propia(106, ComandoVisor::Buscar, u"Buscar texto"_s),
        Separador(107),
        Propia(108, ComandoVisor::UnaPagina, u"Ver una página"_s),
        Propia(109, ComandoVisor::VariasPaginas, u"Ver varias páginas"_s),
        Separador(110),
        Propia(111, ComandoVisor::Alejar, u"Reducir"_s),
        Propia(112, ComandoVisor::Acercar, u"Ampliar"_s),
        Propia(113, ComandoVisor::Tamano, u"Ajustar al ancho"_s),
        Separador(114),
        Propia(115, ComandoVisor::Anterior, u"Anterior"_s),
        Propia(116, ComandoVisor::Siguiente, u"Siguiente"_s),
        Propia(117, ComandoVisor::CajaPagina, u"Página"_s),
        Separador(118),
        Propia(119, ComandoVisor::Atras, u"Regresar"_s),
        Propia(120, ComandoVisor::Adelante, u"Avanzar"_s),
    };
    return tools;
}

HerramientaVisor &HerramientasVisor::Insert(int posicion, const QString &nombre)
{
    HerramientaVisor herramienta;
    herramienta.Caption = nombre;
    // Out-of-range positions are clamped. With 21 tools, 50 appends at 21 and -3 inserts at 0. The
    // returned reference points into the list and holds only until the list next changes.
    posicion = qBound(0, posicion, Count());
    m_lista.insert(posicion, herramienta);
    return m_lista[posicion];
}

VisorReporte::VisorReporte(DocumentoCompartido documento, const AjustesVisor &ajustes, EventosVisor eventos,
                           QWidget *padre)
    : QMainWindow(padre), m_documento(documento ? std::move(documento) : std::make_shared<const Documento>()),
      m_ajustes(ajustes), m_eventos(std::move(eventos))
{
    // Closing deletes the window; MostrarModal's wait and the single Terminate call depend on
    // this.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(u"VisorReporte"_s);
    setWindowTitle(m_ajustes.Caption.isEmpty() ? m_documento->titulo : m_ajustes.Caption);

    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(u"Toolbar"_s);
    Toolbar->setMovable(false);
    Toolbar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addToolBar(Qt::TopToolBarArea, Toolbar);

    auto *centro = new QWidget(this);
    auto *columna = new QVBoxLayout(centro);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    m_desplazamiento = new QScrollArea(centro);
    m_desplazamiento->setObjectName(u"Hojas"_s);
    m_desplazamiento->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_desplazamiento->setBackgroundRole(QPalette::Dark);
    m_desplazamiento->viewport()->setBackgroundRole(QPalette::Dark);
    m_hojas = new HojasVisor(this);
    m_desplazamiento->setWidget(m_hojas);
    m_regla = new ReglaVisor(this, m_hojas);
    m_regla->setObjectName(u"Regla"_s);
    columna->addWidget(m_regla);
    columna->addWidget(m_desplazamiento);
    setCentralWidget(centro);
    // The ruler repaints on horizontal scrolling, so its inch marks stay over the paper.
    connect(m_desplazamiento->horizontalScrollBar(), &QScrollBar::valueChanged, m_regla, qOverload<>(&QWidget::update));

    const auto &tools = m_ajustes.Toolbar.Tools;
    // One action per tool, separators included and in list order, so m_acciones and the tool list
    // share positions.
    for (int posicion = 0; posicion < tools.Count(); ++posicion) {
        const HerramientaVisor &herramienta = tools.Item(posicion);
        QAction *accion = nullptr;
        if (herramienta.Comando == ComandoVisor::CajaPagina) {
            auto *caja = new QWidgetAction(Toolbar);
            m_cajaPagina = new QSpinBox(Toolbar);
            m_cajaPagina->setObjectName(u"CajaPagina"_s);
            // With tracking off, a typed number changes the page only when it is committed, not on
            // each keystroke.
            m_cajaPagina->setKeyboardTracking(false);
            caja->setDefaultWidget(m_cajaPagina);
            connect(m_cajaPagina, &QSpinBox::valueChanged, this, [this](int valor) {
                // The box counts from 1 and m_pagina from 0. Equal values skip the move, so the
                // box does not add a history step for the page already shown.
                if (valor - 1 != m_pagina)
                    IrAPagina(valor - 1);
            });
            accion = caja;
        } else {
            accion = new QAction(Toolbar);
            accion->setSeparator(herramienta.Separador);
            accion->setIcon(Icono(herramienta, style()));
            // The lambda captures the position, not the tool, so the tool is looked up again on
            // each click.
            connect(accion, &QAction::triggered, this, [this, posicion] { AccionActivada(posicion); });
        }
        accion->setData(herramienta.Id);
        Toolbar->addAction(accion);
        m_acciones << accion;
        // Puts the tool's caption, tooltip and state on the new action.
        RefrescarHerramienta(posicion);
    }

    m_regla->setVisible(m_ajustes.RulerVisible);
    resize(900, 700);
    // Shows the first page without adding a history entry, and gives the page box its range.
    MostrarPagina(0);
}

VisorReporte::~VisorReporte()
{
    // Runs Terminate if closeEvent did not already, so a window destroyed without closing still
    // reports it.
    if (!m_terminado && m_eventos.Terminate) {
        m_terminado = true;
        m_eventos.Terminate();
    }
}

void VisorReporte::MostrarModal()
{
    // The nested loop below returns only when the window is destroyed. Because closing deletes the
    // window, the caller must not use the viewer after this returns.
    setWindowModality(Qt::ApplicationModal);
    show();
    QEventLoop espera;
    connect(this, &QObject::destroyed, &espera, &QEventLoop::quit);
    espera.exec();
}

int VisorReporte::CantidadPaginas() const
{
    return static_cast<int>(m_documento->paginas.size());
}

void VisorReporte::RefrescarHerramienta(int posicion)
{
    QAction *accion = Accion(posicion);
    if (!accion)
        return;
    const HerramientaVisor &herramienta = Herramienta(posicion);
    accion->setData(herramienta.Id);
    // A separator keeps only its id; text, state and icon do not apply.
    if (herramienta.Separador)
        return;
    accion->setText(herramienta.Caption);
    // Without a tooltip of its own, a tool shows its caption as the tooltip.
    accion->setToolTip(herramienta.Tooltip.isEmpty() ? herramienta.Caption : herramienta.Tooltip);
    accion->setIconText(herramienta.Caption);
    accion->setEnabled(herramienta.Enabled);
    accion->setCheckable(herramienta.Alternable);
    // Only a toggling tool can show as pressed.
    accion->setChecked(herramienta.Alternable && herramienta.Pressed);
    // The page box is the action's widget, so its tooltip and enabled state are set on the widget
    // directly.
    if (herramienta.Comando == ComandoVisor::CajaPagina && m_cajaPagina) {
        m_cajaPagina->setToolTip(accion->toolTip());
        m_cajaPagina->setEnabled(herramienta.Enabled);
    }
    // A picture is added only to a layout-inserted tool that has no icon yet, and only for the ids
    // listed here; other ids stay without one.
    if (herramienta.Comando == ComandoVisor::Ninguno && accion->icon().isNull()) {
        // A tool a layout inserted: pictures for the ones the previews add.
        switch (herramienta.Id) {
        case 5:
            accion->setIcon(QIcon::fromTheme(u"document-export"_s, style()->standardIcon(QStyle::SP_DialogSaveButton)));
            break;
        case 17:
            accion->setIcon(QIcon::fromTheme(u"go-first"_s, style()->standardIcon(QStyle::SP_MediaSkipBackward)));
            break;
        case 20:
            accion->setIcon(QIcon::fromTheme(u"go-last"_s, style()->standardIcon(QStyle::SP_MediaSkipForward)));
            break;
        default:
            break;
        }
    }
}

void VisorReporte::AccionActivada(int posicion)
{
    // The tool's state is the layout's to change: undo Qt's own toggling.
    RefrescarHerramienta(posicion);
    // Becomes null if the viewer is deleted during the command or the handler, for example when
    // either closes it.
    const QPointer<VisorReporte> vivo(this);
    EjecutarComando(Herramienta(posicion).Comando);
    if (!vivo)
        return;
    if (m_eventos.ToolbarClick) {
        // A handler may close the preview; the tool is read from a copy then.
        HerramientaVisor &herramienta = Herramienta(posicion);
        m_eventos.ToolbarClick(*this, herramienta);
        if (!vivo)
            return;
    }
    // A second refresh shows whatever the handler changed on the tool.
    RefrescarHerramienta(posicion);
}

void VisorReporte::EjecutarComando(ComandoVisor comando)
{
    switch (comando) {
    case ComandoVisor::Imprimir:
        Imprimir();
        break;
    case ComandoVisor::Copiar: {
        // The current page at actual size (zoom 1), whatever the view's zoom is.
        const QSizeF papel = TamanoPapel(*m_documento) * PixelesPorTwip;
        QImage imagen(papel.toSize(), QImage::Format_RGB32);
        QPainter pintor(&imagen);
        DibujarPagina(pintor, *m_documento, m_pagina, QRectF(QPointF(0, 0), papel));
        pintor.end();
        QApplication::clipboard()->setImage(imagen);
        break;
    }
    case ComandoVisor::Buscar: {
        QString texto;
        // Cancelling or entering empty text does nothing. A search that finds nothing shows a
        // message for 5 s.
        if (Dialogos::Actual().PedirTexto(this, u"Buscar"_s, u"Texto a buscar:"_s, texto, false) && !texto.isEmpty()
            && !Buscar(texto))
            statusBar()->showMessage(u"No se encontró el texto."_s, 5000);
        break;
    }
    case ComandoVisor::UnaPagina:
        m_variasPaginas = false;
        Redibujar();
        break;
    case ComandoVisor::VariasPaginas:
        m_variasPaginas = true;
        Redibujar();
        break;
    case ComandoVisor::Alejar:
        setZoom(m_zoom / PasoZoom);
        break;
    case ComandoVisor::Acercar:
        setZoom(m_zoom * PasoZoom);
        break;
    case ComandoVisor::Tamano: {
        const double ancho = TamanoPapel(*m_documento).width() * PixelesPorTwip;
        // Fits the paper to the viewport minus the side gaps. Example: a viewport 848 px wide and
        // 816 px paper give (848 - 32) / 816 = 1.0.
        const int disponible = m_desplazamiento->viewport()->width() - 2 * Separacion;
        if (ancho > 0 && disponible > 0)
            setZoom(disponible / ancho);
        break;
    }
    case ComandoVisor::Anterior:
        IrAPagina(m_pagina - 1);
        break;
    case ComandoVisor::Siguiente:
        IrAPagina(m_pagina + 1);
        break;
    case ComandoVisor::Atras:
        Atras();
        break;
    case ComandoVisor::Adelante:
        Adelante();
        break;
    case ComandoVisor::Contenido:
    case ComandoVisor::CajaPagina:
    case ComandoVisor::Ninguno:
        break;
    }
}

void VisorReporte::setRulerVisible(bool visible)
{
    m_ajustes.RulerVisible = visible;
    m_regla->setVisible(visible);
}

void VisorReporte::setZoom(double zoom)
{
    // The zoom is kept between 0.1 and 8; repeated Ampliar from 1 stops at 8.
    m_zoom = qBound(0.1, zoom, 8.0);
    Redibujar();
}

void VisorReporte::IrAPagina(int pagina)
{
    const int paginas = CantidadPaginas();
    if (paginas == 0)
        return; // no page to go to, not even the first
    // The page is clamped. With 5 pages, 7 becomes 4 and -1 becomes 0, so Anterior on the first
    // page does nothing.
    pagina = qBound(0, pagina, paginas - 1);
    if (pagina == m_pagina)
        return;
    // Like a browser: the page left goes onto the back list, and any forward history is dropped.
    m_atras << m_pagina;
    m_adelante.clear();
    MostrarPagina(pagina);
}

void VisorReporte::Atras()
{
    if (m_atras.isEmpty())
        return;
    // The back and forward lists trade the current page, so moving Atras and then Adelante returns
    // to where the user was.
    m_adelante << m_pagina;
    MostrarPagina(m_atras.takeLast());
}

void VisorReporte::Adelante()
{
    if (m_adelante.isEmpty())
        return;
    m_atras << m_pagina;
    MostrarPagina(m_adelante.takeLast());
}

void VisorReporte::MostrarPagina(int pagina)
{
    m_pagina = qMax(0, pagina);
    m_hojas->marcado = {};
    if (m_cajaPagina) {
        // Blocks the box's signals so setting its value does not call IrAPagina again.
        const QSignalBlocker callada(m_cajaPagina);
        // With 0 pages the range is 0 to 0, and the value 1 is clamped to 0.
        m_cajaPagina->setRange(qMin(1, CantidadPaginas()), CantidadPaginas());
        m_cajaPagina->setSuffix(u" de "_s + QString::number(CantidadPaginas()));
        m_cajaPagina->setValue(m_pagina + 1);
    }
    Redibujar();
}

void VisorReporte::Redibujar()
{
    m_hojas->Ajustar();
    m_regla->update();
}

bool VisorReporte::Buscar(const QString &texto)
{
    const int paginas = CantidadPaginas();
    // Starts after the current page and wraps, ending on the current page. With 3 pages on index 1
    // it checks 2, 0, then 1. On each page only the first matching text item is used, so repeating
    // the search moves on to the next page with a match.
    for (int paso = 1; paso <= paginas; ++paso) {
        const int pagina = (m_pagina + paso) % paginas;
        for (const ElementoDocumento &elemento : m_documento->paginas.at(pagina).elementos)
            if (elemento.tipo == ElementoDocumento::Tipo::Texto
                && elemento.texto.contains(texto, Qt::CaseInsensitive)) {
                if (pagina != m_pagina)
                    IrAPagina(pagina);
                // Set after IrAPagina because MostrarPagina clears the highlight.
                m_hojas->marcado = elemento.lugar;
                m_hojas->update();
                return true;
            }
    }
    return false;
}

void VisorReporte::Imprimir()
{
    if (CantidadPaginas() == 0)
        return;
    // Goes through the installed port, with the settings' page range preselected in the dialog.
    PuertoImpresora::Actual().Imprimir(this, *m_documento, m_ajustes.Printer.FromPage, m_ajustes.Printer.ToPage);
}

void VisorReporte::keyPressEvent(QKeyEvent *evento)
{
    const QString texto = evento->text();
    // The key's first UTF-16 unit, or 0 for keys without text such as the arrows.
    int codigo = texto.isEmpty() ? 0 : texto.at(0).unicode();
    if (evento->key() == Qt::Key_Escape)
        codigo = 27;
    if (codigo != 0 && m_eventos.KeyPress) {
        const QPointer<VisorReporte> vivo(this);
        m_eventos.KeyPress(*this, codigo);
        if (!vivo || codigo == 0)
            return; // closed, or the layout took the key
    }
    // Keys the layout left alone get the built-in navigation; any other key goes to QMainWindow.
    switch (evento->key()) {
    case Qt::Key_PageDown:
        IrAPagina(m_pagina + 1);
        break;
    case Qt::Key_PageUp:
        IrAPagina(m_pagina - 1);
        break;
    case Qt::Key_Home:
        Primera();
        break;
    case Qt::Key_End:
        Ultima();
        break;
    default:
        QMainWindow::keyPressEvent(evento);
    }
}

void VisorReporte::closeEvent(QCloseEvent *evento)
{
    // The base handler runs first. Terminate is called only if the close was accepted, and
    // m_terminado keeps the destructor from calling it again.
    QMainWindow::closeEvent(evento);
    if (evento->isAccepted() && !m_terminado && m_eventos.Terminate) {
        m_terminado = true;
        m_eventos.Terminate();
    }
}
