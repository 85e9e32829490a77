/*
 * Data-driven test of leaving a document header's boxes in four ways, for each database engine.
 * AgregarCasos adds the rows. Probar seeds one postal code with a single colony, shows the window,
 * activates it, clears the recorded messages and runs the chosen case. The cases check when
 * leaving the currency box asks for the exchange rate, and when leaving the postal code looks up
 * its colony again. Clic, Escribir and SalirConTab first bring forward the tab holding a control,
 * so the control can really be clicked.
 */
#include "SalidasEncabezado.h"

#include "BaseDePrueba.h"
#include "DosSubventanas.h"
#include "Teclado.h"

#include "core/base/CajaNumero.h"
#include "core/base/Decimal.h"
#include "core/base/MensajesGrabadora.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace SalidasEncabezado {

namespace {

// Cases travel through the data rows as int and are cast back in Probar.
enum class Caso { FlechaDeLaMoneda, MenuDelCodigoPostal, OtraVentana, OtraSubventana };

const QString PideTipoCambio = u"Debe Ingresar un Tipo de Cambio"_s;
const QString CodigoPostal = u"64000"_s;
const QString Buscada = u"CENTRO"_s;
const QString Corregida = u"OBISPADO"_s;

bool Activar(QWidget *ventana)
{
    ventana->activateWindow();
    return QTest::qWaitForWindowActive(ventana);
}

// The style option is built the way the combo paints itself, so the arrow's rectangle follows the
// current style and whether the combo is editable.
QPoint Flecha(QComboBox *combo)
{
    QStyleOptionComboBox opcion;
    opcion.initFrom(combo);
    opcion.editable = combo->isEditable();
    opcion.subControls = QStyle::SC_All;
    return combo->style()
        ->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, combo)
        .center();
}

void FlechaDeLaMoneda(const Encabezado &e, MensajesGrabadora &mensajes)
{
    // USD picked from the open list, then a click into the rate: that is
    // leaving the box, which asks for the rate.
    Clic(e.txtMoneda, Qt::LeftButton, Flecha(e.txtMoneda));
    QAbstractItemView *lista = e.txtMoneda->view();
    QVERIFY(lista->isVisible());
    const int usd = e.txtMoneda->findText(u"USD"_s, Qt::MatchStartsWith);
    QVERIFY(usd >= 0);
    // The item is chosen in the open popup and confirmed with Return, as a clerk would, rather
    // than set on the combo directly.
    lista->setCurrentIndex(e.txtMoneda->model()->index(usd, e.txtMoneda->modelColumn()));
    QTest::keyClick(lista, Qt::Key_Return);
    QVERIFY(!lista->isVisible());
    Escribir(e.tdbTipoCambio, u"17.25"_s);
    QCOMPARE(mensajes.textos(), QStringList{PideTipoCambio});
    mensajes.limpiar();
    QCOMPARE(e.tdbTipoCambio->Valor(), Decimal::Leer(u"17.25"_s));

    // The arrow opens the list: the clerk is still in the box.
    Clic(e.txtMoneda, Qt::LeftButton, Flecha(e.txtMoneda));
    QVERIFY(lista->isVisible());
    QCOMPARE(mensajes.textos(), QStringList{});
    // Escape closes the list without a choice; no message appears because the box was never left.
    QTest::keyClick(lista, Qt::Key_Escape);
    QVERIFY(!lista->isVisible());
    QCOMPARE(QApplication::focusWidget(), e.txtMoneda);
    QCOMPARE(mensajes.textos(), QStringList{});

    // Tab leaves it on USD.
    PulsarEnFoco(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != e.txtMoneda);
    QCOMPARE(mensajes.textos(), QStringList{PideTipoCambio});
    QCOMPARE(e.tdbTipoCambio->Valor(), Decimal::Leer(u"17.25"_s));
}

// The postal code looked up by leaving it with Tab, the colony then
// corrected by hand and the focus back in the postal code.
void ColoniaCorregida(const Encabezado &e)
{
    Escribir(e.txtCodigoPostal, CodigoPostal);
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(e.txtColonia->text(), Buscada);
    Escribir(e.txtColonia, Corregida);
    Clic(e.txtCodigoPostal);
    QCOMPARE(QApplication::focusWidget(), e.txtCodigoPostal);
}

// A click back into the postal code and Tab look it up again.
void SalirDelCodigoPostal(const Encabezado &e)
{
    QCOMPARE(e.txtColonia->text(), Corregida);
    Clic(e.txtCodigoPostal);
    PulsarEnFoco(Qt::Key_Tab);
    QCOMPARE(e.txtColonia->text(), Buscada);
}

void MenuDelCodigoPostal(const Encabezado &e)
{
    ColoniaCorregida(e);
    // A failed QVERIFY only returns from the helper it is in, so the caller checks and stops here.
    if (QTest::currentTestFailed())
        return;
    Clic(e.txtCodigoPostal, Qt::RightButton);
    // The right click must make the line edit's context menu the active popup; Escape then closes
    // it without moving the focus.
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QVERIFY(menu);
    QTest::keyClick(menu, Qt::Key_Escape);
    QVERIFY(!QApplication::activePopupWidget());
    QCOMPARE(QApplication::focusWidget(), e.txtCodigoPostal);
    SalirDelCodigoPostal(e);
}

void OtraVentana(const Encabezado &e)
{
    ColoniaCorregida(e);
    if (QTest::currentTestFailed())
        return;
    // The separate top-level window takes activation away. The colony must not be looked up while
    // the header window is inactive.
    QLineEdit otra;
    otra.show();
    QVERIFY(Activar(&otra));
    QCOMPARE(e.txtColonia->text(), Corregida);
    QVERIFY(Activar(e.ventana));
    QCOMPARE(QApplication::focusWidget(), e.txtCodigoPostal);
    SalirDelCodigoPostal(e);
}

void OtraSubventana(const Encabezado &e)
{
    // Probar does not activate the window for this case, because here it is shown as a sub-window
    // beside another.
    DosSubventanas dos(e.ventana);
    QVERIFY(dos.Mostrar());
    const QMdiArea &area = dos.area;
    ColoniaCorregida(e);
    if (QTest::currentTestFailed())
        return;

    dos.IrALaOtra();
    QCOMPARE(area.activeSubWindow(), dos.otroMarco);
    QCOMPARE(QApplication::focusWidget(), dos.otra);
    QCOMPARE(e.txtColonia->text(), Corregida);
    dos.VolverPorElTitulo();
    QCOMPARE(area.activeSubWindow(), dos.marco);
    QVERIFY(dos.marco->isAncestorOf(QApplication::focusWidget()));
    // A window whose activation puts the focus in another box (the quote's
    // customer) moves the clerk on from the postal code: it is looked up.
    if (e.activacionAlCliente) {
        // QTRY_COMPARE retries because the focus moves to the customer box only after the
        // activation events have been processed.
        QTRY_COMPARE(QApplication::focusWidget(), e.txtNombreCliente);
        QCOMPARE(e.txtColonia->text(), Buscada);
        return;
    }
    SalirDelCodigoPostal(e);
}

} // namespace

void Mostrar(QWidget *control)
{
    // The walk goes up to the top-level window and makes each tab page on the way current, so a
    // control inside nested tabs becomes visible.
    for (QWidget *w = control; w && !w->isWindow(); w = w->parentWidget())
        if (auto *pila = qobject_cast<QStackedWidget *>(w->parentWidget()))
            if (auto *pestanas = qobject_cast<QTabWidget *>(pila->parentWidget()))
                pestanas->setCurrentWidget(w);
}

void Clic(QWidget *control, Qt::MouseButton boton, QPoint punto)
{
    Mostrar(control);
    QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
    ClicPorLaVentana(control, boton, punto);
}

void Escribir(QLineEdit *caja, const QString &texto)
{
    Clic(caja);
    QCOMPARE(QApplication::focusWidget(), caja);
    // Ctrl+A selects everything, so the typed text replaces the box's content whatever the click
    // selected.
    QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
    Teclear(caja, texto);
    QCOMPARE(caja->text(), texto);
}

void SalirConTab(QWidget *caja)
{
    QWidget *ventana = caja->window();
    ventana->show();
    // Activation is waited for only when the window is not already active.
    if (!ventana->isActiveWindow())
        QVERIFY(Activar(ventana));
    Mostrar(caja);
    caja->setFocus(Qt::OtherFocusReason);
    QCOMPARE(QApplication::focusWidget(), caja);
    PulsarEnFoco(Qt::Key_Tab);
    QVERIFY(QApplication::focusWidget() != caja);
}

void AgregarCasos()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("caso");
    // Each engine gets four rows, so two engines give eight, each named by NombreFila.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "flecha de la moneda")) << motor << int(Caso::FlechaDeLaMoneda);
        QTest::newRow(NombreFila(motor, "menú del código postal")) << motor << int(Caso::MenuDelCodigoPostal);
        QTest::newRow(NombreFila(motor, "otra ventana")) << motor << int(Caso::OtraVentana);
        QTest::newRow(NombreFila(motor, "otra subventana")) << motor << int(Caso::OtraSubventana);
    }
}

void Probar(const Encabezado &e, MensajesGrabadora &mensajes)
{
    QFETCH(int, caso);
    const QString hay = u"SELECT COUNT(*) FROM CAT_CODIGOPOSTAL WHERE C_CODIGOPOSTAL = ?"_s;
    // The postal code is inserted only when absent, while its colonies are replaced. Each row
    // therefore starts with exactly one colony, CENTRO under key 0002, whatever earlier rows left.
    if (Valor(hay, {CodigoPostal}).toInt() == 0)
        QVERIFY(Ejecutar(u"INSERT INTO CAT_CODIGOPOSTAL (C_CODIGOPOSTAL) VALUES (?)"_s, {CodigoPostal}));
    QVERIFY(Ejecutar(u"DELETE FROM CAT_COLONIA WHERE CLAVECP = ?"_s, {CodigoPostal}));
    QVERIFY(Ejecutar(u"INSERT INTO CAT_COLONIA (CLAVECOLONIA, CLAVECP, DESCOLONIA) VALUES (?, ?, ?)"_s,
                     {u"0002"_s, CodigoPostal, Buscada}));
    e.ventana->show();
    if (Caso(caso) != Caso::OtraSubventana)
        QVERIFY(Activar(e.ventana));
    // Messages raised while the window was shown are cleared, so each case sees only its own.
    mensajes.limpiar();
    switch (Caso(caso)) {
    case Caso::FlechaDeLaMoneda:
        return FlechaDeLaMoneda(e, mensajes);
    case Caso::MenuDelCodigoPostal:
        return MenuDelCodigoPostal(e);
    case Caso::OtraVentana:
        return OtraVentana(e);
    case Caso::OtraSubventana:
        return OtraSubventana(e);
    }
}

} // namespace SalidasEncabezado
