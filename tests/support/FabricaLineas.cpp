/*
 * Creates customers and articles for the document-line tests. crearClienteConNivel inserts one
 * customer and takes its ID from RETURNING. crearArticuloLinea turns DatosArticuloLinea into a
 * column map for crearArticulo, then adds one transferred IVA row when conIva is set. Nulo turns
 * any value that reports isNull into a default-constructed QVariant.
 */
#include "FabricaLineas.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

namespace {

// An empty QVariant is what the drivers bind as NULL.
QVariant Nulo(const QVariant &valor)
{
    return valor.isNull() ? QVariant() : valor;
}

} // namespace

qint32 crearClienteConNivel(const QVariant &tipoPrecio)
{
    const QVariant id =
        Valor(u"INSERT INTO CLIENTES (CONTRIBUYENTE, RFC, TIPOPRECIO) VALUES (?, ?, ?) RETURNING ID"_s,
              {u"CLIENTE DE LINEAS"_s, u"XAXX010101000"_s, Nulo(tipoPrecio)});
    // Without a returned ID (the insert failed) the result is 0.
    return id.isValid() ? id.toInt() : 0;
}

qint32 crearArticuloLinea(const DatosArticuloLinea &datos)
{
    QVariantMap otros = {{u"UNIDAD"_s, datos.unidad},
                         {u"PDESCUENTO"_s, datos.pdescuento},
                         {u"PGRAVADO"_s, datos.pgravado},
                         {u"COSTOPROMEDIO"_s, datos.costo},
                         {u"CLAVEPRODSERV"_s, Nulo(datos.claveProdServ)},
                         {u"CLAVEUNIDAD"_s, Nulo(datos.claveUnidad)},
                         {u"OBJETOIMP"_s, Nulo(datos.objetoImp)}};
    const QStringList columnas = {u"PRECIO"_s,  u"PRECIO2"_s, u"PRECIO3"_s,
                                  u"PRECIO4"_s, u"PRECIO5"_s, u"PRECIO6"_s};
    // Without an ID the column is left out of the map.
    if (!datos.id.isNull())
        otros.insert(u"ID"_s, datos.id);
    // Index k maps to PRECIO, PRECIO2 … PRECIO6. value(k) past the list's end gives a null
    // QString, so a list {"10","20"} stores NULL in PRECIO3 to PRECIO6.
    for (int k = 0; k < columnas.size(); ++k)
        otros.insert(columnas.at(k),
                     datos.precios.value(k).isNull() ? QVariant() : QVariant(datos.precios.value(k)));
    const qint32 id = crearArticulo(datos.codigo, datos.descripcion, otros);
    if (id == 0 || !datos.conIva)
        return id;
    // If the tax row fails the result is 0, although the article row already exists.
    return crearImpuestoArticulo(id, 1, u"Traslado"_s, u"IVA"_s, u"0.160000"_s) ? id : 0;
}
