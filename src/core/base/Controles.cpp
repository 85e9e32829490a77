/*
 * Builds the controls of a window laid out in code: each factory creates the control under its
 * parent, gives it its object name and geometry, then sets the tooltip and what belongs to its
 * kind. Captions get their look through Aplicar, which touches only the fields of Aspecto that are
 * set. Text boxes hand filtering and upper-casing to FiltroTeclas, buttons choose how Enter treats
 * them, hidden buttons are kept beyond the parent's edge and marked with a property, and
 * LimitarLargo trims a multi-line box after each change.
 */
#include "Controles.h"

#include "CajaFecha.h"
#include "Colocar.h"
#include "EtiquetaBoton.h"
#include "Foco.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace Controles {

namespace {

// An alignment of zero, a colour that is not valid or no font leave the label's own setting, so it
// keeps following the window.
void Aplicar(QLabel *etiqueta, const Aspecto &aspecto)
{
    if (aspecto.alineacion)
        etiqueta->setAlignment(aspecto.alineacion);
    if (aspecto.ajustar)
        etiqueta->setWordWrap(true);
    if (aspecto.color.isValid())
        ColorTexto(etiqueta, aspecto.color);
    if (aspecto.letra)
        etiqueta->setFont(*aspecto.letra);
}

} // namespace

QFont LetraTitulo(const QWidget *ventana)
{
    QFont letra = ventana->font();
    // Only size and weight change; family and the rest come from the window's font as it is at
    // this call.
    letra.setPointSize(12);
    letra.setBold(true);
    return letra;
}

QLabel *Etiqueta(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                 const Aspecto &aspecto)
{
    auto *etiqueta = Colocar<QLabel>(padre, nombre, texto, lugar);
    Aplicar(etiqueta, aspecto);
    return etiqueta;
}

QLineEdit *Caja(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &ayuda, int largo,
                FiltroTeclas::Mayusculas mayusculas, FiltroTeclas::Filtro filtro)
{
    // Colocar requires a text; a line edit starts empty.
    auto *caja = Colocar<QLineEdit>(padre, nombre, {}, lugar);
    caja->setToolTip(ayuda);
    // Zero or a negative keeps QLineEdit's own maximum length.
    if (largo > 0)
        caja->setMaxLength(largo);
    // A filter carries the upper-casing choice with it; without one, upper-casing alone has its
    // own installer.
    if (filtro)
        FiltroTeclas::Instalar(caja, std::move(filtro), mayusculas);
    else if (mayusculas == FiltroTeclas::Mayusculas::Si)
        FiltroTeclas::InstalarMayusculas(caja);
    return caja;
}

EtiquetaBoton *Accion(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                      const QString &ayuda, const Aspecto &aspecto)
{
    auto *etiqueta = Colocar<EtiquetaBoton>(padre, nombre, texto, lugar);
    etiqueta->setToolTip(ayuda);
    Aplicar(etiqueta, aspecto);
    return etiqueta;
}

void Editable(QComboBox *combo)
{
    combo->setEditable(true);
    // Qt gives an editable list a completer that fills in the first entry
    // beginning with what is typed, in any letter case, and takes that
    // entry when the box is left. Without one, Qt matches a typed text to
    // an entry only when it is the entry's very text.
    combo->setCompleter(nullptr);
    // NoInsert: pressing Enter on a typed text does not add it to the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
}

QComboBox *ListaEditable(QWidget *padre, QAnyStringView nombre, const QRect &lugar, const QString &ayuda)
{
    auto *combo = new QComboBox(padre);
    combo->setObjectName(nombre);
    combo->setGeometry(lugar);
    combo->setToolTip(ayuda);
    Editable(combo);
    return combo;
}

CajaFecha *Fecha(QWidget *padre, QAnyStringView nombre, const QRect &lugar)
{
    auto *fecha = new CajaFecha(padre);
    fecha->setObjectName(nombre);
    fecha->setGeometry(lugar);
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    fecha->setCalendarPopup(true);
    return fecha;
}

QPushButton *Boton(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                   const QString &ayuda, Enter enter)
{
    auto *boton = Colocar<QPushButton>(padre, nombre, texto, lugar);
    boton->setToolTip(ayuda);
    switch (enter) {
    case Enter::Normal:
        break;
    case Enter::PorOmision:
        boton->setDefault(true);
        break;
    case Enter::Nunca:
        // Without autoDefault the button does not become the default while it has the focus, so
        // Enter still goes to the default one.
        boton->setAutoDefault(false);
        break;
    }
    return boton;
}

QPushButton *BotonSalida(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                         const QString &ayuda)
{
    QPushButton *boton = Boton(padre, nombre, texto, lugar, ayuda);
    Foco::OrdenDeSalida(boton);
    return boton;
}

void FueraDeVista(QWidget *control)
{
    control->setProperty(PropiedadFueraDeVista, true);
}

QPushButton *BotonOculto(QWidget *padre, QAnyStringView nombre, const QString &texto, const QRect &lugar,
                         const QString &ayuda, Enter enter)
{
    // Debug builds stop when the place overlaps the parent; both rectangles are in the parent's
    // coordinates.
    Q_ASSERT(!padre->rect().intersects(lugar));
    QPushButton *boton = Boton(padre, nombre, texto, lugar, ayuda, enter);
    FueraDeVista(boton);
    return boton;
}

void LimitarLargo(QPlainTextEdit *caja, int largo)
{
    QObject::connect(caja, &QPlainTextEdit::textChanged, caja, [caja, largo] {
        const QString texto = caja->toPlainText();
        // Example: with largo 10, pasting so the text reaches 12 characters and the cursor 12 cuts
        // it to 10 and puts the cursor at 10.
        if (texto.size() <= largo)
            return;
        QTextCursor cursor = caja->textCursor();
        // Clamped because the old position may lie past the end of the shortened text.
        const int posicion = std::min(cursor.position(), largo);
        // setPlainText moves the cursor, hence the position saved before; it also fires
        // textChanged again, which returns at once since the text now fits.
        caja->setPlainText(texto.left(largo));
        cursor = caja->textCursor();
        cursor.setPosition(posicion);
        caja->setTextCursor(cursor);
    });
}

} // namespace Controles
