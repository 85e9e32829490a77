/*
 * Builds the document browser's controls from its Definicion and routes its commands. Typing in
 * the search box relists through Buscar with the typed prefix bound. Agregar, Ver and Cancelar
 * each hand the document window a mode and, except Agregar, the current row's folio, then list
 * again. Form_Activate turns the commands on or off by whether the document window can be opened,
 * then relists, either directly or by emptying the search box so that textChanged runs Buscar.
 * Tecla maps Esc, F2, F3 and F4 to the buttons.
 */
#include "RejillaDocumentos.h"

#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Geometria.h"
#include "core/base/Mensajes.h"
#include "core/db/BusquedaLike.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>

using namespace Qt::StringLiterals;
using namespace Controles;

namespace {

void Avisar(const QString &texto, const QString &titulo)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Exclamacion, Mensajes::Botones::Aceptar, titulo);
}

} // namespace

// Paginar is set before the first Visualizar so the opening listing already reads pages of the
// definition's size; the signal connections exist before it too.
RejillaDocumentos::RejillaDocumentos(Definicion definicion, QWidget *parent)
    : RejillaCatalogo(parent), m_def(std::move(definicion))
{
    setObjectName(m_def.nombre);
    setFixedSize(Twips(11400), Twips(6600));
    lblTitulo = Etiqueta(this, m_def.nombreTitulo, m_def.titulo, RectTwips(1800, 120, 7000, 375),
                         {.letra = LetraTitulo(this)});
    QFont negrita = font();
    negrita.setBold(true);
    Label1 = Etiqueta(this, "Label1", u"Buscar por:"_s, RectTwips(1800, 660, 1100, 285), {.letra = negrita});
    // The combo shows only the first of each pair; Buscar looks up the second, the searched
    // expression, by the same index.
    QStringList entradas;
    for (const auto &entrada : m_def.busqueda)
        entradas << entrada.first;
    cmbBuscar = CrearLista("cmbBuscar", RectTwips(2950, 630, 2000, 315), entradas, false);
    Text1 = Caja(this, "Text1", RectTwips(5050, 630, 6150, 315), u"Texto a buscar"_s, 0,
                 m_def.mayusculas ? FiltroTeclas::Mayusculas::Si : FiltroTeclas::Mayusculas::No);
    DataGrid1 = CrearRejilla("DataGrid1", RectTwips(1800, 1080, 9400, 5300), m_def.columnas);

    cmdAgregar = Boton(this, "cmdAgregar", u"Agregar (F2)"_s, RectTwips(120, 1080, 1500, 495));
    cmdModificar = Boton(this, "cmdModificar", u"Visualizar (F3)"_s, RectTwips(120, 1680, 1500, 495));
    // This button is the Cancelar command: it is hidden when the definition has no cancel, and
    // Tecla then ignores F4 as well.
    cmdEliminar = Boton(this, "cmdEliminar", u"Cancelar (F4)"_s, RectTwips(120, 2280, 1500, 495));
    cmdSalir = BotonSalida(this, "cmdSalir", u"Salir (ESC)"_s, RectTwips(120, 2880, 1500, 495));

    connect(Text1, &QLineEdit::textChanged, this, &RejillaDocumentos::Buscar);
    connect(cmdAgregar, &QPushButton::clicked, this, &RejillaDocumentos::Agregar);
    connect(cmdModificar, &QPushButton::clicked, this, &RejillaDocumentos::Ver);
    connect(cmdEliminar, &QPushButton::clicked, this, &RejillaDocumentos::Cancelar);
    connect(cmdSalir, &QPushButton::clicked, this, &QWidget::close);
    VerTeclas();
    cmdEliminar->setVisible(m_def.conCancelar);
    Paginar(m_def.pagina);

    move(0, 0);
    AjustarColumnas();
    Visualizar();
}

void RejillaDocumentos::Visualizar()
{
    Listar(m_def.consulta + u' ' + m_def.orden);
}

void RejillaDocumentos::Form_Activate()
{
    const bool disponible = DocumentoDisponible();
    for (QPushButton *boton : {cmdAgregar, cmdModificar, cmdEliminar})
        boton->setEnabled(disponible);
    AjustarColumnas();
    {
        // The blocker keeps the return to the first search column from emitting the combo's change
        // signals while it is set.
        const QSignalBlocker callado(cmbBuscar);
        cmbBuscar->setCurrentIndex(0);
    }
    // Clearing a non-empty box fires textChanged, and Buscar then lists with an empty prefix;
    // Visualizar is called only otherwise, so one activation never lists twice.
    if (m_def.vaciarAlActivarse && !Text1->text().isEmpty()) {
        Text1->clear(); // the search lists every document
    } else {
        Visualizar();
    }
    if (m_def.vaciarAlActivarse)
        Text1->setFocus();
}

void RejillaDocumentos::Buscar()
{
    // An index outside the list, such as -1 with no entry chosen, leaves the grid as it was.
    const int entrada = cmbBuscar->currentIndex();
    if (entrada < 0 || entrada >= m_def.busqueda.size())
        return;
    // The expression comes from the member's fixed list; the text is bound,
    // its "%" and "_" plain text.
    const QString expresion = u"UPPER(CAST("_s + m_def.busqueda.at(entrada).second + u" AS TEXT))"_s;
    // The typed text is upper-cased before binding, matching the UPPER on the expression: typing
    // "ab" searches for rows whose expression starts with "AB".
    Listar(m_def.consulta + u" WHERE "_s + BusquedaLike::Condicion(expresion) + u' ' + m_def.orden,
           {BusquedaLike::Prefijo(Text1->text().toUpper())});
    AjustarColumnas();
}

qint32 RejillaDocumentos::FolioActual() const
{
    // An empty cell (no rows) or a non-numeric one gives folio 0.
    return TextoActual(m_def.columnaFolio).trimmed().toInt();
}

void RejillaDocumentos::Agregar()
{
    // Mode 1 takes no folio; relisting after adding depends on the definition, while Ver and
    // Cancelar always relist.
    AbrirDocumento(1, 0);
    if (m_def.relistarAlAgregar)
        Visualizar();
}

void RejillaDocumentos::Ver()
{
    if (Filas() < 1) {
        Avisar(m_def.sinRegistrosVisualizar, m_def.tituloVisualizar);
        return;
    }
    AbrirDocumento(2, FolioActual());
    Visualizar();
}

void RejillaDocumentos::Cancelar()
{
    if (Filas() < 1) {
        Avisar(u"No existen Registros que Cancelar"_s, m_def.tituloSinRegistrosCancelar);
        return;
    }
    // Column 0 holds the status, compared untrimmed: only a "GENERADA" row opens in cancel mode,
    // and any other shows the member's warning built from the folio in column 1.
    if (TextoActual(0) != u"GENERADA"_s) {
        Avisar(m_def.yaCancelado(TextoActual(1).trimmed()), m_def.tituloYaCancelado);
        return;
    }
    AbrirDocumento(3, FolioActual());
    Visualizar();
}

bool RejillaDocumentos::Tecla(int tecla)
{
    // Esc, F2 and F3 always map to a button; F4 maps only when the definition has Cancelar.
    QPushButton *boton = tecla == Qt::Key_Escape ? cmdSalir
                         : tecla == Qt::Key_F2   ? cmdAgregar
                         : tecla == Qt::Key_F3   ? cmdModificar
                         : tecla == Qt::Key_F4 && m_def.conCancelar ? cmdEliminar
                                                                    : nullptr;
    if (!boton)
        return false;
    // A mapped key counts as used even when its button is disabled, so it never reaches the
    // focused control.
    if (boton->isEnabled())
        boton->click();
    return true;
}
