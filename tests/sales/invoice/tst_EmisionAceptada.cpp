#include "ArchivosSat.h"
#include "AtributosXml.h"
#include "BaseDePrueba.h"
#include "CapturasFactura.h"
#include "CargaTickets.h"
#include "CarpetaDatosPrueba.h"
#include "CeldasPrueba.h"
#include "DatosFacturacion.h"
#include "FabricaCertificados.h"
#include "FabricaCfdi.h"
#include "FabricaLineas.h"
#include "FabricaTickets.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"
#include "RevisionCfdi.h"
#include "Teclado.h"

#include "sales/invoice/FolioDocumento.h"
#include "sales/invoice/RegistroFacturacion.h"
#include "sales/invoice/ValidacionFactura.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/pos/frmGridTickets.h"

#include "core/base/CajaFecha.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString Publico = u"PUBLICO EN GENERAL"_s;

// The clerk's click on the title of the invoice's second page, where its
// voucher, payment and global data lie.
void SegundaPagina(frmFacturacion *f)
{
    QTabBar *barra = f->SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
    QCOMPARE(f->SSTab1->currentIndex(), 1);
}

// What a refused generation may not leave behind: no document, line, tax,
// global data or electronic data, no ticket taken, no stock moved.
QString Huella()
{
    QStringList cuentas;
    for (const char *tabla :
         {"FACTURAS", "DETFAC", "IMPUESTOS", "INFORMACIONGLOBAL", "DATOSELECTRONICA", "MOVTOS", "DETAMOVTOS"})
        cuentas << QString::fromLatin1(tabla) + u" "_s +
                       QString::number(ValorEntero(u"SELECT COUNT(*) FROM "_s + QString::fromLatin1(tabla)));
    cuentas << Textos(
                   u"SELECT CAST(FOLIO AS VARCHAR(10)) || ' ' || COALESCE(SERIEREFERENCIA, '-') FROM TICKET "
                   u"ORDER BY FOLIO"_s)
            << Textos(u"SELECT ARTICULO || ' ' || CAST(EXISTENCIA AS VARCHAR(30)) FROM EXISTENCIAS "
                      u"ORDER BY ALMACEN, ARTICULO"_s);
    return cuentas.join(u'\n');
}

// The general public's tickets, which the ticket list opens on, all marked
// and loaded into the window.
void CargarDelPublico(frmFacturacion *f, int tickets)
{
    CargarTickets(f, tickets,
                  [](frmGridTickets *lista) { QCOMPARE(lista->txtNombreCliente->currentText(), Publico); });
}

// The focus is in the box (or in the line edit of a combo box).
bool Enfocada(const QWidget *caja)
{
    const QWidget *foco = QApplication::focusWidget();
    return foco && (foco == caja || caja->isAncestorOf(foco));
}

// Articles beside the fixture's: a gift sold at a discount of all its price
// (50, VAT 16 %) and a screw of 0.40 with VAT, both with stock.
bool ArticulosDePrueba()
{
    DatosArticuloLinea regalo;
    regalo.codigo = u"REGALO"_s;
    regalo.descripcion = u"TAZA DE REGALO"_s;
    regalo.precios = QStringList(6, u"50"_s);
    regalo.pdescuento = u"100"_s;
    DatosArticuloLinea pija;
    pija.codigo = u"PIJA"_s;
    pija.descripcion = u"PIJA PARA MADERA"_s;
    pija.precios = QStringList(6, u"0.40"_s);
    for (const DatosArticuloLinea &a : {regalo, pija})
        if (crearArticuloLinea(a) <= 0 ||
            !Ejecutar(u"INSERT INTO EXISTENCIAS (ARTICULO, ALMACEN, EXISTENCIA) VALUES (?, '1', 1000)"_s,
                      {a.codigo}))
            return false;
    return true;
}

// A line of a counter sale: one 'articulo' at 'precio' less 'descuento',
// with its VAT on what is left.
LineaVentaPrueba LineaConIva(const QString &articulo, const QString &precio,
                             const QString &descuento = u"0"_s)
{
    LineaVentaPrueba l;
    l.articulo = articulo;
    l.descripcion = u"VENDIDO "_s + articulo;
    l.precio = precio;
    l.descuento = descuento;
    ImpuestoPrueba iva;
    const Decimal base = Decimal::Leer(precio) - Decimal::Leer(descuento);
    iva.base = base.Texto();
    iva.importe = (base * Decimal::Leer(u"0.16"_s)).ConEscala(6).Texto();
    l.impuestos = {iva};
    return l;
}

} // namespace

// What the invoice window issues is what the authority and the provider
// take: a document they would refuse (a tax on a base of 0, a global
// invoice's period out of its rules, the general public outside the global
// invoice, an export that needs a complement the program does not write) is
// refused at generation, before a folio is taken, with the box or the line
// to mend focused and nothing saved; the document mended is issued and
// passes the authority's schema, XSLT and seal.
class tst_EmisionAceptada : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void baseCero_data();
    void baseCero();
    void periodoGlobal_data() { AgregarMotores(); }
    void periodoGlobal();
    void publicoEnGeneral_data();
    void publicoEnGeneral();
    void exportacion_data() { AgregarMotores(); }
    void exportacion();
    void codigoPostalReceptor_data() { AgregarMotores(); }
    void codigoPostalReceptor();
    void descuentoDeTickets_data() { AgregarMotores(); }
    void descuentoDeTickets();
    void certificadoDeOtroRFC_data();
    void certificadoDeOtroRFC();
    void rfcEnMinusculas_data() { AgregarMotores(); }
    void rfcEnMinusculas();

private:
    // The window as the menu and the ticket list open it, of that kind
    // picked from its list.
    frmFacturacion *Abrir(const QString &documento);
    // The customer looked up by the name typed and Enter, and the voucher's
    // keys picked from their lists.
    void Encabezado(frmFacturacion *f, const QString &cliente, const QString &uso);
    // The article searched by its code and picked with Enter.
    void AgregarArticulo(frmFacturacion *f, const QString &articulo);
    // An invoice to ABARROTES EL SOL of one A1, captured as above; nullptr
    // when that failed.
    frmFacturacion *CapturarFactura();
    // Generated and refused: only that message, the box focused (none: no
    // box), nothing saved, no folio spent and no file written.
    void GenerarRechazado(frmFacturacion *f, const QString &visto, const QWidget *caja,
                          Mensajes::Icono icono = Mensajes::Icono::Exclamacion);
    // Generated and issued as A-127: its file passes the authority's tools.
    void GenerarEmitido(frmFacturacion *f);
    // The file of A-127.
    QString Emitido() const;
    // One attribute of one element of A-127's file, as "name=value".
    QStringList AtributoEmitido(const QString &elemento, const QString &atributo) const;

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    QPointer<frmFacturacion> m_ventana;
    qint32 m_publico = 0;
};
KANTELO_PRUEBA(tst_EmisionAceptada)

void tst_EmisionAceptada::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid() && m_datos->ConSelloSAT());
    // Another taxpayer's seal certificate and key, current and of the
    // authority's shape.
    QVERIFY(FabricaCertificados::Crear(m_datos->filePath(u"ajena"_s), {}, FabricaCertificados::PasswordSAT));
}

void tst_EmisionAceptada::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(CapturasFactura::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s));
    // The customers with what their look-up writes into the window.
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET DIRECCION = 'AV. HIDALGO 5', CP = '64000', "
                     u"RegimenFiscalReceptor = '601' WHERE CONTRIBUYENTE = 'ABARROTES EL SOL'"_s));
    QVERIFY(Ejecutar(
        u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, TIPOPRECIO, DIRECCION, CP, RegimenFiscalReceptor) "
        u"VALUES (?, 'XAXX010101000', 1, 'CONOCIDO', '64000', '616'), "
        u"('ACME INC', 'XEXX010101000', 1, 'MAIN ST 1', '64000', '616')"_s,
        {Publico}));
    m_publico = DatosFacturacion::Cliente(Publico);
    QVERIFY(ArticulosDePrueba());
    m_mensajes = std::make_unique<MensajesGrabadora>();
    FabricaTimbres::InstalarTimbrado();
    RegistroFacturacion::RegistrarVentanas();
    RegistrarTickets();
}

void tst_EmisionAceptada::cleanup()
{
    if (m_ventana) {
        ModEstandar::PartidasFactura = 0;
        delete m_ventana.data();
    }
    for (const QString &ventana : {u"frmFacturacion"_s, u"frmGridTickets"_s})
        ModVentanas::Quitar(ventana);
    DocumentoDeTickets = false;
    ModEstandar::FacturaGlobal = 0;
    FabricaCfdi::TerminarCaso();
    m_mensajes.reset();
    m_base.Limpiar();
}

frmFacturacion *tst_EmisionAceptada::Abrir(const QString &documento)
{
    m_ventana = qobject_cast<frmFacturacion *>(ModVentanas::Mostrar(u"frmFacturacion"_s));
    if (!m_ventana)
        return nullptr;
    m_ventana->activateWindow();
    if (!QTest::qWaitForWindowActive(m_ventana.data()))
        qWarning("the invoice window did not become active");
    EscogerDeLista(m_ventana->cmbDocumento, documento);
    return m_ventana.data();
}

void tst_EmisionAceptada::Encabezado(frmFacturacion *f, const QString &cliente, const QString &uso)
{
    TeclearEnLista(f->txtNombreCliente, cliente);
    PulsarEnFoco(Qt::Key_Return);
    QVERIFY(f->IdClienteSeleccionado > 0);
    SegundaPagina(f);
    EscogerDeLista(f->txtTipoDeComprobante, u"I - Ingreso"_s);
    EscogerDeLista(f->txtMetodoPago, u"PUE - Pago en una sola exhibición"_s);
    EscogerDeLista(f->txtUsoCFDI, uso);
    EscogerDeLista(f->txtFormaPago, u"01 - Efectivo"_s);
    EscogerDeLista(f->txtMoneda, u"MXN - Peso Mexicano"_s);
}

void tst_EmisionAceptada::AgregarArticulo(frmFacturacion *f, const QString &articulo)
{
    const int antes = ModEstandar::PartidasFactura;
    QTest::mouseClick(f->TxtBusqueda, Qt::LeftButton);
    QTest::keyClick(f->TxtBusqueda, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(f->TxtBusqueda, articulo);
    QTest::keyClick(f->TxtBusqueda, Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->MSFGPartidas));
    PulsarEnFoco(Qt::Key_Return);
    QCOMPARE(ModEstandar::PartidasFactura, antes + 1);
    QCOMPARE(Celda(f->MSFGFactura, antes + 1, ColLinea::Articulo), articulo);
}

void tst_EmisionAceptada::GenerarRechazado(frmFacturacion *f, const QString &visto, const QWidget *caja,
                                           Mensajes::Icono icono)
{
    const QString antes = Huella();
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(Vistos(*m_mensajes, icono), QStringList{visto});
    if (caja)
        QVERIFY2(
            Enfocada(caja),
            qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : u"nadie"_s));
    QCOMPARE(Huella(), antes);
    QCOMPARE(f->FolioActual, 0);
    ErrorBD error;
    QCOMPARE(ModFacturacion::SiguienteFolio(u"FACTURAS"_s, u"A"_s, &error), 127);
    QCOMPARE(QDir(m_salida->path()).entryList({u"*.xml"_s}, QDir::Files), QStringList());
    // The capture stays for the clerk to mend.
    QVERIFY(ModEstandar::PartidasFactura > 0);
    QVERIFY(ValorEntero(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS"_s) > 0);
}

void tst_EmisionAceptada::GenerarEmitido(frmFacturacion *f)
{
    m_mensajes->limpiar();
    QTest::mouseClick(f->cmdGenerar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList());
    QCOMPARE(f->FolioActual, 127);
    const QString fallo = RevisionCfdi::FalloDelArchivo(Emitido(), u"A"_s, 127, m_datos->path());
    QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
}

frmFacturacion *tst_EmisionAceptada::CapturarFactura()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    if (!f)
        return nullptr;
    Encabezado(f, u"ABARROTES EL SOL"_s, u"G03 - Gastos en general"_s);
    AgregarArticulo(f, u"A1"_s);
    return QTest::currentTestFailed() ? nullptr : f;
}

QString tst_EmisionAceptada::Emitido() const
{
    return QDir(m_salida->path()).filePath(u"A127.xml"_s);
}

QStringList tst_EmisionAceptada::AtributoEmitido(const QString &elemento, const QString &atributo) const
{
    return AtributosXml::Atributos(Emitido(), elemento, {atributo});
}

void tst_EmisionAceptada::baseCero_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("articulo");
    QTest::addColumn<QString>("cantidad");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // 2 × 50 less a discount of all of it: the VAT's base is 0.
        QTest::newRow(NombreFila(motor, "descuento de todo su importe")) << motor << u"REGALO"_s << u"2"_s;
        // 0.000001 × 0.40 makes no millionth.
        QTest::newRow(NombreFila(motor, "partida diminuta")) << motor << u"PIJA"_s << u"0.000001"_s;
    }
}

// A line whose VAT has a base of 0, beside another line: refused naming its
// article, its row current in the focused grid; the line taken off, the
// invoice is issued with the first folio still free.
void tst_EmisionAceptada::baseCero()
{
    QFETCH(QString, articulo);
    QFETCH(QString, cantidad);
    frmFacturacion *f = Abrir(u"Factura"_s);
    QVERIFY(f);
    Encabezado(f, u"ABARROTES EL SOL"_s, u"G03 - Gastos en general"_s);
    AgregarArticulo(f, u"A1"_s);
    AgregarArticulo(f, articulo);
    if (QTest::currentTestFailed())
        return;
    EscribirEnCelda(f, f->MSFGFactura, 2, ColLinea::Cantidad, cantidad);
    QCOMPARE(Decimal::Leer(Celda(f->MSFGFactura, 2, ColLinea::Cantidad)), Decimal::Leer(cantidad));
    QVERIFY(m_mensajes->textos().isEmpty());

    GenerarRechazado(
        f, u"ZORVATFAC (validando partidas) | "_s + ModFacturacion::MensajeBaseCero(articulo, u"0.000000"_s),
        f->MSFGFactura);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(f->MSFGFactura->currentRow(), 1);
    QCOMPARE(ModEstandar::PartidasFactura, 2);

    // The line marked in its box and taken off.
    const QRect marca = f->MSFGFactura->visualRect(f->MSFGFactura->model()->index(1, ColLinea::Marca));
    QTest::mouseClick(f->MSFGFactura->viewport(), Qt::LeftButton, {}, marca.center());
    QTest::mouseClick(f->PicBorrar, Qt::LeftButton);
    QCOMPARE(ModEstandar::PartidasFactura, 1);
    GenerarEmitido(f);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Textos(u"SELECT ARTICULO FROM DETFAC WHERE SERIE = 'A' AND FOLIO = 127"_s),
             QStringList{u"A1"_s});
}

// A global invoice of the general public's tickets: a bimonthly periodicity
// with a single month, a bimester with another periodicity, a year years
// back and next year's, each refused with the box named and focused and the
// tickets still free; a bimester of last year, periodicity 05, is issued
// and carries that period.
void tst_EmisionAceptada::periodoGlobal()
{
    QVERIFY(
        InsertarFilas(u"CAT_PERIODICIDAD"_s, u"C_PERIODICIDAD, DESCRIPCION"_s, {{u"05"_s, u"Bimestral"_s}}));
    QVERIFY(
        InsertarFilas(u"CAT_MESES"_s, u"C_MESES, DESCRIPCION"_s,
                      {{u"03"_s, u"Marzo"_s}, {u"13"_s, u"Enero-Febrero"_s}, {u"14"_s, u"Marzo-Abril"_s}}));
    QVERIFY(crearTicket(crearVentaMostrador({LineaConIva(u"A1"_s, u"100"_s)}, 800, m_publico)) > 0);
    QVERIFY(crearTicket(crearVentaMostrador({LineaConIva(u"S1"_s, u"50"_s)}, 801, m_publico)) > 0);
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s));

    frmFacturacion *f = Abrir(u"Factura Global"_s);
    QVERIFY(f);
    SegundaPagina(f);
    EscogerDeLista(f->txtFormaPago, u"01 - Efectivo"_s);
    EscogerDeLista(f->txtMoneda, u"MXN - Peso Mexicano"_s);
    CargarDelPublico(f, 2);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(ModEstandar::PartidasFactura, 2);

    // The invoice is dated by the server's clock, four minutes back.
    const int año = QDateTime::currentDateTime().addSecs(-4 * 60).date().year();
    const struct {
        const char16_t *periodicidad, *meses;
        int año;
        QWidget *caja;
        QString mensaje;
    } periodos[] = {
        {u"05 - Bimestral", u"03 - Marzo", año, f->txtMeses, ModFacturacion::MensajeMesesBimestrales},
        {u"01 - Diario", u"14 - Marzo-Abril", año, f->txtMeses, ModFacturacion::MensajeMesesNoBimestrales},
        {u"04 - Mensual", u"12 - Diciembre", 2019, f->dtpAño, ModFacturacion::MensajeAñoGlobal(año)},
        {u"04 - Mensual", u"12 - Diciembre", año + 1, f->dtpAño, ModFacturacion::MensajeAñoGlobal(año)},
        {u"05 - Bimestral", u"13 - Enero-Febrero", año - 1, nullptr, {}},
    };
    for (const auto &p : periodos) {
        const QString periodo = QString::fromUtf16(p.periodicidad) + u" / "_s + QString::fromUtf16(p.meses) +
                                u" / "_s + QString::number(p.año);
        SegundaPagina(f);
        EscogerDeLista(f->txtPeriodicidad, QString::fromUtf16(p.periodicidad));
        EscogerDeLista(f->txtMeses, QString::fromUtf16(p.meses));
        // The year typed over what the box shows, reached by a click (the box
        // a refusal left focused selects nothing by itself).
        QTest::mouseClick(f->dtpAño->findChild<QLineEdit *>(), Qt::LeftButton);
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->dtpAño));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        TeclearEnFoco(QString::number(p.año));
        if (QTest::currentTestFailed())
            return;
        if (!p.caja) {
            GenerarEmitido(f);
            break;
        }
        GenerarRechazado(f, u"Kantelo | "_s + p.mensaje, p.caja);
        if (QTest::currentTestFailed())
            QFAIL(qPrintable(periodo));
        QCOMPARE(Fondo(p.caja), MarcasCaja::Rechazado);
    }
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(
        Textos(
            u"SELECT PERIODICIDAD || ' ' || MESES FROM INFORMACIONGLOBAL WHERE SERIE = 'A' AND FOLIO = 127"_s),
        QStringList{u"05 13"_s});
    const QString xml = QString::fromUtf8(FabricaTimbres::LeerArchivo(Emitido()));
    QVERIFY2(xml.contains(u"<cfdi:InformacionGlobal Periodicidad=\"05\" Meses=\"13\" Año=\""_s +
                          QString::number(año - 1) + u"\"/>"_s),
             qPrintable(xml.left(2000)));
}

void tst_EmisionAceptada::publicoEnGeneral_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("tickets");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "factura tecleada")) << motor << false;
        QTest::newRow(NombreFila(motor, "factura de tickets")) << motor << true;
    }
}

// An ordinary invoice to the general public, its lines typed or taken from
// the public's ticket: refused, the customer's name focused, the ticket
// still free.
void tst_EmisionAceptada::publicoEnGeneral()
{
    QFETCH(bool, tickets);
    if (tickets) {
        QVERIFY(crearTicket(crearVentaMostrador({LineaConIva(u"A1"_s, u"100"_s)}, 800, m_publico)) > 0);
        QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s));
    }
    frmFacturacion *f = Abrir(u"Factura"_s);
    QVERIFY(f);
    if (tickets)
        CargarDelPublico(f, 1);
    Encabezado(f, Publico, u"S01 - Sin efectos fiscales"_s);
    QCOMPARE(f->txtRFC->currentText(), u"XAXX010101000"_s);
    if (!tickets)
        AgregarArticulo(f, u"A1"_s);
    if (QTest::currentTestFailed())
        return;
    GenerarRechazado(f, u"Kantelo | "_s + ModFacturacion::MensajePublicoEnGeneral, f->txtNombreCliente);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Fondo(f->txtNombreCliente), MarcasCaja::Rechazado);
}

// A foreign customer's invoice with export key 02 is refused, the key's
// box focused; with 01 it is issued.
void tst_EmisionAceptada::exportacion()
{
    frmFacturacion *f = Abrir(u"Factura"_s);
    QVERIFY(f);
    Encabezado(f, u"ACME INC"_s, u"S01 - Sin efectos fiscales"_s);
    QCOMPARE(f->txtRFC->currentText(), u"XEXX010101000"_s);
    AgregarArticulo(f, u"A1"_s);
    if (QTest::currentTestFailed())
        return;
    SegundaPagina(f);
    EscogerDeLista(f->txtExportacion, u"02 - Definitiva con clave A1"_s);
    GenerarRechazado(f, u"Kantelo | "_s + ModFacturacion::MensajeExportacion(u"02"_s), f->txtExportacion);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Fondo(f->txtExportacion), MarcasCaja::Rechazado);

    EscogerDeLista(f->txtExportacion, u"01 - No aplica"_s);
    GenerarEmitido(f);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(AtributoEmitido(u"cfdi:Comprobante"_s, u"Exportacion"_s), QStringList{u"Exportacion=01"_s});
}

// A customer whose postal code the workbook import stored with six digits:
// its invoice is refused, the receptor's postal code focused; typed with
// five, it is issued with it.
void tst_EmisionAceptada::codigoPostalReceptor()
{
    QVERIFY(Ejecutar(u"UPDATE CLIENTES SET CP = '100000' WHERE CONTRIBUYENTE = 'ABARROTES EL SOL'"_s));
    frmFacturacion *f = Abrir(u"Factura"_s);
    QVERIFY(f);
    Encabezado(f, u"ABARROTES EL SOL"_s, u"G03 - Gastos en general"_s);
    QCOMPARE(f->txtCodigoPostal->text(), u"100000"_s);
    AgregarArticulo(f, u"A1"_s);
    if (QTest::currentTestFailed())
        return;
    GenerarRechazado(f, u"Kantelo | "_s + ModFacturacion::MensajeCodigoPostalReceptor(u"100000"_s),
                     f->txtCodigoPostal);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(Fondo(f->txtCodigoPostal), MarcasCaja::Rechazado);

    TeclearEncima(f->txtCodigoPostal, u"64000"_s);
    GenerarEmitido(f);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(AtributoEmitido(u"cfdi:Receptor"_s, u"DomicilioFiscalReceptor"_s),
             QStringList{u"DomicilioFiscalReceptor=64000"_s});
}

// A ticket whose one line has a discount of 0.0047, invoiced: the concept
// carries it, and the document its discount rounded to the peso's cents,
// 0.00, in the file and in the sealed string alike.
void tst_EmisionAceptada::descuentoDeTickets()
{
    const qint32 ticket =
        crearTicket(crearVentaMostrador({LineaConIva(u"A1"_s, u"100"_s, u"0.0047"_s)}, 800, m_publico));
    QVERIFY(ticket > 0);
    QVERIFY(Ejecutar(u"DELETE FROM TEMP_IMPUESTOS"_s));

    frmFacturacion *f = Abrir(u"Factura"_s);
    QVERIFY(f);
    CargarDelPublico(f, 1);
    Encabezado(f, u"ABARROTES EL SOL"_s, u"G03 - Gastos en general"_s);
    if (QTest::currentTestFailed())
        return;
    GenerarEmitido(f);
    if (QTest::currentTestFailed())
        return;
    const QString xml = QString::fromUtf8(FabricaTimbres::LeerArchivo(Emitido()));
    QVERIFY2(xml.contains(u"Descuento=\"0.004700\""_s), qPrintable(xml));
    QCOMPARE(AtributoEmitido(u"cfdi:Comprobante"_s, u"Descuento"_s), QStringList{u"Descuento=0.00"_s});
    // The sealed string carries it after the subtotal, as the XSLT takes it.
    const QString cadena =
        Valor(u"SELECT CADENAORIG FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 127"_s).toString();
    QVERIFY2(cadena.contains(u"|100.00|0.00|MXN|"_s), qPrintable(cadena));
}

void tst_EmisionAceptada::certificadoDeOtroRFC_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cambio");      // what makes the seal another taxpayer's
    QTest::addColumn<QString>("certificado"); // its RFC, as told
    QTest::addColumn<QString>("empresa");     // the company's, as told
    for (const QString &motor : BaseDePrueba::Motores()) {
        // As the start-up or another workstation leaves it, the company
        // window showing the RFC only.
        QTest::newRow(NombreFila(motor, "RFC de la empresa cambiado"))
            << motor << u"UPDATE VARSIS SET RFC = 'XIA190128J61'"_s << u"EKU9003173C9"_s << u"XIA190128J61"_s;
        QTest::newRow(NombreFila(motor, "certificado y llave de otro RFC"))
            << motor
            << u"UPDATE VARSIS SET ARCHCERTIFICADO = 'ajena.cer', SELLO = 'ajena.key', "
               u"CERTIFICADO = '30001000000500000001'"_s
            << u"PES010101AB1"_s << u"EKU9003173C9"_s;
    }
}

// A seal certificate issued to another RFC than the company's: the invoice
// is refused naming both, before a folio is taken, with nothing saved and
// no file; the company's own seal back, it is issued, and the authority's
// schema, XSLT and seal check take it.
void tst_EmisionAceptada::certificadoDeOtroRFC()
{
    QFETCH(QString, cambio);
    QFETCH(QString, certificado);
    QFETCH(QString, empresa);
    frmFacturacion *f = CapturarFactura();
    QVERIFY(f);
    QVERIFY(Ejecutar(cambio));
    const QString visto = u"Kantelo | EL CERTIFICADO NO PERTENECE AL RFC DEL CONTRIBUYENTE\n"
                          u"RFC del certificado de sello: "_s +
                          certificado + u"\nRFC de la empresa: "_s + empresa;
    GenerarRechazado(f, visto, nullptr, Mensajes::Icono::Ninguno);
    if (QTest::currentTestFailed())
        return;

    QVERIFY(
        Ejecutar(u"UPDATE VARSIS SET RFC = 'EKU9003173C9', ARCHCERTIFICADO = 'sat.cer', SELLO = 'sat.key', "
                 u"CERTIFICADO = '30001000000500003416'"_s));
    GenerarEmitido(f);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(AtributoEmitido(u"cfdi:Emisor"_s, u"Rfc"_s), QStringList{u"Rfc=EKU9003173C9"_s});
}

// A company row whose RFC was stored in small letters and with blanks: its
// certificate is still the company's, and the invoice carries the RFC in
// capitals, which the authority's schema, XSLT and seal check take.
void tst_EmisionAceptada::rfcEnMinusculas()
{
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET RFC = ' eku9003173c9 '"_s));
    frmFacturacion *f = CapturarFactura();
    QVERIFY(f);
    GenerarEmitido(f);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(AtributoEmitido(u"cfdi:Emisor"_s, u"Rfc"_s), QStringList{u"Rfc=EKU9003173C9"_s});
}

#include "tst_EmisionAceptada.moc"
