/*
 * Builds the user editor as a fixed window laid out in twips, with one check box per right placed
 * on the tab that Permisos() assigns it. The window loads itself for the mode and login it copied
 * at construction. Form_Load chooses the steps by mode: adding clears the fields, while modifying
 * and removing read the user by the copied login, and modifying then fills the warehouse list and
 * selects the stored warehouse. Command1_Click checks the right to the users browser and the
 * required fields, turns the warehouse box into a number, and passes the data to
 * ReglasUsuario::Guardar, whose result decides the message and whether the window closes. The
 * boxes in Permisos and the entries of ReglasUsuario::Permisos() share one index, which is how
 * rights map to columns in both directions.
 */
#include "FrmUsuarios.h"

#include "frmGridUsuarios.h"

#include "core/base/Colocar.h"
#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/common/ErroresBD.h"
#include "core/shell/ModPermisos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;
using namespace Controles;
using namespace ReglasUsuario;

namespace {

// Prefix of every database error report this window makes; the name of the failing method is
// appended to it.
const QString Contexto = u"FrmUsuarios"_s;

// Where a right's box stands on its tab: five to a column.
QRect LugarPermiso(int indice)
{
    // The index counts within one tab only: 0 to 4 fill the first column and 5 to 9 the second,
    // 3960 twips to the right. On the Ventas tab the sixth right (index 5, Recarga Tiempo Aire)
    // lands at x 4200, y 180.
    return RectTwips(240 + (indice / 5) * 3960, 180 + (indice % 5) * 390, 3360, 285);
}

} // namespace

FrmUsuarios::FrmUsuarios(QWidget *parent) : QWidget(parent), m_accion(Accion), m_usuario(USUARIO)
{
    setObjectName(u"FrmUsuarios"_s);
    // A fixed frame without control box: only its buttons close it.
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QString());
    setFixedSize(Twips(8970), Twips(6960));

    lblTitulo = Etiqueta(this, "lblTitulo", u"Usuarios"_s, RectTwips(120, 60, 8715, 375), {.letra = LetraTitulo(this)});

    Label1 = Etiqueta(this, "Label1", u"Login:"_s, RectTwips(120, 600, 1215, 255));
    TxtLogin = Caja(this, "TxtLogin", RectTwips(1440, 570, 3015, 315), u"Login del usuario"_s, 20);
    Label2 = Etiqueta(this, "Label2", u"Contraseña:"_s, RectTwips(120, 990, 1215, 255));
    TxtContra = Caja(this, "TxtContra", RectTwips(1440, 960, 3015, 315), u"Contraseña del usuario"_s);
    TxtContra->setEchoMode(QLineEdit::Password);
    Label3 = Etiqueta(this, "Label3", u"Nombre:"_s, RectTwips(120, 1380, 1215, 255));
    txtNombre = Caja(this, "txtNombre", RectTwips(1440, 1350, 7395, 315), u"Nombre del usuario"_s, 200);
    Label4 = Etiqueta(this, "Label4", u"Almacen:"_s, RectTwips(120, 1770, 1215, 255));
    txtNombreAlmacen = new QComboBox(this);
    txtNombreAlmacen->setObjectName(u"txtNombreAlmacen"_s);
    txtNombreAlmacen->setGeometry(RectTwips(1440, 1740, 4095, 315));
    // Editable so a description can be typed as well as picked; AlmacenElegido later resolves
    // typed text against ALMACENES.
    Controles::Editable(txtNombreAlmacen);
    txtNombreAlmacen->setToolTip(u"Almacén del usuario"_s);
    chkPactivado = Colocar<QCheckBox>(this, "chkPactivado", u"Activado?"_s, RectTwips(5760, 1770, 2175, 255));

    Frame1 = Colocar<QGroupBox>(this, "Frame1", u"Permisos:"_s, RectTwips(120, 2220, 8715, 4020));
    SSTab1 = new QTabWidget(Frame1);
    SSTab1->setObjectName(u"SSTab1"_s);
    SSTab1->setGeometry(RectTwips(120, 300, 8475, 2940));
    const QStringList pestanas{u"Empresa"_s,   u"Catálogos"_s, u"Compras"_s,  u"Ventas"_s,
                               u"Cobranza "_s, u"Reportes "_s, u"Utilerías"_s};
    QList<QWidget *> paginas;
    for (const QString &texto : pestanas) {
        auto *pagina = new QWidget;
        pagina->setObjectName(u"Pestana"_s + QString::number(paginas.size()));
        SSTab1->addTab(pagina, texto);
        paginas << pagina;
    }
    // Counts the boxes already placed on each tab, so a right's position follows its order within
    // its own tab rather than its place in the whole list.
    QList<int> enPestana(pestanas.size(), 0);
    for (const Permiso &p : ReglasUsuario::Permisos()) {
        // Appended in Permisos() order, which MostrarDatos and Datos rely on to pair box i with
        // right i's column.
        Permisos << Colocar<QCheckBox>(paginas[p.pestana], p.caja, QString::fromUtf8(p.texto),
                                       LugarPermiso(enPestana[p.pestana]++));
    }
    chkPTodos = Colocar<QCheckBox>(Frame1, "chkPTodos", u"Todos"_s, RectTwips(240, 3390, 1815, 285));

    Command1 = Boton(this, "Command1", u"Aceptar"_s, RectTwips(6120, 6390, 1275, 435), u"Guardar"_s);
    Command2 =
        BotonSalida(this, "Command2", u"Salir"_s, RectTwips(7560, 6390, 1275, 435), u"Salir sin guardar"_s);

    // clicked carries the new checked state and is not emitted by setChecked, so the calls made
    // from MostrarDatos do not re-enter this slot.
    connect(chkPTodos, &QCheckBox::clicked, this, &FrmUsuarios::chkPTodos_Click);
    connect(Command1, &QPushButton::clicked, this, &FrmUsuarios::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &QWidget::close);

    // Queued so the close runs from the event loop after the constructor has returned; on failure
    // the error has already been shown.
    if (!Form_Load())
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

bool FrmUsuarios::Form_Load()
{
    switch (m_accion) {
    case Agregar:
        limpiarcampo();
        setWindowTitle(u"Agregando Usuario"_s);
        return LlenarAlmacenes();
    case Modificar:
        setWindowTitle(u"Modificando Usuario"_s);
        TxtLogin->setReadOnly(true);
        TxtContra->setToolTip(u"Contraseña nueva; vacía conserva la actual"_s);
        // The stored warehouse is put in the box once, here: choosing it
        // again on every activation would undo the user's pick.
        return MostrarDatos() && LlenarAlmacenes() && AplicarAlmacenGuardado();
    // Removing only reads the user: no warehouse list is filled, so the box keeps the stored
    // number as plain text, and the save does not read it in this mode.
    case Eliminar:
        setWindowTitle(u"Eliminando Usuario"_s);
        TxtLogin->setReadOnly(true);
        return MostrarDatos();
    // An unknown mode leaves the window open but with its save button disabled.
    default:
        Command1->setEnabled(false);
        return true;
    }
}

void FrmUsuarios::limpiarcampo()
{
    TxtLogin->clear();
    TxtContra->clear();
    txtNombre->clear();
    txtNombreAlmacen->setCurrentIndex(-1);
    txtNombreAlmacen->setEditText(QString());
    for (QCheckBox *caja : std::as_const(Permisos))
        if (caja->objectName() != u"chkPrecio")
            caja->setChecked(false);
    chkPTodos->setChecked(false);
    chkPactivado->setChecked(false);
}

bool FrmUsuarios::MostrarDatos()
{
    std::optional<DatosUsuario> usuario;
    ErrorBD error;
    // A read failure and a missing user both return false, so Form_Load has the window closed.
    if (!LeerUsuario(m_usuario, &usuario, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".MostrarDatos"_s, ErrorManejado::De(error));
        return false;
    }
    if (!usuario) {
        Mensajes::Mostrar(u"El usuario "_s + m_usuario + u" ya no existe"_s, Mensajes::Icono::Exclamacion);
        return false;
    }
    // The box never shows the stored password: it holds a hash.
    TxtLogin->setText(usuario->login);
    txtNombre->setText(usuario->nombre);
    // Box i takes the column of right i from the same list the constructor walked.
    for (qsizetype i = 0; i < Permisos.size(); ++i)
        Permisos[i]->setChecked(
            usuario->permisos.contains(QString::fromLatin1(ReglasUsuario::Permisos().at(i).columna)));
    chkPTodos->setChecked(usuario->todos);
    if (usuario->todos)
        chkPTodos_Click(true);
    chkPactivado->setChecked(usuario->activado);
    m_almacenGuardado = usuario->almacen;
    // Shows the stored number for now; in modify mode AplicarAlmacenGuardado replaces it with a
    // pick or a description.
    txtNombreAlmacen->setEditText(usuario->almacen ? QString::number(*usuario->almacen) : QString());
    return true;
}

bool FrmUsuarios::LlenarAlmacenes()
{
    QList<Almacen> almacenes;
    ErrorBD error;
    if (!ReglasUsuario::LeerAlmacenes(&almacenes, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".LlenarAlmacenes"_s, ErrorManejado::De(error));
        return false;
    }
    // Adding the first item to an empty combo box makes it current and changes the text, so the
    // text is saved here and put back afterwards to keep what MostrarDatos wrote.
    const QString texto = txtNombreAlmacen->currentText();
    for (const Almacen &a : almacenes)
        txtNombreAlmacen->addItem(a.descripcion, a.numero);
    // Filling the list picks nothing.
    txtNombreAlmacen->setCurrentIndex(-1);
    txtNombreAlmacen->setEditText(texto);
    return true;
}

bool FrmUsuarios::AplicarAlmacenGuardado()
{
    std::optional<QString> descripcion;
    if (m_almacenGuardado) {
        ErrorBD error;
        if (!DescripcionAlmacen(*m_almacenGuardado, &descripcion, &error)) {
            ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".Form_Activate"_s,
                                               ErrorManejado::De(error));
            return false;
        }
    }
    // An entry is picked only when a number is stored and its row still exists. For example, a
    // stored 4 that is in the list gets selected; a stored 4 whose row was deleted leaves the box
    // empty, so saving asks for a warehouse. A row that is found but absent from the list leaves
    // its description as typed text for AlmacenElegido to resolve.
    const int indice = m_almacenGuardado && descripcion ? txtNombreAlmacen->findData(*m_almacenGuardado) : -1;
    txtNombreAlmacen->setCurrentIndex(indice);
    if (indice < 0)
        txtNombreAlmacen->setEditText(descripcion.value_or(QString()));
    return true;
}

void FrmUsuarios::chkPTodos_Click(bool marcado)
{
    // "Modificar Precio y Costos" is a right apart: clearing all keeps it.
    for (QCheckBox *caja : std::as_const(Permisos))
        if (marcado || caja->objectName() != u"chkPrecio")
            caja->setChecked(marcado);
    // MostrarDatos also calls this, and there no click has set the box.
    chkPTodos->setChecked(marcado);
    chkPactivado->setChecked(marcado);
}

ReglasUsuario::DatosUsuario FrmUsuarios::Datos() const
{
    DatosUsuario datos;
    datos.login = TxtLogin->text();
    datos.nombre = txtNombre->text();
    for (qsizetype i = 0; i < Permisos.size(); ++i)
        if (Permisos[i]->isChecked())
            datos.permisos << QString::fromLatin1(ReglasUsuario::Permisos().at(i).columna);
    datos.activado = chkPactivado->isChecked();
    return datos;
}

bool FrmUsuarios::AlmacenElegido(std::optional<qint32> *almacen)
{
    almacen->reset();
    const int indice = txtNombreAlmacen->currentIndex();
    // A picked entry counts only while the text still equals its description; editing the text
    // after a pick falls through to a lookup by description. An empty or unmatched text leaves
    // *almacen empty and returns true, so the caller asks for the field.
    if (indice >= 0 && txtNombreAlmacen->itemText(indice) == txtNombreAlmacen->currentText()) {
        *almacen = txtNombreAlmacen->itemData(indice).toInt();
        return true;
    }
    ErrorBD error;
    if (!ResolverAlmacen(txtNombreAlmacen->currentText(), almacen, &error)) {
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".Command1_Click"_s, ErrorManejado::De(error));
        return false;
    }
    return true;
}

void FrmUsuarios::Requerido(QWidget *caja, const QString &campo)
{
    // Marks the box, reports the field and moves the focus there; Command1_Click clears the mark
    // once the field passes.
    ModEstandar::MarcarCampo(caja, true);
    Mensajes::Mostrar(u"El campo "_s + campo + u" es requerido"_s, Mensajes::Icono::Exclamacion,
                      Mensajes::Botones::Aceptar, u"Kantelo (Validando  el campo "_s + campo + u')');
    caja->setFocus(Qt::OtherFocusReason);
}

void FrmUsuarios::Command1_Click()
{
    if (m_accion != Agregar && m_accion != Modificar && m_accion != Eliminar)
        return;
    // The right may have been withdrawn since the window opened, even by
    // this very user: a save then would hand rights out without it.
    if (!ModPermisos::AutorizarVentana(frmGridUsuarios::Nombre))
        return;
    // A row without a login could be signed into with a blank login.
    if (m_accion == Agregar && TxtLogin->text().trimmed().isEmpty()) {
        Requerido(TxtLogin, u"Login"_s);
        return;
    }
    ModEstandar::MarcarCampo(TxtLogin, false);
    // Adding with an empty password is refused before any database work; Guardar repeats the same
    // check.
    if (ClaveRequerida(m_accion, TxtContra->text())) {
        Requerido(TxtContra, u"Contra"_s);
        return;
    }
    ModEstandar::MarcarCampo(TxtContra, false);

    DatosUsuario datos = Datos();
    // Removing needs no warehouse: a user without one can be removed too.
    if (m_accion != Eliminar) {
        if (!AlmacenElegido(&datos.almacen))
            return;
        if (!datos.almacen) {
            Requerido(txtNombreAlmacen, u"NombreAlmacen"_s);
            return;
        }
        ModEstandar::MarcarCampo(txtNombreAlmacen, false);
    }

    ErrorBD error;
    // For modify and remove, Guardar acts on the login loaded at open, not on the box's text.
    switch (Guardar(m_accion, m_usuario, datos, TxtContra->text(), &error)) {
    case Resultado::Hecho:
        Mensajes::Mostrar(u" Se han realizado los cambios en la base de datos"_s);
        // The shared login is cleared only after a committed save; every other result keeps the
        // window open for another try.
        USUARIO.clear();
        close();
        break;
    case Resultado::LoginRepetido:
        Mensajes::Mostrar(u"El Login ya existe, por Favor cambie el Login"_s, Mensajes::Icono::Exclamacion);
        TxtLogin->setFocus(Qt::OtherFocusReason);
        // Focus and selection let the user retype the taken login at once.
        TxtLogin->selectAll();
        break;
    // Guardar repeats ClaveRequerida with the same text, so this branch mirrors the check made
    // above.
    case Resultado::SinClave:
        Requerido(TxtContra, u"Contra"_s);
        break;
    // Modify or remove touched no row because the loaded login no longer exists; the window stays
    // open.
    case Resultado::NoExiste:
        Mensajes::Mostrar(u"El usuario "_s + m_usuario + u" ya no existe"_s, Mensajes::Icono::Exclamacion);
        break;
    case Resultado::Fallo:
        ModEstandar::MostrarErrorBaseDatos(this, Contexto + u".Command1_Click"_s, ErrorManejado::De(error));
        break;
    }
}
