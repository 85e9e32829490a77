/*
 * Drives the user editor window FrmUsuarios through its named child controls against a scratch
 * database, once per engine listed by BaseDePrueba::Motores. init opens the base, adds the
 * PIMPORTACAT column, seeds two warehouses, registers the windows and sets the session user;
 * cleanup undoes each of these, including the window's static mode and login. Abrir sets the
 * static Accion, USUARIO and PERMISO before asking ModVentanas to show the window by name.
 * Escribir, Marcar, ElegirAlmacen and Pulsar act on controls, while Marcadas, Cerrada and the
 * file-scope SQL helpers read back what the window shows and what was stored.
 * ReglasUsuario::Permisos pairs each checkbox name with a USUARIOS column, so both kinds of list
 * come out in the same order.
 */
#include "BaseDePrueba.h"
#include "Pruebas.h"
#include "Teclado.h"
#include "VentanaErrores.h"

#include "company/FrmUsuarios.h"
#include "company/RegistroEmpresa.h"
#include "core/base/ClaveUsuario.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "core/shell/ModVentanas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The window's registered name: it is passed to ModVentanas::Mostrar to build the window and to
// ModVentanas::Quitar in cleanup.
const QString Nombre = u"FrmUsuarios"_s;
// These texts must match exactly what the message recorder captures; AlmacenRequerido is expected
// by several add rows and by the unknown-stored-warehouse test.
const QString Exito = u"Kantelo |  Se han realizado los cambios en la base de datos"_s;
const QString AlmacenRequerido =
    u"Kantelo (Validando  el campo NombreAlmacen) | El campo NombreAlmacen es requerido"_s;

// Checkbox object names in ReglasUsuario::Permisos order; Marcadas walks this list, so expected
// box lists must follow the same order.
QStringList TodasLasCajas()
{
    QStringList cajas;
    for (const ReglasUsuario::Permiso &p : ReglasUsuario::Permisos())
        cajas << QString::fromLatin1(p.caja);
    return cajas;
}

// USUARIOS column names in the same Permisos order, so position i here and in TodasLasCajas names
// the same right.
QStringList TodasLasColumnas()
{
    QStringList columnas;
    for (const ReglasUsuario::Permiso &p : ReglasUsuario::Permisos())
        columnas << QString::fromLatin1(p.columna);
    return columnas;
}

// A user with the given rights (columns) set to 1 and the others to 0.
bool InsertarUsuario(const QString &login, const QString &clave, const QStringList &permisos,
                     const QVariant &almacen, int todos = 0, int activado = 1)
{
    // The fixed columns come first and each right column is appended after them, so the values
    // list and the placeholder count stay aligned.
    QStringList columnas{u"LOGIN"_s, u"PASSWORD"_s, u"NOMBRE"_s, u"PTODOS"_s, u"ACTIVADO"_s, u"ALMACEN"_s};
    // The password is stored through ClaveUsuario::Cifrar so that ClaveUsuario::Verificar can
    // check it later, and the name becomes "Nombre de " + login, which modificar reads back as
    // "Nombre de ANA".
    QVariantList valores{
        login, ClaveUsuario::Cifrar(clave), QString(u"Nombre de "_s + login), todos, activado, almacen};
    // Every right column gets an explicit value: for permisos {"PCAJA"}, PCAJA gets 1 and every
    // other right column gets 0.
    for (const QString &c : TodasLasColumnas()) {
        columnas << c;
        valores << (permisos.contains(c) ? 1 : 0);
    }
    // One "?" is built per column, so the values are bound by position. With the 6 fixed columns
    // and the 33 rights that casillaTodos counts, that makes 39 placeholders. The result is
    // returned so that callers can QVERIFY the insert.
    return Ejecutar(u"INSERT INTO USUARIOS ("_s + columnas.join(u',') + u") VALUES ("_s +
                        QStringList(columnas.size(), u"?"_s).join(u',') + u')',
                    valores);
}

// The rights of a stored user that hold 1.
QStringList PermisosGuardados(const QString &login)
{
    // One query runs per right column. COALESCE turns NULL into 0, so a NULL right counts as not
    // held. The result follows Permisos order, not the order in which rights were granted.
    QStringList marcados;
    for (const QString &c : TodasLasColumnas())
        if (ValorEntero(u"SELECT COALESCE("_s + c + u", 0) FROM USUARIOS WHERE LOGIN = ?"_s, {login}) == 1)
            marcados << c;
    return marcados;
}

} // namespace

// The user editor driven by its named controls: what each mode loads, the
// rights boxes, the warehouse box, and what the accept writes and says.
class tst_FrmUsuarios : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void agregar_data();
    void agregar();
    void agregarRechazado_data();
    void agregarRechazado();
    void modificar_data();
    void modificar();
    // Tests that vary only by engine use AgregarMotores, which supplies the "motor" column that
    // init fetches.
    void modificarTodos_data() { AgregarMotores(); }
    void modificarTodos();
    void casillaTodos_data() { AgregarMotores(); }
    void casillaTodos();
    void almacenGuardadoInexistente_data() { AgregarMotores(); }
    void almacenGuardadoInexistente();
    void usuarioDesaparecido_data() { AgregarMotores(); }
    void usuarioDesaparecido();
    void eliminar_data() { AgregarMotores(); }
    void eliminar();
    void guardadoFallido_data() { AgregarMotores(); }
    void guardadoFallido();
    void salirNoEscribe_data() { AgregarMotores(); }
    void salirNoEscribe();
    void hijaMdi_data() { AgregarMotores(); }
    void hijaMdi();
    void otroModo_data() { AgregarMotores(); }
    void otroModo();
    void derechoRetirado_data();
    void derechoRetirado();

private:
    FrmUsuarios *Abrir(qint16 accion, const QString &usuario);
    void Escribir(const QString &caja, const QString &texto);
    void EscribirAlmacen(const QString &texto);
    void ElegirAlmacen(const QString &descripcion);
    void Marcar(const QString &caja, bool marcado);
    void Pulsar(const QString &boton);
    QStringList Marcadas() const;
    // Waits 2000 ms by default; tests that expect the window to stay open pass 100 and assert
    // false.
    bool Cerrada(int espera = 2000);
    template <class Control> Control *Hijo(const QString &nombre) const
    {
        // Returns null once the window has been destroyed, because the QPointer clears itself;
        // callers that dereference assume the window still exists.
        return m_ventana ? m_ventana->findChild<Control *>(nombre) : nullptr;
    }

    BaseDePrueba m_base;
    // Becomes null when the window is deleted, for example after a successful accept or exit;
    // Cerrada polls exactly that.
    QPointer<FrmUsuarios> m_ventana;
};

void tst_FrmUsuarios::init()
{
    // init runs before every row, so each data function must declare a "motor" column or this
    // fetch fails.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    // A start-up step adds it; the test database has the base schema.
    QVERIFY(Ejecutar(u"ALTER TABLE USUARIOS ADD COLUMN PIMPORTACAT INT"_s));
    // Two warehouses are seeded under MATRIZ. Key "2" is plain, and key "10" has a quote and
    // markup characters to exercise escaping in the list and in SQL.
    for (const auto &[clave, descripcion] :
         {std::pair{u"2"_s, u"BODEGA NORTE"_s}, {u"10"_s, u"O'Higgins <&>"_s}})
        QVERIFY(Ejecutar(u"INSERT INTO ALMACENES (SUCURSAL, ALMACEN, DESCRIPCION) VALUES (?, ?, ?)"_s,
                         {u"MATRIZ"_s, clave, descripcion}));
    // Registration must come before any Abrir, since ModVentanas::Mostrar builds the window from
    // its name.
    RegistroEmpresa::RegistrarVentanas();
    // The seeded administrator may manage users.
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
}

void tst_FrmUsuarios::cleanup()
{
    // Order matters here: the window is deleted while the session and area still exist, then it is
    // unregistered, the static mode and login are reset so the next test starts from zero, and
    // only then is the database cleaned.
    ModEstandar::UsuarioSesion.clear();
    // If the window already closed itself, the QPointer is null and nothing is deleted twice.
    if (m_ventana)
        delete m_ventana.data();
    ModVentanas::Quitar(Nombre);
    // hijaMdi's QMdiArea is a local that is gone once that test returns, so the pointer must not
    // outlive it.
    ModVentanas::UsarArea(nullptr);
    FrmUsuarios::Accion = 0;
    FrmUsuarios::USUARIO.clear();
    m_base.Limpiar();
}

FrmUsuarios *tst_FrmUsuarios::Abrir(qint16 accion, const QString &usuario)
{
    // The window reads these statics when it is built, so they must be set before Mostrar; PERMISO
    // is reset to 0 on every open.
    FrmUsuarios::Accion = accion;
    FrmUsuarios::USUARIO = usuario;
    FrmUsuarios::PERMISO = 0;
    // Reassigning replaces any earlier tracked window. qobject_cast yields null if Mostrar returns
    // nothing or another type, which callers catch with QVERIFY.
    m_ventana = qobject_cast<FrmUsuarios *>(ModVentanas::Mostrar(Nombre));
    return m_ventana;
}

void tst_FrmUsuarios::Escribir(const QString &caja, const QString &texto)
{
    auto *box = Hijo<QLineEdit>(caja);
    QVERIFY2(box, qPrintable(caja));
    // Select-all plus Delete empties the box, so the typed text replaces its contents instead of
    // being appended. The final compare catches a box that filters or alters input; surrounding
    // spaces survive here, and trimming is left to the save.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    Teclear(box, texto);
    QCOMPARE(box->text(), texto);
}

void tst_FrmUsuarios::EscribirAlmacen(const QString &texto)
{
    // The combo is editable, so text is typed instead of picked.
    auto *combo = Hijo<QComboBox>(u"txtNombreAlmacen"_s);
    QVERIFY(combo);
    // Into the box with the focus, as the clerk types.
    m_ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    TeclearEnLista(combo, texto);
    QCOMPARE(combo->currentText(), texto);
}

void tst_FrmUsuarios::ElegirAlmacen(const QString &descripcion)
{
    auto *combo = Hijo<QComboBox>(u"txtNombreAlmacen"_s);
    QVERIFY(combo);
    // Only an exact text match counts; if nothing matches, the test fails with the missing
    // description in the message.
    const int indice = combo->findText(descripcion, Qt::MatchExactly);
    QVERIFY2(indice >= 0, qPrintable(descripcion));
    combo->setCurrentIndex(indice);
    QCOMPARE(combo->currentText(), descripcion);
}

void tst_FrmUsuarios::Marcar(const QString &caja, bool marcado)
{
    auto *box = Hijo<QCheckBox>(caja);
    QVERIFY2(box, qPrintable(caja));
    // Clicks only when the state differs, so the toggle reaches the window through the box's own
    // signals. This is how chkPTodos ticking the other boxes is exercised.
    if (box->isChecked() != marcado)
        box->click();
    QCOMPARE(box->isChecked(), marcado);
}

void tst_FrmUsuarios::Pulsar(const QString &boton)
{
    auto *b = Hijo<QPushButton>(boton);
    QVERIFY2(b, qPrintable(boton));
    // A real mouse click does nothing on a disabled button; otroModo checks the enabled state
    // separately.
    QTest::mouseClick(b, Qt::LeftButton);
}

QStringList tst_FrmUsuarios::Marcadas() const
{
    QStringList marcadas;
    // A missing box returns a single "<falta …>" entry, so the comparison fails with the box's
    // name instead of dereferencing null.
    for (const QString &caja : TodasLasCajas()) {
        auto *box = Hijo<QCheckBox>(caja);
        if (!box)
            return {u"<falta "_s + caja + u'>'};
        if (box->isChecked())
            marcadas << caja;
    }
    return marcadas;
}

bool tst_FrmUsuarios::Cerrada(int espera)
{
    // Returns true once the tracked window has been destroyed, or false when the wait runs out.
    return QTest::qWaitFor([this] { return m_ventana.isNull(); }, espera);
}

void tst_FrmUsuarios::agregar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("almacen"); // picked when it starts with '=', else typed
    QTest::addColumn<int>("numero");
    // Four rows per engine. The login "  cajero2 " checks trimming on save. The row typing
    // "almacen matriz" expects key 1, so a typed name matches the listed "ALMACEN MATRIZ"
    // regardless of case. The last two rows carry quotes, markup and SQL-looking text through
    // every field.
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "elegido de la lista")) << m << "CAJERO"
                                                            << "Juan Pérez"
                                                            << "=BODEGA NORTE" << 2;
        QTest::newRow(NombreFila(m, "tecleado en otro caso")) << m << "  cajero2 "
                                                              << "Ana"
                                                              << "almacen matriz" << 1;
        QTest::newRow(NombreFila(m, "apóstrofos y signos")) << m << "O'NEIL"
                                                            << "O'Neil's <&> \"x\""
                                                            << "=O'Higgins <&>" << 10;
        QTest::newRow(NombreFila(m, "fragmento SQL")) << m << "X');--"
                                                      << "x'); DELETE FROM USUARIOS; --"
                                                      << "O'Higgins <&>" << 10;
    }
}

void tst_FrmUsuarios::agregar()
{
    QFETCH(QString, login);
    QFETCH(QString, nombre);
    QFETCH(QString, almacen);
    QFETCH(int, numero);
    // The recorder captures every message shown while it lives; Vistos filters those messages by
    // icon.
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Agregar, QString()));
    QCOMPARE(m_ventana->windowTitle(), u"Agregando Usuario"_s);
    QVERIFY(!Hijo<QLineEdit>(u"TxtLogin"_s)->isReadOnly());
    QCOMPARE(Hijo<QLineEdit>(u"TxtContra"_s)->echoMode(), QLineEdit::Password);
    QCOMPARE(Marcadas(), QStringList());
    auto *combo = Hijo<QComboBox>(u"txtNombreAlmacen"_s);
    QStringList lista;
    for (int i = 0; i < combo->count(); ++i)
        lista << combo->itemText(i);
    // The keys are text: "10" comes before "2".
    QCOMPARE(lista, (QStringList{u"ALMACEN MATRIZ"_s, u"O'Higgins <&>"_s, u"BODEGA NORTE"_s}));
    // No warehouse is preselected when adding.
    QCOMPARE(combo->currentText(), QString());

    Escribir(u"TxtLogin"_s, login);
    Escribir(u"TxtContra"_s, u"Clave'1"_s);
    Escribir(u"txtNombre"_s, nombre);
    Marcar(u"chkEmpresa"_s, true);
    Marcar(u"chkPrecio"_s, true);
    // This box maps to the PIMPORTACAT column that init adds to the table.
    Marcar(u"ChkPImportaCat"_s, true);
    // Activado is not one of the rights: it lands in ACTIVADO, so it does not show up in
    // PermisosGuardados.
    Marcar(u"chkPactivado"_s, true);
    if (almacen.startsWith(u'='))
        ElegirAlmacen(almacen.mid(1));
    else
        EscribirAlmacen(almacen);
    // Command1 is the accept button in every mode.
    Pulsar(u"Command1"_s);

    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{Exito});
    QVERIFY(Cerrada());
    // The login is stored trimmed but with its case kept, so "  cajero2 " is looked up as
    // "cajero2".
    const QString guardado = login.trimmed();
    QCOMPARE(Textos(u"SELECT NOMBRE FROM USUARIOS WHERE LOGIN = ?"_s, {guardado}), QStringList{nombre});
    // The expected order follows Permisos, not the order in which the boxes were ticked.
    QCOMPARE(PermisosGuardados(guardado), (QStringList{u"PEMPRESA"_s, u"PPRECIO"_s, u"PIMPORTACAT"_s}));
    QCOMPARE(ValorEntero(u"SELECT ALMACEN FROM USUARIOS WHERE LOGIN = ?"_s, {guardado}), numero);
    QCOMPARE(ValorEntero(u"SELECT ACTIVADO FROM USUARIOS WHERE LOGIN = ?"_s, {guardado}), 1);
    QCOMPARE(ValorEntero(u"SELECT PTODOS FROM USUARIOS WHERE LOGIN = ?"_s, {guardado}), 0);
    const QString clave = Valor(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s, {guardado}).toString();
    QVERIFY(ClaveUsuario::Verificar(u"Clave'1"_s, clave));
    // Verification alone is not enough: the stored value must also be in the encrypted form, not
    // the typed text.
    QVERIFY(ClaveUsuario::EsCifrada(clave));
    // Two rows remain, the seeded ADMIN and the new user, so the SQL-fragment row deleted nothing.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS"_s), 2);

    // Opened again to modify it, it shows what was typed, unchanged.
    QVERIFY(Abrir(ReglasUsuario::Modificar, guardado));
    QCOMPARE(Hijo<QLineEdit>(u"TxtLogin"_s)->text(), guardado);
    QCOMPARE(Hijo<QLineEdit>(u"txtNombre"_s)->text(), nombre);
    // The password box is always empty on load; the stored hash is never shown.
    QCOMPARE(Hijo<QLineEdit>(u"TxtContra"_s)->text(), QString());
    QCOMPARE(Marcadas(), (QStringList{u"chkEmpresa"_s, u"chkPrecio"_s, u"ChkPImportaCat"_s}));
    QVERIFY(Hijo<QCheckBox>(u"chkPactivado"_s)->isChecked());
    // The static login is set from the mode-Modificar open; modificar shows it cleared again after
    // a successful save.
    QCOMPARE(FrmUsuarios::USUARIO, guardado);
}

void tst_FrmUsuarios::agregarRechazado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("clave");
    QTest::addColumn<QString>("almacen");
    QTest::addColumn<QString>("mensaje");
    QTest::addColumn<QString>("enfocada");
    // The duplicate check ignores case and surrounding spaces: " cajero " collides with the
    // inserted CAJERO, and "admin" collides with the seeded ADMIN. A login of only spaces trims to
    // empty and gets the required-field message instead.
    const QString repetido = u"Kantelo | El Login ya existe, por Favor cambie el Login"_s;
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "login igual")) << m << "CAJERO"
                                                    << "X"
                                                    << "BODEGA NORTE" << repetido << "TxtLogin";
        QTest::newRow(NombreFila(m, "login en otro caso")) << m << " cajero "
                                                           << "X"
                                                           << "BODEGA NORTE" << repetido << "TxtLogin";
        QTest::newRow(NombreFila(m, "semilla en minúsculas")) << m << "admin"
                                                              << "X"
                                                              << "BODEGA NORTE" << repetido << "TxtLogin";
        QTest::newRow(NombreFila(m, "login vacío"))
            << m << "   "
            << "X"
            << "BODEGA NORTE"
            << "Kantelo (Validando  el campo Login) | El campo Login es requerido"
            << "TxtLogin";
        // The sign-in refuses every empty password: such a user could
        // never sign in.
        QTest::newRow(NombreFila(m, "contraseña vacía"))
            << m << "NUEVO"
            << ""
            << "BODEGA NORTE"
            << "Kantelo (Validando  el campo Contra) | El campo Contra es requerido"
            << "TxtContra";
        QTest::newRow(NombreFila(m, "almacén vacío")) << m << "NUEVO"
                                                      << "X"
                                                      << "" << AlmacenRequerido << "txtNombreAlmacen";
        // The typed name must match a whole listed warehouse; an unknown name and a prefix both
        // get the required-warehouse message.
        QTest::newRow(NombreFila(m, "almacén desconocido"))
            << m << "NUEVO"
            << "X"
            << "BODEGA SUR" << AlmacenRequerido << "txtNombreAlmacen";
        // Not taken for the warehouse whose name it begins.
        QTest::newRow(NombreFila(m, "comienzo de otro almacén"))
            << m << "NUEVO"
            << "X"
            << "BODEGA" << AlmacenRequerido << "txtNombreAlmacen";
    }
}

void tst_FrmUsuarios::agregarRechazado()
{
    QFETCH(QString, login);
    QFETCH(QString, clave);
    QFETCH(QString, almacen);
    QFETCH(QString, mensaje);
    QFETCH(QString, enfocada);
    // Inserted with warehouse 1 so that the login CAJERO exists; together with ADMIN, the table
    // starts with two rows.
    QVERIFY(InsertarUsuario(u"CAJERO"_s, u"X"_s, {}, 1));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Agregar, QString()));
    // The window must be active for the focus assertions below to mean anything.
    m_ventana->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ventana));
    Escribir(u"TxtLogin"_s, login);
    Escribir(u"TxtContra"_s, clave);
    Escribir(u"txtNombre"_s, u"Otro"_s);
    EscribirAlmacen(almacen);
    Pulsar(u"Command1"_s);

    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), QStringList{mensaje});
    QVERIFY(!Cerrada(100));
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS"_s), 2);
    // A refused accept must leave no transaction open.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QWidget *caja = Hijo<QWidget>(enfocada);
    QVERIFY(caja);
    QVERIFY(caja->hasFocus());
    // Each refused field other than the login gets the light yellow background (255,255,128); the
    // login's colour is not checked.
    if (enfocada != u"TxtLogin")
        QCOMPARE(caja->palette().color(QPalette::Base), QColor(255, 255, 128));
    // Nothing typed is lost: corrected, the same window saves.
    QCOMPARE(Hijo<QLineEdit>(u"txtNombre"_s)->text(), u"Otro"_s);
    Escribir(u"TxtLogin"_s, u"NUEVO"_s);
    // The password is typed where the refusal left the focus.
    if (clave.isEmpty())
        TeclearEnFoco(u"Nueva1"_s);
    // Picking a listed warehouse clears whatever warehouse refusal a row produced.
    ElegirAlmacen(u"BODEGA NORTE"_s);
    // Only the second accept's messages should count.
    mensajes.limpiar();
    Pulsar(u"Command1"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{Exito});
    QVERIFY(Cerrada());
    QCOMPARE(Textos(u"SELECT NOMBRE FROM USUARIOS WHERE LOGIN = ?"_s, {u"NUEVO"_s}), QStringList{u"Otro"_s});
    QVERIFY(ClaveUsuario::Verificar(
        clave.isEmpty() ? u"NUEVA1"_s : clave,
        Valor(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s, {u"NUEVO"_s}).toString()));
}

void tst_FrmUsuarios::modificar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("clave");   // typed; empty keeps the stored one
    QTest::addColumn<QString>("almacen"); // picked; empty leaves the stored one
    QTest::addColumn<QString>("valida");  // signs in afterwards
    QTest::addColumn<int>("numero");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "sin tocar nada")) << m << ""
                                                       << ""
                                                       << "vieja" << 2;
        QTest::newRow(NombreFila(m, "contraseña nueva")) << m << "Nueva<&>'"
                                                         << ""
                                                         << "NUEVA<&>'" << 2;
        QTest::newRow(NombreFila(m, "otro almacén")) << m << ""
                                                     << "O'Higgins <&>"
                                                     << "VIEJA" << 10;
    }
}

void tst_FrmUsuarios::modificar()
{
    QFETCH(QString, clave);
    QFETCH(QString, almacen);
    QFETCH(QString, valida);
    QFETCH(int, numero);
    // ANA gets warehouse 2 (BODEGA NORTE) and two rights; LUIS exists to prove that only ANA's row
    // is written.
    QVERIFY(InsertarUsuario(u"ANA"_s, u"VIEJA"_s, {u"PCAJA"_s, u"PPRECIO"_s}, 2));
    QVERIFY(InsertarUsuario(u"LUIS"_s, u"DE LUIS"_s, {u"PEMPRESA"_s}, 1));
    // The hash is kept so the test can tell whether the save rewrote it.
    const QString antes = Valor(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}).toString();
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Modificar, u"ANA"_s));
    QCOMPARE(m_ventana->windowTitle(), u"Modificando Usuario"_s);
    auto *login = Hijo<QLineEdit>(u"TxtLogin"_s);
    QCOMPARE(login->text(), u"ANA"_s);
    // The login picks the row: it cannot be typed over.
    QVERIFY(login->isReadOnly());
    Teclear(login, u"LUIS"_s);
    QCOMPARE(login->text(), u"ANA"_s);
    QCOMPARE(Hijo<QLineEdit>(u"TxtContra"_s)->text(), QString());
    QCOMPARE(Hijo<QLineEdit>(u"txtNombre"_s)->text(), u"Nombre de ANA"_s);
    QCOMPARE(Hijo<QComboBox>(u"txtNombreAlmacen"_s)->currentText(), u"BODEGA NORTE"_s);
    // The list is in Permisos order, chkPrecio before chkCaja, although PCAJA was granted first.
    QCOMPARE(Marcadas(), (QStringList{u"chkPrecio"_s, u"chkCaja"_s}));
    QVERIFY(Hijo<QCheckBox>(u"chkPactivado"_s)->isChecked());

    if (!clave.isEmpty())
        Escribir(u"TxtContra"_s, clave);
    if (!almacen.isEmpty())
        ElegirAlmacen(almacen);
    // Clearing caja and ticking abonos should leave exactly PPRECIO and PABONOS stored.
    Marcar(u"chkCaja"_s, false);
    Marcar(u"chkAbonos"_s, true);
    Escribir(u"txtNombre"_s, u"Ana O'Neil <&>"_s);
    // Another window comes forward and back: the pick stays.
    QWidget otra;
    otra.show();
    otra.activateWindow();
    m_ventana->activateWindow();
    // Lets the activation changes be handled before the click, so the warehouse pick is tested
    // after the focus round trip.
    QCoreApplication::processEvents();
    Pulsar(u"Command1"_s);

    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{Exito});
    QVERIFY(Cerrada());
    // A successful save clears the static login.
    QCOMPARE(FrmUsuarios::USUARIO, QString());
    QCOMPARE(Textos(u"SELECT NOMBRE FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}),
             QStringList{u"Ana O'Neil <&>"_s});
    QCOMPARE(PermisosGuardados(u"ANA"_s), (QStringList{u"PPRECIO"_s, u"PABONOS"_s}));
    QCOMPARE(ValorEntero(u"SELECT ALMACEN FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}), numero);
    const QString despues = Valor(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}).toString();
    QVERIFY(ClaveUsuario::Verificar(valida, despues));
    // The hash stays byte-equal exactly when no password was typed, so a blank password keeps the
    // stored one.
    QCOMPARE(despues == antes, clave.isEmpty());
    // The other user keeps its data.
    QCOMPARE(PermisosGuardados(u"LUIS"_s), QStringList{u"PEMPRESA"_s});
    QVERIFY(ClaveUsuario::Verificar(
        u"DE LUIS"_s, Valor(u"SELECT PASSWORD FROM USUARIOS WHERE LOGIN = ?"_s, {u"LUIS"_s}).toString()));
}

void tst_FrmUsuarios::modificarTodos()
{
    // The arguments are rights {PCAJA}, warehouse 1, PTODOS 1 and ACTIVADO 0.
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, {u"PCAJA"_s}, 1, 1, 0));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Modificar, u"ANA"_s));
    // "Todos" ticks every right; "Activado?" is the row's own, read after it.
    QCOMPARE(Marcadas(), TodasLasCajas());
    QVERIFY(Hijo<QCheckBox>(u"chkPTodos"_s)->isChecked());
    QVERIFY(!Hijo<QCheckBox>(u"chkPactivado"_s)->isChecked());
    Pulsar(u"Command1"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{Exito});
    QVERIFY(Cerrada());
    // Saving expands the flag into every right column set to 1, while PTODOS itself is written
    // back as 0.
    QCOMPARE(PermisosGuardados(u"ANA"_s), TodasLasColumnas());
    QCOMPARE(ValorEntero(u"SELECT PTODOS FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}), 0);
    QCOMPARE(ValorEntero(u"SELECT ACTIVADO FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}), 0);
}

void tst_FrmUsuarios::casillaTodos()
{
    QVERIFY(Abrir(ReglasUsuario::Agregar, QString()));
    auto *pestanas = Hijo<QTabWidget>(u"SSTab1"_s);
    QVERIFY(pestanas);
    QStringList titulos;
    for (int i = 0; i < pestanas->count(); ++i)
        titulos << pestanas->tabText(i);
    QCOMPARE(titulos, (QStringList{u"Empresa"_s, u"Catálogos"_s, u"Compras"_s, u"Ventas"_s, u"Cobranza "_s,
                                   u"Reportes "_s, u"Utilerías"_s}));
    // 33 rights are spread across the seven tabs listed above.
    QCOMPARE(TodasLasCajas().size(), 33);

    Marcar(u"chkPTodos"_s, true);
    QCOMPARE(Marcadas(), TodasLasCajas());
    QVERIFY(Hijo<QCheckBox>(u"chkPactivado"_s)->isChecked());
    Marcar(u"chkPTodos"_s, false);
    // Clearing it unticks everything except chkPrecio, and unticks Activado.
    QCOMPARE(Marcadas(), QStringList{u"chkPrecio"_s});
    QVERIFY(!Hijo<QCheckBox>(u"chkPactivado"_s)->isChecked());
    // The price right keeps whatever state it had when "Todos" is cleared.
    Marcar(u"chkPrecio"_s, false);
    Marcar(u"chkRepKardex"_s, true);
    Marcar(u"chkPTodos"_s, true);
    Marcar(u"chkPTodos"_s, false);
    QCOMPARE(Marcadas(), QStringList{u"chkPrecio"_s});
}

void tst_FrmUsuarios::almacenGuardadoInexistente()
{
    // Key 77 matches no warehouse, so the box loads empty and the accept refuses without touching
    // the stored 77.
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, {}, 77));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Modificar, u"ANA"_s));
    QCOMPARE(Hijo<QComboBox>(u"txtNombreAlmacen"_s)->currentText(), QString());
    Pulsar(u"Command1"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), QStringList{AlmacenRequerido});
    QVERIFY(!Cerrada(100));
    QCOMPARE(ValorEntero(u"SELECT ALMACEN FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}), 77);
}

void tst_FrmUsuarios::usuarioDesaparecido()
{
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, {}, 1));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Modificar, u"ANA"_s));
    // The row vanishes after the window has loaded it, so only the accept can notice.
    QVERIFY(Ejecutar(u"DELETE FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}));
    Pulsar(u"Command1"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | El usuario ANA ya no existe"_s});
    QVERIFY(!Cerrada(100));
    // The refused save keeps the static login and writes nothing; only ADMIN remains.
    QCOMPARE(FrmUsuarios::USUARIO, u"ANA"_s);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS"_s), 1);

    // A user gone before the window loads: said so, and the window closes.
    delete m_ventana.data();
    mensajes.limpiar();
    // Opening on a missing user warns during loading and the window closes itself.
    QVERIFY(Abrir(ReglasUsuario::Eliminar, u"ANA"_s));
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | El usuario ANA ya no existe"_s});
    QVERIFY(Cerrada());
}

void tst_FrmUsuarios::eliminar()
{
    // ANA's warehouse is a NULL integer, and removing her must not trip over it.
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, {u"PCAJA"_s}, QVariant(QMetaType(QMetaType::Int))));
    QVERIFY(InsertarUsuario(u"LUIS"_s, u"X"_s, {}, 10));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Eliminar, u"ANA"_s));
    QCOMPARE(m_ventana->windowTitle(), u"Eliminando Usuario"_s);
    QVERIFY(Hijo<QLineEdit>(u"TxtLogin"_s)->isReadOnly());
    // No list in this mode; a user without a warehouse is removed all the same.
    QCOMPARE(Hijo<QComboBox>(u"txtNombreAlmacen"_s)->count(), 0);
    QCOMPARE(Hijo<QComboBox>(u"txtNombreAlmacen"_s)->currentText(), QString());
    QCOMPARE(Marcadas(), QStringList{u"chkCaja"_s});
    Pulsar(u"Command1"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{Exito});
    QVERIFY(Cerrada());
    // Only ANA's row is removed.
    QCOMPARE(Textos(u"SELECT LOGIN FROM USUARIOS ORDER BY LOGIN"_s), (QStringList{u"ADMIN"_s, u"LUIS"_s}));

    // The stored number shows as text when the list is not filled.
    QVERIFY(Abrir(ReglasUsuario::Eliminar, u"LUIS"_s));
    QCOMPARE(Hijo<QComboBox>(u"txtNombreAlmacen"_s)->currentText(), u"10"_s);
}

void tst_FrmUsuarios::guardadoFallido()
{
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, {}, 1));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Modificar, u"ANA"_s));
    Escribir(u"txtNombre"_s, u"Cambiado"_s);
    // The save's statement fails; the rights are still read.
    QVERIFY(Ejecutar(u"ALTER TABLE USUARIOS RENAME COLUMN NOMBRE TO NOMBRE_FUERA"_s));
    // The failed accept must raise exactly one error window, counted in veces.
    CierreVentanaErrores usuario;
    Pulsar(u"Command1"_s);
    QCOMPARE(usuario.veces, 1);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
             QStringList{u"Kantelo | Ha ocurrido un error, intentelo nuevamente"_s});
    // The failure leaves no transaction open, the window stays up, and the typed name is kept for
    // a retry.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QVERIFY(!Cerrada(100));
    QCOMPARE(Hijo<QLineEdit>(u"txtNombre"_s)->text(), u"Cambiado"_s);

    // With the column restored, the same window saves on the next accept.
    QVERIFY(Ejecutar(u"ALTER TABLE USUARIOS RENAME COLUMN NOMBRE_FUERA TO NOMBRE"_s));
    mensajes.limpiar();
    Pulsar(u"Command1"_s);
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{Exito});
    QVERIFY(Cerrada());
    QCOMPARE(Textos(u"SELECT NOMBRE FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}),
             QStringList{u"Cambiado"_s});
}

void tst_FrmUsuarios::salirNoEscribe()
{
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, {u"PCAJA"_s}, 1));
    MensajesGrabadora mensajes;
    QVERIFY(Abrir(ReglasUsuario::Modificar, u"ANA"_s));
    Escribir(u"txtNombre"_s, u"Cambiado"_s);
    Marcar(u"chkPTodos"_s, true);
    Pulsar(u"Command2"_s);
    QVERIFY(Cerrada());
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(Textos(u"SELECT NOMBRE FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}),
             QStringList{u"Nombre de ANA"_s});
    QCOMPARE(PermisosGuardados(u"ANA"_s), QStringList{u"PCAJA"_s});
}

void tst_FrmUsuarios::hijaMdi()
{
    QMdiArea area;
    area.show();
    // With an area set, Mostrar places the window inside a QMdiSubWindow at the origin, without a
    // close button hint.
    ModVentanas::UsarArea(&area);
    QVERIFY(Abrir(ReglasUsuario::Agregar, QString()));
    auto *marco = qobject_cast<QMdiSubWindow *>(m_ventana->parentWidget());
    QVERIFY(marco);
    QCOMPARE(marco->mdiArea(), &area);
    QCOMPARE(marco->pos(), QPoint(0, 0));
    QVERIFY(!m_ventana->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

void tst_FrmUsuarios::otroModo()
{
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, {u"PCAJA"_s}, 1));
    MensajesGrabadora mensajes;
    // With Accion 4 the window gets no title, loads no login, disables the accept button and stays
    // open silently.
    QVERIFY(Abrir(4, u"ANA"_s));
    // Nothing loaded, nothing to save.
    QCOMPARE(m_ventana->windowTitle(), QString());
    QCOMPARE(Hijo<QLineEdit>(u"TxtLogin"_s)->text(), QString());
    QVERIFY(!Hijo<QPushButton>(u"Command1"_s)->isEnabled());
    QVERIFY(!Cerrada(100));
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(PermisosGuardados(u"ANA"_s), QStringList{u"PCAJA"_s});
}

void tst_FrmUsuarios::derechoRetirado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<qint16>("accion");
    QTest::addColumn<bool>("retirado");
    for (const QString &m : BaseDePrueba::Motores())
        for (const bool retirado : {false, true}) {
            const char *como = retirado ? "retirado" : "vigente";
            QTest::newRow(NombreFila(m, QByteArray(QByteArray("a si mismo ") + como).constData()))
                << m << ReglasUsuario::Modificar << retirado;
            QTest::newRow(NombreFila(m, QByteArray(QByteArray("eliminar ") + como).constData()))
                << m << ReglasUsuario::Eliminar << retirado;
            QTest::newRow(NombreFila(m, QByteArray(QByteArray("agregar ") + como).constData()))
                << m << ReglasUsuario::Agregar << retirado;
        }
}

// A user who manages users opens the editor; meanwhile another save of his
// own row takes the right away. The accept reads it again: without it he
// cannot write any user, not even give himself back what was taken.
void tst_FrmUsuarios::derechoRetirado()
{
    QFETCH(qint16, accion);
    QFETCH(bool, retirado);
    // JEFE holds only PUSUARIOS; ANA is the target for the Eliminar rows.
    QVERIFY(InsertarUsuario(u"JEFE"_s, u"X"_s, {u"PUSUARIOS"_s}, 1));
    QVERIFY(InsertarUsuario(u"ANA"_s, u"X"_s, {u"PCAJA"_s}, 1));
    ModEstandar::UsuarioSesion = u"JEFE"_s;
    MensajesGrabadora mensajes;
    // Modificar edits JEFE's own row, Eliminar targets ANA, and Agregar creates NUEVO with an
    // empty static login.
    const QString usuario = accion == ReglasUsuario::Modificar  ? u"JEFE"_s
                            : accion == ReglasUsuario::Eliminar ? u"ANA"_s
                                                                : QString();
    QVERIFY(Abrir(accion, usuario));
    // The right is withdrawn after the window has opened, so only a check made at accept time can
    // see it.
    if (retirado)
        QVERIFY(Ejecutar(u"UPDATE USUARIOS SET PUSUARIOS = 0 WHERE LOGIN = ?"_s, {u"JEFE"_s}));
    if (accion == ReglasUsuario::Agregar) {
        Escribir(u"TxtLogin"_s, u"NUEVO"_s);
        Escribir(u"TxtContra"_s, u"clave"_s);
        ElegirAlmacen(u"BODEGA NORTE"_s);
    }
    if (accion != ReglasUsuario::Eliminar) {
        Marcar(u"chkEmpresa"_s, true);
        Marcar(u"chkUsuarios"_s, true);
    }
    Pulsar(u"Command1"_s);

    if (retirado) {
        // This refusal uses the information icon, not the exclamation icon.
        QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion),
                 QStringList{u"Kantelo | JEFE no tiene permisos para este modulo"_s});
        QVERIFY(!Cerrada(100));
        // JEFE's PUSUARIOS stays 0, so nothing is held; ANA is untouched and NUEVO was never
        // inserted.
        QCOMPARE(PermisosGuardados(u"JEFE"_s), QStringList());
        QCOMPARE(PermisosGuardados(u"ANA"_s), QStringList{u"PCAJA"_s});
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS WHERE LOGIN = ?"_s, {u"NUEVO"_s}), 0);
        return;
    }
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Informacion), QStringList{Exito});
    QVERIFY(Cerrada());
    // When the right is kept, each mode's write lands: JEFE gains PEMPRESA, ANA is removed, or
    // NUEVO is stored with both rights.
    if (accion == ReglasUsuario::Modificar)
        QCOMPARE(PermisosGuardados(u"JEFE"_s), (QStringList{u"PEMPRESA"_s, u"PUSUARIOS"_s}));
    else if (accion == ReglasUsuario::Eliminar)
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM USUARIOS WHERE LOGIN = ?"_s, {u"ANA"_s}), 0);
    else
        QCOMPARE(PermisosGuardados(u"NUEVO"_s), (QStringList{u"PEMPRESA"_s, u"PUSUARIOS"_s}));
}

KANTELO_PRUEBA(tst_FrmUsuarios)
#include "tst_FrmUsuarios.moc"
