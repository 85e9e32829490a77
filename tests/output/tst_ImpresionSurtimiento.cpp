/*
 * Tests the fulfilment-note printout Reporte::ImprimeSurtimiento. init stores users, four
 * customers, and a ticket and an invoice numbered A 27 in each of branches S1 and S2. The driver
 * must find the header data by concept and branch, print the given lines and show a modal viewer.
 * ImprimirYCerrar arms a zero-delay timer that presses Esc in that viewer; documento passes only
 * when the timer fires while the driver is still running. Other tests cover a missing document and
 * an unregistered layout.
 */
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi.h"
#include "FormatoSurtimiento.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "output/Exportar.h"
#include "output/ImpresionSurtimiento.h"
#include "output/Reporte.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

namespace {

// The customer's number once inserted.
qint64 Cliente(const QString &nombre, const QString &ciudad)
{
    // Returns -1 when the insert fails, which init rejects with its > 0 check.
    if (!Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, CIUDAD) VALUES (?, ?)"_s, {nombre, ciudad}))
        return -1;
    // Looks the ID up by name, which is distinct for each of the four customers init inserts.
    return ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre});
}

// The fulfilled lines as the fulfilment windows read them: two serial
// numbers of one article and one of another.
FilasInforme Lineas()
{
    FilasInforme l;
    l.columnas = {u"ARTICULO"_s, u"DESCRIPCION"_s, u"Cantidad"_s, u"numSerie"_s};
    // TV-32 comes twice, each row with quantity 2 and its own serial. documento expects one
    // "TV-32|TELEVISOR 32|2" line followed by both serials.
    l.filas = {{u"TV-32"_s, u"TELEVISOR 32"_s, 2, u"SN-0001"_s},
               {u"TV-32"_s, u"TELEVISOR 32"_s, 2, u"SN-0002"_s},
               {u"LAV-9"_s, u"LAVADORA 9 KG"_s, 1, u"SN-0100"_s}};
    return l;
}

// The texts of every page, one line per printed line, items joined by "|".
QStringList Renglones(const Documento &documento)
{
    QStringList renglones;
    for (const PaginaDocumento &pagina : documento.paginas)
        for (const auto &renglon : Exportar::Renglones(pagina)) {
            QStringList textos;
            for (const ElementoDocumento *e : renglon)
                if (!e->texto.isEmpty())
                    textos << e->texto;
            if (!textos.isEmpty())
                renglones << textos.join(u'|');
        }
    return renglones;
}

} // namespace

class tst_ImpresionSurtimiento : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void documento_data();
    void documento();
    void sinDocumento_data();
    void sinDocumento();
    void sinFormato_data() { AgregarMotores(); }
    void sinFormato();

private:
    // Runs the driver while a timer presses Esc in the viewer it shows;
    // true when the viewer was there, modal, and Esc closed it.
    bool ImprimirYCerrar(const QString &serie, const QString &concepto, const QString &sucursal,
                         ErrorBD &error, bool &impreso);

    // Database of the current case, emptied in cleanup.
    BaseDePrueba m_base;
    std::unique_ptr<QTemporaryDir> m_salida;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    // Customer name to the ID given by Cliente, used to build the expected txtIdCliente and
    // printed lines.
    QMap<QString, qint64> m_clientes;
};
KANTELO_PRUEBA(tst_ImpresionSurtimiento)

void tst_ImpresionSurtimiento::init()
{
    QFETCH(QString, motor);
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(FabricaCfdi::PrepararCaso(m_base, motor, m_salida));
    QVERIFY(Ejecutar(u"UPDATE VARSIS SET EMPRESA = 'PAPELERIA LA PLUMA'"_s));
    // Only two users remain: OTRO and the session user, named PEDRO CAJERO. txtEntrego must show
    // the latter.
    QVERIFY(Ejecutar(u"DELETE FROM USUARIOS"_s));
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE) VALUES ('OTRO', 'ANA OTRA'), "
                     u"(?, 'PEDRO CAJERO')"_s,
                     {ModEstandar::UsuarioSesion}));
    m_clientes.clear();
    for (const auto &[nombre, ciudad] :
         {std::pair{u"MARIA GOMEZ"_s, u"MONTERREY"_s}, std::pair{u"JOSE PEÑA"_s, u"APODACA"_s},
          std::pair{u"LUIS ROJAS"_s, u"SALTILLO"_s}, std::pair{u"ANA RUIZ"_s, u"GARCIA"_s}}) {
        m_clientes.insert(nombre, Cliente(nombre, ciudad));
        QVERIFY(m_clientes.value(nombre) > 0);
    }
    // The second branch's rows go in first: the order of the rows read must
    // not depend on the order they were written in.
    QVERIFY(Ejecutar(
        u"INSERT INTO TICKET (SUCURSAL, SERIE, FOLIO, IDCLIENTE, ALMACEN, FECHA) VALUES "
        u"('S2', 'A', 27, ?, 2, '2023-02-06 11:21:31'), ('S1', 'A', 27, ?, 1, '2023-01-05 10:20:30')"_s,
        {m_clientes.value(u"JOSE PEÑA"_s), m_clientes.value(u"MARIA GOMEZ"_s)}));
    // CLIENTE is bound as the ID in text form, while TICKET's IDCLIENTE is bound as a number.
    QVERIFY(Ejecutar(
        u"INSERT INTO FACTURAS (SUCURSAL, SERIE, FOLIO, CLIENTE, ALMACEN, FECHA) VALUES "
        u"('S2', 'A', 27, ?, 6, '2023-04-08 13:23:33'), ('S1', 'A', 27, ?, 5, '2023-03-07 12:22:32')"_s,
        {QString::number(m_clientes.value(u"ANA RUIZ"_s)),
         QString::number(m_clientes.value(u"LUIS ROJAS"_s))}));
    m_mensajes = std::make_unique<MensajesGrabadora>();
    // Registered again after every prepared case, so the driver finds the test layout.
    FormatoSurtimiento::Registrar();
}

void tst_ImpresionSurtimiento::cleanup()
{
    CerrarVisores();
    // Reset so that sinDocumento's !FormatoSurtimiento::Ultimo sees only what the current row
    // created.
    FormatoSurtimiento::Ultimo.reset();
    m_mensajes.reset();
    FabricaCfdi::TerminarCaso();
    m_base.Limpiar();
}

bool tst_ImpresionSurtimiento::ImprimirYCerrar(const QString &serie, const QString &concepto,
                                               const QString &sucursal, ErrorBD &error, bool &impreso)
{
    // The QPointer becomes null if the viewer is deleted after Esc.
    QPointer<VisorReporte> visto;
    bool modal = false;
    // Gone with this call, should the viewer never open.
    QTimer esc;
    esc.setSingleShot(true);
    // Acts only when exactly one viewer is open. Otherwise modal stays false and the call reports
    // failure.
    connect(&esc, &QTimer::timeout, this, [&] {
        const QList<QPointer<VisorReporte>> visores = Visores();
        if (visores.size() != 1)
            return;
        visto = visores.first();
        // Modal either by its own flag or as the application's active modal widget.
        modal = visto->isModal() || QApplication::activeModalWidget() == visto;
        QTest::keyClick(visto->findChild<QScrollArea *>(u"Hojas"_s), Qt::Key_Escape);
    });
    // A zero delay fires on the first event-loop pass. No loop runs here before the driver call,
    // so it can only fire inside the driver or during the event flush below.
    esc.start(0);
    // A null branch calls the overload without one. Any other value, even empty, picks the branch
    // overload.
    impreso = sucursal.isNull() ? Reporte::ImprimeSurtimiento(Lineas(), serie, 27, concepto, error)
                                : Reporte::ImprimeSurtimiento(Lineas(), serie, 27, concepto, sucursal, error);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // True only when a modal viewer was seen, is now deleted or hidden, and no viewer remains.
    return modal && (visto.isNull() || !visto->isVisible()) && Visores().isEmpty();
}

void tst_ImpresionSurtimiento::documento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("concepto");
    QTest::addColumn<QString>("sucursal"); // null: not given
    QTest::addColumn<QString>("cliente");
    QTest::addColumn<QString>("ciudad");
    QTest::addColumn<QString>("almacen");
    QTest::addColumn<QString>("fecha");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // With no branch, the S1 rows are chosen even though S2's were inserted first: MARIA
        // GOMEZ, warehouse 1. The stored '2023-01-05 10:20:30' prints as "05/01/2023 10:20:30".
        QTest::newRow(NombreFila(motor, "Ticket sin sucursal: la primera"))
            << motor << u"Ticket"_s << QString() << u"MARIA GOMEZ"_s << u"MONTERREY"_s << u"1"_s
            << u"05/01/2023 10:20:30"_s;
        QTest::newRow(NombreFila(motor, "Ticket de la otra sucursal"))
            << motor << u"Ticket"_s << u"S2"_s << u"JOSE PEÑA"_s << u"APODACA"_s << u"2"_s
            << u"06/02/2023 11:21:31"_s;
        // Only the exact text "Ticket" reads tickets, so the lowercase form finds S1's invoice:
        // LUIS ROJAS, warehouse 5.
        QTest::newRow(NombreFila(motor, "ticket en minusculas es factura"))
            << motor << u"ticket"_s << QString() << u"LUIS ROJAS"_s << u"SALTILLO"_s << u"5"_s
            << u"07/03/2023 12:22:32"_s;
        QTest::newRow(NombreFila(motor, "Factura sin sucursal: la primera"))
            << motor << u"Factura"_s << QString() << u"LUIS ROJAS"_s << u"SALTILLO"_s << u"5"_s
            << u"07/03/2023 12:22:32"_s;
        // Giving S2 picks that branch's invoice: ANA RUIZ in GARCIA, warehouse 6.
        QTest::newRow(NombreFila(motor, "Factura de la otra sucursal"))
            << motor << u"Factura"_s << u"S2"_s << u"ANA RUIZ"_s << u"GARCIA"_s << u"6"_s
            << u"08/04/2023 13:23:33"_s;
    }
}

// What the note prints above its lines, from the document the concept and
// the branch name; the viewer is modal and Esc returns from it.
void tst_ImpresionSurtimiento::documento()
{
    QFETCH(QString, concepto);
    QFETCH(QString, sucursal);
    QFETCH(QString, cliente);
    QFETCH(QString, ciudad);
    QFETCH(QString, almacen);
    QFETCH(QString, fecha);
    ErrorBD error;
    bool impreso = false;
    // A ticket's series is only shown: "T" finds no invoice and no ticket
    // by series.
    const QString serie = concepto == u"Ticket"_s ? u"T"_s : u"A"_s;
    QVERIFY(ImprimirYCerrar(serie, concepto, sucursal, error, impreso));
    QVERIFY2(impreso, qPrintable(error.descripcion()));
    const FormatoSurtimiento &f = *FormatoSurtimiento::Ultimo;
    // lblNow expects the document's date, not the moment of printing.
    const QStringList esperados = {
        u"lblEmpresa=PAPELERIA LA PLUMA"_s,
        u"txtNombreCliente="_s + cliente,
        u"txtIdCliente="_s + QString::number(m_clientes.value(cliente)),
        u"txtCiudad="_s + ciudad,
        u"txtAlmacen="_s + almacen,
        u"txtFolio=27"_s,
        u"txtSerie="_s + serie,
        u"txtFecha="_s + fecha,
        u"lblNow="_s + fecha,
        u"txtEntrego=PEDRO CAJERO"_s,
    };
    QStringList vistos;
    // Each entry is split at its first '=' and rebuilt with the control's actual text, so one
    // QCOMPARE shows every mismatch together.
    for (const QString &e : esperados) {
        const QString control = e.section(u'=', 0, 0);
        vistos << control + u"="_s + f.Texto(control);
    }
    QCOMPARE(vistos, esperados);
    // The printed page: header, one group per article with its serials,
    // the folio without a blank before it.
    QVERIFY(f.Pages());
    const QStringList renglones = Renglones(*f.Pages());
    const QString todo = renglones.join(u'\n');
    // The customer line reads "ID|name|city", for example the ID of MARIA GOMEZ, then "|MARIA
    // GOMEZ|MONTERREY".
    QVERIFY2(
        renglones.contains(QString::number(m_clientes.value(cliente)) + u"|"_s + cliente + u"|"_s + ciudad),
        qPrintable(todo));
    QVERIFY2(renglones.contains(almacen + u"|"_s + serie + u"|27|"_s + fecha), qPrintable(todo));
    QVERIFY2(renglones.contains(u"TV-32|TELEVISOR 32|2"_s) && renglones.contains(u"LAV-9|LAVADORA 9 KG|1"_s),
             qPrintable(todo));
    // The filter keeps printed order: SN-0001 and SN-0002 under TV-32, then SN-0100 under LAV-9.
    QCOMPARE(renglones.filter(u"SN-0"_s), (QStringList{u"SN-0001"_s, u"SN-0002"_s, u"SN-0100"_s}));
    // It never writes a file, nor says anything.
    QVERIFY(m_mensajes->textos().isEmpty());
    // A null Watermark means none was set on the layout.
    QVERIFY(f.Watermark.isNull());
}

void tst_ImpresionSurtimiento::sinDocumento_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("serie");
    QTest::addColumn<QString>("concepto");
    QTest::addColumn<QString>("sucursal");
    QTest::addColumn<QString>("mensaje");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // An invoice is searched by series, so Z gives "No existe el documento Z27".
        QTest::newRow(NombreFila(motor, "factura de otra serie"))
            << motor << u"Z"_s << u"Factura"_s << QString() << u"No existe el documento Z27"_s;
        // S3 has no ticket, and the message names only the folio, since tickets are not looked up
        // by series.
        QTest::newRow(NombreFila(motor, "ticket de una sucursal sin el"))
            << motor << u"A"_s << u"Ticket"_s << u"S3"_s << u"No existe el documento 27"_s;
    }
}

// Without its document the note does not show.
void tst_ImpresionSurtimiento::sinDocumento()
{
    QFETCH(QString, serie);
    QFETCH(QString, concepto);
    QFETCH(QString, sucursal);
    QFETCH(QString, mensaje);
    ErrorBD error;
    bool impreso = true;
    // Esc stands by, should a viewer open after all.
    QVERIFY(!ImprimirYCerrar(serie, concepto, sucursal, error, impreso));
    // impreso starts true, so this proves the driver set it false.
    QVERIFY(!impreso);
    QCOMPARE(error.descripcion(), mensaje);
    QVERIFY(!FormatoSurtimiento::Ultimo);
    QVERIFY(Visores().isEmpty());
}

void tst_ImpresionSurtimiento::sinFormato()
{
    // Unregisters the layout the driver asks for, so it must fail with MensajeSinFormato of that
    // name and show no viewer.
    Reporte::RegistrarInforme(u"ARSurtimiendoDeMercancia"_s, nullptr);
    ErrorBD error;
    QVERIFY(!Reporte::ImprimeSurtimiento(Lineas(), u"A"_s, 27, u"Ticket"_s, error));
    QCOMPARE(error.descripcion(), Reporte::MensajeSinFormato(u"ARSurtimiendoDeMercancia"_s));
    QVERIFY(Visores().isEmpty());
}

#include "tst_ImpresionSurtimiento.moc"
