// The catalog export of a large branch table: 10,000 rows of the 19 columns
// the branches browser lists, from an embedded database into a workbook.
#include "Medicion.h"

#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"
#include "maintenance/ExportaCatalogoExcel.h"

#include <benchmark/benchmark.h>

#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

namespace {

// With 19 columns, the "celdas" counter comes to 10,000 × 19 = 190,000.
constexpr int Filas = 10000;

// Serves both as the INSERT's column list and as the export's columns. The values bound in
// LlenarSucursales must follow this order.
const QStringList Campos = {
    QStringLiteral("SUCURSAL"), QStringLiteral("DESCRIPCION"), QStringLiteral("DIRECCION"),
    QStringLiteral("COLONIA"), QStringLiteral("CIUDAD"), QStringLiteral("DELEGACION"),
    QStringLiteral("ESTADO"), QStringLiteral("PAIS"), QStringLiteral("CP"),
    QStringLiteral("LADA"), QStringLiteral("TELEFONO"), QStringLiteral("FAX"),
    QStringLiteral("SERIEFACTURA"), QStringLiteral("SERIENOTACREDITO"), QStringLiteral("SERIECOTIZACIONES"),
    QStringLiteral("IVA"), QStringLiteral("RUTAFACT"), QStringLiteral("RUTANCR"), QStringLiteral("RUTACOT")};

// Keeps the last message instead of opening a box.
class MensajesMudos : public Mensajes::Puerto {
public:
    // Stores the text and answers Aceptar, so the export runs without a dialog. The benchmark
    // judges success by this text.
    Mensajes::Respuesta Mostrar(const QString &texto, Mensajes::Icono, Mensajes::Botones, const QString &) override
    {
        ultimo = texto;
        return Mensajes::Respuesta::Aceptar;
    }
    QString ultimo;
};

// Fills the branch table of the open database with Filas rows.
bool LlenarSucursales()
{
    // The delete and all 10,000 inserts share one transaction. A failure returns false before
    // Confirmar is reached.
    Transaccion llenado;
    Consulta borrar(QStringLiteral("DELETE FROM SUCURSALES"));
    if (!llenado.Valida() || !borrar.Ejecutar())
        return false;
    QStringList marcas;
    // One "?" per column, 19 in all, matching Campos.
    for (int i = 0; i < Campos.size(); ++i)
        marcas << QStringLiteral("?");
    const QString sql = QStringLiteral("INSERT INTO SUCURSALES (") + Campos.join(u',') +
                        QStringLiteral(") VALUES (") + marcas.join(u',') + u')';
    for (int i = 1; i <= Filas; ++i) {
        // Zero-padded to six digits: row 42 gives "000042", which becomes the branch key and
        // telephone "5555000042".
        const QString n = QString::number(i).rightJustified(6, u'0');
        const QString descripcion = QStringLiteral("SUCURSAL ") + n;
        const QString direccion = QStringLiteral("AV. REFORMA ") + n + QStringLiteral(" INT. 4");
        const QString telefono = QStringLiteral("5555") + n;
        const QString rutaFact = QStringLiteral("C:\\FACTURAS\\") + n;
        const QString rutaNcr = QStringLiteral("C:\\NOTAS\\") + n;
        const QString rutaCot = QStringLiteral("C:\\COTIZACIONES\\") + n;
        Consulta alta(sql);
        // The FAX column is bound as a null QString variant; every other column gets a text or
        // numeric value.
        alta << n << descripcion << direccion << QStringLiteral("CENTRO") << QStringLiteral("CIUDAD DE MEXICO")
             << QStringLiteral("CUAUHTEMOC") << QStringLiteral("CDMX") << QStringLiteral("MEXICO")
             << QStringLiteral("06000") << QStringLiteral("55") << telefono
             << QVariant(QMetaType::fromType<QString>()) << QStringLiteral("A") << QStringLiteral("NC")
             << QStringLiteral("COT") << 16 << rutaFact << rutaNcr << rutaCot;
        if (!alta.Ejecutar())
            return false;
    }
    return llenado.Confirmar();
}

// The workbook's path, beside an embedded database made and filled once;
// empty when the database could not be made.
QString Destino()
{
    // Statics, so the folder and the filled database are made once per process. A failed
    // preparation is remembered and not retried.
    static QTemporaryDir carpeta;
    static const bool lista = Medicion::AbrirBaseEmbebida(carpeta) && LlenarSucursales();
    return lista ? carpeta.filePath(QStringLiteral("ReporteSUCURSALES.xlsx")) : QString();
}

void ExportarSucursales(benchmark::State &estado)
{
    const QString destino = Destino();
    if (destino.isEmpty()) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    MensajesMudos mensajes;
    Mensajes::Instalar(&mensajes);
    ModEstandar::NombreContribuyente = QStringLiteral("EMPRESA DE MEDICION");
    for (auto _ : estado) {
        // The export's field arrays are reset and refilled on every iteration, so each export
        // starts from the same settings.
        ModEstandar::InicializaArregloExportar();
        ModEstandar::CamposExportar = Campos;
        ModEstandar::NumCamposExportar = static_cast<int>(Campos.size());
        ModEstandar::ExportaCatalogoExcel(QStringLiteral("SUCURSALES"), destino);
        // Only this final message counts as success. Any other message becomes the skip reason and
        // ends the loop.
        if (mensajes.ultimo != QStringLiteral("Catalogo Exportado...")) {
            estado.SkipWithError(qPrintable(mensajes.ultimo));
            break;
        }
    }
    Mensajes::Instalar(nullptr);
    // The size of the last workbook written, taken after the message port is uninstalled.
    estado.counters["bytes"] = static_cast<double>(QFileInfo(destino).size());
    estado.counters["celdas"] = static_cast<double>(Filas) * static_cast<double>(Campos.size());
}
BENCHMARK(ExportarSucursales)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char *argv[])
{
    return Medicion::Correr(argc, argv);
}
