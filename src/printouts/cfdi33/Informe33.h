#pragma once

#include "output/InformeDocumento.h"
#include "printouts/cfdi40/ArDatosAduanales.h"
#include "printouts/cfdi40/ArDocRelacionados.h"
#include "printouts/cfdi40/ArImpuestosPartida.h"

#include <memory>

#include <QString>

class SeccionInforme;

// The base of the printed CFDI 3.x layouts: documents issued under CFDI 3.3
// or 3.2 that print again as they were stored. opcion 1 writes the PDF into
// the branch folder and closes; any other value leaves the viewer open. A
// preview writes nothing and deletes nothing.
class Informe33 : public InformeDocumento {
public:
    // The pages the invoice layouts expect (16 lines a page); 0 in the
    // layouts that do not estimate them.
    double paginas = 0;

    void ReportEnd() override;

protected:
    Informe33();

    // The document's currency, its header row's in tabla, is the euro.
    bool MonedaEuro(const QString &tabla) const;
    // The sub-report place lugar in the section: the related CFDI when the
    // document has them (and, with conMarca, lists them: DRelacionados 1).
    void Relacionados(SeccionInforme &seccion, const QString &lugar, bool conMarca);

private:
    std::unique_ptr<ArDocRelacionados> m_arRelacionados;
};

// The 3.3 invoice and note: their lines' taxes and customs data and their
// related CFDI, from the document's own rows.
class DocumentoLineas33 : public Informe33 {
protected:
    DocumentoLineas33();

    // The line's places SubImpuestos and SubAduanales: its taxes (in their
    // order) with the detailed printout, its customs data when the document
    // has some; a place not filled prints nothing.
    void SubinformesDeLinea();

private:
    std::unique_ptr<ArImpuestosPartida> m_arImpuestos;
    std::unique_ptr<ArDatosAduanales> m_arAduanales;
};

namespace Impreso33 {

// 1 up to 16 lines, else the lines divided by 16 raised to the next whole
// number.
double PaginasEstimadas(double registros);

// The controls of a 3.x report header that differ by layout.
struct NombresEncabezado {
    QString titulo;     // lblFactura's design caption
    QString banda;      // heading of the receiver's box
    QString residencia; // RESIDENCIAFISCAL's field
    QString rotuloUso;  // "USO CFDI :"
    QString uso;        // USOCFDI's field
};

// Issuer, title, fiscal identifiers and the receiver's box of the 3.3
// printouts in the report header, whose event names the place of issue.
void Encabezado(Informe &informe, const NombresEncabezado &nombres);

// A line's band: its first row, the unit and product keys (the product's
// caption named rotuloProducto), the places of its customs data and taxes,
// and the rule under it; amount names the amount's field.
void BandaLinea(SeccionInforme &s, const QString &importe, const QString &rotuloProducto);

// The place of issue (in the report header's event): the city and state of the branch whose postal code
// the document names (trimmed, the first branch by its key); the code as
// it is when no branch has it. False when the read failed.
[[nodiscard]] bool LugarExpedicion(Informe &informe, ErrorBD &error);

// The older single-rate tax line (IVA rate and amount, ISR withheld, two
// retentions, IEPS), left twips across the section: it never prints.
void TasaUnica(SeccionInforme &s, int left);

// The 3.2 report header's issuer (logo, design-time issuer texts, "Almacén:"),
// regime (its caption named rotuloRegimen), place of issue, and the framed
// fiscal box's title "FACTURA" with the folio fiscal.
void Emisor32(SeccionInforme &s, const QString &rotuloRegimen);

// The page footer with the legend and "n / N".
void PiePagina(SeccionInforme &s);

} // namespace Impreso33
