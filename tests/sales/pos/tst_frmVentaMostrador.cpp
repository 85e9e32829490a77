/*
 * Qt Test suite that drives the counter-sale window frmVentaMostrador against a test database
 * prepared for each engine row, skipping Postgres rows when no server is available. Each test
 * opens a fresh window through Abrir and works its widgets or calls LlenarTabla, Cobrar and
 * NuevaVenta directly. It then checks widget text, the shared ModEstandar globals, the
 * TEMP_IMPUESTOS rows and the messages captured by MensajesGrabadora, whose answers are scripted
 * with Responder. init seeds the data, installs the recorder and swaps the MostrarCobro hook so
 * each checkout lands in m_cobros instead of a dialog. cleanup undoes all of this, destroying the
 * window first.
 */
#include "BaseDePrueba.h"
#include "DatosImpuestos.h"
#include "DatosVentanaMostrador.h"
#include "Pruebas.h"

#include "sales/pos/frmVentaMostrador.h"

#include "core/base/CajaNumero.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/ui/CajaCliente.h"
#include "doclines/AnfitrionDocumento.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "satcatalogs/Mod_Consulta_Catalogos_33.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;
using Mensajes::Botones;
using Mensajes::Icono;
using Mensajes::Respuesta;

namespace {

// Exact text of the Yes/No question NuevaVenta asks when lines exist; textos() yields it bare,
// while Vistos compares it with the "Kantelo | " caption in front.
const QString PreguntaNuevaVenta =
    u"Hay Articulos agregados, desea cancelar y hacer Nuevo Ticket? Presione Si para Intentar Timbrarlo ó "
    u"Presione No para Cerrar.."_s;
// Exact text of the Yes/No question asked by closing or CmdSalir while lines exist; compared bare
// or with the caption, as for PreguntaNuevaVenta.
const QString PreguntaSalida = u"¿Hay articulos agregados a su Ticket de Venta, desea cancelar la Venta? "
                               u"Presione Si para Salir ó Presione "
                               u"No para continuar la venta"_s;

// A line of the grid as "code|description|quantity|price|discount|amount|control|with taxes".
QString Linea(const QTableWidget *grid, int r)
{
    // Columns 6 and 7 are left out: the mark column is checked on its own with MarcaVacia, and the
    // cost column stays hidden.
    QStringList celdas;
    for (int c : {0, 1, 2, 3, 4, 5, 8, 9})
        celdas << Celda(grid, r, c);
    return celdas.join(u'|');
}

// Header texts in column order, so a single comparison checks both the count and the order of all
// columns.
QStringList Encabezados(const QTableWidget *grid)
{
    QStringList textos;
    for (int c = 0; c < grid->columnCount(); ++c)
        textos << grid->horizontalHeaderItem(c)->text();
    return textos;
}

// Matches exactly and with case, because the list holds case twins and two entries named O'HARA;
// picks the first exact match. Selecting through CajaCliente lets the window react as it would to
// a user pick, and the last check confirms IdCliente follows the item's data.
void ElegirCliente(frmVentaMostrador *f, const QString &nombre)
{
    const int i = f->txtNombreCliente->findText(nombre, Qt::MatchExactly | Qt::MatchCaseSensitive);
    QVERIFY2(i >= 0, qPrintable(nombre));
    CajaCliente::De(f->txtNombreCliente)->Seleccionar(i);
    QCOMPARE(f->IdCliente(), f->txtNombreCliente->itemData(i).toInt());
}

// Filters by both the window's folio and the test login, so rows another login writes under the
// same folio are not counted.
int TemporalesDeLaVenta()
{
    return Valor(u"SELECT COUNT(*) FROM TEMP_IMPUESTOS WHERE FOLIO_TEMP = ? AND QUIEN = ?"_s,
                 {ModEstandar::FolioTempMostrador, Login})
        .toInt();
}

} // namespace

// The counter-sale window: its start, header messages, keys, charge checks
// and questions, and the lines the add makes with their totals.
class tst_frmVentaMostrador : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before every data row: skips or prepares the engine, then installs the recorder and the
    // charge hook.
    void init();
    // Runs after every row, including rows whose asserts failed, so the next row starts from a
    // clean window, hook and database.
    void cleanup();

    // The data functions that only call AgregarMotores give one row per engine, carrying just the
    // "motor" column that init fetches.
    void arranque_data() { AgregarMotores(); }
    void arranque();
    // Rows of login, setup SQL, expected startup warnings, header values and the first charge
    // complaint, repeated for each engine.
    void encabezado_data();
    void encabezado();
    void regimenNulo_data() { AgregarMotores(); }
    void regimenNulo();
    void cobro_data() { AgregarMotores(); }
    void cobro();
    void nuevaVentaYSalida_data() { AgregarMotores(); }
    void nuevaVentaYSalida();
    void teclasYActivacion_data() { AgregarMotores(); }
    void teclasYActivacion();
    // Rows of the key or click that leaves the article box, with and without the match list open,
    // for each engine.
    void salirDeLaBusqueda_data();
    void salirDeLaBusqueda();
    void agregarLineas_data() { AgregarMotores(); }
    void agregarLineas();
    void nivelesDePrecio_data() { AgregarMotores(); }
    void nivelesDePrecio();
    void gruposRedondeados_data() { AgregarMotores(); }
    void gruposRedondeados();

private:
    // Assigning a new window destroys any earlier one; each test calls this once and receives a
    // raw pointer that m_ventana keeps owning.
    frmVentaMostrador *Abrir();

    // Test database; seeded in init through DatosVentanaMostrador::Preparar and emptied in
    // cleanup.
    BaseDePrueba m_base;
    // Recreated for each row, so messages and scripted answers never carry over between tests.
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<frmVentaMostrador> m_ventana;
    // Every Cobro that the window passes to MostrarCobro, in call order; emptied in init.
    QList<ModVentaMostrador::Cobro> m_cobros;
};
KANTELO_PRUEBA(tst_frmVentaMostrador)

void tst_frmVentaMostrador::init()
{
    // The engine comes from the current data row; Postgres rows are skipped before any data is
    // prepared.
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    // If seeding fails, the row fails before any window exists.
    QVERIFY(DatosVentanaMostrador::Preparar(m_base, motor));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_cobros.clear();
    // The lambda captures this, so cleanup clears it before the fixture can go away.
    frmVentaMostrador::MostrarCobro = [this](frmVentaMostrador &, const ModVentaMostrador::Cobro &cobro) {
        m_cobros << cobro;
    };
}

// Order matters: the window goes first, because closing it can still ask questions and touch the
// temporary tax rows, and only then are the hook, recorder and database released.
void tst_frmVentaMostrador::cleanup()
{
    if (m_ventana) {
        // Closing asks nothing of a test that left lines behind.
        ModEstandar::PartidasMostrador = 0;
        m_ventana.reset();
    }
    // Drops the lambda that captures this test object.
    frmVentaMostrador::MostrarCobro = nullptr;
    m_mensajes.reset();
    m_base.Limpiar();
}

frmVentaMostrador *tst_frmVentaMostrador::Abrir()
{
    m_ventana = std::make_unique<frmVentaMostrador>();
    return m_ventana.get();
}

void tst_frmVentaMostrador::arranque()
{
    // What an earlier sale left is not this one's.
    ModEstandar::IdPartidaMostrador = 9;
    ModEstandar::RenglonesImpuestosMostrador = 4;
    ModEstandar::TicketCobrado = true;
    // Constructing the window must reset the three globals set just above; this is checked further
    // down.
    frmVentaMostrador *f = Abrir();
    // With the default login, startup raises no message at all.
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(f->windowTitle(), u" "_s);
    QCOMPARE(f->Label3->text(), u"Ventas Mostrador"_s);
    QCOMPARE(f->cmbDocumento->currentText(), u"Ticket"_s);
    QCOMPARE(f->cmbDocumento->count(), 1);
    QCOMPARE(f->cmbSucursal->currentText(), u"S1"_s);
    QCOMPARE(f->lblNombreSucursal->text(), u"Matriz Centro"_s);
    QCOMPARE(f->CmbAlmacen->currentText(), u"1"_s);
    QCOMPARE(f->lblNombreAlmacen->text(), u"Matriz"_s);
    QCOMPARE(f->TxtVendedor->text(), u"Ana Cajera"_s);
    QCOMPARE(f->lblNombreVendedor->text(), u"Ana Cajera"_s);
    // The document, branch, warehouse and seller boxes are filled and locked.
    for (QWidget *bloqueado :
         {static_cast<QWidget *>(f->cmbDocumento), static_cast<QWidget *>(f->cmbSucursal),
          static_cast<QWidget *>(f->CmbAlmacen), static_cast<QWidget *>(f->TxtVendedor)})
        QVERIFY(!bloqueado->isEnabled());
    QCOMPARE(f->txtRegimen->text(), u"601"_s);
    QCOMPARE(f->txtLugarExpedicion->text(), u"Monterrey, Nuevo León"_s);
    // The exact name only; its lower-case twin is another customer.
    QCOMPARE(f->txtNombreCliente->currentText(), u"PUBLICO EN GENERAL"_s);
    QCOMPARE(f->IdCliente(), DatosVentanaMostrador::Cliente(u"PUBLICO EN GENERAL"_s));
    QCOMPARE(f->LblDireccion->text(), u"Calle PUBLICO EN GENERAL"_s);
    // Every customer, a shared name twice.
    QCOMPARE(f->txtNombreCliente->count(), Valor(u"SELECT COUNT(*) FROM CLIENTES"_s).toInt());
    // Both customers named O'HARA appear in the list, not just one of them.
    int oHara = 0;
    for (int i = 0; i < f->txtNombreCliente->count(); ++i)
        oHara += f->txtNombreCliente->itemText(i) == u"O'HARA"_s ? 1 : 0;
    QCOMPARE(oHara, 2);
    QVERIFY(!f->chkPagare->isChecked());
    QVERIFY(!ModEstandar::ImprimirPagare);
    // The window leaves this currency format in the shared catalog module.
    QCOMPARE(Mod_Consulta_Catalogos_33::FormatoMoneda, u"$##,###,###,##0.00"_s);
    // The tax page starts hidden, and ChkImpuestos toggles it below.
    QVERIFY(!f->SSTab1->isTabVisible(1));
    QCOMPARE(f->SSTab1->tabText(0), u"Detalle Articulos"_s);
    QCOMPARE(Encabezados(f->MSFGMostrador),
             (QStringList{u"Clave"_s, u"Descripción"_s, u"Cantidad"_s, u"Precio"_s, u"-Descto"_s,
                          u"SubTotal"_s, u"X"_s, u"Costo"_s, u"IdPartida"_s, u"Prec.con IVA"_s}));
    // The cost and IdPartida columns are hidden; the grid starts with a single row.
    QVERIFY(f->MSFGMostrador->isColumnHidden(7));
    QVERIFY(f->MSFGMostrador->isColumnHidden(8));
    QCOMPARE(f->MSFGMostrador->rowCount(), 1);
    QCOMPARE(f->MSFlexGridImpuestos->columnCount(), 9);
    QVERIFY(f->MSFGPartidas->isHidden());
    QCOMPARE(f->cmbBuscar->currentText(), u"ARTICULO"_s);
    QCOMPARE(ModEstandar::IdPartidaMostrador, 0);
    QCOMPARE(ModEstandar::RenglonesImpuestosMostrador, 0);
    QVERIFY(!ModEstandar::TicketCobrado);
    // The window registers itself as the document host for the counter origin.
    QCOMPARE(AnfitrionDe(Origen::Mostrador), static_cast<AnfitrionDocumento *>(f));
    QVERIFY(f->txtTasaOCuota->count() > 0);

    // "Mostrar Impuestos?" shows the tax page while checked.
    QTest::mouseClick(f->ChkImpuestos, Qt::LeftButton);
    QVERIFY(f->SSTab1->isTabVisible(1));
    QTest::mouseClick(f->ChkImpuestos, Qt::LeftButton);
    QVERIFY(!f->SSTab1->isTabVisible(1));
}

void tst_frmVentaMostrador::encabezado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("cambio");
    QTest::addColumn<QStringList>("mensajes");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<QString>("almacen");
    QTest::addColumn<bool>("clientes");
    QTest::addColumn<QString>("alCobrar");
    // Must match the window's caption character for character, including the double space.
    const QString sucursal = u"Kantelo (Validando  el campo Sucursal) | El campo Sucursal es requerido"_s;
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A user with neither a branch nor a warehouse gets a single combined warning, and the
        // customers still load.
        QTest::newRow(NombreFila(motor, "sin usuario"))
            << motor << u"NADIE"_s << QString() << QStringList{u"No tiene asignado una Sucursal ni almacen"_s}
            << QString() << QString() << true << sucursal;
        // Without a warehouse, two warnings come in this order.
        QTest::newRow(NombreFila(motor, "sin almacen"))
            << motor << u"SINALMACEN"_s << QString()
            << QStringList{u"El Usuario No tiene asignado un almacen"_s, u"No tiene asignado una Sucursal"_s}
            << QString() << QString() << true << sucursal;
        // Warehouse 3 is still shown when the user has no branch.
        QTest::newRow(NombreFila(motor, "almacen sin sucursal"))
            << motor << u"SINSUCURSAL"_s << QString() << QStringList{u"No tiene asignado una Sucursal"_s}
            << QString() << u"3"_s << true << sucursal;
        // A blank regime stops the load before the place and the customers.
        QTest::newRow(NombreFila(motor, "regimen en blanco"))
            << motor << u"CAJERO"_s << u"UPDATE SUCURSALES SET REGIMEN = '  ' WHERE SUCURSAL = 'S1'"_s
            << QStringList{u"Debe capturar el regimen Fiscal de la Empresa..."_s} << u"S1"_s << u"1"_s
            << false << QString();
    }
}

void tst_frmVentaMostrador::encabezado()
{
    QFETCH(QString, login);
    QFETCH(QString, cambio);
    QFETCH(QStringList, mensajes);
    QFETCH(QString, sucursal);
    QFETCH(QString, almacen);
    QFETCH(bool, clientes);
    QFETCH(QString, alCobrar);
    // The setup SQL runs before the window opens, so the header load sees the change.
    if (!cambio.isEmpty())
        QVERIFY(Ejecutar(cambio));
    // The header load reads UsuarioSesion, so the login must be set before Abrir.
    ModEstandar::UsuarioSesion = login;
    frmVentaMostrador *f = Abrir();
    QStringList vistos;
    for (const QString &mensaje : mensajes)
        vistos << u"Kantelo | "_s + mensaje;
    // Only exclamation messages count; the caption is added to each expected text.
    QCOMPARE(Vistos(*m_mensajes, Icono::Exclamacion), vistos);
    QCOMPARE(f->cmbSucursal->currentText(), sucursal);
    QCOMPARE(f->CmbAlmacen->currentText(), almacen);
    QCOMPARE(f->txtNombreCliente->count(), clientes ? Valor(u"SELECT COUNT(*) FROM CLIENTES"_s).toInt() : 0);
    // In every row the place of issue stays empty.
    QVERIFY(f->txtLugarExpedicion->text().isEmpty());
    if (alCobrar.isEmpty())
        return;

    // The charge reports the first missing field and paints its box.
    ModEstandar::UsuarioSesion = Login;
    // The login is restored so A1 can be added; a line is needed, because a charge with no lines
    // does nothing.
    f->LlenarTabla(u"A1"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 1);
    // Startup warnings are cleared so only the charge's message is compared.
    m_mensajes->limpiar();
    f->CmdCobrar->click();
    QCOMPARE(Vistos(*m_mensajes, Icono::Exclamacion), QStringList{alCobrar});
    // Besides the message, the branch box gets the Rechazado background, and the hook is never
    // reached.
    QCOMPARE(Fondo(f->cmbSucursal), MarcasCaja::Rechazado);
    QVERIFY(m_cobros.isEmpty());
}

void tst_frmVentaMostrador::regimenNulo()
{
    // NULL behaves like a blank regime: one bare message and no customers loaded.
    QVERIFY(Ejecutar(u"UPDATE SUCURSALES SET REGIMEN = NULL WHERE SUCURSAL = 'S1'"_s));
    frmVentaMostrador *f = Abrir();
    f->show();
    QCOMPARE(m_mensajes->textos(), QStringList{u"Debe capturar el regimen Fiscal de la Empresa..."_s});
    QCOMPARE(f->txtNombreCliente->count(), 0);
    // QTRY polls until the shown window has hidden itself after the message.
    QTRY_VERIFY(!f->isVisible());
}

void tst_frmVentaMostrador::cobro()
{
    frmVentaMostrador *f = Abrir();
    // No lines: nothing at all.
    f->Cobrar();
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QVERIFY(m_cobros.isEmpty());

    // A free top-up in the first line blocks the charge, whatever follows.
    ElegirCliente(f, u"NIVEL SIETE"_s);
    f->LlenarTabla(u"R50"_s);
    ElegirCliente(f, u"PUBLICO EN GENERAL"_s);
    f->LlenarTabla(u"A1"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    m_mensajes->limpiar();
    f->Cobrar();
    // This message carries no icon, unlike the field warnings.
    QCOMPARE(Vistos(*m_mensajes, Icono::Ninguno), QStringList{u"Kantelo | El Total no puede ser $0.00"_s});
    QVERIFY(m_cobros.isEmpty());

    // In second place it does not; the branch is checked before the warehouse.
    m_mensajes->Responder(Respuesta::Si);
    f->NuevaVenta();
    f->LlenarTabla(u"A1"_s);
    ElegirCliente(f, u"NIVEL SIETE"_s);
    // This Yes answers the zero-price question that the level-seven customer's R50 raises.
    m_mensajes->Responder(Respuesta::Si);
    f->LlenarTabla(u"R50"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    // With both boxes empty, the first Cobrar reports only the branch; after S1 is added, the
    // second reports the warehouse. Each charge stops at the first missing field.
    f->CmbAlmacen->clear();
    f->cmbSucursal->clear();
    m_mensajes->limpiar();
    f->Cobrar();
    f->cmbSucursal->addItem(u"S1"_s);
    f->Cobrar();
    QCOMPARE(Vistos(*m_mensajes, Icono::Exclamacion),
             (QStringList{u"Kantelo (Validando  el campo Sucursal) | El campo Sucursal es requerido"_s,
                          u"Kantelo (Validando  el campo Almacen) | El campo Almacen es requerido"_s}));
    QCOMPARE(Fondo(f->CmbAlmacen), MarcasCaja::Rechazado);
    QVERIFY(m_cobros.isEmpty());

    // Then the checkout gets the total, branch, warehouse and customer, and
    // the promissory note follows the box.
    f->CmbAlmacen->addItem(u" 1 "_s);
    f->chkPagare->setChecked(true);
    m_mensajes->limpiar();
    f->Cobrar();
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(m_cobros.size(), 1);
    // The free line adds nothing, so the importe is A1's 116, the same value the total box shows.
    QCOMPARE(m_cobros[0].importe, Decimal::Leer(u"116"_s));
    QCOMPARE(m_cobros[0].importe, f->TdbTotal->Valor());
    QCOMPARE(m_cobros[0].sucursal, u"S1"_s);
    QCOMPARE(m_cobros[0].almacen, qint16(1));
    QCOMPARE(m_cobros[0].idCliente, DatosVentanaMostrador::Cliente(u"NIVEL SIETE"_s));
    QVERIFY(ModEstandar::ImprimirPagare);
    // The lines are still present after a charge, so charging again reaches the hook a second time
    // with the flag now off.
    f->chkPagare->setChecked(false);
    f->Cobrar();
    QCOMPARE(m_cobros.size(), 2);
    QVERIFY(!ModEstandar::ImprimirPagare);
}

void tst_frmVentaMostrador::nuevaVentaYSalida()
{
    // With PAGARE set in VARSIS, the promissory-note box starts checked and the flag follows it.
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET PAGARE = 1"_s));
    frmVentaMostrador *f = Abrir();
    QVERIFY(f->chkPagare->isChecked());
    QVERIFY(ModEstandar::ImprimirPagare);
    // No lines: a new sale and closing ask nothing.
    f->NuevaVenta();
    QCOMPARE(m_mensajes->textos(), QStringList{});

    f->LlenarTabla(u"A1"_s);
    f->LlenarTabla(u"B2"_s);
    // The folio exists once lines have been added; each line wrote one tax row.
    const qint32 folio = ModEstandar::FolioTempMostrador;
    QVERIFY(folio > 0);
    QCOMPARE(TemporalesDeLaVenta(), 2);
    // Another login's rows under the same number are not this sale's.
    ImpuestoPrueba otro;
    QVERIFY(crearImpuestoTemporal(folio, OtroLogin, otro));

    // No to the new sale keeps both lines and their tax rows.
    m_mensajes->Responder(Respuesta::No);
    f->NuevaVenta();
    QCOMPARE(Vistos(*m_mensajes, Icono::Exclamacion, Botones::SiNo),
             QStringList{u"Kantelo | "_s + PreguntaNuevaVenta});
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    QCOMPARE(TemporalesDeLaVenta(), 2);

    // Closing: No keeps the window, its sale and its taxes, and asks again.
    m_mensajes->limpiar();
    m_mensajes->Responder(Respuesta::No);
    // A declined close returns false, and the window stays.
    QVERIFY(!f->close());
    m_mensajes->Responder(Respuesta::No);
    f->CmdSalir->click();
    QCOMPARE(Vistos(*m_mensajes, Icono::Exclamacion, Botones::SiNo),
             (QStringList{u"Kantelo | "_s + PreguntaSalida, u"Kantelo | "_s + PreguntaSalida}));
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    QCOMPARE(TemporalesDeLaVenta(), 2);

    // Yes to the new sale: lines, counters and taxes gone, the header again.
    f->ChkImpuestos->setChecked(true);
    f->SSTab1->setTabVisible(1, true);
    f->txtArticulo->setText(u"MON"_s);
    m_mensajes->limpiar();
    m_mensajes->Responder(Respuesta::Si);
    f->NuevaVenta();
    QCOMPARE(m_mensajes->textos(), QStringList{PreguntaNuevaVenta});
    QCOMPARE(ModEstandar::PartidasMostrador, 0);
    QCOMPARE(ModEstandar::ArregloMostrador.size(), 0);
    QCOMPARE(ModEstandar::IdPartidaMostrador, 0);
    QCOMPARE(f->MSFGMostrador->rowCount(), 1);
    QCOMPARE(Celda(f->MSFGMostrador, 1, 0), QString());
    QCOMPARE(TemporalesDeLaVenta(), 0);
    // The other login's row survives, and the folio number is kept for the next sale.
    QCOMPARE(FilasTemporales(folio, OtroLogin).size(), 1);
    QCOMPARE(ModEstandar::FolioTempMostrador, folio);
    QCOMPARE(f->txtArticulo->text(), QString());
    QCOMPARE(f->TdbTotal->Valor(), Decimal());
    QCOMPARE(f->txtNombreCliente->currentText(), u"PUBLICO EN GENERAL"_s);
    QVERIFY(!f->SSTab1->isTabVisible(1));
    QVERIFY(f->ChkImpuestos->isChecked());

    // Yes to closing takes the sale's taxes with it.
    f->LlenarTabla(u"A1"_s);
    QCOMPARE(TemporalesDeLaVenta(), 1);
    m_mensajes->limpiar();
    // Accepting the close deletes this login's tax rows for the folio.
    QVERIFY(f->close());
    QCOMPARE(m_mensajes->textos(), QStringList{PreguntaSalida});
    QCOMPARE(TemporalesDeLaVenta(), 0);
}

void tst_frmVentaMostrador::teclasYActivacion()
{
    // A second subwindow lets the activation move away from the sale window and come back.
    QMdiArea area;
    frmVentaMostrador *f = Abrir();
    QMdiSubWindow *marco = area.addSubWindow(f);
    // The plain widget belongs to its subwindow and is freed with the area when the test returns.
    auto *otra = new QWidget;
    QMdiSubWindow *otroMarco = area.addSubWindow(otra);
    area.show();
    marco->show();
    otroMarco->show();
    area.setActiveSubWindow(marco);
    QVERIFY(QTest::qWaitForWindowActive(&area));
    // Activating the subwindow puts the focus in the article box.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->txtArticulo));

    // F5 from any control switches the search column; another text stays.
    QTest::keyClick(f->txtArticulo, Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"DESCRIPCION"_s);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"ARTICULO"_s);
    // F5 only toggles between ARTICULO and DESCRIPCION; any other edit text is left as it is.
    f->cmbBuscar->setEditText(u"OTRA"_s);
    QTest::keyClick(f->txtArticulo, Qt::Key_F5);
    QCOMPARE(f->cmbBuscar->currentText(), u"OTRA"_s);
    f->cmbBuscar->setEditText(u"ARTICULO"_s);

    // F12 and F11 from the line grid and from the search list.
    f->LlenarTabla(u"A1"_s);
    QTest::keyClick(f->MSFGMostrador, Qt::Key_F12);
    QCOMPARE(m_cobros.size(), 1);
    // Typing opens the match list MSFGPartidas, which must pass F12 and F11 on to the window.
    QTest::keyClicks(f->txtArticulo, u"MO"_s);
    QVERIFY(f->MSFGPartidas->isVisible());
    QTest::keyClick(f->MSFGPartidas, Qt::Key_F12);
    QCOMPARE(m_cobros.size(), 2);
    // No to the F11 question keeps the single line.
    m_mensajes->Responder(Respuesta::No);
    QTest::keyClick(f->MSFGPartidas, Qt::Key_F11);
    QCOMPARE(m_mensajes->textos(), QStringList{PreguntaNuevaVenta});
    QCOMPARE(ModEstandar::PartidasMostrador, 1);

    // Another window of the area taking the activation closes the search; a
    // message box does not; coming back puts the focus in the search box.
    Mensajes::Mostrar(u"aviso"_s);
    QCOMPARE(f->txtArticulo->text(), u"MO"_s);
    // The focus is moved off the box first, so the later return to the box comes from
    // reactivation.
    f->MSFGMostrador->setFocus();
    area.setActiveSubWindow(otroMarco);
    QCOMPARE(f->txtArticulo->text(), QString());
    QVERIFY(f->MSFGPartidas->isHidden());
    area.setActiveSubWindow(marco);
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->txtArticulo));
    // The test, not the area, owns the window.
    f->setParent(nullptr);
}

void tst_frmVentaMostrador::salirDeLaBusqueda_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("tecla"); // 0: a click in the line grid
    QTest::addColumn<bool>("conLista");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "abajo sin lista")) << motor << int(Qt::Key_Down) << false;
        QTest::newRow(NombreFila(motor, "abajo con lista")) << motor << int(Qt::Key_Down) << true;
        QTest::newRow(NombreFila(motor, "tab con lista")) << motor << int(Qt::Key_Tab) << true;
        QTest::newRow(NombreFila(motor, "clic con lista")) << motor << 0 << true;
    }
}

// Down in the article box moves on as Tab does; whatever takes the focus
// from the box while the matches show puts it in them, still open.
void tst_frmVentaMostrador::salirDeLaBusqueda()
{
    QFETCH(int, tecla);
    QFETCH(bool, conLista);
    frmVentaMostrador *f = Abrir();
    f->show();
    f->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f));
    // Where Tab takes the focus from the box.
    f->txtArticulo->setFocus();
    QTest::keyClick(f->txtArticulo, Qt::Key_Tab);
    QWidget *siguiente = QApplication::focusWidget();
    // Tab must lead to some third widget; that widget is what Down is expected to reach when no
    // list is open.
    QVERIFY(siguiente && siguiente != f->txtArticulo && siguiente != f->MSFGPartidas);

    f->txtArticulo->setFocus();
    if (conLista) {
        // One typed letter is enough to open the match list.
        QTest::keyClicks(f->txtArticulo, u"A"_s);
        QVERIFY(f->MSFGPartidas->isVisible());
    }
    // The click lands inside the line grid's viewport, near its top-left corner.
    if (tecla == 0)
        QTest::mouseClick(f->MSFGMostrador->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    else
        QTest::keyClick(f->txtArticulo, Qt::Key(tecla));
    QCOMPARE(QApplication::focusWidget(), conLista ? static_cast<QWidget *>(f->MSFGPartidas) : siguiente);
    QCOMPARE(f->MSFGPartidas->isVisible(), conLista);
    // With the list open the typed "A" survives; without it nothing was typed, so the box is
    // empty.
    QCOMPARE(f->txtArticulo->text(), conLista ? u"A"_s : QString());
    QCOMPARE(m_mensajes->textos(), QStringList{});
}

// One article at 100.00 with 10 % off and 16 % VAT, added twice; a code in
// other letter case is another line.
void tst_frmVentaMostrador::agregarLineas()
{
    frmVentaMostrador *f = Abrir();
    // Blank and unknown codes add nothing and show no message.
    f->LlenarTabla(u"   "_s);
    f->LlenarTabla(u"NOEXISTE"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    QCOMPARE(ModEstandar::PartidasMostrador, 0);

    f->LlenarTabla(u"B2"_s);
    QCOMPARE(m_mensajes->textos(), QStringList{});
    // Worked line: quantity 1 at 100.00, discount 10.00, a SubTotal of 100.00 before the discount,
    // control 1 and a price of 116 with taxes.
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"B2|TECLADO\r - 10 % Desc $10.00|1.00|100.00|10.00|100.00|1|116"_s);
    QCOMPARE(Celda(f->MSFGMostrador, 1, 6), MarcaVacia);
    // The tax base is taken after the discount: 100 − 10 = 90, and 16 % of 90 is 14.40.
    ImpuestoPrueba iva;
    iva.articulo = u"B2"_s;
    iva.base = u"90"_s;
    iva.importe = u"14.4"_s;
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempMostrador), QStringList{Fila(iva)});
    QCOMPARE(f->SubTot, Decimal(100));
    QCOMPARE(f->DESC, Decimal(10));
    QCOMPARE(f->TDBTotalImpuestosTraslados->text(), u"$14.40"_s);
    QCOMPARE(f->TDBTotalImpuestosRetenidos->text(), u"$0.00"_s);
    // Tot = SubTot 100 − DESC 10 + transfers 14.40 = 104.40.
    QCOMPARE(f->Tot, Decimal::Leer(u"104.4"_s));
    QCOMPARE(f->TdbTotal->text(), u"$104.40"_s);
    QCOMPARE(ModEstandar::ArregloMostrador.size(), 1);
    const ModEstandar::LineaMostrador &l = ModEstandar::ArregloMostrador[0];
    QCOMPARE(l.descripcion, u"TECLADO\r - 10 % Desc $10.00"_s);
    QCOMPARE(l.unidad, u"PZA"_s);
    QCOMPARE(l.pgravado, Decimal(16));
    QCOMPARE(l.control, 1);

    // The padded code matches the existing line, so its quantity goes to 2, the discount to 20 and
    // the amount to 200; the single tax row is rewritten with base 180 and tax 28.80.
    f->LlenarTabla(u" B2 "_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 1);
    QCOMPARE(Linea(f->MSFGMostrador, 1), u"B2|TECLADO\r - 10 % Desc $10.00|2.00|100.00|20.00|200.00|1|116"_s);
    iva.base = u"180"_s;
    iva.importe = u"28.8"_s;
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempMostrador), QStringList{Fila(iva)});
    QCOMPARE(ModEstandar::RenglonesImpuestosMostrador, 1);
    // 200 − 20 + 28.80 = 208.80.
    QCOMPARE(f->TdbTotal->text(), u"$208.80"_s);
    QCOMPARE(ModEstandar::ArregloMostrador[0].cantidad, Decimal(2));
    QCOMPARE(ModEstandar::ArregloMostrador[0].descuento, Decimal(20));
    QCOMPARE(ModEstandar::ArregloMostrador[0].importe, Decimal(200));

    // The catalog finds "b2" too; the grid keeps it apart.
    f->LlenarTabla(u"b2"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    QCOMPARE(Linea(f->MSFGMostrador, 2), u"b2|TECLADO\r - 10 % Desc $10.00|1.00|100.00|10.00|100.00|2|116"_s);
    QCOMPARE(ModEstandar::ArregloMostrador.size(), 2);
    QCOMPARE(ModEstandar::ArregloMostrador[1].control, 2);
    QCOMPARE(f->TdbTotal->text(), u"$313.20"_s);
}

void tst_frmVentaMostrador::nivelesDePrecio()
{
    frmVentaMostrador *f = Abrir();
    // O'HARA's price level prices A1 at 300.00.
    ElegirCliente(f, u"O'HARA"_s);
    f->LlenarTabla(u"A1"_s);
    QCOMPARE(Celda(f->MSFGMostrador, 1, 3), u"300.00"_s);

    // No level assigned: the message, nothing added.
    for (const QString &sinNivel : {u"NIVEL CERO"_s, u"NIVEL NULO"_s}) {
        ElegirCliente(f, sinNivel);
        m_mensajes->limpiar();
        f->LlenarTabla(u"C3"_s);
        QCOMPARE(Vistos(*m_mensajes, Icono::Ninguno),
                 QStringList{u"Kantelo | Diríjase al Catálogo Clientes y seleccione un Tipo de Precio"_s});
        // The refused article leaves the single A1 line untouched.
        QCOMPARE(ModEstandar::PartidasMostrador, 1);
    }

    // Level 7 prices at 0: No adds nothing, Yes a free line with its taxes.
    ElegirCliente(f, u"NIVEL SIETE"_s);
    m_mensajes->limpiar();
    m_mensajes->Responder(Respuesta::No);
    f->LlenarTabla(u"C3"_s);
    QCOMPARE(Vistos(*m_mensajes, Icono::Exclamacion, Botones::SiNo),
             QStringList{u"Kantelo | El Articulo tiene precio cero. ¿Desea Agregarlo?"_s});
    QCOMPARE(ModEstandar::PartidasMostrador, 1);
    m_mensajes->Responder(Respuesta::Si);
    f->LlenarTabla(u"C3"_s);
    QCOMPARE(ModEstandar::PartidasMostrador, 2);
    // The free line gets control 2, and its price with taxes is 0.
    QCOMPARE(Linea(f->MSFGMostrador, 2), u"C3|LLAVE D'ESTRIAS|1.00|0.00|0.00|0.00|2|0"_s);
    ImpuestoPrueba libre;
    libre.control = 2;
    libre.articulo = u"C3"_s;
    libre.base = u"0"_s;
    libre.importe = u"0"_s;
    // Its tax row is written with base and amount 0.
    QCOMPARE(FilasTemporales(ModEstandar::FolioTempMostrador).last(), Fila(libre));
    // 348.00 is the A1 line alone, since the free line adds 0.
    QCOMPARE(f->TdbTotal->text(), u"$348.00"_s);
}

// Each group is rounded to cents before it is added: two of 1.004 are 2.00.
void tst_frmVentaMostrador::gruposRedondeados()
{
    frmVentaMostrador *f = Abrir();
    // The folio is set directly, so the three rows inserted below are what the totals read.
    ModEstandar::FolioTempMostrador = 77;
    ImpuestoPrueba iva;
    iva.importe = u"1.004"_s;
    // Same amount as the IVA row but another partida, tax 003 and rate 0.08, so it forms its own
    // group.
    ImpuestoPrueba ieps = iva;
    ieps.partida = 2;
    ieps.impuesto = u"003"_s;
    ieps.tasa = u"0.08"_s;
    ImpuestoPrueba isr = iva;
    isr.partida = 3;
    // The retention group is 0.333, which rounds to 0.33.
    isr.tipo = u"Retencion"_s;
    isr.impuesto = u"001"_s;
    isr.importe = u"0.333"_s;
    for (const ImpuestoPrueba &i : {iva, ieps, isr})
        QVERIFY(crearImpuestoTemporal(77, Login, i));
    // Recomputes the totals from the temporary rows alone. Each 1.004 rounds to 1.00, so transfers
    // are 2.00 where the unrounded sum would give 2.01. The window has no lines, so the total is
    // 2.00 − 0.33 = 1.67.
    f->RecalcularTotalesPropios();
    QCOMPARE(f->TDBTotalImpuestosTraslados->Valor(), Decimal::Leer(u"2.00"_s));
    QCOMPARE(f->TDBTotalImpuestosRetenidos->Valor(), Decimal::Leer(u"0.33"_s));
    QCOMPARE(f->TdbTotal->text(), u"$1.67"_s);
}

#include "tst_frmVentaMostrador.moc"
