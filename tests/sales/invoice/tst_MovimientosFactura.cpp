#include "BaseDePrueba.h"
#include "DatosFacturacion.h"
#include "FabricaTickets.h"
#include "OtraEstacion.h"
#include "Pruebas.h"

#include "sales/invoice/MovimientosFactura.h"
#include "sales/pos/ModVentaMostradorFolios.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/DatosCompartidos.h"
#include "core/db/Importes.h"
#include "core/db/Transaccion.h"
#include "doclines/GridDocumento.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;
using DatosFacturacion::FallarEn;

namespace {

namespace ColLinea = ModMSFlexGrid::ColLinea;

const QString Serie = u"A"_s;
constexpr qint32 Folio = 500;
const QString Equipo = u"CAJA-1"_s;

// A grid line: article, description, quantity, unit, price, tax, discount,
// amount, and the warehouse and folio of the ticket it came from.
QStringList Linea(const QString &articulo, const QString &descripcion, const QString &cantidad,
                  const QString &precio, const QString &importe, const QString &almacen = {},
                  const QString &ticket = {})
{
    QStringList linea(20);
    linea[ColLinea::Articulo] = articulo;
    linea[ColLinea::Descripcion] = descripcion;
    linea[ColLinea::Cantidad] = cantidad;
    linea[ColLinea::Unidad] = u" PZA "_s;
    linea[ColLinea::Precio] = precio;
    linea[ColLinea::Impuesto] = u"16"_s;
    linea[ColLinea::Descuento] = u"0"_s;
    linea[ColLinea::Importe] = importe;
    linea[ColLinea::Almacen] = almacen;
    linea[ColLinea::FolioReferencia] = ticket;
    return linea;
}

// A cash invoice A-500 of branch S1, warehouse 1 (typed with blanks
// around), typed in the window: A1 twice, B2 with a thousands comma in its
// amount, the service S1 and C3, which has no stock row.
DocumentoCapturado Factura()
{
    DocumentoCapturado doc;
    doc.cmbDocumento = u"Factura"_s;
    doc.cmbSucursal = u"S1"_s;
    doc.CmbAlmacen = u" 1 "_s;
    doc.cmbTipoMoneda = u"MXN"_s;
    doc.tdbTipoCambio = Decimal::Leer(u"1"_s);
    doc.tdbTotal = Decimal::Leer(u"1348.5"_s);
    doc.txtNumCtaPag = u"4321"_s;
    doc.IdClienteSeleccionado = DatosFacturacion::Cliente(u"ABARROTES EL SOL"_s);
    doc.lineas = {Linea(u"A1"_s, u"monitor  24"_s, u"2"_s, u"100.00"_s, u"200.00"_s),
                  Linea(u"B2"_s, u"teclado d'oro"_s, u" 1.5 "_s, u"700"_s, u"1,050.00"_s),
                  Linea(u"S1"_s, u"instalación"_s, u"1"_s, u"50"_s, u"50"_s),
                  Linea(u"A1"_s, u"monitor 24"_s, u"0.333333"_s, u"100"_s, u"33.3333"_s),
                  Linea(u"C3"_s, u"llave"_s, u"3"_s, u"5"_s, u"15"_s)};
    doc.PartidasFactura = qint32(doc.lineas.size());
    return doc;
}

// Each value of a row as "COLUMN=value": numbers by value (1.50 reads
// 1.5 on both engines), NULL as "<nulo>".
QStringList Celdas(const QSqlQuery &q)
{
    QStringList celdas;
    const QSqlRecord registro = q.record();
    for (int i = 0; i < registro.count(); ++i) {
        const QVariant v = q.value(i);
        const Decimal numero = ModEstandar::LeerImporte(v, 6);
        celdas << registro.fieldName(i).toUpper() + u"="_s +
                      (v.isNull() ? u"<nulo>"_s : numero.Valido() ? numero.Normalizado().Texto() : v.toString());
    }
    return celdas;
}

QList<QStringList> Filas(const QString &sql, const QVariantList &valores = {})
{
    Consulta q(sql);
    q.NumerosExactos();
    for (const QVariant &v : valores)
        q << v;
    QList<QStringList> filas;
    if (!q.Ejecutar())
        return {{q.Error().descripcion()}};
    while (q.Siguiente())
        filas << Celdas(q.query());
    return filas;
}

// A value of each row, as text.
QStringList Valores(const QString &sql, const QVariantList &valores = {})
{
    QStringList valoresFilas;
    for (const QStringList &fila : Filas(sql, valores))
        for (const QString &celda : fila)
            valoresFilas << celda.section(u'=', 1);
    return valoresFilas;
}

// The stock of the warehouse, "ARTICLE stock/initial/reserved" by article.
QStringList Existencias(const QString &almacen)
{
    QStringList filas;
    for (const QStringList &fila :
         Filas(u"SELECT ARTICULO, EXISTENCIA, INICIAL, APARTADO FROM EXISTENCIAS WHERE ALMACEN = ? ORDER BY ARTICULO"_s,
               {almacen}))
        filas << fila.value(0).section(u'=', 1) + u" "_s + fila.value(1).section(u'=', 1) + u"/"_s +
                     fila.value(2).section(u'=', 1) + u"/"_s + fila.value(3).section(u'=', 1);
    return filas;
}

// The tickets, "warehouse/folio series-folio of the invoice that took it".
QStringList MarcasTickets()
{
    return Valores(u"SELECT CAST(ALMACEN AS VARCHAR(10)) || '/' || CAST(FOLIO AS VARCHAR(10)) || ' ' || "
                   u"COALESCE(SERIEREFERENCIA, '') || '-' || COALESCE(CAST(FOLIOREFERENCIA AS VARCHAR(10)), '') "
                   u"FROM TICKET ORDER BY ALMACEN, FOLIO"_s);
}

// Everything the steps write: tickets and their lines, movements and their
// lines, stock, the concept's folio and the invoice's balance.
QStringList Estado()
{
    QStringList estado;
    for (const QString &tabla : {u"TICKET"_s, u"DETTICKET"_s, u"MOVTOS"_s, u"DETAMOVTOS"_s})
        estado << tabla + u" "_s + QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + tabla));
    estado << MarcasTickets() << Existencias(u"1"_s) << Existencias(u"2"_s)
           << Valores(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s)
           << Valores(u"SELECT SALDO, FOLIOANTERIOR FROM FACTURAS WHERE SUCURSAL = 'S1' AND SERIE = ? AND FOLIO = ?"_s,
                      {Serie, Folio});
    return estado;
}

// Each change of a stock row leaves its article in ORDEN, in the order the
// rows were changed.
bool AnotarOrdenExistencias()
{
    if (ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE")
        return Ejecutar(u"CREATE TABLE ORDEN (N INTEGER PRIMARY KEY AUTOINCREMENT, ARTICULO VARCHAR(25))"_s) &&
               Ejecutar(u"CREATE TRIGGER ANOTAR AFTER UPDATE ON EXISTENCIAS "
                        u"BEGIN INSERT INTO ORDEN (ARTICULO) VALUES (NEW.ARTICULO); END"_s);
    return Ejecutar(u"CREATE TABLE ORDEN (N SERIAL PRIMARY KEY, ARTICULO VARCHAR(25))"_s) &&
           Ejecutar(u"CREATE FUNCTION ANOTAR() RETURNS trigger AS $$ BEGIN "
                    u"INSERT INTO ORDEN (ARTICULO) VALUES (NEW.ARTICULO); RETURN NEW; END $$ LANGUAGE plpgsql"_s) &&
           Ejecutar(u"CREATE TRIGGER ANOTAR AFTER UPDATE ON EXISTENCIAS FOR EACH ROW EXECUTE FUNCTION ANOTAR()"_s);
}

// 'paso' runs in a save of this workstation while another workstation holds
// 'sql' (which changes one row) uncommitted: on PostgreSQL the other one
// commits once it sees this one wait for it; on SQLite this save's begin
// waits. The step's result, and the save's commit, in 'resultado'; what
// went wrong with the other workstation, or nothing.
QString ConOtraEstacion(const BaseDePrueba &base, const QString &sql, const std::function<bool()> &paso,
                        bool &resultado)
{
    OtraEstacion otra(base, [sql](QSqlDatabase &db) {
        QSqlQuery q(db);
        return q.exec(sql) && q.numRowsAffected() == 1;
    });
    if (!otra.EsperarTrabajo())
        return u"la otra estación no hizo su trabajo: "_s + otra.Falla();
    otra.Pedir();
    {
        Transaccion guardado;
        resultado = guardado.Valida() && paso() && guardado.Confirmar();
    }
    if (!otra.Terminar())
        return otra.Falla();
    if (base.motor == u"pg"_s && !otra.SeVioEsperar())
        return u"no esperó a la otra estación"_s;
    return {};
}

// Seconds between a stored time and the server's clock.
qint64 Desfase(const QVariant &hora)
{
    return qAbs(hora.toDateTime().secsTo(QDateTime::currentDateTime()));
}

} // namespace

// The cash ticket, the "FAC-" stock movement and the ticket marks that a
// generated invoice writes inside its save, and the one ticket sequence.
class tst_MovimientosFactura : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void folioTicket_data();
    void folioTicket();
    void folioTicketOtraEstacion_data() { AgregarMotores(); }
    void folioTicketOtraEstacion();
    void ticketContado_data() { AgregarMotores(); }
    void ticketContado();
    void movimiento_data() { AgregarMotores(); }
    void movimiento();
    void pasosPorDocumento_data();
    void pasosPorDocumento();
    void marcas_data();
    void marcas();
    void marcaDeOtraEstacion_data() { AgregarMotores(); }
    void marcaDeOtraEstacion();
    void existenciasFaltantes_data() { AgregarMotores(); }
    void existenciasFaltantes();
    void existenciasOtraEstacion_data() { AgregarMotores(); }
    void existenciasOtraEstacion();
    void conceptoMovimiento_data() { AgregarMotores(); }
    void conceptoMovimiento();
    void falla_data();
    void falla();
    void fueraDelGuardado_data() { AgregarMotores(); }
    void fueraDelGuardado();

private:
    BaseDePrueba m_base;
};

void tst_MovimientosFactura::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosFacturacion::Preparar(m_base, motor));
    ModEstandar::NombreEquipo = Equipo;
    // The invoice's header as its save wrote it; each article its own cost;
    // the service has stock in warehouse 1; "FAC-" last gave 41.
    QVERIFY(Ejecutar(u"INSERT INTO FACTURAS (CANCELADA, SUCURSAL, SERIE, FOLIO, TOTAL, SALDO, FOLIOANTERIOR) "
                     u"VALUES (0, 'S1', ?, ?, 1348.5, 1348.5, NULL)"_s,
                     {Serie, Folio}));
    QVERIFY(Ejecutar(u"UPDATE ARTICULOS SET COSTOPROMEDIO = CASE ARTICULO WHEN 'A1' THEN 80.25 WHEN 'B2' THEN 12.5 "
                     u"WHEN 'C3' THEN 7 ELSE 0 END"_s));
    QVERIFY(Ejecutar(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, EXISTENCIA) VALUES ('1', 'S1', 2)"_s));
    QVERIFY(Ejecutar(u"UPDATE CONCEPTOS SET FOLIO = 41 WHERE CONCEPTO = 'FAC-'"_s));
}

void tst_MovimientosFactura::cleanup()
{
    ModEstandar::NombreEquipo.clear();
    m_base.Limpiar();
}

void tst_MovimientosFactura::folioTicket_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("tickets"); // "branch/folio/series/cancelled"
    QTest::addColumn<qint32>("esperado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "primer ticket")) << motor << QStringList() << 1;
        QTest::newRow(NombreFila(motor, "la otra sucursal sigue la secuencia"))
            << motor << QStringList{u"S1/1/A/0"_s, u"S1/2/A/0"_s, u"S1/3/A/0"_s, u"S1/4/A/0"_s, u"S1/5/A/0"_s} << 6;
        QTest::newRow(NombreFila(motor, "cancelados y otra serie cuentan"))
            << motor << QStringList{u"S2/4/A/0"_s, u"S2/8/A/1"_s, u"S1/9/B/0"_s} << 10;
    }
}

// One sequence across branches and series: the counter sale, the cash
// income and the cash invoice all take the largest folio plus one.
void tst_MovimientosFactura::folioTicket()
{
    QFETCH(QStringList, tickets);
    QFETCH(qint32, esperado);
    for (const QString &t : std::as_const(tickets)) {
        DatosTicket d;
        d.sucursal = t.section(u'/', 0, 0);
        d.folio = t.section(u'/', 1, 1).toInt();
        d.serie = t.section(u'/', 2, 2);
        d.cancelada = t.section(u'/', 3, 3) == u"1";
        QVERIFY(crearTicket(d));
    }
    Transaccion guardado;
    QVERIFY(guardado.Valida());
    ErrorBD error;
    QCOMPARE(ModFacturacion::TraeFolioTicket(u"S2"_s, &error), esperado);
    QCOMPARE(ModVentaMostrador::TraeFolioTicket(&error), esperado);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QVERIFY(guardado.Confirmar());
}

// Another workstation writing a ticket holds this save's folio back until
// it commits, and this one then takes the next.
void tst_MovimientosFactura::folioTicketOtraEstacion()
{
    QVERIFY(crearTicket());
    qint32 folio = 0;
    ErrorBD error;
    bool ok = false;
    const QString falla = ConOtraEstacion(
        m_base, u"INSERT INTO TICKET (CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE) VALUES (0, 'S2', 1, 7, 'A')"_s,
        [&] { return (folio = ModVentaMostrador::TraeFolioTicket(&error)) > 0; }, ok);
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QVERIFY2(ok, qPrintable(error.descripcion()));
    QCOMPARE(folio, 8);
}

// The cash invoice's ticket: paid in cash for the whole total, one line per
// invoice line, numbered after the other branch's tickets; the invoice
// points at it with no balance.
void tst_MovimientosFactura::ticketContado()
{
    for (qint32 folio = 1; folio <= 5; ++folio) {
        DatosTicket d;
        d.sucursal = u"S2"_s;
        d.folio = folio;
        QVERIFY(crearTicket(d));
    }
    const DocumentoCapturado doc = Factura();
    qint32 ticket = 0;
    ErrorBD error;
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        QVERIFY2(GuardarTicketContado(doc, Serie, Folio, &error, &ticket), qPrintable(error.descripcion()));
        QVERIFY(guardado.Confirmar());
    }
    QCOMPARE(ticket, 6);
    const QList<QStringList> encabezado = Filas(
        u"SELECT CANCELADA, SUCURSAL, ALMACEN, FOLIO, SERIE, IDCLIENTE, PAGO1, PAGO2, PAGO3, PAGO4, DESCPAGO1, "
        u"DESCPAGO2, DESCPAGO3, DESCPAGO4, IMPORTE, CAMBIO, MONEDA, TIPOCAMBIO, NUMCTAPAGO, FOLIOREFERENCIA, "
        u"SERIEREFERENCIA, QUE, QUIEN, DONDE FROM TICKET WHERE FOLIO = 6"_s);
    QCOMPARE(encabezado.size(), 1);
    QCOMPARE(encabezado.first(),
             (QStringList{u"CANCELADA=0"_s, u"SUCURSAL=S1"_s, u"ALMACEN=1"_s, u"FOLIO=6"_s, u"SERIE=A"_s,
                          u"IDCLIENTE="_s + QString::number(doc.IdClienteSeleccionado), u"PAGO1=1348.5"_s,
                          u"PAGO2=0"_s, u"PAGO3=0"_s, u"PAGO4=0"_s, u"DESCPAGO1=Efectivo"_s, u"DESCPAGO2=Tarjeta"_s,
                          u"DESCPAGO3=Vales"_s, u"DESCPAGO4=Otro..."_s, u"IMPORTE=1348.5"_s, u"CAMBIO=0"_s,
                          u"MONEDA=MXN"_s, u"TIPOCAMBIO=1"_s, u"NUMCTAPAGO=4321"_s, u"FOLIOREFERENCIA=500"_s,
                          u"SERIEREFERENCIA=A"_s, u"QUE=A"_s, u"QUIEN=CAJERO"_s, u"DONDE=CAJA-1"_s}));
    Consulta horas(u"SELECT FECHA, CUANDO FROM TICKET WHERE FOLIO = 6"_s);
    QVERIFY(horas.Ejecutar() && horas.Siguiente());
    QVERIFY2(Desfase(horas.Valor(0)) < 300, qPrintable(horas.Valor(0).toString()));
    QVERIFY2(Desfase(horas.Valor(1)) < 300, qPrintable(horas.Valor(1).toString()));

    const QList<QStringList> lineas =
        Filas(u"SELECT ALMACEN, FOLIO, SERIE, PARTIDA, ARTICULO, DESCRIPCION, CANTIDAD, UNIDAD, PRECIO, IMPUESTO, "
              u"DESCUENTOART, IMPORTE, QUE, QUIEN, DONDE FROM DETTICKET ORDER BY PARTIDA"_s);
    const auto linea = [](int partida, const QString &articulo, const QString &descripcion, const QString &cantidad,
                          const QString &precio, const QString &importe) {
        return QStringList{u"ALMACEN=1"_s, u"FOLIO=6"_s, u"SERIE=A"_s, u"PARTIDA="_s + QString::number(partida),
                           u"ARTICULO="_s + articulo, u"DESCRIPCION="_s + descripcion, u"CANTIDAD="_s + cantidad,
                           u"UNIDAD=PZA"_s, u"PRECIO="_s + precio, u"IMPUESTO=16"_s, u"DESCUENTOART=0"_s,
                           u"IMPORTE="_s + importe, u"QUE=A"_s, u"QUIEN=CAJERO"_s, u"DONDE=CAJA-1"_s};
    };
    // The descriptions as the invoice's lines keep them (CONVERTIRMAY).
    QCOMPARE(lineas, (QList<QStringList>{linea(1, u"A1"_s, u"monitor 24"_s, u"2"_s, u"100"_s, u"200"_s),
                                         linea(2, u"B2"_s, u"teclado d'oro"_s, u"1.5"_s, u"700"_s, u"1050"_s),
                                         linea(3, u"S1"_s, u"instalaciÓn"_s, u"1"_s, u"50"_s, u"50"_s),
                                         linea(4, u"A1"_s, u"monitor 24"_s, u"0.3333"_s, u"100"_s, u"33.3333"_s),
                                         linea(5, u"C3"_s, u"llave"_s, u"3"_s, u"5"_s, u"15"_s)}));
    QCOMPARE(Valores(u"SELECT SALDO, FOLIOANTERIOR FROM FACTURAS WHERE SUCURSAL = 'S1' AND SERIE = ? AND FOLIO = ?"_s,
                     {Serie, Folio}),
             (QStringList{u"0"_s, u"6"_s}));
}

// The "FAC-" movement: numbered by the concept, one line per invoice line
// at the article's average cost, and the stock of warehouse 1 lowered line
// by line, the service's too, in the articles' order, so that two saves
// never lock each other's rows out; C3, without a stock row, gets none, and
// warehouse 2 is not touched.
void tst_MovimientosFactura::movimiento()
{
    QVERIFY(AnotarOrdenExistencias());
    DocumentoCapturado doc = Factura();
    doc.tdbPlazo = Decimal::Leer(u"30"_s);
    ErrorBD error;
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        QVERIFY2(GuardarMovimientoFactura(doc, Serie, Folio, &error), qPrintable(error.descripcion()));
        QVERIFY(guardado.Confirmar());
    }
    QCOMPARE(Filas(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, OBSERVACIONES, QUIEN FROM MOVTOS"_s),
             (QList<QStringList>{{u"ALMACEN=1"_s, u"CONCEPTO=FAC-"_s, u"MOVIMIENTO=42"_s, u"CPTOREF=A"_s,
                                  u"REFERENCIA=500"_s, u"OBSERVACIONES="_s, u"QUIEN=CAJERO"_s}}));
    QVERIFY2(Desfase(Valor(u"SELECT FECHA FROM MOVTOS"_s)) < 300, qPrintable(Valor(u"SELECT FECHA FROM MOVTOS"_s).toString()));
    QCOMPARE(Valores(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s), QStringList{u"42"_s});
    QCOMPARE(Valores(u"SELECT ALMACEN || ' ' || CONCEPTO || ' ' || CAST(MOVIMIENTO AS VARCHAR(10)) || ' ' || "
                     u"CAST(PARTIDA AS VARCHAR(10)) || ' ' || ARTICULO FROM DETAMOVTOS ORDER BY PARTIDA"_s),
             (QStringList{u"1 FAC- 42 1 A1"_s, u"1 FAC- 42 2 B2"_s, u"1 FAC- 42 3 S1"_s, u"1 FAC- 42 4 A1"_s,
                          u"1 FAC- 42 5 C3"_s}));
    QCOMPARE(Valores(u"SELECT CANTIDAD FROM DETAMOVTOS ORDER BY PARTIDA"_s),
             (QStringList{u"2"_s, u"1.5"_s, u"1"_s, u"0.33333"_s, u"3"_s}));
    QCOMPARE(Valores(u"SELECT COSTO FROM DETAMOVTOS ORDER BY PARTIDA"_s),
             (QStringList{u"80.25"_s, u"12.5"_s, u"0"_s, u"80.25"_s, u"7"_s}));
    QCOMPARE(Existencias(u"1"_s), (QStringList{u"A1 2.66667/<nulo>/<nulo>"_s, u"B2 -0.5/<nulo>/<nulo>"_s,
                                               u"S1 1/<nulo>/<nulo>"_s}));
    QCOMPARE(Existencias(u"2"_s), (QStringList{u"A1 50/<nulo>/<nulo>"_s, u"B2 9/<nulo>/<nulo>"_s}));
    QCOMPARE(Valores(u"SELECT ARTICULO FROM ORDEN ORDER BY N"_s),
             (QStringList{u"A1"_s, u"A1"_s, u"B2"_s, u"S1"_s}));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET"_s), 0);
}

void tst_MovimientosFactura::pasosPorDocumento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("documento");
    QTest::addColumn<int>("plazo");
    QTest::addColumn<bool>("deTickets");
    QTest::addColumn<int>("global");
    QTest::addColumn<int>("tickets");
    QTest::addColumn<int>("movimientos");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura de contado: ticket y movimiento"))
            << motor << u"Factura"_s << 0 << false << 0 << 1 << 1;
        QTest::newRow(NombreFila(motor, "factura a crédito: sólo movimiento"))
            << motor << u"Factura"_s << 30 << false << 0 << 0 << 1;
        QTest::newRow(NombreFila(motor, "factura de tickets: nada"))
            << motor << u"Factura"_s << 0 << true << 0 << 0 << 0;
        QTest::newRow(NombreFila(motor, "factura global marcada: nada"))
            << motor << u"Factura Global"_s << 0 << false << 1 << 0 << 0;
        QTest::newRow(NombreFila(motor, "factura global sin marcar: nada"))
            << motor << u"Factura Global"_s << 0 << false << 0 << 0 << 0;
        QTest::newRow(NombreFila(motor, "recibo de pago: nada"))
            << motor << u"Recibo de Pago"_s << 0 << false << 0 << 0 << 0;
    }
}

// Which steps a generated document runs, by its kind, term and origin.
void tst_MovimientosFactura::pasosPorDocumento()
{
    QFETCH(QString, documento);
    QFETCH(int, plazo);
    QFETCH(bool, deTickets);
    QFETCH(int, global);
    QFETCH(int, tickets);
    QFETCH(int, movimientos);
    DatosTicket origen;
    origen.folio = 3;
    QVERIFY(crearTicket(origen));
    DocumentoCapturado doc = Factura();
    doc.cmbDocumento = documento;
    doc.tdbPlazo = Decimal(plazo);
    doc.DocumentoDeTickets = deTickets;
    doc.FacturaGlobal = global;
    doc.chkFGlobal = global == 1;
    for (QStringList &linea : doc.lineas) {
        linea[ColLinea::Almacen] = u"1"_s;
        linea[ColLinea::FolioReferencia] = u"3"_s;
    }
    ErrorBD error;
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        QVERIFY2(GuardarMovimientosFactura(doc, Serie, Folio, &error), qPrintable(error.descripcion()));
        QVERIFY(guardado.Confirmar());
    }
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET"_s), 1 + tickets);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETTICKET"_s), tickets * doc.lineas.size());
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), movimientos);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETAMOVTOS"_s), movimientos * doc.lineas.size());
    // The tickets a document was made from are its save's to mark, before
    // it writes the document (MarcarTicketsFactura): no step here marks one.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO = 3 AND SERIEREFERENCIA = 'A' AND "
                         u"FOLIOREFERENCIA = 500"_s),
             0);
    QCOMPARE(Existencias(u"1"_s).first(), movimientos ? u"A1 2.66667/<nulo>/<nulo>"_s : u"A1 5/<nulo>/<nulo>"_s);
}

void tst_MovimientosFactura::marcas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("lineas"); // "warehouse/folio" of each line
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QStringList>("tickets");
    // Tickets 3 of warehouses 1 and 2 and 4 of warehouse 1 are free (4 with
    // a 0 reference), 5 was invoiced as A-77 and 6 is cancelled.
    const QStringList libres = {u"1/3 -"_s, u"1/4 -0"_s, u"1/5 A-77"_s, u"1/6 -"_s, u"2/3 -"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "cada ticket una vez; una línea tecleada no marca"))
            << motor << QStringList{u"1/3"_s, u"1/4"_s, u"1/3"_s, u"/"_s, u" 1 / 4 "_s} << QString()
            << QStringList{u"1/3 A-500"_s, u"1/4 A-500"_s, u"1/5 A-77"_s, u"1/6 -"_s, u"2/3 -"_s};
        QTest::newRow(NombreFila(motor, "el mismo folio en otro almacén no se toca"))
            << motor << QStringList{u"2/3"_s} << QString()
            << QStringList{u"1/3 -"_s, u"1/4 -0"_s, u"1/5 A-77"_s, u"1/6 -"_s, u"2/3 A-500"_s};
        QTest::newRow(NombreFila(motor, "ticket ya facturado")) << motor << QStringList{u"1/3"_s, u"1/5"_s}
                                                                 << MensajeTicketNoDisponible(5) << libres;
        QTest::newRow(NombreFila(motor, "ticket cancelado"))
            << motor << QStringList{u"1/6"_s, u"1/3"_s} << MensajeTicketNoDisponible(6) << libres;
        QTest::newRow(NombreFila(motor, "ticket que no existe"))
            << motor << QStringList{u"1/3"_s, u"1/9"_s} << MensajeTicketNoDisponible(9) << libres;
    }
}

// The tickets an invoice was made from are marked with it, each once; a
// ticket that can no longer be invoiced refuses the whole save.
void tst_MovimientosFactura::marcas()
{
    QFETCH(QStringList, lineas);
    QFETCH(QString, mensaje);
    QFETCH(QStringList, tickets);
    const QList<DatosTicket> existentes = {
        {u"S1"_s, 1, 3, u"A"_s, false, {}, {}, u"100"_s},       {u"S1"_s, 1, 4, u"A"_s, false, 0, {}, u"100"_s},
        {u"S1"_s, 1, 5, u"A"_s, false, 77, u"A"_s, u"100"_s},   {u"S1"_s, 1, 6, u"A"_s, true, {}, {}, u"100"_s},
        {u"S1"_s, 2, 3, u"A"_s, false, {}, {}, u"100"_s}};
    for (const DatosTicket &t : existentes)
        QVERIFY(crearTicket(t));
    DocumentoCapturado doc = Factura();
    doc.DocumentoDeTickets = true;
    doc.lineas.clear();
    for (const QString &l : std::as_const(lineas))
        doc.lineas << Linea(u"A1"_s, u"monitor"_s, u"1"_s, u"100"_s, u"100"_s, l.section(u'/', 0, 0),
                            l.section(u'/', 1, 1));
    ErrorBD error;
    bool confirmado = false;
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        const bool ok = MarcarTicketsFactura(doc, Serie, Folio, &error);
        QCOMPARE(ok, mensaje.isEmpty());
        confirmado = guardado.Confirmar();
    }
    QCOMPARE(error.descripcion(), mensaje);
    QCOMPARE(confirmado, mensaje.isEmpty());
    QCOMPARE(MarcasTickets(), tickets);
}

// A ticket another workstation invoices after this invoice loaded it: this
// save waits for the other one, then refuses it.
void tst_MovimientosFactura::marcaDeOtraEstacion()
{
    DatosTicket origen;
    origen.folio = 3;
    QVERIFY(crearTicket(origen));
    DocumentoCapturado doc = Factura();
    doc.DocumentoDeTickets = true;
    doc.lineas = {Linea(u"A1"_s, u"monitor"_s, u"1"_s, u"100"_s, u"100"_s, u"1"_s, u"3"_s)};
    ErrorBD error;
    bool ok = true;
    const QString falla = ConOtraEstacion(
        m_base,
        u"UPDATE TICKET SET FOLIOREFERENCIA = 9, SERIEREFERENCIA = 'B' WHERE ALMACEN = 1 AND FOLIO = 3 "
        u"AND COALESCE(FOLIOREFERENCIA, 0) = 0 AND CANCELADA = 0"_s,
        [&] { return MarcarTicketsFactura(doc, Serie, Folio, &error); }, ok);
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QVERIFY(!ok);
    QCOMPARE(error.descripcion(), MensajeTicketNoDisponible(3));
    QCOMPARE(MarcasTickets(), QStringList{u"1/3 B-9"_s});
}

// The zero rows of the articles the warehouse lacks come once, however
// often the lines name them or the step runs, and leave the rows there
// alone; a save given up takes them with it.
void tst_MovimientosFactura::existenciasFaltantes()
{
    DocumentoCapturado doc = Factura();
    doc.CmbAlmacen = u"2 "_s;
    doc.lineas << Linea(QString(), QString(), QString(), QString(), QString());
    const auto crear = [&doc](bool confirmar) {
        ErrorBD error;
        Transaccion guardado;
        const bool ok = guardado.Valida() && CrearExistenciasFaltantes(doc, &error);
        if (!error.hay() && !ok)
            error = guardado.Error();
        if (confirmar && ok && !guardado.Confirmar())
            error = ErrorBD::Rechazo(u"no se confirmó"_s);
        return error.descripcion();
    };
    QCOMPARE(crear(false), QString());
    QCOMPARE(Existencias(u"2"_s), (QStringList{u"A1 50/<nulo>/<nulo>"_s, u"B2 9/<nulo>/<nulo>"_s}));
    QCOMPARE(crear(true), QString());
    const QStringList esperadas = {u"A1 50/<nulo>/<nulo>"_s, u"B2 9/<nulo>/<nulo>"_s, u"C3 0/0/0"_s,
                                   u"S1 0/0/0"_s};
    QCOMPARE(Existencias(u"2"_s), esperadas);
    QCOMPARE(crear(true), QString());
    QCOMPARE(Existencias(u"2"_s), esperadas);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ARTICULO = ''"_s), 0);
}

// Another workstation adding the same missing row: this save waits for it
// and then adds none.
void tst_MovimientosFactura::existenciasOtraEstacion()
{
    DocumentoCapturado doc = Factura();
    doc.lineas = {Linea(u"C3"_s, u"llave"_s, u"1"_s, u"5"_s, u"5"_s)};
    ErrorBD error;
    bool ok = false;
    const QString falla = ConOtraEstacion(m_base,
                                          u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, INICIAL, EXISTENCIA, APARTADO) "
                                          u"VALUES ('1', 'C3', 0, 0, 0)"_s,
                                          [&] { return CrearExistenciasFaltantes(doc, &error); }, ok);
    QVERIFY2(falla.isEmpty(), qPrintable(falla));
    QVERIFY2(ok, qPrintable(error.descripcion()));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'C3'"_s), 1);
}

// The check a save runs before it begins: the message TraerFolioConcepto
// would show, or nothing while the concept is there.
void tst_MovimientosFactura::conceptoMovimiento()
{
    ErrorBD error;
    QCOMPARE(RevisarConceptoMovimiento(&error), QString());
    QVERIFY(Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s));
    QCOMPARE(RevisarConceptoMovimiento(&error), u"El concepto FAC- no se encuentra registrado"_s);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));

    MensajesGrabadora grabadora;
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        QCOMPARE(Zorvat::TraerFolioConcepto(u"FAC-"_s, &error), 0);
        QVERIFY(guardado.Confirmar());
    }
    QCOMPARE(grabadora.textos(), QStringList{RevisarConceptoMovimiento()});
}

void tst_MovimientosFactura::falla_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("evento");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "líneas del ticket")) << motor << u"DETTICKET"_s << u"INSERT"_s << QString();
        QTest::newRow(NombreFila(motor, "liga de la factura")) << motor << u"FACTURAS"_s << u"UPDATE"_s << QString();
        QTest::newRow(NombreFila(motor, "folio del concepto")) << motor << u"CONCEPTOS"_s << u"UPDATE"_s << QString();
        QTest::newRow(NombreFila(motor, "líneas del movimiento"))
            << motor << u"DETAMOVTOS"_s << u"INSERT"_s << QString();
        QTest::newRow(NombreFila(motor, "existencias")) << motor << u"EXISTENCIAS"_s << u"UPDATE"_s << QString();
        QTest::newRow(NombreFila(motor, "concepto FAC- borrado"))
            << motor << QString() << QString() << u"El concepto FAC- no se encuentra registrado"_s;
    }
}

// A step that fails inside the invoice's save gives the whole save up: no
// ticket, movement or zero stock row remains, and the stock, the ticket
// marks, the concept's folio and the invoice's balance are as before.
void tst_MovimientosFactura::falla()
{
    QFETCH(QString, tabla);
    QFETCH(QString, evento);
    QFETCH(QString, mensaje);
    DatosTicket libre;
    libre.folio = 3;
    QVERIFY(crearTicket(libre));
    if (tabla.isEmpty())
        QVERIFY(Ejecutar(u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s));
    else
        QVERIFY(FallarEn(tabla, evento));
    const QStringList antes = Estado();
    MensajesGrabadora grabadora;
    const DocumentoCapturado doc = Factura();
    ErrorBD error;
    bool confirmado = true;
    {
        Transaccion guardado;
        QVERIFY(guardado.Valida());
        QVERIFY2(CrearExistenciasFaltantes(doc, &error), qPrintable(error.descripcion()));
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ARTICULO = 'C3'"_s), 1);
        QVERIFY(!GuardarMovimientosFactura(doc, Serie, Folio, &error));
        confirmado = guardado.Confirmar();
    }
    QVERIFY(!confirmado);
    QVERIFY(error.hay());
    if (!mensaje.isEmpty())
        QCOMPARE(error.descripcion(), mensaje);
    QCOMPARE(Estado(), antes);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ARTICULO = 'C3'"_s), 0);
}

// Outside a save the steps refuse and write nothing: their rows would be
// kept even when the invoice is not.
void tst_MovimientosFactura::fueraDelGuardado()
{
    DatosTicket libre;
    libre.folio = 3;
    QVERIFY(crearTicket(libre));
    DocumentoCapturado doc = Factura();
    const QStringList antes = Estado();
    DocumentoCapturado deTickets = doc;
    deTickets.DocumentoDeTickets = true;
    for (QStringList &linea : deTickets.lineas) {
        linea[ColLinea::Almacen] = u"1"_s;
        linea[ColLinea::FolioReferencia] = u"3"_s;
    }
    const QList<std::function<bool(ErrorBD *)>> pasos = {
        [&](ErrorBD *e) { return CrearExistenciasFaltantes(doc, e); },
        [&](ErrorBD *e) { return GuardarMovimientosFactura(doc, Serie, Folio, e); },
        [&](ErrorBD *e) { return GuardarTicketContado(doc, Serie, Folio, e); },
        [&](ErrorBD *e) { return GuardarMovimientoFactura(doc, Serie, Folio, e); },
        [&](ErrorBD *e) { return MarcarTicketsFactura(deTickets, Serie, Folio, e); },
    };
    for (qsizetype i = 0; i < pasos.size(); ++i) {
        ErrorBD error;
        QVERIFY2(!pasos.at(i)(&error), qPrintable(QString::number(i)));
        QCOMPARE(error.descripcion(), u"Los movimientos de la factura se guardan sólo dentro de la operación que la guarda"_s);
    }
    ErrorBD error;
    QCOMPARE(ModVentaMostrador::TraeFolioTicket(&error), 0);
    QCOMPARE(error.descripcion(), u"El folio del ticket se toma sólo dentro de la operación que lo guarda"_s);
    QCOMPARE(Estado(), antes);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ARTICULO = 'C3'"_s), 0);
}

KANTELO_PRUEBA(tst_MovimientosFactura)
#include "tst_MovimientosFactura.moc"
