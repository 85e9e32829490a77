/*
 * Checks TipoDeclarado::Leer, which turns a column's declared type text into a type name and a
 * length. Each data row gives the declared text with the expected name and length, and
 * tipoDeclarado compares both fields of what Leer returns.
 */
#include "Pruebas.h"

#include "core/db/Dialecto.h"

#include <QTest>

class tst_Dialecto : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tipoDeclarado_data();
    void tipoDeclarado();
};

void tst_Dialecto::tipoDeclarado_data()
{
    QTest::addColumn<QString>("declarado");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<int>("longitud");
    // The rows fix these rules. Names come back in lower case. Trailing clauses such as
    // IDENTITY(1,1) NOT NULL are dropped, and INTEGER reads as int. VARCHAR(MAX) and varchar(-1)
    // both give -1. A decimal's length follows its precision: 19 or 18 give 9, 9 gives 5, and no
    // precision gives 9. nchar counts two bytes per character.
    QTest::newRow("varchar con largo") << "varchar(150)" << "varchar" << 150;
    QTest::newRow("varchar max") << "VARCHAR(MAX)" << "varchar" << -1;
    QTest::newRow("varchar max como lo guarda SQLite") << "varchar(-1)" << "varchar" << -1;
    QTest::newRow("decimal 19,6 ocupa 9") << "decimal(19,6)" << "decimal" << 9;
    QTest::newRow("decimal 18, 5 ocupa 9") << "decimal(18, 5)" << "decimal" << 9;
    QTest::newRow("decimal 9,2 ocupa 5") << "decimal(9,2)" << "decimal" << 5;
    QTest::newRow("decimal sin precision") << "decimal" << "decimal" << 9;
    QTest::newRow("money") << "money" << "money" << 8;
    QTest::newRow("int") << "int" << "int" << 4;
    QTest::newRow("identidad") << "int IDENTITY(1,1) NOT NULL" << "int" << 4;
    QTest::newRow("integer de SQLite") << "INTEGER" << "int" << 4;
    QTest::newRow("nchar cuenta bytes") << "nchar(10)" << "nchar" << 20;
    QTest::newRow("char") << "char(1)" << "char" << 1;
    QTest::newRow("text") << "text" << "text" << 16;
    QTest::newRow("bit") << "bit" << "bit" << 1;
    QTest::newRow("datetime") << "datetime" << "datetime" << 8;
}

void tst_Dialecto::tipoDeclarado()
{
    QFETCH(QString, declarado);
    QFETCH(QString, tipo);
    QFETCH(int, longitud);
    const TipoDeclarado leido = TipoDeclarado::Leer(declarado);
    QCOMPARE(leido.nombre, tipo);
    QCOMPARE(leido.longitud, longitud);
}

KANTELO_PRUEBA(tst_Dialecto)
#include "tst_Dialecto.moc"
