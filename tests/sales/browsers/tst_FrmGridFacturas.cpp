#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DatosNavegadores.h"
#include "Pruebas.h"
#include "Teclado.h"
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

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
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
// a typed series names (debit and discount notes of earlier years among
// them) and the kind the commands pass, the permission a cancellation
// needs, and the pass over the cancellations in process that runs before
// the window shows. What it shares with the receipts' browser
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
    void folioBorrado_data() { AgregarMotores(); }
    void folioBorrado();
    void folioFueraDeLimites_data() { AgregarMotores(); }
    void folioFueraDeLimites();
    void tablaDeSerie_data();
    void tablaDeSerie();
    void notasAnteriores_data();
    void notasAnteriores();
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

// A folio typed and erased counts as the 0 the box opens with: the series
// typed lists its documents as the untouched box does.
void tst_FrmGridFacturas::folioBorrado()
{
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    const QStringList conCero = Lista(f->MSFGDocumentos);
    QVERIFY(conCero.contains(u"A130 Sin Timbrar"_s));

    TeclearEncima(f->TDBFOLIO, u"5\b"_s);
    QCOMPARE(f->TDBFOLIO->text(), QString());
    TeclearEncima(f->TxtSerie->lineEdit(), u"A"_s);
    QCOMPARE(f->TxtSerie->currentText(), u"A"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(m_e.mensajes->textos(), QStringList());
    QCOMPARE(Lista(f->MSFGDocumentos), conCero);
}

// A folio past the box's five digits is refused with a message that names
// its limits: the search does not run and the clerk corrects it.
void tst_FrmGridFacturas::folioFueraDeLimites()
{
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    const QStringList alAbrir = Lista(f->MSFGDocumentos);

    ClicPorLaVentana(f->TDBFOLIO);
    TeclearEnFoco(u"100000"_s);
    ClicPorLaVentana(f->cmdbuscar);
    QCOMPARE(m_e.mensajes->textos(),
             QStringList{u"\"100000\" está fuera de los límites: escriba un número entre -99,999 y 99,999."_s});
    QTRY_COMPARE(QApplication::focusWidget(), f->TDBFOLIO);
    QCOMPARE(Lista(f->MSFGDocumentos), alAbrir);

    m_e.mensajes->limpiar();
    TeclearEnFoco(u"130"_s);
    ClicPorLaVentana(f->cmdbuscar);
    QCOMPARE(m_e.mensajes->textos(), QStringList());
    QCOMPARE(Lista(f->MSFGDocumentos), QStringList{u"A130 Sin Timbrar"_s});
}

void tst_FrmGridFacturas::tablaDeSerie_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("cambio"); // to the branches, before the choice
    QTest::addColumn<QString>("antes");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("tabla");
    for (const QString &m : BaseDePrueba::Motores()) {
        const auto fila = [&m](const char *nombre, const QString &cambio, const QString &antes,
                               const QString &serie, const QString &tabla) {
            QTest::newRow(NombreFila(m, nombre)) << m << cambio << antes << serie << tabla;
        };
        fila("factura", {}, u"NOTASCRED"_s, u"A"_s, u"FACTURAS"_s);
        fila("otra sucursal", {}, u"NOTASCRED"_s, u" B "_s, u"FACTURAS"_s);
        fila("nota", {}, u"FACTURAS"_s, u"NC"_s, u"NOTASCRED"_s);
        fila("otra letra", {}, u"FACTURAS"_s, u"nc"_s, u"FACTURAS"_s);
        fila("nota de cargo", {}, u"NOTASCRED"_s, u"ND"_s, u"NOTASCARGO"_s);
        fila("nota de descuento", {}, u"FACTURAS"_s, u"DS"_s, u"NOTASDESC"_s);
        fila("nota de cargo entre blancos", {}, u"FACTURAS"_s, u" ND "_s, u"NOTASCARGO"_s);
        fila("nota de cargo en otra letra", {}, u"FACTURAS"_s, u"nd"_s, u"FACTURAS"_s);
        fila("recibo", {}, u"NOTASCRED"_s, u"P"_s, u"NOTASCRED"_s);
        fila("en blanco", {}, u"NOTASCRED"_s, u"  "_s, u"NOTASCRED"_s);
        fila("ninguna", {}, u"FACTURAS"_s, u"ZZ"_s, u"FACTURAS"_s);
        // The column is compared as stored: its blanks count.
        fila("columna con blancos",
             u"UPDATE SUCURSALES SET SERIENOTADESCUENTO = 'DX ' WHERE SUCURSAL = 'S1'"_s, u"FACTURAS"_s,
             u"DX"_s, u"FACTURAS"_s);
        // Every equal column counts: the last branch, and in it the last
        // column, decide.
        fila("la última sucursal", u"UPDATE SUCURSALES SET SERIENOTACARGO = 'A' WHERE SUCURSAL = 'S2'"_s,
             u"FACTURAS"_s, u"A"_s, u"NOTASCARGO"_s);
        fila("antes de la última sucursal",
             u"UPDATE SUCURSALES SET SERIENOTADESCUENTO = 'B' WHERE SUCURSAL = 'S1'"_s, u"NOTASCRED"_s,
             u"B"_s, u"FACTURAS"_s);
        fila("la última columna", u"UPDATE SUCURSALES SET SERIENOTADESCUENTO = 'B' WHERE SUCURSAL = 'S2'"_s,
             u"FACTURAS"_s, u"B"_s, u"NOTASDESC"_s);
    }
}

// A series one of the branches' four document columns holds exactly names
// the table; any other (a payment series, a blank or unknown one, another
// letter case) keeps it.
void tst_FrmGridFacturas::tablaDeSerie()
{
    QFETCH(QString, cambio);
    QFETCH(QString, antes);
    QFETCH(QString, serie);
    QFETCH(QString, tabla);
    QVERIFY(Ejecutar(
        u"UPDATE SUCURSALES SET SERIENOTACARGO = 'ND', SERIENOTADESCUENTO = 'DS' WHERE SUCURSAL = 'S2'"_s));
    if (!cambio.isEmpty())
        QVERIFY(Ejecutar(cambio));
    QString actual = antes;
    ErrorBD error;
    QVERIFY(BusquedaDocumentos::TablaDeSerie(serie, actual, error));
    QCOMPARE(actual, tabla);
    QVERIFY(!error.hay());
}

void tst_FrmGridFacturas::notasAnteriores_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QStringList>("lista");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "de cargo"))
            << m << u"ND"_s << QStringList{u"ND1 Timbrada"_s, u"ND2 Cancelada"_s};
        QTest::newRow(NombreFila(m, "de descuento"))
            << m << u"DS"_s << QStringList{u"DS1 En Proceso De Cancelación"_s, u"DS2 Sin Timbrar"_s};
    }
}

// A debit- or discount-note series lists those notes, each in its status,
// and the next invoice series lists invoices again.
void tst_FrmGridFacturas::notasAnteriores()
{
    QFETCH(QString, serie);
    QFETCH(QStringList, lista);
    QVERIFY(NotasAnteriores(*m_e.salida));
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    BuscarSerie(f, serie);
    QCOMPARE(Lista(f->MSFGDocumentos), lista);
    QCOMPARE(Celda(f->MSFGDocumentos, 1, 6), u"nota@example.com"_s);
    BuscarSerie(f, u"A"_s);
    QVERIFY(Lista(f->MSFGDocumentos).contains(u"A127 Timbrada"_s));
    QCOMPARE(m_e.mensajes->textos(), QStringList());
}

void tst_FrmGridFacturas::comandos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("documento"); // series and folio of the row chosen
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("llamada"); // empty: none
    QTest::addColumn<QString>("aviso");   // empty: none
    const struct {
        const char *nombre;
        const char *serie;
        const char *tipo;
        const char *clase;
    } documentos[] = {
        {"factura", "A", "FACTURA", nullptr},
        {"nota", "NC", "NOTA", nullptr},
        {"nota de cargo", "ND", "NOTACARGO", "Nota de Cargo"},
        {"nota de descuento", "DS", "NOTADESCUENTO", "Nota de Descuento"},
    };
    const struct {
        const char *nombre;
        const char *boton;
        const char *llamada;
    } botones[] = {
        {"visualizar", "CmdVisualizar", "ver %1 %2 %3"},
        {"xml", "CmdXML", "xml %1 %2 %3"},
        {"cancelar", "CmdCancelar", "cancelar %1 %2 %3"},
        {"estatus", "cmdEstatusSAT", "estatus %1 %2 PASIVA"},
    };
    for (const QString &m : BaseDePrueba::Motores())
        for (const auto &d : documentos)
            for (const auto &b : botones) {
                const QString serie = QLatin1String(d.serie);
                const QString folio = serie == u"A"_s ? u"127"_s : u"1"_s;
                QString llamada = QString::fromLatin1(b.llamada)
                                      .replace(u"%1"_s, serie)
                                      .replace(u"%2"_s, folio)
                                      .replace(u"%3"_s, QLatin1String(d.tipo));
                QString aviso;
                // The cancellation knows no debit or discount note.
                if (d.clase && QLatin1String(b.boton) == u"CmdCancelar"_s) {
                    aviso = u"El Documento con Serie "_s + serie + u" y Folio 1 es una "_s +
                            QString::fromUtf8(d.clase) + u" y no puede ser Cancelado desde este módulo."_s;
                    llamada.clear();
                }
                QTest::addRow("%s:%s %s", qPrintable(m), d.nombre, b.nombre)
                    << m << serie << serie + folio << QString::fromLatin1(b.boton) << llamada << aviso;
            }
}

// Each command hands on the chosen row with the kind of the table its rows
// came from, after the first search listed invoices: a note listed here is
// never treated as an invoice. What the cancellation cannot do is refused
// and leaves the note as it was.
void tst_FrmGridFacturas::comandos()
{
    QFETCH(QString, serie);
    QFETCH(QString, documento);
    QFETCH(QString, boton);
    QFETCH(QString, llamada);
    QFETCH(QString, aviso);
    QVERIFY(NotasAnteriores(*m_e.salida));
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    BuscarSerie(f, serie);
    QVERIFY(Elegir(f, documento));
    const QStringList antes = Lista(f->MSFGDocumentos);
    m_e.llamadas.clear();
    auto *comando = f->findChild<QPushButton *>(boton);
    QVERIFY(comando);
    QTest::mouseClick(comando, Qt::LeftButton);
    QCOMPARE(m_e.llamadas, llamada.isEmpty() ? QStringList() : QStringList{llamada});
    QCOMPARE(m_e.mensajes->textos(), aviso.isEmpty() ? QStringList() : QStringList{aviso});
    if (aviso.isEmpty())
        return;
    QCOMPARE(m_e.mensajes->mensajes().at(0).titulo, u"Cancelación de Documentos"_s);
    QCOMPARE(m_e.mensajes->mensajes().at(0).icono, Mensajes::Icono::Informacion);
    QCOMPARE(Lista(f->MSFGDocumentos), antes);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM NOTASCARGO WHERE CANCELADA = 0"_s) +
                 ValorEntero(u"SELECT COUNT(*) FROM NOTASDESC WHERE CANCELADA = 0"_s),
             qint64(3));
}

// A search without rows leaves one empty row, uncoloured; no command acts.
void tst_FrmGridFacturas::sinRenglones()
{
    FrmGridFacturas *f = Abrir();
    QVERIFY(f);
    BuscarSerie(f, u"B"_s);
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
    QTest::addColumn<QString>("serie"); // typed; empty: invoice A-127 by its folio
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QString>("carpeta");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "la de sus facturas")) << m << QString() << QString() << u"salida"_s;
        // The last branch holding the series decides, by its column.
        QTest::newRow(NombreFila(m, "nota de otra sucursal"))
            << m << QString()
            << u"UPDATE SUCURSALES SET SERIENOTACREDITO = 'A', RUTANCR = ? WHERE SUCURSAL = 'S2'"_s
            << u"otra"_s;
        QTest::newRow(NombreFila(m, "otra letra"))
            << m << QString()
            << u"UPDATE SUCURSALES SET SERIEFACTURA = 'a' WHERE SERIEFACTURA = 'A' AND '' <> ?"_s
            << QString();
        QTest::newRow(NombreFila(m, "nota de cargo")) << m << u"ND"_s << QString() << u"cargo"_s;
        QTest::newRow(NombreFila(m, "nota de descuento")) << m << u"DS"_s << QString() << u"descuento"_s;
    }
}

// The e-mail takes the files from the folder the printouts write the
// series to, that of the document's kind; a series no branch gives a folder
// sends nothing and says so.
void tst_FrmGridFacturas::correo()
{
    QFETCH(QString, serie);
    QFETCH(QString, cambio);
    QFETCH(QString, carpeta);
    QTemporaryDir otra;
    QVERIFY(otra.isValid());
    QVERIFY(NotasAnteriores(*m_e.salida));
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
    // The invoice by folio alone (a series that is also a note series would
    // list notes), a note by its series.
    f->TxtSerie->setCurrentText(serie);
    f->TDBFOLIO->setValor(Decimal(serie.isEmpty() ? 127 : 1));
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    const QString documento = serie.isEmpty() ? u"A127"_s : serie + u"1"_s;
    QVERIFY(Elegir(f, documento));
    QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);
    if (carpeta.isEmpty()) {
        QCOMPARE(enviados, QStringList());
        QCOMPARE(m_e.mensajes->textos(), QStringList{SeriesDocumentos::MensajeSinCarpeta(u"A"_s)});
        return;
    }
    const QString esperada = carpeta == u"otra"_s     ? QFileInfo(otra.path()).absoluteFilePath()
                             : carpeta == u"salida"_s ? QFileInfo(m_e.salida->path()).absoluteFilePath()
                                                      : QDir(m_e.salida->path()).absoluteFilePath(carpeta);
    const QString nombre = Celda(f->MSFGDocumentos, f->MSFGDocumentos->currentRow() + 1, 4).trimmed();
    const QString para = serie.isEmpty() ? u"cliente@example.com"_s : u"nota@example.com"_s;
    QCOMPARE(enviados, (QStringList{para, u"Documento CFDi/"_s + documento + u" "_s + nombre, QString(),
                                    esperada, documento + u".xml"_s}));
    QCOMPARE(ValorEntero(u"SELECT MORDAVI FROM DATOSELECTRONICA WHERE SERIE = ? AND FOLIO = ?"_s,
                         {serie.isEmpty() ? u"A"_s : serie, serie.isEmpty() ? 127 : 1}),
             2);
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
