#include "BaseDePrueba.h"

#include "core/common/Ajustes.h"
#include "core/db/Conexion.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/db/Consulta.h"
#include "core/db/Transaccion.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

QHash<QString, QString> ParametrosPg()
{
    QHash<QString, QString> parametros;
    const QStringList partes = qEnvironmentVariable("KANTELO_PG").split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &parte : partes) {
        const int igual = parte.indexOf(QLatin1Char('='));
        if (igual > 0)
            parametros.insert(parte.left(igual), parte.mid(igual + 1));
    }
    return parametros;
}

void CerrarPrincipal()
{
    ModEstandar::TerminarAplicacion();
    ModEstandar::ErroresConexion() = ErrorBD();
}

// Runs one statement on the private server's maintenance database.
bool EnMantenimiento(const QString &sql)
{
    const auto pg = ParametrosPg();
    const QString nombre = QStringLiteral("mantenimiento");
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), nombre);
        db.setHostName(pg.value(QStringLiteral("host")));
        db.setPort(pg.value(QStringLiteral("port"), QStringLiteral("5432")).toInt());
        db.setUserName(pg.value(QStringLiteral("user")));
        db.setPassword(pg.value(QStringLiteral("password")));
        db.setDatabaseName(QStringLiteral("postgres"));
        if (db.open()) {
            QSqlQuery q(db);
            ok = q.exec(sql);
            if (!ok)
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(nombre);
    return ok;
}

// Every test starts from a copy of one database made by the real first-run
// creation once per run: copying is far quicker than creating.
struct Plantillas {
    QTemporaryDir carpeta;
    QString sqlite; // the file
    QString pg;     // the database name
};

Plantillas &LasPlantillas()
{
    static Plantillas plantillas;
    return plantillas;
}

bool CrearPlantilla(const QString &servidor, const QString &usuario, const QString &password, const QString &nombre)
{
    ErrorBD error;
    const auto resultado = Zorvat::CrearBaseSiFalta(servidor, usuario, password, nombre, &error);
    if (resultado != Zorvat::ResultadoCreacion::Creada)
        qWarning("No se creó la base de prueba: %s\n%s", qPrintable(error.descripcion()), qPrintable(error.sentencia));
    return resultado == Zorvat::ResultadoCreacion::Creada;
}

bool EjecutarCon(Consulta &q, const QVariantList &valores)
{
    for (const QVariant &v : valores)
        q << v;
    return q.Ejecutar();
}

} // namespace

void UsarAjustesDePrueba()
{
    static QTemporaryDir dir;
    Ajustes::UsarArchivo(dir.filePath(QStringLiteral("ajustes.ini")));
    Ajustes::Almacen().clear();
}

BaseDePrueba::~BaseDePrueba()
{
    Limpiar();
}

bool BaseDePrueba::HayPostgres()
{
    return ParametrosPg().contains(QStringLiteral("host"));
}

QString BaseDePrueba::MotivoSinPostgres()
{
    return HayPostgres() ? QString() : QStringLiteral("KANTELO_PG no está definido: sin PostgreSQL");
}

QStringList BaseDePrueba::Motores()
{
    return {QStringLiteral("sqlite"), QStringLiteral("pg")};
}

bool BaseDePrueba::Preparar(const QString &motorPedido, bool crear)
{
    Limpiar();
    motor = motorPedido;
    baseDatos = QStringLiteral("KT_") + QUuid::createUuid().toString(QUuid::Id128).left(16).toUpper();
    if (motor == QLatin1String("pg")) {
        const auto pg = ParametrosPg();
        if (!pg.contains(QStringLiteral("host")))
            return false;
        servidor = pg.value(QStringLiteral("host")) + QLatin1Char(':') + pg.value(QStringLiteral("port"), QStringLiteral("5432"));
        usuario = pg.value(QStringLiteral("user"));
        password = pg.value(QStringLiteral("password"));
    } else {
        m_dir = std::make_unique<QTemporaryDir>();
        carpeta = m_dir->path();
        servidor = carpeta;
        usuario.clear();
        password.clear();
    }
    ModEstandar::ServidorBD = servidor;
    ModEstandar::UsuarioBD = usuario;
    ModEstandar::PasswordBD = password;
    ModEstandar::BaseDatos = baseDatos;
    if (!crear)
        return true;
    Plantillas &plantillas = LasPlantillas();
    if (motor == QLatin1String("pg")) {
        if (plantillas.pg.isEmpty()) {
            const QString nombre = QStringLiteral("KT_PLANTILLA_") +
                                   QUuid::createUuid().toString(QUuid::Id128).left(12).toUpper();
            if (!CrearPlantilla(servidor, usuario, password, nombre))
                return false;
            plantillas.pg = nombre.toLower();
        }
        m_creadaEnPg = EnMantenimiento(QStringLiteral("CREATE DATABASE ") + baseDatos.toLower() +
                                       QStringLiteral(" TEMPLATE ") + plantillas.pg);
        return m_creadaEnPg;
    }
    if (plantillas.sqlite.isEmpty()) {
        if (!CrearPlantilla(plantillas.carpeta.path(), {}, {}, QStringLiteral("PLANTILLA")))
            return false;
        plantillas.sqlite = plantillas.carpeta.filePath(QStringLiteral("PLANTILLA.sqlite"));
    }
    return QFile::copy(plantillas.sqlite, QDir(carpeta).filePath(baseDatos + QStringLiteral(".sqlite")));
}

bool BaseDePrueba::Abrir()
{
    return Zorvat::AbrirConexionBD(servidor, usuario, password, baseDatos);
}

void BaseDePrueba::Limpiar()
{
    CerrarPrincipal();
    // Whether or not the test created it, a database of this run's name goes.
    if (motor == QLatin1String("pg") && !baseDatos.isEmpty())
        EnMantenimiento(QStringLiteral("DROP DATABASE IF EXISTS ") + baseDatos.toLower() + QStringLiteral(" WITH (FORCE)"));
    m_creadaEnPg = false;
    m_dir.reset();
    baseDatos.clear();
    motor.clear();
}

void AgregarMotores()
{
    QTest::addColumn<QString>("motor");
    for (const QString &motor : BaseDePrueba::Motores())
        QTest::newRow(motor.toUtf8().constData()) << motor;
}

QByteArray NombreFila(const QString &motor, const char *caso)
{
    return (motor + QLatin1Char(':') + QString::fromUtf8(caso)).toUtf8();
}

void TerminarPruebas()
{
    CerrarPrincipal();
    Plantillas &plantillas = LasPlantillas();
    if (!plantillas.pg.isEmpty()) {
        EnMantenimiento(QStringLiteral("DROP DATABASE IF EXISTS ") + plantillas.pg +
                        QStringLiteral(" WITH (FORCE)"));
        plantillas.pg.clear();
    }
    // Left to its destructor, the store would be written after its folder
    // had gone, and make the folder again.
    Ajustes::Almacen().sync();
}

bool Ejecutar(const QString &sql, const QVariantList &valores)
{
    Consulta q(sql);
    const bool ok = EjecutarCon(q, valores);
    if (!ok)
        qWarning("%s: %s", qPrintable(sql), qPrintable(q.Error().descripcion()));
    return ok;
}

QVariant Valor(const QString &sql, const QVariantList &valores)
{
    Consulta q(sql);
    if (!EjecutarCon(q, valores) || !q.Siguiente())
        return {};
    return q.Valor(0);
}

qint64 ValorEntero(const QString &sql, const QVariantList &valores)
{
    const QVariant valor = Valor(sql, valores);
    return valor.isValid() ? valor.toLongLong() : -1;
}

QStringList Textos(const QString &sql, const QVariantList &valores)
{
    Consulta q(sql);
    QStringList textos;
    if (EjecutarCon(q, valores))
        while (q.Siguiente())
            textos << q.Valor(0).toString();
    return textos;
}
