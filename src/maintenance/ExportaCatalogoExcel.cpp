/*
 * Exports one catalog table into a new .xlsx workbook written with libxlsxwriter. ExportarCatalogo
 * asks for the target path, fills the shared TablaExportar, CamposExportar and NumCamposExportar,
 * and calls ExportaCatalogoExcel. That function checks every name, runs a SELECT ordered by the
 * first column, and hands the query, already on its first row, to EscribirLibro. EscribirLibro
 * fills a workbook inside a temporary directory through the Libro wrapper, and Publicar copies it
 * over the chosen path only after it has closed without error. Every outcome, good or bad, ends in
 * a message box.
 */
#include "ExportaCatalogoExcel.h"

#include "core/base/ArchivoEntero.h"
#include "core/base/Dialogos.h"
#include "core/base/Mensajes.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <xlsxwriter.h>

using namespace Qt::StringLiterals;

namespace ModEstandar {

namespace {

// Spreadsheet rows counted from 0: the taxpayer in the first, the title in
// the third, the headings in the seventh and the data after them.
constexpr lxw_row_t FilaContribuyente = 0;
constexpr lxw_row_t FilaTitulo = 2;
constexpr lxw_row_t FilaEncabezados = 6;
constexpr lxw_row_t PrimeraFilaDatos = 7;

// Export messages carry no icon and use Mensajes' default buttons and title.
void Avisar(const QString &texto)
{
    Mensajes::Mostrar(texto, Mensajes::Icono::Ninguno);
}

// Only these integer and floating-point types become numeric cells. Booleans, dates and every
// other type go through Dato's string branch.
bool EsNumero(const QVariant &valor)
{
    switch (valor.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// The workbook being written; closed (and so written out) once, by Cerrar
// or, on a failure, when it goes out of scope.
class Libro {
public:
    // m_archivo is declared before m_libro, so the encoded name already exists when workbook_new
    // reads it. If workbook_new fails, no sheet or formats are made and Valido reports false. The
    // formats are: title 9-point bold black, heading 9-point bold red centred across, and data
    // 8-point.
    explicit Libro(const QString &archivo)
        : m_archivo(QFile::encodeName(archivo)), m_libro(workbook_new(m_archivo.constData()))
    {
        if (!m_libro)
            return;
        m_hoja = workbook_add_worksheet(m_libro, nullptr);
        m_titulo = workbook_add_format(m_libro);
        format_set_font_size(m_titulo, 9);
        format_set_font_color(m_titulo, LXW_COLOR_BLACK);
        format_set_bold(m_titulo);
        m_encabezado = workbook_add_format(m_libro);
        format_set_font_size(m_encabezado, 9);
        format_set_font_color(m_encabezado, LXW_COLOR_RED);
        format_set_bold(m_encabezado);
        format_set_align(m_encabezado, LXW_ALIGN_CENTER_ACROSS);
        m_dato = workbook_add_format(m_libro);
        format_set_font_size(m_dato, 8);
    }
    // Cerrar nulls m_libro, so workbook_close runs at most once. When EscribirLibro returns early,
    // this still closes the partial file inside the temporary directory, never at the target.
    ~Libro()
    {
        if (m_libro)
            workbook_close(m_libro);
    }
    Libro(const Libro &) = delete;
    Libro &operator=(const Libro &) = delete;

    // m_hoja is null when either the workbook or its sheet could not be created.
    bool Valido() const { return m_hoja != nullptr; }

    lxw_error Titulo(lxw_row_t fila, const QString &texto)
    {
        // Titles always go into column 0 of the given row.
        return worksheet_write_string(m_hoja, fila, 0, texto.toUtf8().constData(), m_titulo);
    }
    lxw_error Encabezado(lxw_col_t columna, const QString &texto)
    {
        return worksheet_write_string(m_hoja, FilaEncabezados, columna, texto.toUtf8().constData(), m_encabezado);
    }
    lxw_error Dato(lxw_row_t fila, lxw_col_t columna, const QVariant &valor)
    {
        if (valor.isNull())
            return worksheet_write_blank(m_hoja, fila, columna, m_dato);
        if (EsNumero(valor))
            return worksheet_write_number(m_hoja, fila, columna, valor.toDouble(), m_dato);
        return worksheet_write_string(m_hoja, fila, columna, valor.toString().toUtf8().constData(), m_dato);
    }
    // Returns workbook_close's result, because closing is the step that actually writes the file
    // to disk.
    lxw_error Cerrar()
    {
        lxw_workbook *libro = m_libro;
        m_libro = nullptr;
        return workbook_close(libro);
    }

private:
    QByteArray m_archivo;
    lxw_workbook *m_libro = nullptr;
    lxw_worksheet *m_hoja = nullptr;
    lxw_format *m_titulo = nullptr;
    lxw_format *m_encabezado = nullptr;
    lxw_format *m_dato = nullptr;
};

QString TextoError(lxw_error error)
{
    return QString::fromUtf8(lxw_strerror(error));
}

// Copies the finished workbook over the target in one step, so a failure
// leaves any earlier file there as it was.
bool Publicar(const QString &origen, const QString &destino, QString &error)
{
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly)) {
        error = entrada.errorString();
        return false;
    }
    return EscribirArchivoEntero(destino, entrada.readAll(), &error);
}

// Writes every row of the query, already on its first row, into the
// workbook at archivo. Empty when done, else the failure's description.
QString EscribirLibro(Consulta &q, const QString &tabla, const QStringList &campos, const QString &archivo)
{
    // Every write runs only while e is still LXW_NO_ERROR, so the first failure stops all later
    // writes and is the one reported.
    Libro libro(archivo);
    if (!libro.Valido())
        return TextoError(LXW_ERROR_CREATING_XLSX_FILE);
    lxw_error e = libro.Titulo(FilaContribuyente, NombreContribuyente);
    if (e == LXW_NO_ERROR)
        e = libro.Titulo(FilaTitulo, u"CATALOGO DE "_s + tabla);
    for (int c = 0; c < campos.size() && e == LXW_NO_ERROR; ++c)
        e = libro.Encabezado(static_cast<lxw_col_t>(c), campos.at(c));
    // A do-while is used because the caller has already moved to the first row. For example, three
    // records fill rows 7, 8 and 9, and the loop stops when the third call to Siguiente returns
    // false.
    lxw_row_t fila = PrimeraFilaDatos;
    do {
        for (int c = 0; c < campos.size() && e == LXW_NO_ERROR; ++c)
            e = libro.Dato(fila, static_cast<lxw_col_t>(c), q.Valor(c));
        ++fila;
    } while (e == LXW_NO_ERROR && q.Siguiente());
    // On a write failure the function returns without calling Cerrar, and Libro's destructor
    // closes the partial workbook.
    if (e != LXW_NO_ERROR)
        return TextoError(e);
    e = libro.Cerrar();
    return e == LXW_NO_ERROR ? QString() : TextoError(e);
}

} // namespace

void InicializaArregloExportar()
{
    CamposExportar.clear();
    NumCamposExportar = 0;
}

// Example: NumCamposExportar 5 with only 3 names gives a 3-name list, and 3 ≠ 5 rejects it. A
// count of 0 gives an empty list, and a negative count fails the size check.
void ExportaCatalogoExcel(const QString &tabla, const QString &ruta)
{
    // The names reach the statement as text: only plain identifiers pass.
    const QStringList campos = CamposExportar.mid(0, NumCamposExportar);
    if (campos.isEmpty() || campos.size() != NumCamposExportar) {
        Avisar(u"No hay columnas que exportar del Catalogo "_s + tabla);
        return;
    }
    // The table name is checked together with the columns, because both are pasted into the
    // statement.
    for (const QString &nombre : QStringList{tabla} + campos) {
        if (!Dialecto::EsIdentificadorSimple(nombre)) {
            Avisar(u"El nombre \""_s + nombre + u"\" no es una tabla ni una columna válida"_s);
            return;
        }
    }

    Consulta q(u"SELECT "_s + campos.join(u',') + u" FROM "_s + tabla + u" ORDER BY "_s + campos.first());
    if (!q.Ejecutar()) {
        Avisar(q.Error().descripcion());
        return;
    }
    // An empty table produces a message and no workbook at all.
    if (!q.Siguiente()) {
        Avisar(u"No existen registros en el Catalogo..."_s);
        return;
    }

    QTemporaryDir temporal;
    QString error;
    // A temporary directory that cannot be created is reported through the same error text as a
    // write failure.
    if (!temporal.isValid())
        error = temporal.errorString();
    else
        error = EscribirLibro(q, tabla, campos, temporal.filePath(u"libro.xlsx"_s));
    // Every row is read even when the writing stopped: a half-read SQLite
    // statement would hold its read lock.
    while (q.Siguiente()) {
    }
    // Publicar runs only after a complete workbook exists; otherwise the target path is never
    // touched.
    if (error.isEmpty())
        Publicar(temporal.filePath(u"libro.xlsx"_s), ruta, error);
    Avisar(error.isEmpty() ? u"Catalogo Exportado..."_s : error);
}

// Examples: "a.XLSX" is kept as it is, "a.XLS" becomes "a.xlsx" (chopped(4) drops ".XLS"), and "a"
// becomes "a.xlsx".
QString RutaLibroExcel(const QString &elegida)
{
    if (elegida.endsWith(u".xlsx"_s, Qt::CaseInsensitive))
        return elegida;
    if (elegida.endsWith(u".xls"_s, Qt::CaseInsensitive))
        return elegida.chopped(4) + u".xlsx"_s;
    return elegida + u".xlsx"_s;
}

void ExportarCatalogo(QWidget *ventana, const QString &tabla, const QStringList &campos, QLabel *lblDireccion)
{
    TablaExportar = tabla;
    const QString elegida = Dialogos::Actual().GuardarArchivo(ventana, QString(),
                                                              u"Reporte"_s + tabla + u".xlsx"_s, u"*.xlsx"_s);
    // An empty answer means the dialog was cancelled. A name made only of spaces returns silently
    // at the next check.
    if (elegida.isEmpty()) {
        Mensajes::Mostrar(u" Se presionó cancelar "_s, Mensajes::Icono::Informacion);
        return;
    }
    if (elegida.trimmed().isEmpty())
        return;
    const QString ruta = RutaLibroExcel(elegida);
    if (lblDireccion)
        lblDireccion->setText(ruta);

    // Clearing and then refilling makes NumCamposExportar equal the list size, so the count check
    // in ExportaCatalogoExcel fails only when campos is empty.
    InicializaArregloExportar();
    CamposExportar = campos;
    NumCamposExportar = static_cast<int>(campos.size());

    // The wait cursor stays on for the whole export, including any message box it shows, and is
    // restored afterwards.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ExportaCatalogoExcel(TablaExportar, ruta);
    QApplication::restoreOverrideCursor();
}

} // namespace ModEstandar
