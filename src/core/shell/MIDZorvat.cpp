/*
 * The session's main window, with an MDI area that child windows open into, a fixed eight-button
 * toolbar whose menus list the windows, and a five-panel status bar that a one-second timer keeps
 * showing the date and time. Clicks go through ModPermisos, which reads the user's row afresh and
 * decides, and then through ModVentanas, which opens the registered window. Menu entries are
 * enabled only while their window is registered and their entry is switched on. They are refreshed
 * at construction, on every ModVentanas change and just before a menu opens. Two painted pixmaps,
 * the MDI background and the toolbar tile, are kept as members and redrawn from event filters.
 */
#include "MIDZorvat.h"

#include "ModPermisos.h"
#include "ModVentanas.h"
#include "PasosInicio.h"
#include "Sesion.h"
#include "core/base/Formato.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "frmAbout.h"

#include <QCloseEvent>
#include <QDate>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMdiArea>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// One toolbar button: its caption, tooltip and standard icon, and the texts of its menu entries.
// An empty list makes a plain button.
struct Boton {
    QString caption;
    QString tooltip;
    QStyle::StandardPixmap imagen;
    QStringList entradas;
};

// Switched off until a provider of top-ups is set (ModPermisos::Encendida).
const QString VentaTiempoAire = u"Venta Tiempo Aire"_s;
// Shown switched off: its window is reached from elsewhere.
const QString ServiciosCancelacion = u"Servicios De Cancelación"_s;

// The order fixes each button's index (i + 1), and posiciones relies on 1 being Empresa and 8
// being Cerrar. Entry texts must equal ModPermisos::Entradas texts exactly, because the lookup is
// by text.
const QList<Boton> &BotonesToolbar()
{
    static const QList<Boton> botones = {
        {u"     Empresa    "_s, u"Datos del Contribuyente"_s, QStyle::SP_DirHomeIcon, {}},
        {u"     Catalagos    "_s,
         u"Catalogos"_s,
         QStyle::SP_FileDialogDetailedView,
         {u"Conceptos"_s, u"Sucursales"_s, u"Almacenes"_s, u"Articulos"_s, u"Clientes"_s, u"Marcas"_s,
          u"Secciones"_s, u"Ubicaciones"_s, u"Proveedores"_s}},
        {u"   Compras   "_s,
         u"Compras"_s,
         QStyle::SP_DriveFDIcon,
         {u"Registro de Compra"_s, u"Pagos Proveedores"_s, u"Movimientos al Inventario"_s,
          u"Devoluciones al Proveedor"_s}},
        {u"  Ventas  "_s,
         u"Ventas"_s,
         QStyle::SP_DialogApplyButton,
         {u"Venta Mostrador"_s, u"Cotización"_s, u"Factura"_s, u"Recepción de Pagos"_s, u"Nota de Credito"_s,
          u"Surtimiento De Mercancia"_s, VentaTiempoAire}},
        {u"  Cobranza  "_s, u"Cobranza"_s, QStyle::SP_DialogSaveButton, {u"Caja"_s, u"Abonos"_s}},
        {u"  Reportes  "_s,
         u"Reportes"_s,
         QStyle::SP_FileDialogContentsView,
         {u"Reporte de Inventario"_s, u"Reporte de Compras"_s, u"Reporte de Kardex"_s, u"Reporte de Ventas"_s,
          u"Reporte de Cobranza"_s, u"Reporte de Corte de Caja"_s, u"Reporte de Series Surtidas"_s}},
        {u"  Utilerias  "_s,
         u"Utilerias"_s,
         QStyle::SP_ComputerIcon,
         {u"Usuarios"_s, u"Respaldo"_s, u"Importar"_s, u"Impresoras"_s, u"Catálogos 4.0"_s,
          ServiciosCancelacion, u"Usuarios PAC"_s, u"Direcciones PAC"_s, u"Manifiesto DFacture"_s,
          u"Acerca de"_s}},
        {u"  Cerrar  "_s, u"Cerrar Aplicación"_s, QStyle::SP_DialogCloseButton, {}},
    };
    return botones;
}

// A dynamic property that marks an action as disabled for good, so ActualizarDisponibles leaves it
// alone.
const char *const PropiedadApagada = "apagada";

// The picture behind the MDI area: drawn once, stretched to the area.
QPixmap PintarFondo()
{
    // Drawn at a fixed 1600x1000 and scaled to the viewport later, so the text positions below are
    // in this frame.
    QPixmap fondo(1600, 1000);
    QPainter p(&fondo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degradado(0, 0, fondo.width(), fondo.height());
    degradado.setColorAt(0.0, QColor(255, 255, 255));
    degradado.setColorAt(0.55, QColor(252, 232, 226));
    degradado.setColorAt(1.0, QColor(232, 150, 140));
    p.fillRect(fondo.rect(), degradado);
    p.setPen(QColor(200, 90, 90, 60));
    // Nine circles (radii 220, 305, …, 900) centred on the bottom-right corner, so only their
    // quarter arcs show.
    for (int r = 220; r <= 900; r += 85)
        p.drawEllipse(QPoint(fondo.width(), fondo.height()), r, r);
    QFont titulo(u"Sans Serif"_s, 96, QFont::Bold);
    p.setFont(titulo);
    p.setPen(QColor(170, 60, 60, 170));
    p.drawText(QRect(0, 560, fondo.width() - 90, 170), Qt::AlignRight | Qt::AlignVCenter,
               Mensajes::TituloAplicacion);
    QFont subtitulo(u"Sans Serif"_s, 36);
    p.setFont(subtitulo);
    p.setPen(QColor(120, 60, 60, 170));
    p.drawText(QRect(0, 730, fondo.width() - 100, 80), Qt::AlignRight | Qt::AlignVCenter,
               u"Punto de Venta"_s);
    return fondo;
}

// The tile behind the toolbar.
// A status bar panel that asks for its design width but yields when the
// screen is narrower, so the status bar never holds the window wider than
// its screen.
class PanelEstado : public QLabel {
public:
    // ancho is the design width in pixels, already converted by the caller.
    PanelEstado(int ancho, QWidget *padre) : QLabel(padre), m_ancho(ancho) {}
    // Asks for the design width, or more when the text needs it, at the label's normal height.
    QSize sizeHint() const override { return {qMax(m_ancho, QLabel::sizeHint().width()), QLabel::sizeHint().height()}; }
    // A zero minimum width lets the status bar layout squeeze the panel below its design width.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

private:
    int m_ancho;
};

QPixmap PintarMosaico()
{
    // A 16x16 tile with one diagonal and a corner dot. As a brush it repeats across the toolbar.
    QPixmap mosaico(16, 16);
    mosaico.fill(QColor(246, 226, 222));
    QPainter p(&mosaico);
    p.setPen(QColor(236, 206, 200));
    p.drawLine(0, 15, 15, 0);
    p.drawPoint(0, 0);
    return mosaico;
}

} // namespace

MIDZorvat::MIDZorvat(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(u"MIDZorvat"_s);
    setWindowTitle(u"Kantelo - Punto de Venta"_s);
    resize(Twips(11175), Twips(8475));
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);

    // The viewport's event filter must be installed after the area exists, since resizes of the
    // viewport redraw the background.
    mdiArea = new QMdiArea(this);
    mdiArea->setObjectName(u"mdiArea"_s);
    setCentralWidget(mdiArea);
    m_fondo = PintarFondo();
    mdiArea->viewport()->installEventFilter(this);

    // The toolbar must come before ActualizarDisponibles below, which walks Botones and expects
    // every slot filled.
    CrearToolbar();
    CrearStatusBar();

    m_reloj = new QTimer(this);
    m_reloj->setInterval(1000);
    connect(m_reloj, &QTimer::timeout, this, &MIDZorvat::ActualizarReloj);
    m_reloj->start();
    // Called once by hand so the panels are not blank during the first second.
    ActualizarReloj();

    // Restored from maximised, it stands in the middle of the screen.
    if (const QScreen *pantalla = QGuiApplication::primaryScreen())
        AjustarAPantalla(pantalla->availableGeometry());

    ModVentanas::UsarArea(mdiArea);
    // frmAbout is registered here unless another part already did, so "Acerca de" can be enabled
    // with no other subsystem loaded.
    if (!ModVentanas::Registrada(u"frmAbout"_s))
        ModVentanas::Registrar(
            u"frmAbout"_s, [] { return new frmAbout; }, true);
    // A window registered or removed later enables or disables its menu entry at once.
    connect(&ModVentanas::Notificador(), &ModVentanas::Avisos::Cambio, this,
            &MIDZorvat::ActualizarDisponibles);
    ActualizarDisponibles();
}

MIDZorvat::~MIDZorvat() = default;

void MIDZorvat::CrearToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(u"Toolbar1"_s);
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setMinimumHeight(Twips(810));
    Toolbar1->setIconSize(QSize(24, 24));
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, Toolbar1);
    Toolbar1->installEventFilter(this);

    const QList<Boton> &botones = BotonesToolbar();
    for (int i = 0; i < botones.size(); ++i) {
        const Boton &b = botones.at(i);
        // Indices start at 1: the loop's i = 0 is button 1, whose name is "Toolbar1_1" and whose
        // posiciones index is 1.
        const int indice = i + 1;
        auto *boton = new QToolButton(Toolbar1);
        boton->setObjectName(u"Toolbar1_"_s + QString::number(indice));
        boton->setText(b.caption);
        boton->setToolTip(b.tooltip);
        boton->setIcon(style()->standardIcon(b.imagen));
        boton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        boton->setAutoRaise(true);
        if (!b.entradas.isEmpty()) {
            // The arrow opens the menu; the face still goes to posiciones.
            auto *menu = new QMenu(boton);
            menu->setObjectName(boton->objectName() + u"_menu"_s);
            for (const QString &texto : b.entradas) {
                QAction *accion = menu->addAction(texto);
                // The cancellation entry is disabled and marked, and gets no handler, so neither a
                // click nor a later refresh can turn it on.
                if (texto == ServiciosCancelacion) {
                    accion->setProperty(PropiedadApagada, true);
                    accion->setEnabled(false);
                    continue;
                }
                // The text is captured by value, so the handler looks its entry up again at every
                // click.
                connect(accion, &QAction::triggered, this,
                        [this, texto] { Toolbar1_ButtonMenuClick(texto); });
            }
            // A click anywhere on the button opens its menu; the face's
            // own work (the permission read) goes with it.
            boton->setMenu(menu);
            boton->setPopupMode(QToolButton::InstantPopup);
            // Before showing, entries are re-enabled against the current registrations and
            // setting. posiciones then runs the permission read, which for buttons 2 to 7 only
            // refreshes PermisoPrecio.
            connect(menu, &QMenu::aboutToShow, this, [this, indice] {
                // An entry switched on or off by a setting changed meanwhile.
                ActualizarDisponibles();
                posiciones(indice);
            });
        } else {
            // Only buttons with no menu (Empresa and Cerrar) act on a plain click.
            connect(boton, &QToolButton::clicked, this, [this, indice] { posiciones(indice); });
        }
        Toolbar1->addWidget(boton);
        // Botones is indexed from 0, one below the button's index.
        Botones[i] = boton;
    }
}

void MIDZorvat::CrearStatusBar()
{
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(u"StatusBar1"_s);
    StatusBar1->setSizeGripEnabled(false);
    StatusBar1->setMinimumHeight(Twips(270));
    setStatusBar(StatusBar1);
    // Design widths of the five panels. Only panels 1 and 4 (date and time) get text here.
    const int anchos[] = {3440, 4000, 3000, 1440, 1440};
    for (int i = 0; i < 5; ++i) {
        auto *panel = new PanelEstado(Twips(anchos[i]), StatusBar1);
        panel->setObjectName(u"Panels_"_s + QString::number(i + 1));
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        StatusBar1->addWidget(panel);
        Panels[i] = panel;
    }
    Panels[0]->setToolTip(u"Fecha Actual"_s);
    Panels[3]->setToolTip(u"Hora Actual"_s);
}

QString MIDZorvat::TextoFecha(const QDate &fecha)
{
    return Formato(fecha, u"dd/mmm/yyyy"_s);
}

QString MIDZorvat::TextoHora(const QTime &hora)
{
    // The formatter takes a date-time, so the time rides on a fixed date that the pattern leaves
    // out.
    return Formato(QDateTime(QDate(1900, 1, 1), hora), u"hh:nn"_s);
}

void MIDZorvat::ActualizarReloj()
{
    // Each tick rereads both, so the date also turns over at midnight without a separate trigger.
    Panels[0]->setText(TextoFecha(QDate::currentDate()));
    Panels[3]->setText(TextoHora(QTime::currentTime()));
}

void MIDZorvat::AjustarAPantalla(const QRect &area)
{
    // An empty area, for example a screen with no available geometry, leaves the window as it is.
    if (area.isEmpty())
        return;
    // The frame the window system adds, known once it has been shown.
    const QRect marco = frameGeometry();
    // Margins between the frame and the client geometry. They are removed from the area so the
    // whole frame, not just the client, fits.
    const QMargins bordes(geometry().left() - marco.left(), geometry().top() - marco.top(),
                          marco.right() - geometry().right(), marco.bottom() - geometry().bottom());
    const QRect util = area.marginsRemoved(bordes);
    // The size is capped by the usable area but never falls below the minimum size, so it can
    // still exceed the area.
    const QSize tam = size().boundedTo(util.size()).expandedTo(minimumSize());
    QRect destino(QPoint(), tam);
    destino.moveCenter(util.center());
    // When the window is larger than the area, centring would push it past the top-left, so that
    // corner is pinned. For example, a minimum width of 1200 in a 1024-wide area gives left 0, and
    // the extra 176 runs off the right edge.
    destino.moveTopLeft(QPoint(qMax(util.left(), destino.left()), qMax(util.top(), destino.top())));
    setGeometry(destino);
}

void MIDZorvat::ActualizarDisponibles()
{
    // An entry whose window no subsystem has registered yet cannot be chosen.
    for (QToolButton *boton : Botones) {
        // Plain buttons have no entries to enable.
        if (!boton->menu())
            continue;
        for (QAction *accion : boton->menu()->actions()) {
            if (accion->property(PropiedadApagada).toBool())
                continue;
            const ModPermisos::Entrada *entrada = ModPermisos::Buscar(accion->text());
            // All three must hold: the text names an entry, its window is registered, and the
            // entry is switched on. An unknown text stays disabled.
            accion->setEnabled(entrada && ModVentanas::Registrada(entrada->ventana) &&
                               ModPermisos::Encendida(*entrada));
        }
    }
}

void MIDZorvat::Form_Load()
{
    // Repeated calls do nothing, so the start steps run at most once per window.
    if (m_cargada)
        return;
    m_cargada = true;
    // The toolbar painting is passed as a step to the start-up sequence, not run directly here.
    PasosInicio::Ejecutar(PasosInicio::Lista([this] { PintarToolBar(); }));
}

void MIDZorvat::PintarToolBar()
{
    // The tile is painted under the toolbar (see eventFilter): a style sheet
    // takes pictures from files only.
    m_mosaico = PintarMosaico();
    // The transparent background lets the tile painted in eventFilter show through, while the
    // buttons keep a solid colour.
    Toolbar1->setStyleSheet(u"QToolBar { background: transparent; border: none; }"
                            "QToolButton { background-color: rgb(240, 120, 120); }"_s);
    Toolbar1->update();
}

void MIDZorvat::posiciones(int indice)
{
    // The row is read on every call, and PermisoPrecio is stored for the windows this click may
    // open, even when nothing opens.
    const ModPermisos::Permisos permisos = ModPermisos::Leer(ModEstandar::UsuarioSesion);
    ModEstandar::PermisoPrecio = ModPermisos::PermisoPrecio(permisos);
    // Index 1 opens the company window only after authorisation. Index 8 asks first and ends the
    // run only on "Si". Other indices only do the read above.
    if (indice == 1) {
        const ModPermisos::Entrada &empresa = ModPermisos::Empresa();
        if (ModPermisos::Autorizar(empresa, permisos))
            ModVentanas::Mostrar(empresa.ventana);
    } else if (indice == 8) {
        if (Mensajes::Mostrar(u"En estos momentos se cerrará la aplicación"_s, Mensajes::Icono::Ninguno,
                              Mensajes::Botones::SiNo, Mensajes::TituloAplicacion) == Mensajes::Respuesta::Si)
            ModEstandar::TerminarProceso(0);
    }
}

void MIDZorvat::Toolbar1_ButtonMenuClick(const QString &texto)
{
    const ModPermisos::Permisos permisos = ModPermisos::Leer(ModEstandar::UsuarioSesion);
    ModEstandar::PermisoPrecio = ModPermisos::PermisoPrecio(permisos);
    const ModPermisos::Entrada *entrada = ModPermisos::Buscar(texto);
    // A switched-off entry returns silently with no refusal message, before any authorisation is
    // asked.
    if (!entrada || !ModPermisos::Encendida(*entrada))
        return;
    if (ModPermisos::Autorizar(*entrada, permisos))
        ModVentanas::Mostrar(entrada->ventana);
}

void MIDZorvat::closeEvent(QCloseEvent *evento)
{
    // The close box ends the run without asking; the Cerrar button asks.
    evento->accept();
    // The check keeps the process from being ended twice when the Cerrar button has already ended
    // it.
    if (!ModEstandar::ProcesoTerminado)
        ModEstandar::TerminarProceso(0);
}

bool MIDZorvat::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == mdiArea->viewport() && evento->type() == QEvent::Resize)
        RedibujarFondo();
    // Painting only starts once PintarToolBar has made the tile. The filter then returns the base
    // result, so the toolbar's own paint still runs on top of the tile.
    if (objeto == Toolbar1 && evento->type() == QEvent::Paint && !m_mosaico.isNull()) {
        QPainter pintor(Toolbar1);
        pintor.fillRect(Toolbar1->rect(), QBrush(m_mosaico));
    }
    return QMainWindow::eventFilter(objeto, evento);
}

void MIDZorvat::RedibujarFondo()
{
    const QSize tamano = mdiArea->viewport()->size();
    // A minimised window has no size to draw on: the previous picture stays.
    if (tamano.isEmpty())
        return;
    // Stretched without keeping the aspect ratio. For example, an 800x600 viewport squeezes the
    // 1600x1000 picture more across than down.
    mdiArea->setBackground(QBrush(m_fondo.scaled(tamano, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}
