#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "Pruebas.h"

#include "core/base/Dialogos.h"
#include "core/db/CarpetaBaseDatos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QByteArray Contenido(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(no existe)");
}

// What a file named in the tables holds: where it was put, and its name.
QByteArray Marca(const char *lugar, const QString &nombre)
{
    return QByteArray(lugar) + nombre.toUtf8();
}

bool Escribir(const QString &ruta, const QByteArray &contenido)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(contenido) == contenido.size();
}

// Another process on the same database, through SQLite's own shell: it
// waits for no lock (busy time 0), so a lock held here refuses it at once.
struct OtroProceso {
    int salida = -1;
    QString error;
};

OtroProceso EnOtroProceso(const QString &base, const QString &sql)
{
    QProcess sqlite;
    sqlite.start(u"sqlite3"_s, {u"-bail"_s, base});
    OtroProceso r;
    if (!sqlite.waitForStarted()) {
        r.error = u"sqlite3 no arrancó"_s;
        return r;
    }
    sqlite.write((u".timeout 0\n"_s + sql + u"\n"_s).toUtf8());
    sqlite.closeWriteChannel();
    sqlite.waitForFinished(30000);
    r.salida = sqlite.exitStatus() == QProcess::NormalExit ? sqlite.exitCode() : -1;
    r.error = QString::fromUtf8(sqlite.readAllStandardError());
    return r;
}

} // namespace

// The embedded database keeps a folder of its own, and a file dialog of the
// program may list that folder without costing the process its SQLite
// locks.
class tst_CarpetaBaseDatos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void laBaseLocalVaEnSuCarpeta();
    void mudarBasesAnteriores_data();
    void mudarBasesAnteriores();
    void dialogoConservaLosBloqueos_data();
    void dialogoConservaLosBloqueos();

private:
    BaseDePrueba m_base;
};

void tst_CarpetaBaseDatos::cleanup()
{
    Dialogos::Instalar(nullptr);
    m_base.Limpiar();
}

void tst_CarpetaBaseDatos::laBaseLocalVaEnSuCarpeta()
{
    CarpetaDatosPrueba datos;
    for (const QString &servidor : {QString(), u"(local)"_s}) {
        UbicacionBD ubicacion;
        QVERIFY(UbicacionBD::Resolver(servidor, u"VELDRANO"_s, ubicacion));
        QCOMPARE(ubicacion.motor, Motor::SQLite);
        QCOMPARE(ubicacion.archivo, datos.filePath(u"basedatos/VELDRANO.sqlite"_s));
    }
    // A folder named as the server is the user's choice and stays as named.
    UbicacionBD propia;
    QVERIFY(UbicacionBD::Resolver(datos.path(), u"VELDRANO"_s, propia));
    QCOMPARE(propia.archivo, datos.filePath(u"VELDRANO.sqlite"_s));
}

void tst_CarpetaBaseDatos::mudarBasesAnteriores_data()
{
    // Files named here hold their own name as their content, so each one
    // found afterwards shows where it came from.
    QTest::addColumn<QStringList>("anteriores"); // at the top of the data folder
    QTest::addColumn<QStringList>("yaMudados");  // already in the database folder
    QTest::addColumn<QStringList>("quedanArriba");
    QTest::addColumn<QStringList>("quedanEnCarpeta");
    QTest::addColumn<QStringList>("fallidas");

    const QStringList conDiario = {u"VELDRANO.sqlite"_s, u"VELDRANO.sqlite-wal"_s, u"VELDRANO.sqlite-shm"_s};
    QTest::newRow("con su diario: todo pasa") << conDiario << QStringList() << QStringList() << conDiario
                                              << QStringList();
    QTest::newRow("dos bases y otro archivo")
        << QStringList{u"VELDRANO.sqlite"_s, u"OTRA.sqlite"_s, u"OTRA.sqlite-journal"_s, u"logo.jpg"_s}
        << QStringList() << QStringList{u"logo.jpg"_s}
        << QStringList{u"OTRA.sqlite"_s, u"OTRA.sqlite-journal"_s, u"VELDRANO.sqlite"_s} << QStringList();
    // Both places hold a database: neither is touched, nothing is lost.
    QTest::newRow("ya hay una en la carpeta") << conDiario << QStringList{u"VELDRANO.sqlite"_s} << conDiario
                                              << QStringList{u"VELDRANO.sqlite"_s} << QStringList();
    // A move cut short after its journal: the next start finishes it.
    QTest::newRow("mudanza a medias") << QStringList{u"VELDRANO.sqlite"_s}
                                      << QStringList{u"VELDRANO.sqlite-wal"_s} << QStringList()
                                      << QStringList{u"VELDRANO.sqlite"_s, u"VELDRANO.sqlite-wal"_s}
                                      << QStringList();
    QTest::newRow("nada que mudar") << QStringList{u"logo.jpg"_s} << QStringList() << QStringList{u"logo.jpg"_s}
                                    << QStringList() << QStringList();
}

void tst_CarpetaBaseDatos::mudarBasesAnteriores()
{
    QFETCH(QStringList, anteriores);
    QFETCH(QStringList, yaMudados);
    QFETCH(QStringList, quedanArriba);
    QFETCH(QStringList, quedanEnCarpeta);
    QFETCH(QStringList, fallidas);

    CarpetaDatosPrueba datos;
    const QDir arriba(datos.path());
    const QDir carpeta(ModEstandar::CarpetaBaseDatos());
    QCOMPARE(carpeta.path(), arriba.filePath(u"basedatos"_s));
    for (const QString &nombre : anteriores)
        QVERIFY(Escribir(arriba.filePath(nombre), Marca("arriba:", nombre)));
    if (!yaMudados.isEmpty())
        QVERIFY(QDir().mkpath(carpeta.path()));
    for (const QString &nombre : yaMudados)
        QVERIFY(Escribir(carpeta.filePath(nombre), Marca("carpeta:", nombre)));

    QCOMPARE(ModEstandar::MudarBasesAnteriores(), fallidas);

    quedanArriba.sort();
    quedanEnCarpeta.sort();
    QCOMPARE(arriba.entryList(QDir::Files, QDir::Name), quedanArriba);
    QCOMPARE(carpeta.entryList(QDir::Files, QDir::Name), quedanEnCarpeta);
    for (const QString &nombre : quedanEnCarpeta) {
        const char *origen = yaMudados.contains(nombre) ? "carpeta:" : "arriba:";
        QCOMPARE(Contenido(carpeta.filePath(nombre)), Marca(origen, nombre));
    }
    for (const QString &nombre : quedanArriba)
        QCOMPARE(Contenido(arriba.filePath(nombre)), Marca("arriba:", nombre));
}

void tst_CarpetaBaseDatos::dialogoConservaLosBloqueos_data()
{
    // SQLite only: a PostgreSQL server keeps its files in its own process.
    QTest::addColumn<int>("dialogo");
    QTest::newRow("sqlite: abrir archivo") << 0;
    QTest::newRow("sqlite: guardar archivo") << 1;
    QTest::newRow("sqlite: elegir carpeta") << 2;
}

void tst_CarpetaBaseDatos::dialogoConservaLosBloqueos()
{
    QFETCH(int, dialogo);
    if (QStandardPaths::findExecutable(u"sqlite3"_s).isEmpty())
        QSKIP("Falta sqlite3 (paquete sqlite3, que instala test.sh)");
    QVERIFY(m_base.Preparar(u"sqlite"_s));
    QVERIFY(m_base.Abrir());
    const QString base = QDir(m_base.carpeta).filePath(m_base.baseDatos + u".sqlite"_s);
    const QString diario = base + u"-wal"_s;
    {
        Consulta tabla(u"CREATE TABLE PRUEBA_BLOQUEO (N INTEGER)"_s);
        QVERIFY(tabla.Ejecutar());
    }
    QVERIFY(QFile::exists(diario));

    // While this connection holds the write lock, the other process's write
    // is refused: before the dialog, and after it the same.
    const auto escrituraRechazada = [&] {
        Consulta inicio(u"BEGIN IMMEDIATE"_s);
        if (!inicio.Ejecutar())
            return u"BEGIN IMMEDIATE falló"_s;
        const OtroProceso otro = EnOtroProceso(base, u"INSERT INTO PRUEBA_BLOQUEO (N) VALUES (2);"_s);
        Consulta fin(u"ROLLBACK"_s);
        (void)fin.Ejecutar();
        if (otro.salida == 0)
            return u"la otra escritura pasó"_s;
        return otro.error.contains(u"locked"_s) ? QString() : u"otra falla: "_s + otro.error;
    };
    QCOMPARE(escrituraRechazada(), QString());

    // The program's own dialog lists the folder that holds the database,
    // with each file's type and icon, and is cancelled.
    Dialogos::Instalar(nullptr);
    bool listada = false;
    QTimer::singleShot(0, this, [&] {
        QFileDialog *visto = nullptr;
        QFileSystemModel *modelo = nullptr;
        // The folder dialog lists folders only: it is done when it lists
        // the database's folder.
        const QString listado = dialogo == 2 ? m_base.carpeta : base;
        (void)QTest::qWaitFor([&] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                    visto = d;
            modelo = visto ? visto->findChild<QFileSystemModel *>() : nullptr;
            return modelo && modelo->index(listado).isValid();
        });
        if (modelo && modelo->index(base).isValid()) {
            const QModelIndex fila = modelo->index(base);
            listada = modelo->data(fila.siblingAtColumn(2)).isValid() &&
                      !modelo->data(fila, Qt::DecorationRole).isNull();
        }
        if (visto)
            visto->reject();
    });
    Dialogos::Puerto &dialogos = Dialogos::Actual();
    switch (dialogo) {
    case 0: QCOMPARE(dialogos.AbrirArchivo(nullptr, u"Abrir"_s, m_base.carpeta, QString()), QString()); break;
    case 1:
        QCOMPARE(dialogos.GuardarArchivo(nullptr, u"Guardar"_s, m_base.carpeta + u"/nuevo.xlsx"_s, QString()),
                 QString());
        break;
    default: QCOMPARE(dialogos.ElegirCarpeta(nullptr, u"Carpeta"_s, m_base.carpeta), QString()); break;
    }
    if (dialogo != 2)
        QVERIFY(listada);

    // Another process opens and closes the database: the last one to leave
    // would fold the journal away, which this connection forbids as long as
    // its locks stand.
    const OtroProceso lectura = EnOtroProceso(base, u"SELECT COUNT(*) FROM PRUEBA_BLOQUEO;"_s);
    QCOMPARE(lectura.error, QString());
    QCOMPARE(lectura.salida, 0);
    QVERIFY2(QFile::exists(diario), "el otro proceso borró el diario de esta conexión");
    QCOMPARE(escrituraRechazada(), QString());
}

KANTELO_PRUEBA(tst_CarpetaBaseDatos)
#include "tst_CarpetaBaseDatos.moc"
