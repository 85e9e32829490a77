/*
 * Builds the fixed About window and runs its commands. The constructor lays out the labels, two
 * divider bars and four buttons, connects them, then calls Form_Load to fill the texts from the
 * executable's file date and the application version. ActualizarComandos decides which commands
 * are enabled at load, on every show and on each ModVentanas change signal. The reinitialise and
 * restore clicks repeat that check, then ask ModPermisos for maintenance authorisation. The
 * system-information button looks for a tool in the Windows registry or, elsewhere, among known
 * programs on the path, and shows a message when none starts.
 */
#include "frmAbout.h"

#include "ModPermisos.h"
#include "ModVentanas.h"
#include "core/base/Controles.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

// Registration name of the reinitialisation window, looked up in ModVentanas both to enable
// cmdReinicia and again when it is clicked.
const QString VentanaReinicializar = u"FrmReinicializarSistema"_s;

// The texts of the right column may run up to the window's border, wider
// than the places first drawn for them.
constexpr int AlBorde = 5940;

#ifndef Q_OS_WIN
// Tools that show the system's information, in the order they are tried.
const QStringList ProgramasInfoSistema = {u"gnome-system-monitor"_s, u"kinfocenter"_s, u"hardinfo"_s};
#endif

// Drawn at the label's own size, so the scaled-contents label shows it unstretched: a red gradient
// from top-left to bottom-right, with the application title centred in white bold.
QPixmap PintarLogotipo(const QSize &tamano)
{
    QPixmap logo(tamano);
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degradado(0, 0, tamano.width(), tamano.height());
    degradado.setColorAt(0.0, QColor(240, 120, 120));
    degradado.setColorAt(1.0, QColor(170, 60, 60));
    p.fillRect(logo.rect(), degradado);
    p.setPen(Qt::white);
    QFont letra(u"Sans Serif"_s, 20, QFont::Bold);
    p.setFont(letra);
    p.drawText(logo.rect(), Qt::AlignCenter, Mensajes::TituloAplicacion);
    return logo;
}

// Makes a solid coloured bar: the palette's Window colour is painted because autoFillBackground is
// on, and the caller supplies the whole rectangle, which is 2 pixels high here.
QFrame *Linea(QWidget *padre, const char *nombre, const QColor &color, const QRect &lugar)
{
    auto *linea = new QFrame(padre);
    linea->setObjectName(QLatin1String(nombre));
    linea->setGeometry(lugar);
    QPalette paleta = linea->palette();
    paleta.setColor(QPalette::Window, color);
    linea->setPalette(paleta);
    linea->setAutoFillBackground(true);
    return linea;
}

} // namespace

frmAbout::frmAbout(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"frmAbout"_s);
    // A fixed frame with a close box only, inside the main window.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(Twips(5985), Twips(4635));
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    setAutoFillBackground(true);
    // The places were laid out for an 8-point font.
    QFont letra = font();
    letra.setPointSize(8);
    setFont(letra);

    Image1 = Etiqueta(this, "Image1", {}, RectTwips(90, 45, 2565, 1140));
    Image1->setScaledContents(true);
    Image1->setPixmap(PintarLogotipo(Image1->size()));
    // The title alone gets its own 12-point bold font in place of the window's 8-point one.
    lblTitle = Etiqueta(this, "lblTitle", {}, RectTwips(2985, 345, 2790, 330),
                        {.letra = QFont(u"MS Sans Serif"_s, 12, QFont::Bold)});
    lblDescription = Etiqueta(this, "lblDescription", {}, RectTwips(3060, 645, 2700, 285));
    lblVersion = Etiqueta(this, "lblVersion", {}, RectTwips(3120, 915, AlBorde - 3120, 210));
    lblVersionActualizacion =
        Etiqueta(this, "lblVersionActualizacion", {}, RectTwips(3120, 1200, AlBorde - 3120, 210));
    lblFechaVersion = Etiqueta(this, "lblFechaVersion", {}, RectTwips(3300, 1485, AlBorde - 3300, 225));

    // The maker's contact data.
    lblVentas = Etiqueta(this, "lblVentas", u"Ventas: "_s, RectTwips(240, 1830, 1800, 225));
    lblTelefonoVentas =
        Etiqueta(this, "lblTelefonoVentas", u"(55) 0000 0101"_s, RectTwips(2100, 1830, 3000, 225));
    lblConmutador = Etiqueta(this, "lblConmutador", u"Conmutador: "_s, RectTwips(240, 2085, 1800, 225));
    lblTelefonoConmutador =
        Etiqueta(this, "lblTelefonoConmutador", u"(55) 0000 0100"_s, RectTwips(2100, 2085, 3000, 225));
    lblCorreo = Etiqueta(this, "lblCorreo", u"Correo Electrónico: "_s, RectTwips(240, 2340, 1800, 225));
    lblCorreoSoporte =
        Etiqueta(this, "lblCorreoSoporte", u"soporte@kantelo.example"_s, RectTwips(2100, 2340, 3000, 225));
    lblDireccion = Etiqueta(this, "lblDireccion", u"Av. del Ejemplo 100, Col. Centro, C.P. 00000, México"_s,
                            RectTwips(240, 2640, 5500, 450), {.ajustar = true});

    // A grey bar with a white one directly beneath it, 2 pixels lower and stopping short of the
    // grey bar's right end; together they form the divider above the buttons.
    Line1[0] = Linea(this, "Line1_0", QColor(0x80, 0x80, 0x80),
                     QRect(Twips(105), Twips(3255), Twips(5850 - 105), 2));
    Line1[1] = Linea(this, "Line1_1", Qt::white, QRect(Twips(105), Twips(3255) + 2, Twips(5654 - 105), 2));

    cmdOK = Boton(this, "cmdOK", u"Aceptar"_s, RectTwips(4380, 3600, 1455, 405));
    cmdSysInfo =
        Boton(this, "cmdSysInfo", u"&Info. del sistema..."_s, RectTwips(4380, 4095, AlBorde - 4380, 405));
    cmdReinicia = Boton(this, "cmdReinicia", u"Reinicializar"_s, RectTwips(2820, 4095, 1455, 405));
    // Below the fixed client area: reached by its access key only.
    cmdRestaurar = Boton(this, "cmdRestaurar", u"Res&taurar"_s, RectTwips(1350, 5340, 1215, 346));
    FueraDeVista(cmdRestaurar);

    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);
    connect(cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    connect(cmdReinicia, &QPushButton::clicked, this, &frmAbout::cmdReinicia_Click);
    connect(cmdRestaurar, &QPushButton::clicked, this, &frmAbout::cmdRestaurar_Click);
    // Registrations in ModVentanas can change while this window is open, and each Cambio re-runs
    // ActualizarComandos so that cmdReinicia follows them.
    connect(&ModVentanas::Notificador(), &ModVentanas::Avisos::Cambio, this, &frmAbout::ActualizarComandos);

    Form_Load();
}

frmAbout::~frmAbout() = default;

// Takes the first three dot-separated parts and ignores any beyond them. A missing part comes back
// from value() as an empty string, fails the match and counts as 0. So "3.x" gives "Versión
// 3.0.0", and " 4a.5.6.7" gives "Versión 4.5.6".
QString frmAbout::TextoVersion(const QString &version)
{
    // Each part read as a plain number: its leading digits, 0 without any.
    static const QRegularExpression digitos(u"^\\s*(\\d+)"_s);
    const QStringList partes = version.split(u'.');
    QStringList numeros;
    for (int i = 0; i < 3; ++i) {
        const QRegularExpressionMatch m = digitos.match(partes.value(i));
        numeros << QString::number(m.hasMatch() ? m.captured(1).toULongLong() : 0);
    }
    return u"Versión "_s + numeros.join(u'.');
}

void frmAbout::Form_Load()
{
    const QFileInfo programa(QCoreApplication::applicationFilePath());
    // The date shown is the executable file's last-modified time.
    lblFechaVersion->setText(Formato(programa.lastModified(), u"dd/mmm/yyyy hh:nn:ss"_s));
    setWindowTitle(u"Acerca de "_s + Mensajes::TituloAplicacion);
    lblVersion->setText(TextoVersion(QCoreApplication::applicationVersion()));
    lblVersionActualizacion->setText(u"Versión de Actualización: "_s + u"4.0.5"_s);
    lblTitle->setText(Mensajes::TituloAplicacion);
    lblDescription->setText(u"Punto de Venta"_s);
    ActualizarComandos();
}

void frmAbout::showEvent(QShowEvent *evento)
{
    // Restaurar is a static hook with no change signal, so each show reads it again, along with
    // the registration.
    ActualizarComandos();
    QWidget::showEvent(evento);
}

void frmAbout::ActualizarComandos()
{
    cmdReinicia->setEnabled(ModVentanas::Registrada(VentanaReinicializar));
    cmdRestaurar->setEnabled(static_cast<bool>(Restaurar));
}

void frmAbout::cmdReinicia_Click()
{
    // Both conditions are checked again at click time, and && short-circuits, so the maintenance
    // authorisation is asked for only when the window is registered.
    if (ModVentanas::Registrada(VentanaReinicializar) && ModPermisos::AutorizarMantenimiento(this))
        ModVentanas::Mostrar(VentanaReinicializar);
}

void frmAbout::cmdRestaurar_Click()
{
    // While the Restaurar hook is empty, the click ends here without asking for authorisation;
    // once set, the hook receives this window.
    if (Restaurar && ModPermisos::AutorizarMantenimiento(this))
        Restaurar(this);
}

void frmAbout::StartSysInfo()
{
    const QString ruta = RutaInfoSistema();
    // An empty path counts as a failure and nothing is launched. Otherwise the IniciarPrograma
    // hook, when set, takes the place of QProcess::startDetached on every platform, since this
    // line is not conditional.
    const bool iniciado =
        !ruta.isEmpty() && (IniciarPrograma ? IniciarPrograma(ruta) : QProcess::startDetached(ruta, {}));
    if (!iniciado)
        Mensajes::Mostrar(u"La información del sistema no está disponible en este momento"_s,
                          Mensajes::Icono::Ninguno, Mensajes::Botones::Aceptar, Mensajes::TituloAplicacion);
}

// On Windows, the MSINFO PATH value is returned as read, without checking that the file exists;
// only the fallback location is checked on disk. Elsewhere, the first program of
// ProgramasInfoSistema that is found wins, looked up through BuscarPrograma when that hook is set.
QString frmAbout::RutaInfoSistema()
{
#ifdef Q_OS_WIN
    const QString maquina = u"HKEY_LOCAL_MACHINE"_s;
    QString valor;
    if (GetKeyValue(maquina, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_s, u"PATH"_s, valor))
        return valor;
    if (GetKeyValue(maquina, u"SOFTWARE\\Microsoft\\Shared Tools Location"_s, u"MSINFO"_s, valor)) {
        const QString archivo = valor + u"\\MSINFO32.EXE"_s;
        if (QFile::exists(archivo))
            return archivo;
    }
    return {};
#else
    for (const QString &programa : ProgramasInfoSistema) {
        const QString ruta =
            BuscarPrograma ? BuscarPrograma(programa) : QStandardPaths::findExecutable(programa);
        if (!ruta.isEmpty())
            return ruta;
    }
    return {};
#endif
}

bool frmAbout::GetKeyValue(const QString &root, const QString &key, const QString &valueName, QString &value)
{
#ifdef Q_OS_WIN
    // The root and key, joined by a backslash, form the native registry path that QSettings opens.
    // A value that is not present returns false with value cleared.
    const QSettings registro(root + u'\\' + key, QSettings::NativeFormat);
    if (registro.status() != QSettings::NoError || !registro.contains(valueName)) {
        value.clear();
        return false;
    }
    const QVariant leido = registro.value(valueName);
    switch (leido.typeId()) {
    case QMetaType::QString:
        value = leido.toString();
        break;
    // A double word reads as the signed number it has always shown.
    case QMetaType::Int:
    case QMetaType::UInt:
        // Worked case: a UInt of 4294967295 passes through toLongLong and is narrowed to qint32,
        // giving "-1".
        value = QString::number(static_cast<qint32>(leido.toLongLong()));
        break;
    default:
        break; // other kinds keep the value given
    }
    return true;
#else
    // Nothing is read here: every call clears value and returns false.
    Q_UNUSED(root)
    Q_UNUSED(key)
    Q_UNUSED(valueName)
    value.clear();
    return false;
#endif
}
