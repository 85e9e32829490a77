#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A spreadsheet workbook read for the catalog imports: the names of its
// sheets, the names in the first row of every sheet and the typed cells of
// one sheet. .xls through freexl, .xlsx through libzip; the kind is chosen
// by the file's suffix in any letter case. The path is only ever opened as
// a file.
//
// A cell is an invalid QVariant when empty, a double when it holds a number
// and a QString otherwise (dates as their text): a key typed as a number
// arrives without its leading zeros, as the tax authority's workbooks hold
// it.
//
// A workbook past the program's own limits (a row after 1,048,576, a column
// after XFD, a part that inflates past EntradaMaxima) is refused rather than
// read: what such a file would take is not bounded by its size on disk.
class LibroExcel {
public:
    static constexpr int FilasMaximas = 1048576;
    static constexpr int ColumnasMaximas = 16384; // A to XFD
    static constexpr qint64 EntradaMaxima = qint64(256) * 1024 * 1024;

    struct Hoja {
        QString nombre;
        QStringList cabecera;      // the first row; an empty heading reads "F" + its column number
        QList<QVariantList> filas; // the rows after it, each as wide as its last cell read
        // The position of a heading, compared without regard to case; -1 when missing.
        int Columna(const QString &nombre) const;
    };

    // A sheet read for a bulk import: below the first row only the cells
    // under the chosen headings, row after row, with no object made for a
    // cell. Its texts are UTF-8 in one buffer.
    struct HojaCompacta {
        struct Celda {
            enum class Tipo : quint8 { Vacia, Numero, Texto };
            Tipo tipo = Tipo::Vacia;
            quint32 largo = 0; // Texto: its bytes in textos
            union {
                double numero = 0; // Numero
                quint64 desde;     // Texto: where it starts in textos
            };
        };
        QString nombre;
        QStringList cabecera; // as Hoja's
        // For each chosen heading, the sheet column found for it as
        // Hoja::Columna finds it; -1 when missing (its cells stay empty).
        QList<int> columnas;
        // The sheet row of each row kept (the headings are row 1), rising.
        // A row with no chosen cell may be left out.
        QList<qint32> filas;
        std::vector<Celda> celdas; // columnas.size() per row kept
        std::string textos;

        qsizetype Renglones() const { return filas.size(); }
        const Celda &En(qsizetype renglon, qsizetype columna) const
        {
            return celdas[size_t(renglon * columnas.size() + columna)];
        }
        std::string_view Texto(const Celda &celda) const
        {
            return std::string_view(textos.data() + celda.desde, celda.largo);
        }
        // The cell as Hoja gives it: invalid, a double or a QString.
        QVariant Valor(const Celda &celda) const;
    };

    // A read sheet's chosen cells, as LeerHojaCompacta gives them.
    static HojaCompacta Compactar(const Hoja &hoja, const QStringList &columnas);

    LibroExcel();
    ~LibroExcel();
    LibroExcel(const LibroExcel &) = delete;
    LibroExcel &operator=(const LibroExcel &) = delete;

    // False when the file is neither .xls nor .xlsx or cannot be read as one.
    [[nodiscard]] bool Abrir(const QString &ruta);
    // Why the last Abrir failed, as a phrase to follow "No se pudo leer el
    // libro ...: "; empty when it succeeded or the file is of no kind this
    // program reads.
    QString Razon() const { return m_razon; }
    // What the user is told of a workbook that could not be read, and why.
    static QString TextoIlegible(const QString &ruta, const QString &razon);

    QStringList Hojas() const;
    // The headings of every sheet, sheet after sheet.
    QStringList Columnas() const;
    // The sheet of that name, compared without regard to case; nothing when
    // it is missing or cannot be read. With columnas, below the first row
    // only the cells under those headings are kept (compared as Columna
    // compares): a stray cell far to the right costs nothing.
    std::optional<Hoja> LeerHoja(const QString &nombre, const QStringList &columnas = {}) const;

    // LeerHoja's reading for a bulk import: the same cells under those
    // headings, in the same rows.
    std::optional<HojaCompacta> LeerHojaCompacta(const QString &nombre, const QStringList &columnas) const;

    // The index of a sheet name, compared without regard to case; -1 when missing.
    int IndiceHoja(const QString &nombre) const;

    class Formato; // the reader of one file kind

private:
    std::unique_ptr<Formato> m_formato;
    QList<QStringList> m_cabeceras;
    QString m_razon;
};
