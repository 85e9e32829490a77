/*
 * Builds small documents by hand, so preview and export tests need no report run. Text, rectangle
 * and image items get their type and place. Paginas wraps lists of items into a shared document
 * titled "Prueba", one page per list. Salida runs an external program and returns its standard
 * output, and TextoPdf uses it to read a PDF back as normalized text.
 */
#include "DocumentoPrueba.h"

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace DocumentoPrueba {

ElementoDocumento Texto(const QString &texto, const QRect &lugar, double puntos)
{
    ElementoDocumento elemento;
    elemento.tipo = ElementoDocumento::Tipo::Texto;
    elemento.texto = texto;
    elemento.lugar = lugar;
    // Text items always use the Liberation Sans family at the given point size.
    elemento.letra = QFont(u"Liberation Sans"_s);
    elemento.letra.setPointSizeF(puntos);
    return elemento;
}

ElementoDocumento Rectangulo(const QRect &lugar, const QColor &fondo)
{
    ElementoDocumento elemento;
    elemento.tipo = ElementoDocumento::Tipo::Rectangulo;
    elemento.lugar = lugar;
    elemento.fondo = fondo;
    elemento.grosor = 0;
    return elemento;
}

ElementoDocumento Imagen(const QRect &lugar, const QColor &color)
{
    ElementoDocumento elemento;
    elemento.tipo = ElementoDocumento::Tipo::Imagen;
    elemento.lugar = lugar;
    // An 8 by 8 image filled with one color.
    elemento.imagen = QImage(8, 8, QImage::Format_RGB32);
    elemento.imagen.fill(color);
    return elemento;
}

DocumentoCompartido Paginas(const QList<QList<ElementoDocumento>> &paginas)
{
    auto documento = std::make_shared<Documento>();
    documento->titulo = u"Prueba"_s;
    for (const auto &elementos : paginas)
        documento->paginas.append(PaginaDocumento{elementos});
    return documento;
}

DocumentoCompartido Numeradas(int n)
{
    QList<QList<ElementoDocumento>> paginas;
    for (int i = 1; i <= n; ++i)
        paginas.append({Texto(u"Página %1 de %2"_s.arg(i).arg(n), QRect(720, 720, 4000, 300))});
    return Paginas(paginas);
}

std::optional<QByteArray> Salida(const QString &programa, const QStringList &argumentos)
{
    QProcess proceso;
    proceso.start(programa, argumentos);
    // The program gets at most 60000 ms. A timeout, a crash or a nonzero exit code prints the
    // program, its arguments, the error and its standard error, then gives nothing.
    if (!proceso.waitForFinished(60000) || proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0) {
        qWarning() << programa << argumentos << proceso.errorString() << proceso.readAllStandardError();
        return std::nullopt;
    }
    return proceso.readAllStandardOutput();
}

QString TextoPdf(const QString &archivo)
{
    // The "-" output argument makes pdftotext write to standard output.
    const auto salida = Salida(u"pdftotext"_s, {u"-layout"_s, archivo, u"-"_s});
    // On failure, a marker string is returned in place of the text, so a comparison fails and
    // shows it.
    if (!salida)
        return u"<pdftotext falló>"_s;
    QStringList lineas;
    for (QString linea : QString::fromUtf8(*salida).split(u'\n')) {
        // simplified trims both ends and shortens each inner run of blanks to one, so "  Total
        // 10 " becomes "Total 10". Lines left empty are dropped.
        linea = linea.simplified();
        if (!linea.isEmpty())
            lineas << linea;
    }
    return lineas.join(u'\n');
}

} // namespace DocumentoPrueba
