/*
 * Tests routines that share data between workstations: concept folios taken under a lock inside
 * the caller's transaction, recalculating a supplier's balance, returning an invoice's stock to a
 * warehouse, freeing the tickets of a global invoice, checking a quantity against what was
 * invoiced, and two connections contending for one folio. init opens a fresh base for each engine
 * row and sets the session user to CAJERA, which regresarExistencias reads back from MOVTOS.QUIEN.
 * The helpers insert rows with bound parameters. A QVERIFY that fails inside a helper returns only
 * from that helper: the test is marked failed but keeps running.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"

#include "core/base/Decimal.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Importes.h"
#include "core/db/Dialecto.h"
#include "core/db/TextoUnicode.h"
#include "core/db/Transaccion.h"

#include <QDoubleSpinBox>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include <atomic>
#include <thread>

namespace {

void Articulo(const QString &codigo, const QString &tipo, double costo)
{
    // The code is used as the description too.
    QVERIFY(
        Ejecutar(QStringLiteral("INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, TIPOARTICULO, COSTOPROMEDIO) "
                                "VALUES (?, ?, ?, ?)"),
                 {codigo, codigo, tipo, costo}));
}

void Factura(const QString &serie, int folio, const QVariant &ingresoPor)
{
    // Every invoice goes to branch MATRIZ and is not cancelled. ingresoPor may be a null QVariant
    // to leave INGRESOPOR empty.
    QVERIFY(
        Ejecutar(QStringLiteral("INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, INGRESOPOR, CANCELADA) VALUES "
                                "(?, ?, ?, ?, ?)"),
                 {QStringLiteral("MATRIZ"), serie, folio, ingresoPor, 0}));
}

void Linea(const QString &serie, int folio, int partida, const QString &articulo, double cantidad)
{
    QVERIFY(
        Ejecutar(QStringLiteral(
                     "INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) VALUES (?, ?, ?, ?, ?)"),
                 {serie, folio, partida, articulo, cantidad}));
}

double Numero(const QString &sql, const QVariantList &valores = {})
{
    const QVariant valor = Valor(sql, valores);
    // NULL reads as -1, so a missing value cannot pass for a stock or balance of 0.
    return valor.isNull() ? -1 : valor.toDouble();
}

} // namespace

// init fetches motor, so every test needs a _data slot with that column, cantidadFacturada_data
// included.
class tst_DatosCompartidos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup() { m_base.Limpiar(); }

    void foliosDeConcepto_data() { AgregarMotores(); }
    void foliosDeConcepto();
    void saldoDeProveedor_data() { AgregarMotores(); }
    void saldoDeProveedor();
    void regresarExistencias_data() { AgregarMotores(); }
    void regresarExistencias();
    void facturaGlobalLiberaTickets_data() { AgregarMotores(); }
    void facturaGlobalLiberaTickets();
    void facturaSinLineasNoEscribe_data() { AgregarMotores(); }
    void facturaSinLineasNoEscribe();
    void seDeshaceConElGuardado_data() { AgregarMotores(); }
    void seDeshaceConElGuardado();
    void cantidadFacturada_data();
    void cantidadFacturada();
    void dosEstacionesFoliosDistintos_data() { AgregarMotores(); }
    void dosEstacionesFoliosDistintos();

private:
    BaseDePrueba m_base;
};

void tst_DatosCompartidos::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    ModEstandar::UsuarioSesion = QStringLiteral("CAJERA");
}

void tst_DatosCompartidos::foliosDeConcepto()
{
    MensajesGrabadora mensajes;
    {
        // Outside a save the lock would protect nothing: no statement is
        // sent, so not even an unknown concept reaches the user.
        ErrorBD fuera;
        // Outside a transaction the call returns 0 and sets the error without sending any
        // statement, so no message about the unknown concept appears.
        QCOMPARE(Zorvat::TraerFolioConcepto(QStringLiteral("XYZ"), &fuera), 0);
        QVERIFY(fuera.hay());
        QCOMPARE(fuera.descripcion(),
                 QStringLiteral("El folio del concepto XYZ se toma sólo dentro de la operación que lo guarda"));
        QVERIFY(mensajes.mensajes().isEmpty());
    }

    Transaccion guardado;
    QVERIFY(guardado.Valida());
    // Seeded folio 0 gives 1: the routine returns the stored folio plus one.
    QCOMPARE(Zorvat::TraerFolioConcepto(QStringLiteral("COM+")), 1);
    QVERIFY(Zorvat::GuardarFolioConcepto(QStringLiteral("COM+"), 40000)); // beyond 16 bits
    // Stored 40000 gives 40001 with no 16-bit wrap. The concept is found whatever its case.
    QCOMPARE(Zorvat::TraerFolioConcepto(QStringLiteral("com+")), 40001);
    QVERIFY(mensajes.mensajes().isEmpty());

    ErrorBD error;
    QCOMPARE(Zorvat::TraerFolioConcepto(QStringLiteral("XYZ"), &error), 0);
    // An unknown concept inside a transaction does not set the error. Instead it shows one message
    // with no icon.
    QVERIFY(!error.hay());
    QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("El concepto XYZ no se encuentra registrado")});
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Ninguno);
    QCOMPARE(mensajes.mensajes().first().titulo, QStringLiteral("Kantelo"));

    // A concept without a folio is a failure for the caller, not folio 1.
    QVERIFY(Ejecutar(QStringLiteral("UPDATE CONCEPTOS SET FOLIO = NULL WHERE CONCEPTO = ?"),
                     {QStringLiteral("AP")}));
    // A NULL folio gives 0 with the error set, so the caller cannot save folio 1 by mistake.
    QCOMPARE(Zorvat::TraerFolioConcepto(QStringLiteral("AP"), &error), 0);
    QVERIFY(error.hay());
}

void tst_DatosCompartidos::saldoDeProveedor()
{
    const QString registro =
        QStringLiteral("INSERT INTO REGISTROS (FOLIO, PROVEEDOR, SALDO, STATUS) VALUES (?, ?, ?, ?)");
    QVERIFY(Ejecutar(registro, {1, QStringLiteral("1"), 100.5, QStringLiteral("A")}));
    QVERIFY(Ejecutar(registro, {2, QStringLiteral("1"), 50, QStringLiteral("C")}));
    QVERIFY(Ejecutar(registro, {3, QStringLiteral("2"), 7, QStringLiteral("A")}));
    QVERIFY(Zorvat::ActualizarSaldoProveedor(QStringLiteral("1")));
    // Supplier 1 sums its rows whatever their STATUS: 100.5 + 50 = 150.5. Supplier 2's row is not
    // counted.
    QCOMPARE(Numero(QStringLiteral("SELECT SALDO FROM PROVEEDORES WHERE PROVEEDOR = 1")), 150.5);

    QVERIFY(Ejecutar(QStringLiteral("UPDATE PROVEEDORES SET SALDO = ?"), {3}));
    ErrorBD error;
    // An unknown supplier fails with an error. A code that is not a number also fails, and no
    // balance moves from 3.
    QVERIFY(!Zorvat::ActualizarSaldoProveedor(QStringLiteral("9"), &error));
    QVERIFY(error.hay());
    QVERIFY(!Zorvat::ActualizarSaldoProveedor(QStringLiteral("1 OR 1=1"), &error));
    QCOMPARE(Numero(QStringLiteral("SELECT SALDO FROM PROVEEDORES WHERE PROVEEDOR = 1")), 3.0);

    // Rows without a balance do not count; the rest add up exactly.
    for (int folio = 4; folio <= 6; ++folio)
        QVERIFY(Ejecutar(registro, {folio, QStringLiteral("3"), ModEstandar::ValorSql(Decimal::Leer(QStringLiteral("0.075"))),
                                    QStringLiteral("A")}));
    QVERIFY(Ejecutar(registro, {7, QStringLiteral("3"), QVariant(), QStringLiteral("A")}));
    QVERIFY(Ejecutar(QStringLiteral("INSERT INTO PROVEEDORES (PROVEEDOR, NOMBRE) VALUES (?, ?)"),
                     {3, QStringLiteral("TRES")}));
    // Three rows of exactly 0.075 and one NULL give 0.225. The NULL row adds nothing.
    QVERIFY(Zorvat::ActualizarSaldoProveedor(QStringLiteral("3")));
    Consulta saldo(QStringLiteral("SELECT SALDO FROM PROVEEDORES WHERE PROVEEDOR = ?"));
    // NumerosExactos is set before the value is bound, and LeerImporte reads 5 decimals, so 0.225
    // comes back without the error a double would add.
    saldo.NumerosExactos() << 3;
    QVERIFY(saldo.Ejecutar() && saldo.Siguiente());
    const Decimal leido = ModEstandar::LeerImporte(saldo.Valor(0), 5);
    QCOMPARE(leido, Decimal::Leer(QStringLiteral("0.225")));
    // Exact 0.225 rounds to 0.23. The double nearest 0.225 lies just below it and could round to
    // 0.22.
    QCOMPARE(leido.Redondear(2).Texto(), QStringLiteral("0.23"));
}

void tst_DatosCompartidos::regresarExistencias()
{
    Articulo(QStringLiteral("SERV"), QStringLiteral("S"), 0);
    Articulo(QStringLiteral("TORNILLO"), QStringLiteral("M"), 1.25);
    // A code with an apostrophe and a lower-case type m must still count as merchandise.
    Articulo(QStringLiteral("O'NEIL"), QStringLiteral("m"), 4);
    const QString existencia =
        QStringLiteral("INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, EXISTENCIA) VALUES (?, ?, ?)");
    QVERIFY(Ejecutar(existencia, {QStringLiteral("2"), QStringLiteral("TORNILLO"), 10}));
    // TORNILLO starts with 10 in warehouse 2 and 99 in warehouse 1.
    QVERIFY(Ejecutar(existencia, {QStringLiteral("1"), QStringLiteral("TORNILLO"), 99}));
    Factura(QStringLiteral("A"), 57, QStringLiteral("VENTA"));
    // The first line is a service: the merchandise after it still goes back.
    Linea(QStringLiteral("A"), 57, 1, QStringLiteral("SERV"), 1);
    Linea(QStringLiteral("A"), 57, 2, QStringLiteral("TORNILLO"), 2.5);
    Linea(QStringLiteral("A"), 57, 3, QStringLiteral("O'NEIL"), 3.5);
    Linea(QStringLiteral("A"), 57, 4, QStringLiteral("TORNILLO"), 1);
    // Series B shares folio 57 and must not be returned: its 100 would show up in warehouse 2.
    Factura(QStringLiteral("B"), 57, QStringLiteral("VENTA"));
    Linea(QStringLiteral("B"), 57, 1, QStringLiteral("TORNILLO"), 100);

    ErrorBD error;
    QVERIFY2(Zorvat::RegresarExistenciasFactura(2, QStringLiteral("FAC+"), QStringLiteral("A"), 57, &error),
             qPrintable(error.descripcion()));

    // One header per invoice: MOVIMIENTO and REFERENCIA take the folio, CPTOREF the series, and
    // QUIEN the session user set in init.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM MOVTOS")), 1);
    Consulta encabezado(QStringLiteral("SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, QUIEN, FECHA FROM MOVTOS"));
    QVERIFY(encabezado.Ejecutar() && encabezado.Siguiente());
    QCOMPARE(encabezado.Valor(0).toString(), QStringLiteral("2"));
    QCOMPARE(encabezado.Valor(1).toString(), QStringLiteral("FAC+"));
    QCOMPARE(encabezado.Valor(2).toInt(), 57);
    QCOMPARE(encabezado.Valor(3).toString(), QStringLiteral("A"));
    QCOMPARE(encabezado.Valor(4).toInt(), 57);
    QCOMPARE(encabezado.Valor(5).toString(), QStringLiteral("CAJERA"));
    QVERIFY(qAbs(encabezado.Valor(6).toDateTime().secsTo(QDateTime::currentDateTime())) < 120);

    QStringList lineas;
    Consulta detalle(QStringLiteral("SELECT PARTIDA, ARTICULO, CANTIDAD, COSTO FROM DETAMOVTOS "
                                    "WHERE CONCEPTO = 'FAC+' AND MOVIMIENTO = 57 ORDER BY PARTIDA"));
    QVERIFY(detalle.Ejecutar());
    while (detalle.Siguiente())
        lineas << QStringLiteral("%1|%2|%3|%4").arg(detalle.Valor(0).toInt()).arg(detalle.Valor(1).toString())
                      .arg(detalle.Valor(2).toDouble()).arg(detalle.Valor(3).toDouble());
    // Every line is copied with its partida, the service included, at the article's COSTOPROMEDIO.
    QCOMPARE(lineas, QStringList({QStringLiteral("1|SERV|1|0"), QStringLiteral("2|TORNILLO|2.5|1.25"),
                                  QStringLiteral("3|O'NEIL|3.5|4"), QStringLiteral("4|TORNILLO|1|1.25")}));
    // The concept's folio is set to the invoice folio.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC+'")), 57);

    // Exact quantities back into warehouse 2; a missing stock row is made; services hold none.
    QCOMPARE(Numero(QStringLiteral("SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '2' AND ARTICULO = 'TORNILLO'")), 13.5);
    QCOMPARE(Numero(QStringLiteral("SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '2' AND ARTICULO = ?"),
                    {QStringLiteral("O'NEIL")}),
             3.5);
    QCOMPARE(Numero(QStringLiteral("SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'TORNILLO'")), 99.0);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM EXISTENCIAS WHERE ARTICULO = 'SERV'")), 0);

    // Tenths returned one invoice at a time add up to exactly one unit: the
    // stored stock never drifts by the doubles SQLite keeps it in.
    Articulo(QStringLiteral("ARANDELA"), QStringLiteral("M"), 1);
    // Ten returns of 0.1 each into warehouse 3 must make exactly 1.
    for (int folio = 60; folio < 70; ++folio) {
        Factura(QStringLiteral("D"), folio, QStringLiteral("VENTA"));
        Linea(QStringLiteral("D"), folio, 1, QStringLiteral("ARANDELA"), 0.1);
        QVERIFY(Zorvat::RegresarExistenciasFactura(3, QStringLiteral("FAC+"), QStringLiteral("D"), folio));
    }
    // Compared by the database itself: QCOMPARE of doubles would forgive the drift.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM EXISTENCIAS WHERE ALMACEN = '3' "
                                        "AND ARTICULO = 'ARANDELA' AND EXISTENCIA = 1")),
             1);
    // The routine leaves no transaction open when it was called outside one.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

void tst_DatosCompartidos::facturaGlobalLiberaTickets()
{
    // The lower-case value in INGRESOPOR marks a global invoice.
    Factura(QStringLiteral("G"), 3, QStringLiteral("venta global"));
    Linea(QStringLiteral("G"), 3, 1, QStringLiteral("TORNILLO"), 5);
    const QString ticket =
        QStringLiteral("INSERT INTO TICKET (SUCURSAL, SERIE, FOLIO, SERIEREFERENCIA, FOLIOREFERENCIA) "
                       "VALUES (?, ?, ?, ?, ?)");
    for (int folio : {10, 11})
        QVERIFY(
            Ejecutar(ticket, {QStringLiteral("MATRIZ"), QStringLiteral("A"), folio, QStringLiteral("G"), 3}));
    // Ticket 12 refers to another invoice (G 4) and must keep its reference.
    QVERIFY(Ejecutar(ticket, {QStringLiteral("MATRIZ"), QStringLiteral("A"), 12, QStringLiteral("G"), 4}));

    QVERIFY(Zorvat::RegresarExistenciasFactura(1, QStringLiteral("FAC+"), QStringLiteral("G"), 3));
    // Tickets 10 and 11 get folio 0 and an empty series back.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM TICKET WHERE FOLIOREFERENCIA = 0 AND SERIEREFERENCIA = ''")), 2);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT FOLIOREFERENCIA FROM TICKET WHERE FOLIO = 12")), 4);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM MOVTOS")), 0);
    // A global invoice frees its tickets and writes neither a movement nor stock, although it has
    // a line.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM EXISTENCIAS")), 0);
}

void tst_DatosCompartidos::facturaSinLineasNoEscribe()
{
    Factura(QStringLiteral("A"), 8, QVariant());
    // An invoice with no lines succeeds, writes no movement and leaves the concept's folio at 0.
    QVERIFY(Zorvat::RegresarExistenciasFactura(1, QStringLiteral("FAC+"), QStringLiteral("A"), 8));
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM MOVTOS")), 0);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC+'")), 0);
}

void tst_DatosCompartidos::seDeshaceConElGuardado()
{
    Articulo(QStringLiteral("TORNILLO"), QStringLiteral("M"), 1);
    Factura(QStringLiteral("A"), 5, QVariant());
    Linea(QStringLiteral("A"), 5, 1, QStringLiteral("TORNILLO"), 2);
    {
        Transaccion cancelacion;
        QVERIFY(Zorvat::RegresarExistenciasFactura(1, QStringLiteral("FAC+"), QStringLiteral("A"), 5));
        // The routine runs inside the caller's transaction instead of committing its own.
        QCOMPARE(ModEstandar::TransaccionAbierta, 1); // still the caller's save
        // The caller gives up: the return goes with it.
    }
    // The Transaccion ended without Confirmar, and the movement, the stock and the folio are all
    // gone with it.
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM MOVTOS")), 0);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM EXISTENCIAS")), 0);
    QCOMPARE(ValorEntero(QStringLiteral("SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC+'")), 0);
}

void tst_DatosCompartidos::cantidadFacturada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<Decimal>("cantidad");
    QTest::addColumn<QString>("aviso"); // the quantity as the warning shows it; empty: none
    const auto D = [](const char *texto) { return Decimal::Leer(QString::fromLatin1(texto)); };
    for (const QString &m : BaseDePrueba::Motores()) {
        // TORNILLO is invoiced as 2 + 1.5 = 3.5, so 3.5 passes and 3.6 or 4.5 are warned.
        QTest::newRow(NombreFila(m, "igual a lo vendido en dos lineas")) << m << "A" << "TORNILLO" << D("3.5") << "";
        QTest::newRow(NombreFila(m, "una fraccion mas")) << m << "A" << "TORNILLO" << D("3.6") << "3.6";
        QTest::newRow(NombreFila(m, "una unidad mas")) << m << "A" << "TORNILLO" << D("4.5") << "4.5";
        // Blanks and case in the series and article still match the invoice. The warning shows the
        // article as it was given and the quantity as 4.
        QTest::newRow(NombreFila(m, "serie y articulo con blancos")) << m << "A  " << "tornillo " << D("4.0") << "4";
        // An article the invoice does not hold gives no warning, not even for 9.
        QTest::newRow(NombreFila(m, "articulo que no se facturo")) << m << "A" << "CLAVO" << D("9") << "";
        // 0.1 + 0.2 in doubles passes 0.3; added exactly it does not.
        QTest::newRow(NombreFila(m, "decimos sumados exactos")) << m << "A" << "ARANDELA" << D("0.3") << "";
        // As the row names say, 0.00001 is the smallest step the column keeps, so 0.30001 exceeds
        // 0.3 while 0.300004 does not.
        QTest::newRow(NombreFila(m, "la menor fraccion de la columna mas"))
            << m << "A" << "ARANDELA" << D("0.30001") << "0.30001";
        QTest::newRow(NombreFila(m, "menos de lo que la columna guarda")) << m << "A" << "ARANDELA" << D("0.300004") << "";
    }
}

void tst_DatosCompartidos::cantidadFacturada()
{
    QFETCH(QString, serie);
    QFETCH(QString, articulo);
    QFETCH(Decimal, cantidad);
    QFETCH(QString, aviso);
    const bool excede = !aviso.isEmpty();
    Factura(QStringLiteral("A"), 70, QVariant());
    Linea(QStringLiteral("A"), 70, 1, QStringLiteral("TORNILLO"), 2);
    Linea(QStringLiteral("A"), 70, 2, QStringLiteral("TUERCA"), 50);
    Linea(QStringLiteral("A"), 70, 3, QStringLiteral("TORNILLO"), 1.5);
    // The tenths are bound through ValorSql so they are stored as exact decimals.
    for (const auto &[partida, decimos] : {std::pair{4, "0.1"}, std::pair{5, "0.2"}})
        QVERIFY(Ejecutar(QStringLiteral("INSERT INTO DETFAC (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {QStringLiteral("A"), 70, partida, QStringLiteral("ARANDELA"),
                          ModEstandar::ValorSql(Decimal::Leer(QString::fromLatin1(decimos)))}));

    MensajesGrabadora mensajes;
    QDoubleSpinBox caja;
    caja.show();
    QCOMPARE(Zorvat::ValidarCantidadFacturada(serie, 70, articulo, cantidad, &caja), excede);
    // The test expects the box to stay visible when the quantity passes and not when it is warned.
    QCOMPARE(caja.isVisible(), !excede);
    if (excede)
        QCOMPARE(mensajes.textos(), QStringList{QStringLiteral("La cantidad ") + aviso +
                                                QStringLiteral(" del Articulo ") + articulo +
                                                QStringLiteral(" es mayor a la cantidad Facturada ")});
    else
        QVERIFY(mensajes.mensajes().isEmpty());
}

void tst_DatosCompartidos::dosEstacionesFoliosDistintos()
{
    // The other workstation asks for the same concept's folio while this one
    // holds it; it must wait and then get the next number, never the same.
    const QSqlDatabase principal = ModEstandar::ConexionPrincipal();
    // A QSqlDatabase connection may only be used from the thread that made it, so the other thread
    // opens its own connection from these copied settings.
    const QString driver = principal.driverName();
    const QString base = principal.databaseName();
    const QString host = principal.hostName();
    const int puerto = principal.port();
    const QString usuario = m_base.usuario;
    const QString clave = m_base.password;
    // suyo and falla are written by the other thread and read only after join. The two flags are
    // read while it runs, hence atomic.
    qint64 suyo = -1;
    QString falla;
    std::atomic<bool> pidio = false;
    std::atomic<bool> obtuvo = false;

    // This station takes folio 1 and holds its lock until the transaction ends.
    Transaccion guardado;
    QVERIFY(guardado.Valida());
    const qint64 mio = Zorvat::TraerFolioConcepto(QStringLiteral("VTA-"));
    QCOMPARE(mio, 1);

    std::thread otra([&] {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(driver, QStringLiteral("otra-estacion"));
            db.setHostName(host);
            db.setPort(puerto);
            db.setDatabaseName(base);
            db.setUserName(usuario);
            db.setPassword(clave);
            // The busy timeout makes the SQLite connection wait for the lock, up to 10 seconds,
            // instead of failing at once.
            db.setConnectOptions(driver == QLatin1String("QSQLITE") ? QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=10000")
                                                                   : QString());
            QSqlQuery q(db);
            const bool abierta = db.open() && Zorvat::PrepararConexion(db);
            // Set just before the locking query, so the main thread knows the other station is
            // about to wait.
            pidio = true;
            if (!abierta || !q.exec(Dialecto::De(db).SentenciaIniciarTransaccion()) ||
                !q.exec(QStringLiteral("SELECT FOLIO + 1 FROM CONCEPTOS WHERE CONCEPTO = 'VTA-'") +
                        Dialecto::De(db).ClausulaBloqueo()) ||
                !q.next())
                falla = q.lastError().text() + db.lastError().text();
            else
                suyo = q.value(0).toLongLong();
            obtuvo = true;
            // The query is finished before COMMIT so the transaction can end.
            q.finish();
            QSqlQuery(db).exec(QStringLiteral("COMMIT"));
            db.close();
        }
        // db was a local in the inner block and is already destroyed here, as removeDatabase
        // needs.
        QSqlDatabase::removeDatabase(QStringLiteral("otra-estacion"));
    });
    // A failed check must not leave the other workstation waiting forever.
    const auto soltar = qScopeGuard([&] {
        guardado.Deshacer();
        if (otra.joinable())
            otra.join();
    });
    QTRY_VERIFY(pidio.load());
    if (driver == QLatin1String("QPSQL")) {
        // The server itself says that the other session waits for a lock.
        QTRY_VERIFY(ValorEntero(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                "WHERE datname = current_database() AND wait_event_type = 'Lock'")) > 0);
    } else {
        // SQLite keeps a waiting connection retrying in its own loop: it has
        // had time to pass a lock that were not there.
        QTest::qWait(200);
    }
    // Without the lock it would have read the same folio by now.
    QVERIFY2(!obtuvo.load(), "la otra estación leyó el folio sin esperar al bloqueo");
    // The folio is saved and committed, so the other station can only read 1 + 1 = 2.
    QVERIFY(Zorvat::GuardarFolioConcepto(QStringLiteral("VTA-"), mio));
    QVERIFY(guardado.Confirmar());
    otra.join();
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    // The other station got 2, never this station's 1.
    QCOMPARE(suyo, 2);
}

KANTELO_PRUEBA(tst_DatosCompartidos)
#include "tst_DatosCompartidos.moc"
