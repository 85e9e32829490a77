#pragma once

#include <QString>
#include <QStringList>

// What a test of a document's issue holds its CFDI against, each check by
// the real tools or the authority's rule: empty when all hold, otherwise
// what failed.
namespace RevisionCfdi {

// The written file against the authority's schema (xmllint) and XSLT
// (xsltproc gives exactly the stored original string), and the stored seal
// verified over that string with the certificate by openssl. 'carpeta': a
// folder for openssl's files.
QString FalloDelArchivo(const QString &ruta, const QString &serie, int folio, const QString &carpeta);

// The concepts of the file against the lines 'tablaLineas' stores for the
// document, in order: the same quantity, unit value, discount and amount
// to six decimals, each amount the product of its quantity and unit value
// so written (to six decimals), and every concept and its taxes within the
// authority's limits (LimitesSat) to the currency's 'decimales'. 'lineas':
// how many concepts the document has.
QString FalloDeLineas(const QString &ruta, const QString &tablaLineas, const QString &serie, int folio,
                      int decimales, int lineas);

// The stored lines' figures as "CANTIDAD PRECIO DESCUENTOART IMPORTE", six
// decimals each, in order.
QStringList LineasGuardadas(const QString &tablaLineas, const QString &serie, int folio);

} // namespace RevisionCfdi
