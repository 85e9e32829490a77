/*
 * Provides a key-picker window over two catalog tables. Abrir stores the catalog name and the
 * target window in static fields, and the constructor copies them into members, so each instance
 * keeps its own values even after a later Abrir. Each edit of Text1 runs Buscar, which builds a
 * statement that Mostrar executes on the main connection and hands to the model. Accepting copies
 * column 0 of the current row into the target window's key box. On close, the asking window is
 * brought forward if this one was active.
 */
#include "frmCatalogoClaves33.h"

#include "core/base/Controles.h"
#include "core/common/ErroresBD.h"
#include "core/db/BusquedaLike.h"
#include "core/db/Conexion.h"
#include "core/shell/ModVentanas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>

using namespace Qt::StringLiterals;

namespace {

const QString Nombre = u"frmCatalogoClaves33"_s;
const QString PorDescripcion = u"Buscar por Descripción"_s;

// A catalog: its statement's select list and FROM, the key column, the
// described column, the headings and the box of the opening window.
struct Catalogo {
    QString seleccion;
    QString clave;
    QString descripcion;
    QString tituloClave;
    QString tituloDescripcion;
    QString caja;
};

const Catalogo Productos = {u"SELECT C_CLAVEPRODSERV, DESCRIPCION FROM CAT_CLAVEPRODSERV"_s,
                            u"C_CLAVEPRODSERV"_s,
                            u"DESCRIPCION"_s,
                            u"ClaveProdServ"_s,
                            u"Descripción"_s,
                            u"txtClaveProdServ"_s};
const Catalogo Unidades = {u"SELECT C_CLAVEUNIDAD, NOMBRE FROM CAT_CLAVEUNIDAD"_s,
                           u"C_CLAVEUNIDAD"_s,
                           u"NOMBRE"_s,
                           u"ClaveUnidad"_s,
                           u"Nombre"_s,
                           u"txtClaveUnidad"_s};

} // namespace

void frmCatalogoClaves33::Abrir(QWidget *ventana, const QString &catalogo)
{
    // The catalog name is compared in any letter case. An open instance that serves another
    // catalog or another window is deleted, and a matching one is kept.
    if (auto *abierta = qobject_cast<frmCatalogoClaves33 *>(ModVentanas::Abierta(Nombre)))
        if (abierta->m_catalogo.toUpper() != catalogo.toUpper() || abierta->m_formulario != ventana)
            delete abierta;
    // These are set before Mostrar because the constructor reads them into m_catalogo and
    // m_formulario.
    CATALOGO = catalogo;
    formulario = ventana;
    ModVentanas::Mostrar(Nombre);
}

frmCatalogoClaves33::frmCatalogoClaves33(QWidget *parent)
    : QWidget(parent), m_catalogo(CATALOGO), m_formulario(formulario), m_modelo(new QSqlQueryModel(this))
{
    setObjectName(Nombre);
    setWindowTitle(u"Catálogo de Claves"_s);
    setWindowFlags(windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    setFixedSize(Twips(7020), Twips(6810));
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, Qt::white);
    setPalette(paleta);

    using namespace Controles;
    cmbBuscarPor = new QComboBox(this);
    cmbBuscarPor->setObjectName(u"cmbBuscarPor"_s);
    cmbBuscarPor->setGeometry(RectTwips(90, 105, 2145, 315));
    Controles::Editable(cmbBuscarPor);
    cmbBuscarPor->addItems({u"Buscar por Clave"_s, PorDescripcion});
    // The window starts in description mode, item 1.
    cmbBuscarPor->setCurrentIndex(1);
    Text1 = Caja(this, "Text1", RectTwips(2280, 105, 4575, 285));
    DataGrid1 = new QTableView(this);
    DataGrid1->setObjectName(u"DataGrid1"_s);
    DataGrid1->setGeometry(RectTwips(30, 480, 6945, 5505));
    DataGrid1->setModel(m_modelo);
    DataGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DataGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DataGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DataGrid1->verticalHeader()->hide();
    cmdAceptar = Boton(this, "cmdAceptar", u"Aceptar"_s, RectTwips(5160, 6120, 855, 645));
    cmdCerrar = BotonSalida(this, "cmdCerrar", u"Salir"_s, RectTwips(6105, 6120, 855, 645));

    connect(Text1, &QLineEdit::textChanged, this, &frmCatalogoClaves33::Buscar);
    connect(DataGrid1, &QAbstractItemView::doubleClicked, this, &frmCatalogoClaves33::cmdAceptar_Click);
    connect(cmdAceptar, &QPushButton::clicked, this, &frmCatalogoClaves33::cmdAceptar_Click);
    connect(cmdCerrar, &QPushButton::clicked, this, &QWidget::close);

    move(0, 0);
    // Loads the whole catalog at once. With an unknown catalog name no query runs and the grid
    // stays empty.
    LlenarGrid();
}

bool frmCatalogoClaves33::EsProductos() const
{
    return m_catalogo.toUpper() == u"CLAVEPRODSERV";
}

bool frmCatalogoClaves33::EsUnidades() const
{
    return m_catalogo.toUpper() == u"CLAVEUNIDAD";
}

void frmCatalogoClaves33::LlenarGrid()
{
    if (EsProductos())
        Mostrar(Productos.seleccion + u" ORDER BY "_s + Productos.clave, {});
    else if (EsUnidades())
        Mostrar(Unidades.seleccion + u" ORDER BY "_s + Unidades.clave, {});
}

void frmCatalogoClaves33::ConfiguraGrid()
{
    // Anything that is not products gets the unit headings. LlenarGrid and Buscar only reach this
    // for one of the two catalogs.
    const Catalogo &c = EsProductos() ? Productos : Unidades;
    m_modelo->setHeaderData(0, Qt::Horizontal, c.tituloClave);
    m_modelo->setHeaderData(1, Qt::Horizontal, c.tituloDescripcion);
    DataGrid1->setColumnWidth(0, Twips(1500));
    DataGrid1->setColumnWidth(1, Twips(4800));
}

void frmCatalogoClaves33::Buscar(const QString &texto)
{
    // With an unknown catalog, typing does nothing.
    if (!EsProductos() && !EsUnidades())
        return;
    const Catalogo &c = EsProductos() ? Productos : Unidades;
    // Any mode text but the description's searches by key.
    if (cmbBuscarPor->currentText() != PorDescripcion)
        Mostrar(c.seleccion + u" WHERE "_s + BusquedaLike::Condicion(c.clave) + u" ORDER BY "_s + c.clave,
                {BusquedaLike::Prefijo(texto)});
    else if (EsProductos())
        Mostrar(c.seleccion + u" WHERE "_s + BusquedaLike::Condicion(c.descripcion) + u" ORDER BY "_s + c.clave,
                {BusquedaLike::Contiene(texto)});
    else
        Mostrar(c.seleccion + u" WHERE "_s + BusquedaLike::Condicion(c.descripcion) + u" ORDER BY "_s +
                    c.descripcion + u", "_s + c.clave,
                {BusquedaLike::Prefijo(texto)});
}

void frmCatalogoClaves33::Mostrar(const QString &sql, const QVariantList &valores)
{
    QSqlQuery q(ModEstandar::ConexionPrincipal());
    // ok carries either a failed prepare or a failed exec to the single error report, which is
    // labelled LlenarGrid for every query. On failure the model keeps its previous rows.
    bool ok = q.prepare(sql);
    for (const QVariant &valor : valores)
        q.addBindValue(valor);
    ok = ok && q.exec();
    if (!ok) {
        const ErrorBD error =
            ErrorBD::Desde(q.lastError(), ModEstandar::ConexionPrincipal().driverName(), sql);
        ModEstandar::MostrarErrorBaseDatos(this, u"frmCatalogoClaves33.LlenarGrid"_s,
                                           ErrorManejado::De(error));
        return;
    }
    // The query moves into the model. ConfiguraGrid then runs after every query, so the headings
    // and widths match the current one.
    m_modelo->setQuery(std::move(q));
    ConfiguraGrid();
    // Selects the first row so that Aceptar has a row even before any click.
    if (m_modelo->rowCount() > 0)
        DataGrid1->setCurrentIndex(m_modelo->index(0, 0));
}

void frmCatalogoClaves33::cmdAceptar_Click()
{
    const QModelIndex actual = DataGrid1->currentIndex();
    if (m_modelo->rowCount() > 0 && m_formulario) {
        // With no current index, the first row is used.
        const QString clave = m_modelo->index(actual.isValid() ? actual.row() : 0, 0).data().toString();
        // An unknown catalog has no box name, so nothing is written.
        const QString caja = EsProductos() ? Productos.caja : EsUnidades() ? Unidades.caja : QString();
        // findChild searches by object name through all descendants. It gives null when the target
        // lacks the box, and m_formulario is null once the target is destroyed.
        if (auto *destino = caja.isEmpty() ? nullptr : m_formulario->findChild<QLineEdit *>(caja))
            destino->setText(clave);
    }
    // The window closes whether or not a key was handed over.
    close();
}

void frmCatalogoClaves33::closeEvent(QCloseEvent *evento)
{
    // The main window's area hands the activation on in the order its windows
    // were made, which puts the article list over the editor that came from
    // it: the window that asked for the key gets it back before this one goes.
    auto *marco = qobject_cast<QMdiSubWindow *>(parentWidget());
    // Inside an MDI area, "active" means being that area's active subwindow; otherwise the
    // top-level activation state is used.
    const bool activa =
        marco && marco->mdiArea() ? marco->mdiArea()->activeSubWindow() == marco : isActiveWindow();
    if (activa && m_formulario)
        ModVentanas::Adelante(m_formulario);
    QWidget::closeEvent(evento);
}
