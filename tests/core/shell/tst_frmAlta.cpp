/*
 * Tests the two registration windows that share frmAlta: frmAltaLoginServer, which works offline,
 * and frmAltaAteb, which requests an account online. Covered are their defaults and layout on
 * load, per-box key filters, the RFC check on leaving its box and on Enter, and the ordered
 * required-field check on Aceptar. Also covered are email validation, composition of the fiscal
 * address, upper-casing and saving to VARSIS when a database is named, connection outcomes per
 * engine, both ways of cancelling, and the account request to a fake PAC. Loading a window creates
 * the embedded database, so each test gets its own temporary data folder through KANTELO_DATOS.
 * init and cleanup also wipe the taxpayer globals and the settings sections the tests write.
 */
#include "BaseDePrueba.h"
#include "EsquemaPrueba.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "Teclado.h"

#include "core/base/Ajustes.h"
#include "core/base/EtiquetaBoton.h"
#include "core/base/MensajesGrabadora.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/db/Conexion.h"
#include "core/db/CrearBaseDeDatos.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "core/shell/frmAltaAteb.h"
#include "core/shell/frmAltaLoginServer.h"

#include <QClipboard>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// Background of a box that failed a check; Blanco is the background of a box the check passed.
const QColor Amarillo(255, 255, 128);
const QColor Blanco(255, 255, 255);

// The boxes the acceptance checks, in the order it checks them.
const QStringList OrdenDeRevision = {
    u"txtRFC"_s,        u"txtanombrede"_s, u"txtDireccion"_s,    u"txtColonia"_s, u"txtCiudad"_s,
    u"txtDelegacion"_s, u"txtEstado"_s,    u"txtCodigoPostal"_s, u"txtPais"_s,    u"txtEmail"_s};

// Any class name other than frmAltaAteb yields the offline window.
std::unique_ptr<frmAlta> Crear(const QString &clase)
{
    if (clase == QLatin1String("frmAltaAteb"))
        return std::make_unique<frmAltaAteb>();
    return std::make_unique<frmAltaLoginServer>();
}

// Returns null when no box has that name; alCargar checks for this before using the box.
QLineEdit *Caja(const frmAlta &ventana, const QString &nombre)
{
    return ventana.findChild<QLineEdit *>(nombre);
}

// A taxpayer that passes every check, typed the way users type.
void LlenarContribuyente(frmAlta &ventana)
{
    ventana.txtRFC->setText(u"fon010101ab1"_s);
    ventana.txtanombrede->setText(u"  ferreteria o'neil  "_s);
    ventana.txtDireccion->setText(u"av. juarez"_s);
    ventana.txtNumExterior->setText(u"10"_s);
    ventana.txtNumInterior->clear();
    ventana.txtColonia->setText(u" centro "_s);
    ventana.txtCiudad->setText(u"merida"_s);
    ventana.txtDelegacion->setText(u"merida"_s);
    ventana.txtEstado->setText(u"yucatan"_s);
    ventana.txtPais->setText(u"mexico"_s);
    ventana.txtCodigoPostal->setText(u"97000"_s);
    ventana.txtEmail->setText(u"ana@example.com"_s);
}

void Mostrar(frmAlta &ventana)
{
    ventana.show();
    QVERIFY(QTest::qWaitForWindowActive(&ventana));
}

// A SOAP fault whose faultstring is texto. Served with status 500, it makes the PAC reject the
// request with that reason.
QByteArray Falla(const QByteArray &texto)
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body><soap:Fault>"
           "<faultcode>soap:Server</faultcode><faultstring>" +
           texto + "</faultstring></soap:Fault></soap:Body></soap:Envelope>";
}

// A successful account-creation answer carrying a TimbradoUsr result.
QByteArray ClienteCreado()
{
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
           "<ClienteAdd2Response xmlns=\"http://tempuri.org/\"><ClienteAdd2Result>"
           "<TimbradoUsr>usr01</TimbradoUsr>"
           "</ClienteAdd2Result></ClienteAdd2Response></soap:Body></soap:Envelope>";
}

} // namespace

// The window creates the workstation's embedded database when it loads:
// each test points the data folder at a folder of its own.
class tst_frmAlta : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void alCargar_data();
    void alCargar();
    void cargaConServidorGuardado_data();
    void cargaConServidorGuardado();
    void filtrosDeTeclas_data();
    void filtrosDeTeclas();
    void pegarNoSeFiltra_data();
    void pegarNoSeFiltra();
    void rfcAlSalirDeLaCaja_data();
    void rfcAlSalirDeLaCaja();
    void rfcNoDetieneLaConexion();
    void enterSoloRevisaElRfc_data();
    void enterSoloRevisaElRfc();
    void requeridosEnOrden_data();
    void requeridosEnOrden();
    void rfcMalFormadoAlAceptar();
    void correo_data();
    void correo();
    void direccionCompuesta_data();
    void direccionCompuesta();
    void mayusculasSegunLaBase_data();
    void mayusculasSegunLaBase();
    void aceptarConecta_data();
    void aceptarConecta();
    void escYCancelar_data();
    void escYCancelar();
    void cuentaDeTimbrado_data();
    void cuentaDeTimbrado();

private:
    // A new folder for each test. cleanup unsets the variable and then deletes the folder.
    std::unique_ptr<QTemporaryDir> m_datos;
    BaseDePrueba m_base;
};

void tst_frmAlta::init()
{
    m_datos = std::make_unique<QTemporaryDir>();
    // Must be set before any window is built, because the window creates its database in this
    // folder on load.
    qputenv("KANTELO_DATOS", m_datos->path().toUtf8());
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal);
    // Aceptar writes these globals. Clearing them lets checks such as
    // NombreContribuyente.isEmpty() reflect only the current test.
    for (QString *valor : {&ModEstandar::RFCContribuyente, &ModEstandar::NombreContribuyente,
                           &ModEstandar::DireccionContribuyente, &ModEstandar::NumExteriorContribuyente,
                           &ModEstandar::NumInteriorContribuyente, &ModEstandar::ColoniaContribuyente,
                           &ModEstandar::CiudadContribuyente, &ModEstandar::DelegacionContribuyente,
                           &ModEstandar::EstadoContribuyente, &ModEstandar::PaisContribuyente,
                           &ModEstandar::CPContribuyente, &ModEstandar::CorreoContribuyente})
        valor->clear();
}

void tst_frmAlta::cleanup()
{
    // Drops the table-creation hook installed by the pg row of cargaConServidorGuardado, so later
    // tests create tables normally.
    Zorvat::AntesDeCrearTabla = nullptr;
    m_base.Limpiar();
    // Runs while the data folder still exists; the folder is only reset at the end of cleanup.
    ModEstandar::TerminarAplicacion();
    for (const QString &seccion : {Ajustes::SeccionPrincipal, u"Seguridad"_s, u"Servicios"_s})
        Ajustes::Almacen().remove(seccion);
    qunsetenv("KANTELO_DATOS");
    m_datos.reset();
}

void tst_frmAlta::alCargar_data()
{
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("titulo");
    QTest::addColumn<QString>("base");
    // The offline title ends with a period and the online one does not. The offline window
    // defaults to SANDREVOF, the online one to VELDRANO.
    QTest::newRow("sin internet") << u"frmAltaLoginServer"_s << u" Registro Datos de Alta de Usuario."_s
                                  << u"SANDREVOF"_s;
    QTest::newRow("en línea") << u"frmAltaAteb"_s << u" Registro Datos de Alta de Usuario"_s << u"VELDRANO"_s;
}

void tst_frmAlta::alCargar()
{
    QFETCH(QString, clase);
    QFETCH(QString, titulo);
    QFETCH(QString, base);
    const auto ventana = Crear(clase);
    QCOMPARE(ventana->objectName(), clase);
    QCOMPARE(QString::fromLatin1(ventana->metaObject()->className()), clase);
    QCOMPARE(ventana->windowTitle(), titulo);
    QCOMPARE(ventana->txtDatabase->text(), base);
    QCOMPARE(ventana->txtUserName->text(), u"sa"_s);
    QCOMPARE(ventana->txtPassword->text(), u"GorbelWQZ58u"_s);
    QCOMPARE(ventana->txtPassword->echoMode(), QLineEdit::Password);
    QCOMPARE(ventana->txtServerName->text(), ModEstandar::ServidorLocal);
    QCOMPARE(ventana->txtanombrede->text(), ModEstandar::NombreEquipo);
    QCOMPARE(ventana->txtPais->text(), u"MEXICO"_s);
    QVERIFY(!ventana->OKCFDi);
    // Merely constructing the window creates VELDRANO.sqlite in the data folder, yet leaves no
    // connection open.
    QVERIFY(QFile::exists(m_datos->filePath(u"basedatos/VELDRANO.sqlite"_s)));
    QVERIFY(!ModEstandar::ConexionAbierta());

    // Box, its maximum length (0: none) and its tooltip, in tab order.
    const QList<std::tuple<QString, int, QString>> cajas = {
        {u"txtServerName"_s, 0, u"Nombre del servidor de base de datos"_s},
        {u"txtDatabase"_s, 0, u"Nombre de la base de datos"_s},
        {u"txtUserName"_s, 0, u"Usuario del servidor de base de datos"_s},
        {u"txtPassword"_s, 0, u"Clave de acceso del usuario de la base de datos"_s},
        {u"txtRFC"_s, 13, u"Ingrese el RFC"_s},
        {u"txtanombrede"_s, 0, u"Ingrese la Razon Social como aparece en sus Sellos Digitales"_s},
        {u"txtDireccion"_s, 190, u"Calle / Direccion Fiscal como aparec en su Cedula"_s},
        {u"txtNumExterior"_s, 0, u"Num Exterior Fiscal como aparec en su Cedula"_s},
        {u"txtNumInterior"_s, 0, u"Num Interior Fiscal como aparec en su Cedula"_s},
        {u"txtColonia"_s, 190, u"Colonia Fiscal como aparec en su Cedula"_s},
        {u"txtCiudad"_s, 190, u"Ciudad Fiscal como aparec en su Cedula"_s},
        {u"txtDelegacion"_s, 100, u"Delegacion/Municipio Fiscal como aparec en su Cedula"_s},
        {u"txtEstado"_s, 100, u"Estado Fiscal como aparec en su Cedula"_s},
        {u"txtPais"_s, 150, u"Pais"_s},
        {u"txtCodigoPostal"_s, 5, u"Codigo Postal Fiscal como aparec en su Cedula"_s},
        {u"txtEmail"_s, 100, u"Ingrese un Correo Valido Personal"_s},
    };
    // Rows with length 0 expect the value of a default QLineEdit, which is Qt's "no limit"
    // maximum.
    const int sinLimite = QLineEdit().maxLength();
    QStringList esperadas;
    for (const auto &[nombre, largo, ayuda] : cajas) {
        const QLineEdit *caja = Caja(*ventana, nombre);
        QVERIFY2(caja, qPrintable(nombre));
        QCOMPARE(caja->maxLength(), largo ? largo : sinLimite);
        QCOMPARE(caja->toolTip(), ayuda);
        esperadas << nombre;
    }
    QStringList recorrido;
    // Walks the focus chain from txtServerName, keeping widgets that accept Tab focus, until it
    // has as many names as the table. This proves the tab order matches the table's order.
    for (QWidget *w = ventana->txtServerName; recorrido.size() < cajas.size(); w = w->nextInFocusChain())
        if (w->focusPolicy() & Qt::TabFocus)
            recorrido << w->objectName();
    QCOMPARE(recorrido, esperadas);

    QCOMPARE(ventana->Frame1->title(), u"Conexion a Base Datos"_s);
    QCOMPARE(ventana->Frame2->title(), u"Datos Registro de Alta"_s);
    QCOMPARE(ventana->lblAceptar->text(), u"Aceptar"_s);
    QCOMPARE(ventana->lblCancelar->text(), u"Cancelar"_s);
    QVERIFY(ventana->cmdOK->isDefault());
    QCOMPARE(ventana->cmdOK->toolTip(), u"Aceptar los datos"_s);
    QCOMPARE(ventana->cmdCancel->toolTip(), u"Salir"_s);
    // cmdOK lies outside the window's rectangle, so tests accept by clicking lblAceptar instead.
    QVERIFY(!ventana->rect().intersects(ventana->cmdOK->geometry()));

    // The connection frame stays where a workstation names a shared server.
    Mostrar(*ventana);
    QVERIFY(ventana->Frame1->isVisible());
    QVERIFY(ventana->Frame2->geometry().top() > ventana->Frame1->geometry().bottom());
    // Focus starts in txtRFC, not in the first box of the tab order.
    QTRY_COMPARE(QApplication::focusWidget(), ventana->txtRFC);
}

void tst_frmAlta::cargaConServidorGuardado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("servidor"); // expected in the boxes after the load
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("marco");
    const QString titulo = u"Conexion a Base Datos"_s;
    // ajustes takes the administrator's user and password from the settings. carpeta saves a
    // folder as the server, which selects the built-in database but keeps the saved user. pg saves
    // a real server. inalcanzable saves a closed port, which empties the boxes and turns the frame
    // title into an error.
    QTest::newRow("sin servidor: el administrador de los ajustes")
        << u"ajustes"_s << ModEstandar::ServidorLocal << u"admin2"_s << u"otra clave"_s << titulo;
    QTest::newRow("carpeta guardada: la base incorporada, con el usuario guardado")
        << u"carpeta"_s << ModEstandar::ServidorLocal << u"cajero"_s << u"secreto1"_s << titulo;
    // The #pg values are overwritten in the test by m_base's real server, user and password once
    // the base is set up.
    QTest::newRow("pg: el servidor y el usuario guardados")
        << u"pg"_s << u"#pg"_s << u"#pg"_s << u"#pg"_s << titulo;
    QTest::newRow("servidor guardado que no responde")
        << u"inalcanzable"_s << QString() << QString() << QString()
        << u"Error en Conección a Base de Datos"_s;
}

void tst_frmAlta::cargaConServidorGuardado()
{
    QFETCH(QString, caso);
    QFETCH(QString, servidor);
    QFETCH(QString, usuario);
    QFETCH(QString, password);
    QFETCH(QString, marco);
    using namespace ModValidaAltaAteb;
    if (caso == QLatin1String("ajustes")) {
        Ajustes::Almacen().setValue(u"Seguridad/UsuarioAdministradorBD"_s, usuario);
        Ajustes::Almacen().setValue(u"Seguridad/PasswordAdministradorBD"_s, password);
    } else if (caso == QLatin1String("carpeta")) {
        // A folder saved as the server makes the window use the built-in database, which is shown
        // as ServidorLocal.
        QVERIFY(GuardarRegistro(Clave::Server, m_datos->filePath(u"otra"_s)));
        QVERIFY(GuardarRegistro(Clave::UserName, usuario));
        QVERIFY(GuardarRegistro(Clave::Password, password));
    } else if (caso == QLatin1String("pg")) {
        USAR_BASE(m_base, u"pg"_s, false);
        servidor = m_base.servidor;
        usuario = m_base.usuario;
        password = m_base.password;
        QVERIFY(GuardarRegistro(Clave::Server, servidor));
        QVERIFY(GuardarRegistro(Clave::UserName, usuario));
        QVERIFY(GuardarRegistro(Clave::Password, password));
        // The load would make VELDRANO on the shared test server: the
        // creation is interrupted, which drops what it began.
        Zorvat::AntesDeCrearTabla = [](const QString &) { return false; };
    } else {
        // A closed port makes the connection on load fail.
        QVERIFY(GuardarRegistro(Clave::Server,
                                u"127.0.0.1:"_s + QString::number(ServidorFalso::PuertoCerrado())));
        QVERIFY(GuardarRegistro(Clave::UserName, u"cajero"_s));
        QVERIFY(GuardarRegistro(Clave::Password, u"secreto1"_s));
    }

    frmAltaLoginServer ventana;
    QCOMPARE(ventana.txtServerName->text(), servidor);
    QCOMPARE(ventana.txtUserName->text(), usuario);
    QCOMPARE(ventana.txtPassword->text(), password);
    QCOMPARE(ventana.Frame1->title(), marco);
}

void tst_frmAlta::filtrosDeTeclas_data()
{
    QTest::addColumn<QString>("clase");
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("tecleado");
    QTest::addColumn<QString>("esperado");
    const QString fuera = u"frmAltaLoginServer"_s;
    const QString linea = u"frmAltaAteb"_s;
    QTest::newRow("servidor en mayúsculas")
        << fuera << u"txtServerName"_s << u"srv-01:5432"_s << u"SRV-01:5432"_s;
    QTest::newRow("base en mayúsculas") << fuera << u"txtDatabase"_s << u"veldrano"_s << u"VELDRANO"_s;
    QTest::newRow("usuario como se escribe") << fuera << u"txtUserName"_s << u"Sa.1"_s << u"Sa.1"_s;
    QTest::newRow("clave como se escribe") << fuera << u"txtPassword"_s << u"Clave@1"_s << u"Clave@1"_s;
    QTest::newRow("RFC en mayúsculas, sin más límite")
        << fuera << u"txtRFC"_s << u"peña&01"_s << u"PEÑA&01"_s;
    QTest::newRow("nombre en mayúsculas, cualquier carácter")
        << fuera << u"txtanombrede"_s << u"o'neil @!"_s << u"O'NEIL @!"_s;
    // The street filter upper-cases and drops characters such as @ and ;. Country and exterior
    // number likewise drop ? and !.
    QTest::newRow("calle: texto libre en mayúsculas")
        << fuera << u"txtDireccion"_s << u"av. juárez #10 @;"_s << u"AV. JUÁREZ #10 "_s;
    QTest::newRow("número exterior: texto libre") << fuera << u"txtNumExterior"_s << u"10-b!"_s << u"10-B"_s;
    QTest::newRow("país: texto libre") << fuera << u"txtPais"_s << u"méxico?"_s << u"MÉXICO"_s;
    // Only digits pass, and the length limit of 5 stops the rest. From 0a6b6c00099 the digits
    // 0,6,6,0,0 fill the box as 06600.
    QTest::newRow("código postal: cinco dígitos")
        << fuera << u"txtCodigoPostal"_s << u"0a6b6c00099"_s << u"06600"_s;
    QTest::newRow("correo sin filtro")
        << fuera << u"txtEmail"_s << u"Ana.Lopez@Example.COM"_s << u"Ana.Lopez@Example.COM"_s;
    // Only the online window lower-cases email; the offline one leaves it exactly as typed.
    QTest::newRow("en línea: correo en minúsculas")
        << linea << u"txtEmail"_s << u"Ana.Ñuñez@Example.COM"_s << u"ana.ñuñez@example.com"_s;
    QTest::newRow("en línea: RFC igual") << linea << u"txtRFC"_s << u"xaxx010101000"_s << u"XAXX010101000"_s;
}

void tst_frmAlta::filtrosDeTeclas()
{
    QFETCH(QString, clase);
    QFETCH(QString, caja);
    QFETCH(QString, tecleado);
    QFETCH(QString, esperado);
    const auto ventana = Crear(clase);
    ventana->show();
    QLineEdit *destino = Caja(*ventana, caja);
    destino->clear();
    // Teclear sends key by key, so each box's filter applies. pegarNoSeFiltra shows that Ctrl+V
    // bypasses the filters.
    Teclear(destino, tecleado);
    QCOMPARE(destino->text(), esperado);
}

void tst_frmAlta::pegarNoSeFiltra_data()
{
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("pegado");
    QTest::newRow("letras en el código postal") << u"txtCodigoPostal"_s << u"ab12"_s;
    QTest::newRow("minúsculas y arroba en la calle") << u"txtDireccion"_s << u"calle @ 5"_s;
}

void tst_frmAlta::pegarNoSeFiltra()
{
    QFETCH(QString, caja);
    QFETCH(QString, pegado);
    frmAltaLoginServer ventana;
    ventana.show();
    QLineEdit *destino = Caja(ventana, caja);
    destino->clear();
    QGuiApplication::clipboard()->setText(pegado);
    QTest::keyClick(destino, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(destino->text(), pegado);
}

void tst_frmAlta::rfcAlSalirDeLaCaja_data()
{
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("conClic"); // else Tab
    QTest::addColumn<bool>("valido");
    // A valid RFC has 12 characters (persona moral) or 13 (persona física). Eleven characters, an
    // empty box, or an Ñ among the letters all fail.
    QTest::newRow("vacío, con Tab") << QString() << false << false;
    QTest::newRow("once caracteres, con un clic en otra caja") << u"AAA010101AA"_s << true << false;
    QTest::newRow("Ñ entre las letras, con Tab") << u"ÑAA010101AAA"_s << false << false;
    QTest::newRow("persona moral, con Tab") << u"AAA010101AAA"_s << false << true;
    QTest::newRow("persona física, con un clic") << u"XAXX010101000"_s << true << true;
}

void tst_frmAlta::rfcAlSalirDeLaCaja()
{
    QFETCH(QString, rfc);
    QFETCH(bool, conClic);
    QFETCH(bool, valido);
    MensajesGrabadora mensajes;
    frmAltaLoginServer ventana;
    Mostrar(ventana);
    QTRY_COMPARE(QApplication::focusWidget(), ventana.txtRFC);
    ventana.txtRFC->setText(rfc);
    // Tab from txtRFC goes to txtanombrede, the next box in tab order; the click variant targets
    // txtDireccion instead.
    QLineEdit *otra = conClic ? ventana.txtDireccion : ventana.txtanombrede;
    if (conClic)
        QTest::mouseClick(otra, Qt::LeftButton);
    else
        QTest::keyClick(ventana.txtRFC, Qt::Key_Tab);

    if (valido) {
        QTRY_COMPARE(QApplication::focusWidget(), otra);
        QVERIFY(mensajes.mensajes().isEmpty());
        return;
    }
    QTRY_COMPARE(QApplication::focusWidget(), ventana.txtRFC);
    // A short pause lets any later focus change happen before the focus is checked again.
    QTest::qWait(20); // the focus stays there
    QCOMPARE(QApplication::focusWidget(), ventana.txtRFC);
    QCOMPARE(mensajes.textos(), QStringList{u"Configuracíon del RFC no valida"_s});
    QCOMPARE(mensajes.mensajes().first().titulo, u"Kantelo (validando RFC)"_s);
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Exclamacion);
    QCOMPARE(Fondo(ventana.txtRFC), Amarillo);
}

void tst_frmAlta::rfcNoDetieneLaConexion()
{
    // The window opens in the empty RFC box; the connection boxes are
    // filled first on a workstation that names a shared server.
    MensajesGrabadora mensajes;
    frmAltaLoginServer ventana;
    Mostrar(ventana);
    QTRY_COMPARE(QApplication::focusWidget(), ventana.txtRFC);
    // Moving from the empty RFC box to a connection box must not trigger the RFC check or pull the
    // focus back.
    QTest::mouseClick(ventana.txtServerName, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), ventana.txtServerName);
    QTest::qWait(20);
    QCOMPARE(QApplication::focusWidget(), ventana.txtServerName);
    QVERIFY(mensajes.mensajes().isEmpty());
}

void tst_frmAlta::enterSoloRevisaElRfc_data()
{
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<QStringList>("textos");
    QTest::newRow("RFC mal formado: el aviso")
        << u"AAA01010AAAA"_s << QStringList{u"Configuracíon del RFC no valida"_s};
    QTest::newRow("RFC bien formado: nada") << u"AAA010101AAA"_s << QStringList();
}

void tst_frmAlta::enterSoloRevisaElRfc()
{
    QFETCH(QString, rfc);
    QFETCH(QStringList, textos);
    MensajesGrabadora mensajes;
    frmAltaLoginServer ventana;
    Mostrar(ventana);
    LlenarContribuyente(ventana);
    ventana.txtEmail->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), ventana.txtEmail);
    ventana.txtRFC->setText(rfc);
    // Enter in the email box checks only the RFC. With a bad RFC it shows the RFC message, turns
    // the box yellow and moves focus there; with a good one it does nothing.
    QTest::keyClick(ventana.txtEmail, Qt::Key_Return);

    QCOMPARE(mensajes.textos(), textos);
    if (!textos.isEmpty()) {
        QCOMPARE(mensajes.mensajes().first().titulo, u"Kantelo (validando RFC)"_s);
        QCOMPARE(Fondo(ventana.txtRFC), Amarillo);
        QTRY_COMPARE(QApplication::focusWidget(), ventana.txtRFC);
    }
    // Enter never accepts: that is Aceptar's.
    QVERIFY(ventana.isVisible());
    QVERIFY(!ventana.OKCFDi);
    QVERIFY(!ModEstandar::ConexionAbierta());
    QVERIFY(ModEstandar::NombreContribuyente.isEmpty());
}

void tst_frmAlta::requeridosEnOrden_data()
{
    QTest::addColumn<QString>("caja");
    QTest::addColumn<QString>("titulo");
    for (const QString &caja : OrdenDeRevision) {
        // mid(3) drops the txt prefix, so txtCodigoPostal is named CodigoPostal. Email uses the
        // application's plain title; the other boxes use a title with two spaces before "el
        // campo".
        const QString campo = caja.mid(3);
        const QString titulo = caja == QLatin1String("txtEmail")
                                   ? Mensajes::TituloAplicacion
                                   : u"ZORVATFAC (Validando  el campo "_s + campo + u')';
        QTest::newRow(qPrintable(campo)) << caja << titulo;
    }
}

// The box of the row and every box checked after it hold only blanks: the
// message names the first of them.
void tst_frmAlta::requeridosEnOrden()
{
    QFETCH(QString, caja);
    QFETCH(QString, titulo);
    MensajesGrabadora mensajes;
    frmAltaLoginServer ventana;
    Mostrar(ventana);
    LlenarContribuyente(ventana);
    const qsizetype posicion = OrdenDeRevision.indexOf(caja);
    // Boxes holding only blanks count as empty.
    for (const QString &nombre : OrdenDeRevision.mid(posicion))
        Caja(ventana, nombre)->setText(u"  "_s);
    // Every box is marked yellow first, so the test can see which boxes the check whitened as it
    // passed them.
    for (const QString &nombre : OrdenDeRevision)
        ModEstandar::MarcarCampo(Caja(ventana, nombre), true);
    // An earlier accepted value that a rejected acceptance must leave untouched.
    ModEstandar::NombreContribuyente = u"LA ACEPTACION ANTERIOR"_s;
    QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);

    const QString campo = caja.mid(3);
    QCOMPARE(mensajes.textos(), QStringList{u"El campo "_s + campo + u" es requerido"_s});
    QCOMPARE(mensajes.mensajes().first().titulo, titulo);
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Exclamacion);
    QLineEdit *vacia = Caja(ventana, caja);
    QCOMPARE(Fondo(vacia), Amarillo);
    // Boxes checked before the failing one must be white. The failing one stays yellow and
    // receives the focus.
    for (const QString &nombre : OrdenDeRevision.first(posicion))
        QCOMPARE(Fondo(Caja(ventana, nombre)), Blanco);
    QTRY_COMPARE(QApplication::focusWidget(), vacia);
    QVERIFY(ventana.isVisible());
    QVERIFY(!ventana.OKCFDi);
    QVERIFY(!ModEstandar::ConexionAbierta());
    QCOMPARE(ModEstandar::NombreContribuyente, u"LA ACEPTACION ANTERIOR"_s);
}

// Its box reports a malformed RFC; Aceptar says nothing and checks no further.
void tst_frmAlta::rfcMalFormadoAlAceptar()
{
    MensajesGrabadora mensajes;
    frmAltaLoginServer ventana;
    Mostrar(ventana);
    LlenarContribuyente(ventana);
    ventana.txtRFC->setText(u"AAA01010AAAA"_s);
    ventana.txtanombrede->clear();
    QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);
    QVERIFY(mensajes.mensajes().isEmpty());
    QVERIFY(ventana.isVisible());
    QVERIFY(!ventana.OKCFDi);
    QVERIFY(ModEstandar::RFCContribuyente.isEmpty());
}

void tst_frmAlta::correo_data()
{
    QTest::addColumn<QString>("correo");
    QTest::addColumn<bool>("valido");
    // The address must contain @, ASCII before the @, and a last segment of at least two
    // characters. It may sit inside other text.
    QTest::newRow("sin arroba") << u"ana.example.com"_s << false;
    QTest::newRow("último tramo de un carácter") << u"ana@example.c"_s << false;
    QTest::newRow("letra no ASCII antes de la arroba") << u"ñ@example.mx"_s << false;
    QTest::newRow("dominio de dos tramos cortos") << u"ana.lopez-ruiz@example.com.mx"_s << true;
    QTest::newRow("dirección entre otro texto") << u"correo: <ana@example.com> gracias"_s << true;
    QTest::newRow("último tramo largo") << u"contacto@empresa.comercializadoradelnorte"_s << true;
}

void tst_frmAlta::correo()
{
    QFETCH(QString, correo);
    QFETCH(bool, valido);
    MensajesGrabadora mensajes;
    frmAltaLoginServer ventana;
    Mostrar(ventana);
    ventana.txtRFC->setText(u"AAA010101AAA"_s);
    ventana.txtanombrede->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), ventana.txtanombrede);
    ventana.txtEmail->setText(correo);
    ModEstandar::MarcarCampo(ventana.txtEmail, true);

    // ValidaMailCliente returns true for a bad address. In both cases it leaves the box white and
    // does not move the focus.
    QCOMPARE(ventana.ValidaMailCliente(ventana.txtEmail), !valido);
    QCOMPARE(Fondo(ventana.txtEmail), Blanco);
    QCOMPARE(QApplication::focusWidget(), ventana.txtanombrede);
    if (valido) {
        QVERIFY(mensajes.mensajes().isEmpty());
        return;
    }
    QCOMPARE(mensajes.textos(), QStringList{u"El campo Email esta mal escrito o es incorrecto"_s});
    QCOMPARE(mensajes.mensajes().first().titulo, Mensajes::TituloAplicacion);
    QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Exclamacion);
}

void tst_frmAlta::direccionCompuesta_data()
{
    QTest::addColumn<QString>("exterior");
    QTest::addColumn<QString>("interior");
    QTest::addColumn<QString>("calle");
    QTest::addColumn<QString>("exteriorGuardado");
    QTest::addColumn<QString>("interiorGuardado");
    QTest::newRow("sin números") << QString() << QString() << u"AV JUAREZ"_s << QString() << QString();
    // Numbers made only of blanks count as absent: they are neither appended to the street nor
    // saved.
    QTest::newRow("números en blanco") << u"  "_s << u" "_s << u"AV JUAREZ"_s << QString() << QString();
    QTest::newRow("solo el exterior")
        << u"10"_s << QString() << u"AV JUAREZ Num. Ext.10"_s << u"10"_s << QString();
    QTest::newRow("solo el interior")
        << QString() << u"5"_s << u"AV JUAREZ Num. Int.5"_s << QString() << u"5"_s;
    // The composed form is street + " Num. Ext. " + exterior + " Num. Int." + interior when both
    // are present, and " Num. Ext." or " Num. Int." with no space when only one is. Non-blank
    // numbers are kept as typed, so " 10 " produces two spaces on each side of 10.
    QTest::newRow("los dos") << u"10"_s << u"5"_s << u"AV JUAREZ Num. Ext. 10 Num. Int.5"_s << u"10"_s
                             << u"5"_s;
    QTest::newRow("como se escribieron")
        << u" 10 "_s << u"5"_s << u"AV JUAREZ Num. Ext.  10  Num. Int.5"_s << u" 10 "_s << u"5"_s;
}

void tst_frmAlta::direccionCompuesta()
{
    QFETCH(QString, exterior);
    QFETCH(QString, interior);
    QFETCH(QString, calle);
    QFETCH(QString, exteriorGuardado);
    QFETCH(QString, interiorGuardado);
    frmAltaLoginServer ventana;
    ventana.show();
    LlenarContribuyente(ventana);
    ventana.txtDireccion->setText(u"AV JUAREZ"_s);
    ventana.txtNumExterior->setText(exterior);
    ventana.txtNumInterior->setText(interior);
    ventana.txtDatabase->clear(); // the server itself: no settings row to reconcile
    QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);
    // The window closes on success, and the three address globals hold the composed street and the
    // saved numbers.
    QVERIFY(!ventana.isVisible());
    QCOMPARE(ModEstandar::DireccionContribuyente, calle);
    QCOMPARE(ModEstandar::NumExteriorContribuyente, exteriorGuardado);
    QCOMPARE(ModEstandar::NumInteriorContribuyente, interiorGuardado);
}

void tst_frmAlta::mayusculasSegunLaBase_data()
{
    QTest::addColumn<QString>("base");
    QTest::newRow("con base: en mayúsculas y sin blancos") << u"VELDRANO"_s;
    QTest::newRow("sin base: el servidor, como se escribieron") << QString();
}

void tst_frmAlta::mayusculasSegunLaBase()
{
    QFETCH(QString, base);
    MensajesGrabadora mensajes;
    frmAltaLoginServer ventana;
    ventana.show();
    LlenarContribuyente(ventana);
    ventana.txtDireccion->setText(u" av. juarez"_s);
    ventana.txtEmail->setText(u" ana@example.com "_s);
    ventana.txtDatabase->setText(base);
    QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);

    // With a database, the taxpayer fields are trimmed and upper-cased and a VARSIS row is
    // written. Without one, they are saved exactly as typed and OKCFDi stays false.
    const bool conBase = !base.isEmpty();
    QVERIFY(!ventana.isVisible());
    QCOMPARE(ventana.OKCFDi, conBase);
    QVERIFY(mensajes.mensajes().isEmpty());
    const QStringList esperados =
        conBase ? QStringList{u"FON010101AB1"_s,   u"FERRETERIA O'NEIL"_s, u"CENTRO"_s, u"MERIDA"_s,
                              u"MERIDA"_s,         u"YUCATAN"_s,           u"MEXICO"_s, u"97000"_s,
                              u"ANA@EXAMPLE.COM"_s}
                : QStringList{u"fon010101ab1"_s,     u"  ferreteria o'neil  "_s,
                              u" centro "_s,         u"merida"_s,
                              u"merida"_s,           u"yucatan"_s,
                              u"mexico"_s,           u"97000"_s,
                              u" ana@example.com "_s};
    using namespace ModEstandar;
    QCOMPARE((QStringList{RFCContribuyente, NombreContribuyente, ColoniaContribuyente, CiudadContribuyente,
                          DelegacionContribuyente, EstadoContribuyente, PaisContribuyente, CPContribuyente,
                          CorreoContribuyente}),
             esperados);
    // The street is neither upper-cased nor trimmed in either case; only the exterior number is
    // appended.
    QCOMPARE(DireccionContribuyente, u" av. juarez Num. Ext.10"_s);
    if (conBase)
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS WHERE CONTRIBUYENTE = ? AND REMITENTE = ?"_s,
                             {u"FERRETERIA O'NEIL"_s, u"ANA@EXAMPLE.COM"_s}),
                 1);
}

void tst_frmAlta::aceptarConecta_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("conecta");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "base existente")) << m << u"existente"_s << true;
        QTest::newRow(NombreFila(m, "otro contribuyente en VARSIS")) << m << u"otro"_s << false;
    }
    // The nueva row is the only one that passes false to USAR_BASE, yet Aceptar must still
    // connect.
    QTest::newRow("pg:base nueva, creada al aceptar") << u"pg"_s << u"nueva"_s << true;
    QTest::newRow("pg:clave equivocada") << u"pg"_s << u"clave"_s << false;
}

void tst_frmAlta::aceptarConecta()
{
    QFETCH(QString, motor);
    QFETCH(QString, caso);
    QFETCH(bool, conecta);
    USAR_BASE(m_base, motor, caso != QLatin1String("nueva"));
    // Seeds VARSIS with a different taxpayer. TerminarAplicacion runs before the window is built,
    // and the window must then refuse to connect.
    if (caso == QLatin1String("otro")) {
        QVERIFY(m_base.Abrir());
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 0);
        QVERIFY(
            Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, RFC) VALUES ('OTRA EMPRESA', 'OEM010101AB1')"_s));
        ModEstandar::TerminarAplicacion();
    }
    MensajesGrabadora mensajes;
    frmAltaLoginServer ventana;
    ventana.show();
    LlenarContribuyente(ventana);
    ventana.txtServerName->setText(m_base.servidor);
    ventana.txtUserName->setText(m_base.usuario);
    // A wrong password leaves OKCFDi false, and the row stops before any database check.
    ventana.txtPassword->setText(caso == QLatin1String("clave") ? u"otra"_s : m_base.password);
    ventana.txtDatabase->setText(m_base.baseDatos);
    QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);

    QCOMPARE(ventana.OKCFDi, conecta);
    QVERIFY(!ventana.isVisible());
    QVERIFY(mensajes.mensajes().isEmpty());
    if (caso == QLatin1String("clave"))
        return;
    // When the window left no connection open, as in the otro case, the test opens its own to
    // inspect the tables.
    if (!ModEstandar::ConexionAbierta())
        QVERIFY(m_base.Abrir());
    // The row names the accepted taxpayer (rewritten when it named another).
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS WHERE CONTRIBUYENTE = ? AND RFC = ? AND DIRECCION = ? "
                         "AND CP = ? AND REMITENTE = ?"_s,
                         {u"FERRETERIA O'NEIL"_s, u"FON010101AB1"_s, u"av. juarez Num. Ext.10"_s, u"97000"_s,
                          u"ANA@EXAMPLE.COM"_s}),
             1);
    // VARSIS ends with exactly one row, even when it started with another taxpayer's row.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
    // The PUBLICO EN GENERAL client exists exactly once, and is checked only when the connection
    // succeeded.
    if (conecta)
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM CLIENTES WHERE CONTRIBUYENTE = 'PUBLICO EN GENERAL'"_s),
                 1);
}

void tst_frmAlta::escYCancelar_data()
{
    QTest::addColumn<QString>("clase");
    QTest::addColumn<bool>("conEsc");
    for (const QString &clase : {u"frmAltaLoginServer"_s, u"frmAltaAteb"_s}) {
        QTest::newRow(qPrintable(clase + u": Esc"_s)) << clase << true;
        QTest::newRow(qPrintable(clase + u": Cancelar"_s)) << clase << false;
    }
}

// Run modally as the start-up runs it; the RFC box, empty and holding the
// focus, does not hold the user back.
void tst_frmAlta::escYCancelar()
{
    QFETCH(QString, clase);
    QFETCH(bool, conEsc);
    MensajesGrabadora mensajes;
    const auto ventana = Crear(clase);
    LlenarContribuyente(*ventana);
    ventana->txtRFC->clear();
    // Set to true beforehand, so the test proves that cancelling resets it.
    ventana->OKCFDi = true;
    bool focoEnRfc = false;
    // The zero-delay timer fires inside exec's modal loop. It waits for the focus to reach the
    // empty RFC box, then presses Esc or clicks Cancelar; exec must then return Rejected with no
    // message shown.
    QTimer::singleShot(0, ventana.get(), [&] {
        focoEnRfc = QTest::qWaitFor([&] { return QApplication::focusWidget() == ventana->txtRFC; });
        if (conEsc)
            QTest::keyClick(ventana->txtRFC, Qt::Key_Escape);
        else
            QTest::mouseClick(ventana->lblCancelar, Qt::LeftButton);
    });
    QCOMPARE(ventana->exec(), int(QDialog::Rejected));
    QVERIFY(focoEnRfc);
    QVERIFY(!ventana->OKCFDi);
    QVERIFY(!ventana->isVisible());
    QVERIFY(mensajes.mensajes().isEmpty());
    QVERIFY(!ModEstandar::ConexionAbierta());
    QVERIFY(ModEstandar::NombreContribuyente.isEmpty());
}

void tst_frmAlta::cuentaDeTimbrado_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("mensaje");
    // The PAC's faultstring is appended to this prefix. When no answer arrives, the prefix is
    // shown on its own.
    const QString rechazo = u"No se pudo Genererar el Registro de Alta con el PAC, intente nuevamente: \r\n"
                            " Descripcion del Error: "_s;
    QTest::newRow("cuenta creada: conecta") << u"creada"_s << u"VELDRANO"_s << QString();
    QTest::newRow("cuenta creada, sin base: el servidor") << u"creada"_s << QString() << QString();
    QTest::newRow("rechazada: el motivo del PAC")
        << u"rechazada"_s << u"VELDRANO"_s << rechazo + u"Usuario o contrasena invalidos"_s;
    QTest::newRow("el PAC no contesta: sin motivo") << u"sinrespuesta"_s << u"VELDRANO"_s << rechazo;
}

void tst_frmAlta::cuentaDeTimbrado()
{
    QFETCH(QString, caso);
    QFETCH(QString, base);
    QFETCH(QString, mensaje);
    ServidorFalso pac;
    QVERIFY(pac.Iniciar());
    // The sinrespuesta row points at a closed address, so no request reaches the fake server. The
    // other rows point at the fake server.
    Ajustes::Almacen().setValue(u"Servicios/DireccionAltaAteb"_s,
                                caso == QLatin1String("sinrespuesta")
                                    ? ServidorFalso::DireccionCerrada()
                                    : pac.Direccion());
    Ajustes::Almacen().setValue(u"Servicios/TiempoEsperaWeb"_s, 2);
    Ajustes::Almacen().setValue(u"Seguridad/UsuarioRevendedorAteb"_s, u"otrousuar1"_s);
    Ajustes::Almacen().setValue(u"Seguridad/PasswordRevendedorAteb"_s, u"otraclave123"_s);
    // A 200 answer creates the account; the 500 fault makes the PAC reject it with a reason.
    if (caso == QLatin1String("creada"))
        pac.ResponderXml(200, ClienteCreado());
    else
        pac.ResponderXml(500, Falla("Usuario o contrasena invalidos"));

    MensajesGrabadora mensajes;
    frmAltaAteb ventana;
    ventana.show();
    LlenarContribuyente(ventana);
    ventana.txtanombrede->setText(u"  Abarrotes Lupita  "_s);
    ventana.txtEmail->setText(u"Lupita@Example.com"_s);
    ventana.txtDatabase->setText(base);
    QTest::mouseClick(ventana.lblAceptar, Qt::LeftButton);

    QVERIFY(!ventana.isVisible());
    if (caso != QLatin1String("sinrespuesta")) {
        // The PAC gets the reseller account of the settings and the taxpayer as typed.
        QCOMPARE(pac.Peticiones().size(), 1);
        const QByteArray &cuerpo = pac.Peticiones().first().cuerpo;
        // The body carries the reseller account from the settings and the RFC and email exactly as
        // typed. The name only loses its outer blanks.
        for (const QByteArray &parte :
             {QByteArray("<User>otrousuar1</User>"), QByteArray("<Password>otraclave123</Password>"),
              QByteArray("<RFC>fon010101ab1</RFC>"),
              QByteArray("<RazonSocial>Abarrotes Lupita</RazonSocial>"),
              QByteArray("<ContactoEmail>Lupita@Example.com</ContactoEmail>")})
            QVERIFY2(cuerpo.contains(parte), parte.constData());
    }
    // A rejection closes the window with a message and no icon. It leaves OKCFDi false, makes no
    // connection and saves nothing.
    if (!mensaje.isEmpty()) {
        QCOMPARE(mensajes.textos(), QStringList{mensaje});
        QCOMPARE(mensajes.mensajes().first().icono, Mensajes::Icono::Ninguno);
        QCOMPARE(mensajes.mensajes().first().titulo, Mensajes::TituloAplicacion);
        QVERIFY(!ventana.OKCFDi);
        // No connection was attempted: the taxpayer stays as typed and the
        // workstation's database has no settings row yet.
        QCOMPARE(ModEstandar::NombreContribuyente, u"  Abarrotes Lupita  "_s);
        QVERIFY(!ModEstandar::ConexionAbierta());
        // Opens the embedded database directly, because the window left no connection, to prove
        // VARSIS is still empty.
        QVERIFY(Zorvat::AbrirConexionBD(ModEstandar::ServidorLocal, {}, {}, u"VELDRANO"_s));
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 0);
        return;
    }
    QVERIFY(mensajes.mensajes().isEmpty());
    const bool conBase = !base.isEmpty();
    QCOMPARE(ventana.OKCFDi, conBase);
    // After a successful request, a named database makes the name and email trimmed and
    // upper-cased and writes a VARSIS row. Without a database, both keep their typed form.
    QCOMPARE(ModEstandar::NombreContribuyente, conBase ? u"ABARROTES LUPITA"_s : u"  Abarrotes Lupita  "_s);
    QCOMPARE(ModEstandar::CorreoContribuyente, conBase ? u"LUPITA@EXAMPLE.COM"_s : u"Lupita@Example.com"_s);
    if (conBase)
        QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS WHERE CONTRIBUYENTE = 'ABARROTES LUPITA'"_s), 1);
}

KANTELO_PRUEBA(tst_frmAlta)
#include "tst_frmAlta.moc"
