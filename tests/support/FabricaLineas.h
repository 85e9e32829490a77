#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

// Customers and articles as the document windows' lines need them: a
// customer at a price level, an article with six prices, its SAT keys and
// its default VAT. On the articles' fixture (FabricaArticulos.h,
// PrepararArticulos) with the product key 43211500 in CAT_CLAVEPRODSERV.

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
