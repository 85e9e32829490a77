#include "BaseDePrueba.h"
#include "DatosMostrador.h"
#include "DatosTicketsImpresion.h"
#include "FabricaTimbres.h"
#include "ImpresoraGrabadora.h"
#include "Pruebas.h"
#include "RutasFuentes.h"

#include "sales/pos/ImpresionTicket.h"
#include "sales/pos/ListaTickets.h"
#include "sales/pos/frmCobrarTicket.h"

#include "core/base/CajaNumero.h"
#include "core/base/MensajesGrabadora.h"
#include "doclines/ContadoresDocumento.h"
#include "doclines/GridDocumento.h"
#include "output/PuertoImpresora.h"
#include "sales/pos/EstadoMostrador.h"
#include "sales/pos/GuardadoTicket.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ModMSFlexGrid;

namespace {

using Cambios = QList<std::pair<QString, QVariant>>;

QString CarpetaReferencias()
{
    return RutasFuentes::Pruebas() + u"/sales/pos/tickets"_s;
}

QByteArray Bytes(const QStringList &lineas)
{
    return (lineas.join(u'\n') + u'\n').toUtf8();
}

// The settings row as a case wants it; a null value stores NULL.
bool CambiarEmpresa(const Cambios &cambios)
{
    for (const auto &[columna, valor] : cambios) {
        if (!(valor.isNull() ? Ejecutar(u"UPDATE VARSIS SET "_s + columna + u" = NULL"_s)
                             : Ejecutar(u"UPDATE VARSIS SET "_s + columna + u" = ?"_s, {valor})))
            return false;
    }
    return true;
}

// Lines as paper shows them: trailing blanks, page breaks and the last
// empty lines left out.
QStringList SinBlancosFinales(const QStringList &lineas)
{
    QStringList limpias;
    for (QString linea : lineas) {
        linea.remove(u'\f');
        while (linea.endsWith(u' '))
            linea.chop(1);
        limpias << linea;
    }
    while (!limpias.isEmpty() && limpias.constLast().isEmpty())
        limpias.removeLast();
    return limpias;
}

// The lines of a PDF as pdftotext reads them at the pitch of the ticket's
// font (7 points of a monospaced face whose letters are 0.6 em wide), the
// page's left margin taken off.
QStringList LineasPdf(const QString &pdf, QByteArray *fallo)
{
    QByteArray texto;
    if (FabricaTimbres::Herramienta(u"pdftotext"_s, {u"-layout"_s, u"-fixed"_s, u"4.2"_s, pdf, u"-"_s},
                                    &texto) != 0) {
        *fallo = texto;
        return {};
    }
    QStringList lineas = SinBlancosFinales(QString::fromUtf8(texto).split(u'\n'));
    qsizetype margen = -1;
    for (const QString &linea : std::as_const(lineas)) {
        if (linea.isEmpty())
            continue;
        qsizetype blancos = 0;
        while (linea.at(blancos) == u' ')
            ++blancos;
        margen = margen < 0 ? blancos : qMin(margen, blancos);
    }
    for (QString &linea : lineas)
        linea.remove(0, qMax<qsizetype>(margen, 0));
    return lineas;
}

QStringList Recibos(const ImpresoraGrabadora &impresora)
{
    QStringList recibos;
    for (const ImpresoraGrabadora::Trabajo &t : impresora.trabajos)
        for (const QString &linea : t.trabajo.lineas)
            if (linea.startsWith(u"RECIBO DE CAJA: "_s) || linea.startsWith(u"ALMACEN: "_s))
                recibos << linea;
    return recibos;
}

} // namespace

// The ticket's paper: its lines byte for byte, the printer it goes to, the
// Qt printer's own output, reprints, and a printer that fails after a sale
// was stored.
class tst_ImpresionTicket : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void papel_data();
    void papel();
    void sinImpresora_data();
    void sinImpresora();
    void impresoraPorNombre_data();
    void impresoraPorNombre();
    void impresoraDelSistemaEnPdf_data() { AgregarMotores(); }
    void impresoraDelSistemaEnPdf();
    void trabajoDeVariasPaginas();
    void trabajoSinDestino();
    void folioEnDosAlmacenes_data() { AgregarMotores(); }
    void folioEnDosAlmacenes();
    void reimpresion_data() { AgregarMotores(); }
    void reimpresion();
    void fallas_data();
    void fallas();
    void fallaTrasElCobro_data() { AgregarMotores(); }
    void fallaTrasElCobro();

private:
    bool Preparar();

    BaseDePrueba m_base;
    std::unique_ptr<MensajesGrabadora> m_mensajes;
    std::unique_ptr<ImpresoraGrabadora> m_impresora;
    QString m_motor;
};
KANTELO_PRUEBA(tst_ImpresionTicket)

void tst_ImpresionTicket::init()
{
    m_motor.clear();
    if (QTest::currentDataTag()) {
        QFETCH(QString, motor);
        if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
            QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
        m_motor = motor;
    }
    m_mensajes = std::make_unique<MensajesGrabadora>();
    m_impresora = std::make_unique<ImpresoraGrabadora>();
    m_impresora->instaladas = {DatosTicketsImpresion::Impresora, u"CARTA"_s};
}

void tst_ImpresionTicket::cleanup()
{
    ModVentaMostrador::ImprimirTicket = nullptr;
    ModEstandar::ImprimirPagare = false;
    ModEstandar::VaciarVentaMostrador();
    m_impresora.reset();
    m_mensajes.reset();
    m_base.Limpiar();
}

bool tst_ImpresionTicket::Preparar()
{
    return DatosTicketsImpresion::Preparar(m_base, m_motor);
}

// Each case's paper against its reference in tickets/, byte for byte; the
// references are written again only with KANTELO_REGENERAR set.
void tst_ImpresionTicket::papel_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("referencia");
    QTest::addColumn<qint32>("folio");
    QTest::addColumn<qint32>("almacen");
    QTest::addColumn<bool>("pagare");
    QTest::addColumn<Cambios>("empresa");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Trade name = legal name, short address, 25/50 and 125.5/251, a
        // 45-letter description, each line with its own VAT, total 150,
        // change 0, no promissory note.
        QTest::newRow(NombreFila(motor, "sencillo"))
            << motor << u"sencillo"_s << 1 << 1 << false << Cambios{};
        // A long trade name, a long address, settlement and city of 51
        // letters (an 11-letter remainder), an unknown customer, a
        // discounted line with withheld ISR, total 150.5, change 12.5, and
        // the promissory note.
        QTest::newRow(NombreFila(motor, "largo con pagaré"))
            << motor << u"largo_con_pagare"_s << 2 << 1 << true
            << Cambios{{u"EMPRESA"_s, u"DISTRIBUIDORA DE MATERIALES Y HERRAMIENTAS DEL BAJIO"_s},
                       {u"CONTRIBUYENTE"_s, u"DIMAHE SA DE CV"_s},
                       {u"DIRECCION"_s, u"BOULEVARD ADOLFO LOPEZ MATEOS 1502 PONIENTE"_s},
                       {u"COLONIA"_s, u"COL. JARDINES DEL MORAL"_s},
                       {u"CIUDAD"_s, u"LEON DE LOS ALDAMA, GTO. MX"_s}};
        // 12,345,678.00 printed whole; a note with no interest or period
        // stored; settlement and city of 46 letters with the blank; an
        // RFC and a telephone wider than their fields.
        QTest::newRow(NombreFila(motor, "importe grande, pagaré sin interés"))
            << motor << u"importe_grande_pagare_sin_interes"_s << 3 << 2 << true
            << Cambios{{u"PINTERES"_s, QVariant()},
                       {u"PPLAZO"_s, QVariant()},
                       {u"COLONIA"_s, u"INDUSTRIAL JULIAN DE OBREGON"_s},
                       {u"CIUDAD"_s, u"SILAO GTO MX"_s},
                       {u"RFC"_s, u"FCL900101AB1 RFC REGISTRADO 2026"_s},
                       {u"TELEFONO"_s, u"7123456 EXT 1020 Y 1021"_s}};
        // Stored before the tax rows carried their line: its taxes are
        // found by article.
        QTest::newRow(NombreFila(motor, "ticket anterior"))
            << motor << u"ticket_anterior"_s << 4 << 1 << false << Cambios{};
    }
}

void tst_ImpresionTicket::papel()
{
    QFETCH(QString, referencia);
    QFETCH(qint32, folio);
    QFETCH(qint32, almacen);
    QFETCH(bool, pagare);
    QFETCH(Cambios, empresa);
    QVERIFY(Preparar());
    QVERIFY(CambiarEmpresa(empresa));
    ModEstandar::ImprimirPagare = pagare;

    QVERIFY(ImprimeTicket(folio, almacen));
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));
    QCOMPARE(m_impresora->trabajos.size(), 1);
    const ImpresoraGrabadora::Trabajo &trabajo = m_impresora->trabajos.constFirst();
    QCOMPARE(trabajo.impresora, DatosTicketsImpresion::Impresora);
    QCOMPARE(trabajo.trabajo.fuente, u"courier new"_s);
    QCOMPARE(trabajo.trabajo.puntos, 7.0);
    // The caller's choice stays for the next ticket.
    QCOMPARE(ModEstandar::ImprimirPagare, pagare);

    const QByteArray impreso = Bytes(trabajo.trabajo.lineas);
    QFile archivo(CarpetaReferencias() + u'/' + referencia + u".txt"_s);
    if (qEnvironmentVariableIsSet("KANTELO_REGENERAR") && m_motor == u"sqlite"_s) {
        QDir().mkpath(CarpetaReferencias());
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(impreso);
        archivo.close();
    }
    QVERIFY2(archivo.open(QIODevice::ReadOnly), qPrintable(archivo.fileName()));
    const QByteArray esperado = archivo.readAll();
    QCOMPARE(QString::fromUtf8(impreso).split(u'\n'), QString::fromUtf8(esperado).split(u'\n'));
    QCOMPARE(impreso, esperado);
}

void tst_ImpresionTicket::sinImpresora_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("sentencia");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin fila")) << motor << u"DELETE FROM IMPRESORAS"_s;
        QTest::newRow(NombreFila(motor, "en blanco")) << motor << u"UPDATE IMPRESORAS SET CAJA = '   '"_s;
        QTest::newRow(NombreFila(motor, "nula")) << motor << u"UPDATE IMPRESORAS SET CAJA = NULL"_s;
    }
}

void tst_ImpresionTicket::sinImpresora()
{
    QFETCH(QString, sentencia);
    QVERIFY(Preparar());
    QVERIFY(Ejecutar(sentencia));
    QVERIFY(!ImprimeTicket(1, 1));
    QCOMPARE(Vistos(*m_mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Debe Configurar una Impresora de Tickets"_s});
    QCOMPARE(m_impresora->trabajos.size(), 0);
}

// CAJA names an installed printer only exactly; otherwise the job goes to
// the current printer, which no job changes.
void tst_ImpresionTicket::impresoraPorNombre_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QStringList>("instaladas");
    QTest::addColumn<QString>("usada");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "exacta, con blancos alrededor"))
            << motor << u"  TICKETS "_s << QStringList{u"CARTA"_s, u"TICKETS"_s} << u"TICKETS"_s;
        QTest::newRow(NombreFila(motor, "otras mayúsculas"))
            << motor << u"Tickets"_s << QStringList{u"TICKETS"_s, u"tickets"_s} << u"Predeterminada"_s;
        QTest::newRow(NombreFila(motor, "no instalada"))
            << motor << u"TICKETS"_s << QStringList{u"CARTA"_s} << u"Predeterminada"_s;
    }
}

void tst_ImpresionTicket::impresoraPorNombre()
{
    QFETCH(QString, caja);
    QFETCH(QStringList, instaladas);
    QFETCH(QString, usada);
    QVERIFY(Preparar());
    QVERIFY(Ejecutar(u"UPDATE IMPRESORAS SET CAJA = ?"_s, {caja}));
    m_impresora->instaladas = instaladas;
    QVERIFY(ImprimeTicket(1, 1));
    QVERIFY(ImprimeTicket(3, 2));
    QCOMPARE(m_impresora->trabajos.size(), 2);
    QCOMPARE(m_impresora->trabajos.at(0).impresora, usada);
    QCOMPARE(m_impresora->trabajos.at(1).impresora, usada);
    QCOMPARE(m_impresora->actual, u"Predeterminada"_s);
}

// The system's port writes the job to a PDF that pdftotext reads back as
// the lines of the reference, in the monospaced substitute of courier new.
void tst_ImpresionTicket::impresoraDelSistemaEnPdf()
{
    QVERIFY(Preparar());
    QFile referencia(CarpetaReferencias() + u"/sencillo.txt"_s);
    QVERIFY2(referencia.open(QIODevice::ReadOnly), qPrintable(referencia.fileName()));
    const QStringList lineas = QString::fromUtf8(referencia.readAll()).split(u'\n');

    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString pdf = carpeta.filePath(u"ticket.pdf"_s);
    ImpresoraSistema sistema;
    sistema.ImprimirEnPdf(pdf);
    PuertoImpresora::Instalar(&sistema);
    const bool impreso = ImprimeTicket(1, 1);
    PuertoImpresora::Instalar(m_impresora.get());
    QVERIFY(impreso);
    QVERIFY2(m_mensajes->textos().isEmpty(), qPrintable(m_mensajes->textos().join(u'\n')));

    QByteArray fallo;
    QCOMPARE(LineasPdf(pdf, &fallo), SinBlancosFinales(lineas));
    QVERIFY2(fallo.isEmpty(), fallo.constData());
    QByteArray fuentes;
    QCOMPARE(FabricaTimbres::Herramienta(u"pdffonts"_s, {pdf}, &fuentes), 0);
    QVERIFY2(fuentes.contains("LiberationMono"), fuentes.constData());
}

// A job longer than a page goes on over the pages it needs, as one document.
void tst_ImpresionTicket::trabajoDeVariasPaginas()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString pdf = carpeta.filePath(u"largo.pdf"_s);
    ImpresoraSistema sistema;
    sistema.ImprimirEnPdf(pdf);
    TrabajoLineas trabajo;
    for (int i = 1; i <= 300; ++i)
        trabajo.lineas << u"LINEA "_s + QString::number(i);
    trabajo.fuente = LetraTicket;
    trabajo.puntos = PuntosTicket;
    QString error;
    QVERIFY2(sistema.ImprimirLineas(trabajo, &error), qPrintable(error));
    QByteArray info;
    QCOMPARE(FabricaTimbres::Herramienta(u"pdfinfo"_s, {pdf}, &info), 0);
    QVERIFY2(!info.contains("Pages:          1\n"), info.constData());
    QByteArray fallo;
    QStringList leidas;
    for (const QString &linea : LineasPdf(pdf, &fallo))
        if (!linea.isEmpty())
            leidas << linea;
    QVERIFY2(fallo.isEmpty(), fallo.constData());
    QCOMPARE(leidas, trabajo.lineas);
}

// A job whose printer cannot start says why and leaves nothing behind.
void tst_ImpresionTicket::trabajoSinDestino()
{
    QTemporaryDir carpeta;
    QVERIFY(carpeta.isValid());
    const QString pdf = carpeta.filePath(u"no existe/ticket.pdf"_s);
    ImpresoraSistema sistema;
    sistema.ImprimirEnPdf(pdf);
    TrabajoLineas trabajo;
    trabajo.lineas = {u"LINEA"_s};
    trabajo.fuente = LetraTicket;
    trabajo.puntos = PuntosTicket;
    QString error;
    QVERIFY(!sistema.ImprimirLineas(trabajo, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!QFile::exists(pdf));
}

// The old per-branch numbering left folio 5 in both warehouses: each paper
// has its own ticket's line only.
void tst_ImpresionTicket::folioEnDosAlmacenes()
{
    QVERIFY(Preparar());
    QVERIFY(ImprimeTicket(5, 1));
    QVERIFY(ImprimeTicket(5, 2));
    QCOMPARE(m_impresora->trabajos.size(), 2);
    const QStringList primero = m_impresora->trabajos.at(0).trabajo.lineas;
    const QStringList segundo = m_impresora->trabajos.at(1).trabajo.lineas;
    QCOMPARE(primero.filter(u"GOMA"_s).size(), 1);
    QCOMPARE(primero.filter(u"LIJA"_s).size(), 0);
    QVERIFY(primero.contains(u"LUGAR: LEON"_s));
    QCOMPARE(segundo.filter(u"LIJA"_s).size(), 1);
    QCOMPARE(segundo.filter(u"GOMA"_s).size(), 0);
    QVERIFY(segundo.contains(u"LUGAR: SILAO"_s));
    QCOMPARE(Recibos(*m_impresora),
             (QStringList{u"RECIBO DE CAJA: 5"_s, u"ALMACEN: 1"_s, u"RECIBO DE CAJA: 5"_s, u"ALMACEN: 2"_s}));
}

// Marked rows print from the last to the first and keep their marks; an
// empty list prints nothing and says nothing.
void tst_ImpresionTicket::reimpresion()
{
    QVERIFY(Preparar());
    QTableWidget grid(1, 10);
    ReimprimeTicketsMarcados(&grid);
    QCOMPARE(m_impresora->trabajos.size(), 0);

    const QList<std::pair<qint32, qint32>> tickets = {{1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 2}};
    grid.setRowCount(int(tickets.size()));
    for (int r = 1; r <= tickets.size(); ++r) {
        PonerCelda(&grid, r, ColTicket::Almacen, QString::number(tickets.at(r - 1).second));
        PonerCelda(&grid, r, ColTicket::Folio, QString::number(tickets.at(r - 1).first));
        PonerCelda(&grid, r, ColTicket::Marca, r == 2 || r == 5 ? MarcaPuesta : MarcaVacia);
    }
    // A cancelled or invoiced ticket's row has no mark at all.
    PonerCelda(&grid, 3, ColTicket::Marca, QString());
    ReimprimeTicketsMarcados(&grid);
    QCOMPARE(Recibos(*m_impresora),
             (QStringList{u"RECIBO DE CAJA: 5"_s, u"ALMACEN: 2"_s, u"RECIBO DE CAJA: 2"_s, u"ALMACEN: 1"_s}));
    QCOMPARE(Celda(&grid, 2, ColTicket::Marca), MarcaPuesta);
    QCOMPARE(Celda(&grid, 5, ColTicket::Marca), MarcaPuesta);
    QVERIFY(m_mensajes->textos().isEmpty());
}

// What cannot be read or printed shows the two messages, and the job is
// abandoned; the next ticket prints.
void tst_ImpresionTicket::fallas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<qint32>("folio");
    QTest::addColumn<QString>("falla");
    QTest::addColumn<QString>("sentencia");
    QTest::addColumn<QString>("motivo");
    QTest::addColumn<int>("trabajos");
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "impresora sin papel"))
            << motor << 1 << u"Sin papel"_s << QString() << u"482:Sin papel"_s << 1;
        QTest::newRow(NombreFila(motor, "ticket inexistente"))
            << motor << 99 << QString() << QString()
            << QString::number(ErrorBD::NumeroSentencia) + u":No existe el Ticket 99 del almacén 1"_s << 0;
        QTest::newRow(NombreFila(motor, "sin variables del sistema"))
            << motor << 1 << QString() << u"DELETE FROM VARSIS"_s
            << QString::number(ErrorBD::NumeroSentencia) + u":No existen las Variables del Sistema (VARSIS)"_s
            << 0;
    }
}

void tst_ImpresionTicket::fallas()
{
    QFETCH(qint32, folio);
    QFETCH(QString, falla);
    QFETCH(QString, sentencia);
    QFETCH(QString, motivo);
    QFETCH(int, trabajos);
    QVERIFY(Preparar());
    if (!sentencia.isEmpty())
        QVERIFY(Ejecutar(sentencia));
    m_impresora->falla = falla;
    QVERIFY(!ImprimeTicket(folio, 1));
    const QString descripcion = motivo.section(u':', 1);
    QCOMPARE(
        Vistos(*m_mensajes, Mensajes::Icono::Critico),
        (QStringList{u"Kantelo | frmGridCaja func ImprimeTicket:"_s + motivo,
                     u"Kantelo | Ha ocurrido un error, intentelo nuevamente "_s + motivo.section(u':', 0, 0) +
                         u": "_s + descripcion + Senas(Mensajes::Icono::Exclamacion)}));
    QCOMPARE(m_impresora->trabajos.size(), trabajos);

    m_mensajes->limpiar();
    m_impresora->falla.clear();
    if (sentencia.isEmpty())
        QVERIFY(ImprimeTicket(1, 1));
}

// The checkout stores the sale, the printer fails: both messages, then the
// ticket is announced, and it stays stored.
void tst_ImpresionTicket::fallaTrasElCobro()
{
    QVERIFY(DatosMostrador::Preparar(m_base, m_motor));
    QVERIFY(Ejecutar(u"INSERT INTO IMPRESORAS (CAJA, CARTA) VALUES ('TICKETS', '')"_s));
    RegistrarImpresionTicket();
    m_impresora->falla = u"Impresora desconectada"_s;

    constexpr qint32 FolioTemp = 40;
    LineaVentaPrueba monitor = DatosMostrador::Linea(u"A1"_s, u"MONITOR 24"_s);
    monitor.impuestos = {DatosMostrador::Iva(u"100"_s)};
    const ModVentaMostrador::TicketCapturado venta =
        crearVentaMostrador({monitor}, FolioTemp, DatosMostrador::Cliente());
    QCOMPARE(venta.lineas.size(), 1);
    ModEstandar::ArregloMostrador = venta.lineas;
    ModEstandar::PartidasMostrador = 1;
    ModEstandar::FolioTempMostrador = FolioTemp;

    frmCobrarTicket w;
    w.sucursal = u"S1"_s;
    w.almacen = 1;
    w.IdCte = DatosMostrador::Cliente();
    w.TdbImporte->setValor(Decimal(116));
    w.TdbPago1->setValor(Decimal(200));
    w.InicializarDatosVenta = [] { ModEstandar::VaciarVentaMostrador(); };
    w.show();
    QTest::mouseClick(w.CmdCobrarYVisualizar, Qt::LeftButton);

    QCOMPARE(
        Vistos(*m_mensajes, Mensajes::Icono::Critico),
        (QStringList{u"Kantelo | frmGridCaja func ImprimeTicket:482:Impresora desconectada"_s,
                     u"Kantelo | Ha ocurrido un error, intentelo nuevamente 482: Impresora desconectada"_s +
                         Senas(Mensajes::Icono::Exclamacion),
                     u"Kantelo | Ticket: 1 Generado"_s + Senas(Mensajes::Icono::Informacion)}));
    QCOMPARE(m_impresora->trabajos.size(), 1);
    QVERIFY(m_impresora->trabajos.constFirst().trabajo.lineas.contains(u"RECIBO DE CAJA: 1"_s));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM TICKET WHERE FOLIO = 1 AND ALMACEN = 1"_s), 1);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM DETTICKET WHERE FOLIO = 1 AND ALMACEN = 1"_s), 1);
    QCOMPARE(ModEstandar::UltimoFolioTicket, 1);
}

#include "tst_ImpresionTicket.moc"
