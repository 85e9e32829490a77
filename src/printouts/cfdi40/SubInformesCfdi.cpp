/*
 * Builds a sub-report's header and detail band from one list of columns, so each caption and its
 * field share a left edge and a width.
 */
#include "SubInformesCfdi.h"

using namespace Qt::StringLiterals;

namespace SubInformesCfdi {

namespace {

constexpr int Alto = 190;

EtiquetaInforme *Titulo(SeccionInforme &seccion, const QString &nombre, const QRect &lugar,
                        const QString &texto)
{
    auto *etiqueta = seccion.Agregar<EtiquetaInforme>(nombre, lugar, texto);
    // Bold 7-point Arial with wrapping off, so a long caption stays on one line.
    etiqueta->Font = QFont(u"Arial"_s, 7, QFont::Bold);
    etiqueta->WordWrap = false;
    return etiqueta;
}

} // namespace

GrupoInforme &Armar(Informe &informe, const QString &nombreTitulo, const QString &titulo,
                    const QList<Columna> &columnas)
{
    GrupoInforme &grupo = informe.AgregarGrupo(u"GroupHeader1"_s, u"GroupFooter1"_s);
    // Two rows fit in the header: the title at 0 and the captions at 200 (Alto + 10), with 10 left
    // below them, so 2*190+20 = 400.
    grupo.Encabezado.Height = 2 * Alto + 20;
    Titulo(grupo.Encabezado, nombreTitulo, QRect(0, 0, 3000, Alto), titulo);
    informe.Detail.Height = Alto;
    for (const Columna &c : columnas) {
        Titulo(grupo.Encabezado, c.titulo, QRect(c.left, Alto + 10, c.ancho, Alto), c.texto);
        auto *campo = informe.Detail.Agregar<CampoInforme>(c.campo, QRect(c.left, 0, c.ancho, Alto),
                                                           c.columna, c.patron);
        campo->Font = QFont(u"Arial"_s, 7);
        campo->WordWrap = false;
    }
    return grupo;
}

} // namespace SubInformesCfdi
