/*
 * The report's export dialog, one at a time: Mostrar creates it or reuses the open one and hands
 * it the shared document to write. The constructor builds a banner, a format list and six option
 * pages, one per Formato, each hidden and parked off to the left; choosing a format brings only
 * its page into view. OK takes the chosen page's file name, places a bare name in the data folder,
 * forces the format's extension and calls the matching Exportar function with options read from
 * that page. The dialog closes, and so deletes itself, only when the export succeeds.
 */
#include "frmDestinoExportar.h"

#include "core/base/Controles.h"
#include "core/base/Decimal.h"
#include "core/base/Dialogos.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QStyle>

using namespace Qt::StringLiterals;

namespace {

// The open dialog, if any; QPointer turns null once the dialog deletes itself on close, so Mostrar
// then builds a fresh one with its default options.
QPointer<frmDestinoExportar> cargado;

// The main window's file dialog keeps the title it was last given; the
// browse buttons show it with whatever title that was.
QString tituloDialogoComun;

constexpr int IzquierdaPagina = 1560; // twips: where the page in view lies
// Pages not in view sit this far left of the dialog as well as being hidden; cboExportFormat_Click
// moves one back to IzquierdaPagina.
constexpr int FueraDeVista = -10000;

// Index of the format list, its page and the extension the export forces.
enum Formato { Rtf = 0, Pdf = 1, Html = 2, Hoja = 3, Tiff = 4, Texto = 5 };

// Indexed by Formato, so the order must match the enum and the items of cboExportFormat; index 1
// (PDF) forces "pdf".
const std::array<QString, frmDestinoExportar::Formatos> Extensiones = {u"rtf"_s, u"pdf"_s, u"html"_s,
                                                                      u"xlsx"_s, u"tif"_s, u"txt"_s};
// Save-dialog filters by Formato; the HTML entry is empty because HTML gets no browse button, so
// btnBrowse_Click never reads it.
const std::array<QString, frmDestinoExportar::Formatos> Filtros = {
    u"Rich Text Format (*.rtf)"_s, u"Portable Document Format (*.pdf)"_s, QString(),
    u"Microsoft Excel Document (*.xlsx)"_s, u"Tagged Image Format (*.tif)"_s, u"Documento de Texto (*.txt)"_s};

// A combo box with its object name, items and place; the first item becomes current, which
// Form_Load later overrides.
QComboBox *Lista(QWidget *padre, QAnyStringView nombre, const QStringList &opciones, const QRect &lugar)
{
    auto *lista = new QComboBox(padre);
    lista->setObjectName(nombre);
    lista->addItems(opciones);
    lista->setGeometry(lugar);
    return lista;
}

QCheckBox *Casilla(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar)
{
    auto *casilla = new QCheckBox(texto, padre);
    casilla->setObjectName(nombre);
    casilla->setGeometry(lugar);
    return casilla;
}

// One check box to create: where to store its pointer, its object name and its text.
struct CasillaNueva {
    QCheckBox **miembro;
    const char *nombre;
    QString texto;
};

// Check boxes two to a row, from arriba down, in the order given.
void Casillas(QWidget *padre, const QList<CasillaNueva> &casillas, int arriba)
{
    // Even positions go in the left column, odd ones in the right, each row 330 twips below the
    // last; the four HTML boxes from 3000 land at 3000, 3000, 3330 and 3330.
    for (qsizetype i = 0; i < casillas.size(); ++i)
        *casillas.at(i).miembro = Casilla(padre, casillas.at(i).nombre, casillas.at(i).texto,
                                          i % 2 == 0 ? RectTwips(0, arriba + static_cast<int>(i / 2) * 330, 3300, 285)
                                                     : RectTwips(3360, arriba + static_cast<int>(i / 2) * 330, 2640, 285));
}

// A name typed without a folder goes to the data folder, not to wherever the
// program happened to start.
QString EnCarpetaDatos(const QString &nombre)
{
    // "ventas.pdf" becomes that file in the data folder, and a relative "sub/ventas" goes under it
    // too; an absolute path or an empty text is returned unchanged.
    return nombre.isEmpty() || QDir::isAbsolutePath(nombre) ? nombre : QDir(ModEstandar::CarpetaDatos()).filePath(nombre);
}

// A box of twips: the whole number nearest to its text, 0 for no number.
int TwipsDeCaja(const QLineEdit *caja)
{
    // Text with no readable number gives 0; the clamp then turns negatives into 0 and caps at
    // 1000000 twips, so the cast to int cannot overflow.
    const qint64 valor = Decimal::Leer(caja->text()).Redondear(0).Entero().value_or(0);
    return static_cast<int>(qBound(Q_INT64_C(0), valor, Q_INT64_C(1000000)));
}

} // namespace

// Null while no dialog is open.
frmDestinoExportar *frmDestinoExportar::Cargado()
{
    return cargado.data();
}

// A second call reuses the open dialog and only swaps the document, so the format and options
// typed before stay as they were.
frmDestinoExportar *frmDestinoExportar::Mostrar(DocumentoCompartido documento)
{
    if (!cargado)
        cargado = new frmDestinoExportar;
    cargado->Reporte = std::move(documento);
    cargado->show();
    cargado->raise();
    cargado->activateWindow();
    return cargado;
}

// Scans from the end: the first dot met replaces everything after it, while a "\\", "/" or ":" met
// first means the last part has no extension. With agregar, "c:\\a.b\\rep" gives
// "c:\\a.b\\rep.pdf", "rep.txt" gives "rep.pdf", "rep." gives "rep.pdf" and "rep.tar.gz" gives
// "rep.tar.pdf".
QString frmDestinoExportar::ChangeFileExtension(const QString &nombre, const QString &extension, bool agregar)
{
    for (qsizetype i = nombre.size() - 1; i >= 0; --i) {
        const QChar caracter = nombre.at(i);
        if (caracter == u'.')
            return nombre.left(i + 1) + extension;
        if (caracter == u'\\' || caracter == u':' || caracter == u'/')
            break;
    }
    return agregar ? nombre + u'.' + extension : nombre;
}

frmDestinoExportar::frmDestinoExportar(QWidget *padre) : QDialog(padre)
{
    setObjectName(u"frmDestinoExportar"_s);
    // Closing deletes the dialog, which is what clears cargado.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(u" "_s);
    // The layout is given in twips throughout; Twips and RectTwips turn them into pixels.
    setFixedSize(Twips(7740), Twips(6600));

    auto *banda = new QFrame(this);
    banda->setObjectName(u"picBanner"_s);
    banda->setGeometry(RectTwips(0, 0, 7740, 840));
    banda->setAutoFillBackground(true);
    QPalette blanca = banda->palette();
    blanca.setColor(QPalette::Window, Qt::white);
    banda->setPalette(blanca);
    QFont negrita = font();
    negrita.setBold(true);
    lblTitle = Controles::Etiqueta(banda, "lblTitle", u"Exportar el Reporte"_s, RectTwips(240, 120, 6000, 300),
                                   {.color = Qt::black, .letra = negrita});
    lblSubtitle = Controles::Etiqueta(banda, "lblSubtitle", u"Seleccionar las opciones del archivo a exportar"_s,
                                      RectTwips(480, 450, 6600, 255), {.color = Qt::black});

    lblFormatoDestino = Controles::Etiqueta(this, "lblFormatoDestino", u"&Formato Destino:"_s,
                                            RectTwips(IzquierdaPagina, 1000, 3000, 255));
    cboExportFormat = Lista(this, "cboExportFormat",
                            {u"Rich Text Format (RTF)"_s, u"Portable Document Format (PDF)"_s, u"HTML"_s,
                             u"Microsoft Excel Worksheet (XLS)"_s, u"Tagged Image Format (TIF)"_s, u"Text"_s},
                            RectTwips(IzquierdaPagina, 1260, 4500, 315));
    lblFormatoDestino->setBuddy(cboExportFormat);
    lblOpciones = Controles::Etiqueta(this, "lblOpciones", u"&Opciones:"_s, RectTwips(IzquierdaPagina, 1700, 3000, 255));
    auto *icono = Controles::Etiqueta(this, "imgExportar", QString(), RectTwips(360, 1200, 840, 840));
    // The theme's export icon when the platform has one, otherwise the style's standard save icon.
    icono->setPixmap(QIcon::fromTheme(u"document-export"_s, style()->standardIcon(QStyle::SP_DialogSaveButton)).pixmap(48, 48));

    // Every format page starts with a file-name box (a name prefix for HTML); all pages but HTML
    // also get a browse button beside it.
    for (int i = 0; i < Formatos; ++i) {
        auto *pagina = new QFrame(this);
        pagina->setObjectName(u"picOptions_%1"_s.arg(i));
        pagina->setGeometry(RectTwips(FueraDeVista, 1960, 6000, 3840));
        pagina->hide();
        picOptions[i] = pagina;
        lblFilename[i] = Controles::Etiqueta(pagina, u"lblFilename_%1"_s.arg(i),
                                             i == Html ? u"Prefijo  Archivo:"_s : u"Archivo:"_s,
                                             RectTwips(0, 0, 3000, 255));
        txtFilename[i] = Controles::Caja(pagina, u"txtFilename_%1"_s.arg(i), RectTwips(0, 255, 5400, 315));
        if (i != Html) {
            // elArchivo only chooses between the two tooltip texts.
            const bool elArchivo = i == Rtf || i == Pdf || i == Tiff;
            btnBrowse[i] = Controles::Boton(pagina, u"btnBrowse_%1"_s.arg(i), u"..."_s, RectTwips(5460, 255, 480, 315),
                                            elArchivo ? u"Seleccionar el Archivo"_s : u"Seleccionar Archivo"_s);
        }
    }
    // Until a format is chosen, the "Opciones" mnemonic focuses the RTF name box.
    lblOpciones->setBuddy(txtFilename[Rtf]);

    // PDF
    QWidget *pdf = picOptions[Pdf];
    Controles::Etiqueta(pdf, "lblAcrobatVersion", u"Versión de Acrobat:"_s, RectTwips(0, 720, 1800, 255));
    cboAcrobatVersion = Lista(pdf, "cboAcrobatVersion", {u"0 - Acrobat 2.1"_s, u"1 - Acrobat 3.x"_s, u"2 - Acrobat 4.x"_s},
                              RectTwips(1860, 690, 2400, 315));
    Controles::Etiqueta(pdf, "lblPDFJPGQuality", u"Calidad del JPG:"_s, RectTwips(0, 1110, 1800, 255));
    cboPDFJPGQuality = Lista(pdf, "cboPDFJPGQuality", {u"25"_s, u"50"_s, u"75"_s, u"100"_s},
                             RectTwips(1860, 1080, 1000, 315));
    Controles::Etiqueta(pdf, "lblPDFFonts", u"Fuentes No Incorporadas:"_s, RectTwips(0, 1500, 3000, 255));
    lstPDFFonts = new QListWidget(pdf);
    lstPDFFonts->setObjectName(u"lstPDFFonts"_s);
    lstPDFFonts->setSelectionMode(QAbstractItemView::MultiSelection);
    lstPDFFonts->setGeometry(RectTwips(0, 1755, 5940, 2040));

    // HTML
    QWidget *html = picOptions[Html];
    Controles::Etiqueta(html, "lblHTMLFolder", u"Carpeta HTML:"_s, RectTwips(0, 660, 1800, 255));
    txtHTMLFolder = Controles::Caja(html, "txtHTMLFolder", RectTwips(1860, 630, 3540, 315));
    btnHTMLFolder = Controles::Boton(html, "btnHTMLFolder", u"..."_s, RectTwips(5460, 630, 480, 315),
                                     u"Seleccionar la Carpeta"_s);
    Controles::Etiqueta(html, "lblAuxFolder", u"Carpeta Imágenes:"_s, RectTwips(0, 1050, 1800, 255));
    txtAuxFolder = Controles::Caja(html, "txtAuxFolder", RectTwips(1860, 1020, 3540, 315));
    btnAuxFolder = Controles::Boton(html, "btnAuxFolder", u"..."_s, RectTwips(5460, 1020, 480, 315),
                                    u"Seleccionar la Carpeta"_s);
    Controles::Etiqueta(html, "lblHTMLCharset", u"Set de Caracteres:"_s, RectTwips(0, 1440, 1800, 255));
    txtHTMLCharset = Controles::Caja(html, "txtHTMLCharset", RectTwips(1860, 1410, 1800, 315));
    Controles::Etiqueta(html, "lblHTMLTitle", u"Título:"_s, RectTwips(0, 1830, 1800, 255));
    txtHTMLTitle = Controles::Caja(html, "txtHTMLTitle", RectTwips(1860, 1800, 4080, 315));
    Controles::Etiqueta(html, "lblHTMLVersion", u"Formato HTML:"_s, RectTwips(0, 2220, 1800, 255));
    cboHTMLVersion = Lista(html, "cboHTMLVersion", {u"0 - HTML 3.2"_s, u"1 - Dynamic HTML"_s},
                           RectTwips(1860, 2190, 2400, 315));
    Controles::Etiqueta(html, "lblTOCFormat", u"Formato TOC:"_s, RectTwips(0, 2610, 1800, 255));
    cboTOCFormat = Lista(html, "cboTOCFormat",
                         {u"0 - None"_s, u"1 - Simple HTML"_s, u"2 - Dynamic HTML"_s, u"3 - XML"_s},
                         RectTwips(1860, 2580, 2400, 315));
    cboTOCFormat->setToolTip(u"Formato de la Tabla de Contenido"_s);
    Casillas(html,
             {{&chkCreateCSS, "chkCreateCSS", u"Crear CSS"_s},
              {&chkCreateFrameset, "chkCreateFrameset", u"Crear Frames"_s},
              {&chkMHTArchive, "chkMHTArchive", u"Crear Archivo MIME"_s},
              {&chkSinglePage, "chkSinglePage", u"Una Sola Página"_s}},
             3000);

    // Spreadsheet
    QWidget *hoja = picOptions[Hoja];
    Controles::Etiqueta(hoja, "lblXLSVersion", u"Versión:"_s, RectTwips(0, 720, 1800, 255));
    cboXLSVersion = Lista(hoja, "cboXLSVersion", {u"2.x"_s, u"3.x"_s, u"4.x"_s, u"5.x"_s, u"7.x"_s, u"8.x"_s},
                          RectTwips(2040, 690, 1000, 315));
    // Makes a label, a "Twips" unit label and the entry box at arriba; both labels sit 30 twips
    // lower so their text lines up with the box's.
    const auto twips = [hoja](QAnyStringView etiqueta, QAnyStringView nombre, const QString &texto, int arriba) {
        Controles::Etiqueta(hoja, etiqueta, texto, RectTwips(0, arriba + 30, 1980, 255));
        Controles::Etiqueta(hoja, QString(etiqueta.toString() + u"Twips"_s), u"Twips"_s, RectTwips(3000, arriba + 30, 900, 255));
        return Controles::Caja(hoja, nombre, RectTwips(2040, arriba, 900, 315));
    };
    txtXLSBorderSpace = twips("lblXLSBorderSpace", "txtXLSBorderSpace", u"Espacio del Borde:"_s, 1080);
    txtXLSMinColWidth = twips("lblXLSMinColWidth", "txtXLSMinColWidth", u"Ancho Mín Columna:"_s, 1470);
    txtXLSMinRowHeight = twips("lblXLSMinRowHeight", "txtXLSMinRowHeight", u"Altura Mín Renglón:"_s, 1860);
    Casillas(hoja,
             {{&chkXLSAutoRowHeight, "chkXLSAutoRowHeight", u"Altura de Renglón Automática"_s},
              {&chkXLSDoubleBoundaries, "chkXLSDoubleBoundaries", u"Límites Dobles"_s},
              {&chkXLSGenPageBreaks, "chkXLSGenPageBreaks", u"Generar Saltos de Página"_s},
              {&chkXLSMultisheet, "chkXLSMultisheet", u"Generar Múltiples Hojas"_s},
              {&chkXLSShowMarginSpace, "chkXLSShowMarginSpace", u"Mostrar Margen"_s},
              {&chkXLSTrimEmptySpace, "chkXLSTrimEmptySpace", u"Quitar Espacios Vacíos"_s}},
             2340);

    // Text
    QWidget *texto = picOptions[Texto];
    Controles::Etiqueta(texto, "lblTXTTextDelimiter", u"Delimitador de Texto:"_s, RectTwips(0, 720, 1800, 255));
    txtTXTTextDelimiter = Controles::Caja(texto, "txtTXTTextDelimiter", RectTwips(1860, 690, 600, 315));
    chkTXTUnicode = Casilla(texto, "chkTXTUnicode", u"Unicode"_s, RectTwips(0, 1110, 2940, 285));
    chkTXTSupressEmptyLines =
        Casilla(texto, "chkTXTSupressEmptyLines", u"Quitar Líneas Vacías"_s, RectTwips(0, 1440, 2940, 285));

    btnOK = Controles::Boton(this, "btnOK", u"Aceptar"_s, RectTwips(4980, 6000, 1215, 375));
    btnCancel = Controles::BotonSalida(this, "btnCancel", u"Salir"_s, RectTwips(6300, 6000, 1215, 375));

    // Defaults are set before the signals are connected, so clearing the format to -1 in Form_Load
    // does not run cboExportFormat_Click.
    Form_Load();

    connect(cboExportFormat, &QComboBox::currentIndexChanged, this, &frmDestinoExportar::cboExportFormat_Click);
    // Only formats that got a browse button are connected, which leaves HTML out.
    for (int i = 0; i < Formatos; ++i)
        if (btnBrowse[i])
            connect(btnBrowse[i], &QPushButton::clicked, this, [this, i] { btnBrowse_Click(i); });
    connect(btnHTMLFolder, &QPushButton::clicked, this, &frmDestinoExportar::btnHTMLFolder_Click);
    connect(btnAuxFolder, &QPushButton::clicked, this, &frmDestinoExportar::btnAuxFolder_Click);
    connect(btnOK, &QPushButton::clicked, this, &frmDestinoExportar::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &frmDestinoExportar::btnCancel_Click);
}

void frmDestinoExportar::Form_Load()
{
    // Lists every font family the system knows, so any can be picked to stay out of the PDF.
    lstPDFFonts->addItems(QFontDatabase::families());
    cboAcrobatVersion->setCurrentIndex(1);
    cboHTMLVersion->setCurrentIndex(1);
    cboPDFJPGQuality->setCurrentIndex(2);
    cboTOCFormat->setCurrentIndex(0);
    cboXLSVersion->setCurrentIndex(5);
    txtXLSBorderSpace->setText(u"59"_s);
    txtXLSMinColWidth->setText(u"1011"_s);
    txtXLSMinRowHeight->setText(u"128"_s);
    for (QCheckBox *casilla : {chkXLSAutoRowHeight, chkXLSDoubleBoundaries, chkXLSGenPageBreaks, chkXLSMultisheet,
                               chkXLSShowMarginSpace, chkXLSTrimEmptySpace})
        casilla->setChecked(true);
    txtTXTTextDelimiter->setText(u","_s);
    // No format is chosen at first: no options page shows and OK does nothing until one is picked.
    cboExportFormat->setCurrentIndex(-1);
}

void frmDestinoExportar::cboExportFormat_Click()
{
    // -1, as set by Form_Load, leaves the pages as they are.
    const int indice = cboExportFormat->currentIndex();
    if (indice < 0)
        return;
    // Every page is hidden and parked off to the left first, so exactly one, the chosen one, ends
    // up shown at IzquierdaPagina.
    for (QWidget *pagina : picOptions) {
        pagina->hide();
        pagina->move(Twips(FueraDeVista), pagina->y());
    }
    picOptions[indice]->move(Twips(IzquierdaPagina), picOptions[indice]->y());
    picOptions[indice]->show();
    // The "Opciones" mnemonic then jumps to the shown page's file-name box.
    lblOpciones->setBuddy(txtFilename[indice]);
}

void frmDestinoExportar::btnBrowse_Click(int indice)
{
    // Offers the box's current text and the format's filter; a cancelled dialog returns empty and
    // the box keeps its text.
    const QString archivo =
        Dialogos::Actual().GuardarArchivo(this, tituloDialogoComun, txtFilename[indice]->text(), Filtros[indice]);
    if (!archivo.isEmpty())
        txtFilename[indice]->setText(archivo);
}

void frmDestinoExportar::btnHTMLFolder_Click()
{
    // Also becomes the title of later file dialogs, as described for tituloDialogoComun.
    tituloDialogoComun = u"Seleccionar la carpeta de las páginas HTML"_s;
    const QString carpeta = Dialogos::Actual().ElegirCarpeta(this, tituloDialogoComun, txtHTMLFolder->text());
    if (!carpeta.isEmpty())
        txtHTMLFolder->setText(carpeta);
}

void frmDestinoExportar::btnAuxFolder_Click()
{
    tituloDialogoComun = u"Seleccione la carpeta de imágenes de HTML"_s;
    const QString carpeta = Dialogos::Actual().ElegirCarpeta(this, tituloDialogoComun, txtAuxFolder->text());
    if (!carpeta.isEmpty())
        txtAuxFolder->setText(carpeta);
}

Exportar::OpcionesPdf frmDestinoExportar::OpcionesPdf() const
{
    Exportar::OpcionesPdf opciones;
    opciones.nivelAcrobat = cboAcrobatVersion->currentIndex();
    // Item index 0 to 3 gives quality 25 to 100; index 2, the default, gives 75.
    opciones.calidadJpg = (cboPDFJPGQuality->currentIndex() + 1) * 25;
    for (int i = 0; i < lstPDFFonts->count(); ++i)
        if (lstPDFFonts->item(i)->isSelected())
            opciones.fuentesNoIncorporadas += lstPDFFonts->item(i)->text() + u';';
    return opciones;
}

Exportar::OpcionesHoja frmDestinoExportar::OpcionesHoja() const
{
    static constexpr std::array<int, 6> Versiones = {2, 3, 4, 5, 7, 8};
    Exportar::OpcionesHoja opciones;
    // The clamp keeps the lookup in range even with no current item: index -1 gives version 2, and
    // the default index 5 gives 8.
    opciones.version = Versiones.at(qBound(0, cboXLSVersion->currentIndex(), 5));
    opciones.alturaAutomatica = chkXLSAutoRowHeight->isChecked();
    opciones.limitesDobles = chkXLSDoubleBoundaries->isChecked();
    opciones.saltosDePagina = chkXLSGenPageBreaks->isChecked();
    opciones.variasHojas = chkXLSMultisheet->isChecked();
    opciones.mostrarMargen = chkXLSShowMarginSpace->isChecked();
    opciones.quitarEspaciosVacios = chkXLSTrimEmptySpace->isChecked();
    opciones.espacioBorde = TwipsDeCaja(txtXLSBorderSpace);
    opciones.anchoMinimoColumna = TwipsDeCaja(txtXLSMinColWidth);
    opciones.alturaMinimaRenglon = TwipsDeCaja(txtXLSMinRowHeight);
    return opciones;
}

Exportar::OpcionesHtml frmDestinoExportar::OpcionesHtml() const
{
    Exportar::OpcionesHtml opciones;
    // Relative folder names are taken from the data folder, as file names are.
    opciones.carpeta = EnCarpetaDatos(txtHTMLFolder->text());
    opciones.carpetaImagenes = EnCarpetaDatos(txtAuxFolder->text());
    opciones.juegoCaracteres = txtHTMLCharset->text();
    opciones.titulo = txtHTMLTitle->text();
    opciones.crearCss = chkCreateCSS->isChecked();
    return opciones;
}

Exportar::OpcionesTexto frmDestinoExportar::OpcionesTexto() const
{
    // Fields in the order of Exportar::OpcionesTexto: delimiter, Unicode, suppress empty lines.
    return {txtTXTTextDelimiter->text(), chkTXTUnicode->isChecked(), chkTXTSupressEmptyLines->isChecked()};
}

void frmDestinoExportar::btnOK_Click()
{
    const int indice = cboExportFormat->currentIndex();
    // Without a document that has pages, a chosen format or a file name, OK silently does nothing
    // and the dialog stays open.
    if (!Reporte || Reporte->paginas.isEmpty() || indice < 0 || txtFilename[indice]->text().isEmpty())
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // With PDF chosen, "ventas" becomes "ventas.pdf" in the data folder, and "ventas.doc" becomes
    // "ventas.pdf".
    const QString archivo = EnCarpetaDatos(txtFilename[indice]->text());
    const QString ruta = ChangeFileExtension(archivo, Extensiones[indice], true);
    Exportar::Fallo fallo;
    bool escrito = false;
    switch (indice) {
    case Rtf:
        escrito = Exportar::Rtf(*Reporte, ruta, &fallo);
        break;
    case Pdf:
        escrito = Exportar::Pdf(*Reporte, ruta, OpcionesPdf(), &fallo);
        break;
    case Html:
        // The box holds the page's name, not a file: a dot in it is no extension.
        escrito = Exportar::Html(*Reporte, txtHTMLFolder->text().isEmpty() ? archivo : txtFilename[Html]->text(),
                                 OpcionesHtml(), &fallo);
        break;
    case Hoja:
        escrito = Exportar::Hoja(*Reporte, ruta, OpcionesHoja(), &fallo);
        break;
    case Tiff:
        escrito = Exportar::Tiff(*Reporte, ruta, &fallo);
        break;
    case Texto:
        escrito = Exportar::Texto(*Reporte, ruta, OpcionesTexto(), &fallo);
        break;
    default:
        break;
    }
    // The wait cursor is restored before any message box so that box shows the normal cursor.
    QApplication::restoreOverrideCursor();
    if (!escrito) {
        // The entries stay, so the name can be corrected and tried again.
        Mensajes::Mostrar(QString::number(fallo.codigo) + u" - "_s + fallo.descripcion, Mensajes::Icono::Ninguno,
                          Mensajes::Botones::Aceptar, u"Error al Exportar el Documento"_s);
        return;
    }
    // Success closes and deletes the dialog; a later Mostrar starts from the defaults again.
    close();
}

void frmDestinoExportar::btnCancel_Click()
{
    // Closes without exporting; because of WA_DeleteOnClose the entries are lost.
    close();
}
