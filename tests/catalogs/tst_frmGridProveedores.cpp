/*
 * Exercises the suppliers browser on the database engines supplied as the motor column: init opens
 * a fresh base and registers the catalog windows, and cleanup closes the editor and the browser by
 * name, clears the session user and empties the base. The tests create suppliers, open the browser
 * with Abrir, press function keys on the grid and check the money formatting of its rows, the key
 * search, the key handed to the editor, the question or refusal around a delete, the workbook
 * written by F7 and the menu route. The base starts with GENERICO under key 1, so created
 * suppliers land from row 1 onward.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "FabricaTerceros.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmGridProveedores.h"
#include "catalogs/frmProveedores.h"
#include "core/base/CajaNumero.h"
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

const QString Nombre = u"frmGridProveedores"_s;
const QString Editor = u"frmProveedores"_s;

} // namespace

// The suppliers browser: money columns, the key search, the hand-off of a
// key to the editor, the purchase-register guard of the delete, the export
// and the menu entry.
class tst_frmGridProveedores : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void listaYBusca_data() { AgregarMotores(); }
    void listaYBusca();
    void modificarDaLaClave_data() { AgregarMotores(); }
    void modificarDaLaClave();
    // Written by hand because it adds conCompra, si and borrado beside the motor column that init
    // fetches.
    void eliminar_data();
    void eliminar();
    void tablaVacia_data() { AgregarMotores(); }
    void tablaVacia();
    void exportar_data() { AgregarMotores(); }
    void exportar();
    void abreDesdeElMenu_data() { AgregarMotores(); }
    void abreDesdeElMenu();

private:
    frmGridProveedores *Abrir()
    {
        return m_ventana = qobject_cast<frmGridProveedores *>(ModVentanas::Mostrar(Nombre));
    }

    BaseDePrueba m_base;
    QPointer<frmGridProveedores> m_ventana;
};

void tst_frmGridProveedores::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    RegistroCatalogos::RegistrarVentanas();
}

void tst_frmGridProveedores::cleanup()
{
    CerrarYQuitar({Editor, Nombre});
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

void tst_frmGridProveedores::listaYBusca()
{
    // The seeded GENERICO is 1; these take 2 to 13.
    for (int i = 2; i <= 13; ++i)
        QVERIFY(crearProveedor(u"PROVEEDOR "_s + QString::number(i), i == 2 ? u"1234567.5"_s : u"-20"_s) == i);
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->Label2->text(), u"Catálogo de Proveedores"_s);
    // 13 rows: GENERICO plus the twelve created.
    QCOMPARE(m_ventana->Filas(), 13);
    // Rows are read as columns joined by |. Balances are shown as money with thousands separators
    // and two decimals, the minus sign ahead of the $: 1234567.5 shows as $1,234,567.50 and -20 as
    // -$20.00. The last column shows $1,000.00 for the created suppliers and $0.00 for GENERICO.
    QCOMPARE(FilasDe(m_ventana->DataGrid1).mid(0, 3),
             (QStringList{u"1|GENERICO|$0.00|$0.00"_s, u"2|PROVEEDOR 2|$1,234,567.50|$1,000.00"_s,
                          u"3|PROVEEDOR 3|-$20.00|$1,000.00"_s}));
    const auto *modelo = m_ventana->DataGrid1->model();
    // Only the right-alignment bit is tested, since the role may also carry a vertical flag.
    QCOMPARE(modelo->index(1, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight, int(Qt::AlignRight));

    // With the search column the browser starts on, typing 1 keeps keys 1 and 10 to 13 and drops 2
    // to 9, none of which contains the digit.
    Teclear(m_ventana->TxtBuscar, u"1"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0),
             (QStringList{u"1"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s}));
    // A search's rows are shown as money too.
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 2).value(1), u"-$20.00"_s);
    // Switching to NOMBRE, lower-case gen finds GENERICO alone.
    m_ventana->cmbBuscar->setCurrentText(u"NOMBRE"_s);
    m_ventana->TxtBuscar->clear();
    Teclear(m_ventana->TxtBuscar, u"gen"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 1), QStringList{u"GENERICO"_s});
    QCOMPARE(mensajes.textos(), QStringList());
}

// F3 on row 1 hands ACEROS's key to the editor, which loads its name and its balance of 75; F2
// afterwards opens the editor empty in add mode.
void tst_frmGridProveedores::modificarDaLaClave()
{
    const qint32 clave = crearProveedor(u"ACEROS"_s, u"75"_s);
    QVERIFY(clave > 0);
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(1, 0));
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F3);
    auto *editor = qobject_cast<frmProveedores *>(ModVentanas::Abierta(Editor));
    QVERIFY(editor);
    QCOMPARE(editor->lbltitulos->text(), u"Modificando un Proveedor"_s);
    QCOMPARE(editor->txtNombreProveedor->text(), u"ACEROS"_s);
    QCOMPARE(editor->TDBSaldo->Valor(), Decimal(75));

    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F2);
    auto *nuevo = qobject_cast<frmProveedores *>(ModVentanas::Abierta(Editor));
    QVERIFY(nuevo);
    QCOMPARE(nuevo->lbltitulos->text(), u"Agregando un Proveedor"_s);
    QVERIFY(nuevo->txtNombreProveedor->text().isEmpty());
    QCOMPARE(mensajes.textos(), QStringList());
}

// Three rows per engine: no purchases and answer yes, so the supplier goes; no purchases and
// answer no, so it stays; a purchase of its own, which refuses before any question, so the yes
// answer is never used.
void tst_frmGridProveedores::eliminar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("conCompra");
    QTest::addColumn<bool>("si");
    QTest::addColumn<bool>("borrado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin compras y si")) << motor << false << true << true;
        QTest::newRow(NombreFila(motor, "sin compras y no")) << motor << false << false << false;
        QTest::newRow(NombreFila(motor, "con una compra")) << motor << true << true << false;
    }
}

void tst_frmGridProveedores::eliminar()
{
    QFETCH(bool, conCompra);
    QFETCH(bool, si);
    QFETCH(bool, borrado);
    const qint32 clave = crearProveedor(u"ACEROS"_s);
    QVERIFY(clave > 0);
    const QString texto = QString::number(clave);
    // Another supplier's register does not count.
    QVERIFY(crearRegistroCompra(1, 1));
    // Only here does the new supplier get a purchase register of its own.
    if (conCompra)
        QVERIFY(crearRegistroCompra(clave, 2));
    MensajesGrabadora mensajes;
    // The recorder answers a question box with this row's choice.
    mensajes.Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    QVERIFY(Abrir());
    // Row 1 is ACEROS; row 0 is GENERICO.
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(1, 0));
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F4);
    QStringList vistos;
    // Senas adds the icon and buttons to title and text, so the kind of box is compared as well as
    // its words.
    for (const auto &m : mensajes.mensajes())
        vistos << m.titulo + u" | "_s + m.texto + Senas(m.icono, m.botones);
    // With a purchase, one plain notice naming the key and no question; otherwise one critical
    // Yes/No question with the key between -- marks, so for a key of 2 the question ends in -- 2
    // --.
    const QStringList esperados =
        conCompra ? QStringList{u"Kantelo | Existen Registros de Compra con el Proveedor "_s + texto +
                                Senas(Mensajes::Icono::Ninguno)}
                  : QStringList{u"Kantelo | ¿Esta seguro de Eliminar el Proveedor: -- "_s + texto + u" --"_s +
                                Senas(Mensajes::Icono::Critico, Mensajes::Botones::SiNo)};
    QCOMPARE(vistos, esperados);
    // ACEROS is gone only in the yes row, GENERICO survives in every row, and the grid reloads to
    // 1 or 2 rows to match.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PROVEEDORES WHERE PROVEEDOR = ?"_s, {clave}), borrado ? 0 : 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PROVEEDORES WHERE PROVEEDOR = 1"_s), 1);
    QCOMPARE(m_ventana->Filas(), borrado ? 1 : 2);
}

// Even GENERICO is deleted, so the grid is empty: F3 and F4 each show an exclamation notice, in
// that order, and no editor opens.
void tst_frmGridProveedores::tablaVacia()
{
    QVERIFY(Ejecutar(u"DELETE FROM PROVEEDORES"_s));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F3);
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F4);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             (QStringList{u"Actualización de Registros de Proveedores | No existen Registros que Modificar"_s,
                          u"Eliminando Registros de Proveedores | No existen registros que eliminar"_s}));
    QVERIFY(!ModVentanas::Abierta(Editor));
}

void tst_frmGridProveedores::exportar()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    QVERIFY(crearProveedor(u"ACEROS"_s) > 0);
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    // The scripted name lacks the extension that the saved workbook carries.
    dialogos.archivo = carpeta.filePath(u"proveedores"_s);
    QVERIFY(Abrir());
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F7);
    QCOMPARE(dialogos.propuesta, u"ReportePROVEEDORES.xlsx"_s);
    QVERIFY(QFile::exists(carpeta.filePath(u"proveedores.xlsx"_s)));
    // Every column of the list is a heading; the observations are not exported.
    const QString textos = textosDelLibro(carpeta.filePath(u"proveedores.xlsx"_s));
    for (const QString &columna : {u"<t>PROVEEDOR</t>"_s, u"<t>NOMBRE</t>"_s, u"<t>DIRECCION</t>"_s, u"<t>COLONIA</t>"_s, u"<t>CIUDAD</t>"_s, u"<t>DELEGACION</t>"_s, u"<t>CP</t>"_s, u"<t>ESTADO</t>"_s, u"<t>PAIS</t>"_s, u"<t>RFC</t>"_s, u"<t>TELEFONO</t>"_s, u"<t>SALDO</t>"_s, u"<t>LIMITEDECREDITO</t>"_s, u"<t>PLAZO</t>"_s, u"<t>CORREO</t>"_s})
        QVERIFY2(textos.contains(columna), qPrintable(columna));
    QVERIFY(!textos.contains(u"OBSERVACIONES"_s));
    // NOTA, the observation crearProveedor stores, must not show up as a cell.
    QVERIFY(!textos.contains(u"<t>NOTA</t>"_s));
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | Catalogo Exportado..."_s});
}

void tst_frmGridProveedores::abreDesdeElMenu()
{
    // COMPRAS, with PPROVEEDORES set to 1, is the session user before the main window is built,
    // and the browser is reached through the Proveedores menu entry.
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ACTIVADO, PPROVEEDORES) VALUES (?, ?, ?, ?)"_s,
                     {u"COMPRAS"_s, u"COMPRAS"_s, 1, 1}));
    ModEstandar::UsuarioSesion = u"COMPRAS"_s;
    MensajesGrabadora mensajes;
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    m_ventana = qobject_cast<frmGridProveedores *>(AbrirPorElMenu(*principal, u"Proveedores"_s, Nombre));
    QVERIFY(m_ventana);
    // No supplier was created, so GENERICO is the only row.
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 1), QStringList{u"GENERICO"_s});
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmGridProveedores)
#include "tst_frmGridProveedores.moc"
