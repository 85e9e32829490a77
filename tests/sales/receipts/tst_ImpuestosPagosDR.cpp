#include "BaseDePrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"

#include "sales/receipts/Mod_Helper_Pagos20Impuestos.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace Mod_Helper_Pagos20;

namespace {

const QString Login = u"CAJERO"_s;
const QString OtroLogin = u"OTRO"_s;

FabricaCfdi::Impuesto Impuesto(const QString &tipo, const QString &impuesto, const QVariant &factor,
                               const QVariant &tasa, const QString &base)
{
    FabricaCfdi::Impuesto i;
    i.tipo = tipo;
    i.impuesto = impuesto;
    i.factor = factor;
    i.tasa = tasa;
    i.base = base;
    i.importe =
        tasa.isNull() ? QVariant() : QVariant((Decimal::Leer(base) * Decimal::Leer(tasa.toString())).Texto());
    return i;
}

FabricaCfdi::Linea Linea(int partida, const QList<FabricaCfdi::Impuesto> &impuestos)
{
    FabricaCfdi::Linea l;
    l.partida = partida;
    l.control = partida;
    l.articulo = QString(u"L-"_s + QString::number(partida));
    l.impuestos = impuestos;
    return l;
}

// Invoice A-125 of branch S1: line 1 with IVA stored by its key and an ISR
// withholding stored by name, line 2 with IVA stored by name in lower case
// and a withheld IVA, line 3 exempt. Invoice A-126 has other taxes, A-127
// none, and B-125's rows have no invoice.
bool Facturas()
{
    FabricaCfdi::Documento a125;
    a125.lineas = {Linea(1, {Impuesto(u"Traslado"_s, u"002"_s, u"Tasa"_s, u"0.16"_s, u"100.10"_s),
                             Impuesto(u"Retencion"_s, u"ISR"_s, u"Tasa"_s, u"0.10"_s, u"100.10"_s)}),
                   Linea(2, {Impuesto(u"Traslado"_s, u"iva"_s, u"Tasa"_s, u"0.160000"_s, u"200.25"_s),
                             Impuesto(u"Retencion"_s, u"002"_s, u"Tasa"_s, u"0.106667"_s, u"200.25"_s)}),
                   Linea(3, {Impuesto(u"Traslado"_s, u"IVA"_s, u"Exento"_s, QVariant(), u"50"_s)})};
    FabricaCfdi::Documento a126;
    a126.folio = 126;
    a126.lineas = {Linea(1, {Impuesto(u"Traslado"_s, u"003"_s, u"Tasa"_s, u"0.08"_s, u"70"_s)})};
    FabricaCfdi::Documento a127;
    a127.folio = 127;
    a127.lineas = {Linea(1, {})};
    return FabricaCfdi::Insertar(a125) && FabricaCfdi::Insertar(a126) && FabricaCfdi::Insertar(a127) &&
           Ejecutar(
               u"INSERT INTO IMPUESTOS (SERIE, FOLIO, PARTIDA, CONTROL, RETENCIONOTRASLADO, BASE, IMPUESTO, "
               u"TIPOFACTOR, TASAOCUOTA, IMPORTE) VALUES ('B', 125, 1, 1, 'Traslado', 10, '002', 'Tasa', "
               u"0.16, "
               u"1.6)"_s);
}

bool Esquema()
{
    FabricaCfdi::EsquemaCfdi();
    return Ejecutar(u"DELETE FROM CAT_IMPUESTO"_s) &&
           Ejecutar(
               u"INSERT INTO CAT_IMPUESTO (C_IMPUESTO, DESCRIPCION) VALUES ('001', 'ISR'), ('002', 'IVA'), "
               u"('003', 'IEPS')"_s) &&
           Ejecutar(u"DELETE FROM TEMP_IMPUESTOS_PAGOS_DR"_s) && Facturas();
}

// A capture row of related document 'partidaDR' of payment 'controlRP'.
bool CrearRenglon(qint32 folioTemp, const QString &quien, qint32 controlRP, qint32 partidaDR,
                  qint32 partida = 1)
{
    return Ejecutar(
        u"INSERT INTO TEMP_IMPUESTOS_PAGOS_DR (TIPO_IMPUESTO, BASE, IMPUESTO, TIPO_FACTOR, TASA_OCUOTA, "
        u"IMPORTE, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO, FOLIO_TEMP, QUIEN) "
        u"VALUES ('Traslado', 100, '002', 'Tasa', 0.16, 16, ?, ?, ?, ?, ?)"_s,
        {controlRP, partidaDR, partida, folioTemp, quien});
}

QString Numero(const Consulta &consulta, int columna)
{
    return ModEstandar::LeerImporte(consulta.Valor(columna), 6).Normalizado().Texto();
}

// The capture's rows, each as "payment document tax: kind key factor base
// rate amount", the numbers normalised so both engines read alike.
QStringList Renglones(qint32 folioTemp, const QString &quien = Login)
{
    Consulta consulta(
        u"SELECT CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO, TIPO_IMPUESTO, IMPUESTO, TIPO_FACTOR, BASE, "
        u"TASA_OCUOTA, IMPORTE FROM TEMP_IMPUESTOS_PAGOS_DR WHERE FOLIO_TEMP = ? AND QUIEN = ? "
        u"ORDER BY CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO"_s);
    consulta.NumerosExactos() << folioTemp << quien;
    if (!consulta.Ejecutar())
        return {u"error: "_s + consulta.Error().descripcion()};
    QStringList renglones;
    while (consulta.Siguiente())
        renglones << QStringList{consulta.Valor(0).toString(),
                                 consulta.Valor(1).toString(),
                                 consulta.Valor(2).toString() + u':',
                                 consulta.Valor(3).toString(),
                                 consulta.Valor(4).toString(),
                                 consulta.Valor(5).toString(),
                                 Numero(consulta, 6),
                                 Numero(consulta, 7),
                                 Numero(consulta, 8)}
                         .join(u' ');
    return renglones;
}

// Every capture row as "folio login payment document", for the deletes.
QStringList Duenos()
{
    Consulta consulta(u"SELECT FOLIO_TEMP, QUIEN, CONTROL_RP, PARTIDA_DR FROM TEMP_IMPUESTOS_PAGOS_DR "
                      u"ORDER BY FOLIO_TEMP, QUIEN, CONTROL_RP, PARTIDA_DR"_s);
    if (!consulta.Ejecutar())
        return {u"error: "_s + consulta.Error().descripcion()};
    QStringList duenos;
    while (consulta.Siguiente())
        duenos << QStringList{consulta.Valor(0).toString(), consulta.Valor(1).toString(),
                              consulta.Valor(2).toString(), consulta.Valor(3).toString()}
                      .join(u' ');
    return duenos;
}

// Every insert into the capture table from its second row on fails.
bool FallarEnSegundoRenglon()
{
    if (ModEstandar::ConexionPrincipal().driverName() == u"QSQLITE")
        return Ejecutar(
            u"CREATE TRIGGER FALLA BEFORE INSERT ON TEMP_IMPUESTOS_PAGOS_DR "
            u"WHEN NEW.PARTIDA_IMPUESTO >= 2 BEGIN SELECT RAISE(ABORT, 'falla de prueba'); END"_s);
    return Ejecutar(u"CREATE FUNCTION FALLA() RETURNS trigger AS $$ BEGIN IF NEW.PARTIDA_IMPUESTO >= 2 THEN "
                    u"RAISE EXCEPTION 'falla de prueba'; END IF; RETURN NEW; END $$ LANGUAGE plpgsql"_s) &&
           Ejecutar(u"CREATE TRIGGER FALLA BEFORE INSERT ON TEMP_IMPUESTOS_PAGOS_DR FOR EACH ROW "
                    u"EXECUTE FUNCTION FALLA()"_s);
}

// The four taxes of A-125 as document 2 of payment 1.
const QStringList ImpuestosA125 = {
    u"1 2 1: Retencion 001 Tasa 100.1 0.1 10.01"_s,
    u"1 2 2: Traslado 002 Exento 50 0 0"_s,
    u"1 2 3: Retencion 002 Tasa 200.25 0.106667 21.360067"_s,
    u"1 2 4: Traslado 002 Tasa 300.35 0.16 48.056"_s,
};

} // namespace

// The taxes of an invoice copied into the capture of a payment receipt,
// the capture numbers and the deletes of the capture rows.
class tst_ImpuestosPagosDR : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cargaImpuestosFactura_data();
    void cargaImpuestosFactura();
    void fallaNoDejaRenglones_data();
    void fallaNoDejaRenglones();
    void folioTemporalNuncaSeRepite_data() { AgregarMotores(); }
    void folioTemporalNuncaSeRepite();
    void borraSoloSuFolioYLogin_data();
    void borraSoloSuFolioYLogin();

private:
    BaseDePrueba m_base;
};

void tst_ImpuestosPagosDR::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg" && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_base.PrepararConPasos(motor, u"impuestos_pagos_dr"_s, Esquema));
    ModEstandar::UsuarioSesion = Login;
}

void tst_ImpuestosPagosDR::cleanup()
{
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

void tst_ImpuestosPagosDR::cargaImpuestosFactura_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<int>("folio");
    QTest::addColumn<QString>("antes"); // a statement run first, or empty
    QTest::addColumn<QStringList>("esperados");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "por clave, nombre y tasa; bases sumadas"))
            << motor << u"A"_s << 125 << QString() << ImpuestosA125;
        // A text that is one tax's key and another's description counts
        // once, under the tax it is the key of.
        QTest::newRow(NombreFila(motor, "la clave gana a la descripción"))
            << motor << u"A"_s << 125
            << u"INSERT INTO CAT_IMPUESTO (C_IMPUESTO, DESCRIPCION) VALUES ('009', '002')"_s << ImpuestosA125;
        // FACTURAS is keyed by branch too: another branch's row with the
        // series and folio adds no tax a second time.
        QTest::newRow(NombreFila(motor, "la serie y el folio en otra sucursal"))
            << motor << u"A"_s << 125
            << u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, TOTAL) VALUES ('S2', 'A', 125, 500)"_s
            << ImpuestosA125;
        QTest::newRow(NombreFila(motor, "otra factura"))
            << motor << u"A"_s << 126 << QString() << QStringList{u"1 2 1: Traslado 003 Tasa 70 0.08 5.6"_s};
        QTest::newRow(NombreFila(motor, "factura sin impuestos"))
            << motor << u"A"_s << 127 << QString() << QStringList();
        QTest::newRow(NombreFila(motor, "impuestos sin factura"))
            << motor << u"B"_s << 125 << QString() << QStringList();
    }
}

// The invoice's taxes become the rows of the new related document: grouped
// by kind, key, factor and rate, bases added exactly, amount rate × base,
// numbered in the order of key, factor and rate. The rows of another
// document, another capture and another login stay as they were.
void tst_ImpuestosPagosDR::cargaImpuestosFactura()
{
    QFETCH(QString, serie);
    QFETCH(int, folio);
    QFETCH(QString, antes);
    QFETCH(QStringList, esperados);
    if (!antes.isEmpty())
        QVERIFY(Ejecutar(antes));
    QVERIFY(CrearRenglon(3, Login, 1, 1));
    QVERIFY(CrearRenglon(3, OtroLogin, 1, 2));
    QVERIFY(CrearRenglon(4, Login, 1, 2));

    ErrorBD error;
    QVERIFY2(CargaImpuestosFacturaDR(serie, folio, 3, 2, 1, &error), qPrintable(error.descripcion()));
    QCOMPARE(Renglones(3), QStringList{u"1 1 1: Traslado 002 Tasa 100 0.16 16"_s} + esperados);
    QCOMPARE(Renglones(3, OtroLogin), QStringList{u"1 2 1: Traslado 002 Tasa 100 0.16 16"_s});
    QCOMPARE(Renglones(4), QStringList{u"1 2 1: Traslado 002 Tasa 100 0.16 16"_s});
}

void tst_ImpuestosPagosDR::fallaNoDejaRenglones_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("sinClave");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "un impuesto que el catálogo no tiene"))
            << motor << true
            << u"El impuesto \"002\" de la factura A-125 no está en el catálogo de impuestos"_s;
        QTest::newRow(NombreFila(motor, "falla la segunda inserción")) << motor << false << QString();
    }
}

// A failure leaves none of the invoice's rows: a receipt must not carry
// part of a document's taxes.
void tst_ImpuestosPagosDR::fallaNoDejaRenglones()
{
    QFETCH(bool, sinClave);
    QFETCH(QString, mensaje);
    if (sinClave)
        QVERIFY(Ejecutar(u"DELETE FROM CAT_IMPUESTO WHERE C_IMPUESTO = '002'"_s));
    else
        QVERIFY(FallarEnSegundoRenglon());
    QVERIFY(CrearRenglon(3, Login, 1, 1));

    ErrorBD error;
    QVERIFY(!CargaImpuestosFacturaDR(u"A"_s, 125, 3, 2, 1, &error));
    QVERIFY(error.hay());
    if (!mensaje.isEmpty())
        QCOMPARE(error.descripcion(), mensaje);
    QCOMPARE(Renglones(3), QStringList{u"1 1 1: Traslado 002 Tasa 100 0.16 16"_s});
    // The connection is free for the next statement.
    QVERIFY(CrearRenglon(3, Login, 1, 3));
}

// Two windows that take a number before either writes a row get two
// numbers, above the login's rows; another login's rows do not count.
void tst_ImpuestosPagosDR::folioTemporalNuncaSeRepite()
{
    QVERIFY(CrearRenglon(7, Login, 1, 1));
    QVERIFY(CrearRenglon(30, OtroLogin, 1, 1));
    ErrorBD error;
    const qint32 primera = TraeFolioTempPagos(&error);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    QCOMPARE(primera, 8);
    const qint32 segunda = TraeFolioTempPagos(&error);
    QCOMPARE(segunda, 9);

    ModEstandar::UsuarioSesion = OtroLogin;
    QCOMPARE(TraeFolioTempPagos(&error), 31);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
}

void tst_ImpuestosPagosDR::borraSoloSuFolioYLogin_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("unDocumento");
    QTest::addColumn<QStringList>("quedan");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "un documento relacionado"))
            << motor << true
            << QStringList{u"5 CAJERO 1 2"_s, u"5 CAJERO 2 1"_s, u"5 OTRO 1 1"_s, u"6 CAJERO 1 1"_s};
        QTest::newRow(NombreFila(motor, "toda la captura"))
            << motor << false << QStringList{u"5 OTRO 1 1"_s, u"6 CAJERO 1 1"_s};
    }
}

void tst_ImpuestosPagosDR::borraSoloSuFolioYLogin()
{
    QFETCH(bool, unDocumento);
    QFETCH(QStringList, quedan);
    QVERIFY(CrearRenglon(5, Login, 1, 1));
    QVERIFY(CrearRenglon(5, Login, 1, 1, 2));
    QVERIFY(CrearRenglon(5, Login, 1, 2));
    QVERIFY(CrearRenglon(5, Login, 2, 1));
    QVERIFY(CrearRenglon(5, OtroLogin, 1, 1));
    QVERIFY(CrearRenglon(6, Login, 1, 1));
    ErrorBD error;
    QVERIFY2(unDocumento ? BorraImpuestosTempDR(5, 1, 1, &error) : BorraImpuestosTempPagos(5, &error),
             qPrintable(error.descripcion()));
    QCOMPARE(Duenos(), quedan);
}

KANTELO_PRUEBA(tst_ImpuestosPagosDR)
#include "tst_ImpuestosPagosDR.moc"
