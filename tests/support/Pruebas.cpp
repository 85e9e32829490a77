#include "Pruebas.h"

#include "BaseDePrueba.h"
#include "Subsistemas.h"

#include <QApplication>
#include <QList>
#include <QPair>
#include <QTest>

namespace Pruebas {

namespace {
QList<QPair<const char *, Fabrica>> &Registradas()
{
    static QList<QPair<const char *, Fabrica>> lista;
    return lista;
}
} // namespace

int Registrar(const char *nombre, Fabrica fabrica)
{
    Registradas().append({nombre, std::move(fabrica)});
    return Registradas().size();
}

} // namespace Pruebas

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    UsarAjustesDePrueba();
    // The tests drive the program as main() wires it.
    Subsistemas::Registrar();
    // KANTELO_CLASE=tst_X runs that class alone.
    const QByteArray sola = qgetenv("KANTELO_CLASE");
    int fallos = 0;
    for (const auto &[nombre, fabrica] : Pruebas::Registradas()) {
        if (!sola.isEmpty() && sola != nombre)
            continue;
        std::unique_ptr<QObject> prueba = fabrica();
        fallos += QTest::qExec(prueba.get(), argc, argv);
    }
    return fallos == 0 ? 0 : 1;
}
