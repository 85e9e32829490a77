#include "DatosCompartidos.h"

#include "Conexion.h"
#include "Consulta.h"
#include "Dialecto.h"
#include "Importes.h"
#include "ModInventario.h"
#include "Transaccion.h"
#include "core/base/Mensajes.h"
#include "core/base/ModEstandarTexto.h"

#include <QHash>
#include <QList>
#include <QWidget>

#include <limits>

namespace Zorvat {

namespace {

bool Fallar(ErrorBD *destino, const QString &descripcion)
{
    Anotar(destino, ErrorBD::Rechazo(descripcion));
    return false;
}

// The scale of the document lines' quantities (decimal(18, 5)).
constexpr int EscalaCantidad = 5;
// The scale of a money column (the schema's "money").
constexpr int EscalaDinero = 4;
// The scale of a document line's price and discount.
constexpr int EscalaLinea = 6;

QString MensajeConceptoNoRegistrado(const QString &concepto)
{
    return QStringLiteral("El concepto ") + concepto + QStringLiteral(" no se encuentra registrado");
}

struct LineaFactura {
    QString articulo;
    Decimal cantidad;
    bool mercancia = false;
};

} // namespace

qint64 TraerFolioConcepto(const QString &concepto, ErrorBD *error)
{
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    // The lock is what keeps two workstations from taking one folio, and it
    // lasts only as long as the transaction that takes it.
    if (Transaccion::Profundidad(db) == 0) {
        Fallar(error, QStringLiteral("El folio del concepto ") + concepto +
                          QStringLiteral(" se toma sólo dentro de la operación que lo guarda"));
        return 0;
    }
    Consulta q(QStringLiteral("SELECT FOLIO + 1 FROM CONCEPTOS WHERE CONCEPTO = ?") +
               Dialecto::De(db).ClausulaBloqueo());
    q << concepto;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return 0;
    }
    if (!q.Siguiente()) {
        Mensajes::Mostrar(MensajeConceptoNoRegistrado(concepto), Mensajes::Icono::Ninguno);
        return 0;
    }
    if (q.Valor(0).isNull()) {
        Fallar(error, QStringLiteral("El concepto ") + concepto + QStringLiteral(" no tiene folio"));
        return 0;
    }
    return q.Valor(0).toLongLong();
}

QString ConceptoNoRegistrado(const QString &concepto, ErrorBD *error)
{
    Consulta q(QStringLiteral("SELECT 1 FROM CONCEPTOS WHERE CONCEPTO = ?"));
    q << concepto;
    if (!q.Ejecutar()) {
        Anotar(error, q.Error());
        return {};
    }
    return q.Siguiente() ? QString() : MensajeConceptoNoRegistrado(concepto);
}

bool GuardarFolioConcepto(const QString &concepto, qint64 folio, ErrorBD *error)
{
    Consulta q(QStringLiteral("UPDATE CONCEPTOS SET FOLIO = ? WHERE CONCEPTO = ?"));
    q << folio << concepto;
    if (q.Ejecutar())
        return true;
    Anotar(error, q.Error());
    return false;
}

bool ActualizarSaldoProveedor(const QString &proveedor, ErrorBD *error)
{
    bool esNumero = false;
    const qint64 numero = proveedor.trimmed().toLongLong(&esNumero);
    if (!esNumero)
        return Fallar(error, QStringLiteral("El proveedor no es un número: ") + proveedor);
    // The supplier's row is held before its registers are added: a save of
    // another of its registers at another workstation waits here until this
    // save ends, then adds what this one stored, so neither sum misses the
    // other's change. It is the last lock a save takes, after the registers
    // it changed.
    const QSqlDatabase db = ModEstandar::ConexionPrincipal();
    Consulta bloqueo(QStringLiteral("SELECT PROVEEDOR FROM PROVEEDORES WHERE PROVEEDOR = ?") +
                     Dialecto::De(db).ClausulaBloqueo());
    bloqueo << numero;
    if (!bloqueo.Ejecutar()) {
        Anotar(error, bloqueo.Error());
        return false;
    }
    // Added here over exact decimals: SQL SUM would add SQLite's doubles.
    // Rows without a balance do not count, as SUM skips them.
    Consulta saldos(QStringLiteral("SELECT SALDO FROM REGISTROS WHERE PROVEEDOR = ? AND SALDO IS NOT NULL"));
    saldos.NumerosExactos();
    saldos << proveedor;
    if (!saldos.Ejecutar()) {
        Anotar(error, saldos.Error());
        return false;
    }
    bool haySaldo = false;
    Decimal saldo;
    while (saldos.Siguiente()) {
        saldo += ModEstandar::LeerImporte(saldos.Valor(0), EscalaDinero);
        haySaldo = true;
    }
    if (!haySaldo)
        return Fallar(error, QStringLiteral("El proveedor ") + proveedor + QStringLiteral(" no tiene saldo de compras"));
    if (!saldo.Valido())
        return Fallar(error, QStringLiteral("El saldo del proveedor ") + proveedor + QStringLiteral(" no cabe en un importe"));
    Consulta cambio(QStringLiteral("UPDATE PROVEEDORES SET SALDO = ? WHERE PROVEEDOR = ?"));
    cambio << ModEstandar::ValorSql(saldo) << numero;
    if (cambio.Ejecutar())
        return true;
    Anotar(error, cambio.Error());
    return false;
}

bool RegresarExistenciasFactura(qint32 almacen, const QString &, const QString &serie, qint64 folio,
                                ErrorBD *error)
{
    // Joins the caller's save, or is a save of its own when called alone.
    Transaccion guardado;
    if (!guardado.Valida()) {
        Anotar(error, guardado.Error());
        return false;
    }
    const QString almacenTexto = QString::number(almacen);

    Consulta factura(QStringLiteral("SELECT INGRESOPOR FROM FACTURAS WHERE SERIE = ? AND FOLIO = ?"));
    factura << serie << folio;
    if (!factura.Ejecutar()) {
        Anotar(error, factura.Error());
        return false;
    }
    bool global = false;
    while (factura.Siguiente())
        global = global ||
                 factura.Valor(0).toString().compare(QLatin1String("VENTA GLOBAL"), Qt::CaseInsensitive) == 0;

    if (global) {
        // Its tickets moved the stock when they were sold: they only become free to invoice again.
        Consulta liberar(QStringLiteral("UPDATE TICKET SET FOLIOREFERENCIA = 0, SERIEREFERENCIA = '' "
                                        "WHERE SERIEREFERENCIA = ? AND FOLIOREFERENCIA = ?"));
        liberar << serie << folio;
        if (!liberar.Ejecutar()) {
            Anotar(error, liberar.Error());
            return false;
        }
        return guardado.Confirmar();
    }

    ErrorBD errorFolio;
    TraerFolioConcepto(QStringLiteral("FAC+"), &errorFolio);
    if (errorFolio.hay()) {
        Anotar(error, errorFolio);
        return false;
    }

    QList<LineaFactura> lineas;
    {
        Consulta detalle(QStringLiteral("SELECT D.ARTICULO, D.CANTIDAD, A.TIPOARTICULO FROM DETFAC D "
                                        "INNER JOIN ARTICULOS A ON A.ARTICULO = D.ARTICULO "
                                        "WHERE D.FOLIO = ? AND D.SERIE = ? ORDER BY D.PARTIDA"));
        detalle.NumerosExactos();
        detalle << folio << serie;
        if (!detalle.Ejecutar()) {
            Anotar(error, detalle.Error());
            return false;
        }
        while (detalle.Siguiente())
            lineas.append({detalle.Valor(0).toString(), ModEstandar::LeerImporte(detalle.Valor(1), EscalaCantidad),
                           detalle.Valor(2).toString().compare(QLatin1String("M"), Qt::CaseInsensitive) == 0});
    }
    // An invoice without lines has nothing to return: no empty movement is left behind.
    if (lineas.isEmpty())
        return guardado.Confirmar();

    const QDateTime ahora = Dialecto::De(ModEstandar::ConexionPrincipal()).HoraServidor(ModEstandar::ConexionPrincipal());
    Consulta encabezado(QStringLiteral("INSERT INTO MOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, CPTOREF, REFERENCIA, "
                                       "FECHA, OBSERVACIONES, QUIEN) VALUES (?, 'FAC+', ?, 'A', ?, ?, '', ?)"));
    encabezado << almacenTexto << folio << folio << ahora << ModEstandar::UsuarioSesion;
    if (!encabezado.Ejecutar()) {
        Anotar(error, encabezado.Error());
        return false;
    }
    if (!GuardarFolioConcepto(QStringLiteral("FAC+"), folio, error))
        return false;

    for (int i = 0; i < lineas.size(); ++i) {
        const LineaFactura &linea = lineas.at(i);
        Consulta movimiento(QStringLiteral(
            "INSERT INTO DETAMOVTOS (ALMACEN, CONCEPTO, MOVIMIENTO, PARTIDA, ARTICULO, CANTIDAD, COSTO) "
            "VALUES (?, 'FAC+', ?, ?, ?, ?, (SELECT MAX(COSTOPROMEDIO) FROM ARTICULOS WHERE ARTICULO = ?))"));
        movimiento << almacenTexto << folio << i + 1 << linea.articulo << ModEstandar::ValorSql(linea.cantidad)
                   << linea.articulo;
        if (!movimiento.Ejecutar()) {
            Anotar(error, movimiento.Error());
            return false;
        }
    }

    // Each line is judged by its own article: services carry no stock. The
    // goods go back after the concept's row, as every save takes them, and
    // a missing stock row is made under the table's lock.
    QList<ModInventario::LineaExistencia> mercancia;
    for (const LineaFactura &linea : std::as_const(lineas))
        if (linea.mercancia)
            mercancia.append({linea.articulo, linea.cantidad, Decimal()});
    ModInventario::OpcionesExistencias opciones;
    opciones.crearFaltantes = true;
    const ModInventario::ResultadoExistencias entrada =
        ModInventario::MoverExistencias(almacenTexto, mercancia, ModInventario::Sentido::Entrada, opciones);
    if (!entrada.Hecho()) {
        Anotar(error, entrada.error);
        return false;
    }
    if (guardado.Confirmar())
        return true;
    Anotar(error, guardado.Error());
    return false;
}

QString MensajeFacturaCancelada(const QString &serie, qint64 folio)
{
    return QStringLiteral("La Factura ") + ModEstandar::SinBlancosAlrededor(serie) + QStringLiteral(" - ") +
           QString::number(folio) +
           QStringLiteral(" esta Cancelada, no se le puede aplicar una Nota de Crédito");
}

// As the stock rows take them: "A1" and "a1 " are one article.
QString ClaveArticulo(const QString &articulo)
{
    return articulo.trimmed().toCaseFolded();
}

std::optional<Decimal> NetoUnitario(const Decimal &cantidad, const Decimal &precio, const Decimal &descuento)
{
    if (cantidad <= Decimal())
        return std::nullopt;
    return precio - descuento.Dividir(cantidad, 12);
}

std::optional<ArticulosFacturados> LeerArticulosFacturados(const QString &serie, qint64 folio,
                                                           const std::optional<QString> &articulo,
                                                           ErrorBD *error)
{
    ArticulosFacturados vendidos;
    // The invoices' folio column is 32-bit: a larger folio names none.
    if (folio < 0 || folio > std::numeric_limits<qint32>::max())
        return vendidos;
    Consulta lineas(QStringLiteral("SELECT ARTICULO, CANTIDAD, PRECIO, DESCUENTOART FROM DETFAC "
                                   "WHERE UPPER(RTRIM(SERIE)) = UPPER(?) AND FOLIO = ?") +
                    (articulo ? QStringLiteral(" AND UPPER(RTRIM(ARTICULO)) = UPPER(?)") : QString()));
    lineas.NumerosExactos();
    lineas << ModEstandar::SinBlancosFinales(serie) << folio;
    if (articulo)
        lineas << ModEstandar::SinBlancosFinales(*articulo);
    if (!lineas.Ejecutar()) {
        Anotar(error, lineas.Error());
        return std::nullopt;
    }
    // What the lines give per article is added here exactly: SQL SUM would
    // add SQLite's doubles.
    while (lineas.Siguiente()) {
        ArticuloFacturado &vendido =
            vendidos[ClaveArticulo(articulo ? *articulo : lineas.Valor(0).toString())];
        const Decimal cantidad = ModEstandar::LeerImporte(lineas.Valor(1), EscalaCantidad);
        vendido.cantidad += cantidad;
        if (lineas.Valor(2).isNull())
            continue;
        const Decimal precio = ModEstandar::LeerImporte(lineas.Valor(2), EscalaLinea);
        if (!vendido.precio || precio < *vendido.precio)
            vendido.precio = precio;
        const std::optional<Decimal> neto =
            NetoUnitario(cantidad, precio, ModEstandar::LeerImporte(lineas.Valor(3), EscalaLinea));
        if (neto && (!vendido.neto || *neto < *vendido.neto))
            vendido.neto = neto;
    }
    return vendidos;
}

QString ExcesoCantidadesFacturadas(const QString &serie, qint64 folio, const QList<CantidadPedida> &pedidas,
                                   ErrorBD *error, ArticulosFacturados *vendidos)
{
    // A cancelled invoice is said so, rather than that it sold too little.
    Consulta cancelada(QStringLiteral("SELECT 1 FROM FACTURAS WHERE UPPER(RTRIM(SERIE)) = UPPER(?) AND FOLIO = ? "
                                      "AND COALESCE(CANCELADA, 0) = 1"));
    cancelada << ModEstandar::SinBlancosFinales(serie) << folio;
    if (!cancelada.Ejecutar()) {
        Anotar(error, cancelada.Error());
        return {};
    }
    if (cancelada.Siguiente())
        return MensajeFacturaCancelada(serie, folio);
    std::optional<ArticulosFacturados> vendida = LeerArticulosFacturados(serie, folio, std::nullopt, error);
    if (!vendida)
        return {};
    // What the notes still standing returned of it already. A note's lines
    // carry no branch: each line counts once, whichever branch's note it is.
    QHash<QString, Decimal> acreditada;
    Consulta notas(QStringLiteral("SELECT d.ARTICULO, d.CANTIDAD FROM DETNCRED d WHERE (d.SERIE, d.FOLIO) IN "
                                  "(SELECT n.SERIE, n.FOLIO FROM NOTASCRED n WHERE UPPER(RTRIM(n.SERIEANTERIOR)) = "
                                  "UPPER(?) AND n.FOLIOANTERIOR = ? AND COALESCE(n.CANCELADA, 0) <> 1)"));
    notas.NumerosExactos();
    notas << ModEstandar::SinBlancosFinales(serie) << folio;
    if (!notas.Ejecutar()) {
        Anotar(error, notas.Error());
        return {};
    }
    while (notas.Siguiente())
        acreditada[ClaveArticulo(notas.Valor(0).toString())] +=
            ModEstandar::LeerImporte(notas.Valor(1), EscalaCantidad);
    if (vendidos)
        *vendidos = *vendida;
    // Each article once, with all its lines, named as it first appears: two
    // spellings of one article are compared with its allowance together.
    QList<CantidadPedida> porArticulo;
    QHash<QString, qsizetype> indice;
    for (const CantidadPedida &pedida : pedidas) {
        const auto it = indice.constFind(ClaveArticulo(pedida.articulo));
        if (it != indice.cend()) {
            porArticulo[*it].cantidad += pedida.cantidad;
        } else {
            indice.insert(ClaveArticulo(pedida.articulo), porArticulo.size());
            porArticulo.append(pedida);
        }
    }
    for (const CantidadPedida &pedida : std::as_const(porArticulo)) {
        const auto vendido = vendida->constFind(ClaveArticulo(pedida.articulo));
        // An article the invoice does not carry is not compared.
        if (vendido == vendida->cend())
            continue;
        // The note keeps the quantity at the column's scale: compare it there.
        if (pedida.cantidad.Redondear(EscalaCantidad) + acreditada.value(vendido.key()) > vendido->cantidad)
            return QStringLiteral("La cantidad ") + pedida.cantidad.Normalizado().Texto() +
                   QStringLiteral(" del Articulo ") + pedida.articulo +
                   QStringLiteral(" es mayor a la cantidad Facturada ");
    }
    return {};
}

QString ExcesoCantidadFacturada(const QString &serie, qint64 folio, const QString &articulo, const Decimal &cantidad,
                                ErrorBD *error)
{
    return ExcesoCantidadesFacturadas(serie, folio, {{articulo, cantidad}}, error);
}

bool ValidarCantidadFacturada(const QString &serie, qint64 folio, const QString &articulo, const Decimal &cantidad,
                              QWidget *cajaCantidad, ErrorBD *error)
{
    const QString exceso = ExcesoCantidadFacturada(serie, folio, articulo, cantidad, error);
    if (exceso.isEmpty())
        return false;
    Mensajes::Mostrar(exceso, Mensajes::Icono::Ninguno);
    if (cajaCantidad)
        cajaCantidad->setVisible(false);
    return true;
}

} // namespace Zorvat
