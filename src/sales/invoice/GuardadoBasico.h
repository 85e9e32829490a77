#pragma once

#include "DocumentoCapturado.h"
#include "FolioDocumento.h"
#include "ValidacionFactura.h"

#include "core/base/ErrorBD.h"
#include "output/FilasDocumento.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// The invoice window's older, simpler way to issue a document: its header
// and lines only, with no taxes, related CFDI, electronic data, original
// string, seal or stamp, and a printout for quotes alone. Nothing in the
// program offers it; it is kept with the live path's safeguards: one
// transaction, bound values, the folio taken under the header table's lock,
// and a preview that writes nothing.
namespace ModFacturacion {

inline const QString MensajeNombreRequerido = QStringLiteral("El Nombre/Razón Social es requerido,");
inline const QString MensajeRFCRequerido = QStringLiteral("El RFC es requerido,");
inline const QString MensajeMetodoPagoRequerido = QStringLiteral("El Metodo de PAgo es requerido,");
inline const QString MensajeTipoCambioBasico =
    QStringLiteral("Si Factura en Moneda Diferente a Pesos debe de Ingresar el Tipo de Cambio");
inline const QString MensajePartidasBasico = QStringLiteral("Debe insertar partidas en el Documento...");
inline const QString TituloPartidasBasico = QStringLiteral("Kantelo (validando partidas)");

// The entry routines' checks, in order, the first failure answered: the
// branch, the document kind's series (into *serie), the issuer's and the
// receptor's required boxes, the customer's name, RFC and payment method,
// the account number's length and a foreign currency's exchange rate. Then
// the texts the save writes are normalised in doc (the window shows them
// again) and a document without lines is refused. Boxes that passed are
// listed white in the answer.
Rechazo ValidarDocumentoBasico(DocumentoCapturado &doc, QString *serie);

// The header's and the lines' columns, in the order their values come.
const QStringList &ColumnasEncabezadoBasico();
const QStringList &ColumnasLineaBasica();

// The header row and the line rows of the captured document as the save
// writes them, typed: amounts as Decimal rounded to their columns' scales,
// whole numbers as integers, texts never NULL. 'hora' is the server's time
// (CUANDO); the document is dated four minutes earlier (FECHA).
QVariantList EncabezadoBasico(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                              const QDateTime &hora);
QList<QVariantList> LineasBasicas(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                  const QDateTime &hora);

// Writes the header and the lines as one transaction on the main
// connection, the folio of the series taken inside it under the header
// table's lock, into *folio. With no seal certificate stored nothing begins
// and *folio is 0 (true: nothing failed). False, with *folio 0 and the
// reason in 'error', when the kind has no tables or a statement or the
// commit failed: nothing of the document remains.
[[nodiscard]] bool InsertarDocumentoBasico(const DocumentoCapturado &doc, const QString &serie, qint32 *folio,
                                           ErrorBD *error = nullptr);

// The folio a preview shows: the series' next one, read without a lock and
// without writing; 0 (true) with no seal certificate stored.
[[nodiscard]] bool FolioVistaPreviaBasica(const DocumentoCapturado &doc, const QString &serie, qint32 *folio,
                                          ErrorBD *error = nullptr);

// The rows the quote printout reads: the header, line and electronic-data
// tables of the document, and in 'impresion' one row per line in the
// lines' order with the header's and the electronic data's columns
// repeated (the stamp string, the currency's name, the approval year and
// number, the district and the IEPS caption made here).
//
// Of a saved document of the kind (as cmbDocumento names it), read by its
// series and folio.
[[nodiscard]] bool LeerFilasImpresionBasica(const QString &documento, const QString &serie, qint32 folio,
                                            FilasDocumento &filas, ErrorBD *error = nullptr);
// Of the captured document, written nowhere: no electronic data, dated by
// the server's clock now.
[[nodiscard]] bool ComponerFilasImpresionBasica(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                                FilasDocumento &filas, ErrorBD *error = nullptr);

// Hands a quote to its printout: opcion 1 prints the saved quote
// (Reporte::ImprimeCotizacion), any other shows the capture's preview
// (ReportePreview::VistaPreviaCotizacion). Any other kind is neither
// printed nor shown, and neither is a quote whose printout is not
// installed. False with the reason when the rows could not be read or the
// printout failed.
[[nodiscard]] bool ImprimirDocumentoBasico(const DocumentoCapturado &doc, const QString &serie, qint32 folio,
                                           qint16 opcion, ErrorBD *error = nullptr);

} // namespace ModFacturacion
