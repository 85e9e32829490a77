/*
 * Tests the company settings save on each database engine. init empties VARSIS and SUCURSALES and
 * creates a scratch data folder holding a file with the key's name, a logo and an unrelated file.
 * It also clears the settings store and sets the session user and machine. Each case builds an
 * Empresa with Completa, takes file paths from ArchivosSAT or PedirArchivos and calls
 * DatosEmpresa::Guardar. It then reads the result back through DatosEmpresa::Leer, raw SQL and
 * Instantanea snapshots of the folder. A rejected or failed save is expected to leave the row,
 * every file and the open-transaction count exactly as they were, and cleanup fails any case other
 * than the two failing-statement cases if the error window appeared.
 */
#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "ColumnasDePago.h"
#include "FabricaCertificados.h"
#include "FabricaTimbres.h"
#include "Pruebas.h"
#include "VentanaErrores.h"

#include "company/DatosEmpresa.h"
#include "core/base/Ajustes.h"
#include "core/base/BASE64.h"
#include "core/base/MensajesGrabadora.h"
#include "core/db/Conexion.h"
#include "core/db/Transaccion.h"
#include "core/shell/ModValidaAltaAtebInicio.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace F = FabricaCertificados;
using DatosEmpresa::Empresa;
using FabricaTimbres::EscribirArchivo;
using FabricaTimbres::LeerArchivo;

namespace {

// Completa never varies these two values, and the "ajena" and "vencido" certificates reuse them,
// so those rejections come from the key or the dates rather than from the holder.
const QString Contribuyente = u"ESCUELA KEMPER URGATE SA DE CV"_s;
const QString Rfc = u"EKU9003173C9"_s;

// Every file under the folder with its bytes and permissions.
QMap<QString, QByteArray> Instantanea(const QString &carpeta)
{
    QMap<QString, QByteArray> archivos;
    // Hidden files and subfolders are included so a stray dot-file or anything under "imagenes"
    // shows up as a difference.
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        // One unreadable file collapses the whole snapshot to a single marker entry under its
        // absolute path.
        if (!f.open(QIODevice::ReadOnly))
            return {{ruta, "<no se pudo leer>"}};
        // Keys are relative to the folder and each value ends in "|" plus the permission bits,
        // e.g. "otro.txt" maps to "antes otro.txt|<mode>", so a change of mode alone breaks
        // equality.
        archivos.insert(QDir(carpeta).relativeFilePath(ruta),
                        f.readAll() + "|" + QByteArray::number(int(QFile::permissions(ruta))));
    }
    return archivos;
}

// A row with every edited column set to a value of its own.
Empresa Completa(const QString &texto = {})
{
    // A null texto keeps each field's own value; any non-null text, even an empty one, goes into
    // every field passed through v. Name, RFC, key, certificate, serial and password are set
    // directly, so the seal check still passes in textosTalCual.
    const auto v = [&](const QString &propio) { return texto.isNull() ? propio : texto; };
    Empresa d;
    d.empresa = v(u"PAPELERIA CENTRAL"_s);
    d.contribuyente = Contribuyente;
    d.denominacion = v(u"ESCUELA KEMPER URGATE"_s);
    d.direccion = v(u"AV JUAREZ 10"_s);
    d.colonia = v(u"CENTRO"_s);
    d.ciudad = v(u"LEON"_s);
    d.delegacion = v(u"LEON DELEG"_s);
    d.estado = v(u"GUANAJUATO"_s);
    d.pais = v(u"MEXICO"_s);
    d.cp = v(u"37000"_s);
    d.lada = v(u"477"_s);
    d.telefono = v(u"1234567"_s);
    d.telefono2 = v(u"7654321"_s);
    d.fax = v(u"1112222"_s);
    d.rfc = Rfc;
    d.curp = v(u"VADA800927HSRSRL05"_s);
    d.referencia = v(u"REF 9"_s);
    d.dominio = v(u"smtp.x.mx"_s);
    d.remitente = v(u"a@x.mx"_s);
    d.usuarioCorreo = v(u"usuario"_s);
    d.passwordCorreo = v(u"secreto"_s);
    d.puertoCorreo = v(u"465"_s);
    d.ssl = true;
    d.requiereAutenticacion = true;
    d.proveedorCorreo = v(u"Gmail"_s);
    d.asuntoCorreo = v(u"Su factura"_s);
    d.mensajeCorreo = v(u"Adjunta"_s);
    d.usuarioPac = v(u"pac"_s);
    d.passwordPac = v(u"pacpw"_s);
    d.servicio = true;
    d.pagare = true;
    d.garantia = false;
    d.promociones = false;
    d.cupones = true;
    d.tServicio = v(u"SERVICIO 1 AÑO"_s);
    d.tGarantia = v(u"GARANTIA"_s);
    d.limiteDia = 3;
    d.limiteDiaFolio = 4;
    d.limiteDiaArchivo = 30;
    d.mensajeFolio = v(u"FOLIOS"_s);
    d.mensajeCertificado = v(u"VENCE"_s);
    d.pinteres = Decimal::Leer(u"2.50"_s);
    d.pplazo = u"Mensual"_s;
    d.desgloce = true;
    d.vexistencias = true;
    // These are the names the key and certificate take inside the data folder, matching the
    // published files that ArchivosSAT points at.
    d.sello = u"EKU9003173C9.key"_s;
    d.archCertificado = u"EKU9003173C9.cer"_s;
    d.certificado = u"30001000000500003416"_s;
    d.password = QString::fromLatin1(F::PasswordSAT);
    return d;
}

// Only the key and certificate paths are set; the three image paths stay empty, so no image is
// chosen unless a case sets one.
DatosEmpresa::Archivos ArchivosSAT()
{
    DatosEmpresa::Archivos a;
    a.rutaLlave = F::KeySAT();
    a.rutaCertificado = F::CerSAT();
    return a;
}

// The file names the row holds: key, certificate, logo, promotion, coupon.
QStringList NombresGuardados()
{
    // COALESCE turns a missing name into an empty slot, and EMPRESA comes last, so a row with only
    // key, certificate and logo reads "<key>|<cer>|logo.png|||<company>", one entry per VARSIS
    // row.
    return Textos(u"SELECT COALESCE(SELLO, '') || '|' || COALESCE(ARCHCERTIFICADO, '') || '|' || "
                  u"COALESCE(LOGOTIPO, '') || '|' || COALESCE(TPROMOCIONES, '') || '|' || "
                  u"COALESCE(TCUPONES, '') || '|' || EMPRESA FROM VARSIS"_s);
}

bool FilaConservada()
{
    // Fills columns the editor never edits (recovery user and password, FacAtrAdquirente) so cases
    // can check a save keeps them, and sets EMPRESA to "ANTERIOR" so a rejected save can be
    // recognised.
    return Ejecutar(u"INSERT INTO VARSIS (EMPRESA, CONTRIBUYENTE, RFC, USUARIOREC, PASSWORDREC, FacAtrAdquirente) "
                    u"VALUES (?, ?, ?, ?, ?, ?)"_s,
                    {u"ANTERIOR"_s, Contribuyente, Rfc, u"recusr"_s, u"recpw"_s, u"SI"_s});
}

} // namespace

// The company settings row: its save read back, the first save's branch,
// texts kept as typed, and seal files that either all arrive or leave the
// data folder untouched.
class tst_DatosEmpresa : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The cases read the authority's published files.
    void initTestCase() { USAR_ARCHIVOS_SAT(); }
    void init();
    void cleanup();
    void actualizar_data() { AgregarMotores(); }
    void actualizar();
    void primeraVez_data();
    void primeraVez();
    void textosTalCual_data();
    void textosTalCual();
    void rechazos_data();
    void rechazos();
    void sentenciaFallida_data() { AgregarMotores(); }
    void sentenciaFallida();
    void fallaAntesDeConfirmar_data();
    void fallaAntesDeConfirmar();
    void archivosReemplazados_data();
    void archivosReemplazados();

private:
    void VerificarLeida(const Empresa &esperada, const Empresa &leida);
    void GuardarConArchivos();
    void PedirArchivos(const QStringList &nombres, const QString &ronda, Empresa &datos,
                       DatosEmpresa::Archivos &archivos);

    BaseDePrueba m_base;
    // Recreated by init for every case and destroyed in cleanup, so each case starts from the
    // three seeded files.
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    // Lives as long as the test object, so sources from earlier cases remain; PedirArchivos
    // prefixes names with the round to keep them apart.
    QTemporaryDir m_fuentes; // the images chosen in the window
    // Counts appearances of the error window; checked in cleanup and by the failing-statement
    // cases.
    std::unique_ptr<CierreVentanaErrores> m_ventanaErrores;
};

void tst_DatosEmpresa::init()
{
    // Every data function adds a "motor" column, so each case runs once per engine.
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    AgregarColumnasDeEmpresa();
    AgregarColumnasDePago();
    // Stops before the DELETE statements when adding the columns has already failed.
    if (QTest::currentTestFailed())
        return;
    // Both tables are emptied so each case decides whether a previous row or branch exists.
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid());
    // A file of the same name as the key that arrives, and an unrelated one.
    QDir carpeta(m_datos->path());
    QVERIFY(carpeta.mkpath(u"imagenes"_s));
    // Each seeded file holds "antes " plus its own name, so a later overwrite is visible in a
    // snapshot.
    for (const QString &nombre : {u"EKU9003173C9.key"_s, u"imagenes/logo.png"_s, u"otro.txt"_s}) {
        QFile f(carpeta.filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("antes " + nombre.toUtf8());
    }
    // The test's own settings store: what an earlier case saved goes.
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal);
    // VerificarLeida expects these two values back as the row's quien and donde.
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    m_ventanaErrores = std::make_unique<CierreVentanaErrores>();
}

void tst_DatosEmpresa::cleanup()
{
    // Only the failing statement's cases may show the error window.
    const QByteArray prueba = QTest::currentTestFunction();
    // m_ventanaErrores is null when init stopped early; a QCOMPARE here fails the case that just
    // ran.
    if (m_ventanaErrores && prueba != "sentenciaFallida" && prueba != "fallaAntesDeConfirmar")
        QCOMPARE(m_ventanaErrores->veces, 0);
    m_ventanaErrores.reset();
    ModEstandar::UsuarioSesion.clear();
    ModEstandar::NombreEquipo.clear();
    // The data folder goes before the database is cleaned, mirroring init's order in reverse.
    m_datos.reset();
    m_base.Limpiar();
}

void tst_DatosEmpresa::VerificarLeida(const Empresa &e, const Empresa &l)
{
// proveedorCorreo, asuntoCorreo and mensajeCorreo are left out of this list because callers expect
// them altered on save and compare them on their own.
#define IGUAL(campo) QCOMPARE(l.campo, e.campo)
    IGUAL(empresa); IGUAL(contribuyente); IGUAL(denominacion); IGUAL(direccion); IGUAL(colonia);
    IGUAL(ciudad); IGUAL(delegacion); IGUAL(estado); IGUAL(pais); IGUAL(cp); IGUAL(lada); IGUAL(telefono);
    IGUAL(telefono2); IGUAL(fax); IGUAL(rfc); IGUAL(curp); IGUAL(referencia); IGUAL(logotipo);
    IGUAL(tPromociones); IGUAL(tCupones); IGUAL(dominio); IGUAL(remitente); IGUAL(usuarioCorreo);
    IGUAL(passwordCorreo); IGUAL(puertoCorreo); IGUAL(ssl); IGUAL(requiereAutenticacion);
    IGUAL(usuarioPac); IGUAL(passwordPac); IGUAL(servicio); IGUAL(pagare); IGUAL(garantia);
    IGUAL(promociones); IGUAL(cupones); IGUAL(tServicio); IGUAL(tGarantia); IGUAL(limiteDia);
    IGUAL(limiteDiaFolio); IGUAL(limiteDiaArchivo); IGUAL(mensajeFolio); IGUAL(mensajeCertificado);
    IGUAL(pplazo); IGUAL(desgloce); IGUAL(vexistencias); IGUAL(sello); IGUAL(archCertificado);
    IGUAL(certificado); IGUAL(password);
#undef IGUAL
    // The interest is compared as text, so "2.50" read back as "2.5" would count as a difference.
    QCOMPARE(l.pinteres.Texto(), e.pinteres.Texto());
    // The audit columns must hold "A", the user and machine set in init, and some valid timestamp.
    QCOMPARE(l.que, u"A"_s);
    QCOMPARE(l.quien, u"ADMIN"_s);
    QCOMPARE(l.donde, u"CAJA1"_s);
    QVERIFY(l.cuando.isValid());
}

void tst_DatosEmpresa::actualizar()
{
    QVERIFY(FilaConservada());
    QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES ('3', 'TRES')"_s));
    MensajesGrabadora mensajes;
    Empresa datos = Completa();
    // The padded provider is expected back trimmed, as set before the comparison below.
    datos.proveedorCorreo = u"  Gmail  "_s;
    // A chosen image replaces the one of the same name in "imagenes".
    datos.logotipo = u"logo.png"_s;
    DatosEmpresa::Archivos archivos = ArchivosSAT();
    // Any existing file stands in for an image; its bytes are compared with the copied logo
    // further down.
    archivos.rutaLogo = F::CerSAT();
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, archivos, DatosEmpresa::Modo::Actualizar),
             DatosEmpresa::Resultado::Guardada);
    QCOMPARE(mensajes.textos(), QStringList());

    const auto leida = DatosEmpresa::Leer();
    QVERIFY(leida);
    datos.proveedorCorreo = u"Gmail"_s;
    VerificarLeida(datos, *leida);
    QCOMPARE(leida->usuarioRec, u"recusr"_s);
    QCOMPARE(leida->passwordRec, u"recpw"_s);
    QCOMPARE(leida->facAtrAdquirente, u"SI"_s);
    // Update mode rewrites the single row kept by FilaConservada instead of adding one.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
    // The boolean vexistencias is stored as the text "SI".
    QCOMPARE(Valor(u"SELECT VEXISTENCIAS FROM VARSIS"_s).toString(), u"SI"_s);
    // An update leaves existing branches alone.
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM SUCURSALES"_s), QStringList{u"TRES"_s});

    // The address goes to the settings store.
    namespace C = ModValidaAltaAteb::Clave;
    // An update copies the address and sender into the settings store under these keys.
    const std::pair<QString, QString> registro[] = {
        {C::sDireccion, datos.direccion}, {C::sColonia, datos.colonia}, {C::sCiudad, datos.ciudad},
        {C::sDelegacion, datos.delegacion}, {C::sEstado, datos.estado}, {C::sPais, datos.pais},
        {C::sCP, datos.cp},                 {C::sEmail, datos.remitente}};
    for (const auto &[clave, valor] : registro)
        QCOMPARE(ModValidaAltaAteb::LeerRegistro(clave), valor);

    // The key arrived owner-only and opens with the stored password.
    const QString llave = QDir(m_datos->path()).filePath(u"EKU9003173C9.key"_s);
    // The user bits are masked off and the rest must be exactly owner read and write, so any
    // group, other or execute bit fails.
    QCOMPARE(QFile::permissions(llave) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QFile original(F::KeySAT());
    QVERIFY(original.open(QIODevice::ReadOnly));
    QFile copia(llave);
    QVERIFY(copia.open(QIODevice::ReadOnly));
    QCOMPARE(copia.readAll(), original.readAll());
    // CONTRAS holds the password in base64; openssl decrypting the copied PKCS#8 key with it
    // proves the stored password opens the stored key.
    const QString guardada = BASE64::DecodificarBase64(Valor(u"SELECT CONTRAS FROM VARSIS"_s).toString());
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"pkcs8"_s, u"-inform"_s, u"DER"_s, u"-in"_s, llave, u"-passin"_s,
                                 u"pass:"_s + guardada});
    // Waits up to 30 seconds for openssl before failing.
    QVERIFY(openssl.waitForFinished(30000));
    QCOMPARE(openssl.exitCode(), 0);
    QVERIFY(openssl.readAllStandardOutput().contains("PRIVATE KEY"));
    QVERIFY(QFile::exists(QDir(m_datos->path()).filePath(u"EKU9003173C9.cer"_s)));
    QFile logo(QDir(m_datos->path()).filePath(u"imagenes/logo.png"_s));
    QVERIFY(logo.open(QIODevice::ReadOnly));
    QFile cer(F::CerSAT());
    QVERIFY(cer.open(QIODevice::ReadOnly));
    QCOMPARE(logo.readAll(), cer.readAll());
    logo.close();

    // Saving again from the stored files copies nothing onto itself.
    const auto antes = Instantanea(m_datos->path());
    // The logo path now points into the data folder itself and no key or certificate path is
    // given, so the identical snapshot shows nothing was copied, renamed or deleted.
    DatosEmpresa::Archivos guardados;
    guardados.rutaLogo = logo.fileName();
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, guardados, DatosEmpresa::Modo::Actualizar),
             DatosEmpresa::Resultado::Guardada);
    QCOMPARE(Instantanea(m_datos->path()), antes);
}

void tst_DatosEmpresa::primeraVez_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<bool>("conFila");
    QTest::addColumn<bool>("conSucursal");
    // Three rows per engine: a kept row without branches, a kept row plus an existing branch, and
    // an empty database.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "sin sucursal")) << motor << true << false;
        QTest::newRow(NombreFila(motor, "con sucursal")) << motor << true << true;
        QTest::newRow(NombreFila(motor, "sin fila ni sucursal")) << motor << false << false;
    }
}

void tst_DatosEmpresa::primeraVez()
{
    QFETCH(bool, conFila);
    QFETCH(bool, conSucursal);
    if (conFila)
        QVERIFY(FilaConservada());
    if (conSucursal)
        QVERIFY(Ejecutar(u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION) VALUES ('7', 'AGREGADA')"_s));
    MensajesGrabadora mensajes;
    const Empresa datos = Completa();
    // The series, IVA of 16 and regimen "601" only reach SUCURSALES when no branch exists yet.
    DatosEmpresa::PrimeraSucursal sucursal{u"FA"_s, u"NC"_s, u"CA"_s, u"DE"_s, u"TR"_s, 16, u"601"_s};
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, ArchivosSAT(), DatosEmpresa::Modo::PrimeraVez, sucursal),
             DatosEmpresa::Resultado::Guardada);
    QCOMPARE(mensajes.textos(), QStringList());

    const auto leida = DatosEmpresa::Leer();
    QVERIFY(leida);
    VerificarLeida(datos, *leida);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
    // Without a kept row the recovery user and FacAtrAdquirente read back empty.
    QCOMPARE(leida->usuarioRec, conFila ? u"recusr"_s : QString());
    QCOMPARE(leida->facAtrAdquirente, conFila ? u"SI"_s : QString());
    // An existing branch is kept as is; otherwise branch "1" is created from the company name,
    // address and CP, the first and fifth series given above, IVA, regimen and the session user.
    if (conSucursal) {
        QCOMPARE(Textos(u"SELECT SUCURSAL || '|' || DESCRIPCION FROM SUCURSALES"_s),
                 QStringList{u"7|AGREGADA"_s});
    } else {
        QCOMPARE(Textos(u"SELECT SUCURSAL || '|' || DESCRIPCION || '|' || DIRECCION || '|' || CP || '|' || "
                        u"SERIEFACTURA || '|' || SERIETRASLADO || '|' || IVA || '|' || REGIMEN || '|' || "
                        u"QUIEN FROM SUCURSALES"_s),
                 QStringList{u"1|PAPELERIA CENTRAL|AV JUAREZ 10|37000|FA|TR|16|601|ADMIN"_s});
    }
    // A first save leaves the settings store alone.
    QCOMPARE(ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::sDireccion), QString());
}

void tst_DatosEmpresa::textosTalCual_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("texto");
    // Each engine gets an apostrophe, a quoted SQL fragment and markup characters.
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "apostrofo")) << motor << u"O'Brien"_s;
        QTest::newRow(NombreFila(motor, "fragmento SQL")) << motor << u"'); --"_s;
        QTest::newRow(NombreFila(motor, "marcas")) << motor << u"<&>\"a\""_s;
    }
}

void tst_DatosEmpresa::textosTalCual()
{
    QFETCH(QString, texto);
    QVERIFY(FilaConservada());
    MensajesGrabadora mensajes;
    // Every string field passed through v gets the same odd text, e.g. "'); --" in the name,
    // address and mail fields alike.
    Empresa datos = Completa(texto);
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, ArchivosSAT(), DatosEmpresa::Modo::Actualizar),
             DatosEmpresa::Resultado::Guardada);
    QCOMPARE(mensajes.textos(), QStringList());
    const auto leida = DatosEmpresa::Leer();
    QVERIFY(leida);
    // Subject and message lose their apostrophes; every other text is kept.
    datos.asuntoCorreo.remove(u'\'');
    datos.mensajeCorreo.remove(u'\'');
    datos.proveedorCorreo = datos.proveedorCorreo.trimmed();
    VerificarLeida(datos, *leida);
    QCOMPARE(leida->asuntoCorreo, datos.asuntoCorreo);
    QCOMPARE(leida->mensajeCorreo, datos.mensajeCorreo);
    QCOMPARE(leida->proveedorCorreo, datos.proveedorCorreo);
    // The SQL fragment must not have produced a second row.
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
}

void tst_DatosEmpresa::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("textos");
    // A wrong password is expected to raise these two messages in this order.
    const QStringList contrasena = {u"La contraseña no corresponde al archivo key"_s,
                                    u"A ocurrido un error en su certificado, archivo key o contraseña"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        QTest::newRow(NombreFila(motor, "contraseña incorrecta")) << motor << u"contraseña"_s << contrasena;
        QTest::newRow(NombreFila(motor, "llave ajena")) << motor << u"ajena"_s
            << QStringList{u"A ocurrido un error en su certificado,archivo key o contraseña"_s};
        QTest::newRow(NombreFila(motor, "certificado vencido")) << motor << u"vencido"_s
            << QStringList{u"EL CERTIFICADO YA EXPIRO"_s};
        QTest::newRow(NombreFila(motor, "logotipo ausente"))
            << motor << u"logo"_s << QStringList{u"La Ruta Especificada en el Logotipo No es Correcta"_s};
        // The key name itself carries a parent folder, which the save must refuse.
        QTest::newRow(NombreFila(motor, "nombre de llave con carpeta"))
            << motor << u"ruta"_s
            << QStringList{u"A ocurrido un error en su certificado, archivo key o contraseña"_s};
    }
}

void tst_DatosEmpresa::rechazos()
{
    QFETCH(QString, caso);
    QFETCH(QStringList, textos);
    QVERIFY(FilaConservada());
    QTemporaryDir fabrica;
    QVERIFY(fabrica.isValid());
    Empresa datos = Completa();
    DatosEmpresa::Archivos archivos = ArchivosSAT();
    // Setting a logo means a save that wrongly went through would write a new file, which the
    // snapshot comparison would catch.
    archivos.rutaLogo = F::CerSAT(); // any existing file stands for an image
    datos.logotipo = u"nuevo.png"_s;
    if (caso == u"contraseña"_s) {
        datos.password = u"87654321b"_s;
    } else if (caso == u"ajena"_s) {
        F::Opciones opciones;
        opciones.nombre = Contribuyente;
        opciones.rfc = Rfc;
        // Creates a new key pair for the same holder and RFC, but only its key is used, so the key
        // does not belong to the published certificate.
        QVERIFY(F::Crear(fabrica.filePath(u"ajena"_s), opciones, F::PasswordSAT));
        archivos.rutaLlave = fabrica.filePath(u"ajena.key"_s);
    } else if (caso == u"vencido"_s) {
        F::Opciones opciones;
        opciones.nombre = Contribuyente;
        opciones.rfc = Rfc;
        // The validity window runs from 400 days ago to one day ago, so the certificate is already
        // expired.
        opciones.desdeSegundos = -400LL * 86400;
        opciones.hastaSegundos = -86400;
        QVERIFY(F::Crear(fabrica.filePath(u"vencido"_s), opciones, F::PasswordSAT));
        archivos.rutaLlave = fabrica.filePath(u"vencido.key"_s);
        archivos.rutaCertificado = fabrica.filePath(u"vencido.cer"_s);
    } else if (caso == u"logo"_s) {
        archivos.rutaLogo = fabrica.filePath(u"no-existe.png"_s);
    } else if (caso == u"ruta"_s) {
        // "../fuera.key" would land beside the data folder; the check after the save confirms
        // nothing was written there.
        datos.sello = u"../fuera.key"_s;
    }
    const auto antes = Instantanea(m_datos->path());
    MensajesGrabadora mensajes;
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, archivos, DatosEmpresa::Modo::Actualizar),
             DatosEmpresa::Resultado::Rechazada);
    QCOMPARE(mensajes.textos(), textos);
    QCOMPARE(Instantanea(m_datos->path()), antes);
    QVERIFY(!QFile::exists(QDir(m_datos->path()).filePath(u"../fuera.key"_s)));
    QCOMPARE(Valor(u"SELECT EMPRESA FROM VARSIS"_s).toString(), u"ANTERIOR"_s);
    // A rejection must not leave a transaction open.
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

void tst_DatosEmpresa::sentenciaFallida()
{
    QVERIFY(FilaConservada());
    // Dropping REFERENCIA makes the save statement itself fail on the database.
    QVERIFY(Ejecutar(u"ALTER TABLE VARSIS DROP COLUMN REFERENCIA"_s));
    const auto antes = Instantanea(m_datos->path());
    MensajesGrabadora mensajes;
    DatosEmpresa::Archivos archivos = ArchivosSAT();
    Empresa datos = Completa();
    archivos.rutaLogo = F::CerSAT();
    datos.logotipo = u"logo.png"_s;
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, archivos, DatosEmpresa::Modo::Actualizar),
             DatosEmpresa::Resultado::Fallida);
    // A database failure shows the error window exactly once.
    QCOMPARE(m_ventanaErrores->veces, 1);
    // The logo requested here must not be left behind in the folder after the failure.
    QCOMPARE(Instantanea(m_datos->path()), antes);
    QCOMPARE(Valor(u"SELECT EMPRESA FROM VARSIS"_s).toString(), u"ANTERIOR"_s);
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    // The settings store is not written when the statement fails.
    QCOMPARE(ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::sDireccion), QString());
}

// A stored row whose key, certificate and logo lie in the data folder, and
// an image there that the row does not name.
void tst_DatosEmpresa::GuardarConArchivos()
{
    // Leaves a row naming key, certificate and logo.png with no promotion or coupon image, then
    // writes imagenes/promo.png, which the row does not name.
    QVERIFY(m_fuentes.isValid());
    MensajesGrabadora mensajes;
    Empresa datos = Completa();
    datos.logotipo = u"logo.png"_s;
    DatosEmpresa::Archivos archivos = ArchivosSAT();
    archivos.rutaLogo = m_fuentes.filePath(u"logo-inicial.png"_s);
    QVERIFY(EscribirArchivo(archivos.rutaLogo, "logo inicial"));
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, archivos, DatosEmpresa::Modo::Actualizar),
             DatosEmpresa::Resultado::Guardada);
    QCOMPARE(mensajes.textos(), QStringList());
    QCOMPARE(NombresGuardados(),
             QStringList{u"EKU9003173C9.key|EKU9003173C9.cer|logo.png|||PAPELERIA CENTRAL"_s});
    QVERIFY(EscribirArchivo(QDir(m_datos->path()).filePath(u"imagenes/promo.png"_s), "promo ajena"));
}

// The key, certificate and three images chosen under the given names; each
// image holds its name and the round's text.
void tst_DatosEmpresa::PedirArchivos(const QStringList &nombres, const QString &ronda, Empresa &datos,
                                     DatosEmpresa::Archivos &archivos)
{
    datos = Completa();
    datos.empresa = u"NUEVA "_s + ronda;
    datos.direccion = u"AV NUEVA "_s + ronda;
    archivos = ArchivosSAT();
    // QStringList::value returns an empty string past the end, so a short list leaves the
    // remaining names empty.
    datos.sello = nombres.value(0);
    datos.archCertificado = nombres.value(1);
    // The two arrays are parallel: entry i of imagenes is the name in the row, entry i of rutas
    // its source path.
    QString *imagenes[] = {&datos.logotipo, &datos.tPromociones, &datos.tCupones};
    QString *rutas[] = {&archivos.rutaLogo, &archivos.rutaPromociones, &archivos.rutaCupones};
    for (int i = 0; i < 3; ++i) {
        *imagenes[i] = nombres.value(2 + i);
        *rutas[i] = m_fuentes.filePath(ronda + u'-' + *imagenes[i]);
        // Each image holds its name and round, e.g. "logo.png 2", so a read-back shows which
        // round's file landed.
        QVERIFY(EscribirArchivo(*rutas[i], (*imagenes[i] + u' ' + ronda).toUtf8()));
    }
}

void tst_DatosEmpresa::fallaAntesDeConfirmar_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    // Empty means the database fails instead of a copy, and only the generic message is expected.
    QTest::addColumn<QString>("aviso"); // the file the message names, under the data folder
    for (const QString &motor : BaseDePrueba::Motores()) {
        // The key goes in first and takes the name the images' folder needs.
        QTest::newRow(NombreFila(motor, "llave donde va la carpeta de imágenes"))
            << motor << u"llave"_s << u"imagenes/logo.png"_s;
        QTest::newRow(NombreFila(motor, "carpeta donde va una imagen"))
            << motor << u"carpeta"_s << u"imagenes/cupon.png"_s;
        QTest::newRow(NombreFila(motor, "la base rechaza la fila")) << motor << u"sentencia"_s << QString();
    }
}

// Whatever fails before the commit, after some chosen files are already in
// (beside the stored ones, or over a file the row does not name), leaves
// the row and every file of the data folder as they were.
void tst_DatosEmpresa::fallaAntesDeConfirmar()
{
    QFETCH(QString, caso);
    QFETCH(QString, aviso);
    GuardarConArchivos();
    if (QTest::currentTestFailed())
        return;
    QDir carpeta(m_datos->path());
    Empresa datos;
    DatosEmpresa::Archivos archivos;
    PedirArchivos(
        {u"EKU9003173C9.key"_s, u"EKU9003173C9.cer"_s, u"logo.png"_s, u"promo.png"_s, u"cupon.png"_s}, u"2"_s,
        datos, archivos);
    if (QTest::currentTestFailed())
        return;
    if (caso == u"llave"_s) {
        // With the folder gone and the key taking its name, copying imagenes/logo.png is expected
        // to fail.
        QVERIFY(QDir(carpeta.filePath(u"imagenes"_s)).removeRecursively());
        datos.sello = u"imagenes"_s;
    } else if (caso == u"carpeta"_s) {
        QVERIFY(carpeta.mkpath(u"imagenes/cupon.png"_s));
    } else {
        // The same dropped column as in sentenciaFallida, here after files have already been
        // chosen.
        QVERIFY(Ejecutar(u"ALTER TABLE VARSIS DROP COLUMN REFERENCIA"_s));
    }
    // Both snapshots are taken after the case's own setup, so they include the removed folder or
    // the blocking folder.
    const auto antes = Instantanea(m_datos->path());
    const QStringList filaAntes = NombresGuardados();

    MensajesGrabadora mensajes;
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, archivos, DatosEmpresa::Modo::Actualizar),
             DatosEmpresa::Resultado::Fallida);
    QCOMPARE(NombresGuardados(), filaAntes);
    QCOMPARE(Instantanea(m_datos->path()), antes);
    // A copy failure names the target path in native separators; a database failure gives the
    // generic text.
    QCOMPARE(mensajes.textos(), aviso.isEmpty()
                                    ? QStringList{u"Ha ocurrido un error, intentelo nuevamente"_s}
                                    : QStringList{u"No fue posible copiar el archivo "_s +
                                                  QDir::toNativeSeparators(carpeta.filePath(aviso))});
    // Copy failures report only the message, while the database failure also opens the error
    // window once.
    QCOMPARE(m_ventanaErrores->veces, aviso.isEmpty() ? 1 : 0);
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    // In the "llave" case the removed image folder must not be recreated by the rolled-back save.
    QCOMPARE(QFileInfo(carpeta.filePath(u"imagenes"_s)).isDir(), caso != u"llave"_s);
    // The settings store keeps the address saved by GuardarConArchivos, not "AV NUEVA 2".
    QCOMPARE(ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::sDireccion), u"AV JUAREZ 10"_s);
}

void tst_DatosEmpresa::archivosReemplazados_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QStringList>("pedidos"); // key, certificate, logo, promotion, coupon, in both rounds
    QTest::addColumn<QStringList>("primera"); // the names the row holds after the first round
    QTest::addColumn<QStringList>("segunda"); // and after the second
    // Round one with the stored names puts key, certificate and logo beside the stored files with
    // "_1", while promo.png, which the row never named, is replaced. Round two, with the row
    // naming the "_1" files, lets those three return to their plain names, and promo and coupon
    // now collide and get "_1".
    const QStringList mismos = {u"EKU9003173C9.key"_s, u"EKU9003173C9.cer"_s, u"logo.png"_s, u"promo.png"_s,
                                u"cupon.png"_s};
    // Free names are taken as given in round one; in round two each collides with what the row
    // holds and gets "_1", even "cupon", which has no extension and becomes "cupon_1".
    const QStringList otros = {u"nueva.key"_s, u"nuevo.cer"_s, u"logo2.png"_s, u"promo.png"_s, u"cupon"_s};
    for (const QString &motor : BaseDePrueba::Motores()) {
        // Names the stored row holds go beside it; the promotion image the
        // row never named is replaced.
        QTest::newRow(NombreFila(motor, "los nombres guardados"))
            << motor << mismos
            << QStringList{u"EKU9003173C9_1.key"_s, u"EKU9003173C9_1.cer"_s, u"logo_1.png"_s, u"promo.png"_s,
                           u"cupon.png"_s}
            << QStringList{u"EKU9003173C9.key"_s, u"EKU9003173C9.cer"_s, u"logo.png"_s, u"promo_1.png"_s,
                           u"cupon_1.png"_s};
        QTest::newRow(NombreFila(motor, "otros nombres"))
            << motor << otros << otros
            << QStringList{u"nueva_1.key"_s, u"nuevo_1.cer"_s, u"logo2_1.png"_s, u"promo_1.png"_s,
                           u"cupon_1"_s};
    }
}

// Saves that replace every file leave the row naming files that hold what
// was chosen, and no file the row no longer names, round after round.
void tst_DatosEmpresa::archivosReemplazados()
{
    QFETCH(QStringList, pedidos);
    QFETCH(QStringList, primera);
    QFETCH(QStringList, segunda);
    GuardarConArchivos();
    if (QTest::currentTestFailed())
        return;
    const QDir carpeta(m_datos->path());
    const std::pair<QString, QStringList> rondas[] = {{u"1"_s, primera}, {u"2"_s, segunda}};
    for (const auto &[ronda, esperados] : rondas) {
        Empresa datos;
        DatosEmpresa::Archivos archivos;
        PedirArchivos(pedidos, ronda, datos, archivos);
        if (QTest::currentTestFailed())
            return;
        MensajesGrabadora mensajes;
        QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, archivos, DatosEmpresa::Modo::Actualizar),
                 DatosEmpresa::Resultado::Guardada);
        QCOMPARE(mensajes.textos(), QStringList());
        // The row must list exactly the expected names and the round's company name, e.g.
        // "...|cupon.png|NUEVA 1".
        QCOMPARE(NombresGuardados(), QStringList{esperados.join(u'|') + u"|NUEVA "_s + ronda});

        // Only the unrelated file, the key, the certificate and the three images may remain; files
        // the row stopped naming must have been removed.
        QStringList enCarpeta = {u"otro.txt"_s, esperados[0], esperados[1]};
        for (int i = 2; i < esperados.size(); ++i) {
            enCarpeta << u"imagenes/"_s + esperados[i];
            // Each image must hold the bytes PedirArchivos wrote for this round, e.g. "promo.png
            // 1".
            QCOMPARE(LeerArchivo(carpeta.filePath(enCarpeta.last())), (pedidos[i] + u' ' + ronda).toUtf8());
        }
        enCarpeta.sort();
        // Comparing the sorted keys exactly catches both missing files and leftovers.
        QCOMPARE(Instantanea(m_datos->path()).keys(), enCarpeta);
        QCOMPARE(LeerArchivo(carpeta.filePath(esperados[0])), LeerArchivo(F::KeySAT()));
        QCOMPARE(LeerArchivo(carpeta.filePath(esperados[1])), LeerArchivo(F::CerSAT()));
        // A key copied under a "_1" name must still end up owner read and write only.
        QCOMPARE(QFile::permissions(carpeta.filePath(esperados[0])) & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }
}

KANTELO_PRUEBA(tst_DatosEmpresa)
#include "tst_DatosEmpresa.moc"
