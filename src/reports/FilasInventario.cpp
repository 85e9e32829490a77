#include "Inventario.h"

#include "CondicionesSql.h"

#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Dialecto.h"
#include "core/db/Importes.h"

using namespace Qt::StringLiterals;

namespace ModReportes {

RangoArticulos RangoDeArticulos(const QString &inicial, const QString &final)
{
    const QString primero = inicial.trimmed();
    const QString ultimo = final.trimmed();
    const QString todos = u"TODOS"_s;
    if (primero != todos && ultimo == todos)
        return {MensajeArticuloFinal, {}, {}};
    if (ultimo != todos && primero == todos)
        return {MensajeArticuloInicial, {}, {}};
    if (primero == todos)
        return {};
    return {QString(), primero, ultimo == u"Todos"_s ? primero : ultimo};
}

bool FilasInventario(const CriteriosInventario &c, FilasInforme &filas, ErrorBD &error)
{
    error = {};
    filas = {};
    filas.columnas = ColumnasInventario;
    const Dialecto &dialecto = Dialecto::De(ModEstandar::ConexionPrincipal());
    const QString articulo = dialecto.OrdenTexto(u"A.ARTICULO"_s);
    CondicionesSql w;
    if (c.almacen)
        w.Agregar(u"M.ALMACEN = ?"_s, {*c.almacen});
    if (c.ubicacion)
        w.Agregar(u"U.UBICACION = ?"_s, {*c.ubicacion});
    if (c.marca)
        w.Agregar(u"MC.MARCA = ?"_s, {*c.marca});
    if (c.seccion)
        w.Agregar(u"S.SECCION = ?"_s, {*c.seccion});
    // The range applies only when both ends are set.
    if (c.articulos.desde && c.articulos.hasta)
        // Upper case on both sides: citext's locale order and SQLite's
        // NOCASE differ on signs and blanks.
        w.Agregar(articulo + u" >= ? AND "_s + articulo + u" <= ?"_s,
                  {c.articulos.desde->toUpper(), c.articulos.hasta->toUpper()});
    // A NULL stock fails this test, so such rows drop out along with zero and negative stock.
    if (c.soloConExistencia)
        w.Agregar(u"E.EXISTENCIA > 0"_s);
    // UBICACIONES.ALMACEN is a number, ALMACENES.ALMACEN its text.
    Consulta q(u"SELECT E.ARTICULO, A.DESCRIPCION, M.DESCRIPCION, U.DESCRIPCION, MC.DESCRIPCION, S.DESCRIPCION, "
               u"E.EXISTENCIA, A.COSTOPROMEDIO, M.ALMACEN "
               u"FROM EXISTENCIAS E "
               u"INNER JOIN ALMACENES M ON M.ALMACEN = E.ALMACEN "
               u"INNER JOIN ARTICULOS A ON A.ARTICULO = E.ARTICULO "
               u"LEFT JOIN UBICACIONES U ON CAST(U.ALMACEN AS VARCHAR(10)) = TRIM(E.ALMACEN) "
               u"AND U.UBICACION = A.UBICACION "
               u"LEFT JOIN MARCAS MC ON MC.MARCA = A.MARCA "
               u"LEFT JOIN SECCIONES S ON S.SECCION = A.SECCION"_s +
               w.Texto() + u" ORDER BY "_s + dialecto.OrdenTexto(u"M.ALMACEN"_s) + u", M.ALMACEN, "_s + articulo +
               u", A.ARTICULO, U.UBICACION"_s);
    if (!CorrerReporte(q, w.Valores(), error))
        return false;
    // Text columns are trimmed, and a NULL reads as empty.
    const auto texto = [&q](int i) { return q.Valor(i).toString().trimmed(); };
    // A NULL number stays empty. Stock is read at five decimals and average cost at four.
    const auto cifra = [&q](int i, int escala) {
        return q.Valor(i).isNull() ? QVariant() : QVariant::fromValue(ModEstandar::LeerImporte(q.Valor(i), escala));
    };
    while (q.Siguiente())
        filas.filas.append(QVariantList{texto(0), texto(1), texto(2), texto(3), texto(4), texto(5), cifra(6, 5),
                                        cifra(7, 4), texto(8)});
    return true;
}

} // namespace ModReportes
