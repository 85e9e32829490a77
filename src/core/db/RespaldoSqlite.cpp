#include "RespaldoBD.h"

#include "Conexion.h"
#include "Consulta.h"
#include "Dialecto.h"
#include "TemporalRespaldo.h"
#include "TextoUnicode.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <sqlite3.h>


using namespace Qt::StringLiterals;

namespace RespaldoBD::Sqlite {

namespace {

// What a database of this program holds from its first start.
const QStringList TablasEsenciales = {u"VARSIS"_s, u"USUARIOS"_s, u"ARTICULOS"_s, u"CLIENTES"_s};

// A file of its own opened by the engine alone (never by Qt's file
// classes, whose close would drop the locks of the live database).
class Archivo {
public:
    Archivo(const QString &ruta, int banderas)
    {
        m_rc = sqlite3_open_v2(QFile::encodeName(ruta).constData(), &m_db, banderas, nullptr);
    }
    ~Archivo() { sqlite3_close_v2(m_db); }
    Archivo(const Archivo &) = delete;
    Archivo &operator=(const Archivo &) = delete;
    bool Abierto() const { return m_rc == SQLITE_OK; }
    sqlite3 *db() const { return m_db; }
    QString Error() const { return QString::fromUtf8(sqlite3_errmsg(m_db)); }

private:
    sqlite3 *m_db = nullptr;
    int m_rc = SQLITE_ERROR;
};

// How a backup to restore from is opened: as an unchanging file, so that
// SQLite makes nothing beside it (a backup of a database in WAL mode would
// otherwise get a "-wal" and a "-shm" that stay). One that comes with a
// journal of its own is read with it.
QString Lectura(const QString &ruta)
{
    if (QFileInfo::exists(ruta + u"-wal"_s))
        return ruta;
    return QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()).toString(QUrl::FullyEncoded) +
           u"?immutable=1"_s;
}

// Copies every page of 'origen' into 'destino' in one step, as one write
// transaction of the destination.
bool Copiar(sqlite3 *destino, sqlite3 *origen, QString &error)
{
    sqlite3_backup *copia = sqlite3_backup_init(destino, "main", origen, "main");
    if (!copia) {
        error = QString::fromUtf8(sqlite3_errmsg(destino));
        return false;
    }
    const int paso = sqlite3_backup_step(copia, -1);
    const int fin = sqlite3_backup_finish(copia);
    if (paso != SQLITE_DONE || fin != SQLITE_OK) {
        error = QString::fromUtf8(sqlite3_errstr(paso != SQLITE_DONE ? paso : fin));
        return false;
    }
    return true;
}

// A connection of its own on a copy, prepared as the program's are (the
// NOCASE its indexes were built with), closed when it goes.
class Revision {
public:
    explicit Revision(const QString &ruta) : m_nombre(u"revision-"_s + QUuid::createUuid().toString(QUuid::Id128))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_nombre);
        db.setDatabaseName(ruta);
        m_abierta = db.open() && Zorvat::PrepararConexion(db);
    }
    ~Revision()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_nombre);
    }
    Revision(const Revision &) = delete;
    Revision &operator=(const Revision &) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(m_nombre, false); }
    bool Abierta() const { return m_abierta; }

    QVariant Valor(const QString &sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql) && q.next() ? q.value(0) : QVariant();
    }
    bool Ejecutar(const QString &sql) const
    {
        QSqlQuery q(db());
        return q.exec(sql);
    }

    // Whole, and (for a restore) a database of this program with its
    // settings row.
    bool Sana(bool deEstePrograma) const
    {
        if (!m_abierta || Valor(u"PRAGMA integrity_check"_s).toString() != u"ok")
            return false;
        if (!deEstePrograma)
            return true;
        for (const QString &tabla : TablasEsenciales) {
            QSqlQuery q(db());
            q.prepare(u"SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"_s);
            q.addBindValue(tabla);
            if (!q.exec() || !q.next())
                return false;
        }
        return Valor(u"SELECT COUNT(*) FROM VARSIS"_s).toLongLong() > 0;
    }

private:
    QString m_nombre;
    bool m_abierta = false;
};

} // namespace

bool Respaldar(const QString &destino, QString &error)
{
    sqlite3 *principal = Zorvat::ManejadorSqlite(ModEstandar::ConexionPrincipal());
    if (!principal) {
        error = ModEstandar::TextoSinConexion;
        return false;
    }
    const TemporalRespaldo temporal(QFileInfo(destino).absolutePath());
    if (!temporal.Valido()) {
        error = u"No se pudo escribir en la carpeta "_s + QDir::toNativeSeparators(QFileInfo(destino).absolutePath());
        return false;
    }
    {
        Archivo copia(temporal.Ruta(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!copia.Abierto()) {
            error = copia.Error();
            return false;
        }
        if (!Copiar(copia.db(), principal, error))
            return false;
    }
    if (!Revision(temporal.Ruta()).Sana(false)) {
        error = u"La copia no pasó la revisión de integridad"_s;
        return false;
    }
    return ReemplazarArchivo(temporal.Ruta(), destino, error);
}

Restauracion Restaurar(const QString &origen, QString &error, QString *anterior)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    sqlite3 *principal = Zorvat::ManejadorSqlite(db);
    if (!principal) {
        error = ModEstandar::TextoSinConexion;
        return Restauracion::Fallo;
    }
    // The backup is copied and checked apart; the database in service is
    // not touched until the copy checks out. The copy goes, with its
    // journals, once every connection to it below has closed.
    const TemporalRespaldo temporal(Carpeta());
    if (!temporal.Valido()) {
        error = u"No se pudo escribir en la carpeta "_s + QDir::toNativeSeparators(Carpeta());
        return Restauracion::Fallo;
    }
    const QString &copia = temporal.Ruta();
    {
        Archivo leido(Lectura(origen), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
        Archivo escrito(copia, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        if (!leido.Abierto() || !escrito.Abierto())
            return Restauracion::NoEsRespaldo;
        QString sinUso;
        if (!Copiar(escrito.db(), leido.db(), sinUso))
            return Restauracion::NoEsRespaldo;
    }
    {
        Revision revision(copia);
        if (!revision.Sana(true))
            return Restauracion::NoEsRespaldo;
        // A database in WAL mode takes a copy only of its own page size.
        QSqlQuery q(db);
        const qint64 pagina = q.exec(u"PRAGMA page_size"_s) && q.next() ? q.value(0).toLongLong() : 0;
        if (pagina > 0 && revision.Valor(u"PRAGMA page_size"_s).toLongLong() != pagina &&
            !(revision.Ejecutar(u"PRAGMA page_size = "_s + QString::number(pagina)) &&
              revision.Ejecutar(u"VACUUM"_s))) {
            error = u"No se pudo preparar la copia"_s;
            return Restauracion::Fallo;
        }
    }
    const QString antes = QDir(Carpeta()).filePath(ModEstandar::BaseDatos + u"-antes-"_s +
                                                   QDateTime::currentDateTime().toString(u"yyyyMMdd-hhmmss"_s) +
                                                   u".bak"_s);
    if (!Respaldar(antes, error))
        return Restauracion::Fallo;
    Consulta::OlvidarSentencias();
    Archivo nueva(copia, SQLITE_OPEN_READONLY);
    if (!nueva.Abierto()) {
        error = nueva.Error();
        return Restauracion::Fallo;
    }
    if (AlCambiar)
        AlCambiar();
    // One write transaction of the database in service: every connection
    // sees it whole, before or after; a cut leaves the old one.
    if (!Copiar(principal, nueva.db(), error))
        return Restauracion::Fallo;
    if (anterior)
        *anterior = antes;
    return Restauracion::Hecha;
}

bool Existe(bool &existe, QString &error)
{
    UbicacionBD ubicacion;
    if (!UbicacionBD::Resolver(ModEstandar::ServidorBD, ModEstandar::BaseDatos, ubicacion) ||
        ubicacion.archivo.isEmpty()) {
        error = u"El nombre de la base de datos no es válido"_s;
        return false;
    }
    existe = QFileInfo(ubicacion.archivo).isFile();
    return true;
}

Eliminacion EliminarBase(QString &error)
{
    UbicacionBD ubicacion;
    if (!UbicacionBD::Resolver(ModEstandar::ServidorBD, ModEstandar::BaseDatos, ubicacion) ||
        ubicacion.archivo.isEmpty()) {
        error = u"El nombre de la base de datos no es válido"_s;
        return Eliminacion::Fallo;
    }
    QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Consulta::OlvidarSentencias();
    // Leaving WAL mode needs the file to itself: it fails at once while
    // another connection, of this or another program, has it open.
    QSqlQuery q(db);
    (void)q.exec(u"PRAGMA busy_timeout = 0"_s);
    const bool sola = q.exec(u"PRAGMA journal_mode = DELETE"_s) && q.next() &&
                      q.value(0).toString().compare(u"delete"_s, Qt::CaseInsensitive) == 0;
    q.finish();
    if (!sola) {
        (void)q.exec(u"PRAGMA journal_mode = WAL"_s);
        (void)q.exec(u"PRAGMA busy_timeout = 10000"_s);
        return Eliminacion::EnUso;
    }
    db.close();
    for (const QString &fin : {u""_s, u"-wal"_s, u"-shm"_s, u"-journal"_s}) {
        const QString ruta = ubicacion.archivo + fin;
        if (QFile::exists(ruta) && !QFile::remove(ruta) && fin.isEmpty()) {
            error = u"No se pudo borrar "_s + QDir::toNativeSeparators(ruta);
            (void)ModEstandar::ReabrirPrincipal();
            return Eliminacion::Fallo;
        }
    }
    return Eliminacion::Hecha;
}

} // namespace RespaldoBD::Sqlite
