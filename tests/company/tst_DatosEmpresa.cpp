#include "ArchivosSat.h"
#include "BaseDePrueba.h"
#include "CarpetaDatosPrueba.h"
#include "ColumnasDePago.h"
#include "FabricaCertificados.h"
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

namespace {

const QString Contribuyente = u"ESCUELA KEMPER URGATE SA DE CV"_s;
const QString Rfc = u"EKU9003173C9"_s;

// Every file under the folder with its bytes and permissions.
QMap<QString, QByteArray> Instantanea(const QString &carpeta)
{
    QMap<QString, QByteArray> archivos;
    QDirIterator it(carpeta, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return {{ruta, "<no se pudo leer>"}};
        archivos.insert(QDir(carpeta).relativeFilePath(ruta),
                        f.readAll() + "|" + QByteArray::number(int(QFile::permissions(ruta))));
    }
    return archivos;
}

// A row with every edited column set to a value of its own.
Empresa Completa(const QString &texto = {})
{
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
    d.sello = u"EKU9003173C9.key"_s;
    d.archCertificado = u"EKU9003173C9.cer"_s;
    d.certificado = u"30001000000500003416"_s;
    d.password = QString::fromLatin1(F::PasswordSAT);
    return d;
}

DatosEmpresa::Archivos ArchivosSAT()
{
    DatosEmpresa::Archivos a;
    a.rutaLlave = F::KeySAT();
    a.rutaCertificado = F::CerSAT();
    return a;
}

bool FilaConservada()
{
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

private:
    void VerificarLeida(const Empresa &esperada, const Empresa &leida);

    BaseDePrueba m_base;
    std::unique_ptr<CarpetaDatosPrueba> m_datos;
    std::unique_ptr<CierreVentanaErrores> m_ventanaErrores;
};

void tst_DatosEmpresa::init()
{
    QFETCH(QString, motor);
    USAR_BASE(m_base, motor, true);
    QVERIFY(m_base.Abrir());
    AgregarColumnasDeEmpresa();
    AgregarColumnasDePago();
    if (QTest::currentTestFailed())
        return;
    QVERIFY(Ejecutar(u"DELETE FROM VARSIS"_s));
    QVERIFY(Ejecutar(u"DELETE FROM SUCURSALES"_s));
    m_datos = std::make_unique<CarpetaDatosPrueba>();
    QVERIFY(m_datos->isValid());
    // A file of the same name as the key that arrives, and an unrelated one.
    QDir carpeta(m_datos->path());
    QVERIFY(carpeta.mkpath(u"imagenes"_s));
    for (const QString &nombre : {u"EKU9003173C9.key"_s, u"imagenes/logo.png"_s, u"otro.txt"_s}) {
        QFile f(carpeta.filePath(nombre));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("antes " + nombre.toUtf8());
    }
    // The test's own settings store: what an earlier case saved goes.
    Ajustes::Almacen().remove(Ajustes::SeccionPrincipal);
    ModEstandar::UsuarioSesion = u"ADMIN"_s;
    ModEstandar::NombreEquipo = u"CAJA1"_s;
    m_ventanaErrores = std::make_unique<CierreVentanaErrores>();
}

void tst_DatosEmpresa::cleanup()
{
    // Only the failing statement's case may show the error window.
    if (m_ventanaErrores && QByteArray(QTest::currentTestFunction()) != "sentenciaFallida")
        QCOMPARE(m_ventanaErrores->veces, 0);
    m_ventanaErrores.reset();
    ModEstandar::UsuarioSesion.clear();
    ModEstandar::NombreEquipo.clear();
    m_datos.reset();
    m_base.Limpiar();
}

void tst_DatosEmpresa::VerificarLeida(const Empresa &e, const Empresa &l)
{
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
    QCOMPARE(l.pinteres.Texto(), e.pinteres.Texto());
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
    datos.proveedorCorreo = u"  Gmail  "_s;
    // A chosen image replaces the one of the same name in "imagenes".
    datos.logotipo = u"logo.png"_s;
    DatosEmpresa::Archivos archivos = ArchivosSAT();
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
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
    QCOMPARE(Valor(u"SELECT VEXISTENCIAS FROM VARSIS"_s).toString(), u"SI"_s);
    QCOMPARE(Textos(u"SELECT DESCRIPCION FROM SUCURSALES"_s), QStringList{u"TRES"_s});

    // The address goes to the settings store.
    namespace C = ModValidaAltaAteb::Clave;
    const std::pair<QString, QString> registro[] = {
        {C::sDireccion, datos.direccion}, {C::sColonia, datos.colonia}, {C::sCiudad, datos.ciudad},
        {C::sDelegacion, datos.delegacion}, {C::sEstado, datos.estado}, {C::sPais, datos.pais},
        {C::sCP, datos.cp},                 {C::sEmail, datos.remitente}};
    for (const auto &[clave, valor] : registro)
        QCOMPARE(ModValidaAltaAteb::LeerRegistro(clave), valor);

    // The key arrived owner-only and opens with the stored password.
    const QString llave = QDir(m_datos->path()).filePath(u"EKU9003173C9.key"_s);
    QCOMPARE(QFile::permissions(llave) & ~(QFile::ReadUser | QFile::WriteUser),
             QFile::ReadOwner | QFile::WriteOwner);
    QFile original(F::KeySAT());
    QVERIFY(original.open(QIODevice::ReadOnly));
    QFile copia(llave);
    QVERIFY(copia.open(QIODevice::ReadOnly));
    QCOMPARE(copia.readAll(), original.readAll());
    const QString guardada = BASE64::DecodificarBase64(Valor(u"SELECT CONTRAS FROM VARSIS"_s).toString());
    QProcess openssl;
    openssl.start(u"openssl"_s, {u"pkcs8"_s, u"-inform"_s, u"DER"_s, u"-in"_s, llave, u"-passin"_s,
                                 u"pass:"_s + guardada});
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
    DatosEmpresa::PrimeraSucursal sucursal{u"FA"_s, u"NC"_s, u"CA"_s, u"DE"_s, u"TR"_s, 16, u"601"_s};
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, ArchivosSAT(), DatosEmpresa::Modo::PrimeraVez, sucursal),
             DatosEmpresa::Resultado::Guardada);
    QCOMPARE(mensajes.textos(), QStringList());

    const auto leida = DatosEmpresa::Leer();
    QVERIFY(leida);
    VerificarLeida(datos, *leida);
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
    QCOMPARE(leida->usuarioRec, conFila ? u"recusr"_s : QString());
    QCOMPARE(leida->facAtrAdquirente, conFila ? u"SI"_s : QString());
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
    QCOMPARE(ValorEntero(u"SELECT COUNT(*) FROM VARSIS"_s), 1);
}

void tst_DatosEmpresa::rechazos_data()
{
    QTest::addColumn<QString>("motor");
    QTest::addColumn<QString>("caso");
    QTest::addColumn<QStringList>("textos");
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
    archivos.rutaLogo = F::CerSAT(); // any existing file stands for an image
    datos.logotipo = u"nuevo.png"_s;
    if (caso == u"contraseña"_s) {
        datos.password = u"87654321b"_s;
    } else if (caso == u"ajena"_s) {
        F::Opciones opciones;
        opciones.nombre = Contribuyente;
        opciones.rfc = Rfc;
        QVERIFY(F::Crear(fabrica.filePath(u"ajena"_s), opciones, F::PasswordSAT));
        archivos.rutaLlave = fabrica.filePath(u"ajena.key"_s);
    } else if (caso == u"vencido"_s) {
        F::Opciones opciones;
        opciones.nombre = Contribuyente;
        opciones.rfc = Rfc;
        opciones.desdeSegundos = -400LL * 86400;
        opciones.hastaSegundos = -86400;
        QVERIFY(F::Crear(fabrica.filePath(u"vencido"_s), opciones, F::PasswordSAT));
        archivos.rutaLlave = fabrica.filePath(u"vencido.key"_s);
        archivos.rutaCertificado = fabrica.filePath(u"vencido.cer"_s);
    } else if (caso == u"logo"_s) {
        archivos.rutaLogo = fabrica.filePath(u"no-existe.png"_s);
    } else if (caso == u"ruta"_s) {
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
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
}

void tst_DatosEmpresa::sentenciaFallida()
{
    QVERIFY(FilaConservada());
    QVERIFY(Ejecutar(u"ALTER TABLE VARSIS DROP COLUMN REFERENCIA"_s));
    const auto antes = Instantanea(m_datos->path());
    MensajesGrabadora mensajes;
    DatosEmpresa::Archivos archivos = ArchivosSAT();
    Empresa datos = Completa();
    archivos.rutaLogo = F::CerSAT();
    datos.logotipo = u"logo.png"_s;
    QCOMPARE(DatosEmpresa::Guardar(nullptr, datos, archivos, DatosEmpresa::Modo::Actualizar),
             DatosEmpresa::Resultado::Fallida);
    QCOMPARE(m_ventanaErrores->veces, 1);
    QCOMPARE(Instantanea(m_datos->path()), antes);
    QCOMPARE(Valor(u"SELECT EMPRESA FROM VARSIS"_s).toString(), u"ANTERIOR"_s);
    QCOMPARE(ModEstandar::TransaccionAbierta, 0);
    QCOMPARE(ModValidaAltaAteb::LeerRegistro(ModValidaAltaAteb::Clave::sDireccion), QString());
}

KANTELO_PRUEBA(tst_DatosEmpresa)
#include "tst_DatosEmpresa.moc"
