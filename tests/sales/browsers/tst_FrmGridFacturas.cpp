#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNavegadores.h"
#include "Pruebas.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "cancel/ModConsultaCancelacionSAT.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/SeriesDocumentos.h"
#include "core/shell/ModVentanas.h"
#include "doclines/GridDocumento.h"
#include "output/Reporte.h"
#include "pac/ModPAC.h"
#include "sales/browsers/BusquedaDocumentos.h"
#include "sales/browsers/FrmGridFacturas.h"
#include "sales/browsers/PendientesCancelacion.h"
#include "sales/browsers/RegistroConsultaDocumentos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

using namespace DatosNavegadores;

namespace {

const QString Navegador = u"FrmGridFacturas"_s;
const QString Consultas = u"frmConsultaCancelacion"_s;
const QString Factura = u"frmFacturacion"_s;

} // namespace

// The invoice browser over the cancellation world: every status, the table
// a typed series names and the kind the commands pass, the permission a
// cancellation needs, and the pass over the cancellations in process that
// runs before the window shows. What it shares with the receipts' browser
// is proved there.
class tst_FrmGridFacturas : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void apertura_data() { AgregarMotores(); }
    void apertura();
    void estados_data() { AgregarMotores(); }
    void estados();
    void tablaDeSerie_data();
    void tablaDeSerie();
    void comandos_data();
    void comandos();
    void sinRenglones_data() { AgregarMotores(); }
    void sinRenglones();
    void nuevo_data();
    void nuevo();
    void cancelarConPermiso_data();
    void cancelarConPermiso();
    void consultas_data() { AgregarMotores(); }
    void consultas();
    void correo_data();
    void correo();
    void pasoSinRespuesta_data() { AgregarMotores(); }
    void pasoSinRespuesta();

private:
    FrmGridFacturas *Abrir();

    CarpetaDatosPrueba m_datos;
    Escenario m_e;
};
KANTELO_PRUEBA(tst_FrmGridFacturas)

void tst_FrmGridFacturas::initTestCase()
{
    QVERIFY(m_datos.isValid() && m_datos.ConSelloSAT());
}

void tst_FrmGridFacturas::init()
{
    const QString motor = QString::fromLatin1(QTest::currentDataTag()).section(u':', 0, 0);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_e.Iniciar(motor));
}

void tst_FrmGridFacturas::cleanup()
{
    const QString errores = m_e.Terminar({Navegador, Consultas, Factura});
    QVERIFY2(errores.isEmpty(), qPrintable(errores));
}

FrmGridFacturas *tst_FrmGridFacturas::Abrir()
{
    return qobject_cast<FrmGridFacturas *>(ModVentanas::Mostrar(Navegador));
}

// Opened: the invoice wording, the invoice series with the first chosen,
// the detail switch off (and the printouts told so), and before anything
// showed, every document in process queried silently, whatever its kind.
void tst_FrmGridFacturas::apertura()
{
    Reporte::Detallado = 1;
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    QCOMPARE(m_e.llamadas, (QStringList{u"estatus A 128 MASIVO"_s, u"estatus NC 1 MASIVO"_s}));
    QCOMPARE(f->Label3->text(), u"Módulo de Facturas"_s);
    QCOMPARE(f->windowTitle(), u"  "_s);
    QStringList series;
    for (int i = 0; i < f->TxtSerie->count(); ++i)
        series << f->TxtSerie->itemText(i);
    QCOMPARE(series, (QStringList{u"A"_s, u"B"_s}));
    QCOMPARE(f->TxtSerie->currentText(), u"A"_s);
    QCOMPARE(Renglones(f->MSFGDocumentos), 1);
    QCOMPARE(f->MSFGDocumentos->horizontalHeaderItem(5)->text(), u"ESTATUS"_s);
    const QString carga = DiferenciasDeCarga(f);
    QVERIFY2(carga.isEmpty(), qPrintable(carga));
    QVERIFY(f->chkReporteDetallado && !f->chkReporteDetallado->isChecked());
    QCOMPARE(Reporte::Detallado, qint16(0));
    f->chkReporteDetallado->click();
    QCOMPARE(Reporte::Detallado, qint16(1));
    f->chkReporteDetallado->click();
    QCOMPARE(Reporte::Detallado, qint16(0));
    QCOMPARE(f->cmdEstatusSAT->text(), u"Estatus SAT"_s);
    QCOMPARE(f->CmdPeticiones->text(), u"Consultas"_s);
    QCOMPARE(f->Tabla(), u"FACTURAS"_s);
}

// The untouched first search lists series A by folio, each in its status;
// the rows are coloured.
void tst_FrmGridFacturas::estados()
{
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    const QStringList lista = Lista(f->MSFGDocumentos);
    QCOMPARE(lista.mid(lista.size() - 4),
             (QStringList{u"A127 Timbrada"_s, u"A128 En Proceso De Cancelación"_s, u"A129 Cancelada"_s,
                          u"A130 Sin Timbrar"_s}));
    for (const QString &fila : lista)
        QVERIFY2(fila.startsWith(u"A"_s), qPrintable(fila));
    QCOMPARE(f->MSFGDocumentos->horizontalHeaderItem(5)->text(), u"STATUS"_s);
    QCOMPARE(f->MSFGDocumentos->item(0, 0)->background().color(), ColorRenglonNon);
    QCOMPARE(m_e.mensajes->textos(), QStringList());
}

void tst_FrmGridFacturas::tablaDeSerie_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("tabla");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "factura")) << m << u"NOTASCRED"_s << u"A"_s << u"FACTURAS"_s;
        QTest::newRow(NombreFila(m, "otra sucursal")) << m << u"NOTASCRED"_s << u" B "_s << u"FACTURAS"_s;
        QTest::newRow(NombreFila(m, "nota")) << m << u"FACTURAS"_s << u"NC"_s << u"NOTASCRED"_s;
        QTest::newRow(NombreFila(m, "otra letra")) << m << u"FACTURAS"_s << u"nc"_s << u"FACTURAS"_s;
        QTest::newRow(NombreFila(m, "recibo")) << m << u"NOTASCRED"_s << u"P"_s << u"NOTASCRED"_s;
        QTest::newRow(NombreFila(m, "en blanco")) << m << u"NOTASCRED"_s << u"  "_s << u"NOTASCRED"_s;
        QTest::newRow(NombreFila(m, "ninguna")) << m << u"FACTURAS"_s << u"ZZ"_s << u"FACTURAS"_s;
        QTest::newRow(NombreFila(m, "nota de cargo")) << m << u"NOTASCRED"_s << u"ND"_s << u"NOTASCRED"_s;
        QTest::newRow(NombreFila(m, "nota de descuento")) << m << u"FACTURAS"_s << u"DS"_s << u"FACTURAS"_s;
    }
}

// A series the branches declare for invoices or credit notes names the
// table; any other (a payment, debit- or discount-note series, a blank or
// unknown one) keeps it.
void tst_FrmGridFacturas::tablaDeSerie()
{
    QFETCH(QString, antes);
    QFETCH(QString, serie);
    QFETCH(QString, tabla);
    // Debit- and discount-note series have no kind the commands know.
    QVERIFY(Ejecutar(
        u"UPDATE SUCURSALES SET SERIENOTACARGO = 'ND', SERIENOTADESCUENTO = 'DS' WHERE SUCURSAL = 'S2'"_s));
    QString actual = antes;
    ErrorBD error;
    QVERIFY(BusquedaDocumentos::TablaDeSerie(serie, {u"FACTURAS"_s, u"NOTASCRED"_s}, actual, error));
    QCOMPARE(actual, tabla);
    QVERIFY(!error.hay());
}

void tst_FrmGridFacturas::comandos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("factura");
    QTest::addColumn<QString>("nota");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "visualizar"))
            << m << u"CmdVisualizar"_s << u"ver A 127 FACTURA"_s << u"ver NC 1 NOTA"_s;
        QTest::newRow(NombreFila(m, "xml"))
            << m << u"CmdXML"_s << u"xml A 127 FACTURA"_s << u"xml NC 1 NOTA"_s;
        QTest::newRow(NombreFila(m, "cancelar"))
            << m << u"CmdCancelar"_s << u"cancelar A 127 FACTURA"_s << u"cancelar NC 1 NOTA"_s;
        QTest::newRow(NombreFila(m, "estatus"))
            << m << u"cmdEstatusSAT"_s << u"estatus A 127 PASIVA"_s << u"estatus NC 1 PASIVA"_s;
    }
}

// Each command hands on the chosen row with the kind of the table its rows
// came from: a credit note listed here is never treated as an invoice.
void tst_FrmGridFacturas::comandos()
{
    QFETCH(QString, boton);
    QFETCH(QString, factura);
    QFETCH(QString, nota);
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QVERIFY(Elegir(f, u"A127"_s));
    m_e.llamadas.clear();
    auto *comando = f->findChild<QPushButton *>(boton);
    QVERIFY(comando);
    QTest::mouseClick(comando, Qt::LeftButton);
    QCOMPARE(m_e.llamadas, QStringList{factura});

    f->TxtSerie->setCurrentText(u"NC"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos), QStringList{u"NC1 En Proceso De Cancelación"_s});
    m_e.llamadas.clear();
    QTest::mouseClick(comando, Qt::LeftButton);
    QCOMPARE(m_e.llamadas, QStringList{nota});
    QCOMPARE(m_e.mensajes->textos(), QStringList());
}

// A search without rows leaves one empty row, uncoloured; no command acts.
void tst_FrmGridFacturas::sinRenglones()
{
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    f->TxtSerie->setCurrentText(u"B"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Renglones(f->MSFGDocumentos), 1);
    QCOMPARE(Celda(f->MSFGDocumentos, 1, 1), QString());
    m_e.llamadas.clear();
    for (QPushButton *b : {f->CmdVisualizar, f->CmdXML, f->CmdCancelar, f->CmdEnviar, f->cmdEstatusSAT})
        QTest::mouseClick(b, Qt::LeftButton);
    QCOMPARE(m_e.llamadas, QStringList());
    QCOMPARE(m_e.mensajes->textos(), QStringList());
}

void tst_FrmGridFacturas::nuevo_data()
{
    cancelarConPermiso_data();
}

// "Nuevo" turns the invoice window, by its name, to an invoice, read with
// the permission at the click; an open one is not made again.
void tst_FrmGridFacturas::nuevo()
{
    QFETCH(QVariant, permiso);
    QFETCH(bool, permitido);
    int hechas = 0;
    ModVentanas::Registrar(
        Factura,
        [&hechas] {
            ++hechas;
            auto *ventana = new QWidget;
            auto *documento = new QComboBox(ventana);
            documento->setObjectName(u"cmbDocumento"_s);
            documento->addItems({u"Factura"_s, u"Recibo de Pago"_s, u"Factura Global"_s});
            documento->setCurrentIndex(1);
            return ventana;
        },
        false);
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PFACTURA = ?"_s, {permiso}));
    QTest::mouseClick(f->CmdNuevo, Qt::LeftButton);
    QWidget *factura = ModVentanas::Abierta(Factura);
    QCOMPARE(factura != nullptr, permitido);
    if (!permitido) {
        QCOMPARE(m_e.mensajes->textos(), QStringList{u"No tiene permiso para esta opción"_s});
        QCOMPARE(m_e.mensajes->mensajes().at(0).titulo, u"Generar Nuevo Documentos"_s);
        QCOMPARE(m_e.mensajes->mensajes().at(0).icono, Mensajes::Icono::Informacion);
        return;
    }
    auto *documento = factura->findChild<QComboBox *>(u"cmbDocumento"_s);
    QCOMPARE(documento->currentText(), u"Factura"_s);
    documento->setCurrentIndex(2);
    QTest::mouseClick(f->CmdNuevo, Qt::LeftButton);
    QCOMPARE(hechas, 1);
    QCOMPARE(documento->currentText(), u"Factura"_s);
    QCOMPARE(m_e.mensajes->textos(), QStringList());
}

void tst_FrmGridFacturas::cancelarConPermiso_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("permiso");
    QTest::addColumn<bool>("permitido");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "1")) << m << QVariant(1) << true;
        QTest::newRow(NombreFila(m, "0")) << m << QVariant(0) << false;
        QTest::newRow(NombreFila(m, "nulo")) << m << QVariant() << false;
    }
}

// A cancellation moves stock: the invoicing permission is read at the
// click, and after a cancellation the list is read again.
void tst_FrmGridFacturas::cancelarConPermiso()
{
    QFETCH(QVariant, permiso);
    QFETCH(bool, permitido);
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QVERIFY(Elegir(f, u"A127"_s));
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PFACTURA = ?"_s, {permiso}));
    m_e.llamadas.clear();
    QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
    if (permitido) {
        QCOMPARE(m_e.llamadas, QStringList{u"cancelar A 127 FACTURA"_s});
        QVERIFY(Lista(f->MSFGDocumentos).contains(u"A127 Cancelada"_s));
        QCOMPARE(m_e.mensajes->textos(), QStringList());
    } else {
        QCOMPARE(m_e.llamadas, QStringList());
        QCOMPARE(m_e.mensajes->textos(), QStringList{u"No tiene permiso para esta opción"_s});
        QCOMPARE(m_e.mensajes->mensajes().at(0).titulo, u"Cancelación de Documentos"_s);
    }
}

// "Consultas" opens the cancellation-services window, and is off while no
// such window is registered.
void tst_FrmGridFacturas::consultas()
{
    bool abierta = false;
    RegistrarSuplente(Consultas, [&abierta] { abierta = true; });
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    QVERIFY(f->CmdPeticiones->isEnabled());
    QTest::mouseClick(f->CmdPeticiones, Qt::LeftButton);
    QVERIFY(abierta);
    delete f;
    CerrarYQuitar({Consultas});
    f = Abrir();
    QVERIFY(f);
    QVERIFY(!f->CmdPeticiones->isEnabled());
}

void tst_FrmGridFacturas::correo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("carpeta");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "la de sus facturas")) << m << QString() << u"salida"_s;
        // The last branch holding the series decides, by its column.
        QTest::newRow(NombreFila(m, "nota de otra sucursal"))
            << m << u"UPDATE SUCURSALES SET SERIENOTACREDITO = 'A', RUTANCR = ? WHERE SUCURSAL = 'S2'"_s
            << u"otra"_s;
        QTest::newRow(NombreFila(m, "otra letra"))
            << m << u"UPDATE SUCURSALES SET SERIEFACTURA = 'a' WHERE SERIEFACTURA = 'A' AND '' <> ?"_s
            << QString();
    }
}

// The e-mail takes the files from the folder the printouts write the
// series to; a series no branch gives a folder sends nothing and says so.
void tst_FrmGridFacturas::correo()
{
    QFETCH(QString, cambio);
    QFETCH(QString, carpeta);
    QTemporaryDir otra;
    QVERIFY(otra.isValid());
    if (!cambio.isEmpty())
        QVERIFY(Ejecutar(cambio, {otra.path()}));
    QVERIFY(
        Ejecutar(u"UPDATE FACTURAS SET CORREO = 'cliente@example.com' WHERE SERIE = 'A' AND FOLIO = 127"_s));
    QStringList enviados;
    FrmGridDocumentos::CargaConfiguracionCorreo = [&enviados](const QString &para, const QString &asunto,
                                                              const QString &mensaje, const QString &pdf,
                                                              const QString &xml, QWidget *) {
        enviados << para << asunto << mensaje << QFileInfo(pdf).absolutePath() << QFileInfo(xml).fileName();
        return true;
    };
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    // By folio alone: a series that is also a note series would list notes.
    f->TxtSerie->setCurrentText(QString());
    f->TDBFOLIO->setValor(Decimal(127));
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QVERIFY(Elegir(f, u"A127"_s));
    QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);
    if (carpeta.isEmpty()) {
        QCOMPARE(enviados, QStringList());
        QCOMPARE(m_e.mensajes->textos(), QStringList{SeriesDocumentos::MensajeSinCarpeta(u"A"_s)});
        return;
    }
    const QString esperada = carpeta == u"otra"_s ? QFileInfo(otra.path()).absoluteFilePath()
                                                  : QFileInfo(m_e.salida->path()).absoluteFilePath();
    const QString nombre = Celda(f->MSFGDocumentos, f->MSFGDocumentos->currentRow() + 1, 4).trimmed();
    QCOMPARE(enviados, (QStringList{u"cliente@example.com"_s, u"Documento CFDi/A127 "_s + nombre, QString(),
                                    esperada, u"A127.xml"_s}));
    QCOMPARE(ValorEntero(u"SELECT MORDAVI FROM DATOSELECTRONICA WHERE SERIE = 'A' AND FOLIO = 127"_s), 2);
}

// A document that got no answer at all ends the pass: the others wait for
// the next opening. Any other failure goes on to the next document.
void tst_FrmGridFacturas::pasoSinRespuesta()
{
    QStringList consultados;
    const auto sinConexion = [&consultados](const QString &serie, int folio, const QString &modo) {
        consultados << serie + QString::number(folio) + u" "_s + modo;
        ModPAC::MensajePAC = ModConsultaCancelacionSAT::TextoSinConexion;
        return false;
    };
    int veces = 0;
    ErrorBD error;
    QVERIFY(PendientesCancelacion::Actualizar(sinConexion, veces, error));
    QCOMPARE(consultados, QStringList{u"A128 MASIVO"_s});
    QCOMPARE(veces, 1);

    consultados.clear();
    const auto otroFallo = [&consultados](const QString &serie, int folio, const QString &) {
        consultados << serie + QString::number(folio);
        ModPAC::MensajePAC = u"Error: 500"_s;
        return false;
    };
    QVERIFY(PendientesCancelacion::Actualizar(otroFallo, veces, error));
    QCOMPARE(consultados, (QStringList{u"A128"_s, u"NC1"_s}));
    QCOMPARE(veces, 2);
}

#include "tst_FrmGridFacturas.moc"
