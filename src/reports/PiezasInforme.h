#pragma once

#include "output/Informe.h"

#include <QDate>
#include <QString>

#include <span>

// What the cash-cut, purchases and inventory layouts build alike.
namespace PiezasInforme {

// An 8-point Arial caption.
EtiquetaInforme *Rotulo(SeccionInforme &s, const QString &nombre, const QRect &lugar, const QString &texto,
                        bool negrita = false, Qt::Alignment alineacion = Qt::AlignLeft);

// A column of a list: its caption, the detail field's name, column and
// output pattern, where it stands; right-aligned when derecha.
struct Columna {
    const char16_t *titulo;
    const char16_t *nombre;
    const char16_t *dato;
    const char16_t *patron;
    int x;
    int ancho;
    bool derecha = false;
};

// The captions ("Label3" on) at height y of the group header, and the
// detail's fields on one line each, unwrapped.
void Columnas(SeccionInforme &encabezado, int y, SeccionInforme &detalle, std::span<const Columna> columnas);

// titulo, " del " first "  al  " last, the days as dd/mm/yyyy.
QString TituloRango(const QString &titulo, const QDate &desde, const QDate &hasta);

// The page footer: a rule, "Página" n "de" N at the left, and the label of
// the time of printing at the right, which it returns; 'arriba' twips
// below what the section already holds.
EtiquetaInforme *PieConHora(SeccionInforme &pie, int ancho, int arriba = 0);

// The page header of the lists by warehouse or supplier: the taxpayer's
// name (lblEmpresa, set again on every page), two rules and the report's
// title (lblReporte, which it returns, empty).
EtiquetaInforme *EncabezadoEmpresa(SeccionInforme &encabezado, int ancho);

// The time of printing as lblNow shows it: "dd/MMM/yyyy hh:mm:ss".
QString Hora(const QDateTime &ahora);

} // namespace PiezasInforme
