#pragma once

#include "LibroExcel.h"

#include <QByteArrayView>

#include <memory>
#include <optional>
#include <span>

// A worksheet part read straight into a compact sheet, for the bulk
// imports: no event, string or object per cell, the rows cut in pieces
// read on a few threads and joined in order.
// It takes only the plain form spreadsheet programs and libraries write:
// rows rising, each cell in its own row and to the right of the one
// before, values in <v> or in an <is> of plain <t> runs, texts of known
// references and well formed UTF-8, no comment, instruction, CDATA or
// other element among the rows, nothing past the limits. Anything else
// gives false, and the caller reads the part the general way, which
// decides: a part this reader finishes, that one reads alike.
namespace CeldasXlsx {

// Where a shared string is in the sheet's textos.
struct Cadena {
    quint64 desde = 0;
    quint32 largo = 0;
};

// The reading of one part, given its bytes as they are inflated. 'hoja'
// comes with its cabecera and columnas set and its textos holding the
// workbook's shared strings where 'cadenas' says; its rows are added.
// 'total' is the part's size, as its entry says, for the room kept.
// 'hilos': the threads reading pieces beside the caller's; -1 lets the
// machine's cores decide.
class Lectura {
public:
    Lectura(std::span<const Cadena> cadenas, LibroExcel::HojaCompacta &hoja, qint64 total, int hilos = -1);
    ~Lectura();
    Lectura(const Lectura &) = delete;
    Lectura &operator=(const Lectura &) = delete;

    // The bytes that follow those taken so far, 'ultimo' with the last
    // ones: how many of them were taken (the others to be given again
    // with more), or -1 when the part is not of the plain form.
    qsizetype Dar(QByteArrayView bytes, bool ultimo);
    // The part was read whole and is of the plain form.
    bool Hecha() const;

private:
    struct Estado;
    std::unique_ptr<Estado> m_estado;
};

// A non-negative whole number of a few digits, as QString::toInt reads it.
std::optional<int> IndiceDeBytes(QByteArrayView texto);
// The number a cell of type 't' holds in that text, as QString::toDouble
// reads it; nothing for a text: a type of text ("inlineStr", "str", "e",
// "d") or a value no number reads as. Shared strings ("s") are the
// caller's.
std::optional<double> Numerica(QByteArrayView tipo, QByteArrayView texto);
// A row number of its plain form ("12": digits, the first not 0) to a row
// from 0; false for any other form and past FilasMaximas.
bool FilaSencilla(QByteArrayView cifras, int &fila);
// A cell reference of its plain form ("AB12": one to three capitals, then
// a plain row number) to its row and column from 0; false for any other
// form and past the limits. Nothing is written when false.
bool ReferenciaSencilla(QByteArrayView referencia, int &fila, int &columna);

} // namespace CeldasXlsx
