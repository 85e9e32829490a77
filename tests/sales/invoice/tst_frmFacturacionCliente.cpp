/*
 * Tests of the invoice window's receptor boxes, name and RFC, run once per engine from
 * BaseDePrueba::Motores. init prepares the billing data and gives the two customers the columns
 * the tests compare against, and Abrir builds a fresh window on the Factura document. Each test
 * then drives a box with the helpers below (keys, list picks, Enter, emptying), or with mouse
 * clicks and direct calls, and checks the chosen customer id, the eleven receptor fields, the
 * regime and use lists, and the recorded messages. cleanup releases the window, then the message
 * recorder, then clears the base.
 */
#include "BaseDePrueba.h"
#include "DatosFacturacion.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"

#include "sales/invoice/frmFacturacion.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCliente.h"
#include "core/ui/ListaDesplegable.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Item texts in index order, duplicates kept, so whole lists can be compared and homonyms counted.
QStringList Elementos(const QComboBox *combo)
{
    QStringList elementos;
    for (int i = 0; i < combo->count(); ++i)
        elementos << combo->itemText(i);
    return elementos;
}

// Keys typed one by one; "\b" is Backspace.
void Escribir(QComboBox *caja, const QString &teclas)
{
    TeclearConBorrado(caja->lineEdit(), teclas);
}

void Enter(QComboBox *caja)
{
    QTest::keyClick(caja->lineEdit(), Qt::Key_Return);
}

// A pick from the list: the entry of that customer.
void Elegir(QComboBox *caja, qint32 id)
{
    // The entry is found by the customer id stored as item data, not by text, so two customers
    // with the same name can be told apart.
    const int i = caja->findData(id);
    QVERIFY(i >= 0);
    caja->setCurrentIndex(i);
    // setCurrentIndex alone does not emit activated, which Qt sends only for a user's pick;
    // emitting it makes the window read the customer as a real list choice does.
    Q_EMIT caja->activated(i);
}

// Everything selected and deleted, as the user empties a box.
void Borrar(QComboBox *caja)
{
    // Emptying by a keystroke, not by setEditText, so the handlers that react to the clerk's
    // editing run and clear the customer.
    caja->lineEdit()->selectAll();
    QTest::keyClick(caja->lineEdit(), Qt::Key_Backspace);
}

// The receptor a look-up writes, in the window's boxes.
QStringList Receptor(const frmFacturacion *f)
{
    // Field order matches Abarrotes and the literal lists in the tests; the term box is read
    // through its value's text, so an empty term reads "0".
    return {f->txtNombreCliente->currentText(), f->txtRFC->currentText(),   f->txtDireccion->text(),
            f->txtColonia->text(),              f->txtCiudad->currentText(), f->txtEstado->text(),
            f->txtDelegacion->text(),           f->txtCodigoPostal->text(),  f->txtPais->currentText(),
            f->tdbPlazo->Valor().Texto(),       f->txtCorreoElectronico->text()};
}

// The receptor of ABARROTES EL SOL once init has filled its columns; the term 30 from that UPDATE
// shows as "30".
const QStringList Abarrotes = {u"ABARROTES EL SOL"_s, u"AES020202CD2"_s, u"AV. HIDALGO 5"_s, u"CENTRO"_s,
                               u"MONTERREY"_s,       u"NUEVO LEON"_s,   u"MONTERREY"_s,    u"64000"_s,
                               u"MEX - México"_s,    u"30"_s,           u"sol@correo.mx"_s};

} // namespace

// The receptor found by name or RFC while the clerk types: completion from
// the lists, the look-ups that fill the receptor, and the clearing.
class tst_frmFacturacionCliente : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void completar_data();
    void completar();
    void buscar_data();
    void buscar();
    void homonimos_data() { AgregarMotores(); }
    void homonimos();
    void clienteEnVentana_data() { AgregarMotores(); }
    void clienteEnVentana();
    void vaciar_data();
    void vaciar();
    void vaciadoPorLaVentana_data() { AgregarMotores(); }
    void vaciadoPorLaVentana();
    void regimenes_data() { AgregarMotores(); }
    void regimenes();
    void falloDeBase_data() { AgregarMotores(); }
    void falloDeBase();

private:
    frmFacturacion *Abrir();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmFacturacion> m_ventana;
    // Ids read in init, used both to find list entries and to compare with IdClienteSeleccionado.
    qint32 m_abarrotes = 0;
    qint32 m_zapateria = 0;
};
KANTELO_PRUEBA(tst_frmFacturacionCliente)

void tst_frmFacturacionCliente::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosFacturacion::Preparar(m_base, motor));
    // The name keeps its two trailing blanks; the look-up needs the exact stored text.
    m_abarrotes = DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s);
    m_zapateria = DatosFacturacion::Cliente(u"ZAPATERIA LA BOTA  "_s);
    // Fills every column that Abarrotes expects, and the regime 601 that buscar checks in the
    // regime and use boxes.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET DIRECCION = 'AV. HIDALGO 5', COLONIA = 'CENTRO', CIUDAD = 'MONTERREY', "
                     u"ESTADO = 'NUEVO LEON', DELEGACION = 'MONTERREY', CP = '64000', PAIS = 'MEX - México', "
                     u"PLAZO = 30, CORREO = 'sol@correo.mx', RegimenFiscalReceptor = '601' WHERE ID = ?"_s,
                     {m_abarrotes}));
    // Only three columns for this customer; the rest stay NULL, which buscar expects to show as
    // empty boxes.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET DIRECCION = 'CALLE 1', PLAZO = 15, CORREO = 'bota@correo.mx' "
                     u"WHERE ID = ?"_s,
                     {m_zapateria}));
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_frmFacturacionCliente::cleanup()
{
    // The window goes first, so nothing of it outlives the recorder or the base it reads.
    m_ventana.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

frmFacturacion *tst_frmFacturacionCliente::Abrir()
{
    // A new window replaces any earlier one; it is not shown here, so tests that need focus show
    // and activate it themselves.
    m_ventana = std::make_unique<frmFacturacion>();
    m_ventana->cmbDocumento->setCurrentText(u"Factura"_s);
    return m_ventana.get();
}

void tst_frmFacturacionCliente::completar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("rfc");
    QTest::addColumn<QString>("teclas");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("propuesto");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each row gives the keys typed, the full text expected in the box and the selected
        // completion tail; e.g. "a" gives "ABARROTES EL SOL" with "BARROTES EL SOL" selected.
        const auto fila = [&](const char *nombre, bool rfc, const QString &teclas, const QString &texto,
                              const QString &propuesto) {
            QTest::newRow(NombreFila(motor, nombre)) << motor << rfc << teclas << texto << propuesto;
        };
        fila("primeras letras proponen el primero", false, u"a"_s, u"ABARROTES EL SOL"_s, u"BARROTES EL SOL"_s);
        fila("escribir sigue sobre la propuesta", false, u"zap"_s, u"ZAPATERIA LA BOTA  "_s, u"ATERIA LA BOTA  "_s);
        fila("un texto que nada empieza queda", false, u"abx"_s, u"ABX"_s, QString());
        // After "aba" the tail "RROTES EL SOL" is selected; Backspace deletes that selection,
        // leaving "ABA" with no new proposal.
        fila("borrar no vuelve a proponer", false, u"aba\b"_s, u"ABA"_s, QString());
        // The next letter proposes again: "ABAR" plus the selected "ROTES EL SOL".
        fila("tras borrar la siguiente letra propone", false, u"aba\br"_s, u"ABARROTES EL SOL"_s, u"ROTES EL SOL"_s);
        fila("rfc en minusculas", true, u"zap"_s, u"ZAP010101AB1"_s, u"010101AB1"_s);
        // The blank is dropped, so "AES" is matched and "020202CD2" is proposed.
        fila("rfc sin blancos", true, u"ae s"_s, u"AES020202CD2"_s, u"020202CD2"_s);
    }
}

void tst_frmFacturacionCliente::completar()
{
    QFETCH(bool, rfc);
    QFETCH(QString, teclas);
    QFETCH(QString, texto);
    QFETCH(QString, propuesto);
    frmFacturacion *f = Abrir();
    f->show();
    // The window must be exposed for the drop-down list to open.
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QComboBox *caja = rfc ? f->txtRFC : f->txtNombreCliente;
    Escribir(caja, teclas);
    QCOMPARE(caja->currentText(), texto);
    QCOMPARE(caja->lineEdit()->selectedText(), propuesto);
    // Typing reads nothing.
    QCOMPARE(f->IdClienteSeleccionado, 0);
    QCOMPARE(f->txtDireccion->text(), QString());
    // The list shows while the clerk types, marking what was proposed;
    // Escape closes it and leaves the text.
    ListaDesplegable *lista = CajaCliente::De(caja)->Lista();
    QVERIFY(lista->Abierta());
    // Nothing proposed marks no entry (-1); otherwise the marked entry is the one whose text fills
    // the box.
    QCOMPARE(lista->Marcada(), propuesto.isEmpty() ? -1 : caja->findText(texto));
    QTest::keyClick(caja->lineEdit(), Qt::Key_Escape);
    QVERIFY(!lista->Abierta());
    QCOMPARE(caja->currentText(), texto);
}

void tst_frmFacturacionCliente::buscar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("como");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *como : {"nombre elegido", "rfc elegido", "enter en el nombre", "enter en el rfc",
                                 "salir del nombre", "salir del rfc", "nombre elegido por codigo",
                                 "rfc buscado por la ventana", "clic en la lista del nombre"})
            QTest::newRow(NombreFila(motor, como)) << motor << QString::fromLatin1(como);
}

void tst_frmFacturacionCliente::buscar()
{
    QFETCH(QString, como);
    frmFacturacion *f = Abrir();
    f->show();
    f->activateWindow();
    // The focus-out rows need an active window, or moving focus would not reach the boxes.
    QVERIFY(QTest::qWaitForWindowActive(f));
    // Every row whose name mentions rfc works on the RFC box, the others on the name box.
    QComboBox *caja = como.contains(u"rfc"_s) ? f->txtRFC : f->txtNombreCliente;
    if (como == u"nombre elegido por codigo"_s) {
        CajaCliente::De(caja)->Seleccionar(caja->findData(m_abarrotes));
    } else if (como == u"rfc buscado por la ventana"_s) {
        // The window's own RFC box, whatever box is given.
        caja->setEditText(u"AES020202CD2"_s);
        f->LlenarCampos_txtRFC(f->txtNombreCliente);
    } else if (como.startsWith(u"nombre"_s) || como.startsWith(u"rfc"_s)) {
        Elegir(caja, m_abarrotes);
    } else if (como.startsWith(u"enter"_s)) {
        // Typed in lower case; the comparisons below expect the stored upper-case receptor.
        Escribir(caja, caja == f->txtRFC ? u"aes020202cd2"_s : u"abarrotes el sol"_s);
        Enter(caja);
    } else if (como.startsWith(u"clic"_s)) {
        // The list the typing opened, the entry clicked; the box keeps the keys.
        caja->setFocus();
        // Only "z" is typed, yet ABARROTES is clicked, so the click, not the typing, decides the
        // customer.
        Escribir(caja, u"z"_s);
        ListaDesplegable *lista = CajaCliente::De(caja)->Lista();
        QVERIFY(lista->Abierta());
        QListView *vista = lista->Vista();
        const QModelIndex entrada = vista->model()->index(caja->findData(m_abarrotes), 0);
        // Scrolled into view so the click's rectangle lies inside the viewport.
        vista->scrollTo(entrada);
        QTest::mouseClick(vista->viewport(), Qt::LeftButton, {}, vista->visualRect(entrada).center());
        QVERIFY(!lista->Abierta());
        QCOMPARE(QApplication::focusWidget(), caja);
    } else {
        caja->setFocus();
        // "a" proposes ABARROTES EL SOL; leaving the box for the remarks box is what reads that
        // customer.
        Escribir(caja, u"a"_s);
        f->txtObservaciones->setFocus();
    }
    QCOMPARE(f->IdClienteSeleccionado, m_abarrotes);
    QCOMPARE(Receptor(f), Abarrotes);
    // The regime's entry is selected and the uses follow it.
    QCOMPARE(f->txtRegimenFiscalReceptor->currentText(), u"601 - General de Ley Personas Morales"_s);
    // The uses listed depend on the regime just selected.
    QCOMPARE(Elementos(f->txtUsoCFDI),
             (QStringList{u"CP01 - Pagos"_s, u"G03 - Gastos en general"_s, u"S01 - Sin efectos fiscales"_s}));
    QCOMPARE(m_mensajes->textos(), QStringList{});

    // A customer without a regime leaves the box empty, nothing selected;
    // its NULL columns show empty.
    Elegir(f->txtNombreCliente, m_zapateria);
    QCOMPARE(f->IdClienteSeleccionado, m_zapateria);
    QCOMPARE(Receptor(f), (QStringList{u"ZAPATERIA LA BOTA  "_s, u"ZAP010101AB1"_s, u"CALLE 1"_s, {}, {}, {}, {}, {},
                                       {}, u"15"_s, u"bota@correo.mx"_s}));
    QCOMPARE(f->txtRegimenFiscalReceptor->currentIndex(), -1);
    QCOMPARE(f->txtRegimenFiscalReceptor->currentText(), QString());
}

void tst_frmFacturacionCliente::homonimos()
{
    QVERIFY(Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, DIRECCION) VALUES ('ABARROTES EL SOL', "
                     u"'AES030303EF3', 'OTRA CALLE')"_s));
    // The new row is taken as the highest id, which the next check confirms is above the first
    // homonym.
    const qint32 segundo = Valor(u"SELECT MAX(ID) FROM CLIENTES"_s).toInt();
    QVERIFY(segundo > m_abarrotes);
    frmFacturacion *f = Abrir();
    QComboBox *nombre = f->txtNombreCliente;
    // Both homonyms are listed, with the same text and different ids.
    QCOMPARE(Elementos(nombre).count(u"ABARROTES EL SOL"_s), 2);

    // Enter reads by the name alone: the last customer read stays.
    Escribir(nombre, u"abarrotes el sol"_s);
    Enter(nombre);
    QCOMPARE(f->IdClienteSeleccionado, segundo);
    QCOMPARE(f->txtRFC->currentText(), u"AES030303EF3"_s);

    // A pick reads exactly the picked one, and leaving the box keeps it.
    Elegir(nombre, m_abarrotes);
    QCOMPARE(f->IdClienteSeleccionado, m_abarrotes);
    QCOMPARE(f->txtRFC->currentText(), u"AES020202CD2"_s);
    QCOMPARE(f->txtDireccion->text(), u"AV. HIDALGO 5"_s);
    Elegir(nombre, segundo);
    QCOMPARE(f->IdClienteSeleccionado, segundo);
    // Shown only here: the picks above work on a hidden window, but the focus-out below needs an
    // active one.
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    nombre->setFocus();
    f->txtObservaciones->setFocus();
    QCOMPARE(f->IdClienteSeleccionado, segundo);
    QCOMPARE(f->txtDireccion->text(), u"OTRA CALLE"_s);

    // A name with an apostrophe is found.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET CONTRIBUYENTE = 'D''LA ESQUINA' WHERE ID = ?"_s, {segundo}));
    // Emptied first so the keys are not merged with the old name and its proposal.
    Borrar(nombre);
    Escribir(nombre, u"d'la esquina"_s);
    QCOMPARE(nombre->currentText(), u"D'LA ESQUINA"_s);
    Enter(nombre);
    QCOMPARE(f->IdClienteSeleccionado, segundo);
    QCOMPARE(f->txtRFC->currentText(), u"AES030303EF3"_s);
}

void tst_frmFacturacionCliente::clienteEnVentana()
{
    frmFacturacion *f = Abrir();
    Elegir(f->txtNombreCliente, m_abarrotes);

    // Another customer's RFC re-reads the customer in the window.
    f->txtRFC->lineEdit()->selectAll();
    // Typing alone reads nothing; only Enter below looks up.
    Escribir(f->txtRFC, u"ZAP010101AB1"_s);
    QCOMPARE(f->IdClienteSeleccionado, m_abarrotes);
    Enter(f->txtRFC);
    QCOMPARE(f->IdClienteSeleccionado, m_abarrotes);
    // The RFC box is refilled from the customer already chosen, undoing the typed RFC.
    QCOMPARE(f->txtRFC->currentText(), u"AES020202CD2"_s);
    QCOMPARE(f->txtNombreCliente->currentText(), u"ABARROTES EL SOL"_s);

    // Emptied first, the RFC box finds the customer it names.
    Borrar(f->txtRFC);
    Escribir(f->txtRFC, u"zap010101ab1"_s);
    Enter(f->txtRFC);
    QCOMPARE(f->IdClienteSeleccionado, m_zapateria);
    QCOMPARE(f->txtNombreCliente->currentText(), u"ZAPATERIA LA BOTA  "_s);

    // A chosen customer that is no longer there: the RFC box finds
    // nobody and changes nothing; 0 is no customer, and the RFC is read.
    f->IdClienteSeleccionado = m_zapateria + 1000;
    f->txtRFC->lineEdit()->selectAll();
    Escribir(f->txtRFC, u"AES020202CD2"_s);
    Enter(f->txtRFC);
    QCOMPARE(f->IdClienteSeleccionado, m_zapateria + 1000);
    QCOMPARE(f->txtNombreCliente->currentText(), u"ZAPATERIA LA BOTA  "_s);
    // With no customer chosen, Enter looks up by the RFC still in the box.
    f->IdClienteSeleccionado = 0;
    Enter(f->txtRFC);
    QCOMPARE(f->IdClienteSeleccionado, m_abarrotes);
    QCOMPARE(Receptor(f), Abarrotes);
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacionCliente::vaciar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("rfc");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "nombre vaciado")) << motor << false;
        QTest::newRow(NombreFila(motor, "rfc vaciado")) << motor << true;
    }
}

void tst_frmFacturacionCliente::vaciar()
{
    QFETCH(bool, rfc);
    frmFacturacion *f = Abrir();
    Elegir(f->txtRFC, m_abarrotes);
    f->txtNumCtaPag->setText(u"1234"_s);
    // Captured before emptying, to prove the uses do not change.
    const QStringList usos = Elementos(f->txtUsoCFDI);
    QComboBox *caja = rfc ? f->txtRFC : f->txtNombreCliente;

    // Deleting one character keeps the customer.
    caja->lineEdit()->end(false);
    QTest::keyClick(caja->lineEdit(), Qt::Key_Backspace);
    QCOMPARE(f->IdClienteSeleccionado, m_abarrotes);
    QCOMPARE(f->txtDireccion->text(), u"AV. HIDALGO 5"_s);

    Borrar(caja);
    QCOMPARE(f->IdClienteSeleccionado, 0);
    // Emptying clears every receptor field; the term shows "0", and the payment account below is
    // cleared too.
    QCOMPARE(Receptor(f), (QStringList{{}, {}, {}, {}, {}, {}, {}, {}, {}, u"0"_s, {}}));
    QCOMPARE(f->txtNumCtaPag->text(), QString());
    // The regime and the uses stay.
    QCOMPARE(f->txtRegimenFiscalReceptor->currentText(), u"601 - General de Ley Personas Morales"_s);
    QCOMPARE(Elementos(f->txtUsoCFDI), usos);
    // An empty box looks nothing up.
    Enter(caja);
    QCOMPARE(f->IdClienteSeleccionado, 0);
}

// Boxes the window empties (the global invoice's box unticked) forget the
// customer as boxes the clerk empties do: the next RFC finds its own.
void tst_frmFacturacionCliente::vaciadoPorLaVentana()
{
    frmFacturacion *f = Abrir();
    Escribir(f->txtRFC, u"aes020202cd2"_s);
    Enter(f->txtRFC);
    QCOMPARE(f->IdClienteSeleccionado, m_abarrotes);
    f->txtNumCtaPag->setText(u"1234"_s);

    // Ticking the global invoice puts the generic RFC in the box; unticking empties the boxes by
    // code, not by keys.
    f->chkFGlobal->click();
    QCOMPARE(f->txtRFC->currentText(), u"XAXX010101000"_s);
    f->chkFGlobal->click();
    QCOMPARE(f->IdClienteSeleccionado, 0);
    QCOMPARE(Receptor(f), (QStringList{{}, {}, {}, {}, {}, {}, {}, {}, {}, u"0"_s, {}}));
    QCOMPARE(f->txtNumCtaPag->text(), QString());
    // After unticking, the regime shown is 616, not the customer's 601.
    QCOMPARE(f->txtRegimenFiscalReceptor->currentText(), u"616 - Sin obligaciones fiscales"_s);

    Escribir(f->txtRFC, u"zap010101ab1"_s);
    Enter(f->txtRFC);
    QCOMPARE(f->IdClienteSeleccionado, m_zapateria);
    QCOMPARE(Receptor(f), (QStringList{u"ZAPATERIA LA BOTA  "_s, u"ZAP010101AB1"_s, u"CALLE 1"_s, {}, {}, {}, {}, {},
                                       {}, u"15"_s, u"bota@correo.mx"_s}));
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

void tst_frmFacturacionCliente::regimenes()
{
    frmFacturacion *f = Abrir();
    Elegir(f->txtNombreCliente, m_abarrotes);
    QCOMPARE(f->IdClienteSeleccionado, m_abarrotes);
    // Three new invoices in a row; the lists are refilled each time and must not pile up
    // duplicates.
    for (int vez = 0; vez < 3; ++vez)
        f->CmdNuevaFacturacion->click();
    QCOMPARE(f->IdClienteSeleccionado, 0);
    QCOMPARE(Elementos(f->txtRegimenFiscalReceptor),
             (QStringList{u"601 - General de Ley Personas Morales"_s,
                          u"612 - Personas Físicas con Actividades Empresariales y Profesionales"_s,
                          u"616 - Sin obligaciones fiscales"_s}));
    QCOMPARE(f->txtRegimenFiscalReceptor->currentIndex(), -1);
    // The lists of the boxes are refilled, each customer once.
    QCOMPARE(Elementos(f->txtNombreCliente),
             (QStringList{u"ABARROTES EL SOL"_s, u"MOSTRADOR"_s, u"ZAPATERIA LA BOTA  "_s}));
    // Only MOSTRADOR starts with M, so the proposal proves the refilled list is the one
    // completing.
    Escribir(f->txtNombreCliente, u"m"_s);
    QCOMPARE(f->txtNombreCliente->currentText(), u"MOSTRADOR"_s);
}

void tst_frmFacturacionCliente::falloDeBase()
{
    frmFacturacion *f = Abrir();
    // Renaming a column the look-up reads makes its query fail.
    QVERIFY(Ejecutar(u"ALTER TABLE CLIENTES RENAME COLUMN CORREO TO CORREO_X"_s));
    CierreVentanaErrores errores;
    Escribir(f->txtNombreCliente, u"aba"_s);
    Enter(f->txtNombreCliente);
    // QTRY_COMPARE keeps processing events until the error window has been counted once.
    QTRY_COMPARE(errores.veces, 1);
    // The failed read leaves no customer chosen and no field filled.
    QCOMPARE(f->IdClienteSeleccionado, 0);
    QCOMPARE(f->txtDireccion->text(), QString());
}

#include "tst_frmFacturacionCliente.moc"
