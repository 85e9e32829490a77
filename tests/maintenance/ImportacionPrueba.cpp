/*
 * Builds and inspects the material of the import tests. EscribirLibro turns maps keyed by heading
 * into a one-sheet workbook, taking the sheet name and headings from the catalog in its second
 * form. AgrandarCelda edits that workbook's zipped XML parts directly, placing text longer than a
 * spreadsheet writer allows. EsquemaImportacion prepares the tables to import into. Columna and
 * ColumnasDistintas read a stored row back as text for comparison with expected values.
 */
#include "ImportacionPrueba.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"
#include "HojasPrueba.h"

#include "core/db/Importes.h"
#include "core/db/PasosEsquema.h"

#include <QFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

using namespace Qt::StringLiterals;

bool EscribirLibro(const QString &ruta, const QString &hoja, const QList<QVariantMap> &filas,
                   const QStringList &encabezados)
{
    QList<QVariantList> renglones;
    for (const QVariantMap &fila : filas) {
        QVariantList celdas;
        for (const QString &encabezado : encabezados)
            celdas << fila.value(encabezado.trimmed().toUpper());
        renglones << celdas;
    }
    const QList<HojaPrueba> hojas = {Hoja(hoja, encabezados, renglones)};
    return ruta.endsWith(u".xls"_s) ? EscribirXls(ruta, hojas) : EscribirXlsx(ruta, hojas);
}

bool EscribirLibro(const QString &ruta, ModImportacion::Catalogo catalogo, const QList<QVariantMap> &filas)
{
    return EscribirLibro(ruta, ModImportacion::Hoja(catalogo), filas, ModImportacion::Encabezados(catalogo));
}

bool AgrandarCelda(const QString &ruta, const QString &marca, const QString &texto)
{
    int error = 0;
    // The workbook must be a zip archive for this to work; if it cannot be opened, the result is
    // false.
    zip_t *zip = zip_open(QFile::encodeName(ruta).constData(), 0, &error);
    if (!zip)
        return false;
    // The mark is escaped as it would appear in XML text, for example & as &amp;, so it matches
    // the stored bytes.
    const QByteArray buscada = marca.toHtmlEscaped().toUtf8();
    bool puesta = false;
    const zip_int64_t partes = zip_get_num_entries(zip, 0);
    // Only the first XML part that contains the mark is changed; within that part, every
    // occurrence is replaced.
    for (zip_int64_t i = 0; i < partes && !puesta; ++i) {
        const QByteArray nombre = zip_get_name(zip, zip_uint64_t(i), 0);
        zip_stat_t estado;
        if (!nombre.endsWith(".xml") || zip_stat_index(zip, zip_uint64_t(i), 0, &estado) != 0)
            continue;
        zip_file_t *archivo = zip_fopen_index(zip, zip_uint64_t(i), 0);
        if (!archivo)
            break;
        QByteArray xml(qsizetype(estado.size), Qt::Uninitialized);
        const zip_int64_t leidos = zip_fread(archivo, xml.data(), estado.size);
        zip_fclose(archivo);
        // A short read or a part without the mark moves on to the next part.
        if (leidos != zip_int64_t(estado.size) || !xml.contains(buscada))
            continue;
        xml.replace(buscada, texto.toHtmlEscaped().toUtf8());
        // libzip frees the bytes it was given once it has written them.
        void *bytes = std::malloc(size_t(xml.size()));
        if (!bytes)
            break;
        std::memcpy(bytes, xml.constData(), size_t(xml.size()));
        // The final 1 hands the buffer to libzip; if no source is created, the buffer is still
        // owned here and freed.
        zip_source_t *fuente = zip_source_buffer(zip, bytes, zip_uint64_t(xml.size()), 1);
        if (!fuente) {
            std::free(bytes);
            break;
        }
        if (zip_file_replace(zip, zip_uint64_t(i), fuente, 0) != 0) {
            // A source that was not used in the replacement remains the caller's to free.
            zip_source_free(fuente);
            break;
        }
        puesta = true;
    }
    // With nothing replaced, the archive is discarded unwritten and the file stays as it was.
    if (!puesta) {
        zip_discard(zip);
        return false;
    }
    // The new contents are written to disk only when the archive is closed.
    return zip_close(zip) == 0;
}

bool EsquemaImportacion()
{
    if (!PrepararArticulos())
        return false;
    ModEstandar::CrearIndicesArticulos();
    return true;
}

QString Columna(const QString &tabla, const QString &columna, qint32 id)
{
    // The table and column names are pasted into the SQL; only the id is bound.
    const QVariant v = Valor(u"SELECT "_s + columna + u" FROM "_s + tabla + u" WHERE ID = ?"_s, {id});
    if (v.isNull())
        return u"<nulo>"_s;
    static const QStringList importes = {u"PRECIO"_s,  u"PGRAVADO"_s, u"PDESCUENTO"_s,      u"PRECIO2"_s,
                                         u"PRECIO3"_s, u"PRECIO4"_s,  u"PRECIO5"_s,         u"PRECIO6"_s,
                                         u"COSTOULTIMO"_s, u"COSTOPROMEDIO"_s, u"COSTOACUMULADO"_s,
                                         u"LIMITEDECREDITO"_s};
    // Amounts are read with 4 decimals and normalized, so a stored 12.5000 and 12.5 both give
    // "12.5".
    if (importes.contains(columna))
        return ModEstandar::LeerImporte(v, 4).Normalizado().Texto();
    return v.toString();
}

QString ColumnasDistintas(const QString &tabla, qint32 id, const QVariantMap &esperadas)
{
    QStringList distintas;
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it) {
        const QString leida = Columna(tabla, it.key(), id);
        // Each expected value is compared by its toString() against the text that Columna returns.
        if (leida != it.value().toString())
            distintas << it.key() + u": "_s + leida + u" <> "_s + it.value().toString();
    }
    return distintas.join(u"; "_s);
}
