/*
 * Tests the customer editor frmClientes and its browser frmGridClientes against each database
 * engine that BaseDePrueba lists. Each test except soloLetras starts from a fresh database created
 * in init. It opens windows by name through ModVentanas and drives them with simulated keys and
 * clicks. Message boxes are captured with MensajesGrabadora, and the CLIENTES rows are then
 * checked with SQL helpers such as Fila. The editor's mode comes either from the static
 * frmClientes::Accion set just before Mostrar, or from the browser's F2, F3 and F4 keys and its
 * cmdModificar button. cleanup closes both windows and clears the database, so each data row
 * starts empty.
 */
#include "BaseDePrueba.h"
#include "FabricaTerceros.h"
#include "FilasComparadas.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/ReglasClientes.h"
#include "catalogs/frmClientes.h"
#include "catalogs/frmGridClientes.h"
#include "core/base/CajaNumero.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// Registered window names, used by Mostrar and Abierta to open or find a window, and by cleanup to
// close it.
const QString Nombre = u"frmClientes"_s;
const QString Rejilla = u"frmGridClientes"_s;

// Returns one customer as a single '|'-joined string, so a test can check a whole saved row at
// once. A null PLAZO shows as '-', and a missing ID gives an empty string, e.g.
// "ACME|XAXX010101000|CENTRO|MEXICO|15|01 - Efectivo|1|616|SIN NOTAS".
QString Fila(qint32 id)
{
    return Textos(u"SELECT CONTRIBUYENTE || '|' || RFC || '|' || COLONIA || '|' || PAIS || '|' || "
                  u"COALESCE(CAST(PLAZO AS VARCHAR(10)), '-') || '|' || METODOPAGO || '|' || "
                  u"CAST(TIPOPRECIO AS VARCHAR(10)) || '|' || REGIMENFISCALRECEPTOR || '|' || OBSERVACIONES "
                  u"FROM CLIENTES WHERE ID = ?"_s,
                  {id})
        .value(0);
}

// Makes the save's UPDATE or DELETE on CLIENTES fail, on either engine.
bool FallarAlEscribir(const QString &orden)
{
    // SQLite aborts the statement from a trigger body with RAISE(ABORT). The other engine needs a
    // plpgsql trigger function first and then a row trigger calling it. The && means the trigger
    // is not created when the function fails, and the result is false.
    if (ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE")
        return Ejecutar(u"CREATE TRIGGER FALLA BEFORE "_s + orden +
                        u" ON CLIENTES BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s);
    return Ejecutar(u"CREATE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION 'falla de prueba'; END $$ "
                    u"LANGUAGE plpgsql"_s) &&
           Ejecutar(u"CREATE TRIGGER FALLA BEFORE "_s + orden + u" ON CLIENTES FOR EACH ROW EXECUTE FUNCTION FALLA()"_s);
}

} // namespace

// The customer editor: the hand-off from its browser, the checks of its
// accept in their order, the save of each mode, the balance guard of the
// delete, the account number's length and the payment method's key filter.
class tst_frmClientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // soloLetras_data adds no engine column, so init must skip the database setup for it.
    void soloLetras_data();
    void soloLetras();

    void init();
    void cleanup();
    void recibeLaFila_data() { AgregarMotores(); }
    void recibeLaFila();
    void agregarEmpiezaEnPrecio1_data() { AgregarMotores(); }
    void agregarEmpiezaEnPrecio1();
    void agregar_data() { AgregarMotores(); }
    void agregar();
    void rechazos_data();
    void rechazos();
    void modificar_data() { AgregarMotores(); }
    void modificar();
    void importesTecleados_data() { AgregarMotores(); }
    void importesTecleados();
    void textosEnteros_data() { AgregarMotores(); }
    void textosEnteros();
    void eliminar_data();
    void eliminar();
    void falloAlGuardar_data();
    void falloAlGuardar();
    void cuentaCorta_data() { AgregarMotores(); }
    void cuentaCorta();

private:
    // Accion 1 opens the editor in add mode, as the insert messages in agregar and cuentaCorta
    // show.
    frmClientes *Abrir(qint16 accion);
    // Null when no editor is open or the open window is not a frmClientes.
    frmClientes *Editor() { return qobject_cast<frmClientes *>(ModVentanas::Abierta(Nombre)); }
    void Llenar(frmClientes *v);
    frmGridClientes *AbrirRejilla();
    // The editor as the browser's "modify" command opens it on its first row.
    frmClientes *AbrirParaModificar();

    // Fresh test database per data row, opened in init and cleared in cleanup.
    BaseDePrueba m_base;
    // Becomes null once the editor is destroyed, which is how the tests detect that a save closed
    // the window.
    QPointer<frmClientes> m_ventana;
};

void tst_frmClientes::soloLetras_data()
{
    QTest::addColumn<QString>("escrito"); // already in the box
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("queda");
    // The 98/99 rows trace the length limit. With 99 characters already written a typed "B" is
    // dropped, and with 98 it passes, so the box takes at most 99. Backspace and Enter get through
    // even at the limit.
    QTest::newRow("letras, digitos y signos") << QString() << u"01 - EFECTIVO.,"_s << u"01 - EFECTIVO.,"_s;
    QTest::newRow("sin enie, acentos ni barra") << QString() << u"ÑÁ/A"_s << u"A"_s;
    QTest::newRow("minusculas: el filtro ve mayusculas") << QString() << u"abc"_s << u"ABC"_s;
    QTest::newRow("99 caracteres: nada mas") << QString(99, u'A') << u"B"_s << QString();
    QTest::newRow("98 caracteres: uno mas") << QString(98, u'A') << u"B"_s << u"B"_s;
    QTest::newRow("retroceso y enter pasan") << QString(99, u'A') << u"\b\r"_s << u"\b\r"_s;
}

void tst_frmClientes::soloLetras()
{
    QFETCH(QString, escrito);
    QFETCH(QString, tecleado);
    QFETCH(QString, queda);
    // The rule reads the box's current text through the captured reference, and Mayusculas::Si
    // upper-cases each key first, which is why "abc" comes back as "ABC".
    const FiltroTeclas filtro([&escrito](qint16 c) { return ReglasClientes::SoloLetras(c, escrito); },
                              FiltroTeclas::Mayusculas::Si);
    QCOMPARE(filtro.Filtrar(tecleado), queda);
}

void tst_frmClientes::init()
{
    // soloLetras needs no database and has no motor column, so QFETCH(motor) would fail for it.
    if (QByteArray(QTest::currentTestFunction()) == "soloLetras")
        return;
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(prepararTablasTerceros());
    // Registering the catalog windows is what lets Mostrar find frmClientes and frmGridClientes by
    // name.
    RegistroCatalogos::RegistrarVentanas();
}

void tst_frmClientes::cleanup()
{
    // Closes the editor and the browser even when a check failed midway, so no window outlives its
    // test.
    CerrarYQuitar({Nombre, Rejilla});
    m_base.Limpiar();
}

frmClientes *tst_frmClientes::Abrir(qint16 accion)
{
    // Accion is read when the editor opens and is reset to 0 afterwards (recibeLaFila checks
    // this), so it must be set right before each Mostrar.
    frmClientes::Accion = accion;
    m_ventana = qobject_cast<frmClientes *>(ModVentanas::Mostrar(Nombre));
    return m_ventana;
}

frmGridClientes *tst_frmClientes::AbrirRejilla()
{
    return qobject_cast<frmGridClientes *>(ModVentanas::Mostrar(Rejilla));
}

frmClientes *tst_frmClientes::AbrirParaModificar()
{
    frmGridClientes *rejilla = AbrirRejilla();
    if (!rejilla)
        return nullptr;
    QTest::mouseClick(rejilla->cmdModificar, Qt::LeftButton);
    // The click returns nothing, so the editor it opened is looked up by name.
    m_ventana = Editor();
    return m_ventana;
}

void tst_frmClientes::Llenar(frmClientes *v)
{
    // Text is typed in lower case on purpose. The boxes store it upper-cased, and the postal
    // code's filter drops the letter, so "37a000" becomes "37000".
    Teclear(v->txtNombreCliente, u"o'brien y asociados"_s);
    Teclear(v->txtRFC, u"obr010101ab1"_s);
    Teclear(v->txtDireccion, u"calle 5 de mayo"_s);
    Teclear(v->txtColonia, u"centro"_s);
    Teclear(v->txtCiudad, u"leon"_s);
    Teclear(v->txtEstado, u"guanajuato"_s);
    Teclear(v->txtCodigoPostal, u"37a000"_s);
    // findText returns -1 for an unknown description, which would leave the regime unselected.
    v->txtRegimenFiscalReceptor->setCurrentIndex(v->txtRegimenFiscalReceptor->findText(u"601 - General de Ley Personas Morales"_s));
}

void tst_frmClientes::recibeLaFila()
{
    // Fields not given here come from crearCliente's defaults. The checks below show colonia
    // CENTRO, term 15 and limit 2500.50.
    const qint32 id = crearCliente({.nombre = u"O'BRIEN"_s, .rfc = u"OBR010101AB1"_s, .tipoPrecio = 3,
                                    .regimen = u"612"_s, .metodoPago = u"03 - Transferencia"_s});
    QVERIFY(id > 0);
    MensajesGrabadora mensajes;
    frmGridClientes *rejilla = AbrirRejilla();
    QVERIFY(rejilla);
    // F3 on the browser's grid opens the editor in modify mode on the current row.
    QTest::keyClick(rejilla->DataGrid1, Qt::Key_F3);
    frmClientes *v = Editor();
    QVERIFY(v);
    QCOMPARE(v->lbltitulos->text(), u"Modificando un cliente"_s);
    // The ID is shown but locked in modify mode, while the data boxes stay editable.
    QCOMPARE(v->tdbCliente->Valor(), Decimal(id));
    QVERIFY(!v->tdbCliente->isEnabled());
    QVERIFY(v->txtNombreCliente->isEnabled());
    QCOMPARE(v->txtNombreCliente->text(), u"O'BRIEN"_s);
    QCOMPARE(v->txtRFC->text(), u"OBR010101AB1"_s);
    QCOMPARE(v->txtColonia->text(), u"CENTRO"_s);
    QCOMPARE(v->txtMetodoPago->currentText(), u"03 - Transferencia"_s);
    QCOMPARE(v->txtRegimenFiscalReceptor->currentText(), u"612 - Personas Fisicas con Actividades Empresariales"_s);
    QCOMPARE(v->txtPrecios->currentText(), u"PRECIO 3"_s);
    QCOMPARE(v->tdbPlazo->Valor(), Decimal(15));
    QCOMPARE(v->TDBLimiteCred->Valor(), Decimal::Leer(u"2500.50"_s));
    // The limit is shown as currency with a thousands separator, while Valor keeps the exact
    // 2500.50.
    QCOMPARE(v->TDBLimiteCred->text(), u"$2,500.50"_s);
    // Nothing the browser handed over is left for the next opening.
    QCOMPARE(frmClientes::Accion, 0);
    QCOMPARE(frmClientes::TPrecio, 0);
    QVERIFY(frmClientes::Fila.isEmpty());

    // The user's choice survives the window becoming active again.
    v->txtPrecios->setCurrentIndex(1);
    QEvent activar(QEvent::WindowActivate);
    QApplication::sendEvent(v, &activar);
    QCOMPARE(v->txtPrecios->currentText(), u"PRECIO 2"_s);

    // Removing disables every data box but the credit limit.
    QTest::keyClick(rejilla->DataGrid1, Qt::Key_F4);
    // F4 opens a new editor instance, so the wait is for a window different from the previous one.
    QTRY_VERIFY(Editor() && Editor() != v);
    v = Editor();
    QCOMPARE(v->lbltitulos->text(), u"Eliminando un cliente"_s);
    for (QWidget *caja : QList<QWidget *>{v->txtNombreCliente, v->txtRFC, v->txtPrecios, v->txtNumCtaPag,
                                          v->txtRegimenFiscalReceptor, v->tdbPlazo})
        QVERIFY2(!caja->isEnabled(), qPrintable(caja->objectName()));
    QVERIFY(v->TDBLimiteCred->isEnabled());
    QVERIFY(v->cmdAceptar->isEnabled());
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmClientes::agregarEmpiezaEnPrecio1()
{
    QVERIFY(crearCliente({.tipoPrecio = 5}) > 0);
    MensajesGrabadora mensajes;
    frmGridClientes *rejilla = AbrirRejilla();
    QVERIFY(rejilla);
    QTest::keyClick(rejilla->DataGrid1, Qt::Key_F3);
    QVERIFY(Editor());
    QCOMPARE(Editor()->txtPrecios->currentText(), u"PRECIO 5"_s);
    // F2 is pressed right after viewing a PRECIO 5 customer, to show that the add mode does not
    // carry over the previous customer's price level.
    QTest::keyClick(rejilla->DataGrid1, Qt::Key_F2);
    frmClientes *v = Editor();
    QVERIFY(v);
    QCOMPARE(v->lbltitulos->text(), u"Agregando un cliente"_s);
    QCOMPARE(v->txtPrecios->currentText(), u"PRECIO 1"_s);
    QVERIFY(v->txtNombreCliente->text().isEmpty());
    QCOMPARE(v->txtPais->text(), u"MEXICO"_s);
    // Only the six levels can be chosen, and the boxes keep to their columns.
    QVERIFY(!v->txtPrecios->isEditable());
    QCOMPARE(v->txtPrecios->count(), 6);
    QCOMPARE(v->txtObservaciones->maxLength(), 500);
    QCOMPARE(v->txtRFC->maxLength(), 13);
    // The payment method takes what its filter lets in, in upper case.
    Teclear(v->txtMetodoPago->lineEdit(), u"tarjeta/2"_s);
    // The slash is dropped and the letters are upper-cased: "tarjeta/2" becomes "TARJETA2".
    QCOMPARE(v->txtMetodoPago->currentText(), u"TARJETA2"_s);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmClientes::agregar()
{
    MensajesGrabadora mensajes;
    frmClientes *v = Abrir(1);
    QVERIFY(v);
    QCOMPARE(v->txtMetodoPago->count(), 3);
    QCOMPARE(v->txtMetodoPago->itemText(0), u"01 - Efectivo"_s);
    QCOMPARE(v->txtRegimenFiscalReceptor->itemText(0), u"601 - General de Ley Personas Morales"_s);
    // The regime starts with nothing chosen, so an add must pick one; rechazos shows the refusal
    // when it is left empty.
    QVERIFY(v->txtRegimenFiscalReceptor->currentText().isEmpty());
    Llenar(v);
    QCOMPARE(v->txtRFC->text(), u"OBR010101AB1"_s);
    QCOMPARE(v->txtCodigoPostal->text(), u"37000"_s);
    // The double space collapses and the tab is dropped on save, giving "PAGA LOSVIERNES".
    Teclear(v->txtObservaciones, u"paga  los\tviernes"_s);
    // The index is stored plus one: index 3 saves TIPOPRECIO 4. The term left untouched saves as
    // 0.
    v->txtPrecios->setCurrentIndex(3);
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList{u"Cliente Insertado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
    // MAX(ID) is the row just inserted, because each test starts with an empty CLIENTES table.
    const qint32 id = qint32(ValorEntero(u"SELECT MAX(ID) FROM CLIENTES"_s));
    // The regime is stored by its key; an empty payment method is named so.
    QCOMPARE(Fila(id), u"O'BRIEN Y ASOCIADOS|OBR010101AB1|CENTRO|MEXICO|0|NO IDENTIFICADO|4|601|PAGA LOSVIERNES"_s);

    // A regime typed as its description is stored as its key too.
    v = Abrir(1);
    Llenar(v);
    TeclearEnLista(v->txtRegimenFiscalReceptor, u"Sin obligaciones fiscales"_s);
    mensajes.limpiar();
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList{u"Cliente Insertado Exitosamente"_s});
    // Ordered by ID: the first add stored 601, and this second one, typed as a description, stored
    // 616.
    QCOMPARE(Textos(u"SELECT REGIMENFISCALRECEPTOR FROM CLIENTES ORDER BY ID"_s), (QStringList{u"601"_s, u"616"_s}));
}

void tst_frmClientes::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja");  // the box the case changes
    QTest::addColumn<QString>("texto"); // put in it as a paste would
    QTest::addColumn<QString>("visto"); // "title | text"
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each row keeps Llenar's valid data and breaks a single box. Two spaces count as an empty
        // name, so the text is trimmed before the check.
        QTest::newRow(NombreFila(motor, "nombre vacio"))
            << motor << u"txtNombreCliente"_s << u"  "_s
            << u"ZORVATFAC (Validando  el campo NombreCliente) | El campo NombreCliente es requerido"_s;
        QTest::newRow(NombreFila(motor, "colonia vacia"))
            << motor << u"txtColonia"_s << QString()
            << u"ZORVATFAC (Validando  el campo Colonia) | El campo Colonia es requerido"_s;
        QTest::newRow(NombreFila(motor, "codigo postal vacio"))
            << motor << u"txtCodigoPostal"_s << QString()
            << u"ZORVATFAC (Validando  el campo CodigoPostal) | El campo CodigoPostal es requerido"_s;
        // setText skips the key filters, so lower case and symbols reach the accept's own checks,
        // as a paste would.
        QTest::newRow(NombreFila(motor, "rfc pegado en minusculas"))
            << motor << u"txtRFC"_s << u"obr010101ab1"_s
            << u"ZORVATFAC (validando RFC) | Configuracíon del RFC no valida"_s;
        QTest::newRow(NombreFila(motor, "nombre pegado con signos"))
            << motor << u"txtNombreCliente"_s << u"ACME <S.A.>"_s
            << u"ZORVATFAC (Validando  el campo NombreCliente) | El campo NombreCliente contiene caracteres no permitidos"_s;
        QTest::newRow(NombreFila(motor, "codigo postal pegado con letras"))
            << motor << u"txtCodigoPostal"_s << u"37A00"_s
            << u"ZORVATFAC (Validando  el campo CodigoPostal) | El campo CodigoPostal contiene caracteres no permitidos"_s;
        // An empty QString typed into the combo leaves the regime blank; the last row types a
        // description absent from the catalog.
        QTest::newRow(NombreFila(motor, "regimen vacio"))
            << motor << u"txtRegimenFiscalReceptor"_s << QString()
            << u"Validando Cliente | El Regimen Fiscal Receptor es Requerido"_s;
        QTest::newRow(NombreFila(motor, "regimen fuera del catalogo"))
            << motor << u"txtRegimenFiscalReceptor"_s << u"999 - Inventado"_s
            << u"Validando Cliente | El Regimen Fiscal Receptor no contiene un valor del catálogo"_s;
    }
}

void tst_frmClientes::rechazos()
{
    QFETCH(QString, caja);
    QFETCH(QString, texto);
    QFETCH(QString, visto);
    MensajesGrabadora mensajes;
    frmClientes *v = Abrir(1);
    QVERIFY(v);
    v->show();
    Llenar(v);
    QWidget *control = v->findChild<QWidget *>(caja);
    QVERIFY(control);
    // A combo gets the text typed into its edit field, while a line edit is set directly,
    // bypassing its key filter.
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        TeclearEnLista(combo, texto);
    } else {
        static_cast<QLineEdit *>(control)->setText(texto);
    }
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    // Exactly one exclamation message, with the title and text as listed, so the first failing
    // check is the only one reported.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), QStringList{visto});
    // The refused box is painted with MarcasCaja::Rechazado, and nothing is saved while the editor
    // stays open.
    QCOMPARE(control->palette().color(QPalette::Base), MarcasCaja::Rechazado);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES"_s), 0);
    QVERIFY(!m_ventana.isNull());
}

void tst_frmClientes::modificar()
{
    const qint32 id = crearCliente({.nombre = u"ACME"_s, .tipoPrecio = 2, .regimen = u"601"_s});
    QVERIFY(id > 0);
    MensajesGrabadora mensajes;
    frmClientes *v = AbrirParaModificar();
    QVERIFY(v);
    // The double space collapses on save, giving "ACME NORTE" both in the message and in the row.
    v->txtNombreCliente->setText(u"ACME  NORTE"_s);
    v->txtPrecios->setCurrentIndex(5);
    // The term is changed by clicking into it and typing, so "45" replaces the 15 shown. The row
    // below keeps every other default, and index 5 stores TIPOPRECIO 6.
    ClicPorLaVentana(v->tdbPlazo);
    TeclearEnFoco(u"45"_s);
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{u"Kantelo | Cliente: ACME NORTE Modificado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Fila(id), u"ACME NORTE|XAXX010101000|CENTRO|MEXICO|45|01 - Efectivo|6|601|SIN NOTAS"_s);
}

// The clerk clicks into the term and the credit limit, each showing the
// customer's figure, and types over it. A limit past the box's bounds is
// refused with a message that names them, not brought within them: the
// focus stays in the box and the accept saves nothing until it is
// corrected.
void tst_frmClientes::importesTecleados()
{
    const qint32 id = crearCliente({.nombre = u"ACME"_s});
    QVERIFY(id > 0);
    // Reads the limit in whole cents, so 2500.50 compares as 250050 without decimal rounding.
    const auto limite = [id] {
        return ValorEntero(u"SELECT CAST(LIMITEDECREDITO * 100 AS INTEGER) FROM CLIENTES WHERE ID = ?"_s, {id});
    };
    MensajesGrabadora mensajes;
    frmClientes *v = AbrirParaModificar();
    QVERIFY(v);
    // The window must be active for the clicks to move keyboard focus into the boxes.
    QVERIFY(QTest::qWaitForWindowActive(v->window()));
    QCOMPARE(v->tdbPlazo->text(), u"15"_s);
    QCOMPARE(v->TDBLimiteCred->text(), u"$2,500.50"_s);

    ClicPorLaVentana(v->tdbPlazo);
    TeclearEnFoco(u"30"_s);
    ClicPorLaVentana(v->TDBLimiteCred);
    TeclearEnFoco(u"150000"_s);
    ClicPorLaVentana(v->cmdAceptar);
    // The message quotes the typed text and the box's bounds, -99,999 to 99,999.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | \"150000\" está fuera de los límites: escriba un número entre -99,999 y 99,999."_s});
    QTRY_COMPARE(QApplication::focusWidget(), v->TDBLimiteCred);
    // Focus returns to the limit with the refused text selected, so the next typing replaces it.
    QCOMPARE(v->TDBLimiteCred->selectedText(), u"150000"_s);
    QVERIFY(!m_ventana.isNull());
    // Nothing was written: the 30 typed into the term is still unsaved, and the term reads 15.
    QCOMPARE(Fila(id), u"ACME|XAXX010101000|CENTRO|MEXICO|15|01 - Efectivo|1|616|SIN NOTAS"_s);
    QCOMPARE(limite(), 250050);

    mensajes.limpiar();
    // "3000" replaces the selected "150000". The save then writes term 30 and limit 300000 cents.
    TeclearEnFoco(u"3000"_s);
    ClicPorLaVentana(v->cmdAceptar);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Cliente: ACME Modificado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
    QCOMPARE(Fila(id), u"ACME|XAXX010101000|CENTRO|MEXICO|30|01 - Efectivo|1|616|SIN NOTAS"_s);
    QCOMPARE(limite(), 300000);
}

// A customer as the workbook import stores it, each text as long as its
// column takes (a six-digit postal code, as it keeps a number cell of one)
// and a term and a credit limit past what their boxes take, opened from the
// browser with Modificar and saved with Aceptar: every box shows its text or
// figure whole and the row keeps it.
void tst_frmClientes::textosEnteros()
{
    const qint32 id = crearCliente({.regimen = u"601"_s});
    QVERIFY(id > 0);
    // Builds a text of exactly n characters by repeating the phrase and cutting it. For 27
    // characters and n = 200, the phrase is repeated 8 times (216 characters), cut to 199, and a
    // 'Z' is added. The closing Z means a text cut short by even one character no longer matches.
    const auto largo = [](const QString &frase, int n) -> QString {
        return frase.repeated(n / frase.size() + 1).left(n - 1) + u'Z';
    };
    // Each column with its box and the text stored in it.
    const QList<std::tuple<QString, QString, QString>> textos = {
        {u"CONTRIBUYENTE"_s, u"txtNombreCliente"_s, largo(u"COMERCIALIZADORA DEL BAJIO "_s, 200)},
        {u"DIRECCION"_s, u"txtDireccion"_s, largo(u"AV. INSURGENTES SUR 1234 "_s, 200)},
        {u"COLONIA"_s, u"txtColonia"_s, largo(u"FRACCIONAMIENTO LAS AGUILAS "_s, 200)},
        {u"CIUDAD"_s, u"txtCiudad"_s, largo(u"SAN MIGUEL DE ALLENDE "_s, 200)},
        {u"CP"_s, u"txtCodigoPostal"_s, u"100000"_s},
        {u"CORREO"_s, u"txtCorreoElectronico"_s, largo(u"ventas.bajio@ejemplo.com.mx;"_s, 500)},
        {u"NUMCTAPAG"_s, u"txtNumCtaPag"_s, largo(u"0123456789"_s, 500)},
    };
    QStringList guardados;
    for (const auto &[columna, caja, texto] : textos) {
        // The column name is concatenated into the SQL from the fixed list above; only the values
        // are bound.
        QVERIFY(Ejecutar(u"UPDATE CLIENTES SET "_s + columna + u" = ? WHERE ID = ?"_s, {texto, id}));
        // Recorded as column=text in query order, the form the FilasComparadas::Filas rows are
        // compared against.
        guardados << columna + u'=' + texto;
    }
    // Both figures exceed what their boxes accept from the keyboard: the limit box's bound is
    // 99,999, as importesTecleados shows.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET PLAZO = ?, LIMITEDECREDITO = ? WHERE ID = ?"_s,
                     {150000, u"250000.50"_s, id}));
    // The term, and the limit in cents.
    const auto cifras = [id] {
        return QList<qint64>{
            ValorEntero(u"SELECT PLAZO FROM CLIENTES WHERE ID = ?"_s, {id}),
            ValorEntero(u"SELECT CAST(LIMITEDECREDITO * 100 AS INTEGER) FROM CLIENTES WHERE ID = ?"_s, {id})};
    };
    // Confirms the database stored the figures whole before the editor is involved.
    QCOMPARE(cifras(), (QList<qint64>{150000, 25000050}));
    const QString consulta = u"SELECT CONTRIBUYENTE, DIRECCION, COLONIA, CIUDAD, CP, CORREO, NUMCTAPAG FROM "
                             u"CLIENTES WHERE ID = ?"_s;
    QCOMPARE(FilasComparadas::Filas(consulta, {id}), QList<QStringList>{guardados});
    MensajesGrabadora mensajes;
    frmClientes *v = AbrirParaModificar();
    QVERIFY(v);
    QStringList mostrados, esperados;
    for (const auto &[columna, caja, texto] : textos) {
        const auto *linea = v->findChild<QLineEdit *>(caja);
        QVERIFY2(linea, qPrintable(caja));
        mostrados << caja + u'=' + linea->text();
        esperados << caja + u'=' + texto;
    }
    QCOMPARE(mostrados, esperados);
    // The boxes hold the full figures loaded from the row, not values brought within their bounds.
    QCOMPARE(v->tdbPlazo->Valor(), Decimal(150000));
    QCOMPARE(v->TDBLimiteCred->Valor(), Decimal::Leer(u"250000.50"_s));
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    // Accepting unchanged writes back every text and figure exactly as they were read.
    QCOMPARE(FilasComparadas::Filas(consulta, {id}), QList<QStringList>{guardados});
    QCOMPARE(cifras(), (QList<qint64>{150000, 25000050}));
    QCOMPARE(
        Vistos(mensajes, Mensajes::Icono::Informacion),
        QStringList{u"Kantelo | Cliente: "_s + std::get<2>(textos.first()) + u" Modificado Exitosamente"_s});
    QTRY_VERIFY(m_ventana.isNull());
}

void tst_frmClientes::eliminar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("saldos");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<bool>("borrado");
    // Senas appends the icon and button marks, so each expected entry also pins the kind of box
    // shown.
    const QString pregunta = u"Kantelo | ¿Desea Eliminar al Cliente: DEUDOR ? Presione Si para Eliminar ó No para Cancelar.."_s +
                             Senas(Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo);
    const QString hecho = u"Kantelo | Cliente Eliminado Exitosamente"_s + Senas(Mensajes::Icono::Informacion);
    const QString debe = u"Kantelo | No es posible eliminar el cliente, tiene saldos pendiente"_s + Senas(Mensajes::Icono::Critico);
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin facturas")) << motor << QStringList{} << true
                                                         << QStringList{pregunta, hecho} << true;
        QTest::newRow(NombreFila(motor, "saldos que suman cero"))
            << motor << QStringList{u"100.25"_s, u"-100.25"_s} << true << QStringList{pregunta, hecho} << true;
        // 0 + 0.01 leaves one cent owed, so the delete is refused before the question is asked.
        // The row above shows that balances summing to zero do not block it.
        QTest::newRow(NombreFila(motor, "un centavo pendiente"))
            << motor << QStringList{u"0"_s, u"0.01"_s} << true << QStringList{debe} << false;
        QTest::newRow(NombreFila(motor, "responde no")) << motor << QStringList{} << false
                                                        << QStringList{pregunta} << false;
    }
}

void tst_frmClientes::eliminar()
{
    QFETCH(QStringList, saldos);
    QFETCH(bool, si);
    QFETCH(QStringList, vistos);
    QFETCH(bool, borrado);
    const qint32 id = crearCliente({.nombre = u"DEUDOR"_s});
    const qint32 otro = crearCliente({.nombre = u"OTRO"_s});
    QVERIFY(id > 0 && otro > 0);
    // Another customer's debt does not count.
    QVERIFY(crearFactura(otro, 1, u"500"_s));
    for (int i = 0; i < saldos.size(); ++i)
        QVERIFY(crearFactura(id, 10 + i, saldos[i]));
    MensajesGrabadora mensajes;
    // Pre-answers the delete question, since no user is there to click.
    mensajes.Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    frmGridClientes *rejilla = AbrirRejilla();
    QVERIFY(rejilla);
    // F4 opens the editor in delete mode on the current row.
    QTest::keyClick(rejilla->DataGrid1, Qt::Key_F4);
    m_ventana = Editor();
    QVERIFY(m_ventana);
    // In delete mode an empty box does not stop the deletion.
    m_ventana->txtColonia->clear();
    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    QStringList todos;
    // Each captured message becomes "title | text" plus marks, so the order and kind of every box
    // is compared.
    for (const auto &m : mensajes.mensajes())
        todos << m.titulo + u" | "_s + m.texto + Senas(m.icono, m.botones);
    QCOMPARE(todos, vistos);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES WHERE ID = ?"_s, {id}), borrado ? 0 : 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES WHERE ID = ?"_s, {otro}), 1);
    // Refused for the balance, the window stays open in delete mode.
    const bool abierta = !saldos.isEmpty() && !borrado;
    QTRY_COMPARE(!m_ventana.isNull(), abierta);
}

void tst_frmClientes::falloAlGuardar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("orden"); // UPDATE or DELETE: the write that fails
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "al modificar")) << motor << u"UPDATE"_s;
        // The delete fails only after the balance guard has passed, since this customer has no
        // invoices.
        QTest::newRow(NombreFila(motor, "al eliminar, tras la guarda")) << motor << u"DELETE"_s;
    }
}

void tst_frmClientes::falloAlGuardar()
{
    QFETCH(QString, orden);
    const qint32 id = crearCliente({.nombre = u"ACME"_s});
    QVERIFY(id > 0);
    // The trigger is created before the editor opens, so the editor's write is the one that fails.
    QVERIFY(FallarAlEscribir(orden));
    const QString antes = Fila(id);
    MensajesGrabadora mensajes;
    mensajes.Responder(Mensajes::Respuesta::Si);
    // Counts the error window's appearances and keeps its description, so the database's own
    // message can be checked.
    CierreVentanaErrores errores;
    frmGridClientes *rejilla = AbrirRejilla();
    QVERIFY(rejilla);
    QTest::keyClick(rejilla->DataGrid1, orden == u"UPDATE" ? Qt::Key_F3 : Qt::Key_F4);
    m_ventana = Editor();
    QVERIFY(m_ventana);
    // Changes the name so the UPDATE has something to write.
    if (orden == u"UPDATE")
        m_ventana->txtNombreCliente->setText(u"OTRO NOMBRE"_s);
    QTest::mouseClick(m_ventana->cmdAceptar, Qt::LeftButton);
    // The error window appears once, and its description carries the trigger's text.
    QTRY_COMPARE(errores.veces, 1);
    QVERIFY(errores.descripcion.contains(u"falla de prueba"_s));
    // The error routine's word, and no success text.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion, orden == u"UPDATE" ? Mensajes::Botones::Aceptar
                                                                               : Mensajes::Botones::SiNo)
                 .last(),
             u"Kantelo | Ha ocurrido un error, intentelo nuevamente"_s +
                 (orden == u"UPDATE" ? QString() : Senas(Mensajes::Icono::Exclamacion)));
    // No success message may appear after the failure.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion).filter(u"Exitosamente"_s), QStringList());
    QVERIFY(!m_ventana.isNull() && m_ventana->isVisible());
    // A transaction depth of 0 means the failed save left no transaction open.
    QCOMPARE(Transaccion::Profundidad(ModEstandar::ConexionPrincipal()), 0);
    // The row is unchanged, so nothing from the failed save was kept.
    QCOMPARE(Fila(id), antes);
}

void tst_frmClientes::cuentaCorta()
{
    MensajesGrabadora mensajes;
    frmClientes *v = Abrir(1);
    QVERIFY(v);
    v->show();
    // The window must be active for the focus changes below to deliver focus-out to the account
    // box.
    QVERIFY(QTest::qWaitForWindowActive(v));
    Llenar(v);
    v->txtNumCtaPag->setFocus();
    QTest::keyClicks(v->txtNumCtaPag, u"123"_s);
    // Leaving the box with three digits triggers the minimum-length check of 4, which returns
    // focus to the box and marks it refused.
    v->txtTelefono->setFocus();
    QTRY_COMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
                 QStringList{u"ZORVATFAC | La longitud minima para esta campo es de 4 digitos"_s});
    QTRY_VERIFY(v->txtNumCtaPag->hasFocus());
    QCOMPARE(v->txtNumCtaPag->palette().color(QPalette::Base), MarcasCaja::Rechazado);
    // The accept asks again, and a fourth digit lets the save go on.
    mensajes.limpiar();
    // The accept repeats the same check and inserts nothing.
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList{u"La longitud minima para esta campo es de 4 digitos"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES"_s), 0);
    // Appends to the "123" already in the box, giving "1234", which passes and is saved.
    QTest::keyClicks(v->txtNumCtaPag, u"4"_s);
    mensajes.limpiar();
    QTest::mouseClick(v->cmdAceptar, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList{u"Cliente Insertado Exitosamente"_s});
    QCOMPARE(Textos(u"SELECT NUMCTAPAG FROM CLIENTES"_s), QStringList{u"1234"_s});
}

KANTELO_PRUEBA(tst_frmClientes)
#include "tst_frmClientes.moc"
