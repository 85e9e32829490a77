/*
 * Checks the report preview as the layouts set it up through ModEstandar. Informe builds the
 * settings and callbacks the way a layout's report start does, shows the preview, keeps a QPointer
 * to it and counts Terminate calls. Herramienta and Pulsar reach toolbar actions by position, and
 * BorrarCerradas runs pending deferred deletes so a QPointer turns null once a closed preview has
 * been destroyed. The tests cover the toolbar's layout, the ruler, page navigation and its
 * history, Esc per preview, print ranges, the shared export dialog, search and the modal wait.
 * Cleanup closes any leftover previews and export dialogs.
 */
#include "DocumentoPrueba.h"
#include "DialogosGuion.h"
#include "ImpresoraGrabadora.h"
#include "Pruebas.h"

#include "core/base/MensajesGrabadora.h"
#include "output/Exportar.h"
#include "output/ModEstandarVisor.h"
#include "output/PuertoImpresora.h"
#include "output/VisorReporte.h"
#include "output/frmDestinoExportar.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using namespace Qt::StringLiterals;
using namespace DocumentoPrueba;

namespace {

// The way a layout opens its preview: the shared set-up in its report
// start, then the shared handling of tools and, for most layouts, of Esc.
struct Informe {
    // Sets the ruler's initial state in the settings passed to the preview.
    bool RulerVisible = false;
    // When false, no KeyPress handler is installed, so Esc does nothing.
    bool atiendeTeclas = true;
    bool conRegla = true; // the voucher layouts leave the ruler tool idle
    // A printer range put into the settings before the preview opens; the printing test expects
    // the preview to report -1 to -1, not this range.
    ImpresoraVisor rangoAnterior{2, 3}; // what an earlier run left
    // Counts Terminate callbacks; the Terminate lambda captures this, so the Informe must outlive
    // its preview.
    int terminados = 0;
    QPointer<VisorReporte> visor;

    // The layout goes with its test; its preview, which calls back into it, goes first.
    ~Informe() { delete visor.data(); }

    QPointer<VisorReporte> Mostrar(DocumentoCompartido documento)
    {
        AjustesVisor ajustes;
        ajustes.Caption = u"Reporte de prueba"_s;
        ajustes.RulerVisible = RulerVisible;
        ajustes.Printer = rangoAnterior;
        ModEstandar::ConfiguraVisorReporte(ajustes);
        EventosVisor eventos;
        // conRegla is captured by value, so changing the field after Mostrar has no effect on this
        // preview.
        eventos.ToolbarClick = [conRegla = conRegla](VisorReporte &visor, HerramientaVisor &herramienta) {
            ModEstandar::AtenderHerramientaVisor(visor, herramienta, conRegla);
        };
        if (atiendeTeclas)
            eventos.KeyPress = [](VisorReporte &visor, int &tecla) { ModEstandar::AtenderTeclaVisor(visor, tecla); };
        eventos.Terminate = [this] { ++terminados; };
        // The pointer is also stored in the QPointer field, so the destructor deletes it only if
        // it is still alive.
        visor = new VisorReporte(std::move(documento), ajustes, std::move(eventos));
        visor->show();
        return visor;
    }
};

QAction *Herramienta(VisorReporte *visor, int posicion)
{
    // QList::value returns null for a position outside the toolbar instead of asserting.
    return visor->Toolbar->actions().value(posicion);
}

void Pulsar(VisorReporte *visor, int posicion)
{
    QAction *accion = Herramienta(visor, posicion);
    // A failed QVERIFY returns only from this helper, after recording the failure.
    QVERIFY(accion);
    accion->trigger();
}

void BorrarCerradas()
{
    // Runs only deferred deletions, so objects that were deleteLater'd are destroyed now and
    // QPointers to them read null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

// The preview of a report as every layout sets it up: its toolbar, ruler,
// page tools, Esc, printing and the export dialog it opens.
class tst_VisorReporte : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup();
    void herramientas_data();
    void herramientas();
    void reglaSigueAlInforme_data();
    void reglaSigueAlInforme();
    void inicioYFin_data();
    void inicioYFin();
    void atrasYAdelante();
    void escCierraUnVisorYNoOtro();
    void imprimeConElRangoDeCadaCorrida();
    void paginasDelRango_data();
    void paginasDelRango();
    void exportarDosVecesUnSoloDialogo();
    void buscarLlevaALaPagina();
    void modalEsperaAlCierre();
};

void tst_VisorReporte::cleanup()
{
    // Leaves no preview or export dialog for the next test, which checks
    // frmDestinoExportar::Cargado starting empty.
    for (QWidget *ventana : QApplication::topLevelWidgets())
        if (qobject_cast<VisorReporte *>(ventana) || qobject_cast<frmDestinoExportar *>(ventana))
            ventana->close();
    BorrarCerradas();
}

void tst_VisorReporte::herramientas_data()
{
    QTest::addColumn<int>("posicion");
    QTest::addColumn<QString>("ayuda");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("separador");
    auto herramienta = [](int posicion, const QString &ayuda, const QString &nombre, int id) {
        // Rows are named by position and tooltip, for example "5 Exportar a Excel, PDF, RTF, HTML,
        // TIFF o Texto".
        QTest::addRow("%d %s", posicion, qPrintable(ayuda)) << posicion << ayuda << nombre << id << false;
    };
    auto separador = [](int posicion, int id) {
        QTest::addRow("%d separador", posicion) << posicion << QString() << QString() << id << true;
    };
    herramienta(0, u"Tabla de Contenido"_s, QString(), 100);
    separador(1, 101);
    herramienta(2, u"Imprimir el Reporte"_s, QString(), 102);
    separador(3, 103);
    herramienta(4, u"Copiar al Portapapeles"_s, QString(), 104);
    // The ids of Exportar, Regla, Inicio and Fin equal their positions (5, 8, 17, 20); every other
    // entry, separators included, counts up from 100 in toolbar order.
    herramienta(5, u"Exportar a Excel, PDF, RTF, HTML, TIFF o Texto"_s, u"Exportar"_s, 5);
    separador(6, 105);
    herramienta(7, u"Buscar"_s, QString(), 106);
    herramienta(8, u"Ver/Ocultar la regla"_s, u"Regla"_s, 8);
    separador(9, 107);
    herramienta(10, u"Una Página"_s, QString(), 108);
    herramienta(11, u"Múltiples Páginas"_s, QString(), 109);
    separador(12, 110);
    herramienta(13, u"Alejar"_s, QString(), 111);
    herramienta(14, u"Acercar"_s, QString(), 112);
    herramienta(15, u"Tamaño"_s, QString(), 113);
    separador(16, 114);
    herramienta(17, u"Ir al Inicio del Reporte"_s, u"Inicio"_s, 17);
    herramienta(18, u"Página Anterior"_s, QString(), 115);
    herramienta(19, u"Página Siguiente"_s, QString(), 116);
    herramienta(20, u"Ir al Final del Reporte"_s, u"Fin"_s, 20);
    herramienta(21, u"Ir a la página"_s, QString(), 117);
    separador(22, 118);
    herramienta(23, u"Atrás"_s, u"Atrás"_s, 119);
    herramienta(24, u"Adelante"_s, u"Adelante"_s, 120);
}

void tst_VisorReporte::herramientas()
{
    QFETCH(int, posicion);
    QFETCH(QString, ayuda);
    QFETCH(QString, nombre);
    QFETCH(int, id);
    QFETCH(bool, separador);
    Informe informe;
    const QPointer<VisorReporte> visor = informe.Mostrar(Numeradas(2));
    QCOMPARE(visor->Toolbar->objectName(), u"Toolbar"_s);
    // Positions 0 to 24, separators included.
    QCOMPARE(visor->Toolbar->actions().size(), 25);
    QAction *accion = Herramienta(visor, posicion);
    QCOMPARE(accion->data().toInt(), id);
    QCOMPARE(accion->isSeparator(), separador);
    if (separador)
        return;
    QCOMPARE(accion->toolTip(), ayuda);
    QCOMPARE(accion->text(), nombre);
    // No layout has a table of contents.
    QCOMPARE(accion->isEnabled(), posicion != 0);
}

void tst_VisorReporte::reglaSigueAlInforme_data()
{
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("conRegla");
    QTest::newRow("regla a la vista") << true << true;
    QTest::newRow("regla oculta") << false << true;
    QTest::newRow("póliza: la herramienta no hace nada") << true << false;
}

void tst_VisorReporte::reglaSigueAlInforme()
{
    QFETCH(bool, visible);
    QFETCH(bool, conRegla);
    Informe informe;
    informe.RulerVisible = visible;
    informe.conRegla = conRegla;
    const QPointer<VisorReporte> visor = informe.Mostrar(Numeradas(2));
    QWidget *regla = visor->findChild<QWidget *>(u"Regla"_s);
    QVERIFY(regla);
    QAction *herramienta = Herramienta(visor, 8);
    QVERIFY(herramienta->isCheckable());
    // States before each of three triggers. With the ruler tool active and visible true, they are
    // true, false, true; when conRegla is false, they stay true, true, true because triggering
    // changes nothing.
    for (bool esperado : {visible, conRegla ? !visible : visible, visible}) {
        QCOMPARE(herramienta->isChecked(), esperado);
        QCOMPARE(regla->isVisible(), esperado);
        QCOMPARE(visor->RulerVisible(), esperado);
        herramienta->trigger();
    }
}

void tst_VisorReporte::inicioYFin_data()
{
    QTest::addColumn<int>("paginas");
    QTest::addColumn<int>("ultima");
    QTest::newRow("una página") << 1 << 0;
    QTest::newRow("cinco páginas") << 5 << 4;
    // With no pages, both End and Start stay on 0 and the page box shows 0.
    QTest::newRow("sin páginas") << 0 << 0;
}

void tst_VisorReporte::inicioYFin()
{
    QFETCH(int, paginas);
    QFETCH(int, ultima);
    Informe informe;
    const QPointer<VisorReporte> visor = informe.Mostrar(Numeradas(paginas));
    QCOMPARE(visor->PaginaActual(), 0);
    Pulsar(visor, 20);
    QCOMPARE(visor->PaginaActual(), ultima);
    Pulsar(visor, 17);
    QCOMPARE(visor->PaginaActual(), 0);
    // The page box shows the page in view, counted from 1.
    Pulsar(visor, 20);
    auto *caja = visor->findChild<QSpinBox *>(u"CajaPagina"_s);
    QVERIFY(caja);
    // For five pages, the last index is 4 and the box shows 5.
    QCOMPARE(caja->value(), paginas == 0 ? 0 : ultima + 1);
}

void tst_VisorReporte::atrasYAdelante()
{
    Informe informe;
    const QPointer<VisorReporte> visor = informe.Mostrar(Numeradas(5));
    Pulsar(visor, 19); // next: page 2
    Pulsar(visor, 20); // last: page 5
    // History so far is pages 0, 1, 4; Atrás goes back to 1, then to 0, and Adelante returns to 1.
    Pulsar(visor, 23);
    QCOMPARE(visor->PaginaActual(), 1);
    Pulsar(visor, 23);
    QCOMPARE(visor->PaginaActual(), 0);
    Pulsar(visor, 24);
    QCOMPARE(visor->PaginaActual(), 1);
    Pulsar(visor, 18); // previous: a new step drops what lay ahead
    Pulsar(visor, 24);
    // Going to the previous page from 1 lands on 0 as a new step, which clears the forward
    // entries, so Adelante has nowhere to go and the view stays on 0.
    QCOMPARE(visor->PaginaActual(), 0);
}

void tst_VisorReporte::escCierraUnVisorYNoOtro()
{
    Informe factura; // answers Esc
    Informe cobranza; // has no key handling
    cobranza.atiendeTeclas = false;
    const QPointer<VisorReporte> deFactura = factura.Mostrar(Numeradas(1));
    const QPointer<VisorReporte> deCobranza = cobranza.Mostrar(Numeradas(1));

    // Esc typed where the focus is, in the pages, reaches the preview.
    QTest::keyClick(deCobranza->findChild<QScrollArea *>(u"Hojas"_s), Qt::Key_Escape);
    BorrarCerradas();
    QVERIFY(deCobranza);
    QVERIFY(deCobranza->isVisible());
    // Without a KeyPress handler, Esc neither closes the preview nor calls Terminate.
    QCOMPARE(cobranza.terminados, 0);

    QTest::keyClick(deFactura, Qt::Key_A); // other keys leave it open
    BorrarCerradas();
    QVERIFY(deFactura);
    QTest::keyClick(deFactura->findChild<QScrollArea *>(u"Hojas"_s), Qt::Key_Escape);
    BorrarCerradas();
    // Esc closed the preview and, after the deferred delete, destroyed it, with Terminate called
    // exactly once.
    QVERIFY(!deFactura);
    QCOMPARE(factura.terminados, 1);
    QVERIFY(deCobranza);
}

void tst_VisorReporte::imprimeConElRangoDeCadaCorrida()
{
    ImpresoraGrabadora impresora;
    Informe informe; // an earlier run left pages 2 to 3
    const DocumentoCompartido documento = Numeradas(4);
    const QPointer<VisorReporte> visor = informe.Mostrar(documento);
    // Here -1 at both ends means all pages, as the "todas" row of paginasDelRango shows.
    QCOMPARE(visor->Ajustes().Printer.FromPage, -1);
    QCOMPARE(visor->Ajustes().Printer.ToPage, -1);
    Pulsar(visor, 2);
    // The recorder notes the page count and the range, and keeps a pointer to the exact document
    // printed, which is compared below with the shared document the test holds.
    QCOMPARE(impresora.impresos, QStringList{u"4 páginas, -1 a -1"_s});
    QCOMPARE(impresora.ultimo, documento.get());
}

void tst_VisorReporte::paginasDelRango_data()
{
    QTest::addColumn<int>("desde");
    QTest::addColumn<int>("hasta");
    QTest::addColumn<QString>("impreso");
    QTest::newRow("todas") << -1 << -1 << u"Página 1 de 4\nPágina 2 de 4\nPágina 3 de 4\nPágina 4 de 4"_s;
    QTest::newRow("2 a 3") << 2 << 3 << u"Página 2 de 4\nPágina 3 de 4"_s;
    // A -1 end runs to the last page.
    QTest::newRow("de la 3 en adelante") << 3 << -1 << u"Página 3 de 4\nPágina 4 de 4"_s;
    // An end past the last page stops at page 4.
    QTest::newRow("más allá de la última") << 4 << 9 << u"Página 4 de 4"_s;
}

void tst_VisorReporte::paginasDelRango()
{
    // The system printer draws the range it is given as a PDF writer does.
    QFETCH(int, desde);
    QFETCH(int, hasta);
    QFETCH(QString, impreso);
    QTemporaryDir carpeta;
    const QString ruta = carpeta.filePath(u"impreso.pdf"_s);
    const DocumentoCompartido documento = Numeradas(4);
    {
        // The block ends the writer's life before TextoPdf reads the file.
        QPdfWriter pdf(ruta);
        pdf.setResolution(1440);
        pdf.setPageLayout(PaginaDelPapel(*documento));
        QVERIFY(ImprimirPaginas(pdf, *documento, desde, hasta));
    }
    QCOMPARE(TextoPdf(ruta), impreso);
}

void tst_VisorReporte::exportarDosVecesUnSoloDialogo()
{
    MensajesGrabadora mensajes;
    Informe primero;
    Informe segundo;
    const DocumentoCompartido uno = Paginas({{Texto(u"PRIMER REPORTE"_s, QRect(720, 720, 4000, 300))}});
    const DocumentoCompartido dos = Paginas({{Texto(u"SEGUNDO REPORTE"_s, QRect(720, 720, 4000, 300))}});
    const QPointer<VisorReporte> visorUno = primero.Mostrar(uno);
    const QPointer<VisorReporte> visorDos = segundo.Mostrar(dos);

    // Cleanup left no export dialog loaded.
    QVERIFY(!frmDestinoExportar::Cargado());
    Pulsar(visorUno, 5);
    const QPointer<frmDestinoExportar> dialogo = frmDestinoExportar::Cargado();
    QVERIFY(dialogo);
    QVERIFY(dialogo->isVisible());
    QCOMPARE(dialogo->Reporte, uno);
    QVERIFY(!dialogo->isModal());
    // Index 5 is the format whose file-name box is txtFilename[5] and whose output the test reads
    // back as reporte.txt.
    dialogo->cboExportFormat->setCurrentIndex(5);
    Pulsar(visorDos, 5);
    // A second Exportar reuses the open, non-modal dialog and points it at the second document.
    QCOMPARE(frmDestinoExportar::Cargado(), dialogo.data());
    QCOMPARE(dialogo->Reporte, dos);
    QCOMPARE(dialogo->cboExportFormat->currentIndex(), 5); // the same dialog, entries kept
    QVERIFY(visorUno && visorUno->isVisible());

    // The preview closed with Esc: its pages still export.
    QTest::keyClick(visorDos, Qt::Key_Escape);
    BorrarCerradas();
    QVERIFY(!visorDos);
    QTemporaryDir carpeta;
    dialogo->txtFilename[5]->setText(carpeta.filePath(u"reporte"_s));
    QTest::mouseClick(dialogo->btnOK, Qt::LeftButton);
    // MensajesGrabadora captures any message the export shows; none is expected.
    QCOMPARE(mensajes.textos(), QStringList());
    QFile archivo(carpeta.filePath(u"reporte.txt"_s));
    QVERIFY(archivo.open(QIODevice::ReadOnly));
    // Each text line is written with a CRLF ending.
    QCOMPARE(archivo.readAll(), QByteArray("SEGUNDO REPORTE\r\n"));
}

void tst_VisorReporte::buscarLlevaALaPagina()
{
    DialogosGuion dialogos;
    // DialogosGuion answers the search prompt with this text and counts prompts in pedidos.
    dialogos.respuesta = u"página 3"_s;
    Informe informe;
    const QPointer<VisorReporte> visor = informe.Mostrar(Numeradas(4));
    Pulsar(visor, 7);
    QCOMPARE(dialogos.pedidos, 1);
    // Numeradas(4) prints "Página n de 4" on each page, as paginasDelRango reads back, so the
    // match is the third page, index 2.
    QCOMPARE(visor->PaginaActual(), 2);
    // Searching on starts after the page in view and comes round.
    dialogos.respuesta = u"de 4"_s;
    Pulsar(visor, 7);
    QCOMPARE(visor->PaginaActual(), 3);
    Pulsar(visor, 7);
    QCOMPARE(visor->PaginaActual(), 0);
}

void tst_VisorReporte::modalEsperaAlCierre()
{
    Informe informe;
    AjustesVisor ajustes;
    ModEstandar::ConfiguraVisorReporte(ajustes);
    EventosVisor eventos;
    eventos.KeyPress = [](VisorReporte &visor, int &tecla) { ModEstandar::AtenderTeclaVisor(visor, tecla); };
    eventos.Terminate = [&informe] { ++informe.terminados; };
    // Built directly rather than through Mostrar, so informe.visor stays null and the destructor
    // deletes nothing; the events are copied, not moved.
    const QPointer<VisorReporte> visor = new VisorReporte(Numeradas(2), ajustes, eventos);
    // Esc once the wait has begun: the call returns only after it.
    QMetaObject::invokeMethod(
        visor, [&visor] { QTest::keyClick(visor.data(), Qt::Key_Escape); }, Qt::QueuedConnection);
    visor->MostrarModal();
    // By the time MostrarModal returns, the preview has been closed and destroyed, and Terminate
    // has run once.
    QVERIFY(!visor);
    QCOMPARE(informe.terminados, 1);
}

KANTELO_PRUEBA(tst_VisorReporte)

#include "tst_VisorReporte.moc"
