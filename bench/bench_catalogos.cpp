// The postal-code catalog as large as the tax authority's: 100,000 rows
// over its two part sheets, read from an .xlsx and from an .xls (which
// holds at most 65,536 rows a sheet: 65,000 + 35,000), and imported whole
// into an embedded database and, when KANTELO_PG names a server, into
// PostgreSQL. The writing alone is the import less the reading of the
// .xlsx.
#include "Medicion.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/PasosEsquema.h"
#include "satcatalogs/ImportacionCatalogos.h"
#include "satcatalogs/LibroExcel.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <xlsxwriter.h>

namespace {

// Keys 1 to 65,000 go in the first part sheet and 65,001 to 100,000 in the second, so each sheet
// of the .xls stays under its 65,536-row limit.
constexpr int Primera = 65000;
constexpr int Total = 100000;

// One folder for the whole run: it holds both workbooks and the embedded database with its
// settings, and goes away only when the program ends.
QTemporaryDir &Carpeta()
{
    static QTemporaryDir carpeta;
    return carpeta;
}

// The key as a number, as the workbooks hold it; the rest as text.
bool EscribirXlsx(const QString &ruta)
{
    lxw_workbook_options opciones{};
    // In constant-memory mode each row is flushed once written, so rows must be written top to
    // bottom, as the loops below do.
    opciones.constant_memory = LXW_TRUE;
    lxw_workbook *libro = workbook_new_opt(QFile::encodeName(ruta).constData(), &opciones);
    if (!libro)
        return false;
    const char *titulos[] = {"c_CodigoPostal", "c_Estado", "c_Municipio", "c_Localidad"};
    for (int parte = 1; parte <= 2; ++parte) {
        const QByteArray nombre = "c_CodigoPostal_Parte_" + QByteArray::number(parte);
        lxw_worksheet *hoja = workbook_add_worksheet(libro, nombre.constData());
        for (lxw_col_t c = 0; c < 4; ++c)
            worksheet_write_string(hoja, 0, c, titulos[c], nullptr);
        // The sheet row is the key less the sheet's first key plus one, leaving row 0 for the
        // titles; key 65,001 lands in row 1 of the second part.
        const int desde = parte == 1 ? 1 : Primera + 1;
        const int hasta = parte == 1 ? Primera : Total;
        for (int i = desde; i <= hasta; ++i) {
            const auto fila = static_cast<lxw_row_t>(i - desde + 1);
            worksheet_write_number(hoja, fila, 0, i, nullptr);
            worksheet_write_string(hoja, fila, 1, "AGU", nullptr);
            worksheet_write_string(hoja, fila, 2, "001", nullptr);
            worksheet_write_string(hoja, fila, 3, "01", nullptr);
        }
    }
    return workbook_close(libro) == LXW_NO_ERROR;
}

// The same content through python3-xlwt, the one writer of .xls at hand.
bool EscribirXls(const QString &ruta)
{
    // The arguments fill %1 to %3 with 65000, 65001 and 100000, the same two ranges EscribirXlsx
    // writes.
    const QString guion = QStringLiteral(R"(
import sys, xlwt
libro = xlwt.Workbook()
for parte, (desde, hasta) in enumerate([(1, %1), (%2, %3)], 1):
    hoja = libro.add_sheet("c_CodigoPostal_Parte_%d" % parte)
    for c, t in enumerate(["c_CodigoPostal", "c_Estado", "c_Municipio", "c_Localidad"]):
        hoja.write(0, c, t)
    for i in range(desde, hasta + 1):
        f = i - desde + 1
        hoja.write(f, 0, i)
        hoja.write(f, 1, "AGU")
        hoja.write(f, 2, "001")
        hoja.write(f, 3, "01")
libro.save(sys.argv[1])
)")
                               .arg(Primera)
                               .arg(Primera + 1)
                               .arg(Total);
    // /usr/bin/python3 when it exists; otherwise the search path decides which python3 runs.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                            : QStringLiteral("python3");
    QProcess proceso;
    proceso.start(python, {QStringLiteral("-c"), guion, ruta});
    // Fails on a ten-minute timeout, a crash, a non-zero exit or no file left behind.
    return proceso.waitForFinished(600000) && proceso.exitStatus() == QProcess::NormalExit &&
           proceso.exitCode() == 0 && QFile::exists(ruta);
}

// Each workbook kind is written once per run and its path kept. A failed write is kept as an empty
// path, so later benchmarks skip at once without retrying. Any extension but "xls" gives an .xlsx.
QString Libro(const QString &extension)
{
    static QHash<QString, QString> hechos;
    if (!hechos.contains(extension)) {
        const QString ruta = Carpeta().filePath(QStringLiteral("Plantilla.") + extension);
        const bool ok = extension == u"xls" ? EscribirXls(ruta) : EscribirXlsx(ruta);
        hechos.insert(extension, ok ? ruta : QString());
    }
    return hechos.value(extension);
}

// KANTELO_PG is read as space-separated key=value pairs: "host=db port=5433 user=u" gives three
// entries. Parts with no '=' or starting with '=' are dropped, and no value can hold a space.
QHash<QString, QString> ParametrosPg()
{
    QHash<QString, QString> parametros;
    for (const QString &parte : qEnvironmentVariable("KANTELO_PG").split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype igual = parte.indexOf(u'=');
        if (igual > 0)
            parametros.insert(parte.left(igual), parte.mid(igual + 1));
    }
    return parametros;
}

// A name of its own for each run, from twelve characters of a random UUID, so runs sharing one
// server don't meet; QuitarBasePg drops it.
const QString NombrePg = QStringLiteral("KT_BENCH_") + QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();

// Opens the main connection on a database of the engine, made on first use
// with the catalog tables.
bool AbrirMotor(const QString &motor)
{
    ModEstandar::TerminarAplicacion();
    // Engines whose database and catalog tables already exist; a later benchmark on one of them
    // only reopens it.
    static QHash<QString, bool> hechos;
    bool abierta = false;
    if (motor == u"sqlite") {
        // The first use creates the embedded database; later ones reopen it by the same name in
        // the same folder.
        abierta = hechos.contains(motor) ? Zorvat::AbrirConexionBD(Carpeta().path(), {}, {}, QStringLiteral("MEDICION"))
                                         : Medicion::AbrirBaseEmbebida(Carpeta());
    } else {
        const auto pg = ParametrosPg();
        // "host:port", the port 5432 when none is given: host=db alone gives "db:5432".
        const QString servidor = pg.value(QStringLiteral("host")) + u':' + pg.value(QStringLiteral("port"), QStringLiteral("5432"));
        // Any creation result other than Creada, on first use, ends here without opening.
        if (!hechos.contains(motor) && Zorvat::CrearBaseSiFalta(servidor, pg.value(QStringLiteral("user")),
                                                               pg.value(QStringLiteral("password")), NombrePg) !=
                                           Zorvat::ResultadoCreacion::Creada)
            return false;
        abierta = Zorvat::AbrirConexionBD(servidor, pg.value(QStringLiteral("user")),
                                          pg.value(QStringLiteral("password")), NombrePg);
    }
    // The catalog tables are made once per engine, after its first successful opening.
    if (abierta && !hechos.contains(motor)) {
        Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
        hechos.insert(motor, true);
    }
    return abierta;
}

void QuitarBasePg()
{
    // With no server named, no PostgreSQL database was made.
    if (qEnvironmentVariableIsEmpty("KANTELO_PG"))
        return;
    ModEstandar::TerminarAplicacion();
    const auto pg = ParametrosPg();
    {
        // The scope ends this handle before removeDatabase, which Qt expects to find no handle to
        // the connection still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("limpieza"));
        db.setHostName(pg.value(QStringLiteral("host")));
        db.setPort(pg.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
        db.setUserName(pg.value(QStringLiteral("user")));
        db.setPassword(pg.value(QStringLiteral("password")));
        db.setDatabaseName(QStringLiteral("postgres"));
        // It connects to "postgres" because a database can't be dropped from its own connection.
        // The name goes in lower case, as PostgreSQL folds unquoted names, and FORCE drops it even
        // with sessions still attached.
        if (db.open())
            QSqlQuery(db).exec(QStringLiteral("DROP DATABASE IF EXISTS ") + NombrePg.toLower() +
                               QStringLiteral(" WITH (FORCE)"));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("limpieza"));
}

// Reading both part sheets of the workbook.
void BM_Leer(benchmark::State &estado, const QString &extension)
{
    const QString ruta = Libro(extension);
    if (ruta.isEmpty()) {
        estado.SkipWithError("no se pudo escribir el libro");
        return;
    }
    for (auto _ : estado) {
        LibroExcel libro;
        qsizetype filas = 0;
        // If the workbook doesn't open, filas stays 0 and the check below skips the benchmark.
        if (libro.Abrir(ruta))
            for (const QString &hoja : {QStringLiteral("c_CodigoPostal_Parte_1"), QStringLiteral("c_CodigoPostal_Parte_2")})
                filas += libro.LeerHoja(hoja)->filas.size();
        if (filas != Total) {
            estado.SkipWithError("el libro no dio sus filas");
            return;
        }
        benchmark::DoNotOptimize(filas);
    }
    // Rows per second, counting both sheets in each iteration.
    estado.SetItemsProcessed(estado.iterations() * Total);
}

// The whole import of the .xlsx: checks, reading and writing.
void BM_Importar(benchmark::State &estado, const QString &motor)
{
    // The PostgreSQL import is always registered and reports a skip when no server is named.
    if (motor == u"pg" && qEnvironmentVariableIsEmpty("KANTELO_PG")) {
        estado.SkipWithError("KANTELO_PG no está definido");
        return;
    }
    const QString ruta = Libro(QStringLiteral("xlsx"));
    // It keeps the messages the import shows, so a failure can name them in its skip reason.
    MensajesGrabadora mensajes;
    if (ruta.isEmpty() || !AbrirMotor(motor)) {
        estado.SkipWithError("no se pudo preparar la base o el libro");
        return;
    }
    for (auto _ : estado) {
        // Each iteration imports the whole catalog again into the same tables.
        if (!Mod_Tablas_Catalogos_33::ImportarCatalogo(ruta, QStringLiteral("CodigoPostal"))) {
            const QStringList vistos = mensajes.textos();
            estado.SkipWithError(qPrintable(QStringLiteral("la importación falló: ") + vistos.join(u" / ")));
            break;
        }
    }
    estado.SetItemsProcessed(estado.iterations() * Total);
}

// Three fixed iterations, since each one reads or imports 100,000 rows.
BENCHMARK_CAPTURE(BM_Leer, xlsx, QStringLiteral("xlsx"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Leer, xls, QStringLiteral("xls"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Importar, sqlite, QStringLiteral("sqlite"))->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Importar, pg, QStringLiteral("pg"))->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

// Correr's application object runs the post routine as it is destroyed, when Correr returns.
int main(int argc, char *argv[])
{
    // Dropped while the application still lives, before its plugins go.
    qAddPostRoutine(QuitarBasePg);
    return Medicion::Correr(argc, argv);
}
