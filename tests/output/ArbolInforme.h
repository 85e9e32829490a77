#pragma once

#include "output/Documento.h"
#include "output/OrigenDatos.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

// Reading a laid-out document in the engine's tests.
namespace ArbolInforme {

// An in-memory row set: the column names, then one list per row.
FilasInforme Filas(const QStringList &columnas, const QList<QVariantList> &filas);

// The texts of a page's text items, top to bottom as placed.
QStringList Textos(const Documento &documento, int pagina);
// The texts of one control's items over the whole document.
QStringList TextosDe(const Documento &documento, const QString &control);
// The sections in the order their items were placed, one entry per band
// (section, and "#row" when it had one): "ReportHeader", "Detail#0"...
QStringList Bandas(const Documento &documento);
// The places of a control's items on a page, in the order placed.
QList<QRect> Lugares(const Documento &documento, int pagina, const QString &control);
// The first item of a control on a page, or null.
const ElementoDocumento *Elemento(const Documento &documento, int pagina, const QString &control);

} // namespace ArbolInforme
