/*
 * Tests ModEstandar::ActualizarEstructuraBD, the step that brings a database schema up to date,
 * once for each engine in BaseDePrueba::Motores. init opens the base for the row's engine and
 * zeroes BloqueEsquema's statement count, and cleanup clears the base. Each test first reshapes
 * the schema with plain SQL, such as dropping columns or tables, renaming, or narrowing seal
 * columns. It then runs the step and checks the final declared types against ColumnasDelPaso, the
 * rows that are kept or added, and the critical messages MensajesGrabadora records. Most tests end
 * with a second run that must send no statement and show no message.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/BloqueEsquema.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/PasosEsquema.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Every column the step adds or widens, with its final declared type.
const QList<QPair<QString, QString>> &ColumnasDelPaso()
{
    // Built once and shared by every test. Each pair is a table and a "NAME TYPE" declaration
    // whose first word is the column name.
    static const QList<QPair<QString, QString>> columnas = {
        {u"CLIENTES"_s, u"OBSERVACIONES VARCHAR(500)"_s},
        {u"CLIENTES"_s, u"TELEFONO VARCHAR(10)"_s},
        {u"PROVEEDORES"_s, u"PLAZO INT"_s},
        {u"PROVEEDORES"_s, u"CORREO VARCHAR(500)"_s},
        {u"PROVEEDORES"_s, u"OBSERVACIONES VARCHAR(500)"_s},
        {u"CAJA"_s, u"QUIEN VARCHAR(20)"_s},
        {u"PAGOS"_s, u"SUCURSAL VARCHAR(10)"_s},
        {u"PAGOS"_s, u"ALMACEN INT"_s},
        {u"DETPAGOS"_s, u"SUCURSALDOC VARCHAR(10)"_s},
        {u"VENTATIEMPO"_s, u"IDORDEN varchar(50)"_s},
        {u"VENTATIEMPO"_s, u"EQUIPOENVIO varchar(50)"_s},
        {u"VENTATIEMPO"_s, u"FECHAENVIO datetime"_s},
        {u"VENTATIEMPO"_s, u"CLAVEENVIO varchar(40)"_s},
        {u"ARTICULOS"_s, u"NUMSERIE INT"_s},
        {u"FACTURAS"_s, u"SURTIDO INT"_s},
        {u"TICKET"_s, u"SURTIDO INT"_s},
        {u"DETFAC"_s, u"COSTO MONEY"_s},
        {u"DETNCRED"_s, u"COSTO MONEY"_s},
        {u"DETCOT"_s, u"COSTO MONEY"_s},
        {u"DETTICKET"_s, u"COSTO MONEY"_s},
        {u"ARTICULOS"_s, u"CUENTACONTABLE VARCHAR(20)"_s},
        {u"VARSIS"_s, u"USUARIOREC VARCHAR(100)"_s},
        {u"VARSIS"_s, u"PASSWORDREC VARCHAR(100)"_s},
        {u"USUARIOS"_s, u"PCONCEPTOS int"_s},
        {u"USUARIOS"_s, u"PRECARGA INT"_s},
        {u"DATOSELECTRONICA"_s, u"SELLOSAT VARCHAR(8000)"_s},
        {u"DATOSELECTRONICA"_s, u"SELLO VARCHAR(8000)"_s},
        {u"DATOSELECTRONICA"_s, u"TIMBRADO VARCHAR(8000)"_s},
        {u"DATOSELECTRONICA"_s, u"CERTIFICADO VARCHAR(8000)"_s},
    };
    return columnas;
}

// For each pair, takes the column name as the first word, gets the expected form from the first
// entry Esperadas returns, and reads the real form with ColumnaDe. Any difference is reported as
// "TABLE.expected <> real". For example, {"PAGOS", "ALMACEN INT"} looks up ALMACEN in PAGOS. An
// empty result means every column matches.
QStringList ColumnasQueNoCoinciden()
{
    QStringList malas;
    for (const auto &[tabla, esperada] : ColumnasDelPaso()) {
        const QString columna = esperada.section(u' ', 0, 0);
        const QString normal = Esperadas(esperada).first();
        const QString real = ColumnaDe(tabla, columna);
        if (real != normal)
            malas << tabla + u'.' + normal + u" <> " + real;
    }
    return malas;
}

// Columns of the serial-number table as "name type" items separated by "; ", the form Esperadas
// takes in baseNueva.
const QString DetaMovtosSerie =
    u"Almacen VARCHAR(50); Concepto VARCHAR(20); Movimiento INT; SerieRef VARCHAR(50); "
    "Partida int; NumSerie varchar(200); Articulo VARCHAR(100); PartidaDetSer int; "
    "QUIEN VARCHAR(50); QUE varchar(10); CUANDO datetime; DONDE varchar(20)"_s;

// The critical messages the step shows when a block fails. sondaFallida expects all four, in this
// order.
const QString MsgConexionSerie =
    u"Kantelo | Ha ocurrio un Error al procesar la conexion a VELDRANO para el Create Table DetaMovtosSerie"_s;
const QString MsgCreateTable = u"ZORVATFACF | Ha ocurrio un Error al procesar el Create Table"_s;
const QString MsgNumSerie =
    u"Kantelo | Ha ocurrio un Error al procesar el Alter Table ARTICULOS para NUMSERIE"_s;
const QString MsgSurtido =
    u"Kantelo | Ha ocurrio un Error al procesar el Alter Table FACTURAS para SURTIDO"_s;

} // namespace

class tst_ActualizarEstructuraBD : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    // Each _data adds one row per engine, and init reads that row's motor column. That is why
    // cierreFallido_data and ampliarSellos_data add a motor column themselves.
    void baseNueva_data() { AgregarMotores(); }
    void baseNueva();
    void baseAntigua_data() { AgregarMotores(); }
    void baseAntigua();
    void companiasVaciaNoSeSiembra_data() { AgregarMotores(); }
    void companiasVaciaNoSeSiembra();
    void surtidoDeTicketExistenteSeConserva_data() { AgregarMotores(); }
    void surtidoDeTicketExistenteSeConserva();
    void cierreFallido_data();
    void cierreFallido();
    void sondaFallida_data() { AgregarMotores(); }
    void sondaFallida();
    void ampliarSellos_data();
    void ampliarSellos();

private:
    // Runs the step a second time: a current database costs only its probes.
    void SegundaEjecucionSinCambios();

    BaseDePrueba m_base;
};

void tst_ActualizarEstructuraBD::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // Zeroes the statement count so that later checks of SentenciasEnviadas count only what
    // follows.
    BloqueEsquema::ReiniciarCuenta();
}

void tst_ActualizarEstructuraBD::SegundaEjecucionSinCambios()
{
    MensajesGrabadora mensajes;
    // The count is reset right before the run, so what it reports belongs to this run alone.
    BloqueEsquema::ReiniciarCuenta();
    ModEstandar::ActualizarEstructuraBD();
    QCOMPARE(BloqueEsquema::SentenciasEnviadas(), 0);
    // A probe that failed on an up-to-date base would show up here as a message.
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_ActualizarEstructuraBD::baseNueva()
{
    MensajesGrabadora mensajes;
    ModEstandar::ActualizarEstructuraBD();
    QCOMPARE(mensajes.textos(), QStringList());
    // On a fresh base the step leaves every column of ColumnasDelPaso with its final type and
    // creates DetaMovtosSerie with its twelve columns.
    QCOMPARE(ColumnasQueNoCoinciden(), QStringList());
    QCOMPARE(ColumnasDe(u"DETAMOVTOSSERIE"_s), Esperadas(DetaMovtosSerie));

    // Every column of the serial-number table is required.
    const QString insertar =
        u"INSERT INTO DetaMovtosSerie (Almacen, Concepto, Movimiento, SerieRef, Partida, NumSerie, "
        "Articulo, PartidaDetSer, QUIEN, QUE, CUANDO, DONDE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s;
    // Twelve values, one per column, in the order of the INSERT above.
    const QVariantList fila = {u"1"_s,
                               u"VTA-"_s,
                               7,
                               u"A"_s,
                               1,
                               u"NS-1"_s,
                               u"ART"_s,
                               1,
                               u"ADMIN"_s,
                               u"A"_s,
                               QDateTime(QDate(2024, 1, 2), QTime(3, 4)),
                               u"CAJA1"_s};
    QVERIFY(Ejecutar(insertar, fila));
    Consulta sinDonde(
        u"INSERT INTO DetaMovtosSerie (Almacen, Concepto, Movimiento, SerieRef, Partida, NumSerie, "
        "Articulo, PartidaDetSer, QUIEN, QUE, CUANDO) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // Binds every value except the last, so DONDE is left out. The insert must fail, and the count
    // stays at 1.
    for (const QVariant &v : fila.first(fila.size() - 1))
        sinDonde << v;
    QVERIFY(!sinDonde.Ejecutar());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DetaMovtosSerie"_s), 1);

    // The airtime tables of the first run stay as they were made.
    QCOMPARE(ColumnaDe(u"COMPANIAS"_s, u"DESCRIPCION"_s), u"DESCRIPCION varchar(100)"_s);
    // The fresh base starts with 16 articles whose code begins "SERV-".
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS WHERE ARTICULO LIKE 'SERV-%'"_s), 16);
    QCOMPARE(Textos(u"SELECT LOGIN FROM USUARIOS ORDER BY LOGIN"_s), QStringList{u"ADMIN"_s});

    SegundaEjecucionSinCambios();
}

void tst_ActualizarEstructuraBD::baseAntigua()
{
    // A database of an older release: users without permissions, articles
    // and documents without the later columns, no airtime catalogue, short
    // seal columns, all holding rows.
    const QStringList viejas = {
        u"USUARIOS.PCONCEPTOS"_s,
        u"USUARIOS.PRECARGA"_s,
        u"CLIENTES.OBSERVACIONES"_s,
        u"CLIENTES.TELEFONO"_s,
        u"PROVEEDORES.PLAZO"_s,
        u"PROVEEDORES.CORREO"_s,
        u"PROVEEDORES.OBSERVACIONES"_s,
        u"CAJA.QUIEN"_s,
        u"PAGOS.SUCURSAL"_s,
        u"PAGOS.ALMACEN"_s,
        u"DETPAGOS.SUCURSALDOC"_s,
        u"VENTATIEMPO.IDORDEN"_s,
        u"VENTATIEMPO.EQUIPOENVIO"_s,
        u"VENTATIEMPO.FECHAENVIO"_s,
        u"VENTATIEMPO.CLAVEENVIO"_s,
        u"ARTICULOS.NUMSERIE"_s,
        u"ARTICULOS.CUENTACONTABLE"_s,
        u"VARSIS.USUARIOREC"_s,
        u"VARSIS.PASSWORDREC"_s,
    };
    // Each "TABLE.COLUMN" entry is split at the dot into the table and the column to drop.
    for (const QString &vieja : viejas)
        QVERIFY(Ejecutar(u"ALTER TABLE "_s + vieja.section(u'.', 0, 0) + u" DROP COLUMN "_s +
                         vieja.section(u'.', 1)));
    QVERIFY(Ejecutar(u"DROP TABLE COMPANIAS"_s));
    QVERIFY(Ejecutar(u"DROP TABLE DEPOSITO"_s));
    QVERIFY(Ejecutar(u"DROP TABLE CONTADORES"_s));
    QVERIFY(
        Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE) VALUES (?, ?)"_s, {u"CAJERO"_s, u"CAJERO UNO"_s}));
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO) VALUES (?, ?, ?)"_s,
                     {u"MATRIZ"_s, u"A"_s, 1}));
    QVERIFY(Ejecutar(u"INSERT INTO TICKET (SUCURSAL, SERIE, FOLIO) VALUES (?, ?, ?)"_s,
                     {u"MATRIZ"_s, u"T"_s, 1}));
    QVERIFY(Ejecutar(u"INSERT INTO PROVEEDORES (NOMBRE) VALUES (?)"_s, {u"OTRO"_s}));
    // A 900-character SELLOSAT and a 4000-character SELLO must come through the widening intact,
    // as checked after the run.
    const QString sello(900, u's');
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, SELLOSAT, SELLO) VALUES (?, ?, ?, ?)"_s,
                     {1, u"A"_s, sello, QString(4000, u'x')}));
    // Counted before the step. With 16 here, the run must leave 16 rows with NUMSERIE = 1 and 17
    // rows in all.
    const qint64 articulos = ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s);
    QCOMPARE(articulos, 16);

    MensajesGrabadora mensajes;
    ModEstandar::ActualizarEstructuraBD();
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(ColumnasQueNoCoinciden(), QStringList());

    // Users keep their accounts.
    QCOMPARE(Textos(u"SELECT LOGIN FROM USUARIOS ORDER BY LOGIN"_s), (QStringList{u"ADMIN"_s, u"CAJERO"_s}));
    // Every article that existed takes serial numbers; the one service
    // article an upgrade adds comes last and does not.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS WHERE NUMSERIE = 1"_s), articulos);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s), articulos + 1);
    QCOMPARE(Textos(u"SELECT ARTICULO FROM ARTICULOS WHERE ID = (SELECT MAX(ID) FROM ARTICULOS)"_s),
             QStringList{u"SERV-CIERTO"_s});
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS WHERE ARTICULO = 'SERV-CIERTO' AND NUMSERIE = 0 "
                         "AND DESCRIPCION = 'RECARGA DE TIEMPO AIRE CIERTO' AND TIPOARTICULO = 'S'"_s),
             1);
    // The FACTURAS and TICKET rows that existed before SURTIDO was added get 0.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM FACTURAS WHERE SURTIDO = 0"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE SURTIDO = 0"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PROVEEDORES"_s), 2);

    // The airtime tables as an upgrade makes them, with the carrier rows.
    QCOMPARE(
        ColumnasDe(u"COMPANIAS"_s),
        Esperadas(
            u"CLAVE varchar(50); DESCRIPCION varchar(50); VALOR money; ARTICULO varchar(50); PRECIO money"_s));
    QCOMPARE(
        ColumnasDe(u"DEPOSITO"_s),
        Esperadas(u"IDOBANCO int; BANCO varchar(50); IDFORMAPAGO int; FORMAPAGO varchar(50); "
                  "NOAUTORIZACION varchar(50); RFACTURA int; FECHA smalldatetime; HORA varchar(2); "
                  "MINUTO varchar(2); SEGUNDO varchar(2); MONTO money; RESPUESTA varchar(2000); "
                  "CODIGORESPUESTA varchar(50); QUE varchar(2); QUIEN varchar(50); CUANDO smalldatetime; "
                  "DONDE varchar(50)"_s));
    // The upgrade seeds 133 carrier rows, and 5 of them share one description.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COMPANIAS"_s), 133);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COMPANIAS WHERE DESCRIPCION = 'Megas B B Gama  Baja'"_s), 5);

    // The running numbers' table, one row per counter.
    QCOMPARE(ColumnasConNotNullDe(u"CONTADORES"_s),
             EsperadasConNotNull(u"CONTADOR varchar(50) NOT NULL; ULTIMO int NOT NULL"_s));
    QVERIFY(Ejecutar(u"INSERT INTO CONTADORES (CONTADOR, ULTIMO) VALUES ('FOLIO_TEMP', 1)"_s));
    // The second insert differs from the first only in letter case and must be refused.
    QVERIFY(!Consulta(u"INSERT INTO CONTADORES (CONTADOR, ULTIMO) VALUES ('folio_temp', 2)"_s).Ejecutar());

    // The seals keep what they held.
    QCOMPARE(ValorEntero(u"SELECT LENGTH(SELLOSAT) FROM DATOSELECTRONICA WHERE FOLIO = 1"_s), 900);
    QCOMPARE(ValorEntero(u"SELECT LENGTH(SELLO) FROM DATOSELECTRONICA WHERE FOLIO = 1"_s), 4000);

    SegundaEjecucionSinCambios();
    // The second run neither seeds COMPANIAS again nor adds another service article.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COMPANIAS"_s), 133);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS"_s), articulos + 1);
}

void tst_ActualizarEstructuraBD::companiasVaciaNoSeSiembra()
{
    // Only COMPANIAS is probed: once it is there, even empty, nothing of the
    // airtime block runs again.
    QVERIFY(Ejecutar(u"DELETE FROM COMPANIAS"_s));
    QVERIFY(Ejecutar(u"DROP TABLE DEPOSITO"_s));
    // With SERV-TELCEL removed, 15 "SERV-" articles remain, which shows the airtime block did not
    // put it back.
    QVERIFY(Ejecutar(u"DELETE FROM ARTICULOS WHERE ARTICULO = ?"_s, {u"SERV-TELCEL"_s}));
    ModEstandar::ActualizarEstructuraBD();
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COMPANIAS"_s), 0);
    // An empty column list means DEPOSITO was not created again.
    QCOMPARE(ColumnasDe(u"DEPOSITO"_s), QStringList());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM ARTICULOS WHERE ARTICULO LIKE 'SERV-%'"_s), 15);
}

void tst_ActualizarEstructuraBD::surtidoDeTicketExistenteSeConserva()
{
    // Only FACTURAS is probed; a TICKET that already has the column keeps
    // the fulfilment its windows recorded, and its failed ALTER is reported.
    QVERIFY(Ejecutar(u"ALTER TABLE TICKET ADD COLUMN SURTIDO INT"_s));
    QVERIFY(Ejecutar(u"INSERT INTO TICKET (SUCURSAL, SERIE, FOLIO, SURTIDO) VALUES (?, ?, ?, ?)"_s,
                     {u"MATRIZ"_s, u"T"_s, 1, 1}));
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO) VALUES (?, ?, ?)"_s,
                     {u"MATRIZ"_s, u"A"_s, 1}));

    MensajesGrabadora mensajes;
    ModEstandar::ActualizarEstructuraBD();
    // Exactly one critical message appears, the one for SURTIDO, while every other block passes.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico), QStringList{MsgSurtido});
    // The TICKET row keeps its 1, and the FACTURAS row gets 0 from the new column.
    QCOMPARE(ValorEntero(u"SELECT SURTIDO FROM TICKET WHERE FOLIO = 1"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT SURTIDO FROM FACTURAS WHERE FOLIO = 1"_s), 0);
}

// Each row gives an engine, one statement that breaks a single block, and the only message
// expected from the run.
void tst_ActualizarEstructuraBD::cierreFallido_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("preparar");
    QTest::addColumn<QStringList>("esperados");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Not a table: the probe finds none, the creation fails.
        QTest::newRow(NombreFila(motor, "vista DetaMovtosSerie"))
            << motor << u"CREATE VIEW DetaMovtosSerie AS SELECT 1 AS X"_s << QStringList{MsgCreateTable};
        // With ARTICULOS renamed, the NUMSERIE block fails and only its message is shown.
        QTest::newRow(NombreFila(motor, "sin ARTICULOS"))
            << motor << u"ALTER TABLE ARTICULOS RENAME TO ARTICULOS_ANTES"_s << QStringList{MsgNumSerie};
        // With TICKET dropped, only the SURTIDO message is shown.
        QTest::newRow(NombreFila(motor, "sin TICKET"))
            << motor << u"DROP TABLE TICKET"_s << QStringList{MsgSurtido};
    }
}

void tst_ActualizarEstructuraBD::cierreFallido()
{
    QFETCH(QString, preparar);
    QFETCH(QStringList, esperados);
    QVERIFY(Ejecutar(preparar));
    MensajesGrabadora mensajes;
    ModEstandar::ActualizarEstructuraBD();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico), esperados);
    // The blocks after the failing one still ran.
    QCOMPARE(ColumnaDe(u"DATOSELECTRONICA"_s, u"SELLOSAT"_s), u"SELLOSAT varchar(8000)"_s);
}

void tst_ActualizarEstructuraBD::sondaFallida()
{
    MensajesGrabadora mensajes;
    // With the main connection closed every probe fails, and the step still reports four blocks in
    // order: the serial table's connection, its creation, NUMSERIE and SURTIDO.
    ModEstandar::ConexionPrincipal().close();
    ModEstandar::ActualizarEstructuraBD();
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Critico),
             (QStringList{MsgConexionSerie, MsgCreateTable, MsgNumSerie, MsgSurtido}));
}

void tst_ActualizarEstructuraBD::ampliarSellos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("sellosat");
    QTest::addColumn<QString>("sello");
    // The rows show the rule. SELLOSAT at varchar(4999) widens all four columns to varchar(8000).
    // varchar(5000), varchar(max) and text leave all four as they are, with TIMBRADO at
    // varchar(2000). A narrow SELLOSAT next to a max SELLO widens the other three and keeps SELLO
    // at max.
    QTest::addColumn<QStringList>("finales"); // SELLOSAT, SELLO, TIMBRADO, CERTIFICADO
    // Four varchar(8000) values, one for each column in the finales order.
    const QStringList ampliadas(4, u"varchar(8000)"_s);
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "4999 se amplia"))
            << motor << u"varchar(4999)"_s << u"varchar(5000)"_s << ampliadas;
        QTest::newRow(NombreFila(motor, "5000 ya es ancho"))
            << motor << u"varchar(5000)"_s << u"varchar(5000)"_s
            << QStringList{u"varchar(5000)"_s, u"varchar(5000)"_s, u"varchar(2000)"_s, u"varchar(5000)"_s};
        QTest::newRow(NombreFila(motor, "max es ancho"))
            << motor << u"varchar(max)"_s << u"varchar(5000)"_s
            << QStringList{u"varchar(max)"_s, u"varchar(5000)"_s, u"varchar(2000)"_s, u"varchar(5000)"_s};
        QTest::newRow(NombreFila(motor, "no es varchar"))
            << motor << u"text"_s << u"varchar(5000)"_s
            << QStringList{u"text"_s, u"varchar(5000)"_s, u"varchar(2000)"_s, u"varchar(5000)"_s};
        QTest::newRow(NombreFila(motor, "sello max no se angosta"))
            << motor << u"varchar(1000)"_s << u"varchar(max)"_s
            << QStringList{u"varchar(8000)"_s, u"varchar(max)"_s, u"varchar(8000)"_s, u"varchar(8000)"_s};
    }
}

void tst_ActualizarEstructuraBD::ampliarSellos()
{
    QFETCH(QString, sellosat);
    QFETCH(QString, sello);
    QFETCH(QStringList, finales);
    const QSqlDatabase db = Principal();
    const QList<DefColumna> anteriores = {{u"SELLOSAT"_s, sellosat}, {u"SELLO"_s, sello}};
    // Sets the row's starting types through the engine's Dialecto before the run.
    for (const DefColumna &anterior : anteriores)
        QVERIFY(Dialecto::De(db).CambiarTipo(db, u"DATOSELECTRONICA"_s, anterior));
    // 999 and 1999 characters, summed to 2998 after the run, so widening has to keep what the
    // columns held.
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (FOLIO, SERIE, SELLOSAT, TIMBRADO) VALUES (?, ?, ?, ?)"_s,
                     {3, u"B"_s, QString(999, u's'), QString(1999, u't')}));

    MensajesGrabadora mensajes;
    ModEstandar::ActualizarEstructuraBD();
    QCOMPARE(mensajes.textos(), QStringList());
    QStringList reales;
    for (const QString &columna : {u"SELLOSAT"_s, u"SELLO"_s, u"TIMBRADO"_s, u"CERTIFICADO"_s})
        reales << ColumnaDe(u"DATOSELECTRONICA"_s, columna).section(u' ', 1);
    QCOMPARE(reales, finales);
    QCOMPARE(
        ValorEntero(u"SELECT LENGTH(SELLOSAT) + LENGTH(TIMBRADO) FROM DATOSELECTRONICA WHERE FOLIO = 3"_s),
        2998);

    SegundaEjecucionSinCambios();
}

KANTELO_PRUEBA(tst_ActualizarEstructuraBD)
#include "tst_ActualizarEstructuraBD.moc"
