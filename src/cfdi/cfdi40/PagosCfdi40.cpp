/*
 * Builds the pago20:Pagos element of a payment receipt under padre, from the receipt's payments,
 * their related documents and both levels of taxes. Agregar first reads the related documents and
 * the two tax lists whole, then adds the totals and reads every payment row before it starts
 * looking up codes. For each payment, a Catalogos cache shared across the receipt resolves the
 * payment method, the currency and the chain type. The related documents are matched to the
 * payment by control number, and the payment's own taxes by partida. Retentions are written before
 * transfers, and a group element is created only when some row falls in it.
 */
#include "PagosCfdi40.h"

#include "ComprobanteCfdi40.h"

#include "core/base/Formato.h"
#include "core/base/ModBase64.h"
#include "core/base/ModEstandarTexto.h"
#include "core/base/Mod_Helper_Pagos20Combos.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"

#include <QHash>

#include <array>
#include <optional>

using ArbolCfdi::Elemento;
using ArbolCfdi::Marca;
using ComprobanteCfdi40::Fallar;

namespace PagosCfdi40 {

namespace {

// The patterns for two and six decimals, and the text written for a rate or equivalence of one.
const QString Dos = QStringLiteral("0.00");
const QString Seis = QStringLiteral("0.000000");
const QString Uno = QStringLiteral("1");

QString Texto(const Decimal &d, const QString &patron)
{
    return Formato(d, patron);
}

// Each code is looked up once per receipt, however many payments or
// documents name it.
class Catalogos {
public:
    // The key joins the query and the trimmed code with a unit separator, so the same code under
    // two catalogs never collides. Whatever row the look-up gave is cached and returned on later
    // calls without a query.
    bool Clave(const QString &sql, const QString &codigo, QVariantList &fila, ErrorBD &error)
    {
        const QString llave = sql + u'\x1f' + ModEstandar::SinBlancosAlrededor(codigo);
        const auto it = m_filas.constFind(llave);
        if (it != m_filas.cend()) {
            fila = *it;
            return true;
        }
        if (!ComprobanteCfdi40::BuscarClave(sql, codigo, fila, error))
            return false;
        m_filas.insert(llave, fila);
        return true;
    }

    // The currency as written and the decimals its amounts are rounded to.
    bool Moneda(const QString &codigo, QString &clave, int &decimales, ErrorBD &error)
    {
        const auto it = m_monedas.constFind(codigo);
        if (it != m_monedas.cend()) {
            std::tie(clave, decimales) = *it;
            return true;
        }
        std::optional<int> d;
        if (!ComprobanteCfdi40::BuscarMoneda(codigo, clave, d, error))
            return false;
        // A currency whose catalog gives no decimal count is rounded to 2; the cache keys on the
        // code exactly as given.
        decimales = d.value_or(2);
        m_monedas.insert(codigo, {clave, decimales});
        return true;
    }

private:
    // Rows per catalog query and code.
    QHash<QString, QVariantList> m_filas;
    // Currency text and decimals per code.
    QHash<QString, std::pair<QString, int>> m_monedas;
};

// One tax of a related document: control ties it to a payment's CONTROL_RP and partida to the
// document's PARTIDA. Amounts stay as QVariant so a null can still be told apart when it is
// formatted.
struct ImpuestoDR {
    qint64 control = 0, partida = 0;
    bool traslado = false;
    QVariant base;
    QString impuesto, factor;
    QVariant tasa, importe;
};

// One tax of a payment, tied to it by Partida_rp; a retention leaves base, factor and rate empty.
struct ImpuestoP {
    qint64 partida = 0;
    bool traslado = false;
    QVariant base;
    QString impuesto, factor;
    QVariant tasa, importe;
};

bool EsTipo(const QVariant &v, const char *tipo)
{
    // Trimmed and case-insensitive, so " traslado " counts as "Traslado".
    return ModEstandar::SinBlancosAlrededor(v.toString()).compare(QLatin1String(tipo), Qt::CaseInsensitive) == 0;
}

Decimal Importe(const QVariant &v, int escala)
{
    return ModEstandar::LeerImporte(v, escala);
}

// Adds pago20:Totales from the receipt's totals row. Every column defaults to 0 and only one row
// is taken. With no row, no Totales element is added and the call still succeeds.
bool Totales(const QString &serie, int folio, Elemento &pagos, ErrorBD &error)
{
    static constexpr std::array<std::pair<const char *, const char *>, 11> Columnas = {{
        {"Total_retenciones_iva", "TotalRetencionesIVA"},
        {"Total_retenciones_isr", "TotalRetencionesISR"},
        {"Total_retenciones_ieps", "TotalRetencionesIEPS"},
        {"Total_traslado_base_iva16", "TotalTrasladosBaseIVA16"},
        {"Total_traslado_iva16", "TotalTrasladosImpuestoIVA16"},
        {"Total_traslado_base_iva8", "TotalTrasladosBaseIVA8"},
        {"Total_traslado_iva8", "TotalTrasladosImpuestoIVA8"},
        {"Total_traslado_base_iva0", "TotalTrasladosBaseIVA0"},
        {"Total_traslado_iva0", "TotalTrasladosImpuestoIVA0"},
        {"Total_traslado_base_iva_exento", "TotalTrasladosBaseIVAExento"},
        {"Monto_total_pagos", "MontoTotalPagos"},
    }};
    // Columns follow the table's order, so result index i is attribute Columnas[i].
    QStringList columnas;
    for (const auto &[columna, atributo] : Columnas)
        columnas << QStringLiteral("COALESCE(") + QLatin1String(columna) + QStringLiteral(", 0)");
    Consulta t(QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) +
               QStringLiteral(" FROM Totales_pagos WHERE Serie = ? AND Folio = ? ORDER BY 1, 2, 3, 4, 5, 6, 7, 8, 9, "
                              "10, 11 LIMIT 1"));
    t.Reutilizable();
    t << serie << folio;
    t.NumerosExactos();
    if (!t.Ejecutar())
        return Fallar(error, t);
    if (!t.Siguiente())
        return true;
    Elemento &e = pagos.Hijo(QStringLiteral("pago20:Totales"), QStringLiteral("\t\t"));
    // The 0 % base decides whether the 0 % tax appears: a base of 100.00 with a tax of 0 writes
    // TotalTrasladosBaseIVA0="100.00" and TotalTrasladosImpuestoIVA0="0.00".
    const Decimal baseIva0 = Importe(t.Valor(7), 2);
    for (int i = 0; i < int(Columnas.size()); ++i) {
        const Decimal v = Importe(t.Valor(i), 2);
        const QString nombre = QLatin1String(Columnas[size_t(i)].second);
        // MontoTotalPagos is always written, even at 0.00; the other totals appear only when above
        // zero.
        if (i == 10)
            e.Agregar(nombre, Texto(v, Dos));
        else
            // The 0 % tax goes with its base, whatever its own value.
            e.AgregarSi(i == 8 ? baseIva0 > Decimal() : v > Decimal(), nombre, Texto(v, Dos));
    }
    return true;
}

// Reads every tax of the receipt's related documents, in a fixed order that becomes their order in
// the XML. Rows missing a control or a document partida are left out by the query.
bool LeerImpuestosDR(const QString &serie, int folio, QList<ImpuestoDR> &lista, ErrorBD &error)
{
    Consulta q(QStringLiteral(
        "SELECT Control_rp, Partida_dr, Tipo_impuesto, Base, COALESCE(Impuesto, ''), COALESCE(Tipo_factor, ''), "
        "Tasa_ocuota, Importe FROM Impuestos_pagos_dr WHERE Serie = ? AND Folio = ? AND Control_rp IS NOT NULL "
        "AND Partida_dr IS NOT NULL ORDER BY Control_rp, Partida_dr, COALESCE(Partida_impuesto, 0), "
        "COALESCE(Tipo_impuesto, ''), COALESCE(Base, 0.000001), 5, 6, COALESCE(Tasa_ocuota, 0), "
        "COALESCE(Importe, 0)"));
    q.Reutilizable();
    q << serie << folio;
    q.NumerosExactos();
    if (!q.Ejecutar())
        return Fallar(error, q);
    while (q.Siguiente()) {
        const bool traslado = EsTipo(q.Valor(2), "Traslado");
        // A type that is neither "Traslado" nor "Retencion" is dropped.
        if (!traslado && !EsTipo(q.Valor(2), "Retencion"))
            continue;
        lista.append({q.Valor(0).toLongLong(), q.Valor(1).toLongLong(), traslado, q.Valor(3), q.Valor(4).toString(),
                      q.Valor(5).toString(), q.Valor(6), q.Valor(7)});
    }
    return true;
}

// Retentions are appended first and transfers after. ImpuestosDelPago filters by kind, so only the
// query order within each kind reaches the XML.
bool LeerImpuestosP(const QString &serie, int folio, QList<ImpuestoP> &lista, ErrorBD &error)
{
    Consulta r(QStringLiteral("SELECT Partida_rp, COALESCE(Impuestop, ''), Importep FROM Impuestos_retencionesp "
                              "WHERE Serie = ? AND Folio = ? AND Partida_rp IS NOT NULL ORDER BY Partida_rp, "
                              "COALESCE(Partida, 0), 2, COALESCE(Importep, 0)"));
    r.Reutilizable();
    r << serie << folio;
    r.NumerosExactos();
    if (!r.Ejecutar())
        return Fallar(error, r);
    while (r.Siguiente())
        lista.append({r.Valor(0).toLongLong(), false, {}, r.Valor(1).toString(), {}, {}, r.Valor(2)});
    Consulta t(QStringLiteral("SELECT Partida_rp, Basep, COALESCE(Impuestop, ''), COALESCE(Tipofactorp, ''), "
                              "Tasaocuotap, Importep FROM Impuestos_trasladosp WHERE Serie = ? AND Folio = ? AND "
                              "Partida_rp IS NOT NULL ORDER BY Partida_rp, COALESCE(Partida, 0), COALESCE(Basep, 0), "
                              "3, 4, COALESCE(Tasaocuotap, 0), COALESCE(Importep, 0)"));
    t.Reutilizable();
    t << serie << folio;
    t.NumerosExactos();
    if (!t.Ejecutar())
        return Fallar(error, t);
    while (t.Siguiente())
        lista.append({t.Valor(0).toLongLong(), true, t.Valor(1), t.Valor(2).toString(), t.Valor(3).toString(),
                      t.Valor(4), t.Valor(5)});
    return true;
}

// The first n characters of a stored text; n counts what the user typed,
// before any escaping.
QString Corte(const QString &texto, qsizetype n)
{
    // A text shorter than n comes back whole.
    return texto.left(n);
}

// One related document; control stays a QVariant and is compared as a number with each payment's
// control.
struct Relacionado {
    QVariant control;
    qint64 partida = 0;
    QString idDocumento, serieF;
    qint64 folioF = 0;
    QString moneda;
    QVariant equivalencia;
    qint64 parcialidad = 0;
    QVariant saldoAnterior, pagado, saldoInsoluto;
    QString objeto;
};

// Reads every related document of the receipt; the payment each belongs to is decided later by
// CONTROL_RP.
bool LeerRelacionados(const QString &serie, int folio, QList<Relacionado> &lista, ErrorBD &error)
{
    Consulta q(QStringLiteral(
        "SELECT CONTROL_RP, COALESCE(PARTIDA, 0), COALESCE(IDDOCUMENTO, ''), COALESCE(SERIEF, ''), "
        "COALESCE(FOLIOF, 0), COALESCE(MONEDADR, ''), EQUIVALENCIA_DR, COALESCE(NUMPARCIALIDAD, 0), "
        "COALESCE(IMPSALDOANT, 0), COALESCE(IMPPAGADO, 0), COALESCE(IMPSALDOINSOLUTO, 0), "
        "COALESCE(OBJETO_IMP_DR, '') FROM PAGOS_DETDR WHERE SERIE = ? AND FOLIO = ? AND CONTROL_RP IS NOT NULL "
        "ORDER BY CONTROL_RP, 2, 3, 4, 5, 6, COALESCE(EQUIVALENCIA_DR, 0.000001), 8, 9, 10, 11, 12"));
    q.Reutilizable();
    q << serie << folio;
    q.NumerosExactos();
    if (!q.Ejecutar())
        return Fallar(error, q);
    while (q.Siguiente())
        lista.append({q.Valor(0), q.Valor(1).toLongLong(), q.Valor(2).toString(), q.Valor(3).toString(),
                      q.Valor(4).toLongLong(), q.Valor(5).toString(), q.Valor(6), q.Valor(7).toLongLong(),
                      q.Valor(8), q.Valor(9), q.Valor(10), q.Valor(11).toString()});
    return true;
}

void AtributosImpuestoDR(Elemento &e, const ImpuestoDR &i, bool completo)
{
    // A null base is written as "0.000001".
    const QVariant base = i.base.isNull() ? QVariant(QStringLiteral("0.000001")) : i.base;
    e.Agregar(QStringLiteral("BaseDR"), Texto(Importe(base, 6), Seis));
    e.Agregar(QStringLiteral("ImpuestoDR"), i.impuesto);
    e.Agregar(QStringLiteral("TipoFactorDR"), i.factor);
    // Retentions (completo) always carry rate and amount as required attributes. Transfers carry
    // them only with factor "Tasa" or "Cuota", as optional ones, so an "Exento" transfer has
    // neither.
    const bool conTasa = completo || i.factor == QLatin1String("Tasa") || i.factor == QLatin1String("Cuota");
    const Marca m = completo ? Marca::Requerido : Marca::Opcional;
    e.AgregarSi(conTasa, QStringLiteral("TasaOCuotaDR"), Texto(Importe(i.tasa, 6), Seis), m);
    e.AgregarSi(conTasa, QStringLiteral("ImporteDR"), Texto(Importe(i.importe, 6), Seis), m);
}

// Adds one pago20:DoctoRelacionado under the payment, with its taxes when its tax object calls for
// a breakdown. Fails only when the currency look-up fails.
bool Documento(const Relacionado &r, const QString &monedaPago, const QList<ImpuestoDR> &impuestos,
               Catalogos &catalogos, Elemento &pago, ErrorBD &error)
{
    QString moneda;
    int decimales = 2;
    if (!catalogos.Moneda(r.moneda, moneda, decimales, error))
        return false;
    Elemento &d = pago.Hijo(QStringLiteral("pago20:DoctoRelacionado"), QStringLiteral("\t\t\t"));
    d.Agregar(QStringLiteral("IdDocumento"), r.idDocumento);
    d.AgregarSi(!r.serieF.isEmpty(), QStringLiteral("Serie"), ModEstandar::SinBlancosAlrededor(r.serieF));
    d.AgregarSi(r.folioF > 0, QStringLiteral("Folio"), QString::number(r.folioF));
    d.Agregar(QStringLiteral("MonedaDR"), moneda);
    const QVariant equivalencia = r.equivalencia.isNull() ? QVariant(QStringLiteral("0.000001")) : r.equivalencia;
    // A document in the payment's currency gets "1"; otherwise its stored equivalence, with null
    // read as 0.000001.
    d.Agregar(QStringLiteral("EquivalenciaDR"), moneda == monedaPago ? Uno : Texto(Importe(equivalencia, 6), Seis),
              Marca::Opcional);
    d.Agregar(QStringLiteral("NumParcialidad"), QString::number(r.parcialidad));
    // Balances are read at two decimals, rounded to the document currency's decimals and written
    // with the two-decimal pattern.
    d.Agregar(QStringLiteral("ImpSaldoAnt"), Texto(Importe(r.saldoAnterior, 2).Redondear(decimales), Dos));
    d.Agregar(QStringLiteral("ImpPagado"), Texto(Importe(r.pagado, 2).Redondear(decimales), Dos));
    d.Agregar(QStringLiteral("ImpSaldoInsoluto"), Texto(Importe(r.saldoInsoluto, 2).Redondear(decimales), Dos));
    d.Agregar(QStringLiteral("ObjetoImpDR"), r.objeto);
    // A tax object that needs no breakdown leaves the document with attributes only.
    if (!Mod_Helper_Pagos20::DesglosaImpuestos(r.objeto))
        return true;

    // With taxes, the document closes on its own line with three tabs.
    d.sangriaCierre = QStringLiteral("\t\t\t");
    d.cierreAparte = true;
    Elemento &imp = d.Hijo(QStringLiteral("pago20:ImpuestosDR"), QStringLiteral("\t\t\t\t"));
    imp.cierreAparte = true;
    const qint64 control = r.control.toLongLong();
    // Retentions, then transfers. Each group element is created at its first matching tax, so an
    // empty group is never written.
    for (const bool traslado : {false, true}) {
        Elemento *grupo = nullptr;
        for (const ImpuestoDR &i : impuestos) {
            if (i.traslado != traslado || i.control != control || i.partida != r.partida)
                continue;
            if (!grupo)
                grupo = &imp.Hijo(traslado ? QStringLiteral("pago20:TrasladosDR") : QStringLiteral("pago20:RetencionesDR"),
                                  QStringLiteral("\t\t\t\t\t"));
            AtributosImpuestoDR(grupo->Hijo(traslado ? QStringLiteral("pago20:TrasladoDR")
                                                     : QStringLiteral("pago20:RetencionDR"),
                                            QStringLiteral("\t\t\t\t\t")),
                                i, !traslado);
        }
    }
    return true;
}

// Adds pago20:ImpuestosP under the payment only when some tax row has this payment's partida;
// retentions go first, then transfers.
void ImpuestosDelPago(qint64 partida, const QList<ImpuestoP> &impuestos, Elemento &pago)
{
    Elemento *imp = nullptr;
    for (const bool traslado : {false, true}) {
        Elemento *grupo = nullptr;
        for (const ImpuestoP &i : impuestos) {
            if (i.traslado != traslado || i.partida != partida)
                continue;
            if (!imp)
                imp = &pago.Hijo(QStringLiteral("pago20:ImpuestosP"), QStringLiteral("\t\t\t"));
            if (!grupo) {
                grupo = &imp->Hijo(traslado ? QStringLiteral("pago20:TrasladosP") : QStringLiteral("pago20:RetencionesP"),
                                   QStringLiteral("\t\t\t"));
                grupo->sangriaCierre = QStringLiteral("\t\t\t\t");
            }
            Elemento &e = grupo->Hijo(traslado ? QStringLiteral("pago20:TrasladoP") : QStringLiteral("pago20:RetencionP"),
                                      QStringLiteral("\t\t\t\t"));
            // Each attribute of a payment tax goes on its own line.
            e.atributosAparte = true;
            if (!traslado) {
                e.Agregar(QStringLiteral("ImpuestoP"), i.impuesto);
                e.Agregar(QStringLiteral("ImporteP"), Texto(Importe(i.importe, 6), Seis));
                continue;
            }
            e.Agregar(QStringLiteral("BaseP"), Texto(Importe(i.base, 6), Seis));
            e.Agregar(QStringLiteral("ImpuestoP"), i.impuesto);
            e.Agregar(QStringLiteral("TipoFactorP"), i.factor);
            // Only an exempt transfer goes without rate and amount.
            const bool conTasa = i.factor != QLatin1String("Exento");
            e.AgregarSi(conTasa, QStringLiteral("TasaOCuotaP"), Texto(Importe(i.tasa, 6), Seis));
            e.AgregarSi(conTasa, QStringLiteral("ImporteP"), Texto(Importe(i.importe, 6), Seis));
        }
    }
}

} // namespace

// The three lists are read before anything is added, so a failed read leaves padre without a Pagos
// element.
bool Agregar(const QString &serie, int folio, Elemento &padre, ErrorBD &error)
{
    QList<Relacionado> relacionados;
    QList<ImpuestoDR> impuestosDR;
    QList<ImpuestoP> impuestosP;
    if (!LeerRelacionados(serie, folio, relacionados, error) || !LeerImpuestosDR(serie, folio, impuestosDR, error) ||
        !LeerImpuestosP(serie, folio, impuestosP, error))
        return false;

    Elemento &pagos = padre.Hijo(QStringLiteral("pago20:Pagos"), QStringLiteral("\t"));
    // Pagos is version "2.0" and closes on its own line.
    pagos.sangriaCierre = QStringLiteral("\t\t\t");
    pagos.cierreAparte = true;
    pagos.Agregar(QStringLiteral("Version"), QStringLiteral("2.0"));
    if (!Totales(serie, folio, pagos, error))
        return false;

    // A null PARTIDA or CONTROL_RP reads as 1. Rows with no payment date sort first, and the full
    // ordering fixes the order of the payments.
    Consulta p(QStringLiteral(
        "SELECT COALESCE(PARTIDA, 1), COALESCE(CONTROL_RP, 1), FECHAPAGO, COALESCE(FORMADEPAGOP, ''), "
        "COALESCE(MONEDAP, ''), COALESCE(TIPOCAMBIOP, 0), COALESCE(MONTO, 0), COALESCE(NUMOPERACION, ''), "
        "COALESCE(RFCEMISORCTAORD, ''), COALESCE(NOMBANEXTORD, ''), COALESCE(CTAORDENANTE, ''), "
        "COALESCE(RFCEMISORCTABEN, ''), COALESCE(CTABENEFICIARIO, ''), COALESCE(TIPOCADPAGO, ''), "
        "COALESCE(CERTPAGO, ''), COALESCE(CADPAGO, ''), COALESCE(SELLOPAGO, '') FROM RECEPCION_PAGOS "
        "WHERE SERIE = ? AND FOLIO = ? ORDER BY 1, 2, CASE WHEN FECHAPAGO IS NULL THEN 0 ELSE 1 END, FECHAPAGO, "
        "4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17"));
    p.Reutilizable();
    p << serie << folio;
    p.NumerosExactos();
    if (!p.Ejecutar())
        return Fallar(error, p);
    // Read whole first: the look-ups below run on the same connection.
    QList<QVariantList> filas;
    while (p.Siguiente()) {
        QVariantList fila;
        // 17 is the column count of the query above.
        for (int i = 0; i < 17; ++i)
            fila.append(p.Valor(i));
        filas.append(fila);
    }
    // One cache for the whole receipt, shared by the payments and their documents.
    Catalogos catalogos;
    for (const QVariantList &pago : std::as_const(filas)) {
        const auto v = [&pago](int i) { return pago.at(i); };
        // partida picks the payment's taxes and control picks its related documents.
        const qint64 partida = v(0).toLongLong();
        const qint64 control = v(1).toLongLong();

        QVariantList fila;
        QString forma = v(3).toString();
        if (!catalogos.Clave(QStringLiteral("SELECT C_FORMAPAGO FROM CAT_FORMAPAGO WHERE C_FORMAPAGO = ? "
                                            "ORDER BY C_FORMAPAGO LIMIT 1"),
                             forma, fila, error))
            return false;
        // The stored method is replaced only when the catalog has it. A null catalog value becomes
        // "99", and a code not in the catalog keeps its stored text.
        if (!fila.isEmpty())
            forma = fila.at(0).isNull() ? QStringLiteral("99") : fila.at(0).toString();
        QString moneda;
        int decimales = 2;
        if (!catalogos.Moneda(v(4).toString(), moneda, decimales, error))
            return false;
        QString cadena = v(13).toString();
        if (!catalogos.Clave(QStringLiteral("SELECT C_TIPOCADENA FROM CAT_TIPOCADENAPAGO WHERE C_TIPOCADENA = ? "
                                            "ORDER BY C_TIPOCADENA LIMIT 1"),
                             cadena, fila, error))
            return false;
        // The chain type is trimmed only when the catalog has it.
        if (!fila.isEmpty())
            cadena = ModEstandar::SinBlancosAlrededor(fila.at(0).toString());
        const QString certificado = ModBase64::CodificarTextoBase64(v(14).toString());

        Elemento &e = pagos.Hijo(QStringLiteral("pago20:Pago"), QStringLiteral("\t\t"));
        e.sangriaCierre = QStringLiteral("\t\t\t");
        e.cierreAparte = true;
        // A payment with no date gets an empty FechaPago.
        e.Agregar(QStringLiteral("FechaPago"), v(2).isNull() ? QString() : ComprobanteCfdi40::TextoFecha(v(2)));
        e.Agregar(QStringLiteral("FormaDePagoP"), forma);
        e.Agregar(QStringLiteral("MonedaP"), moneda);
        const Decimal tipoCambio = Importe(v(5), 6);
        const bool mxn = moneda == QLatin1String("MXN");
        // MXN always gets "1"; another currency gets its rate only when it is above zero.
        e.AgregarSi(mxn || tipoCambio > Decimal(), QStringLiteral("TipoCambioP"), mxn ? Uno : Texto(tipoCambio, Seis));
        e.Agregar(QStringLiteral("Monto"), Texto(Importe(v(6), 2).Redondear(decimales), Dos));
        const QString operacion = v(7).toString();
        e.AgregarSi(!operacion.isEmpty(), QStringLiteral("NumOperacion"), Corte(operacion, 100));
        e.AgregarSi(!v(8).toString().isEmpty(), QStringLiteral("RfcEmisorCtaOrd"), v(8).toString());
        const QString banco = v(9).toString();
        e.AgregarSi(!banco.isEmpty(), QStringLiteral("NomBancoOrdExt"), Corte(banco, 300));
        const QString ordenante = v(10).toString();
        // An account of nine characters or fewer is left out; longer ones are cut to 50.
        e.AgregarSi(ordenante.size() > 9, QStringLiteral("CtaOrdenante"), Corte(ordenante, 50));
        e.AgregarSi(!v(11).toString().isEmpty(), QStringLiteral("RfcEmisorCtaBen"), v(11).toString());
        const QString beneficiario = v(12).toString();
        e.AgregarSi(beneficiario.size() > 9, QStringLiteral("CtaBeneficiario"), Corte(beneficiario, 50));
        // The payment chain goes whole or not at all.
        const bool conCadena = !cadena.isEmpty() && !certificado.isEmpty() && !v(15).toString().isEmpty() &&
                               !v(16).toString().isEmpty();
        e.AgregarSi(conCadena, QStringLiteral("TipoCadPago"), cadena);
        e.AgregarSi(conCadena, QStringLiteral("CertPago"), certificado);
        e.AgregarSi(conCadena, QStringLiteral("CadPago"), v(15).toString());
        e.AgregarSi(conCadena, QStringLiteral("SelloPago"), v(16).toString());

        // Documents are added in the order they were read; a currency look-up failure stops the
        // whole complement.
        for (const Relacionado &r : std::as_const(relacionados))
            if (r.control.toLongLong() == control && !Documento(r, moneda, impuestosDR, catalogos, e, error))
                return false;
        // The payment's own taxes go after its related documents.
        ImpuestosDelPago(partida, impuestosP, e);
    }
    return true;
}

} // namespace PagosCfdi40
