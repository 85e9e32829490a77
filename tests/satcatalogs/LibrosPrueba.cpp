/*
 * Builds fixtures and probes for the catalog tests: a hand-made .xlsx whose sheet part can be
 * padded to any inflated size, the process's peak resident memory read from /proc, the catalog
 * tables made by the schema steps, and a table dumped as sorted text rows. EscribirXlsxCrudo gives
 * libzip one ParteRellena per part through AgregarParte. libzip calls LeerParte to stat and read
 * each part only when zip_close writes the archive, so a padded part is made piece by piece and
 * never held whole. ReiniciarPicoMemoria is meant to run before PicoMemoria, which reports the
 * peak since then.
 */
#include "LibrosPrueba.h"

#include "BaseDePrueba.h"

#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/PasosEsquema.h"

#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>
#include <zip.h>

#include <cstring>

namespace {

// A part's bytes made as libzip reads them: a head, blanks, a tail.
struct ParteRellena {
    // Bytes at the start of the part, copied as they are.
    QByteArray cabeza;
    // Count of ' ' bytes produced between cabeza and cola; they are never stored, so a part of
    // hundreds of megabytes costs nothing here.
    qint64 blancos = 0;
    QByteArray cola;
    // Offset of the next byte to hand out; ZIP_SOURCE_OPEN sets it back to 0.
    qint64 posicion = 0;

    qint64 Tamano() const { return cabeza.size() + blancos + cola.size(); }

    // Fills destino with up to largo bytes from posicion, walking head, blanks and tail in turn,
    // and returns how many it wrote; it returns 0 once the part is spent, which libzip takes as
    // the end. E.g. head 10, blanks 5, tail 3 (size 18): a read of 12 gives the 10 head bytes and
    // 2 blanks, and the next read of 12 gives 3 blanks and 3 tail bytes and returns 6.
    zip_int64_t Leer(char *destino, zip_uint64_t largo)
    {
        zip_uint64_t escritos = 0;
        while (escritos < largo && posicion < Tamano()) {
            const zip_uint64_t resta = largo - escritos;
            qint64 cuantos = 0;
            if (posicion < cabeza.size()) {
                cuantos = qMin<qint64>(qint64(resta), cabeza.size() - posicion);
                std::memcpy(destino + escritos, cabeza.constData() + posicion, size_t(cuantos));
            } else if (posicion < cabeza.size() + blancos) {
                cuantos = qMin<qint64>(qint64(resta), cabeza.size() + blancos - posicion);
                std::memset(destino + escritos, ' ', size_t(cuantos));
            } else {
                // Offset within cola, once head and blanks are passed.
                const qint64 desde = posicion - cabeza.size() - blancos;
                cuantos = qMin<qint64>(qint64(resta), cola.size() - desde);
                std::memcpy(destino + escritos, cola.constData() + desde, size_t(cuantos));
            }
            escritos += zip_uint64_t(cuantos);
            posicion += cuantos;
        }
        return zip_int64_t(escritos);
    }
};

// libzip's source callback; estado is the ParteRellena that was given to zip_source_function.
zip_int64_t LeerParte(void *estado, void *datos, zip_uint64_t largo, zip_source_cmd_t orden)
{
    auto *parte = static_cast<ParteRellena *>(estado);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        // Rewinds, so each open reads the part from its first byte.
        parte->posicion = 0;
        return 0;
    case ZIP_SOURCE_READ:
        return parte->Leer(static_cast<char *>(datos), largo);
    case ZIP_SOURCE_CLOSE:
        return 0;
    // Reports the whole inflated size up front, from Tamano(), without producing the bytes.
    case ZIP_SOURCE_STAT: {
        auto *estadistica = static_cast<zip_stat_t *>(datos);
        zip_stat_init(estadistica);
        estadistica->size = zip_uint64_t(parte->Tamano());
        estadistica->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR:
        return 2 * sizeof(int);
    // From here on the source owns the part, and this is where it is deleted.
    case ZIP_SOURCE_FREE:
        delete parte;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        // Only reading is offered, so libzip asks nothing else of the source.
        return ZIP_SOURCE_SUPPORTS_READABLE;
    default:
        return -1;
    }
}

// Adds parte under nombre and passes its ownership to the source; it returns false on failure, and
// the part is freed on both failure paths.
bool AgregarParte(zip_t *zip, const char *nombre, ParteRellena *parte)
{
    zip_source_t *fuente = zip_source_function(zip, LeerParte, parte);
    if (!fuente) {
        // No source was made, so no FREE command will reach LeerParte, and the part is freed here.
        delete parte;
        return false;
    }
    if (zip_file_add(zip, nombre, fuente, ZIP_FL_OVERWRITE) < 0) {
        // Freeing the source reaches LeerParte with ZIP_SOURCE_FREE, which deletes the part.
        zip_source_free(fuente);
        return false;
    }
    return true;
}

} // namespace

bool EscribirXlsxCrudo(const QString &ruta, const QString &hoja, const QByteArray &filas, qint64 relleno)
{
    // A leftover file is removed first, and ZIP_TRUNCATE also starts the archive empty.
    QFile::remove(ruta);
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(ruta).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip)
        return false;
    const QByteArray principal = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    const QByteArray relaciones = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    const QByteArray libro = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><workbook xmlns=\"" + principal +
                             "\" xmlns:r=\"" + relaciones + "\"><sheets><sheet name=\"" + hoja.toUtf8() +
                             "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    const QByteArray rels = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\""
                            "http://schemas.openxmlformats.org/package/2006/relationships\"><Relationship "
                            "Id=\"rId1\" Type=\"" + relaciones + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
                            "</Relationships>";
    // The sheet part ends after </sheetData>; the relleno blanks then follow it, before
    // </worksheet>.
    const QByteArray cabeza = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><worksheet xmlns=\"" + principal +
                              "\"><sheetData>" + filas + "</sheetData>";
    // The && stops at the first failure, so later parts are never even allocated; nothing reaches
    // the disk before zip_close.
    const bool ok = AgregarParte(zip, "xl/workbook.xml", new ParteRellena{libro, 0, {}}) &&
                    AgregarParte(zip, "xl/_rels/workbook.xml.rels", new ParteRellena{rels, 0, {}}) &&
                    AgregarParte(zip, "xl/worksheets/sheet1.xml", new ParteRellena{cabeza, relleno, "</worksheet>"});
    if (!ok) {
        zip_discard(zip);
        return false;
    }
    // zip_close is where every part is read and compressed, so a failure there is reported too.
    return zip_close(zip) == 0;
}

void ReiniciarPicoMemoria()
{
    QFile limpiar(QStringLiteral("/proc/self/clear_refs"));
    if (limpiar.open(QIODevice::WriteOnly))
        limpiar.write("5");
}

qint64 PicoMemoria()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return -1;
    // VmHWM is given in kB; the result is in bytes, or -1 when the file or the line is absent.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB")).match(QString::fromLatin1(estado.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() * 1024 : -1;
}

bool CrearTablasCatalogo()
{
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
    // Runs after the schema steps, which must have made CAT_USOCFDI; only the ALTER's outcome is
    // returned.
    return Ejecutar(QStringLiteral("ALTER TABLE CAT_USOCFDI ADD C_REGIMENFISCALRECEPTOR VARCHAR(200)"));
}

QStringList FilasDeTabla(const QString &tabla, const QString &columnas, const QStringList &decimales)
{
    // Names from the tests' own tables.
    Consulta q(QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM ") + tabla);
    q.NumerosExactos();
    if (!q.Ejecutar())
        return {QStringLiteral("<falla> ") + q.Error().descripcion()};
    const QStringList nombres = columnas.split(u',');
    QStringList filas;
    while (q.Siguiente()) {
        QStringList celdas;
        for (qsizetype i = 0; i < nombres.size(); ++i) {
            const QVariant v = q.Valor(static_cast<int>(i));
            // Names are trimmed, so the columns "A, B" match decimales {"B"}. A listed column is
            // read as an amount of 6 decimals; for example 0.08 becomes "0.080000", as the import
            // tests expect.
            celdas << (decimales.contains(nombres[i].trimmed()) ? ModEstandar::LeerImporte(v, 6).Texto()
                                                                : v.toString());
        }
        filas << celdas.join(u'|');
    }
    filas.sort();
    return filas;
}
