/*
 * Implements a maintenance window that wipes the database through ModReinicializar and edits the
 * taxpayer name and RFC, both of the principal and, outside the parent database, of the registered
 * companies. m_empresas is set once in the constructor from ModEmpresas::EnLaBasePadre. It decides
 * whether the company group is shown and the window made taller, and whether MostrarBD reads
 * VARSIS or goes through ModEmpresas. Each RFC box is checked by ReglaRFC when it loses focus and
 * again before saving. Saving the principal ends the application, while saving a company only asks
 * for a restart and reloads the data.
 */
#include "FrmReinicializarSistema.h"

#include "ModEmpresas.h"
#include "ModReinicializar.h"

#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ValidarAlSalir.h"
#include "core/common/ReglaRFC.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/shell/Sesion.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace {

const QString TituloVentana = u"Reinicilizar Sistema..."_s;
const QString TituloPregunta = u"Acerca de.."_s;
const QString TituloFallo = u"Acerca de..."_s;

// Information icon and a single OK button; the title defaults to the application's.
void Avisar(const QString &texto, const QString &titulo = Mensajes::TituloAplicacion)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Informacion, Mensajes::Botones::Aceptar, titulo);
}

// True only when the answer is Si; any other answer counts as a refusal.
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
    // This is the short height without the company group; it is set again below once m_empresas is
    // known.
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
    // Both taxpayer boxes force upper case and pass only what SoloCaracteresValidos allows, while
    // the RFC boxes only force upper case.
    txtContribuyente = Caja(fraPrincipal, "txtContribuyente", RectTwips(1560, 300, 6570, 315), {}, 0,
                            FiltroTeclas::Mayusculas::Si, ModEstandar::SoloCaracteresValidos);
    lblRFC = Etiqueta(fraPrincipal, "lblRFC", u"*RFC:"_s, RectTwips(120, 750, 1400, 255));
    txtRFC = Caja(fraPrincipal, "txtRFC", RectTwips(1560, 720, 2400, 315), {}, 0, FiltroTeclas::Mayusculas::Si);
    lblSello = Etiqueta(fraPrincipal, "lblSello", u"escriba los datos como aparece en su Certificado de Sello Digital"_s,
                        RectTwips(120, 1200, 5800, 255));
    CmdActualizarContribuyente =
        Boton(fraPrincipal, "CmdActualizarContribuyente", u"&Actualizar"_s, RectTwips(6480, 1140, 1650, 495));
    // The group box is bold for its title, and its children are reset to the window font so that
    // only the title stays bold.
    for (QWidget *w : fraPrincipal->findChildren<QWidget *>())
        w->setFont(font());

    m_empresas = !ModEmpresas::EnLaBasePadre();
    fraEmpresas = new QGroupBox(u"Modificar Datos de Razon Social de Empresas Registradas."_s, this);
    fraEmpresas->setObjectName(u"fraEmpresas"_s);
    fraEmpresas->setFont(negrita);
    fraEmpresas->setGeometry(RectTwips(120, 2700, 8250, 2925));
    DGEmpresas = new QTableWidget(0, 3, fraEmpresas);
    DGEmpresas->setObjectName(u"DGEmpresas"_s);
    DGEmpresas->setHorizontalHeaderLabels({u"CONTRIBUYENTE"_s, u"RFC"_s, u"BD"_s});
    DGEmpresas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DGEmpresas->setSelectionBehavior(QAbstractItemView::SelectRows);
    DGEmpresas->setGeometry(RectTwips(120, 300, 8010, 1200));
    DGEmpresas->setColumnWidth(0, Twips(4700));
    DGEmpresas->setColumnWidth(1, Twips(1500));
    DGEmpresas->setColumnWidth(2, Twips(1300));
    lblDobleClic = Etiqueta(fraEmpresas, "lblDobleClic", u"Presione doble clic en la Empresa a Modificar..."_s,
                            RectTwips(120, 1540, 5000, 255));
    lblContribuyenteMulti = Etiqueta(fraEmpresas, "lblContribuyenteMulti", u"*Contribuyente"_s,
                                     RectTwips(120, 1860, 1400, 255));
    txtContribuyenteMultiContribuyente = Caja(fraEmpresas, "txtContribuyenteMultiContribuyente",
                                              RectTwips(1560, 1830, 6570, 315), {}, 0, FiltroTeclas::Mayusculas::Si,
                                              ModEstandar::SoloCaracteresValidos);
    lblRFCMulti = Etiqueta(fraEmpresas, "lblRFCMulti", u"*RFC"_s, RectTwips(120, 2280, 1400, 255));
    txtRFCMultiContribuyente = Caja(fraEmpresas, "txtRFCMultiContribuyente", RectTwips(1560, 2250, 2400, 315), {},
                                    0, FiltroTeclas::Mayusculas::Si);
    LblDB = Etiqueta(fraEmpresas, "LblDB", u"DB"_s, RectTwips(4080, 2280, 400, 255));
    TxtDB = Caja(fraEmpresas, "TxtDB", RectTwips(4500, 2250, 1500, 315));
    // The DB box is hidden but still carries the chosen company's database, which is the field the
    // update reads to tell a company from the principal.
    LblDB->hide();
    TxtDB->hide();
    CmdActualizarMultiContribuyente =
        Boton(fraEmpresas, "CmdActualizarMultiContribuyente", u"Actualizar"_s, RectTwips(6480, 2220, 1650, 495));
    CmdActualizarMultiContribuyente->setToolTip(u"Actualiza los Datos de Razon Social de la Empresa Seleccionada"_s);
    for (QWidget *w : fraEmpresas->findChildren<QWidget *>())
        w->setFont(font());
    fraEmpresas->setVisible(m_empresas);
    // With companies the window grows from 2760 to 5745 twips tall so the group at y=2700 fits.
    setFixedSize(Twips(8490), Twips(m_empresas ? 5745 : 2760));

    connect(CmdReinicializar, &QPushButton::clicked, this, &FrmReinicializarSistema::CmdReinicializar_Click);
    connect(CmdActualizarContribuyente, &QPushButton::clicked, this,
            &FrmReinicializarSistema::CmdActualizarContribuyente_Click);
    // The same ReglaRFC check runs again in the update handlers, where a true result stops the
    // save.
    for (QLineEdit *rfc : {txtRFC, txtRFCMultiContribuyente})
        ValidarAlSalir::Instalar(rfc, [rfc] { return ReglaRFC::ConfiguraRFC(rfc, rfc->text()); });
    connect(DGEmpresas, &QTableWidget::cellDoubleClicked, this, [this](int fila, int) { DGEmpresas_DblClick(fila); });
    connect(CmdActualizarMultiContribuyente, &QPushButton::clicked, this,
            &FrmReinicializarSistema::CmdActualizarMultiContribuyente_Click);

    // Fills the boxes and grid when the window opens.
    MostrarBD();
}

// The company boxes are cleared first on both paths. Without companies, the first VARSIS row fills
// the upper boxes, and an empty table clears them. A failed query leaves the upper boxes as they
// were.
void FrmReinicializarSistema::MostrarBD()
{
    LimpiarEmpresa();
    if (m_empresas) {
        MostrarEmpresas();
        return;
    }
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

void FrmReinicializarSistema::LimpiarEmpresa()
{
    txtContribuyenteMultiContribuyente->clear();
    txtRFCMultiContribuyente->clear();
    TxtDB->clear();
}

// The parent's principal in the upper boxes and its companies in the grid.
void FrmReinicializarSistema::MostrarEmpresas()
{
    ModEmpresas::Empresa principal;
    QList<ModEmpresas::Empresa> empresas;
    QString error;
    // The companies are read only if the principal was read, and either failure abandons the whole
    // display, leaving the boxes and grid unchanged.
    if (!ModEmpresas::LeerPrincipal(principal, error) || !ModEmpresas::LeerEmpresas(empresas, error)) {
        Avisar(u"MostrarBD Ocurrio un error: "_s + error + u", intentelo nuevamente"_s, TituloVentana);
        return;
    }
    txtContribuyente->setText(principal.contribuyente);
    txtRFC->setText(principal.rfc);
    // The grid is rebuilt from zero so that repeated calls after updates do not duplicate rows.
    DGEmpresas->setRowCount(0);
    for (const ModEmpresas::Empresa &e : std::as_const(empresas)) {
        const int fila = DGEmpresas->rowCount();
        DGEmpresas->insertRow(fila);
        DGEmpresas->setItem(fila, 0, new QTableWidgetItem(e.contribuyente));
        DGEmpresas->setItem(fila, 1, new QTableWidgetItem(e.rfc));
        DGEmpresas->setItem(fila, 2, new QTableWidgetItem(e.base));
    }
}

void FrmReinicializarSistema::DGEmpresas_DblClick(int fila)
{
    if (fila < 0 || fila >= DGEmpresas->rowCount())
        return;
    // MostrarEmpresas creates an item for all three cells of every row, so item() has a value for
    // any row that passed the bounds check.
    const ModEmpresas::Empresa empresa{DGEmpresas->item(fila, 0)->text(), DGEmpresas->item(fila, 1)->text(),
                                       DGEmpresas->item(fila, 2)->text()};
    // The principal is the row of the parent's own database, wherever the
    // grid shows it.
    if (ModEmpresas::EsPrincipal(empresa)) {
        Mensajes::Mostrar(u"Para Modificar la Razon Social Principal Modifique los datos en la Parte Superior."_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, TituloVentana);
        LimpiarEmpresa();
        return;
    }
    txtContribuyenteMultiContribuyente->setText(empresa.contribuyente);
    txtRFCMultiContribuyente->setText(empresa.rfc);
    TxtDB->setText(empresa.base);
}

void FrmReinicializarSistema::CmdActualizarMultiContribuyente_Click()
{
    // A true result from ValidarCampoRequerido stops the update. The name, the RFC and then the
    // confirmation are checked in that order.
    if (ModEstandar::ValidarCampoRequerido(txtContribuyenteMultiContribuyente) ||
        ModEstandar::ValidarCampoRequerido(txtRFCMultiContribuyente))
        return;
    if (ReglaRFC::ConfiguraRFC(txtRFCMultiContribuyente, txtRFCMultiContribuyente->text()))
        return;
    if (!Confirmar(u"¡ADVERTENCIA!: A elegido Actualizar los Datos de la Empresa "_s +
                       txtContribuyenteMultiContribuyente->text() + u" en su base de datos "_s + TxtDB->text() +
                       u" ¿Desea continuar?"_s,
                   TituloVentana))
        return;
    const ModEmpresas::Empresa principal{txtContribuyente->text(), txtRFC->text(), ModEmpresas::BasePadre};
    const ModEmpresas::Empresa empresa{txtContribuyenteMultiContribuyente->text(), txtRFCMultiContribuyente->text(),
                                       TxtDB->text().trimmed()};
    QString error;
    // The DB box is empty when no company row was chosen, or after the principal's row cleared it.
    // In that case the upper boxes are saved as the principal.
    if (empresa.base.isEmpty()) {
        // No company chosen: the principal's data of the upper boxes.
        if (!ModEmpresas::ActualizarPrincipal(principal, error)) {
            Avisar(u"ActualizaBD: Ocurrio un error: "_s + error + u", intentelo nuevamente"_s, TituloVentana);
            return;
        }
        Avisar(u"En este momento se cerrara el Sistema, ingrese nuevamente para ver los Cambios..."_s);
        ModEstandar::TerminarAplicacion();
        return;
    }
    ModEmpresas::Existente existe;
    if (!ModEmpresas::ValidarContribuyenteExistente(empresa.base, empresa.contribuyente, empresa.rfc, existe, error)) {
        Avisar(u"ActualizarMultiContribuyente: Ocurrio un error: "_s + error + u", intentelo nuevamente"_s,
               TituloVentana);
        return;
    }
    // Both duplicates are reported before returning; a taken name and a taken RFC give two
    // messages.
    if (existe.nombre)
        Mensajes::Mostrar(u"El nombre del contribuyente ya existe"_s, Mensajes::Icono::Critico);
    if (existe.rfc)
        Mensajes::Mostrar(u"El RFC del contribuyente ya existe"_s, Mensajes::Icono::Critico);
    if (existe.nombre || existe.rfc)
        return;
    if (!ModEmpresas::ActualizarEmpresa(principal, empresa, error)) {
        Avisar(u"ActualizaBD: Ocurrio un error: "_s + error + u", intentelo nuevamente"_s, TituloVentana);
        // Reloading clears the company boxes and shows the stored data again after a failure.
        MostrarBD();
        return;
    }
    Avisar(u"Para trabajar con los cambios efectuados en ésta empresa, necesita Reiniciar el Sistema..."_s);
    MostrarBD();
}

void FrmReinicializarSistema::CmdReinicializar_Click()
{
    // Two confirmations with backup advice between them; refusing either one leaves everything
    // untouched.
    if (!Confirmar(u"¡ADVERTENCIA!: A elegido borrar toda la información contenida en su base de datos ¿Desea "
                   u"continuar?"_s,
                   TituloPregunta))
        return;
    Avisar(u"Le sugerimos realizar un respaldo antes de continuar con esta operación"_s, TituloPregunta);
    if (!Confirmar(u"¿Esta seguro de borrar toda la información contenida en su base de datos?"_s, TituloPregunta))
        return;
    const ModReinicializar::Resultado r = ModReinicializar::Reinicializar();
    // Only a completed wipe ends the process. Every other outcome returns to the window, and the
    // SinRespaldo and EnUso messages state that nothing changed.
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
    // Without companies, the principal is saved through ModReinicializar, and its ErrorBD supplies
    // the text of any failure.
    if (m_empresas) {
        // The principal lives in the parent; the workstation's own settings
        // name its company and stay as they are.
        QString error;
        if (!ModEmpresas::ActualizarPrincipal({txtContribuyente->text(), txtRFC->text(), ModEmpresas::BasePadre},
                                              error)) {
            Avisar(u"ActualizaBD: Ocurrio un error: "_s + error + u", intentelo nuevamente"_s, TituloVentana);
            return;
        }
        Avisar(u"En este momento se cerrara el Sistema, ingrese nuevamente para ver los Cambios..."_s);
        ModEstandar::TerminarAplicacion();
        return;
    }
    ErrorBD error;
    if (!ModReinicializar::ActualizarContribuyente(txtContribuyente->text(), txtRFC->text(), &error)) {
        Avisar(u"ActualizaBD: Ocurrio un error: "_s + error.descripcion() + u", intentelo nuevamente"_s, TituloVentana);
        return;
    }
    Avisar(u"En este momento se cerrara el Sistema, ingrese nuevamente para ver los Cambios..."_s);
    ModEstandar::TerminarAplicacion();
}
