/*
 * Rebuilds a stored CFDI 3.3 document, by series and folio, as an element tree that must reproduce
 * the string its stored seal was made over. Leer reads the header with its seal and certificate,
 * then the tax rows, customs numbers and lines. It resolves the header, tax and line catalog
 * values in one batch, then builds the root attributes, related CFDI, issuer, receiver, concepts
 * with their taxes, document taxes and addenda, in that order. Stored texts go through a
 * TextosLimpios so that AjustarAlSello can try the cleaner's older forms at the end. Two helpers
 * write one tax row's attributes and the document-level tax totals.
 */
#include "ComprobanteCfdi33.h"

#include "AddendaCfdi.h"
#include "Cfdi33.h"

#include "core/base/Formato.h"
#include "core/base/ModEstandarTexto.h"
#include "core/db/Consulta.h"
#include "core/db/Importes.h"
#include "pki/PKI.h"

#include <QHash>
#include <QMap>

#include <optional>
#include <tuple>

using ArbolCfdi::Elemento;
using ArbolCfdi::Marca;
using namespace ComprobanteCfdi40;
using Cfdi33::Catalogo;

namespace ComprobanteCfdi33 {

namespace {

// Six decimals for bases, quantities, unit values and line amounts; rates use Tasa, and
// document-level amounts use the currency's pattern.
const QString Seis = QStringLiteral("#################0.000000");
const QString Tasa = QStringLiteral("##0.000000");

// Exact and case-sensitive, so "Exento", a blank or a differently cased factor counts as neither.
bool EsTasaOCuota(const QString &factor)
{
    return factor == QLatin1String("Tasa") || factor == QLatin1String("Cuota");
}

// Trimmed and case-insensitive: " traslado " matches "Traslado".
bool Igual(const QVariant &v, const char *texto)
{
    return Recortado(v).compare(QLatin1String(texto), Qt::CaseInsensitive) == 0;
}

// One tax row. It belongs to the line with the same CONTROL only when conControl is set, since a
// NULL control also reads as 0. clave is filled in later from the row's description.
struct Impuesto {
    qint64 control = 0;
    bool conControl = false;
    bool traslado = false;
    QVariant base, factor, tasa, importe;
    QString clave; // the tax's key, resolved
};

void AtributosImpuesto(Elemento &e, const Impuesto &i, Cfdi33::TextosLimpios &textos)
{
    const QString factor = Limpio(i.factor);
    // A withholding always gets its rate and amount; a transfer only when its factor is Tasa or
    // Cuota, so an exempt transfer keeps only Base, Impuesto and TipoFactor.
    const bool conTasa = !i.traslado || EsTasaOCuota(factor);
    const Marca m = i.traslado ? Marca::Opcional : Marca::Requerido;
    e.Agregar(QStringLiteral("Base"), Cfdi33::Numero(i.base, Seis));
    e.Agregar(QStringLiteral("Impuesto"), ClaveImpuesto(i.clave));
    // TipoFactor is stored text, so it goes through textos. The element was just created by the
    // caller, so it lies on the line of elements last added, as TextosLimpios::Agregar requires.
    textos.Agregar(e, QStringLiteral("TipoFactor"), i.factor);
    e.AgregarSi(conTasa, QStringLiteral("TasaOCuota"), Cfdi33::Numero(i.tasa, Tasa), m);
    e.AgregarSi(conTasa, QStringLiteral("Importe"), Cfdi33::Numero(i.importe, Seis), m);
}

// The document's taxes: the stored totals, written where the rows show
// such taxes; withholdings by tax, transfers at a rate or quota by tax,
// factor and rate, summed exactly.
void ImpuestosDelDocumento(Elemento &raiz, const QList<Impuesto> &impuestos, const QVariant &totalRetenido,
                           const QVariant &totalTrasladado, const QString &patron)
{
    // With no tax rows at all, the document gets no cfdi:Impuestos element.
    if (impuestos.isEmpty())
        return;
    Elemento &doc = raiz.Hijo(QStringLiteral("cfdi:Impuestos"), QStringLiteral("\t"));
    doc.cierreAparte = true;
    // QMap keeps keys ascending, so withholdings come out by tax key and transfers by key, factor
    // and rate. Example: two 002 Tasa 0.160000 rows of 10 and 6.5 give one Traslado with Importe
    // 16.50 in an MXN pattern.
    QMap<QString, std::optional<Decimal>> retenciones;
    QMap<std::tuple<QString, QString, Decimal>, Decimal> traslados;
    bool hayRetencion = false;
    bool hayTraslado = false;
    for (const Impuesto &i : impuestos) {
        const QString clave = ClaveImpuesto(i.clave);
        if (!i.traslado) {
            // operator[] makes an entry for every withholding key. A key whose rows all lack an
            // amount still gets a Retencion, written with Importe 0.00.
            std::optional<Decimal> &suma = retenciones[clave];
            if (!i.importe.isNull()) {
                suma = suma.value_or(Decimal()) + ModEstandar::LeerImporte(i.importe, 6);
                hayRetencion = true;
            }
            continue;
        }
        // The transfers total depends on this flag, not on the map. Any transfer that has a factor
        // other than Exento and an amount sets it.
        if (!i.factor.isNull() && !Igual(i.factor, "Exento") && !i.importe.isNull())
            hayTraslado = true;
        const QString factor = Recortado(i.factor);
        if (!EsTasaOCuota(factor))
            continue;
        // Rows sharing key, factor and rate (rate read at six decimals) add up exactly into one
        // Traslado.
        traslados[{clave, factor, ModEstandar::LeerImporte(i.tasa, 6)}] +=
            ModEstandar::LeerImporte(i.importe, 6);
    }
    if (!retenciones.isEmpty()) {
        Elemento &r = doc.Hijo(QStringLiteral("cfdi:Retenciones"), QStringLiteral("\t\t"));
        for (auto it = retenciones.cbegin(); it != retenciones.cend(); ++it) {
            Elemento &e = r.Hijo(QStringLiteral("cfdi:Retencion"), QStringLiteral("\t\t"));
            e.Agregar(QStringLiteral("Impuesto"), it.key());
            e.Agregar(QStringLiteral("Importe"),
                      it.value() ? Formato(*it.value(), patron) : QStringLiteral("0.00"));
        }
    }
    if (hayRetencion) {
        // The stored total is written, not the computed sum. It is written only when some
        // withholding had an amount.
        doc.Agregar(QStringLiteral("TotalImpuestosRetenidos"), Cfdi33::Numero(totalRetenido, patron),
                    Marca::Opcional);
        // Ties the total through trasHijo to child 0, which is Retenciones since it is the first
        // child added. It is -1 when there is none.
        doc.atributos.last().trasHijo = retenciones.isEmpty() ? -1 : 0;
    }
    if (!traslados.isEmpty()) {
        Elemento &t = doc.Hijo(QStringLiteral("cfdi:Traslados"), QStringLiteral("\t\t"));
        for (auto it = traslados.cbegin(); it != traslados.cend(); ++it) {
            Elemento &e = t.Hijo(QStringLiteral("cfdi:Traslado"), QStringLiteral("\t\t"));
            e.Agregar(QStringLiteral("Impuesto"), std::get<0>(it.key()));
            e.Agregar(QStringLiteral("TipoFactor"), std::get<1>(it.key()));
            e.Agregar(QStringLiteral("TasaOCuota"), Formato(std::get<2>(it.key()), Tasa));
            e.Agregar(QStringLiteral("Importe"), Formato(it.value(), patron));
        }
    }
    if (hayTraslado) {
        doc.Agregar(QStringLiteral("TotalImpuestosTrasladados"), Cfdi33::Numero(totalTrasladado, patron),
                    Marca::Opcional);
        // Ties this total to the last child so far: Traslados when present, else Retenciones, else
        // -1 when there is neither.
        doc.atributos.last().trasHijo = static_cast<int>(doc.hijos.size()) - 1;
    }
}

} // namespace

// Fills lectura with the document's tree. It returns false with error on a failed read, a required
// catalog value that does not resolve, an addenda failure, or a seal that no form of the texts
// verifies. lectura is reset first so nothing of an earlier read remains.
bool Leer(const QString &serie, int folio, Lectura &lectura, ErrorBD &error)
{
    lectura = {};
    QVariantList fila;
    Electronicos e;
    std::shared_ptr<const PKI::Certificado> certificado;
    if (!Cfdi33::LeerDocumento(
            serie, folio,
            QStringLiteral("SERIE, FECHA, FORMAPAGO, SUBTOTAL, DESCUENTO, TOTAL, MONEDA, TIPOCAMBIO, "
                           "TIPODECOMPROBANTE, METODOPAGO, CONFIRMACION, REGIMEN, RESIDENCIAFISCAL, "
                           "NUMREGIDTRIB, USOCFDI, COALESCE(COMP_RELACIONADOS, 0), "
                           "COALESCE(COMPLEMENTO, ''), COALESCE(INGRESOPOR, ''), "
                           "TOTALIMPUESTOSRETENIDOS, TOTALIMPUESTOSTRASLADADOS, LUGAREXPEDICION, "
                           "RFC, NOMBRE"),
            lectura, fila, e, certificado, error))
        return false;
    // d(i) is column i of the list above: 0 SERIE, 1 FECHA, 2 FORMAPAGO, 3 SUBTOTAL, 4 DESCUENTO,
    // 5 TOTAL, 6 MONEDA, 7 TIPOCAMBIO, 8 TIPODECOMPROBANTE, 9 METODOPAGO, 10 CONFIRMACION, 11
    // REGIMEN, 12 RESIDENCIAFISCAL, 13 NUMREGIDTRIB, 14 USOCFDI, 15 relations flag, 16 complement,
    // 17 INGRESOPOR, 18–19 tax totals, 20 LUGAREXPEDICION, 21 RFC, 22 NOMBRE.
    const auto d = [&fila](int i) { return fila.at(i); };
    const TipoSerie &tipo = lectura.tipo;
    // The kind's voucher type when the catalog row holds no key.
    const auto es = [&tipo](const char *tabla) {
        return tipo.tablaDocumento.compare(QLatin1String(tabla), Qt::CaseInsensitive) == 0;
    };
    // Credit and discount notes default to E and everything else to I. Payments get an empty
    // default, so a NULL key is refused there by Requerida.
    const QString tipoPorClase = es("NOTASCRED") || es("NOTASDESC") ? QStringLiteral("E")
                                 : es("PAGOS_FAC")                  ? QString()
                                                                    : QStringLiteral("I");

    // Every tax and customs row of the document at once, in a total order so
    // that both engines give the same text.
    QList<Impuesto> impuestos;
    // Runs parallel to impuestos: entry n is row n's tax description, resolved later into
    // impuestos[n].clave.
    QList<QVariant> descripciones;
    {
        Consulta imp(QStringLiteral(
            "SELECT CONTROL, RETENCIONOTRASLADO, BASE, IMPUESTO, TIPOFACTOR, TASAOCUOTA, IMPORTE FROM "
            "IMPUESTOS "
            "WHERE SERIE = ? AND FOLIO = ? ORDER BY COALESCE(CONTROL, 0), COALESCE(PARTIDA, 0), "
            "COALESCE(RETENCIONOTRASLADO, ''), COALESCE(IMPUESTO, ''), COALESCE(TIPOFACTOR, ''), "
            "COALESCE(TASAOCUOTA, 0), COALESCE(BASE, 0), COALESCE(IMPORTE, 0)"));
        imp.Reutilizable();
        imp << serie << folio;
        imp.NumerosExactos();
        if (!imp.Ejecutar())
            return Fallar(error, imp);
        while (imp.Siguiente()) {
            const bool traslado = Igual(imp.Valor(1), "Traslado");
            // Only transfer and withholding rows are kept.
            if (!traslado && !Igual(imp.Valor(1), "Retencion"))
                continue;
            Impuesto i;
            i.conControl = !imp.Valor(0).isNull();
            i.control = imp.Valor(0).toLongLong();
            i.traslado = traslado;
            i.base = imp.Valor(2);
            i.factor = imp.Valor(4);
            i.tasa = imp.Valor(5);
            i.importe = imp.Valor(6);
            impuestos.append(i);
            descripciones.append(imp.Valor(3));
        }
    }
    // Customs numbers by line control, trimmed and in query order. Rows with a NULL control reach
    // no line, so they are dropped.
    QHash<qint64, QStringList> aduanasDe;
    {
        Consulta adu(
            QStringLiteral("SELECT CONTROL, NOPEDIMENTOCONCATENADO FROM DATOSADUANALES WHERE SERIE = ? AND "
                           "FOLIO = ? ORDER BY COALESCE(CONTROL, 0), COALESCE(NOPEDIMENTOCONCATENADO, '')"));
        adu.Reutilizable();
        adu << ModEstandar::SinBlancosAlrededor(serie) << folio;
        if (!adu.Ejecutar())
            return Fallar(error, adu);
        while (adu.Siguiente())
            if (!adu.Valor(0).isNull())
                aduanasDe[adu.Valor(0).toLongLong()].append(Recortado(adu.Valor(1)));
    }

    // Eleven columns per line: 0 CONTROL, 1 CLAVEPRODSERV, 2 ARTICULO, 3 CANTIDAD, 4 CLAVEUNIDAD,
    // 5 UNIDAD, 6 DESCRIPCION, 7 PRECIO, 8 IMPORTE, 9 DESCUENTOART, 10 CLAVEPREDIAL. They come
    // from the kind's lines table.
    QList<QVariantList> lineas;
    if (!Cfdi33::Filas(
            QStringLiteral("SELECT CONTROL, CLAVEPRODSERV, ARTICULO, CANTIDAD, CLAVEUNIDAD, UNIDAD, "
                           "DESCRIPCION, PRECIO, IMPORTE, DESCUENTOART, CLAVEPREDIAL FROM ") +
                tipo.tablaLineas +
                QStringLiteral(" WHERE SERIE = ? AND FOLIO = ? ORDER BY COALESCE(PARTIDA, 0), "
                               "COALESCE(CONTROL, 0), COALESCE(ARTICULO, ''), COALESCE(DESCRIPCION, ''), "
                               "COALESCE(CANTIDAD, 0), COALESCE(PRECIO, 0), COALESCE(IMPORTE, 0)"),
            {serie, folio}, 11, lineas, error))
        return false;
    // The codes the header, the taxes and the lines name, looked up together.
    Cfdi33::Catalogos catalogos;
    Cfdi33::Codigo codigo;
    // The batch holds the header values plus each tax description and each line's product and
    // unit. The related CFDI types are not in it; Relacionados looks them up itself through the
    // same catalogos.
    QList<std::pair<Catalogo, QVariant>> pedidos = {
        {Catalogo::Moneda, d(6)},   {Catalogo::TipoDeComprobante, d(8)}, {Catalogo::RegimenFiscal, d(11)},
        {Catalogo::UsoCfdi, d(14)}, {Catalogo::FormaPago, d(2)},         {Catalogo::MetodoPago, d(9)},
        {Catalogo::Pais, d(12)},
    };
    for (const QVariant &descripcion : descripciones)
        pedidos.append({Catalogo::Impuesto, descripcion});
    for (const QVariantList &l : lineas) {
        pedidos.append({Catalogo::ClaveProdServ, l.at(1)});
        pedidos.append({Catalogo::ClaveUnidad, l.at(4)});
    }
    if (!catalogos.Anticipar(pedidos, error))
        return false;
    QString moneda, patron, comprobante, regimen, uso;
    // A NULL key takes the default given: the kind's type, regime 601, use P01. A value with no
    // catalog row, or an empty result, refuses the document.
    if (!Cfdi33::Moneda(catalogos, d(6), moneda, patron, error) ||
        !catalogos.Requerida(Catalogo::TipoDeComprobante, d(8), tipoPorClase,
                             QStringLiteral("del tipo de comprobante"), comprobante, error) ||
        !catalogos.Requerida(Catalogo::RegimenFiscal, d(11), QStringLiteral("601"),
                             QStringLiteral("del régimen fiscal"), regimen, error) ||
        !catalogos.Requerida(Catalogo::UsoCfdi, d(14), QStringLiteral("P01"),
                             QStringLiteral("del uso del CFDI"), uso, error))
        return false;
    // Optional codes: a NULL key gives "99", "PUE" or no country, and no catalog row gives an
    // empty key. An empty key omits the attribute that uses it.
    if (!catalogos.Buscar(Catalogo::FormaPago, d(2), codigo, error))
        return false;
    const QString formaPago = codigo.Clave(QStringLiteral("99"));
    if (!catalogos.Buscar(Catalogo::MetodoPago, d(9), codigo, error))
        return false;
    const QString metodo = codigo.Clave(QStringLiteral("PUE"));
    if (!catalogos.Buscar(Catalogo::Pais, d(12), codigo, error))
        return false;
    const QString pais = codigo.Clave(QString());

    // Transfer (T) and payment (P) vouchers drop FormaPago, CondicionesDePago, Descuento and
    // MetodoPago, and get zero SubTotal and Total.
    const bool noTP = comprobante != QLatin1String("T") && comprobante != QLatin1String("P");
    const QString complemento = d(16).toString();
    const bool ventaGlobal = d(17).toString() == QLatin1String("VENTA GLOBAL");

    Elemento &c = lectura.raiz;
    Cfdi33::TextosLimpios textos(c);
    // Attributes come out in the order of these calls. All of c's attributes are added before its
    // first child, as TextosLimpios needs.
    Cfdi33::Raiz(c, false, d(0), folio, d(1), lectura.sello);
    c.AgregarSi(noTP && complemento != QLatin1String("RECEPCION_DE_PAGOS") && !formaPago.isEmpty(),
                QStringLiteral("FormaPago"), formaPago);
    c.Agregar(QStringLiteral("NoCertificado"), e.noCertificado);
    AgregarCertificado(c, Para::Archivo, certificado->Base64());
    // Example: method PPD gives CREDITO; only PUE gives CONTADO.
    c.AgregarSi(noTP && !ventaGlobal, QStringLiteral("CondicionesDePago"),
                metodo == QLatin1String("PUE") ? QStringLiteral("CONTADO") : QStringLiteral("CREDITO"));
    // For T and P a null value is passed, which Numero writes as 0 in the currency's pattern, e.g.
    // 0.00 for MXN.
    c.Agregar(QStringLiteral("SubTotal"), Cfdi33::Numero(noTP ? d(3) : QVariant(), patron));
    c.AgregarSi(noTP && ModEstandar::LeerImporte(d(4), 6) > Decimal(), QStringLiteral("Descuento"),
                Cfdi33::Numero(d(4), patron));
    c.Agregar(QStringLiteral("Moneda"), moneda);
    c.AgregarSi(moneda != QLatin1String("MXN") && moneda != QLatin1String("XXX"),
                QStringLiteral("TipoCambio"), Cfdi33::Numero(d(7), patron));
    c.Agregar(QStringLiteral("Total"), Cfdi33::Numero(noTP ? d(5) : QVariant(), patron));
    c.Agregar(QStringLiteral("TipoDeComprobante"), comprobante);
    c.AgregarSi(noTP && !metodo.isEmpty(), QStringLiteral("MetodoPago"), metodo);
    c.Agregar(QStringLiteral("LugarExpedicion"), Recortado(d(20)));
    const QString confirmacion = Recortado(d(10));
    c.AgregarSi(!confirmacion.isEmpty(), QStringLiteral("Confirmacion"), confirmacion);

    // COALESCE turns a NULL flag into 0, so related CFDI are read only when the flag is exactly 1.
    if (d(15).toInt() == 1 && !Cfdi33::Relacionados(serie, folio, catalogos, c, error))
        return false;
    if (!Cfdi33::Emisor(c, regimen, textos, error))
        return false;

    Elemento &receptor = c.Hijo(QStringLiteral("cfdi:Receptor"), QStringLiteral("\t"));
    // The receiver's RFC goes through the cleaner forms in its upper-cased Rfc form. Its Nombre is
    // left out for a global sale or when blank.
    textos.Agregar(receptor, QStringLiteral("Rfc"), d(21), Cfdi33::Limpiador::Rfc);
    textos.AgregarSi(!ventaGlobal && !Recortado(d(22)).isEmpty(), receptor, QStringLiteral("Nombre"), d(22),
                     Cfdi33::Limpiador::TextoConEnie);
    // Residence and foreign tax id go only to foreign-trade documents that are not global sales,
    // whose country resolved and whose id is not blank.
    const bool extranjero = complemento == QLatin1String("COMERCIO_EXTERIOR") && !ventaGlobal &&
                            !pais.isEmpty() && !Recortado(d(13)).isEmpty();
    textos.AgregarSi(extranjero, receptor, QStringLiteral("ResidenciaFiscal"), pais);
    textos.AgregarSi(extranjero, receptor, QStringLiteral("NumRegIdTrib"), d(13));
    textos.Agregar(receptor, QStringLiteral("UsoCFDI"), uso);

    QHash<qint64, QList<qsizetype>> impuestosDe;
    for (qsizetype n = 0; n < impuestos.size(); ++n) {
        // Every tax description must resolve before any line is written, including rows with no
        // control or a control matching no line. Those rows still count toward the document-level
        // taxes.
        if (!catalogos.Requerida(Catalogo::Impuesto, descripciones.at(n), QString(),
                                 QStringLiteral("del impuesto"), impuestos[n].clave, error))
            return false;
        if (impuestos.at(n).conControl)
            impuestosDe[impuestos.at(n).control].append(n);
    }
    Elemento &conceptos = c.Hijo(QStringLiteral("cfdi:Conceptos"), QStringLiteral("\t"));
    conceptos.cierreAparte = true;
    for (const QVariantList &l : lineas) {
        QString producto, unidad;
        // The product and unit need a key: siNulo is empty, so a NULL key is refused as well as a
        // missing row.
        if (!catalogos.Requerida(Catalogo::ClaveProdServ, l.at(1), QString(),
                                 QStringLiteral("del producto o servicio"), producto, error) ||
            !catalogos.Requerida(Catalogo::ClaveUnidad, l.at(4), QString(), QStringLiteral("de la unidad"),
                                 unidad, error))
            return false;
        Elemento &k = conceptos.Hijo(QStringLiteral("cfdi:Concepto"), QStringLiteral("\t\t"));
        k.cierreAparte = true;
        k.Agregar(QStringLiteral("ClaveProdServ"), producto);
        // The article code uses the form whose older version doubled apostrophes, as the issuer's
        // name does.
        textos.AgregarSi(!Recortado(l.at(2)).isEmpty(), k, QStringLiteral("NoIdentificacion"), l.at(2),
                         Cfdi33::Limpiador::TextoEscapadoSql);
        k.Agregar(QStringLiteral("Cantidad"), Cfdi33::Numero(l.at(3), Seis));
        textos.Agregar(k, QStringLiteral("ClaveUnidad"), unidad);
        textos.AgregarSi(!Recortado(l.at(5)).isEmpty() && !ventaGlobal, k, QStringLiteral("Unidad"), l.at(5));
        textos.Agregar(k, QStringLiteral("Descripcion"), l.at(6));
        k.Agregar(QStringLiteral("ValorUnitario"), Cfdi33::Numero(l.at(7), Seis));
        k.Agregar(QStringLiteral("Importe"), Cfdi33::Numero(l.at(8), Seis));
        k.AgregarSi(ModEstandar::LeerImporte(l.at(9), 6) > Decimal(), QStringLiteral("Descuento"),
                    Cfdi33::Numero(l.at(9), Seis));
        // A line without a control number owns no tax or customs row.
        const std::optional<qint64> control =
            l.at(0).isNull() ? std::nullopt : std::optional<qint64>(l.at(0).toLongLong());
        // Each line writes its transfers before its withholdings, each group in the tax query's
        // order.
        QList<const Impuesto *> traslados, retenciones;
        if (control)
            for (const qsizetype n : impuestosDe.value(*control))
                (impuestos.at(n).traslado ? traslados : retenciones).append(&impuestos.at(n));
        if (!traslados.isEmpty() || !retenciones.isEmpty()) {
            Elemento &ki = k.Hijo(QStringLiteral("cfdi:Impuestos"), QStringLiteral("\t\t\t"));
            if (!traslados.isEmpty()) {
                Elemento &t = ki.Hijo(QStringLiteral("cfdi:Traslados"), QStringLiteral("\t\t\t\t"));
                for (const Impuesto *i : traslados)
                    AtributosImpuesto(t.Hijo(QStringLiteral("cfdi:Traslado"), QStringLiteral("\t\t\t\t\t")),
                                      *i, textos);
            }
            if (!retenciones.isEmpty()) {
                Elemento &r = ki.Hijo(QStringLiteral("cfdi:Retenciones"), QStringLiteral("\t\t\t\t"));
                for (const Impuesto *i : retenciones)
                    AtributosImpuesto(r.Hijo(QStringLiteral("cfdi:Retencion"), QStringLiteral("\t\t\t\t\t")),
                                      *i, textos);
            }
        }
        // Customs numbers are left out of foreign-trade documents.
        if (complemento != QLatin1String("COMERCIO_EXTERIOR") && control)
            for (const QString &numero : aduanasDe.value(*control))
                k.Hijo(QStringLiteral("cfdi:InformacionAduanera"), QStringLiteral("\t\t\t"))
                    .Agregar(QStringLiteral("NumeroPedimento"), numero);
        const QString predial = Recortado(l.at(10));
        if (!predial.isEmpty())
            k.Hijo(QStringLiteral("cfdi:CuentaPredial"), QStringLiteral("\t\t\t"))
                .Agregar(QStringLiteral("Numero"), predial);
    }

    // Document-level taxes are written only for vouchers other than T and P.
    if (noTP)
        ImpuestosDelDocumento(c, impuestos, d(18), d(19), patron);

    lectura.lugarTimbre = LugarTimbre::Propio;
    // The addenda goes in before the seal check, and && skips the check when the addenda fails.
    return AddendaCfdi::Agregar(serie, folio, c, error) &&
           Cfdi33::AjustarAlSello(lectura, textos, *certificado, e.timbrado, error);
}

} // namespace ComprobanteCfdi33
