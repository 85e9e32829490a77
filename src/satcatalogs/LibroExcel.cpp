/*
 * Reads the sheets of an Excel workbook into rows of QVariant values through one interface with
 * two readers: freexl for .xls files, and libzip with XML parsing for .xlsx packages. Abrir picks
 * the reader by extension and reads the first row of every sheet to keep the headings. LeerHoja
 * then reads a whole sheet, keeping below the heading only the cells of the named columns, and
 * ArmarHoja splits the grid into a heading and data rows. For .xlsx the XML is tried first with
 * the byte scanner EscanerXml, and it goes to QXmlStreamReader when the scanner meets something it
 * does not handle. LeerHojaCompacta first tries a streamed reading straight into a compact layout
 * of cells and UTF-8 texts, and otherwise compacts a whole reading.
 */
#include "LibroExcel.h"

#include "CeldasXlsx.h"
#include "EscanerXml.h"
#include "InfladoEnHilo.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QXmlStreamReader>

#include <freexl.h>
#include <zip.h>

using namespace Qt::StringLiterals;

namespace {

// The cells a reading keeps: the first row whole, below it the marked
// columns, or every column when none is marked.
struct Seleccion {
    // LeerHoja sets this false and marks columns only when the caller names some.
    bool todas = true;
    QList<bool> columnas;

    bool Guarda(int fila, int columna) const
    {
        // Row 0 is always kept so the heading stays whole, and a column past the marked list
        // counts as unmarked: with columnas {false, true}, cell (5,1) is kept and cells (5,0) and
        // (5,4) are not.
        return fila == 0 || todas || (columna < columnas.size() && columnas[columna]);
    }
};

} // namespace

class LibroExcel::Formato {
public:
    virtual ~Formato() = default;
    virtual QStringList Hojas() const = 0;
    // The rows of a sheet, the first one included, each as long as its last
    // kept cell; soloCabecera stops after the first row. False for a sheet
    // past the limits.
    virtual bool Filas(int indice, bool soloCabecera, const Seleccion &seleccion,
                       QList<QVariantList> &filas) const = 0;
    // The sheet's rows below the first straight into 'hoja', which comes
    // with its heading and columns; false when this reader leaves the
    // sheet to Filas, 'hoja' then being of no use.
    virtual bool Compacta(int indice, LibroExcel::HojaCompacta &hoja) const
    {
        Q_UNUSED(indice);
        Q_UNUSED(hoja);
        return false;
    }
};

namespace {

// A list at least that long; its room grows by halves and more, since a
// list grown one item at a time is copied at every item.
template <typename T>
void Alargar(QList<T> &lista, qsizetype largo)
{
    if (lista.size() >= largo)
        return;
    // Room grows to at least 1.5 times the current capacity and never below 8: a list of capacity
    // 100 asked for 101 items reserves 150, so growing row by row costs amortised constant time.
    if (lista.capacity() < largo)
        lista.reserve(qMax(largo, qMax<qsizetype>(8, lista.capacity() * 3 / 2)));
    lista.resize(largo);
}

// Writes one cell into the grid, widening it as needed (rows and columns from 0).
void Poner(QList<QVariantList> &filas, int fila, int columna, const QVariant &valor)
{
    // Rows and columns must not be negative; the cells in between are left as invalid QVariant
    // values, which read as empty.
    Alargar(filas, fila + 1);
    QVariantList &renglon = filas[fila];
    Alargar(renglon, columna + 1);
    renglon[columna] = valor;
}

const QString Danado = u"está dañado"_s;

// freexl's answer to an opening, told to the user.
QString RazonXls(int codigo)
{
    // The phrase completes the sentence that TextoIlegible builds; a code not listed is reported
    // by its number.
    switch (codigo) {
    case FREEXL_FILE_NOT_FOUND:
        return u"el archivo no existe"_s;
    case FREEXL_INSUFFICIENT_MEMORY:
        return u"no hay memoria suficiente para leerlo"_s;
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
        return u"no es un libro de Excel 97-2003 (.xls)"_s;
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return u"está incompleto o dañado"_s;
    case FREEXL_BIFF_INVALID_BOF:
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return u"no contiene un libro de Excel"_s;
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return u"usa una codificación de texto que no se puede leer"_s;
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
    case FREEXL_CRAFTED_FILE:
        return Danado;
    default:
        return u"el lector de libros .xls respondió con el código "_s + QString::number(codigo);
    }
}

class FormatoXls : public LibroExcel::Formato {
public:
    ~FormatoXls() override
    {
        if (m_libro)
            freexl_close(m_libro);
    }

    bool Abrir(const QString &ruta, QString &razon)
    {
        // freexl takes the path in the local 8-bit encoding, hence encodeName.
        const int codigo = freexl_open(QFile::encodeName(ruta).constData(), &m_libro);
        if (codigo != FREEXL_OK) {
            m_libro = nullptr;
            // A file too short for the reader's first read is told by what it is.
            QFile archivo(ruta);
            // The file's first eight bytes are compared with a fixed signature: when they match,
            // freexl's own code explains the failure, and otherwise the file is reported as not an
            // .xls workbook.
            const bool compuesto = archivo.open(QIODevice::ReadOnly) &&
                                   archivo.read(8) == QByteArrayLiteral("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
            razon = compuesto ? RazonXls(codigo) : RazonXls(FREEXL_CFBF_INVALID_SIGNATURE);
            return false;
        }
        // The reader says yes and gives nothing where one text runs on
        // across more than two of the file's records of 8,224 bytes (unless
        // it is the file's last text, which it gives mangled): a cell of
        // more than some 8,200 characters may, by where it falls, and one of
        // more than 16,450 always does. An .xlsx holds such a cell plainly.
        if (!m_libro) {
            razon = u"tiene algo que el lector de libros .xls no interpreta, como una celda de texto muy largo; "
                    u"guárdelo como libro .xlsx e inténtelo de nuevo"_s;
            return false;
        }
        // Names are fetched once, in index order, so entry i of m_hojas is the freexl sheet i that
        // Filas selects.
        unsigned int cuantas = 0;
        if (freexl_get_info(m_libro, FREEXL_BIFF_SHEET_COUNT, &cuantas) != FREEXL_OK) {
            razon = Danado;
            return false;
        }
        for (unsigned int i = 0; i < cuantas; ++i) {
            const char *nombre = nullptr;
            if (freexl_get_worksheet_name(m_libro, static_cast<unsigned short>(i), &nombre) != FREEXL_OK) {
                razon = Danado;
                return false;
            }
            m_hojas << QString::fromUtf8(nombre);
        }
        return true;
    }

    QStringList Hojas() const override { return m_hojas; }

    bool Filas(int indice, bool soloCabecera, const Seleccion &seleccion,
               QList<QVariantList> &filas) const override
    {
        unsigned int renglones = 0;
        unsigned short columnas = 0;
        // freexl reads cells from its active sheet, so each reading selects the sheet first; that
        // selection is state kept in m_libro.
        if (freexl_select_active_worksheet(m_libro, static_cast<unsigned short>(indice)) != FREEXL_OK ||
            freexl_worksheet_dimensions(m_libro, &renglones, &columnas) != FREEXL_OK)
            return false;
        // The dimensions are the file's own word, not what it holds.
        if (renglones > unsigned(LibroExcel::FilasMaximas) || columnas > LibroExcel::ColumnasMaximas)
            return false;
        // With soloCabecera only the heading row is read, whatever the sheet's size.
        if (soloCabecera && renglones > 1)
            renglones = 1;
        filas.clear();
        filas.reserve(renglones);
        for (unsigned int r = 0; r < renglones; ++r) {
            // Each file row gets an entry even when none of its cells is kept, so the grid's row
            // indexes stay those of the file.
            filas.append(QVariantList());
            for (unsigned short c = 0; c < columnas; ++c) {
                // Unkept columns are never fetched from freexl.
                if (!seleccion.Guarda(int(r), c))
                    continue;
                FreeXL_CellValue celda;
                if (freexl_get_cell_value(m_libro, r, c, &celda) != FREEXL_OK)
                    return false;
                QVariant valor;
                switch (celda.type) {
                // Integer cells become doubles, so every number leaves both readers as
                // QMetaType::Double, the type ArmarHoja and Compactar test for.
                case FREEXL_CELL_INT:
                    valor = static_cast<double>(celda.value.int_value);
                    break;
                case FREEXL_CELL_DOUBLE:
                    valor = celda.value.double_value;
                    break;
                case FREEXL_CELL_TEXT:
                case FREEXL_CELL_SST_TEXT:
                // Dates and times are kept as the text freexl gives for them.
                case FREEXL_CELL_DATE:
                case FREEXL_CELL_DATETIME:
                case FREEXL_CELL_TIME:
                    valor = QString::fromUtf8(celda.value.text_value);
                    break;
                // Empty cells and cells of other types leave valor invalid and are not written, so
                // a row ends at its last kept cell that has a value.
                default:
                    break;
                }
                if (valor.isValid())
                    Poner(filas, int(r), c, valor);
            }
        }
        return true;
    }

private:
    const void *m_libro = nullptr;
    QStringList m_hojas;
};

// A row number of the file ("12") to a row from 0; false past the limits
// or when it is no number.
bool FilaDeNumero(QStringView numero, int &fila)
{
    bool ok = false;
    const qint64 n = numero.toLongLong(&ok);
    // File rows count from 1, so "12" gives row 11; 0, a negative number, text that is not a
    // number or a number above FilasMaximas fails.
    if (!ok || n < 1 || n > LibroExcel::FilasMaximas)
        return false;
    fila = int(n - 1);
    return true;
}

// A cell reference ("AB12") to its column from 0 (-1 when it has no
// letters) and, when it has digits, its row; false past the limits.
bool Referencia(QStringView referencia, int &fila, int &columna)
{
    columna = 0;
    qsizetype i = 0;
    // Letters are read in base 26 with A as 1: "AB" gives 1*26+2 = 28, which is column 27 after
    // the decrement, and "AB12" then also gives row 11.
    for (; i < referencia.size() && referencia[i].isLetter(); ++i) {
        const char16_t letra = referencia[i].toUpper().unicode();
        // isLetter accepts any Unicode letter, and letters outside A to Z are rejected here.
        if (letra < u'A' || letra > u'Z')
            return false;
        columna = columna * 26 + (letra - u'A' + 1);
        // Checked at each letter, so a long run of letters cannot overflow the int.
        if (columna > LibroExcel::ColumnasMaximas)
            return false;
    }
    // A reference with no letters leaves 0 here and gives -1, which callers read as the column
    // after the previous cell.
    --columna;
    // With no digits, fila is left as the caller passed it, so the cell keeps the row of its row
    // element.
    return i == referencia.size() || FilaDeNumero(referencia.mid(i), fila);
}

// The plain forms of a row number and a cell reference, read from the
// bytes; anything else goes through FilaDeNumero and Referencia, which
// decide.
bool FilaDeBytes(QByteArrayView numero, int &fila)
{
    return CeldasXlsx::FilaSencilla(numero, fila) || FilaDeNumero(QString::fromUtf8(numero), fila);
}

bool ReferenciaDeBytes(QByteArrayView referencia, int &fila, int &columna)
{
    return CeldasXlsx::ReferenciaSencilla(referencia, fila, columna) ||
           Referencia(QString::fromUtf8(referencia), fila, columna);
}

class FormatoXlsx : public LibroExcel::Formato {
public:
    ~FormatoXlsx() override
    {
        if (m_zip)
            zip_discard(m_zip);
    }

    bool Abrir(const QString &ruta, QString &razon)
    {
        int error = 0;
        // Read-only; the archive stays open for later sheet readings and is discarded, never
        // written, in the destructor.
        m_zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_RDONLY, &error);
        if (!m_zip) {
            razon = error == ZIP_ER_NOZIP ? u"no es un libro de Excel (.xlsx), o está incompleto"_s
                    : error == ZIP_ER_MEMORY ? u"no hay memoria suficiente para leerlo"_s
                                             : Danado;
            return false;
        }
        QByteArray libro, relaciones;
        // Both parts are required: a missing entry is told as not a workbook, and an entry that is
        // present but unreadable is told as damaged.
        for (const auto &[nombre, datos] : {std::pair{u"xl/workbook.xml"_s, &libro},
                                            std::pair{u"xl/_rels/workbook.xml.rels"_s, &relaciones}}) {
            if (!Entrada(nombre, *datos)) {
                razon = zip_name_locate(m_zip, nombre.toUtf8().constData(), 0) < 0
                            ? u"no contiene un libro de Excel"_s
                            : Danado;
                return false;
            }
        }
        // From here every failure is told as damage unless a reason is set below.
        razon = Danado;

        QHash<QString, QString> destinos;
        QXmlStreamReader rels(relaciones);
        while (!rels.atEnd()) {
            rels.readNext();
            if (rels.isStartElement() && rels.name() == u"Relationship") {
                QString destino = rels.attributes().value(QLatin1StringView("Target")).toString();
                // Targets are relative to the xl folder unless they start with a slash, which
                // makes them package-absolute: "worksheets/sheet1.xml" becomes
                // xl/worksheets/sheet1.xml.
                destino = destino.startsWith(u'/') ? destino.mid(1) : u"xl/"_s + destino;
                destinos.insert(rels.attributes().value(QLatin1StringView("Id")).toString(), destino);
            }
        }
        if (rels.hasError())
            return false;

        QXmlStreamReader xml(libro);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != u"sheet")
                continue;
            QString id;
            // The id is the attribute named id in the relationships namespace, matched by the
            // namespace's ending so that the prefix used does not matter.
            for (const QXmlStreamAttribute &a : xml.attributes())
                if (a.name() == u"id" && a.namespaceUri().endsWith(u"relationships"))
                    id = a.value().toString();
            m_hojas << xml.attributes().value(QLatin1StringView("name")).toString();
            // An unknown id gives an empty part name, which Entrada and Compacta refuse when the
            // sheet is read.
            m_partes << destinos.value(id);
        }
        if (!xml.hasError() && m_hojas.isEmpty())
            razon = u"no tiene hojas"_s;
        return !xml.hasError() && !m_hojas.isEmpty();
    }

    QStringList Hojas() const override { return m_hojas; }

    bool Filas(int indice, bool soloCabecera, const Seleccion &seleccion,
               QList<QVariantList> &filas) const override
    {
        // Cells of type s hold indexes into the shared strings, so these are loaded before any
        // sheet is parsed.
        if (!CargarCadenas())
            return false;
        // The heading is at the start of the sheet: a large sheet is not
        // inflated whole to read it.
        qint64 limite = soloCabecera ? 64 * 1024 : 0;
        // A heading reading starts with the first 64 KB; when the first row is not whole within
        // them, the limit grows eightfold (512 KB, 4 MB, and so on) and the entry is read again
        // from the start. A full reading has limite 0 and takes the whole entry at once.
        for (;;) {
            QByteArray datos;
            bool completa = true;
            if (!Entrada(m_partes.value(indice), datos, limite, &completa))
                return false;
            // A cut buffer makes the parsers fail at the cut, so a failure is final only once the
            // buffer held the whole entry.
            if (Analizar(datos, soloCabecera, seleccion, filas))
                return true;
            if (completa)
                return false;
            limite *= 8;
        }
    }

    bool Compacta(int indice, LibroExcel::HojaCompacta &hoja) const override
    {
        if (!CargarCadenas())
            return false;
        // The shared strings are copied as UTF-8 into the sheet's text store, each known by its
        // offset and length, so the reading refers to them without building QStrings.
        std::vector<CeldasXlsx::Cadena> cadenas;
        cadenas.reserve(size_t(m_cadenas.size()));
        for (const QString &cadena : std::as_const(m_cadenas)) {
            const QByteArray utf8 = cadena.toUtf8();
            cadenas.push_back({hoja.textos.size(), quint32(utf8.size())});
            hoja.textos.append(utf8.constData(), size_t(utf8.size()));
        }
        const QByteArray nombre = m_partes.value(indice).toUtf8();
        zip_stat_t estado;
        zip_stat_init(&estado);
        // The entry is inflated here by InfladoEnHilo, so it must be deflated, unencrypted and of
        // a known size within EntradaMaxima; otherwise false hands the sheet to the general
        // reading.
        constexpr zip_uint64_t Necesarios =
            ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD;
        if (nombre.isEmpty() || zip_stat(m_zip, nombre.constData(), 0, &estado) != 0 ||
            (estado.valid & Necesarios) != Necesarios || estado.comp_method != ZIP_CM_DEFLATE ||
            estado.encryption_method != ZIP_EM_NONE ||
            estado.size > static_cast<zip_uint64_t>(LibroExcel::EntradaMaxima))
            return false;
        // ZIP_FL_COMPRESSED gives the stored deflate bytes as they are, to be inflated on the
        // thread.
        zip_file_t *archivo = zip_fopen(m_zip, nombre.constData(), ZIP_FL_COMPRESSED);
        if (!archivo)
            return false;
        CeldasXlsx::Lectura lectura(cadenas, hoja, qint64(estado.size));
        const bool leida = Inflar(archivo, estado.size, lectura);
        // Closed only after Inflar has returned; its InfladoEnHilo has joined the thread by then,
        // so the thread never reads a closed entry.
        zip_fclose(archivo);
        // Both must hold: the entry inflated whole and the reading's own verdict.
        return leida && lectura.Hecha();
    }

private:
    // True when the sheet (or, soloCabecera, its first row) was read whole.
    bool Analizar(const QByteArray &datos, bool soloCabecera, const Seleccion &seleccion,
                  QList<QVariantList> &filas) const
    {
        // The byte scanner goes first; only when it gives no answer is the sheet parsed with
        // QXmlStreamReader.
        if (const std::optional<bool> leida = AnalizarSencilla(datos, soloCabecera, seleccion, filas))
            return *leida;
        // Rows left by the scanner's attempt are dropped before the second reading.
        filas.clear();
        QXmlStreamReader xml(datos);
        int fila = -1;
        int columna = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                const QStringView r = xml.attributes().value(QLatin1StringView("r"));
                // A row without r follows the previous one, and the first such row is row 0.
                if (r.isEmpty())
                    ++fila;
                else if (!FilaDeNumero(r, fila))
                    return false;
                if (fila >= LibroExcel::FilasMaximas)
                    return false;
                // The start of the second row means the heading row is whole.
                if (soloCabecera && fila > 0)
                    return true;
                Alargar(filas, fila + 1);
                columna = -1;
            } else if (xml.name() == u"c") {
                const QXmlStreamAttributes atributos = xml.attributes();
                // The cell's own reference may name a row other than its row element's; the cell
                // goes where its reference says.
                int filaCelda = fila;
                int c = -1;
                if (!Referencia(atributos.value(QLatin1StringView("r")), filaCelda, c))
                    return false;
                // A cell without column letters takes the column after the previous cell, and
                // columna is reset at each row, so the first such cell in a row is column 0.
                columna = c >= 0 ? c : columna + 1;
                if (columna >= LibroExcel::ColumnasMaximas)
                    return false;
                const QString tipo = atributos.value(QLatin1StringView("t")).toString();
                const QVariant valor = Celda(xml, tipo);
                if (xml.hasError())
                    return false;
                // A cell before any row element has filaCelda -1 and is dropped.
                if (valor.isValid() && filaCelda >= 0 && seleccion.Guarda(filaCelda, columna))
                    Poner(filas, filaCelda, columna, valor);
            }
        }
        return !xml.hasError();
    }

    // Analizar over the plain XML EscanerXml reads, with no string made
    // for what is not kept; nothing when the sheet is not of that kind.
    std::optional<bool> AnalizarSencilla(const QByteArray &datos, bool soloCabecera, const Seleccion &seleccion,
                                         QList<QVariantList> &filas) const
    {
        filas.clear();
        EscanerXml xml(datos);
        int fila = -1;
        int columna = -1;
        QByteArray texto;
        for (;;) {
            const EscanerXml::Evento evento = xml.Siguiente();
            if (evento == EscanerXml::Evento::Desconocido)
                return std::nullopt;
            if (evento == EscanerXml::Evento::FinDocumento)
                return true;
            if (evento != EscanerXml::Evento::Inicio)
                continue;
            if (xml.Nombre() == "row") {
                const QByteArrayView r = xml.Atributo("r").value_or(QByteArrayView());
                // Atributo gives raw bytes, so a value holding an entity reference is left to the
                // full XML reader.
                if (r.contains('&'))
                    return std::nullopt;
                if (r.isEmpty())
                    ++fila;
                else if (!FilaDeBytes(r, fila))
                    return false;
                if (fila >= LibroExcel::FilasMaximas)
                    return false;
                if (soloCabecera && fila > 0)
                    return true;
                Alargar(filas, fila + 1);
                columna = -1;
            } else if (xml.Nombre() == "c") {
                const QByteArrayView r = xml.Atributo("r").value_or(QByteArrayView());
                const QByteArrayView tipo = xml.Atributo("t").value_or(QByteArrayView());
                if (r.contains('&') || tipo.contains('&'))
                    return std::nullopt;
                int filaCelda = fila;
                int c = -1;
                // An empty reference goes through Referencia on an empty view, which gives column
                // -1 and leaves the row as it is, the same result as the general reading.
                if (!(r.isEmpty() ? Referencia(QStringView(), filaCelda, c) : ReferenciaDeBytes(r, filaCelda, c)))
                    return false;
                columna = c >= 0 ? c : columna + 1;
                if (columna >= LibroExcel::ColumnasMaximas)
                    return false;
                // Decided before the cell's children are read, so CeldaSencilla can skip building
                // a value that is not kept.
                const bool guardada = filaCelda >= 0 && seleccion.Guarda(filaCelda, columna);
                QVariant valor;
                // A cell the scanner cannot follow abandons the whole scan, and Analizar then
                // rereads the sheet from the start.
                if (!CeldaSencilla(xml, tipo, guardada, texto, valor))
                    return std::nullopt;
                if (valor.isValid() && guardada)
                    Poner(filas, filaCelda, columna, valor);
            }
        }
    }

    // Celda over EscanerXml, from just after the cell's start tag to its
    // end; the value is made only when 'guardada'. False when the reader
    // stopped or the cell breaks what Celda accepts.
    bool CeldaSencilla(EscanerXml &xml, QByteArrayView tipo, bool guardada, QByteArray &texto, QVariant &valor) const
    {
        bool hayValor = false;
        bool enriquecido = false;
        for (;;) {
            const EscanerXml::Evento evento = xml.Siguiente();
            if (evento == EscanerXml::Evento::Fin)
                break;
            if (evento == EscanerXml::Evento::Texto)
                continue;
            if (evento != EscanerXml::Evento::Inicio)
                return false;
            if (xml.Nombre() == "v") {
                texto.truncate(0); // its room kept for the next cell
                if (!TextoSimple(xml, texto))
                    return false;
                hayValor = true;
                // A later v or is replaces an earlier one, as in Celda; enriquecido records which
                // of them gave the text.
                enriquecido = false;
            } else if (xml.Nombre() == "is") {
                texto.truncate(0); // its room kept for the next cell
                if (!Recorrer(xml, &texto))
                    return false;
                hayValor = true;
                enriquecido = true;
            } else if (!Recorrer(xml, nullptr)) {
                return false;
            }
        }
        // An unkept cell has still been read to its end, so the scanner stays in step with the
        // document.
        if (!hayValor || !guardada)
            return true;
        if (tipo == "s") {
            // Type s holds an index into the shared strings; the fast byte parse is used only for
            // a v value, and any other text goes through toInt, as in Celda.
            if (const std::optional<int> indice = CeldasXlsx::IndiceDeBytes(texto); indice && !enriquecido)
                valor = m_cadenas.value(*indice);
            else
                valor = m_cadenas.value(QString::fromUtf8(texto).toInt());
            return true;
        }
        // CeldasXlsx::Numerica decides from the type and the text whether the cell is a number;
        // otherwise the text is kept as it stands.
        if (const std::optional<double> numero = CeldasXlsx::Numerica(tipo, texto))
            valor = *numero;
        else
            valor = QString::fromUtf8(texto);
        return true;
    }

    // An element's text up to its end, as readElementText reads it: an
    // element inside is an error.
    static bool TextoSimple(EscanerXml &xml, QByteArray &texto)
    {
        for (;;) {
            const EscanerXml::Evento evento = xml.Siguiente();
            if (evento == EscanerXml::Evento::Fin)
                return true;
            if (evento != EscanerXml::Evento::Texto)
                return false;
            // Text that arrives in several events is appended in turn.
            EscanerXml::Resolver(xml.Texto(), texto);
        }
    }

    // Past the end of the element just started; with 'texto', gathering
    // the text of its runs as TextoEnriquecido does.
    static bool Recorrer(EscanerXml &xml, QByteArray *texto)
    {
        // The depth starts at 1 for the element already opened, and the loop ends at that
        // element's own end tag.
        for (int profundidad = 1; profundidad > 0;) {
            switch (xml.Siguiente()) {
            case EscanerXml::Evento::Inicio:
                // Phonetic runs are skipped whole, so their t elements never reach the text.
                if (texto && xml.Nombre() == "rPh") {
                    if (!Recorrer(xml, nullptr))
                        return false;
                } else if (texto && xml.Nombre() == "t") {
                    // A t element is read to its end by TextoSimple, so the depth does not change.
                    if (!TextoSimple(xml, *texto))
                        return false;
                } else {
                    ++profundidad;
                }
                break;
            case EscanerXml::Evento::Fin:
                --profundidad;
                break;
            case EscanerXml::Evento::Texto:
                break;
            default:
                return false;
            }
        }
        return true;
    }

    // The shared strings over EscanerXml; false when they are not of its kind.
    bool CadenasSencillas(const QByteArray &datos) const
    {
        EscanerXml xml(datos);
        QByteArray texto;
        for (;;) {
            switch (xml.Siguiente()) {
            case EscanerXml::Evento::Desconocido:
                // The partial list is cleared, so the XML reader that follows rebuilds it without
                // duplicates.
                m_cadenas.clear();
                return false;
            case EscanerXml::Evento::FinDocumento:
                return true;
            case EscanerXml::Evento::Inicio:
                if (xml.Nombre() == "si") {
                    texto.truncate(0); // its room kept for the next cell
                    if (!Recorrer(xml, &texto)) {
                        m_cadenas.clear();
                        return false;
                    }
                    m_cadenas << QString::fromUtf8(texto);
                }
                break;
            default:
                break;
            }
        }
    }

    // The deflated entry handed to the reading piece by piece as it
    // inflates, never whole: a sheet of a hundred thousand rows is some
    // ninety megabytes, which would cost more to lay out than to read.
    static bool Inflar(zip_file_t *archivo, zip_uint64_t tamano, CeldasXlsx::Lectura &lectura)
    {
        InfladoEnHilo inflado(archivo, tamano);
        std::vector<char> ventana;
        std::vector<char> pieza;
        while (inflado.Siguiente(pieza)) {
            // The reading reports how many bytes it took; the rest stay at the front of the window
            // and are offered again with the next piece, so data cut between pieces arrives
            // joined.
            ventana.insert(ventana.end(), pieza.begin(), pieza.end());
            const qsizetype tomados = lectura.Dar(QByteArrayView(ventana.data(), qsizetype(ventana.size())), false);
            if (tomados < 0)
                return false;
            ventana.erase(ventana.begin(), ventana.begin() + tomados);
        }
        // The last call, flagged true, hands over what is left as the end of the data, and it is
        // made only when the entry inflated whole to its size.
        return inflado.Completo() &&
               lectura.Dar(QByteArrayView(ventana.data(), qsizetype(ventana.size())), true) >= 0;
    }

    // Reads the cell's children up to its end.
    QVariant Celda(QXmlStreamReader &xml, const QString &tipo) const
    {
        QString valor;
        bool hayValor = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                // readElementText fails on a child element inside v, and Analizar then returns
                // false through hasError.
                valor = xml.readElementText();
                hayValor = true;
            } else if (xml.name() == u"is") {
                valor = TextoEnriquecido(xml);
                hayValor = true;
            } else {
                xml.skipCurrentElement();
            }
        }
        if (!hayValor)
            return {};
        // The value is the index of an entry of the shared strings loaded by CargarCadenas.
        if (tipo == u"s")
            return m_cadenas.value(valor.toInt());
        // These types keep their text; any other cell is a number when its text parses as one, so
        // "12.5" gives the double 12.5 and text that does not parse stays text.
        if (tipo == u"inlineStr" || tipo == u"str" || tipo == u"e" || tipo == u"d")
            return valor;
        bool ok = false;
        const double numero = valor.toDouble(&ok);
        return ok ? QVariant(numero) : QVariant(valor);
    }

    // The text of an <si> or <is>: its runs joined, phonetic hints left out.
    static QString TextoEnriquecido(QXmlStreamReader &xml)
    {
        QString texto;
        int profundidad = 1;
        while (profundidad > 0 && !xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement()) {
                if (xml.name() == u"rPh") {
                    xml.skipCurrentElement();
                } else if (xml.name() == u"t") {
                    texto += xml.readElementText();
                } else {
                    ++profundidad;
                }
            } else if (xml.isEndElement()) {
                --profundidad;
            }
        }
        return texto;
    }

    bool CargarCadenas() const
    {
        // Loaded once per workbook; the flag and the list are mutable because sheet readings are
        // const.
        if (m_cadenasLeidas)
            return true;
        QByteArray datos;
        // A workbook without shared strings is valid and leaves the list empty.
        if (zip_name_locate(m_zip, "xl/sharedStrings.xml", 0) >= 0) {
            if (!Entrada(u"xl/sharedStrings.xml"_s, datos))
                return false;
            // When the scanner fails it has already cleared the list, and the XML reader below
            // fills it again.
            if (CadenasSencillas(datos)) {
                m_cadenasLeidas = true;
                return true;
            }
            QXmlStreamReader xml(datos);
            while (!xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.name() == u"si")
                    m_cadenas << TextoEnriquecido(xml);
            }
            if (xml.hasError())
                return false;
        }
        m_cadenasLeidas = true;
        return true;
    }

    // The entry's bytes, or its first 'limite' ones when limite > 0;
    // 'completa' tells whether they are all of it.
    bool Entrada(const QString &nombre, QByteArray &datos, qint64 limite = 0, bool *completa = nullptr) const
    {
        const QByteArray n = nombre.toUtf8();
        zip_stat_t estado;
        zip_stat_init(&estado);
        // The size must be valid because the buffer is sized from it.
        if (nombre.isEmpty() || zip_stat(m_zip, n.constData(), 0, &estado) != 0 || !(estado.valid & ZIP_STAT_SIZE))
            return false;
        // A few hundred bytes on disk may inflate to gigabytes.
        if (estado.size > static_cast<zip_uint64_t>(LibroExcel::EntradaMaxima))
            return false;
        // Flags 0 let libzip inflate the entry itself, unlike the direct reading in Compacta.
        zip_file_t *archivo = zip_fopen(m_zip, n.constData(), 0);
        if (!archivo)
            return false;
        // With limite 64 KB, an entry of 1 MB gives 65,536 bytes and completa false, while an
        // entry of 40 KB is read whole.
        const zip_uint64_t tamano =
            limite > 0 ? qMin(estado.size, static_cast<zip_uint64_t>(limite)) : estado.size;
        datos.resize(static_cast<qsizetype>(tamano));
        const zip_int64_t leidos = zip_fread(archivo, datos.data(), tamano);
        zip_fclose(archivo);
        if (completa)
            *completa = tamano == estado.size;
        // A short read fails, so an entry that holds fewer bytes than its declared size gives
        // false.
        return leidos == static_cast<zip_int64_t>(tamano);
    }

    zip_t *m_zip = nullptr;
    QStringList m_hojas;
    QStringList m_partes; // the part inside the package of each sheet
    // Filled at the first sheet reading, through CargarCadenas.
    mutable QStringList m_cadenas;
    mutable bool m_cadenasLeidas = false;
};

LibroExcel::Hoja ArmarHoja(const QString &nombre, QList<QVariantList> filas)
{
    LibroExcel::Hoja hoja;
    hoja.nombre = nombre;
    qsizetype ancho = 0;
    // The heading spans the widest row, so a column with data under an empty heading still gets a
    // name.
    for (const QVariantList &renglon : std::as_const(filas))
        ancho = qMax(ancho, renglon.size());
    const QVariantList primera = filas.isEmpty() ? QVariantList() : filas.first();
    for (qsizetype c = 0; c < ancho; ++c) {
        const QVariant v = primera.value(c);
        // A numeric heading prints in its shortest form, so 12.0 becomes "12" rather than
        // "12.000000".
        QString titulo = v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', QLocale::FloatingPointShortest)
                                                          : v.toString();
        // An empty heading is named by its place counted from 1, so the third column becomes F3.
        hoja.cabecera << (titulo.isEmpty() ? u"F"_s + QString::number(c + 1) : titulo);
    }
    // With the heading row removed, filas[0] is the sheet's second row.
    if (!filas.isEmpty())
        filas.removeFirst();
    hoja.filas = std::move(filas);
    return hoja;
}

} // namespace

int LibroExcel::Hoja::Columna(const QString &titulo) const
{
    // Case and blanks around the sheet's heading are ignored, but the title asked for is compared
    // as given; with duplicate headings the first one matches.
    for (qsizetype i = 0; i < cabecera.size(); ++i)
        if (cabecera[i].trimmed().compare(titulo, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

LibroExcel::LibroExcel() = default;
LibroExcel::~LibroExcel() = default;

bool LibroExcel::Abrir(const QString &ruta)
{
    // The previous workbook is dropped first, so a failed opening leaves no workbook open.
    m_formato.reset();
    m_cabeceras.clear();
    m_razon.clear();
    const QString minusculas = ruta.toLower();
    // Chosen by extension alone; any other extension fails with an empty reason.
    if (minusculas.endsWith(u".xls")) {
        auto xls = std::make_unique<FormatoXls>();
        if (!xls->Abrir(ruta, m_razon))
            return false;
        m_formato = std::move(xls);
    } else if (minusculas.endsWith(u".xlsx")) {
        auto xlsx = std::make_unique<FormatoXlsx>();
        if (!xlsx->Abrir(ruta, m_razon))
            return false;
        m_formato = std::move(xlsx);
    } else {
        return false;
    }
    // Clears the reason a reader may have set on a successful opening, such as the default damage
    // reason of FormatoXlsx.
    m_razon.clear();
    const QStringList hojas = m_formato->Hojas();
    for (qsizetype i = 0; i < hojas.size(); ++i) {
        QList<QVariantList> filas;
        // Every sheet's heading is read now, so a sheet that is broken or past the limits fails
        // the opening instead of a later reading.
        if (!m_formato->Filas(static_cast<int>(i), true, Seleccion(), filas)) {
            m_formato.reset();
            m_cabeceras.clear();
            // The English locale groups thousands with commas, so 100000 prints as 100,000.
            const QLocale miles(QLocale::English);
            m_razon = u"la hoja "_s + hojas[i] + u" está dañada o pasa de lo que este programa lee ("_s +
                      miles.toString(FilasMaximas) + u" filas, "_s + miles.toString(ColumnasMaximas) +
                      u" columnas, "_s + QString::number(EntradaMaxima / (1024 * 1024)) + u" MB sin comprimir)"_s;
            return false;
        }
        m_cabeceras << ArmarHoja(hojas[i], filas).cabecera;
    }
    return true;
}

QString LibroExcel::TextoIlegible(const QString &ruta, const QString &razon)
{
    return u"No se pudo leer el libro "_s + QDir::toNativeSeparators(ruta) + u": "_s + razon + u'.';
}

QStringList LibroExcel::Hojas() const
{
    return m_formato ? m_formato->Hojas() : QStringList();
}

QStringList LibroExcel::Columnas() const
{
    QStringList columnas;
    // The headings of all sheets, one sheet after another; repeats across sheets are kept.
    for (const QStringList &cabecera : m_cabeceras)
        columnas << cabecera;
    return columnas;
}

int LibroExcel::IndiceHoja(const QString &nombre) const
{
    const QStringList hojas = Hojas();
    // Compared without regard to case; the first matching sheet wins.
    for (qsizetype i = 0; i < hojas.size(); ++i)
        if (hojas[i].compare(nombre, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

std::optional<LibroExcel::Hoja> LibroExcel::LeerHoja(const QString &nombre, const QStringList &columnas) const
{
    const int indice = IndiceHoja(nombre);
    if (indice < 0)
        return std::nullopt;
    Seleccion seleccion;
    // Named columns missing from the heading are ignored, and when none matches only the heading
    // row is kept.
    if (!columnas.isEmpty()) {
        seleccion.todas = false;
        Hoja cabecera;
        cabecera.cabecera = m_cabeceras.value(indice);
        seleccion.columnas.resize(cabecera.cabecera.size());
        for (const QString &columna : columnas) {
            const int c = cabecera.Columna(columna);
            if (c >= 0)
                seleccion.columnas[c] = true;
        }
    }
    QList<QVariantList> filas;
    if (!m_formato->Filas(indice, false, seleccion, filas))
        return std::nullopt;
    return ArmarHoja(Hojas().at(indice), std::move(filas));
}

QVariant LibroExcel::HojaCompacta::Valor(const Celda &celda) const
{
    // An empty cell gives an invalid QVariant, as it does in Hoja.
    switch (celda.tipo) {
    case Celda::Tipo::Numero:
        return celda.numero;
    case Celda::Tipo::Texto: {
        const std::string_view texto = Texto(celda);
        return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    }
    case Celda::Tipo::Vacia:
        break;
    }
    return {};
}

LibroExcel::HojaCompacta LibroExcel::Compactar(const Hoja &hoja, const QStringList &columnas)
{
    HojaCompacta compacta;
    compacta.nombre = hoja.nombre;
    compacta.cabecera = hoja.cabecera;
    // Columns follow the caller's order; a missing column gives -1, and its cells are always empty
    // because value(-1) gives an invalid QVariant.
    for (const QString &columna : columnas)
        compacta.columnas << hoja.Columna(columna);
    const auto ancho = size_t(compacta.columnas.size());
    for (qsizetype i = 0; i < hoja.filas.size(); ++i) {
        const QVariantList &renglon = hoja.filas[i];
        const size_t inicio = compacta.celdas.size();
        // Each row takes one cell per asked column, laid end to end, so cell c of the k-th kept
        // row is celdas[k*ancho+c].
        compacta.celdas.resize(inicio + ancho);
        bool alguna = false;
        for (size_t c = 0; c < ancho; ++c) {
            const QVariant &valor = renglon.value(compacta.columnas[qsizetype(c)]);
            HojaCompacta::Celda &celda = compacta.celdas[inicio + c];
            if (!valor.isValid())
                continue;
            alguna = true;
            if (valor.typeId() == QMetaType::Double) {
                celda.tipo = HojaCompacta::Celda::Tipo::Numero;
                celda.numero = valor.toDouble();
                continue;
            }
            const QByteArray texto = valor.toString().toUtf8();
            celda.tipo = HojaCompacta::Celda::Tipo::Texto;
            celda.desde = compacta.textos.size();
            celda.largo = quint32(texto.size());
            compacta.textos.append(texto.constData(), size_t(texto.size()));
        }
        // Rows with no value in the asked columns are dropped; filas records the file's row
        // number, i+2, because the heading is row 1 and i counts from 0: i = 0 is row 2.
        if (alguna)
            compacta.filas << qint32(i + 2);
        else
            compacta.celdas.resize(inicio);
    }
    return compacta;
}

std::optional<LibroExcel::HojaCompacta> LibroExcel::LeerHojaCompacta(const QString &nombre,
                                                                     const QStringList &columnas) const
{
    const int indice = IndiceHoja(nombre);
    if (indice < 0)
        return std::nullopt;
    // The direct reading is tried only when columns are named.
    if (!columnas.isEmpty()) {
        // The heading Abrir read is the one a whole reading finds: the
        // direct reading takes only sheets of rising rows.
        HojaCompacta compacta;
        compacta.nombre = Hojas().at(indice);
        compacta.cabecera = m_cabeceras.value(indice);
        Hoja cabecera;
        cabecera.cabecera = compacta.cabecera;
        for (const QString &columna : columnas)
            compacta.columnas << cabecera.Columna(columna);
        // On false the partly filled compacta is dropped, and the sheet is read the general way.
        if (m_formato->Compacta(indice, compacta))
            return compacta;
    }
    const std::optional<Hoja> hoja = LeerHoja(nombre, columnas);
    if (!hoja)
        return std::nullopt;
    return Compactar(*hoja, columnas);
}
