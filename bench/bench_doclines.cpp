// The article search grid of the sales forms at its largest: a search that
// matches 5,000 articles, read, formatted, placed and coloured into the
// grid offscreen; and the colouring alone, which every refilled grid pays.
// On the embedded database always, and on PostgreSQL when KANTELO_PG names
// a server.
#include "MedicionMotores.h"

#include "core/base/Ajustes.h"
#include "core/db/Consulta.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/GridDocumento.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int Articulos = 5000;

// In place of the new database's samples: articles T1 .. T5000, all
// "TORNILLO ...", prices with up to four decimals, stock and a location for
// two of every three.
bool Llenar()
{
    const QString serie = u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < "_s +
                          QString::number(Articulos) + u") "_s;
    return Ejecutar(u"DELETE FROM ARTICULOS"_s) && Ejecutar(u"DELETE FROM EXISTENCIAS"_s) &&
           Ejecutar(u"DELETE FROM UBICACIONES"_s) &&
           Ejecutar(u"INSERT INTO UBICACIONES (UBICACION, DESCRIPCION, ALMACEN) VALUES (?, ?, ?)"_s,
                    {1, u"PASILLO 1"_s, 1}) &&
           Ejecutar(u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, PRECIO, PDESCUENTO, COSTOPROMEDIO, "
                    u"UBICACION, TIPOARTICULO) "_s +
                    serie +
                    u"SELECT 'T' || CAST(I AS TEXT), 'TORNILLO ' || CAST(I AS TEXT), (I % 1000) * 1.2345, "
                    u"I % 15, (I % 1000) * 0.75, I % 3, 'M' FROM N"_s) &&
           Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, EXISTENCIA) "_s + serie +
                    u"SELECT '1', 'T' || CAST(I AS TEXT), I % 40 FROM N WHERE I % 3 <> 0"_s) &&
           Ejecutar(u"ANALYZE"_s);
}

bool Asegurar(const QString &motor)
{
    return MedicionMotores::Asegurar(motor, Llenar);
}

// The search a form sends for what the user typed, bound.
void Buscar(Consulta &consulta, const QString &texto)
{
    consulta << u"1"_s << 1 << QString(u'%' + texto + u'%');
}

const QString SqlBusqueda =
    u"SELECT A.ARTICULO AS Articulo, A.DESCRIPCION, A.PRECIO AS precio, A.PDESCUENTO AS DSCTO, "
    u"COALESCE(E.EXISTENCIA, 0) AS Existencia, U.DESCRIPCION AS ubicacion, A.COSTOPROMEDIO AS CostoPromedio, "
    u"A.TIPOARTICULO FROM ARTICULOS A "
    u"LEFT JOIN EXISTENCIAS E ON E.ARTICULO = A.ARTICULO AND E.ALMACEN = ? "
    u"LEFT JOIN UBICACIONES U ON U.UBICACION = A.UBICACION AND U.ALMACEN = ? "
    u"WHERE A.DESCRIPCION LIKE ? ORDER BY A.DESCRIPCION"_s;

void Llenado(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    QWidget forma;
    forma.resize(1000, 700);
    auto *grid = new QTableWidget(&forma);
    ModMSFlexGrid::ConfigurarGridBusqueda(grid);
    forma.show();
    QPixmap imagen(12, 12);
    imagen.fill(Qt::darkGreen);
    for (auto _ : estado) {
        Consulta consulta(SqlBusqueda);
        Buscar(consulta, u"TORNILLO"_s);
        ErrorBD error;
        if (!ModMSFlexGrid::LlenarGridBusquedaArticulos(consulta, grid, imagen, 1200, 1320, 1455, 8535,
                                                        &error)) {
            estado.SkipWithError(qPrintable(error.descripcion()));
            break;
        }
        // The grid is drawn once the form gets back to its events.
        QApplication::processEvents();
    }
    estado.counters["filas"] = grid->rowCount();
}

void Coloreado(benchmark::State &estado)
{
    QTableWidget grid;
    ModMSFlexGrid::ConfigurarGridBusqueda(&grid);
    grid.setRowCount(Articulos);
    for (int r = 1; r <= Articulos; ++r)
        ModMSFlexGrid::PonerCelda(&grid, r, 0, u"T"_s + QString::number(r));
    for (auto _ : estado)
        ModMSFlexGrid::ColoreaRenglonesGrid(&grid);
    estado.counters["filas"] = grid.rowCount();
}

void Registrar(const QString &motor)
{
    benchmark::RegisterBenchmark(("LlenarGridBusqueda5000/" + motor.toStdString()).c_str(),
                                 [motor](benchmark::State &s) { Llenado(s, motor); })
        ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char *argv[])
{
    benchmark::RegisterBenchmark("ColoreaRenglonesGrid5000", Coloreado)->Unit(benchmark::kMillisecond);
    return MedicionMotores::Correr(argc, argv, Registrar);
}
