/*
 * Tests the PAC endpoints browser frmGridPacs and its editor frmPacs on each database engine. init
 * opens the row's database, creates the PACS table and registers both windows so ModVentanas can
 * open them by name. Most tests seed three providers with TresPacs, open the grid, and read back
 * grid cells with FilasDe or stored columns with Fila. Agregar opens the editor through the grid's
 * add button, as a user would. Message recorders pin down which dialogs appear, and cleanup closes
 * the editor before the grid, then clears the session user and the database.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "PruebasPac.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "core/base/Geometria.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/Sesion.h"
#include "pac/RegistroPac.h"
#include "pac/frmGridPacs.h"
#include "pac/frmPacs.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Nombre = u"frmGridPacs"_s;
const QString Editor = u"frmPacs"_s;
// ATEB's password. The tests check that it appears in no text of the grid or the editor.
const QString Secreto = u"s3creto-ateb"_s;

QStringList Direcciones(const QString &pac)
{
    QStringList direcciones;
    // Eight addresses in PACS column order, from stamping to retention cancellation; the host
    // comes from the lowercased name and the path from the use.
    for (const QString &uso : {u"soap"_s, u"post"_s, u"soapcan"_s, u"postcan"_s, u"soapret"_s, u"postret"_s,
                               u"soapretcan"_s, u"postretcan"_s})
        direcciones << u"https://"_s + pac.toLower() + u".example/"_s + uso;
    return direcciones;
}

// ATEB with its account, DFACTURE without one, and a name stored in mixed
// case whose user has an empty password.
bool TresPacs()
{
    // Three account cases: ATEB with user and password, DFACTURE with null user and password, and
    // Prodigia with an empty-string password.
    return PruebasPac::AgregarPac(1, u"ATEB"_s, Direcciones(u"ATEB"_s), u"UATEB"_s, Secreto) &&
           PruebasPac::AgregarPac(2, u"DFACTURE"_s, Direcciones(u"DFACTURE"_s), QVariant(), QVariant()) &&
           PruebasPac::AgregarPac(3, u"Prodigia"_s, Direcciones(u"Prodigia"_s), u"uprod"_s, u""_s);
}

// A stored row as "ID|PAC|PARTIDA|PRINCIPAL|eight addresses|user|password".
QString Fila(const QString &condicion, const QVariantList &valores)
{
    const QStringList columnas = {u"ID"_s,         u"PAC"_s,        u"PARTIDA"_s,       u"PRINCIPAL"_s,
                                  u"URLSOAP"_s,    u"URLPOST"_s,    u"URLSOAPCAN"_s,    u"URLPOSTCAN"_s,
                                  u"URLSOAPRET"_s, u"URLPOSTRET"_s, u"URLSOAPRETCAN"_s, u"URLPOSTRETCAN"_s,
                                  u"USUARIOPAC"_s, u"PASSWORDPAC"_s};
    QStringList celdas;
    for (const QString &columna : columnas) {
        // One query per column. COALESCE turns NULL into "(null)", so a null column is told apart
        // from an empty string, and an invalid value when no row matches becomes "(sin fila)".
        const QVariant valor = Valor(u"SELECT COALESCE(CAST("_s + columna +
                                         u" AS TEXT), '(null)') FROM PACS WHERE "_s + condicion,
                                     valores);
        celdas << (valor.isValid() ? valor.toString() : u"(sin fila)"_s);
    }
    return celdas.join(u'|');
}

} // namespace

// The PAC endpoints browser and its editor: listing with the addresses
// hidden and no password shown, the prefix search, adding with the next
// identifier, the required addresses, modifying the addresses only, a
// failed save, and the menu entry.
class tst_frmGridPacs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void lista_data() { AgregarMotores(); }
    void lista();
    void busca_data();
    void busca();
    void recargaAlActivarse_data() { AgregarMotores(); }
    void recargaAlActivarse();
    void agregar_data();
    void agregar();
    void requeridas_data();
    void requeridas();
    void modificar_data() { AgregarMotores(); }
    void modificar();
    void modificarSinFilas_data() { AgregarMotores(); }
    void modificarSinFilas();
    void falloNoConfirma_data();
    void falloNoConfirma();
    void abreDesdeElMenu_data() { AgregarMotores(); }
    void abreDesdeElMenu();

private:
    // Stores the window in m_ventana and returns it; null when the cast fails.
    frmGridPacs *Abrir() { return m_ventana = qobject_cast<frmGridPacs *>(ModVentanas::Mostrar(Nombre)); }
    frmPacs *EditorAbierto() { return qobject_cast<frmPacs *>(ModVentanas::Abierta(Editor)); }
    // Opens the editor in add mode and fills the addresses given, in the
    // order of the editor's boxes; blanks where the list ends early.
    frmPacs *Agregar(const QStringList &direcciones);

    BaseDePrueba m_base;
    // A QPointer becomes null once the window is destroyed, so later checks see a closed grid as
    // null.
    QPointer<frmGridPacs> m_ventana;
};

void tst_frmGridPacs::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(PruebasPac::Crear());
    RegistroPac::RegistrarVentanas();
}

void tst_frmGridPacs::cleanup()
{
    // The editor is closed before the grid.
    CerrarYQuitar({Editor, Nombre});
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

frmPacs *tst_frmGridPacs::Agregar(const QStringList &direcciones)
{
    // Returns null when the grid or the editor does not open; callers check the result with
    // QVERIFY.
    if (!Abrir())
        return nullptr;
    QTest::mouseClick(m_ventana->cmdAgregar, Qt::LeftButton);
    frmPacs *editor = EditorAbierto();
    if (!editor)
        return nullptr;
    const QList<QLineEdit *> cajas = {editor->txtURLSoap,
                                      editor->txtUrlPost,
                                      editor->txtUrlSoapCancelacion,
                                      editor->txtUrlPostCancelacion,
                                      editor->txtUrlSoapRet,
                                      editor->txtUrlPostRet,
                                      editor->txtUrlSoapRetCancelacion,
                                      editor->txtUrlPostRetCancelacion};
    for (int i = 0; i < cajas.size(); ++i)
        cajas[i]->setText(direcciones.value(i));
    return editor;
}

void tst_frmGridPacs::lista()
{
    QVERIFY(TresPacs());
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->windowTitle(), u"Consulta Pacs"_s);
    QCOMPARE(m_ventana->Filas(), 3);
    // Column 0 holds IDs and column 1 names, in ID order.
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 1), (QStringList{u"ATEB"_s, u"DFACTURE"_s, u"Prodigia"_s}));
    // The retention addresses and the user show; a set password only as
    // its mask, so the secret never reaches the grid.
    QCOMPARE(FilasDe(m_ventana->DataGrid1).first().split(u'|').mid(8),
             (QStringList{u"https://ateb.example/soapret"_s, u"https://ateb.example/postret"_s,
                          u"https://ateb.example/soapretcan"_s, u"https://ateb.example/postretcan"_s,
                          u"UATEB"_s, u"********"_s}));
    // Only a password with content is masked. DFACTURE's null and Prodigia's empty password both
    // show blank.
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 13), (QStringList{u"********"_s, QString(), QString()}));
    QCOMPARE(PruebasPac::Revelados(m_ventana, {Secreto}), QStringList());

    const QList<int> anchos = {700, 1000, 700, 700};
    // Fourteen columns, of which only 4 to 7, the stamping and cancellation addresses, are hidden.
    for (int c = 0; c < 14; ++c) {
        QCOMPARE(m_ventana->DataGrid1->isColumnHidden(c), c >= 4 && c <= 7);
        // The given width, widened where the header would not fit in it.
        if (c < anchos.size()) {
            const int ancho = m_ventana->DataGrid1->columnWidth(c);
            const QString encabezado = m_ventana->DataGrid1->model()->headerData(c, Qt::Horizontal).toString();
            // Twips converts the twip widths into pixels. The column must be at least that wide
            // and wider than its header text.
            QVERIFY(ancho >= Twips(anchos[c]));
            QVERIFY(QFontMetrics(m_ventana->DataGrid1->horizontalHeader()->font()).horizontalAdvance(encabezado) <
                    ancho);
        }
    }
    QCOMPARE(PruebasPac::Elementos(m_ventana->cmbBuscar), (QStringList{u"PAC"_s, u"USUARIOPAC"_s}));
    QCOMPARE(m_ventana->cmbBuscar->currentText(), u"PAC"_s);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridPacs::busca_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("ids");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Prefix match in any case: "pro" finds Prodigia. Buscar returns the box's text, which is
        // the typed text in upper case.
        QTest::newRow(NombreFila(m, "prefijo en cualquier caso")) << m << "PAC"
                                                                  << "pro" << QStringList{u"3"_s};
        // A match inside the name does not count; only the start of the name does.
        QTest::newRow(NombreFila(m, "solo al principio")) << m << "PAC"
                                                          << "teb" << QStringList();
        // An apostrophe finds nothing and raises no message.
        QTest::newRow(NombreFila(m, "apóstrofo")) << m << "PAC"
                                                  << "o'" << QStringList();
        QTest::newRow(NombreFila(m, "usuario")) << m << "USUARIOPAC"
                                                << "u" << QStringList{u"1"_s, u"3"_s};
        // Empty text on USUARIOPAC returns every row with a non-null user, so DFACTURE is left out
        // but Prodigia's user still matches.
        QTest::newRow(NombreFila(m, "usuario sin NULL")) << m << "USUARIOPAC"
                                                         << "" << QStringList{u"1"_s, u"3"_s};
    }
}

void tst_frmGridPacs::busca()
{
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(QStringList, ids);
    QVERIFY(TresPacs());
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(PruebasPac::Buscar(m_ventana, columna, texto), texto.toUpper());
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0), ids);
    // Reloading for the search keeps the address columns hidden.
    QCOMPARE(m_ventana->DataGrid1->isColumnHidden(5), true);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridPacs::recargaAlActivarse()
{
    QVERIFY(TresPacs());
    MensajesGrabadora mensajes;
    // A shown MDI area with a second subwindow, so the grid can lose activation and regain it.
    QMdiArea area;
    area.resize(1200, 900);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));
    auto *rejilla = new frmGridPacs;
    QMdiSubWindow *marco = area.addSubWindow(rejilla);
    marco->show();
    QMdiSubWindow *otra = area.addSubWindow(new QWidget);
    otra->show();
    area.setActiveSubWindow(marco);

    QCOMPARE(PruebasPac::Buscar(rejilla, u"USUARIOPAC"_s, u"u"_s), u"U"_s);
    QCOMPARE(FilasDe(rejilla->DataGrid1, 0), (QStringList{u"1"_s, u"3"_s}));
    // A row added elsewhere (the editor, provisioning) shows when the user
    // comes back; the typed text stays but no longer filters.
    QVERIFY(PruebasPac::AgregarPac(4, u"OTRO"_s, {}, QVariant(), QVariant()));
    // Activating the other subwindow and then the grid again triggers the reload.
    area.setActiveSubWindow(otra);
    area.setActiveSubWindow(marco);
    // QTRY_COMPARE polls, because the reload may happen after the activation event.
    QTRY_COMPARE(FilasDe(rejilla->DataGrid1, 0), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s}));
    // The search column returns to PAC while the typed "U" stays in the box, and all four rows
    // show.
    QCOMPARE(rejilla->cmbBuscar->currentText(), u"PAC"_s);
    QCOMPARE(rejilla->Text1->text(), u"U"_s);
    QVERIFY(rejilla->DataGrid1->isColumnHidden(4));
    QCOMPARE(mensajes.textos(), QStringList());
    area.closeAllSubWindows();
}

void tst_frmGridPacs::agregar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("conPacs");
    QTest::addColumn<QString>("esperado");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "tabla vacía")) << m << false << "1";
        // The new ID is one above the largest existing ID, and 1 on an empty table.
        QTest::newRow(NombreFila(m, "tras 1 a 3")) << m << true << "4";
    }
}

void tst_frmGridPacs::agregar()
{
    QFETCH(bool, conPacs);
    QFETCH(QString, esperado);
    if (conPacs)
        QVERIFY(TresPacs());
    MensajesGrabadora mensajes;
    // The first address has an apostrophe, and only five are given, so the three
    // retention-cancellation boxes stay blank.
    const QStringList direcciones = {u"https://n.example/o'soap"_s, u"https://n.example/post"_s,
                                     u"https://n.example/soapcan"_s, u"https://n.example/postcan"_s,
                                     u"https://n.example/ret"_s};
    QPointer<frmPacs> editor = Agregar(direcciones);
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Agregando un Pac"_s);
    QCOMPARE(editor->Label1->text(), u"Consulta de Acceso de Pacs"_s);
    // In add mode the ID, PARTIDA and PRINCIPAL numbers are disabled; only the PAC combo is
    // editable.
    for (QWidget *numero :
         {static_cast<QWidget *>(editor->TDBNID), static_cast<QWidget *>(editor->TDBNPartida),
          static_cast<QWidget *>(editor->TDBNPrincipal)})
        QVERIFY(!numero->isEnabled());
    QVERIFY(editor->cmbPac->isEnabled());
    QCOMPARE(editor->cmbPac->currentText(), u"Seleccione Pac"_s);
    // The combo offers the stored names and starts on the prompt text.
    QCOMPARE(PruebasPac::Elementos(editor->cmbPac),
             conPacs ? (QStringList{u"ATEB"_s, u"DFACTURE"_s, u"Prodigia"_s}) : QStringList());

    editor->cmbPac->setEditText(u"NUEVO"_s);
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Datos Almacenados Correctamente."_s});
    QVERIFY(!editor || !editor->isVisible());
    // ID, PARTIDA and PRINCIPAL all take the new number. Five addresses follow, then five empty
    // fields for three addresses, the user and the password, stored as empty strings rather than
    // NULL.
    QCOMPARE(Fila(u"PAC = ?"_s, {u"NUEVO"_s}),
             QStringList({esperado, u"NUEVO"_s, esperado, esperado}).join(u'|') + u'|' +
                 direcciones.join(u'|') + u"|||||"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PACS"_s), conPacs ? 4 : 1);
    // The grid does not reload on its own here, so it is reloaded before reading the new last ID.
    m_ventana->ActualizaGridPacs();
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 0).last(), esperado);
}

void tst_frmGridPacs::requeridas_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QList<int>>("vacias");
    QTest::addColumn<QStringList>("vistos");
    QTest::addColumn<QString>("foco");
    // Builds each expected warning as "title | text"; the title's double space is part of the
    // text.
    const auto aviso = [](const char *campo) -> QString {
        const QString nombre = QString::fromLatin1(campo);
        return u"ZORVATFAC (Validando  el campo "_s + nombre + u") | El campo "_s + nombre +
               u" es requerido"_s;
    };
    for (const QString &m : BaseDePrueba::Motores()) {
        // Each blank required box gives its own warning, and focus ends on the last box rejected.
        QTest::newRow(NombreFila(m, "timbrado en blanco"))
            << m << QList<int>{0, 1} << QStringList{aviso("URLSoap"), aviso("UrlPost")} << "txtUrlPost";
        QTest::newRow(NombreFila(m, "cancelación en blanco"))
            << m << QList<int>{2, 3} << QStringList{aviso("UrlSoapCancelacion"), aviso("UrlPostCancelacion")}
            << "txtUrlPostCancelacion";
        // Retention addresses are optional: five blank boxes but only URLSoap is warned about.
        QTest::newRow(NombreFila(m, "soap y retenciones"))
            << m << QList<int>{0, 4, 5, 6, 7} << QStringList{aviso("URLSoap")} << "txtURLSoap";
        // With only the retention addresses blank the save goes through and one row is stored.
        QTest::newRow(NombreFila(m, "retenciones en blanco"))
            << m << QList<int>{4, 5, 6, 7} << QStringList() << "";
    }
}

void tst_frmGridPacs::requeridas()
{
    QFETCH(QList<int>, vacias);
    QFETCH(QStringList, vistos);
    QFETCH(QString, foco);
    MensajesGrabadora mensajes;
    QStringList direcciones = Direcciones(u"N"_s);
    for (int i : vacias)
        direcciones[i] = u"  "_s; // blanks count as empty
    QPointer<frmPacs> editor = Agregar(direcciones);
    QVERIFY(editor);
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    if (vistos.isEmpty()) {
        QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
                 QStringList{u"Kantelo | Datos Almacenados Correctamente."_s});
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PACS"_s), 1);
        return;
    }
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), vistos);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM PACS"_s), 0);
    QVERIFY(editor && editor->isVisible());
    const QList<QLineEdit *> requeridas = {editor->txtURLSoap, editor->txtUrlPost,
                                           editor->txtUrlSoapCancelacion, editor->txtUrlPostCancelacion};
    for (int i = 0; i < requeridas.size(); ++i)
        QCOMPARE(Fondo(requeridas[i]), vacias.contains(i) ? MarcasCaja::Rechazado : MarcasCaja::Blanco);
    QVERIFY(editor->focusWidget());
    QCOMPARE(editor->focusWidget()->objectName(), foco);
}

void tst_frmGridPacs::modificar()
{
    QVERIFY(TresPacs());
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    // Selects the ATEB row before asking to modify it.
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(0, 0));
    QTest::mouseClick(m_ventana->cmdModificar, Qt::LeftButton);
    QPointer<frmPacs> editor = EditorAbierto();
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Modificando un Pac"_s);
    QCOMPARE(editor->TDBNID->value(), 1);
    QCOMPARE(editor->cmbPac->currentText(), u"ATEB"_s);
    // In modify mode the ID, both numbers and the name are disabled, so only addresses can change.
    for (QWidget *cerrado :
         {static_cast<QWidget *>(editor->TDBNID), static_cast<QWidget *>(editor->TDBNPartida),
          static_cast<QWidget *>(editor->TDBNPrincipal), static_cast<QWidget *>(editor->cmbPac)})
        QVERIFY(!cerrado->isEnabled());
    QCOMPARE(editor->txtUrlPostRetCancelacion->text(), u"https://ateb.example/postretcan"_s);
    QCOMPARE(PruebasPac::Revelados(editor, {Secreto}), QStringList());

    const QString otroAntes = Fila(u"ID = ?"_s, {2});
    editor->txtURLSoap->clear();
    // Teclear types the text as key events, apostrophe included.
    Teclear(editor->txtURLSoap, u"https://nueva.example/o'k"_s);
    editor->txtUrlSoapRet->clear();
    QTest::mouseClick(editor->cmdAceptar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Datos Modificados Correctamente."_s});
    QVERIFY(!editor || !editor->isVisible());
    QStringList esperadas = Direcciones(u"ATEB"_s);
    esperadas[0] = u"https://nueva.example/o'k"_s;
    // A cleared address is stored as an empty string, not NULL, since Fila would show "(null)".
    esperadas[4].clear();
    // The account survives the modify: the user and the secret are kept even though the editor
    // never shows the password.
    QCOMPARE(Fila(u"ID = ?"_s, {1}), u"1|ATEB|1|1|"_s + esperadas.join(u'|') + u"|UATEB|"_s + Secreto);
    // Other rows stay untouched.
    QCOMPARE(Fila(u"ID = ?"_s, {2}), otroAntes);
}

void tst_frmGridPacs::modificarSinFilas()
{
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->Filas(), 0);
    // With no rows, Modificar opens no editor and shows no message.
    QTest::mouseClick(m_ventana->cmdModificar, Qt::LeftButton);
    QVERIFY(!EditorAbierto());
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridPacs::falloNoConfirma_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("modificar");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "agregar")) << m << false;
        QTest::newRow(NombreFila(m, "modificar")) << m << true;
    }
}

void tst_frmGridPacs::falloNoConfirma()
{
    // The table goes while the editor is open: the save's statement fails
    // and reaches the error window, not the confirmation.
    QFETCH(bool, modificar);
    QVERIFY(TresPacs());
    MensajesGrabadora mensajes;
    QPointer<frmPacs> editor;
    if (modificar) {
        QVERIFY(Abrir());
        QTest::mouseClick(m_ventana->cmdModificar, Qt::LeftButton);
        editor = EditorAbierto();
    } else {
        // In add mode m_ventana is set by Agregar through Abrir, so both branches have a grid
        // open.
        editor = Agregar(Direcciones(u"N"_s));
    }
    QVERIFY(editor);
    // PruebasPac::GuardarSinTabla returns an empty string when the outcome is as expected.
    QCOMPARE(PruebasPac::GuardarSinTabla(m_ventana, u"PACS"_s, editor, editor->cmdAceptar, mensajes),
             QString());
}

void tst_frmGridPacs::abreDesdeElMenu()
{
    QVERIFY(TresPacs());
    MensajesGrabadora mensajes;
    std::unique_ptr<MIDZorvat> principal;
    // The main window is held in principal for the whole test, while the grid is reached through
    // the menu entry named "Direcciones PAC".
    m_ventana = qobject_cast<frmGridPacs *>(
        PruebasPac::AbrirComoAdministrador(principal, u"Direcciones PAC"_s, Nombre));
    QVERIFY(m_ventana);
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 1), (QStringList{u"ATEB"_s, u"DFACTURE"_s, u"Prodigia"_s}));
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmGridPacs)
#include "tst_frmGridPacs.moc"
