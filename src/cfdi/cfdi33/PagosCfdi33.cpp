/*
 * Builds the pago10:Pagos branch of a 3.3 payment receipt from its stored rows. Agregar reads the
 * payment rows and the related-document rows and assigns each document to a payment. It then hands
 * every code it will need to the caller's Catalogos in one batch and writes one pago10:Pago per
 * payment through AgregarPago, with its documents through AgregarDocumento. Moneda serves both: it
 * resolves a currency and gives the pattern for that side's amounts. Any failure returns false at
 * once with the reason in error, and the branch is left part-built.
 */
#include "PagosCfdi33.h"

#include "core/base/Formato.h"
#include "core/base/ModBase64.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

using ArbolCfdi::Elemento;
using ArbolCfdi::Marca;
using Cfdi33::Catalogo;
using ComprobanteCfdi40::Fallar;
using ComprobanteCfdi40::Rechazar;
using ComprobanteCfdi40::Recortado;

namespace PagosCfdi33 {

namespace {

// The exchange-rate pattern has six decimals. Both TipoCambioP and TipoCambioDR use it, whatever
// the currency's own decimals are.
const QString TipoDeCambio = QStringLiteral("#0.000000");

// Every amount and rate in these rows is read at a scale of six before a pattern formats it.
Decimal Importe(const QVariant &v)
{
    return ModEstandar::LeerImporte(v, 6);
}

// A payment's or document's currency: its key and the pattern of its
// amounts; a NULL key is "MXN" with two decimals.
bool Moneda(Cfdi33::Catalogos &catalogos, const QVariant &valor, const QString &que, QString &clave,
            QString &patron, ErrorBD &error)
{
    Cfdi33::Codigo codigo;
    // The stored value is looked up as given. An empty key after Clave ends the read with a
    // refusal naming which currency (que) and the stored text.
    if (!catalogos.Buscar(Catalogo::Moneda, valor, codigo, error))
        return false;
    clave = codigo.Clave(QStringLiteral("MXN"));
    if (clave.isEmpty())
        return Rechazar(error, QStringLiteral("no se encontró la clave del SAT de la moneda ") + que +
                                   QStringLiteral(" \"") + valor.toString() + u'"');
    patron = QStringLiteral("#######0");
    // The pattern follows the currency's decimals. For example, 2 gives "#######0.00", and 0 gives
    // "#######0" with no point.
    const int decimales = codigo.clave.isNull() ? 2 : codigo.decimales.toInt();
    if (decimales > 0)
        patron += u'.' + QString(decimales, u'0');
    return true;
}

// p holds the 18 columns of the payments query in select order: 3 is the date, 4 the form, 5 the
// currency, 6 the rate, 7 the amount, 8 to 13 the account fields, and 14 to 17 the payment chain.
bool AgregarPago(const QVariantList &p, Cfdi33::Catalogos &catalogos, Elemento &pago, QString &monedaP,
                 ErrorBD &error)
{
    if (p.at(3).isNull())
        return Rechazar(error, QStringLiteral("un pago del recibo no tiene fecha"));
    pago.Agregar(QStringLiteral("FechaPago"), ComprobanteCfdi40::TextoFecha(p.at(3)));
    QString forma;
    if (!catalogos.Requerida(Catalogo::FormaPago, p.at(4), QStringLiteral("99"),
                             QStringLiteral("de la forma de pago"), forma, error))
        return false;
    pago.Agregar(QStringLiteral("FormaDePagoP"), forma);
    QString patron;
    if (!Moneda(catalogos, p.at(5), QStringLiteral("del pago"), monedaP, patron, error))
        return false;
    pago.Agregar(QStringLiteral("MonedaP"), monedaP);
    const Decimal tipoCambio = Importe(p.at(6));
    // TipoCambioP is written only for a foreign currency with a positive rate. For example, USD at
    // 17.25 gives "17.250000". MXN, XXX or a zero rate leaves it out.
    pago.AgregarSi(monedaP != QLatin1String("MXN") && monedaP != QLatin1String("XXX") &&
                       tipoCambio > Decimal(),
                   QStringLiteral("TipoCambioP"), Formato(tipoCambio, TipoDeCambio));
    // Monto uses the payment currency's pattern, so a two-decimal currency writes 1500 as
    // "1500.00".
    pago.Agregar(QStringLiteral("Monto"), Formato(Importe(p.at(7)), patron));
    static const char *const Cuentas[] = {"NumOperacion", "RfcEmisorCtaOrd", "NomBancoOrdExt",
                                          "CtaOrdenante", "RfcEmisorCtaBen", "CtaBeneficiario"};
    // The names map in order onto columns 8 to 13, so NOMBANEXTORD becomes NomBancoOrdExt. A NULL
    // or empty value leaves its attribute out.
    for (int i = 0; i < 6; ++i) {
        const QString valor = p.at(8 + i).toString();
        pago.AgregarSi(!valor.isEmpty(), QLatin1String(Cuentas[i]), valor);
    }
    QString cadena;
    // A stored chain type is looked up by its text. When it is found, its key is written;
    // otherwise the trimmed text itself is written.
    if (!p.at(14).isNull()) {
        const QString descripcion = Recortado(p.at(14));
        Cfdi33::Codigo codigo;
        if (!catalogos.Buscar(Catalogo::TipoCadenaPago, descripcion, codigo, error))
            return false;
        cadena = codigo.hallado ? codigo.Clave(QString()) : descripcion;
    }
    QString certificado = Recortado(p.at(15));
    // The certificate is stored as text and is written base64-encoded.
    if (!certificado.isEmpty())
        certificado = ModBase64::CodificarTextoBase64(certificado);
    const QString cad = Recortado(p.at(16));
    const QString sello = Recortado(p.at(17));
    // The chain's four values go together or not at all.
    const bool conCadena = !cadena.isEmpty() && !certificado.isEmpty() && !cad.isEmpty() && !sello.isEmpty();
    // If any one of the four values is empty, none of the chain attributes appears.
    pago.AgregarSi(conCadena, QStringLiteral("TipoCadPago"), cadena);
    pago.AgregarSi(conCadena, QStringLiteral("CertPago"), certificado);
    pago.AgregarSi(conCadena, QStringLiteral("CadPago"), cad);
    pago.AgregarSi(conCadena, QStringLiteral("SelloPago"), sello);
    return true;
}

// r holds the 11 columns of the documents query: 1 is the UUID, 2 and 3 the series and folio, 4
// the currency, 5 the rate, 6 the method, 7 the installment, and 8 to 10 the balances.
bool AgregarDocumento(const QVariantList &r, const QString &monedaP, Cfdi33::Catalogos &catalogos,
                      Elemento &docto, Cfdi33::TextosLimpios &textos, ErrorBD &error)
{
    textos.Agregar(docto, QStringLiteral("IdDocumento"), r.at(1));
    const QString serieF = Recortado(r.at(2));
    docto.AgregarSi(!serieF.isEmpty(), QStringLiteral("Serie"), serieF);
    docto.AgregarSi(!r.at(3).isNull(), QStringLiteral("Folio"), QString::number(r.at(3).toLongLong()));
    QString moneda, patron;
    if (!Moneda(catalogos, r.at(4), QStringLiteral("del documento ") + Recortado(r.at(1)), moneda, patron,
                error))
        return false;
    docto.Agregar(QStringLiteral("MonedaDR"), moneda);
    const Decimal tipoCambio = Importe(r.at(5));
    // TipoCambioDR is written only when the document's currency differs from its payment's
    // (monedaP) and the rate is positive.
    docto.AgregarSi(moneda != monedaP && tipoCambio > Decimal(), QStringLiteral("TipoCambioDR"),
                    Formato(tipoCambio, TipoDeCambio));
    QString metodo;
    if (!catalogos.Requerida(Catalogo::MetodoPago, r.at(6), QStringLiteral("PPD"),
                             QStringLiteral("del método de pago del documento ") + Recortado(r.at(1)), metodo,
                             error))
        return false;
    docto.Agregar(QStringLiteral("MetodoDePagoDR"), metodo);
    const qint64 parcialidad = r.at(7).toLongLong();
    // NumParcialidad is written only for PPD or PIP and when it is at least 1. A NULL reads as 0,
    // so it is left out.
    docto.AgregarSi((metodo == QLatin1String("PPD") || metodo == QLatin1String("PIP")) && parcialidad >= 1,
                    QStringLiteral("NumParcialidad"), QString::number(parcialidad));
    const Decimal anterior = Importe(r.at(8));
    const Decimal pagado = Importe(r.at(9));
    const Decimal insoluto = Importe(r.at(10));
    // The previous balance and the amount paid appear only when positive. The remaining balance
    // also appears at zero, for example "0.00" for a settled document, and is dropped only when
    // negative.
    docto.AgregarSi(anterior > Decimal(), QStringLiteral("ImpSaldoAnt"), Formato(anterior, patron));
    docto.AgregarSi(pagado > Decimal(), QStringLiteral("ImpPagado"), Formato(pagado, patron));
    docto.AgregarSi(!(insoluto < Decimal()), QStringLiteral("ImpSaldoInsoluto"), Formato(insoluto, patron));
    return true;
}

} // namespace

bool Agregar(const QString &serie, int folio, Cfdi33::Catalogos &catalogos, Elemento &complemento,
             Cfdi33::TextosLimpios &textos, ErrorBD &error)
{
    QList<QVariantList> pagos, documentos;
    // COALESCE makes NULL keys sort as 0 or an empty string, so rows with missing keys still come
    // back in a fixed order and the tree is the same on every read.
    if (!Cfdi33::Filas(
            QStringLiteral("SELECT PARTIDA, CONTROL_RP, VERSION, FECHAPAGO, FORMADEPAGOP, MONEDAP, "
                           "TIPOCAMBIOP, MONTO, NUMOPERACION, RFCEMISORCTAORD, NOMBANEXTORD, CTAORDENANTE, "
                           "RFCEMISORCTABEN, CTABENEFICIARIO, TIPOCADPAGO, CERTPAGO, CADPAGO, SELLOPAGO "
                           "FROM RECEPCION_PAGOS WHERE SERIE = ? AND FOLIO = ? ORDER BY "
                           "COALESCE(PARTIDA, 0), COALESCE(CONTROL_RP, 0), COALESCE(MONTO, 0), "
                           "COALESCE(NUMOPERACION, '')"),
            {serie, folio}, 18, pagos, error))
        return false;
    if (pagos.isEmpty())
        return Rechazar(error, QStringLiteral("el recibo no tiene guardado ningún pago"));
    if (!Cfdi33::Filas(
            QStringLiteral("SELECT CONTROL_RP, IDDOCUMENTO, SERIEF, FOLIOF, MONEDADR, TIPOCAMBIODR, "
                           "METODOPAGODR, NUMPARCIALIDAD, IMPSALDOANT, IMPPAGADO, IMPSALDOINSOLUTO "
                           "FROM PAGOS_DETDR WHERE SERIE = ? AND FOLIO = ? ORDER BY COALESCE(PARTIDA, 0), "
                           "COALESCE(IDDOCUMENTO, ''), COALESCE(FOLIOF, 0)"),
            {serie, folio}, 11, documentos, error))
        return false;
    // Each document under its payment; with one payment, older receipts
    // that link none go under it.
    QList<QList<qsizetype>> dePago(pagos.size());
    // With several payments, a document goes under the first payment whose CONTROL_RP equals its
    // own. For example, payments 5 and 7 with a document of 7 put it under the second. A NULL on
    // either side never matches.
    for (qsizetype n = 0; n < documentos.size(); ++n) {
        if (pagos.size() == 1) {
            dePago[0].append(n);
            continue;
        }
        qsizetype suyo = -1;
        const QVariant control = documentos.at(n).at(0);
        for (qsizetype p = 0; p < pagos.size() && !control.isNull(); ++p)
            if (!pagos.at(p).at(1).isNull() && pagos.at(p).at(1).toLongLong() == control.toLongLong()) {
                suyo = p;
                break;
            }
        // A document that matches no payment refuses the whole receipt rather than being dropped.
        if (suyo < 0)
            return Rechazar(error, QStringLiteral("el documento relacionado ") +
                                       Recortado(documentos.at(n).at(1)) +
                                       QStringLiteral(" no dice a cuál de los pagos del recibo pertenece"));
        dePago[suyo].append(n);
    }
    // Every form, currency, chain type and method is collected first, so Anticipar sees them all
    // before any element is built.
    QList<std::pair<Catalogo, QVariant>> pedidos;
    for (const QVariantList &p : pagos)
        pedidos << std::pair{Catalogo::FormaPago, p.at(4)} << std::pair{Catalogo::Moneda, p.at(5)}
                << std::pair{Catalogo::TipoCadenaPago, p.at(14)};
    for (const QVariantList &r : documentos)
        pedidos << std::pair{Catalogo::Moneda, r.at(4)} << std::pair{Catalogo::MetodoPago, r.at(6)};
    if (!catalogos.Anticipar(pedidos, error))
        return false;

    Elemento &raiz = complemento.Hijo(QStringLiteral("pago10:Pagos"), QStringLiteral("\t"));
    // The closing tag of pago10:Pagos is written without the tab its opening tag has.
    raiz.sangriaCierre = QString();
    // The version comes from the first payment row only, and is "1.0" when blank.
    const QString version = Recortado(pagos.first().at(2));
    raiz.Agregar(QStringLiteral("Version"), version.isEmpty() ? QStringLiteral("1.0") : version);
    for (qsizetype p = 0; p < pagos.size(); ++p) {
        Elemento &pago = raiz.Hijo(QStringLiteral("pago10:Pago"), QString());
        // Without cierreAparte, a payment with no documents would be written as an empty element
        // ending in "/>".
        pago.cierreAparte = true;
        QString monedaP;
        if (!AgregarPago(pagos.at(p), catalogos, pago, monedaP, error))
            return false;
        // Documents are written in the documents query's order, each under its own payment.
        for (const qsizetype n : dePago.at(p))
            if (!AgregarDocumento(documentos.at(n), monedaP, catalogos,
                                  pago.Hijo(QStringLiteral("pago10:DoctoRelacionado"), QStringLiteral("\t")),
                                  textos, error))
                return false;
    }
    return true;
}

} // namespace PagosCfdi33
