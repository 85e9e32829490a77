// What printing a stored ticket costs, on the embedded database and, when
// KANTELO_PG names one, on PostgreSQL: the paper's data read (ticket, lines,
// issuer, branch, customer, each line's taxes), its lines composed, and the
// whole printout through the system's printer port written to a PDF, as the
// checkout prints after its save. The ticket is the printout tests' second
// one: a discounted line with VAT and withheld ISR, a long trade name and
// address, and the promissory note.
#include "DatosTicketsImpresion.h"
#include "MedicionMotores.h"

#include "core/base/MensajesGrabadora.h"
#include "output/PuertoImpresora.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/ImpresionTicket.h"

#include <benchmark/benchmark.h>

#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 Folio = 2;
constexpr qint32 Almacen = 1;

bool Asegurar(const QString &motor)
{
    BaseDePrueba &base = MedicionMotores::Base();
    if (base.motor == motor)
        return true;
    base.Limpiar();
    if (!DatosTicketsImpresion::Preparar(base, motor))
        return false;
    ModEstandar::ImprimirPagare = true;
    return Ejecutar(u"UPDATE VARSIS SET EMPRESA = ?, CONTRIBUYENTE = ?, DIRECCION = ?"_s,
                    {u"DISTRIBUIDORA DE MATERIALES Y HERRAMIENTAS DEL BAJIO"_s, u"DIMAHE SA DE CV"_s,
                     u"BOULEVARD ADOLFO LOPEZ MATEOS 1502 PONIENTE"_s});
}

void Lectura(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    for (auto _ : estado) {
        const std::optional<ModMSFlexGrid::TicketImpreso> t =
            ModMSFlexGrid::LeerTicketImpreso(Folio, Almacen);
        if (!t) {
            estado.SkipWithError("no se pudo leer el ticket");
            return;
        }
        benchmark::DoNotOptimize(t->lineas.size());
    }
}

void Composicion(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    const std::optional<ModMSFlexGrid::TicketImpreso> t = ModMSFlexGrid::LeerTicketImpreso(Folio, Almacen);
    if (!t) {
        estado.SkipWithError("no se pudo leer el ticket");
        return;
    }
    for (auto _ : estado) {
        const QStringList lineas = ModMSFlexGrid::ComponerTicket(*t);
        benchmark::DoNotOptimize(lineas.size());
    }
}

// Read, composed and printed to a PDF file, as one checkout's printout.
void ImpresionPdf(benchmark::State &estado, const QString &motor)
{
    if (!Asegurar(motor)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    QTemporaryDir carpeta;
    MensajesGrabadora mensajes;
    ImpresoraSistema sistema;
    sistema.ImprimirEnPdf(carpeta.filePath(u"ticket.pdf"_s));
    PuertoImpresora::Instalar(&sistema);
    for (auto _ : estado) {
        if (!ModMSFlexGrid::ImprimeTicket(Folio, Almacen)) {
            estado.SkipWithError(qPrintable(mensajes.textos().join(u" / "_s)));
            break;
        }
    }
    PuertoImpresora::Instalar(nullptr);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, [](const QString &motor) {
        const std::string sufijo = "/" + motor.toStdString();
        benchmark::RegisterBenchmark(("TicketLectura" + sufijo).c_str(), Lectura, motor)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("TicketComposicion" + sufijo).c_str(), Composicion, motor)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("TicketImpresionPdf" + sufijo).c_str(), ImpresionPdf, motor)
            ->Unit(benchmark::kMillisecond);
    });
}
