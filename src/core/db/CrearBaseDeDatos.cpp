/*
 * Creates the program's database when it is missing, either as an embedded SQLite file or on a
 * PostgreSQL server, and brings an older users table up to date. CrearBaseDeDatos reads the server
 * and login from a window's line edits. CrearBaseSiFalta then opens the main connection and picks
 * the engine. Each engine fills its tables and seed rows on a separate connection inside one
 * transaction, through CrearObjetos. SQLite builds into a temporary file that is renamed when
 * complete, while PostgreSQL creates the database first and drops it if filling fails.
 * ReconstruirTablaUsuarios adds missing columns and the seeded administrator without touching
 * existing users.
 */
#include "CrearBaseDeDatos.h"

#include "Conexion.h"
#include "Consulta.h"
#include "Contadores.h"
#include "Dialecto.h"
#include "EsquemaInicial.h"
#include "TextoUnicode.h"
#include "core/base/Ajustes.h"
#include "core/base/ClaveUsuario.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

namespace {

const Ajuste<QString> UsuarioAdministradorBD(QStringLiteral("Seguridad"), QStringLiteral("UsuarioAdministradorBD"),
                                             QStringLiteral("sa"));
const Ajuste<QString> PasswordAdministradorBD(QStringLiteral("Seguridad"), QStringLiteral("PasswordAdministradorBD"),
                                              QStringLiteral("GorbelWQZ58u"));
const Ajuste<QString> ClaveInicialAdministrador(QStringLiteral("Seguridad"),
                                                QStringLiteral("ClaveInicialAdministrador"), QStringLiteral("QUTRO"));

// Runs a statement with no bound values and copies its failure into *error; callers that only need
// the result pass nullptr.
bool Ejecutar(const QSqlDatabase &db, const QString &sql, ErrorBD *error)
{
    Consulta q(db, sql);
    if (q.Ejecutar())
        return true;
    Anotar(error, q.Error());
    return false;
}

// The seed row supplies both the INSERT text and its values, bound positionally in the order
// Valores gives them.
bool InsertarFila(const QSqlDatabase &db, const FilaInicial &fila, ErrorBD *error)
{
    Consulta q(db, fila.SentenciaInsertar());
    for (const QVariant &valor : fila.Valores())
        q << valor;
    if (q.Ejecutar())
        return true;
    Anotar(error, q.Error());
    return false;
}

// A dialect may need several statements for one table; the first failure stops the rest.
bool CrearTabla(const QSqlDatabase &db, const DefTabla &tabla, ErrorBD *error)
{
    for (const QString &sentencia : Dialecto::De(db).SentenciasCrearTabla(tabla))
        if (!Ejecutar(db, sentencia, error))
            return false;
    return true;
}

// The row is taken by value, so only this copy of the USUARIOS row gains a PASSWORD column,
// holding the configured initial key passed through ClaveUsuario::Cifrar.
FilaInicial ConClave(FilaInicial fila)
{
    if (fila.tabla.compare(QLatin1String("USUARIOS"), Qt::CaseInsensitive) == 0)
        fila.valores.append({QStringLiteral("PASSWORD"), ClaveUsuario::Cifrar(ModEstandar::ClaveInicialAdministrador())});
    return fila;
}

// Returns a reference into the seed list, which must hold a USUARIOS row: running past its end is
// marked unreachable.
const FilaInicial &FilaAdministrador()
{
    for (const FilaInicial &fila : EsquemaInicial::FilasBase())
        if (fila.tabla.compare(QLatin1String("USUARIOS"), Qt::CaseInsensitive) == 0)
            return fila;
    Q_UNREACHABLE();
}

// A connection of its own for the database being made, so the main
// connection stays on the server until the new database is complete.
class ConexionCreacion {
public:
    // A fresh UUID in the name keeps this connection from replacing any other registered
    // connection, even when two creations overlap.
    explicit ConexionCreacion(const QString &driver)
        : m_nombre(QStringLiteral("creacion-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        m_db = QSqlDatabase::addDatabase(driver, m_nombre);
    }
    // The handle is closed and released before removeDatabase, because Qt keeps a connection
    // registered while a QSqlDatabase still refers to it.
    ~ConexionCreacion()
    {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_nombre);
    }
    QSqlDatabase &db() { return m_db; }

private:
    QString m_nombre;
    QSqlDatabase m_db;
};

// Starts with the dialect's own begin statement but ends with plain COMMIT or ROLLBACK. The
// rollback's error goes to a throwaway, so *error keeps the cause that made the rollback
// necessary.
bool LlenarEnTransaccion(const QSqlDatabase &db, ErrorBD *error)
{
    if (!Ejecutar(db, Dialecto::De(db).SentenciaIniciarTransaccion(), error))
        return false;
    if (Zorvat::CrearObjetos(db, error) && Ejecutar(db, QStringLiteral("COMMIT"), error))
        return true;
    ErrorBD ignorado;
    Ejecutar(db, QStringLiteral("ROLLBACK"), &ignorado);
    return false;
}

// SQLite: the database is made under a temporary name and renamed when
// complete, so a failure (or a crash) never leaves a half-made VELDRANO.
Zorvat::ResultadoCreacion CrearSqlite(const UbicacionBD &ubicacion, ErrorBD *error)
{
    using Zorvat::ResultadoCreacion;
    // An existing file is reported as Existia and left as it is.
    if (QFile::exists(ubicacion.archivo))
        return ResultadoCreacion::Existia;
    // The UUID suffix gives each attempt its own temporary file next to the target.
    const QString temporal = ubicacion.archivo + QStringLiteral(".nueva-") +
                             QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool lleno = false;
    {
        // The inner scope closes and removes the creation connection before the file is renamed or
        // deleted.
        ConexionCreacion conexion(QStringLiteral("QSQLITE"));
        conexion.db().setDatabaseName(temporal);
        if (!conexion.db().open()) {
            Anotar(error, ErrorBD::Desde(conexion.db().lastError(), QStringLiteral("QSQLITE")));
            return ResultadoCreacion::Fallo;
        }
        // Its indexes are built by the collation that will read them.
        lleno = Zorvat::PrepararConexion(conexion.db(), error) && LlenarEnTransaccion(conexion.db(), error);
    }
    if (!lleno) {
        // A failed fill deletes the partial temporary file; the target name was never written.
        QFile::remove(temporal);
        return ResultadoCreacion::Fallo;
    }
    // rename() refuses an existing target: another program made it first.
    if (!QFile::rename(temporal, ubicacion.archivo)) {
        QFile::remove(temporal);
        return QFile::exists(ubicacion.archivo) ? ResultadoCreacion::Existia : ResultadoCreacion::Fallo;
    }
    return ResultadoCreacion::Creada;
}

// PostgreSQL: CREATE DATABASE cannot share a transaction with the tables,
// so a creation that fails drops the database it has just made (empty).
Zorvat::ResultadoCreacion CrearPostgres(const UbicacionBD &ubicacion, const QString &usuario,
                                        const QString &password, ErrorBD *error)
{
    using Zorvat::ResultadoCreacion;
    // Existence is checked on the main connection, already open on the server, before anything is
    // created.
    const QSqlDatabase servidor = ModEstandar::ConexionPrincipal();
    Consulta existe(servidor, QStringLiteral("SELECT 1 FROM pg_database WHERE datname = ?"));
    existe << ubicacion.nombreBase;
    if (!existe.Ejecutar()) {
        Anotar(error, existe.Error());
        return ResultadoCreacion::Fallo;
    }
    if (existe.Siguiente())
        return ResultadoCreacion::Existia;

    // The name is a plain identifier (UbicacionBD checked it).
    Consulta crear(servidor, QStringLiteral("CREATE DATABASE ") + ubicacion.nombreBase);
    if (!crear.Ejecutar()) {
        Anotar(error, crear.Error());
        return crear.Error().entradas.value(0).nativo == QLatin1String("42P04") ? ResultadoCreacion::Existia
                                                                                : ResultadoCreacion::Fallo;
    }
    bool lleno = false;
    {
        ConexionCreacion conexion(QStringLiteral("QPSQL"));
        QSqlDatabase &db = conexion.db();
        db.setHostName(ubicacion.host);
        db.setPort(ubicacion.puerto);
        db.setDatabaseName(ubicacion.nombreBase);
        db.setUserName(usuario);
        db.setPassword(password);
        // A failed open leaves lleno false, so the database just created is dropped below.
        if (!db.open())
            Anotar(error, ErrorBD::Desde(db.lastError(), QStringLiteral("QPSQL")));
        else
            lleno = Zorvat::PrepararConexion(db, error) &&
                    Ejecutar(db, QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"), error) &&
                    LlenarEnTransaccion(db, error);
    }
    if (!lleno) {
        // The drop's own result is ignored: the creation has already failed, and *error holds that
        // cause.
        Consulta borrar(servidor, QStringLiteral("DROP DATABASE ") + ubicacion.nombreBase);
        (void)borrar.Ejecutar();
        return ResultadoCreacion::Fallo;
    }
    return ResultadoCreacion::Creada;
}

template <typename T>
T *Control(QWidget *ventana, const char *nombre)
{
    // A null window gives nullptr, so the text helpers below read an empty QString and write
    // nothing.
    return ventana ? ventana->findChild<T *>(QLatin1String(nombre)) : nullptr;
}

QString TextoDe(QWidget *ventana, const char *nombre)
{
    auto *caja = Control<QLineEdit>(ventana, nombre);
    return caja ? caja->text() : QString();
}

void PonerTexto(QWidget *ventana, const char *nombre, const QString &texto)
{
    if (auto *caja = Control<QLineEdit>(ventana, nombre))
        caja->setText(texto);
}

} // namespace

namespace ModEstandar {

QString UsuarioAdministradorBD()
{
    return ::UsuarioAdministradorBD.valor();
}

QString PasswordAdministradorBD()
{
    return ::PasswordAdministradorBD.valor();
}

QString ClaveInicialAdministrador()
{
    return ::ClaveInicialAdministrador.valor();
}

} // namespace ModEstandar

namespace Zorvat {

bool CrearObjetos(const QSqlDatabase &db, ErrorBD *error)
{
    for (const DefTabla &tabla : EsquemaInicial::Tablas()) {
        // When AntesDeCrearTabla is set and refuses a table, creation stops before that table, and
        // the refusal becomes a statement error naming it.
        if (AntesDeCrearTabla && !AntesDeCrearTabla(tabla.nombre)) {
            Anotar(error, ErrorBD::Desde(QSqlError(QStringLiteral("Creación interrumpida en ") + tabla.nombre, {},
                                                   QSqlError::StatementError),
                                         db.driverName()));
            return false;
        }
        if (!CrearTabla(db, tabla, error))
            return false;
    }
    // CONTADORES comes from Contadores::Tabla instead of the initial schema list, and is created
    // after every schema table.
    if (!CrearTabla(db, Contadores::Tabla(), error))
        return false;
    // Base rows go in before company rows. Only base rows pass through ConClave, so the USUARIOS
    // row is the only one that gains a password.
    for (const FilaInicial &fila : EsquemaInicial::FilasBase())
        if (!InsertarFila(db, ConClave(fila), error))
            return false;
    for (const FilaInicial &fila : EsquemaInicial::FilasCompanias())
        if (!InsertarFila(db, fila, error))
            return false;
    return InsertarArticulosServicio(db, error);
}

bool InsertarArticulosServicio(const QSqlDatabase &db, ErrorBD *error)
{
    // Each service article is inserted only when no ARTICULOS row has its code, so a second run
    // adds just the missing ones.
    for (const FilaInicial &fila : EsquemaInicial::ArticulosServicio()) {
        QVariant codigo;
        // The code is the value under ARTICULO, compared case-insensitively; the last match wins,
        // and a row without one binds a null QVariant.
        for (const auto &valor : fila.valores)
            if (valor.first.compare(QLatin1String("ARTICULO"), Qt::CaseInsensitive) == 0)
                codigo = valor.second;
        Consulta existe(db, QStringLiteral("SELECT 1 FROM ARTICULOS WHERE ARTICULO = ?"));
        existe << codigo;
        if (!existe.Ejecutar()) {
            Anotar(error, existe.Error());
            return false;
        }
        if (!existe.Siguiente() && !InsertarFila(db, fila, error))
            return false;
    }
    return true;
}

ResultadoCreacion CrearBaseSiFalta(const QString &servidor, const QString &usuario, const QString &password,
                                   const QString &baseDatos, ErrorBD *error)
{
    UbicacionBD ubicacion;
    // A location that cannot be resolved and a main connection that fails to open both come back
    // as ServidorNoDisponible, before any engine is touched.
    if (!UbicacionBD::Resolver(servidor, baseDatos, ubicacion) ||
        !AbrirConexionBD(servidor, usuario, password, QStringLiteral("master")))
        return ResultadoCreacion::ServidorNoDisponible;
    const ResultadoCreacion resultado = ubicacion.motor == Motor::PostgreSQL
                                            ? CrearPostgres(ubicacion, usuario, password, error)
                                            : CrearSqlite(ubicacion, error);
    // The main connection opened for the creation is closed whatever the result.
    ModEstandar::ConexionPrincipal().close();
    return resultado;
}

ResultadoCreacion CrearBaseDeDatos(QWidget *ventana, ErrorBD *error)
{
    // The host name is stored even when empty, but is shown in the window only when it has text.
    ModEstandar::NombreEquipo = QSysInfo::machineHostName();
    if (!ModEstandar::NombreEquipo.isEmpty())
        PonerTexto(ventana, "txtanombrede", ModEstandar::NombreEquipo);

    // The workstation's own database is the embedded one; a PostgreSQL
    // server already named in the window is the one to create on.
    UbicacionBD propuesta;
    const QString escrito = TextoDe(ventana, "txtServerName");
    // The typed server is kept only when it resolves to PostgreSQL. Anything else, an empty box
    // included, falls back to ServidorLocal, which is then written into the window.
    const bool enServidor = UbicacionBD::Resolver(escrito, QStringLiteral("VELDRANO"), propuesta) &&
                            propuesta.motor == Motor::PostgreSQL;
    const QString servidor = enServidor ? escrito : ModEstandar::ServidorLocal;
    if (!enServidor)
        PonerTexto(ventana, "txtServerName", servidor);

    const ResultadoCreacion resultado =
        CrearBaseSiFalta(servidor, TextoDe(ventana, "txtUserName"), TextoDe(ventana, "txtPassword"),
                         QStringLiteral("VELDRANO"), error);

    // An unreachable server retitles the frame, empties the four connection boxes and clears
    // InstanciaLocalDisponible; every other result sets it.
    if (resultado == ResultadoCreacion::ServidorNoDisponible) {
        if (auto *marco = Control<QGroupBox>(ventana, "Frame1"))
            marco->setTitle(QStringLiteral("Error en Conección a Base de Datos"));
        for (const char *caja : {"txtServerName", "txtUserName", "txtPassword", "txtDatabase"})
            PonerTexto(ventana, caja, QString());
        InstanciaLocalDisponible = false;
        return resultado;
    }

    // The connection frame stays in sight even though the workstation's
    // own database answered: the embedded database is always at hand, and
    // that frame is where a workstation names a shared server instead.
    InstanciaLocalDisponible = true;
    return resultado;
}

} // namespace Zorvat

namespace ModEstandar {

namespace {

// The seeded administrator, inserted when missing; one the table already
// holds keeps his password and gets his seed values where his row has none.
bool AsegurarAdministrador(const QSqlDatabase &db)
{
    // Counting by LOGIN tells a missing administrator from an existing one; a failed count, or no
    // row back, returns false.
    Consulta existe(db, QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE LOGIN = ?"));
    existe << EsquemaInicial::LoginAdministrador;
    if (!existe.Ejecutar() || !existe.Siguiente())
        return false;
    if (existe.Valor(0).toLongLong() == 0)
        return InsertarFila(db, ConClave(FilaAdministrador()), nullptr);
    // Each seed column except LOGIN gets one UPDATE that fills it only where the row holds NULL,
    // so values already set stay.
    for (const auto &[columna, valor] : FilaAdministrador().valores) {
        if (columna.compare(QLatin1String("LOGIN"), Qt::CaseInsensitive) == 0)
            continue;
        // Column names come from the seed row in code.
        Consulta completa(db, QStringLiteral("UPDATE USUARIOS SET ") + columna +
                                  QStringLiteral(" = ? WHERE LOGIN = ? AND ") + columna +
                                  QStringLiteral(" IS NULL"));
        completa << valor << EsquemaInicial::LoginAdministrador;
        if (!completa.Ejecutar())
            return false;
    }
    return true;
}

} // namespace

ResultadoUsuarios ReconstruirTablaUsuarios(const QSqlDatabase &db)
{
    const Dialecto &dialecto = Dialecto::De(db);
    // A PCONCEPTOS column marks a current table, which is left alone; a failed probe stops before
    // anything changes.
    const SondaColumna permisos = dialecto.ProbarColumna(db, QStringLiteral("USUARIOS"), QStringLiteral("PCONCEPTOS"));
    if (!permisos.ok)
        return ResultadoUsuarios::SondaFallida;
    if (permisos.existe)
        return ResultadoUsuarios::SinCambios;

    const DefTabla &usuarios = EsquemaInicial::TablaUsuariosReconstruida();
    const SondaTabla tabla = dialecto.ProbarTabla(db, usuarios.nombre);
    if (!tabla.ok)
        return ResultadoUsuarios::SondaFallida;
    // A missing table is created whole, with the administrator and his key; the local error is
    // dropped and only the result is returned.
    if (!tabla.existe) {
        ErrorBD error;
        if (!CrearTabla(db, usuarios, &error) || !InsertarFila(db, ConClave(FilaAdministrador()), &error))
            return ResultadoUsuarios::Fallo;
        return ResultadoUsuarios::Creada;
    }
    // An older table keeps its users; it only gains the columns it lacks.
    bool todo = true;
    for (const DefColumna &columna : usuarios.columnas) {
        const SondaColumna sonda = dialecto.ProbarColumna(db, usuarios.nombre, columna.nombre);
        // A failed probe counts against the result but does not stop the loop; columns already
        // present are skipped.
        if (!sonda.ok || sonda.existe) {
            todo = todo && sonda.ok;
            continue;
        }
        for (const QString &sentencia : dialecto.SentenciasAgregarColumna(usuarios.nombre, columna))
            todo = Ejecutar(db, sentencia, nullptr) && todo;
    }
    // Its users gain the new permissions as NULL, that is none: without an
    // administrator nobody could open the users' window to grant them.
    todo = todo && AsegurarAdministrador(db);
    return todo ? ResultadoUsuarios::Completada : ResultadoUsuarios::Fallo;
}

} // namespace ModEstandar
