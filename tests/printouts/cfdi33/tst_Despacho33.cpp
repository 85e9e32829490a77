/*
 * Drives Mod_Helper_CFDI40::VisualizarCFDI on 3.3 invoices and checks which layout it creates, the
 * messages it shows and the viewer it opens, and that it writes no PDF. initTestCase registers
 * factories for ArFactura33 and ArFactura40 that append the layout's name to g_creados, so each
 * row can see which layout the view path chose; init clears the list. Each row inserts a 40-line
 * invoice and either stamps it or only seals it. It then opens the viewer, moves to the last page
 * with a toolbar action and closes the viewer with Esc.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "FabricaCfdi33.h"
#include "ImpresionRegistrada.h"
#include "Impreso33Prueba.h"
#include "Pruebas.h"
#include "VisoresPrueba.h"

#include "printouts/cfdi33/ArFactura33.h"
#include "printouts/cfdi40/ArFactura40.h"

#include "core/base/MensajesGrabadora.h"
#include "output/InformeDocumento.h"
#include "output/Reporte.h"
#include "printouts/cfdi40/Mod_Helper_CFDI40Visor.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;
using VisoresPrueba::CerrarVisores;
using VisoresPrueba::Visores;

namespace {

// Each recorded message must contain the matching entry of the row's list, so this text is matched
// as a substring.
const QString Aviso33 = u"El CFDI no está timbrado, no se puede mandar a Timbrar ya que no se soporta el "
                        u"timbrado para la versión 3.3, solo se visualizará"_s;

// The names of the layouts the drivers created, in order.
QStringList g_creados;

} // namespace

class tst_Despacho33 : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void visor_data();
    void visor();

private:
    Impreso33Prueba::Caso m_caso;
};
KANTELO_PRUEBA(tst_Despacho33)

void tst_Despacho33::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_caso.Iniciar());
    // Each layout as the program makes it, its name noted.
    Reporte::RegistrarInforme(u"ArFactura33"_s, [] {
        g_creados << u"ArFactura33"_s;
        return std::make_shared<ArFactura33>();
    });
    Reporte::RegistrarInforme(u"ArFactura40"_s, [] {
        g_creados << u"ArFactura40"_s;
        return std::make_shared<ArFactura40>();
    });
}

void tst_Despacho33::cleanupTestCase()
{
    m_caso.Terminar();
}

void tst_Despacho33::init()
{
    const QString motor = Impreso33Prueba::Caso::Motor();
    if (motor != u"sqlite"_s && motor != u"pg"_s)
        return; // no database
    if (motor == u"pg"_s && !BaseDePrueba::HayPostgres())
        QSKIP(qPrintable(BaseDePrueba::MotivoSinPostgres()));
    QVERIFY(m_caso.Preparar());
    // Cleared for each row so a layout created in an earlier row is not counted.
    g_creados.clear();
}

void tst_Despacho33::cleanup()
{
    m_caso.Limpiar();
}

void tst_Despacho33::visor_data()
{
    QTest::addColumn<QVariant>("version");
    QTest::addColumn<bool>("timbrado");
    QTest::addColumn<QString>("formato");
    QTest::addColumn<QStringList>("mensajes");
    for (const QString &motor : BaseDePrueba::Motores()) {
        // A null version stands for an invoice saved with no version value, and it must still get
        // the 3.3 layout; only the unstamped row expects a message.
        QTest::newRow(NombreFila(motor, "3.3"))
            << QVariant(u"3.3"_s) << true << u"ArFactura33"_s << QStringList();
        QTest::newRow(NombreFila(motor, "sin versión"))
            << QVariant() << true << u"ArFactura33"_s << QStringList();
        QTest::newRow(NombreFila(motor, "3.3 sin timbre"))
            << QVariant(u"3.3"_s) << false << u"ArFactura33"_s << QStringList{Aviso33};
    }
}

// The browsers' view command on a 3.3 invoice (or one saved before the
// version column): the 3.3 layout in the viewer, no PDF written; an
// unstamped one after the notice; a 4.0 one in the 4.0 layout. Esc closes
// the viewer; the last tool shows the last page.
void tst_Despacho33::visor()
{
    QFETCH(QVariant, version);
    QFETCH(bool, timbrado);
    QFETCH(QString, formato);
    QFETCH(QStringList, mensajes);
    FabricaCfdi33::Documento d = FabricaCfdi33::Factura();
    d.version = version;
    const FabricaCfdi33::Linea linea = d.lineas.first();
    d.lineas.clear();
    // 40 copies of the first line give the viewer more than one page, which the last-page check
    // needs.
    for (int i = 1; i <= 40; ++i) {
        FabricaCfdi33::Linea l = linea;
        l.partida = i;
        l.control = i;
        d.lineas << l;
    }
    QVERIFY(FabricaCfdi33::Insertar(d));
    // Stamped rows go through the test stamp; the others are only sealed, called with false and an
    // empty second value.
    if (timbrado)
        QVERIFY(Impreso33Prueba::Timbrar(d));
    else
        QVERIFY(FabricaCfdi33::Sellar(d, {false, {}}));
    MensajesGrabadora grabadora;
    Mod_Helper_CFDI40::VisualizarCFDI(d.serie, d.folio, u"FACTURA"_s);
    QStringList vistos;
    for (const QString &t : grabadora.textos())
        vistos << t;
    // The number of messages must match exactly, and each message, in order, must contain its
    // expected text.
    QCOMPARE(vistos.size(), mensajes.size());
    for (int i = 0; i < mensajes.size(); ++i)
        QVERIFY2(vistos.at(i).contains(mensajes.at(i)), qPrintable(vistos.at(i)));
    // Exactly one layout, the expected one, may have been created.
    QCOMPARE(g_creados, QStringList{formato});
    QCOMPARE(QDir(m_caso.Salida()).entryList({u"*.PDF"_s}, QDir::Files), QStringList());
    const QList<QPointer<VisorReporte>> visores = Visores();
    QCOMPARE(visores.size(), 1);
    const QPointer<VisorReporte> visor = visores.first();
    QVERIFY(visor->CantidadPaginas() > 1);
    // The action at index 20 of the viewer's toolbar is the last-page tool; value returns null
    // when the toolbar has fewer actions, which the next check catches.
    QAction *fin = visor->Toolbar->actions().value(20);
    QVERIFY(fin);
    fin->trigger();
    QCOMPARE(visor->PaginaActual(), visor->CantidadPaginas() - 1);
    QTest::keyClick(visor->findChild<QScrollArea *>(u"Hojas"_s), Qt::Key_Escape);
    // Delivering the deferred deletes lets a viewer that Esc scheduled for deletion be destroyed,
    // turning the QPointer null; a viewer that still exists must at least be hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!visor || !visor->isVisible());
    // Closing the viewer must not write a PDF either.
    QCOMPARE(QDir(m_caso.Salida()).entryList({u"*.PDF"_s}, QDir::Files), QStringList());
}

#include "tst_Despacho33.moc"
