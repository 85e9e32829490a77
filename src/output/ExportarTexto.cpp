#include "Exportar.h"

#include "core/base/ModStringConverter.h"

namespace Exportar {

namespace {

// A printed text on one line of the file: its own line breaks become blanks,
// so that each printed row stays one line, as programs that read the file
// line by line, and the removal of empty lines, expect.
QString EnUnaLinea(const QString &texto)
{
    QString linea = texto;
    linea.replace(QLatin1String("\r\n"), QLatin1String(" "));
    linea.replace(u'\n', u' ');
    linea.replace(u'\r', u' ');
    return linea;
}

} // namespace

QString CampoTexto(const QString &texto, const QString &delimitador)
{
    if (delimitador.isEmpty())
        return texto;
    const bool entreComillas =
        texto.contains(delimitador) || texto.contains(u'"') || texto.contains(u'\n') || texto.contains(u'\r');
    if (!entreComillas)
        return texto;
    QString campo = texto;
    campo.replace(u'"', QLatin1String("\"\""));
    return u'"' + campo + u'"';
}

bool Texto(const Documento &documento, const QString &ruta, const OpcionesTexto &opciones, Fallo *fallo)
{
    // A line per row of items, their texts in order, each as a field, joined
    // by the delimiter; a row of blank items, and the gap between two pages,
    // give an empty line.
    QStringList lineas;
    for (qsizetype pagina = 0; pagina < documento.paginas.size(); ++pagina) {
        if (pagina > 0)
            lineas << QString();
        for (const auto &renglon : Renglones(documento.paginas.at(pagina))) {
            QStringList textos;
            bool vacio = true;
            for (const ElementoDocumento *elemento : renglon) {
                textos << CampoTexto(EnUnaLinea(elemento->texto), opciones.delimitador);
                vacio = vacio && elemento->texto.trimmed().isEmpty();
            }
            lineas << (vacio ? QString() : textos.join(opciones.delimitador));
        }
    }
    if (opciones.quitarLineasVacias)
        lineas.removeIf([](const QString &linea) { return linea.isEmpty(); });

    QString texto;
    for (const QString &linea : lineas)
        texto += linea + QLatin1String("\r\n");
    QByteArray bytes;
    if (opciones.unicode) {
        // UTF-16LE behind its byte-order mark, as Windows writes Unicode text.
        bytes = QByteArrayLiteral("\xFF\xFE");
        for (const QChar caracter : texto) {
            bytes.append(static_cast<char>(caracter.unicode() & 0xFF));
            bytes.append(static_cast<char>(caracter.unicode() >> 8));
        }
    } else {
        bytes = ModStringConverter::ConvertirAAnsi(texto);
    }
    return EscribirArchivo(ruta, bytes, fallo);
}

} // namespace Exportar
