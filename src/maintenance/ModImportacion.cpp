/*
 * Runs one import of articles or customers from a workbook and builds the texts shown afterwards.
 * Importar takes each step in turn: it checks the path, opens the workbook, finds the catalog's
 * sheet, reads it under the catalog's headings, reports missing headings, then converts and checks
 * every row. Only when no row was refused does it hand the rows to Guardar. Each failing step
 * stops with its own Fin, so the later fields of Resultado keep their defaults. Renglones keeps
 * values packed, and Dato turns one back into the variant a query binds.
 */
#include "ModImportacion.h"

#include "ImportacionCampos.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace ModImportacion {

using namespace ImportacionCampos;

QString Hoja(Catalogo catalogo)
{
    // Any catalog other than Articulos reads the CLIENTES sheet.
    return catalogo == Catalogo::Articulos ? u"ARTICULOS"_s : u"CLIENTES"_s;
}

QStringList Encabezados(Catalogo catalogo)
{
    QStringList encabezados;
    // Headings keep the order of Campos, so heading c matches field c, which EncabezadosFaltantes
    // relies on when it looks up column c.
    for (const Campo &campo : Campos(catalogo))
        encabezados << campo.encabezado;
    return encabezados;
}

QStringList Columnas(Catalogo catalogo)
{
    QStringList columnas;
    for (const Destino &destino : Destinos(catalogo))
        columnas << destino.columna;
    return columnas;
}

QString CONVERTIRMAY(const QString &texto)
{
    // Most texts need none of it: one look at every character first.
    bool cambia = false;
    // The scan stops at the first character that would change. For example, "casa  azul" stops at
    // its double blank, while a text with nothing to change is returned as it came, without a
    // copy.
    for (qsizetype i = 0; i < texto.size() && !cambia; ++i) {
        const char16_t c = texto[i].unicode();
        cambia = c == u'á' || c == u'é' || c == u'í' || c == u'ó' || c == u'ú' || c == 0xA0 ||
                 (c == u' ' && i + 1 < texto.size() && texto[i + 1] == u' ');
    }
    if (!cambia)
        return texto;
    QString limpio = texto;
    static const QString minusculas = u"áéíóú"_s;
    static const QString mayusculas = u"ÁÉÍÓÚ"_s;
    for (qsizetype i = 0; i < minusculas.size(); ++i)
        limpio.replace(minusculas[i], mayusculas[i]);
    limpio.replace(QChar(0xA0), u' ');
    // Each pass turns a run of n blanks into ceil(n/2) blanks. A run of 16 blanks goes 8, 4, 2, 1,
    // but a run of 17 ends as 2.
    for (int vuelta = 0; vuelta < 4; ++vuelta)
        limpio.replace(u"  "_s, u" "_s);
    return limpio;
}

QVariant Renglones::Dato(qsizetype renglon, qsizetype columna) const
{
    const Valor &valor = En(renglon, columna);
    // Entero is bound as a qint32, and Texto is decoded from its UTF-8 slice of textos. Nulo falls
    // through to an invalid QVariant.
    switch (valor.tipo) {
    case Valor::Tipo::Entero:
        return qint32(valor.entero);
    case Valor::Tipo::Texto: {
        const std::string_view texto = Texto(valor);
        return QString::fromUtf8(texto.data(), qsizetype(texto.size()));
    }
    case Valor::Tipo::Nulo:
        break;
    }
    return {};
}

QVariantList Renglones::Datos(qsizetype renglon) const
{
    QVariantList datos;
    // Gives one variant per column, ancho of them, in Columnas order.
    for (qsizetype c = 0; c < ancho; ++c)
        datos << Dato(renglon, c);
    return datos;
}

QStringList EncabezadosFaltantes(Catalogo catalogo, const LibroExcel::HojaCompacta &hoja)
{
    QStringList faltantes;
    const QList<Campo> &campos = Campos(catalogo);
    // value() gives -1 both for a column index past the end of columnas and for a heading stored
    // as not found, so either case counts as missing.
    for (qsizetype c = 0; c < campos.size(); ++c)
        if (hoja.columnas.value(c, -1) < 0)
            faltantes << campos[c].encabezado;
    return faltantes;
}

Renglones Convertir(Catalogo catalogo, const LibroExcel::Hoja &hoja)
{
    // The whole sheet is first compacted under the catalog's headings, so both overloads run the
    // same conversion.
    return Convertir(catalogo, LibroExcel::Compactar(hoja, Encabezados(catalogo)));
}

Resultado Importar(Catalogo catalogo, const QString &ruta)
{
    Resultado resultado;
    const QFileInfo archivo(ruta);
    if (ruta.trimmed().isEmpty() || !archivo.exists() || archivo.isDir()) {
        resultado.fin = Resultado::Fin::SinArchivo;
        return resultado;
    }
    LibroExcel libro;
    if (!libro.Abrir(ruta)) {
        resultado.razon = libro.Razon();
        // An empty reason from the reader is read as a workbook kind it cannot handle. Any reason
        // means it tried and failed.
        resultado.fin = resultado.razon.isEmpty() ? Resultado::Fin::SinProveedor : Resultado::Fin::LibroIlegible;
        return resultado;
    }
    // The sheet is looked up before it is read, so a missing sheet is told apart from a read
    // failure.
    if (libro.IndiceHoja(Hoja(catalogo)) < 0) {
        resultado.fin = Resultado::Fin::SinHoja;
        return resultado;
    }
    const std::optional<LibroExcel::HojaCompacta> hoja = libro.LeerHojaCompacta(Hoja(catalogo), Encabezados(catalogo));
    if (!hoja) {
        resultado.fin = Resultado::Fin::ErrorLectura;
        return resultado;
    }
    resultado.faltantes = EncabezadosFaltantes(catalogo, *hoja);
    if (!resultado.faltantes.isEmpty()) {
        resultado.fin = Resultado::Fin::SinEncabezados;
        return resultado;
    }
    const Renglones renglones = Convertir(catalogo, *hoja);
    // Set before the empty and refused checks, so Resumen shows the processed count even when
    // nothing was stored.
    resultado.totalRegistros = renglones.procesados;
    if (renglones.procesados == 0) {
        resultado.fin = Resultado::Fin::SinRegistros;
        return resultado;
    }
    // A single refused row stops the import before Guardar, so nothing is written.
    if (!renglones.errores.isEmpty()) {
        resultado.fin = Resultado::Fin::ConErrores;
        resultado.errores = renglones.errores;
        return resultado;
    }
    if (!Guardar(catalogo, renglones, &resultado.totalRegistrados, &resultado.error)) {
        resultado.fin = Resultado::Fin::ErrorBaseDatos;
        // Any count Guardar reached is cleared, since its transaction kept no row.
        resultado.totalRegistrados = 0;
        return resultado;
    }
    resultado.fin = Resultado::Fin::Importado;
    return resultado;
}

QString MensajeErrores(const QStringList &errores)
{
    if (errores.isEmpty())
        return u"No se encontraron errores \r"_s;
    QString mensaje;
    for (qsizetype i = 0; i < errores.size() && i < MaximoErrores; ++i)
        mensaje += errores[i] + u'\r';
    // With 25 errors, the first 20 lines are followed by "y 5 renglones más con errores".
    if (errores.size() > MaximoErrores)
        mensaje += u"y "_s + QString::number(errores.size() - MaximoErrores) + u" renglones más con errores\r"_s;
    return mensaje;
}

QString Resumen(const Resultado &resultado)
{
    // Each count as the old number-to-text wrote it: a blank for the sign.
    const auto cuenta = [](qint32 n) -> QString { return (n < 0 ? QString() : u" "_s) + QString::number(n); };
    return u"Total Documentos: "_s + cuenta(resultado.totalRegistros) + u"\rTotal Documentos Registrados: "_s +
           cuenta(resultado.totalRegistrados) + u"\rMensaje de error:\r"_s + MensajeErrores(resultado.errores);
}

} // namespace ModImportacion
