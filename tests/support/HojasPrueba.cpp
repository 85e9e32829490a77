#include "HojasPrueba.h"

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
