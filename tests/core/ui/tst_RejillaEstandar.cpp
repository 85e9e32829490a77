/*
 * Drives RejillaEstandar through RejillaMarcas over the MARCAS table, once for each engine that
 * BaseDePrueba::Motores lists. Before each data row, init opens a fresh base and loads Muestra.
 * cleanup destroys the window before the base is cleared. Each test types into or clicks the
 * window's named controls. It then compares the grid's rows, the keys still stored (Guardadas) and
 * the message boxes that MensajesGrabadora captured.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "core/ui/RejillaCatalogo.h"
#include "core/base/Geometria.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// A member of the family over the brands table; the editor hand-off and
// the delete rule are recorded instead of opening windows.
class RejillaMarcas : public RejillaEstandar {
public:
    // Column widths are in twips: listaTodoEnOrden expects the second column to be Twips(4500)
    // wide.
    RejillaMarcas()
        : RejillaEstandar({
              .nombre = u"frmGridMarcas"_s,
              .titulo = u"Catálogo de Marcas"_s,
              .consulta = u"SELECT MARCA, DESCRIPCION FROM MARCAS"_s,
              .orden = u"ORDER BY MARCA"_s,
              .columnas = {{u"MARCA"_s, 1100}, {u"DESCRIPCION"_s, 4500}},
              .busqueda = {u"MARCA"_s, u"DESCRIPCION"_s},
              .tabla = u"MARCAS"_s,
              .campoClave = u"MARCA"_s,
              .preguntaEliminar = u"¿Esta seguro de Eliminar la Marca: -- "_s,
              .tituloModificar = u"Actualización de Registros de Marcas"_s,
              .tituloEliminar = u"Eliminando Registros de Marcas"_s,
              .camposExportar = {u"MARCA"_s, u"DESCRIPCION"_s},
          })
    {
    }

    // Each hand-off appends one entry in call order, e.g. "Agregar" and then "Modificar 3".
    QStringList llamadas;
    QString vetada; // the key the delete rule refuses

protected:
    void Agregar() override { llamadas << u"Agregar"_s; }
    void Modificar(const QString &clave) override { llamadas << u"Modificar "_s + clave; }
    // For any key other than vetada, this returns an empty reason rather than nullopt. The
    // eliminar cases show that such a reason lets the delete go ahead. The second argument is
    // ignored.
    std::optional<QString> MotivoNoEliminar(const QString &clave, qint64) override
    {
        return clave == vetada ? u"vetada "_s + clave : QString();
    }
};

// Returns a marker instead of an empty list when the query fails. Otherwise a broken query would
// pass cases that expect no rows left.
QStringList Guardadas()
{
    QStringList claves;
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    if (!q.exec(u"SELECT MARCA FROM MARCAS ORDER BY MARCA"_s))
        return {u"<falló>"_s};
    while (q.next())
        claves << q.value(0).toString();
    return claves;
}

// Replaces the whole table and stops at the first statement that fails. Marcas({}) leaves it
// empty.
bool Marcas(const QList<QPair<int, QString>> &filas)
{
    if (!Ejecutar(u"DELETE FROM MARCAS"_s))
        return false;
    for (const auto &[marca, descripcion] : filas)
        if (!Ejecutar(u"INSERT INTO MARCAS (MARCA, DESCRIPCION) VALUES (?, ?)"_s, {marca, descripcion}))
            return false;
    return true;
}

// The rows are inserted out of key order. The keys sort differently as numbers (1, 2, 3, 10, 12,
// 100) than as text (1, 10, 100, 12, 2, 3), so the listing shows which order the grid uses. The
// apostrophe and "%" descriptions feed the search cases.
const QList<QPair<int, QString>> Muestra{
    {12, u"ACME"_s}, {2, u"O'BRIEN"_s}, {1, u"ABETO"_s}, {100, u"BARRO"_s}, {10, u"AB%C"_s}, {3, u"ZETA"_s},
};

} // namespace

// The shared browse grid: listing, search, the command keys, the delete's
// question and refusals, and the export, driven through its named controls.
class tst_RejillaEstandar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // init fetches a motor column, so every test needs a data function. Tests with no other
    // columns take it from AgregarMotores.
    void listaTodoEnOrden_data() { AgregarMotores(); }
    void listaTodoEnOrden();
    void buscar_data();
    void buscar();
    void otraColumnaBuscaDeNuevo_data() { AgregarMotores(); }
    void otraColumnaBuscaDeNuevo();
    void teclas_data() { AgregarMotores(); }
    void teclas();
    void modificarSinFilas_data() { AgregarMotores(); }
    void modificarSinFilas();
    void eliminar_data();
    void eliminar();
    void exportar_data() { AgregarMotores(); }
    void exportar();
    void activarVaciaLaBusqueda_data() { AgregarMotores(); }
    void activarVaciaLaBusqueda();

private:
    BaseDePrueba m_base;
    std::unique_ptr<RejillaMarcas> m_ventana;
};

void tst_RejillaEstandar::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Marcas(Muestra));
}

void tst_RejillaEstandar::cleanup()
{
    // The window is destroyed before Limpiar runs on the base it reads.
    m_ventana.reset();
    m_base.Limpiar();
}

void tst_RejillaEstandar::listaTodoEnOrden()
{
    m_ventana = std::make_unique<RejillaMarcas>();
    // Each row is its cells joined by "|", in numeric key order.
    QCOMPARE(FilasDe(m_ventana->DataGrid1), (QStringList{u"1|ABETO"_s, u"2|O'BRIEN"_s, u"3|ZETA"_s, u"10|AB%C"_s,
                                                       u"12|ACME"_s, u"100|BARRO"_s}));
    // The search column starts on the first name in busqueda.
    QCOMPARE(m_ventana->cmbBuscar->currentText(), u"MARCA"_s);
    QCOMPARE(m_ventana->DataGrid1->model()->headerData(1, Qt::Horizontal).toString(), u"DESCRIPCION"_s);
    QCOMPARE(m_ventana->DataGrid1->columnWidth(1), Twips(4500));
}

void tst_RejillaEstandar::buscar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QStringList>("claves");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The numeric key is matched by the prefix of its text: "1" finds 1, 10, 12 and 100, still
        // listed in key order.
        QTest::newRow(NombreFila(motor, "clave numerica por su texto"))
            << motor << u"MARCA"_s << u"1"_s << QStringList{u"1"_s, u"10"_s, u"12"_s, u"100"_s};
        // Lower-case "ab" finds ABETO and AB%C: the box upper-cases what is typed, as the check on
        // TxtBuscar below shows.
        QTest::newRow(NombreFila(motor, "descripcion en minusculas"))
            << motor << u"DESCRIPCION"_s << u"ab"_s << QStringList{u"1"_s, u"10"_s};
        QTest::newRow(NombreFila(motor, "apostrofo")) << motor << u"DESCRIPCION"_s << u"o'b"_s << QStringList{u"2"_s};
        // What is typed is searched as it is: a "%" or "_" is no wildcard.
        QTest::newRow(NombreFila(motor, "por ciento")) << motor << u"DESCRIPCION"_s << u"a%e"_s << QStringList{};
        // "%" matches only a literal "%", so only AB%C, key 10, qualifies.
        QTest::newRow(NombreFila(motor, "por ciento de la descripcion"))
            << motor << u"DESCRIPCION"_s << u"ab%"_s << QStringList{u"10"_s};
        // Were "_" a wildcard, "z_" would find ZETA.
        QTest::newRow(NombreFila(motor, "guion bajo")) << motor << u"DESCRIPCION"_s << u"z_"_s << QStringList{};
        // Typed SQL is only search text: it finds nothing and raises no message.
        QTest::newRow(NombreFila(motor, "sentencia tecleada"))
            << motor << u"DESCRIPCION"_s << u"' OR 1=1 --"_s << QStringList{};
        QTest::newRow(NombreFila(motor, "ninguna")) << motor << u"DESCRIPCION"_s << u"XYZ"_s << QStringList{};
    }
}

void tst_RejillaEstandar::buscar()
{
    QFETCH(QString, columna);
    QFETCH(QString, tecleado);
    QFETCH(QStringList, claves);
    MensajesGrabadora mensajes;
    m_ventana = std::make_unique<RejillaMarcas>();
    m_ventana->cmbBuscar->setCurrentText(columna);
    Teclear(m_ventana->TxtBuscar, tecleado);
    QCOMPARE(m_ventana->TxtBuscar->text(), tecleado.toUpper());
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), claves);
    QCOMPARE(m_ventana->cmbBuscar->currentText(), columna);
    // No case raises any message, not even the apostrophe or the typed statement.
    QCOMPARE(mensajes.textos(), QStringList());
}

// The typed text stays and is searched again in the newly chosen column.
void tst_RejillaEstandar::otraColumnaBuscaDeNuevo()
{
    MensajesGrabadora mensajes;
    m_ventana = std::make_unique<RejillaMarcas>();
    Teclear(m_ventana->TxtBuscar, u"1"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), (QStringList{u"1"_s, u"10"_s, u"12"_s, u"100"_s}));
    // Moving the combo re-runs the search with the same "1", now on DESCRIPCION, where nothing
    // starts with it.
    QTest::keyClick(m_ventana->cmbBuscar, Qt::Key_Down);
    QCOMPARE(m_ventana->cmbBuscar->currentText(), u"DESCRIPCION"_s);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), QStringList{});
    // With "A" on MARCA nothing matches. Back on DESCRIPCION, ABETO, AB%C and ACME match, keys 1,
    // 10 and 12.
    m_ventana->TxtBuscar->setText(u"A"_s);
    QTest::keyClick(m_ventana->cmbBuscar, Qt::Key_Up);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), QStringList{});
    QTest::keyClick(m_ventana->cmbBuscar, Qt::Key_Down);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), (QStringList{u"1"_s, u"10"_s, u"12"_s}));
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_RejillaEstandar::teclas()
{
    MensajesGrabadora mensajes;
    m_ventana = std::make_unique<RejillaMarcas>();
    m_ventana->show();
    // F2 in the search box hands off to Agregar. F3 on the grid hands off to Modificar with the
    // current row's key.
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F2);
    // Row 2 of the list in key order holds key 3.
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(2, 0));
    QTest::keyClick(m_ventana->DataGrid1, Qt::Key_F3);
    QCOMPARE(m_ventana->llamadas, (QStringList{u"Agregar"_s, u"Modificar 3"_s}));
    // The refresh after the hand-off lists every row again.
    QCOMPARE(m_ventana->DataGrid1->model()->rowCount(), 6);
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_Escape);
    // Escape from the search box hides the window.
    QVERIFY(!m_ventana->isVisible());
    QCOMPARE(mensajes.textos(), QStringList());
}

// If the search leaves no rows, the modify button only warns under tituloModificar and never calls
// Modificar.
void tst_RejillaEstandar::modificarSinFilas()
{
    MensajesGrabadora mensajes;
    m_ventana = std::make_unique<RejillaMarcas>();
    m_ventana->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    Teclear(m_ventana->TxtBuscar, u"XYZ"_s);
    QTest::mouseClick(m_ventana->cmdModificar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Actualización de Registros de Marcas | No existen Registros que Modificar"_s});
    QCOMPARE(m_ventana->llamadas, QStringList());
}

void tst_RejillaEstandar::eliminar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("vaciar");     // the table holds no rows
    QTest::addColumn<QString>("tecleado"); // search text
    QTest::addColumn<int>("fila");         // current row
    QTest::addColumn<QString>("vetada");
    QTest::addColumn<bool>("si");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<QStringList>("quedan");
    const QStringList todas{u"1"_s, u"2"_s, u"3"_s, u"10"_s, u"12"_s, u"100"_s};
    // The question is preguntaEliminar followed by the key and " --"; row 2 gives key 3. It
    // carries the critical icon and Yes/No buttons.
    const QString pregunta = u"Kantelo | ¿Esta seguro de Eliminar la Marca: -- 3 --"_s +
                             Senas(Mensajes::Icono::Critico, Mensajes::Botones::SiNo);
    const QString sinRegistros = u"Eliminando Registros de Marcas | No existen registros que eliminar"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "si borra la fila actual"))
            << motor << false << QString() << 2 << QString() << true << QStringList{pregunta}
            << QStringList{u"1"_s, u"2"_s, u"10"_s, u"12"_s, u"100"_s};
        QTest::newRow(NombreFila(motor, "no deja todo")) << motor << false << QString() << 2 << QString() << false
                                                         << QStringList{pregunta} << todas;
        // If the table is empty, the delete warns instead of asking, and nothing is deleted.
        QTest::newRow(NombreFila(motor, "tabla vacia sin pregunta"))
            << motor << true << QString() << 0 << QString() << true << QStringList{sinRegistros} << QStringList{};
        // A search that leaves no rows blocks the delete even though the table holds six.
        QTest::newRow(NombreFila(motor, "busqueda sin filas sin pregunta"))
            << motor << false << u"XYZ"_s << 0 << QString() << true << QStringList{sinRegistros} << todas;
        // The rule's refusal is shown under tituloEliminar before any question, so nothing is
        // deleted although the answer would be yes.
        QTest::newRow(NombreFila(motor, "regla rechaza antes de preguntar"))
            << motor << false << QString() << 2 << u"3"_s << true
            << QStringList{u"Eliminando Registros de Marcas | vetada 3"_s} << todas;
    }
}

void tst_RejillaEstandar::eliminar()
{
    QFETCH(bool, vaciar);
    QFETCH(QString, tecleado);
    QFETCH(int, fila);
    QFETCH(QString, vetada);
    QFETCH(bool, si);
    QFETCH(QStringList, vistos);
    QFETCH(QStringList, quedan);
    if (vaciar)
        QVERIFY(Marcas({}));
    MensajesGrabadora mensajes;
    // The answer is set before the click, so the question box returns it without waiting.
    mensajes.Responder(si ? Mensajes::Respuesta::Si : Mensajes::Respuesta::No);
    m_ventana = std::make_unique<RejillaMarcas>();
    m_ventana->vetada = vetada;
    m_ventana->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    Teclear(m_ventana->TxtBuscar, tecleado);
    // A current row is set only when the grid has that many rows. In the empty cases no row is
    // current.
    if (m_ventana->DataGrid1->model()->rowCount() > fila)
        m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(fila, 0));
    QTest::mouseClick(m_ventana->cmdEliminar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), vistos);
    QCOMPARE(Guardadas(), quedan);
    // Only with no search text does the grid list the whole table, so only then must it equal the
    // stored keys.
    if (tecleado.isEmpty())
        QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), quedan);
}

void tst_RejillaEstandar::exportar()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    m_ventana = std::make_unique<RejillaMarcas>();

    // A cancel writes nothing and says so.
    QTest::mouseClick(m_ventana->cmdExportarDatos, Qt::LeftButton);
    // With no file chosen, the dialog proposes "Reporte" plus the table name plus ".xlsx", and the
    // export is cancelled.
    QCOMPARE(dialogos.propuesta, u"ReporteMARCAS.xlsx"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{u"Kantelo |  Se presionó cancelar "_s});
    QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files), QStringList());

    // Clears the cancel message so that the next check sees only what the export says.
    mensajes.limpiar();
    dialogos.archivo = carpeta.filePath(u"marcas.xls"_s);
    QTest::keyClick(m_ventana->TxtBuscar, Qt::Key_F7);
    // The name chosen ends in ".xls", but the workbook is written with ".xlsx", and the label
    // shows that path.
    const QString libro = carpeta.filePath(u"marcas.xlsx"_s);
    QVERIFY(QFile::exists(libro));
    QVERIFY(QFileInfo(libro).size() > 0);
    QCOMPARE(m_ventana->lblDireccion->text(), libro);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), QStringList{u"Kantelo | Catalogo Exportado..."_s});
}

void tst_RejillaEstandar::activarVaciaLaBusqueda()
{
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    // The window belongs to its sub-window, not to m_ventana, so cleanup does not destroy it.
    // QPointer notices if closing the area deletes it.
    auto *rejilla = new RejillaMarcas;
    QPointer<RejillaMarcas> vigilada(rejilla);
    QMdiSubWindow *marco = area.addSubWindow(rejilla);
    marco->show();
    // A second sub-window gives activation somewhere to go away to and come back from.
    QMdiSubWindow *otra = area.addSubWindow(new QWidget);
    otra->show();
    area.setActiveSubWindow(marco);
    // Activating the sub-window puts the focus in the search box.
    QTRY_COMPARE(QApplication::focusWidget(), rejilla->TxtBuscar);

    rejilla->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    Teclear(rejilla->TxtBuscar, u"ZE"_s);
    QCOMPARE(FilasDe(rejilla->DataGrid1, 0), QStringList{u"3"_s});
    // A row added elsewhere shows when the user comes back.
    QVERIFY(Ejecutar(u"INSERT INTO MARCAS (MARCA, DESCRIPCION) VALUES (?, ?)"_s, {7, u"NUEVA"_s}));
    area.setActiveSubWindow(otra);
    area.setActiveSubWindow(marco);
    // Coming back clears the search text, resets the column to MARCA and re-reads the table, so
    // key 7, inserted meanwhile, appears.
    QTRY_COMPARE(rejilla->TxtBuscar->text(), QString());
    QCOMPARE(rejilla->cmbBuscar->currentText(), u"MARCA"_s);
    QCOMPARE(FilasDe(rejilla->DataGrid1, 0),
             (QStringList{u"1"_s, u"2"_s, u"3"_s, u"7"_s, u"10"_s, u"12"_s, u"100"_s}));
    area.closeAllSubWindows();
    // Closing may delete the window or only hide it; either way it must not stay visible.
    QVERIFY(vigilada.isNull() || !vigilada->isVisible());
}

KANTELO_PRUEBA(tst_RejillaEstandar)
#include "tst_RejillaEstandar.moc"
