#pragma once

#include "FilasDocumento.h"
#include "Reporte.h"

#include "core/base/ErrorBD.h"
#include "core/db/SeriesDocumentos.h"

#include <QString>
#include <QtGlobal>

class InformeDocumento;

// What every printed document carries besides its own rows, the same for the
// invoice, the notes and the receipt: the issuer's lines and logo, the
// place of issue, the branch folder of the PDF, the amount in words, the
// promissory note and the footer items. Gathered as data first, so that a
// failed read leaves no layout half set, then set on the layout by the
// names of its controls.
namespace Reporte {

// Where a document's frame comes from: its header table, the table whose
// rows it counts (its lines, or a receipt's paid documents) and the branch
// columns its series is looked up in.
struct ClaseMarco {
    QString tabla;
    QString tablaCuenta;
    SeriesDocumentos::ListaCarpetas carpetas = SeriesDocumentos::ListaCarpetas::Documentos;
};

// The promissory note's blanks.
struct PagareMarco {
    QString interes;     // LBLPORINT, with its "%"
    QString plazo;       // LBLPPLAZO
    QString anio;        // ANIPAGA
    QString dia;         // FECHAPAGA: "05 de ene"
    QString vencimiento; // DIAPAGARE
    QString importe;     // IMPAGARE, IMPPAGARE
    QString cliente;     // Label54
    QString direccion;   // Label57
    QString colonia;     // Label59
    QString documento;   // Label55
};

struct Marco {
    QString Caption;
    QString sSerie;
    qint32 lFolio = 0;
    double registros = 0;
    QString RUTA;
    bool cancelada = false;
    qint16 DRelacionados = 0;
    qint16 DAduanales = 0;
    QString TipoDeComprobante;
    QString lblLetra;
    // The document's title where the layout serves several kinds; empty
    // leaves the layout's own.
    QString lblFactura;

    QString empresa;       // Label15, Label46
    QString direccion;     // Label16
    QString ciudad;        // Label17
    QString contribuyente; // Label39
    QString lineaRfc;      // Label33
    QString expedidoEn;    // txtExpedidoEn, Label43, Label73
    // The pictures' files in the images folder; empty when there is none.
    QString logotipo;
    QString cupon;
    QString promocion;

    bool hayPagare = false;
    PagareMarco pagare;
    QString garantia;
    QString servicio;
    qint16 mostrarimg = 0;
    // The receipt's report footer: tall enough for its lowest item.
    int altoPie = 3570;
};

// The frame of the document whose rows are given (its header row is the
// first of the class's table). False, with nothing gathered, when the
// header row is missing or a read fails.
[[nodiscard]] bool ReunirMarco(const FilasDocumento &filas, const ClaseMarco &clase, const Impresion &impresion,
                               Marco &marco, ErrorBD &error);

// What of the frame a layout takes: the note takes no promissory note nor
// items, the invoice shows or hides each item's section, the receipt keeps
// its sections and sizes its report footer; the quote does as the receipt
// and takes the amount in words too.
enum class PartesMarco { Nota, Factura, Recibo, Cotizacion };
void AplicarMarco(const Marco &marco, InformeDocumento &informe, PartesMarco partes);

// The pieces, for the drivers that share some of them.

// The caption of the label, or the text of the field, of that name; a
// layout without it is left as it is.
void PonerTexto(InformeDocumento &informe, const QString &nombre, const QString &texto);

// 3-6-3 for a 12-character RFC, 4-6-3 otherwise, joined with "-".
QString RfcConGuiones(const QString &rfc);
// "5/30" gives "5%" and "30": what stands before the first "/" is the
// interest, the rest without its "/" the term.
void PartirPagare(const QString &pagare, QString &interes, QString &plazo);
// The footer's height for what it shows: its lowest item decides.
int AltoPie(bool pagare, bool garantia, bool cupon, bool servicio, bool promocion);
// The file of that name (its file-name part alone, letter case ignored) in
// the images folder of the data folder; empty when there is none.
QString ArchivoImagen(const QString &nombre);

} // namespace Reporte
