/*
 * Browses users on a catalog grid. Changing the search text or the column combo reruns Buscar,
 * which lists LOGIN and NOMBRE from USUARIOS, filtered when text is present. The four buttons
 * share AbrirEditor, with 1 to add, 2 to change and 3 to delete. AbrirEditor fills the user
 * editor's static fields and then opens it by name. Activation lists again through Form_Activate.
 */
#include "frmGridUsuarios.h"

#include "FrmUsuarios.h"
#include "core/base/Controles.h"
#include "core/base/TeclaEsc.h"
#include "core/db/BusquedaLike.h"
#include "core/shell/ModPermisos.h"
#include "core/shell/ModVentanas.h"

#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

const QString Editor = u"FrmUsuarios"_s;
// Users without a name first, then by name and login, on both engines.
const QString Orden = u" ORDER BY NOMBRE NULLS FIRST, LOGIN"_s;

} // namespace

frmGridUsuarios::frmGridUsuarios(QWidget *parent) : RejillaCatalogo(parent)
{
    setObjectName(Nombre);
    setFixedSize(Twips(9000), Twips(6600));

    Label2 = Etiqueta(this, "Label2", u"Catálogo de Usuarios"_s, RectTwips(120, 120, 6000, 375), {.letra = LetraTitulo(this)});
    Label1 = Etiqueta(this, "Label1", u"Búsqueda"_s, RectTwips(120, 660, 1000, 285));
    Text1 = Caja(this, "Text1", RectTwips(1150, 630, 4000, 315), u"Texto a buscar"_s, 0,
                 FiltroTeclas::Mayusculas::Si);
    Combo1 = CrearLista("Combo1", RectTwips(5300, 630, 1800, 315), {u"Login"_s, u"Nombre"_s}, true);
    Etiqueta(this, "lblRejilla", u"U S U A R I O S   R E G I S T R A D O S"_s, RectTwips(120, 1080, 7000, 255));
    DGRIDCLIENTE = CrearRejilla("DGRIDCLIENTE", RectTwips(120, 1380, 7000, 5000),
                                {{u"LOGIN"_s, 1800}, {u"NOMBRE"_s, 4800}});
    // The column names LOGIN and NOMBRE are replaced by readable headers.
    m_modelo->setHeaderData(0, Qt::Horizontal, u"Login"_s);
    m_modelo->setHeaderData(1, Qt::Horizontal, u"Nombre"_s);

    Command1 = Boton(this, "Command1", u"Agregar"_s, RectTwips(7300, 1380, 1500, 495));
    Command2 = Boton(this, "Command2", u"Modificar"_s, RectTwips(7300, 1980, 1500, 495));
    Command3 = Boton(this, "Command3", u"Eliminar"_s, RectTwips(7300, 2580, 1500, 495));
    Command4 = Boton(this, "Command4", u"Salir"_s, RectTwips(7300, 3180, 1500, 495));

    connect(Text1, &QLineEdit::textChanged, this, &frmGridUsuarios::Buscar);
    connect(Combo1, &QComboBox::currentTextChanged, this, &frmGridUsuarios::Buscar);
    connect(Command1, &QPushButton::clicked, this, [this] { AbrirEditor(1); });
    connect(Command2, &QPushButton::clicked, this, [this] { AbrirEditor(2); });
    connect(Command3, &QPushButton::clicked, this, [this] { AbrirEditor(3); });
    connect(Command4, &QPushButton::clicked, this, &QWidget::close);
    SalirConEsc(this, Command4);

    move(0, 0);
    // Picks Nombre as the search column. When this changes the selection, the signal runs Buscar
    // and fills the grid.
    Combo1->setCurrentIndex(1);
}

void frmGridUsuarios::Form_Activate()
{
    // Setting the index that is already selected emits no change, so Buscar is called directly.
    // Otherwise, switching back to Nombre lists through the signal.
    if (Combo1->currentText() == u"Nombre")
        Buscar();
    else
        Combo1->setCurrentIndex(1); // its change lists
}

void frmGridUsuarios::Buscar()
{
    // Trimming and uppercasing turn "Login" into LOGIN and "Nombre" into NOMBRE, which match the
    // comparisons below.
    const QString columna = Combo1->currentText().trimmed().toUpper();
    const QString texto = Text1->text();
    const QString base = u"SELECT LOGIN, NOMBRE FROM USUARIOS"_s;
    // An empty text lists every user, those without a name too; a column
    // that is neither item searches nothing.
    if (texto.isEmpty() || (columna != u"LOGIN" && columna != u"NOMBRE" && !columna.isEmpty())) {
        Listar(base + Orden);
    } else {
        // The SQL column comes only from these two literals, never from the combo text. An empty
        // column falls to NOMBRE. The typed text goes in as a bound value, uppercased like the
        // UPPER() column, so that "ana" and "ANA" find the same users.
        const QString campo = columna == u"LOGIN" ? u"LOGIN"_s : u"NOMBRE"_s;
        Listar(base + u" WHERE "_s + BusquedaLike::Condicion(u"UPPER("_s + campo + u')') + Orden,
               {QVariant(BusquedaLike::Contiene(texto.toUpper()))});
    }
    AjustarColumnas();
}

void frmGridUsuarios::AbrirEditor(int accion)
{
    // Nothing to change or delete without rows.
    if (accion != 1 && Filas() < 1)
        return;
    // The browser may have stayed open after its user lost the right to
    // manage users, which the menu entry that opens it asks for.
    if (!ModPermisos::AutorizarVentana(Nombre))
        return;
    // Adding resets PERMISO to 0 and clears USUARIO, so the editor does not start from the
    // previous user. Changing and deleting take the login in column 0 of the current row.
    if (accion == 1) {
        FrmUsuarios::PERMISO = 0;
        FrmUsuarios::USUARIO.clear();
    } else {
        FrmUsuarios::USUARIO = TextoActual(0);
    }
    // Every static field is set before the editor is shown.
    FrmUsuarios::Accion = accion;
    ModVentanas::Mostrar(Editor);
}
