/*
 * Tests the brands, sections and locations browsers and the classification editor they open, with
 * each test repeated for every database engine. init opens a fresh database holding one extra
 * warehouse, key 2, named BODEGA NORTE. Each test drives a browser by keys or buttons, looks up
 * the editor it opened through ModVentanas, and checks the recorded messages and the table rows.
 * cleanup closes all six windows, clears the session user and empties the base. m_rejilla keeps
 * the last browser shown behind a QPointer, so a destroyed window reads as null.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "FabricaCatalogosSimples.h"
#include "LibroXlsx.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "catalogs/EditorClasificacion.h"
#include "catalogs/RegistroCatalogos.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCatalogo.h"
#include "core/ui/ListaDesplegable.h"
#include "core/ui/RejillaCatalogo.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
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

// Every browser and editor a test may leave open. cleanup closes all of them by name so no window
// carries into the next data row.
const QStringList Ventanas{u"frmGridMarcas"_s, u"frmMarcas"_s,          u"frmGridSecciones"_s,
                           u"frmSecciones"_s,  u"frmGridUbicaciones"_s, u"frmUbicaciones"_s};

// Prefixes the title every expected message here carries, giving the "title | text" form that the
// recorded lists are compared in.
QString Info(const QString &texto)
{
    return u"Kantelo | "_s + texto;
}

} // namespace

// The brands, sections and locations browsers and their editor: the search,
// the hand-off to the editor, what each save writes and says, the checks of
// a location, a save that fails half way, the export and the menu.
class tst_EditorClasificacion : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Rows that need only the engine column get it from AgregarMotores.
    void buscaPorClave_data() { AgregarMotores(); }
    void buscaPorClave();
    void buscaConApostrofe_data() { AgregarMotores(); }
    void buscaConApostrofe();
    void agregar_data();
    void agregar();
    void agregarRepetido_data() { AgregarMotores(); }
    void agregarRepetido();
    void modificar_data() { AgregarMotores(); }
    void modificar();
    void otraOrdenRehaceElEditor_data() { AgregarMotores(); }
    void otraOrdenRehaceElEditor();
    void guardadoFallido_data() { AgregarMotores(); }
    void guardadoFallido();
    void ubicacionRevisada_data();
    void ubicacionRevisada();
    void ubicacionHuerfana_data() { AgregarMotores(); }
    void ubicacionHuerfana();
    void ubicacionConservaAlmacen_data() { AgregarMotores(); }
    void ubicacionConservaAlmacen();
    void almacenesAlEscribir_data() { AgregarMotores(); }
    void almacenesAlEscribir();
    void eliminar_data();
    void eliminar();
    void sinFilas_data();
    void sinFilas();
    void exportarMarcas_data() { AgregarMotores(); }
    void exportarMarcas();
    void exportarVacio_data() { AgregarMotores(); }
    void exportarVacio();
    void abreDesdeElMenu_data();
    void abreDesdeElMenu();

private:
    RejillaEstandar *Rejilla(const QString &nombre);
    EditorClasificacion *Editor(const QString &nombre) const;

    BaseDePrueba m_base;
    // Held as a QPointer so a browser closed during a test reads as null instead of dangling.
    QPointer<RejillaEstandar> m_rejilla;
};

void tst_EditorClasificacion::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    RegistroCatalogos::RegistrarVentanas();
    // Warehouse 2 is what the location tests save against and look up by name.
    QVERIFY(Almacenes({{u"MATRIZ"_s, u"2"_s, u"BODEGA NORTE"_s}}));
}

void tst_EditorClasificacion::cleanup()
{
    CerrarYQuitar(Ventanas);
    // Clears the session user that abreDesdeElMenu sets, so later rows start without a logged
    // user.
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

RejillaEstandar *tst_EditorClasificacion::Rejilla(const QString &nombre)
{
    // Also stored in m_rejilla for the test body. A window of another type yields null, which
    // fails the caller's QVERIFY.
    m_rejilla = qobject_cast<RejillaEstandar *>(ModVentanas::Mostrar(nombre));
    return m_rejilla;
}

EditorClasificacion *tst_EditorClasificacion::Editor(const QString &nombre) const
{
    // Only looks the editor up among open windows and never builds one. It gives null when none is
    // open or the window is of another type, which sinFilas relies on.
    return qobject_cast<EditorClasificacion *>(ModVentanas::Abierta(nombre));
}

void tst_EditorClasificacion::buscaPorClave()
{
    QList<QPair<int, QString>> marcas;
    // Keys are chosen so that some contain a 1 without starting with it (21, 210) and others start
    // with it.
    for (int clave : {2, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 100, 210})
        marcas.append({clave, u"MARCA "_s + QString::number(clave)});
    QVERIFY(Clasificaciones(u"MARCAS"_s, marcas));
    MensajesGrabadora mensajes;
    QVERIFY(Rejilla(u"frmGridMarcas"_s));
    QCOMPARE(m_rejilla->Label2->text(), u"Catálogo de Marcas"_s);
    QCOMPARE(m_rejilla->cmbBuscar->currentText(), u"MARCA"_s);
    Teclear(m_rejilla->TxtBuscar, u"1"_s);
    // Typing "1" matches keys that start with 1: the default row 1, 10 to 19, and 100. It leaves
    // out 2, 20, 21 and 210. The list comes in numeric order, since in text order 100 would sort
    // right after 10.
    QCOMPARE(FilasDe(m_rejilla->DataGrid1, 0),
             (QStringList{u"1"_s, u"10"_s, u"11"_s, u"12"_s, u"13"_s, u"14"_s, u"15"_s, u"16"_s, u"17"_s,
                          u"18"_s, u"19"_s, u"100"_s}));
    // Searching shows no message at all.
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_EditorClasificacion::buscaConApostrofe()
{
    QVERIFY(Clasificaciones(u"SECCIONES"_s, {{2, u"O'BRIEN"_s}, {3, u"OBRIEN"_s}, {4, u"O'HARA"_s}}));
    QVERIFY(Rejilla(u"frmGridSecciones"_s));
    m_rejilla->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    // Typed in lowercase with an apostrophe, the text is upper-cased and the quote is matched
    // literally. So O'BRIEN is found, while OBRIEN and O'HARA are not.
    Teclear(m_rejilla->TxtBuscar, u"o'b"_s);
    QCOMPARE(m_rejilla->TxtBuscar->text(), u"O'B"_s);
    QCOMPARE(FilasDe(m_rejilla->DataGrid1), QStringList{u"2|O'BRIEN"_s});
}

void tst_EditorClasificacion::agregar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rejilla");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("exito");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "marca"))
            << motor << u"frmGridMarcas"_s << u"frmMarcas"_s << u"txtmarca"_s << u"Agregando una Marca"_s
            << u"Marca Insertada Exitosamente"_s;
        QTest::newRow(NombreFila(motor, "seccion"))
            << motor << u"frmGridSecciones"_s << u"frmSecciones"_s << u"txtSeccion"_s
            << u"Agregando una Sección"_s << u"Sección Insertada Exitosamente"_s;
    }
}

void tst_EditorClasificacion::agregar()
{
    QFETCH(QString, rejilla);
    QFETCH(QString, editor);
    QFETCH(QString, caja);
    QFETCH(QString, titulo);
    QFETCH(QString, exito);
    MensajesGrabadora mensajes;
    QVERIFY(Rejilla(rejilla));
    // F2 in the search box opens the editor in add mode.
    QTest::keyClick(m_rejilla->TxtBuscar, Qt::Key_F2);
    EditorClasificacion *ventana = Editor(editor);
    QVERIFY(ventana);
    QCOMPARE(ventana->lbltitulos->text(), titulo);
    QCOMPARE(ventana->txtClave->objectName(), caja);
    // Only row 1 (NO CLASIFICADO) exists, so the proposed key is 2, and the key box can't be
    // edited.
    QCOMPARE(ventana->txtClave->text(), u"2"_s);
    QVERIFY(!ventana->txtClave->isEnabled());
    // Typing upper-cases accented letters and ñ as well as plain ones.
    Teclear(ventana->txtdescripcion, u"ropa ñandú"_s);
    QCOMPARE(ventana->txtdescripcion->text(), u"ROPA ÑANDÚ"_s);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{Info(exito)});
    QVERIFY(VentanaCerrada(editor));
    const QString tabla = editor == u"frmMarcas" ? u"MARCAS"_s : u"SECCIONES"_s;
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM "_s + tabla + u" ORDER BY 1"_s),
             (QStringList{u"NO CLASIFICADO"_s, u"ROPA ÑANDÚ"_s}));
    // The key column name comes from the box name: "txtmarca".mid(3) gives "marca", which becomes
    // MARCA, and "txtSeccion" becomes SECCION.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla + u" WHERE DESCRIPCION = 'ROPA ÑANDÚ' AND "_s +
                         caja.mid(3).toUpper() + u" = 2"_s),
             1);
}

void tst_EditorClasificacion::agregarRepetido()
{
    MensajesGrabadora mensajes;
    QVERIFY(Rejilla(u"frmGridMarcas"_s));
    QTest::mouseClick(m_rejilla->cmdAgregar, Qt::LeftButton);
    EditorClasificacion *ventana = Editor(u"frmMarcas"_s);
    QVERIFY(ventana);
    // Lowercase text with a trailing space still counts as the existing NO CLASIFICADO, so the
    // save is refused.
    Teclear(ventana->txtdescripcion, u"no clasificado "_s);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{Info(u"No es posible guardar el campo, ya existe una Marca con esa descripción"_s)});
    // The refused editor must still be open after the wait.
    QVERIFY(!VentanaCerrada(u"frmMarcas"_s, 100));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MARCAS"_s), 1);
}

void tst_EditorClasificacion::modificar()
{
    QVERIFY(Clasificaciones(u"MARCAS"_s, {{5, u"ACME"_s}, {6, u"ZETA"_s}}));
    MensajesGrabadora mensajes;
    QVERIFY(Rejilla(u"frmGridMarcas"_s));
    // Selects the grid row whose first column reads 5.
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 0, u"5"_s));
    // F3 on the grid opens the selected row in edit mode.
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    EditorClasificacion *ventana = Editor(u"frmMarcas"_s);
    QVERIFY(ventana);
    QCOMPARE(ventana->lbltitulos->text(), u"Modificando una Marca"_s);
    QCOMPARE(ventana->txtClave->text(), u"5"_s);
    QCOMPARE(ventana->txtdescripcion->text(), u"ACME"_s);
    QVERIFY(!ventana->txtClave->isEnabled());
    // Another brand's description is no bar to a change.
    ventana->txtdescripcion->setText(u"ZETA"_s);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{Info(u"Marca 5 Modificada Exitosamente"_s)});
    QVERIFY(VentanaCerrada(u"frmMarcas"_s));
    // A change isn't checked against other brands, so after it two rows read ZETA (keys 5 and 6,
    // after key 1).
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM MARCAS ORDER BY MARCA"_s),
             (QStringList{u"NO CLASIFICADO"_s, u"ZETA"_s, u"ZETA"_s}));
}

// A second command while an editor is open replaces it with a new instance instead of reusing it.
// The half-typed change isn't saved, and the new add form proposes key 6, one past the highest key
// 5.
void tst_EditorClasificacion::otraOrdenRehaceElEditor()
{
    QVERIFY(Clasificaciones(u"SECCIONES"_s, {{5, u"ACME"_s}}));
    QVERIFY(Rejilla(u"frmGridSecciones"_s));
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 0, u"5"_s));
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    QPointer<EditorClasificacion> primero = Editor(u"frmSecciones"_s);
    QVERIFY(primero);
    primero->txtdescripcion->setText(u"A MEDIO CAMBIAR"_s);
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F2);
    EditorClasificacion *segundo = Editor(u"frmSecciones"_s);
    QVERIFY(segundo);
    // If the first editor was already deleted, primero.data() is null and still differs from the
    // non-null second one.
    QVERIFY(segundo != primero.data());
    QCOMPARE(segundo->lbltitulos->text(), u"Agregando una Sección"_s);
    QCOMPARE(segundo->txtClave->text(), u"6"_s);
    QCOMPARE(segundo->txtdescripcion->text(), QString());
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM SECCIONES WHERE SECCION = 5"_s), QStringList{u"ACME"_s});
}

void tst_EditorClasificacion::guardadoFallido()
{
    QFETCH(QString, motor);
    // The insert fails after the lock, the duplicate check and the next key.
    if (motor == u"pg") {
        // PostgreSQL needs a trigger function that raises; the other engine's branch uses
        // RAISE(ABORT) inside the trigger body. Either way every insert into MARCAS fails with
        // "marca rechazada".
        QVERIFY(Ejecutar(u"CREATE FUNCTION FALLA_MARCA() RETURNS trigger AS $$ BEGIN RAISE EXCEPTION "
                         u"'marca rechazada'; END $$ LANGUAGE plpgsql"_s));
        QVERIFY(Ejecutar(u"CREATE TRIGGER FALLA_MARCA BEFORE INSERT ON MARCAS FOR EACH ROW EXECUTE FUNCTION "
                         u"FALLA_MARCA()"_s));
    } else {
        QVERIFY(Ejecutar(u"CREATE TRIGGER FALLA_MARCA BEFORE INSERT ON MARCAS BEGIN SELECT RAISE(ABORT, "
                         u"'marca rechazada'); END"_s));
    }
    MensajesGrabadora mensajes;
    QVERIFY(Rejilla(u"frmGridMarcas"_s));
    QTest::keyClick(m_rejilla->TxtBuscar, Qt::Key_F2);
    EditorClasificacion *ventana = Editor(u"frmMarcas"_s);
    QVERIFY(ventana);
    Teclear(ventana->txtdescripcion, u"NUEVA"_s);
    // Answers the error window while counting how many times it appears and keeping its
    // description.
    CierreVentanaErrores usuario;
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(usuario.veces, 1);
    // The description must carry the database's own error text, and it is printed if the check
    // fails.
    QVERIFY2(usuario.descripcion.contains(u"marca rechazada"_s), qPrintable(usuario.descripcion));
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{Info(u"Ha ocurrido un error, intentelo nuevamente"_s)});
    // The failed save must leave no transaction open.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QVERIFY(!VentanaCerrada(u"frmMarcas"_s, 100));
    // The editor stays open with the typed text, so the same accept can be retried.
    QCOMPARE(ventana->txtdescripcion->text(), u"NUEVA"_s);

    // The PostgreSQL DROP TRIGGER needs the table name; the other engine's statement takes only
    // the trigger name.
    QVERIFY(Ejecutar(u"DROP TRIGGER FALLA_MARCA"_s + (motor == u"pg" ? u" ON MARCAS"_s : QString())));
    // Clears the recorder so only the retry's messages are compared.
    mensajes.limpiar();
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{Info(u"Marca Insertada Exitosamente"_s)});
    // The retry through the same editor inserts exactly one NUEVA.
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM MARCAS ORDER BY MARCA"_s),
             (QStringList{u"NO CLASIFICADO"_s, u"NUEVA"_s}));
}

void tst_EditorClasificacion::ubicacionRevisada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("descripcion");
    QTest::addColumn<QString>("almacen"); // typed into the box
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<QString>("guardada"); // "key/description/warehouse", empty: nothing saved
    // The two "required" rejections are expected with these Exclamacion marks, the
    // missing-warehouse one with Ninguno's, and the success message with none.
    const QString senas = Senas(Mensajes::Icono::Exclamacion);
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A blank description is reported alone: the warehouse isn't checked once the description
        // fails.
        QTest::newRow(NombreFila(motor, "todo en blanco"))
            << motor << u" "_s << QString() << QStringList{Info(u"La descripción es requerido,"_s) + senas}
            << QString();
        // A warehouse name made only of spaces counts as missing.
        QTest::newRow(NombreFila(motor, "sin almacen"))
            << motor << u"PASILLO"_s << u"  "_s << QStringList{Info(u"El Almacen es requerido,"_s) + senas}
            << QString();
        QTest::newRow(NombreFila(motor, "almacen inexistente"))
            << motor << u"PASILLO"_s << u"BODEGA SUR"_s
            << QStringList{Info(u"No existe ese Almacen"_s) + Senas(Mensajes::Icono::Ninguno)} << QString();
        // A lowercase name still finds BODEGA NORTE. The new location gets key 2, one past the
        // default row 1, and stores warehouse key 2.
        QTest::newRow(NombreFila(motor, "almacen escrito"))
            << motor << u"PASILLO"_s << u"bodega norte"_s
            << QStringList{Info(u"Ubicación Insertada Exitosamente"_s)} << u"2/PASILLO/2"_s;
    }
}

void tst_EditorClasificacion::ubicacionRevisada()
{
    QFETCH(QString, descripcion);
    QFETCH(QString, almacen);
    QFETCH(QStringList, vistos);
    QFETCH(QString, guardada);
    MensajesGrabadora mensajes;
    QVERIFY(Rejilla(u"frmGridUbicaciones"_s));
    QTest::keyClick(m_rejilla->TxtBuscar, Qt::Key_F2);
    EditorClasificacion *ventana = Editor(u"frmUbicaciones"_s);
    QVERIFY(ventana);
    // The locations editor must have the warehouse box the other editors don't use.
    QVERIFY(ventana->txtNombreAlmacen);
    QCOMPARE(ventana->lbltitulos->text(), u"Agregando una Ubicación"_s);
    QCOMPARE(ventana->txtNombreAlmacen->currentText(), QString());
    ventana->txtdescripcion->setText(descripcion);
    // Sets typed text instead of choosing an item, so the save has to look the warehouse up by
    // name.
    ventana->txtNombreAlmacen->setEditText(almacen);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), vistos);
    // Rows above key 1 are selected so the default location is left out.
    QCOMPARE(Textos(u"SELECT UBICACION || '/' || DESCRIPCION || '/' || ALMACEN FROM UBICACIONES "
                    u"WHERE UBICACION > 1"_s),
             guardada.isEmpty() ? QStringList() : QStringList{guardada});
    // The editor closes only when a row was saved. The wait is longer in that case, and short when
    // the window is expected to stay open.
    QCOMPARE(VentanaCerrada(u"frmUbicaciones"_s, guardada.isEmpty() ? 100 : 2000), !guardada.isEmpty());
}

void tst_EditorClasificacion::ubicacionHuerfana()
{
    // Warehouse 99 has no row, so the location is orphaned.
    QVERIFY(Ubicaciones({{4, u"ANAQUEL"_s, 99}}));
    MensajesGrabadora mensajes;
    QVERIFY(Rejilla(u"frmGridUbicaciones"_s));
    // The orphan is still listed, with an empty warehouse name, instead of being dropped.
    QCOMPARE(FilasDe(m_rejilla->DataGrid1),
             (QStringList{u"1|NO CLASIFICADO|ALMACEN MATRIZ"_s, u"4|ANAQUEL|"_s}));
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 0, u"4"_s));
    QTest::mouseClick(m_rejilla->cmdModificar, Qt::LeftButton);
    EditorClasificacion *ventana = Editor(u"frmUbicaciones"_s);
    QVERIFY(ventana);
    QCOMPARE(ventana->lbltitulos->text(), u"Modificando una Ubicación"_s);
    QCOMPARE(ventana->txtdescripcion->text(), u"ANAQUEL"_s);
    // The editor opens with an empty warehouse box when the stored key matches no warehouse.
    QCOMPARE(ventana->txtNombreAlmacen->currentText(), QString());
    // Picks the warehouse from the list by index rather than by typing.
    ventana->txtNombreAlmacen->setCurrentIndex(ventana->txtNombreAlmacen->findText(u"BODEGA NORTE"_s));
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{Info(u"Ubicación 4 Modificada Exitosamente"_s)});
    // The change stores the chosen warehouse's key, 2.
    QCOMPARE(ValorEntero(u"SELECT ALMACEN FROM UBICACIONES WHERE UBICACION = 4"_s), 2);
}

void tst_EditorClasificacion::ubicacionConservaAlmacen()
{
    QVERIFY(Ubicaciones({{4, u"ANAQUEL"_s, 2}}));
    // The search looks at the location's own description, not the warehouse's.
    QVERIFY(Rejilla(u"frmGridUbicaciones"_s));
    m_rejilla->cmbBuscar->setCurrentText(u"DESCRIPCION"_s);
    Teclear(m_rejilla->TxtBuscar, u"ANA"_s);
    // The row is found through its own description and shows its warehouse's name.
    QCOMPARE(FilasDe(m_rejilla->DataGrid1), QStringList{u"4|ANAQUEL|BODEGA NORTE"_s});
    MensajesGrabadora mensajes;
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    EditorClasificacion *ventana = Editor(u"frmUbicaciones"_s);
    QVERIFY(ventana);
    // The edit form loads the stored warehouse, so saving without touching the box keeps key 2.
    QCOMPARE(ventana->txtNombreAlmacen->currentText(), u"BODEGA NORTE"_s);
    ventana->txtdescripcion->setText(u"ANAQUEL 2"_s);
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{Info(u"Ubicación 4 Modificada Exitosamente"_s)});
    QCOMPARE(Textos(u"SELECT DESCRIPCION || '/' || ALMACEN FROM UBICACIONES WHERE UBICACION = 4"_s),
             QStringList{u"ANAQUEL 2/2"_s});
}

// The warehouse list comes in key order and drops open as the user types;
// the keys stay in the box, Escape closes the list, Enter looks it up.
void tst_EditorClasificacion::almacenesAlEscribir()
{
    // Keeps only warehouse 2, so the list below holds exactly four known entries.
    QVERIFY(Ejecutar(u"DELETE FROM ALMACENES WHERE ALMACEN <> '2'"_s));
    QVERIFY(Almacenes({{u"MATRIZ"_s, u"10"_s, u"ALTOS"_s},
                       {u"MATRIZ"_s, u"3"_s, u"AAA PRIMERO"_s},
                       {u"MATRIZ"_s, u"1"_s, u"ZONA CENTRO"_s}}));
    QVERIFY(Rejilla(u"frmGridUbicaciones"_s));
    QTest::keyClick(m_rejilla->TxtBuscar, Qt::Key_F2);
    EditorClasificacion *ventana = Editor(u"frmUbicaciones"_s);
    QVERIFY(ventana);
    CajaCatalogo *caja = ventana->txtNombreAlmacen;
    QStringList entradas;
    for (int i = 0; i < caja->count(); ++i)
        entradas << caja->itemData(i).toString() + u'=' + caja->itemText(i);
    // Each entry's data is the key and its text the name. Keys sort as text, so 10 comes between 1
    // and 2.
    QCOMPARE(entradas,
             (QStringList{u"1=ZONA CENTRO"_s, u"10=ALTOS"_s, u"2=BODEGA NORTE"_s, u"3=AAA PRIMERO"_s}));
    // The window must be active for the typed keys to reach the box.
    ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(ventana));
    caja->setFocus();
    ListaDesplegable *lista = caja->Lista();
    // The first "a" opens the list and marks the first name starting with A in list order: ALTOS,
    // at row 1, ahead of AAA PRIMERO at row 3.
    Teclear(caja, u"a"_s);
    QVERIFY(lista->Abierta());
    QCOMPARE(caja->currentText(), u"ALTOS"_s);
    QCOMPARE(lista->Marcada(), 1);
    // The second "a" moves the mark and the text to AAA PRIMERO, row 3.
    Teclear(caja, u"a"_s);
    QCOMPARE(caja->currentText(), u"AAA PRIMERO"_s);
    QCOMPARE(lista->Marcada(), 3);
    // Focus stays in the box while the list is open.
    QCOMPARE(QApplication::focusWidget(), caja);
    // Escape closes only the list; the editor remains visible.
    QTest::keyClick(caja, Qt::Key_Escape);
    QVERIFY(!lista->Abierta());
    QVERIFY(ventana->isVisible());
    MensajesGrabadora mensajes;
    // Enter resolves the shown name to its key, 3, without any message.
    QTest::keyClick(caja, Qt::Key_Return);
    QCOMPARE(caja->Clave(), 3);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_EditorClasificacion::eliminar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rejilla");
    QTest::addColumn<QString>("pregunta");
    QTest::addColumn<QString>("tabla");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "marca"))
            << motor << u"frmGridMarcas"_s << u"¿Esta seguro de Eliminar la Marca: -- 7 --"_s << u"MARCAS"_s;
        QTest::newRow(NombreFila(motor, "seccion"))
            << motor << u"frmGridSecciones"_s << u"¿Esta seguro de Eliminar la Sección: -- 7 --"_s
            << u"SECCIONES"_s;
        QTest::newRow(NombreFila(motor, "ubicacion"))
            << motor << u"frmGridUbicaciones"_s << u"¿Esta seguro de Eliminar la Ubicación: -- 7 --"_s
            << u"UBICACIONES"_s;
    }
}

void tst_EditorClasificacion::eliminar()
{
    QFETCH(QString, rejilla);
    QFETCH(QString, pregunta);
    QFETCH(QString, tabla);
    // Locations need a warehouse, so both rows use warehouse 1.
    if (tabla == u"UBICACIONES")
        QVERIFY(Ubicaciones({{7, u"SIETE"_s, 1}, {70, u"SETENTA"_s, 1}}));
    else
        QVERIFY(Clasificaciones(tabla, {{7, u"SIETE"_s}, {70, u"SETENTA"_s}}));
    MensajesGrabadora mensajes;
    // The recorder answers Yes to the confirmation.
    mensajes.Responder(Mensajes::Respuesta::Si);
    QVERIFY(Rejilla(rejilla));
    QVERIFY(ElegirFila(m_rejilla->DataGrid1, 0, u"7"_s));
    // F4 on the grid asks before deleting the selected row.
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F4);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico, Mensajes::Botones::SiNo),
             QStringList{u"Kantelo | "_s + pregunta});
    // The grid refreshes without key 7. Key 70 stays, so only the exact key was deleted.
    QCOMPARE(FilasDe(m_rejilla->DataGrid1, 0), (QStringList{u"1"_s, u"70"_s}));
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM "_s + tabla + u" ORDER BY 1"_s),
             (QStringList{u"NO CLASIFICADO"_s, u"SETENTA"_s}));
}

void tst_EditorClasificacion::sinFilas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rejilla");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("catalogo");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "marcas"))
            << motor << u"frmGridMarcas"_s << u"MARCAS"_s << u"Marcas"_s;
        QTest::newRow(NombreFila(motor, "secciones"))
            << motor << u"frmGridSecciones"_s << u"SECCIONES"_s << u"Secciones"_s;
        QTest::newRow(NombreFila(motor, "ubicaciones"))
            << motor << u"frmGridUbicaciones"_s << u"UBICACIONES"_s << u"Ubicaciones"_s;
    }
}

void tst_EditorClasificacion::sinFilas()
{
    QFETCH(QString, rejilla);
    QFETCH(QString, tabla);
    QFETCH(QString, catalogo);
    // Empties the table, default row included.
    QVERIFY(Ejecutar(u"DELETE FROM "_s + tabla));
    MensajesGrabadora mensajes;
    QVERIFY(Rejilla(rejilla));
    QCOMPARE(m_rejilla->Label2->text(), u"Catálogo de "_s + catalogo);
    // F3 and F4 on an empty grid each show their own warning, and neither opens an editor.
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F3);
    QTest::keyClick(m_rejilla->DataGrid1, Qt::Key_F4);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             (QStringList{
                 u"Actualización de Registros de "_s + catalogo + u" | No existen Registros que Modificar"_s,
                 u"Eliminando Registros de "_s + catalogo + u" | No existen registros que eliminar"_s}));
    for (const QString &editor : {u"frmMarcas"_s, u"frmSecciones"_s, u"frmUbicaciones"_s})
        QVERIFY(!ModVentanas::Abierta(editor));
}

void tst_EditorClasificacion::exportarMarcas()
{
    // Keys are inserted out of order, and one description has an ampersand, to check the sort and
    // the text in the sheet.
    QVERIFY(Clasificaciones(u"MARCAS"_s, {{12, u"ZETA & CO"_s}, {3, u"ACME"_s}}));
    // The contributor name is what appears in cell A1.
    ModEstandar::NombreContribuyente = u"COMERCIAL DEMO"_s;
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    // The scripted save dialog returns a path without an extension, and the workbook is read back
    // as marcas.xlsx.
    dialogos.archivo = carpeta.filePath(u"marcas"_s);
    QVERIFY(Rejilla(u"frmGridMarcas"_s));
    QTest::keyClick(m_rejilla->TxtBuscar, Qt::Key_F7);
    // The dialog is offered a name built from the table name.
    QCOMPARE(dialogos.propuesta, u"ReporteMARCAS.xlsx"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno), QStringList{Info(u"Catalogo Exportado..."_s)});

    const Hoja hoja = LeerHoja(carpeta.filePath(u"marcas.xlsx"_s));
    QVERIFY2(hoja.error.isEmpty(), qPrintable(hoja.error));
    // Only rows 1, 3 and 7 to 10 hold cells; the rows between stay empty.
    QCOMPARE(hoja.filas, (QSet<int>{1, 3, 7, 8, 9, 10}));
    const QString &titulo = EstiloTitulo;
    const QString &encabezado = EstiloEncabezado;
    const QString &dato = EstiloDato;
    // The header is in row 7 and data starts at row 8 in key order 1, 3, 12. Keys are expected
    // with # and text with a leading apostrophe, each followed by its style.
    const QList<QPair<QString, QString>> esperadas = {
        {u"A1"_s, u"'COMERCIAL DEMO"_s + titulo},
        {u"A3"_s, u"'CATALOGO DE MARCAS"_s + titulo},
        {u"A7"_s, u"'MARCA"_s + encabezado},
        {u"B7"_s, u"'DESCRIPCION"_s + encabezado},
        {u"A8"_s, u"#1"_s + dato},
        {u"B8"_s, u"'NO CLASIFICADO"_s + dato},
        {u"A9"_s, u"#3"_s + dato},
        {u"B9"_s, u"'ACME"_s + dato},
        {u"A10"_s, u"#12"_s + dato},
        {u"B10"_s, u"'ZETA & CO"_s + dato},
    };
    QCOMPARE(CeldasDistintas(hoja, esperadas), QStringList());
    // Matching the count as well rules out any extra cell.
    QCOMPARE(hoja.celdas.size(), esperadas.size());
}

void tst_EditorClasificacion::exportarVacio()
{
    // With no rows at all, not even the default, there is nothing to export.
    QVERIFY(Ejecutar(u"DELETE FROM MARCAS"_s));
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    dialogos.archivo = carpeta.filePath(u"marcas.xlsx"_s);
    QVERIFY(Rejilla(u"frmGridMarcas"_s));
    // Takes the button path here, where exportarMarcas used F7.
    QTest::mouseClick(m_rejilla->cmdExportarDatos, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{Info(u"No existen registros en el Catalogo..."_s)});
    // Nothing is written, not even an empty workbook.
    QVERIFY(!QFile::exists(dialogos.archivo));
    QCOMPARE(QDir(carpeta.path()).entryList(QDir::Files | QDir::NoDotAndDotDot), QStringList());
}

void tst_EditorClasificacion::abreDesdeElMenu_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("entrada");
    QTest::addColumn<QString>("permiso");
    QTest::addColumn<QString>("ventana");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "marcas"))
            << motor << u"Marcas"_s << u"PMARCAS"_s << u"frmGridMarcas"_s;
        QTest::newRow(NombreFila(motor, "secciones"))
            << motor << u"Secciones"_s << u"PSECCIONES"_s << u"frmGridSecciones"_s;
        QTest::newRow(NombreFila(motor, "ubicaciones"))
            << motor << u"Ubicaciones"_s << u"PUBICACIONES"_s << u"frmGridUbicaciones"_s;
    }
}

void tst_EditorClasificacion::abreDesdeElMenu()
{
    QFETCH(QString, entrada);
    QFETCH(QString, permiso);
    QFETCH(QString, ventana);
    // Creates a user whose one named permission column is set to 1.
    QVERIFY(
        Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ACTIVADO, "_s + permiso + u") VALUES (?, ?, ?, ?)"_s,
                 {u"CAPTURISTA"_s, u"CAPTURISTA"_s, 1, 1}));
    // Logs that user in for the menu; cleanup clears it.
    ModEstandar::UsuarioSesion = u"CAPTURISTA"_s;
    MensajesGrabadora mensajes;
    // The main window is owned by the unique_ptr and destroyed when the test ends.
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    auto *rejilla = qobject_cast<RejillaEstandar *>(AbrirPorElMenu(*principal, entrada, ventana));
    QVERIFY(rejilla);
    // The browser opens showing only the default row of its table.
    QCOMPARE(rejilla->DataGrid1->model()->rowCount(), 1);
    // Opening through the menu with the permission shows no message.
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_EditorClasificacion)
#include "tst_EditorClasificacion.moc"
