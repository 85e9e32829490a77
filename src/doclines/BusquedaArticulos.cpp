#include "BusquedaArticulos.h"

#include "GridDocumento.h"

#include "core/base/Formato.h"
#include "core/base/Geometria.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QHeaderView>
#include <QPixmap>
#include <QSqlRecord>
#include <QTableWidget>

#include <array>

using namespace Qt::StringLiterals;

namespace ModMSFlexGrid {

namespace {

const QString PatronBusqueda = u"###,###,##0.00##; -###,###,##0.00##;"_s;

// Prices may carry the tax factor; four decimals are shown, six are read
// so the rounding to four is the pattern's.
constexpr int EscalaLeida = 6;

// The query's column for each grid column; the picture column has none.
const std::array<QString, 9> ColumnasConsulta = {
    u"Articulo"_s,  u"DESCRIPCION"_s, u"precio"_s,        u"DSCTO"_s,        u"Existencia"_s,
    u"ubicacion"_s, QString(),        u"CostoPromedio"_s, u"TIPOARTICULO"_s,
};

bool EsNumero(int columna)
{
    return columna == ColBusqueda::Precio || columna == ColBusqueda::Descuento ||
           columna == ColBusqueda::Existencia || columna == ColBusqueda::Costo;
}

QString Texto(const QVariant &valor, int columna)
{
    // No price at the customer's level is no price, not a free article.
    if (columna == ColBusqueda::Precio && valor.isNull())
        return {};
    if (EsNumero(columna))
        return Formato(ModEstandar::LeerImporte(valor, EscalaLeida), PatronBusqueda).trimmed();
    return valor.toString().trimmed();
}

} // namespace

void ConfigurarGridBusqueda(QTableWidget *grid)
{
    struct Columna {
        QString encabezado;
        int twips;
    };
    const std::array<Columna, 9> columnas = {{
        {u"ARTICULO"_s, 1200},
        {u"DESCRIPCION"_s, 3300},
        {u"PRECIO"_s, 1000},
        {u"DSCTO"_s, 700},
        {u"EXISTENCIA"_s, 1000},
        {u"UBICACION"_s, 900},
        {u" "_s, 400},
        {u"COSTO"_s, 0},
        {u"TIPO"_s, 500},
    }};
    grid->clear();
    grid->setColumnCount(int(columnas.size()));
    grid->setRowCount(1);
    for (int c = 0; c < int(columnas.size()); ++c) {
        grid->setHorizontalHeaderItem(c, new QTableWidgetItem(columnas.at(c).encabezado));
        grid->setColumnWidth(c, Twips(columnas.at(c).twips));
        // The cost is for the seller's eyes only when he asks for it.
        grid->setColumnHidden(c, columnas.at(c).twips == 0);
    }
    grid->verticalHeader()->hide();
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
}

bool LlenarGridBusquedaArticulos(Consulta &consulta, QTableWidget *grid, const QPixmap &imagen, int arriba,
                                 int izquierda, int alto, int ancho, ErrorBD *error)
{
    if (!consulta.NumerosExactos().Ejecutar()) {
        Anotar(error, consulta.Error());
        return false;
    }
    VaciarGrid(grid);

    const QSqlRecord registro = consulta.query().record();
    std::array<int, 9> indices{};
    for (int c = 0; c < int(ColumnasConsulta.size()); ++c)
        indices[c] = ColumnasConsulta.at(c).isEmpty() ? -1 : registro.indexOf(ColumnasConsulta.at(c));

    QList<std::array<QString, 9>> filas;
    while (consulta.Siguiente()) {
        std::array<QString, 9> fila;
        for (int c = 0; c < int(fila.size()); ++c)
            if (indices[c] >= 0)
                fila[c] = Texto(consulta.Valor(indices[c]), c);
        filas.append(fila);
    }
    if (filas.isEmpty())
        return true;

    const bool pintaba = grid->updatesEnabled();
    grid->setUpdatesEnabled(false);
    grid->setGeometry(RectTwips(izquierda, arriba, ancho, alto));
    grid->setRowCount(int(filas.size()));
    // The rows are new: each cell is made with its text at once, one change
    // of the model per cell.
    for (int fila = 0; fila < filas.size(); ++fila) {
        const std::array<QString, 9> &textos = filas.at(fila);
        for (int c = 0; c < int(textos.size()); ++c) {
            auto *item = new QTableWidgetItem(textos[c]);
            if (c == ColBusqueda::Imagen)
                item->setData(Qt::DecorationRole, imagen);
            grid->setItem(fila, c, item);
        }
    }
    grid->setUpdatesEnabled(pintaba);
    ColoreaRenglonesGrid(grid);
    return true;
}

} // namespace ModMSFlexGrid
