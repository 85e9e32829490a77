#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CargaTickets.h"
#include "CarpetaDatosPrueba.h"
#include "CeldasPrueba.h"
#include "DatosFacturacion.h"
#include "DatosLineas.h"
#include "FabricaCfdi.h"
#include "FabricaLineas.h"
#include "FabricaTickets.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"
#include "RevisionCfdi.h"

#include "sales/invoice/GuardadoDocumento.h"
#include "sales/invoice/RegistroFacturacion.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/pos/frmGridTickets.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/Formato.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "doclines/BusquedaArticulos.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "doclines/TraspasoCotizacion.h"
#include "output/ConsultaImpresion.h"
#include "output/Reporte.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModFacturacion;
using namespace CapturasFactura;
using namespace ModMSFlexGrid;

namespace {

const QString Seis = u"0.000000"_s;

// A stored amount with the decimals given, read exactly.
QString Guardado(const QString &sql, const QVariantList &valores, int decimales)
{
    Consulta q(sql);
    q.NumerosExactos();
    for (const QVariant &v : valores)
        q << v;
    if (!q.Ejecutar() || !q.Siguiente())
        return u"<sin fila>"_s;
    return ModEstandar::LeerImporte(q.Valor(0), decimales).Texto();
}

QString Atributo(const QByteArray &xml, const QString &nombre)
{
    const QString texto = QString::fromUtf8(xml);
    const QString marca = u' ' + nombre + u"=\""_s;
    const qsizetype inicio = texto.indexOf(marca, texto.indexOf(u"<cfdi:Concepto "_s));
    if (inicio < 0)
        return {};
    const qsizetype desde = inicio + marca.size();
    return texto.mid(desde, texto.indexOf(u'"', desde) - desde);
}

// The figures of a grid line as "CANTIDAD PRECIO DESCUENTO IMPORTE", six
// decimals each: what the clerk saw.
QStringList FigurasDelGrid(const QTableWidget *grid, int lineas)
{
    QStringList figuras;
    for (int r = 1; r <= lineas; ++r) {
        QStringList valores;
        for (int c : {ColLinea::Cantidad, ColLinea::Precio, ColLinea::Descuento, ColLinea::Importe})
            valores << Formato(NumeroCelda(grid, r, c), Seis);
        figuras << valores.join(u' ');
    }
    return figuras;
}

// The 30 lines a clerk types: quantities and prices of none to six
// decimals, among them a price taken out of a VAT-included amount.
struct Tecleada {
    QString articulo;
    QString cantidad;
    QString precio;
};

QList<Tecleada> TreintaLineas()
{
    const QStringList cantidades = {u"3.141593"_s, u"1.5"_s,     u"7"_s,       u"0.555555"_s, u"2.25"_s,
                                    u"10"_s,       u"0.333333"_s, u"12.5"_s,    u"1.000001"_s, u"4.2"_s,
                                    u"0.1"_s,      u"6.28"_s,    u"2"_s,       u"1.23456"_s,  u"9.99999"_s};
    const QStringList precios = {u"118.99"_s,     u"86.206897"_s, u"0.555555"_s, u"1999.9"_s,  u"7"_s,
                                 u"33.333333"_s,  u"0.01"_s,      u"250"_s,      u"999.999999"_s, u"12.34567"_s,
                                 u"0.5"_s,        u"1.1"_s,       u"45.45"_s,    u"3.3333"_s,  u"86.206897"_s};
    QList<Tecleada> lineas;
    for (int i = 0; i < 30; ++i)
        lineas.append({u"ART"_s + QString::number(i + 1).rightJustified(2, u'0'), cantidades.at(i % 15),
                       precios.at((i * 7 + i / 15) % 15)});
    return lineas;
}

// The articles of the 30 lines with stock in warehouse 1 and their VAT;
// ART02 with a catalog discount, ART03 exempt, ART04 with the income tax
// withheld besides its VAT.
bool ArticulosTecleados()
{
    for (const Tecleada &t : TreintaLineas()) {
        DatosArticuloLinea a;
        a.codigo = t.articulo;
        a.descripcion = u"PIEZA "_s + t.articulo;
        a.pdescuento = t.articulo == u"ART02"_s ? u"7.5"_s : u"0"_s;
        a.conIva = t.articulo != u"ART03"_s;
        const qint32 id = crearArticuloLinea(a);
        if (id <= 0 ||
            !Ejecutar(u"INSERT INTO EXISTENCIAS (ARTICULO, ALMACEN, EXISTENCIA) VALUES (?, '1', 1000)"_s, {a.codigo}))
            return false;
        const auto impuesto = [&](int partida, const QString &tipo, const QString &clave, const QString &factor,
                                  const QString &tasa) {
            return Ejecutar(u"INSERT INTO IMPUESTOS_ARTICULOS (PARTIDA, IDARTICULO, ARTICULO, RETENCIONOTRASLADO, "
                            u"IMPUESTO, TIPOFACTOR, TASAOCUOTA) VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                            {partida, id, a.codigo, tipo, clave, factor, tasa});
        };
        if (t.articulo == u"ART03"_s && !impuesto(1, u"Traslado"_s, u"002"_s, u"Exento"_s, u"0"_s))
            return false;
        if (t.articulo == u"ART04"_s && !impuesto(2, u"Retencion"_s, u"001"_s, u"Tasa"_s, u"0.1"_s))
            return false;
    }
    return true;
}

} // namespace

// Every save that writes CFDI lines keeps a line's quantity, price,
// discount and amount with the decimals its columns hold, the amount the
// exact product of the quantity and price so kept: the grid, the stored
// lines, the printout and the sealed CFDI carry the same figures, and the
// CFDI passes the authority's tools and limits.
class tst_ImportesCfdi : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void lineaSola_data();
    void lineaSola();
    void facturaTecleada_data() { AgregarMotores(); }
    void facturaTecleada();
    void globalDeTickets_data() { AgregarMotores(); }
    void globalDeTickets();
    void desdeCotizacion_data() { AgregarMotores(); }
    void desdeCotizacion();

private:
    frmFacturacion *Abrir();
    // The invoice window the line routines find by name, as the quote and
    // ticket transfers open it.
    frmFacturacion *AbrirRegistrada(const QString &documento);
    // Issued from the window: the stored lines are the grid's figures, and
    // the CFDI of 'lineas' concepts carries them, valid, sealed and within
    // the authority's limits.
    void GenerarYRevisar(frmFacturacion *f, int lineas);
    void Encabezado(frmFacturacion *f);
    void AgregarLinea(frmFacturacion *f, const Tecleada &t);

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmFacturacion> m_ventana;
    QPointer<frmFacturacion> m_registrada;
};
KANTELO_PRUEBA(tst_ImportesCfdi)

void tst_ImportesCfdi::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
}

void tst_ImportesCfdi::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(CapturasFactura::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    FabricaTimbres::InstalarTimbrado();
}

void tst_ImportesCfdi::cleanup()
{
    if (m_ventana || m_registrada) {
        ModEstandar::PartidasFactura = 0;
        m_ventana.reset();
        delete m_registrada.data();
    }
    for (const QString &ventana : {u"frmFacturacion"_s, u"frmGridTickets"_s})
        ModVentanas::Quitar(ventana);
    DocumentoDeTickets = false;
    ModEstandar::FacturaGlobal = 0;
    FabricaCfdi::TerminarCaso();
    m_mensajes.reset();
    m_base.Limpiar();
}

// One line as the window hands it to the save, its amount cell as the grid
// last showed it: what the line, its ticket and its stock movement store,
// and what its concept says.
void tst_ImportesCfdi::lineaSola_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cantidad");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("descuento");
    QTest::addColumn<QString>("celdaImporte");
    // CANTIDAD PRECIO DESCUENTOART IMPORTE as stored and as the concept writes them.
    QTest::addColumn<QStringList>("linea");
    // The cash ticket's quantity and amount (money) and the movement's quantity (stock).
    QTest::addColumn<QStringList>("fuera");
    struct Caso {
        const char *nombre;
        const char16_t *cantidad, *precio, *descuento, *celda;
        QStringList linea, fuera;
    };
    const QList<Caso> casos = {
        {"cantidad de seis decimales", u"3.141593", u"118.99", u"0", u"373.818151",
         {u"3.141593"_s, u"118.990000"_s, u"0.000000"_s, u"373.818151"_s}, {u"3.1416"_s, u"373.8182"_s, u"3.14159"_s}},
        {"precio sacado de un importe con IVA", u"1", u"86.206897", u"0", u"86.206897",
         {u"1.000000"_s, u"86.206897"_s, u"0.000000"_s, u"86.206897"_s}, {u"1.0000"_s, u"86.2069"_s, u"1.00000"_s}},
        {"las más pequeñas", u"0.000001", u"999999.999999", u"0", u"0.999999999999",
         {u"0.000001"_s, u"999999.999999"_s, u"0.000000"_s, u"1.000000"_s}, {u"0.0000"_s, u"1.0000"_s, u"0.00000"_s}},
        {"un millón", u"1000000", u"0.555555", u"0", u"555555",
         {u"1000000.000000"_s, u"0.555555"_s, u"0.000000"_s, u"555555.000000"_s},
         {u"1000000.0000"_s, u"555555.0000"_s, u"1000000.00000"_s}},
        {"un millón al precio sin IVA", u"1000000", u"86.206897", u"0", u"86206897",
         {u"1000000.000000"_s, u"86.206897"_s, u"0.000000"_s, u"86206897.000000"_s},
         {u"1000000.0000"_s, u"86206897.0000"_s, u"1000000.00000"_s}},
        {"más decimales que la columna", u"2.1234567", u"10.0000004", u"0", u"21.2345678493827",
         {u"2.123457"_s, u"10.000000"_s, u"0.000000"_s, u"21.234570"_s}, {u"2.1235"_s, u"21.2346"_s, u"2.12346"_s}},
        {"con descuento", u"3", u"33.333333", u"9.9999999", u"99.999999",
         {u"3.000000"_s, u"33.333333"_s, u"10.000000"_s, u"99.999999"_s}, {u"3.0000"_s, u"100.0000"_s, u"3.00000"_s}},
        {"sin decimales", u"7", u"2", u"0", u"14",
         {u"7.000000"_s, u"2.000000"_s, u"0.000000"_s, u"14.000000"_s}, {u"7.0000"_s, u"14.0000"_s, u"7.00000"_s}},
        {"celda de importe atrasada", u"12.5", u"0.555555", u"0", u"0",
         {u"12.500000"_s, u"0.555555"_s, u"0.000000"_s, u"6.944438"_s}, {u"12.5000"_s, u"6.9444"_s, u"12.50000"_s}},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const Caso &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << QString::fromUtf16(c.cantidad) << QString::fromUtf16(c.precio)
                << QString::fromUtf16(c.descuento) << QString::fromUtf16(c.celda) << c.linea << c.fuera;
}

void tst_ImportesCfdi::lineaSola()
{
    QFETCH(QString, cantidad);
    QFETCH(QString, precio);
    QFETCH(QString, descuento);
    QFETCH(QString, celdaImporte);
    QFETCH(QStringList, linea);
    QFETCH(QStringList, fuera);
    DocumentoCapturado d = Factura();
    QStringList celdas = Linea(u"A1"_s, u"Monitor 24"_s, cantidad, precio, celdaImporte, 1);
    celdas[ColLinea::Descuento] = descuento;
    d.lineas = {celdas};
    d.PartidasFactura = 1;
    d.RenglonesImpuestosFactura = 1;
    // The capture's VAT on the line's base, as its grid wrote it.
    const Decimal importe = Decimal::Leer(linea.at(3));
    const Decimal rebaja = Decimal::Leer(linea.at(2));
    const Decimal base = importe - rebaja;
    const Decimal iva = (base * Decimal::Leer(u"0.16"_s)).ConEscala(6);
    QVERIFY(Impuesto(1, u"A1"_s, base.Texto(), iva.Texto()));
    d.tdbSubtotal = importe.Redondear(2);
    d.tdbDescuento = rebaja.Redondear(2);
    d.tdbImpuesto = iva.Redondear(2);
    d.TDBTotalImpuestosTraslados = iva.Redondear(2);
    d.tdbTotal = d.tdbSubtotal - d.tdbDescuento + d.TDBTotalImpuestosTraslados;

    const ResultadoGuardado r = GuardarDocumento(d, u"A"_s, false);
    QVERIFY2(r.guardado, qPrintable(r.mensaje + r.error.descripcion()));
    QVERIFY2(!r.errorDespues.hay(), qPrintable(r.errorDespues.descripcion()));
    QCOMPARE(r.folio, 127);

    QCOMPARE(RevisionCfdi::LineasGuardadas(u"DETFAC"_s, u"A"_s, 127), QStringList{linea.join(u' ')});
    const QString ruta = QDir(m_salida->path()).filePath(u"A127.xml"_s);
    const QByteArray xml = FabricaTimbres::LeerArchivo(ruta);
    QCOMPARE(Atributo(xml, u"Cantidad"_s), linea.at(0));
    QCOMPARE(Atributo(xml, u"ValorUnitario"_s), linea.at(1));
    QCOMPARE(Atributo(xml, u"Importe"_s), linea.at(3));
    QCOMPARE(xml.contains(QByteArray("Descuento=\"" + linea.at(2).toUtf8() + "\"")), !rebaja.EsCero());
    QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"A"_s, 127, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    fallo = RevisionCfdi::FalloDeLineas(ruta, u"DETFAC"_s, u"A"_s, 127, 2, 1);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));

    // Paid in cash: the ticket keeps the line in money, the movement and the
    // stock the stored quantity at the stock's scale.
    const QVariantList ticket{Valor(u"SELECT FOLIOANTERIOR FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 127"_s)};
    QCOMPARE((QStringList{Guardado(u"SELECT CANTIDAD FROM DETTICKET WHERE FOLIO = ?"_s, ticket, 4),
                          Guardado(u"SELECT IMPORTE FROM DETTICKET WHERE FOLIO = ?"_s, ticket, 4),
                          Guardado(u"SELECT CANTIDAD FROM DETAMOVTOS WHERE CONCEPTO = 'FAC-'"_s, {}, 5)}),
             fuera);
    const Decimal existencia = ModEstandar::LeerImporte(
        Valor(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = 'A1' AND ALMACEN = '1'"_s), 5);
    QCOMPARE(existencia, Decimal(5) - Decimal::Leer(fuera.at(2)));
}

frmFacturacion *tst_ImportesCfdi::Abrir()
{
    m_ventana = std::make_unique<frmFacturacion>();
    m_ventana->cmbDocumento->setCurrentText(u"Factura"_s);
    m_ventana->show();
    m_ventana->activateWindow();
    if (!QTest::qWaitForWindowActive(m_ventana.get()))
        qWarning("the invoice window did not become active");
    return m_ventana.get();
}

// The receptor and the voucher's keys of Factura(), picked in their boxes.
void tst_ImportesCfdi::Encabezado(frmFacturacion *f)
{
    const DocumentoCapturado d = Factura();
    const auto poner = [](QComboBox *combo, const QString &texto) {
        if (combo->isEditable())
            combo->setEditText(texto);
        else
            combo->setCurrentIndex(combo->findText(texto));
    };
    poner(f->txtTipoDeComprobante, d.txtTipoDeComprobante);
    poner(f->txtMetodoPago, d.txtMetodoPago);
    poner(f->txtFormaPago, d.txtFormaPago);
    poner(f->txtUsoCFDI, d.txtUsoCFDI);
    poner(f->txtMoneda, d.txtMoneda);
    poner(f->txtRFC, d.txtRFC);
    poner(f->txtNombreCliente, d.txtNombreCliente);
    poner(f->txtRegimenFiscalReceptor, d.txtRegimenFiscalReceptor);
    f->txtDireccion->setText(d.txtDireccion);
    f->txtCodigoPostal->setText(d.txtCodigoPostal);
    f->IdClienteSeleccionado = d.IdClienteSeleccionado;
}

// The article searched by its code and picked with Enter, then its
// quantity and price typed over the line's cells.
void tst_ImportesCfdi::AgregarLinea(frmFacturacion *f, const Tecleada &t)
{
    f->TxtBusqueda->clear();
    f->TxtBusqueda->setFocus();
    QTest::keyClicks(f->TxtBusqueda, t.articulo);
    f->MSFGPartidas->setFocus();
    f->MSFGPartidas->setCurrentCell(0, ColBusqueda::Articulo);
    QTest::keyClick(f->MSFGPartidas, Qt::Key_Return);
    const int r = ModEstandar::PartidasFactura;
    QCOMPARE(Celda(f->MSFGFactura, r, ColLinea::Articulo), t.articulo);
    EscribirEnCelda(f, f->MSFGFactura, r, ColLinea::Cantidad, t.cantidad);
    EscribirEnCelda(f, f->MSFGFactura, r, ColLinea::Precio, t.precio);
}

// Thirty lines typed into the window and issued: the stored lines are the
// grid's figures, the printout and the CFDI carry them, the CFDI is valid,
// sealed and within the authority's limits, the totals come from those
// lines, and the stock leaves at its own scale.
void tst_ImportesCfdi::facturaTecleada()
{
    QVERIFY(ArticulosTecleados());
    frmFacturacion *f = Abrir();
    Encabezado(f);
    const QList<Tecleada> lineas = TreintaLineas();
    for (const Tecleada &t : lineas) {
        AgregarLinea(f, t);
        QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(t.articulo + u": "_s + m_mensajes->textos().join(u'\n')));
    }
    QCOMPARE(FigurasDelGrid(f->MSFGFactura, 1).first(), u"3.141593 118.990000 0.000000 373.818151"_s);
    GenerarYRevisar(f, 30);
    if (QTest::currentTestFailed())
        return;
    const QStringList grid = RevisionCfdi::LineasGuardadas(u"DETFAC"_s, u"A"_s, 127);
    const QString ruta = QDir(m_salida->path()).filePath(u"A127.xml"_s);
    const QByteArray xml = FabricaTimbres::LeerArchivo(ruta);
    QVERIFY(xml.contains("TipoFactor=\"Exento\""));
    QVERIFY(xml.contains("<cfdi:Retencion Base="));
    QVERIFY(xml.contains("Descuento=\""));

    // The printout reads the same figures.
    FilasDocumento impresas;
    ErrorBD error;
    QVERIFY2(Reporte::LeerFilasDocumento(u"A"_s, 127, u"FACTURAS"_s, u"DETFAC"_s, impresas, error),
             qPrintable(error.descripcion()));
    QCOMPARE(impresas.impresion.filas.size(), 30);
    for (int r = 0; r < 30; ++r) {
        const QStringList figuras = grid.at(r).split(u' ');
        const auto impreso = [&](const QString &columna) {
            return Formato(NumeroDeValor(impresas.impresion.Valor(r, columna)).value_or(Decimal::Invalido()), Seis);
        };
        QCOMPARE((QStringList{impreso(u"cantidad"_s), impreso(u"precio"_s), impreso(u"importe"_s)}),
                 (QStringList{figuras.at(0), figuras.at(1), figuras.at(3)}));
    }

    // The header's totals on their money columns, from the stored lines.
    Decimal subtotal, descuento;
    for (const QString &g : grid) {
        subtotal += Decimal::Leer(g.section(u' ', 3, 3));
        descuento += Decimal::Leer(g.section(u' ', 2, 2));
    }
    QCOMPARE(Guardado(u"SELECT SUBTOTAL FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 127"_s, {}, 2),
             subtotal.ConEscala(2).Texto());
    QCOMPARE(Guardado(u"SELECT DESCUENTO FROM FACTURAS WHERE SERIE = 'A' AND FOLIO = 127"_s, {}, 2),
             descuento.ConEscala(2).Texto());
    // The stock of the first line's article: 1000 less 3.141593 at the
    // stock's five decimals.
    QCOMPARE(Guardado(u"SELECT EXISTENCIA FROM EXISTENCIAS WHERE ARTICULO = 'ART01' AND ALMACEN = '1'"_s, {}, 5),
             u"996.85841"_s);
}

frmFacturacion *tst_ImportesCfdi::AbrirRegistrada(const QString &documento)
{
    RegistroFacturacion::RegistrarVentanas();
    m_registrada = qobject_cast<frmFacturacion *>(ModVentanas::Mostrar(u"frmFacturacion"_s));
    if (!m_registrada)
        return nullptr;
    m_registrada->cmbDocumento->setCurrentText(documento);
    m_registrada->activateWindow();
    if (!QTest::qWaitForWindowActive(m_registrada.data()))
        qWarning("the invoice window did not become active");
    return m_registrada.data();
}

void tst_ImportesCfdi::GenerarYRevisar(frmFacturacion *f, int lineas)
{
    QCOMPARE(ModEstandar::PartidasFactura, lineas);
    const QStringList grid = FigurasDelGrid(f->MSFGFactura, lineas);
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(f->FolioActual, 127);
    QCOMPARE(RevisionCfdi::LineasGuardadas(u"DETFAC"_s, u"A"_s, 127), grid);
    const QString ruta = QDir(m_salida->path()).filePath(u"A127.xml"_s);
    QString fallo = RevisionCfdi::FalloDelArchivo(ruta, u"A"_s, 127, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    fallo = RevisionCfdi::FalloDeLineas(ruta, u"DETFAC"_s, u"A"_s, 127, 2, lineas);
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

// Tickets of the counter, with quantities and prices of up to four
// decimals, picked in the ticket list of a global invoice: each of their
// lines a "Venta" at the line's amount, with the ticket's taxes.
void tst_ImportesCfdi::globalDeTickets()
{
    const qint32 mostrador = DatosFacturacion::Cliente(u"MOSTRADOR"_s);
    const auto linea = [](const QString &articulo, const QString &cantidad, const QString &precio,
                          const QString &descuento) {
        LineaVentaPrueba l;
        l.articulo = articulo;
        l.descripcion = u"VENDIDO "_s + articulo;
        l.cantidad = cantidad;
        l.precio = precio;
        l.descuento = descuento;
        // The counter's VAT on the line's amount in money, less its discount.
        const Decimal base =
            (Decimal::Leer(cantidad) * Decimal::Leer(precio)).ConEscala(4) - Decimal::Leer(descuento);
        ImpuestoPrueba iva;
        iva.base = base.Texto();
        iva.importe = (base * Decimal::Leer(u"0.16"_s)).ConEscala(6).Texto();
        l.impuestos = {iva};
        return l;
    };
    QVERIFY(crearTicket(crearVentaMostrador({linea(u"A1"_s, u"1.25"_s, u"86.2069"_s, u"0"_s),
                                             linea(u"B2"_s, u"3"_s, u"0.5556"_s, u"0.1667"_s)},
                                            800, mostrador)) > 0);
    QVERIFY(crearTicket(crearVentaMostrador({linea(u"S1"_s, u"0.3333"_s, u"1999.99"_s, u"0"_s)}, 801, mostrador)) > 0);
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s));

    RegistrarTickets();
    frmFacturacion *f = AbrirRegistrada(u"Factura Global"_s);
    QVERIFY(f);
    QCOMPARE(ModEstandar::FacturaGlobal, 1);
    const auto elegir = [](QComboBox *combo, const QString &inicio) {
        combo->setCurrentIndex(combo->findText(inicio, Qt::MatchStartsWith));
    };
    elegir(f->txtFormaPago, u"01"_s);
    elegir(f->txtMetodoPago, u"PUE"_s);
    elegir(f->txtMoneda, u"MXN"_s);
    elegir(f->txtPeriodicidad, u"04"_s);
    elegir(f->txtMeses, u"12"_s);
    // The year of the invoice's date: the server's clock, four minutes back.
    f->dtpAño->setDate(QDate(QDateTime::currentDateTime().addSecs(-4 * 60).date().year(), 1, 1));

    CargarTickets(f, 2, [](frmGridTickets *lista) {
        CajaCliente::De(lista->txtNombreCliente)
            ->Seleccionar(lista->txtNombreCliente->findText(u"MOSTRADOR"_s));
    });
    if (QTest::currentTestFailed())
        return;
    // 1.25 × 86.2069 = 107.758625, kept by the ticket in money.
    QVERIFY(FigurasDelGrid(f->MSFGFactura, 3).contains(u"1.000000 107.758600 0.000000 107.758600"_s));
    GenerarYRevisar(f, 3);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Textos(u"SELECT FOLIO FROM TICKET WHERE SERIEREFERENCIA = 'A' AND FOLIOREFERENCIA = 127 "
                    u"ORDER BY FOLIO"_s)
                 .size(),
             2);
}

// A stored quote of six-decimal quantities and prices, with a discount and
// a retention, made an invoice and issued from the invoice window.
void tst_ImportesCfdi::desdeCotizacion()
{
    QVERIFY(crearCotizacion(u"Q"_s, 7,
                            {{u"A1"_s, u"3.141593"_s, u"86.206897"_s, u"0"_s, u"43211500"_s, u"H87"_s, 11,
                              {u"Traslado|002|0.16"_s}},
                             {u"B2"_s, u"0.555555"_s, u"1999.999999"_s, u"11.111111"_s, u"43211500"_s, u"H87"_s, 12,
                              {u"Traslado|002|0.16"_s, u"Retencion|001|0.1"_s}},
                             {u"S1"_s, u"7"_s, u"0.5"_s, u"0"_s, u"43211500"_s, u"E48"_s, 13, {}}}));
    frmFacturacion *f = AbrirRegistrada(u"Factura"_s);
    QVERIFY(f);
    QVERIFY(Pasar_Cotizacion_A_MSFGFactura(u"Q"_s, 7));
    // The transfer leaves the kind to be picked.
    f->cmbDocumento->setCurrentText(u"Factura"_s);
    Encabezado(f);
    QCOMPARE(FigurasDelGrid(f->MSFGFactura, 3),
             (QStringList{u"3.141593 86.206897 0.000000 270.826984"_s,
                          u"0.555555 1999.999999 11.111111 1111.109999"_s, u"7.000000 0.500000 0.000000 3.500000"_s}));
    GenerarYRevisar(f, 3);
}

#include "tst_ImportesCfdi.moc"
