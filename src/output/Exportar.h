#pragma once

#include "Documento.h"

#include <QByteArray>
#include <QPageLayout>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// The files a report's pages are exported to. Each writer reads only the
// pages, writes its file under a temporary name and puts it in place when
// complete: a failure leaves any earlier file as it was and says why.
namespace Exportar {

// Why an export failed: a number and its description, shown together.
struct Fallo {
    int codigo = 0;
    QString descripcion;
};

struct OpcionesPdf {
    // Kept as the user chose them: Qt writes PDF 1.4 at every level and
    // always embeds the subsets of the fonts it uses.
    int nivelAcrobat = 1;
    int calidadJpg = 75;
    QString fuentesNoIncorporadas;
};

struct OpcionesHoja {
    int version = 8; // every version gives the same workbook
    bool alturaAutomatica = true;
    bool limitesDobles = true;
    bool saltosDePagina = true;
    bool variasHojas = true;
    bool mostrarMargen = true;
    bool quitarEspaciosVacios = true;
    int espacioBorde = 59; // twips
    int anchoMinimoColumna = 1011;
    int alturaMinimaRenglon = 128;
};

struct OpcionesHtml {
    QString carpeta;          // where <prefijo>.html goes
    QString carpetaImagenes;  // the pictures' PNG files; empty: beside the page
    QString juegoCaracteres;  // written in the page's meta tag; the file is UTF-8
    QString titulo;
    bool crearCss = false;    // the styles in a .css file beside the page
};

struct OpcionesTexto {
    QString delimitador = QStringLiteral(",");
    bool unicode = false; // UTF-16LE; otherwise Windows-1252
    bool quitarLineasVacias = false;
};

// A field of a text export as the file holds it: between double quotes,
// its own quotes doubled, when it holds the delimiter, a double quote or a
// line break, so that a CSV reader finds it whole in its column; any other
// text as it is. With no delimiter there are no columns and nothing is
// quoted.
QString CampoTexto(const QString &texto, const QString &delimitador);

[[nodiscard]] bool Rtf(const Documento &documento, const QString &ruta, Fallo *fallo = nullptr);
[[nodiscard]] bool Pdf(const Documento &documento, const QString &ruta, const OpcionesPdf &opciones = {},
                       Fallo *fallo = nullptr);
[[nodiscard]] bool Hoja(const Documento &documento, const QString &ruta, const OpcionesHoja &opciones = {},
                        Fallo *fallo = nullptr);
[[nodiscard]] bool Tiff(const Documento &documento, const QString &ruta, Fallo *fallo = nullptr);
[[nodiscard]] bool Texto(const Documento &documento, const QString &ruta, const OpcionesTexto &opciones = {},
                         Fallo *fallo = nullptr);
// prefijo names the page: <carpeta>/<prefijo>.html.
[[nodiscard]] bool Html(const Documento &documento, const QString &prefijo, const OpcionesHtml &opciones,
                        Fallo *fallo = nullptr);

// The PDF file's bytes (PDF 1.4, text as text).
QByteArray BytesPdf(const Documento &documento);

// The text items of a page in rows: an item whose vertical middle falls
// within the height of a row's first item joins that row; rows from the top,
// items from the left.
QList<QList<const ElementoDocumento *>> Renglones(const PaginaDocumento &pagina);

// Writes a whole file through a temporary name.
[[nodiscard]] bool EscribirArchivo(const QString &ruta, const QByteArray &bytes, Fallo *fallo);
// For the libraries that write files of their own: escribir writes the file
// it is given (in a temporary folder) and says what failed; the result is
// then put in place whole at ruta.
[[nodiscard]] bool EscribirPorTemporal(const QString &ruta, const std::function<std::optional<Fallo>(const QString &)> &escribir,
                                       Fallo *fallo);

} // namespace Exportar

// The paper as drawn, in twips: a landscape page is wider than tall.
QSizeF TamanoPapel(const Documento &documento);
// The page of a PDF or a printer for the document: its paper with no margins
// of its own, since the items' places already hold the report's margins.
QPageLayout PaginaDelPapel(const Documento &documento);
