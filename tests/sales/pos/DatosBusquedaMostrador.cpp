/*
 * Builds the database for the counter-sale article search. Preparar passes Datos to
 * BaseDePrueba::PrepararConPasos under the key "busquedamostrador". Datos fills articles, stock, a
 * seller, a location, customers and the VARSIS stock flag, in that order. Afterwards, tests read
 * customers with Cliente and change the flag with PonerVExistencias.
 */
#include "DatosBusquedaMostrador.h"

#include "BaseDePrueba.h"
#include "FabricaArticulos.h"

#include "core/db/Consulta.h"
#include "core/db/PasosEsquema.h"

using namespace Qt::StringLiterals;

namespace DatosBusquedaMostrador {

namespace {

bool Datos()
{
    if (!PrepararArticulos())
        return false;
    ModEstandar::CrearIndicesArticulos();
    // The fourteen placeholders take each row's values in column order; for T1 that gives PRECIO3
    // as the text "33.33", PGRAVADO 16, PRECIOCONIVA 0, PDESCUENTO 5, COSTOPROMEDIO 50 and
    // UBICACION 7.
    Consulta articulos(u"INSERT INTO ARTICULOS (ARTICULO, DESCRIPCION, PRECIO, PRECIO2, PRECIO3, PRECIO4, PRECIO5, "
                       u"PRECIO6, PGRAVADO, PRECIOCONIVA, PDESCUENTO, COSTOPROMEDIO, UBICACION, TIPOARTICULO) "
                       u"VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s);
    // An empty QVariant binds NULL, so T2 has no discount, cost or location, and S1 has no
    // location.
    QList<QVariantList> filas = {
        {u"T1"_s, u"TORNILLO 1/4"_s, 100, 200, u"33.33"_s, 4, 5, 6, 16, 0, 5, 50, 7, u"M"_s},
        {u"T2"_s, u"TUERCA"_s, 100, 200, u"33.33"_s, 4, 5, 6, 16, 1, QVariant(), QVariant(), QVariant(), u"M"_s},
        {u"OH1"_s, u"O'HARA CAFE"_s, 10, 10, 10, 10, 10, 10, 16, 1, 0, 1, 7, u"M"_s},
        {u"OH2"_s, u"OHARA TE"_s, 10, 10, 10, 10, 10, 10, 16, 1, 0, 1, 7, u"M"_s},
        {u"S1"_s, u"SERVICIO DE AFILADO"_s, 80, 80, 80, 80, 80, 80, 16, 1, 0, 0, QVariant(), u"S"_s},
        {u"M1"_s, u"MARTILLO"_s, 1, 1, 1, 1, 1, 1, 16, 1, 0, 0, 7, u"M"_s},
    };
    // The argument pads the number to three digits with zeros, so 7 becomes "P007" and 201 stays
    // "P201".
    for (int i = Paginadas; i >= 1; --i)
        filas << QVariantList{
            u"P%1"_s.arg(i, 3, 10, QChar(u'0')), u"PAGINA"_s, 1, 1, 1, 1, 1, 1, 16, 1, 0, 0, 7, u"M"_s};
    if (!articulos.EjecutarFilas(filas))
        return false;
    Consulta existencias(u"INSERT INTO EXISTENCIAS (ALMACEN, ARTICULO, EXISTENCIA) VALUES (?, ?, ?)"_s);
    // The && chain stops at the first failed step and returns false. The last step runs
    // PonerVExistencias, so VARSIS ends with a single "SI" row.
    return existencias.EjecutarFilas({{u"1"_s, u"T1"_s, 5}, {u"2"_s, u"T1"_s, 7}, {u"3"_s, u"T1"_s, 9}}) &&
           Ejecutar(u"INSERT INTO USUARIOS (LOGIN, NOMBRE, ALMACEN) VALUES ('VENDEDOR1', 'VENDEDOR UNO', 2)"_s) &&
           Ejecutar(u"INSERT INTO UBICACIONES (UBICACION, DESCRIPCION, ALMACEN) VALUES (7, 'PASILLO 7', 2)"_s) &&
           Ejecutar(u"INSERT INTO CLIENTES (CONTRIBUYENTE, TIPOPRECIO) VALUES (?, 1), (?, 3), (?, NULL)"_s,
                    {u"PUBLICO EN GENERAL"_s, u"O'HARA"_s, u"SIN NIVEL"_s}) &&
           PonerVExistencias(u"SI"_s);
}

} // namespace

bool Preparar(BaseDePrueba &base, const QString &motor)
{
    return base.PrepararConPasos(motor, u"busquedamostrador"_s, Datos);
}

qint32 Cliente(const QString &nombre)
{
    // ValorEntero's result is narrowed to qint32 for the caller.
    return qint32(ValorEntero(u"SELECT ID FROM CLIENTES WHERE CONTRIBUYENTE = ?"_s, {nombre}));
}

// The DELETE runs first so VARSIS keeps a single row. An invalid QVariant is replaced by a null
// value typed as QString, so the bound NULL still carries a string type.
bool PonerVExistencias(const QVariant &valor)
{
    return Ejecutar(u"DELETE FROM VARSIS"_s) &&
           Ejecutar(u"INSERT INTO VARSIS (CONTRIBUYENTE, VEXISTENCIAS) VALUES (?, ?)"_s,
                    {u"EMPRESA DE PRUEBA"_s, valor.isValid() ? valor : QVariant(QMetaType::fromType<QString>())});
}

} // namespace DatosBusquedaMostrador
