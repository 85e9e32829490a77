// The article browser at the size of a large store: the search a keystroke
// sends (by code prefix and by description prefix, in the browser's own
// statement, one screen of rows) over 1,000,000 articles, and the catalog
// export of 20,000 articles. On the embedded database always, and on
// PostgreSQL when KANTELO_PG names a server.
#include "FabricaArticulos.h"
#include "MedicionMotores.h"

#include "catalogs/FrmGridArticulos.h"
#include "core/base/Ajustes.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"
#include "maintenance/ExportaCatalogoExcel.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QFileInfo>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int Exportados = 20000;
constexpr int Buscados = 1000000;
constexpr int Pantalla = FrmGridArticulos::Pagina; // rows the browser reads at a time

class MensajesMudos : public Mensajes::Puerto {
public:
    Mensajes::Respuesta Mostrar(const QString &texto, Mensajes::Icono, Mensajes::Botones, const QString &) override
    {
        ultimo = texto;
        return Mensajes::Respuesta::Aceptar;
    }
    QString ultimo;
};

int &FilasHechas()
{
    static int filas = 0;
    return filas;
}

// Articles FilasHechas()+1 .. filas: codes C1, C2 ..., descriptions of eight
// kinds with their number, a third of them with stock in warehouse 1.
bool Completar(int filas)
{
    const int desde = FilasHechas() + 1;
    if (desde > filas)
        return true;
    const QString serie = u"WITH RECURSIVE N(I) AS (SELECT "_s + QString::number(desde) +
                          u" UNION ALL SELECT I + 1 FROM N WHERE I < "_s + QString::number(filas) + u") "_s;
    const bool ok =
        Ejecutar(QString(u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, UNIDAD, PRECIO, PRECIO2, UBICACION, MARCA, "
                 u"SECCION, TIPOARTICULO, CLAVEPRODSERV, CLAVEUNIDAD, OBJETOIMP) "_s +
                 serie +
                 u"SELECT 'C' || CAST(I AS TEXT), CASE I % 8 WHEN 0 THEN 'TORNILLO ' WHEN 1 THEN 'TUERCA ' "
                 u"WHEN 2 THEN 'ARANDELA ' WHEN 3 THEN 'MARTILLO ' WHEN 4 THEN 'PINZA ' WHEN 5 THEN 'CLAVO ' "
                 u"WHEN 6 THEN 'BROCA ' ELSE 'LIJA ' END || CAST(I AS TEXT), 'PZA', (I % 1000) * 0.25, "
                 u"(I % 1000) * 0.2, 1, 1, 1, 'M', '01010101', 'H87', '02' FROM N"_s)) &&
        Ejecutar(QString(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, EXISTENCIA) "_s + serie +
                         u"SELECT '1', 'C' || CAST(I AS TEXT), I % 50 FROM N WHERE I % 3 = 0"_s));
    if (!ok)
        return false;
    FilasHechas() = filas;
    ModEstandar::CrearIndicesArticulos();
    return Ejecutar(u"ANALYZE"_s);
}

// The engine's database holding at least that many articles.
bool Asegurar(const QString &motor, int filas)
{
    BaseDePrueba &base = MedicionMotores::Base();
    if (base.motor != motor) {
        base.Limpiar();
        FilasHechas() = 0;
        if (!base.Preparar(motor) || !base.Abrir() || !PrepararArticulos())
            return false;
        ModEstandar::AlmacenUsuario = 1;
    }
    return Completar(filas);
}

void Exportar(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor, Exportados)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    QTemporaryDir carpeta;
    const QString destino = carpeta.filePath(u"ReporteARTICULOS.xlsx"_s);
    MensajesMudos mensajes;
    Mensajes::Instalar(&mensajes);
    ModEstandar::NombreContribuyente = u"EMPRESA DE MEDICION"_s;
    const QStringList campos = {u"ID"_s, u"ARTICULO"_s, u"DESCRIPCION"_s, u"UNIDAD"_s, u"PRECIO"_s,
                                u"GRAVADO"_s, u"PGRAVADO"_s, u"DESCRIPDESCUENTO"_s, u"PDESCUENTO"_s,
                                u"PRECIO2"_s, u"PRECIO3"_s, u"PRECIO4"_s, u"PRECIO5"_s, u"PRECIO6"_s,
                                u"COSTOULTIMO"_s, u"COSTOPROMEDIO"_s, u"COSTOACUMULADO"_s, u"UBICACION"_s,
                                u"MARCA"_s, u"SECCION"_s, u"TIPOARTICULO"_s, u"PRECIOCONIVA"_s, u"NUMSERIE"_s};
    for (auto _ : estado) {
        ModEstandar::InicializaArregloExportar();
        ModEstandar::CamposExportar = campos;
        ModEstandar::NumCamposExportar = static_cast<int>(campos.size());
        ModEstandar::ExportaCatalogoExcel(u"ARTICULOS"_s, destino);
        if (mensajes.ultimo != u"Catalogo Exportado...") {
            estado.SkipWithError(qPrintable(mensajes.ultimo));
            break;
        }
    }
    Mensajes::Instalar(nullptr);
    estado.counters["filas"] = Exportados;
    estado.counters["bytes"] = static_cast<double>(QFileInfo(destino).size());
}

// One keystroke's search: the browser's statement for the text typed so
// far, its first page of rows read (pantalla), or every match.
void Buscar(benchmark::State &estado, const QString &motor, const QString &columna, const QString &texto,
            bool pantalla = true)
{
    if (!Asegurar(motor, Buscados)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    const QString sql = FrmGridArticulos::ConsultaBase() + u" WHERE "_s + FrmGridArticulos::Filtro(columna) +
                        u' ' + FrmGridArticulos::Orden(columna) +
                        (pantalla ? u" LIMIT "_s + QString::number(Pantalla) : QString());
    int leidas = 0;
    for (auto _ : estado) {
        Consulta q(sql);
        q << QString::number(ModEstandar::AlmacenUsuario);
        for (const QVariant &valor : FrmGridArticulos::ValoresFiltro(texto))
            q << valor;
        if (!q.Ejecutar()) {
            estado.SkipWithError(qPrintable(q.Error().descripcion()));
            break;
        }
        leidas = 0;
        while (q.Siguiente())
            benchmark::DoNotOptimize(q.Valor(1)), ++leidas;
    }
    estado.counters["filas"] = leidas;
    estado.counters["articulos"] = static_cast<double>(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s));
}

// The same keystroke in the browser itself: its statement, the rows into
// its model and the grid's columns set, as typing into TxtBuscar runs it.
// The iterations type one letter more and take it back, so each is a change.
void Teclear(benchmark::State &estado, const QString &motor, const QString &columna, const QString &texto)
{
    if (!Asegurar(motor, Buscados)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    FrmGridArticulos rejilla;
    rejilla.cmbBuscar->setCurrentText(columna);
    const QString menos = texto.chopped(1);
    bool todo = false;
    qint64 filas = 0;
    for (auto _ : estado) {
        todo = !todo;
        rejilla.TxtBuscar->setText(todo ? texto : menos);
        filas += rejilla.Filas();
    }
    estado.counters["filas"] = benchmark::Counter(static_cast<double>(filas), benchmark::Counter::kAvgIterations);
}

void Registrar(const QString &motor)
{
    const std::string m = motor.toStdString();
    benchmark::RegisterBenchmark(("Exportar20000/" + m).c_str(), [motor](benchmark::State &s) { Exportar(s, motor); })
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    const QList<QPair<QString, QString>> busquedas = {
        {u"ARTICULO"_s, u"c"_s},        {u"ARTICULO"_s, u"c1"_s},      {u"ARTICULO"_s, u"c12"_s},
        {u"ARTICULO"_s, u"c1234"_s},    {u"ARTICULO"_s, u"c999999"_s}, {u"ARTICULO"_s, u"x"_s},
        {u"DESCRIPCION"_s, u"t"_s},     {u"DESCRIPCION"_s, u"tor"_s},  {u"DESCRIPCION"_s, u"tornillo 12"_s},
        {u"DESCRIPCION"_s, u"lija 99"_s}};
    for (const auto &[columna, texto] : busquedas)
        benchmark::RegisterBenchmark(("Buscar/" + m + "/" + columna.toStdString() + "/" + texto.toStdString()).c_str(),
                                     [motor, columna = columna, texto = texto](benchmark::State &s) { Buscar(s, motor, columna, texto); })
            ->Unit(benchmark::kMillisecond);
    for (const auto &[columna, texto] : QList<QPair<QString, QString>>{
             {u"ARTICULO"_s, u"C1"_s}, {u"ARTICULO"_s, u"C123"_s}, {u"DESCRIPCION"_s, u"TORN"_s}})
        benchmark::RegisterBenchmark(("Teclear/" + m + "/" + columna.toStdString() + "/" + texto.toStdString()).c_str(),
                                     [motor, columna = columna, texto = texto](benchmark::State &s) { Teclear(s, motor, columna, texto); })
            ->Unit(benchmark::kMillisecond);
    // Every match in one statement, as a browser without pages would read.
    for (const QString &texto : {u"c1234"_s, u"c12"_s, u"c1"_s})
        benchmark::RegisterBenchmark(("BuscarTodas/" + m + "/ARTICULO/" + texto.toStdString()).c_str(),
                                     [motor, texto](benchmark::State &s) {
                                         Buscar(s, motor, u"ARTICULO"_s, texto, false);
                                     })
            ->Unit(benchmark::kMillisecond);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
