#include "BusquedaMostrador.h"

#include "core/base/ModEstandarTexto.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/IndiceArticulos.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace ModVentaMostrador {

namespace {

// Money columns keep four decimals, stock five.
constexpr int EscalaDinero = 4;
constexpr int EscalaExistencia = 5;

// The price column of each level, 1 to 6.
const QStringList ColumnasPrecio = {u"A.PRECIO"_s,  u"A.PRECIO2"_s, u"A.PRECIO3"_s,
                                    u"A.PRECIO4"_s, u"A.PRECIO5"_s, u"A.PRECIO6"_s};

bool NivelConPrecio(int nivel)
{
    return nivel >= 1 && nivel <= int(ColumnasPrecio.size());
}

// The warehouse is bound twice: the stock's key is text, the users' a
// number. The stock is the warehouse's own row, read through its
// (warehouse, article) index, and the users are only asked whether one has
// the warehouse, so each article comes once. The VAT is added over Decimal
// once the row is read, never in the engine's floating arithmetic.
QString Sentencia(const QString &columna, int nivel)
{
    const QString precio = NivelConPrecio(nivel) ? ColumnasPrecio.at(nivel - 1) : u"NULL"_s;
    return u"SELECT A.ARTICULO, A.DESCRIPCION, "_s + precio +
           u" AS PRECIO, A.PRECIOCONIVA, A.PGRAVADO, A.PDESCUENTO, COALESCE(E.EXISTENCIA, 0) AS EXISTENCIA, "
           u"UB.DESCRIPCION AS UBICACION, A.COSTOPROMEDIO, A.TIPOARTICULO "
           u"FROM ARTICULOS AS A LEFT JOIN UBICACIONES AS UB ON UB.UBICACION = A.UBICACION "
           u"LEFT JOIN EXISTENCIAS AS E ON E.ALMACEN = ? AND E.ARTICULO = A.ARTICULO "
           u"WHERE EXISTS (SELECT 1 FROM USUARIOS AS U WHERE U.ALMACEN = ?) AND "_s +
           IndiceArticulos::Filtro(columna) + u' ' + IndiceArticulos::Orden(columna) + u" LIMIT ? OFFSET ?"_s;
}

// A price kept without VAT (PRECIOCONIVA 0, or never said) is raised by the
// article's percentage; a missing percentage adds nothing.
Decimal PrecioConIva(const Decimal &precio, const QVariant &precioConIva, const Decimal &pgravado)
{
    if (!precioConIva.isNull() && precioConIva.toInt() == 1)
        return precio;
    return precio * (pgravado.Dividir(100, EscalaDinero + 2) + 1);
}

} // namespace

std::optional<PaginaArticulos> BuscarArticulos(const CriteriosBusqueda &criterios, int desde, ErrorBD *error)
{
    if (criterios.columna != u"ARTICULO" && criterios.columna != u"DESCRIPCION")
        return std::nullopt;
    Consulta consulta(Sentencia(criterios.columna, criterios.nivelPrecio));
    consulta.NumerosExactos().Reutilizable() << QString::number(criterios.almacen) << criterios.almacen;
    for (const QVariant &valor : IndiceArticulos::Valores(ModEstandar::SinBlancosAlrededor(criterios.texto)))
        consulta << valor;
    consulta << PaginaBusqueda << desde;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    const bool conPrecio = NivelConPrecio(criterios.nivelPrecio);
    PaginaArticulos pagina;
    while (consulta.Siguiente()) {
        ArticuloBuscado a;
        a.articulo = consulta.Valor(0).toString();
        a.descripcion = consulta.Valor(1).toString();
        if (conPrecio)
            a.precio = PrecioConIva(ModEstandar::LeerImporte(consulta.Valor(2), EscalaDinero), consulta.Valor(3),
                                    ModEstandar::LeerImporte(consulta.Valor(4), EscalaDinero));
        a.descuento = ModEstandar::LeerImporte(consulta.Valor(5), EscalaDinero);
        a.existencia = ModEstandar::LeerImporte(consulta.Valor(6), EscalaExistencia);
        a.ubicacion = consulta.Valor(7).toString();
        a.costo = ModEstandar::LeerImporte(consulta.Valor(8), EscalaDinero);
        a.tipo = consulta.Valor(9).toString();
        pagina.articulos.append(a);
    }
    pagina.hayMas = pagina.articulos.size() == PaginaBusqueda;
    return pagina;
}

} // namespace ModVentaMostrador
