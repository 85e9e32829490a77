// One keystroke in the credit-note window's article search: the contains
// search prepared for the text typed so far (level-1 price with VAT, the
// window's warehouse's stock) and its screen of rows read, formatted and
// coloured into the result grid offscreen, over 20,000 and 1,000,000
// articles with stock in three warehouses. One, two and three characters
// of the code and of the description, and text no article holds. On the
// embedded database always, and on PostgreSQL when KANTELO_PG names a
// server.
#include "CatalogoGrande.h"
#include "MedicionMotores.h"

#include "core/db/Consulta.h"
#include "doclines/BusquedaArticulos.h"
#include "sales/creditnotes/ModNotasCredito.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPixmap>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace {

const QString Almacen = u"2 - BODEGA"_s; // the window's warehouse, as its box shows it

// The catalog of that size on that engine, made once for all its searches.
bool Asegurar(const QString &motor, int articulos)
{
    static int lleno = 0;
    BaseDePrueba &base = MedicionMotores::Base();
    if (base.motor == motor && lleno == articulos)
        return true;
    base.Limpiar();
    lleno = 0;
    if (!base.Preparar(motor) || !base.Abrir() || !CatalogoGrande::Llenar(articulos))
        return false;
    lleno = articulos;
    return true;
}

// Each iteration is a keystroke: the text typed so far, searched and shown.
void Tecla(benchmark::State &estado, const QString &motor, int articulos, const QString &columna,
           const QString &texto)
{
    if (!Asegurar(motor, articulos)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    QWidget ventana;
    ventana.resize(1000, 700);
    auto *grid = new QTableWidget(&ventana);
    ModMSFlexGrid::ConfigurarGridBusqueda(grid);
    ventana.show();
    QPixmap imagen(12, 12);
    imagen.fill(Qt::darkBlue);
    for (auto _ : estado) {
        Consulta consulta(QString{});
        if (!ModNotasCredito::PrepararBusqueda(consulta, columna, texto, Almacen)) {
            estado.SkipWithError("búsqueda rechazada");
            break;
        }
        ErrorBD error;
        if (!ModMSFlexGrid::LlenarGridBusquedaArticulos(consulta, grid, imagen, 900, 1320, 1455, 8535, &error)) {
            estado.SkipWithError(qPrintable(error.descripcion()));
            break;
        }
        QApplication::processEvents();
    }
    estado.counters["filas"] = grid->rowCount();
}

void Registrar(const QString &motor)
{
    const QList<QPair<QString, QString>> busquedas = {
        {u"ARTICULO"_s, u"9"_s},     {u"ARTICULO"_s, u"99"_s},     {u"ARTICULO"_s, u"999"_s},
        {u"DESCRIPCION"_s, u"R"_s},  {u"DESCRIPCION"_s, u"RN"_s},  {u"DESCRIPCION"_s, u"RNI"_s},
        {u"DESCRIPCION"_s, u"Q"_s},  {u"DESCRIPCION"_s, u"QW"_s},  {u"DESCRIPCION"_s, u"QWZ"_s},
    };
    for (const int articulos : {20000, 1000000})
        for (const auto &[columna, texto] : busquedas)
            benchmark::RegisterBenchmark(("Tecla/" + motor.toStdString() + "/" + std::to_string(articulos) + "/" +
                                          columna.toStdString() + "/" + texto.toStdString())
                                             .c_str(),
                                         [motor, articulos, columna = columna, texto = texto](benchmark::State &s) {
                                             Tecla(s, motor, articulos, columna, texto);
                                         })
                ->Unit(benchmark::kMillisecond)
                ->Repetitions(5)
                ->ReportAggregatesOnly(true);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
