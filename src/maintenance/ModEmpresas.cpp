/*
 * Reads and writes the principal taxpayer and the companies kept in the parent database, and in
 * each company's own database. Each operation opens its own short-lived Conexion, registered under
 * a unique name and removed when the object goes out of scope. Failures come back as false, with
 * the reason in an error string.
 */
#include "ModEmpresas.h"

#include "core/base/ModEstandarTexto.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/TextoUnicode.h"

#include <QFile>
#include <QSqlError>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace ModEmpresas {

namespace {

QString Limpio(const QString &texto)
{
    // Names and RFCs are normalized and trimmed the same way before every write and every
    // comparison here.
    return ModEstandar::NormalizarTexto(texto).trimmed();
}

bool Ejecutar(const QSqlDatabase &db, const QString &sql, const QVariantList &valores, QString &error)
{
    Consulta q(db, sql);
    for (const QVariant &v : valores)
        q << v;
    // Values bind in the order given; on failure only the driver's description is kept.
    if (q.Ejecutar())
        return true;
    error = q.Error().descripcion();
    return false;
}

} // namespace

bool EnLaBasePadre()
{
    return ModEstandar::BaseDatosConfigurada.trimmed().left(9) == u"VELDRANO"_s;
}

// The UUID in the name lets several Conexion objects live at once without colliding in Qt's
// connection registry.
Conexion::Conexion(const QString &base) : m_nombre(u"empresa-"_s + QUuid::createUuid().toString(QUuid::Id128))
{
    UbicacionBD ubicacion;
    // An unresolvable name leaves m_abierta false and the error set, and no driver is added in
    // that case.
    if (!UbicacionBD::Resolver(ModEstandar::ServidorBD, base, ubicacion)) {
        m_error = u"El nombre de la base de datos no es válido: "_s + base;
        return;
    }
    const bool sqlite = ubicacion.motor == Motor::SQLite;
    QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? u"QSQLITE"_s : u"QPSQL"_s, m_nombre);
    if (sqlite) {
        db.setDatabaseName(ubicacion.archivo);
    } else {
        db.setHostName(ubicacion.host);
        db.setPort(ubicacion.puerto);
        db.setDatabaseName(ubicacion.nombreBase);
        db.setUserName(ModEstandar::UsuarioBD);
        db.setPassword(ModEstandar::PasswordBD);
        db.setConnectOptions(u"connect_timeout=15"_s);
    }
    // Never a new, empty file in place of a missing database.
    if (sqlite && !QFile::exists(ubicacion.archivo)) {
        m_error = u"No existe la base de datos "_s + base;
        return;
    }
    // The connection counts as open only if PrepararConexion also succeeds; either failure reports
    // the driver's last error.
    m_abierta = db.open() && Zorvat::PrepararConexion(db);
    if (!m_abierta)
        m_error = db.lastError().text();
}

Conexion::~Conexion()
{
    {
        // The handle lives in its own scope so that no QSqlDatabase copy remains when
        // removeDatabase runs, which Qt needs to drop the connection cleanly.
        QSqlDatabase db = QSqlDatabase::database(m_nombre, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nombre);
}

QSqlDatabase Conexion::db() const
{
    return QSqlDatabase::database(m_nombre, false);
}

bool LeerPrincipal(Empresa &principal, QString &error)
{
    Conexion padre(BasePadre);
    if (!padre.Abierta()) {
        error = padre.Error();
        return false;
    }
    Consulta q(padre.db(), u"SELECT CONTRIBUYENTE, RFC FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        error = q.Error().descripcion();
        return false;
    }
    principal = Empresa{};
    principal.base = BasePadre;
    // Only the first VARSIS row is read; an empty table still returns true, with an empty name and
    // RFC.
    if (q.Siguiente()) {
        principal.contribuyente = q.Valor(0).toString();
        principal.rfc = q.Valor(1).toString();
    }
    return true;
}

bool LeerEmpresas(QList<Empresa> &empresas, QString &error)
{
    empresas.clear();
    Conexion padre(BasePadre);
    if (!padre.Abierta()) {
        error = padre.Error();
        return false;
    }
    const SondaTabla sonda = Dialecto::De(padre.db()).ProbarTabla(padre.db(), u"EMPRESAS"_s);
    if (!sonda.ok) {
        error = sonda.error.descripcion();
        return false;
    }
    // A parent without an EMPRESAS table is not an error: the list comes back empty.
    if (!sonda.existe)
        return true;
    Consulta q(padre.db(), u"SELECT CONTRIBUYENTE, RFC, DBASE FROM EMPRESAS ORDER BY "_s +
                               Dialecto::De(padre.db()).OrdenTexto(u"CONTRIBUYENTE"_s));
    if (!q.Ejecutar()) {
        error = q.Error().descripcion();
        return false;
    }
    while (q.Siguiente())
        empresas << Empresa{q.Valor(0).toString(), q.Valor(1).toString(), q.Valor(2).toString()};
    return true;
}

bool EsPrincipal(const Empresa &empresa)
{
    // Trimmed and case-insensitive, so a DBASE stored with spaces or another letter case still
    // counts as the parent.
    return empresa.base.trimmed().compare(BasePadre, Qt::CaseInsensitive) == 0;
}

bool ValidarContribuyenteExistente(const QString &excluida, const QString &nombre, const QString &rfc,
                                   Existente &existente, QString &error)
{
    existente = Existente{};
    Conexion padre(BasePadre);
    if (!padre.Abierta()) {
        error = padre.Error();
        return false;
    }
    // One query per column, each skipping the company being edited (excluida). Renaming company B
    // to a name company A already holds sets existente.nombre, while existente.rfc stays false
    // unless another row holds B's RFC.
    for (const auto &[columna, valor, marca] :
         {std::tuple{u"CONTRIBUYENTE"_s, Limpio(nombre), &existente.nombre},
          std::tuple{u"RFC"_s, Limpio(rfc), &existente.rfc}}) {
        // EMPRESAS is another installation's table: letter case is ignored
        // here whatever its columns' types.
        Consulta q(padre.db(),
                   u"SELECT 1 FROM EMPRESAS WHERE UPPER("_s + columna + u") = UPPER(?) AND DBASE <> ?"_s);
        q << valor << excluida.trimmed();
        if (!q.Ejecutar()) {
            error = q.Error().descripcion();
            return false;
        }
        *marca = q.Siguiente();
    }
    return true;
}

bool ActualizarPrincipal(const Empresa &principal, QString &error)
{
    Conexion padre(BasePadre);
    if (!padre.Abierta()) {
        error = padre.Error();
        return false;
    }
    // There is no WHERE clause: every VARSIS row gets the new name and RFC.
    return Ejecutar(padre.db(), u"UPDATE VARSIS SET CONTRIBUYENTE = ?, RFC = ?"_s,
                    {Limpio(principal.contribuyente), Limpio(principal.rfc)}, error);
}

bool ActualizarEmpresa(const Empresa &principal, const Empresa &empresa, QString &error)
{
    const QString base = empresa.base.trimmed();
    // The name is checked before any write because it is also used to open the company's own
    // database below.
    if (!Dialecto::EsIdentificadorSimple(base)) {
        error = u"El nombre de la base de datos no es válido: "_s + base;
        return false;
    }
    {
        // The parent's connection lives only in this block, so it is closed before the company's
        // own connection opens.
        Conexion padre(BasePadre);
        if (!padre.Abierta()) {
            error = padre.Error();
            return false;
        }
        QSqlDatabase db = padre.db();
        if (!db.transaction()) {
            error = db.lastError().text();
            return false;
        }
        // Both parent tables change together: VARSIS takes the principal's data, and the company's
        // EMPRESAS row takes its own.
        const bool escrito =
            Ejecutar(db, u"UPDATE VARSIS SET CONTRIBUYENTE = ?, RFC = ?"_s,
                     {Limpio(principal.contribuyente), Limpio(principal.rfc)}, error) &&
            Ejecutar(db, u"UPDATE EMPRESAS SET CONTRIBUYENTE = ?, RFC = ? WHERE DBASE = ?"_s,
                     {Limpio(empresa.contribuyente), Limpio(empresa.rfc), base}, error);
        if (!escrito || !db.commit()) {
            // When a statement failed, Ejecutar has already filled error; only a failed commit
            // takes the driver's message.
            if (escrito)
                error = db.lastError().text();
            db.rollback();
            return false;
        }
    }
    // This write runs after the parent's transaction has committed, so a failure here leaves the
    // parent updated and reports that the company database was not changed.
    Conexion propia(base);
    if (!propia.Abierta() ||
        !Ejecutar(propia.db(), u"UPDATE VARSIS SET CONTRIBUYENTE = ?, RFC = ?"_s,
                  {Limpio(empresa.contribuyente), Limpio(empresa.rfc)}, error)) {
        // The detail is the statement's error if the connection opened, otherwise the connection's
        // own error.
        error = u"La base de datos "_s + base + u" no se modificó: "_s + (propia.Abierta() ? error : propia.Error());
        return false;
    }
    return true;
}

} // namespace ModEmpresas
