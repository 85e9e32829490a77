/*
 * Fixtures for the maintenance tests around a parent database that lists companies. CrearPadre
 * sets the shared ModEmpresas::BasePadre, creates that database and fills its VARSIS and EMPRESAS
 * tables. EnPadre queries the parent through that same name. QuitarPadre drops the parent database
 * and restores the name "VELDRANO", so it belongs after CrearPadre. VarsisAnterior rewrites the
 * current base's VARSIS, and ReabrirParaLimpiar reconnects when the connection has been closed.
 */
#include "MantenimientoPrueba.h"

#include "BaseDePrueba.h"

#include "core/db/Conexion.h"
#include "maintenance/ModEmpresas.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

bool VarsisAnterior()
{
    return Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('ANTERIOR', 'AAA010101AAA')"_s);
}

void ReabrirParaLimpiar(const BaseDePrueba &base)
{
    // On pg it reconnects to master; other engines reconnect to the test base itself.
    if (!ModEstandar::ConexionAbierta())
        (void)Zorvat::AbrirConexionBD(base.servidor, base.usuario, base.password,
                                      base.motor == u"pg" ? u"master"_s : base.baseDatos);
}

bool CrearPadre(const BaseDePrueba &base)
{
    // A name of the test's own: the tests of a run share the server.
    ModEmpresas::BasePadre = base.baseDatos + u"_PADRE"_s;
    if (base.motor == u"pg") {
        if (!Ejecutar(u"CREATE DATABASE "_s + ModEmpresas::BasePadre))
            return false;
    } else {
        // For SQLite, creating an empty file named after the upper-cased parent in the test folder
        // takes the place of CREATE DATABASE.
        QFile archivo(QDir(base.carpeta).filePath(ModEmpresas::BasePadre.toUpper() + u".sqlite"_s));
        if (!archivo.open(QIODevice::WriteOnly))
            return false;
    }
    ModEmpresas::Conexion padre(ModEmpresas::BasePadre);
    if (!padre.Abierta())
        return false;
    QSqlQuery q(padre.db());
    if (!q.exec(u"CREATE TABLE VARSIS (CONTRIBUYENTE VARCHAR(200), RFC VARCHAR(15))"_s) ||
        !q.exec(u"INSERT INTO VARSIS VALUES ('PRINCIPAL', 'AAA010101AAA')"_s) ||
        !q.exec(u"CREATE TABLE EMPRESAS (CONTRIBUYENTE VARCHAR(200), RFC VARCHAR(15), DBASE VARCHAR(50))"_s) ||
        !q.prepare(u"INSERT INTO EMPRESAS VALUES (?, ?, ?)"_s))
        return false;
    // Three companies are listed: the parent itself, the test's own base, and one named OTRA.
    for (const QStringList &fila : {QStringList{u"PRINCIPAL"_s, u"AAA010101AAA"_s, ModEmpresas::BasePadre},
                                    QStringList{u"EMPRESA UNO"_s, u"UNO010101AAA"_s, base.baseDatos},
                                    QStringList{u"EMPRESA DOS"_s, u"DOS010101AAA"_s, u"OTRA"_s}}) {
        for (const QString &v : fila)
            q.addBindValue(v);
        if (!q.exec())
            return false;
    }
    return true;
}

void QuitarPadre(const BaseDePrueba &base)
{
    // Only a name set by CrearPadre is dropped, and only on pg; a SQLite parent file is left in
    // the folder.
    if (base.motor == u"pg" && ModEmpresas::BasePadre != u"VELDRANO"_s)
        (void)Ejecutar(u"DROP DATABASE IF EXISTS "_s + ModEmpresas::BasePadre);
    ModEmpresas::BasePadre = u"VELDRANO"_s;
}

QStringList EnPadre(const QString &sql)
{
    ModEmpresas::Conexion padre(ModEmpresas::BasePadre);
    QSqlQuery q(padre.db());
    QStringList filas;
    // A failed query returns one row starting with "<falló> " and the error, so a comparison shows
    // the error.
    if (!q.exec(sql))
        return {u"<falló> "_s + q.lastError().text()};
    while (q.next()) {
        QStringList valores;
        for (int i = 0; i < q.record().count(); ++i)
            valores << q.value(i).toString();
        // Each row becomes its column values joined by '|', in result order.
        filas << valores.join(u'|');
    }
    return filas;
}
