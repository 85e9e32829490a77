#pragma once

#include "core/base/Decimal.h"
#include "InformeProveedor.h"

#include <memory>

// The one builder of the purchase and supplier return printouts: the
// document and its supplier in the group header, a line a row, and in the
// group footer the total in words, the remarks, the subtotal the showing
// window gives, the taxes and the total.
class InformeCompra : public InformeProveedor {
public:
    struct Definicion {
        QString titulo;        // "Registro de Compra": caption and lblReporte
        QString datos;         // "Datos Registro de Compra:"
        QString detalle;       // "Detalle del Registro de Compra"
        bool almacen = true;   // the warehouse field
        // The tax lines: caption and column ("IVA:", "IMPUESTOIVA").
        QList<QPair<QString, QString>> impuestos;
    };

    EtiquetaInforme *lblEmpresa;
    EtiquetaInforme *txtSubtotal;
    CampoInforme *txtTotal;
    EtiquetaInforme *lblLetra;

protected:
    InformeCompra(const Definicion &definicion, std::shared_ptr<OrigenDatos> filas, const Decimal &subtotal);

private:
    void GroupFooter1_Format();
};
