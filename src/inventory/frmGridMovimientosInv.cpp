/*
 * Configures the document browser for inventory movements on top of RejillaDocumentos. The
 * constructor gives it a query joining each movement to its warehouse and concept descriptions,
 * the columns, the search fields and pages of 500 rows. The two overrides decide how a movement is
 * opened and whether it can be opened. The movement window is reached by its registered name
 * through ModVentanas and receives the action, the codes and the number through its invokable
 * Abrir.
 */
#include "frmGridMovimientosInv.h"

#include "core/shell/ModVentanas.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

namespace {

// The registered name of the movement window; both the opening and the availability check go
// through it.
const QString VentanaMovimiento = u"frmMovimientosInv"_s;

// The hidden columns of the codes.
constexpr int ColAlmacen = 5;
// The indices count from zero in the columns list below: CODIGOALMACEN is the sixth entry (5) and
// CODIGOCONCEPTO the seventh (6). Reordering the columns means moving these too.
constexpr int ColConcepto = 6;

// Pages of rows, so a browser over years of movements opens at once.
constexpr int FilasPorPagina = 500;

} // namespace

// The code columns have width 0, so they stay hidden but can still be read. columnaFolio 2 is
// MOVIMIENTO. The search captions map to qualified fields (M.CONCEPTO, M.MOVIMIENTO) because the
// joined tables share column names.
frmGridMovimientosInv::frmGridMovimientosInv(QWidget *parent)
    : RejillaDocumentos(
          {.nombre = u"frmGridMovimientosInv"_s,
           .nombreTitulo = u"Label2"_s,
           .titulo = u"Catálogo de Movimientos al Inventario"_s,
           .consulta = u"SELECT AL.DESCRIPCION AS ALMACEN, C.DESCRIPCION AS CONCEPTO, M.MOVIMIENTO, M.CPTOREF, "
                       u"M.FECHA, M.ALMACEN AS CODIGOALMACEN, M.CONCEPTO AS CODIGOCONCEPTO FROM MOVTOS M "
                       u"INNER JOIN ALMACENES AL ON AL.ALMACEN = M.ALMACEN "
                       u"INNER JOIN CONCEPTOS C ON C.CONCEPTO = M.CONCEPTO"_s,
           .orden = u"ORDER BY M.FECHA, M.ALMACEN, M.CONCEPTO, M.MOVIMIENTO"_s,
           .columnas = {{u"ALMACEN"_s, 1100},
                        {u"CONCEPTO"_s, 3100},
                        {u"MOVIMIENTO"_s, 1100},
                        {u"CPTOREF"_s, 1500},
                        {.campo = u"FECHA"_s, .anchoTwips = 2100, .fecha = true},
                        {u"CODIGOALMACEN"_s, 0},
                        {u"CODIGOCONCEPTO"_s, 0}},
           .busqueda = {{u"CONCEPTO"_s, u"M.CONCEPTO"_s}, {u"MOVIMIENTO"_s, u"M.MOVIMIENTO"_s}},
           .mayusculas = true,
           .relistarAlAgregar = false,
           .vaciarAlActivarse = true,
           .sinRegistrosVisualizar = u"No existen Registros que Modificar"_s,
           .tituloVisualizar = u"Visualización al Movimientos al Inventario"_s,
           .columnaFolio = 2,
           .conCancelar = false,
           .pagina = FilasPorPagina},
          parent)
{
}

void frmGridMovimientosInv::AbrirDocumento(int accion, qint32 folio)
{
    // Only viewing (accion 2) reads the current row's codes; adding hands the window empty
    // strings.
    const QString almacen = accion == 2 ? TextoActual(ColAlmacen).trimmed() : QString();
    const QString concepto = accion == 2 ? TextoActual(ColConcepto).trimmed() : QString();
    // When the window cannot be shown (null), nothing is opened. Abrir is invoked by name through
    // the meta-object system, so its signature in frmMovimientosInv must stay (int, QString,
    // QString, int) or the call fails at run time.
    if (QWidget *documento = ModVentanas::Mostrar(VentanaMovimiento))
        QMetaObject::invokeMethod(documento, "Abrir", Q_ARG(int, accion), Q_ARG(QString, almacen),
                                  Q_ARG(QString, concepto), Q_ARG(int, folio));
}

bool frmGridMovimientosInv::DocumentoDisponible() const
{
    // Reports whether the movement window has been registered under VentanaMovimiento.
    return ModVentanas::Registrada(VentanaMovimiento);
}
