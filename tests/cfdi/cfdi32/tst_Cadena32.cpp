/*
 * Tests the 3.0 and 3.2 CFDI chain end to end: each kind's original-string builder, the shared
 * sealing routine, each kind's XML writer, and the calls that write a file and then stamp it.
 * Before each case, init prepares a database on the engine named in the data tag, and cleanup
 * clears the database, the output folder and the two writer hooks. Small helpers choose the
 * builder, writer or stamping call by Clase. Another helper reads one column of the
 * DATOSELECTRONICA row for a series and folio. Each test saves a document, builds or seals it,
 * then checks the stored row, the written file and what the authority's tools say about it.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaCfdi32.h"
#include "FabricaTimbres.h"
#include "PacAtebPrueba.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "cfdi/cfdi32/Cadena32.h"
#include "cfdi/cfdi32/Comprobante32.h"
#include "cfdi/cfdi32/Mod_ArchivoXML_32.h"
#include "cfdi/cfdi32/RegistroCfdi32.h"
#include "cfdi/cfdi32/Timbrado32.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"
#include "core/base/MensajesGrabadora.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Conexion.h"
#include "core/db/Dialecto.h"
#include "pki/ELECTRONICA.h"
#include "pki/FUNCONVERT.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <functional>

using namespace Qt::StringLiterals;
using namespace FabricaCfdi32;

namespace {

using Cambio = std::function<void(Datos32 &)>;
using Preparar = std::function<bool(const Documento &)>;

// Chooses the builder for the kind. Factura breaks out of the switch, so it and any value outside
// the four cases reach the invoice builder. The optional Lectura receives the tree the string was
// built from: constructores and arbol pass one, and the other callers leave it null.
bool Construir(Clase clase, const QString &serie, int folio, ErrorBD *error,
               ComprobanteCfdi40::Lectura *arbol = nullptr)
{
    switch (clase) {
    case Clase::NotaCredito:
        return ELECTRONICA::GenerarCadenaOriginalNotaCredito32(serie, folio, error, arbol);
    case Clase::NotaDescuento:
        return ELECTRONICA::GenerarCadenaOriginalNotaDescuento32(serie, folio, error, arbol);
    case Clase::NotaCargo:
        return ELECTRONICA::GenerarCadenaOriginalNotaCargo32(serie, folio, error, arbol);
    case Clase::Factura:
        break;
    }
    return ELECTRONICA::GenerarCadenaOriginal32(serie, folio, error, arbol);
}

// Each kind's own writer: the duplicate's hooks for invoices and credit
// notes, the plain writers for the other two.
bool Escribir(Clase clase, const QString &serie, int folio, QString *ruta, ErrorBD *error)
{
    switch (clase) {
    case Clase::NotaCredito:
        return Mod_ArchivoXML_33::GenerarXMLNotaCredito32(serie, folio, QString(), ruta, error);
    case Clase::NotaDescuento:
        return Mod_ArchivoXML_33::GenerarXMLNotaDescuento32(serie, folio, QString(), ruta, error);
    case Clase::NotaCargo:
        return Mod_ArchivoXML_33::GenerarXMLNotaCargo32(serie, folio, QString(), ruta, error);
    case Clase::Factura:
        break;
    }
    return Mod_ArchivoXML_33::GenerarXMLFactura32(serie, folio, QString(), ruta, error);
}

// Uses the same dispatch for the calls that write and then stamp. archivo is passed through
// unchanged; an empty one leaves the path to the callee, and timbrar checks the chosen path
// through ruta.
bool GenerarYTimbrar(Clase clase, const QString &serie, int folio, const QString &archivo, QString *ruta,
                     ErrorBD *error)
{
    switch (clase) {
    case Clase::NotaCredito:
        return ARCHIVOXML::GenerarYTimbrarNotaCredito32(serie, folio, archivo, ruta, error);
    case Clase::NotaDescuento:
        return ARCHIVOXML::GenerarYTimbrarNotaDescuento32(serie, folio, archivo, ruta, error);
    case Clase::NotaCargo:
        return ARCHIVOXML::GenerarYTimbrarNotaCargo32(serie, folio, archivo, ruta, error);
    case Clase::Factura:
        break;
    }
    return ARCHIVOXML::GenerarYTimbrarFactura32(serie, folio, archivo, ruta, error);
}

// The column text is pasted into the statement as given, so an expression such as COUNT(*) works
// as well as a plain column. Series and folio are bound as parameters.
QVariant Columna(const Documento &d, const QString &columna)
{
    return Valor(u"SELECT "_s + columna + u" FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s,
                 {d.serie, d.folio});
}

// A document's string built and sealed as a save of these versions did it.
bool ConstruirYSellar(Clase clase, const Documento &d)
{
    ErrorBD error;
    // The seal is only attempted after the builder has stored its string. A builder failure is
    // logged with its reason and returns false without sealing.
    if (!Construir(clase, d.serie, d.folio, &error)) {
        qWarning() << "constructor:" << error.descripcion();
        return false;
    }
    // GenerarSelloDocumento takes only series and folio; resumen shows that it seals the
    // CADENAORIG stored in the row, so it must run after the builder.
    return ELECTRONICA::GenerarSelloDocumento(d.serie, d.folio, &error);
}

} // namespace

// QFETCH needs these types registered with the meta-type system. Cambio and Preparar are
// std::function aliases, so the data tables can carry a lambda for each row.
Q_DECLARE_METATYPE(Clase)
Q_DECLARE_METATYPE(Cambio)
Q_DECLARE_METATYPE(Preparar)

class tst_Cadena32 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void cruzada_data();
    void cruzada();
    void constructores_data();
    void constructores();
    void monedas_data();
    void monedas();
    void resumen_data();
    void resumen();
    void timbrar_data();
    void timbrar();
    void arbol_data();
    void arbol();

private:
    // The database of the current case, emptied again in cleanup.
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // The output folder PrepararCaso makes for each case, reset in cleanup. Files written under
    // their default names land here.
    std::unique_ptr<QTemporaryDir> m_salida;
    // The fake server starts once in initTestCase and is reset in init, so the request count that
    // timbrar checks covers only the current row.
    std::unique_ptr<ServidorFalso> m_ateb;
};

// Runs once for the whole test: the data folder must hold the authority's seal material, and the
// fake server must be listening before any case asks for its address.
void tst_Cadena32::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
    m_ateb = std::make_unique<ServidorFalso>();
    QVERIFY(m_ateb->Iniciar());
}

void tst_Cadena32::init()
{
    // The engine is the data tag's text before the first colon, e.g. "pg" from "pg:factura".
    // Postgres rows are skipped rather than failed when no server is available.
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi33::PrepararCaso(m_base, motor, m_salida));
    // The server is reset only after the case is prepared, so requests from earlier rows are not
    // counted.
    m_ateb->Reiniciar();
    RegistroCfdi32::RegistrarVentanas();
}

void tst_Cadena32::cleanup()
{
    // Nulling the hooks keeps a writer set in one case from reaching the next one; init calls
    // RegistrarVentanas again for each case.
    Mod_ArchivoXML_33::GenerarXMLFactura32 = nullptr;
    Mod_ArchivoXML_33::GenerarXMLNotaCredito32 = nullptr;
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

void tst_Cadena32::cruzada_data()
{
    QTest::addColumn<Clase>("clase");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("hostil");
    QTest::addColumn<QString>("tipo");
    const struct {
        const char *nombre;
        Clase clase;
        const char *tipo;
    } clases[] = {{"factura", Clase::Factura, "ingreso"},
                  {"nota de crédito", Clase::NotaCredito, "egreso"},
                  {"nota de descuento", Clase::NotaDescuento, "egreso"},
                  {"nota de cargo", Clase::NotaCargo, "ingreso"}};
    // For each engine: 4 kinds × 2 versions × plain or hostile gives 16 rows, tagged like "pg:nota
    // de cargo 3.0 hostil". The tipo column is the tipoDeComprobante that the string and the file
    // must show, and it is egreso only for credit and discount notes.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &c : clases)
            for (const char *version : {"3.2", "3.0"})
                for (const bool hostil : {false, true})
                    QTest::addRow("%s:%s %s%s", motor.toLatin1().constData(), c.nombre, version,
                                  hostil ? " hostil" : "")
                        << c.clase << QString::fromLatin1(version) << hostil << QString::fromLatin1(c.tipo);
}

// Every kind and version: the builder's string, sealed by the one sealing
// routine, then the kind's writer; the authority's schema, XSLT and openssl
// agree with the file, and a parser reads back what the chains give.
void tst_Cadena32::cruzada()
{
    QFETCH(Clase, clase);
    QFETCH(QString, version);
    QFETCH(bool, hostil);
    QFETCH(QString, tipo);
    Datos32 x;
    x.clase = clase;
    // The date alone selects the version. 2012-01-01 00:00:00 gives 3.2, and the second before it
    // gives 3.0.
    x.fecha = version == u"3.2"_s ? u"2012-01-01 00:00:00"_s : u"2011-12-31 23:59:59"_s;
    // Only the checks below reveal the hostile data: an RFC containing Ñ and an addenda field
    // Numero holding <&>.
    if (hostil)
        Hostil(x);
    Documento d = DeClase(clase);
    QVERIFY(Guardar(x, d));
    // An approved certificate for the series is needed before building; constructores shows the
    // builder refusing a note without one.
    QVERIFY(Aprobacion(d.serie, NoCertificado));
    QVERIFY(ConstruirYSellar(clase, d));
    const QString cadena = Columna(d, u"CADENAORIG"_s).toString();
    // For a 3.0 credit note the string must open with "||3.0|2011-12-31T23:59:59|egreso|". That is
    // the stored date's first ten characters, a T in place of the blank, and then the time from
    // the twelfth character on.
    QVERIFY2(cadena.startsWith(u"||"_s + version + u'|' + x.fecha.left(10) + u'T' + x.fecha.mid(11) + u'|' +
                               tipo + u'|'),
             qPrintable(cadena));

    QString ruta;
    ErrorBD error;
    QVERIFY2(Escribir(clase, d.serie, d.folio, &ruta, &error), qPrintable(error.descripcion()));
    // With an empty file name the writer uses the output folder and the series followed by the
    // folio, e.g. A125.xml.
    QCOMPARE(ruta, QDir(m_salida->path()).filePath(d.serie + QString::number(d.folio) + u".xml"_s));
    // An empty result means no tool complained; any other text becomes the failure message.
    const QString fallo = FalloHerramientas(ruta, version, cadena, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

    QDomDocument doc;
    // With namespace processing on, lookups by local names such as Receptor succeed although the
    // file writes every element with the cfdi prefix.
    QVERIFY(doc.setContent(FabricaTimbres::LeerArchivo(ruta), true));
    const QDomElement raiz = doc.documentElement();
    QCOMPARE(raiz.attribute(u"version"_s), version);
    QCOMPARE(raiz.attribute(u"tipoDeComprobante"_s), tipo);
    QCOMPARE(raiz.attribute(u"noCertificado"_s), NoCertificado);
    const QDomElement receptor = raiz.firstChildElement(u"Receptor"_s);
    // The expected values go through the same trimming and Texto normalisation the chain applies.
    // The parser must therefore read back, once unescaped, exactly what the chain produced.
    QCOMPARE(receptor.attribute(u"rfc"_s), ModEstandar::SinBlancosAlrededor(x.rfc.toString()));
    QCOMPARE(receptor.attribute(u"nombre"_s), Comprobante32::Texto(x.nombre));
    QCOMPARE(receptor.firstChildElement(u"Domicilio"_s).attribute(u"calle"_s),
             Comprobante32::Texto(x.direccion));
    const QDomElement concepto = raiz.firstChildElement(u"Conceptos"_s).firstChildElement(u"Concepto"_s);
    QCOMPARE(concepto.attribute(u"descripcion"_s), Comprobante32::Texto(x.descripcion));
    QCOMPARE(concepto.firstChildElement(u"InformacionAduanera"_s).attribute(u"numero"_s),
             x.aduana.toString());
    // Hostile rows add checks that must survive escaping: the Ñ in the RFC stays a single
    // character, and the addenda's <&> comes back from the parser as those three raw characters.
    if (hostil) {
        QVERIFY(receptor.attribute(u"rfc"_s).contains(u'Ñ'));
        const QDomElement campo = raiz.firstChildElement(u"Addenda"_s)
                                      .firstChildElement(u"Documento"_s)
                                      .firstChildElement(u"Pedido"_s)
                                      .firstChildElement(u"Numero"_s);
        QCOMPARE(campo.text(), u"<&>"_s);
    }
}

void tst_Cadena32::constructores_data()
{
    // documento is the kind saved and constructor the builder called; they differ only in the row
    // that expects a refusal because the series belongs to another kind. When motivo is set it is
    // the exact refusal; otherwise noCertificado and enCadena describe the row the builder must
    // store.
    QTest::addColumn<Clase>("documento");
    QTest::addColumn<Clase>("constructor");
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<Preparar>("preparar");
    QTest::addColumn<QString>("motivo");        // empty: the row is made
    QTest::addColumn<QString>("noCertificado"); // of the row made
    QTest::addColumn<QString>("enCadena");

    // The preparation lambdas run after the save. listo adds nothing. aprobada registers an
    // approval with a number other than NoCertificado. inactiva passes 0 as Aprobacion's third
    // argument, and its rows expect the refusal for a missing active certificate.
    const Cambio nada = [](Datos32 &) {};
    const Preparar listo = [](const Documento &) { return true; };
    const Preparar aprobada = [](const Documento &d) {
        return Aprobacion(d.serie, u"00001000000000000009"_s);
    };
    const Preparar inactiva = [](const Documento &d) {
        return Aprobacion(d.serie, u"00001000000000000009"_s, 0);
    };
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        QTest::addRow("%s:factura", m.constData())
            << Clase::Factura << Clase::Factura << nada << listo << QString() << NoCertificado
            << u"||3.2|2012-01-01T00:00:00|ingreso|Pago en una sola exhibicion|CONTADO|"_s;
        QTest::addRow("%s:nota de crédito 3.0", m.constData())
            << Clase::NotaCredito << Clase::NotaCredito
            << Cambio([](Datos32 &x) { x.fecha = u"2011-12-31 23:59:59"_s; }) << listo << QString()
            << NoCertificado << u"||3.0|2011-12-31T23:59:59|egreso|"_s;
        // This row inserts a DATOSELECTRONICA row before building, with CADENAORIG 'guardada',
        // NOCERTIFICADO '1' and QUE 'X'. All three must come out unchanged, so the builder keeps
        // the existing row instead of writing its own.
        QTest::addRow("%s:ya tiene su fila", m.constData())
            << Clase::Factura << Clase::Factura << nada << Preparar([](const Documento &d) {
                   return Ejecutar(
                       u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, CADENAORIG, NOCERTIFICADO, QUE) "
                       u"VALUES (?, ?, 'guardada', '1', 'X')"_s,
                       {d.serie, d.folio});
               })
            << QString() << u"1"_s << u"guardada"_s;
        QTest::addRow("%s:nota de descuento aprobada", m.constData())
            << Clase::NotaDescuento << Clase::NotaDescuento << nada << aprobada << QString()
            << u"00001000000000000009"_s << u"||3.2|2012-01-01T00:00:00|egreso|"_s;
        QTest::addRow("%s:nota de cargo aprobada", m.constData())
            << Clase::NotaCargo << Clase::NotaCargo << nada << aprobada << QString()
            << u"00001000000000000009"_s << u"||3.2|2012-01-01T00:00:00|ingreso|"_s;
        QTest::addRow("%s:nota de cargo sin aprobación activa", m.constData())
            << Clase::NotaCargo << Clase::NotaCargo << nada << inactiva
            << u"no hay un certificado aprobado activo de la serie NA"_s << QString() << QString();
        QTest::addRow("%s:nota de descuento sin aprobación", m.constData())
            << Clase::NotaDescuento << Clase::NotaDescuento << nada << listo
            << u"no hay un certificado aprobado activo de la serie ND"_s << QString() << QString();
        // An invoice series handed to the credit-note builder must be refused with a reason that
        // names both tables, FACTURAS and NOTASCRED.
        QTest::addRow("%s:serie de otra clase", m.constData())
            << Clase::Factura << Clase::NotaCredito << nada << listo
            << u"la serie A es de FACTURAS, no de NOTASCRED"_s << QString() << QString();
        // A method of payment made only of blanks counts as missing.
        QTest::addRow("%s:sin método de pago", m.constData())
            << Clase::Factura << Clase::Factura << Cambio([](Datos32 &x) { x.metodo = u"  "_s; }) << listo
            << u"el documento no tiene método de pago"_s << QString() << QString();
        // The apostrophe must reach the string as a single character. The later check for ''
        // catches it if it was doubled the way SQL quoting does.
        QTest::addRow("%s:apóstrofo en la dirección", m.constData())
            << Clase::Factura << Clase::Factura << Cambio([](Datos32 &x) { x.direccion = u"O'HIGGINS 5"_s; })
            << listo << QString() << NoCertificado << u"|O'HIGGINS 5|"_s;
    }
}

// A builder stores one new row "A" with the string, the server's time and
// the certificate number of its kind, and nothing when it refuses; a
// document that has its row keeps it.
void tst_Cadena32::constructores()
{
    QFETCH(Clase, documento);
    QFETCH(Clase, constructor);
    QFETCH(Cambio, cambio);
    QFETCH(Preparar, preparar);
    QFETCH(QString, motivo);
    QFETCH(QString, noCertificado);
    QFETCH(QString, enCadena);
    Datos32 x;
    x.clase = documento;
    cambio(x);
    Documento d = DeClase(documento);
    QVERIFY(Guardar(x, d));
    QVERIFY(preparar(d));
    // habia records whether preparar left a row. Below, it decides whether the builder must have
    // kept that row or written a new one.
    const bool habia = Columna(d, u"COUNT(*)"_s).toInt() > 0;
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // Server time read before and after building brackets the CUANDO that the builder stores. Each
    // bound is widened by one second, so a value truncated to whole seconds still fits.
    const QDateTime antes = Dialecto::De(db).HoraServidor(db);

    ErrorBD error;
    ComprobanteCfdi40::Lectura arbol;
    const bool hecho = Construir(constructor, d.serie, d.folio, &error, &arbol);
    if (!motivo.isEmpty()) {
        // A refusal must give the tabled reason word for word and leave no DATOSELECTRONICA row
        // for the document.
        QVERIFY(!hecho);
        QCOMPARE(error.descripcion(), motivo);
        QCOMPARE(Columna(d, u"COUNT(*)"_s).toInt(), 0);
        return;
    }
    QVERIFY2(hecho, qPrintable(error.descripcion()));
    QCOMPARE(Columna(d, u"COUNT(*)"_s).toInt(), 1);
    const QString cadena = Columna(d, u"CADENAORIG"_s).toString();
    QVERIFY2(cadena.contains(enCadena), qPrintable(cadena));
    QCOMPARE(Columna(d, u"NOCERTIFICADO"_s).toString(), noCertificado);
    if (habia) {
        // When a row already existed it is kept as it was: QUE stays X, and the Lectura receives
        // no string.
        QCOMPARE(Columna(d, u"QUE"_s).toString(), u"X"_s);
        QVERIFY(arbol.cadena.isEmpty());
        return;
    }
    // For a new row the tree's string equals the stored one. It ends with the closing ||, holds no
    // doubled quote, and is marked QUE = A with neither a seal nor a UUID yet.
    QCOMPARE(arbol.cadena, cadena);
    QVERIFY(!cadena.contains(u"''"_s));
    QCOMPARE(cadena.right(2), u"||"_s);
    QCOMPARE(Columna(d, u"QUE"_s).toString(), u"A"_s);
    QCOMPARE(Columna(d, u"SELLO"_s).toString(), QString());
    QCOMPARE(Columna(d, u"UUID"_s).toString(), QString());
    const QDateTime cuando = Columna(d, u"CUANDO"_s).toDateTime();
    const QDateTime despues = Dialecto::De(db).HoraServidor(db);
    QVERIFY2(cuando.isValid() && cuando >= antes.addSecs(-1) && cuando <= despues.addSecs(1),
             qPrintable(cuando.toString(Qt::ISODate)));
    // The string the builder stored is the file's: the same tree gives both
    // (the file needs the certificate of the number stored).
    if (noCertificado != NoCertificado)
        return;
    QString delArbol;
    // Sealing first lets CadenaOriginal32 rebuild the string from the rows, and that string must
    // equal what the builder stored.
    QVERIFY(ELECTRONICA::GenerarSelloDocumento(d.serie, d.folio, &error));
    QVERIFY2(Mod_ArchivoXML_32::CadenaOriginal32(d.serie, d.folio, delArbol, error),
             qPrintable(error.descripcion()));
    QCOMPARE(delArbol, cadena);
}

void tst_Cadena32::monedas_data()
{
    QTest::addColumn<Clase>("clase");
    QTest::addColumn<QVariant>("moneda");
    QTest::addColumn<QString>("tipoCambio");
    QTest::addColumn<QString>("enCadena");
    const struct {
        const char *nombre;
        Clase clase;
    } clases[] = {{"factura", Clase::Factura},
                  {"nota de crédito", Clase::NotaCredito},
                  {"nota de descuento", Clase::NotaDescuento},
                  {"nota de cargo", Clase::NotaCargo}};
    // Each currency row gives the stored MONEDA and TIPOCAMBIO and the run of string fields from
    // subtotal to total that they must produce. P and PESOS ignore 13.0512 and write 1.00 and MXN.
    // U gives USD at 13.05, rounded to two places. ' YEN ' is trimmed and kept. A null currency
    // drops the code, leaving 1.00 next to 116.00.
    const struct {
        const char *nombre;
        QVariant moneda;
        const char *tipoCambio, *enCadena;
    } monedas[] = {{"P", u"P"_s, "13.0512", "|100.00|0.00|1.00|MXN|116.00|"},
                   {"PESOS", u"PESOS"_s, "1", "|100.00|0.00|1.00|MXN|116.00|"},
                   {"U", u"U"_s, "13.0512", "|100.00|0.00|13.05|USD|116.00|"},
                   {"EUROS", u"EUROS"_s, "20", "|100.00|0.00|20.00|EUR|116.00|"},
                   {"otra", u" YEN "_s, "0.1", "|100.00|0.00|0.10|YEN|116.00|"},
                   {"ninguna", QVariant(), "1", "|100.00|0.00|1.00|116.00|"}};
    // Each engine gets 4 kinds × 6 currencies = 24 rows.
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &c : clases)
            for (const auto &m : monedas)
                QTest::addRow("%s:%s %s", motor.toLatin1().constData(), c.nombre, m.nombre)
                    << c.clase << m.moneda << QString::fromLatin1(m.tipoCambio)
                    << QString::fromLatin1(m.enCadena);
}

// One currency table for every kind.
void tst_Cadena32::monedas()
{
    QFETCH(Clase, clase);
    QFETCH(QVariant, moneda);
    QFETCH(QString, tipoCambio);
    QFETCH(QString, enCadena);
    Datos32 x;
    x.clase = clase;
    Documento d = DeClase(clase);
    QVERIFY(Guardar(x, d));
    QVERIFY(Aprobacion(d.serie, NoCertificado));
    // MONEDA and TIPOCAMBIO are overwritten in the kind's own table after the save, so the builder
    // reads them as stored. The null QVariant of the "ninguna" row stores NULL.
    QVERIFY(
        Ejecutar(u"UPDATE "_s + d.tabla + u" SET MONEDA = ?, TIPOCAMBIO = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                 {moneda, tipoCambio, d.serie, d.folio}));
    ErrorBD error;
    // Only the builder runs here: the string is checked before anything is sealed.
    QVERIFY2(Construir(clase, d.serie, d.folio, &error), qPrintable(error.descripcion()));
    const QString cadena = Columna(d, u"CADENAORIG"_s).toString();
    QVERIFY2(cadena.contains(enCadena), qPrintable(cadena));
}

void tst_Cadena32::resumen_data()
{
    QTest::addColumn<QString>("cadena");
    QTest::addColumn<QString>("resumen"); // openssl's option
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // These strings are minimal rows, not real documents, since only their leading version
        // marker matters. The last row keeps 3.2 but drops one leading bar and must be sealed with
        // SHA-256. The digest therefore follows the full "||3.0|" or "||3.2|" prefix, not the
        // version digits alone.
        QTest::addRow("%s:3.2", m.constData())
            << u"||3.2|2012-01-01T00:00:00|ingreso|ÑANDÚ||"_s << u"-sha1"_s;
        QTest::addRow("%s:3.0", m.constData()) << u"||3.0|2011-12-31T23:59:59|egreso||"_s << u"-sha1"_s;
        QTest::addRow("%s:3.3", m.constData()) << u"||3.3|A|1|2018-01-01T00:00:00||"_s << u"-sha256"_s;
        QTest::addRow("%s:4.0", m.constData()) << u"||4.0|A|1|2023-01-01T00:00:00||"_s << u"-sha256"_s;
        QTest::addRow("%s:3.2 sin sus barras", m.constData())
            << u"|3.2|2012-01-01T00:00:00||"_s << u"-sha256"_s;
    }
}

// One sealing routine: SHA-1 for the strings of 3.0 and 3.2, SHA-256 for
// every other, as openssl verifies with the certificate's key.
void tst_Cadena32::resumen()
{
    QFETCH(QString, cadena);
    QFETCH(QString, resumen);
    // A bare DATOSELECTRONICA row A/125 holding only the string is enough for the sealing routine
    // to fill SELLO.
    QVERIFY(Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, CADENAORIG) VALUES ('A', 125, ?)"_s,
                     {cadena}));
    ErrorBD error;
    QVERIFY2(ELECTRONICA::GenerarSelloDocumento(u"A"_s, 125, &error), qPrintable(error.descripcion()));
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 125"_s).toString();
    QVERIFY(!sello.isEmpty());
    // otro is the digest that must fail. This proves a choice was made, ruling out a seal that
    // would verify under both.
    const QString otro = resumen == u"-sha1"_s ? u"-sha256"_s : u"-sha1"_s;
    QVERIFY(FabricaCertificados::SelloVerificaConOpenssl(sello, cadena, FabricaCertificados::CerSAT(),
                                                         m_salida->path(), resumen));
    // The failing openssl run logs a warning that starts with its command line; declaring that
    // warning keeps the expected failure from being reported as an error.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^openssl dgst -verify"_s));
    QVERIFY(!FabricaCertificados::SelloVerificaConOpenssl(sello, cadena, FabricaCertificados::CerSAT(),
                                                          m_salida->path(), otro));
    // The program's own verifier must also accept the seal; the test requires a non-empty return.
    QVERIFY(!FUNCONVERT::VerificarSello(sello, cadena).isEmpty());
}

void tst_Cadena32::timbrar_data()
{
    QTest::addColumn<Clase>("clase");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("archivo"); // under the case's folder; empty: the default name
    QTest::addColumn<QString>("motivo");  // how the reason opens; empty: stamped
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        // caso decides how stamping behaves in timbrar. "timbra" stamps; "rehusa" refuses with a
        // reason; "olvida" reports success without storing a stamp; "ateb" keeps the default
        // routine and goes through the test provider. The expected reasons name each kind's
        // default document, such as NC7 or NA8.
        QTest::addRow("%s:factura timbrada", m.constData())
            << Clase::Factura << u"timbra"_s << QString() << QString();
        QTest::addRow("%s:nota de descuento timbrada en su archivo", m.constData())
            << Clase::NotaDescuento << u"timbra"_s << u"dado.xml"_s << QString();
        QTest::addRow("%s:nota de crédito sin timbre", m.constData())
            << Clase::NotaCredito << u"rehusa"_s << QString() << u"el CFDI NC7 no se timbró: sin saldo"_s;
        QTest::addRow("%s:timbrado que no guarda", m.constData())
            << Clase::NotaCargo << u"olvida"_s << QString()
            << u"el timbrado del CFDI NA8 no dejó su timbre guardado"_s;
        QTest::addRow("%s:ATEB sin dirección", m.constData())
            << Clase::Factura << u"ateb"_s << QString() << u"el CFDI A125 no se timbró"_s;
    }
}

// The file is written, then stamped; once stamped the same path holds the
// stamped document, kept as issued. Unstamped, the file stays as written
// and nothing is kept. The default stamping sends nothing anywhere.
void tst_Cadena32::timbrar()
{
    QFETCH(Clase, clase);
    QFETCH(QString, caso);
    QFETCH(QString, archivo);
    QFETCH(QString, motivo);
    Datos32 x;
    x.clase = clase;
    // An addenda value that needs escaping, so the stamped file still has to carry the addenda
    // after the complement.
    x.addenda = u"<&>"_s;
    Documento d = DeClase(clase);
    QVERIFY(Guardar(x, d));
    QVERIFY(Aprobacion(d.serie, NoCertificado));
    QVERIFY(ConstruirYSellar(clase, d));

    QStringList enviados;
    // The guard captures the current Timbrar32 by value and restores it on any exit, including a
    // failed QVERIFY. It also forgets the recorded attempt.
    const auto restaurar = qScopeGuard([original = ARCHIVOXML::Timbrar32] {
        ARCHIVOXML::Timbrar32 = original;
        FabricaTimbres::OlvidarIntento();
    });
    if (caso == u"ateb"_s) {
        // The ateb row keeps the default stamping and points the provider at the fake server; the
        // checks below expect no request to reach it.
        QVERIFY(PacAtebPrueba::Activar());
        QVERIFY(PacAtebPrueba::Direccion(m_ateb->Direccion() + u"/ws/Timbrado.asmx"_s));
    } else {
        // The replacement records each path it is given and then acts according to caso. enviados
        // is read only after GenerarYTimbrar has returned.
        ARCHIVOXML::Timbrar32 = [&enviados, caso](const QString &ruta, const QString &serie, int folio,
                                                  QString &palabra) {
            enviados << ruta;
            if (caso == u"rehusa"_s) {
                // The reason comes back padded with blanks. The expected "el CFDI NC7 no se
                // timbró: sin saldo" shows it trimmed after the colon.
                palabra = u" sin saldo "_s;
                return false;
            }
            // Reports success but stores nothing. The caller must notice this, and the row expects
            // "no dejó su timbre guardado".
            if (caso == u"olvida"_s)
                return true;
            // Stamps by writing a UUID, and a TFD built from the file's own seal, into the row. A
            // file that cannot be read or has no seal counts as a refusal.
            QFile f(ruta);
            QDomDocument doc;
            if (!f.open(QIODevice::ReadOnly) || !doc.setContent(f.readAll()))
                return false;
            const QString sello = doc.documentElement().attribute(u"sello"_s);
            return !sello.isEmpty() &&
                   Ejecutar(
                       u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                       {FabricaTimbres::Opciones().uuid, FabricaTimbres::Timbre10DeSello(sello), serie,
                        folio});
        };
    }
    // An empty archivo passes an empty name so that the default applies; any other name is placed
    // inside the case's folder. esperada is where ruta must point in both cases, e.g.
    // <folder>/A125.xml for the invoice.
    const QString dado = archivo.isEmpty() ? QString() : QDir(m_salida->path()).filePath(archivo);
    const QString esperada =
        dado.isEmpty() ? QDir(m_salida->path()).filePath(d.serie + QString::number(d.folio) + u".xml"_s)
                       : dado;
    QString ruta;
    ErrorBD error;
    MensajesGrabadora grabadora;
    const bool timbrado = GenerarYTimbrar(clase, d.serie, d.folio, dado, &ruta, &error);
    QCOMPARE(ruta, esperada);
    const QByteArray bytes = FabricaTimbres::LeerArchivo(ruta);
    const QByteArray emitido = Columna(d, u"XMLEMITIDO"_s).toByteArray();
    if (!motivo.isEmpty()) {
        // On refusal the written file stays on disk without a complement, and XMLEMITIDO stays
        // empty. The stamping routine saw exactly the one path, and in the provider row no request
        // arrived.
        QVERIFY(!timbrado);
        QVERIFY2(error.descripcion().startsWith(motivo), qPrintable(error.descripcion()));
        QVERIFY(!bytes.isEmpty());
        QVERIFY(!bytes.contains("cfdi:Complemento"));
        QVERIFY(emitido.isEmpty());
        if (caso == u"ateb"_s)
            QCOMPARE(m_ateb->Peticiones().size(), 0);
        else
            QCOMPARE(enviados, QStringList{esperada});
        return;
    }
    QVERIFY2(timbrado, qPrintable(error.descripcion()));
    QCOMPARE(enviados, QStringList{esperada});
    // Once stamped, the row keeps the exact bytes now on disk as the issued copy.
    QCOMPARE(emitido, bytes);
    const QString texto = QString::fromUtf8(bytes);
    // The complement must appear with tab indentation and CRLF line ends, and it must come before
    // the addenda.
    const qsizetype complemento = texto.indexOf(u"\t<cfdi:Complemento>\r\n\t\t<tfd:TimbreFiscalDigital "_s);
    QVERIFY2(complemento > 0 && texto.indexOf(u"\t<cfdi:Addenda>"_s) > complemento, qPrintable(texto));
    // The version's schema, extended with the stamp's, must accept the stamped file.
    // EsquemaConTimbre leaves its copy in the output folder, which is the second XML counted
    // below.
    const QString fallo =
        FalloEsquema(bytes, EsquemaConTimbre(m_salida->path(), Esquema(u"3.2"_s)), m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // Nothing else was written beside it.
    QCOMPARE(QDir(m_salida->path()).entryList({u"*.xml"_s}).size(), 2); // the file and the schema's copy
}

void tst_Cadena32::arbol_data()
{
    QTest::addColumn<Clase>("clase");
    QTest::addColumn<bool>("hostil");
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        QTest::addRow("%s:factura", m.constData()) << Clase::Factura << false;
        QTest::addRow("%s:factura hostil", m.constData()) << Clase::Factura << true;
        QTest::addRow("%s:nota de crédito", m.constData()) << Clase::NotaCredito << false;
        QTest::addRow("%s:nota de descuento hostil", m.constData()) << Clase::NotaDescuento << true;
        QTest::addRow("%s:nota de cargo", m.constData()) << Clase::NotaCargo << false;
    }
}

// A save's file from the tree its string came from, sealed in hand, is the
// very file the rows give when read again.
void tst_Cadena32::arbol()
{
    QFETCH(Clase, clase);
    QFETCH(bool, hostil);
    Datos32 x;
    x.clase = clase;
    if (hostil)
        Hostil(x);
    Documento d = DeClase(clase);
    QVERIFY(Guardar(x, d));
    QVERIFY(Aprobacion(d.serie, NoCertificado));
    ComprobanteCfdi40::Lectura arbol;
    ErrorBD error;
    QString sello;
    // The builder returns its tree. The seal is then made in hand from that tree's string and from
    // the issuer RFC read off its root, not from the stored row.
    QVERIFY2(Construir(clase, d.serie, d.folio, &error, &arbol), qPrintable(error.descripcion()));
    QVERIFY(!arbol.cadena.isEmpty());
    QVERIFY(ELECTRONICA::SellarCadenaDocumento(d.serie, d.folio, arbol.cadena,
                                               ArbolCfdi::RfcEmisor(arbol.raiz), &sello, &error));
    QString ruta;
    // EscribirDeArbol writes from the tree and the seal given. EscribirXMLCFDI32 then rebuilds the
    // same document from the rows into releida.xml.
    QVERIFY2(Mod_ArchivoXML_32::EscribirDeArbol(d.serie, d.folio, QString(), arbol, sello, &ruta, &error),
             qPrintable(error.descripcion()));
    const QString releida = QDir(m_salida->path()).filePath(u"releida.xml"_s);
    QVERIFY2(Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, releida, nullptr, &error),
             qPrintable(error.descripcion()));
    const QByteArray bytes = FabricaTimbres::LeerArchivo(ruta);
    // The seal must sit verbatim in the sello attribute, and a certificate attribute with the
    // expected opening must be present.
    const QByteArray conSello = " sello=\"" + sello.toLatin1() + "\"";
    QVERIFY(bytes.contains(conSello));
    QVERIFY(bytes.contains(" certificado=\"MII"));
    // Byte equality: both routes must produce the same file, down to whitespace and encoding.
    QCOMPARE(bytes, FabricaTimbres::LeerArchivo(releida));
}

KANTELO_PRUEBA(tst_Cadena32)
#include "tst_Cadena32.moc"
