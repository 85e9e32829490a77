#pragma once

#include "core/base/ErrorBD.h"
#include "satcatalogs/LibroExcel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

// The import of articles or customers from a workbook, apart from any
// window: the sheet is read and every row checked before anything is
// written, and the rows go into the database in one transaction or not at
// all. A row whose code (or RFC and address) is already stored, or repeats
// an earlier row's, is skipped, as the database compares them.
namespace ModImportacion {

enum class Catalogo { Articulos, Clientes };

// The sheet each import reads ("ARTICULOS", "CLIENTES").
QString Hoja(Catalogo catalogo);
// The headings the sheet must carry, in the order the workbook template
// lists them.
QStringList Encabezados(Catalogo catalogo);

// The import window's text clean-up: lower-case accented vowels to upper
// case (no other letter changes case), the non-breaking space to a blank,
// and every pair of blanks to one, four times over.
QString CONVERTIRMAY(const QString &texto);

// The rows of a sheet as they will be stored: the values of the target
// table's columns in Columnas() order, each row with its sheet row. The
// values are kept without an object each: a workbook brings millions.
// Room laid out without being written first: each of the check's threads
// first touches its own rows. Writing tens of megabytes of zeros ahead of
// them on one thread cost as much as the whole check.
template <typename T>
struct SinIniciar : std::allocator<T> {
    SinIniciar() = default;
    template <typename U>
    SinIniciar(const SinIniciar<U> &) noexcept
    {
    }
    template <typename U>
    struct rebind {
        using other = SinIniciar<U>;
    };
    template <typename U>
    void construct(U *p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void *>(p)) U;
    }
    template <typename U, typename... Argumentos>
    void construct(U *p, Argumentos &&...argumentos)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Argumentos>(argumentos)...);
    }
};

struct Renglones {
    // Valor{} is a NULL; a Valor made without braces holds nothing yet.
    struct Valor {
        enum class Tipo : quint8 { Nulo, Entero, Texto };
        Tipo tipo;
        quint32 largo; // Texto: its bytes in textos
        union {
            qint64 entero; // Entero
            quint64 desde; // Texto: where it starts in textos
        };
    };
    QList<qint32> filas;         // the sheet row of each (the headings are row 1)
    qsizetype ancho = 0;         // values a row carries
    std::vector<Valor, SinIniciar<Valor>> valores; // ancho per row
    std::string textos;          // UTF-8, no NUL character
    qint32 procesados = 0;       // rows that were not wholly empty
    QStringList errores;         // one line per refused row, in sheet order

    qsizetype Cuantos() const { return filas.size(); }
    const Valor &En(qsizetype renglon, qsizetype columna) const { return valores[size_t(renglon * ancho + columna)]; }
    std::string_view Texto(const Valor &valor) const
    {
        return std::string_view(textos.data() + valor.desde, valor.largo);
    }
    // A value as it is bound: invalid for Nulo, a qint32 or a QString.
    QVariant Dato(qsizetype renglon, qsizetype columna) const;
    QVariantList Datos(qsizetype renglon) const;
};

// The columns of the target table the rows carry, in order.
QStringList Columnas(Catalogo catalogo);

// Checks and converts every row of the sheet; a refused row is named in
// errores and adds nothing to the values. Wholly empty rows are passed
// over. The sheet was read under Encabezados(catalogo).
Renglones Convertir(Catalogo catalogo, const LibroExcel::HojaCompacta &hoja);
// The same over a sheet read whole.
Renglones Convertir(Catalogo catalogo, const LibroExcel::Hoja &hoja);

// The headings of Encabezados that the sheet, read under them, lacks
// (compared trimmed and without regard to case), in that order.
QStringList EncabezadosFaltantes(Catalogo catalogo, const LibroExcel::HojaCompacta &hoja);

// Writes the rows in one transaction on the main connection, under the
// lock the editors' duplicate check takes, and gives the number inserted.
// False, with the reason in *error, when anything failed and nothing was
// kept.
bool Guardar(Catalogo catalogo, const Renglones &renglones, qint32 *registrados, ErrorBD *error);

struct Resultado {
    enum class Fin {
        Importado,      // the rows were written (perhaps none were new)
        ConErrores,     // some rows were refused: nothing was written
        SinArchivo,     // the path is missing or a folder
        SinProveedor,   // not a kind of workbook this program reads
        LibroIlegible,  // a workbook the reader could not open (razon)
        SinHoja,        // the workbook lacks the sheet
        SinEncabezados, // the sheet lacks headings (faltantes)
        SinRegistros,   // no row below the headings
        ErrorLectura,   // the sheet could not be read
        ErrorBaseDatos, // the write failed (error): nothing was kept
    };
    Fin fin = Fin::Importado;
    qint32 totalRegistros = 0;   // rows processed
    qint32 totalRegistrados = 0; // rows inserted
    QStringList errores;
    QStringList faltantes;
    QString razon; // LibroIlegible: the reader's reason
    ErrorBD error;
};

// The whole import of the workbook at 'ruta'.
Resultado Importar(Catalogo catalogo, const QString &ruta);

// What the summary carries after "Mensaje de error:": "No se encontraron
// errores " and a carriage return when there are none; else the first
// MaximoErrores lines, each ended by a carriage return, and a last line
// that counts the refused rows left out.
inline constexpr int MaximoErrores = 20;
QString MensajeErrores(const QStringList &errores);
// The summary shown after an import that reached its store step.
QString Resumen(const Resultado &resultado);

} // namespace ModImportacion
