/*
 * Tests of the warehouses catalog, run once for each database engine in the row data. init opens a
 * fresh base, registers the catalog windows, rebuilds the branches as MATRIZ and NORTE, and adds
 * warehouse 3 of NORTE next to warehouse 1 of MATRIZ that the lists show. Each test drives the
 * browser or the editor through ModVentanas, reads what a MensajesGrabadora caught, and checks
 * ALMACENES, mostly through Guardados. The editor's mode comes either from the static Action and
 * Clave set before it is shown, or from the browser's F2, F3 and F4. cleanup closes both windows
 * by name and clears the base, so no test sees another's rows or windows.
 */
#include "BaseDePrueba.h"
#include "FabricaCatalogosSimples.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmAlmacenes.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/RejillaCatalogo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Names under which ModVentanas shows and finds the two windows; cleanup closes them by the same
// names.
const QString Rejilla = u"frmGridAlmacenes"_s;
const QString Editor = u"frmAlmacenes"_s;

// Every stored warehouse as "SUCURSAL/ALMACEN/DESCRIPCION" ordered by key, so a test compares the
// whole table at once, as in "NORTE/3/TIENDA".
QStringList Guardados()
{
    return Textos(
        u"SELECT SUCURSAL || '/' || ALMACEN || '/' || DESCRIPCION FROM ALMACENES ORDER BY ALMACEN"_s);
}

} // namespace

// The warehouses browser and editor: rows with their branch, the key box's
// filter, the checks of a new warehouse in their order, the branch a change
// keeps, and the delete with its question.
class tst_frmAlmacenes : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void lista_data() { AgregarMotores(); }
    void lista();
    void claveSoloDigitos_data() { AgregarMotores(); }
    void claveSoloDigitos();
    void agregar_data();
    void agregar();
    void sucursalRequerida_data() { AgregarMotores(); }
    void sucursalRequerida();
    void modificarConservaSucursal_data() { AgregarMotores(); }
    void modificarConservaSucursal();
    void sucursalPerdida_data() { AgregarMotores(); }
    void sucursalPerdida();
    void eliminar_data();
    void eliminar();
    void sinFilas_data() { AgregarMotores(); }
    void sinFilas();

private:
    RejillaEstandar *AbrirRejilla();
    frmAlmacenes *Abierto() const { return qobject_cast<frmAlmacenes *>(ModVentanas::Abierta(Editor)); }

    BaseDePrueba m_base;
    QPointer<RejillaEstandar> m_rejilla;
};

void tst_frmAlmacenes::init()
{
    // init reads the row's engine, so every _data of this class must add the motor column first,
    // through AgregarMotores or by hand.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    RegistroCatalogos::RegistrarVentanas();
    // The branch list is rebuilt to exactly these two, in this order; the editor preselects the
    // first, so a new warehouse lands in MATRIZ.
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    for (const auto &[clave, nombre] :
         {std::pair{u"MATRIZ"_s, u"OFICINA MATRIZ"_s}, {u"NORTE"_s, u"SUCURSAL NORTE"_s}})
        QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES (?, ?)"_s, {clave, nombre}));
    // Warehouse 3 is the row other tests pick, modify and delete, and its TIENDA is the
    // description agregar collides with.
    QVERIFY(Almacenes({{u"NORTE"_s, u"3"_s, u"TIENDA"_s}}));
}

void tst_frmAlmacenes::cleanup()
{
    // Closes whichever of the two windows a test left open, before the base goes away.
    CerrarYQuitar({Editor, Rejilla});
    m_base.Limpiar();
}

RejillaEstandar *tst_frmAlmacenes::AbrirRejilla()
{
    // m_rejilla is a QPointer, so once cleanup closes the browser it reads null instead of
    // pointing at a freed window.
    m_rejilla = qobject_cast<RejillaEstandar *>(ModVentanas::Mostrar(Rejilla));
    return m_rejilla;
}

void tst_frmAlmacenes::lista()
{
    // A warehouse whose branch CERRADA is not in SUCURSALES.
    QVERIFY(Almacenes({{u"CERRADA"_s, u"12"_s, u"BODEGA VIEJA"_s}}));
    QVERIFY(AbrirRejilla());
    QCOMPARE(m_rejilla->Label2->text(), u"Catálogo de Almacenes"_s);
    const QAbstractItemModel *modelo = m_rejilla->DataGrid1->model();
    // Column 2 holds the warehouse key that FilasDe(…, 2) reads below; its header comes padded
    // with spaces.
    QCOMPARE(modelo->headerData(1, Qt::Horizontal).toString(), u"DESCRIPCION SUCURSAL"_s);
    QCOMPARE(modelo->headerData(2, Qt::Horizontal).toString(), u"     ALMACEN"_s);
    // A warehouse whose branch is gone is listed, its branch name blank.
    QCOMPARE(FilasDe(m_rejilla->DataGrid1),
             (QStringList{u"MATRIZ|OFICINA MATRIZ|1|ALMACEN MATRIZ"_s, u"CERRADA||12|BODEGA VIEJA"_s,
                          u"NORTE|SUCURSAL NORTE|3|TIENDA"_s}));
    // Both tables have a DESCRIPCION: the search looks at the warehouse's.
    m_rejilla->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    // Only TIENDA begins with T, while ALMACEN MATRIZ holds one inside, so the filter matches from
    // the start of the text.
    Teclear(m_rejilla->TxtBuscar, u"t"_s);
    QCOMPARE(FilasDe(m_rejilla->DataGrid1, 2), QStringList{u"3"_s});
    m_rejilla->TxtBuscar->clear();
    m_rejilla->cmbBuscar->setCurrentText(u"ALMACEN"_s);
    // Keys 1 and 12 begin with 1 and key 3 does not.
    Teclear(m_rejilla->TxtBuscar, u"1"_s);
    QCOMPARE(FilasDe(m_rejilla->DataGrid1, 2), (QStringList{u"1"_s, u"12"_s}));
}

void tst_frmAlmacenes::claveSoloDigitos()
{
    // Action 1 with an empty Clave opens the editor to add, as its title shows; both are static
    // and must be set before Mostrar.
    frmAlmacenes::Action = 1;
    frmAlmacenes::Clave.clear();
    QVERIFY(ModVentanas::Mostrar(Editor));
    frmAlmacenes *ventana = Abierto();
    QVERIFY(ventana);
    QCOMPARE(ventana->lbltitulos->objectName(), u"lblTitulos"_s);
    QCOMPARE(ventana->lbltitulos->text(), u"Agregando un Almacen"_s);
    // Letters, the hyphen and the space are dropped and only five digits fit: "a1-b2 34567" gives
    // the digits 1234567, cut to 12345.
    Teclear(ventana->txtalmacen, u"a1-b2 34567"_s);
    QCOMPARE(ventana->txtalmacen->text(), u"12345"_s);
    // The description is stored in capitals whatever case is typed.
    Teclear(ventana->txtdescripcion, u"bodega"_s);
    QCOMPARE(ventana->txtdescripcion->text(), u"BODEGA"_s);
    // A branch is picked from the list only; the first one comes chosen.
    QVERIFY(!ventana->txtNombreSucursal->isEditable());
    QCOMPARE(ventana->txtNombreSucursal->currentText(), u"OFICINA MATRIZ"_s);
    // A plain non-editable combo box would jump to the entry a typed letter begins, here SUCURSAL
    // NORTE; this one keeps its choice.
    Teclear(ventana->txtNombreSucursal, u"s"_s);
    QCOMPARE(ventana->txtNombreSucursal->currentText(), u"OFICINA MATRIZ"_s);
}

void tst_frmAlmacenes::agregar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("descripcion");
    // vistos is every message expected after Aceptar, in order; the two flags say which boxes end
    // with the rejected background.
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<bool>("claveMarcada");
    QTest::addColumn<bool>("descripcionMarcada");
    // Titles and Senas suffixes are added to the texts of messages shown with an icon other than
    // the Informacion that agregar passes to Vistos.
    const QString atencion = u"Atención | "_s;
    const QString exclamacion = Senas(Mensajes::Icono::Exclamacion);
    const QString ninguno = Senas(Mensajes::Icono::Ninguno);
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Every field valid: the warehouse is saved and the window closes.
        QTest::newRow(NombreFila(motor, "nuevo"))
            << motor << u"4"_s << u"BODEGA"_s << QStringList{u"Kantelo | Almacen Insertado Exitosamente"_s}
            << false << false;
        // An empty key and the description warehouse 3 already has: both refusals are shown, the
        // key's first, and both boxes are marked.
        QTest::newRow(NombreFila(motor, "sin clave y descripcion de otro"))
            << motor << QString() << u"TIENDA"_s
            << QStringList{atencion + u"La Clave del Almacén es Requerida"_s + exclamacion,
                           u"Kantelo | Ya existe la Descripción TIENDA Le Pertenece al Almacen 3 "_s +
                               ninguno}
            << true << true;
        QTest::newRow(NombreFila(motor, "clave de otro"))
            << motor << u"3"_s << u"BODEGA"_s << QStringList{u"Kantelo | Ya existe el Almacen 3"_s + ninguno}
            << true << false;
        // The key box takes only digits, so a leading zero is the case the accept itself must
        // refuse.
        QTest::newRow(NombreFila(motor, "cero a la izquierda"))
            << motor << u"04"_s << u"BODEGA"_s
            << QStringList{atencion + u"La Clave del Almacén no debe comenzar con cero"_s + exclamacion}
            << true << false;
        QTest::newRow(NombreFila(motor, "sin descripcion"))
            << motor << u"4"_s << QString()
            << QStringList{atencion + u"La Descripcion del Almacen es Requerida"_s + exclamacion} << false
            << true;
    }
}

void tst_frmAlmacenes::agregar()
{
    QFETCH(QString, clave);
    QFETCH(QString, descripcion);
    QFETCH(QStringList, vistos);
    QFETCH(bool, claveMarcada);
    QFETCH(bool, descripcionMarcada);
    // Taken before the window opens, so a refused accept can be checked to have changed nothing.
    const QStringList antes = Guardados();
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    // F2 in the search box opens the editor to add.
    QTest::keyClick(m_rejilla->TxtBuscar, Qt::Key_F2);
    frmAlmacenes *ventana = Abierto();
    QVERIFY(ventana);
    Teclear(ventana->txtalmacen, clave);
    Teclear(ventana->txtdescripcion, descripcion);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), vistos);
    // The window only saves and closes when neither box is marked.
    const bool guardado = !claveMarcada && !descripcionMarcada;
    // A save waits up to 2000 ms for the close; a refusal waits 100 ms to confirm the window stays
    // open.
    QCOMPARE(VentanaCerrada(Editor, guardado ? 2000 : 100), guardado);
    if (guardado) {
        // The new warehouse lands in MATRIZ, the branch preselected in the editor.
        QCOMPARE(Guardados(), QStringList(antes) << u"MATRIZ/4/BODEGA"_s);
        return;
    }
    QCOMPARE(Guardados(), antes);
    QCOMPARE(Fondo(ventana->txtalmacen), claveMarcada ? MarcasCaja::Rechazado : MarcasCaja::Blanco);
    QCOMPARE(Fondo(ventana->txtdescripcion), descripcionMarcada ? MarcasCaja::Rechazado : MarcasCaja::Blanco);
}

void tst_frmAlmacenes::sucursalRequerida()
{
    // With no branches the editor's branch list opens empty, so Aceptar has no branch to store.
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    // The Agregar button opens the same add mode that F2 does.
    QTest::mouseClick(m_rejilla->cmdAgregar, Qt::LeftButton);
    frmAlmacenes *ventana = Abierto();
    QVERIFY(ventana);
    Teclear(ventana->txtalmacen, u"4"_s);
    Teclear(ventana->txtdescripcion, u"BODEGA"_s);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{
                 u"Kantelo (Validando  el campo NombreSucursal) | El campo NombreSucursal es requerido"_s});
    QCOMPARE(Fondo(ventana->txtNombreSucursal), MarcasCaja::Rechazado);
    QVERIFY(!VentanaCerrada(Editor, 100));
    // Only warehouses 1 and 3 remain; warehouse 4 was never inserted.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ALMACENES"_s), 2);
}

void tst_frmAlmacenes::modificarConservaSucursal()
{
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    // Picks the row whose key, in column 2, is 3.
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 2, u"3"_s));
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    frmAlmacenes *ventana = Abierto();
    QVERIFY(ventana);
    QCOMPARE(ventana->lbltitulos->text(), u"Modificando un Almacen"_s);
    QCOMPARE(ventana->txtNombreSucursal->currentText(), u"SUCURSAL NORTE"_s);
    QCOMPARE(ventana->txtalmacen->text(), u"3"_s);
    // In modify mode only the description can change; the branch and the key stay locked.
    QVERIFY(!ventana->txtNombreSucursal->isEnabled());
    QVERIFY(!ventana->txtalmacen->isEnabled());
    QVERIFY(ventana->txtdescripcion->isEnabled());
    // A change is not checked: another warehouse's description is kept.
    ventana->txtdescripcion->setText(u"ALMACEN MATRIZ"_s);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Almacen Modificado Exitosamente"_s});
    QVERIFY(VentanaCerrada(Editor));
    // Both warehouses now share ALMACEN MATRIZ, and warehouse 3 stays in NORTE.
    QCOMPARE(Guardados(), (QStringList{u"MATRIZ/1/ALMACEN MATRIZ"_s, u"NORTE/3/ALMACEN MATRIZ"_s}));
}

void tst_frmAlmacenes::sucursalPerdida()
{
    QVERIFY(Almacenes({{u"CERRADA"_s, u"12"_s, u"BODEGA VIEJA"_s}}));
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 2, u"12"_s));
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    frmAlmacenes *ventana = Abierto();
    QVERIFY(ventana);
    // Its branch is gone: the list stays open to give it one.
    QCOMPARE(ventana->txtNombreSucursal->currentIndex(), -1);
    QVERIFY(ventana->txtNombreSucursal->isEnabled());
    QVERIFY(!ventana->txtalmacen->isEnabled());
    // With no branch chosen the accept refuses as it does in sucursalRequerida.
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{
                 u"Kantelo (Validando  el campo NombreSucursal) | El campo NombreSucursal es requerido"_s});
    // Cleared so that the next Vistos sees only what the second accept shows.
    mensajes.limpiar();
    ventana->txtNombreSucursal->setCurrentIndex(ventana->txtNombreSucursal->findText(u"SUCURSAL NORTE"_s));
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Almacen Modificado Exitosamente"_s});
    QVERIFY(VentanaCerrada(Editor));
    // The branch is stored by its key NORTE, not by the name shown in the list.
    QCOMPARE(Textos(u"SELECT SUCURSAL FROM ALMACENES WHERE ALMACEN = '12'"_s), QStringList{u"NORTE"_s});
}

void tst_frmAlmacenes::eliminar_data()
{
    QTest::addColumn<QString>("motor");
    // si is the answer the recorder gives to the delete question.
    QTest::addColumn<bool>("si");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "si")) << motor << true;
        QTest::newRow(NombreFila(motor, "no")) << motor << false;
    }
}

void tst_frmAlmacenes::eliminar()
{
    QFETCH(bool, si);
    MensajesGrabadora mensajes;
    mensajes.Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    QVERIFY(AbrirRejilla());
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 2, u"3"_s));
    // F4 on the grid opens the editor to delete the selected row.
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F4);
    frmAlmacenes *ventana = Abierto();
    QVERIFY(ventana);
    QCOMPARE(ventana->lbltitulos->text(), u"Eliminando un Almacen"_s);
    // Every box is locked in delete mode; a failure names the box that is still enabled.
    for (QWidget *caja : std::initializer_list<QWidget *>{ventana->txtNombreSucursal, ventana->txtalmacen,
                                                          ventana->txtdescripcion})
        QVERIFY2(!caja->isEnabled(), qPrintable(caja->objectName()));
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    // The question is shown either way; the success message follows only a Si.
    QStringList vistos{
        u"Kantelo | ¿Desea Eliminar el Almacen: 3 ? Presione Si para Eliminar ó No para Cancelar.."_s +
        Senas(Mensajes::Icono::Exclamacion, Mensajes::Botones::SiNo)};
    if (si)
        vistos << u"Kantelo | Almacen: 3 Eliminado Exitosamente"_s;
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), vistos);
    // The window closes whether the warehouse was deleted or not.
    QVERIFY(VentanaCerrada(Editor));
    QStringList quedan{u"MATRIZ/1/ALMACEN MATRIZ"_s};
    if (!si)
        quedan << u"NORTE/3/TIENDA"_s;
    QCOMPARE(Guardados(), quedan);
}

void tst_frmAlmacenes::sinFilas()
{
    // An empty table, so neither F3 nor F4 has a row to hand the editor.
    QVERIFY(Ejecutar(u"DELETE FROM ALMACENES"_s));
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F4);
    // Each key gets its own message, under its own title.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             (QStringList{u"Modificar Almacenes | No existen Registros que Modificar"_s,
                          u"Eliminar Almacenes | No existen Registros para Eliminar"_s}));
    // Neither key opened the editor.
    QVERIFY(!Abierto());
}

KANTELO_PRUEBA(tst_frmAlmacenes)
#include "tst_frmAlmacenes.moc"
