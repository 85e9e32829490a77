/*
 * Exercises the customers browser on the database engines supplied as the motor column. Each test
 * starts from a fresh base set up in init, opens the browser through ModVentanas, drives it with
 * typed text, function keys and clicks, and checks the grid, the editor it opens, the exported
 * workbook or the route through the main menu. A MensajesGrabadora is created before the window
 * opens so the message boxes shown afterwards are recorded; an empty list means none appeared.
 * cleanup closes the editor and the browser by name and clears the session user before emptying
 * the base, so what one test leaves does not reach the next.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmClientes.h"
#include "catalogs/frmGridClientes.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/Sesion.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Registered names that ModVentanas opens, looks up and closes; Editor is the window the browser's
// commands open.
const QString Nombre = u"frmGridClientes"_s;
const QString Editor = u"frmClientes"_s;

} // namespace

// The customers browser: its rows and searches, the hand-off of a row to
// the editor for each command, the export and the menu entry.
class tst_frmGridClientes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    // Each _data adds the motor column that init fetches, so the test runs once per engine.
    void listaYBusca_data() { AgregarMotores(); }
    void listaYBusca();
    void sinFilasNoHaceNada_data() { AgregarMotores(); }
    void sinFilasNoHaceNada();
    void cadaOrdenRehaceElEditor_data() { AgregarMotores(); }
    void cadaOrdenRehaceElEditor();
    void exportar_data() { AgregarMotores(); }
    void exportar();
    void abreDesdeElMenu_data() { AgregarMotores(); }
    void abreDesdeElMenu();

private:
    // Keeps the shown window in m_ventana, whose QPointer turns null if the window is destroyed.
    frmGridClientes *Abrir() { return m_ventana = qobject_cast<frmGridClientes *>(ModVentanas::Mostrar(Nombre)); }

    BaseDePrueba m_base;
    QPointer<frmGridClientes> m_ventana;
};

void tst_frmGridClientes::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(prepararTablasTerceros());
    RegistroCatalogos::RegistrarVentanas();
}

void tst_frmGridClientes::cleanup()
{
    // Closing by name also covers the editor, which a test may leave open behind the browser.
    CerrarYQuitar({Editor, Nombre});
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

void tst_frmGridClientes::listaYBusca()
{
    // The table is emptied so the grid holds exactly these three rows, in the order they were
    // created.
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES"_s));
    const qint32 obrien = crearCliente({.nombre = u"O'BRIEN JUAN"_s, .rfc = u"OBJU800101AB1"_s});
    const qint32 obregon = crearCliente({.nombre = u"OBREGON"_s, .rfc = u"OBR010101AB1"_s});
    const qint32 acme = crearCliente({.nombre = u"ACME"_s, .rfc = u"ACM010101AB1"_s});
    QVERIFY(obrien > 0 && obregon > 0 && acme > 0);
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->Label2->text(), u"Catálogo de Clientes"_s);
    // The model carries 19 columns but not all are shown: column 3 is visible while columns 4 and
    // 18 are hidden.
    QCOMPARE(m_ventana->DataGrid1->model()->columnCount(), 19);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 2), (QStringList{u"O'BRIEN JUAN"_s, u"OBREGON"_s, u"ACME"_s}));
    QVERIFY(!m_ventana->DataGrid1->isColumnHidden(3));
    QVERIFY(m_ventana->DataGrid1->isColumnHidden(4));
    QVERIFY(m_ventana->DataGrid1->isColumnHidden(18));
    QCOMPARE(m_ventana->cmbBuscar->currentText(), u"CONTRIBUYENTE"_s);

    // Lower-case input is shown raised, and the quote is matched as text: O'B selects O'BRIEN JUAN
    // but not OBREGON, which has no quote.
    Teclear(m_ventana->TxtBuscar, u"o'b"_s);
    QCOMPARE(m_ventana->TxtBuscar->text(), u"O'B"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), QStringList{QString::number(obrien)});
    // By RFC, OBR matches OBREGON's OBR010101AB1 but not O'Brien's OBJU800101AB1; the box is
    // cleared first so the new text does not add to O'B.
    m_ventana->cmbBuscar->setCurrentText(u"RFC"_s);
    m_ventana->TxtBuscar->clear();
    Teclear(m_ventana->TxtBuscar, u"obr"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), QStringList{QString::number(obregon)});
    QCOMPARE(mensajes.textos(), QStringList());
}

// With a search that matches nothing, the edit and delete commands open no editor, show no message
// and delete nothing; the count of 1 shows ACME survived.
void tst_frmGridClientes::sinFilasNoHaceNada()
{
    QVERIFY(crearCliente({.nombre = u"ACME"_s}) > 0);
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    Teclear(m_ventana->TxtBuscar, u"ZZZ"_s);
    QCOMPARE(m_ventana->Filas(), 0);
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F3);
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F4);
    QTest::mouseClick(m_ventana->cmdEliminar, Qt::LeftButton);
    QVERIFY(!ModVentanas::Abierta(Editor));
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES"_s), 1);
}

// Each command closes the editor a previous command opened and builds a new one: the QPointer to
// the first editor turns null once F4 is pressed, and F2 yields a blank editor whose price list is
// back at PRECIO 1 although SEGUNDO had PRECIO 4.
void tst_frmGridClientes::cadaOrdenRehaceElEditor()
{
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES"_s));
    QVERIFY(crearCliente({.nombre = u"PRIMERO"_s, .tipoPrecio = 2}) > 0);
    QVERIFY(crearCliente({.nombre = u"SEGUNDO"_s, .tipoPrecio = 4}) > 0);
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F3);
    QPointer<frmClientes> primero = qobject_cast<frmClientes *>(ModVentanas::Abierta(Editor));
    QVERIFY(primero);
    QCOMPARE(primero->txtNombreCliente->text(), u"PRIMERO"_s);

    // Moving to row 1 makes F4 act on SEGUNDO rather than on the first row that F3 used.
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(1, 0));
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F4);
    QVERIFY(primero.isNull());
    auto *segundo = qobject_cast<frmClientes *>(ModVentanas::Abierta(Editor));
    QVERIFY(segundo);
    QCOMPARE(segundo->lbltitulos->text(), u"Eliminando un cliente"_s);
    QCOMPARE(segundo->txtNombreCliente->text(), u"SEGUNDO"_s);
    QCOMPARE(segundo->txtPrecios->currentText(), u"PRECIO 4"_s);

    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F2);
    auto *nuevo = qobject_cast<frmClientes *>(ModVentanas::Abierta(Editor));
    QVERIFY(nuevo);
    QCOMPARE(nuevo->lbltitulos->text(), u"Agregando un cliente"_s);
    QVERIFY(nuevo->txtNombreCliente->text().isEmpty());
    QVERIFY(nuevo->txtNombreCliente->isEnabled());
    QCOMPARE(nuevo->txtPrecios->currentText(), u"PRECIO 1"_s);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridClientes::exportar()
{
    // The folder and the workbook in it are removed when carpeta goes out of scope.
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    QVERIFY(crearCliente() > 0);
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    // The scripted file name has no extension, yet the workbook appears as clientes.xlsx, so the
    // extension is added after the dialog; propuesta keeps the name the browser proposed.
    dialogos.archivo = carpeta.filePath(u"clientes"_s);
    QVERIFY(Abrir());
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F7);
    QCOMPARE(dialogos.propuesta, u"ReporteCLIENTES.xlsx"_s);
    QVERIFY(QFile::exists(carpeta.filePath(u"clientes.xlsx"_s)));
    // Every column of the list is a heading; the observations are not exported.
    const QString textos = textosDelLibro(carpeta.filePath(u"clientes.xlsx"_s));
    for (const QString &columna : {u"<t>ID</t>"_s, u"<t>CONTRIBUYENTE</t>"_s, u"<t>RFC</t>"_s, u"<t>DIRECCION</t>"_s, u"<t>COLONIA</t>"_s, u"<t>CIUDAD</t>"_s, u"<t>DELEGACION</t>"_s, u"<t>CP</t>"_s, u"<t>ESTADO</t>"_s, u"<t>PAIS</t>"_s, u"<t>PLAZO</t>"_s, u"<t>CORREO</t>"_s, u"<t>METODOPAGO</t>"_s, u"<t>NUMCTAPAG</t>"_s, u"<t>TIPOPRECIO</t>"_s, u"<t>LIMITEDECREDITO</t>"_s, u"<t>TELEFONO</t>"_s, u"<t>REGIMENFISCALRECEPTOR</t>"_s})
        QVERIFY2(textos.contains(columna), qPrintable(columna));
    QVERIFY(!textos.contains(u"OBSERVACIONES"_s));
    QVERIFY(!textos.contains(u"<t>SIN NOTAS</t>"_s));
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | Catalogo Exportado..."_s});
}

// A user with PCLIENTES set to 1 becomes the session user before the main window is created; the
// browser is then reached through the Clientes menu entry and must list every row of CLIENTES.
void tst_frmGridClientes::abreDesdeElMenu()
{
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ACTIVADO, PCLIENTES) VALUES (?, ?, ?, ?)"_s,
                     {u"VENDEDOR"_s, u"VENDEDOR"_s, 1, 1}));
    ModEstandar::UsuarioSesion = u"VENDEDOR"_s;
    MensajesGrabadora mensajes;
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    m_ventana = qobject_cast<frmGridClientes *>(AbrirPorElMenu(*principal, u"Clientes"_s, Nombre));
    QVERIFY(m_ventana);
    QCOMPARE(m_ventana->Filas(), int(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES"_s)));
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmGridClientes)
#include "tst_frmGridClientes.moc"
