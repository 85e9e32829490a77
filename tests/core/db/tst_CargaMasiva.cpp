#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/db/CargaMasiva.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QStringList Columnas = {u"N"_s, u"IMPORTE"_s, u"TEXTO"_s, u"NULO"_s};

// Row f of the load: its number, an amount, a text and a null; every
// seventh text empty and null, every eleventh with a NUL in it.
QVariant ValorDeCarga(qsizetype f, qsizetype c)
{
    switch (c) {
    case 0:
        return qint32(f);
    case 1:
        return f % 2 ? QVariant(u"%1.2500"_s.arg(f)) : QVariant(double(f) + 0.5);
    case 2:
        if (f % 7 == 0)
            return QVariant(QString());
        return f % 11 == 0 ? QVariant(u"O'H\u0000ARA "_s + QString::number(f)) : QVariant(u"ñandú "_s + QString::number(f));
    default:
        return QVariant();
    }
}

QString Esperado(qsizetype f)
{
    const QString texto = f % 7 == 0 ? QString() : (f % 11 == 0 ? u"O'HARA "_s : u"ñandú "_s) + QString::number(f);
    return QString::number(f) + u'|' + QString::number(f * 100 + (f % 2 ? 25 : 50)) + u'|' + texto + u"|<nulo>"_s;
}

QStringList Filas()
{
    // The amount in hundredths: each engine writes decimals its own way.
    return Textos(u"SELECT CAST(N AS VARCHAR(10)) || '|' || CAST(CAST(IMPORTE * 100 AS INTEGER) AS VARCHAR(20)) "
                  u"|| '|' || TEXTO || '|' || COALESCE(NULO, '<nulo>') FROM CARGA ORDER BY N"_s);
}

} // namespace

// Many rows into one table on either engine: every value as Consulta binds
// it, past the rows one statement carries, and a refused row leaves the
// caller's transaction to undo everything.
class tst_CargaMasiva : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void valores_data() { AgregarMotores(); }
    void valores();
    void filaRechazada_data() { AgregarMotores(); }
    void filaRechazada();

private:
    BaseDePrueba m_base;
};

void tst_CargaMasiva::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Ejecutar(u"CREATE TABLE CARGA (N INTEGER PRIMARY KEY, IMPORTE DECIMAL(19, 4) NOT NULL, "
                     u"TEXTO VARCHAR(50) NOT NULL, NULO VARCHAR(10))"_s));
}

void tst_CargaMasiva::valores()
{
    constexpr qsizetype Cuantas = 2345;
    ErrorBD error;
    QVERIFY2(CargaMasiva::Insertar(ModEstandar::ConexionPrincipal(), u"CARGA"_s, Columnas, Cuantas, ValorDeCarga, error),
             qPrintable(error.descripcion()));
    QStringList esperadas;
    for (qsizetype f = 0; f < Cuantas; ++f)
        esperadas << Esperado(f);
    QCOMPARE(Filas(), esperadas);
}

void tst_CargaMasiva::filaRechazada()
{
    // Row 1500 repeats row 3's key: on PostgreSQL in the second statement.
    const auto repetida = [](qsizetype f, qsizetype c) { return c == 0 && f == 1500 ? QVariant(3) : ValorDeCarga(f, c); };
    ErrorBD fallo;
    const bool hecho = Transaccion::EnUna(
        [&](ErrorBD &e) {
            return CargaMasiva::Insertar(ModEstandar::ConexionPrincipal(), u"CARGA"_s, Columnas, 2000, repetida, e);
        },
        fallo);
    QVERIFY(!hecho);
    QVERIFY(!fallo.descripcion().isEmpty());
    QCOMPARE(Filas(), QStringList());
}

KANTELO_PRUEBA(tst_CargaMasiva)
#include "tst_CargaMasiva.moc"
