/*
 * Tests the concepts browser, a RejillaEstandar opened as frmGridConceptos, and its editor
 * frmConceptos, on each engine. init creates a fresh database, registers the windows and adds four
 * concepts. These sit beside the system's own concepts (AC, AP, FAC-, COM+), which the tests also
 * find. Each test picks a row with ElegirFila, presses F2, F3, F4 or F7 or clicks cmdModificar,
 * captures the messages and reads CONCEPTOS back through Guardado.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "FabricaCatalogosSimples.h"
#include "LibroXlsx.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "catalogs/RegistroCatalogos.h"
#include "catalogs/frmConceptos.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/RejillaCatalogo.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString Rejilla = u"frmGridConceptos"_s;
const QString Editor = u"frmConceptos"_s;

// Returns "DESCRIPCION/FOLIO/TIPO" for a code, e.g. "AJUSTE/5/E". Matching rows are joined with
// ',', so a missing code gives an empty string.
QString Guardado(const QString &concepto)
{
    return Textos(u"SELECT DESCRIPCION || '/' || FOLIO || '/' || TIPO FROM CONCEPTOS WHERE CONCEPTO = ?"_s,
                  {concepto})
        .join(u',');
}

} // namespace

// The movement concepts browser and editor: the guard of the system's own
// concepts, the type a concept opens on and keeps, the folio a change leaves
// alone, the add with its checks, the delete and the export.
class tst_frmConceptos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void lista_data() { AgregarMotores(); }
    void lista();
    void reservados_data();
    void reservados();
    void abreEnSuTipo_data();
    void abreEnSuTipo();
    void modificarNoTocaElFolio_data() { AgregarMotores(); }
    void modificarNoTocaElFolio();
    void agregar_data();
    void agregar();
    void eliminar_data() { AgregarMotores(); }
    void eliminar();
    void sinFilas_data() { AgregarMotores(); }
    void sinFilas();
    void exportar_data() { AgregarMotores(); }
    void exportar();

private:
    RejillaEstandar *AbrirRejilla();
    frmConceptos *Abierto() const { return qobject_cast<frmConceptos *>(ModVentanas::Abierta(Editor)); }

    BaseDePrueba m_base;
    QPointer<RejillaEstandar> m_rejilla;
};

void tst_frmConceptos::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    RegistroCatalogos::RegistrarVentanas();
    // Four editable concepts with type codes S, CC, CP and E. FAC-1 shares its start with the
    // reserved FAC- but is not refused.
    QVERIFY(Conceptos({{u"FAC-1"_s, u"FACTURA MANUAL"_s, 8, u"S"_s},
                       {u"CARC"_s, u"CARGO A CLIENTE"_s, 3, u"CC"_s},
                       {u"CARP"_s, u"CARGO A PROVEEDOR"_s, 0, u"CP"_s},
                       {u"AJU+"_s, u"AJUSTE"_s, 5, u"E"_s}}));
}

void tst_frmConceptos::cleanup()
{
    CerrarYQuitar({Editor, Rejilla});
    m_base.Limpiar();
}

RejillaEstandar *tst_frmConceptos::AbrirRejilla()
{
    // The QPointer lets later checks notice if the browser was destroyed.
    m_rejilla = qobject_cast<RejillaEstandar *>(ModVentanas::Mostrar(Rejilla));
    return m_rejilla;
}

void tst_frmConceptos::lista()
{
    QVERIFY(AbrirRejilla());
    QCOMPARE(m_rejilla->Label2->text(), u"Catálogo de Conceptos"_s);
    // The grid shows type names such as "CARGO CLIENTE", not the stored codes.
    m_rejilla->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    Teclear(m_rejilla->TxtBuscar, u"cargo"_s);
    QCOMPARE(FilasDe(m_rejilla->DataGrid1), (QStringList{u"CARC|CARGO A CLIENTE|3|CARGO CLIENTE"_s,
                                                         u"CARP|CARGO A PROVEEDOR|0|CARGO PROVEEDOR"_s}));
    // The search box is emptied first, so the second search does not build on "cargo".
    m_rejilla->TxtBuscar->clear();
    m_rejilla->cmbBuscar->setCurrentText(u"CONCEPTO"_s);
    Teclear(m_rejilla->TxtBuscar, u"a"_s);
    // Only codes starting with A come back, in code order. CARC, CARP and FAC-1 contain an A but
    // are left out.
    QCOMPARE(FilasDe(m_rejilla->DataGrid1),
             (QStringList{u"AC|ABONO DE CLIENTE|0|ABONO CLIENTE"_s, u"AJU+|AJUSTE|5|ENTRADA INVENTARIO"_s,
                          u"AP|ABONO DE PROVEEDOR|0|ABONO PROVEEDOR"_s}));
}

void tst_frmConceptos::reservados_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("concepto");
    QTest::addColumn<int>("tecla");
    QTest::addColumn<QString>("rechazo"); // empty: the editor opens
    for (const QString &motor : BaseDePrueba::Motores()) {
        // FAC-, AP and COM+ are system concepts refused for both modify and delete, while FAC-1
        // opens normally.
        QTest::newRow(NombreFila(motor, "modificar FAC-"))
            << motor << u"FAC-"_s << int(Qt::Key_F3)
            << u"No es posible Modificar el Concepto FAC- ya que es un Concepto Interno del Sistema"_s;
        QTest::newRow(NombreFila(motor, "eliminar FAC-"))
            << motor << u"FAC-"_s << int(Qt::Key_F4)
            << u"No es posible Eliminar el Concepto FAC- ya que es un Concepto Interno del Sistema"_s;
        QTest::newRow(NombreFila(motor, "modificar AP"))
            << motor << u"AP"_s << int(Qt::Key_F3)
            << u"No es posible Modificar el Concepto AP ya que es un Concepto Interno del Sistema"_s;
        QTest::newRow(NombreFila(motor, "eliminar COM+"))
            << motor << u"COM+"_s << int(Qt::Key_F4)
            << u"No es posible Eliminar el Concepto COM+ ya que es un Concepto Interno del Sistema"_s;
        QTest::newRow(NombreFila(motor, "modificar FAC-1"))
            << motor << u"FAC-1"_s << int(Qt::Key_F3) << QString();
        QTest::newRow(NombreFila(motor, "eliminar FAC-1"))
            << motor << u"FAC-1"_s << int(Qt::Key_F4) << QString();
    }
}

void tst_frmConceptos::reservados()
{
    QFETCH(QString, concepto);
    QFETCH(int, tecla);
    QFETCH(QString, rechazo);
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    // Selects the row whose column 0, the code, equals the concept.
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 0, concepto));
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key(tecla));
    if (!rechazo.isEmpty()) {
        // The refusal is shown with no icon, and no editor opens.
        QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | "_s + rechazo});
        QVERIFY(!Abierto());
        return;
    }
    QCOMPARE(mensajes.textos(), QStringList());
    frmConceptos *ventana = Abierto();
    QVERIFY(ventana);
    QCOMPARE(ventana->lbltitulos->text(),
             tecla == Qt::Key_F3 ? u"Modificando un concepto"_s : u"Eliminando un concepto"_s);
    QCOMPARE(ventana->txtconcepto->text(), concepto);
}

void tst_frmConceptos::abreEnSuTipo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("concepto");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("guardado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "salida"))
            << motor << u"FAC-1"_s << u"Salida Inventario"_s << u"FACTURA MANUAL/8/S"_s;
        QTest::newRow(NombreFila(motor, "cargo cliente"))
            << motor << u"CARC"_s << u"Cargo Cliente"_s << u"CARGO A CLIENTE/3/CC"_s;
        QTest::newRow(NombreFila(motor, "cargo proveedor"))
            << motor << u"CARP"_s << u"Cargo Proveedor"_s << u"CARGO A PROVEEDOR/0/CP"_s;
    }
}

// The type combo opens on the description of the stored code (S, CC, CP). Accepting unchanged
// stores the same code back with the folio intact. In modify mode the code and folio are locked.
void tst_frmConceptos::abreEnSuTipo()
{
    QFETCH(QString, concepto);
    QFETCH(QString, entrada);
    QFETCH(QString, guardado);
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 0, concepto));
    QTest::mouseClick(m_rejilla->cmdModificar, Qt::LeftButton);
    frmConceptos *ventana = Abierto();
    QVERIFY(ventana);
    QCOMPARE(ventana->txtTipo->currentText(), entrada);
    QVERIFY(!ventana->txtconcepto->isEnabled());
    QVERIFY(!ventana->tdbFolio->isEnabled());
    QVERIFY(ventana->txtdescripcion->isEnabled());
    QVERIFY(ventana->txtTipo->isEnabled());
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QVERIFY(VentanaCerrada(Editor));
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(Guardado(concepto), guardado);
}

void tst_frmConceptos::modificarNoTocaElFolio()
{
    QVERIFY(AbrirRejilla());
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 0, u"AJU+"_s));
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    frmConceptos *ventana = Abierto();
    QVERIFY(ventana);
    // The editor shows the folio loaded when it opened.
    QCOMPARE(ventana->tdbFolio->Valor(), Decimal(5));
    // A movement on another workstation takes folio 6 meanwhile.
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 6 WHERE CONCEPTO = 'AJU+'"_s));
    ventana->txtdescripcion->setText(u"AJUSTE DE SALIDA"_s);
    ventana->txtTipo->setCurrentText(u"Salida Inventario"_s);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QVERIFY(VentanaCerrada(Editor));
    // The save keeps folio 6 from the database, not the 5 the editor loaded, and stores S for
    // "Salida Inventario".
    QCOMPARE(Guardado(u"AJU+"_s), u"AJUSTE DE SALIDA/6/S"_s);
}

void tst_frmConceptos::agregar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("concepto");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<bool>("cierra");
    QTest::addColumn<QString>("guardado"); // of MER-
    const QString senas = Senas(Mensajes::Icono::Exclamacion);
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Lower-case entries are stored upper-cased. "Abono Proveedor" is stored as AP, along with
        // the folio 12 set below.
        QTest::newRow(NombreFila(motor, "nuevo"))
            << motor << u"mer-"_s << u"merma"_s << QStringList() << true << u"MERMA/12/AP"_s;
        QTest::newRow(NombreFila(motor, "sin codigo"))
            << motor << QString() << u"merma"_s
            << QStringList{u"ZORVATFAC (Validando  el campo concepto) | El campo concepto es requerido"_s +
                           senas}
            << false << QString();
        QTest::newRow(NombreFila(motor, "sin descripcion"))
            << motor << u"mer-"_s << u" "_s
            << QStringList{u"ZORVATFAC (Validando  el campo descripcion) | El campo descripcion es requerido"_s +
                           senas}
            << false << QString();
        // A duplicate code is reported with no icon, and the window still closes. agregar then
        // checks that AJU+ kept its data.
        QTest::newRow(NombreFila(motor, "repetido"))
            << motor << u"aju+"_s << u"otro"_s
            << QStringList{u"Kantelo | Ya existe el concepto AJU+"_s + Senas(Mensajes::Icono::Ninguno)}
            << true << QString();
    }
}

void tst_frmConceptos::agregar()
{
    QFETCH(QString, concepto);
    QFETCH(QString, descripcion);
    QFETCH(QStringList, vistos);
    QFETCH(bool, cierra);
    QFETCH(QString, guardado);
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    // F2 in the search box opens the editor in add mode, on the first of the four types.
    QTest::keyClick(m_rejilla->TxtBuscar, Qt::Key_F2);
    frmConceptos *ventana = Abierto();
    QVERIFY(ventana);
    QCOMPARE(ventana->lbltitulos->text(), u"Agregando un concepto"_s);
    QCOMPARE(ventana->txtTipo->currentText(), u"Entrada Inventario"_s);
    QCOMPARE(ventana->txtTipo->count(), 4);
    // A type is picked from the list; typing changes nothing.
    Teclear(ventana->txtTipo, u"s"_s);
    QCOMPARE(ventana->txtTipo->currentText(), u"Entrada Inventario"_s);
    Teclear(ventana->txtconcepto, concepto);
    Teclear(ventana->txtdescripcion, descripcion);
    // The folio is set directly rather than typed.
    ventana->tdbFolio->setValor(Decimal(12));
    ventana->txtTipo->setCurrentText(u"Abono Proveedor"_s);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), vistos);
    // Waits the longer timeout only when the window is expected to close, and a short one to
    // confirm it stays.
    QCOMPARE(VentanaCerrada(Editor, cierra ? 2000 : 100), cierra);
    QCOMPARE(Guardado(u"MER-"_s), guardado);
    QCOMPARE(Guardado(u"AJU+"_s), u"AJUSTE/5/E"_s);
}

void tst_frmConceptos::eliminar()
{
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 0, u"CARP"_s));
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F4);
    frmConceptos *ventana = Abierto();
    QVERIFY(ventana);
    // In delete mode every field is locked, so only the accept acts.
    for (QWidget *control : std::initializer_list<QWidget *>{ventana->txtconcepto, ventana->txtdescripcion,
                                                             ventana->tdbFolio, ventana->txtTipo})
        QVERIFY2(!control->isEnabled(), qPrintable(control->objectName()));
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QVERIFY(VentanaCerrada(Editor));
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(Guardado(u"CARP"_s), QString());
    // 16 concepts exist after init; deleting CARP, with no question asked, leaves 15.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CONCEPTOS"_s), 15);
}

void tst_frmConceptos::sinFilas()
{
    QVERIFY(Ejecutar(u"DELETE FROM CONCEPTOS"_s));
    MensajesGrabadora mensajes;
    QVERIFY(AbrirRejilla());
    // On an empty catalog, F3 and F4 each warn that there is nothing to act on, and neither opens
    // the editor.
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F4);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             (QStringList{u"Modificar Conceptos | No existen Registros que Modificar"_s,
                          u"Cancelar Conceptos | No existen Registros para Cancelar"_s}));
    QVERIFY(!Abierto());
}

void tst_frmConceptos::exportar()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    // The dialog is answered with a name without extension, and the file appears as
    // conceptos.xlsx, so the export adds ".xlsx".
    dialogos.archivo = carpeta.filePath(u"conceptos"_s);
    QVERIFY(AbrirRejilla());
    QTest::keyClick(m_rejilla->TxtBuscar, Qt::Key_F7);
    QCOMPARE(dialogos.propuesta, u"ReporteCONCEPTOS.xlsx"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | Catalogo Exportado..."_s});
    const Hoja hoja = LeerHoja(carpeta.filePath(u"conceptos.xlsx"_s));
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    // The stored type codes, not the grid's names, and no folio.
    QStringList encabezados;
    // Row 7 holds the headers. Each cell is read up to " | " to keep its text.
    for (const QString &celda : {u"A7"_s, u"B7"_s, u"C7"_s, u"D7"_s})
        encabezados << hoja.celdas.value(celda).section(u" | "_s, 0, 0);
    // D7 is empty, so only three columns are exported.
    QCOMPARE(encabezados, (QStringList{u"'CONCEPTO"_s, u"'DESCRIPCION"_s, u"'TIPO"_s, QString()}));
    QCOMPARE(hoja.celdas.value(u"A8"_s).section(u" | "_s, 0, 0), u"'AC"_s);
    // C8 holds AC's stored type code, matching the comment above.
    QCOMPARE(hoja.celdas.value(u"C8"_s).section(u" | "_s, 0, 0), u"'AC"_s);
}

KANTELO_PRUEBA(tst_frmConceptos)
#include "tst_frmConceptos.moc"
