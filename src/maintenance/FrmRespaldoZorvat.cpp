/*
 * A fixed-size window that backs up or restores the database through ModRespaldo. Two radio
 * buttons pick the operation, and the warning frame and the acceptance box are enabled only while
 * the restore option is chosen. Respaldar creates the backup and, if that succeeds, lets the user
 * place a copy. Restaurar also requires Acepto Restaurar to be ticked before it hands over to
 * ModRespaldo::Restaurar. Escape and Salir both close the window.
 */
#include "FrmRespaldoZorvat.h"

#include "ModRespaldo.h"

#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace Qt::StringLiterals;

FrmRespaldoZorvat::FrmRespaldoZorvat(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"FrmRespaldoZorvat"_s);
    setWindowTitle(u" "_s);
    // Only the minimize and maximize buttons are removed; the close button stays.
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    // Positions and sizes here are in the units that Twips and RectTwips take, and the window
    // cannot be resized.
    setFixedSize(Twips(6600), Twips(5400));

    using namespace Controles;
    lblTitulo = Etiqueta(this, "lblTitulo", u"Restaurar/Respaldar Base de Datos"_s, RectTwips(240, 120, 6000, 360),
                         {{}, LetraTitulo(this)});
    lblSeleccione = Etiqueta(this, "lblSeleccione", u"Seleccione la opción que desee realizar:"_s,
                             RectTwips(240, 600, 6000, 255));
    OptRespaldo = Colocar<QRadioButton>(this, "OptRespaldo", u"Respaldar Base de Datos"_s, RectTwips(360, 960, 3000, 300));
    OptRespaldo->setToolTip(u"Crea un Respaldo de la Base de Datos"_s);
    OptRestaurar =
        Colocar<QRadioButton>(this, "OptRestaurar", u"Restaurar Base de Datos"_s, RectTwips(360, 1320, 3000, 300));
    OptRestaurar->setToolTip(u"Restaura su Base de Datos a un Estado Anterior"_s);
    // Backup is the starting choice, which is why the terms start disabled below.
    OptRespaldo->setChecked(true);

    FrameTerminos = new QGroupBox(this);
    FrameTerminos->setObjectName(u"FrameTerminos"_s);
    FrameTerminos->setGeometry(RectTwips(240, 1740, 6120, 1800));
    LblAdvertencia = Etiqueta(FrameTerminos, "LblAdvertencia", u"A D V E R T E N C I A !!"_s,
                              RectTwips(120, 120, 5800, 300), {Qt::red, LetraTitulo(this)});
    ChkAcepto1 = Colocar<QCheckBox>(FrameTerminos, "ChkAcepto1", u"Ya hice el Respaldo de la Base de Datos."_s,
                                    RectTwips(240, 540, 5700, 300));
    ChkAcepto2 = Colocar<QCheckBox>(FrameTerminos, "ChkAcepto2", u"Se Eliminara TODA la Base de Datos Anterior."_s,
                                    RectTwips(240, 900, 5700, 300));
    ChkAcepto3 = Colocar<QCheckBox>(FrameTerminos, "ChkAcepto3",
                                    u"Se Restaurara la BD por el Respaldo Seleccionado."_s, RectTwips(240, 1260, 5700, 300));
    ChkAcepto = Colocar<QCheckBox>(this, "ChkAcepto", u"Acepto Restaurar"_s, RectTwips(360, 3660, 3000, 300));
    ChkAcepto->setToolTip(u"Acepto los Terminos Anteriores"_s);

    CmdRespaldar = Boton(this, "CmdRespaldar", u"Respaldar"_s, RectTwips(240, 4320, 1800, 600));
    CmdRestaurar = Boton(this, "CmdRestaurar", u"Restaurar"_s, RectTwips(2400, 4320, 1800, 600));
    cmdCancelar = BotonSalida(this, "cmdCancelar", u"Salir"_s, RectTwips(4560, 4320, 1800, 600));

    // This matches the initial backup choice; without it the terms would be live before any option
    // is clicked.
    HabilitarTerminos(false);
    // clicked fires only on user action, so the setChecked call above never reaches these lambdas
    // and the starting state is set explicitly instead.
    connect(OptRestaurar, &QRadioButton::clicked, this, [this] { HabilitarTerminos(true); });
    connect(OptRespaldo, &QRadioButton::clicked, this, [this] { HabilitarTerminos(false); });
    connect(CmdRespaldar, &QPushButton::clicked, this, &FrmRespaldoZorvat::CmdRespaldar_Click);
    connect(CmdRestaurar, &QPushButton::clicked, this, &FrmRespaldoZorvat::CmdRestaurar_Click);
    connect(cmdCancelar, &QPushButton::clicked, this, &QWidget::close);
}

void FrmRespaldoZorvat::HabilitarTerminos(bool habilitar)
{
    // Disabling leaves each box's check state as it is, so a box ticked while restore was chosen
    // stays ticked after switching back to backup.
    for (QWidget *w : {static_cast<QWidget *>(LblAdvertencia), static_cast<QWidget *>(ChkAcepto1),
                       static_cast<QWidget *>(ChkAcepto2), static_cast<QWidget *>(ChkAcepto3),
                       static_cast<QWidget *>(ChkAcepto)})
        w->setEnabled(habilitar);
}

void FrmRespaldoZorvat::keyPressEvent(QKeyEvent *evento)
{
    // Escape closes the window, the same as Salir; every other key goes to the default handling.
    if (evento->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(evento);
}

bool FrmRespaldoZorvat::CrearRespaldo()
{
    return ModRespaldo::CrearRespaldo(this);
}

void FrmRespaldoZorvat::UbicarRespaldo()
{
    ModRespaldo::UbicarRespaldo(this);
}

void FrmRespaldoZorvat::CmdRespaldar_Click()
{
    // Both buttons stay enabled whatever the option, so each one checks that its own option is
    // selected.
    if (!OptRespaldo->isChecked()) {
        Mensajes::Mostrar(u"Seleccione la Opcion Respaldar Base de Datos"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"ZORVATFAC"_s);
        return;
    }
    // UbicarRespaldo runs only after a backup was created; on failure nothing is placed and the
    // user is told.
    if (CrearRespaldo())
        UbicarRespaldo();
    else
        Mensajes::Mostrar(u"No se pudo generar el Respaldo .bak en la carpeta backup de SQL "_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, u"ZORVATFAC"_s);
}

void FrmRespaldoZorvat::CmdRestaurar_Click()
{
    if (!OptRestaurar->isChecked()) {
        Mensajes::Mostrar(u"Seleccione la Opcion Restaurar Base de Datos"_s, Mensajes::Icono::Exclamacion);
        return;
    }
    // Only this separate acceptance box gates the restore; the three boxes inside the frame are
    // not read here.
    if (!ChkAcepto->isChecked()) {
        Mensajes::Mostrar(u"Seleccione la opcion de < Acepto Restaurar > para restaurar la Base de Datos"_s,
                          Mensajes::Icono::Exclamacion);
        return;
    }
    ModRespaldo::Restaurar(this, ModRespaldo::DeRespaldo);
}
