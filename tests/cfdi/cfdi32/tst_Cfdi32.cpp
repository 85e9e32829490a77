#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DialogosGuion.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaCfdi33.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"

#include "cfdi/cfdi32/Comprobante32.h"
#include "cfdi/cfdi32/Mod_ArchivoXML_32.h"
#include "cfdi/cfdi32/RegistroCfdi32.h"
#include "cfdi/cfdi40/Mod_ArchivoXML_33.h"
#include "core/base/MensajesGrabadora.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"
#include "core/base/ModEstandarTexto.h"
#include "pki/LlaveEnMemoria.h"
#include "pki/PKI.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <QUrl>

#include <functional>

using namespace Qt::StringLiterals;
using FabricaCfdi33::Documento;

namespace {

// What a 3.x invoice stores beyond a 3.3 one, and its customs rows.
struct Datos32 {
    QString fecha = u"2012-01-01 00:00:00"_s;
    QVariant nombre = u"UNIVERSIDAD ROBOTICA ESPAÑOLA"_s;
    QVariant rfc = u"URE180429TM6"_s;
    QVariant descripcion = u"TORNILLO"_s;
    QVariant contribuyente = u"ESCUELA KEMPER URGATE"_s;
    QVariant metodo = u"01 Efectivo"_s;
    QVariant aduana = u"12 3456"_s;
    QVariant addenda;
    QVariant version = u"3.3"_s; // as the version column held it
    bool nota = false;           // a credit note instead of an invoice
};

using Cambio = std::function<void(Datos32 &)>;

bool Guardar(const Datos32 &x, Documento &d)
{
    d.fecha = x.fecha;
    d.nombre = x.nombre;
    d.rfc = x.rfc;
    d.lineas[0].descripcion = x.descripcion.toString();
    d.contribuyente = x.contribuyente.toString();
    d.metodoPago = x.metodo;
    d.regimen = u"Régimen General de Ley Personas Morales"_s;
    d.lugar = u"Monterrey, Nuevo León"_s;
    if (!x.addenda.isNull())
        d.addenda = {{1, u"Pedido"_s, u"Numero"_s, x.addenda}};
    return FabricaCfdi33::Insertar(d) &&
           Ejecutar(u"UPDATE "_s + d.tabla + u" SET PLAZO = 0, NUMCTAPAG = ' 1234 ', PORCENTAJEIVA = 16, TOTALIMPUESTO = 16, "
                    u"RETIVA = 0.004, RETISR = 0.004, DIRECCION = 'AV. JUÁREZ 10', COLONIA = 'CENTRO', "
                    u"CIUDAD = 'MONTERREY', DELEGACION = 'MONTERREY', ESTADO = 'NUEVO LEÓN', PAIS = 'MÉXICO', "
                    u"CP = '64000', VERSIONCFDI = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                    {x.version, d.serie, d.folio}) &&
           Ejecutar(u"UPDATE VARSIS SET RFC = 'EKU9003173C9', DIRECCION = 'CALLE 1', COLONIA = 'ROMA', "
                    u"CIUDAD = 'CIUDAD DE MÉXICO', DELEGACION = 'CUAUHTÉMOC', ESTADO = 'CIUDAD DE MÉXICO', "
                    u"PAIS = 'MÉXICO', CP = '06700'"_s) &&
           Ejecutar(u"UPDATE SUCURSALES SET DIRECCION = 'AV. 2', PAIS = 'MÉXICO', CP = '64000' WHERE SUCURSAL = 'S1'"_s) &&
           Ejecutar(u"INSERT INTO DATOSADUANALES (SERIE, FOLIO, ARTICULO, NOPEDIMENTO, FECHAPEDIMENTO, ADUANA) "
                    u"VALUES (?, ?, 'T-1 ', ?, '07/05/2011', 'NUEVO LAREDO')"_s,
                    {d.serie, d.folio, x.aduana});
}

// The seal as such a document got it: the file written unsealed, its
// string by the authority's XSLT of its version, signed over SHA-1 with the
// authority's test key; string and seal stored.
bool Sellar(const Documento &d, const QString &xslt, QByteArray &cadena)
{
    if (!Ejecutar(u"INSERT INTO DATOSELECTRONICA (SERIE, FOLIO, SELLO, NOCERTIFICADO) VALUES (?, ?, '', ?)"_s,
                  {d.serie, d.folio, u"30001000000500003416"_s}))
        return false;
    QByteArray bytes;
    QString carpeta;
    ErrorBD error;
    if (!Mod_ArchivoXML_32::XMLCFDI32(d.serie, d.folio, bytes, carpeta, error)) {
        qWarning() << "sin sello:" << error.descripcion();
        return false;
    }
    QTemporaryDir dir;
    const QString ruta = dir.filePath(u"sinsello.xml"_s);
    QByteArray errores;
    if (!dir.isValid() || !FabricaTimbres::EscribirArchivo(ruta, bytes) ||
        FabricaTimbres::Herramienta(u"xsltproc"_s, {xslt, ruta}, &cadena, &errores) != 0) {
        qWarning() << "xsltproc:" << errores;
        return false;
    }
    const auto llave = LlaveEnMemoria::Llave(FabricaCertificados::KeySAT(), FabricaCertificados::PasswordSAT);
    if (!llave)
        return false;
    const QString sello = QString::fromLatin1(llave->Firmar(cadena, PKI::Resumen::Sha1).toBase64());
    return Ejecutar(u"UPDATE DATOSELECTRONICA SET SELLO = ?, CADENAORIG = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                    {sello, QString::fromUtf8(cadena), d.serie, d.folio});
}

// The schema's verdict on a written file less its addenda, whose strict
// wildcard refuses any element: empty when it accepts it.
QString FalloEsquema(const QByteArray &bytes, const QString &esquema, const QString &carpeta)
{
    QByteArray sinAddenda = bytes;
    const qsizetype desde = sinAddenda.indexOf("\t<cfdi:Addenda>");
    if (desde >= 0) {
        const QByteArray fin = "</cfdi:Addenda> \r\n";
        const qsizetype hasta = sinAddenda.indexOf(fin, desde);
        if (hasta < 0)
            return u"la addenda no cierra"_s;
        sinAddenda.remove(desde, hasta + fin.size() - desde);
    }
    const QString copia = QDir(carpeta).filePath(u"esquema.xml"_s);
    if (!FabricaTimbres::EscribirArchivo(copia, sinAddenda))
        return u"no se pudo escribir "_s + copia;
    QByteArray salida, errores;
    if (FabricaTimbres::Herramienta(u"xmllint"_s, {u"--noout"_s, u"--schema"_s, esquema, copia}, &salida,
                                    &errores) != 0)
        return QString::fromUtf8(errores);
    return {};
}

// A schema of the version with the stamp's (TFD 1.0) beside it, so that the
// complement's strict wildcard judges the stamp too.
QString EsquemaConTimbre(const QString &carpeta, const QString &esquemaVersion)
{
    const QString ruta = QDir(carpeta).filePath(u"con-timbre.xsd"_s);
    const QByteArray texto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\">\n"
        "  <xs:import namespace=\"http://www.sat.gob.mx/cfd/3\" schemaLocation=\"" +
        QUrl::fromLocalFile(esquemaVersion).toEncoded() +
        "\"/>\n"
        "  <xs:import namespace=\"http://www.sat.gob.mx/TimbreFiscalDigital\" schemaLocation=\"" +
        QUrl::fromLocalFile(ArchivosSat::Ruta(u"cfd/TimbreFiscalDigital/TimbreFiscalDigital.xsd"_s)).toEncoded() +
        "\"/>\n</xs:schema>\n";
    return FabricaTimbres::EscribirArchivo(ruta, texto) ? ruta : QString();
}

// The base 3.2 invoice, stored and sealed.
bool FacturaSellada(Documento d)
{
    QByteArray cadena;
    return Guardar(Datos32(), d) &&
           Sellar(d, ArchivosSat::Ruta(u"cfd/3/cadenaoriginal_3_2/cadenaoriginal_3_2.xslt"_s), cadena);
}

} // namespace

Q_DECLARE_METATYPE(Cambio)

class tst_Cfdi32 : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void facturas_data();
    void facturas();
    void valores_data();
    void valores();
    void duplicados_data();
    void duplicados();
    void rechazos_data();
    void rechazos();
    void carpetas_data();
    void carpetas();
    void timbrados_data();
    void timbrados();
    void nombres_data();
    void nombres();

private:
    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
};

void tst_Cfdi32::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    QVERIFY(m_datos.ConSelloSAT());
}

void tst_Cfdi32::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor.isEmpty())
        return;
    if (motor == QLatin1String("pg") && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi33::PrepararCaso(m_base, motor, m_salida));
}

void tst_Cfdi32::cleanup()
{
    m_base.Limpiar();
    m_salida.reset();
    FabricaCfdi::TerminarCaso();
}

void tst_Cfdi32::facturas_data()
{
    QTest::addColumn<Cambio>("cambio");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QStringList>("enXml");

    struct Caso {
        QByteArray nombre;
        Cambio cambio;
        QString version;
        QStringList enXml;
    };
    const Cambio hostil = [](Datos32 &x) {
        x.nombre = u"PEÑA & HIJOS O'Neil ´ ’"_s;
        x.rfc = u"Ñ&A800101AB1"_s;
        x.descripcion = u"5\" <x> CAMIÓN  ÑANDÚ"_s;
        x.contribuyente = u"O'NEIL & PEÑA"_s;
        x.aduana = u"12\t3456"_s;
        x.addenda = u"<&>"_s;
    };
    const QList<Caso> casos = {
        {"3.2", [](Datos32 &) {}, u"3.2"_s,
         {u"<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\r\n<cfdi:Comprobante xmlns:cfdi=\"http://www.sat.gob.mx/cfd/3\""_s,
          u" version=\"3.2\" fecha=\"2012-01-01T00:00:00\""_s, u" metodoDePago=\"01\""_s,
          u" NumCtaPago=\"1234\""_s, u"\t\t<cfdi:RegimenFiscal Regimen="_s,
          u"\t<cfdi:Impuestos totalImpuestosRetenidos=\"0.01\" totalImpuestosTrasladados=\"16.00\">"_s,
          u"tasa=\"16.00\" importe=\"16.00\""_s, u"numero=\"12 3456\" fecha=\"2011-05-07\""_s,
          u"</cfdi:Comprobante>\r\n"_s}},
        {"3.0", [](Datos32 &x) { x.fecha = u"2011-12-31 23:59:59"_s; }, u"3.0"_s,
         {u" version=\"3.0\" fecha=\"2011-12-31T23:59:59\""_s, u"cfdv3.xsd"_s}},
        {"3.2 hostil", hostil, u"3.2"_s, {u"rfc=\"Ñ&amp;A800101AB1\""_s}},
        {"3.0 hostil",
         [hostil](Datos32 &x) {
             hostil(x);
             x.fecha = u"2011-12-31 23:59:59"_s;
         },
         u"3.0"_s, {u"rfc=\"Ñ&amp;A800101AB1\""_s}},
        {"nota de crédito 3.2", [](Datos32 &x) { x.nota = true; }, u"3.2"_s,
         {u" tipoDeComprobante=\"egreso\""_s}},
        {"nota de crédito 3.0 hostil",
         [hostil](Datos32 &x) {
             hostil(x);
             x.nota = true;
             x.fecha = u"2011-12-31 23:59:59"_s;
         },
         u"3.0"_s, {u" tipoDeComprobante=\"egreso\""_s}},
    };
    for (const char *motor : {"sqlite", "pg"})
        for (const Caso &c : casos)
            QTest::addRow("%s:%s", motor, c.nombre.constData()) << c.cambio << c.version << c.enXml;
}

void tst_Cfdi32::facturas()
{
    QFETCH(Cambio, cambio);
    QFETCH(QString, version);
    QFETCH(QStringList, enXml);
    Datos32 x;
    cambio(x);
    Documento d = x.nota ? FabricaCfdi33::NotaCredito() : FabricaCfdi33::Factura();
    QVERIFY(Guardar(x, d));
    const QString dirXslt = version == u"3.2"_s ? u"cadenaoriginal_3_2"_s : u"cadenaoriginal_3_0"_s;
    const QString xslt = ArchivosSat::Ruta(u"cfd/3/"_s + dirXslt + u"/"_s + dirXslt + u".xslt"_s);
    QByteArray cadenaXslt;
    QVERIFY(Sellar(d, xslt, cadenaXslt));

    QString ruta, cadena;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, QString(), &ruta, &error),
             qPrintable(error.descripcion()));
    QCOMPARE(ruta, QDir(m_salida->path()).filePath(d.serie + QString::number(d.folio) + u".xml"_s));
    QVERIFY2(Mod_ArchivoXML_32::CadenaOriginal32(d.serie, d.folio, cadena, error), qPrintable(error.descripcion()));
    QCOMPARE(cadena, QString::fromUtf8(cadenaXslt));

    const QByteArray bytes = FabricaTimbres::LeerArchivo(ruta);
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    const QString texto = FabricaCfdi33::Texto(bytes);
    for (const QString &t : enXml)
        QVERIFY2(texto.contains(t), qPrintable(t + u"\n"_s + texto));
    QDomDocument doc;
    QVERIFY(doc.setContent(bytes, true));

    // The authority's tools: the schema of the version on the file less its
    // addenda, the XSLT giving our very string, openssl the seal over it.
    const QString esquema =
        ArchivosSat::Ruta(version == u"3.2"_s ? u"cfd/3/cfdv32.xsd"_s : u"cfd/3/cfdv3.xsd"_s);
    const QString fallo = FalloEsquema(bytes, esquema, m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    QByteArray deArchivo, errores;
    QCOMPARE(FabricaTimbres::Herramienta(u"xsltproc"_s, {xslt, ruta}, &deArchivo, &errores), 0);
    QCOMPARE(QString::fromUtf8(deArchivo), cadena);
    const QDomElement raiz = doc.documentElement();
    const QString cer = QDir(m_salida->path()).filePath(u"delarchivo.cer"_s);
    QVERIFY(FabricaTimbres::EscribirArchivo(cer, QByteArray::fromBase64(raiz.attribute(u"certificado"_s).toLatin1())));
    QVERIFY(FabricaCertificados::SelloVerificaConOpenssl(raiz.attribute(u"sello"_s), cadena, cer, m_salida->path(),
                                                         u"-sha1"_s));

    // Read back by a parser, the hostile values are what the chains give.
    const QDomElement receptor = raiz.firstChildElement(u"Receptor"_s);
    QCOMPARE(receptor.attribute(u"rfc"_s), ModEstandar::SinBlancosAlrededor(x.rfc.toString()));
    QCOMPARE(receptor.attribute(u"nombre"_s), Comprobante32::Texto(x.nombre));
    const QDomElement concepto =
        raiz.firstChildElement(u"Conceptos"_s).firstChildElement(u"Concepto"_s);
    QCOMPARE(concepto.attribute(u"descripcion"_s), Comprobante32::Texto(x.descripcion));
}

void tst_Cfdi32::valores_data()
{
    QTest::addColumn<QString>("que");
    QTest::addColumn<QVariant>("valor");
    QTest::addColumn<QVariant>("otro");
    QTest::addColumn<QString>("esperado");

    QTest::newRow("método con clave") << u"metodo"_s << QVariant(u"01 Efectivo"_s) << QVariant() << u"01"_s;
    QTest::newRow("métodos con claves") << u"metodo"_s << QVariant(u"02, 03"_s) << QVariant() << u"02,03"_s;
    QTest::newRow("método sin dígitos")
        << u"metodo"_s << QVariant(u"Efectivo, cheque"_s) << QVariant() << u"Efectivo, cheque"_s;
    QTest::newRow("pesos") << u"moneda"_s << QVariant(u"PESOS"_s) << QVariant(u"13.0512"_s) << u"1.00|MXN"_s;
    QTest::newRow("M") << u"moneda"_s << QVariant(u"M"_s) << QVariant(u"0"_s) << u"1.00|MXN"_s;
    QTest::newRow("dólares") << u"moneda"_s << QVariant(u"D"_s) << QVariant(u"13.0512"_s) << u"13.05|USD"_s;
    QTest::newRow("euros") << u"moneda"_s << QVariant(u"EUROS"_s) << QVariant(u"20"_s) << u"20.00|EUR"_s;
    QTest::newRow("otra") << u"moneda"_s << QVariant(u" YEN "_s) << QVariant(u"0.1"_s) << u"0.10|YEN"_s;
    QTest::newRow("sin moneda") << u"moneda"_s << QVariant() << QVariant(u"1"_s) << u"1.00|"_s;
    QTest::newRow("aduana ISO") << u"aduana"_s << QVariant(u"2013-05-07"_s) << QVariant() << u"2013-05-07"_s;
    QTest::newRow("aduana dd/mm/aaaa") << u"aduana"_s << QVariant(u"07/05/2013"_s) << QVariant()
                                       << u"2013-05-07"_s;
    QTest::newRow("aduana ilegible") << u"aduana"_s << QVariant(u"mayo"_s) << QVariant() << QString();
    QTest::newRow("último de 2011") << u"version"_s << QVariant(u"2011-12-31 23:59:59"_s) << QVariant()
                                    << u"3.0"_s;
    QTest::newRow("primero de 2012") << u"version"_s << QVariant(u"2012-01-01 00:00:00"_s) << QVariant()
                                     << u"3.2"_s;
    QTest::newRow("fecha de la cadena")
        << u"fecha"_s << QVariant(u"||3.2|2012-03-05T10:20:30|ingreso|"_s) << QVariant(u"2012-01-01 00:00:00"_s)
        << u"2012-03-05T10:20:30"_s;
    QTest::newRow("fecha sin cadena") << u"fecha"_s << QVariant(QString()) << QVariant(u"2012-01-01 08:00:00"_s)
                                      << u"2012-01-01T08:00:00"_s;
    QTest::newRow("nombre") << u"texto"_s << QVariant(u"JOSÉ  PÉREZ"_s) << QVariant() << u"JOSé PéREZ"_s;
    QTest::newRow("eñe") << u"texto"_s << QVariant(u" PEÑA "_s) << QVariant() << u"PEñA"_s;
}

void tst_Cfdi32::valores()
{
    QFETCH(QString, que);
    QFETCH(QVariant, valor);
    QFETCH(QVariant, otro);
    QFETCH(QString, esperado);
    QString obtenido;
    if (que == u"metodo"_s) {
        obtenido = Comprobante32::MetodoDePago(valor);
    } else if (que == u"moneda"_s) {
        QString tipo, moneda;
        Comprobante32::Moneda(valor, otro, tipo, moneda);
        obtenido = tipo + u'|' + moneda;
    } else if (que == u"aduana"_s) {
        obtenido = Comprobante32::FechaAduana(valor);
    } else if (que == u"version"_s) {
        obtenido = Comprobante32::Version(valor);
    } else if (que == u"fecha"_s) {
        obtenido = Comprobante32::FechaDelDocumento(valor.toString(), otro);
    } else {
        obtenido = Comprobante32::Texto(valor);
    }
    QCOMPARE(obtenido, esperado);
}

void tst_Cfdi32::duplicados_data()
{
    QTest::addColumn<bool>("nota");
    QTest::addColumn<QString>("fecha");
    QTest::addColumn<QVariant>("version");
    QTest::addColumn<QVariant>("cadena"); // the stored string put in its place; invalid: the sealed one
    QTest::addColumn<QString>("escritor");

    const QVariant sellada;
    const QVariant ninguna = QVariant(QMetaType::fromType<QString>());
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        QTest::addRow("%s:nota 3.2 de versión vacía", m.constData())
            << true << u"2012-01-01 00:00:00"_s << QVariant(QString()) << sellada << u"NotaCredito32"_s;
        QTest::addRow("%s:factura 3.0 de versión 3.3", m.constData())
            << false << u"2011-12-31 23:59:59"_s << QVariant(u"3.3"_s) << sellada << u"Factura32"_s;
        QTest::addRow("%s:factura 3.2", m.constData())
            << false << u"2012-01-01 00:00:00"_s << QVariant(u"3.3"_s) << sellada << u"Factura32"_s;
        QTest::addRow("%s:nota sellada en 3.3", m.constData())
            << true << u"2018-01-01 00:00:00"_s << QVariant(u"3.3"_s)
            << QVariant(u"||3.3|NC|7|2018-01-01T00:00:00|"_s) << u"CFDI33"_s;
        QTest::addRow("%s:nota 3.3 sin cadena", m.constData())
            << true << u"2012-01-01 00:00:00"_s << QVariant(u"3.3"_s) << ninguna << u"NotaCredito32"_s;
        QTest::addRow("%s:factura 3.3 sin cadena", m.constData())
            << false << u"2012-01-01 00:00:00"_s << QVariant(u"3.3"_s) << ninguna << u"CFDI33"_s;
    }
}

// The browsers' command follows the family the stored string names; without
// one, the version column's route stands.
void tst_Cfdi32::duplicados()
{
    QFETCH(bool, nota);
    QFETCH(QString, fecha);
    QFETCH(QVariant, version);
    QFETCH(QVariant, cadena);
    QFETCH(QString, escritor);

    Datos32 x;
    x.fecha = fecha;
    x.version = version;
    Documento d = nota ? FabricaCfdi33::NotaCredito() : FabricaCfdi33::Factura();
    QVERIFY(Guardar(x, d));
    QByteArray sellada;
    const QString dirXslt = fecha.startsWith(u"2011"_s) ? u"cadenaoriginal_3_0"_s : u"cadenaoriginal_3_2"_s;
    QVERIFY(Sellar(d, ArchivosSat::Ruta(u"cfd/3/"_s + dirXslt + u"/"_s + dirXslt + u".xslt"_s), sellada));
    if (cadena.isValid())
        QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET CADENAORIG = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                         {cadena, d.serie, d.folio}));

    RegistroCfdi32::RegistrarVentanas();
    QStringList llamados;
    const auto anotar = [&llamados](const QString &nombre, Mod_ArchivoXML_33::EscritorXml escritor) {
        return [&llamados, nombre, escritor](const QString &serie, int folio, const QString &archivo, QString *ruta,
                                             ErrorBD *error) {
            llamados << nombre;
            return !escritor || escritor(serie, folio, archivo, ruta, error);
        };
    };
    Mod_ArchivoXML_33::GenerarXMLFactura32 = anotar(u"Factura32"_s, Mod_ArchivoXML_33::GenerarXMLFactura32);
    Mod_ArchivoXML_33::GenerarXMLNotaCredito32 =
        anotar(u"NotaCredito32"_s, Mod_ArchivoXML_33::GenerarXMLNotaCredito32);
    Mod_ArchivoXML_33::GenerarXMLCFDI33 = anotar(u"CFDI33"_s, nullptr);
    const auto olvidar = qScopeGuard([] {
        Mod_ArchivoXML_33::GenerarXMLFactura32 = nullptr;
        Mod_ArchivoXML_33::GenerarXMLNotaCredito32 = nullptr;
        Mod_ArchivoXML_33::GenerarXMLCFDI33 = nullptr;
    });
    QTemporaryDir destino;
    DialogosGuion dialogos;
    const QString nombre = u"Duplicado"_s + d.serie + QString::number(d.folio) + u".xml"_s;
    dialogos.archivo = destino.filePath(nombre);
    MensajesGrabadora grabadora;
    Mod_Helper_CFDI40::GeneraDuplicadoXML(d.serie, d.folio, nota ? u"NOTA"_s : u"FACTURA"_s);
    QCOMPARE(llamados, QStringList{escritor});
    // Before it, the browser's own notice of an unstamped document.
    QCOMPARE(grabadora.textos().value(grabadora.textos().size() - 1), u"Documento Generado "_s + nombre);
    if (escritor == u"CFDI33"_s || !cadena.isValid())
        return;
    QByteArray esperado;
    QString carpeta;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_32::XMLCFDI32(d.serie, d.folio, esperado, carpeta, error),
             qPrintable(error.descripcion()));
    QCOMPARE(FabricaTimbres::LeerArchivo(dialogos.archivo), esperado);
    QVERIFY(FabricaCfdi33::Texto(esperado).contains(fecha.startsWith(u"2011"_s) ? u" version=\"3.0\""_s
                                                                                 : u" version=\"3.2\""_s));
}

void tst_Cfdi32::rechazos_data()
{
    QTest::addColumn<QString>("cambio"); // a statement on the sealed document A125
    QTest::addColumn<QString>("motivo");
    struct Caso {
        const char *nombre, *cambio, *motivo;
    };
    const Caso casos[] = {
        {"dos encabezados",
         "INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, FECHA, RFC, NOMBRE) "
         "VALUES ('S2', 'A', 125, '2012-01-01 00:00:00', 'XAXX010101000', 'OTRO')",
         "hay más de un documento A125"},
        {"sin método de pago", "UPDATE FACTURAS SET METODOPAGO = ' '", "el documento no tiene método de pago"},
        {"sin lugar", "UPDATE FACTURAS SET LUGAREXPEDICION = NULL", "el documento no tiene lugar de expedición"},
        {"sin régimen", "UPDATE FACTURAS SET REGIMEN = NULL", "el documento no tiene régimen fiscal"},
        {"sin RFC del receptor", "UPDATE FACTURAS SET RFC = '  '", "el documento no tiene RFC del receptor"},
        {"sin unidad", "UPDATE DETFAC SET UNIDAD = NULL", "el documento no tiene unidad en una línea"},
        {"sin importe", "UPDATE DETFAC SET IMPORTE = NULL", "no tiene cantidad, precio o importe"},
        {"fecha aduanal ilegible", "UPDATE DATOSADUANALES SET FECHAPEDIMENTO = 'mayo'",
         "los datos aduanales del artículo \"T-1\" no tienen número o fecha que se pueda leer"},
        {"addenda de nombre malo",
         "INSERT INTO ADDENDA (SERIE, FOLIO, PARTIDA, NOMBREADDENDA, NOMCAMPO, VALORCAMPO) "
         "VALUES ('A', 125, 1, '1Pedido', 'Numero', '1')",
         "no puede ser nombre de un elemento XML"},
        {"certificado de otro número", "UPDATE DATOSELECTRONICA SET NOCERTIFICADO = '00001000000000000001'",
         "00001000000000000001"},
        {"datos cambiados tras sellar", "UPDATE FACTURAS SET TOTAL = 117",
         "el sello guardado no corresponde a los datos del documento"},
        {"certificado fuera de la carpeta de datos", "UPDATE VARSIS SET ARCHCERTIFICADO = '../sat.cer'",
         "el certificado \"../sat.cer\" no es un archivo de la carpeta de datos"},
        {"sin carpeta", "UPDATE SUCURSALES SET RUTAFACT = NULL", "No existe la carpeta de salida de la serie A"},
        {"carpeta que no existe", "UPDATE SUCURSALES SET RUTAFACT = '/no/existe/kantelo'",
         "No existe la carpeta de salida de la serie A"},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::addRow("%s:%s", motor.toLatin1().constData(), c.nombre)
                << QString::fromUtf8(c.cambio) << QString::fromUtf8(c.motivo);
}

// The first failure ends the writer with its reason, and the file written
// before stays as it was.
void tst_Cfdi32::rechazos()
{
    QFETCH(QString, cambio);
    QFETCH(QString, motivo);
    const Documento d = FabricaCfdi33::Factura();
    QVERIFY(FacturaSellada(d));
    QString ruta;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, QString(), &ruta, &error),
             qPrintable(error.descripcion()));
    const QByteArray antes = FabricaTimbres::LeerArchivo(ruta);
    QVERIFY(!antes.isEmpty());

    QVERIFY(Ejecutar(cambio));
    QString otraRuta;
    QVERIFY(!Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, QString(), &otraRuta, &error));
    QVERIFY2(error.descripcion().contains(motivo), qPrintable(error.descripcion()));
    QCOMPARE(FabricaTimbres::LeerArchivo(ruta), antes);
}

void tst_Cfdi32::carpetas_data()
{
    QTest::addColumn<QString>("clafiel"); // the series' RUTA there; "-": no row
    QTest::addColumn<QString>("archivo");
    QTest::addColumn<QString>("esperado"); // under the case's folder
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        QTest::addRow("%s:de la sucursal", m.constData()) << u"-"_s << QString() << u"A125.xml"_s;
        QTest::addRow("%s:CLAFIEL en blanco", m.constData()) << u"  "_s << QString() << u"A125.xml"_s;
        QTest::addRow("%s:de CLAFIEL", m.constData()) << u"clafiel"_s << QString() << u"clafiel/A125.xml"_s;
        QTest::addRow("%s:archivo dado", m.constData()) << u"clafiel"_s << u" otro.xml "_s << u"otro.xml"_s;
    }
}

// The series' folder in CLAFIEL wins over the branch's; a given file name
// over both.
void tst_Cfdi32::carpetas()
{
    QFETCH(QString, clafiel);
    QFETCH(QString, archivo);
    QFETCH(QString, esperado);
    const Documento d = FabricaCfdi33::Factura();
    QVERIFY(FacturaSellada(d));
    const QDir salida(m_salida->path());
    if (!Valor(u"SELECT COUNT(*) FROM CLAFIEL"_s).isValid())
        QVERIFY(Ejecutar(u"CREATE TABLE CLAFIEL (SERIE VARCHAR(20), RUTA VARCHAR(500))"_s));
    QVERIFY(Ejecutar(u"DELETE FROM CLAFIEL"_s));
    if (clafiel != u"-"_s) {
        const bool carpeta = !clafiel.trimmed().isEmpty();
        if (carpeta)
            QVERIFY(salida.mkpath(clafiel));
        QVERIFY(Ejecutar(u"INSERT INTO CLAFIEL (SERIE, RUTA) VALUES ('A', ?)"_s,
                         {carpeta ? salida.filePath(clafiel) + u"/"_s : clafiel}));
    }
    const QString dado = archivo.isEmpty() ? QString() : u" "_s + salida.filePath(archivo.trimmed()) + u" "_s;
    QString ruta;
    ErrorBD error;
    QVERIFY2(Mod_ArchivoXML_32::EscribirXMLCFDI32(d.serie, d.folio, dado, &ruta, &error),
             qPrintable(error.descripcion()));
    QCOMPARE(QDir::cleanPath(ruta), QDir::cleanPath(salida.filePath(esperado)));
    QVERIFY(!FabricaTimbres::LeerArchivo(ruta).isEmpty());
}

void tst_Cfdi32::timbrados_data()
{
    QTest::addColumn<QString>("caso");
    for (const QString &motor : BaseDePrueba::Motores())
        for (const char *caso : {"timbre 1.0", "copia emitida", "timbre de otro sello", "dos timbres"})
            QTest::addRow("%s:%s", motor.toLatin1().constData(), caso) << QString::fromLatin1(caso);
}

// A stamped document through the browsers' command: its copy as issued when
// kept; else written from its rows with its stored TFD 1.0, which must repeat
// this document's seal, in the complement ahead of the addenda.
void tst_Cfdi32::timbrados()
{
    QFETCH(QString, caso);
    Datos32 x;
    x.addenda = u"<&>"_s;
    Documento d = FabricaCfdi33::Factura();
    QVERIFY(Guardar(x, d));
    const QString xslt = ArchivosSat::Ruta(u"cfd/3/cadenaoriginal_3_2/cadenaoriginal_3_2.xslt"_s);
    QByteArray cadena;
    QVERIFY(Sellar(d, xslt, cadena));
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, {d.serie, d.folio}).toString();
    FabricaTimbres::Opciones otro;
    otro.selloCfd = u"QUJD"_s;
    QString timbre = FabricaTimbres::Timbre10DeSello(caso == u"timbre de otro sello"_s ? QString() : sello,
                                                     caso == u"timbre de otro sello"_s ? otro
                                                                                       : FabricaTimbres::Opciones());
    QVERIFY(!timbre.isEmpty());
    if (caso == u"dos timbres"_s)
        timbre = u"<tfd:Timbres xmlns:tfd=\"http://www.sat.gob.mx/TimbreFiscalDigital\">"_s + timbre + timbre +
                 u"</tfd:Timbres>"_s;
    const QByteArray emitido = "\xEF\xBB\xBF<cfdi:Comprobante version=\"3.2\" emitido=\"1\"/>\r\n";
    QVERIFY(Ejecutar(u"UPDATE DATOSELECTRONICA SET UUID = ?, TIMBRADO = ?, XMLEMITIDO = ? WHERE SERIE = ? AND FOLIO = ?"_s,
                     {FabricaTimbres::Opciones().uuid, timbre,
                      caso == u"copia emitida"_s ? QVariant(emitido) : QVariant(QMetaType::fromType<QByteArray>()),
                      d.serie, d.folio}));

    RegistroCfdi32::RegistrarVentanas();
    const auto olvidar = qScopeGuard([] {
        Mod_ArchivoXML_33::GenerarXMLFactura32 = nullptr;
        Mod_ArchivoXML_33::GenerarXMLNotaCredito32 = nullptr;
    });
    DialogosGuion dialogos;
    dialogos.archivo = QDir(m_salida->path()).filePath(u"DuplicadoA125.xml"_s);
    MensajesGrabadora grabadora;
    Mod_Helper_CFDI40::GeneraDuplicadoXML(d.serie, d.folio, u"FACTURA"_s);
    const QString ultimo = grabadora.textos().value(grabadora.textos().size() - 1);
    const QByteArray bytes = FabricaTimbres::LeerArchivo(dialogos.archivo);
    if (caso == u"timbre de otro sello"_s || caso == u"dos timbres"_s) {
        QCOMPARE(ultimo, u"No se pudo generar el XML del CFDI A125: "_s +
                             (caso == u"dos timbres"_s ? u"no hay un solo TimbreFiscalDigital"_s
                                                       : u"el timbre no corresponde al sello del documento"_s));
        QVERIFY(!QFileInfo::exists(dialogos.archivo));
        return;
    }
    QCOMPARE(ultimo, u"Documento Generado DuplicadoA125.xml"_s);
    if (caso == u"copia emitida"_s) {
        QCOMPARE(bytes, emitido);
        return;
    }
    const QString texto = FabricaCfdi33::Texto(bytes);
    const qsizetype complemento = texto.indexOf(u"\t<cfdi:Complemento>\r\n\t\t<tfd:TimbreFiscalDigital "_s);
    const qsizetype addenda = texto.indexOf(u"\t<cfdi:Addenda>"_s);
    QVERIFY2(complemento > 0 && addenda > complemento, qPrintable(texto));
    QDomDocument doc;
    QVERIFY(doc.setContent(bytes, true));
    const QDomElement tfd =
        doc.documentElement().firstChildElement(u"Complemento"_s).firstChildElement(u"TimbreFiscalDigital"_s);
    QCOMPARE(tfd.attribute(u"version"_s), u"1.0"_s);
    QCOMPARE(tfd.attribute(u"selloCFD"_s), sello);
    const QString fallo =
        FalloEsquema(bytes, EsquemaConTimbre(m_salida->path(), ArchivosSat::Ruta(u"cfd/3/cfdv32.xsd"_s)),
                     m_salida->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    // The stamp is no part of the string the seal covers.
    QByteArray deArchivo, errores;
    QCOMPARE(FabricaTimbres::Herramienta(u"xsltproc"_s, {xslt, dialogos.archivo}, &deArchivo, &errores), 0);
    QCOMPARE(deArchivo, cadena);
}

void tst_Cfdi32::nombres_data()
{
    QTest::addColumn<QString>("serie");
    QTest::addColumn<int>("folio");
    QTest::addColumn<QString>("esperado"); // the file's name, or the reason it is refused
    for (const QString &motor : BaseDePrueba::Motores()) {
        const QByteArray m = motor.toLatin1();
        QTest::addRow("%s:folio negativo", m.constData()) << u"A"_s << -7 << u"A-7.xml"_s;
        QTest::addRow("%s:serie con blancos", m.constData()) << u" B "_s << 3 << u"B3.xml"_s;
        QTest::addRow("%s:serie que sube", m.constData())
            << u"../A"_s << 125 << u"la serie \"../A\" no puede dar nombre a un archivo de su carpeta"_s;
        QTest::addRow("%s:serie con barra", m.constData())
            << u"X/A"_s << 125 << u"la serie \"X/A\" no puede dar nombre a un archivo de su carpeta"_s;
        QTest::addRow("%s:serie con barra invertida", m.constData())
            << u"..\\A"_s << 125 << u"la serie \"..\\A\" no puede dar nombre a un archivo de su carpeta"_s;
    }
}

// The default name is the trimmed series and the folio; a series that
// would put the file in another folder is refused and nothing is written.
void tst_Cfdi32::nombres()
{
    QFETCH(QString, serie);
    QFETCH(int, folio);
    QFETCH(QString, esperado);
    Documento d = FabricaCfdi33::Factura();
    d.serie = serie;
    d.folio = folio;
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEFACTURA = ?"_s, {serie}));
    QVERIFY(FacturaSellada(d));
    QString ruta;
    ErrorBD error;
    const bool escrito = Mod_ArchivoXML_32::EscribirXMLCFDI32(serie, folio, QString(), &ruta, &error);
    const QDir salida(m_salida->path());
    if (esperado.endsWith(u".xml"_s)) {
        QVERIFY2(escrito, qPrintable(error.descripcion()));
        QCOMPARE(ruta, salida.filePath(esperado));
        QVERIFY(FabricaTimbres::LeerArchivo(ruta).startsWith("\xEF\xBB\xBF<?xml"));
        return;
    }
    QVERIFY(!escrito);
    QCOMPARE(error.descripcion(), esperado);
    QVERIFY(ruta.isEmpty());
    QVERIFY(!QFileInfo::exists(salida.filePath(serie + QString::number(folio) + u".xml"_s)));
    QCOMPARE(QDir(salida.filePath(u".."_s)).entryList({u"*.xml"_s}), QStringList());
}

KANTELO_PRUEBA(tst_Cfdi32)
#include "tst_Cfdi32.moc"
