// One keystroke in the counter sale's article search at the size of a large
// store, as the sale window runs it: the customer's price level and the
// stock switch read, the search's statement run and its first page of rows
// formatted and coloured into the search list offscreen, over 1,000,000
// articles with stock in three warehouses. Prefixes of one, two and three
// letters of the code and of the description, and a prefix no article has.
// On the embedded database always, and on PostgreSQL when KANTELO_PG names a
// server.
#include "CatalogoGrande.h"
#include "MedicionMotores.h"

#include "sales/pos/ListaBusquedaMostrador.h"

#include <benchmark/benchmark.h>

#include <QApplication>

using namespace Qt::StringLiterals;

namespace {

constexpr int Articulos = 1000000;
constexpr qint32 Almacen = 2;

// The large store's catalog, a customer at level 3, and stock kept.
bool Llenar()
{
    return CatalogoGrande::Llenar(Articulos) &&
           Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, TIPOPRECIO) VALUES ('MAYOREO', 3)"_s) &&
           Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, VEXISTENCIAS) VALUES ('TIENDA', 'SI')"_s);
}

// Each iteration is a keystroke: the text typed so far, searched and shown.
void Tecla(benchmark::State &estado, const QString &motor, const QString &columna, const QString &texto)
{
    if (!MedicionMotores::Asegurar(motor, Llenar)) {
        estado.SkipWithError("no se pudo preparar la base");
        return;
    }
    const qint32 cliente = qint32(ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = 'MAYOREO'"_s));
    QWidget ventana;
    ventana.resize(1100, 700);
    auto *lista = new ListaBusquedaMostrador(&ventana);
    ventana.show();
    const ListaBusquedaMostrador::Entrada entrada{texto, columna, u"MAYOREO"_s, cliente, Almacen};
    for (auto _ : estado) {
        lista->Buscar(entrada);
        if (!lista->isVisible()) {
            estado.SkipWithError("la búsqueda no se mostró");
            break;
        }
        // The list is drawn once the window gets back to its events.
        QApplication::processEvents();
    }
    estado.counters["filas"] = lista->Vacia() ? 0 : lista->rowCount();
}

void Registrar(const QString &motor)
{
    CatalogoGrande::RegistrarTeclas(motor, CatalogoGrande::Teclas, Tecla);
}

} // namespace

int main(int argc, char *argv[])
{
    return MedicionMotores::Correr(argc, argv, Registrar);
}
