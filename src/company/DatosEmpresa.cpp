/*
 * Reads and saves the company settings held in the single VARSIS row, together with the seal,
 * certificate and image files that row names in the data folder. Leer maps Columnas plus
 * ColumnasConservadas onto an Empresa. Guardar checks the seal pair and images and reads every
 * newly chosen file into memory. It then locks VARSIS and SUCURSALES and places the files through
 * a Colocacion, which sets aside whatever it displaces. Next it writes the row, adds branch "1" on
 * a first save when none exists, and commits. Only after the commit are the set-aside copies
 * dropped and replaced old files removed; any earlier failure restores both the row and the
 * folder.
 */
#include "DatosEmpresa.h"

#include "core/base/BASE64.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"
#include "core/db/Sentencias.h"
#include "core/db/Transaccion.h"
#include "core/shell/ModValidaAltaAtebInicio.h"
#include "pki/ELECTRONICA.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>
#include <string_view>
#include <vector>

using namespace Qt::StringLiterals;

namespace DatosEmpresa {

namespace {

// The context passed with every database error that Fallo shows.
const QString Contexto = u"frmEmpresasuc.CmdGuardar_Click"_s;

// The edited columns, in the order Valores() gives them.
const QStringList Columnas = {
    u"EMPRESA"_s,        u"CONTRIBUYENTE"_s,  u"DIRECCION"_s,          u"COLONIA"_s,
    u"CIUDAD"_s,         u"DELEGACION"_s,     u"ESTADO"_s,             u"PAIS"_s,
    u"CP"_s,             u"LADA"_s,           u"TELEFONO"_s,           u"TELEFONO2"_s,
    u"FAX"_s,            u"RFC"_s,            u"LOGOTIPO"_s,           u"DOMINIO"_s,
    u"REMITENTE"_s,      u"USUARIOCORREO"_s,  u"PASSWORDCORREO"_s,     u"PUERTOCORREO"_s,
    u"SSL"_s,            u"PROVEEDORCORREO"_s, u"ASUNTOCORREO"_s,      u"MENSAJECORREO"_s,
    u"USUARIOPAC"_s,     u"PASSWORDPAC"_s,    u"SERVICIO"_s,           u"PAGARE"_s,
    u"GARANTIA"_s,       u"PROMOCIONES"_s,    u"CUPONES"_s,            u"TSERVICIO"_s,
    u"TGARANTIA"_s,      u"TPROMOCIONES"_s,   u"TCUPONES"_s,           u"LIMITEDIA"_s,
    u"LIMITEDIAFOLIO"_s, u"MENSAJEFOLIO"_s,   u"LIMITEDIAARCHIVO"_s,   u"MENSAJECERTIFICADO"_s,
    u"REQUIEREAUTENTICACION"_s, u"PINTERES"_s, u"PPLAZO"_s,            u"DESGLOCE"_s,
    u"QUE"_s,            u"QUIEN"_s,          u"CUANDO"_s,             u"DONDE"_s,
    u"SELLO"_s,          u"CERTIFICADO"_s,    u"ARCHCERTIFICADO"_s,    u"CONTRAS"_s,
    u"VEXISTENCIAS"_s,   u"CURP"_s,           u"REFERENCIA"_s,         u"DENOMINACION"_s,
};

// Read by Leer but absent from Columnas, so Guardar's update never sets them and they keep what is
// stored.
const QStringList ColumnasConservadas = {u"USUARIOREC"_s, u"PASSWORDREC"_s, u"FacAtrAdquirente"_s};

// Every apostrophe goes, not just leading or trailing ones; used for the mail subject and message.
QString SinApostrofos(QString texto)
{
    return texto.remove(u'\'');
}

// Must match Columnas position by position. QUE, QUIEN, CUANDO and DONDE take "A", the session
// user, the server time and the machine name, not the Empresa's own fields. Flags become 0 or 1,
// vexistencias becomes "SI" or "NO", and the password is encoded again.
QVariantList Valores(const Empresa &d, Modo modo, const QDateTime &ahora)
{
    return {
        d.empresa, d.contribuyente, d.direccion, d.colonia, d.ciudad, d.delegacion, d.estado, d.pais, d.cp,
        d.lada, d.telefono, d.telefono2, d.fax, d.rfc, d.logotipo, d.dominio, d.remitente, d.usuarioCorreo,
        d.passwordCorreo, d.puertoCorreo, int(d.ssl),
        modo == Modo::Actualizar ? d.proveedorCorreo.trimmed() : d.proveedorCorreo,
        SinApostrofos(d.asuntoCorreo), SinApostrofos(d.mensajeCorreo), d.usuarioPac, d.passwordPac,
        int(d.servicio), int(d.pagare), int(d.garantia), int(d.promociones), int(d.cupones), d.tServicio,
        d.tGarantia, d.tPromociones, d.tCupones, d.limiteDia, d.limiteDiaFolio, d.mensajeFolio,
        d.limiteDiaArchivo, d.mensajeCertificado, int(d.requiereAutenticacion),
        ModEstandar::ValorSql(d.pinteres), d.pplazo, int(d.desgloce), u"A"_s, ModEstandar::UsuarioSesion, ahora,
        ModEstandar::NombreEquipo, d.sello, d.certificado, d.archCertificado, CodificarPassword(d.password),
        d.vexistencias ? u"SI"_s : u"NO"_s, d.curp, d.referencia, d.denominacion,
    };
}

// A name that stays inside its folder.
bool NombreSimple(const QString &nombre)
{
    // Comparing the name with its own file-name part refuses any separator: "imagenes/logo.png"
    // fails because its file name is "logo.png". The backslash is checked separately because it is
    // no separator on every system.
    return !nombre.isEmpty() && QFileInfo(nombre).fileName() == nombre && nombre != u"."_s &&
           nombre != u".."_s && !nombre.contains(u'\\');
}

bool MismoArchivo(const QString &a, const QString &b)
{
    // canonicalFilePath is empty for a file that does not exist, so two missing paths never count
    // as the same file.
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The chosen files a save puts into the data folder. A file it replaces
// only steps aside under a name of its own until Confirmar(); Deshacer(),
// also run when the save gives up, puts the folder back as it was.
class Colocacion {
public:
    Colocacion() = default;
    Colocacion(const Colocacion &) = delete;
    Colocacion &operator=(const Colocacion &) = delete;
    // Leaving scope without Confirmar restores the folder. After Confirmar or Deshacer the list is
    // empty and this does nothing.
    ~Colocacion() { Deshacer(); }

    // Writes datos into carpeta as nombre, or as the first free
    // "nombre_n.ext" when nombre is one of the files the stored row names
    // there (nombrados): until the new row is committed the stored one must
    // still find its files. Gives the name written; nothing on failure.
    std::optional<QString> Poner(const QDir &carpeta, const QString &nombre, const QByteArray &datos,
                                 bool soloDueno, const QStringList &nombrados);
    void Deshacer();
    void Confirmar();

private:
    struct Puesto {
        QString ruta;
        QString apartado; // where the file it replaced waits; empty when none
    };
    // In placement order; Deshacer walks it backwards.
    std::vector<Puesto> m_puestos;
};

// The file nombre in carpeta is one of nombres (the same file, where names
// differ only in case on a system that ignores it).
bool Nombrado(const QDir &carpeta, const QString &nombre, const QStringList &nombres)
{
    // Equal names match at once; otherwise both paths must resolve to one existing file.
    for (const QString &otro : nombres) {
        if (otro == nombre || MismoArchivo(carpeta.filePath(otro), carpeta.filePath(nombre)))
            return true;
    }
    return false;
}

// The first "base_n.ext" made from base that no file in carpeta holds;
// empty when none is found.
QString NombreLibre(const QDir &carpeta, const QString &base)
{
    // "logo.png" gives "logo_1.png", "logo_2.png" and so on up to 9999; a base without a suffix,
    // such as "llave", gives "llave_1". For ".logo.png.anterior" the suffix is "anterior", so the
    // first try is ".logo.png_1.anterior".
    const QFileInfo partes(base);
    const QString extension = partes.suffix().isEmpty() ? QString() : u"."_s + partes.suffix();
    for (int n = 1; n < 10000; ++n) {
        const QString nombre = partes.completeBaseName() + u'_' + QString::number(n) + extension;
        if (!QFileInfo::exists(carpeta.filePath(nombre)))
            return nombre;
    }
    return {};
}

std::optional<QString> Colocacion::Poner(const QDir &carpeta, const QString &nombre, const QByteArray &datos,
                                         bool soloDueno, const QStringList &nombrados)
{
    // Creates the folder, such as imagenes, when it is missing; on failure nothing has moved yet.
    if (!QDir().mkpath(carpeta.absolutePath()))
        return std::nullopt;
    QString libre = nombre;
    QFileInfo destino(carpeta.filePath(nombre));
    // Only a file the stored row names forces a fresh name. If the row names "logo.png" and the
    // chosen file is also "logo.png", it is written as "logo_1.png". An unnamed file is replaced
    // in place after being set aside, and a directory of that name is refused.
    if (destino.exists() && Nombrado(carpeta, nombre, nombrados)) {
        libre = NombreLibre(carpeta, nombre);
        if (libre.isEmpty())
            return std::nullopt;
        destino = QFileInfo(carpeta.filePath(libre));
    } else if (destino.exists() && !destino.isFile()) {
        return std::nullopt;
    }
    Puesto puesto{destino.filePath(), {}};
    // Any file still at the destination is renamed aside before writing. If no free name is found
    // or the rename fails, nothing is recorded and nothing has moved.
    if (destino.exists()) {
        const QString apartado = NombreLibre(carpeta, u"."_s + libre + u".anterior"_s);
        if (apartado.isEmpty() || !QFile::rename(puesto.ruta, carpeta.filePath(apartado)))
            return std::nullopt;
        puesto.apartado = carpeta.filePath(apartado);
    }
    // Recorded before writing, so a failed write still brings back the set-aside file.
    m_puestos.push_back(puesto);
    QSaveFile archivo(puesto.ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return std::nullopt;
    // A private key is never readable by others, not even while it is written.
    if (soloDueno && !archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return std::nullopt;
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a short
    // write leaves nothing partial at the destination.
    if (archivo.write(datos) != datos.size() || !archivo.commit())
        return std::nullopt;
    return libre;
}

void Colocacion::Deshacer()
{
    // Reverse order matters when two placements share one path, such as the logo and an image
    // named alike in imagenes: the later one is undone first, so the original returns last.
    for (auto puesto = m_puestos.rbegin(); puesto != m_puestos.rend(); ++puesto) {
        QFile::remove(puesto->ruta);
        if (!puesto->apartado.isEmpty())
            QFile::rename(puesto->apartado, puesto->ruta);
    }
    m_puestos.clear();
}

void Colocacion::Confirmar()
{
    // Only the set-aside copies are deleted; the new files stay.
    for (const Puesto &puesto : m_puestos) {
        if (!puesto.apartado.isEmpty())
            QFile::remove(puesto.apartado);
    }
    m_puestos.clear();
}

void AvisarArchivo(const QString &destino)
{
    Mensajes::Mostrar(u"No fue posible copiar el archivo "_s + QDir::toNativeSeparators(destino),
                      Mensajes::Icono::Exclamacion);
}

// Shows the error under Contexto and reports the save as failed.
Resultado Fallo(QWidget *ventana, const ErrorBD &error)
{
    ModEstandar::MostrarErrorBaseDatos(ventana, Contexto, ErrorManejado::De(error));
    return Resultado::Fallida;
}

// Holds references, so it is only used while the Empresa and Archivos it points into are alive.
struct Imagen {
    const QString &nombre;
    const QString &ruta;
    const char16_t *texto;
    const char16_t *titulo;
};

// A file the row names: its column, the chosen file that replaces it, and
// its folder in the data folder.
struct ArchivoDeFila {
    QString Empresa::*nombre;
    QString Archivos::*ruta;
    const char16_t *columna;
    const char16_t *subcarpeta;
    bool soloDueno;
};

// Drives both copying and the select of stored names, whose column i is read into
// ArchivosDeFila[i]. An empty subcarpeta means the data folder itself, and only the key is
// restricted to its owner.
const ArchivoDeFila ArchivosDeFila[] = {
    {&Empresa::sello, &Archivos::rutaLlave, u"SELLO", u"", true},
    {&Empresa::archCertificado, &Archivos::rutaCertificado, u"ARCHCERTIFICADO", u"", false},
    {&Empresa::logotipo, &Archivos::rutaLogo, u"LOGOTIPO", u"imagenes", false},
    {&Empresa::tPromociones, &Archivos::rutaPromociones, u"TPROMOCIONES", u"imagenes", false},
    {&Empresa::tCupones, &Archivos::rutaCupones, u"TCUPONES", u"imagenes", false},
};

QDir CarpetaDe(const QDir &datos, const ArchivoDeFila &archivo)
{
    return QDir(datos.filePath(QString::fromUtf16(archivo.subcarpeta)));
}

// The names the row gives to files of the folder where archivo lies.
QStringList NombresJuntoA(const Empresa &fila, const ArchivoDeFila &archivo)
{
    // For the logo this gives the non-empty logo, promotions and coupons names, since all three
    // share imagenes; for the key it gives the key and certificate names.
    QStringList nombres;
    for (const ArchivoDeFila &otro : ArchivosDeFila) {
        if (std::u16string_view(otro.subcarpeta) == std::u16string_view(archivo.subcarpeta) &&
            !(fila.*otro.nombre).isEmpty())
            nombres << fila.*otro.nombre;
    }
    return nombres;
}

// The chosen file that goes into the data folder, read whole before
// anything there moves.
struct Entrante {
    const ArchivoDeFila *archivo;
    QByteArray datos;
};

} // namespace

// Stored in CONTRAS; Leer applies DecodificarPassword, so Empresa always holds the plain text.
QString CodificarPassword(const QString &password)
{
    return BASE64::CodificarBase64(password);
}

QString DecodificarPassword(const QString &contras)
{
    return BASE64::DecodificarBase64(contras);
}

// No row gives nullopt with error untouched, while a failed statement also records its error
// there. Each lambda reads the next column, so the assignments must follow Columnas and then
// ColumnasConservadas.
std::optional<Empresa> Leer(ErrorBD *error)
{
    const QStringList todas = Columnas + ColumnasConservadas;
    Consulta q(u"SELECT "_s + todas.join(u", "_s) + u" FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return std::nullopt;
    }
    if (!q.Siguiente())
        return std::nullopt;
    int i = 0;
    const auto t = [&] { return q.Valor(i++).toString(); };
    const auto n = [&] { return q.Valor(i++).toInt(); };
    const auto b = [&] { return q.Valor(i++).toInt() != 0; };
    Empresa d;
    d.empresa = t();
    d.contribuyente = t();
    d.direccion = t();
    d.colonia = t();
    d.ciudad = t();
    d.delegacion = t();
    d.estado = t();
    d.pais = t();
    d.cp = t();
    d.lada = t();
    d.telefono = t();
    d.telefono2 = t();
    d.fax = t();
    d.rfc = t();
    d.logotipo = t();
    d.dominio = t();
    d.remitente = t();
    d.usuarioCorreo = t();
    d.passwordCorreo = t();
    d.puertoCorreo = t();
    d.ssl = b();
    d.proveedorCorreo = t();
    d.asuntoCorreo = t();
    d.mensajeCorreo = t();
    d.usuarioPac = t();
    d.passwordPac = t();
    d.servicio = b();
    d.pagare = b();
    d.garantia = b();
    d.promociones = b();
    d.cupones = b();
    d.tServicio = t();
    d.tGarantia = t();
    d.tPromociones = t();
    d.tCupones = t();
    d.limiteDia = n();
    d.limiteDiaFolio = n();
    d.mensajeFolio = t();
    d.limiteDiaArchivo = n();
    d.mensajeCertificado = t();
    d.requiereAutenticacion = b();
    // Read with two decimals, matching ValorSql on the way back.
    d.pinteres = ModEstandar::LeerImporte(q.Valor(i++), 2);
    d.pplazo = t();
    d.desgloce = b();
    d.que = t();
    d.quien = t();
    d.cuando = q.Valor(i++).toDateTime();
    d.donde = t();
    d.sello = t();
    d.certificado = t();
    d.archCertificado = t();
    d.password = DecodificarPassword(t());
    // Anything but exactly "SI", including an empty value, reads as false.
    d.vexistencias = t() == u"SI"_s;
    d.curp = t();
    d.referencia = t();
    d.denominacion = t();
    d.usuarioRec = t();
    d.passwordRec = t();
    d.facAtrAdquirente = t();
    return d;
}

// A blank name skips its image. Otherwise the name must be simple and the path must be a regular
// file, even when the image is unchanged. The index returned is the image's position: 0 logo, 1
// promotions, 2 coupons.
std::optional<ImagenRechazada> PrimeraImagenRechazada(const Empresa &datos, const Archivos &archivos)
{
    const Imagen imagenes[] = {
        {datos.logotipo, archivos.rutaLogo, u"La Ruta Especificada en el Logotipo No es Correcta",
         u"Logotipo de Imagen"},
        {datos.tPromociones, archivos.rutaPromociones,
         u"La Ruta Especificada en la Imagen Promociones No es Correcta", u"Imagen para Promociones"},
        {datos.tCupones, archivos.rutaCupones, u"La Ruta Especificada en la Imagen Cupones No es Correcta",
         u"Imagen para Cupones"},
    };
    for (int i = 0; i < int(std::size(imagenes)); ++i) {
        const Imagen &imagen = imagenes[i];
        if (imagen.nombre.trimmed().isEmpty())
            continue;
        if (!NombreSimple(imagen.nombre) || imagen.ruta.isEmpty() || !QFileInfo(imagen.ruta).isFile())
            return ImagenRechazada{i, QString::fromUtf16(imagen.texto), QString::fromUtf16(imagen.titulo)};
    }
    return std::nullopt;
}

Resultado Guardar(QWidget *ventana, const Empresa &datos, const Archivos &archivos, Modo modo,
                  const PrimeraSucursal &sucursal)
{
    const QDir carpeta(ModEstandar::CarpetaDatos());

    // Seal files: tried from where they are, before anything is copied.
    if (!NombreSimple(datos.sello) || !NombreSimple(datos.archCertificado)) {
        Mensajes::Mostrar(u"A ocurrido un error en su certificado, archivo key o contraseña"_s,
                          Mensajes::Icono::Exclamacion);
        return Resultado::Rechazada;
    }
    // A file not newly chosen is tested where the data folder keeps it, under its stored name.
    const QString rutaCer =
        archivos.rutaCertificado.isEmpty() ? carpeta.filePath(datos.archCertificado) : archivos.rutaCertificado;
    const QString rutaKey = archivos.rutaLlave.isEmpty() ? carpeta.filePath(datos.sello) : archivos.rutaLlave;
    // A newly chosen certificate may have expired since it was picked.
    if (!archivos.rutaCertificado.isEmpty() &&
        !ELECTRONICA::ValidarCertificadoSello(rutaCer, datos.contribuyente, datos.rfc))
        return Resultado::Rechazada;
    // The key and certificate must open together with the given password, whether chosen now or
    // already stored.
    if (!ELECTRONICA::ProbarCertificadoYLlave(QFileInfo(rutaCer).absoluteFilePath(),
                                              QFileInfo(rutaKey).absoluteFilePath(), datos.password))
        return Resultado::Rechazada;

    if (const std::optional<ImagenRechazada> rechazo = PrimeraImagenRechazada(datos, archivos)) {
        Mensajes::Mostrar(rechazo->texto, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, rechazo->titulo);
        return Resultado::Rechazada;
    }

    // Every chosen file is read whole before any lock. A file is skipped when it has no chosen
    // path or a blank name, or when the chosen path already is its destination, so picking the
    // stored file again copies nothing.
    std::vector<Entrante> entrantes;
    for (const ArchivoDeFila &archivo : ArchivosDeFila) {
        const QString &ruta = archivos.*archivo.ruta;
        const QString &nombre = datos.*archivo.nombre;
        const QString destino = CarpetaDe(carpeta, archivo).filePath(nombre);
        if (ruta.isEmpty() || nombre.trimmed().isEmpty() || MismoArchivo(ruta, destino))
            continue;
        QFile fuente(ruta);
        const QByteArray bytes = fuente.open(QIODevice::ReadOnly) ? fuente.readAll() : QByteArray();
        // The size comparison catches a short read; the save then fails before anything changes.
        if (!fuente.isOpen() || bytes.size() != fuente.size()) {
            AvisarArchivo(destino);
            return Resultado::Fallida;
        }
        entrantes.push_back({&archivo, bytes});
    }

    // Declared before the transaction: on a return the rollback comes
    // first, then the files go back.
    Colocacion colocacion;
    // Puts the files back at once; Deshacer empties the list, so the destructor repeats nothing.
    const auto fallo = [&](const ErrorBD &error) {
        colocacion.Deshacer();
        return Fallo(ventana, error);
    };
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Transaccion transaccion(db);
    if (!transaccion.Valida())
        return fallo(transaccion.Error());
    const Dialecto &dialecto = Dialecto::De(db);
    // An empty statement means the dialect has no table lock, and the save goes on without one.
    for (const QString &tabla : {u"VARSIS"_s, u"SUCURSALES"_s}) {
        const QString bloqueo = dialecto.SentenciaBloquearTabla(tabla);
        if (bloqueo.isEmpty())
            continue;
        Consulta q(db, bloqueo);
        if (!q.Ejecutar())
            return fallo(q.Error());
    }

    // The files the stored row names, read under the lock: those are the
    // ones the new row replaces.
    Empresa anterior;
    // Without a row, anterior keeps empty names, nothing counts as named, and the row is inserted
    // instead of updated.
    bool hayFila = false;
    {
        QStringList columnas;
        for (const ArchivoDeFila &archivo : ArchivosDeFila)
            columnas << QString::fromUtf16(archivo.columna);
        Consulta guardada(db, u"SELECT "_s + columnas.join(u", "_s) + u" FROM VARSIS"_s);
        if (!guardada.Ejecutar())
            return fallo(guardada.Error());
        hayFila = guardada.Siguiente();
        for (int i = 0; hayFila && i < columnas.size(); ++i)
            anterior.*ArchivosDeFila[i].nombre = guardada.Valor(i).toString();
    }

    // The chosen files go in before the row names them, and never over a
    // file the stored row names: whatever fails before the commit leaves
    // the row and the folder as they were.
    Empresa fila = datos;
    for (const Entrante &entrante : entrantes) {
        const ArchivoDeFila &archivo = *entrante.archivo;
        const QDir destino = CarpetaDe(carpeta, archivo);
        const QString &nombre = datos.*archivo.nombre;
        const std::optional<QString> puesto = colocacion.Poner(
            destino, nombre, entrante.datos, archivo.soloDueno, NombresJuntoA(anterior, archivo));
        if (!puesto) {
            // Rolled back before the files return, as on every other failure path.
            transaccion.Deshacer();
            colocacion.Deshacer();
            AvisarArchivo(destino.filePath(nombre));
            return Resultado::Fallida;
        }
        // The row takes the name actually written, such as "logo_1.png".
        fila.*archivo.nombre = *puesto;
    }

    // The server's clock stamps both the row and any new branch.
    const QDateTime ahora = dialecto.HoraServidor(db);
    // One row and no key: the update sets it whole.
    Consulta sentencia(db, hayFila ? Sentencias::Actualizar(u"VARSIS"_s, Columnas)
                                   : Sentencias::Insertar(u"VARSIS"_s, Columnas));
    for (const QVariant &valor : Valores(fila, modo, ahora))
        sentencia << valor;
    if (!sentencia.Ejecutar())
        return fallo(sentencia.Error());

    // Only a first save adds branch "1", and only into an empty SUCURSALES. It takes the company's
    // address, the chosen series, regime and IVA, zero retentions and an empty payment series.
    if (modo == Modo::PrimeraVez) {
        Consulta sucursales(db, u"SELECT COUNT(*) FROM SUCURSALES"_s);
        if (!sucursales.Ejecutar() || !sucursales.Siguiente())
            return fallo(sucursales.Error());
        if (sucursales.Valor(0).toLongLong() == 0) {
            Consulta alta(db, u"INSERT INTO SUCURSALES (SUCURSAL, DESCRIPCION, DIRECCION, COLONIA, CIUDAD, "
                              u"DELEGACION, ESTADO, PAIS, CP, LADA, TELEFONO, TELEFONO2, FAX, SERIEFACTURA, "
                              u"SERIENOTACREDITO, SERIENOTACARGO, SERIENOTADESCUENTO, SERIETRASLADO, IVA, "
                              u"RETIVA, RETISR, QUE, QUIEN, CUANDO, DONDE, REGIMEN, SERIEPAGO) VALUES "
                              u"(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
            alta << u"1"_s << datos.empresa << datos.direccion << datos.colonia << datos.ciudad << datos.delegacion
                 << datos.estado << datos.pais << datos.cp << datos.lada << datos.telefono << datos.telefono2
                 << datos.fax << sucursal.serieFactura << sucursal.serieNotaCredito << sucursal.serieNotaCargo
                 << sucursal.serieNotaDescuento << sucursal.serieTraslado << sucursal.iva << 0 << 0 << u"A"_s
                 << ModEstandar::UsuarioSesion << ahora << ModEstandar::NombreEquipo << sucursal.regimen
                 << QString(u""_s);
            if (!alta.Ejecutar())
                return fallo(alta.Error());
        }
    }
    // A failed commit goes through fallo, so the placed files come back out too.
    if (!transaccion.Confirmar())
        return fallo(transaccion.Error());
    // From here on the new files are kept and the set-aside copies are deleted.
    colocacion.Confirmar();

    // A file the stored row named and a chosen one replaced goes, unless the
    // new row still names it. Left behind it costs room, not a seal, so a
    // failure to remove it is not the save's.
    for (const Entrante &entrante : entrantes) {
        const ArchivoDeFila &archivo = *entrante.archivo;
        const QString &viejo = anterior.*archivo.nombre;
        const QDir destino = CarpetaDe(carpeta, archivo);
        // A stored name that is not simple is never removed. Example: the old logo "logo.png"
        // replaced by "logo_1.png" goes, unless the promotions or coupons column of the new row
        // still names "logo.png".
        if (NombreSimple(viejo) && !Nombrado(destino, viejo, NombresJuntoA(fila, archivo)))
            QFile::remove(destino.filePath(viejo));
    }

    // Only an update copies the address and sender mail into the ModValidaAltaAteb registry, and
    // only after the commit has succeeded.
    if (modo == Modo::Actualizar) {
        namespace C = ModValidaAltaAteb::Clave;
        const std::pair<const QString &, const QString &> registro[] = {
            {C::sDireccion, datos.direccion}, {C::sColonia, datos.colonia}, {C::sCiudad, datos.ciudad},
            {C::sDelegacion, datos.delegacion}, {C::sEstado, datos.estado}, {C::sPais, datos.pais},
            {C::sCP, datos.cp},                 {C::sEmail, datos.remitente},
        };
        for (const auto &[clave, valor] : registro)
            ModValidaAltaAteb::GuardarRegistro(clave, valor);
    }
    return Resultado::Guardada;
}

} // namespace DatosEmpresa
