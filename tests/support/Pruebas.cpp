/*
 * Holds the entry point shared by each folder's test executable and the registries it dispatches
 * on. KANTELO_PRUEBA and RegistrarProceso fill function-local statics during static
 * initialization, before main runs. main then does one of four things: checks the registered class
 * names against those the build read, runs one named second-workstation process, prepares or
 * removes the database originals, or runs the test classes through QTest. The file also provides
 * the helpers tests use to compare messages, settings and decimals.
 */
#include "Pruebas.h"

#include "BaseDePrueba.h"
#include "Subsistemas.h"

#include "core/base/Ajustes.h"
#include "core/base/Decimal.h"
#include "core/base/Letras.h"
#include "core/base/MensajesGrabadora.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

// The list is a function-local static, so registrations from other files' static initializers find
// it constructed whatever order the files are initialized in.
QList<QPair<const char *, Pruebas::Fabrica>> &Registradas()
{
    static QList<QPair<const char *, Pruebas::Fabrica>> lista;
    return lista;
}

// The classes the build read from the sources ("a,b,c") against those
// registered: a registration the reading missed would never run.
int CompararClases(const QByteArray &leidas)
{
    QSet<QByteArray> esperadas;
    for (const QByteArray &clase : leidas.split(','))
        esperadas.insert(clase.trimmed());
    QSet<QByteArray> registradas;
    for (const auto &registro : Registradas())
        registradas.insert(registro.first);
    for (const QByteArray &clase : registradas - esperadas)
        std::fprintf(stderr,
                     "%s está registrada, pero la compilación no la leyó: KANTELO_PRUEBA(%s) va al "
                     "principio de una línea\n",
                     clase.constData(), clase.constData());
    for (const QByteArray &clase : esperadas - registradas)
        std::fprintf(stderr, "%s se leyó en las fuentes, pero no está registrada\n", clase.constData());
    // Any difference in either direction gives 1. Repeated names in either list collapse in the
    // sets.
    return registradas == esperadas ? 0 : 1;
}

QString NombreIcono(Mensajes::Icono icono)
{
    switch (icono) {
    case Mensajes::Icono::Ninguno:
        return u"sin icono"_s;
    case Mensajes::Icono::Informacion:
        return u"información"_s;
    case Mensajes::Icono::Exclamacion:
        return u"exclamación"_s;
    case Mensajes::Icono::Critico:
        return u"crítico"_s;
    case Mensajes::Icono::Pregunta:
        return u"pregunta"_s;
    }
    // A value outside the enumerators falls through the switch and is shown by its number.
    return u"icono "_s + QString::number(int(icono));
}

QString NombreBotones(Mensajes::Botones botones)
{
    switch (botones) {
    case Mensajes::Botones::Aceptar:
        return u"Aceptar"_s;
    case Mensajes::Botones::AceptarCancelar:
        return u"Aceptar y Cancelar"_s;
    case Mensajes::Botones::SiNo:
        return u"Sí y No"_s;
    case Mensajes::Botones::SiNoCancelar:
        return u"Sí, No y Cancelar"_s;
    case Mensajes::Botones::ReintentarCancelar:
        return u"Reintentar y Cancelar"_s;
    }
    return u"botones "_s + QString::number(int(botones));
}

} // namespace

static QHash<QByteArray, Pruebas::Proceso> &Procesos()
{
    static QHash<QByteArray, Pruebas::Proceso> procesos;
    return procesos;
}

int Pruebas::RegistrarProceso(const char *nombre, Proceso proceso)
{
    // Inserting under an existing name replaces the earlier process.
    Procesos().insert(nombre, std::move(proceso));
    return int(Procesos().size());
}

int Pruebas::Registrar(const char *nombre, Fabrica fabrica)
{
    Registradas().append({nombre, std::move(fabrica)});
    // Registration order is kept, and Correr runs the classes in that order. The returned count
    // gives the macro's static something to initialize with.
    return Registradas().size();
}

QString Senas(Mensajes::Icono icono, Mensajes::Botones botones)
{
    return u" | "_s + NombreIcono(icono) + u", "_s + NombreBotones(botones);
}

QStringList Vistos(const MensajesGrabadora &grabadora, Mensajes::Icono icono, Mensajes::Botones botones)
{
    QStringList lineas;
    for (const MensajesGrabadora::Mensaje &m : grabadora.mensajes())
        lineas << m.titulo + u" | "_s + m.texto +
                      (m.icono == icono && m.botones == botones ? QString() : Senas(m.icono, m.botones));
    return lineas;
}

// What the environment asks of the process: the originals of the run's
// databases made or removed, or the test classes run.
int Correr(int argc, char *argv[])
{
    const QByteArray plantillas = qgetenv("KANTELO_PLANTILLAS_ACCION");
    if (plantillas == "preparar")
        return PrepararPlantillas() ? 0 : 1;
    if (plantillas == "quitar")
        return QuitarPlantillas() ? 0 : 1;

    // KANTELO_CLASE=tst_X runs that class alone; a name that matches no class
    // fails, so a renamed class never passes by running nothing.
    const QByteArray sola = qgetenv("KANTELO_CLASE");
    int fallos = 0;
    bool corrida = false;
    // Every class receives the same argc and argv, so QTest options apply to each, and qExec's
    // failure counts are summed.
    for (const auto &[nombre, fabrica] : Registradas()) {
        if (!sola.isEmpty() && sola != nombre)
            continue;
        corrida = true;
        std::unique_ptr<QObject> prueba = fabrica();
        fallos += QTest::qExec(prueba.get(), argc, argv);
    }
    // With an empty KANTELO_CLASE this is reached only when nothing was registered.
    if (!corrida) {
        std::fprintf(stderr, "Ninguna clase de prueba se llama %s\n", sola.constData());
        return 1;
    }
    return fallos == 0 ? 0 : 1;
}

int main(int argc, char *argv[])
{
    // Each test process keeps its temporary files in a folder of its own, so
    // that classes running side by side never see each other's files; the
    // folder goes with whatever the process left in it.
    const QTemporaryDir temporal;
    if (!temporal.isValid()) {
        std::fprintf(stderr, "No se pudo crear la carpeta temporal: %s\n",
                     qPrintable(temporal.errorString()));
        return 1;
    }
    // TMPDIR is set before anything else runs, so QDir::tempPath, which follows TMPDIR on Unix,
    // points into this folder for the whole process.
    qputenv("TMPDIR", QFile::encodeName(temporal.path()));

    QApplication app(argc, argv);
    const QByteArray leidas = qgetenv("KANTELO_CLASES");
    // The class check needs only the registrations, so it returns before settings, fonts and
    // subsystems are installed.
    if (!leidas.isEmpty())
        return CompararClases(leidas);

    UsarAjustesDePrueba();
    Letras::Instalar();
    // The tests drive the program as main() wires it.
    Subsistemas::Registrar();
    const QByteArray proceso = qgetenv("KANTELO_PROCESO");
    if (!proceso.isEmpty()) {
        // An unknown name yields an empty std::function, which the check below rejects.
        const Pruebas::Proceso trabajo = Procesos().value(proceso);
        if (!trabajo) {
            std::fprintf(stderr, "Ningún proceso de prueba se llama %s\n", proceso.constData());
            return 1;
        }
        // A second-workstation process returns its work's result directly and skips
        // TerminarPruebas.
        return trabajo();
    }
    const int resultado = Correr(argc, argv);
    TerminarPruebas();
    return resultado;
}

void PonerAjuste(const QString &clave, const QVariant &valor)
{
    // An invalid QVariant removes the key, so the setting reads as not set.
    if (valor.isValid())
        Ajustes::Almacen().setValue(clave, valor);
    else
        Ajustes::Almacen().remove(clave);
}

QColor Fondo(const QWidget *caja)
{
    return caja->palette().color(QPalette::Base);
}

char *toString(const Decimal &valor)
{
    // QTest frees the returned string with delete[], which is why it is allocated with qstrdup.
    return qstrdup(valor.Valido() ? valor.Texto().toUtf8().constData() : "inválido");
}
