/*
 * Tests the branches browser against each database engine that AgregarMotores supplies. init opens
 * a fresh database and registers the company windows. It then registers, under the editor's name,
 * a callback that logs "mode|key", and seeds four branches. cleanup closes both windows, clears
 * the session user and wipes the database. Each test opens the browser through
 * ModVentanas::Mostrar or the main window's menu, drives it with keys and clicks, and checks the
 * grid, the recorded messages and the rows left in SUCURSALES.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "company/RegistroEmpresa.h"
#include "company/frmDatosSucursales.h"
#include "company/frmGridSucursal.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/Sesion.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Registry name used both to open the browser and, in cleanup, to close it.
const QString Nombre = u"frmGridSucursal"_s;
const QString Editor = u"frmDatosSucursales"_s;
// Title expected on every refusal the delete command shows; the confirmation prompt uses a
// different caption.
const QString Titulo = u"Eliminando Registros de Sucursales"_s;

// Replaces the whole SUCURSALES table with one row per key, filling the other columns from the
// key: "MAR" gives MAR|SUCURSAL MAR|CALLE MAR|FMAR, the exact row text the grid checks expect. It
// stops at the first failing statement, so earlier rows stay. An empty list leaves the table
// empty.
bool Sucursales(const QStringList &claves)
{
    if (!Ejecutar(u"DELETE FROM SUCURSALES"_s))
        return false;
    for (const QString &clave : claves)
        if (!Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, DIRECCION, SERIEFACTURA) VALUES (?, ?, ?, ?)"_s,
                      QVariantList{clave, QString(u"SUCURSAL "_s + clave), QString(u"CALLE "_s + clave),
                                   QString(u"F"_s + clave)}))
            return false;
    return true;
}

// Reads the stored keys in key order. A failed read returns one marker entry rather than an empty
// list, so it can never pass for an emptied table.
QStringList Guardadas()
{
    QStringList claves;
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    if (!q.exec(u"SELECT SUCURSAL FROM SUCURSALES ORDER BY SUCURSAL"_s))
        return {u"<falló>"_s};
    while (q.next())
        claves << q.value(0).toString();
    return claves;
}

} // namespace

// The branches browser: its rows, the editor hand-off by name, the delete
// rule with its refusals, the export and the menu entry.
class tst_frmGridSucursal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listaYBusca_data() { AgregarMotores(); }
    void listaYBusca();
    void abreElEditor_data() { AgregarMotores(); }
    void abreElEditor();
    void eliminar_data();
    void eliminar();
    void exportar_data() { AgregarMotores(); }
    void exportar();
    void abreDesdeElMenu_data() { AgregarMotores(); }
    void abreDesdeElMenu();

private:
    frmGridSucursal *Abrir();

    BaseDePrueba m_base;
    QPointer<frmGridSucursal> m_ventana;
    QStringList m_editores; // mode and key each stand-in editor was made with
};

void tst_frmGridSucursal::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    RegistroEmpresa::RegistrarVentanas();
    m_editores.clear();
    // The list is cleared just before, so every entry comes from the current test. Each entry
    // joins the editor's static opcion and IDSUCURSAL as they stand when the callback runs.
    RegistrarSuplente(Editor, [this] {
        m_editores << frmDatosSucursales::opcion + u'|' + frmDatosSucursales::IDSUCURSAL;
    });
    // Seeded out of order on purpose, so the sorted grid below shows that the browser orders by
    // key.
    QVERIFY(Sucursales({u"MATRIZ"_s, u"CENTRO"_s, u"NORTE"_s, u"MAR"_s}));
}

void tst_frmGridSucursal::cleanup()
{
    CerrarYQuitar({Editor, Nombre});
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

frmGridSucursal *tst_frmGridSucursal::Abrir()
{
    m_ventana = qobject_cast<frmGridSucursal *>(ModVentanas::Mostrar(Nombre));
    return m_ventana;
}

void tst_frmGridSucursal::listaYBusca()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->Label2->text(), u"Catálogo de Sucursales"_s);
    // Key order puts CENTRO, MAR, MATRIZ and NORTE in that sequence, whatever the insert order
    // was.
    QCOMPARE(FilasDe(m_ventana->DataGrid1),
             (QStringList{u"CENTRO|SUCURSAL CENTRO|CALLE CENTRO|FCENTRO"_s, u"MAR|SUCURSAL MAR|CALLE MAR|FMAR"_s,
                          u"MATRIZ|SUCURSAL MATRIZ|CALLE MATRIZ|FMATRIZ"_s,
                          u"NORTE|SUCURSAL NORTE|CALLE NORTE|FNORTE"_s}));
    // Typed in lower case on the default search column, "ma" keeps only MAR and MATRIZ, with
    // MATRIZ second.
    Teclear(m_ventana->TxtBuscar, u"ma"_s);
    QCOMPARE(m_ventana->DataGrid1->model()->rowCount(), 2);
    QCOMPARE(m_ventana->DataGrid1->model()->index(1, 0).data().toString(), u"MATRIZ"_s);
    m_ventana->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    m_ventana->TxtBuscar->clear();
    // After the column switches to DESCRIPCION, only "SUCURSAL NORTE" matches.
    Teclear(m_ventana->TxtBuscar, u"sucursal n"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1), QStringList{u"NORTE|SUCURSAL NORTE|CALLE NORTE|FNORTE"_s});
    QCOMPARE(m_ventana->cmbBuscar->count(), 2);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridSucursal::abreElEditor()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    // F2 asks for a new branch, so the editor gets mode NUEVO and an empty key.
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F2);
    QCOMPARE(m_editores, QStringList{u"NUEVO|"_s});
    // Closes the first editor so that the next request is checked on its own.
    delete ModVentanas::Abierta(Editor);

    // Row 3 in key order is NORTE, so Modificar hands over ACTUALIZAR|NORTE.
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(3, 0));
    QTest::mouseClick(m_ventana->cmdModificar, Qt::LeftButton);
    QCOMPARE(m_editores, (QStringList{u"NUEVO|"_s, u"ACTUALIZAR|NORTE"_s}));
    QVERIFY(ModVentanas::Abierta(Editor));
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridSucursal::eliminar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("sucursales");
    QTest::addColumn<QString>("referencia"); // statement naming branch CENTRO, or none
    QTest::addColumn<bool>("si");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<QStringList>("quedan");
    // CENTRO sorts before MATRIZ, so it is the first grid row and the branch that F4 acts on in
    // every case below.
    const QStringList dos{u"CENTRO"_s, u"MATRIZ"_s};
    const QString pregunta = u"Kantelo | ¿Esta seguro de Eliminar la Sucursal: -- CENTRO --"_s +
                             Senas(Mensajes::Icono::Critico, Mensajes::Botones::SiNo);
    // Refusal shown when another table still names CENTRO; the branch must then survive even after
    // a yes.
    const QString usada = Titulo + u" | No es posible eliminar la Sucursal CENTRO, tiene almacenes o documentos registrados"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "libre y si")) << motor << dos << QString() << true
                                                       << QStringList{pregunta} << QStringList{u"MATRIZ"_s};
        QTest::newRow(NombreFila(motor, "libre y no")) << motor << dos << QString() << false
                                                       << QStringList{pregunta} << dos;
        // A warehouse row naming CENTRO blocks the delete.
        QTest::newRow(NombreFila(motor, "con almacen"))
            << motor << dos
            << u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES ('CENTRO', '1', 'A')"_s << true
            << QStringList{usada} << dos;
        // An invoice row naming CENTRO blocks it the same way.
        QTest::newRow(NombreFila(motor, "con factura"))
            << motor << dos << u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO) VALUES ('CENTRO', 'A', 1)"_s << true
            << QStringList{usada} << dos;
        // The last remaining branch is refused even when the answer is yes.
        QTest::newRow(NombreFila(motor, "la unica"))
            << motor << QStringList{u"CENTRO"_s} << QString() << true
            << QStringList{Titulo + u" | No es posible eliminar la única Sucursal registrada"_s}
            << QStringList{u"CENTRO"_s};
        // An empty table gets its own refusal and stays empty.
        QTest::newRow(NombreFila(motor, "ninguna")) << motor << QStringList{} << QString() << true
                                                    << QStringList{Titulo + u" | No existen registros que eliminar"_s}
                                                    << QStringList{};
    }
}

void tst_frmGridSucursal::eliminar()
{
    QFETCH(QStringList, sucursales);
    QFETCH(QString, referencia);
    QFETCH(bool, si);
    QFETCH(QStringList, vistos);
    QFETCH(QStringList, quedan);
    QVERIFY(Sucursales(sucursales));
    // Inserted after seeding, so the reference names a branch that exists.
    if (!referencia.isEmpty())
        QVERIFY(Ejecutar(referencia));
    MensajesGrabadora mensajes;
    // Prepared answer returned to the yes/no confirmation when the browser asks.
    mensajes.Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    QVERIFY(Abrir());
    // F4 pressed on the grid without choosing a row, so the first row (CENTRO) is the target.
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F4);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), vistos);
    QCOMPARE(Guardadas(), quedan);
    // Grid rows must match the stored rows, which shows the browser reloads after a delete.
    QCOMPARE(m_ventana->DataGrid1->model()->rowCount(), quedan.size());
}

void tst_frmGridSucursal::exportar()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    // The scripted save dialog answers with a name without extension. The test then expects the
    // workbook at that name plus .xlsx, and the label must show that full path.
    dialogos.archivo = carpeta.filePath(u"sucursales"_s);
    QVERIFY(Abrir());
    QTest::mouseClick(m_ventana->cmdExportarDatos, Qt::LeftButton);
    QCOMPARE(dialogos.propuesta, u"ReporteSUCURSALES.xlsx"_s);
    const QString libro = carpeta.filePath(u"sucursales.xlsx"_s);
    QVERIFY(QFile::exists(libro));
    QCOMPARE(m_ventana->lblDireccion->text(), libro);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | Catalogo Exportado..."_s});
}

void tst_frmGridSucursal::abreDesdeElMenu()
{
    // GERENTE holds the branches right (PSUCURSALES = 1). It is set as the session user before the
    // main window is built, so the menu entry is usable.
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ACTIVADO, PSUCURSALES) VALUES (?, ?, ?, ?)"_s,
                     {u"GERENTE"_s, u"GERENTE"_s, 1, 1}));
    ModEstandar::UsuarioSesion = u"GERENTE"_s;
    MensajesGrabadora mensajes;
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    m_ventana = qobject_cast<frmGridSucursal *>(AbrirPorElMenu(*principal, u"Sucursales"_s, Nombre));
    QVERIFY(m_ventana);
    // All four seeded branches are listed when the browser is opened from the menu.
    QCOMPARE(m_ventana->DataGrid1->model()->rowCount(), 4);
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmGridSucursal)
#include "tst_frmGridSucursal.moc"
