#pragma once

#include "output/Reporte.h"

#include <QList>

// Records what the quote's printout and its preview were handed while it
// lives, in place of both; empties both hooks when it goes.
struct ImpresoraCotizacion {
    struct Impreso {
        FilasDocumento filas;
        Reporte::Impresion impresion;
        bool vistaPrevia = false;
    };

    ImpresoraCotizacion()
    {
        Reporte::ImprimeCotizacion = [this](const FilasDocumento &f, const Reporte::Impresion &i, ErrorBD &) {
            impresos.append({f, i, false});
            return true;
        };
        ReportePreview::VistaPreviaCotizacion = [this](const FilasDocumento &f, const Reporte::Impresion &i,
                                                       ErrorBD &) {
            impresos.append({f, i, true});
            return true;
        };
    }
    ~ImpresoraCotizacion()
    {
        Reporte::ImprimeCotizacion = nullptr;
        ReportePreview::VistaPreviaCotizacion = nullptr;
    }
    ImpresoraCotizacion(const ImpresoraCotizacion &) = delete;
    ImpresoraCotizacion &operator=(const ImpresoraCotizacion &) = delete;

    QList<Impreso> impresos;
};
