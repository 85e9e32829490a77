/*
 * Tests the printer set-up window against each engine. The window loads CAJA and CARTA from
 * IMPRESORAS into txtTicket and txtFactura. The printer dialogs (scripted by DialogosGuion) or the
 * keyboard change them, and CmdGuardar writes them back and closes the window. The helpers read
 * the table back sorted, insert CAJA/CARTA pairs and find child widgets by name. Cerrada waits for
 * the guarded pointer to empty, since closing deletes the window. The cases cover empty and NULL
 * rows, unusual text, rows changed by another workstation between load and save, failed reads and
 * saves, and opening from the menu.
 */
#include "BaseDePrueba.h"
#include "DialogosGuion.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"
#include "VentanasPrueba.h"

#include "company/RegistroEmpresa.h"
#include "company/frmImpresoras.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/Sesion.h"

#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Registry name used to open the window and, in cleanup, to close it.
const QString Nombre = u"frmImpresoras"_s;

// Every row of the table as "CAJA|CARTA", NULL as "<null>", sorted.
QStringList Filas()
{
    QStringList filas;
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    // A failed read returns one marker entry, so it can never match an expected empty table.
    if (!q.exec(u"SELECT CAJA, CARTA FROM IMPRESORAS"_s))
        return {u"<falló la lectura>"_s};
    while (q.next()) {
        auto texto = [&q](int i) { return q.value(i).isNull() ? u"<null>"_s : q.value(i).toString(); };
        filas << texto(0) + u'|' + texto(1);
    }
    // Sorted, so checks with several rows do not depend on the order the engine returns.
    filas.sort();
    return filas;
}

// Takes variants so that Nulo() can be bound to store SQL NULL.
bool Insertar(const QVariant &caja, const QVariant &carta)
{
    return Ejecutar(u"INSERT INTO IMPRESORAS (CAJA, CARTA) VALUES (?, ?)"_s, {caja, carta});
}

// Rows given as CAJA, CARTA, CAJA, CARTA...
bool InsertarFilas(const QVariantList &valores)
{
    // Consumes values in pairs: {A, B, C, D} inserts A|B and C|D. An odd last value is ignored,
    // and an empty list inserts nothing.
    for (qsizetype i = 0; i + 1 < valores.size(); i += 2)
        if (!Insertar(valores[i], valores[i + 1]))
            return false;
    return true;
}

// A null variant typed as a string, so the bound parameter stores SQL NULL.
QVariant Nulo()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// Returns null for a null window instead of dereferencing it. After the window is deleted, the
// QPointer passed in converts to null.
template <class Control> Control *Hijo(QWidget *ventana, const QString &nombre)
{
    return ventana ? ventana->findChild<Control *>(nombre) : nullptr;
}

} // namespace

// The printer set-up: what it reads, what the dialog and the keyboard put
// in its boxes, and how its save writes the table's single row.
class tst_frmImpresoras : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void cargar_data();
    void cargar();
    void elegirImpresora_data();
    void elegirImpresora();
    void textosGuardadosTalCual_data();
    void textosGuardadosTalCual();
    void guardar_data();
    void guardar();
    void primeraVezSinNombres_data() { AgregarMotores(); }
    void primeraVezSinNombres();
    void salirNoEscribe_data() { AgregarMotores(); }
    void salirNoEscribe();
    void guardadoFallido_data() { AgregarMotores(); }
    void guardadoFallido();
    void lecturaFallidaCierra_data() { AgregarMotores(); }
    void lecturaFallidaCierra();
    void abreDesdeElMenu_data() { AgregarMotores(); }
    void abreDesdeElMenu();

private:
    // Opens the window through its registration, as the menu does.
    frmImpresoras *Abrir();
    // Replaces a box's text as a user would. Select-all plus Delete empties it first, and the
    // final check confirms the box holds exactly the typed text; empty text leaves it blank.
    void Escribir(const QString &caja, const QString &texto);
    void Pulsar(const QString &boton);
    // Waits up to espera milliseconds; a short wait is used to show the window stays open.
    bool Cerrada(int espera = 2000);

    BaseDePrueba m_base;
    QPointer<frmImpresoras> m_ventana;
};

void tst_frmImpresoras::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    RegistroEmpresa::RegistrarVentanas();
}

void tst_frmImpresoras::cleanup()
{
    CerrarYQuitar({Nombre});
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

frmImpresoras *tst_frmImpresoras::Abrir()
{
    m_ventana = qobject_cast<frmImpresoras *>(ModVentanas::Mostrar(Nombre));
    return m_ventana;
}

void tst_frmImpresoras::Escribir(const QString &caja, const QString &texto)
{
    auto *box = Hijo<QLineEdit>(m_ventana, caja);
    QVERIFY2(box, qPrintable(caja));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    Teclear(box, texto);
    QCOMPARE(box->text(), texto);
}

void tst_frmImpresoras::Pulsar(const QString &boton)
{
    auto *b = Hijo<QPushButton>(m_ventana, boton);
    QVERIFY2(b, qPrintable(boton));
    QTest::mouseClick(b, Qt::LeftButton);
}

bool tst_frmImpresoras::Cerrada(int espera)
{
    // Closing deletes the window once the event loop runs.
    return QTest::qWaitFor([this] { return m_ventana.isNull(); }, espera);
}

void tst_frmImpresoras::cargar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantList>("filas"); // CAJA, CARTA, CAJA, CARTA...
    QTest::addColumn<bool>("vacia");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("factura");
    for (const QString &m : BaseDePrueba::Motores()) {
        // An empty table is reported by TablaVacia and leaves both boxes blank.
        QTest::newRow(NombreFila(m, "tabla vacía")) << m << QVariantList{} << true << ""
                                                    << "";
        QTest::newRow(NombreFila(m, "una fila"))
            << m << QVariantList{u"EPSON TM-T20"_s, u"HP LaserJet"_s} << false << "EPSON TM-T20"
            << "HP LaserJet";
        // NULL columns still count as a row, but they show as empty text.
        QTest::newRow(NombreFila(m, "columnas NULL")) << m << QVariantList{Nulo(), Nulo()} << false << ""
                                                      << "";
        QTest::newRow(NombreFila(m, "textos vacíos")) << m << QVariantList{u""_s, u""_s} << false << ""
                                                      << "";
    }
}

void tst_frmImpresoras::cargar()
{
    QFETCH(QVariantList, filas);
    QFETCH(bool, vacia);
    QFETCH(QString, ticket);
    QFETCH(QString, factura);
    QVERIFY(InsertarFilas(filas));

    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->TablaVacia(), vacia);
    QCOMPARE(Hijo<QLineEdit>(m_ventana, u"txtTicket"_s)->text(), ticket);
    QCOMPARE(Hijo<QLineEdit>(m_ventana, u"txtFactura"_s)->text(), factura);
    // The window has no title and no close button, so it is left only through its own commands.
    QCOMPARE(m_ventana->windowTitle(), QString());
    QVERIFY(!m_ventana->windowFlags().testFlag(Qt::WindowCloseButtonHint));
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmImpresoras::elegirImpresora_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("respuesta");
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("factura");
    for (const QString &m : BaseDePrueba::Motores()) {
        // A chosen printer goes into its own box and leaves the other box as loaded.
        QTest::newRow(NombreFila(m, "ticket elegido")) << m << "cmdTicket"
                                                       << "EPSON TM-T88"
                                                       << "EPSON TM-T88"
                                                       << "HP";
        QTest::newRow(NombreFila(m, "factura elegida")) << m << "cmdFactura"
                                                        << "Brother HL-1210W"
                                                        << "TICKETERA"
                                                        << "Brother HL-1210W";
        // An empty scripted answer stands for a cancelled dialog, which leaves both boxes as
        // loaded.
        QTest::newRow(NombreFila(m, "ticket cancelado")) << m << "cmdTicket"
                                                         << ""
                                                         << "TICKETERA"
                                                         << "HP";
        QTest::newRow(NombreFila(m, "factura cancelada")) << m << "cmdFactura"
                                                          << ""
                                                          << "TICKETERA"
                                                          << "HP";
    }
}

void tst_frmImpresoras::elegirImpresora()
{
    QFETCH(QString, boton);
    QFETCH(QString, respuesta);
    QFETCH(QString, ticket);
    QFETCH(QString, factura);
    QVERIFY(Insertar(u"TICKETERA"_s, u"HP"_s));
    DialogosGuion dialogos;
    // Scripted answer for the next printer dialog.
    dialogos.impresoras << respuesta;
    QVERIFY(Abrir());

    Pulsar(boton);
    // The dialog opens on the printer the box names.
    QCOMPARE(dialogos.impresorasPedidas, QStringList{boton == u"cmdTicket" ? u"TICKETERA"_s : u"HP"_s});
    QCOMPARE(Hijo<QLineEdit>(m_ventana, u"txtTicket"_s)->text(), ticket);
    QCOMPARE(Hijo<QLineEdit>(m_ventana, u"txtFactura"_s)->text(), factura);

    // What the dialog put in the box is what is saved.
    Pulsar(u"CmdGuardar"_s);
    // Saving closes the window; the table then holds the boxes' contents.
    QVERIFY(Cerrada());
    QCOMPARE(Filas(), QStringList{ticket + u'|' + factura});
}

void tst_frmImpresoras::textosGuardadosTalCual_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "apóstrofos")) << m << u"O'Brien's HP \\\\SERVIDOR\\Caja'"_s;
        QTest::newRow(NombreFila(m, "fragmento SQL")) << m << u"x'); DROP TABLE IMPRESORAS; --"_s;
        QTest::newRow(NombreFila(m, "comillas y signos")) << m << u"<&> \"Caja\" ; %_"_s;
        QTest::newRow(NombreFila(m, "acentos y eñe")) << m << u"Impresión Añil ÁÉÍÓÚ"_s;
        // A name longer than 300 characters must also come back unchanged.
        QTest::newRow(NombreFila(m, "más de 300")) << m << QString(310, u'X');
    }
}

void tst_frmImpresoras::textosGuardadosTalCual()
{
    QFETCH(QString, texto);
    // A prefixed variant, so the second save swaps the two values and shows that the existing row
    // is updated.
    const QString otra = u"Otra "_s + texto;
    MensajesGrabadora mensajes;

    // First opening: the row is inserted.
    QVERIFY(Abrir());
    QVERIFY(m_ventana->TablaVacia());
    Escribir(u"txtTicket"_s, texto);
    Escribir(u"txtFactura"_s, otra);
    Pulsar(u"CmdGuardar"_s);
    QVERIFY(Cerrada());
    QCOMPARE(Filas(), QStringList{texto + u'|' + otra});

    // Second opening shows them unchanged; its save updates the same row.
    QVERIFY(Abrir());
    QVERIFY(!m_ventana->TablaVacia());
    QCOMPARE(Hijo<QLineEdit>(m_ventana, u"txtTicket"_s)->text(), texto);
    QCOMPARE(Hijo<QLineEdit>(m_ventana, u"txtFactura"_s)->text(), otra);
    Escribir(u"txtTicket"_s, otra);
    Escribir(u"txtFactura"_s, texto);
    Pulsar(u"CmdGuardar"_s);
    QVERIFY(Cerrada());
    QCOMPARE(Filas(), QStringList{otra + u'|' + texto});
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmImpresoras::guardar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QVariantList>("antes");   // rows when the window loads
    QTest::addColumn<QVariantList>("despues"); // rows another workstation leaves before the save
    QTest::addColumn<QString>("ticket");
    QTest::addColumn<QString>("factura");
    QTest::addColumn<QStringList>("filas");
    const QVariantList fila{u"A"_s, u"B"_s};
    const QVariantList dos{u"A"_s, u"B"_s, u"C"_s, u"D"_s};
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "primera vez, solo ticket"))
            << m << QVariantList{} << QVariantList{} << "TICKETERA"
            << "" << QStringList{"TICKETERA|"};
        QTest::newRow(NombreFila(m, "primera vez, solo factura"))
            << m << QVariantList{} << QVariantList{} << ""
            << "HP" << QStringList{"|HP"};
        // Clearing both boxes stores empty strings, not NULL, which Filas would show as "<null>".
        QTest::newRow(NombreFila(m, "ambas borradas")) << m << fila << fila << ""
                                                       << "" << QStringList{"|"};
        // With two stored rows, the save changes both of them.
        QTest::newRow(NombreFila(m, "dos filas, ambas cambian")) << m << dos << dos << "T"
                                                                 << "F" << QStringList{"T|F", "T|F"};
        // The window loaded an empty table, but a row appeared before the save. The save still
        // leaves a single row, so whether to insert or update is decided at save time.
        QTest::newRow(NombreFila(m, "otra estación guardó antes")) << m << QVariantList{} << fila << "T"
                                                                   << "F" << QStringList{"T|F"};
        // The row loaded was removed before the save, so the save inserts one.
        QTest::newRow(NombreFila(m, "otra estación borró la fila")) << m << fila << QVariantList{} << "T"
                                                                    << "F" << QStringList{"T|F"};
    }
}

void tst_frmImpresoras::guardar()
{
    QFETCH(QVariantList, antes);
    QFETCH(QVariantList, despues);
    QFETCH(QString, ticket);
    QFETCH(QString, factura);
    QFETCH(QStringList, filas);
    QVERIFY(InsertarFilas(antes));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());

    // Acts as the other workstation: the table is replaced between the load and the save.
    QVERIFY(Ejecutar(u"DELETE FROM IMPRESORAS"_s));
    QVERIFY(InsertarFilas(despues));
    Escribir(u"txtTicket"_s, ticket);
    Escribir(u"txtFactura"_s, factura);
    Pulsar(u"CmdGuardar"_s);
    QVERIFY(Cerrada());
    QCOMPARE(Filas(), filas);
    QCOMPARE(mensajes.textos(), QStringList());
    // No transaction may be left open after the save.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

void tst_frmImpresoras::primeraVezSinNombres()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    // Typing and then clearing leaves the box empty through real edits.
    Escribir(u"txtTicket"_s, u"x"_s);
    Escribir(u"txtTicket"_s, u""_s);
    Pulsar(u"CmdGuardar"_s);
    // With the table empty and both names blank, the save warns to pick a printer and still closes
    // without writing a row.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Ninguno),
             QStringList{u"Kantelo | Seleccione una  impresora"_s});
    QVERIFY(Cerrada());
    QCOMPARE(Filas(), QStringList());
}

void tst_frmImpresoras::salirNoEscribe()
{
    MensajesGrabadora mensajes;
    DialogosGuion dialogos;
    dialogos.impresoras << u"EPSON"_s;
    QVERIFY(Insertar(u"A"_s, u"B"_s));
    QVERIFY(Abrir());
    // The dialog fills txtTicket and txtFactura is typed, then Cancelar must close without writing
    // either.
    Pulsar(u"cmdTicket"_s);
    Escribir(u"txtFactura"_s, u"HP"_s);
    Pulsar(u"cmdCancelar"_s);
    QVERIFY(Cerrada());
    QCOMPARE(Filas(), QStringList{u"A|B"_s});
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmImpresoras::guardadoFallido()
{
    MensajesGrabadora mensajes;
    QVERIFY(Insertar(u"A"_s, u"B"_s));
    QVERIFY(Abrir());
    Escribir(u"txtTicket"_s, u"T"_s);
    // The table is dropped after the load, so only the save fails.
    QVERIFY(Ejecutar(u"DROP TABLE IMPRESORAS"_s));

    // Captures the error window; it must appear once, with a description that mentions the
    // printers table.
    CierreVentanaErrores usuario;
    Pulsar(u"CmdGuardar"_s);
    QCOMPARE(usuario.veces, 1);
    QVERIFY2(usuario.descripcion.contains(u"impresoras"_s, Qt::CaseInsensitive),
             qPrintable(usuario.descripcion));
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Ha ocurrido un error, intentelo nuevamente"_s});
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    // The window stays, with what was typed, for another try.
    QVERIFY(!Cerrada(100));
    QVERIFY(m_ventana->isVisible());
    QCOMPARE(Hijo<QLineEdit>(m_ventana, u"txtTicket"_s)->text(), u"T"_s);

    // The table back, the same window saves.
    QVERIFY(Ejecutar(u"CREATE TABLE IMPRESORAS (CAJA VARCHAR(300), CARTA VARCHAR(300))"_s));
    mensajes.limpiar();
    Pulsar(u"CmdGuardar"_s);
    QVERIFY(Cerrada());
    QCOMPARE(Filas(), QStringList{u"T|B"_s});
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmImpresoras::lecturaFallidaCierra()
{
    MensajesGrabadora mensajes;
    // Dropped before opening, so the initial read fails.
    QVERIFY(Ejecutar(u"DROP TABLE IMPRESORAS"_s));
    CierreVentanaErrores usuario;
    QVERIFY(Abrir());
    QCOMPARE(usuario.veces, 1);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Ha ocurrido un error, intentelo nuevamente"_s});
    // Blank boxes never get the chance to overwrite the stored names.
    QVERIFY(Cerrada());
}

void tst_frmImpresoras::abreDesdeElMenu()
{
    // CAJERO holds the printers right (PIMPRESORAS = 1) and becomes the session user before the
    // main window is built.
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ACTIVADO, PIMPRESORAS) VALUES (?, ?, ?, ?)"_s,
                     {u"CAJERO"_s, u"CAJERO"_s, 1, 1}));
    ModEstandar::UsuarioSesion = u"CAJERO"_s;
    MensajesGrabadora mensajes;
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));

    QAction *entrada = EntradaDelMenu(*principal, u"Impresoras"_s);
    QVERIFY(entrada);
    // The menu entry is enabled for a user with the printers right.
    QVERIFY(entrada->isEnabled());
    entrada->trigger();

    m_ventana = qobject_cast<frmImpresoras *>(ModVentanas::Abierta(Nombre));
    QVERIFY(m_ventana);
    QVERIFY(m_ventana->isVisible());
    auto *marco = qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget());
    QVERIFY(marco);
    // The window opens as a subwindow of the main window's MDI area.
    QCOMPARE(marco->mdiArea(), principal->mdiArea);
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmImpresoras)
#include "tst_frmImpresoras.moc"
