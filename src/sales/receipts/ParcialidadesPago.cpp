/*
 * Checks that each related document of a receipt being saved still continues from the last partial
 * payment recorded by receipts not cancelled. Ultima reads that last PAGOS_DETDR row with the
 * shared statement tails, together with the receipt that recorded it and whether that receipt is
 * stamped. ParcialidadCambiada compares it with the captured cells and returns the message for the
 * first mismatch, or an empty text with the error set when a read fails.
 */
#include "ParcialidadesPago.h"

#include "DocumentosPago.h"

#include "sales/cash/ModAbonos.h"

#include "core/base/Decimal.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace Mod_Helper_Pagos20 {

namespace {

struct Parcialidad {
    qint32 numero = 0;
    Decimal saldo;
    // The receipt that recorded it, and whether the provider stamped it.
    QString serieRecibo;
    qint32 folioRecibo = 0;
    bool timbrado = false;
};

// The last partial payment the receipts recorded of the document; none
// when they recorded none, or the read failed ('error').
std::optional<Parcialidad> Ultima(const QString &serie, std::optional<qint32> folio, const QString &uuid,
                                  ErrorBD *error)
{
    // With a folio, the invoice is found by series and folio; otherwise the document is found by
    // its fiscal folio.
    const QString donde = folio ? u"P.SERIEF = ? AND P.FOLIOF = ?"_s : u"P.IDDOCUMENTO = ?"_s;
    Consulta q(
        u"SELECT P.NUMPARCIALIDAD, P.IMPSALDOINSOLUTO, P.SERIE, P.FOLIO, "
        u"(SELECT COUNT(*) FROM DATOSELECTRONICA D WHERE D.SERIE = P.SERIE AND D.FOLIO = P.FOLIO AND "_s +
        ReciboTimbrado + u") FROM PAGOS_DETDR P WHERE "_s + donde + SinRecibosCancelados + UltimaParcialidad);
    q.NumerosExactos();
    if (folio)
        q << serie << *folio;
    else
        q << uuid;
    if (!q.Ejecutar()) {
        q.Fallo(error);
        return std::nullopt;
    }
    // No row means no receipt recorded a partial payment; the caller tells this apart from a
    // failed read by the error.
    if (!q.Siguiente())
        return std::nullopt;
    // The balance is read at EscalaSaldoDR, the same scale the captured balance is rounded to
    // before the comparison.
    return Parcialidad{q.Valor(0).toInt(), ModEstandar::LeerImporte(q.Valor(1), EscalaSaldoDR),
                       q.Valor(2).toString(), q.Valor(3).toInt(), q.Valor(4).toLongLong() > 0};
}

} // namespace

QString ParcialidadCambiada(const QList<QStringList> &documentos, ErrorBD *error)
{
    // The error is cleared first, so an error from an earlier call is not read as this check's
    // failure.
    Anotar(error, {});
    for (const QStringList &celdas : documentos) {
        const QString uuid = celdas.value(ColDR::IdDocumento);
        const QString serie = celdas.value(ColDR::Serie);
        const std::optional<qint32> folio = FolioEnSistema(celdas);
        bool parcialidadLeida = false;
        const qint32 parcialidad = celdas.value(ColDR::Parcialidad).trimmed().toInt(&parcialidadLeida);
        const std::optional<Decimal> saldo = Decimal::Interpretar(celdas.value(ColDR::SaldoAnterior));
        if (!parcialidadLeida || !saldo)
            continue;
        // A separate error is used because Ultima returns nullopt both when nothing was paid and
        // when the read fails.
        ErrorBD fallo;
        const std::optional<Parcialidad> ultima = Ultima(serie, folio, uuid, &fallo);
        if (fallo.hay()) {
            Anotar(error, fallo);
            return {};
        }
        if (!ultima)
            continue;
        // For example, if the last recorded payment is number 2 with 500.00 unpaid, a capture of
        // number 3 with previous balance 500 passes, while 3 with 450 or 4 with 500 stops the
        // save.
        if (parcialidad == ultima->numero + 1 && saldo->Redondear(EscalaSaldoDR) == ultima->saldo)
            continue;
        if (!folio)
            return ModAbonos::MensajeSaldoCambio(uuid);
        // The search offers an invoice from its stamped receipts only:
        // searching again gives the same until this one is stamped or gone.
        if (!ultima->timbrado)
            return MensajeSaldoEnRecibo(serie, *folio, ultima->serieRecibo, ultima->folioRecibo);
        return ModAbonos::MensajeSaldoCambio(serie, *folio);
    }
    return {};
}

QString MensajeSaldoEnRecibo(const QString &serieFactura, qint32 folioFactura, const QString &serieRecibo,
                             qint32 folioRecibo)
{
    return u"El saldo de la factura "_s + serieFactura.trimmed() + u'-' + QString::number(folioFactura) +
           u" está en el Recibo de Pago "_s + serieRecibo.trimmed() + u'-' + QString::number(folioRecibo) +
           u", que no está timbrado; timbre o cancele primero ese recibo"_s;
}

} // namespace Mod_Helper_Pagos20
