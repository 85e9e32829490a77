/*
 * Drives FrmGridCotizaciones through its widgets against a test database, once per engine that the
 * "motor" column names; Postgres rows are skipped when it is missing. init saves quote CT-27 in
 * branches S1 and S2, with a mail address only on S2, so a search on CT lists S1 in row 1 and S2
 * in row 2. A fresh MensajesGrabadora records each message and gives the scripted Yes or No
 * answers. Some tests swap out shared hooks (Reporte::ImprimeCotizacion,
 * EnvioSMTP::SustituirHayInternet) or the working folder, and put them back before asserting.
 * cleanup drops the recorder before clearing the database.
 */
#include "BaseDePrueba.h"
#include "DatosCotizaciones.h"
#include "Pruebas.h"
#include "ServidorSMTP.h"
#include "Teclado.h"

#include "sales/invoice/RegistroFacturacion.h"
#include "sales/invoice/frmFacturacion.h"
#include "sales/quotes/FrmGridCotizaciones.h"
#include "sales/quotes/RegistroCotizaciones.h"

#include "core/base/CajaFecha.h"
#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "core/shell/ModVentanas.h"
#include "core/ui/CajaCliente.h"
#include "core/ui/ListaDesplegable.h"
#include "doclines/AnfitrionDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "output/EnvioSMTP.h"
#include "output/OrigenDatos.h"
#include "output/Reporte.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ModCotizaciones;

namespace {

// Searches series CT; the rows come S1 before S2.
void Buscar(FrmGridCotizaciones &v)
{
    v.TxtSerie->setEditText(u"CT"_s);
    QTest::mouseClick(v.cmdbuscar, Qt::LeftButton);
}

// Makes row r (1-based) of the grid the current one.
void Elegir(FrmGridCotizaciones &v, int r)
{
    // The grid is 0-based, so row r becomes r - 1. ModMSFlexGrid::Celda is called with 1-based
    // rows throughout.
    v.MSFGDocumentos->setCurrentCell(r - 1, 0);
}

// The mail settings pointing at the test's server, which is taken as
// reachable.
bool ConfigurarCorreo(const ServidorSMTP &servidor)
{
    // Makes the connectivity check always succeed, so sending goes to the local ServidorSMTP.
    // Callers reset it with an empty function after clicking.
    EnvioSMTP::SustituirHayInternet([] { return true; });
    // The host and port are bound as text. Subject and body are fixed, so the mail subject seen in
    // enviar starts with this ASUNTOCORREO.
    return Ejecutar(
        u"UPDATE VARSIS SET DOMINIO = ?, REMITENTE = 'envios@prueba.mx', PUERTOCORREO = ?, "
        u"ASUNTOCORREO = 'Envío de Comprobante Fiscal Digital', MENSAJECORREO = 'Su cotización.'"_s,
        {ServidorSMTP::Servidor(), QString::number(servidor.Puerto())});
}

QString Cancelada(const QString &sucursal)
{
    const QVariant v =
        Valor(u"SELECT CANCELADA FROM COTIZACIONES WHERE SUCURSAL = ? AND SERIE = 'CT' AND FOLIO = 27"_s,
              {sucursal});
    // NULL is reported as "<nulo>", so a comparison tells a NULL CANCELADA apart from 0.
    return v.isNull() ? u"<nulo>"_s : QString::number(v.toInt());
}

} // namespace

// The quote browser driven by its controls: the search with the branch in a
// hidden column, the permission read at every action, cancel, reprint,
// invoice and e-mail of the chosen branch's quote.
class tst_FrmGridCotizaciones : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void busqueda_data() { AgregarMotores(); }
    void busqueda();
    void serieTecleada_data() { AgregarMotores(); }
    void serieTecleada();
    void rfcTecleado_data();
    void rfcTecleado();
    void permisos_data();
    void permisos();
    void cancelar_data() { AgregarMotores(); }
    void cancelar();
    void reimprimir_data() { AgregarMotores(); }
    void reimprimir();
    void facturarSinPartidas_data() { AgregarMotores(); }
    void facturarSinPartidas();
    void facturar_data() { AgregarMotores(); }
    void facturar();
    void enviar_data() { AgregarMotores(); }
    void enviar();
    void enviarSinCarpeta_data();
    void enviarSinCarpeta();
    void nuevo_data() { AgregarMotores(); }
    void nuevo();
    void listasDeClientes_data() { AgregarMotores(); }
    void listasDeClientes();

private:
    BaseDePrueba m_base;
    // Held by pointer so each test gets a new, empty recorder with no answers left over.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
};
KANTELO_PRUEBA(tst_FrmGridCotizaciones)

void tst_FrmGridCotizaciones::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(DatosCotizaciones::Preparar(m_base, motor));
    // Only S2 gets a mail address, so sending from row 1 (S1) is refused and row 2 is sent.
    QVERIFY(DatosCotizaciones::Guardada(u"S2"_s, u"CT"_s, 27, u"FERRETERIA S2"_s, u"s2@ferre.mx"_s));
    // Lines carry no branch: only S2's quote has one, or both would print it.
    QVERIFY(DatosCotizaciones::Guardada(u"S1"_s, u"CT"_s, 27, u"ABARROTES D'ORO"_s, QString(), true));
    // Created after the data is prepared, so its lists start empty for the test body.
    m_mensajes = std::make_unique<MensajesGrabadora>();
}

void tst_FrmGridCotizaciones::cleanup()
{
    // The recorder goes first, then the database is cleared for the next row.
    m_mensajes.reset();
    m_base.Limpiar();
}

// The RFC list holds the trimmed RFCs in their order; it drops open as the
// user types, the keys staying in the box, and Escape closes it alone.
void tst_FrmGridCotizaciones::listasDeClientes()
{
    // Only the three rows inserted next are left, so the list's contents and order are known.
    QVERIFY(Ejecutar(u"DELETE FROM CLIENTES"_s));
    QVERIFY(InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC"_s,
                          {{u"AARON ZAPATA"_s, u" ZAZ010101AB1 "_s},
                           {u"MARIA LOPEZ"_s, u"LOMM800101AB1"_s},
                           {u"ZOILA ABREGO"_s, u"ABZ010101AB1"_s}}));
    FrmGridCotizaciones v;
    v.show();
    QVERIFY(QTest::qWaitForWindowExposed(&v));
    QStringList rfcs;
    for (int i = 0; i < v.txtRFC->count(); ++i)
        rfcs << v.txtRFC->itemText(i);
    // Sorted, with the blanks around " ZAZ010101AB1 " removed.
    QCOMPARE(rfcs, (QStringList{u"ABZ010101AB1"_s, u"LOMM800101AB1"_s, u"ZAZ010101AB1"_s}));
    ListaDesplegable *lista = CajaCliente::De(v.txtRFC)->Lista();
    Teclear(v.txtRFC, u"z"_s);
    QVERIFY(lista->Abierta());
    // After "z", the marked entry is index 2, the only RFC starting with Z.
    QCOMPARE(lista->Marcada(), 2);
    Teclear(v.txtRFC, u"a"_s);
    QCOMPARE(v.txtRFC->currentText(), u"ZAZ010101AB1"_s);
    // Typing "za" completes the box to the full RFC and selects the part not yet typed.
    QCOMPARE(v.txtRFC->lineEdit()->selectedText(), u"Z010101AB1"_s);
    QTest::keyClick(v.txtRFC, Qt::Key_Escape);
    QVERIFY(!lista->Abierta());
    QVERIFY(v.isVisible());
    // Return takes the completed RFC and fills in that customer's name.
    QTest::keyClick(v.txtRFC, Qt::Key_Return);
    QCOMPARE(v.txtNombreCliente->currentText(), u"AARON ZAPATA"_s);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_FrmGridCotizaciones::busqueda()
{
    FrmGridCotizaciones v;
    QCOMPARE(v.TxtSerie->itemText(0), u"CT"_s);
    // Before any search the header of column 5 reads "ESTATUS". After searching it reads "STATUS".
    QCOMPARE(v.MSFGDocumentos->horizontalHeaderItem(5)->text(), u"ESTATUS"_s);
    // S2's quote gets a NULL CANCELADA, which row 2 must show as cancelled.
    QVERIFY(Ejecutar(u"UPDATE COTIZACIONES SET CANCELADA = NULL WHERE SUCURSAL = 'S2'"_s));
    Buscar(v);
    QVERIFY(m_mensajes->textos().isEmpty());
    QCOMPARE(v.MSFGDocumentos->rowCount(), 2);
    QStringList encabezados;
    for (int c = 0; c < 7; ++c)
        encabezados << v.MSFGDocumentos->horizontalHeaderItem(c)->text();
    QCOMPARE(encabezados, (QStringList{u"SERIE"_s, u"FOLIO"_s, u"UUID"_s, u"FECHA"_s, u"NOMBRE"_s,
                                       u"STATUS"_s, u"CORREO"_s}));
    QVERIFY(v.MSFGDocumentos->isColumnHidden(ColSucursal));
    QCOMPARE(ModMSFlexGrid::Celda(v.MSFGDocumentos, 1, ColSucursal), u"S1"_s);
    QCOMPARE(ModMSFlexGrid::Celda(v.MSFGDocumentos, 1, ColNombre), u"ABARROTES D'ORO"_s);
    // Row 1 (S1, CANCELADA 0) shows an empty status.
    QCOMPARE(ModMSFlexGrid::Celda(v.MSFGDocumentos, 1, 5), QString());
    // A NULL CANCELADA lists as cancelled.
    QCOMPARE(ModMSFlexGrid::Celda(v.MSFGDocumentos, 2, 5), u"Cancelada"_s);

    // Nothing to search by: both messages, the grid kept.
    v.TxtSerie->setEditText(QString());
    QTest::mouseClick(v.cmdbuscar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), (QStringList{u"Debe de especificar al menos\r Serie, Folio o Fecha"_s,
                                                u"Seleccione al Cliente o Folio que desea Visualizar..."_s}));
    // A refused search leaves the earlier rows in the grid.
    QCOMPARE(v.MSFGDocumentos->rowCount(), 2);

    // A day's range covers its last second.
    QVERIFY(Ejecutar(u"UPDATE COTIZACIONES SET FECHA = ? WHERE SUCURSAL = 'S1'"_s,
                     {QDateTime(QDate(2026, 3, 11), QTime(23, 59, 59))}));
    v.CHKFECHA->setChecked(true);
    v.dtpfecha->setDate(QDate(2026, 3, 11));
    v.dtpfechafin->setDate(QDate(2026, 3, 11));
    QTest::mouseClick(v.cmdbuscar, Qt::LeftButton);
    // Start and end on the same day still find S1's quote dated at 23:59:59 of that day.
    QCOMPARE(v.MSFGDocumentos->rowCount(), 1);
    QCOMPARE(ModMSFlexGrid::Celda(v.MSFGDocumentos, 1, ColSucursal), u"S1"_s);
}

// The series searched is the one typed: "C" lists its branch's quote, not
// the other branch's "CA" that the list shows first.
void tst_FrmGridCotizaciones::serieTecleada()
{
    // Each branch gets its own series so the two quotes no longer share "CT".
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIECOTIZACIONES = 'CA' WHERE SUCURSAL = 'S1'"_s));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET SERIECOTIZACIONES = 'C' WHERE SUCURSAL = 'S2'"_s));
    QVERIFY(Ejecutar(u"UPDATE COTIZACIONES SET SERIE = 'CA' WHERE SUCURSAL = 'S1'"_s));
    QVERIFY(Ejecutar(u"UPDATE COTIZACIONES SET SERIE = 'C' WHERE SUCURSAL = 'S2'"_s));
    FrmGridCotizaciones v;
    v.show();
    v.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&v));
    // The box opens showing CA, S1's series, first.
    QCOMPARE(v.TxtSerie->currentText(), u"CA"_s);
    v.TxtSerie->setFocus();
    // Ctrl+A selects the whole text so that "C" replaces it instead of being added to it.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    TeclearEnFoco(u"C"_s);
    QTest::mouseClick(v.cmdbuscar, Qt::LeftButton);
    // The typed "C" stays as typed and is not completed to "CA" before the search.
    QCOMPARE(v.TxtSerie->currentText(), u"C"_s);
    QCOMPARE(v.MSFGDocumentos->rowCount(), 1);
    QCOMPARE(ModMSFlexGrid::Celda(v.MSFGDocumentos, 1, 0), u"C"_s);
    QCOMPARE(ModMSFlexGrid::Celda(v.MSFGDocumentos, 1, ColSucursal), u"S2"_s);
}

void tst_FrmGridCotizaciones::rfcTecleado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("direccion");
    for (const QString &motor : {u"sqlite"_s, u"pg"_s}) {
        QTest::newRow(NombreFila(motor, "otro cliente"))
            << motor << u"YYY020202BB2"_s << u"CLIENTE YE"_s << u"CALLE YE"_s;
        QTest::newRow(NombreFila(motor, "el mismo"))
            << motor << u"XXX010101AA1"_s << u"CLIENTE EQUIS"_s << u"CALLE EQUIS"_s;
        // An RFC of nobody finds nothing: the boxes keep what they hold.
        QTest::newRow(NombreFila(motor, "de nadie"))
            << motor << u"ZZZ030303CC3"_s << u"CLIENTE EQUIS"_s << u"CALLE EQUIS"_s;
    }
}

// The browser keeps no customer of its own: with one chosen by name, an
// RFC typed and Enter read the customer of that RFC.
void tst_FrmGridCotizaciones::rfcTecleado()
{
    QFETCH(QString, rfc);
    QFETCH(QString, nombre);
    QFETCH(QString, direccion);
    QVERIFY(InsertarFilas(u"CLIENTES"_s, u"CONTRIBUYENTE, RFC, DIRECCION, TIPOPRECIO"_s,
                          {{u"CLIENTE EQUIS"_s, u"XXX010101AA1"_s, u"CALLE EQUIS"_s, 1},
                           {u"CLIENTE YE"_s, u"YYY020202BB2"_s, u"CALLE YE"_s, 1}}));
    FrmGridCotizaciones v;
    v.show();
    // Choosing the customer by name fills both the RFC box and the address label.
    v.txtNombreCliente->setFocus();
    QTest::keyClicks(v.txtNombreCliente, u"CLIENTE EQUIS"_s);
    QTest::keyClick(v.txtNombreCliente, Qt::Key_Return);
    QCOMPARE(v.txtRFC->currentText(), u"XXX010101AA1"_s);
    QCOMPARE(v.LblDireccion->text(), u"CALLE EQUIS"_s);

    v.txtRFC->setFocus();
    // Selecting all makes the typed RFC replace the one already shown.
    v.txtRFC->lineEdit()->selectAll();
    QTest::keyClicks(v.txtRFC, rfc);
    QTest::keyClick(v.txtRFC, Qt::Key_Return);
    QCOMPARE(v.txtRFC->currentText(), rfc);
    QCOMPARE(v.txtNombreCliente->currentText(), nombre);
    QCOMPARE(v.LblDireccion->text(), direccion);
    QCOMPARE(m_mensajes->textos(), QStringList());
}

void tst_FrmGridCotizaciones::permisos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("permiso");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("titulo");
    // Each button paired with the title its refusal message must carry.
    const QList<std::pair<QString, QString>> botones = {{u"CmdNuevo"_s, u"Generar Nuevo Documentos"_s},
                                                        {u"CmdVisualizar"_s, u"Visualizar Documentos"_s},
                                                        {u"CmdFacturar"_s, u"Duplicado Documentos XML"_s},
                                                        {u"CmdCancelar"_s, u"Cancelación de Documentos"_s},
                                                        {u"CmdEnviar"_s, u"Enviar Documentos"_s}};
    for (const QString &motor : BaseDePrueba::Motores())
        for (const auto &[boton, titulo] : botones) {
            QTest::addRow("%s:%s con 0", qPrintable(motor), qPrintable(boton))
                << motor << QVariant(0) << boton << titulo;
            // A null int QVariant is bound as NULL, which must be refused like 0.
            QTest::addRow("%s:%s con NULL", qPrintable(motor), qPrintable(boton))
                << motor << QVariant(QMetaType(QMetaType::Int)) << boton << titulo;
            // Permission 1 has an empty title, which the test reads as "the action is allowed".
            QTest::addRow("%s:%s con 1", qPrintable(motor), qPrintable(boton))
                << motor << QVariant(1) << boton << QString();
        }
}

void tst_FrmGridCotizaciones::permisos()
{
    QFETCH(QVariant, permiso);
    QFETCH(QString, boton);
    QFETCH(QString, titulo);
    FrmGridCotizaciones v;
    // Withdrawn after the window opened: the next action is refused.
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PCOTIZACION = ?"_s, {permiso}));
    // The button is found by its object name, taken from the data row.
    QTest::mouseClick(v.findChild<QPushButton *>(boton), Qt::LeftButton);
    if (titulo.isEmpty()) {
        // An allowed action may show other messages; only the refusal must be absent.
        QVERIFY(!m_mensajes->textos().contains(MensajeSinPermiso));
        return;
    }
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    QCOMPARE(m_mensajes->mensajes().first().texto, u"No tiene permiso para esta opción"_s);
    QCOMPARE(m_mensajes->mensajes().first().titulo, titulo);
    QCOMPARE(m_mensajes->mensajes().first().icono, Mensajes::Icono::Informacion);
}

void tst_FrmGridCotizaciones::cancelar()
{
    FrmGridCotizaciones v;
    Buscar(v);
    Elegir(v, 2);
    // Answering No leaves S2's quote at 0.
    m_mensajes->Responder(Mensajes::Respuesta::No);
    QTest::mouseClick(v.CmdCancelar, Qt::LeftButton);
    QCOMPARE(Cancelada(u"S2"_s), u"0"_s);

    m_mensajes->limpiar();
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::mouseClick(v.CmdCancelar, Qt::LeftButton);
    QCOMPARE(m_mensajes->mensajes().size(), 1);
    // The question is the one PreguntaCancelar builds, with two blanks before the folio.
    QCOMPARE(m_mensajes->mensajes().first().texto, u"Seguro de cancelar el documento CT -  27"_s);
    QCOMPARE(m_mensajes->mensajes().first().titulo, u"Cancelación de Documento"_s);
    QCOMPARE(m_mensajes->mensajes().first().botones, Mensajes::Botones::SiNo);
    // Only the chosen branch's CT-27.
    QCOMPARE(Cancelada(u"S2"_s), u"1"_s);
    QCOMPARE(Cancelada(u"S1"_s), u"0"_s);

    m_mensajes->limpiar();
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::mouseClick(v.CmdCancelar, Qt::LeftButton);
    // A second cancel of the same quote only gets this message, under the title "Kantelo".
    QCOMPARE(m_mensajes->textos().last(), u"El Documento ya ha sido Cancelado Previamente"_s);
    QCOMPARE(m_mensajes->mensajes().last().titulo, u"Kantelo"_s);

    // A NULL CANCELADA lists as cancelled yet can be cancelled.
    QVERIFY(Ejecutar(u"UPDATE COTIZACIONES SET CANCELADA = NULL WHERE SUCURSAL = 'S1'"_s));
    Elegir(v, 1);
    m_mensajes->limpiar();
    m_mensajes->Responder(Mensajes::Respuesta::Si);
    QTest::mouseClick(v.CmdCancelar, Qt::LeftButton);
    // Only the confirmation shows up; the NULL did not trigger "already cancelled".
    QCOMPARE(m_mensajes->textos().size(), 1);
    QCOMPARE(Cancelada(u"S1"_s), u"1"_s);
}

void tst_FrmGridCotizaciones::reimprimir()
{
    QList<std::pair<FilasDocumento, Reporte::Impresion>> impresos;
    // Replaces the report call to collect the rows and options instead of printing.
    Reporte::ImprimeCotizacion = [&impresos](const FilasDocumento &f, const Reporte::Impresion &i,
                                             ErrorBD &) {
        impresos.append({f, i});
        return true;
    };
    // Only S1 gets these settings. S2 keeps the ones that give desglose 1 and impuestoPartida 0
    // below.
    QVERIFY(Ejecutar(u"UPDATE COTIZACIONES SET DESGLOCE = 0, IMPUESTOPARTIDA = 1 WHERE SUCURSAL = 'S1'"_s));
    FrmGridCotizaciones v;
    Buscar(v);
    // Row 2 first, so impresos[0] is S2 and impresos[1] is S1.
    for (int r : {2, 1}) {
        Elegir(v, r);
        QTest::mouseClick(v.CmdVisualizar, Qt::LeftButton);
    }
    // The hook is cleared before any check, since a failing QCOMPARE returns early and would leave
    // it set.
    Reporte::ImprimeCotizacion = nullptr;
    QVERIFY(m_mensajes->textos().isEmpty());
    QCOMPARE(impresos.size(), 2);
    const auto &[s2, opcionesS2] = impresos.at(0);
    QCOMPARE(opcionesS2.opcion, qint16(0));
    QCOMPARE(opcionesS2.desglose, qint16(1));
    QCOMPARE(opcionesS2.impuestoPartida, qint16(0));
    QCOMPARE(s2.impresion.filas.size(), 1);
    QCOMPARE(s2.impresion.Valor(0, u"nombre"_s).toString(), u"FERRETERIA S2"_s);
    QCOMPARE(s2.impresion.Valor(0, u"tipocomprobante"_s).toString(), u"COTIZACIONES"_s);
    QCOMPARE(s2.impresion.Valor(0, u"MONEDA"_s).toString(), u"EUR"_s);
    const auto &opcionesS1 = impresos.at(1).second;
    QCOMPARE(opcionesS1.desglose, qint16(0));
    QCOMPARE(opcionesS1.impuestoPartida, qint16(1));
}

void tst_FrmGridCotizaciones::facturarSinPartidas()
{
    // Every quote line is deleted, so the chosen quote has none.
    QVERIFY(Ejecutar(u"DELETE FROM DETCOT"_s));
    FrmGridCotizaciones v;
    Buscar(v);
    Elegir(v, 2);
    QTest::mouseClick(v.CmdFacturar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(), QStringList{u"El documento aun no se genera ó No contiene partidas"_s});
    // Without lines, the invoice window is not opened.
    QVERIFY(!ModVentanas::Abierta(u"frmFacturacion"_s));
}

void tst_FrmGridCotizaciones::facturar()
{
    // Any earlier registration is dropped before registering again, so ModVentanas opens the
    // invoice window fresh.
    ModVentanas::Quitar(u"frmFacturacion"_s);
    RegistroFacturacion::RegistrarVentanas();
    FrmGridCotizaciones v;
    Buscar(v);
    Elegir(v, 2);
    QTest::mouseClick(v.CmdFacturar, Qt::LeftButton);
    QWidget *factura = ModVentanas::Abierta(u"frmFacturacion"_s);
    QVERIFY(factura);
    ModMSFlexGrid::AnfitrionDocumento *anfitrion = ModMSFlexGrid::AnfitrionDe(Origen::Factura);
    QVERIFY(anfitrion);
    // The quote's line was carried over as the invoice's first line.
    QCOMPARE(ModMSFlexGrid::Celda(anfitrion->gridLineas(), 1, ModMSFlexGrid::ColLinea::Articulo), u"A1"_s);
    QCOMPARE(factura->findChild<QPushButton *>(u"cmdGenerar"_s)->text(), u"Generar Documento"_s);
    QVERIFY(anfitrion->cmdCargarTicket()->isHidden());
    QCOMPARE(qobject_cast<frmFacturacion *>(factura)->TipoDocumento, u"Factura"_s);
    // The shared count is reset so the next test does not inherit it.
    ModEstandar::PartidasFactura = 0;
    factura->close();
    delete factura;
}

void tst_FrmGridCotizaciones::enviar()
{
    // The folder becomes RUTACOT for every branch and holds the quote's PDF.
    QTemporaryDir carpeta;
    QFile pdf(carpeta.filePath(u"CT27.PDF"_s));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 cotizacion");
    pdf.close();
    ServidorSMTP servidor;
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTACOT = ?"_s, {carpeta.path()}));
    QVERIFY(ConfigurarCorreo(servidor));

    FrmGridCotizaciones v;
    Buscar(v);
    // Row 1 is S1, which has no address: the message appears and nothing reaches the server.
    Elegir(v, 1);
    QTest::mouseClick(v.CmdEnviar, Qt::LeftButton);
    QCOMPARE(m_mensajes->textos(),
             QStringList{u"No cuenta con correo electronico no se puede enviar archivo"_s});
    QCOMPARE(m_mensajes->mensajes().first().titulo, u"Envio Documento Electronico"_s);
    QVERIFY(servidor.Mensajes().isEmpty());

    Elegir(v, 2);
    QTest::mouseClick(v.CmdEnviar, Qt::LeftButton);
    // The connectivity hook is restored before the checks, for the same early-return reason as
    // above.
    EnvioSMTP::SustituirHayInternet({});
    const auto mensajes = servidor.Mensajes();
    QCOMPARE(mensajes.size(), 1);
    // The subject is ASUNTOCORREO, a blank, then the text AsuntoCotizacion gives for S2's quote.
    QCOMPARE(mensajes.first().asunto,
             u"Envío de Comprobante Fiscal Digital Documento CFDi/CT27 FERRETERIA S2"_s);
    QCOMPARE(mensajes.first().destinatarios, QStringList{u"s2@ferre.mx"_s});
    QCOMPARE(mensajes.first().adjuntos.size(), 1);
    // Compared in upper case so the case of the attached name does not matter.
    QCOMPARE(mensajes.first().adjuntos.first().nombre.toUpper(), u"CT27.PDF"_s);
}

void tst_FrmGridCotizaciones::enviarSinCarpeta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariant>("ruta");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A null string, an empty one, a relative path and an absolute path that does not exist.
        QTest::newRow(NombreFila(motor, "sin carpeta")) << motor << QVariant(QMetaType(QMetaType::QString));
        QTest::newRow(NombreFila(motor, "carpeta vacía")) << motor << QVariant(u""_s);
        QTest::newRow(NombreFila(motor, "carpeta relativa")) << motor << QVariant(u"."_s);
        QTest::newRow(NombreFila(motor, "carpeta que no existe"))
            << motor << QVariant(u"/no/existe/cotizaciones"_s);
    }
}

// A series without a usable output folder sends nothing and says so, as the
// receipts do: the quote's PDF sitting in the program's working folder is
// never the one attached.
void tst_FrmGridCotizaciones::enviarSinCarpeta()
{
    QFETCH(QVariant, ruta);
    QTemporaryDir trabajo;
    QFile pdf(QDir(trabajo.path()).filePath(u"CT27.PDF"_s));
    QVERIFY(pdf.open(QIODevice::WriteOnly));
    pdf.write("%PDF-1.4 otra cotizacion");
    pdf.close();
    // Both "PDF" and "pdf" names exist in the working folder, so a lookup in either case would
    // find one.
    QVERIFY(QFile::copy(pdf.fileName(), QDir(trabajo.path()).filePath(u"CT27.pdf"_s)));
    const QString antes = QDir::currentPath();
    QVERIFY(QDir::setCurrent(trabajo.path()));
    // Restores the working folder on every exit, failed checks included.
    const auto volver = qScopeGuard([&antes] { QDir::setCurrent(antes); });
    ServidorSMTP servidor;
    QVERIFY2(servidor.Iniciar(), qPrintable(servidor.Error()));
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET RUTACOT = ?"_s, {ruta}));
    QVERIFY(ConfigurarCorreo(servidor));

    FrmGridCotizaciones v;
    Buscar(v);
    Elegir(v, 2);
    QTest::mouseClick(v.CmdEnviar, Qt::LeftButton);
    EnvioSMTP::SustituirHayInternet({});
    QCOMPARE(m_mensajes->textos(), QStringList{u"No existe la carpeta de salida de la serie CT"_s});
    QCOMPARE(m_mensajes->mensajes().first().titulo, u"Envio Documento Electronico"_s);
    QCOMPARE(m_mensajes->mensajes().first().icono, Mensajes::Icono::Informacion);
    QVERIFY(servidor.Mensajes().isEmpty());
    // No SMTP command at all, so no connection was even opened.
    QVERIFY(servidor.Comandos().isEmpty());
}

void tst_FrmGridCotizaciones::nuevo()
{
    // Registers the quote window so that CmdNuevo can open it through ModVentanas.
    RegistroCotizaciones::RegistrarVentanas();
    FrmGridCotizaciones v;
    QTest::mouseClick(v.CmdNuevo, Qt::LeftButton);
    QVERIFY(m_mensajes->textos().isEmpty());
    // The quote window opens, ready for a new quote.
    QWidget *ventana = ModVentanas::Abierta(u"frmCotizaciones"_s);
    QVERIFY(ventana);
    delete ventana;
}

#include "tst_FrmGridCotizaciones.moc"
