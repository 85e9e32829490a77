/*
 * Keeps a related document's tax rows for a payment receipt, moving them between the tax detail
 * grid, string rows and the TEMP_IMPUESTOS_PAGOS_DR table. Grid rows are read into
 * RenglonesImpuestoDR, prorated or rebased, and written back only when the rows hold taxes.
 * CargarImpuestosDR loads the saved rows and attaches the invoice's base for each matching tax,
 * and ReemplazarImpuestosDR replaces a document's saved rows in one transaction. Prorating reads
 * the shared TotalFacturaDR; while it is zero the bases stay as they are. ValidarDetPago checks
 * the payment's figures before they are kept.
 */
#include "ImpuestosDetPago.h"

#include "DocumentosPago.h"
#include "Mod_Helper_Pagos20Impuestos.h"

#include "doclines/GridDocumento.h"
#include "doclines/ImpuestosTemporalesComun.h"
#include "doclines/ReglasImpuestos.h"

#include "core/base/Formato.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Conexion.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "core/db/Transaccion.h"

#include <QRegularExpression>
#include <QTableWidget>

using namespace Qt::StringLiterals;

namespace Mod_Helper_Pagos20 {

namespace {

// A column past the end of a short row reads as an empty cell.
QString CeldaDe(const QStringList &renglon, int c)
{
    return c < renglon.size() ? renglon.at(c) : QString();
}

// Pads with empty cells up to column c; setting column 9 of a six-cell row appends four blanks and
// then writes the last one.
void PonerEn(QStringList &renglon, int c, const QString &texto)
{
    while (renglon.size() <= c)
        renglon.append(QString());
    renglon[c] = texto;
}

// The rate a cell holds: "0.160000", or the range box's text.
Decimal TasaDe(const QStringList &renglon)
{
    return Decimal::Leer(CeldaDe(renglon, ColDetImpuesto::TasaOCuota).trimmed());
}

void PonerBaseEImporte(QStringList &renglon, const Decimal &base)
{
    // Both cells are rewritten from the one base; for example, base 100 at rate 0.160000 gives an
    // amount of 16.
    PonerEn(renglon, ColDetImpuesto::Base, Formato(base, PatronImporteDR));
    PonerEn(renglon, ColDetImpuesto::Importe, Formato(TasaDe(renglon) * base, PatronImporteDR));
}

} // namespace

RenglonesImpuestoDR RenglonesDetImpuestos(const QTableWidget *grid)
{
    RenglonesImpuestoDR renglones;
    // Grid rows are read from 1, and every row gets all ColDetImpuesto::Columnas cells, blank or
    // not.
    for (int r = 1; r <= ModMSFlexGrid::Renglones(grid); ++r) {
        QStringList renglon;
        for (int c = 0; c < ColDetImpuesto::Columnas; ++c)
            renglon << ModMSFlexGrid::Celda(grid, r, c);
        renglones << renglon;
    }
    return renglones;
}

void PonerRenglonesDetImpuestos(QTableWidget *grid, const RenglonesImpuestoDR &renglones)
{
    // The first entry fills the row VaciarGrid leaves, and a row is added for each further entry;
    // with no entries the grid is only emptied.
    ModMSFlexGrid::VaciarGrid(grid);
    for (int r = 1; r <= renglones.size(); ++r) {
        if (r > 1)
            ModMSFlexGrid::AgregarRenglon(grid);
        for (int c = 0; c < ColDetImpuesto::Columnas; ++c)
            ModMSFlexGrid::PonerCelda(grid, r, c, CeldaDe(renglones.at(r - 1), c));
    }
}

// True for no rows, or for a single row whose cells are all blank, such as the row an empty grid
// keeps; two or more rows always count as taxes.
bool SinImpuestosDR(const RenglonesImpuestoDR &renglones)
{
    if (renglones.size() > 1)
        return false;
    for (const QStringList &renglon : renglones)
        for (const QString &celda : renglon)
            if (!celda.trimmed().isEmpty())
                return false;
    return true;
}

Decimal ProrratearImpuestosDR(const Decimal &importePagado, RenglonesImpuestoDR &renglones)
{
    // With no taxes, the whole payment is the base.
    if (SinImpuestosDR(renglones))
        return importePagado;
    // Without the invoice's total there is nothing to prorate from: the
    // rows keep the bases they have.
    const Decimal cociente =
        TotalFacturaDR > Decimal() ? importePagado.Dividir(TotalFacturaDR, 12) : Decimal::Invalido();
    Decimal traslados;
    Decimal retenciones;
    for (QStringList &renglon : renglones) {
        const QString tipo = CeldaDe(renglon, ColDetImpuesto::Tipo);
        // Rows of any other type neither add to the rates nor get a new base.
        if (tipo != TrasladoDR && tipo != RetencionDR)
            continue;
        (tipo == TrasladoDR ? traslados : retenciones) += TasaDe(renglon);
        const QString baseFactura = CeldaDe(renglon, ColDetImpuesto::BaseFactura).trimmed();
        // Rows without an invoice base, or with no valid quotient, keep their current base and
        // amount.
        if (baseFactura.isEmpty() || !cociente.Valido())
            continue;
        PonerBaseEImporte(renglon, Decimal::Leer(baseFactura) * cociente);
    }
    // One transfer at 0.16 gives a divisor of 1.16, so 580 paid yields a base of 500 at six
    // places. A divisor of zero or below, for example retentions that cancel the transfers plus
    // one, returns the payment unchanged.
    const Decimal divisor = Decimal(1) + traslados - retenciones;
    if (divisor <= Decimal())
        return importePagado;
    return importePagado.Dividir(divisor, 6);
}

Decimal ProrratearImpuestosDR(const Decimal &importePagado, QTableWidget *grid)
{
    RenglonesImpuestoDR renglones = RenglonesDetImpuestos(grid);
    const Decimal base = ProrratearImpuestosDR(importePagado, renglones);
    // A grid with no taxes is left untouched.
    if (!SinImpuestosDR(renglones))
        PonerRenglonesDetImpuestos(grid, renglones);
    return base;
}

void AplicarBaseImpuestosDR(const Decimal &base, RenglonesImpuestoDR &renglones)
{
    if (SinImpuestosDR(renglones))
        return;
    // Every row, whatever its type, gets the same base and an amount at its own rate.
    for (QStringList &renglon : renglones)
        PonerBaseEImporte(renglon, base);
}

void AplicarBaseImpuestosDR(const Decimal &base, QTableWidget *grid)
{
    RenglonesImpuestoDR renglones = RenglonesDetImpuestos(grid);
    if (SinImpuestosDR(renglones))
        return;
    AplicarBaseImpuestosDR(base, renglones);
    PonerRenglonesDetImpuestos(grid, renglones);
}

std::optional<Decimal> LeerTotalFacturaDR(const QString &sucursal, const QString &serie, qint32 folio,
                                          ErrorBD *error)
{
    // If several invoices match, the smallest total is taken.
    Consulta consulta(u"SELECT TOTAL FROM FACTURAS WHERE SUCURSAL = ? AND SERIE = ? AND FOLIO = ? "
                      u"ORDER BY TOTAL LIMIT 1"_s);
    consulta.NumerosExactos() << sucursal << serie << folio;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    // No matching invoice gives zero, which leaves the bases unprorated; a failed query gives no
    // value, with the error filled in.
    return consulta.Siguiente() ? ModEstandar::LeerImporte(consulta.Valor(0), 6) : Decimal();
}

std::optional<RenglonesImpuestoDR> CargarImpuestosDR(qint32 folioTemp, qint32 partidaDR, const QString &serie,
                                                     qint32 folio, ErrorBD *error)
{
    using ModMSFlexGrid::ImpuestosInterno::LeerSeis;
    // Reads only the session user's rows for this related document that have CONTROL_RP 1, in
    // their saved order.
    Consulta consulta(u"SELECT TIPO_IMPUESTO, BASE, IMPUESTO, TIPO_FACTOR, TASA_OCUOTA, IMPORTE "
                      u"FROM TEMP_IMPUESTOS_PAGOS_DR WHERE FOLIO_TEMP = ? AND QUIEN = ? AND CONTROL_RP = 1 "
                      u"AND PARTIDA_DR = ? ORDER BY PARTIDA_IMPUESTO"_s);
    consulta.NumerosExactos() << folioTemp << ModEstandar::UsuarioSesion << partidaDR;
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    RenglonesImpuestoDR renglones;
    QList<ImpuestoTempDR> capturados;
    while (consulta.Siguiente()) {
        ImpuestoTempDR capturado;
        capturado.tipo = consulta.Valor(0).toString();
        capturado.base = LeerSeis(consulta, u"BASE"_s);
        capturado.impuesto = consulta.Valor(2).toString();
        capturado.tipoFactor = consulta.Valor(3).toString();
        capturado.tasa = LeerSeis(consulta, u"TASA_OCUOTA"_s);
        capturados << capturado;
        // capturados is filled in step with renglones, so index i below pairs each row with its
        // parsed values.
        renglones << QStringList{capturado.tipo,
                                 Formato(capturado.base, PatronImporteDR),
                                 capturado.impuesto,
                                 capturado.tipoFactor,
                                 Formato(capturado.tasa, PatronTasaDR),
                                 Formato(LeerSeis(consulta, u"IMPORTE"_s), PatronImporteDR),
                                 QString(),
                                 QString(),
                                 QString(),
                                 TotalFacturaDR.Texto()};
    }
    // An empty result skips the invoice lookup.
    if (renglones.isEmpty())
        return renglones;
    // The invoice's own base of each tax, added here over its lines: the
    // rates compared as numbers (SQLite keeps them as REAL) and the tax by
    // its catalog key, whichever form each side stores.
    const std::optional<QList<ImpuestoTempDR>> factura = LeerImpuestosFactura(serie, folio, error);
    // A failure reading the invoice or a tax key discards all the rows and returns no value.
    if (!factura)
        return std::nullopt;
    const QList<ImpuestoTempDR> grupos = AgruparImpuestosDR(*factura);
    for (int i = 0; i < capturados.size(); ++i) {
        ImpuestoTempDR capturado = capturados.at(i);
        // The captured tax is turned into its catalog key before comparing, and the first matching
        // group supplies the base.
        const std::optional<QString> clave = ReglasImpuestos::ClaveImpuesto(capturado.impuesto, error);
        if (!clave)
            return std::nullopt;
        capturado.impuesto = *clave;
        for (const ImpuestoTempDR &grupo : grupos)
            if (MismoImpuestoDR(grupo, capturado)) {
                renglones[i][ColDetImpuesto::BaseFactura] = grupo.base.Texto();
                break;
            }
    }
    return renglones;
}

std::optional<QString> DescripcionImpuestoDR(const QString &impuesto, ErrorBD *error)
{
    Consulta consulta(u"SELECT DESCRIPCION FROM CAT_IMPUESTO WHERE C_IMPUESTO = ? ORDER BY DESCRIPCION"_s);
    consulta << impuesto.trimmed();
    if (!consulta.Ejecutar()) {
        consulta.Fallo(error);
        return std::nullopt;
    }
    // When the catalog has no such key, the key itself is returned as the description.
    return consulta.Siguiente() ? consulta.Valor(0).toString() : impuesto;
}

std::optional<RechazoDetPago> ValidarDetPago(const DatosDetPago &d)
{
    // One to three digits, at least 1: "0", "000", "1000" and "1.5" are all refused.
    static const QRegularExpression entero(u"^[0-9]{1,3}$"_s);
    const QString parcialidad = d.numParcialidad.trimmed();
    if (!entero.match(parcialidad).hasMatch() || parcialidad.toInt() < 1)
        return RechazoDetPago{u"La Parcialidad debe ser diferente a Cero,"_s, u"ZorvatCFDi"_s,
                              Mensajes::Icono::Exclamacion, u"txtNumParcialidad"_s, true};
    const auto importe = [](const QString &texto, const char *foco) {
        return RechazoDetPago{texto, Mensajes::TituloAplicacion, Mensajes::Icono::Ninguno,
                              QString::fromLatin1(foco), false};
    };
    // For PPD, the previous balance and the amount paid must be above zero, and the unpaid balance
    // must be zero or more and equal the previous balance less the amount paid at two decimals.
    // For example, 1000 less 250.50 must match 749.50.
    if (d.metodoPago == MetodoPPD) {
        if (d.saldoAnterior <= Decimal())
            return importe(u"El Importe Saldo Anterior debe ser mayor a cero."_s, "TDBImpSaldoAnt");
        if (d.pagado <= Decimal())
            return importe(u"El Importe Pagado debe ser mayor a cero."_s, "TDBImpPagado");
        if (d.saldoInsoluto < Decimal())
            return importe(u"El Importe Saldo Insoluto debe ser mayor o igual a cero."_s,
                           "TDBImpSaldoInsoluto");
        const QString patron = u"###################0.00"_s;
        if (Formato(d.saldoInsoluto, patron) != Formato(d.saldoAnterior - d.pagado, patron))
            return importe(
                u"El Importe Saldo Insoluto debe igual al Importe Saldo Anterior menos el Importe Pagado."_s,
                "TDBImpSaldoInsoluto");
    } else if (d.pagado < Decimal()) {
        // The complement takes no negative payment, whatever the method.
        return importe(u"El Importe Pagado debe ser mayor a cero."_s, "TDBImpPagado");
    } else if (SaldoInsoluto(d.saldoAnterior, d.pagado) < Decimal()) {
        // Nor a balance below zero: what is paid above what is owed is
        // mended in the amount paid.
        return importe(u"El Importe Saldo Insoluto debe ser mayor o igual a cero."_s, "TDBImpPagado");
    }
    // Only the key that ObtenerClaveTexto takes from the Objeto Imp text using "-" is compared.
    const QString objeto = ObtenerClaveTexto(d.objetoImp, u"-"_s);
    if (objeto.isEmpty())
        return RechazoDetPago{u"El campo Objeto Imp es requerido."_s, Mensajes::TituloAplicacion,
                              Mensajes::Icono::Exclamacion, QString(), false};
    // Key "02" requires at least one tax row.
    if (objeto == u"02"_s && d.sinImpuestos)
        return RechazoDetPago{
            u"El Campo Objeto Imp es "_s + d.objetoImp +
                u" y no se indicaron Impuestos, agregue impuestos o seleccione otra clave."_s,
            Mensajes::TituloAplicacion, Mensajes::Icono::Exclamacion, QString(), false};
    return std::nullopt;
}

bool ReemplazarImpuestosDR(qint32 folioTemp, qint32 partidaDR, const RenglonesImpuestoDR &renglones,
                           ErrorBD *error)
{
    // Rows are built before the transaction, with values rounded to six places and
    // PARTIDA_IMPUESTO numbered from 1 in row order; with no taxes the list stays empty.
    QList<QVariantList> filas;
    if (!SinImpuestosDR(renglones)) {
        qint32 partida = 0;
        for (const QStringList &r : renglones)
            filas.append(
                {CeldaDe(r, ColDetImpuesto::Tipo),
                 ModEstandar::ValorSql(Decimal::Leer(CeldaDe(r, ColDetImpuesto::Base)).Redondear(6)),
                 CeldaDe(r, ColDetImpuesto::Impuesto), CeldaDe(r, ColDetImpuesto::TipoFactor),
                 ModEstandar::ValorSql(TasaDe(r).Redondear(6)),
                 ModEstandar::ValorSql(Decimal::Leer(CeldaDe(r, ColDetImpuesto::Importe)).Redondear(6)),
                 partidaDR, ++partida, folioTemp, ModEstandar::UsuarioSesion});
    }
    ErrorBD fallo;
    // The delete and the inserts run in one transaction, so a failure keeps the previously saved
    // rows; with no rows, only the delete runs.
    const bool hecho = Transaccion::EnUna(
        [&](ErrorBD &e) {
            if (!BorraImpuestosTempDR(folioTemp, partidaDR, 1, &e))
                return false;
            if (filas.isEmpty())
                return true;
            Consulta insertar(
                u"INSERT INTO TEMP_IMPUESTOS_PAGOS_DR (TIPO_IMPUESTO, BASE, IMPUESTO, TIPO_FACTOR, "
                u"TASA_OCUOTA, IMPORTE, CONTROL_RP, PARTIDA_DR, PARTIDA_IMPUESTO, FOLIO_TEMP, "
                u"QUIEN) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?)"_s);
            return insertar.EjecutarFilas(filas) || insertar.Fallo(&e);
        },
        fallo);
    // The failure is copied out only when the caller passed an error pointer.
    if (!hecho && error)
        *error = fallo;
    return hecho;
}

} // namespace Mod_Helper_Pagos20
