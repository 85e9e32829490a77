/*
 * Prints invoices, credit, charge and discount notes, and payment receipts through one routine,
 * Imprimir, with each kind described by a ClaseImpresion. Imprimir picks the 3.3 or 4.0 layout
 * and, unless printing a preview, rereads the saved document through TraeConsultaImpresion. It
 * then gathers the frame data with ReunirMarco, fills the report and shows it. InstalarImpresion
 * points the Reporte hooks at the three public functions.
 */
#include "ImpresionDocumentos.h"

#include "ConsultaImpresion.h"
#include "InformeDocumento.h"
#include "MarcoDocumento.h"

using namespace Qt::StringLiterals;

namespace Reporte {

namespace {

// What sets one kind's printout apart.
struct ClaseImpresion {
    ClaseMarco marco;
    // The lines table read back for a saved document; for receipts it differs from the frame's
    // second table.
    QString tablaLineas;
    PartesMarco partes;
    // The layout names for 3.3 and 4.0 documents.
    QString formato33;
    QString formato40;
    // When non-empty, this replaces the frame's lblFactura; invoices and receipts leave it empty.
    QString titulo;
    // Applied only to 4.0 layouts, and only when non-empty.
    QString tipoDeComprobante;
};

bool Imprimir(const ClaseImpresion &clase, const FilasDocumento &filas, const Impresion &impresion,
              ErrorBD &error)
{
    // Documents saved before the version column count as 3.3.
    const bool version33 = impresion.version.isEmpty() || impresion.version == u"3.3"_s;
    // Any version other than empty or "3.3" takes the 4.0 layout.
    const QString nombre = version33 ? clase.formato33 : clase.formato40;
    const std::shared_ptr<InformeDocumento> informe = CrearInforme(nombre);
    if (!informe) {
        error = ErrorBD::Rechazo(MensajeSinFormato(nombre));
        return false;
    }
    // A saved document prints what is stored now, its stamp included; a
    // preview's rows were never saved.
    FilasDocumento leidas;
    const FilasDocumento *origen = &filas;
    if (!impresion.IsPreview) {
        // Without the read hook there is no way to read the saved document, so printing is refused
        // and the message names serie and folio: "A" and 15 give "A15".
        if (!TraeConsultaImpresion) {
            error = ErrorBD::Rechazo(u"No se pudo leer el documento "_s + impresion.serie.trimmed() +
                                     QString::number(impresion.folio));
            return false;
        }
        if (!TraeConsultaImpresion(impresion.serie.trimmed(), impresion.folio, clase.marco.tabla,
                                   clase.tablaLineas, leidas, error))
            return false;
        // A 3.x layout reads the print columns its documents had.
        if (version33 && !ArmarImpresion(leidas, VarianteDe(clase.marco.tabla == u"PAGOS_FAC", false), error))
            return false;
        origen = &leidas;
    }
    Marco marco;
    if (!ReunirMarco(*origen, clase.marco, impresion, marco, error))
        return false;
    marco.lblFactura = clase.titulo;
    informe->Asignar(*origen);
    AplicarMarco(marco, *informe, clase.partes);
    // A note gives back what an invoice charged: its subtotal and discount
    // print whoever the receiver is.
    informe->DESGLOCE = clase.partes == PartesMarco::Nota ? qint16(1) : impresion.desglose;
    informe->opcion = impresion.opcion;
    // Only the 4.0 layouts know these; another version keeps their
    // defaults and so ends in a PDF.
    if (impresion.version == u"4.0"_s) {
        informe->IsPreview = impresion.IsPreview;
        informe->MustStateOpen = impresion.MustStateOpen;
        if (!clase.tipoDeComprobante.isEmpty())
            informe->TipoDeComprobante = clase.tipoDeComprobante;
    }
    return MostrarDocumento(informe, error);
}

} // namespace

bool ImprimirFactura(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)
{
    static const ClaseImpresion factura = {{u"FACTURAS"_s, u"DETFAC"_s, SeriesDocumentos::ListaCarpetas::Documentos},
                                           u"DETFAC"_s,
                                           PartesMarco::Factura,
                                           u"ArFactura33"_s,
                                           u"ArFactura40"_s,
                                           {},
                                           u"I"_s};
    return Imprimir(factura, filas, impresion, error);
}

bool ImprimirNotaCredito(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)
{
    static const auto nota = [](const QString &tabla, const QString &lineas, const QString &titulo) {
        return ClaseImpresion{{tabla, lineas, SeriesDocumentos::ListaCarpetas::Documentos},
                              lineas,
                              PartesMarco::Nota,
                              u"ArNotas33"_s,
                              u"ArFactura40"_s,
                              titulo,
                              u"E"_s};
    };
    static const ClaseImpresion notas[] = {
        nota(u"NOTASCRED"_s, u"DETNCRED"_s, u"NOTA CREDITO"_s),
        nota(u"NOTASCARGO"_s, u"DETNCARGO"_s, u"NOTA CARGO"_s),
        nota(u"NOTASDESC"_s, u"DETNDESC"_s, u"NOTA DESCTO"_s),
    };
    // tipoNota 1, 2 and 3 select credit, charge and discount notes; any other value is rejected
    // before indexing the array.
    if (impresion.tipoNota < 1 || impresion.tipoNota > 3) {
        error = ErrorBD::Rechazo(u"No existe el tipo de nota "_s + QString::number(impresion.tipoNota));
        return false;
    }
    return Imprimir(notas[impresion.tipoNota - 1], filas, impresion, error);
}

bool ImprimirReciboPago(const FilasDocumento &filas, const Impresion &impresion, ErrorBD &error)
{
    // Receipts file their PDFs under the receipts folder, not the documents folder.
    static const ClaseImpresion recibo = {
        {u"PAGOS_FAC"_s, u"PAGOS_DETDR"_s, SeriesDocumentos::ListaCarpetas::Recibos},
        u"DETPAGOS_FAC"_s,
        PartesMarco::Recibo,
        u"ArPago33"_s,
        u"ArPago40"_s,
        {},
        {}};
    return Imprimir(recibo, filas, impresion, error);
}

void InstalarImpresion()
{
    // Each hook is replaced outright, so the last installation wins.
    ImprimeFactura = ImprimirFactura;
    ImprimeNotaCredito = ImprimirNotaCredito;
    ImprimeReciboPago = ImprimirReciboPago;
}

} // namespace Reporte
