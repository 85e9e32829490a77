#pragma once

#include "output/InformeDocumento.h"

// The delivery note: the goods handed to the customer, one group per
// article with its delivered quantity and one line per serial number,
// under the company, the customer, the warehouse, the document and the
// clerk who delivered. Its driver (Reporte::ImprimeSurtimiento) sets the
// header's texts, gives it the rows and shows it; it is printed or exported
// from the viewer, never by itself.
class ARSurtimiendoDeMercancia : public InformeDocumento {
public:
    ARSurtimiendoDeMercancia();

    EtiquetaInforme *lblEmpresa;
    CampoInforme *txtNombreCliente;
    CampoInforme *txtIdCliente;
    CampoInforme *txtCiudad;
    CampoInforme *txtAlmacen;
    CampoInforme *txtFolio;
    CampoInforme *txtSerie;
    CampoInforme *txtFecha;
    CampoInforme *txtEntrego;
    CampoInforme *txtArticulo;
    CampoInforme *txtDescripcion;
    CampoInforme *txtCantidad;
    CampoInforme *txtNumSerie;
    EtiquetaInforme *lblNow;

private:
    void PageHeader_Format();
};
