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
    static EtiquetaInforme *Rotulo(SeccionInforme &seccion, const QString &nombre, const QRect &lugar,
                                   const QString &texto, bool negrita = false,
                                   Qt::Alignment alineacion = Qt::AlignLeft);
    static CampoInforme *Enlazado(SeccionInforme &seccion, const QString &nombre, const QRect &lugar,
                                  const QString &columna, const QString &patron = {},
                                  Qt::Alignment alineacion = Qt::AlignLeft);
};
