// One keystroke in the cash box's customer box at the size of a large
// customer file: the typed text completed from the list of 50,000
// customers the window filled, as the box does at every change of its
// text, without touching the database. A prefix of the first customers, one
// of the last, and one no customer has (the whole list walked). On the
// embedded database always, and on PostgreSQL when KANTELO_PG names a
// server: the list is filled from each.
#include "MedicionMotores.h"

#include "core/ui/CajaCliente.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr int Clientes = 50000;

bool Llenar()
{
    return Ejecutar(u"DELETE FROM CLIENTES"_s) &&
           Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC) "
                    u"WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < ?) "
                    u"SELECT 'CLIENTE ' || SUBSTR('ABCDEFGHIJKLMNOPQRSTUVWXYZ', 1 + I % 26, 1) || ' ' || "
                    u"CAST(100000 + I AS VARCHAR(10)), 'XAXX' || CAST(100000 + I AS VARCHAR(10)) FROM N"_s,
                    {Clientes});
}

// Each iteration is a keystroke at the end of 'prefijo': the character
// typed and completed, then taken back so that the next one types it again.
void Tecla(benchmark::State &estado, const QString &motor, const QString &prefijo)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    QComboBox caja;
    bool borrando = false;
    CajaCliente::Instalar(&caja, {}, &borrando);
    ErrorBD error;
    if (!CajaCliente::De(&caja)->Llenar(QString(), &error) || caja.count() != Clientes) {
        estado.SkipWithError("no se llenó la lista de clientes");
        return;
    }
    caja.show();
    QLineEdit *texto = caja.lineEdit();
    const QString base = prefijo.chopped(1);
    const QChar ultima = prefijo.back();
    for (auto _ : estado) {
        estado.PauseTiming();
        texto->setText(base);
        texto->setCursorPosition(int(base.size()));
        borrando = false;
        estado.ResumeTiming();
        QTest::keyClick(texto, ultima.toLatin1());
    }
    estado.counters["completado"] = caja.currentText().size() > prefijo.size() ? 1 : 0;
}

void Registrar(const QString &motor)
{
    const std::pair<const char *, QString> teclas[] = {
        {"primeros", u"CLIENTE A"_s}, {"ultimos", u"CLIENTE Z 1499"_s}, {"ninguno", u"CLIENTE #"_s}};
    for (const auto &[nombre, prefijo] : teclas)
        benchmark::RegisterBenchmark(("completar/" + motor.toStdString() + "/" + nombre).c_str(),
                                     [motor, prefijo = prefijo](benchmark::State &estado) { Tecla(estado, motor, prefijo); })
            ->Unit(benchmark::kMicrosecond);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
