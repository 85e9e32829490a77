// A 50-page report: the layout run (binding, events, measuring, paging) and
// the PDF writing of its pages, timed apart.
#include "core/base/Decimal.h"
#include "output/Exportar.h"
#include "output/Informe.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

constexpr int Filas = 2200; // 50 pages

// Builds the rows in memory; every seventh row (i % 7 == 0, so rows 0, 7, 14 and so on) carries a
// long description, giving the growable description field taller text to measure.
FilasInforme Lineas()
{
    FilasInforme f;
    f.columnas = {QStringLiteral("CLIENTE"), QStringLiteral("DESCRIPCION"), QStringLiteral("CANTIDAD"),
                  QStringLiteral("IMPORTE")};
    for (int i = 0; i < Filas; ++i) {
        const QString descripcion = i % 7 == 0 ? QStringLiteral("Papel bond tamaño carta de 75 gramos, caja con diez "
                                                                "paquetes de quinientas hojas, línea %1")
                                                     .arg(i)
                                               : QStringLiteral("Artículo de papelería %1").arg(i);
        // The customer key is i / 40 padded to four digits: rows 0–39 are "CLIENTE 0000" and row
        // 2199 is "CLIENTE 0054", so 55 runs of 40 rows in key order. The quantity i % 5 is zero
        // every fifth row, and the amount is the mantissa 1000 + 37·i at scale 2 (row 2 gives
        // 10.74).
        f.filas << QVariantList{QStringLiteral("CLIENTE %1").arg(i / 40, 4, 10, QChar(u'0')), descripcion,
                                QVariant::fromValue(Decimal(i % 5)),
                                QVariant::fromValue(Decimal::DesdeMantisa(1000 + i * 37, 2))};
    }
    return f;
}

class Listado : public Informe {
public:
    Listado()
    {
        // The report reads its rows through a shared source, which the constructor builds once.
        DataSource = std::make_shared<OrigenFilas>(Lineas());
        PageHeader.Height = 300;
        PageHeader.Agregar<EtiquetaInforme>(QStringLiteral("lblTitulo"), QRect(0, 0, 6000, 300),
                                            QStringLiteral("LISTADO DE VENTAS"));
        // Groups on CLIENTE, so a header and a footer band surround each of the 55 runs of equal
        // keys.
        GrupoInforme &g = AgregarGrupo(QStringLiteral("GroupHeader1"), QStringLiteral("GroupFooter1"),
                                       QStringLiteral("CLIENTE"));
        g.Encabezado.Height = 300;
        g.Encabezado.Agregar<CampoInforme>(QStringLiteral("fldCliente"), QRect(0, 0, 4000, 300), QStringLiteral("CLIENTE"));
        g.Pie.Height = 300;
        auto *suma = g.Pie.Agregar<CampoInforme>(QStringLiteral("fldSuma"), QRect(7000, 0, 2000, 300),
                                                 QStringLiteral("IMPORTE"), QStringLiteral("$#,##0.00"));
        // The footer field adds up IMPORTE over its group's rows.
        suma->SummaryType = CampoInforme::Resumen::Suma;
        Detail.Height = 300;
        Detail.Agregar<CampoInforme>(QStringLiteral("fldCantidad"), QRect(0, 0, 1000, 300), QStringLiteral("CANTIDAD"),
                                     QStringLiteral("#,##0.00"));
        Detail.Agregar<CampoInforme>(QStringLiteral("fldDescripcion"), QRect(1200, 0, 5000, 300),
                                     QStringLiteral("DESCRIPCION"))
            ->CanGrow = true;
        Detail.Agregar<CampoInforme>(QStringLiteral("fldImporte"), QRect(7000, 0, 2000, 300), QStringLiteral("IMPORTE"),
                                     QStringLiteral("$#,##0.00"));
        // Runs for each detail row: a zero quantity is shown blank, so one row in five prints no
        // quantity. It captures this, so it only holds while the report object lives.
        Detail.Format = [this] {
            if (CampoNumero(QStringLiteral("CANTIDAD")).EsCero())
                Control<CampoInforme>(QStringLiteral("fldCantidad"))->Text.clear();
        };
        PageFooter.Height = 300;
        // Page number and total pages: the footer needs the run to know how many pages there are.
        PageFooter.Agregar<CampoInforme>(QStringLiteral("fldPagina"), QRect(9000, 0, 600, 300))->SummaryType =
            CampoInforme::Resumen::NumeroPagina;
        PageFooter.Agregar<CampoInforme>(QStringLiteral("fldPaginas"), QRect(9700, 0, 600, 300))->SummaryType =
            CampoInforme::Resumen::TotalPaginas;
    }
};

void Maquetar(benchmark::State &estado)
{
    // Built once, outside the loop, so the timed part is only Ejecutar over the same rows, not the
    // building of 2,200 rows.
    Listado listado;
    int paginas = 0;
    for (auto _ : estado) {
        if (!listado.Ejecutar()) {
            estado.SkipWithError("la corrida falló");
            return;
        }
        // Kept from the last run and reported, so a change in paging shows next to the time.
        paginas = int(listado.Pages()->paginas.size());
    }
    estado.counters["paginas"] = paginas;
}
BENCHMARK(Maquetar)->Unit(benchmark::kMillisecond);

void EscribirPdf(benchmark::State &estado)
{
    // The layout runs once, untimed; the loop then writes the same pages again and again.
    Listado listado;
    if (!listado.Ejecutar()) {
        estado.SkipWithError("la corrida falló");
        return;
    }
    const DocumentoCompartido documento = listado.Pages();
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(QStringLiteral("listado.pdf"));
    // Each iteration overwrites the same file in the temporary folder, so disk use stays at one
    // PDF.
    for (auto _ : estado) {
        if (!Exportar::Pdf(*documento, ruta)) {
            estado.SkipWithError("no se escribió el PDF");
            return;
        }
    }
    estado.counters["paginas"] = double(documento->paginas.size());
    // Size of the last PDF written.
    estado.counters["bytes"] = double(QFileInfo(ruta).size());
}
BENCHMARK(EscribirPdf)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    // Fonts need a GUI application; no screen is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The GUI application must exist before any benchmark lays out text.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
