/*
 * Reads a laid-out document by walking its pages and their items. Each helper filters by item type
 * or control name, or, for Bandas, by section and row. Every function only reads the document.
 */
#include "ArbolInforme.h"

namespace ArbolInforme {

FilasInforme Filas(const QStringList &columnas, const QList<QVariantList> &filas)
{
    FilasInforme f;
    f.columnas = columnas;
    f.filas = filas;
    return f;
}

QStringList Textos(const Documento &documento, int pagina)
{
    QStringList textos;
    // QList::value gives an empty page for an index out of range, so a missing page yields an
    // empty list.
    for (const ElementoDocumento &e : documento.paginas.value(pagina).elementos)
        if (e.tipo == ElementoDocumento::Tipo::Texto)
            textos << e.texto;
    return textos;
}

QStringList TextosDe(const Documento &documento, const QString &control)
{
    QStringList textos;
    for (const PaginaDocumento &p : documento.paginas)
        for (const ElementoDocumento &e : p.elementos)
            if (e.control == control)
                textos << e.texto;
    return textos;
}

QStringList Bandas(const Documento &documento)
{
    QStringList bandas;
    QString anterior;
    for (const PaginaDocumento &p : documento.paginas) {
        for (const ElementoDocumento &e : p.elementos) {
            // A row of -1 or less means the band has no row. For example, items of Detail row 0,
            // Detail row 0 and Detail row 1 yield "Detail#0" and then "Detail#1".
            const QString banda = e.fila < 0 ? e.seccion : e.seccion + u'#' + QString::number(e.fila);
            if (banda != anterior)
                bandas << banda;
            anterior = banda;
        }
        // Clearing at each page's end makes a band that continues onto the next page appear again
        // there.
        anterior.clear();
    }
    return bandas;
}

QList<QRect> Lugares(const Documento &documento, int pagina, const QString &control)
{
    QList<QRect> lugares;
    for (const ElementoDocumento &e : documento.paginas.value(pagina).elementos)
        if (e.control == control)
            lugares << e.lugar;
    return lugares;
}

const ElementoDocumento *Elemento(const Documento &documento, int pagina, const QString &control)
{
    // The bounds check comes before at(). The pointer returned points into the document and is
    // valid only while the document is unchanged.
    if (pagina < 0 || pagina >= documento.paginas.size())
        return nullptr;
    for (const ElementoDocumento &e : documento.paginas.at(pagina).elementos)
        if (e.control == control)
            return &e;
    return nullptr;
}

} // namespace ArbolInforme
