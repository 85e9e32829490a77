/*
 * Exercises Mod_MultiPac::CancelarMultiPac. It picks a cancellation provider from ZORVAT_MULTIPAC
 * and calls that provider's client with its cancellation addresses from PACS. It then asks the
 * status query and marks the document's CANCELADA. Sustitutos replaces every client and the status
 * query with lambdas that append one line per call to m_llamadas, answer m_resultado, and write
 * m_codigoProveedor or m_codigoSat into DATOSELECTRONICA. Each test sets those members, calls the
 * dispatcher and compares the call lines, messages and the CANCELADA of the target and its
 * neighbours. init builds a fresh database per engine and seeds documents and PACS rows; cleanup
 * resets every hook to null, since the lambdas capture this.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "Pruebas.h"
#include "SobresAteb.h"

#include "core/base/MensajesGrabadora.h"
#include "pac/ModPAC.h"
#include "pac/Mod_MultiPacCancelacion.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

// The list order gives each PACS row its ID (index plus one), so "DFACTURE" is ID 2, the row
// direccionesCancelacion edits.
const QStringList Nombres = {u"ATEB"_s, u"DFACTURE"_s, u"PRODIGIA"_s};

// What a client received, as one line; "firmado" when the signed request lay
// at the path it was given.
QString Llamada(const QString &nombre, const QString &serie, const QString &tabla, bool firmado)
{
    // ATEB's client is not given the table.
    return nombre + u' ' + serie + u"17 "_s + (nombre == u"ATEB"_s ? u"-"_s : tabla) + u" urn:can:"_s +
           nombre + u" https://"_s + nombre.toLower() + u".example/can "_s +
           (firmado ? u"firmado"_s : u"sin archivo"_s);
}

// The common case: series A, folio 17, table FACTURAS.
QString Llamada(const QString &nombre, bool firmado)
{
    return Llamada(nombre, u"A"_s, u"FACTURAS"_s, firmado);
}

// The line the status stub writes for A17; every call in these tests uses the MASIVO mode.
const QString ConsultaA17 = u"SAT A17 MASIVO"_s;

// A null text becomes a typed null QVariant so the bound parameter stores NULL, while an empty
// text stays an empty string. The tests rely on telling "no code" from "empty code".
QVariant Texto(const QString &texto)
{
    return texto.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(texto);
}

} // namespace

class tst_CancelacionMultiPac : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void proveedorYEstatus_data();
    void proveedorYEstatus();
    void direccionesCancelacion_data();
    void direccionesCancelacion();
    void sinSustituto_data();
    void sinSustituto();
    void solicitudSinFirmar_data();
    void solicitudSinFirmar();
    void tablaDeDocumentos_data();
    void tablaDeDocumentos();
    void sinFilaNoSeMarca_data();
    void sinFilaNoSeMarca();
    // These rows are only the database engines, with no further columns.
    void errorDeBaseDatos_data() { AgregarMotores(); }
    void errorDeBaseDatos();
    void noReentrante_data() { AgregarMotores(); }
    void noReentrante();
    void marcaPorElGancho_data();
    void marcaPorElGancho();

private:
    // The stand-ins of the clients and of the status query write down each
    // call; the clients answer m_resultado and store m_codigoProveedor, the
    // query stores m_codigoSat (a null text: it leaves the code as it is).
    void Sustitutos();
    // Inserts one ZORVAT_MULTIPAC row per entry, IDs counted from 1 in list order. It stops at the
    // first failed insert.
    bool Activos(const QStringList &filas);
    // Writes the stored cancellation code of folio 17 of a series; a null code stores NULL.
    bool Codigo(const QString &serie, const QString &codigo);
    // The document's CANCELADA, or -1 when it has no row.
    int Cancelada(const QString &tabla, const QString &serie, int folio = 17);
    // Where the dispatcher is told to write the signed request for folio 17 of a series.
    QString Ruta(const QString &serie = u"A"_s) const;

    // A fresh database per test, cleared in cleanup.
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // The output folder set by SobresAteb::Preparar; Ruta reads it, so it must be filled before
    // any Ruta call.
    std::unique_ptr<QTemporaryDir> m_salida;
    // The calls in the order they happened; comparisons include that order.
    QStringList m_llamadas;
    bool m_resultado = true;
    // A null text means the client leaves the stored code alone.
    QString m_codigoProveedor;
    QString m_codigoSat;
};

void tst_CancelacionMultiPac::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_CancelacionMultiPac::init()
{
    // The engine is the data tag's text before its first colon.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    USAR_BASE(m_base, motor, false);
    QVERIFY(SobresAteb::Preparar(m_base, motor, m_salida, u"usuario"_s, u"clave"_s));
    // Invoice A17 and its neighbour A18, credit note NC17, and O'B17, whose
    // series no branch declares.
    for (const auto &[tabla, serie, folio] :
         {std::tuple{u"FACTURAS"_s, u"A"_s, 17}, std::tuple{u"FACTURAS"_s, u"A"_s, 18},
          std::tuple{u"NOTASCRED"_s, u"NC"_s, 17}, std::tuple{u"FACTURAS"_s, u"O'B"_s, 17}}) {
        // All four documents start with CANCELADA 0, so a test can see exactly which row got
        // marked.
        QVERIFY(Ejecutar(u"INSERT INTO "_s + tabla +
                             u" (SUCURSAL, SERIE, FOLIO, FECHA, CANCELADA) VALUES ('S1', ?, ?, ?, 0)"_s,
                         {serie, folio, QDateTime(QDate(2024, 2, 29), QTime(13, 5, 9))}));
        // The UUID differs only by folio, so A18 gets its own while the folio-17 documents share
        // one.
        QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, UUID) VALUES (?, ?, ?)"_s,
                         {serie, folio, u"6F1C2A6E-0000-4000-8000-00000000001%1"_s.arg(folio)}));
    }
    // Only the three known providers remain. Their stamping addresses differ from their
    // cancellation ones, so a call line shows which pair was used.
    QVERIFY(Ejecutar(u"DELETE FROM PACS"_s));
    for (const QString &nombre : Nombres)
        QVERIFY(Ejecutar(u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST, URLSOAPCAN, "
                         "URLPOSTCAN) VALUES (?, ?, 1, 1, ?, ?, ?, ?)"_s,
                         {int(Nombres.indexOf(nombre)) + 1, nombre, QString(u"urn:timbrar:"_s + nombre),
                          QString(u"https://"_s + nombre.toLower() + u".example/timbrar"_s),
                          QString(u"urn:can:"_s + nombre),
                          QString(u"https://"_s + nombre.toLower() + u".example/can"_s)}));
    // The per-test state is reset before the stubs that read it are installed.
    m_llamadas.clear();
    m_resultado = true;
    m_codigoProveedor = QString();
    m_codigoSat = QString();
    ModPAC::MensajePAC.clear();
    Sustitutos();
}

void tst_CancelacionMultiPac::cleanup()
{
    // Hooks go back to null because the lambdas capture this and would outlive the test object.
    ModCancelacion_Ateb::CancelarCFDIAteb = nullptr;
    ModCancelacion_Dfacture::CancelarCFDIDfacture = nullptr;
    Mod_MultiPac::CancelarProdigia = nullptr;
    Mod_MultiPac::MarcarCancelado = nullptr;
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = nullptr;
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

void tst_CancelacionMultiPac::Sustitutos()
{
    // Records one call in the same format as Llamada. "firmado" is written only when the file
    // opens and contains a Cancelacion element, so it tells whether the dispatcher wrote the
    // signed request first.
    const auto anotar = [this](const QString &nombre, const QString &ruta, const QString &serie, int folio,
                               const QString &tabla, const QString &soap, const QString &url) {
        QFile archivo(ruta);
        const bool firmado = archivo.open(QIODevice::ReadOnly) && archivo.readAll().contains("<Cancelacion ");
        m_llamadas.append(nombre + u' ' + serie + QString::number(folio) + u' ' + tabla + u' ' + soap + u' ' +
                          url + u' ' + (firmado ? u"firmado"_s : u"sin archivo"_s));
        // A null m_codigoProveedor leaves DATOSELECTRONICA as it is; any other text, even empty,
        // is written for folio 17.
        if (!m_codigoProveedor.isNull())
            Codigo(serie, m_codigoProveedor);
        return m_resultado;
    };
    // This client takes no table, so its line carries "-" in that slot.
    ModCancelacion_Ateb::CancelarCFDIAteb = [anotar](const QString &ruta, const QString &serie, int folio,
                                                     const QString &soap, const QString &url) {
        return anotar(u"ATEB"_s, ruta, serie, folio, u"-"_s, soap, url);
    };
    ModCancelacion_Dfacture::CancelarCFDIDfacture = [anotar](const QString &ruta, const QString &serie,
                                                             int folio, const QString &tabla,
                                                             const QString &soap, const QString &url) {
        return anotar(u"DFACTURE"_s, ruta, serie, folio, tabla, soap, url);
    };
    Mod_MultiPac::CancelarProdigia = [anotar](const QString &ruta, const QString &serie, int folio,
                                              const QString &tabla, const QString &soap, const QString &url) {
        return anotar(u"PRODIGIA"_s, ruta, serie, folio, tabla, soap, url);
    };
    // After logging, the stub writes m_codigoSat unless it is null. Its answer is false only when
    // that update fails.
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = [this](const QString &serie, int folio,
                                                           const QString &modo) {
        m_llamadas.append(u"SAT "_s + serie + QString::number(folio) + u' ' + modo);
        return m_codigoSat.isNull() || Codigo(serie, m_codigoSat);
    };
}

bool tst_CancelacionMultiPac::Activos(const QStringList &filas)
{
    int id = 0;
    for (QString fila : filas) {
        // "!" marks an inactive row. The text after the colon is PRINCIPAL, so "!PRODIGIA:2"
        // stores PAC "PRODIGIA", ACTIVO 0 and PRINCIPAL 2, and a missing number gives 0.
        const bool activo = !fila.startsWith(u'!');
        if (!activo)
            fila.remove(0, 1);
        if (!Ejecutar(u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL) VALUES (?, ?, ?, ?)"_s,
                      {++id, fila.section(u':', 0, 0), activo ? 1 : 0, fila.section(u':', 1).toInt()}))
            return false;
    }
    return true;
}

bool tst_CancelacionMultiPac::Codigo(const QString &serie, const QString &codigo)
{
    // Always folio 17, so A18 keeps no code. Texto keeps a null code as NULL.
    return Ejecutar(u"UPDATE DATOSELECTRONICA SET CODIGOCANCELACION = ? WHERE SERIE = ? AND FOLIO = 17"_s,
                    {Texto(codigo), serie});
}

int tst_CancelacionMultiPac::Cancelada(const QString &tabla, const QString &serie, int folio)
{
    const QVariant v =
        Valor(u"SELECT CANCELADA FROM "_s + tabla + u" WHERE SERIE = ? AND FOLIO = ?"_s, {serie, folio});
    // No row gives an invalid value, reported as -1 so it cannot be mistaken for 0 or 1.
    return v.isValid() ? v.toInt() : -1;
}

QString tst_CancelacionMultiPac::Ruta(const QString &serie) const
{
    // For series "O'B" this is CancelXMLO'B17.xml in the output folder; the folio is fixed at 17.
    return QDir(m_salida->path()).filePath(u"CancelXML"_s + serie + u"17.xml"_s);
}

void tst_CancelacionMultiPac::proveedorYEstatus_data()
{
    QTest::addColumn<QStringList>("activos");     // "NOMBRE:PRINCIPAL", "!" first: inactive
    QTest::addColumn<bool>("resultadoCliente");   // what the provider's client answers
    QTest::addColumn<QString>("codigoAntes");     // the stored code before the call
    QTest::addColumn<QString>("codigoProveedor"); // what the client stores
    QTest::addColumn<QString>("codigoSat");       // what the status query stores
    QTest::addColumn<QStringList>("llamadas");
    QTest::addColumn<bool>("resultado");
    const QString nulo;
    for (const QString &m : BaseDePrueba::Motores()) {
        // PRINCIPAL 1 wins over list order, so "PRODIGIA" is chosen though "ATEB" is listed first.
        // Its failure plus status 211 gives false.
        QTest::newRow(NombreFila(m, "PRODIGIA antes que ATEB, Prodigia falla"))
            << QStringList{u"ATEB:2"_s, u"PRODIGIA:1"_s} << false << nulo << nulo << u"211"_s
            << QStringList{Llamada(u"PRODIGIA"_s, true), ConsultaA17} << false;
        // A failed client call still ends true when the status query stores 202.
        QTest::newRow(NombreFila(m, "Prodigia falla y la autoridad ya la tiene cancelada"))
            << QStringList{u"PRODIGIA:1"_s, u"ATEB:2"_s} << false << nulo << nulo << u"202"_s
            << QStringList{Llamada(u"PRODIGIA"_s, true), ConsultaA17} << true;
        // The client stores 202 and the null status code leaves it, so the result is true.
        QTest::newRow(NombreFila(m, "Prodigia acepta: 202 sin consulta que lo cambie"))
            << QStringList{u"PRODIGIA:1"_s} << true << nulo << u"202"_s << nulo
            << QStringList{Llamada(u"PRODIGIA"_s, true), ConsultaA17} << true;
        QTest::newRow(NombreFila(m, "ATEB falla, cancelación en proceso"))
            << QStringList{u"ATEB:1"_s, u"DFACTURE:2"_s} << false << nulo << nulo << u"211"_s
            << QStringList{Llamada(u"ATEB"_s, true), ConsultaA17} << false;
        // "Ateb :1" still selects "ATEB", so the name is matched ignoring case and surrounding
        // blanks. Status 201 counts as cancelled.
        QTest::newRow(NombreFila(m, "ATEB acepta, la autoridad dice 201"))
            << QStringList{u"Ateb :1"_s} << true << nulo << u"211"_s << u"201"_s
            << QStringList{Llamada(u"ATEB"_s, true), ConsultaA17} << true;
        // With no active provider the dispatcher falls back to "DFACTURE". Its call shows "sin
        // archivo" because no signed request is written for it.
        QTest::newRow(NombreFila(m, "ningún activo: DFACTURE"))
            << QStringList{u"!ATEB:1"_s, u"!PRODIGIA:2"_s} << true << nulo << nulo << u"202"_s
            << QStringList{Llamada(u"DFACTURE"_s, false), ConsultaA17} << true;
        // Unknown names fall back to "DFACTURE" as well.
        QTest::newRow(NombreFila(m, "sólo nombres desconocidos: DFACTURE"))
            << QStringList{u"FACTURAMEX:1"_s} << true << nulo << nulo << u"201"_s
            << QStringList{Llamada(u"DFACTURE"_s, false), ConsultaA17} << true;
        // When "DFACTURE" fails the status query is skipped, and the 202 already stored does not
        // count.
        QTest::newRow(NombreFila(m, "DFACTURE falla: sin consulta, el 202 guardado no cuenta"))
            << QStringList() << false << u"202"_s << nulo << u"202"_s
            << QStringList{Llamada(u"DFACTURE"_s, false)} << false;
        // The status query stores an empty code over the provider's 211, and an empty code means
        // not cancelled.
        QTest::newRow(NombreFila(m, "DFACTURE acepta, la autoridad la da por vigente"))
            << QStringList{u"DFACTURE:1"_s, u"PRODIGIA:2"_s} << true << u"211"_s << nulo << u""_s
            << QStringList{Llamada(u"DFACTURE"_s, false), ConsultaA17} << false;
        // Every step leaves the code NULL, which gives false.
        QTest::newRow(NombreFila(m, "código nulo tras la consulta"))
            << QStringList{u"DFACTURE:1"_s} << true << nulo << nulo << nulo
            << QStringList{Llamada(u"DFACTURE"_s, false), ConsultaA17} << false;
        // The code is trimmed before comparison, so " 202 " counts as cancelled.
        QTest::newRow(NombreFila(m, "código con blancos"))
            << QStringList{u"DFACTURE:1"_s} << true << nulo << nulo << u" 202 "_s
            << QStringList{Llamada(u"DFACTURE"_s, false), ConsultaA17} << true;
    }
}

void tst_CancelacionMultiPac::proveedorYEstatus()
{
    QFETCH(QStringList, activos);
    QFETCH(bool, resultadoCliente);
    QFETCH(QString, codigoAntes);
    QFETCH(QString, codigoProveedor);
    QFETCH(QString, codigoSat);
    QFETCH(QStringList, llamadas);
    QFETCH(bool, resultado);
    QVERIFY(Activos(activos));
    // A null codigoAntes stores NULL, so rows without an earlier code start clean.
    QVERIFY(Codigo(u"A"_s, codigoAntes));
    m_resultado = resultadoCliente;
    m_codigoProveedor = codigoProveedor;
    m_codigoSat = codigoSat;

    MensajesGrabadora grabadora;
    QCOMPARE(Mod_MultiPac::CancelarMultiPac(Ruta(), u"A"_s, 17, u"FACTURAS"_s), resultado);
    QCOMPARE(m_llamadas, llamadas);
    // No message box in any of these outcomes.
    QCOMPARE(grabadora.textos(), QStringList());
    // The row is marked exactly when the call answers true.
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s), resultado ? 1 : 0);
    // Only that document: the next folio and the same folio of another kind stay valid.
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s, 18), 0);
    QCOMPARE(Cancelada(u"NOTASCRED"_s, u"NC"_s), 0);
}

void tst_CancelacionMultiPac::direccionesCancelacion_data()
{
    QTest::addColumn<QString>("pac"); // the PAC text of DFacture's row, or empty: no row
    QTest::addColumn<bool>("nulos");  // its cancellation pair NULL
    QTest::addColumn<QString>("llamada");
    const QString conDirecciones = Llamada(u"DFACTURE"_s, u"O'B"_s, u"FACTURAS"_s, false);
    // Without addresses both are empty, which leaves three spaces between the table and "sin
    // archivo".
    const QString sinDirecciones = u"DFACTURE O'B17 FACTURAS   sin archivo"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "nombre en minúsculas con blancos"))
            << u" dfacture "_s << false << conDirecciones;
        // A missing provider row, or a NULL pair, gives empty addresses, yet the call still goes
        // ahead.
        QTest::newRow(NombreFila(m, "sin fila del proveedor")) << QString() << false << sinDirecciones;
        QTest::newRow(NombreFila(m, "par de cancelación nulo")) << u"DFACTURE"_s << true << sinDirecciones;
    }
}

// Each provider gets its own cancellation pair, never its stamping pair nor
// another provider's; a series with an apostrophe travels as a value.
void tst_CancelacionMultiPac::direccionesCancelacion()
{
    QFETCH(QString, pac);
    QFETCH(bool, nulos);
    QFETCH(QString, llamada);
    // An empty pac deletes the provider's row. Otherwise the PAC text of ID 2 is rewritten, for
    // example to " dfacture ", to show the lookup ignores case and blanks.
    if (pac.isEmpty())
        QVERIFY(Ejecutar(u"DELETE FROM PACS WHERE PAC = 'DFACTURE'"_s));
    else
        QVERIFY(Ejecutar(u"UPDATE PACS SET PAC = ? WHERE ID = 2"_s, {pac}));
    if (nulos)
        QVERIFY(Ejecutar(u"UPDATE PACS SET URLSOAPCAN = NULL, URLPOSTCAN = NULL WHERE ID = 2"_s));
    // Status 202 confirms the cancellation, so every row answers true. No ZORVAT_MULTIPAC rows
    // exist, so "DFACTURE" is used.
    m_codigoSat = u"202"_s;

    QVERIFY(Mod_MultiPac::CancelarMultiPac(Ruta(u"O'B"_s), u"O'B"_s, 17, u"FACTURAS"_s));
    QCOMPARE(m_llamadas, (QStringList{llamada, u"SAT O'B17 MASIVO"_s}));
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"O'B"_s), 1);
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s), 0);
}

void tst_CancelacionMultiPac::sinSustituto_data()
{
    QTest::addColumn<QString>("proveedor"); // the only active one, or empty: none
    QTest::addColumn<QString>("vacio");     // the routine left unset
    QTest::addColumn<QString>("codigoProveedor");
    QTest::addColumn<QStringList>("llamadas");
    QTest::addColumn<bool>("resultado");
    QTest::addColumn<QString>("mensaje");
    // The message names the provider whose routine is unset.
    const QString falta = u"Este programa no tiene cliente de cancelación para "_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        // With no active provider the fallback client is unset, so the call fails with no status
        // query.
        QTest::newRow(NombreFila(m, "DFACTURE sin cliente: sin consulta"))
            << QString() << u"DFACTURE"_s << QString() << QStringList() << false << falta + u"DFACTURE"_s;
        // Although the client is unset, the status query still runs; its 202 gives true and the
        // message is still set.
        QTest::newRow(NombreFila(m, "ATEB sin cliente: decide la consulta"))
            << u"ATEB"_s << u"ATEB"_s << QString() << QStringList{ConsultaA17} << true << falta + u"ATEB"_s;
        QTest::newRow(NombreFila(m, "PRODIGIA sin cliente: decide la consulta"))
            << u"PRODIGIA"_s << u"PRODIGIA"_s << QString() << QStringList{ConsultaA17} << true
            << falta + u"PRODIGIA"_s;
        // With the status hook unset, the provider's stored code decides: 202 gives true, 211
        // gives false.
        QTest::newRow(NombreFila(m, "sin consulta: decide el código del proveedor"))
            << u"DFACTURE"_s << u"SAT"_s << u"202"_s << QStringList{Llamada(u"DFACTURE"_s, false)} << true
            << QString();
        QTest::newRow(NombreFila(m, "sin consulta, el proveedor la deja en proceso"))
            << u"DFACTURE"_s << u"SAT"_s << u"211"_s << QStringList{Llamada(u"DFACTURE"_s, false)} << false
            << QString();
    }
}

// A routine not yet built counts as a failed call; a call ATEB or Prodigia
// could not make still leaves the outcome to the authority's status.
void tst_CancelacionMultiPac::sinSustituto()
{
    QFETCH(QString, proveedor);
    QFETCH(QString, vacio);
    QFETCH(QString, codigoProveedor);
    QFETCH(QStringList, llamadas);
    QFETCH(bool, resultado);
    QFETCH(QString, mensaje);
    if (!proveedor.isEmpty())
        QVERIFY(Activos({proveedor + u":1"_s}));
    // "SAT" in vacio means the status query is the routine left unset.
    if (vacio == u"ATEB"_s)
        ModCancelacion_Ateb::CancelarCFDIAteb = nullptr;
    else if (vacio == u"DFACTURE"_s)
        ModCancelacion_Dfacture::CancelarCFDIDfacture = nullptr;
    else if (vacio == u"PRODIGIA"_s)
        Mod_MultiPac::CancelarProdigia = nullptr;
    else
        ModConsultaCancelacionSAT::ConsultaEstatusSAT = nullptr;
    // A stale code that only a routine that ran may change.
    QVERIFY(Codigo(u"A"_s, vacio == u"DFACTURE"_s ? u"202"_s : u"211"_s));
    // Only the status query's 202 or the provider's own code can turn the stale code into a
    // cancellation.
    m_codigoProveedor = codigoProveedor;
    m_codigoSat = u"202"_s;

    MensajesGrabadora grabadora;
    QCOMPARE(Mod_MultiPac::CancelarMultiPac(Ruta(), u"A"_s, 17, u"FACTURAS"_s), resultado);
    QCOMPARE(m_llamadas, llamadas);
    QCOMPARE(grabadora.textos(), QStringList());
    // An exact match, so the message is empty when every routine existed.
    QCOMPARE(ModPAC::MensajePAC, mensaje);
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s), resultado ? 1 : 0);
    // The signed request is written for the providers that send it.
    QCOMPARE(QFile::exists(Ruta()), proveedor == u"ATEB"_s || proveedor == u"PRODIGIA"_s);
}

void tst_CancelacionMultiPac::solicitudSinFirmar_data()
{
    QTest::addColumn<QString>("proveedor");
    // One row per engine and per provider that sends a signed request.
    for (const QString &m : BaseDePrueba::Motores())
        for (const char *p : {"ATEB", "PRODIGIA"})
            QTest::newRow(NombreFila(m, p)) << QString::fromLatin1(p);
}

// No signed request, no call: the provider is not asked, nor the authority,
// even though the stored code says cancelled.
void tst_CancelacionMultiPac::solicitudSinFirmar()
{
    QFETCH(QString, proveedor);
    QVERIFY(Activos({proveedor + u":1"_s}));
    // With no output folder for the branch, the signed request cannot be written.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTAFACT = NULL"_s));
    QVERIFY(Codigo(u"A"_s, u"202"_s));
    MensajesGrabadora grabadora;
    // False even though the stored code already says 202, because nothing was asked.
    QVERIFY(!Mod_MultiPac::CancelarMultiPac(Ruta(), u"A"_s, 17, u"FACTURAS"_s));
    QCOMPARE(m_llamadas, QStringList());
    // The single message names the series whose output folder is missing.
    QCOMPARE(grabadora.textos(), QStringList{u"No existe la carpeta de salida de la serie A"_s});
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s), 0);
    QVERIFY(!QFile::exists(Ruta()));
}

void tst_CancelacionMultiPac::tablaDeDocumentos_data()
{
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("marcada"); // the table whose row is marked, or empty: refused
    for (const QString &m : BaseDePrueba::Motores()) {
        // A lowercase name is accepted and passed to the client as NOTASCRED.
        QTest::newRow(NombreFila(m, "en minúsculas")) << u"notascred"_s << u"NOTASCRED"_s;
        QTest::newRow(NombreFila(m, "tabla que no es de documentos")) << u"CLIENTES"_s << QString();
        // Text holding a statement is refused outright and never reaches SQL.
        QTest::newRow(NombreFila(m, "sentencia en el nombre"))
            << u"NOTASCRED SET CANCELADA=1; DROP TABLE FACTURAS; --"_s << QString();
    }
}

// The table name comes from the five document tables; any other text is
// refused before a provider is asked.
void tst_CancelacionMultiPac::tablaDeDocumentos()
{
    QFETCH(QString, tabla);
    QFETCH(QString, marcada);
    // Status 201 confirms the cancellation whenever the table is accepted.
    m_codigoSat = u"201"_s;
    const bool aceptada = !marcada.isEmpty();
    // No ZORVAT_MULTIPAC rows exist, so "DFACTURE" handles every accepted table.
    QCOMPARE(Mod_MultiPac::CancelarMultiPac(Ruta(u"NC"_s), u"NC"_s, 17, tabla), aceptada);
    const QStringList llamadas =
        aceptada ? QStringList{Llamada(u"DFACTURE"_s, u"NC"_s, marcada, false), u"SAT NC17 MASIVO"_s}
                 : QStringList();
    QCOMPARE(m_llamadas, llamadas);
    QCOMPARE(Cancelada(u"NOTASCRED"_s, u"NC"_s), aceptada ? 1 : 0);
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s), 0);
    if (!aceptada)
        QCOMPARE(ModPAC::MensajePAC, u"No es una tabla de documentos: "_s + tabla);
}

void tst_CancelacionMultiPac::sinFilaNoSeMarca_data()
{
    QTest::addColumn<QString>("borrar");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin DATOSELECTRONICA")) << u"DATOSELECTRONICA"_s;
        QTest::newRow(NombreFila(m, "sin el documento en su tabla")) << u"NOTASCRED"_s;
    }
}

// The result says the document ended up marked: a missing row is no success.
void tst_CancelacionMultiPac::sinFilaNoSeMarca()
{
    QFETCH(QString, borrar);
    // Deleting DATOSELECTRONICA leaves no stored code, while deleting NOTASCRED leaves the code
    // with no document row to mark. Both must end false.
    QVERIFY(Ejecutar(u"DELETE FROM "_s + borrar + u" WHERE SERIE = 'NC'"_s));
    QVERIFY(Codigo(u"NC"_s, u"202"_s));
    QVERIFY(!Mod_MultiPac::CancelarMultiPac(Ruta(u"NC"_s), u"NC"_s, 17, u"NOTASCRED"_s));
    // The provider and the status query are still asked in both rows; only the final marking finds
    // nothing.
    QCOMPARE(m_llamadas,
             (QStringList{Llamada(u"DFACTURE"_s, u"NC"_s, u"NOTASCRED"_s, false), u"SAT NC17 MASIVO"_s}));
}

// A failed statement ends the call with False, its reason kept, no message
// and nothing sent.
void tst_CancelacionMultiPac::errorDeBaseDatos()
{
    // Dropping PACS makes the address lookup fail before any client runs.
    QVERIFY(Ejecutar(u"DROP TABLE PACS"_s));
    QVERIFY(Codigo(u"A"_s, u"202"_s));
    MensajesGrabadora grabadora;
    QVERIFY(!Mod_MultiPac::CancelarMultiPac(Ruta(), u"A"_s, 17, u"FACTURAS"_s));
    QCOMPARE(m_llamadas, QStringList());
    QCOMPARE(grabadora.textos(), QStringList());
    // The database error's text, naming the table, is kept in MensajePAC.
    QVERIFY(ModPAC::MensajePAC.contains(u"PACS"_s, Qt::CaseInsensitive));
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s), 0);
}

// A cancellation started from inside another one (the events its requests
// let run) is refused without sending anything.
void tst_CancelacionMultiPac::noReentrante()
{
    QVERIFY(Activos({u"DFACTURE:1"_s}));
    m_codigoSat = u"201"_s;
    bool interior = true;
    // The original stub is kept so the wrapper can still log and store the code after trying a
    // nested cancellation.
    const auto consulta = ModConsultaCancelacionSAT::ConsultaEstatusSAT;
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = [&](const QString &serie, int folio,
                                                        const QString &modo) {
        // This runs while the outer cancellation is still inside its status query.
        interior = Mod_MultiPac::CancelarMultiPac(Ruta(u"NC"_s), u"NC"_s, 17, u"NOTASCRED"_s);
        return consulta(serie, folio, modo);
    };
    QVERIFY(Mod_MultiPac::CancelarMultiPac(Ruta(), u"A"_s, 17, u"FACTURAS"_s));
    QVERIFY(!interior);
    // The nested attempt added no lines, so it was refused before calling anything.
    QCOMPARE(m_llamadas, (QStringList{Llamada(u"DFACTURE"_s, false), ConsultaA17}));
    QCOMPARE(Cancelada(u"NOTASCRED"_s, u"NC"_s), 0);
    // Once it has ended, the next one runs.
    ModConsultaCancelacionSAT::ConsultaEstatusSAT = consulta;
    // m_codigoSat is still 201, so this call marks NC17.
    QVERIFY(Mod_MultiPac::CancelarMultiPac(Ruta(u"NC"_s), u"NC"_s, 17, u"NOTASCRED"_s));
    QCOMPARE(Cancelada(u"NOTASCRED"_s, u"NC"_s), 1);
}

void tst_CancelacionMultiPac::marcaPorElGancho_data()
{
    QTest::addColumn<QString>("codigoSat");
    QTest::addColumn<bool>("marcado"); // what the marking answers
    QTest::addColumn<QStringList>("marcas");
    QTest::addColumn<bool>("resultado");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "201 marcado")) << u"201"_s << true << QStringList{u"A17 FACTURAS"_s} << true;
        // The expected line has nothing after the table, so the code argument arrives empty in
        // these rows.
        QTest::newRow(NombreFila(m, "202 con blancos")) << u" 202 "_s << true << QStringList{u"A17 FACTURAS"_s}
                                                       << true;
        QTest::newRow(NombreFila(m, "la marca falla")) << u"201"_s << false << QStringList{u"A17 FACTURAS"_s}
                                                      << false;
        // 211 is not a cancellation, so the marking hook is never called.
        QTest::newRow(NombreFila(m, "211 no se marca")) << u"211"_s << true << QStringList() << false;
    }
}

// With the cancellation's marking registered, the dispatcher leaves the row
// to it (which also puts back what a cancelled invoice took) and answers
// what it answers; its failure's reason stays in MensajePAC.
void tst_CancelacionMultiPac::marcaPorElGancho()
{
    QFETCH(QString, codigoSat);
    QFETCH(bool, marcado);
    QFETCH(QStringList, marcas);
    QFETCH(bool, resultado);
    QVERIFY(Activos({u"DFACTURE:1"_s}));
    m_codigoSat = codigoSat;
    QStringList vistas;
    Mod_MultiPac::MarcarCancelado = [&](const QString &serie, int folio, const QString &tabla,
                                        const QString &codigo, ErrorBD &error) {
        vistas << serie + QString::number(folio) + u' ' + tabla + codigo;
        // The rejection text should end up in MensajePAC, as checked below.
        if (!marcado)
            error = ErrorBD::Rechazo(u"no se pudo marcar"_s);
        return marcado;
    };
    QCOMPARE(Mod_MultiPac::CancelarMultiPac(Ruta(), u"A"_s, 17, u"FACTURAS"_s), resultado);
    QCOMPARE(vistas, marcas);
    // The dispatcher's own update did not run.
    QCOMPARE(Cancelada(u"FACTURAS"_s, u"A"_s), 0);
    if (!marcado)
        QVERIFY2(ModPAC::MensajePAC.contains(u"no se pudo marcar"_s), qPrintable(ModPAC::MensajePAC));
}

KANTELO_PRUEBA(tst_CancelacionMultiPac)
#include "tst_CancelacionMultiPac.moc"
