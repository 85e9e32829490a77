#pragma once

#include "output/Informe.h"

// What the supplier printouts share: the viewer's tools and keys, and the
// labels and fields they are laid out with.
class InformeProveedor : public Informe {
public:
    void ReportStart() override;
    void ToolbarClick(VisorReporte &visor, HerramientaVisor &Tool) override;
    void KeyPress(VisorReporte &visor, int &KeyAscii) override;

protected:
    // In a section, or in a frame placed from its corner.
    template <class Donde>
    static EtiquetaInforme *Rotulo(Donde &donde, const QString &nombre, const QRect &lugar,
                                   const QString &texto, bool negrita = false,
                                   Qt::Alignment alineacion = Qt::AlignLeft)
    {
        auto *e = donde.template Agregar<EtiquetaInforme>(nombre, lugar, texto);
        e->Font.setBold(negrita);
        e->Alignment = alineacion | Qt::AlignTop;
        return e;
    }
    template <class Donde>
    static CampoInforme *Enlazado(Donde &donde, const QString &nombre, const QRect &lugar,
                                  const QString &columna, const QString &patron = {},
                                  Qt::Alignment alineacion = Qt::AlignLeft)
    {
        auto *c = donde.template Agregar<CampoInforme>(nombre, lugar, columna, patron);
        c->Alignment = alineacion | Qt::AlignTop;
        return c;
    }
};
