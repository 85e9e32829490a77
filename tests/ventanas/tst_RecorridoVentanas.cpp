#include "BaseDePrueba.h"
#include "EsquemaVentanas.h"
#include "Pruebas.h"
#include "VentanasPrueba.h"

#include "core/base/Ajustes.h"
#include "core/base/Controles.h"
#include "core/base/MensajesGrabadora.h"
#include "core/common/frmErrores.h"
#include "core/db/Conexion.h"
#include "core/db/EsquemaInicial.h"
#include "core/db/frmLoginServer.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/Sesion.h"
#include "core/shell/frmAltaAteb.h"
#include "core/shell/frmAltaLoginServer.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOption>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextDocument>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A control the user sees: named after its member (Qt's inner parts carry
// "qt_" names or none), not hidden, and not kept out of sight on purpose.
bool Control(const QWidget *control, const QWidget *ventana)
{
    const QString nombre = control->objectName();
    if (nombre.isEmpty() || nombre.startsWith(u"qt_"_s) || !control->isVisibleTo(ventana))
        return false;
    for (const QWidget *w = control; w && w != ventana; w = w->parentWidget())
        if (w->property(Controles::PropiedadFueraDeVista).toBool())
            return false;
    return true;
}

QString Rect(const QRect &r)
{
    return u"%1,%2 %3x%4"_s.arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The controls that reach past their parent's edges.
QStringList Fuera(QWidget *ventana)
{
    QStringList fuera;
    for (QWidget *control : ventana->findChildren<QWidget *>()) {
        QWidget *padre = control->parentWidget();
        if (!Control(control, ventana) || control->isWindow())
            continue;
        // What a scrolled area holds may be larger than the area.
        if (padre->parentWidget() && qobject_cast<QAbstractScrollArea *>(padre->parentWidget()))
            continue;
        if (!padre->rect().contains(control->geometry()))
            fuera << control->objectName() + u" ("_s + Rect(control->geometry()) + u") fuera de "_s +
                         (padre == ventana ? u"la ventana"_s : padre->objectName()) + u" ("_s +
                         Rect(padre->rect()) + u')';
    }
    return fuera;
}

// The size a caption needs: its widest line by its lines; with word wrap,
// the height of its lines at the given width.
QSize Medida(const QString &texto, const QFont &letra, int ancho, bool ajustar)
{
    const QFontMetrics metricas(letra);
    if (ajustar)
        return metricas.boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap, texto).size();
    const QStringList lineas = texto.split(u'\n');
    int mayor = 0;
    for (const QString &linea : lineas)
        mayor = qMax(mayor, metricas.horizontalAdvance(linea));
    return {mayor, metricas.height() * int(lineas.size())};
}

// A button's caption as drawn: "&&" is one ampersand, any other "&" marks
// the shortcut and is not drawn.
QString SinAtajo(QString texto)
{
    texto.replace(u"&&"_s, u"\x01"_s);
    texto.remove(u'&');
    return texto.replace(u'\x01', u'&');
}

QString Recorte(const QString &nombre, const QString &texto, QSize necesita, QSize tiene)
{
    return u"%1 \"%2\" necesita %3x%4, tiene %5x%6"_s.arg(nombre, texto)
        .arg(necesita.width())
        .arg(necesita.height())
        .arg(tiene.width())
        .arg(tiene.height());
}

void MedirEtiqueta(QLabel *etiqueta, QStringList &recortes)
{
    if (etiqueta->text().isEmpty())
        return;
    const int margen = etiqueta->margin() + qMax(etiqueta->indent(), 0);
    const QRect area = etiqueta->contentsRect().adjusted(margen, margen, -margen, -margen);
    QSize necesita;
    const bool rico = etiqueta->textFormat() == Qt::RichText ||
                      (etiqueta->textFormat() == Qt::AutoText && Qt::mightBeRichText(etiqueta->text()));
    if (rico) {
        QTextDocument documento;
        documento.setDefaultFont(etiqueta->font());
        documento.setDocumentMargin(0);
        documento.setHtml(etiqueta->text());
        if (etiqueta->wordWrap())
            documento.setTextWidth(area.width());
        necesita = QSize(qCeil(documento.idealWidth()), qCeil(documento.size().height()));
    } else {
        const QString texto = etiqueta->buddy() ? SinAtajo(etiqueta->text()) : etiqueta->text();
        necesita = Medida(texto, etiqueta->font(), area.width(), etiqueta->wordWrap());
    }
    if (necesita.width() > area.width() || necesita.height() > area.height())
        recortes << Recorte(etiqueta->objectName(), etiqueta->text(), necesita, area.size());
}

void MedirBoton(QAbstractButton *boton, QStringList &recortes)
{
    if (boton->text().isEmpty())
        return;
    QStyle::SubElement parte = QStyle::SE_PushButtonContents;
    if (qobject_cast<QCheckBox *>(boton))
        parte = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<QRadioButton *>(boton))
        parte = QStyle::SE_RadioButtonContents;
    else if (!qobject_cast<QPushButton *>(boton))
        return;
    QStyleOptionButton opcion;
    opcion.initFrom(boton);
    opcion.text = boton->text();
    opcion.icon = boton->icon();
    opcion.iconSize = boton->iconSize();
    const QRect area = boton->style()->subElementRect(parte, &opcion, boton);
    QSize necesita = Medida(SinAtajo(boton->text()), boton->font(), area.width(), false);
    if (!boton->icon().isNull())
        necesita.rwidth() += boton->iconSize().width() + 4;
    if (necesita.width() > area.width() || necesita.height() > area.height())
        recortes << Recorte(boton->objectName(), boton->text(), necesita, area.size());
}

void MedirEncabezados(QTableView *rejilla, QStringList &recortes)
{
    QHeaderView *encabezado = rejilla->horizontalHeader();
    if (encabezado->isHidden() || !rejilla->model())
        return;
    const QAbstractItemModel *modelo = rejilla->model();
    for (int i = 0; i < modelo->columnCount(); ++i) {
        if (encabezado->isSectionHidden(i) || encabezado->sectionSize(i) == 0)
            continue;
        const QString texto = modelo->headerData(i, Qt::Horizontal).toString();
        const QVariant letraModelo = modelo->headerData(i, Qt::Horizontal, Qt::FontRole);
        const QFont letra = letraModelo.isValid() ? letraModelo.value<QFont>() : encabezado->font();
        QStyleOptionHeader opcion;
        opcion.initFrom(encabezado);
        opcion.section = i;
        opcion.text = texto;
        opcion.orientation = Qt::Horizontal;
        opcion.fontMetrics = QFontMetrics(letra);
        const QSize necesita =
            encabezado->style()->sizeFromContents(QStyle::CT_HeaderSection, &opcion, QSize(), encabezado);
        const QSize tiene(encabezado->sectionSize(i), encabezado->height());
        if (necesita.width() > tiene.width())
            recortes << Recorte(rejilla->objectName() + u" columna "_s + QString::number(i), texto, necesita,
                                tiene);
    }
}

// The captions and column headers that do not fit their control.
QStringList Recortados(QWidget *ventana)
{
    QStringList recortes;
    for (QWidget *control : ventana->findChildren<QWidget *>()) {
        if (!Control(control, ventana))
            continue;
        if (auto *etiqueta = qobject_cast<QLabel *>(control))
            MedirEtiqueta(etiqueta, recortes);
        else if (auto *boton = qobject_cast<QAbstractButton *>(control))
            MedirBoton(boton, recortes);
        else if (auto *rejilla = qobject_cast<QTableView *>(control))
            MedirEncabezados(rejilla, recortes);
    }
    return recortes;
}

// The lists the user types in that would fill in or replace what is typed,
// or add it to the list: each such list goes through Controles::Editable.
QStringList ListasQueCompletan(QWidget *ventana)
{
    QStringList listas;
    for (const QComboBox *lista : ventana->findChildren<QComboBox *>())
        if (lista->isEditable() && (lista->completer() || lista->insertPolicy() != QComboBox::NoInsert))
            listas << lista->objectName();
    return listas;
}

// The close box of a window in the main window's area, where its frame's
// style draws it; empty when the frame has none.
QRect CajaDeCierre(QMdiSubWindow *marco)
{
    QStyleOptionTitleBar opcion;
    opcion.initFrom(marco);
    opcion.titleBarFlags = marco->windowFlags();
    opcion.titleBarState = marco->windowState();
    opcion.subControls = QStyle::SC_All;
    opcion.rect =
        QRect(0, 0, marco->width(), marco->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opcion, marco));
    return marco->style()->subControlRect(QStyle::CC_TitleBar, &opcion, QStyle::SC_TitleBarCloseButton,
                                          marco);
}

// Ends what a close left pending, so a closed window is gone.
bool Cerrada(const QPointer<QWidget> &ventana)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ventana.isNull() || !ventana->isVisible();
}

// How the window was closed, or empty when neither Esc nor a close box
// closes it.
QString Cerrar(QWidget *abierta)
{
    QPointer<QWidget> ventana = abierta;
    QWidget *foco = ventana->focusWidget() ? ventana->focusWidget() : ventana.data();
    QTest::keyClick(foco, Qt::Key_Escape);
    if (Cerrada(ventana))
        return u"Esc"_s;
    if (auto *marco = qobject_cast<QMdiSubWindow *>(ventana->parentWidget())) {
        const QRect caja = CajaDeCierre(marco);
        if (caja.isValid() && !caja.isEmpty()) {
            // The frame takes the control under the pointer from its last move.
            QMouseEvent encima(QEvent::MouseMove, caja.center(), marco->mapToGlobal(caja.center()),
                               Qt::NoButton, Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(marco, &encima);
            QTest::mouseClick(marco, Qt::LeftButton, {}, caja.center());
            if (Cerrada(ventana))
                return u"caja de cierre"_s;
        }
        return {};
    }
    // A window of its own: its close box is the desktop's, offered unless
    // the window asks for a title bar without it.
    const Qt::WindowFlags banderas = ventana->windowFlags();
    if (banderas.testFlag(Qt::CustomizeWindowHint) && !banderas.testFlag(Qt::WindowCloseButtonHint))
        return {};
    ventana->close();
    return Cerrada(ventana) ? u"caja de cierre"_s : QString();
}

// The windows of the start, which open before the main window and are
// not registered: the first run, the server's data and the error window.
// (The sign-in window makes the database when it paints: it has tests of
// its own.)
QList<std::pair<QString, std::function<QWidget *()>>> VentanasDeInicio()
{
    return {
        {u"frmLoginServer"_s, [] { return new frmLoginServer; }},
        {u"frmAltaLoginServer"_s, [] { return new frmAltaLoginServer; }},
        {u"frmAltaAteb"_s, [] { return new frmAltaAteb; }},
        {u"frmErrores"_s, [] { return new frmErrores; }},
    };
}

} // namespace

// Every window the program registers, opened as the menu and the browsers
// open it in the main window, and the windows of the start: no control reaches past its frame or window,
// no caption or column header is cut, and every window the menu opens can
// be closed.
class tst_RecorridoVentanas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void controlesDentro_data() { AgregarMotores(); }
    void controlesDentro();
    void textosCaben_data() { AgregarMotores(); }
    void textosCaben();
    void listasGuardanLoTecleado_data() { AgregarMotores(); }
    void listasGuardanLoTecleado();
    void menuCierra_data() { AgregarMotores(); }
    void menuCierra();

private:
    // Each registered window as it shows, then closed; what 'revisar'
    // finds in each is listed under the window's name.
    QStringList Recorrer(const std::function<QStringList(QWidget *)> &revisar);

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<MIDZorvat> m_principal;
};

void tst_RecorridoVentanas::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"ventanas"_s, EsquemaVentanas::Preparar));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    ModEstandar::UsuarioSesion = EsquemaInicial::LoginAdministrador;
    // With a provider of top-ups the airtime entry is on, and walked too.
    Ajustes::Almacen().setValue(u"Servicios/DireccionRecargas"_s, u"https://recargas.invalid"_s);
    m_principal = std::make_unique<MIDZorvat>();
    m_principal->resize(1024, 768);
    m_principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_principal.get()));
}

void tst_RecorridoVentanas::cleanup()
{
    for (const QString &nombre : ModVentanas::Nombres())
        delete ModVentanas::Abierta(nombre);
    m_principal.reset();
    m_mensajes.reset();
    Ajustes::Almacen().remove(u"Servicios/DireccionRecargas"_s);
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

QStringList tst_RecorridoVentanas::Recorrer(const std::function<QStringList(QWidget *)> &revisar)
{
    QList<std::pair<QString, std::function<QWidget *()>>> ventanas = VentanasDeInicio();
    for (const QString &nombre : ModVentanas::Nombres())
        ventanas.append({nombre, [nombre] { return ModVentanas::Mostrar(nombre); }});
    QStringList hallados;
    for (const auto &[nombre, abrir] : ventanas) {
        QPointer<QWidget> ventana = abrir();
        if (!ventana) {
            hallados << nombre + u": no se abrió"_s;
            continue;
        }
        ventana->show();
        QCoreApplication::processEvents();
        // Every page of every tab control, each in its turn.
        QStringList enVentana = revisar(ventana);
        for (QTabWidget *pestanas : ventana->findChildren<QTabWidget *>()) {
            const int actual = pestanas->currentIndex();
            for (int i = 0; i < pestanas->count(); ++i) {
                pestanas->setCurrentIndex(i);
                QCoreApplication::processEvents();
                enVentana << revisar(ventana);
            }
            pestanas->setCurrentIndex(actual);
        }
        enVentana.removeDuplicates();
        for (const QString &hallado : enVentana)
            hallados << nombre + u": "_s + hallado;
        delete ventana.data();
    }
    return hallados;
}

void tst_RecorridoVentanas::controlesDentro()
{
    const QStringList fuera = Recorrer(Fuera);
    QVERIFY2(fuera.isEmpty(), qPrintable(u"\n"_s + fuera.join(u'\n')));
}

void tst_RecorridoVentanas::textosCaben()
{
    const QStringList recortados = Recorrer(Recortados);
    QVERIFY2(recortados.isEmpty(), qPrintable(u"\n"_s + recortados.join(u'\n')));
}

void tst_RecorridoVentanas::listasGuardanLoTecleado()
{
    const QStringList completan = Recorrer(ListasQueCompletan);
    QVERIFY2(completan.isEmpty(), qPrintable(u"\n"_s + completan.join(u'\n')));
}

void tst_RecorridoVentanas::menuCierra()
{
    QStringList abiertas;
    QStringList cerradas;
    for (const auto &[texto, nombre] : EntradasDelMenu()) {
        if (!ModVentanas::Registrada(nombre))
            continue;
        QWidget *ventana = AbrirEntradaDelMenu(*m_principal, texto, nombre);
        QVERIFY2(ventana, qPrintable(u"el menú no abrió "_s + nombre + u" ("_s + texto + u')'));
        QCoreApplication::processEvents();
        const QString como = Cerrar(ventana);
        if (como.isEmpty())
            abiertas << nombre;
        else
            cerradas << nombre;
    }
    QVERIFY2(abiertas.isEmpty(),
             qPrintable(u"ni Esc ni una caja de cierre cierran: "_s + abiertas.join(u", "_s)));
    // The walk reached the windows the subsystems of this build register.
    QVERIFY2(cerradas.contains(u"frmGridUsuariosPac"_s) && cerradas.contains(u"frmEmpresasuc"_s),
             qPrintable(cerradas.join(u", "_s)));
}

KANTELO_PRUEBA(tst_RecorridoVentanas)
#include "tst_RecorridoVentanas.moc"
