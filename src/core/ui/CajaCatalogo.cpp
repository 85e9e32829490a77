/*
 * Fills a combo box from a catalog table, completes typed text against its entries, and turns the
 * text into the key of a catalog row. LlenarLista must run first: it loads the entries and builds
 * the completion index, which AutoCompletar uses only while the index still matches the entry
 * count. Two indices track where the text came from: m_elegida for a pick (activated or Elegir)
 * and m_completada for an entry the completion wrote. Both are reset on every user edit, and each
 * counts only while its entry's text still equals the box's text. Resolver turns that state into a
 * key by a query, and LlenarCampos stores it in m_clave.
 */
#include "CajaCatalogo.h"

#include "IndiceCompletado.h"
#include "ListaDesplegable.h"

#include "core/base/Controles.h"
#include "core/base/FiltroTeclas.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarFormularios.h"
#include "core/base/ValidarAlSalir.h"
#include "core/common/ErroresBD.h"
#include "core/db/Consulta.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QStandardItemModel>

using namespace Qt::StringLiterals;

CajaCatalogo::CajaCatalogo(QWidget *padre, QAnyStringView nombre, Definicion definicion, bool *borrando)
    : QComboBox(padre), m_def(std::move(definicion)), m_borrando(borrando), m_lista(new ListaDesplegable(this))
{
    // A row picked in the own list goes through Elegir, which makes it look like a pick from the
    // combo's list, so the same activated handler runs the look-up.
    connect(m_lista, &ListaDesplegable::Elegida, this, &CajaCatalogo::Elegir);
    setObjectName(nombre);
    // The box completes on its own terms.
    Controles::Editable(this);
    FiltroTeclas::Instalar(this, ModEstandar::SoloCaracteresValidos, FiltroTeclas::Mayusculas::Si);
    // Keys reach the box, which hands them to its line edit past the edit's
    // filters; keys sent to the edit itself come by the edit.
    installEventFilter(this);
    lineEdit()->installEventFilter(this);
    // Only user edits reach here: both indices are dropped, then the completion may set
    // m_completada again. So an entry the user keeps typing over is no longer named by the box.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        m_elegida = -1;
        m_completada = -1;
        AutoCompletar();
    });
    // The pick is stored even when the text is blank, but then no look-up runs.
    connect(this, &QComboBox::activated, this, [this](int indice) {
        m_elegida = indice;
        if (!currentText().trimmed().isEmpty())
            LlenarCampos();
    });
    // Leaving the box looks the text up but never keeps the focus.
    ValidarAlSalir::Instalar(this, [this] {
        if (!currentText().trimmed().isEmpty())
            LlenarCampos();
        return false;
    });
}

bool CajaCatalogo::LlenarLista(ErrorBD *error)
{
    // Clearing drops the model's items, so any index pointing into them is reset with it.
    clear();
    m_elegida = -1;
    m_completada = -1;
    Consulta q(u"SELECT "_s + m_def.columnaClave + u", "_s + m_def.columnaTexto + u" FROM "_s + m_def.tabla +
               u" ORDER BY "_s + m_def.orden);
    if (!q.Ejecutar()) {
        if (error)
            *error = q.Error();
        return false;
    }
    // Handed to the list in one block: an entry at a time, a list of every
    // article would redo the box's bookkeeping a hundred thousand times.
    QList<QStandardItem *> entradas;
    QStringList textos;
    while (q.Siguiente()) {
        bool numero = false;
        // Keys are read as text and trimmed, so a text key column holding ' 12' still yields 12. A
        // row keyed 'A1' is dropped, and its description is kept out of the index too.
        const qint32 clave = q.Valor(0).toString().trimmed().toInt(&numero);
        if (!numero)
            continue;
        textos.append(q.Valor(1).toString());
        auto *entrada = new QStandardItem(textos.last());
        entrada->setData(clave, Qt::UserRole);
        entradas.append(entrada);
    }
    // The index is built from exactly the texts appended, in the same order, so its size equals
    // count() once the model is refilled; AutoCompletar relies on that match.
    m_indice = std::make_shared<const IndiceCompletado>(textos);
    if (auto *modelo = qobject_cast<QStandardItemModel *>(model()); modelo && !entradas.isEmpty()) {
        // Emptied of its column too, so the entries become column 0.
        modelo->clear();
        modelo->appendColumn(entradas);
    }
    // No entry is current after loading, so the box starts with no pick.
    setCurrentIndex(-1);
    return true;
}

int CajaCatalogo::Elegida() const
{
    // For example, a pick of entry 4 'TORNILLO' counts only while the text is still 'TORNILLO';
    // any rewrite of the text makes this -1.
    return m_elegida >= 0 && m_elegida < count() && itemText(m_elegida) == currentText() ? m_elegida : -1;
}

bool CajaCatalogo::Resolver(std::optional<qint32> *clave, ErrorBD *error) const
{
    // The key is reset first, so on success an empty optional means no row matched.
    clave->reset();
    const int elegida = Elegida();
    // Trimming the column loses its case-blind rule: both sides are upper-cased.
    QString sql = u"SELECT "_s + m_def.columnaClave + u" FROM "_s + m_def.tabla + u" WHERE UPPER(TRIM("_s +
                  m_def.columnaTexto + u")) = UPPER(?)"_s;
    // With a pick, its key narrows the match, so two rows sharing a description resolve to the one
    // picked.
    if (elegida >= 0)
        sql += u" AND "_s + m_def.columnaClave + u" = ?"_s;
    Consulta q(sql + u" ORDER BY "_s + m_def.columnaClave);
    q << currentText().trimmed();
    if (elegida >= 0) {
        const qint32 k = itemData(elegida).toInt();
        // For a text key column the key is bound as its digits, so 7 is bound as '7' and compared
        // text against text.
        q << (m_def.claveTexto ? QVariant(QString::number(k)) : QVariant(k));
    }
    if (!q.Ejecutar()) {
        if (error)
            *error = q.Error();
        return false;
    }
    // Rows come in key-column order, and the first with a numeric key wins.
    while (q.Siguiente()) {
        bool numero = false;
        const qint32 k = q.Valor(0).toString().trimmed().toInt(&numero);
        if (numero) {
            *clave = k;
            break;
        }
    }
    return true;
}

bool CajaCatalogo::LlenarCampos()
{
    std::optional<qint32> clave;
    ErrorBD error;
    if (!Resolver(&clave, &error)) {
        // The error is reported under the box's object name followed by '.LlenarCampos'.
        ModEstandar::MostrarErrorBaseDatos(window(), objectName() + u".LlenarCampos"_s, ErrorManejado::De(error));
        return false;
    }
    if (!clave) {
        if (!m_def.noExiste.isEmpty())
            Mensajes::Mostrar(m_def.noExiste, Mensajes::Icono::Ninguno);
        return true;
    }
    m_clave = *clave;
    return true;
}

void CajaCatalogo::Mostrar(const QString &descripcion, qint32 clave)
{
    // findData gives the first entry with that key. It counts as picked only if its text is the
    // description; otherwise the look-up goes by text alone.
    m_elegida = findData(clave);
    if (m_elegida >= 0 && itemText(m_elegida) == descripcion)
        setCurrentIndex(m_elegida);
    else
        m_elegida = -1;
    // The edit text is set after setCurrentIndex, because setting the index writes that entry's
    // own text into the edit.
    setEditText(descripcion);
    m_clave = clave;
}

void CajaCatalogo::AutoCompletar()
{
    // The index is used only while its size still equals count(). If entries changed since
    // LlenarLista, Completar walks the list from the top instead.
    m_completada = Completar(this, m_borrando, m_indice && m_indice->Tamano() == count() ? m_indice.get() : nullptr);
    // An open list moves its highlight to the completed entry, or to none with -1.
    if (m_lista->Abierta())
        m_lista->Seguir(m_completada);
}

int CajaCatalogo::Entrada() const
{
    const int elegida = Elegida();
    // A completed entry counts only when there is no current pick, and only while the text still
    // equals it.
    if (elegida < 0 && m_completada >= 0 && m_completada < count() && itemText(m_completada) == currentText())
        return m_completada;
    return elegida;
}

std::optional<qint32> CajaCatalogo::ClaveElegida() const
{
    const int elegida = Entrada();
    if (elegida < 0)
        return std::nullopt;
    return itemData(elegida).toInt();
}

void CajaCatalogo::showPopup()
{
    // The arrow button and F4 open the list and close it again.
    if (m_lista->Abierta())
        m_lista->Cerrar();
    else
        m_lista->Abrir(Entrada());
}

void CajaCatalogo::hidePopup()
{
    // Both lists are closed: the own list and the combo's own popup.
    m_lista->Cerrar();
    QComboBox::hidePopup();
}

void CajaCatalogo::Elegir(int fila)
{
    // Out-of-range rows, including -1 for nothing, are ignored.
    if (fila < 0 || fila >= count())
        return;
    setCurrentIndex(fila);
    setEditText(itemText(fila));
    // The completion index is dropped so that Entrada reports the pick.
    m_completada = -1;
    // setCurrentIndex does not emit activated, so it is emitted here to reach the handler that
    // stores the pick and runs the look-up.
    Q_EMIT activated(fila);
    Q_EMIT textActivated(itemText(fila));
}

int CajaCatalogo::Completar(QComboBox *caja, bool *borrando, const IndiceCompletado *indice)
{
    const QString texto = caja->currentText();
    // The pending-deletion flag is consumed by this one call, so only the edit right after
    // Backspace or Delete goes uncompleted.
    if (texto.isEmpty() || *borrando) {
        // The deletion just made is not completed again.
        *borrando = false;
        return -1;
    }
    // With an index, the walk starts at the index's first candidate and stops at the first entry
    // that no longer begins with the text. Without an index, every entry is tried from the top.
    for (int i = indice ? indice->Primera(texto) : 0; i >= 0 && i < caja->count(); ++i) {
        const QString entrada = caja->itemText(i);
        if (!entrada.startsWith(texto, Qt::CaseInsensitive)) {
            if (indice)
                break;
            continue;
        }
        QLineEdit *linea = caja->lineEdit();
        const int cursor = linea->cursorPosition();
        linea->setText(entrada);
        // For example, typing 'MAR' with the cursor at 3 over the entry 'MARTILLO' writes
        // 'MARTILLO' and selects from 8 back by 5, that is 'TILLO'. The cursor is left at 3, so
        // the next key replaces the added part.
        linea->setSelection(static_cast<int>(entrada.size()), cursor - static_cast<int>(entrada.size()));
        return i;
    }
    return -1;
}

void CajaCatalogo::NotarBorrado(const QComboBox *caja, int tecla, bool *borrando)
{
    // A key pressed in an empty box sets nothing, so the next typed text is still completed.
    if ((tecla == Qt::Key_Backspace || tecla == Qt::Key_Delete) && !caja->currentText().isEmpty())
        *borrando = true;
}

bool CajaCatalogo::AtenderTecla(QKeyEvent *evento)
{
    const int tecla = evento->key();
    NotarBorrado(this, tecla, m_borrando);
    // Enter is consumed: the list closes, a non-blank text is looked up, and Intro is emitted even
    // when the text is blank.
    if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
        hidePopup();
        if (!currentText().trimmed().isEmpty())
            LlenarCampos();
        Q_EMIT Intro();
        return true;
    }
    // Other keys go to the list, starting from the current entry; a row the list picks goes
    // through Elegir.
    return m_lista->AtenderTecla(evento, Entrada(), [this](int fila) { Elegir(fila); });
}

bool CajaCatalogo::eventFilter(QObject *objeto, QEvent *evento)
{
    // Events of any other object go to the base filter untouched.
    if (objeto != this && objeto != lineEdit())
        return QComboBox::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::KeyPress:
        if (AtenderTecla(static_cast<QKeyEvent *>(evento)))
            return true;
        break;
    case QEvent::FocusOut:
    case QEvent::Hide:
        // Only the box's own focus loss or hiding closes the list; the line edit losing focus does
        // not.
        if (objeto == this)
            m_lista->Cerrar();
        break;
    default:
        break;
    }
    return QComboBox::eventFilter(objeto, evento);
}
