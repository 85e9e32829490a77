#pragma once

#include "core/base/Decimal.h"
#include "core/base/ErrorBD.h"

#include <QDateTime>
#include <QString>

#include <optional>

class QWidget;

// The issuer's settings row VARSIS, its read and its save with the seal and
// image files that go into the data folder.
namespace DatosEmpresa {

struct Empresa {
    QString empresa, contribuyente, denominacion;
    QString direccion, colonia, ciudad, delegacion, estado, pais, cp;
    QString lada, telefono, telefono2, fax, rfc, curp, referencia;
    // Image file names in the data folder's "imagenes"; empty when unused.
    QString logotipo, tPromociones, tCupones;
    QString dominio, remitente, usuarioCorreo, passwordCorreo, puertoCorreo;
    bool ssl = false, requiereAutenticacion = false;
    QString proveedorCorreo, asuntoCorreo, mensajeCorreo;
    QString usuarioPac, passwordPac;
    bool servicio = false, pagare = false, garantia = false, promociones = false, cupones = false;
    QString tServicio, tGarantia;
    int limiteDia = 0, limiteDiaFolio = 0, limiteDiaArchivo = 0;
    QString mensajeFolio, mensajeCertificado;
    Decimal pinteres = Decimal::Leer(QStringLiteral("0"));
    QString pplazo;
    bool desgloce = false;
    bool vexistencias = false; // stored "SI" / "NO"
    // Seal: key and certificate file names in the data folder, the
    // certificate number, and the key's password in clear (CONTRAS holds
    // the Base64 of its Windows-1252 bytes).
    QString sello, archCertificado, certificado, password;
    // Set by every save; read only.
    QString que, quien, donde;
    QDateTime cuando;
    // Not edited here: the save keeps them.
    QString usuarioRec, passwordRec, facAtrAdquirente;
};

// Branch 1, written by a first save when no branch exists yet.
struct PrimeraSucursal {
    QString serieFactura, serieNotaCredito, serieNotaCargo, serieNotaDescuento, serieTraslado;
    int iva = 0;
    QString regimen;
};

// Files chosen in the window, as absolute paths. An empty key or
// certificate path keeps the stored file; an image path names the file to
// place in "imagenes" (the chosen one, or the stored one).
struct Archivos {
    QString rutaLlave, rutaCertificado;
    QString rutaLogo, rutaPromociones, rutaCupones;
};

enum class Modo { PrimeraVez, Actualizar };
enum class Resultado { Guardada, Rechazada, Fallida };

// The first named image (0 the logo, 1 the promotions, 2 the coupons) whose
// chosen file cannot be used, with its warning and title; none when every
// image named can be.
struct ImagenRechazada {
    int indice;
    QString texto;
    QString titulo;
};
std::optional<ImagenRechazada> PrimeraImagenRechazada(const Empresa &datos, const Archivos &archivos);

// The stored form of the key password and back.
QString CodificarPassword(const QString &password);
QString DecodificarPassword(const QString &contras);

// The row, or nothing when the table has none or the read failed (then
// *error holds the failure).
std::optional<Empresa> Leer(ErrorBD *error = nullptr);

// The seal and image checks; then, in one transaction, the chosen files
// written into the data folder and the row that names them (an update of
// the row, or an insert when there is none; a first save adds branch 1 only
// while SUCURSALES is empty). A chosen file takes the name asked for, or
// "name_n.ext" when that is a file the stored row names, which stays until
// the commit. After it, a stored file that a chosen one replaced goes
// unless the new row still names it, and, on an update, the address goes
// to the settings store. A refusal or a failure before the commit leaves the row and the
// data folder as they were: its message, or the database error report for
// a failed statement. The box checks of the window come before.
Resultado Guardar(QWidget *ventana, const Empresa &datos, const Archivos &archivos, Modo modo,
                  const PrimeraSucursal &sucursal = {});

} // namespace DatosEmpresa
