#include "CajaFecha.h"

#include "GuardiaRechazo.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace {

// The keys that edit the text or move the caret in it: they go to the text
// as to any text box, not to the date editor's parts.
bool EditaElTexto(const QKeyEvent *tecla)
{
    switch (tecla->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        return true;
    default:
        break;
    }
    for (QKeySequence::StandardKey comando :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Copy, QKeySequence::Undo, QKeySequence::Redo,
          QKeySequence::DeleteStartOfWord, QKeySequence::DeleteEndOfWord})
        if (tecla->matches(comando))
            return true;
    const QString texto = tecla->text();
    return !texto.isEmpty() && texto.at(0).isPrint() &&
           !(tecla->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier));
}

// F4 or Alt+Down: the keys that open a date box's calendar.
bool AbreElCalendario(const QKeyEvent *tecla)
{
    const Qt::KeyboardModifiers teclas = tecla->modifiers() & ~Qt::KeypadModifier;
    return (tecla->key() == Qt::Key_F4 && teclas == Qt::NoModifier) ||
           (tecla->key() == Qt::Key_Down && teclas == Qt::AltModifier);
}

// The runs of letters and digits of a date as shown or typed, each one part.
QList<std::pair<qsizetype, qsizetype>> Tramos(const QString &texto)
{
    QList<std::pair<qsizetype, qsizetype>> tramos;
    for (qsizetype i = 0; i < texto.size();) {
        if (!texto.at(i).isLetterOrNumber()) {
            ++i;
            continue;
        }
        qsizetype fin = i + 1;
        while (fin < texto.size() && texto.at(fin).isLetterOrNumber())
            ++fin;
        tramos.push_back({i, fin});
        i = fin;
    }
    return tramos;
}

} // namespace

CajaFecha::CajaFecha(QWidget *padre)
    : QDateEdit(padre),
      m_guardia(new GuardiaRechazo(
          this, [this] { return !isReadOnly() && TextoRechazado(); }, [this] { Rechazar(); },
          [this](const QKeyEvent *tecla) { return calendarPopup() && AbreElCalendario(tecla); }))
{
    // The date editor reads every key and every move of the caret as an
    // edit of one part of the date, and puts its own text back when the
    // text is not yet a date in its format: cut off from the text, it
    // leaves the text to the user, and the box reads it whole.
    disconnect(lineEdit(), nullptr, this, nullptr);
    // Edits that come by no key (a paste from the context menu, an input
    // method) are read once they are done.
    connect(lineEdit(), &QLineEdit::textEdited, this, &CajaFecha::TomarTecleado, Qt::QueuedConnection);
    // A date set by the program or picked in the calendar is what the box
    // holds from then on.
    connect(this, &QDateTimeEdit::dateChanged, this, [this] {
        if (m_guardando)
            return;
        m_fechaPrevia = date();
        QuitarMarca();
    });
    lineEdit()->installEventFilter(this);
    m_fechaPrevia = date();
}

CajaFecha::Lectura CajaFecha::Leido() const
{
    return LeerTexto(lineEdit()->text());
}

CajaFecha::Lectura CajaFecha::LeerTexto(const QString &texto) const
{
    return Leer(texto, displayFormat(), m_fechaPrevia, locale(), minimumDate(), maximumDate());
}

bool CajaFecha::Tecleado() const
{
    return lineEdit()->text() != Mostrado();
}

bool CajaFecha::TextoRechazado() const
{
    return Tecleado() && !Leido().rechazo.isEmpty();
}

void CajaFecha::TomarTecleado()
{
    if (!Tecleado())
        return;
    const Lectura leido = Leido();
    if (leido.fecha)
        QuitarMarca();
    // Nothing of a text that is no date is taken.
    Guardar(leido.fecha.value_or(m_fechaPrevia));
}

void CajaFecha::Guardar(const QDate &fecha)
{
    if (fecha == date())
        return;
    QLineEdit *texto = lineEdit();
    const QString tecleado = texto->text();
    const int cursor = texto->cursorPosition();
    const int inicio = texto->selectionStart();
    const int largo = texto->selectionLength();
    m_guardando = true;
    setDate(fecha);
    m_guardando = false;
    // The editor shows the date it was given; the user goes on with his text.
    if (texto->text() != tecleado) {
        texto->setText(tecleado);
        if (inicio >= 0 && largo > 0)
            texto->setSelection(cursor == inicio ? inicio + largo : inicio,
                                cursor == inicio ? -largo : largo);
        else
            texto->setCursorPosition(cursor);
    }
}

void CajaFecha::Mostrar()
{
    if (Tecleado())
        lineEdit()->setText(Mostrado());
}

bool CajaFecha::Confirmar()
{
    if (TextoRechazado()) {
        Rechazar();
        return false;
    }
    TomarTecleado();
    Mostrar();
    // What the user goes on to type starts from the date confirmed, also
    // one typed just as the box shows it, which it took as it was typed.
    m_fechaPrevia = date();
    return true;
}

bool CajaFecha::Comprobar()
{
    return m_guardia->Comprobar();
}

void CajaFecha::Rechazar()
{
    m_guardia->Rechazar(lineEdit()->text(), Leido().rechazo);
    selectAll();
}

void CajaFecha::QuitarMarca()
{
    m_guardia->QuitarMarca();
}

void CajaFecha::Descartar()
{
    if (!TextoRechazado())
        return;
    lineEdit()->setText(Mostrado());
    QuitarMarca();
}

void CajaFecha::AbrirCalendario()
{
    Descartar();
    // The date editor opens its calendar on a press on its arrow.
    QStyleOptionComboBox opcion;
    opcion.initFrom(this);
    opcion.editable = true;
    opcion.subControls = QStyle::SC_All;
    const QPoint flecha =
        style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxArrow, this).center();
    QMouseEvent presion(QEvent::MouseButtonPress, flecha, mapToGlobal(flecha), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QDateEdit::mousePressEvent(&presion);
}

void CajaFecha::Paso(int pasos)
{
    if (isReadOnly())
        return;
    // The part the caret is in, read before a typed date is shown in the
    // box's format; the first part when the whole date is selected, or when
    // the text is no date: the date the box held, which takes its place,
    // steps by its day.
    QLineEdit *texto = lineEdit();
    const QList<std::pair<qsizetype, qsizetype>> antes = Tramos(texto->text());
    qsizetype parte = 0;
    const bool todo = texto->hasSelectedText() && texto->selectedText() == texto->text();
    if (!todo && !TextoRechazado()) {
        const int posicion = texto->hasSelectedText() ? texto->selectionStart() : texto->cursorPosition();
        while (parte + 1 < antes.size() && posicion > antes.at(parte).second)
            ++parte;
    }
    Descartar();
    if (!Confirmar())
        return;
    const Section seccion = parte < sectionCount() ? sectionAt(int(parte)) : sectionAt(0);
    QDate nueva = date();
    switch (seccion) {
    case YearSection:
        nueva = nueva.addYears(pasos);
        break;
    case MonthSection:
        nueva = nueva.addMonths(pasos);
        break;
    default:
        nueva = nueva.addDays(pasos);
        break;
    }
    setDate(qBound(minimumDate(), nueva, maximumDate()));
    // The part stepped stays selected, to be stepped again.
    const QList<std::pair<qsizetype, qsizetype>> despues = Tramos(texto->text());
    if (parte < despues.size())
        texto->setSelection(int(despues.at(parte).first),
                            int(despues.at(parte).second - despues.at(parte).first));
    else
        selectAll();
}

QValidator::State CajaFecha::validate(QString &texto, int &) const
{
    // Only what a date is written with gets in, typed or pasted; whether
    // it is one date is decided as it is read.
    for (const QChar c : std::as_const(texto))
        if (!c.isLetterOrNumber() && c != u'/' && c != u'-' && c != u'.' && c != u',' && !c.isSpace())
            return QValidator::Invalid;
    return LeerTexto(texto).fecha ? QValidator::Acceptable : QValidator::Intermediate;
}

void CajaFecha::fixup(QString &) const
{
    // A text that is no date stays as typed, to be refused.
}

QDateTime CajaFecha::dateTimeFromText(const QString &texto) const
{
    const Lectura leido = LeerTexto(texto);
    return leido.fecha ? QDateTime(*leido.fecha, time()) : dateTime();
}

void CajaFecha::stepBy(int pasos)
{
    Paso(pasos);
}

QAbstractSpinBox::StepEnabled CajaFecha::stepEnabled() const
{
    if (isReadOnly())
        return StepNone;
    StepEnabled pasos = StepNone;
    if (date() < maximumDate())
        pasos |= StepUpEnabled;
    if (date() > minimumDate())
        pasos |= StepDownEnabled;
    return pasos;
}

bool CajaFecha::focusNextPrevChild(bool siguiente)
{
    // Tab goes to the next control, as from any box.
    return QWidget::focusNextPrevChild(siguiente);
}

void CajaFecha::focusInEvent(QFocusEvent *evento)
{
    // A refused text stays as typed, to be corrected.
    const bool rechazado = TextoRechazado();
    const QString texto = lineEdit()->text();
    if (!rechazado)
        m_fechaPrevia = date();
    QDateEdit::focusInEvent(evento);
    if (rechazado && lineEdit()->text() != texto)
        lineEdit()->setText(texto);
    m_guardia->Adelantar();
    const Qt::FocusReason razon = evento->reason();
    if (razon == Qt::PopupFocusReason || razon == Qt::MenuBarFocusReason)
        return;
    // The press that gave the focus puts the caret under the pointer; the
    // release selects again.
    m_seleccionarAlSoltar = razon == Qt::MouseFocusReason;
    selectAll();
}

void CajaFecha::focusOutEvent(QFocusEvent *evento)
{
    m_seleccionarAlSoltar = false;
    // Leaving for another window or the calendar keeps a text that is no
    // date as typed; the editor would put the date back.
    const bool rechazado = TextoRechazado();
    const QString texto = lineEdit()->text();
    if (!rechazado)
        TomarTecleado();
    QDateEdit::focusOutEvent(evento);
    if (rechazado && lineEdit()->text() != texto)
        lineEdit()->setText(texto);
}

void CajaFecha::keyPressEvent(QKeyEvent *evento)
{
    m_seleccionarAlSoltar = false;
    if (isReadOnly()) {
        QDateEdit::keyPressEvent(evento);
        return;
    }
    if (calendarPopup() && AbreElCalendario(evento)) {
        AbrirCalendario();
        evento->accept();
        return;
    }
    switch (evento->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!Confirmar())
            return;
        selectAll();
        // On to the window: its default button, its own rule.
        evento->ignore();
        Q_EMIT editingFinished();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown: {
        const int pasos = evento->key() == Qt::Key_PageUp || evento->key() == Qt::Key_PageDown ? 10 : 1;
        const bool arriba = evento->key() == Qt::Key_Up || evento->key() == Qt::Key_PageUp;
        Paso(arriba ? pasos : -pasos);
        evento->accept();
        return;
    }
    default:
        break;
    }
    if (EditaElTexto(evento)) {
        lineEdit()->event(evento);
        TomarTecleado();
        return;
    }
    QDateEdit::keyPressEvent(evento);
}

void CajaFecha::mousePressEvent(QMouseEvent *evento)
{
    // Beside its calendar's arrow the box is its text: a press there that
    // did not land on the text steps nothing (the date editor would take
    // it for its down arrow).
    if (calendarPopup()) {
        QStyleOptionComboBox opcion;
        opcion.initFrom(this);
        opcion.editable = true;
        opcion.subControls = QStyle::SC_All;
        if (style()->hitTestComplexControl(QStyle::CC_ComboBox, &opcion, evento->position().toPoint(),
                                           this) != QStyle::SC_ComboBoxArrow) {
            evento->ignore();
            return;
        }
        if (evento->button() == Qt::LeftButton && !isReadOnly())
            Descartar();
    }
    QDateEdit::mousePressEvent(evento);
}

bool CajaFecha::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto != lineEdit())
        return QDateEdit::eventFilter(objeto, evento);
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent *>(evento)->button() != Qt::LeftButton)
            m_seleccionarAlSoltar = false;
        return false;
    case QEvent::MouseButtonRelease:
        if (!m_seleccionarAlSoltar)
            return false;
        m_seleccionarAlSoltar = false;
        lineEdit()->event(evento);
        // A drag that selected part of the text keeps it.
        if (!lineEdit()->hasSelectedText())
            selectAll();
        return true;
    default:
        return false;
    }
}
