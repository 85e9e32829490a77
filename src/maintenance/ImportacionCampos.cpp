/*
 * Builds, once per catalog, the import field tables and the ordered target columns for articles
 * and customers. Campos lists each sheet heading with its stored column, declared type and text or
 * number rules. Destinos walks the target table's column order and points each column at the Campo
 * that fills it, or gives it a fixed value. Both keep their results in function-local statics, so
 * the references they return stay valid for the whole run, and Destinos's campo indexes point into
 * the same lists that Campos returns.
 */
#include "ImportacionCampos.h"

#include "catalogs/ReglasArticulo.h"
#include "core/db/Dialecto.h"

#include <QStringList>

#include <limits>

using namespace Qt::StringLiterals;

namespace ImportacionCampos {

namespace {

using ModImportacion::Catalogo;

const QString Money = u"money"_s;

// Every text field goes through here. largo is read from the declared type, so varchar(25) gives
// 25. vacio is what an empty cell stores: an empty string unless a value is passed, as the
// customers' RFC, ESTADO and CORREO do.
Campo Texto(const QString &encabezado, const QString &columna, const QString &declarado, QVariant vacio = u""_s,
            bool normalizar = false, bool mayusculas = false, Regla regla = Regla::Ninguna)
{
    Campo c;
    c.encabezado = encabezado;
    c.columna = columna;
    c.declarado = declarado;
    c.tipo = Tipo::Texto;
    c.largo = TipoDeclarado::Leer(declarado).longitud;
    c.normalizar = normalizar;
    c.mayusculas = mayusculas;
    c.regla = regla;
    c.vacio = std::move(vacio);
    return c;
}

Campo Normalizado(const QString &encabezado, const QString &declarado, bool mayusculas = false)
{
    // Heading and stored column share one name; normalizing is on and no rule applies.
    return Texto(encabezado, encabezado, declarado, u""_s, true, mayusculas);
}

Campo Numero(const QString &encabezado, const QString &declarado, const QString &columna = {})
{
    Campo c;
    c.encabezado = encabezado;
    c.columna = columna.isEmpty() ? encabezado : columna;
    c.declarado = declarado;
    const TipoDeclarado tipo = TipoDeclarado::Leer(declarado);
    // A declared type with decimals becomes an amount; any other type becomes a whole number.
    c.tipo = tipo.Decimales().value_or(0) > 0 ? Tipo::Importe : Tipo::Entero;
    c.enteros = tipo.Enteros().value_or(0);
    // A whole number is bound as 32 bits whatever the column would hold.
    const auto [minimo, maximo] = tipo.Intervalo().value_or(std::pair<qint64, qint64>{0, 0});
    // Worked case: a declared interval as wide as 64 bits is clamped to -2147483648..2147483647,
    // while an interval already inside 32 bits is kept as it is; an unknown interval leaves both
    // bounds at 0.
    c.minimo = qMax<qint64>(minimo, std::numeric_limits<qint32>::min());
    c.maximo = qMin<qint64>(maximo, std::numeric_limits<qint32>::max());
    return c;
}

// Required in the sheet, never read: the new article's costs start at 0.
Campo NoLeido(const QString &encabezado)
{
    // columna stays empty, so Ordenar never links this field to a stored column; the cost columns
    // get their values from the fixed entries in Destinos instead.
    Campo c;
    c.encabezado = encabezado;
    return c;
}

QList<Campo> CamposArticulos()
{
    return {
        Texto(u"ARTICULO"_s, u"ARTICULO"_s, u"varchar(25)"_s, u""_s, false, true, Regla::Codigo),
        Normalizado(u"DESCRIPCION"_s, u"varchar(1500)"_s, true),
        Normalizado(u"UNIDAD"_s, u"varchar(10)"_s),
        Numero(u"PRECIO"_s, Money),
        Numero(u"GRAVADO"_s, u"tinyint"_s),
        Numero(u"PGRAVADO"_s, Money),
        Normalizado(u"DESCRIPDESCUENTO"_s, u"varchar(50)"_s),
        Numero(u"PDESCUENTO"_s, Money),
        Numero(u"PRECIO2"_s, Money),
        Numero(u"PRECIO3"_s, Money),
        Numero(u"PRECIO4"_s, Money),
        Numero(u"PRECIO5"_s, Money),
        Numero(u"PRECIO6"_s, Money),
        NoLeido(u"COSTOULTIMO"_s),
        NoLeido(u"COSTOPROMEDIO"_s),
        NoLeido(u"COSTOACUMULADO"_s),
        Numero(u"UBICACION"_s, u"int"_s),
        Numero(u"MARCA"_s, u"int"_s),
        Numero(u"SECCION"_s, u"int"_s),
        Texto(u"TIPOARTICULO"_s, u"TIPOARTICULO"_s, u"varchar(1)"_s),
        Numero(u"PRECIOCONIVA"_s, u"tinyint"_s),
        Numero(u"NUMSERIE"_s, u"int"_s),
        Texto(u"CLAVEPRODSERV"_s, u"CLAVEPRODSERV"_s, u"varchar(200)"_s),
        Texto(u"CLAVEUNIDAD"_s, u"CLAVEUNIDAD"_s, u"varchar(200)"_s),
    };
}

QList<Campo> CamposClientes()
{
    return {
        Texto(u"CONTRIBUYENTE"_s, u"CONTRIBUYENTE"_s, u"varchar(200)"_s, u""_s, false, true),
        Texto(u"RFC"_s, u"RFC"_s, u"varchar(15)"_s, u"XAXX010101000"_s, false, false, Regla::RFC),
        Normalizado(u"DIRECCION"_s, u"varchar(200)"_s, true),
        Normalizado(u"COLONIA"_s, u"varchar(200)"_s),
        Normalizado(u"CIUDAD"_s, u"varchar(200)"_s),
        Normalizado(u"DELEGACION"_s, u"varchar(100)"_s),
        Texto(u"CP"_s, u"CP"_s, u"varchar(50)"_s, u""_s, false, false, Regla::CodigoPostal),
        Texto(u"ESTADO"_s, u"ESTADO"_s, u"varchar(100)"_s, u"0"_s),
        Normalizado(u"PAIS"_s, u"varchar(150)"_s),
        Numero(u"PLAZO"_s, u"int"_s),
        Texto(u"CORREO"_s, u"CORREO"_s, u"varchar(500)"_s, u"0"_s),
        Texto(u"FORMADEPAGO"_s, u"METODOPAGO"_s, u"varchar(100)"_s),
        Texto(u"NUMCTAPAG"_s, u"NUMCTAPAG"_s, u"varchar(500)"_s),
        Numero(u"TIPOPRECIO"_s, u"int"_s),
        Numero(u"LIMITEDECREDITO"_s, Money),
    };
}

// The stored columns in the given order: each from its sheet column, else
// the fixed value.
QList<Destino> Ordenar(const QList<Campo> &campos, const QStringList &columnas, const QList<Destino> &fijos)
{
    QList<Destino> destinos;
    for (const QString &columna : columnas) {
        Destino destino;
        destino.columna = columna;
        // Matching is by stored column, not by heading: for customers, METODOPAGO is filled from
        // the field headed FORMADEPAGO.
        for (qsizetype c = 0; c < campos.size(); ++c)
            if (campos[c].columna == columna) {
                destino.campo = int(c);
                destino.tipo = campos[c].declarado;
            }
        // A fixed value replaces any sheet field for its column, leaving campo at -1. A column
        // found in neither list keeps campo -1, an empty tipo and a null fijo.
        for (const Destino &fijo : fijos)
            if (fijo.columna == columna)
                destino = fijo;
        // Output order follows columnas, not the field list: for customers PAIS comes before
        // ESTADO here, although Campos lists ESTADO first.
        destinos << destino;
    }
    return destinos;
}

} // namespace

const QList<Campo> &Campos(Catalogo catalogo)
{
    // Built on first use and kept for the program's life; callers hold references, not copies.
    static const QList<Campo> articulos = CamposArticulos();
    static const QList<Campo> clientes = CamposClientes();
    return catalogo == Catalogo::Articulos ? articulos : clientes;
}

const QList<Destino> &Destinos(Catalogo catalogo)
{
    // Nothing but the article row: its costs at 0, no account and no tax
    // object.
    static const QList<Destino> articulos =
        Ordenar(Campos(Catalogo::Articulos), ReglasArticulo::Columnas(),
                {{u"COSTOULTIMO"_s, Money, -1, u"0"_s},
                 {u"COSTOPROMEDIO"_s, Money, -1, u"0"_s},
                 {u"COSTOACUMULADO"_s, Money, -1, u"0"_s},
                 {u"CUENTACONTABLE"_s, u"varchar(20)"_s, -1, u""_s},
                 {u"OBJETOIMP"_s, u"varchar(20)"_s, -1, QVariant()}});
    // The customers' column order is written out here and has no fixed columns.
    static const QList<Destino> clientes =
        Ordenar(Campos(Catalogo::Clientes),
                {u"CONTRIBUYENTE"_s, u"RFC"_s, u"DIRECCION"_s, u"COLONIA"_s, u"CIUDAD"_s, u"DELEGACION"_s, u"CP"_s,
                 u"PAIS"_s, u"ESTADO"_s, u"PLAZO"_s, u"CORREO"_s, u"METODOPAGO"_s, u"NUMCTAPAG"_s, u"TIPOPRECIO"_s,
                 u"LIMITEDECREDITO"_s},
                {});
    return catalogo == Catalogo::Articulos ? articulos : clientes;
}

} // namespace ImportacionCampos
