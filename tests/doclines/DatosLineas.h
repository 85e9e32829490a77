#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// What the line tests build on: the line-tax fixture (PrepararImpuestos:
// article tables, SAT rows, empty tax tables, login and counters), the
// quote's key and control columns when the database lacks them, and
// customers, articles and saved quotes made in one call each.
//
// SAT rows besides FabricaArticulos': product key 01010101 ("No existe en el
// catálogo") and 43211500 ("Computadoras"), unit keys H87 ("Pieza") and
// E48 ("Unidad de servicio"); no unit key XUN.
bool PrepararDatosLineas();

// A customer at the price level given (a null QVariant stores NULL); its ID.
qint32 crearClienteConNivel(const QVariant &tipoPrecio);

struct DatosArticuloLinea {
    // The ID to store; the table's own when null.
    QVariant id;
    QString codigo;
    QString descripcion;
    QString unidad = QStringLiteral("PZA");
    // PRECIO, PRECIO2 ... PRECIO6 as decimal texts; a null text stores NULL.
    QStringList precios = {QStringLiteral("10"), QStringLiteral("20"), QStringLiteral("30"),
                           QStringLiteral("40"), QStringLiteral("50"), QStringLiteral("60")};
    QString pdescuento = QStringLiteral("0");
    QString pgravado = QStringLiteral("16");
    QString costo = QStringLiteral("55.5");
    // Null QVariants store NULL.
    QVariant claveProdServ = QStringLiteral("43211500");
    QVariant claveUnidad = QStringLiteral("H87");
    QVariant objetoImp = QStringLiteral("02");
    // One transferred IVA at 0.16 in IMPUESTOS_ARTICULOS.
    bool conIva = true;
};

// The article and its default tax; its ID, or 0 when an insert failed.
qint32 crearArticuloLinea(const DatosArticuloLinea &datos);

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
