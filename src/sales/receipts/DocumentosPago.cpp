/*
 * Checks the related documents of a payment as held in their grid rows. The check finds the first
 * row lacking a currency or positive amounts and names it by series and folio when it has them. It
 * also computes the unpaid balance at the stored cents.
 */
#include "DocumentosPago.h"

using namespace Qt::StringLiterals;

namespace Mod_Helper_Pagos20 {

namespace {

bool SobreCero(const QString &celda)
{
    const std::optional<Decimal> valor = Decimal::Interpretar(celda);
    return valor && *valor > Decimal();
}

QString Nombre(const QStringList &celdas)
{
    // Series "A" with folio "203" gives "A-203"; folio "0" or a blank series falls back to the
    // fiscal folio in IdDocumento.
    if (const std::optional<qint32> folio = FolioEnSistema(celdas))
        return celdas.value(ColDR::Serie).trimmed() + u'-' + QString::number(*folio);
    return celdas.value(ColDR::IdDocumento).trimmed();
}

} // namespace

std::optional<qint32> FolioEnSistema(const QStringList &celdas)
{
    bool esNumero = false;
    const qint32 folio = celdas.value(ColDR::Folio).trimmed().toInt(&esNumero);
    // A folio counts only when it parses as a positive integer and the series is not blank.
    if (esNumero && folio > 0 && !celdas.value(ColDR::Serie).trimmed().isEmpty())
        return folio;
    return std::nullopt;
}

std::optional<DocumentoIncompleto> PrimerDocumentoIncompleto(const QList<QStringList> &documentos)
{
    // Rows are counted from 1 so the reported partida matches the grid's numbering.
    for (int r = 1; r <= documentos.size(); ++r) {
        const QStringList &celdas = documentos.at(r - 1);
        if (celdas.value(ColDR::Moneda).trimmed().isEmpty() ||
            !SobreCero(celdas.value(ColDR::SaldoAnterior)) || !SobreCero(celdas.value(ColDR::Pagado)))
            return DocumentoIncompleto{r, MensajeDocumentoIncompleto(Nombre(celdas))};
    }
    return std::nullopt;
}

QString MensajeDocumentoIncompleto(const QString &documento)
{
    return u"El Documento Relacionado "_s + documento +
           u" está incompleto; con Modificar indique su Moneda DR y su Importe Saldo Anterior e Importe "
           u"Pagado mayores a cero."_s;
}

Decimal SaldoInsoluto(const Decimal &saldoAnterior, const Decimal &pagado)
{
    // Both values are brought to two places before subtracting: 1000.00 less 250.50 gives 749.50.
    return saldoAnterior.ConEscala(EscalaSaldoDR) - pagado.ConEscala(EscalaSaldoDR);
}

} // namespace Mod_Helper_Pagos20
