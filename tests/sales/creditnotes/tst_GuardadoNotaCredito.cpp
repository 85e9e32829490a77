/*
 * Tests saving, issuing and previewing credit notes against each database engine. init prepares a
 * case through DatosNotaCredito, records shown messages, installs a stamp, and swaps the note
 * printer for a recorder that keeps one text line per print and the last rows printed. cleanup
 * undoes these steps before clearing the base. Cases call GenerarNotaCredito, GuardarNotaCredito,
 * VistaPreviaNotaCredito or ExcesoSobreFactura, then compare stored rows as "column=value" texts.
 * They compare Huella snapshots taken before and after a call to prove that a refused or failed
 * save wrote nothing.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNotaCredito.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaTimbres.h"
#include "FallaPrueba.h"
#include "FilasComparadas.h"
#include "ImpresionRegistrada.h"
#include "OtraEstacion.h"
#include "Pruebas.h"
#include "ServidorFalso.h"

#include "sales/creditnotes/EmisionNotaCredito.h"
#include "sales/creditnotes/GuardadoNotaCredito.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/ImpuestosTemporales.h"
#include "output/Reporte.h"
#include "pac/Mod_MultiPac.h"
#include "pac/RegistroPac.h"

#include <QDir>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace ModNotasCredito;
using DatosNotaCredito::Nota;
using DatosNotaCredito::NotaDe;
using DatosNotaCredito::NotaDeX;

using Lineas = QList<std::pair<QString, QString>>;
// Lets the list of (article, quantity) pairs serve as a QTest data column.
Q_DECLARE_METATYPE(Lineas)

using FilasComparadas::Filas;
using FilasComparadas::Texto;

namespace {

// A second related UUID for generar; COMP_RELACIONADOS must then hold both, ordered by UUID.
const QString SegundoUuid = u"5FB2822E-396D-4725-8521-CDC4BDD20016"_s;

// Sorts the texts inside each row, then the rows themselves, so a comparison ignores both column
// order and row order: {{"B=2","A=1"}} becomes {{"A=1","B=2"}}.
QList<QStringList> Ordenadas(QList<QStringList> filas)
{
    for (QStringList &f : filas)
        f.sort();
    std::sort(filas.begin(), filas.end());
    return filas;
}

// The rows of every table a save or a preview could touch.
// What A-15's notes credited of X, all spellings of it together, and X's
// stock in warehouse 1.
QString CreditoYExistenciaDeX()
{
    // Quantities are summed as Decimal from their text, so no floating rounding enters. UPPER
    // counts 'x' lines with 'X', and there is no CANCELADA filter, so every note counts.
    Decimal acreditado;
    for (
        const QString &cantidad : Textos(
            u"SELECT CAST(CANTIDAD AS VARCHAR(30)) FROM DETNCRED WHERE UPPER(ARTICULO) = 'X' ORDER BY FOLIO"_s))
        acreditado += Decimal::Leer(cantidad);
    // Gives, for example, "5 acreditadas, existencia 15".
    return acreditado.Normalizado().Texto() + u" acreditadas, existencia "_s +
           ModEstandar::LeerImporte(
               Valor(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ALMACEN = '1' AND ARTICULO = 'X'"_s), 5)
               .Normalizado()
               .Texto();
}

// A text fingerprint: the row counts of ten tables, each warehouse and article stock, FAC-'s
// folio, and every customer's regime with NULL as empty, one per line. Equal fingerprints show
// that none of these changed. Other columns are not covered.
QString Huella()
{
    QStringList cuentas;
    for (const char *tabla : {"NOTASCRED", "DETNCRED", "IMPUESTOS", "COMP_RELACIONADOS", "DATOSELECTRONICA",
                              "DATOS_RESPONSE", "MOVTOS", "DETAMOVTOS", "EXISTENCIAS", "TEMP_IMPUESTOS"})
        cuentas << QString::fromLatin1(tabla) + u" "_s +
                       QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla)));
    cuentas << Textos(u"SELECT ARTICULO || ' ' || CAST(EXISTENCIA AS VARCHAR(30)) FROM EXISTENCIAS "
                      u"ORDER BY ALMACEN, ARTICULO"_s)
            << Textos(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s)
            << Textos(u"SELECT COALESCE(REGIMENFISCALRECEPTOR, '') FROM CLIENTES ORDER BY ID"_s);
    return cuentas.join(u'\n');
}

// Columns the save gives values a preview cannot know: its clock and its
// mark of having been through the stamping.
const QStringList DelGuardado = {u"FECHA"_s, u"CUANDO"_s, u"GENFACTURA"_s};

} // namespace

class tst_GuardadoNotaCredito : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void generar_data() { AgregarMotores(); }
    void generar();
    void impresaEnSuCarpeta_data() { AgregarMotores(); }
    void impresaEnSuCarpeta();
    void sinRelacionadosYDePago_data() { AgregarMotores(); }
    void sinRelacionadosYDePago();
    void cantidadesDeLaFactura_data() { AgregarMotores(); }
    void cantidadesDeLaFactura();
    void cantidadesPorArticulo_data();
    void cantidadesPorArticulo();
    void notaPartidaOtraEstacion_data() { AgregarMotores(); }
    void notaPartidaOtraEstacion();
    void deshacer_data();
    void deshacer();
    void antesDeEmpezar_data();
    void antesDeEmpezar();
    void pacRechaza_data() { AgregarMotores(); }
    void pacRechaza();
    void vistaPrevia_data() { AgregarMotores(); }
    void vistaPrevia();
    void emisionDetenida_data() { AgregarMotores(); }
    void emisionDetenida();

private:
    void GrabarImpresion();

    // Each case needs a prepared database; it is cleared in cleanup.
    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Handed to PrepararCaso by reference; generar and impresaEnSuCarpeta look for the XML and PDF
    // in it.
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // One line per print request, written by the recorder GrabarImpresion installs.
    QStringList m_impresos;
    // The rows of the last print request; vistaPrevia compares them with what the save stores.
    FilasDocumento m_filasImpresas;
};
KANTELO_PRUEBA(tst_GuardadoNotaCredito)

void tst_GuardadoNotaCredito::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    // Without a valid data folder holding the authority's seal, the whole test stops here.
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_GuardadoNotaCredito::init()
{
    QFETCH(QString, motor);
    // The PostgreSQL rows are skipped, with the reason given, when no server is available.
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosNotaCredito::PrepararCaso(m_base, motor, m_salida));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    DatosNotaCredito::InstalarTimbre();
    // Installed last, and again for each case, so m_impresos starts empty every time.
    GrabarImpresion();
}

void tst_GuardadoNotaCredito::cleanup()
{
    ImpresionRegistrada::Quitar();
    // The hooks are cleared so nothing keeps calling a lambda that captured this object after the
    // case.
    Reporte::TraeConsultaImpresion = nullptr;
    Reporte::ImprimeNotaCredito = nullptr;
    FabricaCfdi::TerminarCaso();
    m_mensajes.reset();
    m_base.Limpiar();
}

// The note driver records what it was asked to print.
void tst_GuardadoNotaCredito::GrabarImpresion()
{
    // Clears what the previous case printed before installing the recorder.
    m_impresos.clear();
    m_filasImpresas = {};
    DatosNotaCredito::FilasImpresionSimples();
    Reporte::ImprimeNotaCredito = [this](const FilasDocumento &filas, const Reporte::Impresion &i,
                                         ErrorBD &) {
        // For example "NC-1 opcion 1 nota 1 4.0", with " vista" added for a preview and " abierta"
        // when MustStateOpen is set.
        m_impresos << i.serie + u"-"_s + QString::number(i.folio) + u" opcion "_s +
                          QString::number(i.opcion) + u" nota "_s + QString::number(i.tipoNota) + u" "_s +
                          i.version + (i.IsPreview ? u" vista"_s : QString()) +
                          (i.MustStateOpen ? u" abierta"_s : QString());
        m_filasImpresas = filas;
        // Reports the print as done and leaves the ErrorBD untouched.
        return true;
    };
}

// A three-line note of invoice A-15 generated from the captured value: its
// header, lines, taxes, related CFDI, stock movement, the customer's regime,
// a CFDI of kind "E" the authority's tools accept, stamped and kept as
// issued, printed, and the capture's tax rows gone.
void tst_GuardadoNotaCredito::generar()
{
    DocumentoCapturado d = Nota();
    d.relacionados << SegundoUuid;
    // relacionados now holds two UUIDs, the one from Nota() and SegundoUuid, and
    // PartidaRelacionados matches.
    d.PartidaRelacionados = 2;
    // Another capture's and another user's tax rows stay where they are.
    QVERIFY(DatosNotaCredito::Impuesto(1, u"A1"_s, u"999"_s, u"1"_s, DatosNotaCredito::FolioTemp + 1));
    // Same temporary folio but another QUIEN. It survives the save, as the TEMP_IMPUESTOS check
    // below shows with "700 OTRO".
    QVERIFY(Ejecutar(
        u"INSERT INTO TEMP_IMPUESTOS (CONTROL, PARTIDA, ARTICULO, RETENCIONOTRASLADO, BASE, IMPUESTO, "
        u"TIPOFACTOR, TASAOCUOTA, IMPORTE, FOLIO_TEMP, QUIEN) VALUES (1, 1, 'A1', 'Traslado', 5, '002', "
        u"'Tasa', 0.16, 0.8, ?, 'OTRO')"_s,
        {DatosNotaCredito::FolioTemp}));

    ResultadoEmision r;
    QVERIFY(GenerarNotaCredito(d, &r));
    QVERIFY2(!r.rechazo.detener, qPrintable(r.rechazo.texto + r.rechazo.error.descripcion()));
    // reiniciar tells the window to clear its capture. Folio 1 is the first note of series NC.
    QVERIFY(r.reiniciar);
    QCOMPARE(r.guardado.folio, 1);
    QVERIFY(r.guardado.timbrado);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    // A generation leaves Opcion at 1 and prints once; a preview leaves 2.
    QCOMPARE(ModEstandar::Opcion, 1);
    QCOMPARE(m_impresos, QStringList{u"NC-1 opcion 1 nota 1 4.0"_s});

    const QVariantList clave{u"NC"_s, 1};
    // The totals tie together: subtotal 100 + 100 + 2501 = 2701, less the discount 10 gives 2691,
    // plus taxes 16 + 14.4 + 400.16 = 430.56 gives 3121.56. SALDO starts equal to TOTAL.
    QCOMPARE(
        Filas(u"SELECT SUCURSAL, SERIEANTERIOR, FOLIOANTERIOR, GENFACTURA, VERSIONCFDI, EXPORTACION, SALDO, "
              u"TOTAL, SUBTOTAL, DESCUENTO, TOTALIMPUESTOSTRASLADADOS, CLIENTE, NOMBRE, DIRECCION, ALMACEN, "
              u"PLAZO, TIPODECOMPROBANTE, METODOPAGO, FORMAPAGO, USOCFDI, MONEDA, COMP_RELACIONADOS, "
              u"REGIMENFISCALRECEPTOR, INGRESOPOR, NOMVENDEDOR, QUIEN, DONDE, CANCELADA, COMPLEMENTO "
              u"FROM NOTASCRED WHERE SERIE = ? AND FOLIO = ?"_s,
              clave),
        (QList<QStringList>{{u"SUCURSAL=S1"_s,
                             u"SERIEANTERIOR=A"_s,
                             u"FOLIOANTERIOR=15"_s,
                             u"GENFACTURA=A"_s,
                             u"VERSIONCFDI=4"_s,
                             u"EXPORTACION=01"_s,
                             u"SALDO=3121.56"_s,
                             u"TOTAL=3121.56"_s,
                             u"SUBTOTAL=2701"_s,
                             u"DESCUENTO=10"_s,
                             u"TOTALIMPUESTOSTRASLADADOS=430.56"_s,
                             u"CLIENTE="_s + QString::number(DatosNotaCredito::Cliente()),
                             u"NOMBRE=ABARROTES EL SOL"_s,
                             u"DIRECCION=CALLE O'DONNELL 5"_s,
                             u"ALMACEN=1"_s,
                             u"PLAZO=0"_s,
                             u"TIPODECOMPROBANTE=E"_s,
                             u"METODOPAGO=PUE"_s,
                             u"FORMAPAGO=01"_s,
                             u"USOCFDI=G02"_s,
                             u"MONEDA=MXN"_s,
                             u"COMP_RELACIONADOS=1"_s,
                             u"REGIMENFISCALRECEPTOR=601"_s,
                             u"INGRESOPOR=DEVOLUCION"_s,
                             u"NOMVENDEDOR=CAJERO"_s,
                             u"QUIEN=CAJERO"_s,
                             u"DONDE=CAJA1"_s,
                             u"CANCELADA=0"_s,
                             u"COMPLEMENTO="_s}}));
    // Filas gives the version as 4; read as text, the stored value is 4.0.
    QCOMPARE(Textos(u"SELECT VERSIONCFDI FROM NOTASCRED WHERE SERIE = ? AND FOLIO = ?"_s, clave),
             QStringList{u"4.0"_s});
    // C3's import is 1250.5 × 2 = 2501. B2's 10 discount leaves a tax base of 90.
    QCOMPARE(Filas(u"SELECT PARTIDA, ARTICULO, CANTIDAD, PRECIO, DESCUENTOART, IMPORTE, COSTO, CONTROL, "
                   u"CLAVEPRODSERV, CLAVEUNIDAD, OBJETOIMP FROM DETNCRED WHERE SERIE = ? AND FOLIO = ? "
                   u"ORDER BY PARTIDA"_s,
                   clave),
             (QList<QStringList>{{u"PARTIDA=1"_s, u"ARTICULO=A1"_s, u"CANTIDAD=1"_s, u"PRECIO=100"_s,
                                  u"DESCUENTOART=0"_s, u"IMPORTE=100"_s, u"COSTO=40"_s, u"CONTROL=1"_s,
                                  u"CLAVEPRODSERV=43211500"_s, u"CLAVEUNIDAD=H87"_s, u"OBJETOIMP=02"_s},
                                 {u"PARTIDA=2"_s, u"ARTICULO=B2"_s, u"CANTIDAD=2"_s, u"PRECIO=50"_s,
                                  u"DESCUENTOART=10"_s, u"IMPORTE=100"_s, u"COSTO=40"_s, u"CONTROL=2"_s,
                                  u"CLAVEPRODSERV=43211500"_s, u"CLAVEUNIDAD=H87"_s, u"OBJETOIMP=02"_s},
                                 {u"PARTIDA=3"_s, u"ARTICULO=C3"_s, u"CANTIDAD=1250.5"_s, u"PRECIO=2"_s,
                                  u"DESCUENTOART=0"_s, u"IMPORTE=2501"_s, u"COSTO=40"_s, u"CONTROL=3"_s,
                                  u"CLAVEPRODSERV=43211500"_s, u"CLAVEUNIDAD=H87"_s, u"OBJETOIMP=02"_s}}));
    // The taxes of its capture and login only.
    QCOMPARE(Filas(u"SELECT CONTROL, ARTICULO, BASE, IMPORTE FROM IMPUESTOS WHERE SERIE = ? AND FOLIO = ? "
                   u"ORDER BY CONTROL"_s,
                   clave),
             (QList<QStringList>{{u"CONTROL=1"_s, u"ARTICULO=A1"_s, u"BASE=100"_s, u"IMPORTE=16"_s},
                                 {u"CONTROL=2"_s, u"ARTICULO=B2"_s, u"BASE=90"_s, u"IMPORTE=14.4"_s},
                                 {u"CONTROL=3"_s, u"ARTICULO=C3"_s, u"BASE=2501"_s, u"IMPORTE=400.16"_s}}));
    QCOMPARE(
        Textos(u"SELECT TIPORELACION || ' ' || UUID FROM COMP_RELACIONADOS WHERE SERIE = ? AND FOLIO = ? "
               u"ORDER BY UUID"_s,
               clave),
        (QStringList{u"01 "_s + d.relacionados.at(0), u"01 "_s + SegundoUuid}));
    // One "FAC-" movement of the note, numbered after the concept's 10.
    QCOMPARE(Filas(u"SELECT ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA FROM MOVTOS"_s),
             (QList<QStringList>{{u"ALMACEN=1"_s, u"CONCEPTO=FAC-"_s, u"MOVIMIENTO=11"_s, u"CPTOREF=NC"_s,
                                  u"REFERENCIA=1"_s}}));
    QCOMPARE(
        Textos(
            u"SELECT CAST(PARTIDA AS VARCHAR(5)) || ' ' || ARTICULO FROM DETAMOVTOS WHERE CONCEPTO = 'FAC-' "
            u"AND MOVIMIENTO = 11 ORDER BY PARTIDA"_s),
        (QStringList{u"1 A1"_s, u"2 B2"_s, u"3 C3"_s}));
    // The concept's folio moved from 10 to 11, the number the movement took.
    QCOMPARE(ValorEntero(u"SELECT FOLIO FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s), 11);
    // Lowered exactly: 2000.1 - 1250.5 is 749.6, not a double's neighbour.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM EXISTENCIAS WHERE ARTICULO = 'C3' AND EXISTENCIA = 749.6"_s),
             1);
    // Casting to INTEGER gives the same text on every engine.
    QCOMPARE(
        Textos(u"SELECT ARTICULO || ' ' || CAST(CAST(EXISTENCIA AS INTEGER) AS VARCHAR(10)) FROM EXISTENCIAS "
               u"WHERE ARTICULO IN ('A1', 'B2') ORDER BY ARTICULO"_s),
        (QStringList{u"A1 9"_s, u"B2 8"_s}));
    // The save wrote the receiver regime 601 back to the customer.
    QCOMPARE(
        Textos(u"SELECT REGIMENFISCALRECEPTOR FROM CLIENTES WHERE ID = ?"_s, {DatosNotaCredito::Cliente()}),
        QStringList{u"601"_s});
    // The capture's tax rows are gone; the others are not.
    QCOMPARE(Textos(u"SELECT CAST(FOLIO_TEMP AS VARCHAR(10)) || ' ' || QUIEN FROM TEMP_IMPUESTOS "
                    u"ORDER BY FOLIO_TEMP, QUIEN"_s),
             (QStringList{u"700 OTRO"_s, u"701 CAJERO"_s}));

    // The file: kind "E" with its related CFDI, valid against the schema,
    // its string the authority's XSLT's, its seal verified, kept as issued.
    const QString ruta = QDir(m_salida->path()).filePath(u"NC1.xml"_s);
    const QByteArray archivo = FabricaTimbres::LeerArchivo(ruta);
    QVERIFY(archivo.contains("TipoDeComprobante=\"E\""));
    QVERIFY(archivo.contains("CfdiRelacionados TipoRelacion=\"01\""));
    QVERIFY(archivo.contains("TimbreFiscalDigital"));
    const QString cadena =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    const QString fallo = FabricaTimbres::FalloCfdi40(ruta, cadena);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    const QString sello =
        Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).toString();
    // Verifies the stored seal over the stored original string with the authority's test
    // certificate.
    QVERIFY(FabricaCertificados::SelloVerificaConOpenssl(
        sello, cadena, ArchivosSat::Ruta(u"certs/EKU9003173C9.cer"_s), m_datos->path()));
    // The stored XMLEMITIDO must equal the file byte for byte.
    QCOMPARE(Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave)
                 .toByteArray(),
             archivo);
}

// The installed note printout writes the PDF beside the XML, in the
// series' folder, and it reads as a credit note of its folio.
void tst_GuardadoNotaCredito::impresaEnSuCarpeta()
{
    // The registered printout replaces the recorder for this case, so a real PDF is written.
    ImpresionRegistrada::Instalar();
    DocumentoCapturado d = Nota();
    ResultadoEmision r;
    QVERIFY(GenerarNotaCredito(d, &r));
    // errorDespues carries a failure after the save; here it must be empty.
    QVERIFY2(!r.guardado.errorDespues.hay(), qPrintable(r.guardado.errorDespues.descripcion()));
    const QString pdf = QDir(m_salida->path()).filePath(u"NC1.PDF"_s);
    QVERIFY2(QFile::exists(pdf), qPrintable(QDir(m_salida->path()).entryList().join(u' ')));
    QByteArray texto;
    // -layout keeps the columns apart, and the pattern allows any run of spaces between "FOLIO",
    // "NC" and "1".
    QCOMPARE(FabricaTimbres::Herramienta(u"pdftotext"_s, {u"-layout"_s, pdf, u"-"_s}, &texto), 0);
    const QString leido = QString::fromUtf8(texto);
    QVERIFY2(leido.contains(u"NOTA DE CRÉDITO"_s), qPrintable(leido));
    QVERIFY2(leido.contains(QRegularExpression(u"SERIE - FOLIO +NC +1\\n"_s)), qPrintable(leido));
}

// Without related CFDI ticked none is written, whatever the grid held; a
// "P - Pago" voucher stores no amounts, and its balance is the total.
void tst_GuardadoNotaCredito::sinRelacionadosYDePago()
{
    DocumentoCapturado d = Nota();
    d.chkTipoRelacion = false;
    d.txtTipoDeComprobante = u"P - Pago"_s;
    // The same capture as generar, so SALDO is that note's total, 3121.56, while every stored
    // amount is 0.
    const ResultadoNota r = GuardarNotaCredito(d, ModoGenerar, u"NC"_s);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM COMP_RELACIONADOS"_s), 0);
    QCOMPARE(
        Filas(
            u"SELECT SUBTOTAL, DESCUENTO, TOTALIMPUESTOSTRASLADADOS, TOTALIMPUESTOSRETENIDOS, TOTAL, SALDO, "
            u"COMP_RELACIONADOS FROM NOTASCRED"_s),
        (QList<QStringList>{{u"SUBTOTAL=0"_s, u"DESCUENTO=0"_s, u"TOTALIMPUESTOSTRASLADADOS=0"_s,
                             u"TOTALIMPUESTOSRETENIDOS=0"_s, u"TOTAL=0"_s, u"SALDO=3121.56"_s,
                             u"COMP_RELACIONADOS=0"_s}}));
}

// A-15 sold 5 of X: a note of 3 passes, a second of 3 is refused and writes
// nothing, and passes once the first is cancelled; a cancelled invoice
// takes nothing back, and the refusal says it is cancelled.
void tst_GuardadoNotaCredito::cantidadesDeLaFactura()
{
    // Compared exactly, trailing space included.
    const QString mensaje = u"La cantidad 3 del Articulo X es mayor a la cantidad Facturada "_s;
    // Each save gets its own temporary folio, 801 to 805, so the captures' tax rows do not mix.
    ResultadoNota r = GuardarNotaCredito(NotaDeX(u"3"_s, 801), ModoGenerar, u"NC"_s);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    const QString antes = Huella();
    r = GuardarNotaCredito(NotaDeX(u"3"_s, 802), ModoGenerar, u"NC"_s);
    QVERIFY(!r.guardado);
    // A refusal is a message, not a database error, has no icon, and leaves the fingerprint
    // unchanged.
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.mensaje, mensaje);
    QCOMPARE(r.icono, Mensajes::Icono::Ninguno);
    QCOMPARE(Huella(), antes);
    // Two still fit beside the first.
    r = GuardarNotaCredito(NotaDeX(u"2"_s, 803), ModoGenerar, u"NC"_s);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    // Cancelling note 1 directly frees its 3: only the 2 of note 2 count, and 2 + 3 = 5 fits.
    QVERIFY(Ejecutar(u"UPDATE NOTASCRED SET CANCELADA = 1 WHERE FOLIO = 1"_s));
    r = GuardarNotaCredito(NotaDeX(u"3"_s, 804), ModoGenerar, u"NC"_s);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    // Folio 3, because the refused save took no folio.
    QCOMPARE(r.folio, 3);

    QVERIFY(Ejecutar(u"UPDATE FACTURAS SET CANCELADA = 1 WHERE SERIE = 'A' AND FOLIO = 15"_s));
    // Even 0.5 is refused once the invoice is cancelled.
    r = GuardarNotaCredito(NotaDeX(u"0.5"_s, 805), ModoGenerar, u"NC"_s);
    QVERIFY(!r.guardado);
    QCOMPARE(r.mensaje, u"La Factura A - 15 esta Cancelada, no se le puede aplicar una Nota de Crédito"_s);
    // Refusals come back in the result; none is shown as a message.
    QVERIFY(m_mensajes->textos().isEmpty());
}

// The lines of one article count together whatever their letter case, both
// in the check the window runs and in the save's under its lock: A-15 sold
// 5 X.
void tst_GuardadoNotaCredito::cantidadesPorArticulo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<Lineas>("lineas");
    // The message names the article as spelled in its first line, so "x 4 y X 2" reports "x".
    QTest::addColumn<QString>("mensaje"); // empty: the note is issued
    const auto mayor = [](const QString &cantidad) -> QString {
        return u"La cantidad "_s + cantidad + u" del Articulo X es mayor a la cantidad Facturada "_s;
    };
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "una línea de 6"))
            << motor << Lineas{{u"X"_s, u"6"_s}} << mayor(u"6"_s);
        QTest::newRow(NombreFila(motor, "X 3 y x 3"))
            << motor << Lineas{{u"X"_s, u"3"_s}, {u"x"_s, u"3"_s}} << mayor(u"6"_s);
        QTest::newRow(NombreFila(motor, "x 4 y X 2"))
            << motor << Lineas{{u"x"_s, u"4"_s}, {u"X"_s, u"2"_s}}
            << u"La cantidad 6 del Articulo x es mayor a la cantidad Facturada "_s;
        // 2 + 3 = 5 fits exactly.
        QTest::newRow(NombreFila(motor, "X 2 y x 3"))
            << motor << Lineas{{u"X"_s, u"2"_s}, {u"x"_s, u"3"_s}} << QString();
    }
}

void tst_GuardadoNotaCredito::cantidadesPorArticulo()
{
    QFETCH(Lineas, lineas);
    QFETCH(QString, mensaje);
    const DocumentoCapturado nota = NotaDe(lineas, 801);
    ErrorBD error;
    // The window's check returns the same text the save would give, or an empty one when the lines
    // fit.
    QCOMPARE(ExcesoSobreFactura(nota, &error), mensaje);
    QVERIFY2(!error.hay(), qPrintable(error.descripcion()));
    const QString antes = CreditoYExistenciaDeX();
    // No notes yet, and warehouse 1 holds 20 of X.
    QCOMPARE(antes, u"0 acreditadas, existencia 20"_s);
    const ResultadoNota r = GuardarNotaCredito(nota, ModoGenerar, u"NC"_s);
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.guardado, mensaje.isEmpty());
    QCOMPARE(r.mensaje, mensaje);
    // The stock moves by what was credited, and only then.
    QCOMPARE(CreditoYExistenciaDeX(), mensaje.isEmpty() ? u"5 acreditadas, existencia 15"_s : antes);
}

// Another workstation issues a note of 1 X of A-15 while this one, whose
// window found its split note of 2 X and 3 x within the 5 sold, saves it:
// the save waits for the notes' lock, sees the other note, and refuses.
// What was credited is what left the warehouse.
void tst_GuardadoNotaCredito::notaPartidaOtraEstacion()
{
    // 2 + 3 = 5, exactly what A-15 sold, so this note fits on its own.
    const DocumentoCapturado nota = NotaDe({{u"X"_s, u"2"_s}, {u"x"_s, u"3"_s}}, 801);
    ResultadoNota r;
    {
        OtraEstacion otra(m_base, [](QSqlDatabase &db) {
            QSqlQuery encabezado(db);
            QSqlQuery linea(db);
            QSqlQuery existencia(db);
            return encabezado.exec(
                       u"INSERT INTO NOTASCRED (SUCURSAL, SERIE, FOLIO, SERIEANTERIOR, FOLIOANTERIOR, "
                       u"CANCELADA) VALUES ('S1', 'NC', 1, 'A', 15, 0)"_s) &&
                   linea.exec(u"INSERT INTO DETNCRED (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) "
                              u"VALUES ('NC', 1, 1, 'X', 1)"_s) &&
                   existencia.exec(u"UPDATE EXISTENCIAS SET EXISTENCIA = EXISTENCIA - 1 "
                                   u"WHERE ALMACEN = '1' AND ARTICULO = 'X'"_s);
        });
        QVERIFY2(otra.EsperarTrabajo(), qPrintable(otra.Falla()));
        // Run after the other station has done its work but before Pedir, the window's check still
        // finds the 5 within the 5 sold.
        QCOMPARE(ExcesoSobreFactura(nota), QString());
        otra.Pedir();
        r = GuardarNotaCredito(nota, ModoGenerar, u"NC"_s);
        QVERIFY2(otra.Terminar(), qPrintable(otra.Falla()));
        // Only on PostgreSQL must the wait for the other station be seen.
        if (m_base.motor == u"pg"_s)
            QVERIFY2(otra.SeVioEsperar(), "no esperó a la otra estación");
    }
    QVERIFY(!r.guardado);
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    // The message carries this note's own 5, not the 6 including the other station's 1.
    QCOMPARE(r.mensaje, u"La cantidad 5 del Articulo X es mayor a la cantidad Facturada "_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM NOTASCRED"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM MOVTOS"_s), 0);
    // 20 - 1 = 19: only the other station's note moved stock.
    QCOMPARE(CreditoYExistenciaDeX(), u"1 acreditadas, existencia 19"_s);
    QVERIFY(m_mensajes->textos().isEmpty());
}

// A statement that fails at any step of the save leaves no row of the note,
// the stock, counters and the customer as they were, and the capture's tax
// rows in place.
void tst_GuardadoNotaCredito::deshacer_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("tabla");
    QTest::addColumn<QString>("evento");
    QTest::addColumn<bool>("faltaExistencia");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Each row makes one statement of the save fail, one table and event at a time.
        for (const auto &[tabla, evento] :
             {std::pair{"NOTASCRED", "INSERT"}, std::pair{"DETNCRED", "INSERT"},
              std::pair{"IMPUESTOS", "INSERT"}, std::pair{"COMP_RELACIONADOS", "INSERT"},
              std::pair{"CLIENTES", "UPDATE"}, std::pair{"MOVTOS", "INSERT"},
              std::pair{"CONCEPTOS", "UPDATE"}, std::pair{"DETAMOVTOS", "INSERT"},
              std::pair{"EXISTENCIAS", "UPDATE"}, std::pair{"DATOSELECTRONICA", "INSERT"},
              std::pair{"DATOSELECTRONICA", "UPDATE"}})
            QTest::newRow(NombreFila(motor, QByteArray(QByteArray(tabla) + " " + evento).constData()))
                << motor << QString::fromLatin1(tabla) << QString::fromLatin1(evento) << false;
        // B2's stock row is deleted first, so the save has to INSERT into EXISTENCIAS, and that
        // insert is the one made to fail.
        QTest::newRow(NombreFila(motor, "EXISTENCIAS INSERT"))
            << motor << u"EXISTENCIAS"_s << u"INSERT"_s << true;
    }
}

void tst_GuardadoNotaCredito::deshacer()
{
    QFETCH(QString, tabla);
    QFETCH(QString, evento);
    QFETCH(bool, faltaExistencia);
    if (faltaExistencia)
        QVERIFY(Ejecutar(u"DELETE FROM EXISTENCIAS WHERE ARTICULO = 'B2'"_s));
    const QString antes = Huella();
    QVERIFY(FallarEnTabla(tabla, evento));
    // faltaExistencia is passed as the save's fourth argument only in the row without B2's stock.
    const ResultadoNota r = GuardarNotaCredito(Nota(), ModoGenerar, u"NC"_s, faltaExistencia);
    // The failure is removed before any check, so an early return cannot leave it installed for
    // later cases.
    QVERIFY(QuitarFallaEnTabla(tabla));
    QVERIFY(!r.guardado);
    // A failed save reports folio 0, and its error carries the injected failure's text.
    QCOMPARE(r.folio, 0);
    QVERIFY2(r.error.hay(), qPrintable(r.mensaje));
    QVERIFY2(r.error.descripcion().contains(u"falla de prueba"_s), qPrintable(r.error.descripcion()));
    QCOMPARE(Huella(), antes);
    QVERIFY(m_impresos.isEmpty());
    QVERIFY(m_mensajes->textos().isEmpty());
}

// What keeps the save from beginning is told before any lock is taken, and
// nothing is written.
void tst_GuardadoNotaCredito::antesDeEmpezar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin certificado"))
            << motor << u"DELETE FROM VARSIS"_s << u"No hay Certificado de Sellos Digitales Cargado"_s;
        QTest::newRow(NombreFila(motor, "sin concepto FAC-"))
            << motor << u"DELETE FROM CONCEPTOS WHERE CONCEPTO = 'FAC-'"_s
            << u"El concepto FAC- no se encuentra registrado"_s;
    }
}

void tst_GuardadoNotaCredito::antesDeEmpezar()
{
    QFETCH(QString, sentencia);
    QFETCH(QString, mensaje);
    // Run before the fingerprint, so Huella already includes the deletion.
    QVERIFY(Ejecutar(sentencia));
    const QString antes = Huella();
    const ResultadoNota r = GuardarNotaCredito(Nota(), ModoGenerar, u"NC"_s);
    QVERIFY(!r.guardado);
    QVERIFY2(!r.error.hay(), qPrintable(r.error.descripcion()));
    QCOMPARE(r.mensaje, mensaje);
    QCOMPARE(Huella(), antes);
    QVERIFY(m_mensajes->textos().isEmpty());
}

// A PAC that cannot be reached leaves the note saved, sealed, unstamped,
// marked 'A' and printed, and the capture reset all the same.
void tst_GuardadoNotaCredito::pacRechaza()
{
    const QHash<QString, Mod_MultiPac::ClienteTimbrado> clientes = Mod_MultiPac::Clientes();
    Mod_MultiPac::CrearTablaMultiPac();
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET USUARIOPAC = 'usuario', PASSWORDPAC = 'clave'"_s));
    QVERIFY(Ejecutar(u"INSERT INTO ZORVAT_MULTIPAC (ID, PAC, ACTIVO, PRINCIPAL) VALUES (1, 'ATEB', 1, 1)"_s));
    QVERIFY(Ejecutar(u"DELETE FROM PACS WHERE PAC = 'ATEB'"_s));
    // The POST address points to a closed port from ServidorFalso, so every stamping attempt fails
    // to connect.
    QVERIFY(Ejecutar(u"INSERT INTO PACS (ID, PAC, PARTIDA, PRINCIPAL, URLSOAP, URLPOST) "
                     u"VALUES (1, 'ATEB', 1, 1, 'urn:ATEB', ?)"_s,
                     {ServidorFalso::DireccionCerrada(u"/ws"_s)}));
    FabricaTimbres::OlvidarIntento();
    RegistroPac::RegistrarVentanas();
    // Stamping goes through the configured providers instead of the stamp init installed.
    Mod_MultiPac::TimbrarMultiPac = Mod_MultiPac::TimbrarConProveedores;

    DocumentoCapturado d = Nota();
    ResultadoEmision r;
    const bool guardada = GenerarNotaCredito(d, &r);
    Mod_MultiPac::Clientes() = clientes;
    QVERIFY(guardada);
    QVERIFY(!r.guardado.timbrado);
    QVERIFY(r.reiniciar);
    const QVariantList clave{u"NC"_s, 1};
    QCOMPARE(Textos(u"SELECT GENFACTURA FROM NOTASCRED WHERE SERIE = ? AND FOLIO = ?"_s, clave),
             QStringList{u"A"_s});
    // No UUID and no issued XML, yet a seal: the note was sealed but never stamped.
    QCOMPARE(Valor(u"SELECT COALESCE(UUID, '') FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave)
                 .toString(),
             QString());
    QVERIFY(!Valor(u"SELECT SELLO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave)
                 .toString()
                 .isEmpty());
    QVERIFY(
        Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s, clave).isNull());
    QCOMPARE(m_impresos, QStringList{u"NC-1 opcion 1 nota 1 4.0"_s});
    // The capture's tax rows are cleared even without a stamp.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 0);
}

// The preview writes nothing; its rows are those the generation then
// stores, but for the values only the save can know, under the folio the
// generation takes.
void tst_GuardadoNotaCredito::vistaPrevia()
{
    DocumentoCapturado d = Nota();
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'SI'"_s));
    // With stock managed and A1 lacking its stock row, the preview still goes through, and the
    // fingerprint shows it created no row.
    QVERIFY(Ejecutar(u"DELETE FROM EXISTENCIAS WHERE ARTICULO = 'A1'"_s));
    const QString antes = Huella();
    ResultadoEmision r;
    QVERIFY(VistaPreviaNotaCredito(d, &r));
    QVERIFY2(!r.rechazo.detener, qPrintable(r.rechazo.texto + r.rechazo.error.descripcion()));
    // A preview keeps the capture and leaves Opcion at 2.
    QVERIFY(!r.reiniciar);
    QCOMPARE(ModEstandar::Opcion, 2);
    QCOMPARE(Huella(), antes);
    QCOMPARE(m_impresos, QStringList{u"NC-1 opcion 1 nota 1 4.0 vista abierta"_s});
    const FilasDocumento vista = m_filasImpresas;
    QVERIFY(!vista.impresion.filas.isEmpty());
    // The preview's DATOSELECTRONICA row has no seal.
    QCOMPARE(vista.Buscar(u"DATOSELECTRONICA"_s)->Valor(0, u"SELLO"_s).toString(), QString());

    // Generated as it is (the window checks the stock; its grid says yes).
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'NO'"_s));
    // The fourth argument is true, as in deshacer's row without stock; here A1 lacks its row.
    const ResultadoNota g = GuardarNotaCredito(d, ModoGenerar, u"NC"_s, true);
    QVERIFY2(g.guardado, qPrintable(g.mensaje + g.error.descripcion()));
    // The generation takes the very folio the preview printed.
    QCOMPARE(g.folio, r.guardado.folio);
    const QVariantList clave{u"NC"_s, g.folio};
    const FilasInforme *encabezado = vista.Buscar(u"NOTASCRED"_s);
    QVERIFY(encabezado);
    // Compares every NOTASCRED column the preview printed with the stored row, leaving out
    // DelGuardado's columns on both sides.
    QCOMPARE(Ordenadas(Filas(u"SELECT "_s + encabezado->columnas.join(u", "_s) +
                                 u" FROM NOTASCRED WHERE SERIE = ? AND FOLIO = ?"_s,
                             clave, DelGuardado)),
             Ordenadas(Filas(encabezado, DelGuardado)));
    for (const QString &tabla : {u"DETNCRED"_s, u"IMPUESTOS"_s, u"COMP_RELACIONADOS"_s}) {
        const FilasInforme *filas = vista.Buscar(tabla);
        QVERIFY2(filas && !filas->filas.isEmpty(), qPrintable(tabla));
        QCOMPARE(Ordenadas(Filas(u"SELECT "_s + filas->columnas.join(u", "_s) + u" FROM "_s + tabla +
                                     u" WHERE SERIE = ? AND FOLIO = ?"_s,
                                 clave, DelGuardado)),
                 Ordenadas(Filas(filas, DelGuardado)));
    }
}

// Where the company manages stock, the window's check of its grid comes
// between the checks and the save: refused, nothing is saved and the window
// keeps the capture. A note issued meanwhile by another workstation that
// took back the rest of C3 is found under the save's lock: its message is
// shown after the rollback, and the window keeps everything.
void tst_GuardadoNotaCredito::emisionDetenida()
{
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET VEXISTENCIAS = 'SI'"_s));
    const QString antes = Huella();
    DocumentoCapturado d = Nota();
    ResultadoEmision r;
    int revisiones = 0;
    // The callback is the window's stock check. Returning false stops the emission.
    QVERIFY(!GenerarNotaCredito(d, &r, nullptr, [&revisiones] {
        ++revisiones;
        return false;
    }));
    // It ran exactly once.
    QCOMPARE(revisiones, 1);
    // detener with no text: the stop is silent, and the window keeps its capture.
    QVERIFY(r.rechazo.detener);
    QVERIFY(r.rechazo.texto.isEmpty());
    QVERIFY(!r.reiniciar);
    QCOMPARE(Huella(), antes);

    // This check passes, but first it inserts another station's note taking 0.5 of C3 from A-15.
    // The save then finds this note's 1250.5 over what is left and rolls back.
    QVERIFY(!GenerarNotaCredito(d, &r, nullptr, [] {
        return Ejecutar(
                   u"INSERT INTO NOTASCRED (SUCURSAL, SERIE, FOLIO, SERIEANTERIOR, FOLIOANTERIOR, CANCELADA) "
                   u"VALUES ('S2', 'NC', 50, 'A', 15, 0)"_s) &&
               Ejecutar(u"INSERT INTO DETNCRED (SERIE, FOLIO, PARTIDA, ARTICULO, CANTIDAD) "
                        u"VALUES ('NC', 50, 1, 'C3', 0.5)"_s);
    }));
    QVERIFY(!r.rechazo.detener);
    QVERIFY(!r.reiniciar);
    QVERIFY(!r.guardado.guardado);
    // Shown once, after the rollback, with the application's title in front.
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Ninguno),
             QStringList{Mensajes::TituloAplicacion + u" | La cantidad 1250.5 del Articulo C3 es mayor a la "
                                                      u"cantidad Facturada "_s});
    // No note remains but the one the callback inserted.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM NOTASCRED WHERE FOLIO <> 50"_s), 0);
    // The capture's three tax rows are still there.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s), 3);
    QVERIFY(m_impresos.isEmpty());
}

#include "tst_GuardadoNotaCredito.moc"
