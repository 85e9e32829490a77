/*
 * Runs the window where the taxpayer signs DFacture's agreement. Cargar prefills the boxes from
 * VARSIS and checks the stored certificate against the taxpayer's name and RFC. The browse buttons
 * keep the full paths of the chosen files. Firmar checks that every field is present and that the
 * certificate, key and password pass together before it calls the signing module. Only a
 * successful signature enables accept. Salir records the answer in FirmoManifiesto and then closes
 * or hides the window, so an opener that waits for the hide can read it.
 */
#include "frmManifiestoDfacture.h"

#include "ReglasManifiesto.h"

#include "core/base/BASE64.h"
#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Dialogos.h"
#include "core/base/Escritorio.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "pki/ELECTRONICA.h"
#include "pki/PKI.h"

#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

// Sizes and places are in twips. ArribaBotones is shared by the constructor and Cargar, which
// moves the two buttons along that same line.
constexpr int Ancho = 5775;
constexpr int Alto = 5355;
constexpr int AltoBoton = 400;
constexpr int ArribaBotones = 4800;

// Returns an empty string when the file cannot be read as a certificate. ElegirCertificado treats
// that empty result as a rejection.
QString NumeroDe(const QString &rutaCertificado)
{
    const auto certificado = PKI::Certificado::LeerArchivo(rutaCertificado);
    return certificado ? certificado->NumeroCertificado() : QString();
}

// The label's name is the box's name with its first three characters replaced by "lbl", so
// "TxtArchiCerti" gets "lblArchiCerti". The box sits 260 twips below its caption.
QLineEdit *Renglon(QWidget *padre, QAnyStringView nombre, const QString &etiqueta, int arriba)
{
    Etiqueta(padre, QString(u"lbl"_s + nombre.toString().mid(3)), etiqueta,
             RectTwips(120, arriba, 4700, 255));
    return Caja(padre, nombre, RectTwips(120, arriba + 260, 4600, 315));
}

QPushButton *Examinar(QWidget *padre, QAnyStringView nombre, int arriba)
{
    // The 245 offset lines the button up with the box that Renglon puts 260 below the caption.
    return Boton(padre, nombre, u"..."_s, RectTwips(4800, arriba + 245, 480, 345));
}

} // namespace

frmManifiestoDfacture::frmManifiestoDfacture(const QString &rfc, const QString &nombre, int nVeces,
                                             QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      SRfcCliente(rfc), SNombreContribuyente(nombre), NVeces(nVeces)
{
    setObjectName("frmManifiestoDfacture");
    setWindowTitle(u"Manifiesto DFacture"_s);
    setFixedSize(Twips(Ancho), Twips(Alto));

    Etiqueta(this, "lblTituloRFC", u"RFC:"_s, RectTwips(120, 120, 1300, 255));
    lblRFC = Etiqueta(this, "lblRFC", QString(), RectTwips(1500, 120, 4100, 255));
    Etiqueta(this, "lblTituloContribuyente", u"Contribuyente:"_s, RectTwips(120, 420, 1300, 255));
    lblContribuyente =
        Etiqueta(this, "lblContribuyente", QString(), RectTwips(1500, 420, 4100, 255), {.ajustar = true});
    // Its text is left empty here because Cargar chooses it from NVeces.
    Label1 = Etiqueta(this, "Label1", QString(), RectTwips(120, 840, 5500, 480), {.ajustar = true});

    Frame1 = Colocar<QGroupBox>(this, "Frame1", QString(), RectTwips(120, 1380, 5535, 3300));
    TxtArchiCerti = Renglon(Frame1, "TxtArchiCerti", u"Archivo de Certificado de Sello Digital:"_s, 200);
    cmdArchivoCer = Examinar(Frame1, "cmdArchivoCer", 200);
    txtllave = Renglon(Frame1, "txtllave", u"Archivo de LLave:"_s, 900);
    cmdArchivoLlave = Examinar(Frame1, "cmdArchivoLlave", 900);
    txtContraseña = Renglon(Frame1, u"txtContraseña"_s, u"Contraseña de Clave Privada:"_s, 1600);
    txtContraseña->setEchoMode(QLineEdit::Password);
    Etiqueta(Frame1, "lblFirmar",
             u"Haga clic en el botón para visualizar el Manifiesto de servicio de Timbrado DFacture."_s,
             RectTwips(120, 2400, 3400, 700), {.ajustar = true});
    cmdFirmar = Boton(Frame1, "cmdFirmar", u"Firma Manifiesto"_s, RectTwips(3600, 2480, 1800, 450));
    // Beyond the frame's edge: the number is the certificate's, kept for the
    // required-field check, not for the eye.
    FueraDeVista(Etiqueta(Frame1, "lblCertificado", u"Certificado:"_s, RectTwips(6000, 200, 1200, 255)));
    TxtCertificado = Caja(Frame1, "TxtCertificado", RectTwips(7335, 200, 2500, 315));
    FueraDeVista(TxtCertificado);
    // The file boxes follow the files chosen, never typed names.
    for (QLineEdit *caja : {TxtArchiCerti, txtllave, TxtCertificado})
        caja->setReadOnly(true);

    cmdAceptar =
        Boton(this, "cmdAceptar", u"He leído y acepto"_s, RectTwips(2760, ArribaBotones, 1700, AltoBoton));
    // Stays disabled until Firmar succeeds, so accepting always follows a signature.
    cmdAceptar->setEnabled(false);
    cmdCancelar = Boton(this, "cmdCancelar", u"Más tarde"_s, RectTwips(4560, ArribaBotones, 1100, AltoBoton));

    // The read-only file boxes are left out of the tab order, since the user only reaches them
    // through the browse buttons.
    const QList<QWidget *> orden = {cmdArchivoCer, cmdArchivoLlave, txtContraseña,
                                    cmdFirmar,     cmdAceptar,      cmdCancelar};
    for (int i = 0; i < orden.size(); ++i) {
        orden[i]->setProperty(ModEstandar::PropiedadTabIndex, i);
        if (i > 0)
            setTabOrder(orden[i - 1], orden[i]);
    }

    connect(cmdArchivoCer, &QPushButton::clicked, this, &frmManifiestoDfacture::ElegirCertificado);
    connect(cmdArchivoLlave, &QPushButton::clicked, this, &frmManifiestoDfacture::ElegirLlave);
    connect(cmdFirmar, &QPushButton::clicked, this, &frmManifiestoDfacture::Firmar);
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { Salir(true); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { Salir(false); });

    // screen() can be null, in which case the window keeps its default place.
    if (const QScreen *pantalla = screen())
        move(pantalla->availableGeometry().center() - rect().center());
    // Cargar runs last because it moves and hides buttons that are created above.
    Cargar();
}

// When VARSIS has no row or the query fails, the window still opens, with an empty RFC and name.
// Any stored certificate is then checked against those empty values.
frmManifiestoDfacture *frmManifiestoDfacture::DelMenu()
{
    QString rfc, nombre;
    Consulta q(u"SELECT COALESCE(RFC, ''), COALESCE(CONTRIBUYENTE, '') FROM VARSIS"_s);
    if (q.Ejecutar() && q.Siguiente()) {
        rfc = q.Valor(0).toString();
        nombre = q.Valor(1).toString();
    }
    auto *ventana = new frmManifiestoDfacture(rfc, nombre, 1);
    ventana->CerrarAlSalir = true;
    return ventana;
}

// The stored file names are relative to the data folder and are joined to it to form the full
// paths that validainformacion and Firmar use.
void frmManifiestoDfacture::Cargar()
{
    FirmoManifiesto = false;
    lblRFC->setText(SRfcCliente);
    lblContribuyente->setText(SNombreContribuyente);

    Consulta q(
        u"SELECT COALESCE(ARCHCERTIFICADO, ''), COALESCE(SELLO, ''), COALESCE(CONTRAS, '') FROM VARSIS"_s);
    if (q.Ejecutar() && q.Siguiente()) {
        const QDir datos(ModEstandar::CarpetaDatos());
        const QString certificado = q.Valor(0).toString();
        const QString llave = q.Valor(1).toString();
        TxtArchiCerti->setText(certificado);
        txtllave->setText(llave);
        m_rutaLlave = llave.isEmpty() ? QString() : datos.filePath(llave);
        // CONTRAS holds the key password in Base64, and it is decoded for the box.
        txtContraseña->setText(BASE64::DecodificarBase64(q.Valor(2).toString()));
        if (!certificado.isEmpty()) {
            m_rutaCertificado = datos.filePath(certificado);
            // When the stored certificate is missing or fails the check, Vaciar also clears the
            // key and password just loaded, so all of them must be chosen again.
            if (!QFileInfo(m_rutaCertificado).isFile() ||
                !ELECTRONICA::ValidarCertificadoSello(m_rutaCertificado, SNombreContribuyente, SRfcCliente))
                Vaciar();
            else
                TxtCertificado->setText(NumeroDe(m_rutaCertificado));
        }
    }

    // For example, with NVeces 0 the text demands a signature, accept moves to 3960 and cancel
    // moves to 8000. That is past the window's 5775 width, and cancel is hidden as well.
    const bool insiste = NVeces < 1;
    Label1->setText(insiste ? u"Es necesario firmar el acuerdo con DFacture para poder continuar."_s
                            : u"Es importante que ingrese la siguiente información antes de continuar."_s);
    cmdAceptar->move(Twips(insiste ? 3960 : 2760), Twips(ArribaBotones));
    cmdCancelar->move(Twips(insiste ? 8000 : 4560), Twips(ArribaBotones));
    cmdCancelar->setVisible(!insiste);
}

void frmManifiestoDfacture::Vaciar()
{
    for (QLineEdit *caja : {TxtArchiCerti, txtllave, txtContraseña, TxtCertificado})
        caja->clear();
    m_rutaCertificado.clear();
    m_rutaLlave.clear();
}

// A cancelled dialog or a rejected file leaves the earlier choice as it was, and no message is
// shown.
void frmManifiestoDfacture::ElegirCertificado()
{
    const QString elegida = Dialogos::Actual().AbrirArchivo(
        this, u"Archivo de Certificado"_s, QDir::homePath(), u"Archivo de Certificado (*.cer)"_s);
    if (elegida.isEmpty() ||
        !ELECTRONICA::ValidarCertificadoSello(elegida, SNombreContribuyente, SRfcCliente))
        return;
    const QString numero = NumeroDe(elegida);
    if (numero.isEmpty())
        return;
    m_rutaCertificado = elegida;
    TxtCertificado->setText(numero);
    TxtArchiCerti->setText(QFileInfo(elegida).fileName());
}

// The key is not checked here. It is tested together with the certificate and password when
// signing.
void frmManifiestoDfacture::ElegirLlave()
{
    const QString elegida = Dialogos::Actual().AbrirArchivo(this, u"Archivo de Llave"_s, QDir::homePath(),
                                                            u"Archivo de Llave (*.key)"_s);
    if (elegida.isEmpty())
        return;
    m_rutaLlave = elegida;
    txtllave->setText(QFileInfo(elegida).fileName());
}

// ValidarCampoRequerido returns true for a box that fails. The loop therefore stops at the first
// empty one, in the order key, certificate number, certificate file, password.
bool frmManifiestoDfacture::validainformacion()
{
    for (QLineEdit *caja : {txtllave, TxtCertificado, TxtArchiCerti, txtContraseña})
        if (ModEstandar::ValidarCampoRequerido(caja))
            return true;
    // The files are those chosen or stored, by their full paths: the boxes
    // show only their names.
    if (!QFileInfo(m_rutaCertificado).isFile() || !QFileInfo(m_rutaLlave).isFile())
        return true;
    // With both files present, a failure of ProbarCertificadoYLlave on the two paths and the typed
    // password counts as invalid data.
    return !ELECTRONICA::ProbarCertificadoYLlave(m_rutaCertificado, m_rutaLlave, txtContraseña->text());
}

void frmManifiestoDfacture::Firmar()
{
    if (validainformacion())
        return;
    // A copy of its own, which the exchange wipes.
    QString password(txtContraseña->text().constData(), txtContraseña->text().size());
    // After a failure, accept stays disabled and cancel stays enabled. After a success it is the
    // other way round, so of the two buttons only accept can leave.
    const bool firmado = Mod_ManifiestoDfacture::FirmarManifiestoDfacture(m_rutaLlave, password, SRfcCliente,
                                                                          SNombreContribuyente);
    FirmoManifiesto = firmado;
    cmdAceptar->setEnabled(firmado);
    cmdCancelar->setEnabled(!firmado);
    if (firmado)
        Escritorio::Abrir(Mod_ManifiestoDfacture::RutaManifiesto(SRfcCliente));
    else
        Mensajes::Mostrar(Mod_ManifiestoDfacture::MensajeManifiesto, Mensajes::Icono::Critico,
                          Mensajes::Botones::Aceptar, u"Error al Firmar acuerdo"_s);
}

// CerrarAlSalir is set only by DelMenu. Otherwise the window hides, and the opener reads
// FirmoManifiesto.
void frmManifiestoDfacture::Salir(bool firmo)
{
    FirmoManifiesto = firmo;
    if (CerrarAlSalir)
        close();
    else
        hide();
}
