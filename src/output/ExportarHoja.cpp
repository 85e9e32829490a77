/*
 * Turns a document's text items into an XLSX workbook through libxlsxwriter. The items' edges
 * become column and row boundaries (Bordes), each item goes to the cell Celda picks for it, and
 * texts that land in one cell are joined by a space. EscribirLibro builds one set of columns for
 * all pages and places the pages either one per sheet or together in a single sheet. EscribirHoja
 * stacks each page's rows below the previous page's rows and marks page breaks between them. Hoja
 * runs all of this through EscribirPorTemporal, so ruta changes only after the workbook has closed
 * without error.
 */
#include "Exportar.h"

#include <QFile>
#include <QMap>

#include <xlsxwriter.h>

#include <algorithm>
#include <vector>

namespace Exportar {

namespace {

// Where cells start, in twips: the items' edges, each at least minimo past
// the one before (a closer edge joins it).
QList<int> Bordes(QList<int> posiciones, int minimo)
{
    std::sort(posiciones.begin(), posiciones.end());
    QList<int> bordes;
    for (int posicion : posiciones)
        if (bordes.isEmpty() || posicion >= bordes.last() + qMax(1, minimo))
            bordes << posicion;
    return bordes;
}

// The cell whose start is the last at or before the position, allowing the
// border space before an edge.
int Celda(const QList<int> &bordes, int posicion, int holgura)
{
    // Example: with bordes {0, 1200, 3000}, posicion 1150 and holgura 59, upper_bound finds 3000
    // for 1209, so the result is index 1. A position before the first edge gives 0.
    const auto despues = std::upper_bound(bordes.begin(), bordes.end(), posicion + qMax(0, holgura));
    return qMax(0, static_cast<int>(despues - bordes.begin()) - 1);
}

uint32_t Pixeles(int twips)
{
    // 15 twips per pixel, the ratio at 96 dpi; never less than 1 pixel.
    return static_cast<uint32_t>(qMax(1, qRound(twips / 15.0)));
}

struct Pliego {
    QString nombre;
    QList<const PaginaDocumento *> paginas;
};

class Libro {
public:
    // workbook_new gives null when the file cannot be created; EscribirLibro checks for this.
    explicit Libro(const QString &ruta) : m_libro(workbook_new(QFile::encodeName(ruta).constData())) {}
    ~Libro()
    {
        // On an early return the workbook is still closed here. After Cerrar the handle is null,
        // so it is not closed twice.
        if (m_libro)
            workbook_close(m_libro);
    }
    Libro(const Libro &) = delete;
    Libro &operator=(const Libro &) = delete;

    lxw_workbook *libro() const { return m_libro; }
    // Closing is when libxlsxwriter writes the file, so its error decides the export.
    lxw_error Cerrar()
    {
        const lxw_error error = workbook_close(m_libro);
        m_libro = nullptr;
        return error;
    }

private:
    lxw_workbook *m_libro;
};

Fallo FalloLibro(lxw_error error)
{
    return {static_cast<int>(error), QString::fromUtf8(lxw_strerror(error))};
}

std::optional<Fallo> EscribirHoja(lxw_worksheet *hoja, const Pliego &paginas, const QList<int> &columnas,
                                  const OpcionesHoja &opciones)
{
    // Rows page by page, each page's below the one before.
    QMap<QPair<int, int>, QString> celdas;
    // The sheet rows where each page after the first begins.
    QList<lxw_row_t> saltos;
    int primeraFila = 0;
    // Kept across all pages, so the last column reaches the rightmost item of any page.
    int derecha = 0;
    for (const PaginaDocumento *pagina : paginas.paginas) {
        QList<int> posiciones;
        int abajo = 0;
        for (const ElementoDocumento &elemento : pagina->elementos)
            if (elemento.tipo == ElementoDocumento::Tipo::Texto) {
                posiciones << elemento.lugar.top();
                // Bottoms become row edges too, so the gap below an item gets a row of its own.
                if (!opciones.quitarEspaciosVacios)
                    posiciones << elemento.lugar.bottom() + 1;
                abajo = qMax(abajo, elemento.lugar.bottom() + 1);
                derecha = qMax(derecha, elemento.lugar.right() + 1);
            }
        if (opciones.mostrarMargen)
            posiciones << 0;
        const QList<int> filas = Bordes(posiciones, opciones.alturaMinimaRenglon);
        // A previous page already fills rows of this sheet, so this page starts after a break.
        if (primeraFila > 0)
            saltos << static_cast<lxw_row_t>(primeraFila);
        for (const ElementoDocumento &elemento : pagina->elementos)
            if (elemento.tipo == ElementoDocumento::Tipo::Texto && !elemento.texto.isEmpty()) {
                const QPair<int, int> celda(primeraFila + Celda(filas, elemento.lugar.top(), opciones.espacioBorde),
                                            Celda(columnas, elemento.lugar.left(), opciones.espacioBorde));
                QString &texto = celdas[celda];
                // Texts in one cell join in the order of the page's elements.
                texto += (texto.isEmpty() ? QString() : QStringLiteral(" ")) + elemento.texto;
            }
        if (!opciones.alturaAutomatica)
            for (qsizetype i = 0; i < filas.size(); ++i) {
                // The last row reaches the lowest item's bottom. Example: with filas {0, 500} and
                // abajo 900, the heights are 500 and 400, each then raised to alturaMinimaRenglon.
                const int alto = (i + 1 < filas.size() ? filas.at(i + 1) : qMax(abajo, filas.at(i) + 1)) - filas.at(i);
                worksheet_set_row_pixels(hoja, static_cast<lxw_row_t>(primeraFila + i),
                                         Pixeles(qMax(alto, opciones.alturaMinimaRenglon)), nullptr);
            }
        // A page without edges still takes one row, so the pages after it keep their own rows.
        primeraFila += static_cast<int>(qMax<qsizetype>(1, filas.size()));
    }

    for (qsizetype i = 0; i < columnas.size(); ++i) {
        const int ancho = (i + 1 < columnas.size() ? columnas.at(i + 1) : qMax(derecha, columnas.at(i) + 1)) - columnas.at(i);
        worksheet_set_column_pixels(hoja, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                                    Pixeles(qMax(ancho, opciones.anchoMinimoColumna)), nullptr);
    }
    // The QMap yields cells by row and then by column; the first write error stops the sheet.
    for (auto celda = celdas.cbegin(); celda != celdas.cend(); ++celda)
        if (const lxw_error error = worksheet_write_string(hoja, static_cast<lxw_row_t>(celda.key().first),
                                                           static_cast<lxw_col_t>(celda.key().second),
                                                           celda.value().toUtf8().constData(), nullptr))
            return FalloLibro(error);
    if (opciones.saltosDePagina && !saltos.isEmpty()) {
        std::vector<lxw_row_t> lista(saltos.cbegin(), saltos.cend());
        lista.push_back(0); // the list ends at a zero
        worksheet_set_h_pagebreaks(hoja, lista.data());
    }
    return std::nullopt;
}

std::optional<Fallo> EscribirLibro(const Documento &documento, const QString &ruta, const OpcionesHoja &opciones)
{
    // One set of columns for every page, so that a column means the same
    // on each of them.
    QList<int> posiciones;
    for (const PaginaDocumento &pagina : documento.paginas)
        for (const ElementoDocumento &elemento : pagina.elementos)
            if (elemento.tipo == ElementoDocumento::Tipo::Texto) {
                posiciones << elemento.lugar.left();
                if (opciones.limitesDobles)
                    posiciones << elemento.lugar.right() + 1;
            }
    // Edge 0 gives the margin a cell; with no text at all it keeps one column, so Celda and the
    // widths have an edge to work from.
    if (opciones.mostrarMargen || posiciones.isEmpty())
        posiciones << 0;
    const QList<int> columnas = Bordes(posiciones, opciones.anchoMinimoColumna);

    QList<Pliego> hojas;
    // Sheets are named "Página 1", "Página 2", … only when there is more than one page.
    if (opciones.variasHojas && documento.paginas.size() > 1) {
        for (qsizetype i = 0; i < documento.paginas.size(); ++i)
            hojas.append({QStringLiteral("Página %1").arg(i + 1), {&documento.paginas.at(i)}});
    } else {
        Pliego hoja{QStringLiteral("Reporte"), {}};
        for (const PaginaDocumento &pagina : documento.paginas)
            hoja.paginas << &pagina;
        hojas << hoja;
    }

    Libro libro(ruta);
    if (!libro.libro())
        return Fallo{static_cast<int>(LXW_ERROR_CREATING_XLSX_FILE), QString::fromUtf8(lxw_strerror(LXW_ERROR_CREATING_XLSX_FILE))};
    for (const Pliego &hoja : hojas) {
        lxw_worksheet *hojaLibro = workbook_add_worksheet(libro.libro(), hoja.nombre.toUtf8().constData());
        if (!hojaLibro)
            return Fallo{static_cast<int>(LXW_ERROR_MEMORY_MALLOC_FAILED), QString::fromUtf8(lxw_strerror(LXW_ERROR_MEMORY_MALLOC_FAILED))};
        if (const std::optional<Fallo> fallo = EscribirHoja(hojaLibro, hoja, columnas, opciones))
            return fallo;
    }
    if (const lxw_error error = libro.Cerrar())
        return FalloLibro(error);
    return std::nullopt;
}

} // namespace

bool Hoja(const Documento &documento, const QString &ruta, const OpcionesHoja &opciones, Fallo *fallo)
{
    // The lambda captures by reference, which holds because EscribirPorTemporal calls it before
    // returning.
    return EscribirPorTemporal(ruta, [&](const QString &temporal) { return EscribirLibro(documento, temporal, opciones); },
                               fallo);
}

} // namespace Exportar
