/*
 * Qt Test cases for the DFacture agreement window and for
 * Mod_ManifiestoDfacture::FirmarManifiestoDfacture, run once per database engine row. initTestCase
 * creates the seal files once in the data folder. init stores the taxpayer in VARSIS, removes any
 * PDF left behind, starts a ServidorFalso, saves its address and the reseller account, and
 * installs Anotar so every logged line goes into Registro. cleanup restores the previous handler,
 * then fails on any logged line holding a secret, deletes the window and stops the server. Tests
 * drive the window by clicks while MensajesGrabadora, EscritorioGuion and DialogosArchivos record
 * the messages shown, the files opened and the dialogs asked for.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "DialogosGuion.h"
#include "EscritorioGuion.h"
#include "FabricaCertificados.h"
#include "Pruebas.h"
#include "ServidorFalso.h"
#include "SobresManifiesto.h"
#include "VentanasPrueba.h"

#include "core/base/Ajustes.h"
#include "core/base/BASE64.h"
#include "core/base/Escritorio.h"
#include "core/base/Geometria.h"
#include "core/base/MarcasCaja.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/shell/MIDZorvat.h"
#include "pac/ModPacDfacture.h"
#include "pac/RegistroPac.h"
#include "pac/ReglasManifiesto.h"
#include "pac/frmManifiestoDfacture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;
namespace M = SobresManifiesto;

namespace {

const QString Rfc = u"PES010101AB1"_s;
const QString Nombre = u"PANADERIA LA ESPIGA SA DE CV"_s;
// Holds XML-special characters; firma checks that the password_llave field of the request reads
// back exactly this text.
const QString Clave = u"cl&ve <secreta>"_s;
const QString Revendedor = u"DFA0101014X2"_s;
const QString ClaveRevendedor = u"reventa-123"_s;
// Title every failure message in fallos must carry.
const QString Titulo = u"Error al Firmar acuerdo"_s;
const QString Ventana = u"frmManifiestoDfacture"_s;

// Every line the program logs while a test runs.
QStringList &Registro()
{
    // A function-local static, so the list lasts across tests; init clears it before installing
    // Anotar.
    static QStringList lineas;
    return lineas;
}

// Ignores type and context, so every kind of message is recorded. It does not pass messages on, so
// nothing is printed while it is installed.
void Anotar(QtMsgType, const QMessageLogContext &, const QString &texto)
{
    Registro() << texto;
}

// The open dialogs give the files of the script, in order, and note where
// they started and what they offered.
class DialogosArchivos : public DialogosGuion {
public:
    // Records the start folder and filter of each call, then hands out the scripted paths first to
    // last; it returns an empty string once the script runs out.
    QString AbrirArchivo(QWidget *, const QString &, const QString &carpeta, const QString &filtro) override
    {
        pedidos << carpeta + u" | "_s + filtro;
        return elegidos.isEmpty() ? QString() : elegidos.takeFirst();
    }
    QStringList elegidos;
    QStringList pedidos;
};

// A missing file gives "(sin archivo)" instead of empty bytes, so comparing with an expected
// file's content fails rather than matching by accident.
QByteArray Bytes(const QString &ruta)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::ReadOnly) ? archivo.readAll() : QByteArray("(sin archivo)");
}

// True only when the whole array was written. WriteOnly truncates any existing content.
bool Escribir(const QString &ruta, const QByteArray &bytes)
{
    QFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) && archivo.write(bytes) == bytes.size();
}

} // namespace

// The agreement window: what it loads, the required data, the signature
// against the fake service (the request, the PDF kept and opened, the
// failures shown and the old PDF kept), the files chosen outside the data
// folder, the secrets kept out of the log, and the menu entry.
class tst_frmManifiestoDfacture : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    // Each _data function adds rows per engine from BaseDePrueba::Motores(), filling the "motor"
    // column that init fetches.
    void veces_data();
    void veces();
    void certificadoGuardado_data();
    void certificadoGuardado();
    void requeridos_data();
    void requeridos();
    void firma_data();
    void firma();
    void fallos_data();
    void fallos();
    void archivosElegidos_data();
    void archivosElegidos();
    void claveBorrada_data();
    void claveBorrada();
    void abreDesdeElMenu_data() { AgregarMotores(); }
    void abreDesdeElMenu();

private:
    frmManifiestoDfacture *Abrir(int nVeces, const QString &rfc = Rfc)
    {
        // The window has no parent and is owned through m_ventana; cleanup deletes it. nVeces
        // decides whether the window insists on a signature (see veces).
        m_ventana = new frmManifiestoDfacture(rfc, Nombre, nVeces);
        return m_ventana;
    }

    BaseDePrueba m_base;
    CarpetaDatosPrueba m_datos;
    // Held by pointer so init starts a fresh server for each row and cleanup's reset stops it.
    std::unique_ptr<ServidorFalso> m_pac;
    QPointer<frmManifiestoDfacture> m_ventana;
    // Handler in place before Anotar; non-null only while Anotar is installed, which tells cleanup
    // to restore it.
    QtMessageHandler m_anterior = nullptr;
};

void tst_frmManifiestoDfacture::initTestCase()
{
    USAR_ARCHIVOS_SAT();
    QVERIFY(m_datos.isValid());
    // The company's seal files, stored by name in the data folder.
    QVERIFY(F::Crear(m_datos.filePath(u"csd"_s), F::Opciones(), Clave.toUtf8()));
}

void tst_frmManifiestoDfacture::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    // File names only, no folders. certificadoGuardado shows the window finding them in the data
    // folder. The password is stored through BASE64::CodificarBase64.
    QVERIFY(Ejecutar(u"INSERT INTO VARSIS (RFC, CONTRIBUYENTE, ARCHCERTIFICADO, SELLO, CONTRAS) "
                     "VALUES (?, ?, ?, ?, ?)"_s,
                     {Rfc, Nombre, u"csd.cer"_s, u"csd.key"_s, BASE64::CodificarBase64(Clave)}));
    // Removes a PDF left by an earlier test, so requeridos can check that none was written.
    QFile::remove(Mod_ManifiestoDfacture::RutaManifiesto(Rfc));
    m_pac = std::make_unique<ServidorFalso>();
    QVERIFY(m_pac->Iniciar());
    // Points the service at the fake server and stores the reseller account that firma expects in
    // the user and password fields.
    ModDfacture::DireccionDfacture().guardar(m_pac->Direccion());
    ModDfacture::UsuarioDfacture().guardar(Revendedor);
    ModDfacture::PasswordDfacture().guardar(ClaveRevendedor);
    // claveBorrada expects this to stay empty exactly when signing succeeds.
    Mod_ManifiestoDfacture::MensajeManifiesto.clear();
    // Cleared before the handler goes in, so Registro holds only this test's lines.
    Registro().clear();
    m_anterior = qInstallMessageHandler(Anotar);
}

void tst_frmManifiestoDfacture::cleanup()
{
    // Restored first, so anything logged from here on goes to the earlier handler and not into
    // Registro.
    if (m_anterior) {
        qInstallMessageHandler(m_anterior);
        m_anterior = nullptr;
    }
    // The request carries the key as base64, so a log line that quotes the key would contain this
    // 40-character prefix of the key file's base64.
    const QString llave = QString::fromLatin1(Bytes(m_datos.filePath(u"csd.key"_s)).toBase64().left(40));
    for (const QString &linea : std::as_const(Registro()))
        QVERIFY2(!linea.contains(Clave) && !linea.contains(llave) && !linea.contains(ClaveRevendedor),
                 qPrintable(linea));
    // m_ventana is null if the window is already gone, and deleting a null pointer does nothing.
    // CerrarYQuitar then handles a window opened by name from the menu.
    delete m_ventana;
    CerrarYQuitar({Ventana});
    ModEstandar::UsuarioSesion.clear();
    m_pac.reset();
    // Removes the stored "Servicios" settings entry so values saved during this test do not reach
    // the next.
    Ajustes::Almacen().remove(u"Servicios"_s);
    m_base.Limpiar();
}

void tst_frmManifiestoDfacture::veces_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("veces");
    QTest::addColumn<bool>("insiste");
    for (const QString &m : BaseDePrueba::Motores()) {
        // Zero and below insist on a signature; 1 and above also offer "Más tarde".
        QTest::newRow(NombreFila(m, "-1")) << m << -1 << true;
        QTest::newRow(NombreFila(m, "0")) << m << 0 << true;
        QTest::newRow(NombreFila(m, "1")) << m << 1 << false;
        QTest::newRow(NombreFila(m, "5")) << m << 5 << false;
    }
}

// Below one the window insists on a signature: "Más tarde" is gone, and
// "He leído y acepto" stands alone, usable only after a signature.
void tst_frmManifiestoDfacture::veces()
{
    QFETCH(int, veces);
    QFETCH(bool, insiste);
    MensajesGrabadora mensajes;
    frmManifiestoDfacture *ventana = Abrir(veces);
    ventana->show();
    QCOMPARE(ventana->lblRFC->text(), Rfc);
    QCOMPARE(ventana->lblContribuyente->text(), Nombre);
    QCOMPARE(ventana->Label1->text(),
             insiste ? u"Es necesario firmar el acuerdo con DFacture para poder continuar."_s
                     : u"Es importante que ingrese la siguiente información antes de continuar."_s);
    QCOMPARE(ventana->cmdCancelar->isVisible(), !insiste);
    // The expected x positions in twips differ between the two modes.
    QCOMPARE(ventana->cmdAceptar->x(), Twips(insiste ? 3960 : 2760));
    QCOMPARE(ventana->cmdCancelar->x(), Twips(insiste ? 8000 : 4560));
    QVERIFY(ventana->cmdAceptar->isVisible());
    // In both modes accepting stays disabled until a signature succeeds.
    QVERIFY(!ventana->cmdAceptar->isEnabled());
    QVERIFY(!ventana->FirmoManifiesto);
    QCOMPARE(mensajes.textos(), QStringList());
}

void tst_frmManifiestoDfacture::certificadoGuardado_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("quitar");     // a file removed from the data folder
    QTest::addColumn<QString>("rfcVentana"); // the taxpayer the opener names
    QTest::addColumn<QStringList>("cajas");  // certificate file, key, password, number
    QTest::addColumn<bool>("avisos");        // the certificate check warned
    // The filled case expects both file names, the stored password decoded, and the certificate
    // number.
    const QStringList llenas = {u"csd.cer"_s, u"csd.key"_s, Clave, u"30001000000500000001"_s};
    const QStringList vacias = {QString(), QString(), QString(), QString()};
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "en su lugar")) << m << QString() << Rfc << llenas << false;
        QTest::newRow(NombreFila(m, "certificado que ya no está"))
            << m << u"csd.cer"_s << Rfc << vacias << false;
        QTest::newRow(NombreFila(m, "de otro contribuyente"))
            << m << QString() << u"OTR010101AB2"_s << vacias << true;
    }
}

// The stored seal files fill the boxes only while the certificate is there
// and is the taxpayer's; otherwise all four start empty.
void tst_frmManifiestoDfacture::certificadoGuardado()
{
    QFETCH(QString, quitar);
    QFETCH(QString, rfcVentana);
    QFETCH(QStringList, cajas);
    QFETCH(bool, avisos);
    // The file is moved aside only while the window loads and is put back at once, so later rows
    // and tests find it.
    QTemporaryDir apartado;
    if (!quitar.isEmpty())
        QVERIFY(QFile::rename(m_datos.filePath(quitar), apartado.filePath(quitar)));
    MensajesGrabadora mensajes;
    frmManifiestoDfacture *ventana = Abrir(1, rfcVentana);
    if (!quitar.isEmpty())
        QVERIFY(QFile::rename(apartado.filePath(quitar), m_datos.filePath(quitar)));
    QCOMPARE((QStringList{ventana->TxtArchiCerti->text(), ventana->txtllave->text(),
                          ventana->txtContraseña->text(), ventana->TxtCertificado->text()}),
             cajas);
    // Only the other-taxpayer case expects a warning; a missing certificate empties the boxes
    // silently.
    QCOMPARE(!mensajes.textos().isEmpty(), avisos);
    QCOMPARE(ventana->txtContraseña->echoMode(), QLineEdit::Password);
    // With the boxes emptied, the right password and a click still stop at the key field, and no
    // request reaches the server.
    if (cajas.first().isEmpty()) {
        // The emptied key is not taken from the data folder behind the boxes.
        mensajes.limpiar();
        ventana->txtContraseña->setText(Clave);
        QTest::mouseClick(ventana->cmdFirmar, Qt::LeftButton);
        QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion),
                 QStringList{u"ZORVATFAC (Validando  el campo llave) | El campo llave es requerido"_s});
        QCOMPARE(m_pac->Peticiones().size(), 0);
    }
}

void tst_frmManifiestoDfacture::requeridos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caja");   // the box emptied, if any
    QTest::addColumn<QString>("clave");  // the password typed
    QTest::addColumn<QString>("quitar"); // a file removed after loading
    QTest::addColumn<QStringList>("vistos");
    // Builds the single warning a blank required box is expected to raise, e.g. aviso("llave") for
    // txtllave.
    const auto aviso = [](const QString &campo) {
        return QStringList{u"ZORVATFAC (Validando  el campo "_s + campo + u") | El campo "_s + campo +
                           u" es requerido"_s};
    };
    for (const QString &m : BaseDePrueba::Motores()) {
        // A password of only spaces is expected to count as blank.
        QTest::newRow(NombreFila(m, "contraseña en blanco"))
            << m << QString() << u"   "_s << QString() << aviso(u"Contraseña"_s);
        QTest::newRow(NombreFila(m, "sin llave"))
            << m << u"txtllave"_s << Clave << QString() << aviso(u"llave"_s);
        QTest::newRow(NombreFila(m, "sin número de certificado"))
            << m << u"TxtCertificado"_s << Clave << QString() << aviso(u"Certificado"_s);
        QTest::newRow(NombreFila(m, "sin certificado"))
            << m << u"TxtArchiCerti"_s << Clave << QString() << aviso(u"ArchiCerti"_s);
        // A wrong password expects two messages from the key check; a deleted key file expects
        // none.
        QTest::newRow(NombreFila(m, "contraseña equivocada"))
            << m << QString() << u"otra"_s << QString()
            << QStringList{
                   u"Generador de Sello | La contraseña no corresponde al archivo key | información, Aceptar"_s,
                   u"Kantelo | A ocurrido un error en su certificado, archivo key o contraseña | sin icono, "
                   "Aceptar"_s};
        QTest::newRow(NombreFila(m, "llave borrada"))
            << m << QString() << Clave << u"csd.key"_s << QStringList();
    }
}

// Incomplete or wrong data stop the signature before any request: a blank
// box with its warning, yellow and focused; a key the password does not
// open with the key check's warnings; a missing file silently.
void tst_frmManifiestoDfacture::requeridos()
{
    QFETCH(QString, caja);
    QFETCH(QString, clave);
    QFETCH(QString, quitar);
    QFETCH(QStringList, vistos);
    MensajesGrabadora mensajes;
    EscritorioGuion escritorio;
    // Opened in insisting mode, so only "He leído y acepto" is present.
    frmManifiestoDfacture *ventana = Abrir(0);
    ventana->show();
    // The window must be exposed before the focus check below can mean anything.
    QVERIFY(QTest::qWaitForWindowExposed(ventana));
    QVERIFY(mensajes.textos().isEmpty());
    ventana->txtContraseña->setText(clave);
    // caja is an object name looked up among the window's line edits; with no caja the password
    // box is the one checked.
    QLineEdit *vaciada = caja.isEmpty() ? ventana->txtContraseña : ventana->findChild<QLineEdit *>(caja);
    QVERIFY(vaciada);
    if (!caja.isEmpty())
        vaciada->clear();
    // The file is missing only during the click and is restored right after, so the window loaded
    // it normally.
    QTemporaryDir apartado;
    if (!quitar.isEmpty())
        QVERIFY(QFile::rename(m_datos.filePath(quitar), apartado.filePath(quitar)));
    QTest::mouseClick(ventana->cmdFirmar, Qt::LeftButton);
    if (!quitar.isEmpty())
        QVERIFY(QFile::rename(apartado.filePath(quitar), m_datos.filePath(quitar)));
    QCOMPARE(Vistos(mensajes, Mensajes::Icono::Exclamacion), vistos);
    QCOMPARE(m_pac->Peticiones().size(), 0);
    QCOMPARE(escritorio.abiertos, QStringList());
    QVERIFY(!ventana->FirmoManifiesto);
    QVERIFY(!ventana->cmdAceptar->isEnabled());
    // Only single-warning rows check the box's colour and focus. The wrong-password row has two
    // messages and the missing-key row none.
    if (vistos.size() == 1) {
        QCOMPARE(Fondo(vaciada), MarcasCaja::Rechazado);
        QCOMPARE(ventana->focusWidget(), vaciada);
    }
    QVERIFY(!QFile::exists(Mod_ManifiestoDfacture::RutaManifiesto(Rfc)));
}

void tst_frmManifiestoDfacture::firma_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<int>("veces");
    QTest::addColumn<QString>("espacio"); // the service's namespace setting
    QTest::addColumn<bool>("viejo");      // a PDF of an earlier signature is there
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "insistiendo, primera vez")) << m << 0 << QString() << false;
        QTest::newRow(NombreFila(m, "más tarde posible, PDF anterior"))
            << m << 1 << u"urn:dfacture:ws"_s << true;
    }
}

// A signature sends the account, the taxpayer, the key and its password in
// the service's order; the PDF that comes back replaces any earlier one,
// opens, and the taxpayer accepts.
void tst_frmManifiestoDfacture::firma()
{
    QFETCH(int, veces);
    QFETCH(QString, espacio);
    QFETCH(bool, viejo);
    const QString ruta = Mod_ManifiestoDfacture::RutaManifiesto(Rfc);
    // E.g. for PES010101AB1 the path is ManifiestoDfacturePES010101AB1.pdf in the data folder.
    QCOMPARE(ruta, m_datos.filePath(u"ManifiestoDfacture"_s + Rfc + u".pdf"_s));
    if (viejo)
        QVERIFY(Escribir(ruta, "%PDF-1.0 anterior, mucho más largo que el nuevo ........................"));
    if (!espacio.isEmpty())
        ModDfacture::EspacioNombresDfacture().guardar(espacio);
    const QString esperado = espacio.isEmpty() ? u"http://tempuri.org/"_s : espacio;
    // The fake server answers status 200 with a body carrying the bytes M::Pdf(), which the saved
    // file must then equal.
    m_pac->ResponderXml(200, M::RespuestaBytes(M::Pdf()));
    MensajesGrabadora mensajes;
    EscritorioGuion escritorio;
    frmManifiestoDfacture *ventana = Abrir(veces);
    ventana->show();
    QTest::mouseClick(ventana->cmdFirmar, Qt::LeftButton);

    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(Bytes(ruta), M::Pdf());
    QCOMPARE(escritorio.abiertos, QStringList{ruta});
    QVERIFY(ventana->FirmoManifiesto);
    QVERIFY(ventana->cmdAceptar->isEnabled());
    // After a signature "Más tarde" is disabled, so the only way on is to accept.
    QVERIFY(!ventana->cmdCancelar->isEnabled());
    // The box keeps what was typed for another try; the request held it.
    QCOMPARE(ventana->txtContraseña->text(), Clave);

    QCOMPARE(m_pac->Peticiones().size(), 1);
    const ServidorFalso::Peticion &p = m_pac->Peticiones().first();
    QCOMPARE(p.ruta, QByteArray("/WSTimbradoSOAP.svc"));
    QCOMPARE(p.encabezado("SOAPAction"), QString(esperado + (esperado.endsWith(u'/') ? u""_s : u"/"_s) +
                                                 u"IWSTimbradoSOAP/FirmaManifiesto"_s)
                                             .toUtf8());
    QCOMPARE(p.encabezado("Content-Type"), QByteArray("text/xml; charset=utf-8"));
    QCOMPARE(M::Espacio(p.cuerpo), esperado);
    // The body's fields must come in exactly this order.
    QCOMPARE(M::Hijos(p.cuerpo),
             (QStringList{u"user"_s, u"password"_s, u"rfc"_s, u"nombre"_s, u"llave"_s, u"password_llave"_s}));
    QCOMPARE(M::Campo(p.cuerpo, u"user"_s), Revendedor);
    QCOMPARE(M::Campo(p.cuerpo, u"password"_s), ClaveRevendedor);
    QCOMPARE(M::Campo(p.cuerpo, u"rfc"_s), Rfc);
    QCOMPARE(M::Campo(p.cuerpo, u"nombre"_s), Nombre);
    // The whole key file is sent in base64, compared as Latin-1 text.
    QCOMPARE(M::Campo(p.cuerpo, u"llave"_s),
             QString::fromLatin1(Bytes(m_datos.filePath(u"csd.key"_s)).toBase64()));
    QCOMPARE(M::Campo(p.cuerpo, u"password_llave"_s), Clave);

    // "He leído y acepto" hides the window for its opener to read.
    QTest::mouseClick(ventana->cmdAceptar, Qt::LeftButton);
    // m_ventana still lives: accepting hides the window without deleting it.
    QVERIFY(m_ventana);
    QVERIFY(ventana->isHidden());
    QVERIFY(ventana->FirmoManifiesto);
}

void tst_frmManifiestoDfacture::fallos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("direccion"); // empty: the fake service
    QTest::addColumn<int>("estado");
    QTest::addColumn<QByteArray>("cuerpo");
    QTest::addColumn<QString>("texto");
    // When exacto is false, texto only has to start the message, because the rest varies.
    QTest::addColumn<bool>("exacto"); // otherwise the text opens the message
    QTest::addColumn<int>("peticiones");
    const QString cerrado = ServidorFalso::DireccionCerrada();
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "el servicio contesta error"))
            << m << QString() << 200 << M::Respuesta(u"Ocurrio un error: llave no corresponde"_s)
            << u"Ocurrio un error: llave no corresponde"_s << true << 1;
        QTest::newRow(NombreFila(m, "palabras en lugar del PDF"))
            << m << QString() << 200 << M::RespuestaBytes("Cuenta suspendida por falta de pago")
            << u"Cuenta suspendida por falta de pago"_s << true << 1;
        QTest::newRow(NombreFila(m, "Base64 roto"))
            << m << QString() << 200 << M::Respuesta(u"JVBERi0x*"_s) << u" Error: "_s << false << 1;
        QTest::newRow(NombreFila(m, "sin manifiesto"))
            << m << QString() << 200 << QByteArray("<s:Envelope xmlns:s=\"urn:s\"/>")
            << u" Error: 91\r\nDescripción"_s << false << 1;
        QTest::newRow(NombreFila(m, "no es XML"))
            << m << QString() << 200 << QByteArray("<s:Envelope")
            << u"Ocurrio un error al procesar la respuesta XML del Web Service Error Code: "_s << false << 1;
        QTest::newRow(NombreFila(m, "HTTP 500"))
            << m << QString() << 500 << QByteArray("<fault/>")
            << u"Error Codigo de Estado Web Service Status: 500: Internal Server ErrorAl Firmar Manifiesto Dfacture"_s
            << true << 1;
        // Both rows with peticiones 0 expect failure before anything reaches the fake server. A
        // plain http address to another host is refused by name.
        QTest::newRow(NombreFila(m, "sin servicio"))
            << m << cerrado << 200 << QByteArray() << u"Error: 12029: "_s << false << 0;
        QTest::newRow(NombreFila(m, "http fuera del equipo"))
            << m << u"http://dfacture.ejemplo.mx"_s << 200 << QByteArray()
            << u"La dirección del servicio debe usar https: http://dfacture.ejemplo.mx/WSTimbradoSOAP.svc"_s
            << true << 0;
    }
}

// Every failure shows its text as a critical error, keeps the PDF signed
// before as it was, opens nothing and leaves "Más tarde" usable.
void tst_frmManifiestoDfacture::fallos()
{
    QFETCH(QString, direccion);
    QFETCH(int, estado);
    QFETCH(QByteArray, cuerpo);
    QFETCH(QString, texto);
    QFETCH(bool, exacto);
    QFETCH(int, peticiones);
    const QString ruta = Mod_ManifiestoDfacture::RutaManifiesto(Rfc);
    const QByteArray anterior = "%PDF-1.4 firmado antes";
    // A PDF from an earlier signature, which every failure must leave byte for byte.
    QVERIFY(Escribir(ruta, anterior));
    if (!direccion.isEmpty())
        ModDfacture::DireccionDfacture().guardar(direccion);
    m_pac->ResponderXml(estado, cuerpo);
    MensajesGrabadora mensajes;
    EscritorioGuion escritorio;
    frmManifiestoDfacture *ventana = Abrir(1);
    ventana->show();
    QTest::mouseClick(ventana->cmdFirmar, Qt::LeftButton);

    // Exactly one message is expected, with the fixed title, critical icon and a single Aceptar
    // button.
    QCOMPARE(mensajes.mensajes().size(), 1);
    const MensajesGrabadora::Mensaje &m = mensajes.mensajes().first();
    if (exacto)
        QCOMPARE(m.texto, texto);
    else
        QVERIFY2(m.texto.startsWith(texto), qPrintable(m.texto));
    QCOMPARE(m.titulo, Titulo);
    QCOMPARE(m.icono, Mensajes::Icono::Critico);
    QCOMPARE(m.botones, Mensajes::Botones::Aceptar);
    QCOMPARE(m_pac->Peticiones().size(), peticiones);
    QCOMPARE(Bytes(ruta), anterior);
    QCOMPARE(escritorio.abiertos, QStringList());
    QVERIFY(!ventana->FirmoManifiesto);
    QVERIFY(!ventana->cmdAceptar->isEnabled());
    QVERIFY(ventana->cmdCancelar->isEnabled());
    QVERIFY(ventana->isVisible());

    // "Más tarde" hides the window with no signature.
    QTest::mouseClick(ventana->cmdCancelar, Qt::LeftButton);
    // "Más tarde" also hides without deleting, and leaves FirmoManifiesto false.
    QVERIFY(m_ventana);
    QVERIFY(ventana->isHidden());
    QVERIFY(!ventana->FirmoManifiesto);
}

void tst_frmManifiestoDfacture::archivosElegidos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("rfcCertificado"); // the taxpayer of the certificate chosen
    QTest::addColumn<bool>("tomado");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "del contribuyente")) << m << Rfc << true;
        QTest::newRow(NombreFila(m, "de otro RFC")) << m << u"OTR010101AB2"_s << false;
    }
}

// Files chosen outside the data folder are used where they are: the key
// sent is the chosen one, though a key of the same name lies in the data
// folder. A certificate of someone else changes nothing.
void tst_frmManifiestoDfacture::archivosElegidos()
{
    QFETCH(QString, rfcCertificado);
    QFETCH(bool, tomado);
    QTemporaryDir otra;
    QVERIFY(otra.isValid());
    F::Opciones opciones;
    opciones.rfc = rfcCertificado;
    // A number different from the stored one, so TxtCertificado shows which certificate was taken.
    opciones.numero = "30001000000500000777";
    opciones.llave = 1;
    const QByteArray clave = "otra-clave";
    // The chosen files use a password other than Clave, so signing only works if the chosen key is
    // the one read.
    QVERIFY(F::Crear(otra.filePath(u"csd"_s), opciones, clave));
    MensajesGrabadora mensajes;
    DialogosArchivos dialogos;
    // The first dialog is for the certificate and the second for the key, matching the two clicks
    // below.
    dialogos.elegidos = {otra.filePath(u"csd.cer"_s), otra.filePath(u"csd.key"_s)};
    m_pac->ResponderXml(200, M::RespuestaBytes(M::Pdf()));
    EscritorioGuion escritorio;
    frmManifiestoDfacture *ventana = Abrir(1);
    ventana->show();
    QTest::mouseClick(ventana->cmdArchivoCer, Qt::LeftButton);
    // A certificate of another RFC brings a message and leaves the stored number. Either way the
    // box shows only the file name, not the folder.
    QCOMPARE(!mensajes.textos().isEmpty(), !tomado);
    QCOMPARE(ventana->TxtArchiCerti->text(), u"csd.cer"_s);
    QCOMPARE(ventana->TxtCertificado->text(), tomado ? u"30001000000500000777"_s : u"30001000000500000001"_s);
    QTest::mouseClick(ventana->cmdArchivoLlave, Qt::LeftButton);
    QCOMPARE(ventana->txtllave->text(), u"csd.key"_s);
    // Both dialogs are expected to start in the home folder, not in the data folder.
    const QString inicio = QDir::homePath();
    QCOMPARE(dialogos.pedidos, (QStringList{inicio + u" | Archivo de Certificado (*.cer)"_s,
                                            inicio + u" | Archivo de Llave (*.key)"_s}));
    mensajes.limpiar();
    ventana->txtContraseña->setText(QString::fromUtf8(clave));
    QTest::mouseClick(ventana->cmdFirmar, Qt::LeftButton);
    // When the certificate was refused, the stored certificate is paired with the chosen key and
    // its password, which is expected to fail before any request.
    if (!tomado) {
        // The stored certificate does not match the chosen key.
        QCOMPARE(mensajes.textos(),
                 QStringList{u"A ocurrido un error en su certificado,archivo key o contraseña"_s});
        QCOMPARE(m_pac->Peticiones().size(), 0);
        return;
    }
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(m_pac->Peticiones().size(), 1);
    // The key sent is the chosen file's, not the data folder's csd.key of the same name.
    QCOMPARE(M::Campo(m_pac->Peticiones().first().cuerpo, u"llave"_s),
             QString::fromLatin1(Bytes(otra.filePath(u"csd.key"_s)).toBase64()));
    QCOMPARE(M::Campo(m_pac->Peticiones().first().cuerpo, u"password_llave"_s), QString::fromUtf8(clave));
    QVERIFY(ventana->FirmoManifiesto);
}

void tst_frmManifiestoDfacture::claveBorrada_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("direccion"); // empty: the fake service
    QTest::addColumn<QString>("llave");
    QTest::addColumn<QString>("rfc");
    QTest::addColumn<bool>("firmado");
    for (const QString &m : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(m, "firmado")) << m << QString() << u"csd.key"_s << Rfc << true;
        QTest::newRow(NombreFila(m, "dirección rechazada"))
            << m << u"http://dfacture.ejemplo.mx"_s << u"csd.key"_s << Rfc << false;
        // "no.key" names a file that does not exist in the data folder.
        QTest::newRow(NombreFila(m, "llave que no se lee")) << m << QString() << u"no.key"_s << Rfc << false;
        // An RFC with a folder part expects no signature and no PDF in the data folder.
        QTest::newRow(NombreFila(m, "RFC que no es nombre de archivo"))
            << m << QString() << u"csd.key"_s << u"../PES010101AB1"_s << false;
    }
}

// The exchange wipes the password it was handed on every road, and writes
// the PDF only under a well-formed RFC.
void tst_frmManifiestoDfacture::claveBorrada()
{
    QFETCH(QString, direccion);
    QFETCH(QString, llave);
    QFETCH(QString, rfc);
    QFETCH(bool, firmado);
    if (!direccion.isEmpty())
        ModDfacture::DireccionDfacture().guardar(direccion);
    m_pac->ResponderXml(200, M::RespuestaBytes(M::Pdf()));
    QString clave = Clave;
    // The password is passed as a variable the call can empty; the checks below expect exactly
    // that.
    QCOMPARE(Mod_ManifiestoDfacture::FirmarManifiestoDfacture(m_datos.filePath(llave), clave, rfc, Nombre),
             firmado);
    // Every row, success included, expects the password variable empty afterwards.
    QCOMPARE(clave, QString());
    QCOMPARE(Mod_ManifiestoDfacture::MensajeManifiesto.isEmpty(), firmado);
    QCOMPARE(m_pac->Peticiones().size(), firmado ? 1 : 0);
    // The data folder holds one PDF named after the RFC only when signing succeeded; otherwise it
    // holds none.
    QCOMPARE(QDir(m_datos.path()).entryList({u"*.pdf"_s}, QDir::Files),
             firmado ? QStringList{u"ManifiestoDfacture"_s + Rfc + u".pdf"_s} : QStringList());
}

// The main menu opens the window for the company's taxpayer, with "Más
// tarde" at hand; leaving closes it.
void tst_frmManifiestoDfacture::abreDesdeElMenu()
{
    // Registers the windows so the menu entry can open the window by name.
    RegistroPac::RegistrarVentanas();
    MensajesGrabadora mensajes;
    // The menu is built for an administrator session; cleanup clears this user again.
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    auto principal = std::make_unique<MIDZorvat>();
    principal->show();
    QVERIFY(QTest::qWaitForWindowExposed(principal.get()));
    QAction *entrada = EntradaDelMenu(*principal, u"Manifiesto DFacture"_s);
    QVERIFY(entrada);
    entrada->trigger();
    QPointer<frmManifiestoDfacture> ventana =
        qobject_cast<frmManifiestoDfacture *>(ModVentanas::Abierta(Ventana));
    QVERIFY(ventana);
    QVERIFY(ventana->isVisible());
    QCOMPARE(ventana->windowTitle(), u"Manifiesto DFacture"_s);
    QCOMPARE(ventana->lblRFC->text(), Rfc);
    QCOMPARE(ventana->lblContribuyente->text(), Nombre);
    QCOMPARE(ventana->TxtCertificado->text(), u"30001000000500000001"_s);
    QVERIFY(ventana->cmdCancelar->isVisible());
    QCOMPARE(mensajes.textos(), QStringList());
    QTest::mouseClick(ventana->cmdCancelar, Qt::LeftButton);
    // Runs pending deferred deletions, so a window closed through deleteLater is gone before the
    // QPointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!ventana);
    // The registry no longer lists the window once it is destroyed.
    QCOMPARE(ModVentanas::Abierta(Ventana), nullptr);
}

KANTELO_PRUEBA(tst_frmManifiestoDfacture)
#include "tst_frmManifiestoDfacture.moc"
