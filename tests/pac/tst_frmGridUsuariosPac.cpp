/*
 * Qt Test cases for the PAC accounts grid window and its editor, run once per database engine row.
 * init fetches that engine, opens the test database, creates the PAC tables and registers the
 * windows; cleanup closes both windows by name, clears the session user and cleans the database.
 * Cuentas seeds three accounts and Cuenta reads one back for comparison. Each test opens the grid
 * through ModVentanas by name, and Modificar reaches the editor by selecting a grid row and
 * clicking cmdModificar. A MensajesGrabadora records every message shown, so most tests end by
 * expecting none.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "PruebasPac.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "core/base/Geometria.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "core/shell/Sesion.h"
#include "pac/RegistroPac.h"
#include "pac/frmGridUsuariosPac.h"
#include "pac/frmUsuariosPacs.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Registry names used to open and find the windows with ModVentanas and to close them in cleanup.
const QString Nombre = u"frmGridUsuariosPac"_s;
const QString Editor = u"frmUsuariosPacs"_s;
// Stored passwords. Tests use them to check that none shows in either window, and that a blank
// password leaves Secretos[1] in place.
const QStringList Secretos = {u"clave-uno"_s, u"clave-dos"_s};

// Two taxpayers at ATEB, one of them also at PRODIGIA without a password.
bool Cuentas()
{
    // The expected listing in lista starts with AAA/ATEB although BBB was inserted first, so that
    // test checks the grid's own order, not insertion order. The PRODIGIA row gets a NULL
    // password, which the grid shows blank.
    const QString insertar =
        u"INSERT INTO USUARIOSPACS (RFC, PAC, USUARIOPAC, PASSWORDPAC, CONTRATO) VALUES (?, ?, ?, ?, ?)"_s;
    // The && chain stops at the first failed insert and returns false, which the callers' QVERIFY
    // reports.
    return Ejecutar(insertar, {u"BBB010101BB2"_s, u"ATEB"_s, u"usuario2"_s, Secretos[1], u"C-2"_s}) &&
           Ejecutar(insertar, {u"AAA010101AA1"_s, u"ATEB"_s, u"usuario1"_s, Secretos[0], u"C-1"_s}) &&
           Ejecutar(insertar, {u"AAA010101AA1"_s, u"PRODIGIA"_s, u"prod1"_s, QVariant(), u"C-3"_s});
}

// The stored account as "user|password|contract".
QString Cuenta(const QString &rfc, const QString &pac)
{
    // Each column is read on its own with COALESCE, so a NULL comes back as "(null)" and is not
    // confused with an empty string; the PRODIGIA row gives "prod1|(null)|C-3". Only rfc and pac
    // are bound; the column names come from the fixed list below.
    QStringList celdas;
    for (const QString &columna : {u"USUARIOPAC"_s, u"PASSWORDPAC"_s, u"CONTRATO"_s})
        celdas << Valor(u"SELECT COALESCE("_s + columna +
                            u", '(null)') FROM USUARIOSPACS WHERE RFC = ? AND PAC = ?"_s,
                        {rfc, pac})
                      .toString();
    return celdas.join(u'|');
}

} // namespace

// The PAC accounts browser and its editor: listing with passwords masked,
// the prefix search, changing one taxpayer's password and contract only, a
// failed save, and the menu entry.
class tst_frmGridUsuariosPac : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    // Each _data function supplies the "motor" column, which init fetches for the current row.
    void lista_data() { AgregarMotores(); }
    void lista();
    void busca_data();
    void busca();
    void modificar_data();
    void modificar();
    void modificarSinFilas_data() { AgregarMotores(); }
    void modificarSinFilas();
    void falloNoConfirma_data() { AgregarMotores(); }
    void falloNoConfirma();
    void abreDesdeElMenu_data() { AgregarMotores(); }
    void abreDesdeElMenu();

private:
    // The result is kept in the QPointer m_ventana, which cleanup and modificarSinFilas rely on.
    // It is null when Mostrar returns nothing or something other than the grid.
    frmGridUsuariosPac *Abrir()
    {
        return m_ventana = qobject_cast<frmGridUsuariosPac *>(ModVentanas::Mostrar(Nombre));
    }
    // Opens the editor on the grid's row.
    frmUsuariosPacs *Modificar(int fila);

    BaseDePrueba m_base;
    // QPointer turns null if the grid is destroyed, so later checks never touch a deleted window.
    QPointer<frmGridUsuariosPac> m_ventana;
};

void tst_frmGridUsuariosPac::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(PruebasPac::Crear());
    RegistroPac::RegistrarVentanas();
}

void tst_frmGridUsuariosPac::cleanup()
{
    // Both windows are closed by name, so a test that fails midway still leaves none open for the
    // next one.
    CerrarYQuitar({Editor, Nombre});
    // Clears the session user so a user set by one test does not carry into the next.
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

frmUsuariosPacs *tst_frmGridUsuariosPac::Modificar(int fila)
{
    if (!Abrir())
        return nullptr;
    // Selects column 0 of the given row. On an empty model the index is invalid, and
    // modificarSinFilas expects no editor to open.
    m_ventana->DataGrid1->setCurrentIndex(m_ventana->DataGrid1->model()->index(fila, 0));
    QTest::mouseClick(m_ventana->cmdModificar, Qt::LeftButton);
    // The editor is looked up by name after the click; this is null when the click opened none.
    return qobject_cast<frmUsuariosPacs *>(ModVentanas::Abierta(Editor));
}

void tst_frmGridUsuariosPac::lista()
{
    QVERIFY(Cuentas());
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->windowTitle(), u"Consulta Usuarios PAC"_s);
    // Stored passwords show as "********" and the NULL one as an empty cell.
    QCOMPARE(FilasDe(m_ventana->DataGrid1), (QStringList{u"AAA010101AA1|ATEB|usuario1|********|C-1"_s,
                                                         u"BBB010101BB2|ATEB|usuario2|********|C-2"_s,
                                                         u"AAA010101AA1|PRODIGIA|prod1||C-3"_s}));
    // Revelados lists whichever of Secretos it finds in the window; an empty list means none of
    // them shows.
    QCOMPARE(PruebasPac::Revelados(m_ventana, Secretos), QStringList());
    // Expected widths of the five columns, passed through Twips before comparing with the grid.
    const QList<int> anchos = {1500, 1500, 1500, 1800, 2200};
    for (int c = 0; c < anchos.size(); ++c)
        QCOMPARE(m_ventana->DataGrid1->columnWidth(c), Twips(anchos[c]));
    QCOMPARE(PruebasPac::Elementos(m_ventana->cmbBuscar), (QStringList{u"PAC"_s, u"USUARIOPAC"_s}));
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridUsuariosPac::busca_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna");
    QTest::addColumn<QString>("texto");
    QTest::addColumn<QStringList>("usuarios");
    for (const QString &m : BaseDePrueba::Motores()) {
        // "pr" on PAC should still find PRODIGIA; busca expects the search text in upper case. The
        // "%" and "_" rows expect no match, so those characters count as plain text.
        QTest::newRow(NombreFila(m, "pac en minúsculas")) << m << "PAC"
                                                          << "pr" << QStringList{u"prod1"_s};
        QTest::newRow(NombreFila(m, "usuario")) << m << "USUARIOPAC"
                                                << "usu" << QStringList{u"usuario1"_s, u"usuario2"_s};
        QTest::newRow(NombreFila(m, "apóstrofo")) << m << "USUARIOPAC"
                                                  << "u'" << QStringList();
        QTest::newRow(NombreFila(m, "por ciento como texto")) << m << "USUARIOPAC"
                                                              << "%" << QStringList();
        QTest::newRow(NombreFila(m, "guion bajo como texto")) << m << "PAC"
                                                              << "_" << QStringList();
        // An empty search expects three user names, although busca lists four rows first. The
        // fourth row has a NULL PAC and no user.
        QTest::newRow(NombreFila(m, "vacío")) << m << "PAC"
                                              << "" << QStringList{u"usuario1"_s, u"usuario2"_s, u"prod1"_s};
    }
}

void tst_frmGridUsuariosPac::busca()
{
    QFETCH(QString, columna);
    QFETCH(QString, texto);
    QFETCH(QStringList, usuarios);
    QVERIFY(Cuentas());
    // A fourth row with only an RFC and a NULL PAC, added on top of Cuentas.
    QVERIFY(Ejecutar(u"INSERT INTO USUARIOSPACS (RFC, PAC) VALUES (?, NULL)"_s, {u"CCC010101CC3"_s}));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir());
    QCOMPARE(m_ventana->Filas(), 4);
    // The test expects PruebasPac::Buscar to return the typed text in upper case, e.g. "pr" gives
    // "PR".
    QCOMPARE(PruebasPac::Buscar(m_ventana, columna, texto), texto.toUpper());
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 2), usuarios);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridUsuariosPac::modificar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("guardado");
    for (const QString &m : BaseDePrueba::Motores()) {
        // The apostrophe in the new password has to be stored exactly as typed.
        QTest::newRow(NombreFila(m, "nueva contraseña")) << m << "nueva'clave"
                                                         << "nueva'clave";
        QTest::newRow(NombreFila(m, "contraseña en blanco la conserva")) << m << "" << Secretos[1];
    }
}

void tst_frmGridUsuariosPac::modificar()
{
    QFETCH(QString, password);
    QFETCH(QString, guardado);
    QVERIFY(Cuentas());
    MensajesGrabadora mensajes;
    // Row 1 of the grid is BBB010101BB2/ATEB in lista's order, which matches the usuario2 and C-2
    // checked below.
    QPointer<frmUsuariosPacs> editor = Modificar(1);
    QVERIFY(editor);
    QCOMPARE(editor->windowTitle(), u"Modificando un Pac"_s);
    QCOMPARE(editor->Label1->text(), u"Configuración de Usuarios PACS"_s);
    QCOMPARE(editor->cmbPac->currentText(), u"ATEB"_s);
    QCOMPARE(editor->txtUserPac->text(), u"usuario2"_s);
    QCOMPARE(editor->txtContrato->text(), u"C-2"_s);
    // PAC and user are locked while editing; only password and contract can change.
    QVERIFY(!editor->cmbPac->isEnabled());
    QVERIFY(!editor->txtUserPac->isEnabled());
    QVERIFY(editor->txtPasswordPac->isEnabled());
    QVERIFY(editor->txtContrato->isEnabled());
    QCOMPARE(editor->txtPasswordPac->echoMode(), QLineEdit::Password);
    QCOMPARE(editor->txtPasswordPac->maxLength(), 50);
    QCOMPARE(editor->txtUserPac->maxLength(), 50);
    QCOMPARE(PruebasPac::Revelados(editor, Secretos), QStringList());

    Teclear(editor->txtPasswordPac, password);
    // The contract box is cleared first so the typed text replaces "C-2" instead of adding to it.
    editor->txtContrato->clear();
    Teclear(editor->txtContrato, u"C-9'b"_s);
    QTest::mouseClick(editor->CmdGuardar, Qt::LeftButton);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | Datos Modificados Correctamente."_s});
    // The editor may be deleted (the QPointer is null) or only hidden; either passes.
    QVERIFY(!editor || !editor->isVisible());
    QCOMPARE(Cuenta(u"BBB010101BB2"_s, u"ATEB"_s), u"usuario2|"_s + guardado + u"|C-9'b"_s);
    // The other two accounts must be untouched, including the NULL password of the PRODIGIA row.
    QCOMPARE(Cuenta(u"AAA010101AA1"_s, u"ATEB"_s), u"usuario1|"_s + Secretos[0] + u"|C-1"_s);
    QCOMPARE(Cuenta(u"AAA010101AA1"_s, u"PRODIGIA"_s), u"prod1|(null)|C-3"_s);
}

void tst_frmGridUsuariosPac::modificarSinFilas()
{
    MensajesGrabadora mensajes;
    // With no Cuentas the table is empty, so no editor opens, but the grid itself stays open.
    QVERIFY(!Modificar(0));
    QVERIFY(m_ventana);
    QCOMPARE(m_ventana->Filas(), 0);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridUsuariosPac::falloNoConfirma()
{
    QVERIFY(Cuentas());
    MensajesGrabadora mensajes;
    QPointer<frmUsuariosPacs> editor = Modificar(0);
    QVERIFY(editor);
    Teclear(editor->txtPasswordPac, u"otra"_s);
    // Expects an empty string back from PruebasPac::GuardarSinTabla, given the grid, the table
    // name, the editor, its save button and the recorder.
    QCOMPARE(PruebasPac::GuardarSinTabla(m_ventana, u"USUARIOSPACS"_s, editor, editor->CmdGuardar, mensajes),
             QString());
}

void tst_frmGridUsuariosPac::abreDesdeElMenu()
{
    QVERIFY(Cuentas());
    MensajesGrabadora mensajes;
    // Holds the main window filled in by AbrirComoAdministrador, keeping it alive until the test
    // ends.
    std::unique_ptr<MIDZorvat> principal;
    m_ventana = qobject_cast<frmGridUsuariosPac *>(
        PruebasPac::AbrirComoAdministrador(principal, u"Usuarios PAC"_s, Nombre));
    QVERIFY(m_ventana);
    // Column 1 holds the PAC of each of the three seeded accounts.
    QCOMPARE(FilasDe(m_ventana->DataGrid1, 1), (QStringList{u"ATEB"_s, u"ATEB"_s, u"PRODIGIA"_s}));
    QCOMPARE(mensajes.textos(), QStringList());
}

KANTELO_PRUEBA(tst_frmGridUsuariosPac)
#include "tst_frmGridUsuariosPac.moc"
