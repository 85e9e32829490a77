/*
 * Writes test workbooks in two ways: .xlsx directly with libxlsxwriter, and .xls by feeding the
 * sheets as JSON to a Python script that uses xlwt. Both writers treat Double, Int and LongLong
 * values as numbers and everything else as text. Both leave invalid values and empty texts
 * unwritten, so the two formats hold the same cells for the same sheets.
 */
#include "HojasPrueba.h"

#include "ServidorSMTP.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

using namespace Qt::StringLiterals;

#include <xlsxwriter.h>

HojaPrueba Hoja(const QString &nombre, const QStringList &cabecera, const QList<QVariantList> &filas)
{
    // The heading becomes row 0, so the data rows start at row 1.
    HojaPrueba hoja{nombre, {}};
    QVariantList titulos;
    for (const QString &t : cabecera)
        titulos << t;
    hoja.filas << titulos << filas;
    return hoja;
}

bool EscribirXlsx(const QString &ruta, const QList<HojaPrueba> &hojas, bool memoriaConstante)
{
    // Removing the file first keeps a leftover from an earlier run from being read as this run's
    // output.
    QFile::remove(ruta);
    lxw_workbook_options opciones{};
    // In constant_memory mode libxlsxwriter flushes each row as it goes and writes texts inline,
    // so rows must come in order, as the loop below writes them.
    opciones.constant_memory = memoriaConstante ? LXW_TRUE : LXW_FALSE;
    const QByteArray nombreArchivo = QFile::encodeName(ruta);
    lxw_workbook *libro = workbook_new_opt(nombreArchivo.constData(), &opciones);
    if (!libro)
        return false;
    for (const HojaPrueba &hoja : hojas) {
        // A name the library refuses, such as a duplicate, yields no sheet; the workbook is then
        // closed and the call fails.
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
                // Other numeric types, such as UInt, fall through and are written as their text.
                if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                    v.typeId() == QMetaType::LongLong)
                    worksheet_write_number(hojaLibro, fila, columna, v.toDouble(), nullptr);
                else if (v.isValid() && !v.toString().isEmpty())
                    worksheet_write_string(hojaLibro, fila, columna, v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // The file is only produced at close, so the result of the close is the result of the write.
    return workbook_close(libro) == LXW_NO_ERROR;
}

bool EscribirXls(const QString &ruta, const QList<HojaPrueba> &hojas, QString *error)
{
    // The script reads one JSON object holding the target path and the sheets from standard input,
    // and writes every cell that is neither null nor empty.
    static const char *const Escritor = R"(
import json, sys, xlwt
datos = json.load(sys.stdin)
libro = xlwt.Workbook(encoding="utf-8")
for hoja in datos["hojas"]:
    h = libro.add_sheet(hoja["nombre"])
    for f, fila in enumerate(hoja["filas"]):
        for c, valor in enumerate(fila):
            if valor is not None and valor != "":
                h.write(f, c, valor)
libro.save(datos["ruta"])
)";
    QJsonArray lista;
    for (const HojaPrueba &hoja : hojas) {
        QJsonArray filas;
        for (const QVariantList &fila : hoja.filas) {
            QJsonArray celdas;
            for (const QVariant &v : fila) {
                // Numbers go as JSON numbers so that xlwt writes number cells; invalid values go
                // as null, which the script skips.
                if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Int ||
                    v.typeId() == QMetaType::LongLong)
                    celdas.append(v.toDouble());
                else if (v.isValid())
                    celdas.append(v.toString());
                else
                    celdas.append(QJsonValue());
            }
            filas.append(celdas);
        }
        lista.append(QJsonObject{{u"nombre"_s, hoja.nombre}, {u"filas"_s, filas}});
    }
    QFile::remove(ruta);
    QProcess python;
    // The script is passed with -c, and the data goes on standard input.
    python.start(ServidorSMTP::Python(), {u"-c"_s, QString::fromLatin1(Escritor)});
    python.write(QJsonDocument(QJsonObject{{u"ruta"_s, ruta}, {u"hojas"_s, lista}}).toJson(QJsonDocument::Compact));
    // Closing the channel sends end of input, which lets json.load return.
    python.closeWriteChannel();
    // The call waits up to 60 seconds, and success also requires the file to exist.
    const bool hecho = python.waitForFinished(60000) && python.exitStatus() == QProcess::NormalExit &&
                       python.exitCode() == 0 && QFile::exists(ruta);
    // The error joins QProcess's own message with what Python printed, such as an import error
    // when xlwt is absent.
    if (!hecho && error)
        *error = python.errorString() + u' ' + QString::fromLocal8Bit(python.readAllStandardError());
    return hecho;
}
