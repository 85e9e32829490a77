/*
 * Reads the first sheet of an .xlsx into a Hoja by extracting its XML parts with the unzip tool
 * and parsing them with QXmlStreamReader. Shared strings and cell formats are first read into
 * lists by index. Then each cell of sheet1 becomes the text of its value and its format's look,
 * keyed by the cell's reference, and the row numbers are collected apart. CeldasDistintas checks
 * expected cell texts against these and lists each mismatch.
 */
#include "LibroXlsx.h"

#include <QDebug>
#include <QProcess>
#include <QStringList>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;

namespace {

QByteArray Parte(const QString &libro, const QString &parte)
{
    // unzip -p writes the part to standard output; a missing part gives a nonzero exit, and a
    // missing tool a failed wait, either way an empty result with a warning.
    QProcess unzip;
    unzip.start(u"unzip"_s, {u"-p"_s, libro, parte});
    // The wait is capped at 30 seconds.
    if (!unzip.waitForFinished(30000) || unzip.exitCode() != 0) {
        qWarning() << "unzip" << parte << unzip.readAllStandardError();
        return {};
    }
    return unzip.readAllStandardOutput();
}

QStringList LeerCadenas(const QByteArray &xml)
{
    QStringList cadenas;
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        // Each si starts a new string, and every t inside it, as in rich-text runs, is appended to
        // that string, so list positions match shared-string indexes; a t outside any si is
        // ignored.
        if (r.isStartElement() && r.name() == u"si")
            cadenas.append(QString());
        else if (r.isStartElement() && r.name() == u"t" && !cadenas.isEmpty())
            cadenas.last() += r.readElementText();
    }
    return cadenas;
}

// The look of each cell format: "negrita 9 FFFF0000 centerContinuous".
QStringList LeerEstilos(const QByteArray &xml)
{
    QStringList fuentes;
    QStringList estilos;
    QXmlStreamReader r(xml);
    bool enFuentes = false;
    bool enCeldas = false;
    while (!r.atEnd()) {
        r.readNext();
        const auto nombre = r.name();
        // Closing fonts or cellXfs ends that section, so xf elements elsewhere, such as in
        // cellStyleXfs, are not taken as cell formats.
        if (r.isEndElement()) {
            if (nombre == u"fonts")
                enFuentes = false;
            if (nombre == u"cellXfs")
                enCeldas = false;
            continue;
        }
        if (!r.isStartElement())
            continue;
        const auto a = r.attributes();
        // A font's text builds up in element order: "negrita " for b, then the size, then a space
        // and the rgb color, giving "negrita 9 FFFF0000"; theme colors add nothing. Each cellXfs
        // xf takes its font's text by fontId ("?" when out of range), and an alignment adds a
        // space and its horizontal value to the last xf.
        if (nombre == u"fonts")
            enFuentes = true;
        else if (nombre == u"cellXfs")
            enCeldas = true;
        else if (enFuentes && nombre == u"font")
            fuentes.append(QString());
        else if (enFuentes && nombre == u"b")
            fuentes.last() += u"negrita "_s;
        else if (enFuentes && nombre == u"sz")
            fuentes.last() += a.value(u"val"_s).toString();
        else if (enFuentes && nombre == u"color" && a.hasAttribute(u"rgb"_s))
            fuentes.last() += u' ' + a.value(u"rgb"_s).toString();
        else if (enCeldas && nombre == u"xf")
            estilos.append(fuentes.value(a.value(u"fontId"_s).toInt(), u"?"_s));
        else if (enCeldas && nombre == u"alignment")
            estilos.last() += u' ' + a.value(u"horizontal"_s).toString();
    }
    return estilos;
}

} // namespace

Hoja LeerHoja(const QString &libro)
{
    Hoja hoja;
    const QByteArray xmlHoja = Parte(libro, u"xl/worksheets/sheet1.xml"_s);
    const QStringList cadenas = LeerCadenas(Parte(libro, u"xl/sharedStrings.xml"_s));
    const QStringList estilos = LeerEstilos(Parte(libro, u"xl/styles.xml"_s));
    // Any of the three parts coming back empty, including a workbook with no shared strings at
    // all, counts as an error.
    if (xmlHoja.isEmpty() || cadenas.isEmpty() || estilos.isEmpty()) {
        hoja.error = u"al libro le faltan partes"_s;
        return hoja;
    }
    QXmlStreamReader r(xmlHoja);
    QString ref, tipo, estilo, valor;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == u"row") {
            // Rows are recorded by their 1-based r number, even a row with no cells.
            hoja.filas.insert(r.attributes().value(u"r"_s).toInt());
        } else if (r.isStartElement() && r.name() == u"c") {
            const auto a = r.attributes();
            ref = a.value(u"r"_s).toString();
            tipo = a.value(u"t"_s).toString();
            // A missing s reads as 0, the first cell format.
            estilo = estilos.value(a.value(u"s"_s).toInt(), u"?"_s);
            // Clearing here means a cell without v, such as a styled blank or an inline string, is
            // stored with an empty value.
            valor.clear();
        } else if (r.isStartElement() && r.name() == u"v") {
            const QString v = r.readElementText();
            // Values are tagged by type: a shared string as ' plus its text, a number as # plus
            // its digits, any other type as type:value. A bold 9-point shared string "Total" thus
            // reads "'Total | negrita 9".
            if (tipo == u"s")
                valor = u'\'' + cadenas.value(v.toInt(), u"?"_s);
            else if (tipo.isEmpty() || tipo == u"n")
                valor = u'#' + v;
            else
                valor = tipo + u':' + v;
        } else if (r.isEndElement() && r.name() == u"c") {
            // The text is stored as the cell ends, once its value and style are both known.
            hoja.celdas.insert(ref, valor + u" | "_s + estilo);
        }
    }
    // A parse error is reported, but the cells read before it are kept.
    if (r.hasError())
        hoja.error = r.errorString();
    return hoja;
}

QStringList CeldasDistintas(const Hoja &hoja, const QList<QPair<QString, QString>> &esperadas)
{
    QStringList distintas;
    for (const auto &[celda, esperada] : esperadas) {
        // A cell absent from the sheet reads "(sin celda)"; a mismatch is listed as, say, "B2 #3 |
        // 9 <> #4 | 9".
        const QString hallada = hoja.celdas.value(celda, u"(sin celda)"_s);
        if (hallada != esperada)
            distintas << celda + u' ' + hallada + u" <> "_s + esperada;
    }
    return distintas;
}
