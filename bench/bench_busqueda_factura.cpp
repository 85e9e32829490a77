// One keystroke in the invoice window's article search at the size of a
// large store: the search prepared for the text typed so far and its screen
// of rows read, formatted and coloured into the result grid offscreen, over
// 1,000,000 articles with stock in three warehouses. Prefixes of one, two
// and three letters of the code and of the description, and a prefix no
// article has. On the embedded database always, and on PostgreSQL when
// KANTELO_PG names a server.
#include "CatalogoGrande.h"
#include "MedicionMotores.h"

#include "catalogs/FrmGridArticulos.h"
#include "core/base/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/ObservadorSentencias.h"
#include "core/db/PasosEsquema.h"
#include "doclines/BusquedaArticulos.h"
#include "sales/invoice/ModFacturacion.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableWidget>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

constexpr int Articulos = 1000000;
const QString Almacen = u"2 - BODEGA"_s; // the window's warehouse, as its combo shows it

bool Llenar()
{
    return CatalogoGrande::Llenar(Articulos);
}

bool Asegurar(const QString &motor)
{
    return MedicionMotores::Asegurar(motor, Llenar);
}

// With KANTELO_PLANES set, the plan of each one-letter search goes to the
// standard error before it is timed: SQLite's EXPLAIN QUERY PLAN, and
// PostgreSQL's EXPLAIN ANALYZE of the statement with its values written in.
void MostrarPlan(const QString &motor, const QString &columna, const QString &texto)
{
    static QStringList mostrados;
    const QString clave = motor + u' ' + columna + u' ' + texto;
    if (qEnvironmentVariableIsEmpty("KANTELO_PLANES") || texto.size() != 1 || mostrados.contains(clave))
        return;
    mostrados << clave;
    QString sql;
    ObservadorSentencias::Observador = [&sql](const QString &sentencia) { sql = sentencia; };
    Consulta consulta(QString{});
    const bool ok = ModFacturacion::PrepararBusquedaArticulos(consulta, columna, texto, 1, Almacen) &&
                    consulta.Ejecutar();
    ObservadorSentencias::Observador = nullptr;
    if (!ok)
        return;
    const QVariantList valores = QVariantList{1, u"2"_s, u"2"_s} + FrmGridArticulos::ValoresFiltro(texto) +
                                 QVariantList{FrmGridArticulos::Pagina};
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    QStringList plan;
    if (motor == u"sqlite") {
        q.prepare(u"EXPLAIN QUERY PLAN "_s + sql);
        for (const QVariant &valor : valores)
            q.addBindValue(valor);
        if (q.exec())
            while (q.next())
                plan << q.value(3).toString();
    } else {
        QString literal = sql;
        for (const QVariant &valor : valores)
            literal.replace(literal.indexOf(u'?'), 1,
                            valor.typeId() == QMetaType::QString ? u"'"_s + valor.toString() + u"'"_s
                                                                 : valor.toString());
        if (q.exec(u"EXPLAIN ANALYZE "_s + literal))
            while (q.next())
                plan << q.value(0).toString();
    }
    fprintf(stderr, "%s\n\n%s\n\n%s\n\n", qPrintable(clave), qPrintable(sql),
            qPrintable(plan.isEmpty() ? q.lastError().text() : plan.join(u'\n')));
}

// Each iteration is a keystroke: the text typed so far, searched and shown.
void Tecla(benchmark::State &estado, const QString &motor, const QString &columna, const QString &texto)
{
    if (!Asegurar(motor)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    MostrarPlan(motor, columna, texto);
    QWidget ventana;
    ventana.resize(1000, 700);
    auto *grid = new QTableWidget(&ventana);
    ModMSFlexGrid::ConfigurarGridBusqueda(grid);
    ventana.show();
    QPixmap imagen(12, 12);
    imagen.fill(Qt::darkGreen);
    for (auto _ : estado) {
        Consulta consulta(QString{});
        if (!ModFacturacion::PrepararBusquedaArticulos(consulta, columna, texto, 1, Almacen)) {
            estado.SkipWithError("búsqueda rechazada");
            break;
        }
        ErrorBD error;
        if (!ModMSFlexGrid::LlenarGridBusquedaArticulos(consulta, grid, imagen, 1200, 1320, 1455, 8535,
                                                        &error)) {
            estado.SkipWithError(qPrintable(error.descripcion()));
            break;
        }
        // The grid is drawn once the window gets back to its events.
        QApplication::processEvents();
    }
    estado.counters["filas"] = grid->rowCount();
}

void Registrar(const QString &motor)
{
    QList<QPair<QString, QString>> busquedas = CatalogoGrande::Teclas;
    busquedas << std::pair{u"DESCRIPCION"_s, u"Z"_s} << std::pair{u"DESCRIPCION"_s, u"ZA"_s}
              << std::pair{u"DESCRIPCION"_s, u"ZAP"_s};
    CatalogoGrande::RegistrarTeclas(motor, busquedas, Tecla);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
