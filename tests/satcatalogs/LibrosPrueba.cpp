#include "LibrosPrueba.h"

#include "BaseDePrueba.h"

#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/PasosEsquema.h"

#include <QFile>

#include <xlsxwriter.h>

HojaPrueba Hoja(const QString &nombre, const QStringList &cabecera, const QList<QVariantList> &filas)
{
    HojaPrueba hoja{nombre, {}};
    QVariantList titulos;
    for (const QString &t : cabecera)
        titulos << t;
    hoja.filas << titulos << filas;
    return hoja;
}

bool EscribirXlsx(const QString &ruta, const QList<HojaPrueba> &hojas, bool memoriaConstante)
{
    QFile::remove(ruta);
    lxw_workbook_options opciones{};
    opciones.constant_memory = memoriaConstante ? LXW_TRUE : LXW_FALSE;
    const QByteArray nombreArchivo = QFile::encodeName(ruta);
    lxw_workbook *libro = workbook_new_opt(nombreArchivo.constData(), &opciones);
    if (!libro)
        return false;
    for (const HojaPrueba &hoja : hojas) {
        lxw_worksheet *hojaLibro = workbook_add_worksheet(libro, hoja.nombre.toUtf8().constData());
        if (!hojaLibro) {
            workbook_close(libro);
            return false;
        }
        for (qsizetype f = 0; f < hoja.filas.size(); ++f) {
            for (qsizetype c = 0; c < hoja.filas[f].size(); ++c) {
                const QVariant &v = hoja.filas[f][c];
                const auto fila = static_cast<lxw_row_t>(f);
                const auto columna = static_cast<lxw_col_t>(c);
                if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                    v.typeId() == QMetaType::LongLong)
                    worksheet_write_number(hojaLibro, fila, columna, v.toDouble(), nullptr);
                else if (v.isValid() && !v.toString().isEmpty())
                    worksheet_write_string(hojaLibro, fila, columna, v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    return workbook_close(libro) == LXW_NO_ERROR;
}

bool CrearTablasCatalogo()
{
    Mod_Tablas_Catalogos_33::CrearTablasCatalogos33();
    Mod_Tablas_Complemento_CE::CrearTablasComercioExterior();
    Mod_Tablas_Catalogos_40::CrearTablasCatalogos40();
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
            celdas << (decimales.contains(nombres[i].trimmed()) ? ModEstandar::LeerImporte(v, 6).Texto()
                                                                : v.toString());
        }
        filas << celdas.join(u'|');
    }
    filas.sort();
    return filas;
}
