#pragma once

#include "InformeDocumento.h"

#include <QString>
#include <QtGlobal>

// The printed invoice of the earlier electronic invoice (CFD): heading with
// the customer, one band per line, totals with retentions and IEPS, the
// amount in words, the seal and the original string in the page footer of
// the last detail page, and the addenda and promissory note in the report
// footer. Whoever runs it gives it its rows (any source with the columns
// below) and its members; it writes its PDF at the end when opcion is 1.
//
// Columns it binds or reads: Folio, SERIE, FECHA, aniono, certificado,
// Nombre, RFC, Direccion, Colonia, Ciudad, Estado, CP, delegacion, PAIS;
// cantidad, ARTICULO, DESCRIPCION, Precio, importe, IMPUESTO, UNIDAD;
// subtotal, descuento, porcentajeiva, totalimpuesto, RETISR, RETENCION1,
// RETENCION2, IEPS, total, DESCRIPRET1, DESCRIPRET2, DESCRIPDESCUENTO,
// PORIEPS, LETRA; SELLO, CADENAORIG, OBSERVACIONES, ADDENDA.
//
// Its detail band does not grow: 24 lines fill a page, the first one under
// the heading as every later one, so the page estimate (paginas) is the
// page whose footer prints the totals.
class ARFACTURA : public InformeDocumento {
public:
    ARFACTURA();

    // The detail pages, estimated by every line from registros.
    double paginas = 0;
    // 1: the promotion picture shows on the pages after the totals.
    qint16 promo = 0;
    // Declared for the callers of the old layout; nothing reads them.
    bool bPrint = false;
    QString client;
    QString ARCHI;
    QString ubica;
    QString Moneda;

    // Lines on a page.
    static constexpr int LineasPorPagina = 24;
    // The original string's characters in the page footer; the rest goes
    // to the report footer.
    static constexpr int LargoCadena = 800;

    void ReportStart() override;
    // With opcion 1 the PDF, then the layout closes; otherwise the viewer
    // stays open and nothing is written.
    void ReportEnd() override;

private:
    void DetailFormat();
    void PageFooterFormat();
    void ReportFooterFormat();
    // The totals block of the last detail page, shown or hidden.
    void Totales(bool visibles);

    template <class T = ControlInforme> T *C(const QString &nombre) const { return Control<T>(nombre); }

    // The total took the place of the second retention and the IEPS rows.
    bool m_totalEnSuLugar = false;
};

// Makes "ARFACTURA" creatable by name (Reporte::CrearInforme).
void RegistrarARFACTURA();
