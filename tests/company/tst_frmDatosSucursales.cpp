/*
 * Exercises the branch editor window through shared test helpers, each data-driven slot but
 * filtros running once per database engine. init reads the row's motor, opens a fresh base, makes
 * sure the regime catalog holds two entries, and seeds one branch, 0002. Abrir sets the window's
 * static opcion and IDSUCURSAL and then asks ModVentanas for the window, so the statics must be
 * set before it loads. Messages go to a MensajesGrabadora and are compared as text. cleanup
 * deletes any window left open, with a yes ready for any question, then clears the statics and the
 * session user so the next row starts empty.
 */
#include "BaseDePrueba.h"
#include "ColumnasDePago.h"
#include "DialogosGuion.h"
#include "DosSubventanas.h"
#include "Pruebas.h"
#include "Teclado.h"

#include "company/DatosSucursal.h"
#include "company/RegistroEmpresa.h"
#include "company/frmDatosSucursales.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "core/shell/ModVentanas.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Registered name of the window, used to show it in Abrir and to remove its registration in
// cleanup.
const QString Nombre = u"frmDatosSucursales"_s;
// Background of a ruled box that was left empty or loaded from NULL; cargar, colorAlSalir and
// colorConOtraSubventana compare against it.
const QColor Faltante(255, 255, 192);
// Background a failed save gives the box or combo it complains about, checked at the end of
// requeridos.
const QColor Requerido(255, 255, 128);
// Background a box takes once a key is typed into it or a folder is picked for it.
const QColor Blanco(255, 255, 255);

// The folder dialog answers with 'carpeta' (empty: a cancel).
class GuionCarpeta : public DialogosGuion {
public:
    // Ignores parent, title and start folder, so every picker gets the same answer until carpeta
    // changes.
    QString ElegirCarpeta(QWidget *, const QString &, const QString &) override { return carpeta; }
    QString carpeta;
};

} // namespace

// The branch editor: its key filters, what it loads, what typing and
// leaving a box do, the folder pickers, the save through its button and the
// question on closing an unsaved new branch.
class tst_frmDatosSucursales : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Needs no database: init returns early for it, so its data adds no motor column.
    void filtros_data();
    void filtros();

    // Runs before each row and fetches the motor column, which every data slot except filtros_data
    // provides.
    void init();
    void cleanup();
    void teclear_data();
    void teclear();
    // AgregarMotores adds only the motor column, one row per engine, for tests whose cases need
    // nothing else.
    void cargar_data() { AgregarMotores(); }
    void cargar();
    void colorAlSalir_data() { AgregarMotores(); }
    void colorAlSalir();
    void colorConOtraSubventana_data() { AgregarMotores(); }
    void colorConOtraSubventana();
    void carpetas_data() { AgregarMotores(); }
    void carpetas();
    void requeridos_data();
    void requeridos();
    void guardarNueva_data() { AgregarMotores(); }
    void guardarNueva();
    void seriesDeOtraClase_data();
    void seriesDeOtraClase();
    void modificar_data() { AgregarMotores(); }
    void modificar();
    void cerrar_data();
    void cerrar();

private:
    // Sets the window's static selectors, then shows it; returns null when the shown widget is not
    // this window type, which each QVERIFY(Abrir(...)) catches.
    frmDatosSucursales *Abrir(const QString &opcion, const QString &id = {});
    // Looks a line edit up by object name in the current window; null when absent, so callers
    // check it or name a box known to exist.
    QLineEdit *Caja(const QString &nombre) { return m_ventana->findChild<QLineEdit *>(nombre); }
    void Llenar();
    // Waits up to espera ms for the window to be destroyed. The guarded pointer turns null on
    // deletion, so a short wait returning false shows the window stayed open.
    bool Cerrada(int espera = 2000)
    {
        return QTest::qWaitFor([this] { return m_ventana.isNull(); }, espera);
    }

    BaseDePrueba m_base;
    // Guarded, so cleanup and Cerrada can tell when the window deleted itself after a save or a
    // cancel.
    QPointer<frmDatosSucursales> m_ventana;
};

// Each row names a filter, the keys sent and the text that survives. For example 'Aa7Ñ-' through
// SoloLetras keeps 'A', turns 'Ñ' into 'N', drops 'a' and '7' and keeps '-', leaving 'AN-'.
void tst_frmDatosSucursales::filtros_data()
{
    QTest::addColumn<QString>("filtro");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("queda");
    QTest::newRow("libre: letras, signos y blanco") << "SoloNumerosLetras"
                                                    << "aZ9 #&(),.:_"
                                                    << "aZ9 #&(),.:_";
    QTest::newRow("libre: enie como N") << "SoloNumerosLetras"
                                        << "ñÑ"
                                        << "ñN";
    QTest::newRow("libre: sin acentos ni apostrofo") << "SoloNumerosLetras"
                                                     << "áÁ'\""
                                                     << "";
    QTest::newRow("letras: solo mayusculas") << "SoloLetras"
                                             << "Aa7Ñ-"
                                             << "AN-";
    QTest::newRow("numeros") << "SoloNumeros"
                             << "12a.3"
                             << "123";
    QTest::newRow("clave: sin W, blanco ni enie") << "SoloNumLetrasSinEspacio"
                                                  << "AW B-1/Ñ"
                                                  << "AB-1/";
    QTest::newRow("series: letras y enie como N") << "SoloLetrasParaSeries"
                                                  << "Ab1Ñ-"
                                                  << "AN";
    QTest::newRow("calculos") << "SoloNumerosCalculos"
                              << "1.5a"
                              << "1.5";
    // Backspace and carriage return are control keys; they must reach the box untouched so editing
    // and Enter keep working in every filtered box.
    QTest::newRow("retroceso y enter pasan") << "SoloNumeros"
                                             << "\b\r"
                                             << "\b\r";
}

void tst_frmDatosSucursales::filtros()
{
    QFETCH(QString, filtro);
    QFETCH(QString, tecleado);
    QFETCH(QString, queda);
    // Maps the readable row names to the window's static filter values, so an unknown name fails
    // the QVERIFY below rather than yielding a default filter.
    const QHash<QString, FiltroTeclas::Filtro> filtros = {
        {u"SoloNumerosLetras"_s, frmDatosSucursales::SoloNumerosLetras},
        {u"SoloLetras"_s, frmDatosSucursales::SoloLetras},
        {u"SoloNumeros"_s, frmDatosSucursales::SoloNumeros},
        {u"SoloNumLetrasSinEspacio"_s, frmDatosSucursales::SoloNumLetrasSinEspacio},
        {u"SoloLetrasParaSeries"_s, frmDatosSucursales::SoloLetrasParaSeries},
        {u"SoloNumerosCalculos"_s, frmDatosSucursales::SoloNumerosCalculos},
    };
    QVERIFY(filtros.contains(filtro));
    // Mayusculas::No keeps lower-case letters, so these rows show only the filter's own effect;
    // teclear checks the boxes, where upper-casing comes on top.
    const FiltroTeclas filtroTeclas(filtros.value(filtro), FiltroTeclas::Mayusculas::No);
    QCOMPARE(filtroTeclas.Filtrar(tecleado), queda);
}

void tst_frmDatosSucursales::init()
{
    // filtros has no motor column and needs no base, so the QFETCH below would fail for it.
    if (QByteArray(QTest::currentTestFunction()) == "filtros")
        return;
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const Dialecto &dialecto = Dialecto::De(db);
    // AgregarColumnasDePago can fail the test on its own; checking currentTestFailed stops init
    // before the inserts run on a half-prepared base.
    AgregarColumnasDePago();
    if (QTest::currentTestFailed())
        return;
    // The table is created only when the probe finds it missing; catalogo.ok false means the probe
    // itself failed, which is checked first.
    const SondaTabla catalogo = dialecto.ProbarTabla(db, u"CAT_REGIMENFISCAL"_s);
    QVERIFY(catalogo.ok);
    if (!catalogo.existe)
        for (const QString &sql : dialecto.SentenciasCrearTabla(
                 {u"CAT_REGIMENFISCAL"_s,
                  {{u"C_REGIMENFISCAL"_s, u"varchar(10)"_s}, {u"DESCRIPCION"_s, u"varchar(200)"_s}},
                  {}}))
            QVERIFY2(Ejecutar(sql), qPrintable(sql));
    // Emptied and refilled each row so CmbRegimen always lists the same two entries, 601 then 612,
    // which cargar counts and Llenar picks by index.
    QVERIFY(Ejecutar(u"DELETE FROM CAT_REGIMENFISCAL"_s));
    QVERIFY(Ejecutar(u"INSERT INTO CAT_REGIMENFISCAL (C_REGIMENFISCAL, DESCRIPCION) VALUES (?, ?), (?, ?)"_s,
                     {u"601"_s, u"General de Ley Personas Morales"_s, u"612"_s,
                      u"Personas Fisicas con Actividades Empresariales"_s}));
    // The one seeded branch, 0002. COLONIA, FAX and IVA are NULL so the load's missing marks can
    // be seen, the apostrophes and angle brackets check that text passes through as stored, and
    // REGIMEN holds a catalog description rather than its key.
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    QVERIFY(Ejecutar(
        u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, DIRECCION, COLONIA, CIUDAD, DELEGACION, "
        u"ESTADO, PAIS, CP, LADA, TELEFONO, TELEFONO2, FAX, SERIEFACTURA, SERIENOTACREDITO, "
        u"SERIENOTACARGO, SERIENOTADESCUENTO, SERIETRASLADO, SERIECOTIZACIONES, SERIEPAGO, IVA, "
        u"REGIMEN, RUTAFACT, RUTANCR, RUTANCA, RUTANDC, RUTATRAS, RUTACOT, RUTAPAG) VALUES "
        u"(?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, NULL, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {u"0002"_s,
         u"O'NEIL <&>"_s,
         u"CALLE 1"_s,
         u"LEON"_s,
         u"LEON"_s,
         u"GTO"_s,
         u"MEXICO"_s,
         u"37000"_s,
         u"477"_s,
         u"1234567"_s,
         u"7654321"_s,
         u"FB"_s,
         u"NCB"_s,
         u"CB"_s,
         u"DB"_s,
         u"TB"_s,
         u"COT'B"_s,
         u"PB"_s,
         u"General de Ley Personas Morales"_s,
         u"/f/"_s,
         u"/n/"_s,
         u"/c/"_s,
         u"/d/"_s,
         u"/t/"_s,
         u"/q/"_s,
         u"/p/"_s}));
    // The save writes this user into QUIEN, which guardarNueva reads back.
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    // Registers the windows so ModVentanas::Mostrar can find this one by Nombre.
    RegistroEmpresa::RegistrarVentanas();
}

void tst_frmDatosSucursales::cleanup()
{
    // A window still open here, for example after a rejected save, may ask before it goes; the
    // recorder answers yes so the delete does not wait on a dialog.
    if (m_ventana) {
        MensajesGrabadora grabadora;
        grabadora.Responder(Mensajes::Respuesta::Si);
        delete m_ventana.data();
    }
    // Drops the registration so the next row's RegistrarVentanas starts from none.
    ModVentanas::Quitar(Nombre);
    // The statics outlive the window; clearing them keeps one row's option or id from reaching the
    // next.
    frmDatosSucursales::opcion.clear();
    frmDatosSucursales::IDSUCURSAL.clear();
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

frmDatosSucursales *tst_frmDatosSucursales::Abrir(const QString &opcion, const QString &id)
{
    // Set before Mostrar because the window reads both while it loads.
    frmDatosSucursales::opcion = opcion;
    frmDatosSucursales::IDSUCURSAL = id;
    m_ventana = qobject_cast<frmDatosSucursales *>(ModVentanas::Mostrar(Nombre));
    return m_ventana;
}

// The expected text shows a box's filter and its upper-casing together: 'ñandú 1' in the colony
// box drops 'ú', ends with the ñ as 'N' and upper-cases the rest, leaving 'NAND 1'.
void tst_frmDatosSucursales::teclear_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("queda");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "colonia: enie como N, mayusculas")) << m << "txtColoniaSuc"
                                                                         << "ñandú 1"
                                                                         << "NAND 1";
        QTest::newRow(NombreFila(m, "clave: sin w ni blanco, guion pasa")) << m << "txtSucursalSuc"
                                                                           << "a w-1"
                                                                           << "A-1";
        QTest::newRow(NombreFila(m, "estado: sin digitos ni acentos")) << m << "txtEstadoSuc"
                                                                       << "é7 gto"
                                                                       << " GTO";
        QTest::newRow(NombreFila(m, "direccion: sin acentos")) << m << "txtDireccionSuc"
                                                               << "áx"
                                                               << "X";
        QTest::newRow(NombreFila(m, "serie: solo letras")) << m << "txtSerieFactura"
                                                           << "ab1ñ'"
                                                           << "ABN";
        QTest::newRow(NombreFila(m, "area: solo digitos, sin mayusculas")) << m << "txtAreaSuc"
                                                                           << "47a7"
                                                                           << "477";
        // Boxes without a filter keep case and apostrophes exactly as typed.
        QTest::newRow(NombreFila(m, "cotizaciones: cualquier texto")) << m << "txtCotizaciones"
                                                                      << "co'T"
                                                                      << "co'T";
        QTest::newRow(NombreFila(m, "carpeta: cualquier texto")) << m << "txtRutaFact"
                                                                 << "/a'b/"
                                                                 << "/a'b/";
    }
}

void tst_frmDatosSucursales::teclear()
{
    QFETCH(QString, caja);
    QFETCH(QString, tecleado);
    QFETCH(QString, queda);
    // A new branch opens with empty boxes, so the typed text is the whole result.
    QVERIFY(Abrir(u"NUEVO"_s));
    QLineEdit *box = Caja(caja);
    QVERIFY2(box, qPrintable(caja));
    // Teclear sends key events one at a time, so the box's key filter acts as it would for a user;
    // setText would bypass it.
    Teclear(box, tecleado);
    QCOMPARE(box->text(), queda);
}

void tst_frmDatosSucursales::cargar()
{
    // Recorder present so any message during the load is caught; the last check requires none.
    MensajesGrabadora grabadora;
    QVERIFY(Abrir(u"ACTUALIZAR"_s, u"0002"_s));
    // ACTUALIZAR with 0002 puts the window in update mode with the stored row loaded.
    QCOMPARE(m_ventana->lbltitulos->text(), u"Modificando una Sucursales"_s);
    QCOMPARE(m_ventana->txtSucursalSuc->text(), u"0002"_s);
    QVERIFY(m_ventana->txtSucursalSuc->isEnabled());
    QCOMPARE(m_ventana->txtEmpresaSuc->text(), u"O'NEIL <&>"_s);
    QCOMPARE(m_ventana->txtColoniaSuc->text(), QString());
    // The NULL colony loads empty and marked missing, while the NULL fax and the filled city keep
    // the palette's base colour: only some boxes carry the missing-field rule.
    QCOMPARE(Fondo(m_ventana->txtColoniaSuc), Faltante);
    QCOMPARE(m_ventana->txtFaxSuc->text(), QString());
    QCOMPARE(Fondo(m_ventana->txtFaxSuc), m_ventana->palette().color(QPalette::Base));
    QCOMPARE(Fondo(m_ventana->txtCiudadSuc), m_ventana->palette().color(QPalette::Base));
    // The NULL IVA loads as 0 and the spin box is marked missing like the colony.
    QCOMPARE(m_ventana->TDBNImpuesto->value(), 0);
    QCOMPARE(Fondo(m_ventana->TDBNImpuesto), Faltante);
    // The stored description selects its catalog item.
    QCOMPARE(m_ventana->CmbRegimen->currentText(), u"601 - General de Ley Personas Morales"_s);
    // Two entries, one per catalog row seeded in init; any extra or blank item would change the
    // count.
    QCOMPARE(m_ventana->CmbRegimen->count(), 2);
    const QStringList cajas = {u"txtSerieFactura"_s, u"txtnotadecredito"_s, u"txtSerieNCA"_s,
                               u"txtSerieNDesc"_s,   u"txtSerieTraslado"_s, u"txtCotizaciones"_s,
                               u"txtSeriePago"_s,    u"txtRutaFact"_s,      u"txtRutaNcr"_s,
                               u"txtRutaNca"_s,      u"txtRutaNdc"_s,       u"txtRutaCot"_s,
                               u"txtRutaPagos"_s};
    QStringList textos;
    for (const QString &c : cajas)
        textos << Caja(c)->text();
    // Series and folder boxes in the order of cajas, matching the seeded columns; RUTATRAS has no
    // box in this list.
    QCOMPARE(textos, (QStringList{u"FB"_s, u"NCB"_s, u"CB"_s, u"DB"_s, u"TB"_s, u"COT'B"_s, u"PB"_s, u"/f/"_s,
                                  u"/n/"_s, u"/c/"_s, u"/d/"_s, u"/q/"_s, u"/p/"_s}));
    // Kept for the save, out of the user's reach.
    for (QWidget *oculto :
         QList<QWidget *>{m_ventana->TDBNImpuesto, m_ventana->txtSerieTraslado, m_ventana->txtSerieNCA,
                          m_ventana->txtSerieNDesc, m_ventana->txtRutaNca, m_ventana->txtRutaNdc,
                          m_ventana->cmdBrowser3, m_ventana->cmdBrowser4})
        QVERIFY2(oculto->isHidden(), qPrintable(oculto->objectName()));
    // Empty: the load raised no message.
    QCOMPARE(grabadora.textos(), QStringList());
}

void tst_frmDatosSucursales::colorAlSalir()
{
    // The window must be shown and active, because the colour changes when focus leaves a box,
    // which needs real focus events.
    QVERIFY(Abrir(u"NUEVO"_s));
    m_ventana->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_ventana->window()));
    m_ventana->activateWindow();
    QLineEdit *ciudad = m_ventana->txtCiudadSuc;
    ciudad->setFocus();
    QVERIFY(QTest::qWaitFor([ciudad] { return ciudad->hasFocus(); }));
    // Focus leaving the still-empty city is what marks it missing.
    m_ventana->txtEstadoSuc->setFocus();
    QCOMPARE(Fondo(ciudad), Faltante);
    // A typed key repaints it white at once, before focus leaves.
    Teclear(ciudad, u"x"_s);
    QCOMPARE(Fondo(ciudad), Blanco);
    // Boxes without the rules keep their colour.
    const QColor antes = Fondo(m_ventana->txtPaisSuc);
    Teclear(m_ventana->txtPaisSuc, u"m"_s);
    QCOMPARE(Fondo(m_ventana->txtPaisSuc), antes);
}

// The city emptied, the user clicks into another sub-window and types
// there: the box is not left, so it keeps its colour; back in the branch,
// a click into another box leaves it and marks it missing.
void tst_frmDatosSucursales::colorConOtraSubventana()
{
    // A real MDI area so the window opens as a sub-window. The scope guard unsets it even when a
    // check returns early, because area is destroyed when this function ends.
    QMdiArea area;
    ModVentanas::UsarArea(&area);
    const auto sinArea = qScopeGuard([] { ModVentanas::UsarArea(nullptr); });
    QVERIFY(Abrir(u"NUEVO"_s));
    auto *otra = new QLineEdit;
    // Side by side so each click lands on a visible widget in the intended sub-window.
    QVERIFY(DosSubventanas::LadoALado(area, qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget()),
                                      area.addSubWindow(otra)));
    QLineEdit *ciudad = m_ventana->txtCiudadSuc;
    ClicPorLaVentana(ciudad);
    QCOMPARE(QApplication::focusWidget(), ciudad);
    // Typing then erasing leaves the box empty but white, painted by the key.
    TeclearConBorrado(ciudad, u"x\b"_s);
    QCOMPARE(Fondo(ciudad), Blanco);

    ClicPorLaVentana(otra);
    // Focus moved to another sub-window; the city has not been left inside its own window, so it
    // stays white.
    TeclearEnFoco(u"CONSULTA"_s);
    QCOMPARE(otra->text(), u"CONSULTA"_s);
    QCOMPARE(Fondo(ciudad), Blanco);

    ClicPorLaVentana(m_ventana->txtEstadoSuc);
    QCOMPARE(QApplication::focusWidget(), m_ventana->txtEstadoSuc);
    // Only a move to another box in the branch window marks the empty city.
    QCOMPARE(Fondo(ciudad), Faltante);
}

// Each picker writes the chosen folder in native separators with a trailing separator, so
// '/tmp/doc1' on a Unix platform ends as '/tmp/doc1/'. The pickers hidden for two note kinds still
// act through click().
void tst_frmDatosSucursales::carpetas()
{
    QVERIFY(Abrir(u"NUEVO"_s));
    GuionCarpeta dialogos;
    const QList<QPair<QPushButton *, QLineEdit *>> pares = {
        {m_ventana->cmdBrowser1, m_ventana->txtRutaFact}, {m_ventana->cmdBrowser2, m_ventana->txtRutaNcr},
        {m_ventana->cmdBrowser3, m_ventana->txtRutaNca},  {m_ventana->cmdBrowser4, m_ventana->txtRutaNdc},
        {m_ventana->cmdBrowser5, m_ventana->txtRutaCot},  {m_ventana->cmdBrowser6, m_ventana->txtRutaPagos}};
    int i = 0;
    for (const auto &[boton, caja] : pares) {
        // A different folder per pair, so a button that wrote into the wrong box would be caught.
        dialogos.carpeta = u"/tmp/doc"_s + QString::number(++i);
        boton->click();
        QCOMPARE(caja->text(), QDir::toNativeSeparators(dialogos.carpeta) + QDir::separator());
        QCOMPARE(Fondo(caja), Blanco);
        // A cancel leaves the box as it was.
        dialogos.carpeta.clear();
        boton->click();
        // The cancel answer must leave the folder from the previous click, built from the same
        // counter value.
        QCOMPARE(caja->text(),
                 QDir::toNativeSeparators(u"/tmp/doc"_s + QString::number(i)) + QDir::separator());
    }
}

// Fills every box a new branch's save requires, under number 0003 so it never meets the seeded
// 0002. The apostrophe and brackets check that text is stored as typed, and index 1 of the regime
// list is the second catalog entry, 612, which guardarNueva reads back.
void tst_frmDatosSucursales::Llenar()
{
    m_ventana->txtSucursalSuc->setText(u"0003"_s);
    m_ventana->txtEmpresaSuc->setText(u"D'ARCY <&>"_s);
    m_ventana->txtDireccionSuc->setText(u"CALLE 2"_s);
    m_ventana->txtCiudadSuc->setText(u"LEON"_s);
    m_ventana->txtColoniaSuc->setText(u"CENTRO"_s);
    m_ventana->txtEstadoSuc->setText(u"GTO"_s);
    m_ventana->txtPaisSuc->setText(u"MEXICO"_s);
    m_ventana->txtDelegacionSuc->setText(u"LEON"_s);
    m_ventana->txtCPSuc->setText(u"37000"_s);
    m_ventana->txtRutaFact->setText(u"/f'3/"_s);
    m_ventana->CmbRegimen->setCurrentIndex(1);
    m_ventana->txtSerieFactura->setText(u"FC"_s);
}

// Each row empties one box, or feeds a regime text, and names the single warning the save must
// show; an empty mensaje means the save must succeed.
void tst_frmDatosSucursales::requeridos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja"); // emptied (blanks) before the save
    QTest::addColumn<QString>("regimen"); // "tecleado:" before it: typed key by key, then Tab
    QTest::addColumn<QString>("mensaje");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "numero")) << m << "txtSucursalSuc"
                                               << ""
                                               << "El campo Número Sucursal es requerido";
        QTest::newRow(NombreFila(m, "ciudad en blanco")) << m << "txtCiudadSuc"
                                                         << ""
                                                         << "El campo Ciudad es requerido";
        QTest::newRow(NombreFila(m, "codigo postal")) << m << "txtCPSuc"
                                                      << ""
                                                      << "El campo Código Postal es requerido";
        QTest::newRow(NombreFila(m, "carpeta de facturas"))
            << m << "txtRutaFact"
            << ""
            << "El campo Ubicación de Documentos Electronicos de Facturas es requerido";
        QTest::newRow(NombreFila(m, "serie de factura")) << m << "txtSerieFactura"
                                                         << ""
                                                         << "El campo Serie Factura es requerido";
        QTest::newRow(NombreFila(m, "sin regimen")) << m << ""
                                                    << "<vacio>"
                                                    << "El campo Regimen Fiscal es requerido";
        QTest::newRow(NombreFila(m, "regimen fuera del catalogo"))
            << m << ""
            << "999 - OTRO"
            << "El campo Regimen Fiscal debe ser un valor del catálogo";
        // Not completed to the entry whose key it begins.
        QTest::newRow(NombreFila(m, "regimen tecleado a medias"))
            << m << ""
            << "tecleado:60"
            << "El campo Regimen Fiscal debe ser un valor del catálogo";
        // A description that matches a catalog entry apart from case is accepted, so the row
        // expects a successful save.
        QTest::newRow(NombreFila(m, "regimen escrito como descripcion")) << m << ""
                                                                         << "GENERAL DE LEY PERSONAS MORALES"
                                                                         << "";
    }
}

void tst_frmDatosSucursales::requeridos()
{
    QFETCH(QString, caja);
    QFETCH(QString, regimen);
    QFETCH(QString, mensaje);
    QVERIFY(Abrir(u"NUEVO"_s));
    Llenar();
    // Three blanks stand for empty, so the required checks must trim before testing.
    if (!caja.isEmpty())
        Caja(caja)->setText(u"   "_s);
    // Typing into the combo needs an active window for its key events to arrive.
    if (!regimen.isEmpty()) {
        m_ventana->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    }
    // The '<vacio>' marker sends an empty entry, leaving the regime with no text.
    if (regimen == u"<vacio>") {
        TeclearEnLista(m_ventana->CmbRegimen, QString());
    } else if (regimen.startsWith(u"tecleado:")) {
        // mid(9) skips the nine characters of 'tecleado:', leaving '60'.
        TeclearEnLista(m_ventana->CmbRegimen, regimen.mid(9));
        PulsarEnFoco(Qt::Key_Tab);
        // Tab must not complete '60' to the catalog entry 601; the combo keeps the partial text.
        QCOMPARE(m_ventana->CmbRegimen->currentText(), regimen.mid(9));
    } else if (!regimen.isEmpty()) {
        TeclearEnLista(m_ventana->CmbRegimen, regimen);
    }
    MensajesGrabadora grabadora;
    // Yes answers the success question about adding another branch; rows that fail validation
    // never reach it.
    grabadora.Responder(Mensajes::Respuesta::Si);
    m_ventana->cmdGuardarSuc->click();
    if (mensaje.isEmpty()) {
        QCOMPARE(grabadora.textos(),
                 QStringList{u"Datos de Sucursal registrados...¿Desea Agregar otra Sucursal?"_s});
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM SUCURSALES WHERE SUCURSAL = '0003'"_s), 1);
        return;
    }
    // Exactly one warning with the window caption in front, and no new row: the table still holds
    // only 0002.
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion), QStringList{u"Kantelo | "_s + mensaje});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM SUCURSALES"_s), 1);
    // The failing box, or the regime combo when the regime was at fault, is painted with the
    // required colour.
    if (!caja.isEmpty())
        QCOMPARE(Fondo(Caja(caja)), Requerido);
    else
        QCOMPARE(Fondo(m_ventana->CmbRegimen), Requerido);
}

void tst_frmDatosSucursales::guardarNueva()
{
    QVERIFY(Abrir(u"NUEVO"_s));
    // NUEVO sets the new-branch title.
    QCOMPARE(m_ventana->lbltitulos->text(), u"Agregando una Sucursal"_s);
    Llenar();
    m_ventana->txtSeriePago->setText(u" pc "_s); // pasted past the filter
    MensajesGrabadora grabadora;
    // No declines another branch, so the window closes after the save.
    grabadora.Responder(Mensajes::Respuesta::No);
    m_ventana->cmdGuardarSuc->click();
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo),
             QStringList{u"Kantelo | Datos de Sucursal registrados...¿Desea Agregar otra Sucursal?"_s});
    // No question follows: the boxes were emptied first.
    QVERIFY(Cerrada());
    // A second message would mean the close asked about unsaved data.
    QCOMPARE(grabadora.textos().size(), 1);
    // The read-back shows the series ' pc ' stored as 'PC', trimmed and upper-cased, REGIMEN as
    // the key 612 rather than its description, the missing IVA as 0 since COALESCE gives -1 only
    // for NULL, QUE as 'A' and QUIEN as the session user.
    QCOMPARE(Textos(u"SELECT DESCRIPCION || '|' || REGIMEN || '|' || SERIEPAGO || '|' || RUTAFACT || '|' || "
                    u"COALESCE(IVA, -1) || '|' || QUE || '|' || QUIEN FROM SUCURSALES WHERE SUCURSAL = ?"_s,
                    {u"0003"_s}),
             QStringList{u"D'ARCY <&>|612|PC|/f'3/|0|A|ADMIN"_s});
}

// Each row puts one series into a box and expects the warning 'title | text', or a save when
// empty. Branch 0002 owns FB, NCB and the rest, so reusing one fails even across document kinds:
// 'fb' as a payment series clashes with 0002's invoice series.
void tst_frmDatosSucursales::seriesDeOtraClase_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("visto"); // "title | text", empty: saved
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "cotizacion a")) << m << "txtCotizaciones"
                                                     << " a "
                                                     << "Series de Cotizaciones | La serie A es la de los "
                                                        "tickets; escriba otra";
        QTest::newRow(NombreFila(m, "pago en serie de facturas de otra"))
            << m << "txtSeriePago"
            << "fb"
            << "Series de Facturas | Ya existe la serie: FB en la Sucursal: 0002";
        QTest::newRow(NombreFila(m, "credito compartido con otra"))
            << m << "txtnotadecredito"
            << "ncb"
            << "Series de Notas de Credito | Ya existe la serie: NCB en la Sucursal: 0002";
        QTest::newRow(NombreFila(m, "credito propio")) << m << "txtnotadecredito"
                                                       << "ncc"
                                                       << "";
    }
}

void tst_frmDatosSucursales::seriesDeOtraClase()
{
    QFETCH(QString, caja);
    QFETCH(QString, serie);
    QFETCH(QString, visto);
    QVERIFY(Abrir(u"NUEVO"_s));
    Llenar();
    Caja(caja)->setText(serie); // pasted past the filter
    MensajesGrabadora grabadora;
    grabadora.Responder(Mensajes::Respuesta::No);
    m_ventana->cmdGuardarSuc->click();
    if (visto.isEmpty()) {
        QCOMPARE(grabadora.textos(),
                 QStringList{u"Datos de Sucursal registrados...¿Desea Agregar otra Sucursal?"_s});
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM SUCURSALES WHERE SUCURSAL = '0003'"_s), 1);
        return;
    }
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion), QStringList{visto});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM SUCURSALES"_s), 1);
    // Short wait: a window that closes does so promptly, so false shows it stayed open for
    // correction.
    QVERIFY(!Cerrada(100));
    // The box now holds the normalized series, the same form the warning quotes, for example 'A'
    // for ' a '.
    QCOMPARE(Caja(caja)->text(), DatosSucursal::NormalizarSerie(serie));
}

void tst_frmDatosSucursales::modificar()
{
    QVERIFY(Abrir(u"ACTUALIZAR"_s, u"0002"_s));
    m_ventana->txtColoniaSuc->setText(u"CENTRO"_s);
    m_ventana->txtRutaFact->setText(u"/f/"_s);
    // A change the caller makes after the load does not redirect the save.
    frmDatosSucursales::IDSUCURSAL = u"MATRIZ"_s;
    MensajesGrabadora grabadora;
    m_ventana->cmdGuardarSuc->click();
    // An update shows one information message and no question, then closes.
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Informacion),
             QStringList{u" Actualizando Datos de Sucursal | Datos Actualizados"_s});
    QVERIFY(Cerrada());
    // The colony changes; the hidden boxes keep their stored SERIENOTACARGO and RUTANCA; RUTATRAS
    // comes back as empty text, since a NULL would blank the whole concatenation; REGIMEN is
    // rewritten from its description to the key 601.
    QCOMPARE(
        Textos(u"SELECT DESCRIPCION || '|' || COLONIA || '|' || SERIENOTACARGO || '|' || RUTANCA || '|' || "
               u"RUTATRAS || '|' || SERIECOTIZACIONES || '|' || REGIMEN FROM SUCURSALES WHERE SUCURSAL = ?"_s,
               {u"0002"_s}),
        QStringList{u"O'NEIL <&>|CENTRO|CB|/c/||COT'B|601"_s});
}

// Only some boxes count as data: a new branch with just the state closes silently, while fax or
// name makes it ask; an update never asks.
void tst_frmDatosSucursales::cerrar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("opcion");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<bool>("pregunta");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "nueva vacia")) << m << "NUEVO"
                                                    << "" << false;
        QTest::newRow(NombreFila(m, "nueva solo con estado")) << m << "NUEVO"
                                                              << "txtEstadoSuc" << false;
        QTest::newRow(NombreFila(m, "nueva con fax")) << m << "NUEVO"
                                                      << "txtFaxSuc" << true;
        QTest::newRow(NombreFila(m, "nueva con nombre")) << m << "NUEVO"
                                                         << "txtEmpresaSuc" << true;
        QTest::newRow(NombreFila(m, "modificando nunca pregunta")) << m << "ACTUALIZAR"
                                                                   << "txtEmpresaSuc" << false;
    }
}

void tst_frmDatosSucursales::cerrar()
{
    QFETCH(QString, opcion);
    QFETCH(QString, caja);
    QFETCH(bool, pregunta);
    // setText is used below, so only the box content matters to the close check, not focus or
    // filters.
    QVERIFY(Abrir(opcion, u"0002"_s));
    if (!caja.isEmpty())
        Caja(caja)->setText(u"1"_s);
    MensajesGrabadora grabadora;
    // No keeps the window open when the question comes.
    grabadora.Responder(Mensajes::Respuesta::No);
    m_ventana->cmdCancelarSuc->click();
    if (!pregunta) {
        QVERIFY(Cerrada());
        QCOMPARE(grabadora.textos(), QStringList());
        return;
    }
    QCOMPARE(Vistos(grabadora, Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo),
             QStringList{u"Kantelo | ¿Esta seguro de salir sin Guardar Cambios?"_s});
    // Short wait: the window must still exist after the refusal.
    QVERIFY(!Cerrada(100));
    QCOMPARE(Caja(caja)->text(), u"1"_s);
    // Yes on the second click discards the data and lets the window close.
    grabadora.Responder(Mensajes::Respuesta::Si);
    m_ventana->cmdCancelarSuc->click();
    QVERIFY(Cerrada());
}

KANTELO_PRUEBA(tst_frmDatosSucursales)
#include "tst_frmDatosSucursales.moc"
