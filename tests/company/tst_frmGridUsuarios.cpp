/*
 * Tests the users browser against each database engine. init seeds six users: one with a NULL
 * name, one with an apostrophe, and two sharing a name. It grants ADMIN the users right and signs
 * in as ADMIN. It also registers a callback for the editor that logs "Accion|USUARIO|PERMISO",
 * presets PERMISO to 9 and opens the browser. Every test then works on that open window, except
 * menuYActivacion, which reopens it through the main window's menu. cleanup closes the windows,
 * clears the session user and wipes the database.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanasPrueba.h"

#include "company/RegistroEmpresa.h"
#include "company/FrmUsuarios.h"
#include "company/frmGridUsuarios.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"
#include "core/shell/Sesion.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString Nombre = u"frmGridUsuarios"_s;
const QString Editor = u"FrmUsuarios"_s;

// A null variant typed as a string, so the bound parameter stores SQL NULL in NOMBRE.
QVariant Nulo()
{
    return QVariant(QMetaType(QMetaType::QString));
}

// Rows are inserted out of the order the grid shows, so the checks below prove the browser sorts.
bool Usuarios()
{
    if (!Ejecutar(u"DELETE FROM USUARIOS"_s))
        return false;
    const QList<QPair<QString, QVariant>> filas{
        {u"ZETA"_s, u"ANA LOPEZ"_s}, {u"ADMIN"_s, u"ADMINISTRADOR"_s}, {u"SINNOMBRE"_s, Nulo()},
        {u"BETO"_s, u"ANA LOPEZ"_s}, {u"CAJA1"_s, u"JUAN PEREZ"_s},   {u"OBRIEN"_s, u"PAT O'BRIEN"_s},
    };
    for (const auto &[login, nombre] : filas)
        if (!Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ACTIVADO) VALUES (?, ?, 1)"_s, {login, nombre}))
            return false;
    return true;
}

} // namespace

// The users browser: its order, the searches by name and login, and the
// hand-off of the editor's action and login by name.
class tst_frmGridUsuarios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void buscar_data();
    void buscar();
    void abreElEditor_data() { AgregarMotores(); }
    void abreElEditor();
    void sinFilasNoAbre_data() { AgregarMotores(); }
    void sinFilasNoAbre();
    void menuYActivacion_data() { AgregarMotores(); }
    void menuYActivacion();
    void derechoRetirado_data();
    void derechoRetirado();

private:
    BaseDePrueba m_base;
    QPointer<frmGridUsuarios> m_ventana;
    QStringList m_editores;
};

void tst_frmGridUsuarios::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Usuarios());
    // The signed-in user may manage users.
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PUSUARIOS = 1 WHERE LOGIN = ?"_s, {u"ADMIN"_s}));
    // Sign in as the user who was just given PUSUARIOS.
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    RegistroEmpresa::RegistrarVentanas();
    m_editores.clear();
    // The callback joins the editor's static Accion, USUARIO and PERMISO as they stand when it
    // runs.
    RegistrarSuplente(Editor, [this] {
        m_editores << QString::number(FrmUsuarios::Accion) + u'|' + FrmUsuarios::USUARIO + u'|' +
                          QString::number(FrmUsuarios::PERMISO);
    });
    // A non-zero preset shows whether a hand-off clears PERMISO (adding records 0) or leaves it
    // alone.
    FrmUsuarios::PERMISO = 9;
    m_ventana = qobject_cast<frmGridUsuarios *>(ModVentanas::Mostrar(Nombre));
    QVERIFY(m_ventana);
}

void tst_frmGridUsuarios::cleanup()
{
    CerrarYQuitar({Editor, Nombre});
    ModEstandar::UsuarioSesion.clear();
    m_base.Limpiar();
}

void tst_frmGridUsuarios::buscar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("columna"); // typed or picked into Combo1
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QStringList>("logins");
    // Grid order: the NULL name first, then names ascending, with ties broken by login. BETO and
    // ZETA both have ANA LOPEZ, so BETO comes first.
    const QStringList todos{u"SINNOMBRE"_s, u"ADMIN"_s, u"BETO"_s, u"ZETA"_s, u"CAJA1"_s, u"OBRIEN"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "al abrir todos sin nombre primero")) << motor << u"Nombre"_s << QString()
                                                                              << todos;
        QTest::newRow(NombreFila(motor, "nombre contiene"))
            << motor << u"Nombre"_s << u"an"_s << QStringList{u"BETO"_s, u"ZETA"_s, u"CAJA1"_s};
        QTest::newRow(NombreFila(motor, "login contiene"))
            << motor << u"Login"_s << u"et"_s << QStringList{u"BETO"_s, u"ZETA"_s};
        // The apostrophe is matched as text, giving PAT O'BRIEN.
        QTest::newRow(NombreFila(motor, "apostrofo")) << motor << u"Nombre"_s << u"o'b"_s << QStringList{u"OBRIEN"_s};
        // The column name typed in lower case is still recognised.
        QTest::newRow(NombreFila(motor, "columna tecleada en minusculas"))
            << motor << u"login"_s << u"caja"_s << QStringList{u"CAJA1"_s};
        // An unknown column ignores the typed text and lists every user.
        QTest::newRow(NombreFila(motor, "columna desconocida lista todos")) << motor << u"XYZ"_s << u"ana"_s << todos;
        // Text shaped like a statement is searched for literally and matches nobody.
        QTest::newRow(NombreFila(motor, "sentencia tecleada"))
            << motor << u"Nombre"_s << u"' OR 1=1 --"_s << QStringList{};
        // Searched as typed, not as wildcards.
        QTest::newRow(NombreFila(motor, "por ciento")) << motor << u"Nombre"_s << u"%"_s << QStringList{};
        QTest::newRow(NombreFila(motor, "guion bajo")) << motor << u"Login"_s << u"_"_s << QStringList{};
    }
}

void tst_frmGridUsuarios::buscar()
{
    QFETCH(QString, columna);
    QFETCH(QString, tecleado);
    QFETCH(QStringList, logins);
    MensajesGrabadora mensajes;
    // Each case starts with the Nombre column selected.
    QCOMPARE(m_ventana->Combo1->currentText(), u"Nombre"_s);
    m_ventana->Combo1->setCurrentText(columna);
    Teclear(m_ventana->Text1, tecleado);
    // The search box turns what is typed into upper case.
    QCOMPARE(m_ventana->Text1->text(), tecleado.toUpper());
    QCOMPARE(FilasDe(m_ventana->DGRIDCLIENTE, 0), logins);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridUsuarios::abreElEditor()
{
    QTest::mouseClick(m_ventana->Command1, Qt::LeftButton);
    delete ModVentanas::Abierta(Editor);
    // Row 2 in grid order is BETO.
    m_ventana->DGRIDCLIENTE->setCurrentIndex(m_ventana->DGRIDCLIENTE->model()->index(2, 0));
    // Changed before Modificar so the kept value (5) can be told apart from the preset 9.
    FrmUsuarios::PERMISO = 5;
    QTest::mouseClick(m_ventana->Command2, Qt::LeftButton);
    delete ModVentanas::Abierta(Editor);
    // Row 4 in grid order is CAJA1.
    m_ventana->DGRIDCLIENTE->setCurrentIndex(m_ventana->DGRIDCLIENTE->model()->index(4, 0));
    QTest::mouseClick(m_ventana->Command3, Qt::LeftButton);
    // Adding clears the login and the permission; the others keep it.
    QCOMPARE(m_editores, (QStringList{u"1||0"_s, u"2|BETO|5"_s, u"3|CAJA1|5"_s}));
    // Command4 hides the browser.
    QTest::mouseClick(m_ventana->Command4, Qt::LeftButton);
    QVERIFY(!m_ventana->isVisible());
}

void tst_frmGridUsuarios::sinFilasNoAbre()
{
    MensajesGrabadora mensajes;
    // No name contains NADIE, so the grid is empty. Modify and delete must then do nothing and
    // show nothing.
    Teclear(m_ventana->Text1, u"NADIE"_s);
    QCOMPARE(m_ventana->DGRIDCLIENTE->model()->rowCount(), 0);
    QTest::mouseClick(m_ventana->Command2, Qt::LeftButton);
    QTest::mouseClick(m_ventana->Command3, Qt::LeftButton);
    QCOMPARE(m_editores, QStringList());
    QVERIFY(!ModVentanas::Abierta(Editor));
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridUsuarios::menuYActivacion()
{
    // Removes the window that init opened, so the window checked here is the one the menu opens.
    delete m_ventana.data();
    MensajesGrabadora mensajes;
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    m_ventana = qobject_cast<frmGridUsuarios *>(AbrirPorElMenu(*principal, u"Usuarios"_s, Nombre));
    QVERIFY(m_ventana);
    auto *marco = qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget());

    m_ventana->Combo1->setCurrentText(u"Login"_s);
    Teclear(m_ventana->Text1, u"a"_s);
    // Logins containing A are ADMIN, ZETA and CAJA1, listed by their names: ADMINISTRADOR, ANA
    // LOPEZ, JUAN PEREZ.
    QCOMPARE(FilasDe(m_ventana->DGRIDCLIENTE, 0), (QStringList{u"ADMIN"_s, u"ZETA"_s, u"CAJA1"_s}));
    // Coming back searches the names again, with the text kept.
    QMdiSubWindow *otra = principal->mdiArea->addSubWindow(new QWidget);
    otra->show();
    principal->mdiArea->setActiveSubWindow(otra);
    // Activating another subwindow and then this one again triggers the browser's activation
    // handling.
    principal->mdiArea->setActiveSubWindow(marco);
    // QTRY because the activation is handled through the event loop.
    QTRY_COMPARE(m_ventana->Combo1->currentText(), u"Nombre"_s);
    QCOMPARE(m_ventana->Text1->text(), u"A"_s);
    // A name search for "A" keeps every user except the NULL name, in name order.
    QCOMPARE(FilasDe(m_ventana->DGRIDCLIENTE, 0),
             (QStringList{u"ADMIN"_s, u"BETO"_s, u"ZETA"_s, u"CAJA1"_s, u"OBRIEN"_s}));
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmGridUsuarios::derechoRetirado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("boton");
    QTest::addColumn<QString>("editor"); // what the editor is given; empty when refused
    for (const QString &m : BaseDePrueba::Motores()) {
        // With the right restored, delete and modify hand over the selected login and the
        // unchanged PERMISO 9.
        QTest::newRow(NombreFila(m, "eliminar")) << m << u"Command3"_s << u"3|ADMIN|9"_s;
        QTest::newRow(NombreFila(m, "modificar")) << m << u"Command2"_s << u"2|ADMIN|9"_s;
        // Adding hands over an empty login and PERMISO 0, whatever row is selected.
        QTest::newRow(NombreFila(m, "agregar")) << m << u"Command1"_s << u"1||0"_s;
    }
}

// The browser stays open while another save of its user's row takes the
// right away: its commands read the right again at the click.
void tst_frmGridUsuarios::derechoRetirado()
{
    QFETCH(QString, boton);
    QFETCH(QString, editor);
    MensajesGrabadora mensajes;
    auto *orden = m_ventana->findChild<QPushButton *>(boton);
    QVERIFY(orden);
    QTableView *grid = m_ventana->DGRIDCLIENTE;
    // A real click on row 1 selects ADMIN, which sorts second after the NULL-named user.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(1, 0)).center());
    QCOMPARE(grid->currentIndex().row(), 1);
    QCOMPARE(FilasDe(grid, 0).value(1), u"ADMIN"_s);

    // The right is withdrawn in the database while the browser is already open.
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PUSUARIOS = 0 WHERE LOGIN = ?"_s, {u"ADMIN"_s}));
    QTest::mouseClick(orden, Qt::LeftButton);
    // The click is refused with an information message, and no editor is requested.
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
             QStringList{u"Kantelo | ADMIN no tiene permisos para este modulo"_s});
    QCOMPARE(m_editores, QStringList());

    // Old messages are cleared so the second click is judged alone; the right is restored and the
    // same button is pressed again.
    mensajes.limpiar();
    QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PUSUARIOS = 1 WHERE LOGIN = ?"_s, {u"ADMIN"_s}));
    QTest::mouseClick(orden, Qt::LeftButton);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(m_editores, QStringList{editor});
}

KANTELO_PRUEBA(tst_frmGridUsuarios)
#include "tst_frmGridUsuarios.moc"
