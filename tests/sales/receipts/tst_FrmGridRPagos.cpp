#include "BaseDePrueba.h"
#include "DatosRecibos.h"
#include "Pruebas.h"
#include "ServidorSMTP.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "core/base/Ajustes.h"
#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/ClasesDocumento.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCliente.h"
#include "core/ui/ListaDesplegable.h"
#include "doclines/GridDocumento.h"
#include "output/EnvioSMTP.h"
#include "output/ModEstandarCorreo.h"
#include "sales/invoice/RegistroFacturacion.h"
#include "sales/receipts/BusquedaRecibos.h"
#include "sales/receipts/CorreoRecibo.h"
#include "sales/receipts/FrmGridRPagos.h"
#include "sales/receipts/RegistroRecibos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCryptographicHash>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

const QString Navegador = u"FrmGridRPagos"_s;
const QString Factura = u"frmFacturacion"_s;

// Series and folio of each row, and its status.
QStringList Lista(const QTableWidget *grid)
{
    QStringList filas;
    for (int r = 1; r <= Renglones(grid); ++r)
        filas << QString(Celda(grid, r, 0) + Celda(grid, r, 1) + u" "_s + Celda(grid, r, 5)).trimmed();
    return filas;
}

QStringList Encabezados(const QTableWidget *grid)
{
    QStringList titulos;
    for (int c = 0; c < grid->columnCount(); ++c)
        titulos << grid->horizontalHeaderItem(c)->text();
    return titulos;
}

// What a command handed on.
struct Envio {
    QString para;
    QString asunto;
    QString mensaje;
    QString pdf;
    QString xml;
    QByteArray contenidoXml; // read while the message was being sent
};

bool Escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size();
}

} // namespace

// The browser driven by its controls, its commands handed to recording
// stand-ins for the viewer, the XML duplicate, the cancellation and the
// mailer: what each receives, the permission they need, the refresh after
// a cancellation, the sent mark and the files an e-mail carries.
class tst_FrmGridRPagos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void apertura_data() { AgregarMotores(); }
    void apertura();
    void busqueda_data() { AgregarMotores(); }
    void busqueda();
    void serieTecleada_data() { AgregarMotores(); }
    void serieTecleada();
    void cliente_data() { AgregarMotores(); }
    void cliente();
    void listasDeClientes_data() { AgregarMotores(); }
    void listasDeClientes();
    void comandos_data();
    void comandos();
    void clases_data();
    void clases();
    void sinRenglones_data() { AgregarMotores(); }
    void sinRenglones();
    void nuevo_data();
    void nuevo();
    void nuevoEnFacturacion_data() { AgregarMotores(); }
    void nuevoEnFacturacion();
    void cancelar_data();
    void cancelar();
    void cancelarSinGancho_data() { AgregarMotores(); }
    void cancelarSinGancho();
    void correo_data();
    void correo();
    void entregado_data();
    void entregado();
    void adjuntos_data() { AgregarMotores(); }
    void adjuntos();
    void serieInsegura_data() { AgregarMotores(); }
    void serieInsegura();
    void salir_data() { AgregarMotores(); }
    void salir();

private:
    FrmGridRPagos *Abrir();
    // Every receipt of March listed.
    FrmGridRPagos *AbrirConTodos();
    // The row of that series and folio made current; false when not listed.
    bool Elegir(FrmGridRPagos *f, const QString &documento);

    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<CierreVentanaErrores> m_errores;
    QStringList m_llamadas;
    QList<Envio> m_envios;
    bool m_respuesta = true;
};
KANTELO_PRUEBA(tst_FrmGridRPagos)

void tst_FrmGridRPagos::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosRecibos::Preparar(m_base, motor, m_salida));
    RegistroRecibos::RegistrarVentanas();
    m_llamadas.clear();
    m_envios.clear();
    m_respuesta = true;
    const auto anotar = [this](const char *que) {
        return [this, que](const QString &serie, qint32 folio, const QString &tipo, QWidget *) {
            m_llamadas << QString::fromLatin1(que) + u" "_s + serie + u" "_s + QString::number(folio) +
                              u" "_s + tipo;
        };
    };
    FrmGridRPagos::VisualizarCFDI = anotar("ver");
    FrmGridRPagos::GeneraDuplicadoXML = anotar("xml");
    FrmGridRPagos::CancelarDocumento = [this](const QString &serie, qint32 folio, const QString &tipo) {
        m_llamadas << u"cancelar "_s + serie + u" "_s + QString::number(folio) + u" "_s + tipo;
        // The authority accepted: the row is cancelled whatever the answer
        // says, so only a refresh shows it.
        const ClasesDocumento::Clase *clase = ClasesDocumento::DeTipo(tipo);
        Ejecutar(u"UPDATE "_s + QLatin1String(clase ? clase->tabla : "PAGOS_FAC") +
                     u" SET CANCELADA = 1 WHERE SERIE = ? AND FOLIO = ?"_s,
                 {serie, folio});
        return m_respuesta;
    };
    FrmGridRPagos::CargaConfiguracionCorreo = [this](const QString &para, const QString &asunto,
                                                     const QString &mensaje, const QString &pdf,
                                                     const QString &xml, QWidget *) {
        QFile archivo(xml);
        m_envios.append({para, asunto, mensaje, pdf, xml,
                         archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("(no existe)")});
        return m_respuesta;
    };
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_errores = std::make_unique<CierreVentanaErrores>();
}

void tst_FrmGridRPagos::cleanup()
{
    // No database error was shown.
    const int errores = m_errores ? m_errores->veces : 0;
    const QString descripcion = m_errores ? m_errores->descripcion : QString();
    m_errores.reset();
    CerrarYQuitar({Navegador, Factura});
    FrmGridRPagos::VisualizarCFDI = nullptr;
    FrmGridRPagos::GeneraDuplicadoXML = nullptr;
    FrmGridRPagos::CancelarDocumento = nullptr;
    FrmGridRPagos::CargaConfiguracionCorreo = nullptr;
    m_mensajes.reset();
    m_base.Limpiar();
    m_salida.reset();
    QVERIFY2(errores == 0, qPrintable(descripcion));
}

FrmGridRPagos *tst_FrmGridRPagos::Abrir()
{
    return qobject_cast<FrmGridRPagos *>(ModVentanas::Mostrar(Navegador));
}

FrmGridRPagos *tst_FrmGridRPagos::AbrirConTodos()
{
    FrmGridRPagos *f = Abrir();
    if (!f)
        return nullptr;
    f->TxtSerie->setCurrentText(QString());
    f->CHKFECHA->setChecked(true);
    f->dtpfecha->setDate(QDate(2026, 3, 1));
    f->dtpfechafin->setDate(QDate(2026, 3, 31));
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    return f;
}

bool tst_FrmGridRPagos::Elegir(FrmGridRPagos *f, const QString &documento)
{
    for (int r = 1; r <= Renglones(f->MSFGDocumentos); ++r)
        if (Celda(f->MSFGDocumentos, r, 0) + Celda(f->MSFGDocumentos, r, 1) == documento) {
            f->MSFGDocumentos->setCurrentCell(r - 1, 0);
            return true;
        }
    return false;
}

// Opened: the start headers over one empty row, today in both pickers, the
// payment series listed with the first chosen, both customer lists filled.
void tst_FrmGridRPagos::apertura()
{
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    QCOMPARE(Encabezados(f->MSFGDocumentos), (QStringList{u"SERIE"_s, u"FOLIO"_s, u"UUID"_s, u"FECHA"_s,
                                                          u"NOMBRE"_s, u"ESTATUS"_s, u"CORREO"_s}));
    QCOMPARE(Renglones(f->MSFGDocumentos), 1);
    QCOMPARE(Celda(f->MSFGDocumentos, 1, 0), QString());
    QCOMPARE(f->dtpfecha->date(), QDate::currentDate());
    QCOMPARE(f->dtpfechafin->date(), QDate::currentDate());
    QStringList series;
    for (int i = 0; i < f->TxtSerie->count(); ++i)
        series << f->TxtSerie->itemText(i);
    QCOMPARE(series, (QStringList{u"P"_s, u"Q"_s}));
    QCOMPARE(f->TxtSerie->currentText(), u"P"_s);
    QCOMPARE(f->txtNombreCliente->findText(DatosRecibos::Maria) >= 0, true);
    QCOMPARE(f->txtRFC->findText(u"PEJJ800101AB1"_s) >= 0, true);
    QCOMPARE(f->windowTitle(), u"  "_s);
    QVERIFY(f->CmdCancelar->isEnabled());
}

// Nothing to search by: both messages, the grid untouched. A search that
// lists rows writes the statement's headers and makes the first row the
// current one; the grid is coloured by rows.
void tst_FrmGridRPagos::busqueda()
{
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    f->TxtSerie->setCurrentText(QString());
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(),
             (QStringList{BusquedaRecibos::MensajeSinCriterio, BusquedaRecibos::MensajeSeleccione}));
    QCOMPARE(m_mensajes->mensajes().at(0).icono, Mensajes::Icono::Ninguno);
    QCOMPARE(Renglones(f->MSFGDocumentos), 1);
    m_mensajes->limpiar();

    f->TxtSerie->setCurrentText(u"Q"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos), (QStringList{u"Q1 En Proceso De Cancelación"_s,
                                                    u"Q2 En Proceso De Cancelación"_s, u"Q3 Cancelada"_s}));
    QCOMPARE(Encabezados(f->MSFGDocumentos).at(5), u"STATUS"_s);
    QCOMPARE(f->MSFGDocumentos->currentRow(), 0);
    QCOMPARE(f->MSFGDocumentos->item(0, 0)->background().color(), ColorRenglonNon);
    QCOMPARE(f->MSFGDocumentos->item(1, 0)->background().color(), ColorRenglonPar);

    // The folio typed narrows the series.
    f->TDBFOLIO->setValor(Decimal(2));
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos), QStringList{u"Q2 En Proceso De Cancelación"_s});
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// The series searched is the one typed: the invoice series "A" lists the
// invoice, not another branch's payment series "AP" that begins with it.
void tst_FrmGridRPagos::serieTecleada()
{
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEPAGO = 'AP' WHERE SUCURSAL = 'S3'"_s));
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    QVERIFY(f->TxtSerie->findText(u"AP"_s) >= 0);
    f->TxtSerie->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TeclearEnFoco(u"A"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(f->TxtSerie->currentText(), u"A"_s);
    QCOMPARE(Lista(f->MSFGDocumentos), QStringList{u"A1 Sin Timbrar"_s});
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// A customer picked lists its receipts whatever folio is typed; a name that
// is no customer of the list searches nothing and says so.
void tst_FrmGridRPagos::cliente()
{
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    f->TxtSerie->setCurrentText(QString());
    f->TDBFOLIO->setValor(Decimal(3));
    CajaCliente::De(f->txtNombreCliente)->Seleccionar(f->txtNombreCliente->findText(DatosRecibos::Juan));
    QCOMPARE(f->txtRFC->currentText(), u"PEJJ800101AB1"_s);
    QCOMPARE(f->LblDireccion->text(), u"CALLE 1"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos), (QStringList{u"P1 Timbrada"_s, u"P2 Sin Timbrar"_s,
                                                    u"Q2 En Proceso De Cancelación"_s, u"P4 Sin Timbrar"_s}));
    QCOMPARE(m_mensajes->textos(), QStringList());

    f->txtNombreCliente->setEditText(u"NADIE"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{BusquedaRecibos::MensajeSeleccione});
    QCOMPARE(Lista(f->MSFGDocumentos).size(), 4);
}

// The RFC list holds the trimmed RFCs in their order, the name list the
// names in theirs; either list drops open as the user types, the keys
// staying in the box, Enter looks the customer up and Escape closes the
// list, not the window.
void tst_FrmGridRPagos::listasDeClientes()
{
    QVERIFY(InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, DIRECCION"_s,
                          {{u"AARON ZAPATA"_s, u" ZAZ010101AB1 "_s, u"CALLE 3"_s},
                           {u"ZOILA ABREGO"_s, u"ABZ010101AB1"_s, u"CALLE 4"_s}}));
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    const auto entradas = [](const QComboBox *caja) {
        QStringList textos;
        for (int i = 0; i < caja->count(); ++i)
            textos << caja->itemText(i);
        return textos;
    };
    QCOMPARE(entradas(f->txtRFC),
             (QStringList{u"ABZ010101AB1"_s, u"LOMM800101AB1"_s, u"PEJJ800101AB1"_s, u"ZAZ010101AB1"_s}));
    QCOMPARE(entradas(f->txtNombreCliente),
             (QStringList{u"AARON ZAPATA"_s, DatosRecibos::Juan, DatosRecibos::Maria, u"ZOILA ABREGO"_s}));

    ListaDesplegable *rfc = CajaCliente::De(f->txtRFC)->Lista();
    Teclear(f->txtRFC, u"l"_s);
    QVERIFY(rfc->Abierta());
    QCOMPARE(rfc->Marcada(), 1);
    QCOMPARE(f->txtRFC->currentText(), u"LOMM800101AB1"_s);
    Teclear(f->txtRFC, u"O"_s);
    QCOMPARE(f->txtRFC->currentText(), u"LOMM800101AB1"_s);
    QCOMPARE(f->txtRFC->lineEdit()->selectedText(), u"MM800101AB1"_s);
    QVERIFY(rfc->Abierta());
    QTest::keyClick(f->txtRFC, Qt::Key_Return);
    QVERIFY(!rfc->Abierta());
    QCOMPARE(f->txtNombreCliente->currentText(), DatosRecibos::Maria);
    QCOMPARE(f->LblDireccion->text(), u"AV. 2"_s);

    ListaDesplegable *nombre = CajaCliente::De(f->txtNombreCliente)->Lista();
    f->txtNombreCliente->lineEdit()->selectAll();
    Teclear(f->txtNombreCliente, u"j"_s);
    QVERIFY(nombre->Abierta());
    QCOMPARE(nombre->Marcada(), 1);
    QTest::keyClick(f->txtNombreCliente, Qt::Key_Escape);
    QVERIFY(!nombre->Abierta());
    QCOMPARE(f->txtNombreCliente->currentText(), DatosRecibos::Juan);
    QVERIFY(ModVentanas::Abierta(Navegador));
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_FrmGridRPagos::comandos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("llamada");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "visualizar")) << motor << u"CmdVisualizar"_s << u"ver Q 2 PAGO"_s;
        QTest::newRow(NombreFila(motor, "xml")) << motor << u"CmdXML"_s << u"xml Q 2 PAGO"_s;
        QTest::newRow(NombreFila(motor, "cancelar")) << motor << u"CmdCancelar"_s << u"cancelar Q 2 PAGO"_s;
    }
}

// Each command hands the current row's series and folio on as a payment
// receipt; right after a search it is the first row's.
void tst_FrmGridRPagos::comandos()
{
    QFETCH(QString, boton);
    QFETCH(QString, llamada);
    FrmGridRPagos *f = AbrirConTodos();
    QVERIFY(f);
    auto *comando = f->findChild<QPushButton *>(boton);
    QVERIFY(comando);
    QTest::mouseClick(comando, Qt::LeftButton);
    QCOMPARE(m_llamadas.size(), 1);
    QVERIFY(m_llamadas.at(0).endsWith(u" P 1 PAGO"_s));
    QVERIFY(Elegir(f, u"Q2"_s));
    m_llamadas.clear();
    QTest::mouseClick(comando, Qt::LeftButton);
    QCOMPARE(m_llamadas, QStringList{llamada});
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_FrmGridRPagos::clases_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("carpeta"); // the output subfolder its e-mail reads
    QTest::addColumn<QString>("clase");   // the name of a kind the cancellation refuses
    const struct {
        const char *nombre;
        const char *serie;
        const char *tipo;
        const char *carpeta;
        const char *clase;
    } casos[] = {
        {"recibo", "P", "PAGO", "", ""},
        {"factura", "A", "FACTURA", "facturas", ""},
        {"nota de crédito", "NC", "NOTA", "notas", ""},
        {"nota de cargo", "ND", "NOTACARGO", "cargo", "Nota de Cargo"},
        {"nota de descuento", "NDS", "NOTADESCUENTO", "descuento", "Nota de Descuento"},
    };
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &c : casos)
            QTest::newRow(NombreFila(motor, c.nombre))
                << motor << QString::fromLatin1(c.serie) << QString::fromLatin1(c.tipo)
                << QString::fromLatin1(c.carpeta) << QString::fromUtf8(c.clase);
}

// A branch declares all five series: each lists its own table, and every
// command hands the listed document on as the kind it is, never as the
// receipt of the same series and folio. Its e-mail carries the files of its
// kind's folder; a kind the cancellation does not know is refused and stays
// as it was, any other is listed again from its own table once cancelled.
void tst_FrmGridRPagos::clases()
{
    QFETCH(QString, serie);
    QFETCH(QString, tipo);
    QFETCH(QString, carpeta);
    QFETCH(QString, clase);
    QVERIFY(DatosRecibos::TodasLasClases(*m_salida));
    if (tipo != u"PAGO"_s)
        QVERIFY(DatosRecibos::Recibo(serie, 1, u"2026-03-10 09:00:00"_s, DatosRecibos::Maria, 0));
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    f->TxtSerie->setCurrentText(serie);
    f->TDBFOLIO->setValor(Decimal(1));
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Renglones(f->MSFGDocumentos), 1);
    QCOMPARE(Celda(f->MSFGDocumentos, 1, 0) + Celda(f->MSFGDocumentos, 1, 1), serie + u"1"_s);
    QCOMPARE(Celda(f->MSFGDocumentos, 1, 4), DatosRecibos::Juan);
    const QString estatus = Celda(f->MSFGDocumentos, 1, 5);

    for (QPushButton *comando : {f->CmdVisualizar, f->CmdXML, f->CmdEnviar, f->CmdCancelar})
        QTest::mouseClick(comando, Qt::LeftButton);
    const QString documento = u" "_s + serie + u" 1 "_s + tipo;
    QStringList llamadas{u"ver"_s + documento, u"xml"_s + documento};
    if (clase.isEmpty())
        llamadas << u"cancelar"_s + documento;
    QCOMPARE(m_llamadas, llamadas);
    QCOMPARE(m_envios.size(), 1);
    const QDir salida(m_salida->path());
    QCOMPARE(m_envios.at(0).pdf,
             QDir(carpeta.isEmpty() ? salida.path() : salida.filePath(carpeta)).filePath(serie + u"1.PDF"_s));
    QCOMPARE(m_envios.at(0).asunto, u"Documento CFDi/"_s + serie + u"1 "_s + DatosRecibos::Juan);
    if (clase.isEmpty()) {
        QCOMPARE(m_mensajes->textos(), QStringList());
        QCOMPARE(Celda(f->MSFGDocumentos, 1, 5), BusquedaRecibos::Cancelada);
    } else {
        QCOMPARE(m_mensajes->textos(),
                 QStringList{u"El Documento con Serie "_s + serie + u" y Folio 1 es una "_s + clase +
                             u" y no puede ser Cancelado desde este módulo."_s});
        QCOMPARE(m_mensajes->mensajes().at(0).titulo, u"Cancelación de Documentos"_s);
        QCOMPARE(Celda(f->MSFGDocumentos, 1, 5), estatus);
    }
    QCOMPARE(Celda(f->MSFGDocumentos, 1, 4), DatosRecibos::Juan);
}

// A search without rows leaves the headers and one empty row; no command
// then acts.
void tst_FrmGridRPagos::sinRenglones()
{
    FrmGridRPagos *f = AbrirConTodos();
    QVERIFY(f);
    QCOMPARE(Lista(f->MSFGDocumentos).size(), 7);
    f->TxtSerie->setCurrentText(u"Z"_s);
    f->CHKFECHA->setChecked(false);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos), QStringList{QString()});
    QCOMPARE(Encabezados(f->MSFGDocumentos).at(5), u"STATUS"_s);
    for (QPushButton *comando : {f->CmdVisualizar, f->CmdXML, f->CmdCancelar, f->CmdEnviar})
        QTest::mouseClick(comando, Qt::LeftButton);
    QCOMPARE(m_llamadas, QStringList());
    QCOMPARE(m_envios.size(), 0);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_FrmGridRPagos::nuevo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("permitido");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "con permiso")) << motor << u"CAJERO"_s << true;
        QTest::newRow(NombreFila(motor, "sin permiso")) << motor << u"SINPERMISO"_s << false;
        QTest::newRow(NombreFila(motor, "permiso nulo")) << motor << u"NULO"_s << false;
        QTest::newRow(NombreFila(motor, "sin usuario")) << motor << u"NADIE"_s << false;
    }
}

// "Nuevo" opens the invoice window, by its name, on a payment receipt; an
// open one is not made again. Without PFACTURA 1 the user is told so.
void tst_FrmGridRPagos::nuevo()
{
    QFETCH(QString, login);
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
            return ventana;
        },
        false);
    ModEstandar::UsuarioSesion = login;
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->CmdNuevo, Qt::LeftButton);
    QWidget *factura = ModVentanas::Abierta(Factura);
    QCOMPARE(factura != nullptr, permitido);
    if (!permitido) {
        QCOMPARE(m_mensajes->mensajes().size(), 1);
        QCOMPARE(m_mensajes->mensajes().at(0).texto, u"No tiene permiso para esta opción"_s);
        QCOMPARE(m_mensajes->mensajes().at(0).titulo, u"Generar Nuevo Documentos"_s);
        QCOMPARE(m_mensajes->mensajes().at(0).icono, Mensajes::Icono::Informacion);
        return;
    }
    QCOMPARE(factura->findChild<QComboBox *>(u"cmbDocumento"_s)->currentText(), u"Recibo de Pago"_s);
    factura->findChild<QComboBox *>(u"cmbDocumento"_s)->setCurrentIndex(0);
    QTest::mouseClick(f->CmdNuevo, Qt::LeftButton);
    QCOMPARE(hechas, 1);
    QCOMPARE(factura->findChild<QComboBox *>(u"cmbDocumento"_s)->currentText(), u"Recibo de Pago"_s);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

// The invoice window itself, opened by "Nuevo", turns to capturing a
// payment receipt.
void tst_FrmGridRPagos::nuevoEnFacturacion()
{
    RegistroFacturacion::RegistrarVentanas();
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    QTest::mouseClick(f->CmdNuevo, Qt::LeftButton);
    QWidget *factura = ModVentanas::Abierta(Factura);
    QVERIFY(factura);
    QCOMPARE(factura->findChild<QComboBox *>(u"cmbDocumento"_s)->currentText(), u"Recibo de Pago"_s);
    QCOMPARE(factura->findChild<QLineEdit *>(u"txtIngresoPor"_s)->text(), u"PAGO"_s);
    QVERIFY(!factura->findChild<QComboBox *>(u"txtMetodoPago"_s)->isEnabled());
    QVERIFY(ModVentanas::Abierta(Navegador));
}

void tst_FrmGridRPagos::cancelar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<bool>("respuesta");
    QTest::addColumn<QStringList>("lista");
    const QString p2 = u"P2 Sin Timbrar"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "cancelado"))
            << motor << u"CAJERO"_s << true << QStringList{u"P2 Cancelada"_s};
        QTest::newRow(NombreFila(motor, "no cancelado")) << motor << u"CAJERO"_s << false << QStringList{p2};
        QTest::newRow(NombreFila(motor, "sin permiso"))
            << motor << u"SINPERMISO"_s << true << QStringList{p2};
    }
}

// A cancellation needs the invoicing permission, read at the click; one
// that returns True lists again with the filters as they stand, one that
// returns False leaves the list.
void tst_FrmGridRPagos::cancelar()
{
    QFETCH(QString, login);
    QFETCH(bool, respuesta);
    QFETCH(QStringList, lista);
    m_respuesta = respuesta;
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    QVERIFY(f->CmdCancelar->isEnabled());
    f->TDBFOLIO->setValor(Decimal(2));
    f->TxtSerie->setCurrentText(u"P"_s);
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos), QStringList{u"P2 Sin Timbrar"_s});
    ModEstandar::UsuarioSesion = login;
    QTest::mouseClick(f->CmdCancelar, Qt::LeftButton);
    QCOMPARE(Lista(f->MSFGDocumentos), lista);
    if (login == u"CAJERO"_s) {
        QCOMPARE(m_llamadas, QStringList{u"cancelar P 2 PAGO"_s});
        QCOMPARE(m_mensajes->textos(), QStringList());
    } else {
        QCOMPARE(m_llamadas, QStringList());
        QCOMPARE(m_mensajes->mensajes().size(), 1);
        QCOMPARE(m_mensajes->mensajes().at(0).texto, u"No tiene permiso para esta opción"_s);
        QCOMPARE(m_mensajes->mensajes().at(0).titulo, u"Cancelación de Documentos"_s);
    }
}

// Until the cancellation registers its routine the command is disabled,
// and a click reaches nothing.
void tst_FrmGridRPagos::cancelarSinGancho()
{
    FrmGridRPagos::CancelarDocumento = nullptr;
    FrmGridRPagos *f = AbrirConTodos();
    QVERIFY(f);
    QVERIFY(!f->CmdCancelar->isEnabled());
    f->EjecutarOpcion(u"Cancelar"_s);
    QCOMPARE(m_llamadas, QStringList());
    QCOMPARE(Lista(f->MSFGDocumentos).size(), 7);
}

void tst_FrmGridRPagos::correo_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("enviado");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "enviado")) << motor << true;
        QTest::newRow(NombreFila(motor, "no enviado")) << motor << false;
    }
}

// The e-mail goes to the row's address with the receipt's subject; only a
// message that went out marks the receipt as sent. A row without an
// address is refused before anything is read.
void tst_FrmGridRPagos::correo()
{
    QFETCH(bool, enviado);
    m_respuesta = enviado;
    FrmGridRPagos *f = AbrirConTodos();
    QVERIFY(f);
    QVERIFY(Elegir(f, u"Q2"_s));
    QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);
    QCOMPARE(m_envios.size(), 1);
    QCOMPARE(m_envios.at(0).para, DatosRecibos::CorreoJuan);
    QCOMPARE(m_envios.at(0).asunto, u"Documento CFDi/Q2 "_s + DatosRecibos::Juan);
    QCOMPARE(m_envios.at(0).mensaje, QString());
    const QVariant marca = Valor(u"SELECT MORDAVI FROM DATOSELECTRONICA WHERE SERIE = 'Q' AND FOLIO = 2"_s);
    QCOMPARE(marca.isNull() ? -1 : marca.toInt(), enviado ? 2 : -1);
    // Only that receipt.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DATOSELECTRONICA WHERE MORDAVI IS NOT NULL"_s),
             enviado ? 1 : 0);

    QVERIFY(Ejecutar(u"UPDATE PAGOS_FAC SET CORREO = '  ' WHERE SERIE = 'P' AND FOLIO = 1"_s));
    QTest::mouseClick(f->cmdbuscar, Qt::LeftButton);
    QVERIFY(Elegir(f, u"P1"_s));
    QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);
    QCOMPARE(m_envios.size(), 1);
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    QCOMPARE(m_mensajes->mensajes().at(0).texto, CorreoRecibo::MensajeSinCorreo);
    QCOMPARE(m_mensajes->mensajes().at(0).titulo, CorreoRecibo::TituloCorreo);
    QCOMPARE(m_mensajes->mensajes().at(0).icono, Mensajes::Icono::Informacion);
}

// The files as the output folder holds them: the PDF the printout wrote
// (".PDF", or a ".pdf"); an unstamped receipt's XML from the folder; a
// stamped one's exactly as issued, through a copy when the folder's file
// differs or is missing, and the folder's file when it is the same.
void tst_FrmGridRPagos::adjuntos()
{
    const QDir carpeta(m_salida->path());
    const QByteArray emitido = "<cfdi:Comprobante Folio=\"1\"/>";
    QVERIFY(Escribir(carpeta.filePath(u"P1.PDF"_s), "%PDF-1.4"));
    QVERIFY(Escribir(carpeta.filePath(u"P1.xml"_s), "<cfdi:Comprobante Folio=\"1\" Rehecho=\"si\"/>"));
    QVERIFY(Escribir(carpeta.filePath(u"P2.PDF"_s), "%PDF-1.4"));
    QVERIFY(Escribir(carpeta.filePath(u"P2.xml"_s), "<sin timbre/>"));
    QVERIFY(Escribir(carpeta.filePath(u"P4.pdf"_s), "%PDF-1.4"));
    FrmGridRPagos *f = AbrirConTodos();
    QVERIFY(f);
    for (const QString &documento : {u"P1"_s, u"P2"_s, u"P4"_s}) {
        QVERIFY(Elegir(f, documento));
        QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);
    }
    QCOMPARE(m_envios.size(), 3);
    QCOMPARE(m_envios.at(0).pdf, carpeta.filePath(u"P1.PDF"_s));
    QCOMPARE(QFileInfo(m_envios.at(0).xml).fileName(), u"P1.xml"_s);
    QVERIFY(m_envios.at(0).xml != carpeta.filePath(u"P1.xml"_s));
    QCOMPARE(m_envios.at(0).contenidoXml, emitido);
    // The copy lives while the message is sent, no longer.
    QVERIFY(!QFile::exists(m_envios.at(0).xml));
    QCOMPARE(m_envios.at(1).pdf, carpeta.filePath(u"P2.PDF"_s));
    QCOMPARE(m_envios.at(1).xml, carpeta.filePath(u"P2.xml"_s));
    QCOMPARE(m_envios.at(2).pdf, carpeta.filePath(u"P4.pdf"_s));

    // The folder's file is the one issued: it goes itself, as cmp sees it.
    QVERIFY(Escribir(carpeta.filePath(u"P1.xml"_s), emitido));
    QVERIFY(Elegir(f, u"P1"_s));
    QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);
    QCOMPARE(m_envios.size(), 4);
    QCOMPARE(m_envios.at(3).xml, carpeta.filePath(u"P1.xml"_s));
    const QString referencia = carpeta.filePath(u"emitido.bin"_s);
    QVERIFY(Escribir(
        referencia,
        Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = 'P' AND FOLIO = 1"_s).toByteArray()));
    QCOMPARE(QProcess::execute(u"cmp"_s, {u"-s"_s, m_envios.at(3).xml, referencia}), 0);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_FrmGridRPagos::entregado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("rechazar");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "entregado")) << motor << false;
        QTest::newRow(NombreFila(motor, "destinatario rechazado")) << motor << true;
    }
}

// Through the company's mailer to a real SMTP server: the stamped receipt
// arrives with its PDF and the XML as issued, and is marked sent; a message
// the server refuses leaves it unmarked.
void tst_FrmGridRPagos::entregado()
{
    QFETCH(bool, rechazar);
    ServidorSMTP servidor(ServidorSMTP::Opciones{.rechazarDestinatarios = rechazar});
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    EnvioSMTP::SustituirHayInternet([] { return true; });
    Ajustes::Almacen().setValue(u"Correo/CertificadosCA"_s, ServidorSMTP::CertificadoCA());
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET DOMINIO = ?, REMITENTE = 'envios@prueba.mx', PUERTOCORREO = ?"_s,
                     {ServidorSMTP::Servidor(), QString::number(servidor.Puerto())}));
    FrmGridRPagos::CargaConfiguracionCorreo = &ModEstandar::CargaConfiguracionCorreo;
    const QByteArray pdf = "%PDF-1.4 recibo";
    QVERIFY(Escribir(QDir(m_salida->path()).filePath(u"P1.PDF"_s), pdf));
    FrmGridRPagos *f = AbrirConTodos();
    QVERIFY(f);
    QVERIFY(Elegir(f, u"P1"_s));
    QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);
    EnvioSMTP::SustituirHayInternet({});
    Ajustes::Almacen().remove(u"Correo"_s);

    const QVariant marca = Valor(u"SELECT MORDAVI FROM DATOSELECTRONICA WHERE SERIE = 'P' AND FOLIO = 1"_s);
    QCOMPARE(marca.isNull() ? -1 : marca.toInt(), rechazar ? -1 : 2);
    const QList<ServidorSMTP::MensajeRecibido> recibidos = servidor.Mensajes();
    QCOMPARE(recibidos.size(), rechazar ? 0 : 1);
    if (rechazar)
        return;
    const auto sha256 = [](const QByteArray &datos) {
        return QString::fromLatin1(QCryptographicHash::hash(datos, QCryptographicHash::Sha256).toHex());
    };
    const ServidorSMTP::MensajeRecibido &m = recibidos.at(0);
    QCOMPARE(m.destinatarios, QStringList{DatosRecibos::CorreoJuan});
    QVERIFY2(m.asunto.endsWith(u" Documento CFDi/P1 "_s + DatosRecibos::Juan), qPrintable(m.asunto));
    QCOMPARE(m.adjuntos.size(), 2);
    QCOMPARE(m.adjuntos.at(0).nombre, u"P1.PDF"_s);
    QCOMPARE(m.adjuntos.at(0).sha256, sha256(pdf));
    QCOMPARE(m.adjuntos.at(1).nombre, u"P1.xml"_s);
    QCOMPARE(m.adjuntos.at(1).sha256,
             sha256(Valor(u"SELECT XMLEMITIDO FROM DATOSELECTRONICA WHERE SERIE = 'P' AND FOLIO = 1"_s)
                        .toByteArray()));
}

// A series that would climb out of the output folder never becomes a path.
void tst_FrmGridRPagos::serieInsegura()
{
    QVERIFY(DatosRecibos::Recibo(u"../x"_s, 5, u"2026-03-20 10:00:00"_s, DatosRecibos::Juan, 0));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIEPAGO = '../x' WHERE SUCURSAL = 'S4'"_s));
    FrmGridRPagos *f = AbrirConTodos();
    QVERIFY(f);
    QVERIFY(Elegir(f, u"../x5"_s));
    QTest::mouseClick(f->CmdEnviar, Qt::LeftButton);
    QCOMPARE(m_envios.size(), 0);
    QCOMPARE(m_mensajes->textos(), QStringList{u"No existe la carpeta de salida de la serie ../x"_s});
    for (const QString &serie : {u"../x"_s, u"a/b"_s, u"a\\b"_s, u".."_s})
        QVERIFY2(!CorreoRecibo::SerieSegura(serie), qPrintable(serie));
    QVERIFY(CorreoRecibo::SerieSegura(u"P.1"_s));
}

// Esc closes the window as "Salir" does.
void tst_FrmGridRPagos::salir()
{
    FrmGridRPagos *f = Abrir();
    QVERIFY(f);
    QTest::keyClick(f->TxtSerie, Qt::Key_Escape);
    QTRY_VERIFY(!ModVentanas::Abierta(Navegador));
}

#include "tst_FrmGridRPagos.moc"
