/*
 * Drives the catalog import window through its public controls on each test database engine. It
 * checks which inputs the window refuses and with which message, which catalog name lands in which
 * table, and the summary of an import of all catalogs. It also covers the file dialog, the
 * template's address and download, and the shell keeping a single window open. init reads the
 * current row's "motor" column to open and prepare the database, settings, a temporary folder, a
 * message recorder and a shown window, and cleanup undoes that. Importar fills the three inputs
 * and clicks the import button, so each test only inspects recorded messages, box contents and row
 * counts afterwards.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DialogosGuion.h"
#include "EscritorioGuion.h"
#include "LibrosPrueba.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "core/base/Ajustes.h"
#include "core/base/Escritorio.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "satcatalogs/RegistroCatalogosSAT.h"
#include "satcatalogs/frmImportaCatalogos40.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Recorded messages read "title | text"; this is the window's own title, while Sistema is the
// prefix of messages shown under the program's name.
const QString Entrada = u"Importación de Catálogos | "_s;
const QString Sistema = u"ZORVATCFDI | "_s;


// The open dialog answers in turn from 'archivos' (none left: a cancel).
class GuionArchivos : public DialogosGuion {
public:
    QString AbrirArchivo(QWidget *, const QString &, const QString &, const QString &) override
    {
        // takeFirst consumes the answer, so a list of one serves the first click and every later
        // click gets an empty string.
        return archivos.isEmpty() ? QString() : archivos.takeFirst();
    }
    QStringList archivos;
};


// One sheet per catalog, each with a header row and a single data row, so a successful import
// leaves exactly one row in its table; the three go to the main, foreign-trade and payment-chain
// modules.
QList<HojaPrueba> TresCatalogos()
{
    return {Hoja(u"c_FormaPago"_s, {u"c_FormaPago"_s, u"Descripcion"_s}, {{1.0, u"Efectivo"_s}}),
            Hoja(u"c_Estados"_s, {u"C_ESTADO"_s, u"C_PAIS"_s, u"C_DESCRIPCION"_s},
                 {{u"AGU"_s, u"MEX"_s, u"Aguascalientes"_s}}),
            Hoja(u"c_TipoCadenaPago"_s, {u"C_TIPOCADENA"_s, u"DESCRIPCION"_s}, {{1.0, u"SPEI"_s}})};
}

// The expected final message of an import of all catalogs; it must match the window's text
// character for character, including its spelling and the \r\n between the two parts.
QString Resumen(const QString &importados, const QString &erroneos)
{
    return Sistema + u"Cátalogos importados correctamente: "_s + importados + u". \r\nCatálogos erroneos: "_s +
           erroneos + u". "_s;
}

} // namespace

// The import window through its named controls: what it refuses to start
// with, which module each name goes to, the summary of an import of all,
// the file dialog and the template's address.
class tst_frmImportaCatalogos40 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void entradas_data();
    void entradas();
    void unCatalogo_data();
    void unCatalogo();
    void todos_data();
    void todos();
    void elegirArchivo_data() { AgregarMotores(); }
    void elegirArchivo();
    void direccionPlantilla_data();
    void direccionPlantilla();
    void plantilla_data();
    void plantilla();
    void unaSolaVentana_data() { AgregarMotores(); }
    void unaSolaVentana();

private:
    void Importar(const QString &archivo, const QString &catalogo, bool todos);

    BaseDePrueba m_base;
    // Not reset in cleanup: the next init's make_unique replaces it, and QTemporaryDir removes the
    // old folder when destroyed.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmImportaCatalogos40> m_ventana;
};

void tst_frmImportaCatalogos40::init()
{
    // Every test reads this column, which is why the two _data functions without their own columns
    // still call AgregarMotores.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(CrearTablasCatalogo());
    UsarAjustesDePrueba();
    m_dir = std::make_unique<QTemporaryDir>();
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_ventana = std::make_unique<frmImportaCatalogos40>();
    m_ventana->show();
}

void tst_frmImportaCatalogos40::cleanup()
{
    // Torn down in reverse order of creation; the database is cleared last.
    m_ventana.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

void tst_frmImportaCatalogos40::Importar(const QString &archivo, const QString &catalogo, bool todos)
{
    frmImportaCatalogos40 &v = *m_ventana;
    v.txtArchivoExcel->setText(archivo);
    // setEditText on the editable combo lets names outside its list, such as "Inventado" or
    // blanks, reach the import.
    v.cmbCatalogos40->setEditText(catalogo);
    v.chkTodos->setChecked(todos);
    // The click runs the import slot before returning, so its messages are already recorded when
    // the caller checks them.
    QTest::mouseClick(v.cmdImportar, Qt::LeftButton);
}

void tst_frmImportaCatalogos40::entradas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("catalogo");
    // The box is trimmed by the import: "  /no/existe/Plantilla.XLS " ends as
    // "/no/existe/Plantilla.XLS", and a box of only spaces ends empty.
    QTest::addColumn<QString>("caja"); // the file box afterwards
    QTest::addColumn<QStringList>("mensajes");
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso) -> QTestData & {
            return QTest::newRow(NombreFila(motor, caso).constData());
        };
        fila("solo espacios") << motor << u"   "_s << u"FormaPago"_s << QString()
                              << QStringList{Entrada + u"Se debe especificar el nombre del Archivo."_s};
        // A name without an Excel extension is refused before any file is touched, and the box
        // keeps what was typed.
        fila("no es un libro") << motor << u"catalogos.txt"_s << u"FormaPago"_s << u"catalogos.txt"_s
                               << QStringList{Entrada + u"Se debe especificar el Archivo de Excel."_s};
        fila("muy corto") << motor << u"xl"_s << u"FormaPago"_s << u"xl"_s
                          << QStringList{Entrada + u"Se debe especificar el Archivo de Excel."_s};
        // The uppercase .XLS extension passes the check, so the failure comes later, from opening
        // a file that does not exist, under the program's title.
        fila("XLS que no existe") << motor << u"  /no/existe/Plantilla.XLS "_s << u"FormaPago"_s
                                  << u"/no/existe/Plantilla.XLS"_s
                                  << QStringList{Sistema + u"No se pudo realizar la importación del Catálogo."_s};
        // The file passes, so the blank catalog is what is refused, under a different title from
        // the file errors.
        fila("xlsx sin catálogo") << motor << u"/no/existe/Plantilla.xlsx"_s << u"  "_s
                                  << u"/no/existe/Plantilla.xlsx"_s
                                  << QStringList{u"Importación de Datos | Se debe especificar el Catálogo a importar."_s};
    }
}

void tst_frmImportaCatalogos40::entradas()
{
    QFETCH(QString, archivo);
    QFETCH(QString, catalogo);
    QFETCH(QString, caja);
    QFETCH(QStringList, mensajes);
    Importar(archivo, catalogo, false);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion), mensajes);
    QCOMPARE(m_ventana->txtArchivoExcel->text(), caja);
    // The combo's text is trimmed too, so "  " is expected to end as an empty string.
    QCOMPARE(m_ventana->cmbCatalogos40->currentText(), catalogo.trimmed());
    // A refusal or failure must leave the button usable for another try.
    QVERIFY(m_ventana->cmdImportar->isEnabled());
}

void tst_frmImportaCatalogos40::unCatalogo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("catalogo");
    // Empty for the name outside the list, where no table is checked.
    QTest::addColumn<QString>("tabla"); // holds one row afterwards, or none
    QTest::addColumn<QStringList>("mensajes");
    const QString exito = Sistema + u"Catálogo Importado Exitosamente."_s;
    const QString fallo = Sistema + u"No se pudo realizar la importación del Catálogo."_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        const auto fila = [&](const char *caso) -> QTestData & {
            return QTest::newRow(NombreFila(motor, caso).constData());
        };
        fila("principal") << motor << u"FormaPago"_s << u"CAT_FORMAPAGO"_s << QStringList{exito};
        fila("comercio exterior") << motor << u"Estados"_s << u"CAT_ESTADOS"_s << QStringList{exito};
        fila("cadena de pago") << motor << u"TipoCadenaPago"_s << u"CAT_TIPOCADENAPAGO"_s << QStringList{exito};
        // Another case goes to the foreign-trade module, which knows no such name.
        fila("en minúsculas") << motor << u"formapago"_s << u"CAT_FORMAPAGO"_s << QStringList{fallo};
        // An unknown name produces two messages in order: the sheet is not found, then the general
        // failure.
        fila("fuera de la lista")
            << motor << u"Inventado"_s << QString()
            << QStringList{Sistema + u"No se encontró el Catalogo en el archivo Excel."_s, fallo};
    }
}

void tst_frmImportaCatalogos40::unCatalogo()
{
    QFETCH(QString, catalogo);
    QFETCH(QString, tabla);
    QFETCH(QStringList, mensajes);
    // Each row writes a fresh workbook into its own temporary folder, so no row sees another's
    // file.
    const QString ruta = m_dir->filePath(u"Plantilla.xlsx"_s);
    QVERIFY(EscribirXlsx(ruta, TresCatalogos()));
    Importar(ruta, catalogo, false);
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion), mensajes);
    if (!tabla.isEmpty())
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla), mensajes.last().contains(u"Exitosamente") ? 1 : 0);
}

void tst_frmImportaCatalogos40::todos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("conLibro");
    QTest::addColumn<QStringList>("importados");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "tres de la lista"))
            << motor << true << QStringList{u"Estados"_s, u"FormaPago"_s, u"TipoCadenaPago"_s};
        // No workbook is written for this row, so every catalog fails and the summary reports "0"
        // imported.
        QTest::newRow(NombreFila(motor, "ninguno")) << motor << false << QStringList();
    }
}

void tst_frmImportaCatalogos40::todos()
{
    QFETCH(bool, conLibro);
    QFETCH(QStringList, importados);
    // This .xls path is never written; only the row with a workbook switches to the .xlsx one.
    QString ruta = m_dir->filePath(u"Plantilla.xls"_s);
    if (conLibro) {
        ruta = m_dir->filePath(u"Plantilla.xlsx"_s);
        QVERIFY(EscribirXlsx(ruta, TresCatalogos()));
    }
    // Every other catalog of the list, in its order, but the two the
    // database keeps no table for.
    QStringList erroneos = frmImportaCatalogos40::Catalogos();
    erroneos.removeAll(u"EntidadesFederativas"_s);
    erroneos.removeAll(u"TipoInmueble"_s);
    // Removing the imported names keeps the rest in the list's order, which is the order the
    // summary must show.
    for (const QString &c : importados)
        erroneos.removeAll(c);

    // Whatever the box holds is not imported.
    Importar(ruta, u"Moneda"_s, true);
    const QStringList vistos = Vistos(*m_mensajes, Mensajes::Icono::Informacion);
    QVERIFY(!vistos.isEmpty());
    // With the workbook, the summary's first part reads "Estados, FormaPago, TipoCadenaPago";
    // without it, "0", and every remaining name goes in the second part.
    QCOMPARE(vistos.last(), Resumen(importados.isEmpty() ? u"0"_s : importados.join(u", "_s), erroneos.join(u", "_s)));
    // After importing all, the combo is left on UsoCFDI regardless of the "Moneda" typed before.
    QCOMPARE(m_ventana->cmbCatalogos40->currentText(), u"UsoCFDI"_s);
    QVERIFY(m_ventana->cmdImportar->isEnabled());
    // Proves the all-catalog run really wrote rows, not just its summary.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CAT_FORMAPAGO"_s), conLibro ? 1 : 0);
}

void tst_frmImportaCatalogos40::elegirArchivo()
{
    GuionArchivos dialogos;
    // One answer: the first click gets this path and the second gets a cancel.
    dialogos.archivos = {u"/datos/Plantilla.xlsx"_s};
    QTest::mouseClick(m_ventana->cmdCargar, Qt::LeftButton);
    QCOMPARE(m_ventana->txtArchivoExcel->text(), u"/datos/Plantilla.xlsx"_s);
    // A cancel leaves the file the dialog last gave.
    m_ventana->txtArchivoExcel->setText(u"escrito"_s);
    QTest::mouseClick(m_ventana->cmdCargar, Qt::LeftButton);
    QCOMPARE(m_ventana->txtArchivoExcel->text(), u"/datos/Plantilla.xlsx"_s);
}

void tst_frmImportaCatalogos40::direccionPlantilla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("ajuste");
    QTest::addColumn<QString>("direccion");
    const QString ruta = u"/templates/CFDI4.0/PlantillaCatalogosCFDI4.0.xls"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // With no server set there is no address at all, not a path without a host.
        QTest::newRow(NombreFila(motor, "sin servidor")) << motor << QString() << QString();
        QTest::newRow(NombreFila(motor, "un host va por https"))
            << motor << u" descargas.ejemplo.mx "_s << u"https://descargas.ejemplo.mx"_s + ruta;
        QTest::newRow(NombreFila(motor, "con su esquema"))
            << motor << u"http://127.0.0.1:8080"_s << u"http://127.0.0.1:8080"_s + ruta;
    }
}

void tst_frmImportaCatalogos40::direccionPlantilla()
{
    QFETCH(QString, ajuste);
    QFETCH(QString, direccion);
    Ajustes::Almacen().setValue(u"Servicios/ServidorPlantillas"_s, ajuste);
    QCOMPARE(frmImportaCatalogos40::DireccionPlantilla(), direccion);
}

void tst_frmImportaCatalogos40::plantilla_data()
{
    QTest::addColumn<QString>("motor");
    // "ninguno" leaves the setting empty, "cerrado" points at an address nothing answers, and a
    // number is the status the fake server returns.
    QTest::addColumn<QString>("servidor"); // "ninguno", "cerrado", or the status the fake server answers
    QTest::addColumn<QString>("motivo");   // of the failure; empty: downloaded
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin dirección"))
            << motor << u"ninguno"_s << u"no hay dirección de descarga en los ajustes (Servicios/ServidorPlantillas)"_s;
        // No network: the request's own error is told.
        QTest::newRow(NombreFila(motor, "dirección que rechaza")) << motor << u"cerrado"_s << u"Connection refused"_s;
        QTest::newRow(NombreFila(motor, "no está en el servidor"))
            << motor << u"404"_s << u"el servidor respondió 404 Not Found"_s;
        QTest::newRow(NombreFila(motor, "descargada")) << motor << u"200"_s << QString();
    }
}

void tst_frmImportaCatalogos40::plantilla()
{
    QFETCH(QString, servidor);
    QFETCH(QString, motivo);
    CarpetaDatosPrueba datos;
    // Records any address the program asks the desktop to open, so the test can show none is
    // opened.
    EscritorioGuion escritorio;
    ServidorFalso falso;
    const QByteArray libro = "libro de catalogos";
    QString base;
    if (servidor == u"cerrado") {
        base = ServidorFalso::DireccionCerrada();
    } else if (servidor != u"ninguno") {
        QVERIFY(falso.Iniciar());
        ServidorFalso::Respuesta respuesta;
        // The row's text becomes the status, for example "404" gives 404 with reason "Not Found"
        // and body "no hay".
        respuesta.estado = servidor.toInt();
        respuesta.razon = respuesta.estado == 200 ? "OK" : "Not Found";
        respuesta.cuerpo = respuesta.estado == 200 ? libro : QByteArray("no hay");
        falso.Responder(respuesta);
        base = falso.Direccion();
    }
    // For "ninguno" base stays empty, which is the no-address case.
    Ajustes::Almacen().setValue(u"Servicios/ServidorPlantillas"_s, base);
    const QString destino = datos.filePath(u"PlantillaCatalogosCFDI4.0.xls"_s);
    // The destination is fixed in advance, inside the test data folder, whatever the outcome.
    QCOMPARE(frmImportaCatalogos40::ArchivoPlantilla(), destino);

    QTest::mouseClick(m_ventana->cmdDescargarPlantilla, Qt::LeftButton);

    // Only a started fake server can count requests: exactly one GET for the template's path.
    if (servidor != u"ninguno" && servidor != u"cerrado") {
        QCOMPARE(falso.Peticiones().size(), 1);
        QCOMPARE(falso.Peticiones().constFirst().metodo, QByteArray("GET"));
        QCOMPARE(falso.Peticiones().constFirst().ruta, QByteArray("/templates/CFDI4.0/PlantillaCatalogosCFDI4.0.xls"));
    }
    // The program downloads it itself; no browser is asked to.
    QCOMPARE(escritorio.abiertos, QStringList());
    // On success the file holds the served body byte for byte and the box is filled with its path,
    // ready to import.
    if (motivo.isEmpty()) {
        QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion),
                 QStringList{Entrada + u"Plantilla descargada en "_s + QDir::toNativeSeparators(destino) + u"."_s});
        QFile archivo(destino);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QCOMPARE(archivo.readAll(), libro);
        QCOMPARE(m_ventana->txtArchivoExcel->text(), destino);
        return;
    }
    // The address appears in the message only when a base was set; "ninguno" gets none, since
    // DireccionPlantilla is then empty.
    const QString donde = base.isEmpty() ? QString() : u" de "_s + frmImportaCatalogos40::DireccionPlantilla();
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Descargar Plantilla | No se pudo descargar la Plantilla"_s + donde + u": "_s + motivo +
                         u".\r\nDescárguela desde otro equipo o con el navegador, guárdela en "_s +
                         QDir::toNativeSeparators(datos.path()) +
                         u" (o en otra carpeta) y elíjala con el botón Buscar."_s});
    // A failed download must leave no file at the destination and the box empty.
    QVERIFY(!QFile::exists(destino));
    QCOMPARE(m_ventana->txtArchivoExcel->text(), QString());
}

void tst_frmImportaCatalogos40::unaSolaVentana()
{
    // Names must be registered before ModVentanas can show a window by name.
    RegistroCatalogosSAT::RegistrarVentanas();
    QWidget *primera = ModVentanas::Mostrar(u"frmImportaCatalogos40"_s);
    QVERIFY(qobject_cast<frmImportaCatalogos40 *>(primera));
    QCOMPARE(primera->windowTitle(), u"Importar Catálogos CFDI 4.0"_s);
    // Showing the same name again returns the window already open instead of a second one.
    QCOMPARE(ModVentanas::Mostrar(u"frmImportaCatalogos40"_s), primera);
    // Closing it with "Salir" makes the next opening a new window.
    QTest::mouseClick(static_cast<frmImportaCatalogos40 *>(primera)->cmdSalir, Qt::LeftButton);
    // QTRY_VERIFY polls until the window is no longer open, as closing need not finish within the
    // click.
    QTRY_VERIFY(!ModVentanas::Abierta(u"frmImportaCatalogos40"_s));
    QVERIFY(ModVentanas::Mostrar(u"frmImportaCatalogos40"_s));
    // The window opened last belongs to the shell, not the fixture, so the test deletes it itself.
    delete ModVentanas::Abierta(u"frmImportaCatalogos40"_s);
}

KANTELO_PRUEBA(tst_frmImportaCatalogos40)
#include "tst_frmImportaCatalogos40.moc"
