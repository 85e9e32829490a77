/*
 * Tests the export dialog frmDestinoExportar on a two-page document built in memory. init opens it
 * with Mostrar, along with a fresh temporary folder and a message recorder; tests set its widgets
 * directly and click its buttons, and cleanup deletes whatever dialog remains. m_dialogo is a
 * QPointer: after the posted DeferredDelete events are sent, it is null if the dialog unloaded
 * itself. That is how the tests tell a finished export or exit from a dialog that stayed open.
 * Written files are checked by listing the folder and reading them back with outside tools.
 */
#include "DialogosGuion.h"
#include "DocumentoPrueba.h"
#include "Pruebas.h"

#include "core/base/Geometria.h"
#include "core/base/MensajesGrabadora.h"
#include "output/frmDestinoExportar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DocumentoPrueba;

namespace {

// Page one holds the title, a label and an amount; page two holds only its page number, and each
// format's reader looks for one of these texts.
DocumentoCompartido Factura()
{
    return Paginas({{Texto(u"FACTURA A 15"_s, QRect(720, 720, 4000, 300)),
                     Texto(u"Importe"_s, QRect(720, 1200, 2000, 240)), Texto(u"$1,053.30"_s, QRect(4320, 1200, 1500, 240))},
                    {Texto(u"Página 2 de 2"_s, QRect(720, 720, 4000, 300))}});
}

// Renders each combo as "name: item | item = current", so one comparison covers its items and its
// selection; with no selection the text after "=" is empty, as cboExportFormat shows.
QStringList Textos(const QList<QComboBox *> &listas)
{
    QStringList textos;
    for (QComboBox *lista : listas) {
        QStringList opciones;
        for (int i = 0; i < lista->count(); ++i)
            opciones << lista->itemText(i);
        textos << lista->objectName() + u": "_s + opciones.join(u" | "_s) + u" = "_s + lista->currentText();
    }
    return textos;
}

// The files of a folder, sorted.
QStringList Archivos(const QString &carpeta)
{
    // Files only, sorted by name, so the result compares directly with a QStringList.
    return QDir(carpeta).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The export dialog: its initial values, its option pages, the file names it
// makes and each format it writes, and what it does when it cannot.
class tst_frmDestinoExportar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void valoresIniciales();
    void cambioDeFormato();
    void ChangeFileExtension_data();
    void ChangeFileExtension();
    void aceptarSinLoNecesarioNoHaceNada_data();
    void aceptarSinLoNecesarioNoHaceNada();
    void exportaCadaFormato_data();
    void exportaCadaFormato();
    void nombreSinCarpetaVaALaCarpetaDeDatos();
    void errorMuestraElMensajeYQuedaAbierto();
    void examinarUsaElDialogoComun();
    void salirDescargaYVuelveAEmpezar();

private:
    // Becomes null when the dialog deletes itself, so tests can check whether it unloaded.
    QPointer<frmDestinoExportar> m_dialogo;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // A new folder each test; the previous one is deleted, and with it its files, when init
    // replaces it.
    std::unique_ptr<QTemporaryDir> m_carpeta;
};

void tst_frmDestinoExportar::init()
{
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_carpeta = std::make_unique<QTemporaryDir>();
    // Mostrar creates and shows the dialog for this document.
    m_dialogo = frmDestinoExportar::Mostrar(Factura());
}

void tst_frmDestinoExportar::cleanup()
{
    // Deleting through data() does nothing when the dialog has already unloaded and the pointer is
    // null.
    delete m_dialogo.data();
    m_mensajes.reset();
}

void tst_frmDestinoExportar::valoresIniciales()
{
    frmDestinoExportar *d = m_dialogo;
    QCOMPARE(d->windowTitle(), u" "_s);
    QCOMPARE(d->lblTitle->text(), u"Exportar el Reporte"_s);
    QCOMPARE(d->lblSubtitle->text(), u"Seleccionar las opciones del archivo a exportar"_s);
    QCOMPARE(d->lblFormatoDestino->text(), u"&Formato Destino:"_s);
    QCOMPARE(d->lblOpciones->text(), u"&Opciones:"_s);
    QCOMPARE(d->btnOK->text(), u"Aceptar"_s);
    QCOMPARE(d->btnCancel->text(), u"Salir"_s);
    // The dialog is not modal, so the test can drive it without an event loop.
    QVERIFY(!d->isModal());
    // The format combo starts with no selection, and each option combo starts on the value shown
    // after "=".
    QCOMPARE(Textos({d->cboExportFormat, d->cboAcrobatVersion, d->cboPDFJPGQuality, d->cboHTMLVersion, d->cboTOCFormat,
                     d->cboXLSVersion}),
             (QStringList{u"cboExportFormat: Rich Text Format (RTF) | Portable Document Format (PDF) | HTML | "
                          "Microsoft Excel Worksheet (XLS) | Tagged Image Format (TIF) | Text = "_s,
                          u"cboAcrobatVersion: 0 - Acrobat 2.1 | 1 - Acrobat 3.x | 2 - Acrobat 4.x = 1 - Acrobat 3.x"_s,
                          u"cboPDFJPGQuality: 25 | 50 | 75 | 100 = 75"_s,
                          u"cboHTMLVersion: 0 - HTML 3.2 | 1 - Dynamic HTML = 1 - Dynamic HTML"_s,
                          u"cboTOCFormat: 0 - None | 1 - Simple HTML | 2 - Dynamic HTML | 3 - XML = 0 - None"_s,
                          u"cboXLSVersion: 2.x | 3.x | 4.x | 5.x | 7.x | 8.x = 8.x"_s}));
    QCOMPARE(d->cboTOCFormat->toolTip(), u"Formato de la Tabla de Contenido"_s);

    QStringList fuentes;
    for (int i = 0; i < d->lstPDFFonts->count(); ++i)
        fuentes << d->lstPDFFonts->item(i)->text();
    // The PDF font list holds the system's families in the same order, with none selected, so no
    // font is left out of embedding.
    QCOMPARE(fuentes, QFontDatabase::families());
    QVERIFY(d->lstPDFFonts->selectedItems().isEmpty());
    QCOMPARE(d->OpcionesPdf().fuentesNoIncorporadas, QString());

    // Page i matches export format i: 0 RTF, 1 PDF, 2 HTML, 3 spreadsheet, 4 TIFF, 5 text.
    for (int i = 0; i < frmDestinoExportar::Formatos; ++i) {
        QCOMPARE(d->picOptions[i]->objectName(), u"picOptions_%1"_s.arg(i));
        QVERIFY(!d->picOptions[i]->isVisible());
        QCOMPARE(d->txtFilename[i]->objectName(), u"txtFilename_%1"_s.arg(i));
        QCOMPARE(d->txtFilename[i]->text(), QString());
        QCOMPARE(d->lblFilename[i]->text(), i == 2 ? u"Prefijo  Archivo:"_s : u"Archivo:"_s);
        // The HTML page has a name prefix and no browse button; its folder has its own button.
        if (i == 2) {
            QVERIFY(!d->btnBrowse[i]);
            continue;
        }
        QCOMPARE(d->btnBrowse[i]->objectName(), u"btnBrowse_%1"_s.arg(i));
        QCOMPARE(d->btnBrowse[i]->text(), u"..."_s);
        QCOMPARE(d->btnBrowse[i]->toolTip(), i == 3 || i == 5 ? u"Seleccionar Archivo"_s : u"Seleccionar el Archivo"_s);
    }
    QCOMPARE(d->btnHTMLFolder->toolTip(), u"Seleccionar la Carpeta"_s);
    QCOMPARE(d->btnAuxFolder->toolTip(), u"Seleccionar la Carpeta"_s);
    for (QLineEdit *caja : {d->txtHTMLFolder, d->txtAuxFolder, d->txtHTMLCharset, d->txtHTMLTitle})
        QCOMPARE(caja->text(), QString());
    for (QCheckBox *casilla : {d->chkCreateCSS, d->chkCreateFrameset, d->chkMHTArchive, d->chkSinglePage,
                               d->chkTXTUnicode, d->chkTXTSupressEmptyLines})
        QVERIFY2(!casilla->isChecked(), qPrintable(casilla->objectName()));
    // Text export starts with a comma as its delimiter.
    QCOMPARE(d->txtTXTTextDelimiter->text(), u","_s);

    // The spreadsheet's options as the writer gets them: version 8, the six
    // switches on, 59, 1011 and 128 twips.
    const Exportar::OpcionesHoja hoja = d->OpcionesHoja();
    QCOMPARE(hoja.version, 8);
    QVERIFY(hoja.alturaAutomatica && hoja.limitesDobles && hoja.saltosDePagina && hoja.variasHojas
            && hoja.mostrarMargen && hoja.quitarEspaciosVacios);
    QCOMPARE(hoja.espacioBorde, 59);
    QCOMPARE(hoja.anchoMinimoColumna, 1011);
    QCOMPARE(hoja.alturaMinimaRenglon, 128);
}

void tst_frmDestinoExportar::cambioDeFormato()
{
    frmDestinoExportar *d = m_dialogo;
    // Choosing PDF shows its option page 1560 twips from the left.
    d->cboExportFormat->setCurrentIndex(1);
    QVERIFY(d->picOptions[1]->isVisible());
    QCOMPARE(d->picOptions[1]->x(), Twips(1560));
    d->txtFilename[1]->setText(u"/tmp/factura"_s);
    d->cboAcrobatVersion->setCurrentIndex(2);
    d->lstPDFFonts->item(0)->setSelected(true);

    // Another format moves every other page to -10000 twips and hides it, instead of unloading it.
    d->cboExportFormat->setCurrentIndex(3);
    for (int i = 0; i < frmDestinoExportar::Formatos; ++i) {
        QCOMPARE(d->picOptions[i]->isVisible(), i == 3);
        QCOMPARE(d->picOptions[i]->x(), Twips(i == 3 ? 1560 : -10000));
    }
    // What was typed on the PDF page stays while the dialog is loaded.
    QCOMPARE(d->txtFilename[1]->text(), u"/tmp/factura"_s);
    QCOMPARE(d->cboAcrobatVersion->currentIndex(), 2);
    // Selected font names are joined with ";" after each one, so one selected font reads "name;".
    QCOMPARE(d->OpcionesPdf().fuentesNoIncorporadas, d->lstPDFFonts->item(0)->text() + u';');
}

void tst_frmDestinoExportar::ChangeFileExtension_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<bool>("agregar");
    QTest::addColumn<QString>("esperado");
    // Only the text after the last dot of the file name changes, never a dot in the folder; both
    // "\" and "/" separators count.
    QTest::newRow("cambia la extensión") << u"C:\\exp\\nota.pdf"_s << u"xls"_s << true << u"C:\\exp\\nota.xls"_s;
    QTest::newRow("punto al final") << u"nota."_s << u"rtf"_s << true << u"nota.rtf"_s;
    QTest::newRow("punto en la carpeta") << u"C:\\mis.datos\\nota"_s << u"pdf"_s << true << u"C:\\mis.datos\\nota.pdf"_s;
    // A bare drive has no name, so the extension is added right after it.
    QTest::newRow("unidad sola") << u"C:"_s << u"rtf"_s << true << u"C:.rtf"_s;
    // With agregar false, a name without an extension is returned unchanged.
    QTest::newRow("sin extensión, sin agregar") << u"C:\\exp\\factura"_s << u"pdf"_s << false << u"C:\\exp\\factura"_s;
    QTest::newRow("linux: cambia la extensión") << u"/home/usuario/factura.pdf"_s << u"xlsx"_s << true
                                                 << u"/home/usuario/factura.xlsx"_s;
    QTest::newRow("linux: punto en la carpeta") << u"/home/usuario/mis.datos/nota"_s << u"pdf"_s << true
                                                 << u"/home/usuario/mis.datos/nota.pdf"_s;
    QTest::newRow("linux: punto en la carpeta, sin agregar")
        << u"/home/usuario/mis.datos/nota"_s << u"pdf"_s << false << u"/home/usuario/mis.datos/nota"_s;
    QTest::newRow("linux: sin extensión") << u"/tmp/factura"_s << u"tif"_s << true << u"/tmp/factura.tif"_s;
    // An empty name gets just the dot and the extension.
    QTest::newRow("sin nombre") << QString() << u"txt"_s << true << u".txt"_s;
}

void tst_frmDestinoExportar::ChangeFileExtension()
{
    QFETCH(QString, nombre);
    QFETCH(QString, extension);
    QFETCH(bool, agregar);
    QFETCH(QString, esperado);
    QCOMPARE(frmDestinoExportar::ChangeFileExtension(nombre, extension, agregar), esperado);
}

void tst_frmDestinoExportar::aceptarSinLoNecesarioNoHaceNada_data()
{
    QTest::addColumn<int>("formato");
    QTest::addColumn<bool>("archivo");
    QTest::addColumn<bool>("paginas");
    // Format -1 is no selection, the text row tests a document with no pages, and the PDF row
    // tests an empty name box.
    QTest::newRow("sin formato") << -1 << true << true;
    QTest::newRow("sin archivo") << 1 << false << true;
    QTest::newRow("reporte sin páginas") << 5 << true << false;
}

void tst_frmDestinoExportar::aceptarSinLoNecesarioNoHaceNada()
{
    QFETCH(int, formato);
    QFETCH(bool, archivo);
    QFETCH(bool, paginas);
    frmDestinoExportar *d = m_dialogo;
    // Replacing the document with an empty one leaves the dialog nothing to export.
    if (!paginas)
        d->Reporte = std::make_shared<const Documento>();
    if (archivo)
        for (QLineEdit *caja : d->txtFilename)
            caja->setText(m_carpeta->filePath(u"reporte"_s));
    d->cboExportFormat->setCurrentIndex(formato);
    QTest::mouseClick(d->btnOK, Qt::LeftButton);
    // Sending deferred deletes lets a dialog that unloaded itself null m_dialogo before the
    // checks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(m_dialogo);
    // A refused Aceptar leaves the dialog open, with no file and no message.
    QVERIFY(m_dialogo->isVisible());
    QCOMPARE(Archivos(m_carpeta->path()), QStringList());
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_frmDestinoExportar::exportaCadaFormato_data()
{
    QTest::addColumn<int>("formato");
    QTest::addColumn<QString>("escrito"); // the name typed
    QTest::addColumn<QString>("archivo"); // the file written
    // The reader's arguments with "%1" replaced by the written file's path; the first entry is the
    // program.
    QTest::addColumn<QStringList>("lector"); // the tool that reads it back, "%1" the file
    QTest::addColumn<QString>("leido");
    QTest::newRow("rtf") << 0 << u"factura"_s << u"factura.rtf"_s << QStringList{u"unrtf"_s, u"--text"_s, u"%1"_s}
                         << u"FACTURA A 15"_s;
    // The typed extension is replaced by the format's own: factura.xls becomes factura.pdf.
    QTest::newRow("pdf") << 1 << u"factura.xls"_s << u"factura.pdf"_s
                         << QStringList{u"pdftotext"_s, u"-layout"_s, u"%1"_s, u"-"_s} << u"Página 2 de 2"_s;
    // The spreadsheet is written as .xlsx whatever was typed.
    QTest::newRow("hoja de cálculo, nunca .xls") << 3 << u"factura.pdf"_s << u"factura.xlsx"_s
                                                  << QStringList{u"xlsx2csv"_s, u"%1"_s} << u"Importe,,\"$1,053.30\""_s;
    QTest::newRow("tiff") << 4 << u"factura"_s << u"factura.tif"_s << QStringList{u"tiffinfo"_s, u"%1"_s}
                          << u"Page Number: 1-2"_s;
    QTest::newRow("texto") << 5 << u"factura.txt"_s << u"factura.txt"_s << QStringList{u"cat"_s, u"%1"_s}
                           << u"Importe,\"$1,053.30\"\r\n\r\nPágina 2 de 2"_s;
    // HTML takes factura as a prefix, writes factura.html in its own folder box, and the title box
    // becomes the page's title.
    QTest::newRow("html") << 2 << u"factura"_s << u"factura.html"_s
                          << QStringList{u"xmllint"_s, u"--html"_s, u"--xpath"_s, u"string(//title)"_s, u"%1"_s}
                          << u"Factura A 15"_s;
}

void tst_frmDestinoExportar::exportaCadaFormato()
{
    QFETCH(int, formato);
    QFETCH(QString, escrito);
    QFETCH(QString, archivo);
    QFETCH(QStringList, lector);
    QFETCH(QString, leido);
    frmDestinoExportar *d = m_dialogo;
    d->cboExportFormat->setCurrentIndex(formato);
    // HTML gets a bare prefix, with the folder set separately; the other formats get a full path.
    if (formato == 2) {
        d->txtFilename[2]->setText(escrito);
        d->txtHTMLFolder->setText(m_carpeta->path());
        d->txtHTMLTitle->setText(u"Factura A 15"_s);
    } else {
        d->txtFilename[formato]->setText(m_carpeta->filePath(escrito));
        // Unicode is turned off, so the text file is Latin-1 and is decoded that way below.
        d->chkTXTUnicode->setChecked(false);
    }
    QTest::mouseClick(d->btnOK, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(Archivos(m_carpeta->path()), QStringList{archivo});
    // A finished export unloads the dialog.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_dialogo);
    QVERIFY(!frmDestinoExportar::Cargado());

    const QString programa = lector.takeFirst();
    const auto salida = Salida(programa, lector.replaceInStrings(u"%1"_s, m_carpeta->filePath(archivo)));
    QVERIFY(salida);
    // RTF and text output are read as Latin-1; the other readers print UTF-8.
    const QString texto = formato == 5 || formato == 0 ? QString::fromLatin1(*salida) : QString::fromUtf8(*salida);
    const QString esperado = formato == 5 ? QString::fromLatin1(leido.toLatin1()) : leido;
    QVERIFY2(texto.contains(esperado), qPrintable(texto));
}

void tst_frmDestinoExportar::nombreSinCarpetaVaALaCarpetaDeDatos()
{
    // The variable is saved so it can be set back right after the click, before any check can end
    // the test.
    const QByteArray anterior = qgetenv("KANTELO_DATOS");
    qputenv("KANTELO_DATOS", m_carpeta->path().toUtf8());
    m_dialogo->cboExportFormat->setCurrentIndex(5);
    // A name with no folder is written under the KANTELO_DATOS folder, with .txt added.
    m_dialogo->txtFilename[5]->setText(u"factura"_s);
    QTest::mouseClick(m_dialogo->btnOK, Qt::LeftButton);
    qputenv("KANTELO_DATOS", anterior);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(Archivos(m_carpeta->path()), QStringList{u"factura.txt"_s});
}

void tst_frmDestinoExportar::errorMuestraElMensajeYQuedaAbierto()
{
    // A folder no one can write into, root included: one under a file.
    const QString noCarpeta = m_carpeta->filePath(u"archivo"_s);
    // A regular file is written first; a path under it can never be created as a folder.
    QVERIFY(Exportar::EscribirArchivo(noCarpeta, "x", nullptr));
    frmDestinoExportar *d = m_dialogo;
    d->cboExportFormat->setCurrentIndex(1);
    d->txtFilename[1]->setText(noCarpeta + u"/factura"_s);
    QTest::mouseClick(d->btnOK, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Exactly one message is shown, with an Aceptar button.
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    const MensajesGrabadora::Mensaje &mensaje = m_mensajes->mensajes().first();
    QCOMPARE(mensaje.titulo, u"Error al Exportar el Documento"_s);
    QCOMPARE(mensaje.botones, Mensajes::Botones::Aceptar);
    // The text must be "number - description", with a number of 1 or more and a description that
    // does not start with a space.
    QVERIFY2(QRegularExpression(u"^[1-9][0-9]* - \\S.*$"_s).match(mensaje.texto).hasMatch(), qPrintable(mensaje.texto));
    QVERIFY(m_dialogo);
    QVERIFY(m_dialogo->isVisible());
    // The dialog stays open with the name kept, and no busy cursor is left behind.
    QCOMPARE(m_dialogo->txtFilename[1]->text(), noCarpeta + u"/factura"_s);
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    // Only the file made above is in the folder.
    QCOMPARE(Archivos(m_carpeta->path()), QStringList{u"archivo"_s});
}

void tst_frmDestinoExportar::examinarUsaElDialogoComun()
{
    // DialogosGuion answers file dialogs with archivo and records the filter each one was asked
    // for.
    DialogosGuion dialogos;
    frmDestinoExportar *d = m_dialogo;
    dialogos.archivo = u"/home/usuario/factura"_s;
    // Browse button 1 belongs to the PDF page, and its answer goes into that page's name box.
    QTest::mouseClick(d->btnBrowse[1], Qt::LeftButton);
    QCOMPARE(d->txtFilename[1]->text(), u"/home/usuario/factura"_s);
    QCOMPARE(dialogos.filtroPedido, u"Portable Document Format (*.pdf)"_s);
    QTest::mouseClick(d->btnBrowse[3], Qt::LeftButton);
    // The spreadsheet's browse button asks for .xlsx.
    QCOMPARE(dialogos.filtroPedido, u"Microsoft Excel Document (*.xlsx)"_s);
    // A cancelled dialog leaves the box as it was.
    dialogos.archivo.clear();
    QTest::mouseClick(d->btnBrowse[1], Qt::LeftButton);
    QCOMPARE(d->txtFilename[1]->text(), u"/home/usuario/factura"_s);
    QTest::mouseClick(d->btnHTMLFolder, Qt::LeftButton); // the script cancels folder choices
    QCOMPARE(d->txtHTMLFolder->text(), QString());
}

void tst_frmDestinoExportar::salirDescargaYVuelveAEmpezar()
{
    // Changes made before Salir must not survive it.
    m_dialogo->cboExportFormat->setCurrentIndex(5);
    m_dialogo->txtTXTTextDelimiter->setText(u";"_s);
    QTest::mouseClick(m_dialogo->btnCancel, Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!m_dialogo);
    QVERIFY(!frmDestinoExportar::Cargado());
    // Opening the dialog again must start with no format selected and the delimiter back to ",".
    m_dialogo = frmDestinoExportar::Mostrar(Factura());
    QCOMPARE(m_dialogo->cboExportFormat->currentIndex(), -1);
    QCOMPARE(m_dialogo->txtTXTTextDelimiter->text(), u","_s);
}

KANTELO_PRUEBA(tst_frmDestinoExportar)

#include "tst_frmDestinoExportar.moc"
