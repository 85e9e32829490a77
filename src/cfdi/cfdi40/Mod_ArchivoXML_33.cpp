/*
 * Shared helpers for the CFDI writers: two escapers that turn reserved characters into entities,
 * and a converter that reads a printed temporary file whole, splits it into lines, writes them as
 * UTF-8 and then deletes the temporary file.
 */
#include "Mod_ArchivoXML_33.h"

#include "core/base/ArchivoEntero.h"
#include "core/base/ModStringConverter.h"

#include <QFile>

namespace Mod_ArchivoXML_33 {

QString EscaparXML(const QString &texto)
{
    QString r = texto;
    // The ampersand goes first so the entities added by the later replacements are not escaped
    // again: "<" becomes "&lt;", not "&amp;lt;".
    r.replace(u'&', QStringLiteral("&amp;"));
    r.replace(u'>', QStringLiteral("&gt;"));
    r.replace(u'<', QStringLiteral("&lt;"));
    r.replace(u'"', QStringLiteral("&quot;"));
    r.replace(u'\'', QStringLiteral("&apos;"));
    return r;
}

QString LimpiarTextoXML(const QString &texto, int modo)
{
    const QString marca = QStringLiteral(u"\u00EF\u00BB\u00BF");
    QString r = texto;
    // Mode 2 returns before any escaping or tab removal, so "a\tb" comes back unchanged.
    if (modo == 2)
        return r.remove(marca);
    r.replace(u'&', QStringLiteral("&amp;"));
    r.replace(u'>', QStringLiteral("&gt;"));
    r.replace(u'<', QStringLiteral("&lt;"));
    r.replace(u'\'', QStringLiteral("&apos;"));
    r.remove(marca);
    r.remove(u'\t');
    return r;
}

bool GuardarXMLUTF8(const QString &rutaTemporal, const QString &rutaFinal, QString *error)
{
    QFile temporal(rutaTemporal);
    if (!temporal.open(QIODevice::ReadOnly)) {
        if (error)
            *error = temporal.errorString();
        return false;
    }
    const QString texto = ModStringConverter::ConvertirDesdeAnsi(temporal.readAll());
    temporal.close();

    // A line ends at CR LF or a lone CR; a lone LF stays inside its line.
    QStringList lineas;
    QString linea;
    // For "a\r\nb\rc\n" this gives the lines "a", "b" and "c\n", which are written back as
    // "a\r\nb\r\nc\n\r\n".
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (c != u'\r') {
            linea += c;
            continue;
        }
        lineas.append(linea);
        linea.clear();
        if (i + 1 < texto.size() && texto.at(i + 1) == u'\n')
            ++i;
    }
    // Text that ends in CR leaves linea empty, so no empty last line is added: "a\r\n" yields only
    // "a".
    if (!linea.isEmpty())
        lineas.append(linea);

    QByteArray bytes = QByteArrayLiteral("\xEF\xBB\xBF");
    for (const QString &l : lineas)
        bytes += l.toUtf8() + QByteArrayLiteral("\r\n");
    if (!ModEstandar::EscribirArchivoEntero(rutaFinal, bytes, error))
        return false;
    if (!QFile::remove(rutaTemporal)) {
        if (error)
            *error = temporal.errorString();
        return false;
    }
    return true;
}

} // namespace Mod_ArchivoXML_33
