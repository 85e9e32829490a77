/*
 * Exports one small two-page listing to PDF, RTF, XLSX, TIFF, text and HTML, and reads each result
 * back with an outside tool (pdfinfo, unrtf, xlsx2csv, unzip, tiffinfo, xmllint) or by comparing
 * bytes. Listado builds the shared document from the DocumentoPrueba helpers. Lineas and
 * LineasDeUnrtf turn tool output into trimmed, non-empty lines, so comparisons ignore spacing.
 * CampoTexto's quoting rule is tested on its own and then again through whole text exports. The
 * last test makes each file writer fail, on a path under a plain file and in a read-only folder,
 * and requires a reported error with an existing file left as it was.
 */
#include "DocumentoPrueba.h"
#include "Pruebas.h"

#include "core/base/ModStringConverter.h"
#include "output/Exportar.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace DocumentoPrueba;

namespace {

// A short listing: a title, headings and two rows on page 1, a total on
// page 2. Columns at 1, 2 and 6 inches; rows a quarter inch apart.
DocumentoCompartido Listado()
{
    // One row: key at 1 inch, description at 2 inches and amount at 6 inches (1440 twips an inch),
    // each 240 twips high; the shared y puts all three on one line in every export.
    auto fila = [](int y, const QString &clave, const QString &descripcion, const QString &importe) {
        return QList<ElementoDocumento>{Texto(clave, QRect(1440, y, 1300, 240)),
                                        Texto(descripcion, QRect(2880, y, 4000, 240)),
                                        Texto(importe, QRect(8640, y, 1400, 240))};
    };
    // Title at 14 points, half an inch from the top; the rows follow at 1440, 1800 and 2160, each
    // a quarter inch (360 twips) below the last.
    QList<ElementoDocumento> primera{Texto(u"LISTA DE ARTÍCULOS"_s, QRect(1440, 720, 6000, 300), 14)};
    // The data carry the hard cases: accented letters, an amount with a thousands comma, and a
    // description with double quotes and a comma.
    primera << fila(1440, u"Clave"_s, u"Descripción"_s, u"Importe"_s) << fila(1800, u"A-1"_s, u"Martillo Ñandú"_s, u"$1,053.30"_s)
            << fila(2160, u"B-2"_s, u"Pinza \"larga\", roja"_s, u"$12.00"_s);
    // Page two has only a description and an amount, with no key, so tabular exports show an empty
    // first cell there.
    return Paginas({primera, {Texto(u"Total"_s, QRect(2880, 1440, 4000, 240)), Texto(u"$1,065.30"_s, QRect(8640, 1440, 1400, 240))}});
}

// Splits on LF and collapses each line's whitespace, CR included, dropping lines left empty, so a
// tool's spacing and line ends do not affect comparisons.
QStringList Lineas(const QByteArray &salida)
{
    QStringList lineas;
    for (QString linea : QString::fromUtf8(salida).split(u'\n')) {
        linea = linea.simplified();
        if (!linea.isEmpty())
            lineas << linea;
    }
    return lineas;
}

QStringList LineasDeUnrtf(const QString &archivo)
{
    // The RTF's plain-text dump.
    const auto salida = Salida(u"unrtf"_s, {u"--text"_s, archivo});
    // A single marker line stands in for the output when the tool fails, so the comparison fails
    // and shows why.
    if (!salida)
        return {u"<unrtf falló>"_s};
    // It writes the document's own code page, Windows-1252 here.
    QStringList lineas = Lineas(ModStringConverter::ConvertirDesdeAnsi(*salida).toUtf8());
    // unrtf heads its text with comment lines of its own.
    lineas.removeIf([](const QString &linea) { return linea.startsWith(u"###"_s) || linea.startsWith(u"-----"_s); });
    // Only the document's own text lines remain, in order.
    return lineas;
}

} // namespace

// The writers of every export format, each read back by a real tool.
class tst_Exportar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void pdfTextoComoTexto();
    void pdfVersionYPapel_data();
    void pdfVersionYPapel();
    void rtfMarcosConSuTexto();
    void hojaCeldasPorBordes_data();
    void hojaCeldasPorBordes();
    void hojaUnaHojaPorPagina();
    void hojaSaltosDePagina_data();
    void hojaSaltosDePagina();
    void tiffUnArchivoDeVariasPaginas();
    void campoTexto_data();
    void campoTexto();
    void texto_data();
    void texto();
    void htmlPaginaImagenesYEstilos();
    void falloConservaElArchivoAnterior_data();
    void falloConservaElArchivoAnterior();

private:
    // One temporary folder shared by the tests; each test writes its own file name or overwrites
    // one of its own.
    QTemporaryDir m_carpeta;
};

void tst_Exportar::pdfTextoComoTexto()
{
    const QString ruta = m_carpeta.filePath(u"texto.pdf"_s);
    Exportar::Fallo fallo;
    QVERIFY2(Exportar::Pdf(*Listado(), ruta, {}, &fallo), qPrintable(fallo.descripcion));
    // The extracted text comes in reading order, one line per row with cells joined by spaces, and
    // the second page's total last; this shows that the items were written as extractable text.
    QCOMPARE(TextoPdf(ruta), u"LISTA DE ARTÍCULOS\nClave Descripción Importe\nA-1 Martillo Ñandú $1,053.30\n"
                             "B-2 Pinza \"larga\", roja $12.00\nTotal $1,065.30"_s);
}

void tst_Exportar::pdfVersionYPapel_data()
{
    QTest::addColumn<int>("orientacion");
    QTest::addColumn<QString>("papel");
    // Page sizes as pdfinfo prints them: Letter is 612 x 792 points, swapped when landscape.
    QTest::newRow("carta vertical") << int(QPageLayout::Portrait) << u"612 x 792 pts (letter)"_s;
    QTest::newRow("carta apaisada") << int(QPageLayout::Landscape) << u"792 x 612 pts (letter)"_s;
}

void tst_Exportar::pdfVersionYPapel()
{
    QFETCH(int, orientacion);
    QFETCH(QString, papel);
    auto documento = std::make_shared<Documento>(*Numeradas(3));
    documento->orientacion = static_cast<QPageLayout::Orientation>(orientacion);
    const QString ruta = m_carpeta.filePath(u"papel.pdf"_s);
    // Every Acrobat level the dialog offers gives the same PDF 1.4.
    for (int nivel = 0; nivel <= 2; ++nivel) {
        // The options are given by position: the level from the loop, 75 and an empty third
        // member. Each pass overwrites the same file before pdfinfo reads it.
        QVERIFY(Exportar::Pdf(*documento, ruta, {nivel, 75, {}}));
        const auto info = Salida(u"pdfinfo"_s, {ruta});
        QVERIFY(info);
        const QStringList lineas = Lineas(*info);
        QVERIFY2(lineas.contains(u"PDF version: 1.4"_s), qPrintable(lineas.join(u'\n')));
        QVERIFY2(lineas.contains(u"Pages: 3"_s), qPrintable(lineas.join(u'\n')));
        QVERIFY2(lineas.contains(u"Page size: "_s + papel), qPrintable(lineas.join(u'\n')));
    }
}

void tst_Exportar::rtfMarcosConSuTexto()
{
    const QString ruta = m_carpeta.filePath(u"listado.rtf"_s);
    Exportar::Fallo fallo;
    QVERIFY2(Exportar::Rtf(*Listado(), ruta, &fallo), qPrintable(fallo.descripcion));
    // unrtf prints the document's title line first, then every item's text in page order, one item
    // per line.
    QCOMPARE(LineasDeUnrtf(ruta), (QStringList{u"TITLE: Prueba"_s, u"LISTA DE ARTÍCULOS"_s, u"Clave"_s, u"Descripción"_s, u"Importe"_s,
                                               u"A-1"_s, u"Martillo Ñandú"_s, u"$1,053.30"_s, u"B-2"_s,
                                               u"Pinza \"larga\", roja"_s, u"$12.00"_s, u"Total"_s, u"$1,065.30"_s}));
    // Each item in a frame at its place on its page, pages apart.
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    const QByteArray rtf = archivo.readAll();
    // The A-1 row's amount is framed relative to the page at x 8640 and y 1800, 1400 wide; in RTF
    // a negative height means exactly 240 twips.
    QVERIFY(rtf.contains("\\pvpg\\phpg\\posx8640\\posy1800\\absw1400\\absh-240"));
    // Two pages give exactly one page break.
    QCOMPARE(rtf.count("\\page\n"), 1);
    // Letter paper in twips: 8.5 by 11 inches.
    QVERIFY(rtf.contains("\\paperw12240\\paperh15840"));
}

void tst_Exportar::hojaCeldasPorBordes_data()
{
    QTest::addColumn<bool>("mostrarMargen");
    QTest::addColumn<bool>("limitesDobles");
    QTest::addColumn<QStringList>("filas");
    // With the margin shown, the paper's edges start column A and each
    // page's first row; double boundaries put the items' right edges between
    // columns too (the empty one after the description).
    QTest::newRow("opciones iniciales") << true << true
                                         << QStringList{u""_s, u",LISTA DE ARTÍCULOS,,,"_s, u",Clave,Descripción,,Importe"_s,
                                                        u",A-1,Martillo Ñandú,,\"$1,053.30\""_s,
                                                        u",B-2,\"Pinza \"\"larga\"\", roja\",,$12.00"_s, u""_s,
                                                        u",,Total,,\"$1,065.30\""_s};
    // Without the margin there is no empty first column and no blank first row, not even where
    // page two starts. Without double boundaries the description's right edge makes no column, so
    // each row has three cells.
    QTest::newRow("sin margen ni límites dobles") << false << false
                                                  << QStringList{u"LISTA DE ARTÍCULOS,,"_s, u"Clave,Descripción,Importe"_s,
                                                                 u"A-1,Martillo Ñandú,\"$1,053.30\""_s,
                                                                 u"B-2,\"Pinza \"\"larga\"\", roja\",$12.00"_s,
                                                                 u",Total,\"$1,065.30\""_s};
}

void tst_Exportar::hojaCeldasPorBordes()
{
    QFETCH(bool, mostrarMargen);
    QFETCH(bool, limitesDobles);
    QFETCH(QStringList, filas);
    Exportar::OpcionesHoja opciones;
    opciones.mostrarMargen = mostrarMargen;
    opciones.limitesDobles = limitesDobles;
    // Several sheets off, so both pages land on the one sheet that xlsx2csv reads.
    opciones.variasHojas = false;
    const QString ruta = m_carpeta.filePath(u"listado.xlsx"_s);
    Exportar::Fallo fallo;
    QVERIFY2(Exportar::Hoja(*Listado(), ruta, opciones, &fallo), qPrintable(fallo.descripcion));
    const auto csv = Salida(u"xlsx2csv"_s, {ruta});
    QVERIFY(csv);
    // CRs are removed and the empty piece after the final newline is dropped; blank rows inside
    // the sheet are kept, so they are compared too.
    QStringList lineas = QString::fromUtf8(*csv).remove(u'\r').split(u'\n');
    if (!lineas.isEmpty() && lineas.last().isEmpty())
        lineas.removeLast();
    QCOMPARE(lineas, filas);
}

void tst_Exportar::hojaUnaHojaPorPagina()
{
    const QString ruta = m_carpeta.filePath(u"hojas.xlsx"_s);
    QVERIFY(Exportar::Hoja(*Listado(), ruta)); // several sheets is on at first
    // Sheet two holds page two alone: the total row, its amount quoted for the comma.
    const auto segunda = Salida(u"xlsx2csv"_s, {u"-s"_s, u"2"_s, ruta});
    QVERIFY(segunda);
    QVERIFY2(QString::fromUtf8(*segunda).contains(u"Total,,\"$1,065.30\""_s), segunda->constData());
    const auto primera = Salida(u"xlsx2csv"_s, {u"-s"_s, u"1"_s, ruta});
    QVERIFY(primera);
    // Sheet one holds only page one's rows.
    QVERIFY2(!QString::fromUtf8(*primera).contains(u"Total"_s), primera->constData());
    QVERIFY(QString::fromUtf8(*primera).contains(u"Martillo Ñandú"_s));
}

void tst_Exportar::hojaSaltosDePagina_data()
{
    QTest::addColumn<bool>("saltos");
    QTest::addColumn<QString>("esperado");
    // Page 2 starts at the sheet's sixth row (0-based 5).
    QTest::newRow("con saltos") << true << u"<rowBreaks count=\"1\" manualBreakCount=\"1\"><brk id=\"5\""_s;
    QTest::newRow("sin saltos") << false << QString();
}

void tst_Exportar::hojaSaltosDePagina()
{
    QFETCH(bool, saltos);
    QFETCH(QString, esperado);
    Exportar::OpcionesHoja opciones;
    opciones.variasHojas = false;
    opciones.saltosDePagina = saltos;
    const QString ruta = m_carpeta.filePath(u"saltos.xlsx"_s);
    QVERIFY(Exportar::Hoja(*Listado(), ruta, opciones));
    // The sheet's XML is read straight out of the xlsx archive, because the CSV form carries no
    // page breaks.
    const auto hoja = Salida(u"unzip"_s, {u"-p"_s, ruta, u"xl/worksheets/sheet1.xml"_s});
    QVERIFY(hoja);
    const QString xml = QString::fromUtf8(*hoja);
    // Without breaks, no rowBreaks element may appear at all.
    if (saltos)
        QVERIFY2(xml.contains(esperado), qPrintable(xml));
    else
        QVERIFY2(!xml.contains(u"rowBreaks"_s), qPrintable(xml));
}

void tst_Exportar::tiffUnArchivoDeVariasPaginas()
{
    const QString ruta = m_carpeta.filePath(u"paginas.tif"_s);
    Exportar::Fallo fallo;
    QVERIFY2(Exportar::Tiff(*Numeradas(3), ruta, &fallo), qPrintable(fallo.descripcion));
    const auto info = Salida(u"tiffinfo"_s, {ruta});
    QVERIFY(info);
    const QString texto = QString::fromUtf8(*info);
    QCOMPARE(texto.count(u"TIFF Directory at offset"_s), 3);
    // Letter at 200 dots an inch: 8.5 x 200 = 1700 by 11 x 200 = 2200 pixels, on each of the three
    // pages.
    QCOMPARE(texto.count(u"Image Width: 1700 Image Length: 2200"_s), 3);
    QCOMPARE(texto.count(u"Resolution: 200, 200 pixels/inch"_s), 3);
    QCOMPARE(texto.count(u"Compression Scheme: LZW"_s), 3);
    // TIFF page numbers count from 0, so the third page reads 2 of 3.
    QVERIFY2(texto.contains(u"Page Number: 2-3"_s), qPrintable(texto));
}

void tst_Exportar::campoTexto_data()
{
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<QString>("campo");
    QTest::newRow("sencillo, igual") << u"Martillo Ñandú"_s << u","_s << u"Martillo Ñandú"_s;
    QTest::newRow("blancos y punto y coma, igual")
        << u" PIÑA; ENLATADA "_s << u","_s << u" PIÑA; ENLATADA "_s;
    QTest::newRow("vacío, igual") << QString() << u","_s << QString();
    // A field is quoted only when it contains the whole delimiter, a double quote or a line break.
    // Blanks, other punctuation and part of a multi-character delimiter leave it unchanged.
    QTest::newRow("importe con miles") << u"$98,765.43"_s << u","_s << u"\"$98,765.43\""_s;
    QTest::newRow("delimitador al final") << u"PIÑA;"_s << u";"_s << u"\"PIÑA;\""_s;
    QTest::newRow("delimitador de varios caracteres") << u"a || b"_s << u"||"_s << u"\"a || b\""_s;
    QTest::newRow("parte del delimitador, igual") << u"a | b"_s << u"||"_s << u"a | b"_s;
    // Quotes inside are doubled and the whole field is enclosed.
    QTest::newRow("comillas dobladas") << u"Tubo 1/2\""_s << u","_s << u"\"Tubo 1/2\"\"\""_s;
    QTest::newRow("comillas y delimitador")
        << u"Pinza \"larga\", roja"_s << u","_s << u"\"Pinza \"\"larga\"\", roja\""_s;
    QTest::newRow("salto de línea") << u"Calle 5\nCentro"_s << u","_s << u"\"Calle 5\nCentro\""_s;
    QTest::newRow("retorno de carro") << u"Calle 5\r\nCentro"_s << u"\t"_s << u"\"Calle 5\r\nCentro\""_s;
    // An empty delimiter turns quoting off, even for commas and quotes.
    QTest::newRow("sin delimitador nada se encierra") << u"a,\"b\""_s << QString() << u"a,\"b\""_s;
}

// The one rule of a text export's fields, as CSV readers expect it.
void tst_Exportar::campoTexto()
{
    QFETCH(QString, texto);
    QFETCH(QString, delimitador);
    QFETCH(QString, campo);
    QCOMPARE(Exportar::CampoTexto(texto, delimitador), campo);
}

void tst_Exportar::texto_data()
{
    QTest::addColumn<QString>("delimitador");
    QTest::addColumn<bool>("unicode");
    QTest::addColumn<bool>("quitarVacias");
    QTest::addColumn<QByteArray>("esperado");
    // A text with the delimiter or a double quote goes between quotes, its
    // quotes doubled: every row reads back in its columns.
    const auto utf16 = [](const QString &texto) {
        // Expected bytes of a UTF-16 little-endian file: the FF FE byte-order mark, then each
        // character's low byte before its high byte.
        QByteArray bytes("\xFF\xFE", 2);
        for (const QChar c : texto)
            bytes.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
        return bytes;
    };
    // Single-byte code page text with CRLF line ends; the empty line marks the gap between the
    // pages. Amounts keep their commas unquoted because the delimiter is a semicolon.
    QTest::newRow("ansi con la línea entre páginas")
        << u";"_s << false << false
        << QByteArray("LISTA DE ART\xCD"
                      "CULOS\r\nClave;Descripci\xF3n;Importe\r\nA-1;Martillo \xD1"
                      "and\xFA;$1,053.30\r\n"
                      "B-2;\"Pinza \"\"larga\"\", roja\";$12.00\r\n\r\nTotal;$1,065.30\r\n");
    QTest::newRow("unicode")
        << u";"_s << true << false
        << utf16(u"LISTA DE ARTÍCULOS\r\nClave;Descripción;Importe\r\nA-1;Martillo Ñandú;$1,053.30\r\n"
                 "B-2;\"Pinza \"\"larga\"\", roja\";$12.00\r\n\r\nTotal;$1,065.30\r\n"_s);
    // The same rows, but with a comma delimiter both amounts gain quotes.
    QTest::newRow("unicode, coma: los miles entre comillas")
        << u","_s << true << false
        << utf16(u"LISTA DE ARTÍCULOS\r\nClave,Descripción,Importe\r\nA-1,Martillo Ñandú,\"$1,053.30\"\r\n"
                 "B-2,\"Pinza \"\"larga\"\", roja\",$12.00\r\n\r\nTotal,\"$1,065.30\"\r\n"_s);
    // quitarVacias removes the blank line between the pages, and the tab delimiter needs no quotes
    // for the amounts.
    QTest::newRow("sin líneas vacías, tabulador")
        << u"\t"_s << false << true
        << QByteArray("LISTA DE ART\xCD"
                      "CULOS\r\nClave\tDescripci\xF3n\tImporte\r\nA-1\tMartillo \xD1"
                      "and\xFA\t$1,053.30\r\n"
                      "B-2\t\"Pinza \"\"larga\"\", roja\"\t$12.00\r\nTotal\t$1,065.30\r\n");
}

void tst_Exportar::texto()
{
    QFETCH(QString, delimitador);
    QFETCH(bool, unicode);
    QFETCH(bool, quitarVacias);
    QFETCH(QByteArray, esperado);
    const QString ruta = m_carpeta.filePath(u"listado.txt"_s);
    // The options are given by position: delimiter, Unicode, and dropping of empty lines.
    QVERIFY(Exportar::Texto(*Listado(), ruta, {delimitador, unicode, quitarVacias}));
    QFile archivo(ruta);
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    QCOMPARE(archivo.readAll(), esperado);
}

void tst_Exportar::htmlPaginaImagenesYEstilos()
{
    // A folder of its own, so the page, style sheet and image names are checked with no files from
    // other tests.
    QTemporaryDir carpeta;
    const QString imagenes = carpeta.filePath(u"img"_s);
    QVERIFY(QDir().mkpath(imagenes));
    auto documento = std::make_shared<Documento>(*Listado());
    // A red picture and a text holding markup are added to page one, to test image output and
    // escaping.
    documento->paginas[0].elementos << Imagen(QRect(9000, 360, 1440, 720), Qt::red);
    documento->paginas[0].elementos << Texto(u"<b>1 & 2</b>"_s, QRect(1440, 3000, 3000, 240));
    Exportar::OpcionesHtml opciones;
    opciones.carpeta = carpeta.path();
    opciones.carpetaImagenes = imagenes;
    opciones.titulo = u"Artículos & más"_s;
    opciones.crearCss = true;
    Exportar::Fallo fallo;
    QVERIFY2(Exportar::Html(*documento, u"reporte"_s, opciones, &fallo), qPrintable(fallo.descripcion));

    const QString pagina = carpeta.filePath(u"reporte.html"_s);
    QVERIFY(QFile::exists(carpeta.filePath(u"reporte.css"_s)));
    const auto titulo = Salida(u"xmllint"_s, {u"--html"_s, u"--xpath"_s, u"string(//title)"_s, pagina});
    QVERIFY(titulo);
    // The title with its ampersand reads back unchanged through the HTML parser.
    QCOMPARE(QString::fromUtf8(*titulo).trimmed(), u"Artículos & más"_s);
    const auto textos = Salida(u"xmllint"_s, {u"--html"_s, u"--xpath"_s, u"//div[@class='texto']/text()"_s, pagina});
    QVERIFY(textos);
    // Texts in page order: the added markup text follows page one's rows and precedes the total.
    // It is printed as entities, which shows it became text and not elements.
    QCOMPARE(QString::fromUtf8(*textos).split(u'\n', Qt::SkipEmptyParts),
             (QStringList{u"LISTA DE ARTÍCULOS"_s, u"Clave"_s, u"Descripción"_s, u"Importe"_s, u"A-1"_s,
                          u"Martillo Ñandú"_s, u"$1,053.30"_s, u"B-2"_s, u"Pinza \"larga\", roja"_s, u"$12.00"_s,
                          u"&lt;b&gt;1 &amp; 2&lt;/b&gt;"_s, u"Total"_s, u"$1,065.30"_s}));
    const auto fuente = Salida(u"xmllint"_s, {u"--html"_s, u"--xpath"_s, u"string(//img/@src)"_s, pagina});
    QVERIFY(fuente);
    // The image path is relative to the page, inside the image folder, and named after the base
    // name and page number 1.
    QCOMPARE(QString::fromUtf8(*fuente).trimmed(), u"img/reporte_1.png"_s);
    QImage png(carpeta.filePath(u"img/reporte_1.png"_s));
    // The written PNG holds the picture's own colour.
    QCOMPARE(png.pixelColor(0, 0), QColor(Qt::red));
    // A well-formed page: the parser has nothing to say about it.
    QProcess lint;
    // Any warning on stderr or a non-zero exit fails the test.
    lint.start(u"xmllint"_s, {u"--html"_s, u"--noout"_s, pagina});
    QVERIFY(lint.waitForFinished());
    QCOMPARE(lint.readAllStandardError(), QByteArray());
    QCOMPARE(lint.exitCode(), 0);
}

void tst_Exportar::falloConservaElArchivoAnterior_data()
{
    QTest::addColumn<QString>("formato");
    // One row for each writer that takes a file path.
    for (const char *formato : {"rtf", "pdf", "xlsx", "tif", "txt"})
        QTest::newRow(formato) << QString::fromLatin1(formato);
}

void tst_Exportar::falloConservaElArchivoAnterior()
{
    QFETCH(QString, formato);
    // Calls the writer for the row's format with its default options, on a fresh listing; text is
    // the last branch, taken for txt.
    auto exportar = [&formato](const QString &ruta, Exportar::Fallo *fallo) {
        const DocumentoCompartido listado = Listado();
        const Documento &documento = *listado;
        if (formato == u"rtf"_s)
            return Exportar::Rtf(documento, ruta, fallo);
        if (formato == u"pdf"_s)
            return Exportar::Pdf(documento, ruta, {}, fallo);
        if (formato == u"xlsx"_s)
            return Exportar::Hoja(documento, ruta, {}, fallo);
        if (formato == u"tif"_s)
            return Exportar::Tiff(documento, ruta, fallo);
        return Exportar::Texto(documento, ruta, {}, fallo);
    };
    // A folder that cannot be written to (even by root): a path under a file.
    const QString archivo = m_carpeta.filePath(u"no-es-carpeta"_s);
    // A plain file: the export below uses it as a folder, which cannot be written into.
    QVERIFY(Exportar::EscribirArchivo(archivo, "anterior", nullptr));
    Exportar::Fallo fallo;
    QVERIFY(!exportar(archivo + u"/reporte."_s + formato, &fallo));
    // A failure must carry a non-zero code and a description, not just a false result.
    QVERIFY(fallo.codigo != 0);
    QVERIFY(!fallo.descripcion.isEmpty());

    // A file already there stays as it was when the new one cannot be put in its place.
    const QString carpeta = m_carpeta.filePath(u"solo-lectura-"_s + formato);
    QVERIFY(QDir().mkpath(carpeta));
    const QString anterior = carpeta + u"/reporte."_s + formato;
    QVERIFY(Exportar::EscribirArchivo(anterior, "anterior", nullptr));
    // Owner read and search only, so the folder can be listed but no file in it can be created or
    // replaced.
    QVERIFY(QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::ExeOwner));
    const bool escrito = exportar(anterior, &fallo);
    // Write permission comes back before any check, so the temporary folder can still be removed
    // if a check fails.
    QFile::setPermissions(carpeta, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // A user whom permissions do not stop makes the export succeed, so the test is skipped instead
    // of failed.
    if (escrito)
        QSKIP("Los permisos no detienen a este usuario (root)");
    QFile leido(anterior);
    QVERIFY(leido.open(QIODevice::ReadOnly));
    // The old contents remain byte for byte.
    QCOMPARE(leido.readAll(), QByteArray("anterior"));
}

KANTELO_PRUEBA(tst_Exportar)

#include "tst_Exportar.moc"
