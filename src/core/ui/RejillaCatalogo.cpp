/*
 * RejillaCatalogo is the base of the catalog browsers. It sets up a white frame that hands
 * Form_Activate to Activacion for window activation. It builds combo lists and a read-only,
 * row-select grid over a QStandardItemModel, and fills the grid from a query, either whole or a
 * page at a time as the scroll bar reaches its end. RejillaEstandar builds a complete browser on
 * it from a Definicion: a title, a picker for the search column with a text box, the grid, and
 * Agregar, Modificar, Eliminar, Exportar and Salir buttons that are also reached through F2, F3,
 * F4, F7 and Escape. Searching lists again with a bound prefix condition on the chosen column.
 * Deleting counts the table, asks MotivoNoEliminar, confirms with the user, and deletes inside a
 * transaction after checking that rule again.
 */
#include "RejillaCatalogo.h"

#include "core/base/Activacion.h"

#include "core/base/Controles.h"
#include "core/base/Formato.h"
#include "core/base/Mensajes.h"
#include "core/common/ErroresBD.h"
#include "core/db/BusquedaLike.h"
#include "core/db/Consulta.h"
#include "core/db/Fechas.h"
#include "core/db/Importes.h"
#include "core/db/Transaccion.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSqlRecord>
#include <QStandardItemModel>
#include <QStyle>
#include <QStyleOption>
#include <QTableView>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace Controles;

RejillaCatalogo::RejillaCatalogo(QWidget *parent) : QWidget(parent)
{
    setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(u" "_s);
    setAutoFillBackground(true);
    QPalette blanco = palette();
    blanco.setColor(QPalette::Window, Qt::white);
    setPalette(blanco);
    Activacion::AlActivarse(this, [this] { Form_Activate(); });
}

QComboBox *RejillaCatalogo::CrearLista(QAnyStringView nombre, const QRect &lugar, const QStringList &elementos,
                                       bool editable)
{
    auto *lista = new QComboBox(this);
    lista->setObjectName(nombre);
    lista->setGeometry(lugar);
    if (editable)
        Controles::Editable(lista);
    lista->addItems(elementos);
    return lista;
}

QTableView *RejillaCatalogo::CrearRejilla(QAnyStringView nombre, const QRect &lugar, const QList<Columna> &columnas)
{
    // The columns are kept because LeerPagina finds each value in the result by the column's
    // campo, which is also the header text.
    m_columnas = columnas;
    m_modelo = new QStandardItemModel(0, static_cast<int>(columnas.size()), this);
    for (int i = 0; i < columnas.size(); ++i)
        m_modelo->setHeaderData(i, Qt::Horizontal, columnas[i].campo);
    m_rejilla = new QTableView(this);
    m_rejilla->setObjectName(nombre);
    m_rejilla->setGeometry(lugar);
    m_rejilla->setModel(m_modelo);
    m_rejilla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rejilla->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_rejilla->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rejilla->verticalHeader()->setVisible(false);
    // Scrolling to the end of a paged listing reads its next page.
    connect(m_rejilla->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int valor) {
        // m_hayMas is only true after a full page of a paged listing, so scrolling a whole listing
        // or one that has reached its end reads nothing.
        if (m_hayMas && valor >= m_rejilla->verticalScrollBar()->maximum())
            LeerPagina();
    });
    AjustarColumnas();
    return m_rejilla;
}

namespace {

QString Celda(const RejillaCatalogo::Columna &columna, const QVariant &valor)
{
    if (valor.isNull())
        return {};
    // Dates are recognised by the column's flag or by the value's own type, whichever applies.
    if (columna.fecha || valor.typeId() == QMetaType::QDateTime || valor.typeId() == QMetaType::QDate)
        return ModEstandar::TextoFechaLista(valor);
    if (columna.formato.isEmpty())
        return valor.toString();
    // A column with a format reads its value as an amount and formats it; a column without one
    // shows the value's own text.
    return Formato(ModEstandar::LeerImporte(valor, 6), columna.formato);
}

} // namespace

bool RejillaCatalogo::Listar(const QString &sql, const QVariantList &valores)
{
    // The rows are cleared first because LeerPagina uses the row count as its offset: a new
    // listing starts at offset 0. Clearing m_hayMas stops the scroll bar from reading a page of
    // the old listing meanwhile.
    m_modelo->removeRows(0, m_modelo->rowCount());
    m_sql = sql;
    m_valores = valores;
    m_hayMas = false;
    const bool ok = LeerPagina();
    // Selecting the first row gives TextoActual and the buttons a current row right away.
    if (m_modelo->rowCount() > 0)
        m_rejilla->setCurrentIndex(m_modelo->index(0, 0));
    return ok;
}

bool RejillaCatalogo::LeerPagina()
{
    // A paged read appends LIMIT and OFFSET, binding them after the query's own values. For
    // example, with pages of 100 and 200 rows already listed, the read binds 100 and 200. With no
    // paging the whole result is read at once.
    Consulta q(m_pagina > 0 ? QString(m_sql + u" LIMIT ? OFFSET ?"_s) : m_sql);
    for (const QVariant &valor : m_valores)
        q << valor;
    if (m_pagina > 0)
        q << m_pagina << m_modelo->rowCount();
    if (!q.Ejecutar()) {
        // A failed read ends paging, so scrolling does not try the statement again.
        m_hayMas = false;
        ModEstandar::MostrarErrorBaseDatos(this, objectName() + u".Listar"_s, ErrorManejado::De(q.Error()));
        return false;
    }
    // The grid's columns are found by name, so a query may carry more.
    QList<int> posiciones;
    const QSqlRecord registro = q.query().record();
    for (const Columna &columna : m_columnas)
        posiciones << registro.indexOf(columna.campo);
    QList<QList<QStandardItem *>> filas;
    while (q.Siguiente()) {
        // Before each append, fila.size() is the index of the column the value belongs to.
        QList<QStandardItem *> fila;
        for (int posicion : posiciones)
            // A NULL reads as an empty cell on both engines (PostgreSQL's
            // driver hands a typed zero).
            fila << new QStandardItem(Celda(m_columnas[fila.size()], posicion < 0 || q.query().isNull(posicion)
                                                                          ? QVariant()
                                                                          : q.Valor(posicion)));
        filas << fila;
    }
    q.query().finish();
    // More rows are assumed only when a page came back full: 100 rows of a 100-row page allow
    // another read, while 37 rows end the listing.
    m_hayMas = m_pagina > 0 && filas.size() == m_pagina;
    for (const auto &fila : filas)
        m_modelo->appendRow(fila);
    return true;
}

void RejillaCatalogo::AjustarColumnas()
{
    for (int i = 0; i < m_columnas.size(); ++i) {
        // A column of width 0 carries its values out of sight.
        if (m_columnas[i].anchoTwips == 0)
            m_rejilla->setColumnWidth(i, 0);
        else
            AnchoColumna(i, Twips(m_columnas[i].anchoTwips));
    }
}

void RejillaCatalogo::AnchoColumna(int columna, int ancho)
{
    // Measured in the font and style the header is drawn with.
    QHeaderView *encabezado = m_rejilla->horizontalHeader();
    QStyleOptionHeader opcion;
    opcion.initFrom(encabezado);
    opcion.section = columna;
    opcion.orientation = Qt::Horizontal;
    opcion.text = m_rejilla->model()->headerData(columna, Qt::Horizontal).toString();
    opcion.fontMetrics = QFontMetrics(encabezado->font());
    const int texto =
        encabezado->style()->sizeFromContents(QStyle::CT_HeaderSection, &opcion, QSize(), encabezado).width();
    m_rejilla->setColumnWidth(columna, std::max({ancho, texto, encabezado->sectionSizeHint(columna)}));
}

int RejillaCatalogo::Filas() const
{
    return m_modelo ? m_modelo->rowCount() : 0;
}

QString RejillaCatalogo::TextoActual(int columna) const
{
    if (Filas() < 1)
        return {};
    // With no current index the first row is read; columna must be one of the grid's columns.
    int fila = m_rejilla->currentIndex().isValid() ? m_rejilla->currentIndex().row() : 0;
    return m_modelo->item(fila, columna)->text();
}

void RejillaCatalogo::VerTeclas()
{
    // Only the children present at this call are watched, so it must run after every control is
    // built, as the constructor does.
    installEventFilter(this);
    for (QWidget *hijo : findChildren<QWidget *>())
        hijo->installEventFilter(this);
}

bool RejillaCatalogo::eventFilter(QObject *objeto, QEvent *e)
{
    // A key that Tecla handles is consumed here and never reaches the focused control.
    if (e->type() == QEvent::KeyPress && Tecla(static_cast<QKeyEvent *>(e)->key()))
        return true;
    return QWidget::eventFilter(objeto, e);
}

RejillaEstandar::RejillaEstandar(Definicion definicion, QWidget *parent)
    : RejillaCatalogo(parent), m_def(std::move(definicion))
{
    setObjectName(m_def.nombre);
    setFixedSize(Twips(11400), Twips(6600));
    Paginar(m_def.pagina);

    Label2 = Etiqueta(this, "Label2", m_def.titulo, RectTwips(1800, 120, 6000, 375), {.letra = LetraTitulo(this)});
    QFont negrita = font();
    negrita.setBold(true);
    Label1 = Etiqueta(this, "Label1", u"Buscar por:"_s, RectTwips(1800, 660, 1100, 285), {.letra = negrita});
    // The picker is not editable: its items are the only columns that can be searched.
    cmbBuscar = CrearLista("cmbBuscar", RectTwips(2950, 630, 2000, 315), m_def.busqueda, false);
    TxtBuscar = Caja(this, "TxtBuscar", RectTwips(5050, 630, 6150, 315), u"Texto a buscar"_s, 0,
                     FiltroTeclas::Mayusculas::Si);
    DataGrid1 = CrearRejilla("DataGrid1", RectTwips(1800, 1080, 9400, 5300), m_def.columnas);

    cmdAgregar = Boton(this, "cmdAgregar", u"Agregar (F2)"_s, RectTwips(120, 1080, 1500, 495));
    cmdModificar = Boton(this, "cmdModificar", u"Modificar (F3)"_s, RectTwips(120, 1680, 1500, 495));
    cmdEliminar = Boton(this, "cmdEliminar", u"Eliminar (F4)"_s, RectTwips(120, 2280, 1500, 495));
    cmdExportarDatos = Boton(this, "cmdExportarDatos", u"Exportar (F7)"_s, RectTwips(120, 2880, 1500, 495),
                             u"Exportar Datos a Excel"_s);
    cmdSalir = BotonSalida(this, "cmdSalir", u"Salir (ESC)"_s, RectTwips(120, 3480, 1500, 495));
    // Holds the export path out of sight.
    lblDireccion = Etiqueta(this, "lblDireccion", QString(), RectTwips(120, 7000, 9000, 255));
    FueraDeVista(lblDireccion);

    // Each keystroke and each change of column runs the search again.
    connect(TxtBuscar, &QLineEdit::textChanged, this, &RejillaEstandar::Buscar);
    connect(cmbBuscar, &QComboBox::currentIndexChanged, this, &RejillaEstandar::Buscar);
    // After Agregar returns, the grid lists again so it shows what was added.
    connect(cmdAgregar, &QPushButton::clicked, this, [this] {
        Agregar();
        VisualizarGrid();
    });
    connect(cmdModificar, &QPushButton::clicked, this, &RejillaEstandar::cmdModificar_Click);
    connect(cmdEliminar, &QPushButton::clicked, this, [this] { Eliminar(); });
    connect(cmdExportarDatos, &QPushButton::clicked, this, &RejillaEstandar::cmdExportarDatos_Click);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    VerTeclas();

    move(0, 0);
    // The constructor lists once; Form_Activate lists again on each activation.
    ConfigurarGrid();
    VisualizarGrid();
}

void RejillaEstandar::ConfigurarGrid()
{
    AjustarColumnas();
    // Back on the first column, the caller lists.
    const QSignalBlocker callado(cmbBuscar);
    cmbBuscar->setCurrentIndex(0);
}

void RejillaEstandar::VisualizarGrid()
{
    Listar(m_def.consulta + u' ' + m_def.orden, m_def.valores);
}

void RejillaEstandar::Form_Activate()
{
    ConfigurarGrid();
    // Clearing a filled box emits textChanged, which runs Buscar with empty text, so only an
    // already empty box needs the direct listing.
    if (TxtBuscar->text().isEmpty())
        VisualizarGrid();
    else
        TxtBuscar->clear(); // the search lists every row
    TxtBuscar->setFocus();
}

void RejillaEstandar::Buscar()
{
    // The column comes from the fixed items only; the text is bound.
    const QString columna = cmbBuscar->currentText();
    // The column name is spliced into the statement, so only a name from the definition's search
    // list is accepted.
    if (columna.isEmpty() || !m_def.busqueda.contains(columna))
        return;
    QVariantList valores = m_def.valores;
    valores << ValoresBusqueda(TxtBuscar->text());
    // The definition's own values come first and the search prefix last, matching the order of the
    // placeholders. consulta must therefore not contain a WHERE of its own.
    Listar(m_def.consulta + u" WHERE "_s + FiltroBusqueda(columna) + u' ' + OrdenBusqueda(columna), valores);
    // Columns are sized again after each search, since Listar does not do it.
    AjustarColumnas();
}

QString RejillaEstandar::FiltroBusqueda(const QString &columna) const
{
    // The column is cast to text and upper-cased, and ValoresBusqueda upper-cases the typed text
    // too, so numbers and dates also match a prefix whatever the letter case.
    return BusquedaLike::Condicion(u"UPPER(CAST("_s + m_def.prefijoBusqueda + columna + u" AS TEXT))"_s);
}

QVariantList RejillaEstandar::ValoresBusqueda(const QString &texto) const
{
    return {BusquedaLike::Prefijo(texto.toUpper())};
}

bool RejillaEstandar::Tecla(int tecla)
{
    switch (tecla) {
    case Qt::Key_Escape:
        cmdSalir->click();
        return true;
    case Qt::Key_F2:
        cmdAgregar->click();
        return true;
    case Qt::Key_F3:
        cmdModificar->click();
        return true;
    case Qt::Key_F4:
        cmdEliminar->click();
        return true;
    case Qt::Key_F7:
        cmdExportarDatos->click();
        return true;
    default:
        return false;
    }
}

void RejillaEstandar::cmdModificar_Click()
{
    // This test counts the grid's rows, so a search that found nothing also refuses to modify.
    if (Filas() < 1) {
        Mensajes::Mostrar(u"No existen Registros que Modificar"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, m_def.tituloModificar);
        return;
    }
    // The key passed on is the first column of the current row.
    Modificar(TextoActual(0));
    VisualizarGrid();
}

qint64 RejillaEstandar::Total()
{
    // This counts the whole table, not the rows the grid shows. −1 means the error was already
    // reported.
    Consulta q(u"SELECT COUNT(*) AS REGTOTAL FROM "_s + m_def.tabla);
    if (!q.Ejecutar() || !q.Siguiente()) {
        ModEstandar::MostrarErrorBaseDatos(this, objectName() + u".cmdEliminar_Click"_s, ErrorManejado::De(q.Error()));
        return -1;
    }
    return q.Valor(0).toLongLong();
}

void RejillaEstandar::Eliminar()
{
    const qint64 total = Total();
    if (total < 0)
        return;
    // A search that left no rows has no key to ask about.
    if (total == 0 || Filas() < 1) {
        Mensajes::Mostrar(u"No existen registros que eliminar"_s, Mensajes::Icono::Exclamacion,
                          Mensajes::Botones::Aceptar, m_def.tituloEliminar);
        return;
    }
    const QString clave = TextoActual(0);
    // An empty optional stops without a message, an empty text allows the delete, and any other
    // text is the reason shown to the user.
    const std::optional<QString> motivo = MotivoNoEliminar(clave, total);
    if (!motivo)
        return;
    if (!motivo->isEmpty()) {
        Mensajes::Mostrar(*motivo, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, m_def.tituloEliminar);
        return;
    }
    // The question ends with the key itself followed by " --".
    if (Mensajes::Mostrar(m_def.preguntaEliminar + clave + u" --"_s, Mensajes::Icono::Critico,
                          Mensajes::Botones::SiNo) != Mensajes::Respuesta::Si)
        return;
    // The grid lists again only when the delete committed.
    if (Borrar(clave))
        VisualizarGrid();
}

bool RejillaEstandar::Borrar(const QString &clave)
{
    const QString contexto = objectName() + u".cmdEliminar_Click"_s;
    auto fallo = [&](const ErrorBD &error) {
        ModEstandar::MostrarErrorBaseDatos(this, contexto, ErrorManejado::De(error));
        return false;
    };
    Transaccion transaccion;
    // A transaction that could not start is reported and nothing is deleted.
    if (!transaccion.Valida())
        return fallo(transaccion.Error());
    // Another workstation may have added references while the question
    // was open: the rule is checked again where the delete runs.
    const qint64 total = Total();
    if (total < 0)
        return false;
    const std::optional<QString> motivo = MotivoNoEliminar(clave, total);
    if (!motivo || !motivo->isEmpty()) {
        // The transaction is rolled back before the message is shown, so it is not held open while
        // the user reads.
        transaccion.Deshacer();
        if (motivo)
            Mensajes::Mostrar(*motivo, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar,
                              m_def.tituloEliminar);
        return false;
    }
    // The table and key field come from the definition and are spliced into the statement; the key
    // value itself is bound.
    Consulta borrar(u"DELETE FROM "_s + m_def.tabla + u" WHERE "_s + m_def.campoClave + u" = ?"_s);
    borrar << clave;
    if (!borrar.Ejecutar())
        return fallo(borrar.Error());
    if (!transaccion.Confirmar())
        return fallo(transaccion.Error());
    return true;
}

void RejillaEstandar::cmdExportarDatos_Click()
{
    // Exportar is optional: when it is empty, the button does nothing.
    if (Exportar)
        Exportar(this, m_def.tabla, m_def.camposExportar, lblDireccion);
}
