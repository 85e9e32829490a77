#include "FrmReinicializarSistema.h"

#include "ModReinicializar.h"

#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ReglaRFC.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/shell/Sesion.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString TituloVentana = u"Reinicilizar Sistema..."_s;
const QString TituloPregunta = u"Acerca de.."_s;
const QString TituloFallo = u"Acerca de..."_s;

void Avisar(const QString &texto, const QString &titulo = Mensajes::TituloAplicacion)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
}

bool Confirmar(const QString &texto, const QString &titulo)
{
    return Mensajes::Mostrar(texto, Mensajes::Icono::Ninguno, Mensajes::Botones::SiNo, titulo) ==
           Mensajes::Respuesta::Si;
}

} // namespace

FrmReinicializarSistema::FrmReinicializarSistema(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FrmReinicializarSistema"_s);
    setWindowTitle(u" Reinicializar Sistema"_s);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(Twips(8490), Twips(2760));

    using namespace Controles;
    QFont negrita = font();
    negrita.setBold(true);
    fraReinicializar = new QGroupBox(u"..."_s, this);
    fraReinicializar->setObjectName(u"fraReinicializar"_s);
    fraReinicializar->setGeometry(RectTwips(120, 60, 8250, 735));
    CmdReinicializar =
        Boton(fraReinicializar, "CmdReinicializar",
              u"&Clic Aqui para Eliminar los Datos de Registro de su Sistema y Base de Datos"_s,
              RectTwips(120, 240, 8010, 400));
    CmdReinicializar->setFont(negrita);

    fraPrincipal = new QGroupBox(u"Modificar Datos de Razon Social Principal"_s, this);
    fraPrincipal->setObjectName(u"fraPrincipal"_s);
    fraPrincipal->setFont(negrita);
    fraPrincipal->setGeometry(RectTwips(120, 855, 8250, 1785));
    lblContribuyente = Etiqueta(fraPrincipal, "lblContribuyente", u"*Contribuyente:"_s, RectTwips(120, 330, 1400, 255));
    txtContribuyente = Caja(fraPrincipal, "txtContribuyente", RectTwips(1560, 300, 6570, 315), {}, 0,
                            FiltroTeclas::Mayusculas::Si, ModEstandar::SoloCaracteresValidos);
    lblRFC = Etiqueta(fraPrincipal, "lblRFC", u"*RFC:"_s, RectTwips(120, 750, 1400, 255));
    txtRFC = Caja(fraPrincipal, "txtRFC", RectTwips(1560, 720, 2400, 315), {}, 0, FiltroTeclas::Mayusculas::Si);
    lblSello = Etiqueta(fraPrincipal, "lblSello", u"escriba los datos como aparece en su Certificado de Sello Digital"_s,
                        RectTwips(120, 1200, 5800, 255));
    CmdActualizarContribuyente =
        Boton(fraPrincipal, "CmdActualizarContribuyente", u"&Actualizar"_s, RectTwips(6480, 1140, 1650, 495));
    for (QWidget *w : fraPrincipal->findChildren<QWidget *>())
        w->setFont(font());

    connect(CmdReinicializar, &QPushButton::clicked, this, &FrmReinicializarSistema::CmdReinicializar_Click);
    connect(CmdActualizarContribuyente, &QPushButton::clicked, this,
            &FrmReinicializarSistema::CmdActualizarContribuyente_Click);
    connect(txtRFC, &QLineEdit::editingFinished, this, [this] { (void)ReglaRFC::ConfiguraRFC(txtRFC, txtRFC->text()); });

    MostrarBD();
}

void FrmReinicializarSistema::MostrarBD()
{
    Consulta q(u"SELECT CONTRIBUYENTE, RFC FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        Avisar(u"MostrarBD Ocurrio un error: "_s + q.Error().descripcion() + u", intentelo nuevamente"_s, TituloVentana);
        return;
    }
    if (!q.Siguiente()) {
        txtContribuyente->clear();
        txtRFC->clear();
        return;
    }
    txtContribuyente->setText(q.Valor(0).toString());
    txtRFC->setText(q.Valor(1).toString());
}

void FrmReinicializarSistema::CmdReinicializar_Click()
{
    if (!Confirmar(u"¡ADVERTENCIA!: A elegido borrar toda la información contenida en su base de datos ¿Desea "
                   u"continuar?"_s,
                   TituloPregunta))
        return;
    Avisar(u"Le sugerimos realizar un respaldo antes de continuar con esta operación"_s, TituloPregunta);
    if (!Confirmar(u"¿Esta seguro de borrar toda la información contenida en su base de datos?"_s, TituloPregunta))
        return;
    const ModReinicializar::Resultado r = ModReinicializar::Reinicializar();
    switch (r.fin) {
    case ModReinicializar::Fin::Hecha:
        Avisar(u"Reinicialización completa, la aplicación se cerrará"_s);
        ModEstandar::TerminarProceso();
        return;
    case ModReinicializar::Fin::SinRespaldo:
        Avisar(u"No se pudo respaldar la base de datos antes de borrarla: "_s + r.error +
                   u". La información no ha sido modificada"_s,
               TituloFallo);
        return;
    case ModReinicializar::Fin::EnUso:
        Avisar(u"La base de datos está abierta en otras estaciones. Ciérrelas e intente de nuevo; la información no "
               u"ha sido modificada"_s,
               TituloFallo);
        return;
    case ModReinicializar::Fin::Fallo:
        Avisar(u"Ocurrio un error  al borrar la base de datos!!, intentelo nuevamente"_s, TituloFallo);
        return;
    }
}

void FrmReinicializarSistema::CmdActualizarContribuyente_Click()
{
    if (ModEstandar::ValidarCampoRequerido(txtContribuyente) || ModEstandar::ValidarCampoRequerido(txtRFC))
        return;
    if (ReglaRFC::ConfiguraRFC(txtRFC, txtRFC->text()))
        return;
    if (!Confirmar(u"¡ADVERTENCIA!: A elegido Actualizar los Datos de Razon Social Principal en su base de datos "
                   u"¿Desea continuar?"_s,
                   TituloVentana))
        return;
    ErrorBD error;
    if (!ModReinicializar::ActualizarContribuyente(txtContribuyente->text(), txtRFC->text(), &error)) {
        Avisar(u"ActualizaBD: Ocurrio un error: "_s + error.descripcion() + u", intentelo nuevamente"_s, TituloVentana);
        return;
    }
    Avisar(u"En este momento se cerrara el Sistema, ingrese nuevamente para ver los Cambios..."_s);
    ModEstandar::TerminarAplicacion();
}
