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
    void nuevos_data() { AgregarMotores(); }
    void nuevos();
    void copia_data() { AgregarMotores(); }
    void copia();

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

namespace {

// Rows given as QVariants (invalid: NULL, int, text), bound as CargaMasiva::Crudo.
class FilasCrudas {
public:
    explicit FilasCrudas(const QList<QVariantList> &filas)
    {
        for (const QVariantList &fila : filas) {
            QList<QByteArray> textos;
            for (const QVariant &v : fila)
                textos << v.toString().toUtf8();
            m_textos << textos;
        }
        m_filas = filas;
    }
    qsizetype size() const { return m_filas.size(); }
    CargaMasiva::ValorCrudo Valor() const
    {
        return [this](qsizetype f, qsizetype c) {
            CargaMasiva::Crudo crudo;
            const QVariant &v = m_filas[f][c];
            if (v.typeId() == QMetaType::Int) {
                crudo.tipo = CargaMasiva::Crudo::Tipo::Entero;
                crudo.entero = v.toInt();
            } else if (v.isValid()) {
                crudo.tipo = CargaMasiva::Crudo::Tipo::Texto;
                crudo.texto = std::string_view(m_textos[f][c].constData(), size_t(m_textos[f][c].size()));
            }
            return crudo;
        };
    }

private:
    QList<QVariantList> m_filas;
    QList<QList<QByteArray>> m_textos;
};

} // namespace

void tst_CargaMasiva::nuevos()
{
    // Only SQLite writes this way; PostgreSQL is left to the caller's path.
    // The key is (CLAVE, LUGAR), compared as the columns compare: without
    // regard to letter case on SQLite.
    QFETCH(QString, motor);
    const bool sqlite = motor == u"sqlite";
    QVERIFY(Ejecutar(sqlite ? u"CREATE TABLE NUEVOS (ID INTEGER PRIMARY KEY, CLAVE VARCHAR(20) COLLATE NOCASE NOT NULL, "
                              u"LUGAR VARCHAR(20) COLLATE NOCASE, VALOR INTEGER NOT NULL)"_s
                            : u"CREATE TABLE NUEVOS (ID SERIAL PRIMARY KEY, CLAVE VARCHAR(20) NOT NULL, "
                              u"LUGAR VARCHAR(20), VALOR INTEGER NOT NULL)"_s));
    QVERIFY(Ejecutar(u"CREATE INDEX IX_NUEVOS ON NUEVOS (CLAVE, LUGAR)"_s));
    QVERIFY(Ejecutar(u"INSERT INTO NUEVOS (CLAVE, LUGAR, VALOR) VALUES ('A1', 'NORTE', 0)"_s));
    const QStringList columnas{u"CLAVE"_s, u"LUGAR"_s, u"VALOR"_s};
    const QList<qsizetype> llave{0, 1};
    const FilasCrudas filas({
        {u"a1"_s, u"norte"_s, 1},        // stored
        {u"A1"_s, u"SUR"_s, 2},          // another place
        {u"B1"_s, u"NORTE"_s, 3},        //
        {u"b1"_s, u"Norte"_s, 4},        // the row before
        {u"B1"_s, u""_s, 5},             // "" is not NORTE
        {u"ñandú"_s, u"x"_s, 6},         //
        {u"ÑANDÚ"_s, u"X"_s, 7},         // the row before, beyond ASCII
        {u"O'HARA"_s, u"x');--"_s, 8},   // bound, never read as SQL
    });
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    const QString leer = u"SELECT CLAVE || '|' || COALESCE(LUGAR, '') || '|' || CAST(VALOR AS VARCHAR(10)) FROM NUEVOS "
                         u"ORDER BY ID"_s;
    qint32 insertados = -1;
    ErrorBD error;
    const std::optional<bool> hecho =
        CargaMasiva::InsertarNuevos(db, u"NUEVOS"_s, columnas, llave, filas.size(), filas.Valor(), &insertados, error);
    QCOMPARE(insertados, sqlite ? 5 : 0);
    QCOMPARE(hecho.has_value(), sqlite);
    if (sqlite) {
        QVERIFY2(*hecho, qPrintable(error.descripcion()));
        QCOMPARE(Textos(leer), (QStringList{u"A1|NORTE|0"_s, u"A1|SUR|2"_s, u"B1|NORTE|3"_s, u"B1||5"_s,
                                            u"ñandú|x|6"_s, u"O'HARA|x');--|8"_s}));
        // Each row's key is looked up through the index, never by reading
        // the table.
        const QString plan = PlanConsulta(CargaMasiva::SentenciaBusqueda(u"NUEVOS"_s, columnas, llave),
                                          {u"A1"_s, u"NORTE"_s});
        QVERIFY2(plan.contains(u"USING COVERING INDEX IX_NUEVOS"_s), qPrintable(plan));
    } else {
        QCOMPARE(Textos(leer), QStringList{u"A1|NORTE|0"_s});
    }
    QVERIFY(Ejecutar(u"DELETE FROM NUEVOS WHERE VALOR > 0"_s));

    // A key bound as NULL: left to the caller, nothing written.
    const FilasCrudas conNulo({{u"D1"_s, u"NORTE"_s, 1}, {u"D2"_s, QVariant(), 2}});
    QVERIFY(!CargaMasiva::InsertarNuevos(db, u"NUEVOS"_s, columnas, llave, conNulo.size(), conNulo.Valor(),
                                         &insertados, error));
    QCOMPARE(insertados, 0);
    QCOMPARE(Textos(leer), QStringList{u"A1|NORTE|0"_s});

    // A refused row: the reason, and the caller's transaction keeps nothing.
    if (!sqlite)
        return;
    const FilasCrudas rechazada({{u"E1"_s, u"NORTE"_s, 1}, {u"E2"_s, u"NORTE"_s, QVariant()}});
    ErrorBD fallo;
    const bool escrito = Transaccion::EnUna(
        [&](ErrorBD &e) {
            return CargaMasiva::InsertarNuevos(db, u"NUEVOS"_s, columnas, llave, rechazada.size(), rechazada.Valor(),
                                               &insertados, e)
                .value_or(false);
        },
        fallo);
    QVERIFY(!escrito);
    QVERIFY2(fallo.descripcion().contains(u"NOT NULL"_s, Qt::CaseInsensitive), qPrintable(fallo.descripcion()));
    QCOMPARE(Textos(leer), QStringList{u"A1|NORTE|0"_s});

    // Without an index on the key each lookup would read the whole table:
    // left to the caller, nothing written.
    QVERIFY(Ejecutar(u"DROP INDEX IX_NUEVOS"_s));
    QVERIFY(!CargaMasiva::InsertarNuevos(db, u"NUEVOS"_s, columnas, llave, filas.size(), filas.Valor(), &insertados,
                                         error));
    QCOMPARE(insertados, 0);
    QCOMPARE(Textos(leer), QStringList{u"A1|NORTE|0"_s});
}

void tst_CargaMasiva::copia()
{
    // Only PostgreSQL copies; elsewhere the caller takes its own path. What
    // COPY's text form would read as a separator, an escape or a NULL
    // arrives as the text it was.
    QFETCH(QString, motor);
    QVERIFY(Ejecutar(u"CREATE TABLE COPIAS (N INTEGER NOT NULL, TEXTO VARCHAR(50), OTRO VARCHAR(50))"_s));
    const QStringList columnas{u"N"_s, u"TEXTO"_s, u"OTRO"_s};
    const FilasCrudas filas({
        {1, u"tab\there"_s, u"línea\nnueva"_s},
        {2, u"retorno\r"_s, u"barra \\ y \\N"_s},
        {3, u"\\N"_s, QVariant()},
        {4, u""_s, u"O'HARA');--"_s},
        {-2147483647, u"ñandú"_s, u"\\."_s},
    });
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    ErrorBD error;
    const std::optional<bool> copiado =
        CargaMasiva::Copiar(db, u"COPIAS"_s, columnas, filas.size(), filas.Valor(), error);
    const QString leer = u"SELECT CAST(N AS VARCHAR(12)) || '|' || COALESCE(TEXTO, '<nulo>') || '|' || "
                         u"COALESCE(OTRO, '<nulo>') FROM COPIAS ORDER BY N"_s;
    if (motor != u"pg") {
        QVERIFY(!copiado);
        QCOMPARE(Textos(leer), QStringList());
        return;
    }
    QVERIFY(copiado);
    QVERIFY2(*copiado, qPrintable(error.descripcion()));
    QCOMPARE(Textos(leer), (QStringList{u"-2147483647|ñandú|\\."_s, u"1|tab\there|línea\nnueva"_s,
                                        u"2|retorno\r|barra \\ y \\N"_s, u"3|\\N|<nulo>"_s,
                                        u"4||O'HARA');--"_s}));

    // A refused row: the server's reason, and the caller's transaction
    // keeps nothing.
    const FilasCrudas rechazada({{5, u"bien"_s, u"x"_s}, {QVariant(), u"sin número"_s, u"x"_s}});
    ErrorBD fallo;
    const bool escrito = Transaccion::EnUna(
        [&](ErrorBD &e) {
            return CargaMasiva::Copiar(db, u"COPIAS"_s, columnas, rechazada.size(), rechazada.Valor(), e)
                .value_or(false);
        },
        fallo);
    QVERIFY(!escrito);
    QCOMPARE(fallo.entradas.value(0).estadoSQL, u"23502"_s);
    QCOMPARE(fallo.clase, ErrorBD::Clase::Integridad);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COPIAS"_s), 5);
}

KANTELO_PRUEBA(tst_CargaMasiva)
#include "tst_CargaMasiva.moc"
