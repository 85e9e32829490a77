/*
 * Shows VENTATIEMPO top-up lines in a catalogue grid, by default only those whose STATUS is
 * 'PENDIENTE', ordered by ticket folio and then ID. Typing in the search box switches to a LIKE
 * search over all rows, by folio or by phone number. Recarga, F1 or F3 opens the entry window in
 * mode 2 for the selected row's folio, and F2 opens it in new-sale mode 1. Either way the pending
 * list is read again afterwards. Deposito opens the deposit dialog only when VARSIS holds both
 * provider account fields.
 */
#include "frmGridRecargaTiempoAire.h"

#include "frmRecargasElectronicas.h"

#include "core/base/Controles.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/BusquedaLike.h"
#include "core/db/Consulta.h"
#include "core/shell/ModVentanas.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QStyle>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

// The selected column order matches the grid's, so column 1 is FOLIOTICKET, which
// cmdModificar_Click reads from the current row.
const QString Columnas = u"SELECT STATUS, FOLIOTICKET, ARTSERVICIO FROM VENTATIEMPO"_s;
// ID orders the lines of one ticket among themselves.
const QString Orden = u" ORDER BY FOLIOTICKET, ID"_s;

} // namespace

frmGridRecargaTiempoAire::frmGridRecargaTiempoAire(QWidget *parent) : RejillaCatalogo(parent)
{
    setObjectName(u"frmGridRecargaTiempoAire"_s);
    setFixedSize(Twips(8400), Twips(6600));

    Image1 = new QLabel(this);
    Image1->setObjectName(u"Image1"_s);
    Image1->setGeometry(RectTwips(120, 120, 480, 480));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(Twips(480)));
    Label2 = Etiqueta(this, "Label2", u"Recarga de Tiempo Aire"_s, RectTwips(720, 120, 6000, 375),
                      {.letra = LetraTitulo(this)});
    QFont negrita = font();
    negrita.setBold(true);
    Label1 = Etiqueta(this, "Label1", u"Buscar por:"_s, RectTwips(1800, 660, 1100, 285), {.letra = negrita});
    cmbBuscar =
        CrearLista("cmbBuscar", RectTwips(2950, 630, 1800, 315), {u"FOLIOTICKET"_s, u"NUMERO"_s}, false);
    Text1 = Caja(this, "Text1", RectTwips(4850, 630, 3400, 315), u"Texto a buscar"_s);
    DataGrid1 = CrearRejilla("DataGrid1", RectTwips(1800, 1080, 6450, 5300),
                             {{u"STATUS"_s, 1300}, {u"FOLIOTICKET"_s, 1300}, {u"ARTSERVICIO"_s, 3000}});
    m_modelo->setHeaderData(1, Qt::Horizontal, u"FOLIO TICKET"_s);
    m_modelo->setHeaderData(2, Qt::Horizontal, u"ARTICULO SERVICIO"_s);

    cmdModificar = Boton(this, "cmdModificar", u"Recarga (F1)"_s, RectTwips(120, 1080, 1500, 495));
    cmdDeposito = Boton(this, "cmdDeposito", u"Deposito (F2)"_s, RectTwips(120, 1680, 1500, 495));
    cmdSalir = BotonSalida(this, "cmdSalir", u"Salir (ESC)"_s, RectTwips(120, 2280, 1500, 495));

    connect(Text1, &QLineEdit::textChanged, this, &frmGridRecargaTiempoAire::Buscar);
    connect(cmdModificar, &QPushButton::clicked, this, &frmGridRecargaTiempoAire::cmdModificar_Click);
    connect(cmdDeposito, &QPushButton::clicked, this, &frmGridRecargaTiempoAire::cmdDeposito_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    VerTeclas();

    move(0, 0);
    // Rows are read before ConfigurarGrid so the columns are fitted to them.
    VisualizarGridRegistro();
    ConfigurarGrid();
}

void frmGridRecargaTiempoAire::ConfigurarGrid()
{
    AjustarColumnas();
    // Resetting the search column to FOLIOTICKET sends no index-change signal to whatever listens
    // to the list.
    const QSignalBlocker callado(cmbBuscar);
    cmbBuscar->setCurrentIndex(0);
}

void frmGridRecargaTiempoAire::VisualizarGridRegistro()
{
    Listar(Columnas + u" WHERE STATUS = 'PENDIENTE'"_s + Orden);
}

// Each activation drops any search result and shows only pending rows again. Text1 keeps whatever
// was typed.
void frmGridRecargaTiempoAire::Form_Activate()
{
    VisualizarGridRegistro();
    ConfigurarGrid();
}

void frmGridRecargaTiempoAire::Buscar()
{
    // The column comes from the fixed items only; the text is bound. A
    // folio is searched as its digits (LIKE takes text on every engine).
    const QString columna = cmbBuscar->currentText();
    // The SQL expression comes only from these literals. Any other column text leaves the grid as
    // it is.
    QString expresion;
    if (columna == u"FOLIOTICKET")
        expresion = u"CAST(FOLIOTICKET AS TEXT)"_s;
    else if (columna == u"NUMERO")
        expresion = u"NUMERO"_s;
    else
        return;
    // An empty box lists every row; otherwise the typed text is bound through
    // BusquedaLike::Prefijo, never spliced into the SQL.
    const QString texto = Text1->text();
    // The search looks at every top-up, generated ones too.
    if (texto.isEmpty())
        Listar(Columnas + Orden);
    else
        Listar(Columnas + u" WHERE "_s + BusquedaLike::Condicion(expresion) + Orden,
               {BusquedaLike::Prefijo(texto)});
    AjustarColumnas();
}

bool frmGridRecargaTiempoAire::Tecla(int tecla)
{
    switch (tecla) {
    // F1 and F3 both resend the selected row. F2 starts a new-sale top-up and Escape closes. Every
    // other key returns false.
    case Qt::Key_F1:
    case Qt::Key_F3:
        cmdModificar_Click();
        return true;
    case Qt::Key_F2:
        NuevaRecarga();
        return true;
    case Qt::Key_Escape:
        close();
        return true;
    default:
        return false;
    }
}

void frmGridRecargaTiempoAire::cmdModificar_Click()
{
    // An empty grid has no current row to read a folio from, so the window is not opened.
    if (Filas() < 1) {
        Mensajes::Mostrar(u"No existen Registros para visualizar"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, u"Visualizar Recarga Tiempo Aire"_s);
        return;
    }
    // The folio text goes through toInt. Text that is not a number gives 0, which Form_Load
    // refuses with its no-ticket notice before closing.
    AbrirRecarga(2, TextoActual(1).toInt());
}

void frmGridRecargaTiempoAire::NuevaRecarga()
{
    // Folio 0 here, because in mode 1 the entry window's Folio() reads
    // ModEstandar::UltimoFolioTicket and ignores VarFolio.
    AbrirRecarga(1, 0);
}

void frmGridRecargaTiempoAire::AbrirRecarga(int accion, qint32 folio)
{
    // A null cast result (no window, or one of another class) skips the setup, but the grid is
    // still read again.
    auto *recarga =
        qobject_cast<frmRecargasElectronicas *>(ModVentanas::AbrirNueva(u"frmRecargasElectronicas"_s));
    if (recarga) {
        recarga->Action = accion;
        recarga->VarFolio = folio;
        // Runs last, since Folio() depends on both Action and VarFolio set just above.
        recarga->Form_Load();
    }
    // The pending list is read again as soon as AbrirRecarga's opening steps return.
    VisualizarGridRegistro();
}

void frmGridRecargaTiempoAire::cmdDeposito_Click()
{
    // The deposit goes to the provider account, so both account fields must be filled before the
    // dialog opens.
    Consulta q(u"SELECT USUARIOREC, PASSWORDREC FROM VARSIS"_s);
    if (!q.Ejecutar()) {
        ModEstandar::MostrarErrorBaseDatos(this, u"frmGridRecargaTiempoAire.cmdDeposito_Click"_s,
                                           ErrorManejado::De(q.Error()));
        return;
    }
    // With no VARSIS row the method returns with no message.
    if (!q.Siguiente())
        return;
    // NULL reads as empty.
    const bool cuenta = !q.Valor(0).toString().isEmpty() && !q.Valor(1).toString().isEmpty();
    // Releases the query's result set before the deposit dialog is shown.
    q.query().finish();
    if (!cuenta) {
        Mensajes::Mostrar(u"Ingrese el UsuarioRec y Password en el menú Contribuyente"_s,
                          Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, u"Ingresar Datos"_s);
        return;
    }
    ModVentanas::Mostrar(u"frmDeposito"_s);
    VisualizarGridRegistro();
}
