/*
 * Checks how companies are read, checked for duplicates and rewritten across a parent database and
 * each company's own database, once per engine that AgregarMotores adds. init opens the test
 * database, resets its VARSIS to the single company EMPRESA UNO and then builds the parent with
 * CrearPadre. cleanup removes the parent before cleaning the test database. EnPadre runs a
 * statement in the parent, and Textos runs one in the test database. Rows come back as strings
 * with their columns joined by '|'.
 */
#include "BaseDePrueba.h"
#include "MantenimientoPrueba.h"
#include "Pruebas.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "maintenance/ModEmpresas.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlRecord>
#include <QSqlQuery>
#include <QTest>

using namespace Qt::StringLiterals;
using ModEmpresas::Empresa;

namespace {

} // namespace

// The companies of an installation with several databases: read from the
// parent's EMPRESAS, the principal found by its database, the duplicate
// check, and the rewrite of a company in the parent and in its own database.
class tst_ModEmpresas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // Every slot's _data function adds the engine column, because init reads it with QFETCH and
    // would fail for a slot without one.
    void leer_data() { AgregarMotores(); }
    void leer();
    void existente_data() { AgregarMotores(); }
    void existente();
    void actualizar_data() { AgregarMotores(); }
    void actualizar();
    void baseDeLaEmpresaFalla_data() { AgregarMotores(); }
    void baseDeLaEmpresaFalla();

private:
    // The test database, opened in init and cleaned in cleanup, whose name becomes EMPRESA UNO's
    // base in the parent.
    BaseDePrueba m_base;
};

void tst_ModEmpresas::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // VARSIS is emptied before the insert so it holds exactly one row, which the name and RFC
    // checks in existente and actualizar depend on.
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('EMPRESA UNO', 'UNO010101AAA')"_s));
    // The parent is built after VARSIS is set, and the checks in leer expect EMPRESA UNO listed
    // under this database's name.
    QVERIFY(CrearPadre(m_base));
}

void tst_ModEmpresas::cleanup()
{
    // The parent goes first, while m_base still knows its server and connection.
    QuitarPadre(m_base);
    m_base.Limpiar();
}

void tst_ModEmpresas::leer()
{
    Empresa principal;
    QString error;
    // The principal is found in the parent by its database, which is ModEmpresas::BasePadre in the
    // list checked below.
    QVERIFY2(ModEmpresas::LeerPrincipal(principal, error), qPrintable(error));
    QCOMPARE(principal.contribuyente, u"PRINCIPAL"_s);
    QList<Empresa> empresas;
    QVERIFY2(ModEmpresas::LeerEmpresas(empresas, error), qPrintable(error));
    QStringList leidas;
    for (const Empresa &e : empresas)
        leidas << e.contribuyente + u'|' + e.base + (ModEmpresas::EsPrincipal(e) ? u"|principal"_s : QString());
    QCOMPARE(leidas, (QStringList{u"EMPRESA DOS|OTRA"_s, u"EMPRESA UNO|"_s + m_base.baseDatos,
                                  QString(u"PRINCIPAL|"_s + ModEmpresas::BasePadre + u"|principal"_s)}));

    // A parent without EMPRESAS lists none.
    QCOMPARE(EnPadre(u"DROP TABLE EMPRESAS"_s), QStringList());
    // The list still holds three companies from the read above, so an empty result shows that
    // LeerEmpresas clears it and still reports success when the table is missing.
    QVERIFY(ModEmpresas::LeerEmpresas(empresas, error));
    QVERIFY(empresas.isEmpty());
}

void tst_ModEmpresas::existente()
{
    ModEmpresas::Existente existe;
    QString error;
    // Lower case "empresa dos" still matches EMPRESA DOS, so the name comparison ignores case, and
    // both the name and the RFC are flagged.
    QVERIFY(ModEmpresas::ValidarContribuyenteExistente(m_base.baseDatos, u"empresa dos"_s, u"DOS010101AAA"_s, existe,
                                                       error));
    QVERIFY(existe.nombre && existe.rfc);
    // EMPRESA UNO is the company whose base is m_base.baseDatos, so checking it against its own
    // database flags neither the name nor the RFC.
    QVERIFY(ModEmpresas::ValidarContribuyenteExistente(m_base.baseDatos, u"EMPRESA UNO"_s, u"UNO010101AAA"_s, existe,
                                                       error));
    QVERIFY(!existe.nombre && !existe.rfc);
}

void tst_ModEmpresas::actualizar()
{
    QString error;
    // The first argument is the principal and the second is the company, each as {name, RFC,
    // database}. The company's name has blanks at both ends and a double blank inside.
    QVERIFY2(ModEmpresas::ActualizarEmpresa({u"PRINCIPAL SA"_s, u"AAA010101AAA"_s, ModEmpresas::BasePadre},
                                            {u" O'HARA  UNO "_s, u"OHA010101AB1"_s, m_base.baseDatos}, error),
             qPrintable(error));
    // The parent's VARSIS takes the principal's new name and RFC.
    QCOMPARE(EnPadre(u"SELECT CONTRIBUYENTE, RFC FROM VARSIS"_s), QStringList{u"PRINCIPAL SA|AAA010101AAA"_s});
    // In EMPRESAS the company's name is trimmed and its inner blanks collapsed, with the
    // apostrophe kept, while the principal's row still reads PRINCIPAL.
    QCOMPARE(EnPadre(u"SELECT CONTRIBUYENTE, RFC, DBASE FROM EMPRESAS ORDER BY CONTRIBUYENTE"_s),
             (QStringList{u"EMPRESA DOS|DOS010101AAA|OTRA"_s,
                          u"O'HARA UNO|OHA010101AB1|"_s + m_base.baseDatos,
                          QString(u"PRINCIPAL|AAA010101AAA|"_s + ModEmpresas::BasePadre)}));
    // The company's own database gets the same cleaned name and the new RFC.
    QCOMPARE(Textos(u"SELECT CONTRIBUYENTE || '|' || RFC FROM VARSIS"_s), QStringList{u"O'HARA UNO|OHA010101AB1"_s});
}

void tst_ModEmpresas::baseDeLaEmpresaFalla()
{
    QString error;
    // A name that is no plain identifier reaches no statement.
    QVERIFY(!ModEmpresas::ActualizarEmpresa({u"P"_s, u"AAA010101AAA"_s, ModEmpresas::BasePadre},
                                            {u"X"_s, u"XXX010101AAA"_s, u"OTRA; DROP TABLE EMPRESAS"_s}, error));
    // Neither EMPRESAS nor VARSIS changed, so a database name that is not a plain identifier is
    // refused before anything is written to the parent.
    QCOMPARE(EnPadre(u"SELECT COUNT(*) FROM EMPRESAS WHERE CONTRIBUYENTE = 'X'"_s), QStringList{u"0"_s});
    QCOMPARE(EnPadre(u"SELECT CONTRIBUYENTE FROM VARSIS"_s), QStringList{u"PRINCIPAL"_s});

    // A company whose database is gone: the parent is written, and the
    // message names the database left unchanged.
    QVERIFY(!ModEmpresas::ActualizarEmpresa({u"PRINCIPAL"_s, u"AAA010101AAA"_s, ModEmpresas::BasePadre},
                                            {u"EMPRESA DOS SA"_s, u"DOS010101AAA"_s, u"OTRA"_s}, error));
    // OTRA exists only as a name in EMPRESAS. The call fails, and the message begins by naming the
    // database it could not change.
    QVERIFY2(error.startsWith(u"La base de datos OTRA no se modificó"_s), qPrintable(error));
    // The parent's row for OTRA was already rewritten, so the parent is written before the
    // company's database is tried.
    QCOMPARE(EnPadre(u"SELECT CONTRIBUYENTE FROM EMPRESAS WHERE DBASE = 'OTRA'"_s), QStringList{u"EMPRESA DOS SA"_s});
}

KANTELO_PRUEBA(tst_ModEmpresas)

#include "tst_ModEmpresas.moc"
