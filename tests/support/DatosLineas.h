#pragma once

#include "FabricaLineas.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the line tests build on: the line-tax fixture (PrepararImpuestos:
// article tables, SAT rows, empty tax tables, login and counters), the
// quote's key and control columns when the database lacks them, and
// saved quotes made in one call (customers and articles: FabricaLineas.h).
//
// SAT rows besides FabricaArticulos': product key 01010101 ("No existe en el
// catálogo") and 43211500 ("Computadoras"), unit keys H87 ("Pieza") and
// E48 ("Unidad de servicio"); no unit key XUN.
bool PrepararDatosLineas();

// A saved quote line with its saved taxes (IMPUESTOS) as "TIPO|IMPUESTO|TASA"
// on the line's base (importe − descuento).
struct LineaCotizacion {
    QString articulo;
    QString cantidad;
    QString precio;
    QString descuento = QStringLiteral("0");
    QVariant claveProdServ = QStringLiteral("43211500");
    QVariant claveUnidad = QStringLiteral("H87");
    qint32 control = 0;
    QStringList impuestos;
};

// The quote's header, its lines (PARTIDA in order, amounts quantity × price)
// and their taxes.
bool crearCotizacion(const QString &serie, qint32 folio, const QList<LineaCotizacion> &lineas);
